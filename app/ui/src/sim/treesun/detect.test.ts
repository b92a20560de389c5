import { describe, expect, it } from 'vitest';
import { detectTrees, type CloudPoint } from './detect';

const BOX = [-20, 20, -20, 20] as const;

/** Points every 0.25 m on a cone of height h and radius r round (x, z), in a class. */
function cone(x: number, z: number, h: number, r: number, cls = 5): CloudPoint[] {
  const out: CloudPoint[] = [];
  for (let a = -r; a <= r; a += 0.25)
    for (let b = -r; b <= r; b += 0.25) {
      const d = Math.hypot(a, b);
      if (d <= r) out.push({ x: x + a, z: z + b, hag: h * (1 - d / r), cls });
    }
  return out;
}

/** Ground points under the whole box. */
const ground = (): CloudPoint[] => {
  const out: CloudPoint[] = [];
  for (let x = -20; x < 20; x += 0.5)
    for (let z = -20; z < 20; z += 0.5) out.push({ x, z, hag: 0, cls: 2 });
  return out;
};

/** The higher of two cones wherever both reach. */
function twoCones(ax: number, ah: number, bx: number, bh: number, r: number): CloudPoint[] {
  return [...cone(ax, 0, ah, r), ...cone(bx, 0, bh, r)];
}

const trees = (list: ReturnType<typeof detectTrees>) => list.filter((t) => !t.shrub);

describe('measuring trees from a cloud', () => {
  it('a 30 m top 5 m from a 28 m top with no dip between is one tree', () => {
    const found = trees(detectTrees([...ground(), ...twoCones(2.5, 30, -2.5, 28, 16)], BOX));
    expect(found).toHaveLength(1);
    expect(found[0].h).toBeGreaterThan(28);
    expect(found[0].x).toBeCloseTo(2.5, 0);
  });

  it('two tops 9 m apart with a gap are two trees', () => {
    const found = trees(detectTrees([...ground(), ...twoCones(4.5, 12, -4.5, 11, 4)], BOX));
    expect(found).toHaveLength(2);
    expect(found.map((t) => Math.round(t.x)).sort()).toEqual([-4, 5]);
  });

  it('drops crowns under 0.8 m across and ignores buildings, water, bridges and noise', () => {
    expect(trees(detectTrees([...ground(), ...cone(0, 0, 6, 0.6)], BOX))).toEqual([]);
    for (const cls of [6, 7, 9, 17, 18])
      expect(detectTrees(cone(0, 0, 12, 4, cls), BOX)).toEqual([]);
  });

  it('turns a low patch into shrubs of 0.5 to 1.8 m radius', () => {
    const bush: CloudPoint[] = [];
    for (let x = 5; x < 7; x += 0.25)
      for (let z = 5; z < 7; z += 0.25) bush.push({ x, z, hag: 1.4, cls: 3 });
    const found = detectTrees([...ground(), ...bush], BOX);
    expect(found.every((t) => t.shrub)).toBe(true);
    expect(found.length).toBeGreaterThan(0);
    for (const s of found) {
      expect(s.r).toBeGreaterThanOrEqual(0.5);
      expect(s.r).toBeLessThanOrEqual(1.8);
      expect(s.id.startsWith('b')).toBe(true);
    }
  });
});
