// Rank shares of a numeric metric: for each county, the share of the other counties it beats.
//
// Counties are ordered by value in the metric's direction, not by colour-scale position: the scale
// clamps the 2% tails (and quantile mode puts a seventh of the counties in one class), so ordering
// by position would tie those counties and give them figures that depend on the input order.
// A county is better than the share of counties whose value is strictly worse; equal values share
// one figure, the lowest county reads 0 and the highest 1.
import type { Direction } from './catalog';

/** Code → share in 0 … 1 of the other counties with a strictly worse (or, neutral, lower) value. */
export function rankShares(
  values: ReadonlyMap<string, number>,
  direction: Direction,
): Map<string, number> {
  const sorted = Array.from(values.values()).sort((a, b) => a - b);
  const n = sorted.length;
  const denominator = Math.max(1, n - 1);
  const shares = new Map<string, number>();
  for (const [code, v] of values) {
    // "lower" counts the values above v; "higher" and "neutral" the values below it.
    const worse = direction === 'lower' ? n - upperBound(sorted, v) : lowerBound(sorted, v);
    shares.set(code, worse / denominator);
  }
  return shares;
}

/** The number of entries smaller than v. */
function lowerBound(sorted: readonly number[], v: number): number {
  let lo = 0;
  let hi = sorted.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (sorted[mid] < v) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

/** The number of entries not greater than v. */
function upperBound(sorted: readonly number[], v: number): number {
  let lo = 0;
  let hi = sorted.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (sorted[mid] <= v) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}
