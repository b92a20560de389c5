// Number and time formatters shared by every view (en-US grouping), one per quantity so that a
// figure reads the same in every tile, cell, tooltip and note: temperature (formatTemperature),
// rain (formatRain), money (formatMoney), shares (formatPercent) and people (formatPeople). Each
// prints NO_VALUE for a value that is missing or not a finite number.

export const NO_VALUE = '—';

type Maybe = number | null | undefined;

function finite(x: unknown): x is number {
  return typeof x === 'number' && Number.isFinite(x);
}

const grouped = new Intl.NumberFormat('en-US', { maximumFractionDigits: 0 });
const groupedOneDecimal = new Intl.NumberFormat('en-US', { maximumFractionDigits: 1 });

// Intl prints a value that rounds to zero from below as "-0".
function noNegativeZero(text: string): string {
  return /^-0(\.0*)?$/.test(text) ? text.slice(1) : text;
}

function trimZeros(text: string): string {
  return text.includes('.') ? text.replace(/0+$/, '').replace(/\.$/, '') : text;
}

/** Grouped integer: 12345.4 → "12,345". */
export function formatInt(x: Maybe): string {
  if (!finite(x)) return NO_VALUE;
  return noNegativeZero(grouped.format(x));
}

/** One decimal: grouped with at most one fraction digit; any other count: fixed and ungrouped. */
export function formatNumber(x: Maybe, decimals = 1): string {
  if (!finite(x)) return NO_VALUE;
  if (decimals === 1) return noNegativeZero(groupedOneDecimal.format(x));
  return noNegativeZero(x.toFixed(decimals));
}

/** A 0–10 score with exactly one decimal: 7 → "7.0". */
export function formatScore(x: Maybe): string {
  if (!finite(x)) return NO_VALUE;
  return noNegativeZero(x.toFixed(1));
}

/** Fixed decimals with a trailing ".0" removed, then "%": 12 → "12%", 12.34 → "12.3%". */
export function formatPercent(x: Maybe, decimals = 1): string {
  if (!finite(x)) return NO_VALUE;
  return noNegativeZero(x.toFixed(decimals)).replace(/\.0$/, '') + '%';
}

/** The unit the compact form writes x in: billions, millions, thousands from 10,000, else none. */
function compactUnit(x: number): [number, string] | null {
  const a = Math.abs(x);
  if (a >= 1e9) return [1e9, 'B'];
  if (a >= 1e6) return [1e6, 'M'];
  if (a >= 1e4) return [1e3, 'k'];
  return null;
}

/** x in a compact unit, with up to `decimals` decimals: 15300 in thousands → "15.3k". */
function inUnit(x: number, [div, suffix]: [number, string], decimals: number): string {
  return noNegativeZero(trimZeros((x / div).toFixed(decimals))) + suffix;
}

/** 1.2B, 3.4M, 15.3k; below 10,000 a grouped integer. */
export function formatCompact(x: Maybe, decimals = 1): string {
  if (!finite(x)) return NO_VALUE;
  const unit = compactUnit(x);
  return unit ? inUnit(x, unit, decimals) : formatInt(x);
}

/** Whole degrees without the unit, for texts that carry it ("{v}°F nights"): 25.5 → "26". */
export function temperatureNumber(x: Maybe): string {
  return formatInt(x);
}

/** Whole degrees Fahrenheit: 36.24 → "36°F", −0.3 → "0°F". */
export function formatTemperature(x: Maybe): string {
  return finite(x) ? temperatureNumber(x) + '°F' : NO_VALUE;
}

/** Whole inches without the unit: 45.6 → "46". */
export function rainNumber(x: Maybe): string {
  return formatInt(x);
}

/** Whole inches of rain (or snow) a year: 45.6 → "46 in". */
export function formatRain(x: Maybe): string {
  return finite(x) ? rainNumber(x) + ' in' : NO_VALUE;
}

/** A head count: 501,634 → "501.6k people", 812 → "812 people". */
export function formatPeople(x: Maybe): string {
  return finite(x) ? formatCompact(x) + ' people' : NO_VALUE;
}

export interface MoneyOptions {
  /** The value is in cents. */
  cents?: boolean;
  /** From 10,000 in absolute value print the compact form ("$150k"). */
  compact?: boolean;
}

/** "$" and a grouped integer, or "$" + the compact form. */
export function formatMoney(x: Maybe, options: MoneyOptions = {}): string {
  if (!finite(x)) return NO_VALUE;
  const v = options.cents ? x / 100 : x;
  if (options.compact && Math.abs(v) >= 10_000) return '$' + formatCompact(v);
  return '$' + formatInt(v);
}

/** Short money writes thousands with one decimal from 10,000 and none from 100,000. */
const SHORT_MONEY_FROM = 10_000;
const SHORT_MONEY_WHOLE_FROM = 100_000;

/** The decimals short money gives an amount whose larger end is `x`; null below the short form. */
function shortMoneyDecimals(x: number): number | null {
  const a = Math.abs(x);
  if (a >= SHORT_MONEY_WHOLE_FROM) return 0;
  return a >= SHORT_MONEY_FROM ? 1 : null;
}

/**
 * Short money, the plan's amounts: "$" and thousands with "k", one decimal from 10,000 and none
 * from 100,000 ("$13.6k", "$124k", "$1,250k"); below 10,000 a grouped integer ("$8,450").
 */
export function formatShortMoney(x: Maybe): string {
  if (!finite(x)) return NO_VALUE;
  const decimals = shortMoneyDecimals(x);
  return decimals === null ? '$' + formatInt(x) : '$' + inThousands(x, decimals);
}

function inThousands(x: number, decimals: number): string {
  const k = x / 1000;
  const text = decimals === 0 ? formatInt(k) : groupedOneDecimal.format(k);
  return noNegativeZero(text) + 'k';
}

/**
 * A low–high amount in short money, both ends in the form the high end takes, so one range never
 * mixes forms: "$8.9k–$12.9k", "$95k–$124k", "$950–$8,450"; the low end alone when the high end is
 * missing or not above it; "—" without a low end.
 */
export function formatMoneyRange(low: Maybe, high: Maybe): string {
  if (!finite(low)) return NO_VALUE;
  if (!finite(high) || high <= low) return formatShortMoney(low);
  const decimals = shortMoneyDecimals(high);
  if (decimals === null) return `$${formatInt(low)}–$${formatInt(high)}`;
  return `$${inThousands(low, decimals)}–$${inThousands(high, decimals)}`;
}

const shortDate = new Intl.DateTimeFormat('en-US', {
  month: 'short',
  day: 'numeric',
  year: 'numeric',
});

/** "just now", "5m ago", "3h ago", "12d ago", then the date ("Mar 4, 2026"). */
export function timeAgo(
  time: Date | string | number | null | undefined,
  now: number = Date.now(),
): string {
  if (time === null || time === undefined || time === '') return NO_VALUE;
  const t =
    time instanceof Date ? time.getTime() : typeof time === 'number' ? time : Date.parse(time);
  if (!finite(t)) return NO_VALUE;
  const seconds = Math.round((now - t) / 1000);
  if (seconds < 60) return 'just now';
  const minutes = Math.round(seconds / 60);
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.round(seconds / 3600);
  if (hours < 24) return `${hours}h ago`;
  const days = Math.round(seconds / 86400);
  if (days < 30) return `${days}d ago`;
  return shortDate.format(new Date(t));
}
