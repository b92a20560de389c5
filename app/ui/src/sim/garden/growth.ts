// How far a planting has grown on a day of the year: its size, whether it bears, and whether the
// frost has killed it.
import type { CropRecord } from './crops';
import type { FrostDates, Planting } from './plan';

export interface GrowthStage {
  /** Size as a share of grown, 0.06 to 1. */
  s: number;
  fruit: boolean;
  dead: boolean;
}

const YEAR = 365;
const MIN_SIZE = 0.06;
/** Past this share of its growing time a plant bears. */
const FRUIT_FROM = 0.78;
/** Plants set out start at this size. */
const SET_OUT_SIZE = 0.25;
const SET_OUT = new Set(['transplant', 'slips', 'plants']);
/** Fall-sown garlic grows a little past its mean days before it is lifted. */
const GARLIC_STAY = 1.03;
const PERENNIAL_START = 0.35;
const PERENNIAL_DAYS = 150;
/** Days a crop stands after its last harvest day. */
const STAND_AFTER = 7;
/** Days a frost-killed plant stands brown, and its size. */
const DEAD_DAYS = 12;
const DEAD_SIZE = 0.8;
/** Days past the first frost that the hardier crops last. */
const HARDY_DAYS = 45;

/** Crops that keep bearing once grown. */
const KEEP_BEARING = new Set([
  'tomato',
  'pepper',
  'hotpepper',
  'eggplant',
  'okra',
  'zucchini',
  'cucumber',
  'kale',
  'collards',
  'chard',
  'basil',
  'snapbean',
  'strawberry',
]);
/** Crops that stand through the winter. */
const WINTER_HARDY = new Set(['kale', 'collards', 'garlic', 'spinach', 'strawberry']);

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

function stage(crop: CropRecord, f: number): GrowthStage {
  const s = SET_OUT.has(crop.from) ? SET_OUT_SIZE + (1 - SET_OUT_SIZE) * f : f;
  return { s: clamp(s, MIN_SIZE, 1), fruit: f > FRUIT_FROM, dead: false };
}

const GROWN: GrowthStage = { s: 1, fruit: true, dead: false };

function living(p: Planting, day: number): GrowthStage | null {
  const crop = p.crop;
  const m = (crop.days[0] + crop.days[1]) / 2;
  if (crop.id === 'garlic' && p.fallSow !== null) {
    const last = p.fallSow - YEAR;
    if (day >= last && day - last <= GARLIC_STAY * m) return stage(crop, (day - last) / m);
    if (day >= p.fallSow) return stage(crop, (day - p.fallSow) / m);
    return null;
  }
  if (p.sow === null || day < p.sow) return null;
  if (crop.perennial) {
    const s = Math.min(1, PERENNIAL_START + (day - p.sow) / PERENNIAL_DAYS);
    return { s, fruit: s > FRUIT_FROM, dead: false };
  }
  const f = (day - p.sow) / m;
  if (f <= 1) return stage(crop, f);
  if (p.fallSow !== null && day >= p.fallSow) return stage(crop, (day - p.fallSow) / m);
  if (KEEP_BEARING.has(crop.id) || (p.harvest !== null && day <= p.harvest[1] + STAND_AFTER))
    return GROWN;
  return null;
}

/** The stage of a planting on a day (1 to 365), or null when nothing stands. */
export function growthStage(
  p: Planting,
  day: number,
  frost: FrostDates | null,
): GrowthStage | null {
  if (!frost) return null;
  const now = living(p, day);
  if (!now || frost.ffd >= YEAR || day < frost.first) return now;
  const crop = p.crop;
  if (crop.frost === 'tender' || crop.frost === 'very tender') {
    // Killed by the first frost when it stood then; shown brown for a while, then gone.
    if (day - frost.first >= DEAD_DAYS || !living(p, frost.first)) return null;
    return { s: DEAD_SIZE, fruit: false, dead: true };
  }
  if (WINTER_HARDY.has(crop.id)) return now;
  return day - frost.first > HARDY_DAYS ? null : now;
}
