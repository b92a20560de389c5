// The fit model: which off-grid systems, crops and livestock suit a county, rated in the page from
// the same rule file the printed guides evaluate, and the map's fit layers built on it.
import ruleFile from '../../../../tw-guides/templates/systems-fit.json';
import { onPackSwitch } from '../lib/bridge';
import { bus } from '../lib/bus';
import { rainNumber, temperatureNumber } from '../lib/format';
import type { CategoryValues } from '../lib/types';
import { countyCategories, countyMetrics, FIT_PREFIX } from '../map/fields';

/** A band: an inclusive numeric range (null bound open) or a list of words. */
export type Band = readonly [number | null, number | null] | readonly string[];
export type BandName = 'good' | 'ok' | 'fair';

export interface FitFactor {
  field: string;
  weight: number;
  good?: Band;
  ok?: Band;
  fair?: Band;
  bad?: readonly string[];
  match?: boolean;
  /** Read by the guides only: the web evaluation never vetoes. */
  veto?: boolean;
  say: string;
}

export interface FitRule {
  id: string;
  label: string;
  model: string;
  what: string;
  factors: readonly FitFactor[];
  cap?: number;
}

export interface FitLevel {
  id: string;
  min: number;
  label: string;
}

export interface FitResult {
  system: FitRule;
  score: number | null;
  level: string | null;
  levelLabel: string;
  reasons: string[];
}

/** A county's inputs, keyed by pack column name. */
export type FitRecord = Readonly<Record<string, unknown>>;

interface RuleFile {
  levels: FitLevel[];
  systems: FitRule[];
  crops: FitRule[];
  livestock: FitRule[];
  scores: Record<BandName, number>;
}

const RULES = ruleFile as unknown as RuleFile;

export const SYSTEMS: readonly FitRule[] = RULES.systems;
export const CROPS: readonly FitRule[] = RULES.crops;
export const LIVESTOCK: readonly FitRule[] = RULES.livestock;
export const levels: readonly FitLevel[] = RULES.levels;
export const scores: Readonly<Record<BandName, number>> = RULES.scores;

export const NO_DATA = 'No data';
const BANDS: readonly BandName[] = ['good', 'ok', 'fair'];
/** From this score on, the reasons name strengths; below it, weaknesses. */
export const STRENGTH_FROM = 0.58;
const GROUPED_FROM = 1000;

// The sun on a panel tilted at latitude, estimated from latitude and rainfall (kWh/m²/day).
const SUN_BASE = 8.2;
const SUN_PER_DEGREE = 0.07;
const SUN_PER_INCH = 0.02;
const SUN_MIN = 3;
const SUN_MAX = 6.5;

function isNumber(v: unknown): v is number {
  return typeof v === 'number' && Number.isFinite(v);
}

/** The estimated sun (one decimal, 3 … 6.5), or null when latitude or rainfall is missing. */
export function solarEstimate(lat: unknown, rain: unknown): number | null {
  if (!isNumber(lat) || !isNumber(rain)) return null;
  const sun = Math.min(
    SUN_MAX,
    Math.max(SUN_MIN, SUN_BASE - SUN_PER_DEGREE * lat - SUN_PER_INCH * rain),
  );
  return Math.round(sun * 10) / 10;
}

function isRange(band: Band): band is readonly [number | null, number | null] {
  return band.length === 2 && band.every((b) => b === null || typeof b === 'number');
}

function inRange(band: Band, v: number): boolean {
  if (!isRange(band)) return false;
  const [lo, hi] = band;
  return (lo === null || v >= lo) && (hi === null || v <= hi);
}

function words(band: Band | undefined): readonly string[] {
  return band && !isRange(band) ? band : [];
}

function contains(value: string, word: string): boolean {
  return value.toLowerCase().includes(word.toLowerCase());
}

/** A factor's score for the value, or null when the value is missing, empty or "unknown". */
export function factorScore(factor: FitFactor, v: unknown): number | null {
  if (v === null || v === undefined || v === '' || v === 'unknown') return null;
  if (typeof v === 'number') {
    if (!Number.isFinite(v)) return null;
    for (const name of BANDS) {
      const band = factor[name];
      if (band && inRange(band, v)) return scores[name];
    }
    return 0;
  }
  const text = String(v);
  if (factor.match) {
    if ((factor.bad ?? []).some((w) => contains(text, w))) return 0;
    for (const name of BANDS)
      if (words(factor[name]).some((w) => contains(text, w))) return scores[name];
    return factor.good ? 0 : 1;
  }
  for (const name of BANDS) if (words(factor[name]).includes(text)) return scores[name];
  return 0;
}

// Fields whose figures every view prints with one formatter: the reason says them the same way.
const FIELD_NUMBER: Readonly<Record<string, (v: number) => string>> = {
  temp_min_f: temperatureNumber,
  temp_max_f: temperatureNumber,
  temp_mean_f: temperatureNumber,
  rainfall_in: rainNumber,
};

/** The text that stands for "{v}" in a reason about the field. */
export function valueText(v: unknown, field = ''): string {
  if (typeof v === 'number') {
    if (Object.hasOwn(FIELD_NUMBER, field)) return FIELD_NUMBER[field](v);
    if (Math.abs(v) >= GROUPED_FROM) return Math.round(v).toLocaleString('en-US');
    return String(Math.round(v * 10) / 10);
  }
  return String(v).replace(/_/g, ' ').replace('no regulation', 'no rule');
}

interface Kept {
  score: number;
  weight: number;
  text: string;
}

function levelOf(score: number): FitLevel | null {
  return levels.find((l) => score >= l.min) ?? null;
}

/** The rule's fit score alone (no reasons): what a map layer needs of each county. */
export function ruleScore(record: FitRecord, rule: FitRule): number | null {
  let sum = 0;
  let total = 0;
  for (const factor of rule.factors) {
    const s = factorScore(factor, record[factor.field]);
    if (s === null) continue;
    sum += s * factor.weight;
    total += factor.weight;
  }
  return total === 0 ? null : Math.min(sum / total, rule.cap ?? 1);
}

function evaluateRule(record: FitRecord, rule: FitRule): FitResult {
  let sum = 0;
  let total = 0;
  const kept: Kept[] = [];
  for (const factor of rule.factors) {
    const v = record[factor.field];
    const s = factorScore(factor, v);
    if (s === null) continue;
    sum += s * factor.weight;
    total += factor.weight;
    kept.push({
      score: s,
      weight: factor.weight,
      text: factor.say.replace('{v}', valueText(v, factor.field)),
    });
  }
  const score = total === 0 ? null : Math.min(sum / total, rule.cap ?? 1);
  const level = score === null ? null : levelOf(score);
  const strengths = score !== null && score >= STRENGTH_FROM;
  kept.sort((a, b) => (strengths ? b.score - a.score : a.score - b.score) || b.weight - a.weight);
  return {
    system: rule,
    score,
    level: level?.id ?? null,
    levelLabel: level?.label ?? NO_DATA,
    reasons: kept.slice(0, 2).map((k) => k.text),
  };
}

function withSun(record: FitRecord): FitRecord {
  return { ...record, solar_est: solarEstimate(record.lat, record.rainfall_in) };
}

function byScore(a: FitResult, b: FitResult): number {
  return (b.score ?? -1) - (a.score ?? -1);
}

/** Every rule rated for the record, best score first; no data sorts last; ties keep rule order. */
export function evaluate(record: FitRecord, rules: readonly FitRule[]): FitResult[] {
  const inputs = withSun(record);
  const results = rules.map((rule) => evaluateRule(inputs, rule));
  // Array.prototype.sort is stable, so equal scores keep the order of the rule list.
  return results.sort(byScore);
}

export const systemsFit = (record: FitRecord): FitResult[] => evaluate(record, SYSTEMS);
export const cropsFit = (record: FitRecord): FitResult[] => evaluate(record, CROPS);
export const livestockFit = (record: FitRecord): FitResult[] => evaluate(record, LIVESTOCK);

/** Every rule of the three groups, in file order. */
export const ALL_RULES: readonly FitRule[] = [...SYSTEMS, ...CROPS, ...LIVESTOCK];

/** The pack columns the fit layers read: numbers, then texts. */
export const FIT_METRICS = [
  'lat',
  'rainfall_in',
  'snowfall_in',
  'temp_min_f',
  'temp_max_f',
  'temp_mean_f',
  'freeze_months',
  'land_cost_per_acre',
] as const;
export const FIT_CATEGORIES = ['terrain', 'soil_type', 'settlement', 'thow_status'] as const;

export type FitInputs = Map<string, Record<string, unknown>>;

let inputs: Promise<FitInputs> | null = null;
let listening = false;

function dropInputs(): void {
  inputs = null;
}

function merge(into: FitInputs, field: string, values: Readonly<Record<string, unknown>>): void {
  for (const [code, v] of Object.entries(values)) {
    if (v === null || v === undefined) continue;
    let record = into.get(code);
    if (!record) {
      record = {};
      into.set(code, record);
    }
    record[field] = v;
  }
}

async function loadInputs(): Promise<FitInputs> {
  const numbers = FIT_METRICS.map((f) => countyMetrics(f).then((a) => [f, a.values] as const));
  const texts = FIT_CATEGORIES.map((f) => countyCategories(f).then((a) => [f, a.values] as const));
  const answers = await Promise.allSettled([...numbers, ...texts]);
  const fulfilled = answers.filter((a) => a.status === 'fulfilled');
  // A field that fails is left out; when every field fails, the failure itself is the answer.
  if (fulfilled.length === 0 && answers.length > 0) {
    const first = answers[0];
    throw first.status === 'rejected' ? first.reason : new Error('no fit inputs');
  }
  const records: FitInputs = new Map();
  for (const a of fulfilled) merge(records, a.value[0], a.value[1]);
  // The sun estimate is set once here, so that a layer switch only rates one rule per county.
  for (const [code, record] of records) records.set(code, withSun(record));
  return records;
}

/**
 * Each county's fit inputs: one shared promise, dropped before a pack switch, on a library change
 * and after a failure, so that the next caller loads again.
 */
export function fitInputs(): Promise<FitInputs> {
  if (!listening) {
    onPackSwitch(dropInputs);
    bus.on('library', dropInputs);
    listening = true;
  }
  if (!inputs) {
    const loading = loadInputs();
    inputs = loading;
    loading.catch(() => {
      if (inputs === loading) dropInputs();
    });
  }
  return inputs;
}

/** The fit level of every county for "fit:" + a rule id; null for every county when no rule has it. */
export async function fitLayerValues(field: string): Promise<CategoryValues> {
  const id = field.startsWith(FIT_PREFIX) ? field.slice(FIT_PREFIX.length) : field;
  const rules = ALL_RULES.filter((r) => r.id === id);
  const records = await fitInputs();
  const values: Record<string, string | null> = {};
  for (const [code, record] of records) {
    // The best of the rules with that id (ids are unique, so one rule rates the county).
    let best: number | null = null;
    for (const rule of rules) {
      const score = ruleScore(record, rule);
      if (score !== null && (best === null || score > best)) best = score;
    }
    values[code] = best === null ? null : (levelOf(best)?.id ?? null);
  }
  return { field, values };
}
