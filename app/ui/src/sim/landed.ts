// Landed cost: a sticker price turned into what it costs delivered to the
// household's place (shipping, state and local sales tax, fees and warnings).
import type { CustomBuild, ShipMode } from './types';

export const SHIP_MODE_LABELS: Record<ShipMode, string> = {
  parcel: 'ships as a parcel',
  freight: 'freight truck with liftgate',
  tow: 'towed in',
  local: 'bought or built locally',
  service: 'set up by a dealer or supplier',
  land: 'land',
};

/** State sales tax, percent. */
export const STATE_SALES_TAX: Record<string, number> = {
  AL: 4,
  AK: 0,
  AZ: 5.6,
  AR: 6.5,
  CA: 7.25,
  CO: 2.9,
  CT: 6.35,
  DE: 0,
  DC: 6,
  FL: 6,
  GA: 4,
  HI: 4,
  ID: 6,
  IL: 6.25,
  IN: 7,
  IA: 6,
  KS: 6.5,
  KY: 6,
  LA: 5,
  ME: 5.5,
  MD: 6,
  MA: 6.25,
  MI: 6,
  MN: 6.875,
  MS: 7,
  MO: 4.225,
  MT: 0,
  NE: 5.5,
  NV: 6.85,
  NH: 0,
  NJ: 6.625,
  NM: 4.875,
  NY: 4,
  NC: 4.75,
  ND: 5,
  OH: 5.75,
  OK: 4.5,
  OR: 0,
  PA: 6,
  RI: 7,
  SC: 6,
  SD: 4.2,
  TN: 7,
  TX: 6.25,
  UT: 6.1,
  VT: 6,
  VA: 5.3,
  WA: 6.5,
  WV: 6,
  WI: 5,
  WY: 4,
};

/** Average local sales tax on top of the state's, percent. */
export const LOCAL_SALES_TAX: Record<string, number> = {
  AL: 5.46,
  AK: 1.82,
  AZ: 2.94,
  AR: 2.98,
  CA: 1.78,
  CO: 4.99,
  FL: 0.98,
  GA: 3.56,
  HI: 0.5,
  ID: 0.03,
  IL: 2.73,
  IA: 0.94,
  KS: 2.21,
  LA: 5.13,
  MN: 1.26,
  MS: 0.06,
  MO: 4.22,
  NE: 1.48,
  NV: 1.39,
  NM: 2.8,
  NY: 4.54,
  NC: 2.35,
  ND: 2.09,
  OH: 1.54,
  OK: 4.56,
  PA: 0.34,
  SC: 1.49,
  SD: 1.91,
  TN: 2.61,
  TX: 1.95,
  UT: 1.32,
  VT: 0.43,
  VA: 0.47,
  WA: 3.07,
  WV: 0.6,
  WI: 0.72,
  WY: 1.39,
};

export interface SolarExemption {
  rating: 'likely' | 'maybe';
  note?: string;
}

/** States that exempt solar equipment from sales tax. */
export const SOLAR_TAX_EXEMPT: Record<string, SolarExemption> = {
  AZ: { rating: 'likely', note: 'Cities can still charge their own tax.' },
  CO: { rating: 'likely', note: 'Some home-rule cities still charge their own tax.' },
  CT: { rating: 'likely' },
  FL: {
    rating: 'likely',
    note: 'Covers state and local tax, batteries paired with solar included.',
  },
  IA: { rating: 'likely' },
  MD: { rating: 'likely' },
  MA: { rating: 'likely' },
  MN: { rating: 'likely' },
  NJ: { rating: 'likely' },
  NM: { rating: 'likely', note: 'A gross receipts tax deduction.' },
  NY: { rating: 'likely', note: 'The 4% state part; counties decide on their own part.' },
  OH: { rating: 'maybe', note: 'Mostly for larger, certified projects.' },
  RI: { rating: 'likely' },
  TN: { rating: 'maybe', note: 'Mostly for certified green energy facilities.' },
  VT: { rating: 'likely' },
  WA: { rating: 'maybe', note: 'Only small systems have qualified; check the current rule.' },
  WI: { rating: 'likely' },
};

/** Citations shown under delivered totals. */
export const COST_SOURCES = {
  tax: {
    label: 'Tax Foundation, state and average local sales tax (July 2026)',
    url: 'https://taxfoundation.org/',
  },
  freight: {
    label: 'Warp, LTL accessorial charges (April 2026)',
    url: 'https://www.wearewarp.com/',
  },
  tow: { url: '' },
};

const SHIP_BY_ID: Record<string, ShipMode> = {
  modular: 'service',
  vtcottage: 'freight',
  tinyhouse: 'tow',
  tinyshell: 'tow',
};

const SHIP_BY_BUILDER: Record<string, ShipMode> = {};
for (const b of [
  'ibc',
  'cistern',
  'shed',
  'cabin',
  'greenhouse',
  'array',
  'yurt',
  'deck',
  'bathhouse',
  'barnhouse',
  'barndo',
  'roundhouse',
  'hottub',
  'powerwall',
  'chestfreezer',
  'walltent',
  'solarwaterheater',
  'woodstove',
  'coop',
  'homebiogas',
  'biogas',
  'puxin',
  'biotoilet',
])
  SHIP_BY_BUILDER[b] = 'freight';
for (const b of ['tinyhouse', 'tinyshell', 'rvtrailer', 'teardrop', 'squaredrop', 'wombat'])
  SHIP_BY_BUILDER[b] = 'tow';
for (const b of [
  'hobbit',
  'farmhouse1',
  'farmhouse2',
  'septic',
  'rmh',
  'bed',
  'compostbays',
  'fence',
  'firepit',
  'pond',
  'greywater',
  'outhouse',
  'fruitguild',
  'firewood',
  'goats',
  'pigs',
  'rocks',
  'pine',
  'pineTall',
])
  SHIP_BY_BUILDER[b] = 'local';
for (const b of ['propane', 'car', 'van']) SHIP_BY_BUILDER[b] = 'service';

export const FREE_PARCEL_MIN = 35;
export const PARCEL_SHIP = 8;
export const FREIGHT_FIRST = 385;
export const FREIGHT_MORE = 60;
export const TOW_PER_UNIT = 1000;
export const CA_MATTRESS_FEE = 18;

const SOLAR_BUILDERS = new Set([
  'panel',
  'flexpanel',
  'panel200',
  'solar400',
  'array',
  'powerwall',
  'battery',
  'batteryBig',
  'batterySmall',
]);
const RAIN_TANK_BUILDERS = new Set(['ibc', 'barrel', 'cistern', 'firstflush']);
const BATTERY_BUILDERS = new Set(['powerwall', 'battery', 'batteryBig', 'batterySmall']);
const SOLAR_NEEDS = new Set(['solar', 'battery', 'inverter', 'charger']);
const REMOTE = new Set(['AK', 'HI', 'PR']);

export const FLAG_QUOTE =
  'Needs a shipping quote to here (barge or long freight); the estimate is for the lower 48.';
export const FLAG_LITHIUM =
  "Lithium batteries over 100 Wh often can't ship here by mail; ask about ground freight or a local store.";
export const FLAG_NO_PLACE = 'Pick a place to add sales tax.';
export const FLAG_MATTRESS = 'A state mattress recycling fee is added at checkout.';

export interface TaxContext {
  st?: string;
  stateRate: number;
  localRate: number;
  rate: number;
  solarExempt: boolean;
  /** Freight memory: units already charged per freight group. */
  seen: Map<string, number>;
}

export interface CostLine {
  id?: string;
  price: number;
  n?: number;
  builder?: string;
  need?: string;
}

export interface LandedCost {
  sticker: number;
  ship: number;
  tax: number;
  fee: number;
  kind: ShipMode;
  flags: string[];
}

/** A pricing context for one place; the county's state wins over the place's. */
export function taxContext(
  opts: { place?: { state?: string | null } | null } | null = {},
  county?: { state?: string | null } | null,
): TaxContext {
  const raw = county?.state || opts?.place?.state || '';
  const st = raw ? String(raw).trim().toUpperCase() : '';
  const stateRate = st && Object.hasOwn(STATE_SALES_TAX, st) ? STATE_SALES_TAX[st] / 100 : 0;
  const localRate =
    st && Object.hasOwn(LOCAL_SALES_TAX, st) ? Math.max(0, LOCAL_SALES_TAX[st] / 100) : 0;
  return {
    st: st || undefined,
    stateRate,
    localRate,
    rate: stateRate + localRate,
    solarExempt:
      !!st && Object.hasOwn(SOLAR_TAX_EXEMPT, st) && SOLAR_TAX_EXEMPT[st].rating === 'likely',
    seen: new Map(),
  };
}

export function shipModeOf(line: Pick<CostLine, 'id' | 'builder'>): ShipMode {
  const id = line.id ?? '';
  if (id.startsWith('build:')) return 'local';
  if (id.startsWith('income:')) return 'service';
  // Own keys only: an id such as "constructor" must not find Object's prototype.
  if (Object.hasOwn(SHIP_BY_ID, id)) return SHIP_BY_ID[id];
  const builder = line.builder;
  return builder && Object.hasOwn(SHIP_BY_BUILDER, builder) ? SHIP_BY_BUILDER[builder] : 'parcel';
}

/** What one cost line costs delivered; records freight already charged in the context. */
export function landedCost(ctx: TaxContext, line: CostLine): LandedCost {
  const units = Math.max(1, line.n ?? 1);
  const kind = shipModeOf(line);
  const flags: string[] = [];
  let ship = 0;
  if (kind === 'parcel') {
    ship = line.price / units >= FREE_PARCEL_MIN ? 0 : PARCEL_SHIP;
  } else if (kind === 'freight') {
    const group = line.builder || line.need || '?';
    const done = ctx.seen.get(group) ?? 0;
    for (let k = 0; k < units; k++) ship += done + k === 0 ? FREIGHT_FIRST : FREIGHT_MORE;
    ctx.seen.set(group, done + units);
  } else if (kind === 'tow') {
    ship = TOW_PER_UNIT * units;
  }
  const st = ctx.st;
  if (st && REMOTE.has(st)) {
    if (kind === 'freight' || kind === 'tow') flags.push(FLAG_QUOTE);
    if ((line.builder && BATTERY_BUILDERS.has(line.builder)) || line.need === 'battery')
      flags.push(FLAG_LITHIUM);
  }
  let rate = ctx.rate;
  const solar =
    (line.builder !== undefined && SOLAR_BUILDERS.has(line.builder)) ||
    (line.need !== undefined && SOLAR_NEEDS.has(line.need));
  if (solar && ctx.solarExempt) rate = st === 'FL' ? 0 : ctx.localRate;
  if (st === 'TX' && line.builder !== undefined && RAIN_TANK_BUILDERS.has(line.builder)) rate = 0;
  const tax = kind === 'service' ? 0 : line.price * rate;
  if (!st) flags.push(FLAG_NO_PLACE);
  let fee = 0;
  if (line.need === 'sleep') {
    if (st === 'CA') fee = CA_MATTRESS_FEE * units;
    else if (st === 'CT' || st === 'RI') flags.push(FLAG_MATTRESS);
  }
  return { sticker: line.price, ship: Math.round(ship), tax: Math.round(tax), fee, kind, flags };
}

export function landedTotal(c: LandedCost): number {
  return c.sticker + c.ship + c.tax + c.fee;
}

export interface BuildCost {
  sticker: number;
  ship: number;
  tax: number;
  diy: number;
  direct: number;
}

/** The DIY and finished cost of a parts-list build, delivered to the context's place when one is given. */
export function customBuildCost(recipe: CustomBuild, ctx?: TaxContext | null): BuildCost {
  const own: TaxContext | null = ctx ? { ...ctx, seen: new Map() } : null;
  let sticker = 0;
  let ship = 0;
  let tax = 0;
  for (const part of recipe.parts) {
    const amount = part.each * part.qty;
    if (!own) {
      sticker += amount;
      continue;
    }
    const c = landedCost(own, {
      id: 'custom:' + recipe.id,
      price: amount,
      n: 1,
      builder: part.ship === 'freight' ? 'shed' : undefined,
    });
    sticker += c.sticker;
    if (part.ship !== 'local') ship += c.ship;
    tax += c.tax;
  }
  const diy = Math.round(sticker + ship + tax);
  return {
    sticker: Math.round(sticker),
    ship: Math.round(ship),
    tax: Math.round(tax),
    diy,
    direct: Math.round(diy + recipe.hours * recipe.rate),
  };
}
