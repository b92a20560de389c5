// County suggestions for the plan's place wishes: how well a county fits each wish, and the best
// few counties, one per state, from the whole county table.
import { EXCLUDED_STATES } from './view/data';

/** The county columns the suggestions read; a missing value is null or absent. */
export interface PlaceRow {
  fips: string;
  state: string;
  score_overall?: number | null;
  score_solar?: number | null;
  score_zoning?: number | null;
  land_cost_per_acre?: number | null;
  pop_density?: number | null;
  temp_min_f?: number | null;
  rainfall_in?: number | null;
  thow_status?: string | null;
  composting_status?: string | null;
}

/** What a wish reads when the county has no value for it. */
const UNKNOWN_FIT = 0.5;
// Weights of the suggestion total.
const FIT_WEIGHT = 0.65;
const SCORE_WEIGHT = 0.2;
const LAND_WEIGHT = 0.1;
const DENSITY_WEIGHT = 0.05;
/** Land price assumed for a county without one, dollars an acre. */
const LAND_PRICE_UNKNOWN = 8000;

/** How far a permission status goes towards a wish for it (anything else reads as unknown). */
const STATUS_FIT: Readonly<Record<string, number>> = {
  allowed: 1,
  no_regulation: 1,
  conditional: 0.6,
  sometimes: 0.6,
  prohibited: 0,
};

function known(v: number | null | undefined): v is number {
  return typeof v === 'number' && Number.isFinite(v);
}

function clamp01(x: number): number {
  return Math.min(1, Math.max(0, x));
}

/** 0 at lo, 1 at hi, straight between and clamped outside; 0.5 when the value is missing. */
export function ramp(v: number | null | undefined, lo: number, hi: number): number {
  return known(v) ? clamp01((v - lo) / (hi - lo)) : UNKNOWN_FIT;
}

function statusFit(status: string | null | undefined): number {
  return typeof status === 'string' && Object.hasOwn(STATUS_FIT, status)
    ? STATUS_FIT[status]
    : UNKNOWN_FIT;
}

/** A town within reach: best for small-town densities, less for the empty and the crowded. */
function townFit(density: number | null | undefined): number {
  if (!known(density)) return UNKNOWN_FIT;
  if (density < 15) return 0.3;
  if (density < 250) return 1;
  if (density < 600) return 0.5;
  return 0.1;
}

/** How well a county meets one place wish, 0 to 1. */
export function placeFit(county: PlaceRow, wish: string): number {
  switch (wish) {
    case 'warm':
      return 0.6 * ramp(county.temp_min_f, 15, 45) + 0.4 * ramp(county.score_solar, 3, 9);
    case 'mild':
      return ramp(county.temp_min_f, 10, 40);
    case 'rain':
      return ramp(county.rainfall_in, 20, 55);
    case 'land':
      return 1 - ramp(county.land_cost_per_acre, 1500, 15000);
    case 'unzoned':
      return ramp(county.score_zoning, 3, 9);
    case 'thow':
      return statusFit(county.thow_status);
    case 'compost':
      return statusFit(county.composting_status);
    case 'rural':
      return 1 - ramp(county.pop_density, 10, 150);
    case 'town':
      return townFit(county.pop_density);
    case 'growing':
      return 0.7 * ramp(county.temp_min_f, 10, 40) + 0.3 * ramp(county.rainfall_in, 15, 45);
    default:
      return UNKNOWN_FIT;
  }
}

function densityPart(density: number | null | undefined): number {
  if (!known(density)) return UNKNOWN_FIT;
  if (density < 8) return 0.4;
  if (density < 120) return 1;
  if (density < 400) return 0.5;
  return 0.1;
}

/** The suggestion total of one county for the wishes. */
export function suggestionTotal(county: PlaceRow, wishes: readonly string[]): number {
  const fit =
    wishes.length === 0
      ? UNKNOWN_FIT
      : wishes.reduce((sum, w) => sum + placeFit(county, w), 0) / wishes.length;
  const score = known(county.score_overall) ? clamp01((county.score_overall - 3) / 6) : UNKNOWN_FIT;
  const price = known(county.land_cost_per_acre) ? county.land_cost_per_acre : LAND_PRICE_UNKNOWN;
  const land = 1 - clamp01((price - 2000) / 20000);
  return (
    FIT_WEIGHT * fit +
    SCORE_WEIGHT * score +
    LAND_WEIGHT * land +
    DENSITY_WEIGHT * densityPart(county.pop_density)
  );
}

/**
 * The n best counties for the wishes, never two of one state, never a territory and never one of
 * the excluded codes; equal totals keep the table's order.
 */
export function suggestCounties<T extends PlaceRow>(
  counties: readonly T[],
  wishes: readonly string[],
  n: number,
  excluded: readonly string[],
): T[] {
  const skip = new Set(excluded);
  const scored: { county: T; total: number }[] = [];
  for (const county of counties) {
    if (skip.has(county.fips) || EXCLUDED_STATES.has(county.state)) continue;
    scored.push({ county, total: suggestionTotal(county, wishes) });
  }
  scored.sort((a, b) => b.total - a.total);
  const taken: T[] = [];
  const states = new Set<string>();
  for (const { county } of scored) {
    if (taken.length >= n) break;
    if (states.has(county.state)) continue;
    states.add(county.state);
    taken.push(county);
  }
  return taken;
}
