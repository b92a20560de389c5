import { describe, expect, it } from 'vitest';
import { CLEAR_M, groundRoute, idHash, segPolyDist, wavyPath } from './route';
import type { XZ } from './geometry';
import { jumpSearch } from './grid-search';
import { plainSearch } from './testing';
import { seededRandom } from '../models/palette';

const box = (x0: number, z0: number, x1: number, z1: number): XZ[] => [
  { x: x0, z: z0 },
  { x: x1, z: z0 },
  { x: x1, z: z1 },
  { x: x0, z: z1 },
];

describe('ground routes', () => {
  const shed = box(-1, -1.5, 1, 1.5);
  const a = { x: -5, z: 0 };
  const b = { x: 5, z: 0 };

  it('goes round a shed between the ends, 0.3 m clear of it all the way', () => {
    const r = groundRoute(a, b, [shed], 30);
    expect(r.via).toBe('grid');
    expect(r.points[0]).toEqual(a);
    expect(r.points.at(-1)).toEqual(b);
    for (let i = 0; i + 1 < r.points.length; i++)
      expect(segPolyDist(r.points[i], r.points[i + 1], shed)).toBeGreaterThanOrEqual(
        CLEAR_M - 1e-9,
      );
    // straightened: a handful of corners, not a staircase of cells
    expect(r.points.length).toBeLessThanOrEqual(5);
  });

  it('runs straight when the way is clear, when the search area is sealed, or past the cell limit', () => {
    expect(groundRoute(a, { x: -5, z: 6 }, [shed], 30).via).toBe('straight');
    // a wall across the whole search area: no way round
    const wall = box(-0.2, -40, 0.2, 40);
    const sealed = groundRoute(a, b, [wall], 30);
    expect(sealed).toEqual({ points: [a, b], via: 'no-path' });
    const far = groundRoute({ x: -200, z: -200 }, { x: 200, z: 200 }, [box(-1, -1, 1, 1)], 300);
    expect(far.via).toBe('too-big');
  });

  it('the wavy fallback keeps its ends and its seed', () => {
    expect(idHash('hose:a>b')).toBe(idHash('hose:a>b'));
    expect(idHash('')).toBe(7);
    const pts = wavyPath(a, b, 'hose:a>b', false);
    expect(pts[0]).toEqual(a);
    expect(pts.at(-1)).toEqual(b);
    expect(pts.length).toBeGreaterThanOrEqual(5);
    expect(Math.max(...pts.map((p) => Math.abs(p.z)))).toBeLessThanOrEqual(0.22 + 1e-9);
  });
});

/** The length of a cell path: 1 a step across or along, √2 a diagonal one. */
function pathLength(path: readonly number[], nx: number): number {
  let len = 0;
  for (let p = 1; p < path.length; p++) {
    const di = Math.abs((path[p] % nx) - (path[p - 1] % nx));
    const dj = Math.abs(Math.floor(path[p] / nx) - Math.floor(path[p - 1] / nx));
    len += di + dj === 2 ? Math.SQRT2 : 1;
  }
  return len;
}

/** Every step is to a touching open cell, a diagonal one only between two open sides. */
function walkable(path: readonly number[], nx: number, blocked: Uint8Array): boolean {
  return path.every((k, p) => {
    if (blocked[k]) return false;
    if (p === 0) return true;
    const [i, j, pi, pj] = [
      k % nx,
      Math.floor(k / nx),
      path[p - 1] % nx,
      Math.floor(path[p - 1] / nx),
    ];
    if (Math.max(Math.abs(i - pi), Math.abs(j - pj)) !== 1) return false;
    return i === pi || j === pj || (!blocked[pj * nx + i] && !blocked[j * nx + pi]);
  });
}

/** A grid from rows of '.' (open) and '#' (blocked). */
function drawn(rows: string[]): { nx: number; nz: number; blocked: Uint8Array } {
  const nx = rows[0].length;
  const blocked = new Uint8Array(nx * rows.length);
  rows.forEach((r, j) => [...r].forEach((c, i) => (blocked[j * nx + i] = c === '#' ? 1 : 0)));
  return { nx, nz: rows.length, blocked };
}

/** A seeded grid with this share of cells blocked. */
function scattered(nx: number, nz: number, share: number, seed: number) {
  const rand = seededRandom(seed);
  const blocked = new Uint8Array(nx * nz);
  for (let k = 0; k < blocked.length; k++) blocked[k] = rand() < share ? 1 : 0;
  return { nx, nz, blocked };
}

describe('the jump-point route search', () => {
  const tricky: [string, ReturnType<typeof drawn>, number, number][] = [
    // two blocks touching at a corner: no slipping between them
    ['a closed diagonal', drawn(['....', '.#..', '..#.', '....']), 2 * 4 + 1, 1 * 4 + 2],
    ['a wall with a gap at its end', drawn(['.....', '####.', '.....']), 0, 2 * 5],
    [
      'a U to climb out of',
      drawn(['.......', '.#...#.', '.#...#.', '.#####.', '.......']),
      1 * 7 + 3,
      4 * 7 + 3,
    ],
    [
      'a staircase of blocks',
      drawn(['..#...', '...#..', '#...#.', '.#...#', '..#...']),
      0,
      4 * 6 + 5,
    ],
    ['no way through', drawn(['..#..', '..#..', '..#..']), 0, 4],
    ['the start is the goal', drawn(['...', '...']), 4, 4],
  ];
  it.each(tricky)('%s: as short as plain A*', (_, g, start, goal) => {
    const jump = jumpSearch(g.nx, g.nz, g.blocked, start, goal);
    const plain = plainSearch(g.nx, g.nz, g.blocked, start, goal);
    expect(jump === null).toBe(plain === null);
    if (!jump || !plain) return;
    expect([jump[0], jump.at(-1)]).toEqual([start, goal]);
    expect(walkable(jump, g.nx, g.blocked)).toBe(true);
    expect(pathLength(jump, g.nx)).toBeCloseTo(pathLength(plain, g.nx), 9);
  });

  it('matches plain A* in length on 300 seeded random grids, never cutting a blocked corner', () => {
    let found = 0;
    for (let seed = 1; seed <= 300; seed++) {
      const [nx, nz] = [8 + (seed % 37), 6 + ((seed * 7) % 29)];
      const g = scattered(nx, nz, [0.1, 0.25, 0.35, 0.45][seed % 4], seed);
      const rand = seededRandom(seed * 977);
      const start = Math.floor(rand() * nx * nz);
      const goal = Math.floor(rand() * nx * nz);
      g.blocked[start] = g.blocked[goal] = 0;
      const jump = jumpSearch(nx, nz, g.blocked, start, goal);
      const plain = plainSearch(nx, nz, g.blocked, start, goal);
      expect(jump === null, `seed ${seed}`).toBe(plain === null);
      if (!jump || !plain) continue;
      found++;
      expect(walkable(jump, nx, g.blocked), `seed ${seed}`).toBe(true);
      expect(pathLength(jump, nx), `seed ${seed}`).toBeCloseTo(pathLength(plain, nx), 9);
    }
    // the grids are not so crowded that most searches fail
    expect(found).toBeGreaterThan(150);
  });
});
