// The design document: what the user builds on the lot, as it is kept in memory, in history,
// in the autosave and in saved designs.
import * as v from 'valibot';
import { notAList, type StoredList, type StoredRecord } from '../../lib/storage';
import type { FitOut } from '../types';

export const LAYOUT_VERSION = 1;
export const ACRE_CHOICES = [0.25, 1, 5, 10] as const;
export const MIN_PEOPLE = 1;
export const MAX_PEOPLE = 12;
export const FOUNDATIONS = ['piers', 'stem', 'blocks', 'skids', 'platform', 'grade'] as const;
export const TREE_KINDS = [
  'pine',
  'cedar',
  'oak',
  'maple',
  'sweetgum',
  'poplar',
  'other',
  'gone',
] as const;
export const BUILD_KINDS = ['path', 'fence', 'drip'] as const;
export const SEASON_DONE_MAX = 400;

export type WaterLevel = 'frugal' | 'typical';
export type Foundation = (typeof FOUNDATIONS)[number];
export type TreeKind = (typeof TREE_KINDS)[number];

export interface Mount {
  on: string;
  y: number;
  tilt: number;
}

/** One thing on the lot. */
export interface PlacedItem {
  uid: string;
  id: string;
  x: number;
  z: number;
  rot: number;
  clip?: string;
  owner?: string;
  interior?: FitOut;
  mount?: Mount;
  found?: Foundation;
}

/** A cost line that is not a thing on the lot (a type, so that the price-mode code takes it). */
export type ExtraLine = {
  name: string;
  price: number;
  priceHigh?: number;
  vendor?: string;
  affiliate_url?: string;
  system: string;
  for?: string;
  /** The predator guard kit a line belongs to (its thing no longer draws the predators warning). */
  guard?: string;
};

/** A drawn path, fence or drip line; the drawing tools own the rest of its fields. */
export interface DrawnBuild {
  kind: (typeof BUILD_KINDS)[number];
  [field: string]: unknown;
}

/** A configured build's settings, as the build engine keeps them. */
export interface BuildConfig {
  b: string;
  dims: Record<string, unknown>;
  on: unknown;
  pick: unknown;
  [field: string]: unknown;
}

export interface HeldBack {
  items: PlacedItem[];
  cfgs: Record<string, BuildConfig>;
}

export interface DesignLayout {
  v: number;
  acres: number;
  people: number;
  items: PlacedItem[];
  extras: ExtraLine[];
  preset?: string;
  level: WaterLevel;
  biome?: string;
  biomeFor?: string;
  builds?: DrawnBuild[];
  garden?: { bedKcal: number; rowKcal: number };
  unjoined?: string[];
  joined?: string[];
  cfgs?: Record<string, BuildConfig>;
  clear?: true;
  trees?: Record<string, TreeKind>;
  seasonDone?: string[];
  held?: HeldBack;
}

/** The view fields a stored copy adds. */
export interface ViewSave {
  time: number;
  doy?: number;
}

export interface SummaryLine {
  id: string;
  name: string;
  category: string;
  qty: number;
  price: number;
  priceHigh: number;
  vendor: string | null;
  owned: boolean;
}

export interface SummaryExtra {
  name: string;
  price: number;
  priceHigh: number;
  vendor: string | null;
  system: string;
}

/** What the master plan reads of the current design. */
export interface DesignSummary<M = unknown> {
  v: 1;
  at: number;
  items: number;
  people: number;
  acres: number;
  preset: string | null;
  lines: SummaryLine[];
  extras: SummaryExtra[];
  math: M;
}

export const AUTOSAVE_KEY = 'tarnwick.sim.autosave';

/**
 * A design as it is kept (the autosave, a saved design): an object of this version whose things
 * are objects with an id. The document's loader checks and mends every field past that, so a
 * thing of an unknown id or a bad number is dropped or reset there, not set aside here.
 */
const STORED_LAYOUT_ENTRIES = {
  v: v.optional(v.literal(LAYOUT_VERSION)),
  acres: v.optional(v.number()),
  people: v.optional(v.number()),
  items: v.optional(v.array(v.looseObject({ id: v.string() }))),
  extras: v.optional(v.array(v.looseObject({}))),
  time: v.optional(v.number()),
  doy: v.optional(v.number()),
};
export const STORED_LAYOUT = notAList(v.looseObject(STORED_LAYOUT_ENTRIES));
export type StoredLayout = v.InferOutput<typeof STORED_LAYOUT>;

export const AUTOSAVE_RECORD: StoredRecord<typeof STORED_LAYOUT, null> = {
  key: AUTOSAVE_KEY,
  schema: STORED_LAYOUT,
  fallback: () => null,
  unreadable:
    "Your last design on this device couldn't be read. It is kept aside; the designer starts on an empty lot.",
};
export const SUMMARY_KEY = 'tarnwick.sim.summary';
export const LAYOUTS_KEY = 'tarnwick.sim.layouts';

/** The summary as the plan can use it: this version, its lines and its math result. */
const STORED_SUMMARY = notAList(
  v.looseObject({
    v: v.literal(1),
    items: v.optional(v.number()),
    people: v.optional(v.number()),
    acres: v.optional(v.number()),
    preset: v.optional(v.nullable(v.string())),
    lines: v.array(v.looseObject({})),
    extras: v.optional(v.array(v.looseObject({}))),
    math: notAList(v.looseObject({})),
  }),
);

export const SUMMARY_RECORD: StoredRecord<typeof STORED_SUMMARY, null> = {
  key: SUMMARY_KEY,
  schema: STORED_SUMMARY,
  fallback: () => null,
  unreadable:
    "The totals of your last design couldn't be read. They are kept aside; the plan works them out again from the design.",
};

/** A design saved on this device; older ones may lack the save time or the client id. */
const SAVED_ENTRY = notAList(
  v.looseObject({
    ...STORED_LAYOUT_ENTRIES,
    savedAt: v.optional(v.number()),
    cid: v.optional(v.string()),
  }),
);

export const SAVED_LIST: StoredList<typeof SAVED_ENTRY> & { shape: 'map' } = {
  key: LAYOUTS_KEY,
  entry: SAVED_ENTRY,
  shape: 'map',
  unreadable:
    "Your saved designs couldn't be read. They are kept aside; new designs are saved separately.",
};
/** A design saved on this device, as kept under its name. */
export type SavedDesign = v.InferOutput<typeof SAVED_ENTRY>;

/** The empty document a mount starts from. */
export function emptyLayout(): DesignLayout {
  return { v: LAYOUT_VERSION, acres: 1, people: 2, items: [], extras: [], level: 'frugal' };
}
