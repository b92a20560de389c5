// What the sheet's painters and controls use of the sheet, apart from the sheet's class so that
// they and the class don't import each other.
import type { PlaceHit } from '../../app/options';
import type { LatLon } from '../../geodata/coords';
import type { Html } from '../../panels/html';
import type { Schedule } from '../money/schedule';
import type { MoveInputs } from '../types';
import type { CardView, DeployHost } from './host';
import type { PinDeps } from './land';
import type { PlanTab } from './organise';
import type { DeployState } from './state';
import type { SoilState } from '../helpers/soil-section';
import type { WildlifeReport } from '../../geodata/wildlife';
import type { FoodUi } from './food-ui';
import type { RadonTable } from '../../land/radon';

/** What the card shows and remembers while the designer is open (never stored). */
export interface SheetUi {
  view: CardView;
  cardTab: PlanTab;
  open: Set<string>;
  openStop: string | null;
  fresh: string[];
  pop: number | null;
  setting: boolean;
  scroll: Record<CardView, number>;
  pinText: string;
  pinSeq: number;
  pinMsg: string;
  instead: PlaceHit | null;
  lastBuy: number;
  /** Units chosen for a land income not yet picked, by its id. */
  incomeUnits: Record<string, number>;
  /** The soil lookup of the pin (its key, 5 decimals) and where it stands. */
  soil?: { key: string; state: SoilState };
  /** The sun-hours lookup of the current place (fips, else its point) and its answer. */
  sun?: { key: string; hours: number | null };
  /** The fire zones are shown on the lot. */
  fireZones?: boolean;
  /** The wildlife records of the current county (its key) and where they stand. */
  wildlife?: { key: string; state: 'loading' | 'failed' | WildlifeReport };
  /** The radon zones by county code: loading, or the table (empty when it couldn't be had). */
  radon?: 'loading' | RadonTable;
  /** What the plan is being rebuilt around: a home kind, or "garden". */
  rebuilding?: string;
  /** The food plan's open parts. */
  food?: FoodUi;
  /** The day of the year the garden preview shows, or null when it is off. */
  previewDay: number | null;
  /** The timer playing the garden preview on, or null. */
  playTimer: number | null;
}

export interface SheetCore {
  readonly host: DeployHost;
  readonly ui: SheetUi;
  readonly sheet: HTMLElement;
  readonly card: HTMLElement;
  state: DeployState;
  work: MoveInputs | null;
  hits: PlaceHit[];
  view: CardView;
  readonly inputs: MoveInputs;
  readonly deployed: boolean;
  readonly isDisposed: boolean;
  readonly summary: { upfront: number; moveInMonth: number | null; doneMonth: number | null };
  later(ms: number, fn: () => void): number;
  clear(id: number): void;
  save(): void;
  today(): Date;
  roadFor(): Schedule;
  pinDeps(): PinDeps;
  setPin(pin: LatLon): void;
  showStart(): void;
  paintSheet(): void;
  closeSheet(): void;
  setMode(mode: 'new' | 'retrofit'): void;
  setHousehold(h: MoveInputs['household']): void;
  deploy(): Promise<void>;
  retroDeploy(): void;
  showCard(): void;
  hideCard(): void;
  showView(view: CardView): void;
  refresh(): void;
  paint(): void;
  paintHtml(el: Element, markup: Html): void;
}
