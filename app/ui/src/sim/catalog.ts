// The designer's catalog: the item records, `createCatalog` (a registry object; each designer
// makes its own and hands it to what looks items up), the conversion of the data pack's systems,
// and parts-list builds.
import type {
  CatalogItem,
  Category,
  CustomBuild,
  IoLine,
  ItemIo,
  ItemSpecs,
  SystemRow,
} from './types';
import { ioFromText } from './flows';
import { customBuildCost, type TaxContext } from './landed';
import { IO_TABLE, RECIPE_IO_TABLE } from './content/io';
import { BUILTIN_ITEMS, BUILTIN_VENDORS, PUXIN_ITEM, SEARCH_PHRASES } from './content/builtins';
import { gearItems } from './content/gear';
import {
  ABOUT,
  CURRENT_PRODUCTS,
  FIELD_CORRECTIONS,
  IO_LINE_DROPS,
  OUTPUT_DROPS,
  PRICE_CHECKS,
  REPLACEMENTS,
  RETIRED,
  SPEC_DELETIONS,
} from './content/fixes';
import { marketSearchUrl } from './content/links';
import { RECIPES } from './content/recipes';
import { PRESETS } from './content/presets';
import { pageStorage } from '../lib/storage';

export type {
  CatalogItem,
  Category,
  CustomBuild,
  CustomPart,
  ItemIo,
  IoLine,
  ItemSpecs,
  Preset,
  SystemRow,
} from './types';
export * from './flows';
export * from './landed';
export { RECIPES, PRESETS, REPLACEMENTS, IO_TABLE };
export { marketSearchUrl, MARKETPLACE_SEARCH_URL } from './content/links';

export const CATEGORIES: readonly Category[] = [
  'Shelter',
  'Power',
  'Water',
  'Food',
  'Waste',
  'Heat & Cooking',
  'Vehicles',
  'Landscape',
];

/**
 * A registry of the designer's items: the built-ins and the gear at first, then whatever is
 * registered (parts-list builds, pack systems). An id is registered once; the first record wins.
 */
export interface Catalog {
  /** Every registered item, in library order. */
  readonly items: readonly CatalogItem[];
  /** The same records by id. */
  readonly byId: ReadonlyMap<string, CatalogItem>;
  /** Adds an item once (with its current-product override); false when the id is taken. */
  register(item: CatalogItem): boolean;
  /** Registers every ready custom build not yet registered; answers the registered records. */
  registerCustomBuilds(place?: TaxContext | null): CatalogItem[];
  /** Converts and registers pack systems; answers the items that were new. */
  registerPackSystems(rows: readonly SystemRow[]): CatalogItem[];
}

function clone<T>(v: T): T {
  return structuredClone(v);
}

/** Assigns the current-product override of the item's id over it (specs merged). */
function applyCurrentProduct(item: CatalogItem): void {
  const o = Object.hasOwn(CURRENT_PRODUCTS, item.id) ? CURRENT_PRODUCTS[item.id] : undefined;
  if (!o) return;
  const { specs, ...rest } = clone(o);
  Object.assign(item, rest);
  if (specs) item.specs = { ...item.specs, ...specs };
}

// ---- show-custom setting
const SHOW_CUSTOM_KEY = 'tarnwick.sim.showCustom';

let showCustom = (() => {
  try {
    return pageStorage()?.getItem(SHOW_CUSTOM_KEY) === '1';
  } catch {
    return false;
  }
})();

export function getShowCustom(): boolean {
  return showCustom;
}

export function setShowCustom(on: boolean): void {
  showCustom = on;
  try {
    pageStorage()?.setItem(SHOW_CUSTOM_KEY, on ? '1' : '0');
  } catch {
    /* the flag keeps its new value in memory */
  }
}

/** Whether the library offers the item. */
export function inLibrary(item: CatalogItem): boolean {
  if (item.retired) return false;
  return item.source !== 'custom' || showCustom;
}

/** An item's io lines; guessed from its plain words once when it has none. */
export function ioOf(item: CatalogItem): ItemIo {
  if (!item.io) item.io = ioFromText(item.inputs ?? [], item.outputs ?? []);
  return item.io;
}

/** The io lines of item `id` without those its record drops (by label, else by flow). */
function withoutDroppedLines(id: string, io: ItemIo): ItemIo {
  const drops = Object.hasOwn(IO_LINE_DROPS, id) ? IO_LINE_DROPS[id] : undefined;
  if (!drops) return io;
  const kept = (l: IoLine): boolean => !drops.includes(l.label ?? l.flow);
  return { inputs: io.inputs.filter(kept), outputs: io.outputs.filter(kept) };
}

// ---- parts-list builds
const IO_ALIAS: Record<string, string> = {
  earthberm: 'hobbit',
  wombat: 'wombat',
  outhouse: 'outhouse',
  rmh: 'rmh',
  greywater: 'greywater',
  bathhouse: 'bathhouse',
};

/** The io table id a parts-list build's own id reads its lines from. */
export function customIoId(recipeId: string): string {
  return Object.hasOwn(IO_ALIAS, recipeId) ? IO_ALIAS[recipeId] : recipeId;
}

/** The catalog item of a parts-list build, priced for a place (bare parts total without one). */
export function customBuildItem(
  recipe: CustomBuild,
  place?: TaxContext | null,
  id: string = 'custom:' + recipe.id,
  io?: ItemIo,
): CatalogItem {
  const cost = customBuildCost(recipe, place ?? null);
  const ioId = customIoId(recipe.id);
  const table = Object.hasOwn(RECIPE_IO_TABLE, recipe.id)
    ? RECIPE_IO_TABLE[recipe.id]
    : Object.hasOwn(IO_TABLE, ioId)
      ? IO_TABLE[ioId]
      : undefined;
  const item: CatalogItem = {
    id,
    name: recipe.name,
    category: recipe.category,
    price: cost.diy,
    priceHigh: cost.direct,
    vendor: 'Custom build (parts list)',
    builder: recipe.builder,
    specs: recipe.specs ? { ...recipe.specs } : {},
    inputs: recipe.inputs ? [...recipe.inputs] : [],
    outputs: recipe.outputs ? [...recipe.outputs] : [],
    note: recipe.about,
    source: 'custom',
    diyHours: recipe.hours,
    custom: recipe,
  };
  const lines = io ?? (table ? withoutDroppedLines(id, clone(table)) : undefined);
  if (lines) item.io = lines;
  return item;
}

export function customBuildItems(place?: TaxContext | null): CatalogItem[] {
  return RECIPES.map((r) => customBuildItem(r, place));
}

/** The replacement of a retired item, when it has one. */
export function replacementOf(id: string): string | undefined {
  return Object.hasOwn(REPLACEMENTS, id) ? REPLACEMENTS[id] : undefined;
}

// ---- pack systems
const BUILDER_GUESS: readonly [RegExp, string][] = [
  [/cistern/, 'cistern'],
  [/pond/, 'pond'],
  [/micro ?hydro|hydro/, 'microhydro'],
  [/rocket/, 'rmh'],
  [/freezer/, 'chestfreezer'],
  [/biochar|kiln/, 'biochar'],
  [/soldier fly|bsf/, 'bsf'],
  [/gravity filter|berkey/, 'gravityfilter'],
  [/solar water|solar hot/, 'solarwaterheater'],
  [/wall tent/, 'walltent'],
  [/bath ?house/, 'bathhouse'],
  [/first.?flush/, 'firstflush'],
  [/food forest|orchard|fruit tree/, 'fruitguild'],
  [/yurt|dome/, 'yurt'],
  [/tiny/, 'tinyhouse'],
  [/tipi|tent/, 'belltent'],
  [/earthship|hobbit|berm|root ?cellar/, 'hobbit'],
  [/skoolie|bus|van\b/, 'van'],
  [/airstream|rv\b|camper|teardrop|trailer/, 'squaredrop'],
  [/shed|container|barn|stall/, 'shed'],
  [/cabin|a-?frame|straw|treehouse|sauna/, 'cabin'],
  [/wind/, 'wind'],
  [/solar array|solar panel|ground mount|groundrack|400w|rack/, 'array'],
  [/solar ?oven|solar ?cooker|sun oven/, 'oven'],
  [/battery|jackery|power station|bank|inverter|mppt|generator|gasifier|hydro/, 'battery'],
  [/biogas|digest/, 'biogas'],
  [/rain|barrel/, 'barrel'],
  [/tank|cistern|pond/, 'ibc'],
  [/well|pump|spring/, 'wellpump'],
  [/shower|hot tub/, 'shower'],
  [/filter|ro system|uv|berkey/, 'jug'],
  [/greenhouse|cold frame|seedling|aquaponic/, 'greenhouse'],
  [/coop|chicken|rabbit|goat|hutch|bee/, 'coop'],
  [/bed|garden|herb|berry|medicinal|mushroom|worm/, 'bed'],
  [/tree|forest/, 'pine'],
  [/outhouse|privy/, 'outhouse'],
  [/toilet|incinolet|septic|compost/, 'naturesHead'],
  [/propane|diesel/, 'propane'],
  [/stove|heater|rocket|insert|smoker|oven|kitchen/, 'woodstove'],
  [/fire ?pit/, 'firepit'],
  [/fence|gate/, 'fence'],
];

const PACK_CATEGORY: Record<string, Category> = {
  Dwellings: 'Shelter',
  Energy: 'Power',
  Water: 'Water',
  Food: 'Food',
  Waste: 'Waste',
  Cooking: 'Heat & Cooking',
  Heating: 'Heat & Cooking',
  Transportation: 'Vehicles',
  'Storage & Fuel': 'Heat & Cooking',
};

/** The pack systems that have a model, with the model, display name and scale they take. */
export const PACK_MODELS: Record<string, { builder: string; name: string; scale?: number }> = {
  'pack:aframe': { builder: 'aframe', name: 'A-frame cabin kit (Jamaica Cottage Shop)' },
  'pack:dome': { builder: 'domehome', name: 'Geodesic dome home 24 ft (Pacific Domes)' },
  'pack:tipi': { builder: 'tipi', name: 'Canvas tipi 20 ft (Nomadics)' },
  'pack:barn': { builder: 'barn', name: 'Pole barn 30×40 ft (FBi Buildings)' },
  'pack:wind': { builder: 'wind', name: 'Bergey Excel 6 kW wind turbine', scale: 1.8 },
  'pack:generator': { builder: 'generator', name: 'Honda EU2200i generator' },
  'pack:jackery': { builder: 'batteryBig', name: 'Jackery Explorer 2000 Pro' },
  'pack:solarfencing': {
    builder: 'solarFenceCharger',
    name: 'Zareba solar fence charger kit (1 acre)',
  },
  'pack:watertank': { builder: 'cistern', name: 'Norwesco 2,500 gal water tank', scale: 1.35 },
  'pack:beehive': { builder: 'beehive', name: 'Langstroth beehive kit (Mann Lake)' },
  'pack:rabbit': { builder: 'rabbitHutch', name: 'Rabbit hutch, 6-hole colony' },
  'pack:berrypatch': { builder: 'berryBushes', name: 'Blueberry bushes (6 plants)' },
  'pack:wormfarm': { builder: 'wormbin', name: 'Worm Factory 360 worm bin' },
  'pack:coldframe': { builder: 'coldframe', name: 'Cold frame (Juliana)' },
  'pack:recyclestation': { builder: 'recyclingStation', name: 'Recycling sort station' },
  'pack:woodstove': { builder: 'woodCookstove', name: 'Vogelzang wood cook stove' },
  'pack:smoker': { builder: 'smoker', name: 'an offset smoker named by its brand and model' },
  'pack:logsplit': { builder: 'logSplitter', name: 'Champion 25-ton log splitter' },
  'pack:tractor': { builder: 'tractor', name: 'Kubota BX23S sub-compact tractor' },
  'pack:sawmill': { builder: 'sawmill', name: 'Wood-Mizer LT15 sawmill' },
  'pack:welder': { builder: 'welder', name: 'Lincoln 180 MIG welder' },
  'pack:drivegate': { builder: 'farmGate', name: 'ALEKO driveway gate + opener' },
  'pack:weatherstation': { builder: 'weatherStation', name: 'Ambient WS-2902 weather station' },
  'pack:signpost': { builder: 'mailbox', name: 'Rural mailbox + post' },
  'pack:fireext': { builder: 'fireStation', name: 'Fire extinguishers (Kidde, 3-pack)' },
  'pack:starlink': { builder: 'satDish', name: 'Starlink kit' },
  'pack:sauna': { builder: 'sauna', name: 'Almost Heaven outdoor sauna (4-person)' },
  'pack:cargotrl': { builder: 'utilityTrailer', name: 'Big Tex 35SA utility trailer 5×8' },
  'pack:atv': { builder: 'atv', name: 'Kawasaki Mule SX utility vehicle' },
};

const NUM = String.raw`(\d[\d,]*(?:\.\d+)?)`;
const RE_KW = new RegExp(NUM + String.raw`\s*kW\b`, 'i');
const RE_W = new RegExp(NUM + String.raw`\s*W\b`, 'i');
const RE_WH = new RegExp(NUM + String.raw`\s*(k?)Wh`, 'i');
const RE_CAP = new RegExp('Capacity=' + NUM + String.raw`\s*gal`, 'i');
const RE_BTU = new RegExp(NUM + String.raw`\s*BTU`, 'i');

const num = (s: string): number => Number(s.replace(/,/g, ''));

export function guessBuilder(key: string): string {
  for (const [re, builder] of BUILDER_GUESS) if (re.test(key)) return builder;
  return 'crate';
}

function packWords(v: unknown): string[] {
  if (typeof v === 'string')
    return v
      .split('|')
      .map((s) => s.trim())
      .filter((s) => s !== '');
  if (Array.isArray(v)) return v.map(String);
  return [];
}

function hostOf(link: string | null | undefined): string | undefined {
  if (!link) return undefined;
  try {
    const u = new URL(link);
    return u.hostname ? u.hostname.replace(/^www\./i, '') : undefined;
  } catch {
    return undefined;
  }
}

/** A pack system as a catalog item, or undefined when it has no id, no name or no model. */
export function fromPackSystem(row: SystemRow): CatalogItem | undefined {
  if (!row || !row.id || !row.name) return undefined;
  const id = String(row.id);
  const name = String(row.name);
  const key = (id + ' ' + name).toLowerCase();
  const guessed = guessBuilder(key);
  const cat = String(row.category ?? '');
  const category: Category =
    cat === 'Storage & Fuel' && key.includes('shed')
      ? 'Shelter'
      : Object.hasOwn(PACK_CATEGORY, cat)
        ? PACK_CATEGORY[cat]
        : 'Landscape';

  const specs: ItemSpecs = {};
  if (typeof row.specs === 'string') {
    const t = row.specs;
    const kw = RE_KW.exec(t);
    const w = RE_W.exec(t);
    const wh = RE_WH.exec(t);
    const cap = RE_CAP.exec(t);
    const btu = RE_BTU.exec(t);
    if (guessed === 'array') {
      if (kw) specs.watts = num(kw[1]) * 1000;
      else if (w) specs.watts = num(w[1]);
    }
    if (guessed === 'wind') specs.windWhDay = kw ? num(kw[1]) * 1000 * 24 * 0.12 : 350;
    if (guessed === 'battery' && wh) specs.wh = num(wh[1]) * (wh[2] ? 1000 : 1);
    if (cap && (guessed === 'barrel' || guessed === 'ibc')) specs.gallons = num(cap[1]);
    if (
      btu &&
      category === 'Heat & Cooking' &&
      !key.includes('propane tank') &&
      !key.includes('diesel')
    )
      specs.btu = num(btu[1]);
  }
  // a turbine without a readable rating makes a small turbine's output
  if (guessed === 'wind' && specs.windWhDay === undefined) specs.windWhDay = 350;
  if (/heater|stove|insert|rocket/.test(key) && !specs.btu) specs.btu = 20000;
  if (category === 'Shelter' && guessed !== 'shed') {
    specs.sleeps = 2;
    specs.floorFt2 = 200;
    specs.loadWhDay = 600;
  }
  if (guessed === 'wellpump') specs.waterSource = true;
  if (/toilet|outhouse|privy|incinolet|septic/.test(key)) specs.toilet = true;
  if (category === 'Food') specs.food = true;
  if (/oven|stove|kitchen|smoker|cook/.test(key)) specs.cooking = true;

  const price = Number(row.price_usd);
  const item: CatalogItem = {
    id: 'pack:' + id,
    name,
    category,
    price:
      typeof row.price_usd === 'number' || typeof row.price_usd === 'string'
        ? Number.isFinite(price)
          ? price
          : 0
        : 0,
    builder: guessed,
    specs,
    inputs: packWords(row.inputs),
    outputs: packWords(row.outputs),
    source: 'pack',
  };
  const vendor = hostOf(row.link);
  if (vendor) item.vendor = vendor;
  if (row.link) item.affiliate_url = row.link;
  if (row.description != null) item.note = String(row.description);

  const model = Object.hasOwn(PACK_MODELS, item.id) ? PACK_MODELS[item.id] : undefined;
  if (!model) return undefined;
  const placed: CatalogItem = { ...item, builder: model.builder, name: model.name ?? name };
  if (model.scale !== undefined) placed.scale = model.scale;
  return placed;
}

// ---- building the list
function builtinItem(row: CatalogItem): CatalogItem {
  const item = clone(row);
  const io = IO_TABLE[item.id];
  if (io) item.io = clone(io);
  if (ABOUT[item.id]) item.about = ABOUT[item.id];
  if (BUILTIN_VENDORS[item.id] && !item.vendor) item.vendor = BUILTIN_VENDORS[item.id];
  if (SEARCH_PHRASES[item.id]) item.affiliate_url = marketSearchUrl(SEARCH_PHRASES[item.id]);
  const check = PRICE_CHECKS[item.id];
  if (check) {
    item.priceCheckedAt = '2026-10';
    item.priceVerified = check.verified;
    item.priceSources = clone(check.sources);
  }
  if (FIELD_CORRECTIONS[item.id]) Object.assign(item, clone(FIELD_CORRECTIONS[item.id]));
  for (const k of SPEC_DELETIONS[item.id] ?? []) delete item.specs[k];
  const drop = OUTPUT_DROPS[item.id];
  if (drop) item.outputs = item.outputs.filter((o) => !drop.includes(o));
  if (item.io) item.io = withoutDroppedLines(item.id, item.io);
  if (RETIRED[item.id]) item.retired = RETIRED[item.id];
  return item;
}

/**
 * A new catalog holding its own copies of the built-ins (with their fixes and current-product
 * overrides) and the gear; two catalogs never share a record.
 */
export function createCatalog(): Catalog {
  const items: CatalogItem[] = [];
  const byId = new Map<string, CatalogItem>();
  const add = (item: CatalogItem): void => {
    items.push(item);
    byId.set(item.id, item);
  };

  const builtins = [...BUILTIN_ITEMS, PUXIN_ITEM].map((r) => builtinItem(r));
  for (const item of builtins) add(item);
  for (const item of builtins) applyCurrentProduct(item);
  for (const g of gearItems()) if (!byId.has(g.id)) add(g);

  const register = (item: CatalogItem): boolean => {
    if (byId.has(item.id)) return false;
    applyCurrentProduct(item);
    add(item);
    return true;
  };
  return {
    items,
    byId,
    register,
    registerCustomBuilds(place) {
      for (const item of customBuildItems(place)) register(item);
      return RECIPES.map((r) => byId.get('custom:' + r.id)!);
    },
    registerPackSystems(rows) {
      const added: CatalogItem[] = [];
      for (const row of rows) {
        const item = fromPackSystem(row);
        if (item && register(item)) added.push(item);
      }
      return added;
    },
  };
}

/** Fixed DIY and Direct prices of the catalog's own current products: [diy, direct]. */
export const CATALOG_MODE_PRICES: Record<string, [number, number]> = {
  tinyhouse: [117959, 117959],
  'pack:dome': [13500, 17000],
  powerwall: [3980.55, 4980.55],
  array: [2029.95, 3469.95],
  woodstove: [1002.63, 2502.63],
  'pack:jackery': [999, 999],
  wind400: [150.94, 690.94],
  panel200: [399, 399],
  fridge: [129.99, 129.99],
  gosunsport: [219, 219],
  'pack:woodstove': [2849, 4819],
  'pack:coldframe': [199.99, 199.99],
  'pack:berrypatch': [276.72, 426.72],
  'pack:rabbit': [773.94, 773.94],
  'pack:logsplit': [2399.99, 2399.99],
  'pack:recyclestation': [35, 35],
  'pack:signpost': [67.99, 217.99],
  'pack:fireext': [45.45, 45.45],
  'pack:cargotrl': [850, 850],
  puxin: [990, 990],
};
