// A join between two placed things and the priced parts it is made of. Joins are never stored:
// they are found again from the placed things and the design's joined and unjoined lists.
import type { CatalogItem } from '../types';
import type { JoinPartKey } from './parts-table';

export type JoinKind =
  'gutter' | 'link' | 'pv' | 'cord' | 'gas' | 'gasline' | 'hose' | 'overflow' | 'drain';

export interface JoinPart {
  key: JoinPartKey;
  name: string;
  /** Whole; negative on a line that takes parts back. */
  qty: number;
  unit: string;
  /** qty × the unit price, to the cent. */
  price: number;
  priceHigh: number;
  url: string;
  store: string;
}

export interface Join {
  /** kind + ":" + from uid + ">" + to uid */
  id: string;
  kind: JoinKind;
  from: string;
  to: string;
  lenM: number;
  parts: JoinPart[];
  label: string;
  hours: number;
  /** Gutters: the eave (index into the roof's eaves), the position along it, and whether this one hangs it. */
  eave?: number;
  at?: number;
  hang?: boolean;
  /** Gutters: the first-flush diverter it runs through. */
  via?: string;
  posts?: number;
  buried?: boolean;
  /** Made by hand. */
  manual?: boolean;
}

/** What the cards and the network balance read of the design. */
export interface JoinContext {
  /** uid → the effective catalog item. */
  items: ReadonlyMap<string, CatalogItem>;
  joins: readonly Join[];
  /** Peak sun hours a day. */
  psh: number;
  /** Rain in inches a year. */
  rainIn: number;
  /** A thing's picture, when drawn. */
  thumb?: (item: CatalogItem) => string | undefined;
  /** uid → the watts of the placed thing's catalog item (before any fit-out). */
  rated?: ReadonlyMap<string, number>;
}

export const joinId = (kind: JoinKind, from: string, to: string): string => `${kind}:${from}>${to}`;
