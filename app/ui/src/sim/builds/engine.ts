// The configurable builds' engine: from a build's fixed record and a user's configuration it works
// out the measures of the size, the parts list, the labour hours, the picks of a pick style, a
// display name, a stable id, the sizing facts Solvane Math reads, and the parts-list build the
// catalog prices. Pure: nothing here keeps state or changes its arguments. It trusts its data and
// configurations (the builder panel normalises stored ones first); a missing dimension counts as
// 0 and so gives zero measures and no parts for them.
import { fnv1a } from '../models/palette';
import type { Category, CustomBuild, ItemSpecs } from '../types';

// ---- records

export type BuildShape = 'box' | 'round' | 'area' | 'tank' | 'count';
/** A slider's [min, max, default, step]; min equal to max is a fixed size with no slider. */
export type DimRange = readonly [number, number, number, number];
export type MeasureName =
  'floor' | 'wall' | 'roof' | 'perim' | 'vol' | 'openings' | 'gal' | 'n' | 'one';

export interface BuildSize {
  shape: BuildShape;
  l?: DimRange;
  w?: DimRange;
  h?: DimRange;
  d?: DimRange;
  gal?: DimRange;
  n?: DimRange;
  /** Plural noun of what n counts; beginning with "ft", n is a length in feet. */
  nLabel?: string;
  /** Tank builds: a fixed gutter run in feet, not a slider. */
  run?: number;
}

export interface BuildToggle {
  id: string;
  label: string;
  def: boolean;
}

export interface BuildPart {
  name: string;
  /** Dollars per unit. */
  each: number;
  unit: string;
  /** Units of the slot's measure one unit covers. */
  covers: number;
  store: string;
  url: string;
  ship: 'local' | 'parcel' | 'freight';
  /** True when quantity and price are our own estimate rather than a seen listing. */
  estimate?: boolean;
}

export interface BuildOption {
  id: string;
  label: string;
  note: string;
  tier: 1 | 2 | 3;
  /** Inclusive range of the build's fit value; absent, the option fits every size. */
  fits?: readonly [number, number];
  parts: readonly BuildPart[];
  /** Extra labour in hours per 100 units of the slot's measure (after the factor). */
  hours?: number;
  natural?: boolean;
}

export interface BuildSlot {
  id: string;
  label: string;
  measure: MeasureName;
  factor?: number;
  /** "<toggle>" shows the slot while the toggle is on, "!<toggle>" while it is off. */
  when?: string;
  optional?: boolean;
  options: readonly BuildOption[];
}

export interface AlwaysPart extends BuildPart {
  measure: MeasureName;
  factor?: number;
}

export interface HoursRule {
  base: number;
  /** Hours per 100 units of the measure. */
  per: number;
  measure: MeasureName;
}

export interface ConfigurableBuild {
  id: string;
  name: string;
  category: Category;
  /** The model that draws it. */
  builder: string;
  about: string;
  size: BuildSize;
  toggles?: readonly BuildToggle[];
  slots: readonly BuildSlot[];
  always?: readonly AlwaysPart[];
  hours: HoursRule;
  /** Whole dollars per hour of hired labour. */
  rate: number;
  outputs?: readonly string[];
  basis: string;
  /** Year and month the prices were seen; empty for our own estimates. */
  checked: string;
}

/** A user's configuration: `pick` may hold hidden slots' and no-longer-fitting picks. */
export type BuildConfig = {
  b: string;
  dims: Record<string, number>;
  on: Record<string, boolean>;
  pick: Record<string, string | null>;
};

export type BuildMeasures = Record<MeasureName, number>;

export interface PartLine {
  /** Slot id, or "always". */
  slot: string;
  slotLabel: string;
  /** Option label; absent on always lines. */
  opt?: string;
  part: BuildPart;
  qty: number;
  cost: number;
}

export const SQFT_TO_M2 = 0.092903;
export const ALWAYS_SLOT = 'always';
export const ALWAYS_LABEL = 'Hardware and supplies';
/** The size dimensions in stored order. */
export const DIM_KEYS = ['l', 'w', 'h', 'd', 'gal', 'n'] as const;
export type DimKey = (typeof DIM_KEYS)[number];

// ---- size

const dim = (dims: Readonly<Record<string, number>>, k: string): number => {
  const v = dims[k];
  return typeof v === 'number' && Number.isFinite(v) ? v : 0;
};

/** The number that options' fits ranges are compared with. */
export function fitValue(build: ConfigurableBuild, dims: Readonly<Record<string, number>>): number {
  switch (build.size.shape) {
    case 'round':
      return dim(dims, 'd');
    case 'tank':
      return dim(dims, 'gal');
    case 'count':
      return dim(dims, 'n');
    default:
      return dim(dims, 'l');
  }
}

const openingsOf = (perim: number): number => Math.max(2, Math.round(perim / 10));

export function buildMeasures(
  build: ConfigurableBuild,
  dims: Readonly<Record<string, number>>,
): BuildMeasures {
  const m: BuildMeasures = {
    floor: 0,
    wall: 0,
    roof: 0,
    perim: 0,
    vol: 0,
    openings: 0,
    gal: 0,
    n: 0,
    one: 1,
  };
  const [l, w, h, d] = [dim(dims, 'l'), dim(dims, 'w'), dim(dims, 'h'), dim(dims, 'd')];
  switch (build.size.shape) {
    case 'box':
      m.floor = l * w;
      m.wall = 2 * (l + w) * h;
      m.roof = (l + 2) * (w + 2) * 1.15;
      m.perim = 2 * (l + w);
      m.vol = (l * w * h) / 27;
      m.openings = openingsOf(m.perim);
      break;
    case 'round':
      m.floor = Math.PI * (d / 2) ** 2;
      m.wall = Math.PI * d * h;
      m.roof = m.floor * 1.3;
      m.perim = Math.PI * d;
      m.vol = (m.floor * h) / 27;
      m.openings = openingsOf(m.perim);
      break;
    case 'area':
      m.floor = l * w;
      m.perim = 2 * (l + w);
      m.wall = m.perim * h;
      m.vol = (l * w * h) / 27;
      break;
    case 'tank':
      m.gal = dim(dims, 'gal');
      m.perim = dim(dims, 'run') || build.size.run || 0;
      break;
    case 'count':
      m.n = dim(dims, 'n');
      if (build.size.l) {
        m.floor = l * w;
        m.perim = 2 * (l + w);
      }
      break;
  }
  return m;
}

// ---- slots and options

export function slotVisible(
  when: string | undefined,
  on: Readonly<Record<string, boolean>>,
): boolean {
  if (!when) return true;
  if (when.startsWith('!')) return on[when.slice(1)] !== true;
  return on[when] === true;
}

export function visibleSlots(build: ConfigurableBuild, cfg: BuildConfig): BuildSlot[] {
  return build.slots.filter((s) => slotVisible(s.when, cfg.on));
}

const fitsAt = (o: BuildOption, v: number): boolean =>
  !o.fits || (o.fits[0] <= v && v <= o.fits[1]);

/** The options that fit the size, or, when none does, the nearest ones. */
export function fittingOptions(
  build: ConfigurableBuild,
  slot: BuildSlot,
  dims: Readonly<Record<string, number>>,
): BuildOption[] {
  const v = fitValue(build, dims);
  const fit = slot.options.filter((o) => fitsAt(o, v));
  if (fit.length > 0) return fit;
  const distance = (o: BuildOption): number =>
    o.fits ? Math.max(o.fits[0] - v, v - o.fits[1], 0) : 0;
  const best = Math.min(...slot.options.map(distance));
  return slot.options.filter((o) => distance(o) === best);
}

/** True when some option fits the size exactly (no "closest size" note). */
export function hasFittingOption(
  build: ConfigurableBuild,
  slot: BuildSlot,
  dims: Readonly<Record<string, number>>,
): boolean {
  const v = fitValue(build, dims);
  return slot.options.some((o) => fitsAt(o, v));
}

/** Whole units to buy; a need a hair over an exact multiple (float noise) does not round up. */
export function partQty(need: number, covers: number): number {
  if (!(need > 0) || !(covers > 0)) return 0;
  return Math.max(1, Math.ceil(need / covers - 0.000001));
}

const needOf = (m: BuildMeasures, measure: MeasureName, factor = 1): number => m[measure] * factor;

export function slotLines(
  build: ConfigurableBuild,
  slot: BuildSlot,
  option: BuildOption,
  dims: Readonly<Record<string, number>>,
): PartLine[] {
  const need = needOf(buildMeasures(build, dims), slot.measure, slot.factor);
  return option.parts.map((part) => {
    const qty = partQty(need, part.covers);
    return {
      slot: slot.id,
      slotLabel: slot.label,
      opt: option.label,
      part,
      qty,
      cost: qty * part.each,
    };
  });
}

export function optionCost(
  build: ConfigurableBuild,
  slot: BuildSlot,
  option: BuildOption,
  dims: Readonly<Record<string, number>>,
): number {
  return slotLines(build, slot, option, dims).reduce((sum, l) => sum + l.cost, 0);
}

/**
 * The option a slot resolves to. A pick that no longer fits falls back to a fitting option of the
 * same tier, without rewriting the pick, so it comes back when the size does.
 */
export function chosenOption(
  build: ConfigurableBuild,
  slot: BuildSlot,
  cfg: BuildConfig,
): BuildOption | undefined {
  const has = Object.hasOwn(cfg.pick, slot.id);
  const p = has ? cfg.pick[slot.id] : undefined;
  const fit = fittingOptions(build, slot, cfg.dims);
  if (p === null) return slot.optional ? undefined : fit[0];
  const found = fit.find((o) => o.id === p);
  if (found) return found;
  if (slot.optional && !has) return undefined;
  const named = slot.options.find((o) => o.id === p);
  const sameTier = named ? fit.find((o) => o.tier === named.tier) : undefined;
  return sameTier ?? fit[0];
}

export function buildParts(build: ConfigurableBuild, cfg: BuildConfig): PartLine[] {
  const lines: PartLine[] = [];
  for (const slot of visibleSlots(build, cfg)) {
    const option = chosenOption(build, slot, cfg);
    if (option) lines.push(...slotLines(build, slot, option, cfg.dims));
  }
  const m = buildMeasures(build, cfg.dims);
  for (const part of build.always ?? []) {
    const qty = partQty(needOf(m, part.measure, part.factor), part.covers);
    if (qty > 0)
      lines.push({ slot: ALWAYS_SLOT, slotLabel: ALWAYS_LABEL, part, qty, cost: qty * part.each });
  }
  return lines;
}

/** Labour in whole hours, never below 1. */
export function buildHours(build: ConfigurableBuild, cfg: BuildConfig): number {
  const m = buildMeasures(build, cfg.dims);
  let hours = build.hours.base + (build.hours.per * m[build.hours.measure]) / 100;
  for (const slot of visibleSlots(build, cfg)) {
    const option = chosenOption(build, slot, cfg);
    if (option?.hours) hours += (option.hours * needOf(m, slot.measure, slot.factor)) / 100;
  }
  return Math.max(1, Math.round(hours));
}

// ---- pick styles

export const PICK_STYLES = [
  { id: 'cheap', label: 'Cheapest' },
  { id: 'balanced', label: 'Balanced' },
  { id: 'premium', label: 'Premium' },
  { id: 'natural', label: 'Natural' },
] as const;
export type PickStyle = (typeof PICK_STYLES)[number]['id'];

function stylePick(
  build: ConfigurableBuild,
  slot: BuildSlot,
  dims: Readonly<Record<string, number>>,
  style: string,
): string | null {
  const sorted = fittingOptions(build, slot, dims)
    .map((o) => ({ o, cost: optionCost(build, slot, o, dims) }))
    .sort((a, b) => a.cost - b.cost)
    .map((x) => x.o);
  const mid = sorted.find((o) => o.tier === 2) ?? sorted[Math.floor((sorted.length - 1) / 2)];
  const none = slot.optional ? null : undefined;
  switch (style) {
    case 'cheap':
      return none === null ? null : sorted[0].id;
    case 'premium':
      return sorted[sorted.length - 1].id;
    case 'natural': {
      const natural = sorted.find((o) => o.natural);
      if (natural) return natural.id;
      return none === null ? null : mid.id;
    }
    default:
      return mid.id;
  }
}

/** A new pick map over every slot (hidden ones too) for a style; any other style is balanced. */
export function pickStyle(
  build: ConfigurableBuild,
  cfg: BuildConfig,
  style: string,
): Record<string, string | null> {
  const pick: Record<string, string | null> = {};
  for (const slot of build.slots) {
    if (fittingOptions(build, slot, cfg.dims).length === 0) continue;
    pick[slot.id] = stylePick(build, slot, cfg.dims, style);
  }
  return pick;
}

export function matchesStyle(build: ConfigurableBuild, cfg: BuildConfig, style: string): boolean {
  const want = pickStyle(build, cfg, style);
  return visibleSlots(build, cfg).every(
    (slot) => (chosenOption(build, slot, cfg)?.id ?? null) === (want[slot.id] ?? null),
  );
}

/** The first style, in PICK_STYLES order, whose picks the configuration has. */
export function currentStyle(build: ConfigurableBuild, cfg: BuildConfig): PickStyle | undefined {
  return PICK_STYLES.find((s) => matchesStyle(build, cfg, s.id))?.id;
}

export function defaultConfig(build: ConfigurableBuild): BuildConfig {
  const dims: Record<string, number> = {};
  for (const k of DIM_KEYS) {
    const range = build.size[k];
    if (range) dims[k] = range[2];
  }
  if (build.size.shape === 'tank' && build.size.run !== undefined) dims.run = build.size.run;
  const on: Record<string, boolean> = {};
  for (const t of build.toggles ?? []) on[t.id] = t.def;
  const cfg: BuildConfig = { b: build.id, dims, on, pick: {} };
  cfg.pick = pickStyle(build, cfg, 'balanced');
  return cfg;
}

// ---- names

/** An integer as written, else at most two decimals with trailing zeros dropped. */
export function formatDim(x: number): string {
  if (Number.isInteger(x)) return String(x);
  return String(Math.round(x * 100) / 100);
}

function singular(noun: string): string {
  if (noun === 'people') return 'person';
  return noun.endsWith('s') ? noun.slice(0, -1) : noun;
}

export function buildSizeText(
  build: ConfigurableBuild,
  dims: Readonly<Record<string, number>>,
): string {
  switch (build.size.shape) {
    case 'round':
      return `${formatDim(dim(dims, 'd'))} ft round`;
    case 'tank':
      return `${Math.round(dim(dims, 'gal')).toLocaleString('en-US')} gal`;
    case 'count': {
      const n = dim(dims, 'n');
      const noun = build.size.nLabel ?? '';
      return `${formatDim(n)} ${n === 1 ? singular(noun) : noun}`.trim();
    }
    default:
      return `${formatDim(dim(dims, 'l'))} × ${formatDim(dim(dims, 'w'))} ft`;
  }
}

/** "<name>, <size>" and " · " with the toggles that are on. */
export function buildName(build: ConfigurableBuild, cfg: BuildConfig): string {
  const name = `${build.name}, ${buildSizeText(build, cfg.dims)}`;
  const on = (build.toggles ?? [])
    .filter((t) => cfg.on[t.id] === true)
    .map((t) => t.label.toLowerCase());
  return on.length > 0 ? `${name} · ${on.join(', ')}` : name;
}

// ---- id

const byKey = <T>(a: [string, T], b: [string, T]): number =>
  a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0;

/** The configuration's stable id: equal configurations give equal ids, any change a new one. */
export function cfgId(cfg: BuildConfig): string {
  const on = Object.entries(cfg.on).sort(byKey);
  const pick = Object.entries(cfg.pick).sort(byKey);
  const text = JSON.stringify([cfg.b, cfg.dims, on, pick]);
  return `cfg:${cfg.b}:${fnv1a(text).toString(36)}`;
}

// ---- specs

export const SHELTER_BUILDS: ReadonlySet<string> = new Set([
  'tinyhome',
  'cabin',
  'yurt',
  'dome',
  'earthbag',
  'strawbale',
]);
export const VAN_BUILDS: ReadonlySet<string> = new Set(['vanbuild', 'cargoconv']);
/** Builds whose roof footprint catches rain (besides the shelters). */
const CATCHMENT_BUILDS: ReadonlySet<string> = new Set(['shed', 'runin', 'greenhouse']);
/** A day's electric load of a dwelling, in watt-hours. */
export const BUILD_LOAD_WH: Readonly<Record<string, number>> = {
  tinyhome: 1500,
  cabin: 900,
  strawbale: 900,
  yurt: 400,
  dome: 400,
  earthbag: 800,
  vanbuild: 600,
  cargoconv: 200,
};
/** Food energy a day: per unit of floor (ft²) or per counted thing, and the count when missing. */
const FOOD_PER_FLOOR: Readonly<Record<string, number>> = {
  raisedbed: 25 / 32,
  coldframe: 12 / 32,
  greenhouse: 90 / 96,
};
const FOOD_PER_N: Readonly<Record<string, readonly [number, number]>> = {
  coop: [50, 6],
  fruitguild: [100 / 3, 3],
  beehives: [110, 1],
};
const COOKING_BUILDS: ReadonlySet<string> = new Set([
  'coboven',
  'outdoorkitchen',
  'firepit',
  'biogas',
]);
/** A small wind turbine's average output as a share of its rating. */
const WIND_CAPACITY = 0.12;
const WATTS_PER_KW_BTU = 3412;
/** A van heater's output when its parts name no kilowatts. */
const VAN_HEATER_BTU = 7500;
/** The greenhouse film cover sheds no collectable water. */
const FILM_COVER = 'poly';

/** Watt-hours named in a text: "5.12 kWh", "2,048 Wh" or "200Ah 12V"; 0 when none. */
export function whFromText(text: string): number {
  const kwh = /(\d+(?:\.\d+)?) ?kWh\b/i.exec(text);
  if (kwh) return Number(kwh[1]) * 1000;
  const wh = /(?<![\d,.])(\d{1,3}(?:,\d{3})+|\d+) ?Wh\b/i.exec(text);
  if (wh) return Number(wh[1].replace(/,/g, ''));
  const ah = /(?<![\d.])(\d{2,4}) ?Ah\b/i.exec(text);
  const v = /(?<![\d.])(51\.2|12|24|48) ?V\b/i.exec(text);
  if (ah && v) return Number(ah[1]) * Number(v[1]);
  return 0;
}

/** How many batteries one unit of the part is ("4-battery bundle", "bundle of 2"). */
export function bundleCount(part: Pick<BuildPart, 'name' | 'unit'>): number {
  const text = `${part.name} ${part.unit}`;
  const m = /(\d+)-battery bundle/i.exec(text) ?? /bundle of (\d+)/i.exec(text);
  return m ? Number(m[1]) : 1;
}

const firstNumber = (re: RegExp, text: string): number => {
  const m = re.exec(text);
  return m ? Number(m[1]) : 0;
};
const PANEL_WATTS = /(?<!\d)(\d{2,4}) ?W\b/;
const TURBINE_WATTS = /(?<!\d)(\d{3,4}) ?W\b/;
const CORE_INCHES = /(?<!\d)(\d+) ?in\b/;
const HEATER_KW = /(?<![\d.])(\d+(?:\.\d+)?) ?kW\b/i;

interface Chosen {
  slot: BuildSlot;
  option: BuildOption;
}

const slotMatches = (
  slot: { slot: string; slotLabel: string } | BuildSlot,
  words: readonly string[],
) => {
  const text = (
    'slot' in slot ? `${slot.slot} ${slot.slotLabel}` : `${slot.id} ${slot.label}`
  ).toLowerCase();
  return words.some((w) => text.includes(w));
};

/** The sizing facts of a configuration, as Solvane Math reads them; keys set only where they apply. */
export function buildSpecs(build: ConfigurableBuild, cfg: BuildConfig): ItemSpecs {
  const specs: ItemSpecs = {};
  const m = buildMeasures(build, cfg.dims);
  const chosen: Chosen[] = [];
  for (const slot of visibleSlots(build, cfg)) {
    const option = chosenOption(build, slot, cfg);
    if (option) chosen.push({ slot, option });
  }
  const lines = buildParts(build, cfg);
  const linesOf = (words: readonly string[]) =>
    lines.filter((l) => l.slot !== ALWAYS_SLOT && slotMatches(l, words));
  const id = build.id;
  const shelter = SHELTER_BUILDS.has(id);
  const van = VAN_BUILDS.has(id);

  if (shelter || van) {
    if (m.floor !== 0) specs.floorFt2 = Math.round(m.floor);
    specs.sleeps = van ? 2 : Math.max(1, Math.min(8, Math.floor(m.floor / 70)));
    const wired = build.slots.filter((s) => s.id === 'wiring' || s.id === 'electrical');
    const wiredOn = wired.length === 0 || chosen.some((c) => wired.includes(c.slot));
    if (wiredOn && BUILD_LOAD_WH[id] !== undefined) specs.loadWhDay = BUILD_LOAD_WH[id];
  }
  if (shelter || CATCHMENT_BUILDS.has(id)) {
    const cover = chosen.find((c) => c.slot.id === 'cover');
    const film = id === 'greenhouse' && cover?.option.id === FILM_COVER;
    if (!film) {
      const ft2 = build.size.shape === 'round' ? m.floor : dim(cfg.dims, 'l') * dim(cfg.dims, 'w');
      specs.roofM2 = Math.round(ft2 * SQFT_TO_M2 * 10) / 10;
    }
  }
  if (id === 'solararray' || van) {
    const watts = linesOf(['panel', 'solar']).reduce(
      (s, l) => s + firstNumber(PANEL_WATTS, l.part.name) * l.qty,
      0,
    );
    if (watts !== 0) specs.watts = watts;
    let wh = Math.round(
      linesOf(['batter', 'electrical']).reduce(
        (s, l) => s + whFromText(l.part.name) * bundleCount(l.part) * l.qty,
        0,
      ),
    );
    if (wh === 0)
      wh = chosen
        .filter((c) => slotMatches(c.slot, ['batter', 'electrical']))
        .reduce((s, c) => s + whFromText(c.option.label), 0);
    if (wh !== 0) specs.wh = wh;
  }
  if (id === 'windturbine') {
    const w = linesOf(['turbine']).reduce(
      (s, l) => s + firstNumber(TURBINE_WATTS, l.part.name) * l.qty,
      0,
    );
    const day = Math.round(w * 24 * WIND_CAPACITY);
    if (day !== 0) specs.windWhDay = day;
  }
  if (id === 'rainwater' && Math.round(m.gal) !== 0) specs.gallons = Math.round(m.gal);
  if (id === 'well') specs.waterSource = true;
  if (id === 'composttoilet' || id === 'outhouse') {
    specs.toilet = true;
    specs.serves = id === 'outhouse' ? 4 : Math.max(1, Math.round(cfg.dims.n ?? 2));
  }
  const food = foodKcal(id, m, cfg);
  if (food > 0) {
    specs.kcalDay = Math.round(food);
    specs.food = true;
  }
  if (COOKING_BUILDS.has(id)) specs.cooking = true;
  if (id === 'solarshower') specs.hotWater = true;
  if (id === 'rmh') {
    const core = chosen.find((c) => slotMatches(c.slot, ['core']));
    const inches = (core && firstNumber(CORE_INCHES, core.option.label)) || 6;
    specs.btu = Math.round(15 * (inches / 6) ** 2) * 1000;
  }
  if (van) {
    const heater = chosen.find((c) => slotMatches(c.slot, ['heater']));
    if (heater) {
      const kw = firstNumber(HEATER_KW, heater.option.parts.map((p) => p.name).join(' '));
      specs.btu = kw > 0 ? Math.round(kw * WATTS_PER_KW_BTU) : VAN_HEATER_BTU;
    }
  }
  return specs;
}

function foodKcal(id: string, m: BuildMeasures, cfg: BuildConfig): number {
  if (FOOD_PER_FLOOR[id] !== undefined) return FOOD_PER_FLOOR[id] * m.floor;
  const perN = FOOD_PER_N[id];
  if (perN) return perN[0] * (cfg.dims.n ?? perN[1]);
  return 0;
}

/** The parts-list build the catalog prices and places (its id without the "cfg:" prefix). */
export function buildItem(build: ConfigurableBuild, cfg: BuildConfig): CustomBuild {
  const parts = buildParts(build, cfg).map((l) => {
    const p = l.part;
    const line: CustomBuild['parts'][number] = {
      name: p.name,
      qty: l.qty,
      unit: p.unit,
      each: p.each,
      store: p.store,
      url: p.url,
      ship: p.ship,
    };
    if (p.estimate) line.estimate = true;
    return line;
  });
  const item: CustomBuild = {
    id: cfgId(cfg).slice('cfg:'.length),
    name: buildName(build, cfg),
    category: build.category,
    builder: build.builder,
    about: build.about,
    parts,
    hours: buildHours(build, cfg),
    rate: build.rate,
    specs: buildSpecs(build, cfg),
    basis: build.basis,
    checked: build.checked,
  };
  if (build.outputs) item.outputs = [...build.outputs];
  return item;
}
