// The designer-wide price mode: "diy" (parts and kits, own labour) or "direct"
// (bought finished or installed). Mode prices are kept beside each record's own
// range, so anything pricing outside the designer still sees the catalog's ranges.
import type { CatalogItem } from './types';
import { CATALOG_MODE_PRICES, customBuildItem, RECIPES, type Catalog } from './catalog';
import { pageStorage } from '../lib/storage';
import { customBuildCost, taxContext, type TaxContext } from './landed';

export type PriceMode = 'diy' | 'direct';

export const PRICE_MODE_KEY = 'tarnwick.sim.priceMode';

/** Fixed prices the designer knows for items without a catalog entry: [diy, direct]. */
export const DESIGNER_MODE_PRICES: Record<string, [number, number]> = {
  cabin: [7000, 10500],
  compostbays: [0, 1250],
  coolcamp: [6295, 6295],
  rouser: [9710, 9710],
  tinyshell: [19500, 19500],
  yurt: [14120, 17620],
  belltent: [770, 770],
  vtcottage: [33708, 41708],
  modular: [52500, 72000],
  shed: [3087, 4887],
  walltent: [1150, 1150],
  rvtrailer: [20987, 20987],
  deck: [2900, 6000],
  river3plus: [299, 299],
  delta3classic: [499, 499],
  delta3plus: [719, 719],
  renogy100flex: [150, 150],
  ecoflow220: [399, 399],
  solar400: [270, 270],
  microhydro: [1295, 3495],
  aquatainer: [20, 20],
  ibc: [329, 529],
  barrel: [109, 109],
  wellpump: [1540, 2290],
  camplux: [160, 160],
  'camplux-pump': [230, 230],
  shower: [137, 137],
  cistern: [1215, 1815],
  firstflush: [100, 100],
  gravityfilter: [150, 150],
  campsink: [112, 112],
  solarwaterheater: [4500, 6500],
  hottub: [819, 819],
  pond: [533, 1800],
  bed: [153, 253],
  greenhouse: [182, 632],
  coop: [400, 700],
  chestfreezer: [139, 139],
  fruitguild: [50, 150],
  jlf: [88, 88],
  bsf: [7, 7],
  pigs: [700, 1100],
  goats: [500, 500],
  luggableloo: [22, 22],
  trelino: [299, 299],
  natureshead: [965, 1215],
  homebiogas: [1380, 1380],
  biotoilet: [1455, 1455],
  biochar: [950, 950],
  gosungo: [89, 89],
  gosunfusion: [449, 449],
  gasone: [29, 29],
  littlebuddy: [117, 117],
  tinystove: [995, 2200],
  windowac: [180, 180],
  firewood: [200, 250],
  firepit: [90, 325],
  propane500: [2575, 3325],
  propane20: [65, 65],
  van: [18000, 45000],
  ebike: [1399, 1399],
  pine: [71, 171],
  fence: [80, 160],
  'pack:aframe': [12000, 20000],
  'pack:tipi': [1200, 1200],
  'pack:barn': [22000, 36000],
  'pack:wind': [14500, 32000],
  'pack:generator': [1099, 1099],
  'pack:watertank': [1350, 2250],
  'pack:beehive': [280, 280],
  'pack:wormfarm': [145, 145],
  'pack:smoker': [350, 350],
  'pack:tractor': [22000, 22000],
  'pack:sawmill': [6500, 6500],
  'pack:welder': [740, 740],
  'pack:drivegate': [1800, 3800],
  'pack:weatherstation': [200, 200],
  'pack:solarfencing': [450, 1250],
  'pack:starlink': [599, 849],
  'pack:sauna': [4800, 6200],
  'pack:atv': [8500, 8500],
};

export const PRICE_MODE_TOASTS: Record<PriceMode, string> = {
  diy: 'DIY prices: parts and kits, you build and install',
  direct: 'Buy Direct prices: bought finished or installed for you',
};

export const PRICE_TOGGLE = {
  label: 'Prices',
  diy: { text: 'DIY', title: 'DIY: buy the parts or kit and build or install it yourself' },
  direct: { text: 'Direct', title: 'Buy Direct: bought finished, or professionally installed' },
} as const;

interface Base {
  low: number;
  high: number;
  hours: number;
}

let mode: PriceMode = 'diy';
const bases = new WeakMap<CatalogItem, Base>();

export function getPriceMode(): PriceMode {
  return mode;
}

/** Reads the stored mode: "direct" only when the stored text is exactly that. */
export function loadPriceMode(): PriceMode {
  let stored: string | null | undefined;
  try {
    stored = pageStorage()?.getItem(PRICE_MODE_KEY);
  } catch {
    stored = undefined;
  }
  mode = stored === 'direct' ? 'direct' : 'diy';
  return mode;
}

function storeMode(m: PriceMode): void {
  try {
    pageStorage()?.setItem(PRICE_MODE_KEY, m);
  } catch {
    /* a storage failure never stops a mode change */
  }
}

function baseOf(item: CatalogItem): Base {
  let b = bases.get(item);
  if (!b) {
    b = { low: item.price, high: item.priceHigh ?? item.price, hours: item.diyHours ?? 0 };
    bases.set(item, b);
  }
  return b;
}

/** Sets the remembered base range of an item (its hours are kept). */
export function setItemBase(item: CatalogItem, low: number, high: number): void {
  const b = baseOf(item);
  b.low = low;
  b.high = high;
}

/** The item's DIY and Direct prices. */
export function modePrices(item: CatalogItem): [number, number] {
  const fixed = Object.hasOwn(CATALOG_MODE_PRICES, item.id)
    ? CATALOG_MODE_PRICES[item.id]
    : Object.hasOwn(DESIGNER_MODE_PRICES, item.id)
      ? DESIGNER_MODE_PRICES[item.id]
      : undefined;
  if (fixed) return [fixed[0], fixed[1]];
  const b = baseOf(item);
  return [b.low, b.high];
}

export interface ModePrice {
  price: number;
  priceHigh: number;
  diyHours: number;
}

/** The single price and labour hours of an item in the given mode (the current one by default). */
export function priceInMode(item: CatalogItem, m: PriceMode = mode): ModePrice {
  const [diy, direct] = modePrices(item);
  const p = m === 'direct' ? direct : diy;
  return { price: p, priceHigh: p, diyHours: m === 'direct' ? 0 : baseOf(item).hours };
}

/** A copy of the item carrying its price in the current mode, for the designer's totals. */
export function inMode(item: CatalogItem, m: PriceMode = mode): CatalogItem {
  return { ...item, ...priceInMode(item, m) };
}

/** The catalog's item of an id as a copy in the current mode; undefined for an unknown id. */
export function itemInMode(catalog: Catalog, id: string): CatalogItem | undefined {
  const item = catalog.byId.get(id);
  return item ? inMode(item) : undefined;
}

/** Applies a mode to every item of the catalog; with rebase, custom builds take their current range as base. */
export function applyPriceMode(catalog: Catalog, m: PriceMode, rebase = false): void {
  mode = m;
  for (const item of catalog.items) {
    if (rebase && item.source === 'custom') {
      const b = baseOf(item);
      b.low = item.price;
      b.high = item.priceHigh ?? item.price;
    }
    const [diy, direct] = modePrices(item);
    item.diy = diy;
    item.direct = direct;
  }
}

/** The page-side effects of a mode change, supplied by the designer. */
export interface PriceModeHooks {
  markToggle?: (m: PriceMode) => void;
  redraw?: () => void;
  refreshMovePlan?: () => void;
  toast?: (text: string) => void;
  repriceBuilder?: () => void;
}

/** Switches the mode, stores it, and lets the designer redraw; answers the toast text. */
export function setPriceMode(catalog: Catalog, m: PriceMode, hooks: PriceModeHooks = {}): string {
  applyPriceMode(catalog, m);
  storeMode(m);
  hooks.markToggle?.(m);
  hooks.redraw?.();
  hooks.refreshMovePlan?.();
  const text = PRICE_MODE_TOASTS[m];
  hooks.toast?.(text);
  return text;
}

/** Reprices custom and configured builds for a county, then reapplies the mode. */
export function repriceCustom(
  catalog: Catalog,
  county: { state?: string | null } | null | undefined,
  placedConfigured: readonly CatalogItem[] = [],
  hooks: PriceModeHooks = {},
): TaxContext | null {
  const ctx = county ? taxContext({}, county) : null;
  for (const r of RECIPES) {
    const rec = catalog.byId.get('custom:' + r.id);
    if (!rec) continue;
    const fresh = customBuildItem(r, ctx);
    rec.price = fresh.price;
    rec.priceHigh = fresh.priceHigh;
  }
  for (const item of placedConfigured) {
    if (!item.custom) continue;
    const c = customBuildCost(item.custom, ctx);
    item.price = c.diy;
    item.priceHigh = c.direct;
  }
  applyPriceMode(catalog, mode, true);
  hooks.repriceBuilder?.();
  return ctx;
}

export interface ExtraLine {
  name: string;
  price: number;
  priceHigh?: number;
  [k: string]: unknown;
}

/** The design's extra cost lines in the current mode: one figure each. */
export function extrasM<T extends ExtraLine>(extras: readonly T[], m: PriceMode = mode): T[] {
  return extras.map((x) => {
    const p = m === 'direct' ? (x.priceHigh ?? x.price) : x.price;
    return { ...x, price: p, priceHigh: p };
  });
}
