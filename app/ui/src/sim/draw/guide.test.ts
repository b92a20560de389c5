import { describe, expect, it } from 'vitest';
import { FT_TO_M } from '../units';
import { fenceGuide } from './guide';
import type { Pt } from './types';

const lot = { minX: -50, maxX: 50, minZ: -50, maxZ: 50 };
const ft = (x: number, z: number): Pt => [x * FT_TO_M, z * FT_TO_M];
const near = (a: Pt | undefined, b: Pt): boolean =>
  !!a && Math.hypot(a[0] - b[0], a[1] - b[1]) < 1e-6;

describe('the fence guide', () => {
  it.each([
    // [case, posts, pointer, Alt, label]
    ['no post yet', [], [0.5, 0.2], false, 'First post'],
    ['a square run, whole feet', [[0, 0] as Pt], [3.1, 0.4], false, '10 ft'],
    ['held at an angle with Alt', [[0, 0], ft(10, 0)], [6, 3], true, ' ft · free angle'],
    [
      'level with the first post',
      [[0, 0], ft(20, 0), ft(20, 10)],
      [0.3, 3.2],
      false,
      '20 ft · lines up',
    ],
    [
      'by the first post once three stand',
      [[0, 0], ft(20, 0), ft(20, 10)],
      [0.4, 0.3],
      false,
      'Close the fence',
    ],
  ] as [string, Pt[], Pt, boolean, string][])('%s: "%s"', (_case, posts, pointer, alt, label) => {
    const g = fenceGuide(posts, pointer, lot, alt);
    expect(g.label.endsWith(label)).toBe(true);
    if (label.startsWith(' ft')) expect(g.label).toMatch(/^\d+ ft · free angle$/);
  });

  it('shows the ghost post where the click drops one and the run from the last post to it', () => {
    expect(fenceGuide([], [0.5, 60], lot, false)).toEqual({
      ghost: [2 * FT_TO_M, 50],
      across: null,
      run: null,
      lineUp: null,
      label: 'First post',
    });
    const g = fenceGuide([[0, 0]], [3.1, 0.4], lot, false);
    expect(near(g.ghost, ft(10, 0))).toBe(true);
    expect(near(g.run?.[0], [0, 0])).toBe(true);
    expect(near(g.run?.[1], ft(10, 0))).toBe(true);
  });

  it('the dashed line runs across the whole lot through the last post, along the run', () => {
    const east = fenceGuide([[0, 5]], [3, 5.2], lot, false);
    expect(east.across).toEqual([
      [-50, 5],
      [50, 5],
    ]);
    // a run turned north from the second post
    const north = fenceGuide([[0, 0], ft(10, 0)], [3.5, 2.5], lot, false);
    expect(north.across![0][0]).toBeCloseTo(10 * FT_TO_M);
    expect(north.across![0][1]).toBeCloseTo(-50);
    expect(north.across![1][1]).toBeCloseTo(50);
  });

  it('lined up, a dashed line goes on to the first post; closing, the run ends on it', () => {
    const posts: Pt[] = [[0, 0], ft(20, 0), ft(20, 10)];
    const up = fenceGuide(posts, [0.3, 3.2], lot, false);
    expect(near(up.lineUp?.[0], ft(0, 10))).toBe(true);
    expect(near(up.lineUp?.[1], [0, 0])).toBe(true);
    expect(fenceGuide(posts, [1, 12], lot, false).lineUp).toBeNull();
    const shut = fenceGuide(posts, [0.4, 0.3], lot, false);
    expect(shut.ghost).toEqual([0, 0]);
    expect(shut.run).toEqual([ft(20, 10), [0, 0]]);
    expect(shut.across).toBeNull();
  });
});
