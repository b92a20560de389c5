import { describe, expect, it } from 'vitest';
import { cornerCount, placeGates, runsCross, snapPost, squareUp } from './fence';
import { FT_TO_M } from '../units';
import type { Pt } from './types';

const lot = { minX: -50, maxX: 50, minZ: -50, maxZ: 50 };
const ft = (x: number, z: number): Pt => [x * FT_TO_M, z * FT_TO_M];
const close = (a: Pt, b: Pt): boolean => Math.hypot(a[0] - b[0], a[1] - b[1]) < 1e-6;

describe('drawing a fence', () => {
  it('the first post lands on the foot grid inside the lot; the next run goes square and whole feet', () => {
    expect(snapPost([], [0.5, 60], lot, false).pt).toEqual([2 * FT_TO_M, 50]);
    const second = snapPost([[0, 0]], [3.1, 0.4], lot, false);
    expect(second.dir).toEqual([1, 0]);
    expect(second.lenFt).toBe(10);
    expect(close(second.pt, ft(10, 0))).toBe(true);
    // A pointer off to the side of the last run turns square.
    const third = snapPost([[0, 0], ft(10, 0)], [3.5, 2.5], lot, false);
    expect(third.dir![0]).toBeCloseTo(0);
    expect(third.dir![1]).toBeCloseTo(1);
    // With Alt the run points exactly at the pointer.
    const free = snapPost([[0, 0], ft(10, 0)], [6, 3], lot, true);
    expect(free.free).toBe(true);
    expect(free.dir![1]).toBeGreaterThan(0.3);
  });

  it('a run lines up with the first post, and near the first post the fence closes', () => {
    const posts: Pt[] = [[0, 0], ft(20, 0), ft(20, 10)];
    const back = snapPost(posts, [0.3 * FT_TO_M + 0.2, 10 * FT_TO_M + 0.1], lot, false);
    expect(back.closes).toBeUndefined();
    expect(back.linesUp).toBe(true);
    expect(close(back.pt, ft(0, 10))).toBe(true);
    expect(snapPost([...posts, ft(0, 10)], [0.5, 0.4], lot, false)).toEqual({
      pt: [0, 0],
      closes: true,
    });
  });

  it('a run stops at the lot edge', () => {
    const s = snapPost([[45, 0]], [80, 0.2], lot, false);
    expect(s.pt[0]).toBeCloseTo(50);
  });

  it('three posts whose return is not square gain a square fourth; with Alt they stay three', () => {
    const tri: Pt[] = [
      [0, 0],
      [10, 0],
      [10, 6],
    ];
    const sq = squareUp(tri, false);
    expect(sq).toHaveLength(4);
    expect(close(sq[3], [0, 6])).toBe(true);
    expect(cornerCount(sq)).toBe(4);
    expect(squareUp(tri, true)).toHaveLength(3);
    // A return already square keeps its posts.
    expect(
      squareUp(
        [
          [0, 0],
          [10, 0],
          [10, 6],
          [0, 6],
        ],
        false,
      ),
    ).toHaveLength(4);
  });

  it('finds runs that cross', () => {
    expect(
      runsCross([
        [0, 0],
        [10, 0],
        [0, 10],
        [10, 10],
      ]),
    ).toBe(true);
    expect(
      runsCross([
        [0, 0],
        [10, 0],
        [10, 10],
        [0, 10],
      ]),
    ).toBe(false);
  });
});

describe('gates', () => {
  const square = [ft(0, 0), ft(40, 0), ft(40, 40), ft(0, 40)];

  it('the first gate goes on the run nearest the door, kept inside its ends; more go mid-run on the longest', () => {
    const [g] = placeGates(square, 1, ft(38, 45));
    expect(g.run).toBe(2);
    const edge = Math.max(g.a[0], g.b[0]);
    expect(edge).toBeCloseTo(40 * FT_TO_M - 0.3, 6);
    const three = placeGates(square, 3, null);
    expect(three).toHaveLength(3);
    // Without a door the first gate faces north (the top side).
    expect(three[0].run).toBe(2);
    expect(new Set(three.map((x) => x.run)).size).toBe(3);
  });

  it('a 13 ft run takes no gate; 14 ft does', () => {
    expect(placeGates([ft(0, 0), ft(13, 0), ft(13, 13), ft(0, 13)], 1, null)).toEqual([]);
    expect(placeGates([ft(0, 0), ft(14, 0), ft(14, 14), ft(0, 14)], 1, null)).toHaveLength(1);
  });
});
