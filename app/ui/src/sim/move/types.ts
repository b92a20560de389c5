// The move plan's records: the answers a household gives, its families, the zoning rows, the
// water plan, the generated layout and the roadmap of priced steps.
import type { Person } from '../garden/needs';
import type { GardenPlan } from '../garden/plan';
import type { LandedCost } from '../landed';
import type { Parcel } from '../terrain/parcel';
import type { RetrofitAnswers } from './retrofit/types';

export type Household = 'single' | 'couple' | 'family' | 'village';
export type GridChoice = 'off' | 'hybrid';
export type MoneyStyle = 'pooled' | 'clan';

export interface MovePlace {
  /** The county's FIPS code. */
  id: string;
  name: string;
  state: string;
}

export interface Family {
  id: string;
  name: string;
  adults: number;
  kids: number;
  savings: number;
  monthly: number;
}

/** How a village shares one cost between its families. */
export type SplitRule =
  | { kind: 'equal' }
  | { kind: 'people' }
  | { kind: 'percent'; pct: Record<string, number> }
  | { kind: 'one'; family: string };

/** A loan chosen for a step; missing terms take the loan kind's. */
export interface LoanChoice {
  loan: string;
  rate?: number;
  years?: number;
  downPct?: number;
}

export interface MoveInputs {
  v: 1;
  mode?: 'new' | 'retrofit';
  place: MovePlace | null;
  spot?: string;
  household: Household;
  adults: number;
  kids: number;
  savings: number;
  monthly: number;
  families?: Family[];
  money?: MoneyStyle;
  splits?: Record<string, SplitRule>;
  viewFamily?: string;
  grid: GridChoice;
  haveLand: boolean;
  acres: number;
  foodShare: number;
  home?: string;
  bills: Record<string, number>;
  net?: string;
  animals?: string[];
  why?: string[];
  who?: string;
  finance?: Record<string, LoanChoice>;
  pro?: Record<string, boolean>;
  retro?: RetrofitAnswers;
  pin?: { lat: number; lon: number };
  parcel?: PinnedParcel | null;
  look?: 'real' | 'photo' | 'plain';
  aerial?: boolean;
  land?: Record<string, 'pass' | 'check' | 'fail'>;
  income?: { id: string; units: number }[];
  myTools?: string[];
  used?: { on: boolean; miles: number; zip?: string };
  vehicles?: {
    id: string;
    name: string;
    year?: number;
    make?: string;
    model?: string;
    body?: string;
    mpg?: number;
    payloadLb?: number;
  }[];
  haulMiles?: number;
  spareHours?: number;
  names?: Record<string, string>;
  people?: Person[];
  growMethod?: string;
  cropsSkip?: string[];
  cropsAdd?: string[];
  soilTest?: unknown;
}

/** The parcel found at the pin: its outline, and what the county's record says of it. */
export interface PinnedParcel extends Parcel {
  id?: string;
  address?: string;
  acres?: number;
  src?: { label: string; url: string };
  /** The county's tax record of the parcel. */
  record?: string;
}

export type ZoningLevel = 'ok' | 'check' | 'no' | 'unknown';

export interface ZoningRow {
  key: 'home' | 'toilet' | 'size' | 'grid';
  label: string;
  level: ZoningLevel;
  detail: string;
}

export interface WaterPlan {
  galDay: number;
  storageGal: number;
  days: number;
  tanks: { id: 'ibc' | 'cistern'; count: number; gallons: number };
  roofM2: number;
  rainIn: number | null;
  catchGalYr: number;
  needGalYr: number;
  status: 'pass' | 'warn' | 'fail';
  note: string;
}

export interface LayoutItem {
  id: string;
  x: number;
  z: number;
  rot?: number;
  owner?: string;
}

export interface GeneratedLayout {
  items: LayoutItem[];
  acres: number;
  people: number;
  water: WaterPlan;
  garden: GardenPlan;
  rules: ZoningRow[];
  extraCabins: number;
  heatNeeded: boolean;
}

export interface CostLine {
  name: string;
  price: number;
  url?: string;
  note?: string;
  parts?: LandedCost;
}

export type StepId =
  | 'land'
  | 'home'
  | 'grid'
  | 'toilet'
  | 'water'
  | 'power'
  | 'kitchen'
  | 'sleep'
  | 'garden'
  | 'income'
  | 'other';

export type Mark = 'have' | 'done';

export interface RoadmapStep {
  id: string;
  title: string;
  why: string;
  video?: string;
  lines: CostLine[];
  cost: number;
  deps: string[];
  critical: boolean;
  month: number | null;
  mark?: Mark;
  hours: number;
  pro: boolean;
  proWhy: string | null;
  labor: number;
  proCost: number;
}
