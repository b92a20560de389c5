import { describe, expect, it } from 'vitest';
import { CarriedClock, type ClockSource } from './media-clock';

/** A clock whose reading, running state and rate the test sets; it counts its reads. */
function source() {
  const s = { position: 10, running: true, rate: 1, reads: 0 };
  const clock: ClockSource = {
    read: () => {
      s.reads += 1;
      return s.position;
    },
    running: () => s.running,
    rate: () => s.rate,
  };
  return { s, clock };
}

const EVERY_S = 0.25;

describe('a carried media clock', () => {
  // Each step: page seconds, what changes on the source just before, the position the carried
  // clock gives, and whether it read the source for it.
  type Change = Partial<{ position: number; running: boolean; rate: number; forget: true }>;
  const steps: [number, Change, number, boolean][] = [
    [100, {}, 10, true],
    // Carried at rate 1 without a read; the source's own jump is not seen yet.
    [100.1, { position: 50 }, 10.1, false],
    [100.24, {}, 10.24, false],
    // A read interval after the last read, the jump is seen.
    [100.25, {}, 50, true],
    // A rate seen is carried from the moment it is seen: 50.1 at 100.35, then 4 % slower.
    [100.35, { rate: 0.96 }, 50.1, false],
    [100.45, {}, 50.196, false],
    // The next read still comes a read interval after the last one.
    [100.5, { position: 50.25 }, 50.25, true],
    // A stall shows in the fields: read at once, then held.
    [100.51, { running: false, position: 50.26 }, 50.26, true],
    [100.9, {}, 50.26, true],
    [101.0, {}, 50.26, false],
    // Running again: read at once.
    [101.02, { running: true, rate: 1, position: 50.27 }, 50.27, true],
    // After the position was set from outside, the next call reads.
    [101.03, { position: 20, forget: true }, 20, true],
    [101.13, {}, 20.1, false],
  ];

  it('reads once a read interval, on a start or stop, and after forget; carries in between', () => {
    const { s, clock } = source();
    const carried = new CarriedClock(clock, EVERY_S);
    for (const [nowS, change, want, read] of steps) {
      const { forget, ...fields } = change;
      Object.assign(s, fields);
      if (forget) carried.forget();
      const reads = s.reads;
      expect(carried.at(nowS), `at ${nowS}`).toBeCloseTo(want, 9);
      expect(s.reads - reads, `read at ${nowS}`).toBe(read ? 1 : 0);
      expect(carried.fresh).toBe(read);
    }
  });
});
