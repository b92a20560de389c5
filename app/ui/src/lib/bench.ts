// Shared by the interface's benches: the median of repeated runs, the median and 95th percentile of
// a run's samples, the time one call takes and the line of `make bench`'s closing table for a
// figure held against a fixed time (no peer to divide by).

export const median = (xs: readonly number[]): number =>
  [...xs].sort((a, b) => a - b)[xs.length >> 1];

/** The median and the 95th percentile of a run's samples. */
export interface Spread {
  median: number;
  p95: number;
}

/** The median and the 95th percentile of `samples` (each the sample at that rank, none between). */
export function spread(samples: readonly number[]): Spread {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5), p95: at(0.95) };
}

/** How long one call of `fn` takes, in milliseconds. */
export function timeMs(fn: () => unknown): number {
  const t0 = performance.now();
  fn();
  return performance.now() - t0;
}

/** How long `fn`'s promise takes to settle, in milliseconds. */
export async function timeMsAsync(fn: () => Promise<unknown>): Promise<number> {
  const t0 = performance.now();
  await fn();
  return performance.now() - t0;
}

/** The median time of `rounds` runs of `fn`, in milliseconds. */
export function medianMs(fn: () => unknown, rounds: number): number {
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const t = performance.now();
    fn();
    times.push(performance.now() - t);
  }
  return median(times);
}

/** Writes `what` against an aim of under `aimMs`, met or missed. */
export function printAimUnder(what: string, ms: number, aimMs: number, digits = 3): void {
  process.stdout.write(
    `AIM\t${what}\t${ms.toFixed(digits)}\t-\t-\t-\t< ${aimMs.toFixed(2)} ms\t${ms < aimMs ? 'met' : 'MISSED'}\n`,
  );
}
