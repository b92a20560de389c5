import { describe, expect, it } from 'vitest';
import { Box3, Color, Vector3 } from 'three';
import { insidePolygon } from '../../lib/polygon';
import type { CrownCaster } from './casters';
import { buildSunMap, rayHitsBox, sunCells, sunGrid } from './sunmap';
import { sunClass } from './sun';
import { solarSpotsFor } from './spots';

/** A tall evergreen 8 m south of (x, z). */
const pineSouthOf = (x: number, z: number): CrownCaster => ({
  x,
  z: z - 8,
  y0: 2,
  y1: 20,
  r: 4,
  ever: true,
  id: 'pine',
});

const site = (over: Partial<Parameters<typeof sunCells>[0]> = {}) => ({
  half: 20,
  lat: 40,
  heightAt: () => 0,
  casters: { crowns: [], prisms: [] },
  keep: () => true,
  boxes: [],
  ...over,
});

describe('the sun map', () => {
  it('uses 2 m cells, 3 m beyond 45 m half', () => {
    expect(sunGrid(20)).toEqual({ cell: 2, t: 20 });
    expect(sunGrid(71.1)).toEqual({ cell: 3, t: 47 });
  });

  it('leaves cells outside the parcel ring and under placed things empty', () => {
    const ring: [number, number][] = [
      [0, 0],
      [20, 0],
      [20, 20],
      [0, 20],
    ];
    const box = new Box3(new Vector3(-10, 0, -10), new Vector3(-4, 3, -4));
    const cells = sunCells(
      site({ keep: (x, z) => insidePolygon(ring, x, z) || x < 0, boxes: [box] }),
    );
    expect(cells.every((c) => (c.x >= 0 ? c.x <= 20 && c.z >= 0 : true))).toBe(true);
    expect(cells.some((c) => c.x > 0 && c.z < 0)).toBe(false);
    expect(cells.some((c) => c.x > -10 && c.x < -4 && c.z > -10 && c.z < -4)).toBe(false);
    expect(cells.length).toBeGreaterThan(0);
  });

  it('counts fewer hours north of a pine and colours cells by class', () => {
    const open = sunCells(site());
    const shaded = sunCells(site({ casters: { crowns: [pineSouthOf(1, 1)], prisms: [] } }));
    const at = (cells: typeof open) => cells.find((c) => c.x === 1 && c.z === 1)!.hours;
    expect(at(shaded)).toBeLessThan(at(open) - 1);
    const { mesh, best, worst } = buildSunMap(
      site({ casters: { crowns: [pineSouthOf(1, 1)], prisms: [] } }),
    );
    expect(mesh.name).toBe('sun-map');
    expect(mesh.count).toBe(400);
    expect(best).toBeCloseTo(at(open));
    expect(worst).toBeLessThanOrEqual(at(shaded));
    const c = new Color();
    const k = shaded.findIndex((s) => s.x === 1 && s.z === 1);
    mesh.getColorAt(k, c);
    expect(`#${c.getHexString()}`).toBe(sunClass(at(shaded)).color);
  });

  it('meets boxes only ahead of the ray', () => {
    const b = new Box3(new Vector3(-1, 0, -6), new Vector3(1, 4, -4));
    expect(rayHitsBox([0, 1, 0], [0, 0, -1], b)).toBe(true);
    expect(rayHitsBox([0, 1, 0], [0, 0, 1], b)).toBe(false);
    expect(rayHitsBox([0, 5, 0], [0, 0, -1], b)).toBe(false);
  });
});

describe('solar spots', () => {
  it('keeps the best spots at least 9 m apart, clear of a pine shading the west side', () => {
    const spots = solarSpotsFor({
      lat: 40,
      box: { x0: -20, x1: 20, z0: -20, z1: 20 },
      heightAt: () => 0,
      // A row of pines along the south edge of the west half (+x is west).
      casters: {
        crowns: [4, 10, 16].map((x) => pineSouthOf(x, -12)),
        prisms: [],
      },
      fits: (x, z) => Math.abs(x) <= 17 && Math.abs(z) <= 18,
    });
    expect(spots).toHaveLength(3);
    for (let i = 0; i < spots.length; i++)
      for (let j = i + 1; j < spots.length; j++)
        expect(Math.hypot(spots[i].x - spots[j].x, spots[i].z - spots[j].z)).toBeGreaterThanOrEqual(
          9,
        );
    expect(spots[0].share).toBeGreaterThanOrEqual(spots[2].share);
    expect(spots[0].share).toBeGreaterThan(0.95);
    expect(spots.every((s) => !(s.x > 0 && s.z < -10))).toBe(true);
  });
});
