// Records shared by the catalog, the pricing code, Solvane Math and the flow graph.

export type FlowId =
  | 'electricity'
  | 'water'
  | 'sunlight'
  | 'wind'
  | 'heat'
  | 'gas'
  | 'fuel'
  | 'food'
  | 'compost'
  | 'greywater'
  | 'blackwater'
  | 'shelter'
  | 'labor';

/** One input or output of a thing. An absent perDay means "an unknown amount". */
export interface IoLine {
  flow: FlowId;
  perDay?: number;
  unit?: string;
  label?: string;
  note?: string;
}

export interface ItemIo {
  inputs: IoLine[];
  outputs: IoLine[];
}

export type Category =
  'Shelter' | 'Power' | 'Water' | 'Food' | 'Waste' | 'Heat & Cooking' | 'Vehicles' | 'Landscape';

/** Sizing facts; an absent key means 0 or false. */
export interface ItemSpecs {
  watts?: number;
  windWhDay?: number;
  wh?: number;
  loadWhDay?: number;
  gallons?: number;
  roofM2?: number;
  waterSource?: boolean;
  floorFt2?: number;
  btu?: number;
  sleeps?: number;
  cooking?: boolean;
  toilet?: boolean;
  food?: boolean;
  hotWater?: boolean;
  serves?: number;
  kcalDay?: number;
}

export interface PriceSource {
  retailer: string;
  price: number;
  url: string;
}

export type ShipMode = 'parcel' | 'freight' | 'tow' | 'local' | 'service' | 'land';

export interface CustomPart {
  name: string;
  qty: number;
  unit: string;
  /** Dollars per unit. */
  each: number;
  store: string;
  url: string;
  ship?: 'parcel' | 'local' | 'freight';
  /** True when the quantity and price are our own estimate rather than a checked listing. */
  estimate?: boolean;
}

export interface CustomBuild {
  id: string;
  name: string;
  category: Category;
  builder: string;
  about: string;
  parts: CustomPart[];
  hours: number;
  rate: number;
  specs?: ItemSpecs;
  inputs?: string[];
  outputs?: string[];
  basis: string;
  checked: string;
}

export interface CatalogItem {
  id: string;
  name: string;
  category: Category;
  price: number;
  priceHigh?: number;
  vendor?: string;
  affiliate_url?: string;
  productUrl?: string;
  links?: { label: string; url: string }[];
  builder: string;
  scale?: number;
  stretch?: [number, number];
  specs: ItemSpecs;
  inputs: string[];
  outputs: string[];
  io?: ItemIo;
  about?: string;
  note?: string;
  source: string;
  owned?: boolean;
  retired?: string;
  custom?: CustomBuild;
  diyHours?: number;
  priceCheckedAt?: string;
  priceVerified?: boolean;
  priceSources?: PriceSource[];
  group?: string;
  rank?: number;
  /** Maker lineup items: where the maker's place in its group is cited from (empty: uncited). */
  rankSources?: string[];
  diy?: number;
  direct?: number;
}

export interface PresetExtra {
  name: string;
  price: number;
  priceHigh?: number;
  system: string;
  vendor?: string;
  affiliate_url?: string;
}

export interface FitItem {
  pid: string;
  x: number;
  y: number;
  rot: number;
}

/** Where the panels that do not fit on the roof stand: a ground rack for n panels. */
export interface RackSpot {
  x: number;
  y: number;
  z: number;
  rot: number;
  n: number;
}

/** The fit-out of one placed home: placed products by index, unplaced fixtures, panels, place. */
export interface FitOut {
  items: FitItem[];
  fixtures: string[];
  /** The panel product and how many; those beyond the roof's slots stand on the ground rack. */
  solar?: { pid: string; count: number; ground?: RackSpot };
  /** The place the sun data is for, when the user chose one. */
  loc?: { name: string; lat: number; lon: number };
}

export interface PresetItem {
  id: string;
  x: number;
  z: number;
  rot?: number;
  interior?: FitOut;
}

export interface Preset {
  id: string;
  name: string;
  total: string;
  acres: number;
  people: number;
  biome?: string;
  blurb: string;
  extras: PresetExtra[];
  items: PresetItem[];
}

/** One row of the pack's systems list. */
export interface SystemRow {
  id?: string | null;
  category?: string | null;
  name?: string | null;
  description?: string | null;
  price_usd?: unknown;
  specs?: unknown;
  inputs?: unknown;
  outputs?: unknown;
  link?: string | null;
}

/** The county fields the designer's math reads; any may be missing. */
export interface CountyClimate {
  name?: string;
  state?: string;
  solar_kwh_m2_day?: number | null;
  rainfall_in?: number | null;
  temp_min_f?: number | null;
  temp_max_f?: number | null;
  temp_mean_f?: number | null;
  lat?: number | null;
}
