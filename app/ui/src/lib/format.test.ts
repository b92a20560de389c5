import { describe, expect, it } from 'vitest';
import {
  NO_VALUE,
  formatCompact,
  formatInt,
  formatMoney,
  formatMoneyRange,
  formatShortMoney,
  formatNumber,
  formatPercent,
  formatScore,
  timeAgo,
} from './format';

describe('number formatters', () => {
  it.each([
    ['formatCompact 15300', formatCompact(15300), '15.3k'],
    ['formatCompact 20000', formatCompact(20000), '20k'],
    ['formatCompact 9999', formatCompact(9999), '9,999'],
    ['formatCompact 10000', formatCompact(10000), '10k'],
    ['formatCompact 2.5M', formatCompact(2_500_000), '2.5M'],
    ['formatCompact 1B', formatCompact(1_000_000_000), '1B'],
    ['formatCompact negative', formatCompact(-15300), '-15.3k'],
    ['formatCompact 2 decimals', formatCompact(1_234_567, 2), '1.23M'],
    ['formatCompact 0 decimals', formatCompact(15_600, 0), '16k'],
    ['formatMoney compact', formatMoney(150000, { compact: true }), '$150k'],
    ['formatMoney compact small', formatMoney(9999, { compact: true }), '$9,999'],
    ['formatMoney plain', formatMoney(150000), '$150,000'],
    ['formatMoney cents', formatMoney(123456, { cents: true }), '$1,235'],
    ['formatMoney cents compact', formatMoney(2_500_000, { cents: true, compact: true }), '$25k'],
    // A range takes its high end's form at both ends, never "$8,947–$12.9k".
    ['formatMoneyRange across 10,000', formatMoneyRange(8947, 12_900), '$8.9k–$12.9k'],
    ['formatMoneyRange both small', formatMoneyRange(950, 8450), '$950–$8,450'],
    ['formatMoneyRange both large', formatMoneyRange(10_100, 14_200), '$10.1k–$14.2k'],
    // Short money drops the decimal from 100,000 ("$124k", never "$123.5k") and stays in thousands.
    ['formatShortMoney below 10,000', formatShortMoney(8450), '$8,450'],
    ['formatShortMoney from 10,000', formatShortMoney(13_600), '$13.6k'],
    ['formatShortMoney just below 100,000', formatShortMoney(99_900), '$99.9k'],
    ['formatShortMoney from 100,000', formatShortMoney(123_456), '$123k'],
    ['formatShortMoney rounds half up', formatShortMoney(123_500), '$124k'],
    ['formatShortMoney into millions', formatShortMoney(1_250_000), '$1,250k'],
    ['formatShortMoney missing', formatShortMoney(null), NO_VALUE],
    ['formatMoneyRange across 100,000', formatMoneyRange(95_400, 123_500), '$95k–$124k'],
    ['formatMoneyRange into millions', formatMoneyRange(640_000, 1_250_000), '$640k–$1,250k'],
    ['formatMoneyRange one figure', formatMoneyRange(12_900, 12_900), '$12.9k'],
    ['formatMoneyRange no high end', formatMoneyRange(8947, null), '$8,947'],
    ['formatMoneyRange no low end', formatMoneyRange(null, 12_900), NO_VALUE],
    ['formatPercent 12', formatPercent(12), '12%'],
    ['formatPercent 12.34', formatPercent(12.34), '12.3%'],
    ['formatPercent 12.04', formatPercent(12.04), '12%'],
    ['formatPercent 2 decimals', formatPercent(12.345, 2), '12.35%'],
    ['formatPercent 0 decimals', formatPercent(7.6, 0), '8%'],
    ['formatNumber grouped one decimal', formatNumber(12345.67), '12,345.7'],
    ['formatNumber whole', formatNumber(12345), '12,345'],
    ['formatNumber 2 decimals ungrouped', formatNumber(12345.6, 2), '12345.60'],
    ['formatNumber 0 decimals', formatNumber(12345.6, 0), '12346'],
    ['formatScore', formatScore(7), '7.0'],
    ['formatScore rounding', formatScore(6.96), '7.0'],
    ['formatInt', formatInt(12345.4), '12,345'],
    ['formatInt no negative zero', formatInt(-0.3), '0'],
  ])('%s', (_name, got, want) => {
    expect(got).toBe(want);
  });

  it.each([null, undefined, NaN, Infinity, -Infinity, '12' as unknown as number])(
    'prints the missing mark for %s',
    (x) => {
      for (const f of [
        formatInt,
        formatNumber,
        formatScore,
        formatPercent,
        formatCompact,
        formatMoney,
      ]) {
        expect(f(x)).toBe(NO_VALUE);
      }
    },
  );

  it('uses an em dash as the missing mark', () => {
    expect(formatNumber(null)).toBe('—');
  });
});

describe('timeAgo', () => {
  const now = Date.UTC(2026, 2, 15, 12, 0, 0);
  const ago = (s: number) => now - s * 1000;
  it.each([
    [0, 'just now'],
    [59.4, 'just now'],
    [90, '2m ago'],
    [59.6 * 60, '1h ago'],
    [5 * 3600, '5h ago'],
    [23.6 * 3600, '1d ago'],
    [12 * 86400, '12d ago'],
    [-30, 'just now'],
  ])('%d seconds ago → %s', (s, want) => {
    expect(timeAgo(ago(s), now)).toBe(want);
  });

  it('prints the date after a month', () => {
    expect(timeAgo(new Date(Date.UTC(2025, 11, 3, 12)), now)).toBe('Dec 3, 2025');
  });

  it('accepts ISO text and rejects unreadable times', () => {
    expect(timeAgo(new Date(now - 120_000).toISOString(), now)).toBe('2m ago');
    expect(timeAgo('not a time', now)).toBe(NO_VALUE);
    expect(timeAgo(null, now)).toBe(NO_VALUE);
  });
});
