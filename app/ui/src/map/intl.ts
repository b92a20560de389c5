// The eleven other countries' data files: the index, one file per country loaded into flat area
// records (each area carrying its region's averages), and the value maps the map draws from them.
import { formatInt, NO_VALUE } from '../lib/format';
import type { CategoryValues, MetricValues, Row, ZoningRule } from '../lib/types';

export const INTL_BASE = '/data/intl-2026/';
const INDEX_FILE = 'index.json';

export interface Words {
  one: string;
  many: string;
}

/** A country of the index. */
export interface CountryEntry {
  code: string;
  name: string;
  /** ISO 3166-1 numeric, three digits. */
  iso: string;
  regions: number;
  locals: number;
  region: Words;
  local: Words;
  /** The country's headline score (the upper median of its regions'). */
  score: number | null;
  /** How the country is mapped, where its areas are not its own second level. */
  note?: string;
}

export interface RegionRecord extends Row {
  abbr: string;
  fips: string;
  name: string;
  summary: string | null;
  local_note: string | null;
  capital: string | null;
  population: number | null;
  solvane_score: number | null;
  rules_checked_at: string | null;
}

/** One area: the per-area columns, its region's averages and the text columns (null). */
export interface AreaRecord extends Row {
  fips: string;
  state: string;
  name: string;
  full_name: string;
}

/** A source of a country file's figures and the columns it gives. */
export interface CountrySource {
  id: string;
  name: string;
  columns: string[];
}

/** [town name, area code, population] */
export type Town = [string, string, number];

/** The data file as it is written. */
export interface CountryData {
  code: string;
  name: string;
  iso: string;
  topo: string;
  currency: string;
  year: number;
  pop_year: string | null;
  built_at: string;
  note?: string;
  region: Words;
  local: Words;
  states: RegionRecord[];
  counties: {
    cols: string[];
    rows: unknown[][];
    avg_cols: string[];
    avg: Record<string, unknown[]>;
    text_cols: string[];
  };
  zoning: Record<string, ZoningRule[]>;
  towns: Record<string, Town[]>;
  estimates?: Record<string, string>;
  sources?: CountrySource[];
}

/** A loaded country. */
export interface Country {
  code: string;
  name: string;
  iso: string;
  topo: string;
  currency: string;
  year: number;
  pop_year: string | null;
  note: string | null;
  region: Words;
  local: Words;
  states: RegionRecord[];
  areas: AreaRecord[];
  byFips: Map<string, AreaRecord>;
  regionByAbbr: Map<string, RegionRecord>;
  /** The columns the data hold: the per-area and the averaged ones. */
  cols: Set<string>;
  zoning: Record<string, ZoningRule[]>;
  towns: Record<string, Town[]>;
  /** Column → how its figures were estimated. */
  estimates: Record<string, string>;
  sources: CountrySource[];
}

// ---- Loading ----

async function fetchFile(file: string): Promise<unknown> {
  const failure = (status: string) =>
    new Error("Couldn't load the country data (" + file + ', ' + status + ')');
  let res: Response;
  try {
    res = await fetch(INTL_BASE + file);
  } catch (e) {
    throw failure(e instanceof Error ? e.message : String(e));
  }
  if (!res.ok) throw failure(String(res.status));
  // The body as text, then parsed: a little quicker in Chromium than Response.json().
  return JSON.parse(await res.text()) as unknown;
}

let index: Promise<CountryEntry[]> | null = null;

/** The index's countries by name; loaded once per page run, read again after a failure. */
export function listCountries(): Promise<CountryEntry[]> {
  if (!index) {
    const pending = fetchFile(INDEX_FILE).then((doc) => {
      const countries = (doc as { countries?: CountryEntry[] }).countries ?? [];
      return countries.slice().sort((a, b) => a.name.localeCompare(b.name));
    });
    index = pending;
    pending.catch(() => {
      if (index === pending) index = null;
    });
  }
  return index;
}

const countries = new Map<string, Promise<Country>>();

/** A country's data, loaded once per page run; a failed load is dropped so the next call retries. */
export function loadCountry(code: string): Promise<Country> {
  let p = countries.get(code);
  if (!p) {
    const pending = fetchFile(code + '.json').then((doc) => countryFromData(doc as CountryData));
    countries.set(code, pending);
    pending.catch(() => {
      if (countries.get(code) === pending) countries.delete(code);
    });
    p = pending;
  }
  return p;
}

/** Forgets the loaded index and countries (tests). */
export function resetCountryCache(): void {
  index = null;
  countries.clear();
}

/** The flat form of a data file: one record per area with its region's averages laid in. */
export function countryFromData(data: CountryData): Country {
  const { cols, rows, avg_cols: avgCols, avg, text_cols: textCols } = data.counties;
  // Every record is a copy of its region's template (all the keys in one order, the region's
  // averages filled in), so that they share one shape and only the per-area columns are set one
  // by one; filling a fresh object key by key makes each a slow dictionary.
  const template: Row = {};
  for (const c of [...cols, ...avgCols, ...textCols]) template[c] = null;
  const regionTemplates = new Map<string, Row>();
  const templateOf = (region: string): Row => {
    let t = regionTemplates.get(region);
    if (!t) {
      t = { ...template };
      const averages = Object.hasOwn(avg, region) ? avg[region] : undefined;
      if (averages) for (let i = 0; i < avgCols.length; i++) t[avgCols[i]] = averages[i] ?? null;
      regionTemplates.set(region, t);
    }
    return t;
  };
  const stateAt = cols.indexOf('state');
  const fipsAt = cols.indexOf('fips');
  const areas: AreaRecord[] = [];
  const byFips = new Map<string, AreaRecord>();
  for (const row of rows) {
    const record: Row = { ...templateOf(String(row[stateAt])) };
    for (let i = 0; i < cols.length; i++) record[cols[i]] = row[i] ?? null;
    const area = record as AreaRecord;
    areas.push(area);
    byFips.set(String(row[fipsAt]), area);
  }
  return {
    code: data.code,
    name: data.name,
    iso: data.iso,
    topo: data.topo,
    currency: data.currency,
    year: data.year,
    pop_year: data.pop_year ?? null,
    note: data.note ?? null,
    region: data.region,
    local: data.local,
    states: data.states,
    areas,
    byFips,
    regionByAbbr: new Map(data.states.map((s) => [s.abbr, s])),
    cols: new Set([...cols, ...avgCols]),
    zoning: data.zoning ?? {},
    towns: data.towns ?? {},
    estimates: data.estimates ?? {},
    sources: data.sources ?? [],
  };
}

// ---- Values ----

/** Numbers of one column by area code (counted in min and max), other values as text, null kept. */
export function countryMetric(country: Country, column: string): MetricValues {
  const values: Record<string, number | string | null> = {};
  let min = Infinity;
  let max = -Infinity;
  for (const area of country.areas) {
    const v = area[column];
    if (typeof v === 'number' && Number.isFinite(v)) {
      values[area.fips] = v;
      if (v < min) min = v;
      if (v > max) max = v;
    } else if (v === null || v === undefined || typeof v === 'number') values[area.fips] = null;
    else values[area.fips] = String(v);
  }
  return {
    metric: column,
    values,
    min: Number.isFinite(min) ? min : null,
    max: Number.isFinite(max) ? max : null,
  };
}

/** Texts of one column by area code. */
export function countryCategories(country: Country, column: string): CategoryValues {
  const values: Record<string, string | null> = {};
  for (const area of country.areas) {
    const v = area[column];
    values[area.fips] = v === null || v === undefined ? null : String(v);
  }
  return { field: column, values };
}

/** The user's locale for money (the page's language). */
function userLocale(): string | undefined {
  return typeof navigator === 'undefined' ? undefined : navigator.language || undefined;
}

/**
 * An amount in the country's currency without decimals, compact when asked, in the user's locale;
 * "—" for a missing amount, plain digits when the locale cannot format it.
 */
export function formatCountryMoney(
  country: Pick<Country, 'currency'> | null,
  amount: number | null | undefined,
  compact = false,
): string {
  if (typeof amount !== 'number' || !Number.isFinite(amount)) return NO_VALUE;
  try {
    return new Intl.NumberFormat(userLocale(), {
      style: 'currency',
      currency: country?.currency || 'USD',
      minimumFractionDigits: 0,
      maximumFractionDigits: 0,
      ...(compact ? { notation: 'compact' as const } : {}),
    }).format(amount);
  } catch {
    return String(Math.round(amount));
  }
}

/** "13 provinces · 293 census divisions" */
export function countryLine(
  entry: Pick<CountryEntry, 'regions' | 'locals' | 'region' | 'local'>,
): string {
  return `${entry.regions} ${entry.region.many.toLowerCase()} · ${formatInt(entry.locals)} ${entry.local.many.toLowerCase()}`;
}
