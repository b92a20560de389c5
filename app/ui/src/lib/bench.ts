// Shared by the interface's benches: the median of repeated runs and the line of `make bench`'s
// closing table for a figure held against a fixed time (no peer to divide by).

export const median = (xs: readonly number[]): number =>
  [...xs].sort((a, b) => a - b)[xs.length >> 1];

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
