// Maker products: the record of one product row and the ten product groups
// with the catalog category and shelf label each group's items take.
import type { Category } from '../types';

export type VendorGroup =
  | 'power-station' | 'home-battery' | 'solar-panel' | 'inverter' | 'generator'
  | 'fridge' | 'wood-stove' | 'compost-toilet' | 'water-filter' | 'water-pump';

/** Groups in showcase order. */
export const VENDOR_GROUPS: readonly { key: VendorGroup; category: Category; label: string }[] = [
  { key: 'power-station', category: 'Power', label: 'Power stations' },
  { key: 'home-battery', category: 'Power', label: 'Home batteries' },
  { key: 'solar-panel', category: 'Power', label: 'Solar panels' },
  { key: 'inverter', category: 'Power', label: 'Inverters' },
  { key: 'generator', category: 'Power', label: 'Generators' },
  { key: 'fridge', category: 'Food', label: '12 V fridges' },
  { key: 'wood-stove', category: 'Heat & Cooking', label: 'Wood stoves' },
  { key: 'compost-toilet', category: 'Waste', label: 'Composting toilets' },
  { key: 'water-filter', category: 'Water', label: 'Water filters' },
  { key: 'water-pump', category: 'Water', label: 'Water pumps' },
];

/** Published specs of a product; only the keys the designer reads are named. */
export interface VendorSpecs {
  wh?: number;
  w?: number;
  surge_w?: number;
  solar_w?: number;
  efficiency?: number;
  pv_w?: number;
  fuel?: string;
  draw_w?: number;
  litres?: number;
  btu?: number;
  sqft?: number;
  fan_w?: number;
  gph?: number;
  gpm?: number;
  head_ft?: number;
  [other: string]: unknown;
}

/** One maker product row. */
export interface VendorProduct {
  /** "v-" + brand and model in lower case, other characters as "-". */
  id: string;
  cat: VendorGroup;
  rank: number;
  brand: string;
  model: string;
  product: string;
  url: string;
  /** Listed price in dollars, 0 when none was found. */
  price: number;
  /** [width, depth, height] in metres. */
  dims: [number, number, number];
  kg?: number;
  colors?: Record<string, string>;
  f?: Record<string, boolean | number | string>;
  s: VendorSpecs;
  rev: string;
  src: string[];
  verify?: boolean;
}

/** The id of a maker product from its brand and model. */
export function vendorId(brand: string, model: string): string {
  return 'v-' + (brand + ' ' + model).toLowerCase().replace(/[^a-z0-9]+/g, '-');
}
