import { describe, expect, it } from 'vitest';
import type { CloudPoint } from './detect';
import { dropOutliers, fitRoof } from './fitroof';
import { roofHeightAt, type RoofShape } from '../geodata/roof-shape';
import { cleanFootprint, footprintRects, frameOf } from '../geodata/footprint';
import { L_FOOTPRINT, T_FOOTPRINT } from '../geodata/footprint-testing';
import type { XZ } from '../geodata/map-features';

const box = (x0: number, x1: number, z0: number, z1: number): XZ[] => [
  [x0, z0],
  [x1, z0],
  [x1, z1],
  [x0, z1],
];

/** Building points every 0.4 m over a ring's bounds where `h` gives a height (null: none). */
function cloud(
  x0: number,
  x1: number,
  z0: number,
  z1: number,
  h: (x: number, z: number) => number | null,
  cls = 6,
): CloudPoint[] {
  const out: CloudPoint[] = [];
  for (let x = x0 + 0.2; x < x1; x += 0.4)
    for (let z = z0 + 0.2; z < z1; z += 0.4) {
      const y = h(x, z);
      if (y !== null) out.push({ x, z, hag: y, cls });
    }
  return out;
}

/** A 12 × 8 m house (x along its length) gabled across z: eave 3 m, ridge 5 m. */
const gable = (_x: number, z: number) => 3 + 0.5 * (4 - Math.abs(z));
const hipped = (x: number, z: number) => Math.min(gable(x, z), 3 + 0.5 * (6 - Math.abs(x)));
const HOUSE = box(-6, 6, -4, 4);

/** The roof's height (above the ground) at world (x, z); th is 0 for these square-on houses. */
const heightAt = (r: RoofShape, x: number, z: number) => roofHeightAt(r, x, z);

interface Case {
  why: string;
  ring: XZ[];
  pts: CloudPoint[];
  /** Expected roof, or null. */
  expect: null | {
    parts: number;
    hip: boolean;
    porch: boolean;
    eave?: number;
    n?: number;
    /** Segments of the first part. */
    segs?: number;
    /** World points and the height the roof should have there. */
    probes: [number, number, number][];
  };
}

const CASES: Case[] = [
  {
    why: 'a gable: two slopes meeting at the ridge, no hip (it would cut the gable ends)',
    ring: HOUSE,
    pts: cloud(-6, 6, -4, 4, gable),
    expect: {
      parts: 1,
      hip: false,
      porch: false,
      eave: 3,
      probes: [
        [0, 0, 5],
        [5.5, 0, 5],
        [0, 2, 4],
        [-5, -3.5, 3.25],
      ],
    },
  },
  {
    why: 'a flat roof: one level segment, its eave its height',
    ring: box(-10, 10, -8, 8),
    pts: cloud(-10, 10, -8, 8, () => 6),
    expect: { parts: 1, hip: false, porch: false, eave: 6, probes: [[0, 0, 6]] },
  },
  {
    why: 'a hip: the ends fall too, so the hipped version fits far better',
    ring: HOUSE,
    pts: cloud(-6, 6, -4, 4, hipped),
    expect: {
      parts: 1,
      hip: true,
      porch: false,
      eave: 3,
      probes: [
        [0, 0, 5],
        [5.5, 0, 3.25],
        [-5.5, 0, 3.25],
        [0, 3, 3.5],
      ],
    },
  },
  {
    why: 'a porch: a low flat 2.5 m end at the edge, 1.2 m under the eave beside it',
    ring: box(-6, 6, -4, 6.5),
    pts: cloud(-6, 6, -4, 6.5, (x, z) => (z > 4 ? 2.8 : 1 + gable(x, z))),
    expect: {
      parts: 1,
      hip: false,
      porch: true,
      eave: 4,
      probes: [
        [0, 0, 6],
        [0, 5.5, 2.8],
      ],
    },
  },
  {
    why: 'outliers: branches 9 m over a flat roof are dropped, not counted in n',
    ring: box(-10, 10, -8, 8),
    pts: [...cloud(-10, 10, -8, 8, () => 6), ...cloud(-9, -7, -8, 8, () => 15, 5)],
    expect: {
      parts: 1,
      hip: false,
      porch: false,
      eave: 6,
      n: cloud(-10, 10, -8, 8, () => 6).length,
      probes: [
        [-8, 0, 6],
        [0, 0, 6],
      ],
    },
  },
  {
    why: 'a rise under 1.2 m going outward from the top is cleaned away: the dip and the rim past it become one segment',
    ring: box(-6, 6, -8, 8),
    pts: cloud(-6, 6, -8, 8, (_x, z) => (z > 0 ? 8 : z > -4 ? 5 : 5.9)),
    expect: { parts: 1, hip: false, porch: false, segs: 2, probes: [[0, 4, 8]] },
  },
  {
    why: 'too few points: 24 roof points in the footprint give no roof',
    ring: HOUSE,
    pts: cloud(-6, 6, -4, 4, gable).slice(0, 24),
    expect: null,
  },
  {
    why: 'ground, noise, water and points under 1.2 m are not roof: none left, no roof',
    ring: HOUSE,
    pts: [2, 7, 9, 18]
      .flatMap((cls) => cloud(-6, 6, -4, 4, gable, cls))
      .concat(cloud(-6, 6, -4, 4, () => 1)),
    expect: null,
  },
];

describe('a roof fitted to the lidar points over a footprint', () => {
  it.each(CASES)('$why', ({ ring, pts, expect: want }) => {
    const roof = fitRoof(pts, { ring });
    if (!want) {
      expect(roof).toBeNull();
      return;
    }
    expect(roof).not.toBeNull();
    const r = roof!;
    expect(r.parts).toHaveLength(want.parts);
    expect(r.parts.some((p) => p.hip)).toBe(want.hip);
    expect(r.parts.some((p) => p.segs.some((g) => g.porch))).toBe(want.porch);
    if (want.eave !== undefined) expect(r.eave).toBeCloseTo(want.eave, 0);
    if (want.segs !== undefined) expect(r.parts[0].segs).toHaveLength(want.segs);
    if (want.n !== undefined) expect(r.n).toBe(want.n);
    for (const [x, z, h] of want.probes) expect(Math.abs(heightAt(r, x, z) - h)).toBeLessThan(0.3);
  });

  it('a small bay off the gable end takes the main profile clipped to its span', () => {
    const ring: XZ[] = [
      [-6, -4],
      [6, -4],
      [6, -2],
      [8, -2],
      [8, 2],
      [6, 2],
      [6, 4],
      [-6, 4],
    ];
    const pts = cloud(-6, 8, -4, 4, (x, z) => (x > 6 && Math.abs(z) > 2 ? null : gable(x, z)));
    const r = fitRoof(pts, { ring })!;
    expect(r.parts).toHaveLength(2);
    const bay = r.parts[1];
    expect(bay.inh).toBe(true);
    expect(bay.along).toBe(r.parts[0].along);
    // The bay spans z −2..2 of the main roof's 3 → 5 → 3 m: 4 → 5 → 4 m.
    for (const [z, h] of [
      [0, 5],
      [-1.5, 4.25],
      [1.5, 4.25],
    ])
      expect(Math.abs(heightAt(r, 7, z) - h)).toBeLessThan(0.3);
  });

  it('drops only points above median + 3 × MAD + 1.2 m', () => {
    const run = (n: number, h: number): number[] => new Array<number>(n).fill(h);
    const hs = [...run(9, 5.8), ...run(3, 6), ...run(9, 6.2), 7.7, 7.9];
    // Median 6, deviation 0.2: the limit is 6 + 0.6 + 1.2 = 7.8.
    const kept = dropOutliers(hs.map((h, i) => ({ u: i, v: 0, h }))).map((p) => p.h);
    expect(kept).toHaveLength(hs.length - 1);
    expect(kept).toContain(7.7);
    expect(kept).not.toContain(7.9);
  });
});

describe('a footprint cleaned and covered by rectangles', () => {
  const RECT: XZ[] = [
    [0, 0],
    [9, 0],
    [9, 5],
    [0, 5],
  ];

  it('drops repeated and straight-on points, and takes the hull of a crossed outline', () => {
    const cleaned = cleanFootprint([
      [0, 0],
      [5, 0],
      [5.01, 0],
      [10, 0.02],
      [10, 6],
      [0, 6],
    ]);
    expect(cleaned).toHaveLength(4);
    // A bow tie crosses itself: its hull is the square round it.
    const bow = cleanFootprint([
      [0, 0],
      [4, 4],
      [4, 0],
      [0, 4],
    ]);
    expect(bow).toHaveLength(4);
    expect(Math.min(...bow.map((p) => p[0]))).toBe(0);
  });

  it('covers an L with its two arms, the big one first', () => {
    const rects = footprintRects(L_FOOTPRINT, 0);
    expect(rects).toHaveLength(2);
    expect(rects[0].L * rects[0].W).toBeCloseTo(48, 0);
    // The second arm, grown while inside, runs the full height of the L's upright.
    expect(rects[1].L).toBeCloseTo(4, 0);
    expect(rects[1].W).toBeCloseTo(10, 0);
  });

  it.each([
    ['a T', T_FOOTPRINT, 0, 2],
    ['an L turned 30°', L_FOOTPRINT, Math.PI / 6, 2],
    ['a plain rectangle', RECT, 0, 1],
  ])('covers %s within its bounds', (_, outline, th, count) => {
    const f = frameOf(th);
    const ring = outline.map(([u, v]) => f.toWorld(u, v));
    const rects = footprintRects(ring, th);
    expect(rects).toHaveLength(count);
    const [U, V] = [Math.max(...outline.map((p) => p[0])), Math.max(...outline.map((p) => p[1]))];
    for (const r of rects) {
      expect(r.cu - r.L / 2).toBeGreaterThan(-1e-6);
      expect(r.cv - r.W / 2).toBeGreaterThan(-1e-6);
      expect(r.cu + r.L / 2).toBeLessThan(U + 1e-6);
      expect(r.cv + r.W / 2).toBeLessThan(V + 1e-6);
    }
  });
});
