// The finder's filters, stored under one key, and the figures of its states tab and compare grid.
import * as v from 'valibot';
import { storage, type StoredFields } from '../lib/storage';
import type { PoliticalBucket } from '../lib/politics';
import { settlementCode, SETTLEMENT_TYPES } from '../map/settlement';
import { isPermissiveStatus } from '../map/zoning';
import type { CountyRow } from './counties';

export const EXPLORE_KEY = 'tarnwick.explore';

/** Land steps in dollars an acre; the last index means any. */
export const LAND_STEPS: readonly number[] = [
  500,
  1000,
  2000,
  3000,
  5000,
  7500,
  10000,
  20000,
  50000,
  100000,
  Infinity,
];
/** Density steps in people per square mile; the last index means any. */
export const DENSITY_STEPS: readonly number[] = [5, 10, 25, 50, 100, 250, 500, 1000, Infinity];
export const POLITICS: readonly PoliticalBucket[] = ['Conservative', 'Moderate', 'Liberal'];

const finite = v.pipe(v.number(), v.finite());
const FILTER_ENTRIES = {
  q: v.string(),
  state: v.string(),
  thow: v.boolean(),
  composting: v.boolean(),
  minRain: finite,
  maxLand: finite,
  maxDensity: finite,
  minScore: finite,
  politics: v.array(v.string()),
  settlement: v.array(v.string()),
};
export type ExploreFilters = v.InferOutput<v.ObjectSchema<typeof FILTER_ENTRIES, undefined>>;

export const DEFAULT_FILTERS: Readonly<ExploreFilters> = {
  q: '',
  state: '',
  thow: false,
  composting: false,
  minRain: 0,
  maxLand: LAND_STEPS.length - 1,
  maxDensity: DENSITY_STEPS.length - 1,
  minScore: 0,
  politics: [],
  settlement: [],
};

const FILTERS_RECORD: StoredFields<typeof FILTER_ENTRIES> = {
  key: EXPLORE_KEY,
  schema: v.looseObject(FILTER_ENTRIES),
  fallback: () => ({ ...DEFAULT_FILTERS, politics: [], settlement: [] }),
  unreadable:
    "Some of your Explore filters couldn't be read. They are kept aside; those filters are reset.",
  whole: "Your Explore filters couldn't be read. They are kept aside; the filters are reset.",
};

/** The stored filters over the defaults; a filter that doesn't read is reset. */
export function readFilters(): ExploreFilters {
  const s = storage.readFields(FILTERS_RECORD);
  return {
    q: s.q,
    state: s.state,
    thow: s.thow,
    composting: s.composting,
    minRain: s.minRain,
    maxLand: s.maxLand,
    maxDensity: s.maxDensity,
    minScore: s.minScore,
    politics: s.politics,
    settlement: s.settlement,
  };
}

export function writeFilters(filters: ExploreFilters): void {
  storage.set(EXPLORE_KEY, filters);
}

export function allowsStatus(status: string | null): boolean {
  return isPermissiveStatus(status);
}

export function verifiedStatus(status: string | null): boolean {
  return isPermissiveStatus(status) || status === 'prohibited';
}

/** Which toggles the table can offer: a toggle no county could pass is hidden and forced off. */
export interface FilterOffer {
  thow: boolean;
  composting: boolean;
}

export function filterOffer(rows: readonly CountyRow[]): FilterOffer {
  return {
    thow: rows.some((r) => allowsStatus(r.thow_status)),
    composting: rows.some((r) => allowsStatus(r.composting_status)),
  };
}

function bound(steps: readonly number[], index: number): number {
  return steps[Math.min(steps.length - 1, Math.max(0, Math.round(index)))];
}

/** A row test for the filters; a missing value fails any active bound. */
export function rowFilter(f: ExploreFilters, offer: FilterOffer): (row: CountyRow) => boolean {
  const q = f.q.trim().toLowerCase();
  const land = bound(LAND_STEPS, f.maxLand);
  const density = bound(DENSITY_STEPS, f.maxDensity);
  const thow = f.thow && offer.thow;
  const composting = f.composting && offer.composting;
  return (r) => {
    if (q && !r.full_name.toLowerCase().includes(q)) return false;
    if (f.state && r.state !== f.state) return false;
    if (thow && !allowsStatus(r.thow_status)) return false;
    if (composting && !allowsStatus(r.composting_status)) return false;
    if (f.minRain > 0 && (r.rainfall_in === null || r.rainfall_in < f.minRain)) return false;
    if (land !== Infinity && (r.land_cost_per_acre === null || r.land_cost_per_acre > land))
      return false;
    if (density !== Infinity && (r.pop_density === null || r.pop_density > density)) return false;
    if (f.minScore > 0 && (r.score_overall === null || r.score_overall < f.minScore)) return false;
    if (f.politics.length > 0 && (r.politics === null || !f.politics.includes(r.politics)))
      return false;
    if (f.settlement.length > 0) {
      const code = settlementCode(r.settlement);
      if (code === null || !f.settlement.includes(code)) return false;
    }
    return true;
  };
}

/** Position of the settlement type (megacity first); a missing or unknown type sorts last. */
export function settlementOrder(raw: unknown): number | null {
  const code = settlementCode(raw);
  if (code === null) return null;
  return SETTLEMENT_TYPES.findIndex((t) => t.id === code);
}

/** Sort value of a tiny-home status: allowed first, prohibited last, unverified between. */
export function thowOrder(status: string | null): number {
  if (status === 'allowed' || status === 'no_regulation') return 3;
  if (status === 'conditional' || status === 'sometimes') return 2;
  if (status === 'prohibited') return 0;
  return 1;
}

function present(values: ReadonlyArray<number | null>): number[] {
  return values.filter((v): v is number => v !== null && Number.isFinite(v));
}

export function mean(values: ReadonlyArray<number | null>): number | null {
  const v = present(values);
  return v.length === 0 ? null : v.reduce((a, b) => a + b, 0) / v.length;
}

/** The value at floor(n / 2) of the ascending values (the upper middle of an even count). */
export function median(values: ReadonlyArray<number | null>): number | null {
  const v = present(values).sort((a, b) => a - b);
  return v.length === 0 ? null : v[Math.floor(v.length / 2)];
}

export interface StateSummary {
  abbr: string;
  name: string;
  n: number;
  avg: number | null;
  land: number | null;
  pop: number;
  rain: number | null;
  verified: number;
}

export function summarize(abbr: string, name: string, rows: readonly CountyRow[]): StateSummary {
  return {
    abbr,
    name,
    n: rows.length,
    avg: mean(rows.map((r) => r.score_overall)),
    land: median(rows.map((r) => r.land_cost_per_acre)),
    pop: rows.reduce((sum, r) => sum + (r.population ?? 0), 0),
    rain: median(rows.map((r) => r.rainfall_in)),
    verified: rows.filter((r) => verifiedStatus(r.thow_status)).length,
  };
}

/** Per state of the list with at least one county, its figures. */
export function stateSummaries(
  states: ReadonlyArray<{ abbr: string; name: string }>,
  rows: readonly CountyRow[],
): StateSummary[] {
  const byState = new Map<string, CountyRow[]>();
  for (const r of rows) {
    const list = byState.get(r.state);
    if (list) list.push(r);
    else byState.set(r.state, [r]);
  }
  return states.flatMap((s) => {
    const list = byState.get(s.abbr);
    return list && list.length > 0 ? [summarize(s.abbr, s.name, list)] : [];
  });
}

export type Better = 'high' | 'low' | null;

/**
 * Which cells of a compare row to highlight: every cell equal to the best value, when the row
 * has a direction, at least two values and not all of them equal.
 */
export function bestCells(values: ReadonlyArray<number | null>, better: Better): boolean[] {
  const none = values.map(() => false);
  const v = present(values);
  if (!better || v.length < 2 || v.every((x) => x === v[0])) return none;
  const best = better === 'high' ? Math.max(...v) : Math.min(...v);
  return values.map((x) => x === best);
}
