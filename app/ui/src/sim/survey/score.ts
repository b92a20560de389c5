// Scoring every county against the survey's "your spot" answers: each answered question adds one
// weighted criterion with a closeness score between 0 and 1 and the sentence it earns; a county's
// score is the weighted mean, its reasons the best-met criteria, its caution the worst-missed one.
// Pure and synchronous: the rows are the county table the designer loaded once.
import { allRegionStates, regionById } from './regions';

/** One county row as the county table gives it (missing values null or absent). */
export type CountyRow = Readonly<Record<string, unknown>>;

/** The "your spot" answers; unanswered questions are absent. */
export interface SpotAnswers {
  seasons?: string;
  snow?: string;
  rain?: string;
  landscape?: string;
  town?: string;
  neighbors?: string;
  sun?: string;
  rules?: string;
  hazards?: readonly string[];
  growing?: string;
  safety?: string;
  politics?: string;
}

export type SearchWhere =
  | { scope: 'us' }
  | { scope: 'region'; region: string }
  | { scope: 'states'; states: readonly string[] };

export interface CountySearch {
  spot: SpotAnswers;
  where: SearchWhere;
  acres: number;
  /** Dollars the household could put toward land. */
  landBudget: number;
  grid?: 'off' | 'hybrid';
}

export interface SpotHit {
  county: CountyRow;
  score: number;
  reasons: string[];
  caution: string | null;
  landCost: number | null;
}

/** One answered question: its weight, how well the county meets it, and what it says. */
export interface Criterion {
  w: number;
  s: number;
  good: string | null;
  bad: string | null;
}

/** How many counties a search answers by default. */
export const DEFAULT_HITS = 3;
/** Counties kept per state unless the search names its states. */
export const PER_STATE = 2;
/** Reasons shown per county. */
export const MAX_REASONS = 4;
/** A criterion this well met is a reason. */
export const REASON_FROM = 0.75;
/** A criterion this badly met may be the caution. */
export const CAUTION_BELOW = 0.5;
/** Where a county without a land cost sorts among equal scores. */
const NO_COST = 1e12;

/** A number from a row value (numbers and numeric texts), else null. */
export function num(v: unknown): number | null {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() ? Number(v) : NaN;
  return Number.isFinite(n) ? n : null;
}

const text = (v: unknown): string => (typeof v === 'string' ? v : '');

/** 1 inside [lo, hi], falling to 0 over `soft` outside it; 0.5 when the value is unknown. */
export function fit(x: number | null | undefined, lo: number, hi: number, soft: number): number {
  if (x === null || x === undefined || !Number.isFinite(x)) return 0.5;
  if (x >= lo && x <= hi) return 1;
  const off = x < lo ? lo - x : x - hi;
  return Math.max(0, 1 - off / soft);
}

/** How freely a zoning status word lets one build. */
export function ok(status: unknown): number {
  switch (status) {
    case 'allowed':
    case 'no_regulation':
      return 1;
    case 'conditional':
      return 0.6;
    case 'prohibited':
      return 0;
    default:
      return 0.5;
  }
}

const LEAN = /^([RD])\+(\d+(?:\.\d+)?)/;

/** A partisan lean text ("R+12.5", "D+3") as a signed number, right positive; else null. */
export function parseLean(v: unknown): number | null {
  const m = LEAN.exec(text(v));
  if (!m) return null;
  const n = Number(m[2]);
  return m[1] === 'R' ? n : -n;
}

/** One formatter for every figure: `toLocaleString` builds a new one per call. */
const GROUPED = new Intl.NumberFormat('en-US', { maximumFractionDigits: 3 });
const usd = (n: number) => '$' + GROUPED.format(Math.round(n));
const temp = (f: number | null) => (f === null ? '' : `${Math.round(f)}°F`);
const whole = (n: number | null) => Math.round(n ?? 0);
const acresText = (a: number) => `${GROUPED.format(a)} acre${a === 1 ? '' : 's'}`;

function truthy(v: unknown): boolean {
  if (v === true || v === 1) return true;
  return typeof v === 'string' && /^(1|true|yes|y)$/i.test(v.trim());
}

/** Landscape answers and the terrain words that meet them (case matters). */
const LANDSCAPES: Readonly<Record<string, readonly string[]>> = {
  mountains: ['Mountain'],
  forest: ['Forest'],
  plains: ['Plains', 'Farmland', 'Grassland'],
  desert: ['Desert', 'Arid'],
};

/** Hazard kinds: the disaster words on record, and how the kind reads in each sentence. */
const HAZARDS: Readonly<
  Record<string, { words: readonly string[]; avoid: string; found: string }>
> = {
  fire: { words: ['Fire'], avoid: 'wildfire', found: 'Wildfire' },
  flood: { words: ['Flood', 'Dam', 'Levee'], avoid: 'flood', found: 'Flood' },
  hurricane: {
    words: ['Hurricane', 'Tropical', 'Typhoon', 'Coastal Storm'],
    avoid: 'hurricane',
    found: 'Hurricane',
  },
  tornado: { words: ['Tornado'], avoid: 'tornado', found: 'Tornado' },
  winter: {
    words: ['Winter Storm', 'Ice Storm', 'Snowstorm'],
    avoid: 'ice storm',
    found: 'Winter storm',
  },
};

/** A criterion's sentence, or the function that writes it: most are only read for the best three. */
type Text = string | null | (() => string);

/** A criterion whose sentences are written only when read. */
interface LazyCriterion {
  w: number;
  s: number;
  good: Text;
  bad: Text;
}

const crit = (w: number, s: number, good: Text, bad: Text): LazyCriterion => ({ w, s, good, bad });
const written = (t: Text): string | null => (typeof t === 'function' ? t() : t);

/** The county's values the criteria read. */
function valuesOf(row: CountyRow) {
  return {
    mean: num(row.temp_mean_f),
    min: num(row.temp_min_f),
    freeze: num(row.freeze_months),
    rain: num(row.rainfall_in),
    density: num(row.pop_density),
    rucc: num(row.rucc),
    solar: num(row.score_solar),
    terrain: text(row.terrain),
    crime: num(row.crime_violent_pctile),
    lean: parseLean(row.lean),
    costPerAcre: num(row.land_cost_per_acre),
  };
}

type Values = ReturnType<typeof valuesOf>;

function seasons(answer: string | undefined, v: Values): LazyCriterion | null {
  const colder = () => `Colder than you asked for (nights to ${temp(v.min)})`;
  switch (answer) {
    case 'four':
      return crit(
        3,
        0.6 * fit(v.mean, 46, 58, 8) + 0.4 * fit(v.freeze, 2, 5, 2),
        () => `Four real seasons (averages ${temp(v.mean)})`,
        'Warmer than you asked for',
      );
    case 'mild':
      return crit(
        3,
        0.6 * fit(v.mean, 58, 70, 6) + 0.4 * fit(v.min, 32, 50, 8),
        () => `Mild winters (coldest nights about ${temp(v.min)})`,
        colder,
      );
    case 'hot':
      return crit(
        3,
        fit(v.mean, 64, 80, 6),
        () => `Warm all year (averages ${temp(v.mean)})`,
        colder,
      );
    case 'cold':
      return crit(
        3,
        0.6 * fit(v.mean, 30, 47, 6) + 0.4 * fit(v.freeze, 4, 8, 2),
        // Without a freeze count the sentence names no number rather than a made-up one.
        v.freeze === null
          ? 'Proper cold winters'
          : () => `Proper cold winters (${whole(v.freeze)} freezing months)`,
        'Warmer than you asked for',
      );
    default:
      return null;
  }
}

function snow(answer: string | undefined, v: Values): LazyCriterion | null {
  switch (answer) {
    case 'love':
      return crit(2, fit(v.freeze, 4, 9, 2), 'Snowy winters', 'Not much winter');
    case 'some':
      return crit(2, fit(v.freeze, 1, 4, 1.5), 'A little winter, not too much', 'Not much winter');
    case 'none':
      // An unknown freeze count scores 0.5, which never reaches the caution.
      return crit(
        2,
        fit(v.freeze, 0, 0.5, 1.5),
        'Little or no freezing weather',
        () => `${whole(v.freeze)} months below freezing`,
      );
    default:
      return null;
  }
}

const RAIN: Readonly<Record<string, { lo: number; hi: number; soft: number; tail: string }>> = {
  green: { lo: 40, hi: 70, soft: 12, tail: ': green and easy to catch water' },
  between: { lo: 25, hi: 45, soft: 10, tail: '' },
  dry: { lo: 5, hi: 20, soft: 8, tail: ': dry and sunny' },
};

function rain(answer: string | undefined, v: Values): LazyCriterion | null {
  const r = answer ? RAIN[answer] : undefined;
  if (!r) return null;
  const shown = () => whole(v.rain);
  const bad = () =>
    v.rain !== null && v.rain > r.hi
      ? `Wetter than you asked for (${shown()} in of rain a year)`
      : `Only ${shown()} in of rain a year: plan on a well or hauled water`;
  return crit(
    2,
    fit(v.rain, r.lo, r.hi, r.soft),
    () => `${shown()} in of rain a year${r.tail}`,
    bad,
  );
}

/** Remote parcels (the most rural code) often have no power at the road. */
const REMOTE_RUCC = 9;
const REMOTE_GRID_FACTOR = 0.85;
const GRID_NO_DATA = 0.6;

function grid(answer: string | undefined, v: Values): LazyCriterion | null {
  if (answer !== 'hybrid') return null;
  let s: number;
  if (v.density !== null) {
    s = fit(v.density, 12, 10_000_000, 12);
    if (v.rucc !== null && v.rucc >= REMOTE_RUCC) s *= REMOTE_GRID_FACTOR;
  } else s = v.rucc !== null ? fit(v.rucc, 1, 7, 2) : GRID_NO_DATA;
  return crit(
    3,
    s,
    'Power lines reach most land here',
    'Very remote: many parcels have no power at the road',
  );
}

/** Solar score assumed when the county has none. */
const SOLAR_NO_DATA = 5;

function sun(answer: string | undefined, v: Values): LazyCriterion | null {
  if (answer !== 'important') return null;
  return crit(
    2,
    (v.solar ?? SOLAR_NO_DATA) / 10,
    'Strong sun for solar',
    'Weaker sun: a bigger solar array',
  );
}

const TOWN: Readonly<Record<string, { lo: number; hi: number; good: string }>> = {
  city: { lo: 1, hi: 3, good: 'Within reach of a city' },
  town: { lo: 4, hi: 7, good: 'Small-town country' },
  remote: { lo: 7, hi: 9, good: 'Remote and rural' },
};

function town(answer: string | undefined, v: Values): LazyCriterion | null {
  const t = answer ? TOWN[answer] : undefined;
  if (!t) return null;
  const bad = answer === 'remote' ? 'Busier than you asked for' : 'Further out than you asked for';
  return crit(2.5, fit(v.rucc, t.lo, t.hi, 1.5), t.good, bad);
}

const NEIGHBORS: Readonly<Record<string, { lo: number; hi: number; soft: number }>> = {
  close: { lo: 40, hi: 250, soft: 80 },
  some: { lo: 10, hi: 60, soft: 30 },
  none: { lo: 0, hi: 12, soft: 15 },
};

function neighbors(answer: string | undefined, v: Values): LazyCriterion | null {
  const n = answer ? NEIGHBORS[answer] : undefined;
  if (!n) return null;
  const d = () => whole(v.density);
  const bad = answer === 'none' ? () => `${d()} people a square mile` : 'Very spread out';
  return crit(
    1.5,
    fit(v.density, n.lo, n.hi, n.soft),
    () => `About ${d()} people a square mile`,
    bad,
  );
}

/** Score of a landscape the county does not have. */
const OTHER_LANDSCAPE = 0.15;

function landscape(answer: string | undefined, v: Values): LazyCriterion | null {
  const words = answer ? LANDSCAPES[answer] : undefined;
  if (!words) return null;
  const s = words.some((w) => v.terrain.includes(w)) ? 1 : OTHER_LANDSCAPE;
  return crit(
    2,
    s,
    () => v.terrain.split(',')[0].trim() || 'The landscape you asked for',
    () => 'Mostly ' + (v.terrain ? v.terrain.toLowerCase() : 'different country'),
  );
}

/** Building codes enforced weigh against "as few rules as possible". */
const CODES_ENFORCED = 0.2;
const CODES_LOOSE = 0.8;
const PROHIBITED_ANYWAY = 0.2;
const NOT_AS_HOMES = 'Tiny homes not allowed as homes';

function rules(answer: string | undefined, row: CountyRow): LazyCriterion {
  const thow = row.thow_status;
  if (answer === 'free') {
    const s =
      0.5 * ok(thow) +
      0.3 * ok(row.composting_status) +
      0.2 * (truthy(row.building_code_enforced) ? CODES_ENFORCED : CODES_LOOSE);
    const good =
      thow === 'no_regulation' || thow === 'allowed'
        ? 'Few rules on tiny homes and building'
        : 'Rules you can live with';
    return crit(2.5, s, good, thow === 'prohibited' ? NOT_AS_HOMES : 'More building rules');
  }
  // "Some rules are fine", or unanswered: only a ban on tiny homes counts against the county.
  return crit(1, thow === 'prohibited' ? PROHIBITED_ANYWAY : 1, null, NOT_AS_HOMES);
}

function hazards(chosen: readonly string[] | undefined, row: CountyRow): LazyCriterion | null {
  const kinds = (chosen ?? []).filter((k) => k in HAZARDS);
  if (kinds.length === 0) return null;
  const w = 1.5 * kinds.length;
  const good = () => `No recent ${kinds.map((k) => HAZARDS[k].avoid).join(' or ')} disasters`;
  const onRecord = row.hazards;
  // A county without a disaster record is unknown, not safe.
  if (typeof onRecord !== 'string') return crit(w, 0.5, good, null);
  const found = kinds.filter((k) => HAZARDS[k].words.some((word) => onRecord.includes(word)));
  const bad =
    found.length > 0
      ? () => found.map((k) => HAZARDS[k].found).join(' and ') + ' disasters on record'
      : null;
  return crit(w, 1 - found.length / kinds.length, good, bad);
}

function growing(answer: string | undefined, v: Values): LazyCriterion | null {
  if (answer !== 'long') return null;
  return crit(
    2,
    0.5 * fit(v.freeze, 0, 2, 2) + 0.5 * fit(v.mean, 54, 72, 8),
    'A long growing season',
    'A short growing season',
  );
}

function safety(answer: string | undefined, v: Values): LazyCriterion | null {
  if (answer !== 'top' || v.crime === null) return null;
  return crit(2, 1 - v.crime / 100, 'Low violent crime', 'Higher crime than most');
}

function politics(answer: string | undefined, v: Values): LazyCriterion | null {
  if (answer !== 'right' && answer !== 'left') return null;
  const m = v.lean === null ? null : answer === 'right' ? v.lean : -v.lean;
  return crit(
    1.5,
    m === null ? 0.5 : fit(m, 12, 80, 18),
    answer === 'right' ? 'A conservative-leaning county' : 'A progressive-leaning county',
    'Leans the other way',
  );
}

function land(search: CountySearch, v: Values): LazyCriterion | null {
  if (v.costPerAcre === null) return null;
  const cost = v.costPerAcre * search.acres;
  const budget = search.landBudget;
  const s = cost <= budget ? 1 : Math.max(0, 1 - (cost - budget) / Math.max(1, budget));
  const cpa = v.costPerAcre;
  const a = () => acresText(search.acres);
  return crit(
    4,
    s,
    () => `Land about ${usd(cpa)} an acre (${usd(cost)} for ${a()})`,
    () => `Land about ${usd(cost)} for ${a()}, over the budget`,
  );
}

/** The criteria a search sets for one county, in a fixed order, their sentences written. */
export function criteriaOf(row: CountyRow, search: CountySearch): Criterion[] {
  return lazyCriteria(row, search).map((c) => ({
    ...c,
    good: written(c.good),
    bad: written(c.bad),
  }));
}

function lazyCriteria(row: CountyRow, search: CountySearch): LazyCriterion[] {
  const v = valuesOf(row);
  const a = search.spot;
  return [
    seasons(a.seasons, v),
    snow(a.snow, v),
    rain(a.rain, v),
    grid(search.grid, v),
    sun(a.sun, v),
    town(a.town, v),
    neighbors(a.neighbors, v),
    landscape(a.landscape, v),
    rules(a.rules, row),
    hazards(a.hazards, row),
    growing(a.growing, v),
    safety(a.safety, v),
    politics(a.politics, v),
    land(search, v),
  ].filter((c): c is LazyCriterion => c !== null);
}

/** One county scored: 0-100, its best-met reasons and its worst-missed caution. */
export function scoreCounty(row: CountyRow, search: CountySearch): SpotHit {
  const cs = lazyCriteria(row, search);
  const reasons = cs
    .filter((c) => c.good !== null && c.s >= REASON_FROM)
    .sort((x, y) => y.w * y.s - x.w * x.s)
    .slice(0, MAX_REASONS)
    .map((c) => written(c.good) as string);
  let worst: LazyCriterion | null = null;
  for (const c of cs) {
    if (c.bad === null || c.s >= CAUTION_BELOW) continue;
    if (!worst || c.s * c.w < worst.s * worst.w) worst = c;
  }
  return {
    county: row,
    ...standing(cs, row, search),
    reasons,
    caution: written(worst?.bad ?? null),
  };
}

/** A county's score and land cost, what the ranking orders by. */
function standing(cs: readonly LazyCriterion[], row: CountyRow, search: CountySearch) {
  let sumW = 0;
  let sumWS = 0;
  for (const c of cs) {
    sumW += c.w;
    sumWS += c.w * c.s;
  }
  const cpa = num(row.land_cost_per_acre);
  return {
    score: Math.round((100 * sumWS) / (sumW || 1)),
    landCost: cpa === null ? null : cpa * search.acres,
  };
}

/** The state codes a search looks in. */
export function searchStates(where: SearchWhere): Set<string> {
  if (where.scope === 'states') return new Set(where.states.map((s) => s.toUpperCase()));
  if (where.scope === 'region') return new Set(regionById(where.region)?.states ?? []);
  return new Set(allRegionStates());
}

/**
 * The best counties for a search: rows with a code, in the searched states and with a latitude,
 * by score, then cheaper land, then list order; at most two a state unless the search names its
 * states.
 */
export function rankCounties(
  rows: readonly CountyRow[],
  search: CountySearch,
  count = DEFAULT_HITS,
): SpotHit[] {
  const states = searchStates(search.where);
  // Every county is ordered by its score alone; only the kept ones get their sentences.
  const scored: { row: CountyRow; score: number; landCost: number | null; i: number }[] = [];
  rows.forEach((row, i) => {
    if (!text(row.fips) && num(row.fips) === null) return;
    if (!states.has(text(row.state).toUpperCase())) return;
    if (num(row.lat) === null) return;
    scored.push({ row, ...standing(lazyCriteria(row, search), row, search), i });
  });
  scored.sort(
    (a, b) => b.score - a.score || (a.landCost ?? NO_COST) - (b.landCost ?? NO_COST) || a.i - b.i,
  );
  const capped = search.where.scope !== 'states';
  const perState = new Map<string, number>();
  const out: SpotHit[] = [];
  for (const { row } of scored) {
    if (out.length >= count) break;
    const st = text(row.state).toUpperCase();
    const n = perState.get(st) ?? 0;
    if (capped && n >= PER_STATE) continue;
    perState.set(st, n + 1);
    out.push(scoreCounty(row, search));
  }
  return out;
}
