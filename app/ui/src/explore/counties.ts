// Every county of the open pack as one flat row: one `get_state` per state and one call per
// column, all at once, instead of one call per county.
import {
  getState,
  isBrowser,
  libraryStatus,
  listStates,
  NO_PACK_CODE,
  preview,
} from '../lib/bridge';
import { shellError } from '../lib/errors';
import { politicalBucket, type PoliticalBucket } from '../lib/politics';
import type { CategoryValues, MetricValues, Row, StateRow } from '../lib/types';
import { categoricalValues, countyMetrics } from '../map/fields';

export const NO_PACK_TEXT = 'No data pack is open';

export const NUMERIC_COLUMNS = [
  'population',
  'pop_density',
  'income_median',
  'home_value',
  'rent_median',
  'poverty',
  'unemployment',
  'rainfall_in',
  'temp_min_f',
  'temp_max_f',
  'land_cost_per_acre',
  'score_overall',
  'score_zoning',
  'score_tax',
  'score_pollution',
  'score_water',
  'score_solar',
  'score_land',
  'age_median',
  'min_sq_ft',
  'rucc',
] as const;
export const TEXT_COLUMNS = [
  'thow_status',
  'composting_status',
  'lean',
  'hazards',
  'terrain',
  'settlement',
] as const;

export type NumericColumn = (typeof NUMERIC_COLUMNS)[number];
export type TextColumn = (typeof TEXT_COLUMNS)[number];

/** One county of the finder: names, its state, 21 numbers and 6 texts, and its political bucket. */
export type CountyRow = {
  fips: string;
  name: string;
  full_name: string;
  state: string;
  lat: null;
  lng: null;
  politics: PoliticalBucket | null;
} & Record<NumericColumn, number | null> &
  Record<TextColumn, string | null>;

/** The commands the loader calls; the real ones unless a benchmark or test swaps them. */
export interface CountySources {
  libraryStatus: typeof libraryStatus;
  listStates: () => Promise<StateRow[]>;
  getState: (abbr: string) => Promise<{ counties: Row[] }>;
  countyMetrics: (metric: string) => Promise<MetricValues>;
  categoricalValues: (field: string) => Promise<CategoryValues>;
}

const LIVE: CountySources = {
  libraryStatus,
  listStates,
  getState,
  countyMetrics,
  categoricalValues,
};

function asNumber(v: unknown): number | null {
  if (typeof v === 'number') return Number.isFinite(v) ? v : null;
  if (typeof v === 'string' && v.trim() !== '') {
    const n = Number(v);
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

function asText(v: unknown): string | null {
  if (v === null || v === undefined) return null;
  return typeof v === 'string' ? v : String(v);
}

function settledValues<T extends { values: Record<string, unknown> }>(
  result: PromiseSettledResult<T>,
): Record<string, unknown> | null {
  return result.status === 'fulfilled' ? result.value.values : null;
}

/** A finder row from a county entry, its state and the column answers (null for a failed column). */
export function buildRow(
  entry: Row,
  state: string,
  numbers: ReadonlyArray<Record<string, unknown> | null>,
  texts: ReadonlyArray<Record<string, unknown> | null>,
): CountyRow {
  const fips = String(entry.fips);
  const row: Record<string, unknown> = {
    fips,
    name: asText(entry.name) ?? '',
    full_name: asText(entry.full_name) ?? asText(entry.name) ?? '',
    state,
    lat: null,
    lng: null,
  };
  NUMERIC_COLUMNS.forEach((column, i) => {
    const value = asNumber(numbers[i]?.[fips]);
    row[column] = value ?? (column === 'rucc' ? asNumber(entry.rucc) : null);
  });
  TEXT_COLUMNS.forEach((column, i) => {
    row[column] = asText(texts[i]?.[fips]) ?? asText(entry[column]);
  });
  row.politics = politicalBucket(row.lean as string | null);
  return row as CountyRow;
}

function previewRow(sample: Row): CountyRow {
  const row = buildRow(
    sample,
    String(sample.state ?? ''),
    NUMERIC_COLUMNS.map(() => null),
    TEXT_COLUMNS.map(() => null),
  );
  for (const column of NUMERIC_COLUMNS) row[column] = asNumber(sample[column]);
  return row;
}

/**
 * Every county of the open pack, in `list_states` order and, within a state, in the order its
 * `get_state` lists them. A failing state drops its counties; a failing column leaves that column
 * to the state entry's own value or null. In the browser preview: the sample counties.
 */
export async function loadAllCounties(
  sources: CountySources = LIVE,
  browser: boolean = isBrowser,
): Promise<CountyRow[]> {
  if (browser && sources === LIVE) return [...(await preview.counties()).values()].map(previewRow);
  const status = await sources.libraryStatus();
  // The same failure, code and all, that a pack command gives with no pack open.
  if (status.active_year === null && !status.free) throw shellError(NO_PACK_TEXT, NO_PACK_CODE);
  const states = await sources.listStates();
  const [stateAnswers, numberAnswers, textAnswers] = await Promise.all([
    Promise.allSettled(states.map((s) => sources.getState(s.abbr))),
    Promise.allSettled(NUMERIC_COLUMNS.map((c) => sources.countyMetrics(c))),
    Promise.allSettled(TEXT_COLUMNS.map((c) => sources.categoricalValues(c))),
  ]);
  const numbers = numberAnswers.map(settledValues);
  const texts = textAnswers.map(settledValues);
  const rows: CountyRow[] = [];
  states.forEach((s, i) => {
    const answer = stateAnswers[i];
    if (answer.status !== 'fulfilled') return;
    for (const entry of answer.value.counties ?? [])
      rows.push(buildRow(entry, s.abbr, numbers, texts));
  });
  return rows;
}
