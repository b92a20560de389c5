// The shape of a crop record and the small helpers its table rows use.

export type CropRole = 'calories' | 'protein' | 'vitamins' | 'fruit' | 'flavor';
export type CropFrom = 'pieces' | 'slips' | 'seed' | 'transplant' | 'plants' | 'cloves';
export type CropFrost = 'hardy' | 'half-hardy' | 'tender' | 'very tender' | 'perennial';
export type CropLook =
  | 'staked'
  | 'bush'
  | 'vine'
  | 'stalk'
  | 'rosette'
  | 'head'
  | 'root'
  | 'trellis'
  | 'allium'
  | 'herb'
  | 'berry';

/** A harvest per 100 ft of row: pounds, or a count of things of a weight each. */
export type CropYield = { lb: number } | { count: number; unit: string; g?: number };

/** Container growing: gallons and depth (in) where the guides give them. */
export interface CropPot {
  gal?: number;
  depth?: [number, number];
  note?: string;
}

/**
 * Per 100 g. Only the figures the plan uses are carried: energy, protein and vitamins A and C;
 * the other nutrients of the food record are not in this table.
 */
export interface CropNutrients {
  kcal: number;
  protein: number;
  vitA: number;
  vitC: number;
}

export interface CropRecord {
  id: string;
  name: string;
  botanical: string;
  role: CropRole;
  /** How it is planted, as the guides say. */
  plant: string;
  from: CropFrom;
  /** Weeks to start indoors before setting out. */
  indoorsWk?: [number, number];
  /** Weeks from the last spring frost to sow or set out (negative: before); null for garlic. */
  spring: [number, number] | null;
  /** A fall sowing: weeks before the first fall frost, or counted back by the days to harvest. */
  fall?: [number, number] | 'count';
  days: [number, number];
  /** Inches between plants in the row. */
  inRow: [number, number];
  /** Inches between rows; missing where the in-row spacing is used both ways. */
  rows?: [number, number];
  yield: CropYield | null;
  /** Soil °F for the seed to sprout. */
  germF?: number;
  /** Soil pH range; a null top means "or higher"; null where no guide gives one. */
  ph: [number, number | null] | null;
  sun: 'full' | 'part';
  sunNote: string;
  /** Container growing; "no" where it does not suit a pot, null where no guide gives one. */
  pot: CropPot | 'no' | null;
  frost: CropFrost;
  perennial?: boolean;
  fdc: number;
  fdcName: string;
  n: CropNutrients;
  src: string[];
  note?: string;
  look: CropLook;
  /** Grown height (m). */
  hM: number;
  fruit: string;
  leaf?: string;
}

export const DEFAULT_LEAF = '#4E8A3E';
const DEFAULT_SRC = ['VCE', 'UGA', 'LSU', 'PUR', 'ANR', 'OKpH', 'FDC'];
/** The usual sources with a crop's own after them. */
export const withDefault = (...more: string[]) => [...DEFAULT_SRC, ...more];
/** A five-gallon pot of the given depth (in). */
export const POT_5 = (depth: [number, number]): CropPot => ({ gal: 5, depth });
