// The browser preview: answers of the pack commands computed from the sample files under
// /sample/, for the page running in an ordinary browser without the desktop shell.
import { SITE_URL } from './config';
import { politicalBucket } from './politics';
import type {
  CategoryValues,
  CountyProfile,
  CountyRow,
  ExportResult,
  LibraryStatus,
  MetricValues,
  PackCounts,
  Row,
  SearchHit,
  StateProfile,
  StateRow,
  SystemRow,
  ZoningRule,
} from './types';

export type SampleName =
  | 'counties.json'
  | 'states.json'
  | 'systems.json'
  | 'zoning.json'
  | 'listings.json'
  | 'agrihoods.json'
  | 'wanted.json'
  | 'notes.json';

/** Fetches a URL of the page's own host (injectable for tests). */
export type Fetcher = (url: string) => Promise<Response>;

export const SAMPLE_BASE = '/sample/';
export const EXPORT_PREVIEW_NOTE =
  'Preview only: no file was written. Guides are made in the Tarnwick desktop app.';
const PREVIEW_EXPORT_DELAY_MS = 900;
const SEARCH_LIMIT = 30;
const ZONING_SUMMARY = 'Allowed in some unincorporated areas; conditions vary by zone.';

type Counties = Map<string, CountyRow>;
type Zoning = Record<string, ZoningRule[]>;

function isFiniteNumber(v: unknown): v is number {
  return typeof v === 'number' && Number.isFinite(v);
}

/** One county row as the preview serves it. */
export function normalizeCounty(code: string, input: Row): CountyRow {
  const row: Row = { ...input, fips: code };
  if (row.age_median === 0) row.age_median = null;
  for (const k of ['thow_status', 'composting_status'])
    if (row[k] === 'sometimes') row[k] = 'conditional';
  for (const k of ['pfas_sites', 'disasters_10y', 'pres_rep_pct', 'lean', 'settlement', 'rucc'])
    if (row[k] === undefined) row[k] = null;
  if (row.politics === undefined && row.lean !== null) {
    row.politics = politicalBucket(typeof row.lean === 'string' ? row.lean : String(row.lean));
  }
  return row as CountyRow;
}

/** Number of named hazards: null for none given, 0 for "minimal", else the non-blank entries. */
export function hazardsCount(hazards: unknown): number | null {
  if (hazards === null || hazards === undefined || hazards === '') return null;
  const text = String(hazards);
  if (text.trim().toLowerCase() === 'minimal') return 0;
  return text.split(',').filter((s) => s.trim() !== '').length;
}

function unknownRule(jurisdiction: string, topic: string): ZoningRule {
  return {
    citation: null,
    confidence: null,
    jurisdiction,
    quote: null,
    source_url: null,
    status: 'unknown',
    summary: null,
    topic,
    value_num: null,
    verified_at: null,
    verified_by: null,
  };
}

/** The six rows shown for a county without sample zoning rows. */
export function placeholderCountyZoning(county: CountyRow): ZoningRule[] {
  const jurisdiction = 'county:' + county.fips;
  const minSqFt = isFiniteNumber(county.min_sq_ft) ? county.min_sq_ft : null;
  const rows: Array<[string, string, number | null]> = [
    ['thow', typeof county.thow_status === 'string' ? county.thow_status : 'unknown', null],
    [
      'composting_toilet',
      typeof county.composting_status === 'string' ? county.composting_status : 'unknown',
      null,
    ],
    ['min_sq_ft', minSqFt !== null && minSqFt !== 120 ? 'conditional' : 'unknown', minSqFt],
    ['rainwater', 'unknown', null],
    ['offgrid_power', 'unknown', null],
    ['camping_own_land', 'unknown', null],
  ];
  return rows.map(([topic, status, value]) => {
    const rule = unknownRule(jurisdiction, topic);
    rule.status = status;
    rule.value_num = value;
    if (status !== 'unknown') {
      rule.confidence = 0.4;
      // A rule that forbids must not read as "allowed".
      rule.summary = status === 'prohibited' ? null : ZONING_SUMMARY;
    }
    return rule;
  });
}

const STATE_SUMMARY_KEYS = [
  'composting_status',
  'fips',
  'full_name',
  'land_cost_per_acre',
  'lean',
  'name',
  'population',
  'rainfall_in',
  'rucc',
  'score_overall',
  'score_zoning',
  'settlement',
  'thow_status',
] as const;

function sortedObject<T>(entries: Array<[string, T]>): Record<string, T> {
  entries.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  return Object.fromEntries(entries);
}

export interface Preview {
  load<T = unknown>(name: SampleName): Promise<T>;
  counties(): Promise<Counties>;
  libraryStatus(): LibraryStatus;
  openPack(year: number): Promise<PackCounts>;
  listStates(): Promise<StateRow[]>;
  listSystems(): Promise<SystemRow[]>;
  countyMetrics(metric: string): Promise<MetricValues>;
  countyCategories(field: string): Promise<CategoryValues>;
  getCounty(code: string): Promise<CountyProfile>;
  getState(code: string): Promise<StateProfile>;
  search(query: string): Promise<SearchHit[]>;
  exportGuide(sku: string, path: string): Promise<ExportResult>;
}

/** A sample file's JSON; any failure to fetch or read it is one error naming the file. */
async function fetchSample(fetcher: Fetcher, name: SampleName): Promise<unknown> {
  let res: Response;
  try {
    res = await fetcher(SAMPLE_BASE + name);
  } catch {
    throw new Error('Could not load sample/' + name);
  }
  if (!res.ok) throw new Error('Could not load sample/' + name);
  try {
    return (await res.json()) as unknown;
  } catch {
    throw new Error('Could not load sample/' + name);
  }
}

/** The preview's library: no pack installed, the two the site offers. */
function previewLibrary(): LibraryStatus {
  return {
    active_year: null,
    free: false,
    packs: [
      { installed: false, pack_id: 'us-2026', year: 2026 },
      { installed: false, pack_id: 'us-2025', year: 2025 },
    ],
    server: SITE_URL,
  };
}

/** One number per county for `metric` (null where missing), with the smallest and largest. */
function metricValues(c: Counties, metric: string): MetricValues {
  const entries: Array<[string, number | null]> = [];
  let min: number | null = null;
  let max: number | null = null;
  for (const [code, row] of c) {
    const raw = metric === 'hazards_count' ? hazardsCount(row.hazards) : row[metric];
    const value = isFiniteNumber(raw) ? raw : null;
    if (value !== null) {
      min = min === null ? value : Math.min(min, value);
      max = max === null ? value : Math.max(max, value);
    }
    entries.push([code, value]);
  }
  return { max, metric, min, values: sortedObject(entries) };
}

function categoryValues(c: Counties, field: string): CategoryValues {
  const entries: Array<[string, string | null]> = [];
  for (const [code, row] of c) {
    const v = field === 'politics' ? (row.lean ?? row.politics) : row[field];
    entries.push([code, v === null || v === undefined ? null : String(v)]);
  }
  return { field: field === 'politics' ? 'lean' : field, values: sortedObject(entries) };
}

/** The county's place among its state's scored counties (1 for the best), or null unscored. */
function rankInState(c: Counties, county: CountyRow): number | null {
  if (!isFiniteNumber(county.score_overall)) return null;
  const own = county.score_overall;
  let higher = 0;
  for (const other of c.values()) {
    if (
      other.state === county.state &&
      isFiniteNumber(other.score_overall) &&
      other.score_overall > own
    )
      higher++;
  }
  return higher + 1;
}

function countyProfile(c: Counties, z: Zoning, code: string): CountyProfile {
  const county = c.get(code);
  if (!county) throw new Error('County ' + code + ' is not in this pack');
  const rank = rankInState(c, county);
  let rules = [...(z['county:' + code] ?? []), ...(z['state:' + county.state] ?? [])];
  if (rules.length === 0) rules = placeholderCountyZoning(county);
  return { ...county, zoning: rules, cities: [], pfas: [], disasters: [], elections: [], rank };
}

/** The state's counties as its profile lists them: summary columns, best score first. */
function stateMembers(c: Counties, code: string): Row[] {
  const members = [...c.values()]
    .filter((row) => row.state === code)
    .map((row) => {
      const out: Row = {};
      for (const k of STATE_SUMMARY_KEYS) out[k] = k === 'lean' ? null : (row[k] ?? null);
      return out;
    });
  const score = (r: Row) => (isFiniteNumber(r.score_overall) ? r.score_overall : null);
  members.sort((a, b) => {
    const x = score(a);
    const y = score(b);
    if (x === null || y === null) return x === null ? (y === null ? 0 : 1) : -1;
    return y - x;
  });
  return members;
}

function stateProfile(s: StateRow[], c: Counties, z: Zoning, code: string): StateProfile {
  const state = s.find((row) => row.abbr === code);
  if (!state) throw new Error('State ' + code + ' is not in this pack');
  let rules = z['state:' + code] ?? [];
  if (rules.length === 0) {
    rules = ['thow', 'composting_toilet', 'min_sq_ft'].map((t) => unknownRule('state:' + code, t));
  }
  return { ...state, counties: stateMembers(c, code), zoning: rules };
}

/** Search hits for a trimmed, lower-case query: states then counties by how well they match. */
function searchHits(s: StateRow[], c: Counties, q: string): SearchHit[] {
  const scored: Array<{ score: number; hit: SearchHit }> = [];
  const stateName = new Map<string, string>();
  for (const st of s) {
    const code = String(st.abbr ?? '');
    const name = String(st.name ?? '');
    stateName.set(code, name);
    const lower = name.toLowerCase();
    const score =
      code.toLowerCase() === q ? 0 : lower.startsWith(q) ? 1 : lower.includes(q) ? 3 : -1;
    if (score >= 0)
      scored.push({ score, hit: { kind: 'state', id: code, label: name, sub: 'State' } });
  }
  for (const row of c.values()) {
    const short = String(row.name ?? '').toLowerCase();
    const full = String(row.full_name ?? '');
    const score = short.startsWith(q) ? 2 : full.toLowerCase().includes(q) ? 4 : -1;
    if (score < 0) continue;
    const sub = stateName.get(row.state) || row.state;
    scored.push({ score, hit: { kind: 'county', id: row.fips, label: full, sub } });
  }
  scored.sort((a, b) => a.score - b.score || a.hit.label.localeCompare(b.hit.label));
  return scored.slice(0, SEARCH_LIMIT).map((x) => x.hit);
}

/** The page count a guide export reports: a state's guide grows with its counties. */
async function exportPages(sku: string, counties: () => Promise<Counties>): Promise<number> {
  const m = /^guide:state:(.+)$/.exec(sku);
  if (!m) return 8;
  const code = m[1].toUpperCase();
  const c = await counties();
  return 10 + [...c.values()].filter((row) => row.state === code).length;
}

/**
 * A preview provider reading its sample files through `fetcher`, each at most once. Its methods
 * are plain functions: callers may hand them on unbound.
 */
export function createPreview(
  fetcher: Fetcher,
  wait: (ms: number) => Promise<void> = delay,
): Preview {
  const files = new Map<SampleName, Promise<unknown>>();
  let countyMap: Promise<Counties> | null = null;

  // One promise per file; a failed load is dropped so that the next call fetches again.
  function load<T = unknown>(name: SampleName): Promise<T> {
    let p = files.get(name);
    if (!p) {
      const fetched = fetchSample(fetcher, name);
      const entry = name === 'zoning.json' ? fetched.catch(() => ({})) : fetched;
      files.set(name, entry);
      fetched.catch(() => {
        if (files.get(name) === entry) files.delete(name);
      });
      p = entry;
    }
    return p as Promise<T>;
  }

  function counties(): Promise<Counties> {
    if (!countyMap) {
      const pending = load<Record<string, Row>>('counties.json').then((raw) => {
        const out: Counties = new Map();
        for (const [code, row] of Object.entries(raw ?? {})) {
          if (row && typeof row === 'object') out.set(code, normalizeCounty(code, row));
        }
        return out;
      });
      countyMap = pending;
      pending.catch(() => {
        if (countyMap === pending) countyMap = null;
      });
    }
    return countyMap;
  }

  async function states(): Promise<StateRow[]> {
    const rows = await load<StateRow[]>('states.json');
    return Array.isArray(rows) ? rows : [];
  }

  async function zoning(): Promise<Zoning> {
    const z = await load<Zoning>('zoning.json');
    return z && typeof z === 'object' ? z : {};
  }

  return {
    load,
    counties,
    libraryStatus: previewLibrary,

    async openPack(year: number): Promise<PackCounts> {
      const [c, s] = await Promise.all([counties(), states()]);
      return { counts: { cities: 0, counties: c.size, states: s.length }, year };
    },

    listStates: states,

    async listSystems(): Promise<SystemRow[]> {
      const rows = await load<SystemRow[]>('systems.json');
      return Array.isArray(rows) ? rows : [];
    },

    async countyMetrics(metric: string): Promise<MetricValues> {
      return metricValues(await counties(), metric);
    },

    async countyCategories(field: string): Promise<CategoryValues> {
      return categoryValues(await counties(), field);
    },

    async getCounty(code: string): Promise<CountyProfile> {
      const c = await counties();
      // Zoning is read only for a county the pack holds.
      if (!c.has(code)) throw new Error('County ' + code + ' is not in this pack');
      return countyProfile(c, await zoning(), code);
    },

    async getState(code: string): Promise<StateProfile> {
      const [s, c, z] = await Promise.all([states(), counties(), zoning()]);
      return stateProfile(s, c, z, code);
    },

    async search(query: string): Promise<SearchHit[]> {
      const q = String(query ?? '')
        .trim()
        .toLowerCase();
      if (!q) return [];
      const [s, c] = await Promise.all([states(), counties()]);
      return searchHits(s, c, q);
    },

    async exportGuide(sku: string, path: string): Promise<ExportResult> {
      await wait(PREVIEW_EXPORT_DELAY_MS);
      const pages = await exportPages(sku, counties);
      return { path, pages, preview: true, note: EXPORT_PREVIEW_NOTE };
    },
  };
}

function delay(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
