// The garden plan: frost dates from the county, planting dates per crop, and the crops, space,
// plants and hens a household needs to grow a share of its food.
import { cropById, type CropRecord } from './crops';
import { householdNeeds, type HouseholdNeeds, type Person } from './needs';

export interface FrostDates {
  /** Day of the year of the last spring frost. */
  last: number;
  /** Day of the year of the first fall frost. */
  first: number;
  /** Frost-free days. */
  ffd: number;
}

/** The county fields the frost dates read. */
export interface FrostClimate {
  frost_free_days?: number | null;
  freeze_months?: number | null;
}

const YEAR = 365;
const NO_FROST_FFD = 360;
const DAYS_PER_MONTH = 30.4;
/** The middle of the frost-free season, day of the year. */
const SEASON_MIDDLE = 193;
const G_PER_LB = 453.6;
const SQIN_PER_SQFT = 144;

const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/** The frost dates of a county, or null without frost-free days or freezing months. */
export function frostDates(county: FrostClimate | null | undefined): FrostDates | null {
  const ffd = finite(county?.frost_free_days)
    ? county.frost_free_days
    : finite(county?.freeze_months)
      ? Math.round(YEAR - county.freeze_months * DAYS_PER_MONTH)
      : null;
  if (ffd === null) return null;
  if (ffd >= NO_FROST_FFD) return { last: 1, first: YEAR, ffd: YEAR };
  const last = Math.max(1, Math.round(SEASON_MIDDLE - ffd / 2));
  return { last, first: Math.min(YEAR, last + ffd), ffd };
}

export interface PlantingDates {
  sow: number | null;
  /** First and last harvest days (days of the year; past 365 runs into the next year). */
  harvest: [number, number] | null;
  fallSow: number | null;
  /** Why the crop cannot grow here. */
  no?: string;
}

const tender = (crop: CropRecord) => crop.frost === 'tender' || crop.frost === 'very tender';
/** Extra days a tender crop needs ahead of the frost when counting back from it. */
const COUNT_MARGIN = 14;
const WEEK = 7;

function fallDay(crop: CropRecord, frost: FrostDates): number | null {
  if (crop.fall === 'count')
    return Math.round(
      frost.first - (crop.days[1] + COUNT_MARGIN + (tender(crop) ? COUNT_MARGIN : 0)),
    );
  if (crop.fall) return Math.round(frost.first - ((crop.fall[0] + crop.fall[1]) / 2) * WEEK);
  return null;
}

/** When a crop goes in and comes out at a place; nothing without frost dates. */
export function plantingDates(crop: CropRecord, frost: FrostDates | null): PlantingDates {
  if (!frost) return { sow: null, harvest: null, fallSow: null };
  const fall = fallDay(crop, frost);
  if (!crop.spring) {
    const harvest: [number, number] | null =
      fall === null ? null : [fall + crop.days[0], fall + crop.days[1]];
    return { sow: null, harvest, fallSow: fall };
  }
  const sow = Math.round(frost.last + crop.spring[0] * WEEK);
  const harvest: [number, number] = [sow + crop.days[0], sow + crop.days[1]];
  if (tender(crop) && frost.ffd < YEAR && harvest[0] > frost.first) {
    const need = crop.days[0] + Math.max(0, WEEK * crop.spring[0]);
    return {
      sow,
      harvest,
      fallSow: null,
      no: `Season too short: it needs about ${need} frost-free days after the last frost, and this place has about ${frost.ffd}.`,
    };
  }
  return { sow, harvest, fallSow: fall !== null && fall > sow + crop.days[0] ? fall : null };
}

// ---- amounts

/** Pounds per 100 ft of row, or null without a yield. */
export function poundsPer100ft(crop: CropRecord): number | null {
  const y = crop.yield;
  if (!y) return null;
  if ('lb' in y) return y.lb;
  return finite(y.g) ? (y.count * y.g) / G_PER_LB : null;
}

/** The spacing between rows (in), the in-row spacing where the crop gives none. */
export const rowSpacing = (crop: CropRecord) => (crop.rows ?? crop.inRow)[0];

/** Pounds harvested per square foot. */
export function yieldPerFt2(crop: CropRecord): number {
  const lb = poundsPer100ft(crop);
  return lb === null ? 0 : lb / ((100 * rowSpacing(crop)) / 12);
}

const perLb = (per100g: number) => (per100g * G_PER_LB) / 100;
const plantArea = (crop: CropRecord) => (crop.inRow[0] * rowSpacing(crop)) / SQIN_PER_SQFT;
export const plantsIn = (crop: CropRecord, ft2: number) =>
  Math.max(1, Math.round(ft2 / plantArea(crop)));

const POT_GAL_DEFAULT = 5;
const BIG_PLANT_IN = 12;
const POT_BASE_IN = 12;

/** Grow bags for a planting: one a plant for big plants in big pots, else pots' worth of area. */
export function bagsFor(crop: CropRecord, ft2: number, plants: number): number {
  if (!crop.pot || crop.pot === 'no') return 0;
  const gal = crop.pot.gal ?? POT_GAL_DEFAULT;
  if (crop.inRow[0] >= BIG_PLANT_IN && gal >= POT_GAL_DEFAULT) return plants;
  const across = (POT_BASE_IN * Math.cbrt(gal / POT_GAL_DEFAULT)) / 12;
  return Math.max(1, Math.ceil(ft2 / (across * across)));
}

// ---- the plan

export type Where = 'bed' | 'row' | 'bag';
export type Why = 'fresh' | 'flavor' | 'added' | 'staple' | 'protein';

export interface Planting {
  crop: CropRecord;
  why: Why;
  where: Where;
  ft2: number;
  beds: number;
  rowFt: number;
  plants: number;
  bags: number | null;
  /** A year's harvest. */
  lb: number;
  kcal: number;
  protein: number;
  vitA: number;
  vitC: number;
  sow: number | null;
  harvest: [number, number] | null;
  fallSow: number | null;
}

export interface Nutrients {
  kcal: number;
  protein: number;
  vitA: number;
  vitC: number;
}

export interface GardenInputs {
  adults?: number;
  kids?: number;
  people?: readonly Person[] | null;
  foodShare?: number;
  growMethod?: string;
  cropsSkip?: readonly string[];
  cropsAdd?: readonly string[];
}

export interface GardenPlan {
  share: number;
  method: string;
  needs: HouseholdNeeds;
  target: Nutrients;
  got: Nutrients;
  plantings: Planting[];
  skipped: { crop: CropRecord; why: string }[];
  beds: number;
  ft2: number;
  rowFt: number;
  bags: number;
  frost: FrostDates | null;
  hens: number;
  eggsWeek: number;
  warnings: string[];
  mix: { crop: { name: string }; beds: number; lb: number }[];
  warm: boolean;
  needKcalYr: number;
  note: string;
}

/** Fresh and flavour crops with their base amounts for a quarter of one person's food. */
const BASE_CROPS: readonly { id: string; plants?: number; ft2?: number; why: Why }[] = [
  { id: 'tomato', plants: 4, why: 'fresh' },
  { id: 'pepper', plants: 3, why: 'fresh' },
  { id: 'kale', ft2: 4, why: 'fresh' },
  { id: 'lettuce', ft2: 3, why: 'fresh' },
  { id: 'spinach', ft2: 3, why: 'fresh' },
  { id: 'carrot', ft2: 10, why: 'fresh' },
  { id: 'snapbean', ft2: 10, why: 'fresh' },
  { id: 'onion', ft2: 10, why: 'flavor' },
  { id: 'garlic', ft2: 5, why: 'flavor' },
  { id: 'basil', plants: 2, why: 'flavor' },
];
const BASE_SHARE = 0.25;
const MIN_FT2 = 2;
const ADDED_ROW_FT = 25;
const ADDED_BED_FT2 = 32;
const STAPLES_WITH_SWEET: readonly [string, number][] = [
  ['potato', 0.5],
  ['sweetpotato', 0.3],
  ['wsquash', 0.2],
];
const STAPLES_PLAIN: readonly [string, number][] = [
  ['potato', 0.75],
  ['wsquash', 0.25],
];
/** Staples past ten beds' worth go into rows when the method is "auto". */
const STAPLE_ROWS_FT2 = 320;
const BEAN_SHARE_OF_PROTEIN = 0.25;
const EGG_PROTEIN_G = 6.3;
const EGGS_PER_HEN_DAY = 0.7;
const BED_FT2 = 32;
const SLOT_FT2 = 8;
const SLOTS_PER_BED = 4;
const MANY_BAGS = 40;
const SKIP_POT = 'Not suited to grow bags or pots.';

const placeOf = (method: string): Where =>
  method === 'rows' ? 'row' : method === 'bags' ? 'bag' : 'bed';

function planting(
  crop: CropRecord,
  why: Why,
  where: Where,
  ft2: number,
  frost: FrostDates | null,
): Planting {
  const plants = plantsIn(crop, ft2);
  const lb = ft2 * yieldPerFt2(crop);
  const dates = plantingDates(crop, frost);
  return {
    crop,
    why,
    where,
    ft2,
    beds: ft2 / BED_FT2,
    rowFt: (ft2 * 12) / rowSpacing(crop),
    plants,
    bags: where === 'bag' ? bagsFor(crop, ft2, plants) : null,
    lb,
    kcal: lb * perLb(crop.n.kcal),
    protein: lb * perLb(crop.n.protein),
    vitA: lb * perLb(crop.n.vitA),
    vitC: lb * perLb(crop.n.vitC),
    sow: dates.sow,
    harvest: dates.harvest,
    fallSow: dates.fallSow,
  };
}

function sumOf(plantings: readonly Planting[]): Nutrients {
  const s = { kcal: 0, protein: 0, vitA: 0, vitC: 0 };
  for (const p of plantings) {
    s.kcal += p.kcal;
    s.protein += p.protein;
    s.vitA += p.vitA;
    s.vitC += p.vitC;
  }
  return s;
}

/** The space text: beds, market rows and grow bags that are not none. */
export function spaceText(beds: number, rowFt: number, bags: number): string {
  const parts: string[] = [];
  if (beds > 0) parts.push(`${beds} raised bed${beds === 1 ? '' : 's'} (4×8 ft)`);
  if (rowFt > 0) parts.push(`${rowFt} ft of market rows`);
  if (bags > 0) parts.push(`${bags} grow bags and pots`);
  return parts.join(' and ');
}

const pct = (got: number, target: number) => (target > 0 ? Math.round((got / target) * 100) : 0);

/** The garden for a household, its share of food and the county's frost dates. */
export function planGarden(
  inputs: GardenInputs,
  county: FrostClimate | null | undefined,
): GardenPlan {
  const share = finite(inputs.foodShare) ? Math.max(0, inputs.foodShare) : BASE_SHARE;
  const needs = householdNeeds(inputs.adults ?? 0, inputs.kids ?? 0, inputs.people);
  const frost = frostDates(county);
  const method = inputs.growMethod ?? 'auto';
  const place = placeOf(method);
  const scale = (Math.max(1, needs.people.length) * share) / BASE_SHARE;
  const days = 365 * share;
  const target = {
    kcal: needs.kcal * days,
    protein: needs.proteinG * days,
    vitA: needs.vitA * days,
    vitC: needs.vitC * days,
  };
  const skip = new Set(inputs.cropsSkip ?? []);
  const skipped: GardenPlan['skipped'] = [];
  const verdicts = new Map<string, boolean>();
  const available = (crop: CropRecord): boolean => {
    const known = verdicts.get(crop.id);
    if (known !== undefined) return known;
    let ok = !skip.has(crop.id);
    if (ok && method === 'bags' && (!crop.pot || crop.pot === 'no')) {
      skipped.push({ crop, why: SKIP_POT });
      ok = false;
    }
    const no = ok ? plantingDates(crop, frost).no : undefined;
    if (no) {
      skipped.push({ crop, why: no });
      ok = false;
    }
    verdicts.set(crop.id, ok);
    return ok;
  };

  const plantings: Planting[] = [];
  for (const base of BASE_CROPS) {
    const crop = cropById(base.id);
    if (!crop || !available(crop)) continue;
    const ft2 =
      base.plants !== undefined
        ? Math.max(1, Math.round(base.plants * scale)) * plantArea(crop)
        : Math.max(MIN_FT2, (base.ft2 ?? 0) * scale);
    plantings.push(planting(crop, base.why, place, ft2, frost));
  }
  for (const id of inputs.cropsAdd ?? []) {
    const crop = cropById(id);
    if (!crop || plantings.some((p) => p.crop.id === id) || !available(crop)) continue;
    const ft2 = place === 'row' ? (ADDED_ROW_FT * rowSpacing(crop)) / 12 : ADDED_BED_FT2;
    plantings.push(planting(crop, 'added', place, ft2, frost));
  }

  const sweet = cropById('sweetpotato');
  const warm = sweet !== undefined && available(sweet);
  const weights = (warm ? STAPLES_WITH_SWEET : STAPLES_PLAIN)
    .map(([id, w]) => [cropById(id), w] as const)
    .filter((e): e is readonly [CropRecord, number] => e[0] !== undefined && available(e[0]));
  const weightSum = weights.reduce((s, [, w]) => s + w, 0);
  const gap = Math.max(0, target.kcal - sumOf(plantings).kcal);
  const stapleAreas = weights.map(([crop, w]) => {
    const perFt2 = yieldPerFt2(crop) * perLb(crop.n.kcal);
    return [crop, perFt2 > 0 ? (gap * w) / weightSum / perFt2 : 0] as const;
  });
  const stapleTotal = stapleAreas.reduce((s, [, a]) => s + a, 0);
  const staplePlace: Where =
    method === 'auto' ? (stapleTotal > STAPLE_ROWS_FT2 ? 'row' : 'bed') : place;
  const staples: Planting[] = [];
  for (const [crop, ft2] of stapleAreas)
    if (ft2 > 0) staples.push(planting(crop, 'staple', staplePlace, ft2, frost));
  plantings.push(...staples);

  const bean = cropById('drybean');
  const proteinGap = target.protein - sumOf(plantings).protein;
  if (proteinGap > 0 && bean && available(bean)) {
    const grams = Math.min(proteinGap, BEAN_SHARE_OF_PROTEIN * target.protein);
    const perFt2 = yieldPerFt2(bean) * perLb(bean.n.protein);
    if (perFt2 > 0) plantings.push(planting(bean, 'protein', place, grams / perFt2, frost));
  }

  const got = sumOf(plantings);
  const dailyProteinGap = Math.max(0, target.protein - got.protein) / 365;
  const hens = Math.ceil(dailyProteinGap / (EGGS_PER_HEN_DAY * EGG_PROTEIN_G));
  const eggsWeek = Math.round(hens * EGGS_PER_HEN_DAY * 7);

  const beds = Math.ceil(
    plantings
      .filter((p) => p.where === 'bed')
      .reduce((s, p) => s + Math.ceil(p.ft2 / SLOT_FT2) / SLOTS_PER_BED, 0),
  );
  const rowFt = Math.ceil(
    plantings.filter((p) => p.where === 'row').reduce((s, p) => s + p.rowFt, 0),
  );
  const bags = plantings.reduce((s, p) => s + (p.bags ?? 0), 0);
  const space = spaceText(beds, rowFt, bags);

  const warnings: string[] = [];
  if (bags > MANY_BAGS)
    warnings.push(
      `That's ${bags} grow bags. Most patios hold far fewer: lower the share, or grow the keeping crops in beds or rows. Grow bags aren't on the lot, so Solvane Math doesn't count them yet.`,
    );
  if (share > BASE_SHARE)
    warnings.push(
      `Past 25 percent: ${space}, a lot more weeding, watering and harvest, freezer and pantry space for the winter, and more to lose if a crop fails. Most households start at 20 to 25 percent.`,
    );
  if (skipped.length > 0)
    warnings.push(`Left out here: ${skipped.map((s) => s.crop.name.toLowerCase()).join(', ')}.`);

  return {
    share,
    method,
    needs,
    target,
    got,
    plantings,
    skipped,
    beds,
    ft2: plantings.reduce((s, p) => s + p.ft2, 0),
    rowFt,
    bags,
    frost,
    hens,
    eggsWeek,
    warnings,
    mix: staples.map((p) => ({ crop: { name: p.crop.name }, beds: p.beds, lb: p.lb })),
    warm,
    needKcalYr: needs.kcal * 365,
    note: `${Math.round(share * 100)}% of the household's calories from ${space}: ${pct(got.kcal, target.kcal)}% of that goal, ${pct(got.protein, target.protein)}% of the protein.`,
  };
}
