import { describe, expect, it } from 'vitest';
import { rankShares } from './ranks';

// Fifty counties: one far-out value at each end (inside the 2% tails a clamped scale would tie),
// and a run of equal values in the middle.
function sample(): Map<string, number> {
  const values = new Map<string, number>();
  for (let i = 0; i < 48; i++) values.set(`c${i}`, i < 10 ? 5 : 10 + i);
  values.set('low', -1000);
  values.set('high', 1000);
  return values;
}

describe('rankShares', () => {
  it.each([
    ['higher', 'low', 'high'],
    ['neutral', 'low', 'high'],
    ['lower', 'high', 'low'],
  ] as const)('direction %s: the worst county reads 0 and the best 1', (direction, worst, best) => {
    const shares = rankShares(sample(), direction);
    expect(shares.get(worst)).toBe(0);
    expect(shares.get(best)).toBe(1);
  });

  it('gives equal values one figure: the share of strictly worse values', () => {
    const higher = rankShares(sample(), 'higher');
    const tied = Array.from({ length: 10 }, (_, i) => higher.get(`c${i}`));
    expect(new Set(tied)).toEqual(new Set([1 / 49]));
    const lower = rankShares(sample(), 'lower');
    // Under "lower is better" the ten tied counties beat everyone above them: 38 others and "high".
    expect(lower.get('c0')).toBe(39 / 49);
  });

  it('does not depend on the order the codes arrive in', () => {
    const forward = rankShares(sample(), 'higher');
    const reversed = rankShares(new Map(Array.from(sample()).reverse()), 'higher');
    expect(Array.from(reversed).sort()).toEqual(Array.from(forward).sort());
  });

  it.each([
    [new Map<string, number>(), {}],
    [new Map([['only', 3]]), { only: 0 }],
    [
      new Map([
        ['a', 2],
        ['b', 2],
      ]),
      { a: 0, b: 0 },
    ],
    [
      new Map([
        ['a', 1],
        ['b', 2],
      ]),
      { a: 0, b: 1 },
    ],
  ])('handles tiny inputs: %j', (values, expected) => {
    expect(Object.fromEntries(rankShares(values, 'higher'))).toEqual(expected);
  });
});
