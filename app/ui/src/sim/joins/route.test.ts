import { describe, expect, it } from 'vitest';
import { CLEAR_M, groundRoute, idHash, segPolyDist, wavyPath } from './route';
import type { XZ } from './geometry';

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
