import { describe, expect, it } from 'vitest';
import { Box3, Color, Vector3 } from 'three';
import { insidePolygon } from '../../lib/polygon';
import type { CrownCaster } from './casters';
import { buildSunMap, rayHitsBox, sunCells, sunGrid } from './sunmap';
import { sunClass } from './sun';
import { roofFaces, solarSpotsFor } from './spots';
import { prismOf } from './casters';
import type { RoofShape } from '../geodata/roof-shape';
import { GABLE_PART } from './testing';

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

  it('scores the faces of a measured roof on the property: sloped, long enough and no porch', () => {
    // A 10 × 8 m house gabled across z (eave 3 m, ridge 5 m), a flat 2 m lean-on and a porch.
    const shape: RoofShape = {
      th: 0,
      eave: 3,
      parts: [
        GABLE_PART,
        {
          cu: 0,
          cv: 6,
          L: 10,
          W: 4,
          along: 'v',
          segs: [
            { t0: 0, t1: 2, h0: 2.6, h1: 2.6 },
            { t0: 2, t1: 4, h0: 2.6, h1: 2.2, porch: true },
          ],
        },
      ],
      n: 300,
    };
    const ring: [number, number][] = [
      [-5, -4],
      [5, -4],
      [5, 8],
      [-5, 8],
    ];
    const faces = roofFaces({ ring, shape, base: 0 });
    // South face (falling toward −z) first, then the north one; each 26.6° over 10 × 4.47 m.
    expect(faces.map((f) => [Math.round(f.az), Math.round(f.tilt * 10) / 10, f.z])).toEqual([
      [180, 26.6, -2],
      [0, 26.6, 2],
    ]);
    expect(faces[0].area).toBeCloseTo(10 * Math.hypot(4, 2), 6);
    expect(faces[0].y).toBe(4);
    expect(
      roofFaces({
        ring,
        shape: { ...shape, parts: [{ ...shape.parts[0], hip: { p: 0.5, e: 3 } }] },
        base: 0,
      })[0].area,
    ).toBeCloseTo(0.75 * 10 * Math.hypot(4, 2), 6);
    // Its own prism (here up to the ridge) is left out; a tall building 6 m south of the house shades its south face.
    const own = prismOf(ring, 6);
    const tower = prismOf(
      [
        [-8, -16],
        [8, -16],
        [8, -10],
        [-8, -10],
      ],
      14,
    );
    const spots = (prisms: ReturnType<typeof prismOf>[]) =>
      solarSpotsFor({
        lat: 40,
        box: { x0: -20, x1: 20, z0: -20, z1: 20 },
        heightAt: () => 0,
        casters: { crowns: [], prisms },
        fits: () => false,
        roofs: [{ ring: own.ring, shape, base: 0 }],
      });
    const open = spots([own]);
    expect(open.map((s) => [s.kind, s.az])).toEqual([
      ['roof', 180],
      ['roof', 0],
    ]);
    expect(open[0].share).toBeGreaterThan(0.9);
    expect(open[0].by).toBeNull();
    const shaded = spots([own, tower]).find((s) => s.az === 180)!;
    expect(shaded.share).toBeLessThan(open[0].share - 0.1);
    expect(shaded.by).toBe('building');
  });
});
