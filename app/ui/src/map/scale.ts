// Colour ramps and the scale that turns a metric's values into colours; the score colour and the
// ink that reads on it.
import { interpolateRgb, piecewise, rgb } from 'd3';
import type { CategoricalMetric, Metric } from './catalog';

export type RampName = 'good' | 'neutral' | 'diverging';

/** Stops of each ramp, spread evenly over 0 … 1. */
export const RAMP_STOPS: Readonly<Record<RampName, readonly string[]>> = {
  // Red to green.
  good: ['#9e3f33', '#c2603f', '#c98a4e', '#d9a441', '#a7a05a', '#6f9358', '#2f5d3a'],
  // Dark to light slate.
  neutral: ['#2c3e48', '#3f5d6b', '#5a7e8c', '#6e9fb5', '#a3c0c8', '#d3dcd4'],
  // Blue to red.
  diverging: ['#3b5a87', '#4f74a8', '#9a8fb0', '#b5524a', '#8e3b35'],
};

export const RAMP_SIZE = 256;
const LAST = RAMP_SIZE - 1;

const sampled = new Map<RampName, readonly string[]>();

/** The ramp interpolated linearly in RGB and sampled into 256 colours (sample i at i / 255). */
export function rampColors(name: RampName): readonly string[] {
  let colors = sampled.get(name);
  if (!colors) {
    const at: (t: number) => string = piecewise(interpolateRgb, [...RAMP_STOPS[name]]);
    colors = Object.freeze(
      Array.from({ length: RAMP_SIZE }, (_, i) => rgb(at(i / LAST)).formatHex()),
    );
    sampled.set(name, colors);
  }
  return colors;
}

function sampleAt(colors: readonly string[], p: number): string {
  return colors[Math.min(LAST, Math.max(0, Math.round(p * LAST)))];
}

export type ScaleMode = 'linear' | 'quantile';

export interface ColorScale {
  /** Value → position 0 … 1 on the ramp (reversed for "lower is better"). */
  t: (v: number) => number;
  /** Position → colour. */
  colorAt: (p: number) => string;
  /** The range mapped onto the ramp. */
  lo: number;
  hi: number;
  /** Of the values (0 and 1 when there are none). */
  min: number;
  max: number;
  /** The six quantile breaks (sevenths). */
  breaks: number[];
  mode: ScaleMode;
  ramp: readonly string[];
  rampName: RampName;
  reversed: boolean;
  /** Value → colour; null for a missing or non-finite value. */
  color: (v: unknown) => string | null;
}

const QUANTILE_CLASSES = 7;
const LOW_PERCENTILE = 0.02;
const HIGH_PERCENTILE = 0.98;

function clamp01(x: number): number {
  return x < 0 ? 0 : x > 1 ? 1 : x;
}

function finiteNumbers(values: Iterable<unknown>): number[] {
  const out: number[] = [];
  for (const v of values) if (typeof v === 'number' && Number.isFinite(v)) out.push(v);
  return out.sort((a, b) => a - b);
}

/** The value at position (n − 1) · p of the sorted values, interpolated between neighbours. */
function quantile(sorted: readonly number[], p: number): number {
  if (sorted.length === 0) return 0;
  const pos = (sorted.length - 1) * p;
  const i = Math.floor(pos);
  const frac = pos - i;
  return i + 1 < sorted.length ? sorted[i] + (sorted[i + 1] - sorted[i]) * frac : sorted[i];
}

const log1 = (x: number) => Math.log10(Math.max(0, x) + 1);

/**
 * The colour scale of a numeric metric over its values (a list, or a map of code → value; values
 * that are not finite numbers are left out). Quantile mode puts each value in one of seven
 * classes; linear mode maps the 2nd to 98th percentile onto the ramp, on a log scale for skewed
 * metrics and about the midpoint for diverging ones.
 */
export function buildScale(
  metric: Metric,
  values: Iterable<unknown> | Readonly<Record<string, unknown>>,
  mode: ScaleMode = 'linear',
): ColorScale {
  const list = Symbol.iterator in values ? values : Object.values(values);
  const sorted = finiteNumbers(list);
  const min = sorted.length ? sorted[0] : 0;
  const max = sorted.length ? sorted[sorted.length - 1] : 1;
  const q = (p: number) => quantile(sorted, p);
  const numeric = metric.kind === 'numeric' ? metric : null;
  const rampName: RampName = numeric?.diverging
    ? 'diverging'
    : numeric?.direction === 'neutral'
      ? 'neutral'
      : 'good';
  const reversed = numeric?.direction === 'lower';
  const breaks = Array.from({ length: QUANTILE_CLASSES - 1 }, (_, k) =>
    q((k + 1) / QUANTILE_CLASSES),
  );

  let lo: number;
  let hi: number;
  let position: (v: number) => number;
  if (mode === 'quantile') {
    lo = min;
    hi = max;
    position = (v) => {
      let count = 0;
      while (count < breaks.length && v > breaks[count]) count++;
      return (count + 0.5) / QUANTILE_CLASSES;
    };
  } else if (numeric?.diverging) {
    const mid = numeric.diverging.mid;
    const half =
      Math.max(Math.abs(q(LOW_PERCENTILE) - mid), Math.abs(q(HIGH_PERCENTILE) - mid)) || 1;
    lo = mid - half;
    hi = mid + half;
    position = (v) => (v - lo) / (hi - lo);
  } else {
    lo = q(LOW_PERCENTILE);
    hi = q(HIGH_PERCENTILE);
    if (hi <= lo) {
      lo = min;
      hi = max === min ? max + 1 : max;
    }
    if (numeric?.skewed && lo >= 0) {
      const span = log1(hi) - log1(lo) || 1;
      position = (v) => (log1(v) - log1(lo)) / span;
    } else {
      position = (v) => (v - lo) / (hi - lo);
    }
  }

  const ramp = rampColors(rampName);
  const t = (v: number) => {
    const p = clamp01(position(v));
    return reversed ? 1 - p : p;
  };
  const colorAt = (p: number) => sampleAt(ramp, p);
  const color = (v: unknown) =>
    typeof v === 'number' && Number.isFinite(v) ? colorAt(t(v)) : null;
  return { t, colorAt, lo, hi, min, max, breaks, mode, ramp, rampName, reversed, color };
}

const CSS_VAR = /^var\(\s*(--[A-Za-z0-9_-]+)\s*\)$/;
const FALLBACK_COLOR = '#888';

/** A custom-property reference resolved on the document root ("#888" when empty); other texts as given. */
export function resolveCssColor(text: string): string {
  const m = CSS_VAR.exec(text.trim());
  if (!m) return text;
  const value = getComputedStyle(document.documentElement).getPropertyValue(m[1]).trim();
  return value || FALLBACK_COLOR;
}

/** The colour of a categorical metric's value (raw, as the pack gives it), or null when missing. */
export function categoryOf(metric: CategoricalMetric, raw: unknown): string | null {
  const text = typeof raw === 'string' ? raw : typeof raw === 'number' ? String(raw) : null;
  if (text === null) return null;
  const value = metric.normalize ? metric.normalize(text) : text;
  if (value === null || metric.unknown.includes(value.toLowerCase())) return null;
  return metric.categories.some((c) => c.value === value) ? value : null;
}

/** value → resolved colour of its category, or null (missing, unknown, or not a category). */
export function categoryColorOf(metric: Metric): (value: unknown) => string | null {
  if (metric.kind !== 'categorical') return () => null;
  const colors = new Map(metric.categories.map((c) => [c.value, resolveCssColor(c.color)]));
  return (raw) => {
    const value = categoryOf(metric, raw);
    return value === null ? null : (colors.get(value) ?? null);
  };
}

// Scores sit from 8 % into the good ramp, so that 0 is not its darkest red.
const SCORE_FLOOR = 0.08;
const LIGHT_INK = '#fbf8f1';
const DARK_INK = '#1d2a22';

function scorePosition(score: number): number {
  return SCORE_FLOOR + (1 - SCORE_FLOOR) * clamp01(score / 10);
}

function isScore(score: unknown): score is number {
  return typeof score === 'number' && Number.isFinite(score);
}

/** The colour of a 0–10 score on the good ramp; "var(--muted)" when missing. */
export function scoreColor(score: number | null | undefined): string {
  if (!isScore(score)) return 'var(--muted)';
  return sampleAt(rampColors('good'), scorePosition(score));
}

/** The text colour that reads on `scoreColor`: light on both dark ends, dark in the middle. */
export function scoreInk(score: number | null | undefined): string {
  if (!isScore(score)) return 'var(--ink)';
  const p = scorePosition(score);
  return p < 0.3 || p > 0.78 ? LIGHT_INK : DARK_INK;
}
