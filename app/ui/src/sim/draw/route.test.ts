import { describe, expect, it } from 'vitest';
import { Grid } from './grid';
import {
  cleanGrid,
  routePaths,
  spanningPairs,
  type RouteOptions,
  type Routed,
  type Stop,
} from './route';
import type { Line, Pt } from './types';

const bounds = { minX: -30, maxX: 30, minZ: -30, maxZ: 30 };
const opts = (o: Partial<RouteOptions> = {}): RouteOptions => ({
  bounds,
  w: 0.91,
  cell: 0.5,
  tails: true,
  style: 'natural',
  ...o,
});
/** A 4 × 4 m shed with its door on the south side (−z). */
const shed = (id: string, x: number, z: number): Stop => ({
  id,
  x,
  z,
  r: 2.8,
  hw: 2,
  hd: 2,
  rot: 0,
  door: [x, z - 2.6],
  doorIn: [x, z - 1.6],
});
const row = [shed('a', -20, 0), shed('b', -7, 0), shed('c', 7, 0), shed('d', 20, 0)];

/** True when no point of the lines lies inside a shed (its doorway aside). */
function avoids(lines: Line[], stops: Stop[]): boolean {
  return lines.every((l) =>
    l.every(
      ([x, z], n) =>
        n === 0 ||
        n === l.length - 1 ||
        stops.every((s) => Math.abs(x - s.x) > s.hw! || Math.abs(z - s.z) > s.hd!),
    ),
  );
}

describe('routing paths', () => {
  it('four stops in a simple network make three lines from doorstep to doorway, round the sheds', () => {
    for (const style of ['natural', 'grid'] as const) {
      const r = routePaths(row, row, opts({ style }));
      expect(r.failed).toBe(0);
      expect(r.lines).toHaveLength(3);
      expect(r.ends.map((e) => [...e].sort().join(''))).toEqual(
        expect.arrayContaining(['ab', 'bc', 'cd']),
      );
      expect(avoids(r.lines, row)).toBe(true);
      // Door tails run just inside each door; no end fades.
      for (const [n, l] of r.lines.entries()) {
        const [a, b] = r.ends[n].map((id) => row.find((s) => s.id === id)!);
        expect(l[0]).toEqual(a.doorIn);
        expect(l[l.length - 1]).toEqual(b.doorIn);
        expect(r.soft[n]).toEqual([false, false]);
      }
      if (style === 'grid') {
        for (const l of r.lines)
          for (let i = 2; i < l.length - 1; i++) {
            const [p, q] = [l[i - 1], l[i]];
            expect(Math.abs(p[0] - q[0]) < 1e-9 || Math.abs(p[1] - q[1]) < 1e-9).toBe(true);
          }
      }
    }
  });

  it('a link taken out stays out when things move, and the rest still link up', () => {
    const cut: [string, string][] = [['c', 'b']];
    const r = routePaths(row, row, opts({ cut }));
    expect(r.lines).toHaveLength(2);
    expect(r.ends.some((e) => e.includes('b') && e.includes('c'))).toBe(false);
    const moved = [row[0], row[1], shed('c', 9, 6), row[3]];
    const again = routePaths(moved, moved, opts({ cut }));
    expect(again.ends.some((e) => e.includes('b') && e.includes('c'))).toBe(false);
    expect(again.lines).toHaveLength(2);
  });

  it('after a move only the links touching what moved route again, and they keep clear of it', () => {
    const first = routePaths(row, row, opts());
    const lineOf = (r: Routed, a: string, b: string): Line =>
      r.lines[r.ends.findIndex((e) => e.includes(a) && e.includes(b))];
    // d moves 4 m east: the a–b and b–c lines stand as they were, c–d reaches d's new door
    const d2 = shed('d', 24, 0);
    const moved = [row[0], row[1], row[2], d2];
    const reuse = { last: first, ids: new Set(['d']), feet: [row[3], d2] };
    const again = routePaths(moved, moved, opts({ reuse }));
    expect(lineOf(again, 'a', 'b')).toBe(lineOf(first, 'a', 'b'));
    expect(lineOf(again, 'b', 'c')).toBe(lineOf(first, 'b', 'c'));
    expect(lineOf(again, 'c', 'd').at(-1)).toEqual(d2.doorIn);
    // a crate set down across the a–b line: that line goes round it, b–c stays
    const crate: Stop = { id: 'x', x: -13.5, z: -2.6, r: 1.2, rot: 0 };
    const crated = routePaths(moved, [...moved, crate], {
      ...opts(),
      reuse: { last: again, ids: new Set(['x']), feet: [crate] },
    });
    expect(lineOf(crated, 'a', 'b')).not.toBe(lineOf(again, 'a', 'b'));
    expect(avoids([lineOf(crated, 'a', 'b')], [{ ...crate, hw: 1.2, hd: 1.2 }])).toBe(true);
    expect(lineOf(crated, 'b', 'c')).toBe(lineOf(again, 'b', 'c'));
  });

  it('a stop without a door ends softly at its footprint', () => {
    const tank: Stop = { id: 't', x: 10, z: 10, r: 1, rot: 0 };
    const r = routePaths([row[1], tank], [row[1], tank], opts());
    expect(r.lines).toHaveLength(1);
    const end = r.lines[0][r.lines[0].length - 1];
    expect(Math.hypot(end[0] - 10, end[1] - 10)).toBeCloseTo(1.1, 2);
    expect(r.soft[0]).toEqual([false, true]);
  });

  it('plentiful: four buildings round a square make the ring and the spokes to the hub', () => {
    const square = [shed('a', -12, -12), shed('b', 12, -12), shed('c', 12, 12), shed('d', -12, 12)];
    const r = routePaths(square, square, opts({ net: 'plentiful' }));
    expect(r.failed).toBe(0);
    expect(r.lines).toHaveLength(8);
    expect(r.ends.filter((e) => e[1] === '#hub')).toHaveLength(4);
  });

  it('a thing walled in by others cannot be reached and counts as failed', () => {
    const inner: Stop = { id: 'in', x: 0, z: 0, r: 0.5, rot: 0 };
    const wall: Stop[] = [
      { id: 'w1', x: 0, z: 4, r: 0, hw: 6, hd: 1, rot: 0 },
      { id: 'w2', x: 0, z: -4, r: 0, hw: 6, hd: 1, rot: 0 },
      { id: 'w3', x: 4, z: 0, r: 0, hw: 1, hd: 6, rot: 0 },
      { id: 'w4', x: -4, z: 0, r: 0, hw: 1, hd: 6, rot: 0 },
    ];
    const r = routePaths([inner, row[3]], [inner, row[3], ...wall], opts());
    expect(r.failed).toBe(1);
    expect(r.lines).toEqual([]);
  });
});

describe('route steps', () => {
  it('the spanning tree links each point to its nearest, shortest pairs first', () => {
    const pts: Pt[] = [
      [0, 0],
      [10, 0],
      [11, 0],
      [30, 0],
    ];
    expect(spanningPairs(pts)).toEqual([
      [1, 2],
      [0, 1],
      [2, 3],
    ]);
    expect(spanningPairs([[0, 0]])).toEqual([]);
  });

  it('grid cleaning turns a staircase over open ground into one L', () => {
    const g = new Grid(bounds, 0.5);
    const stairs: Pt[] = [[0, 0]];
    for (let i = 1; i <= 6; i++) stairs.push([i, i - 1], [i, i]);
    const l = cleanGrid(g, stairs);
    expect(l).toHaveLength(3);
    expect(l[0]).toEqual([0, 0]);
    expect(l[2]).toEqual([6, 6]);
  });
});
