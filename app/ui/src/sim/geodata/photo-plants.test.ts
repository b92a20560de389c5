import { describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import type { DecodedImage } from '../terrain/tiles';
import {
  chamfer,
  otsuSplit,
  PHOTO_PLANTS_FAILED,
  photoConifer,
  photoPixels,
  photoPlantsLoader,
  photoPlantsOf,
} from './photo-plants';

/** Pixels a side and metres a pixel of the drawn pair: ±60 m at 0.6 m. */
const N = 200;
const HALF = 60;
const CELL = (2 * HALF) / N;

interface Disc {
  /** World centre (m): +x west, +z north. */
  x: number;
  z: number;
  r: number;
  needles: boolean;
}

const DISCS: Disc[] = [
  { x: 40, z: 40, r: 2.9, needles: false },
  { x: 20, z: 40, r: 3.5, needles: true },
  { x: 0, z: 40, r: 4.1, needles: false },
  { x: -20, z: 40, r: 4.7, needles: true },
  { x: 40, z: 15, r: 3.2, needles: false },
  { x: 20, z: 15, r: 3.8, needles: false },
  { x: 0, z: 15, r: 4.4, needles: true },
  { x: -20, z: 15, r: 5.3, needles: false },
];
/** A grey square of pavement (world box) and a strip of bare soil along the south edge. */
const PAVED = { x0: -45, x1: -15, z0: -45, z1: -15 };
const SOIL_Z = -48;

type Px = [number, number, number, number];
/** Natural colour and infrared at a world point: lawn, dark crowns, grey pavement, bare soil. */
function ground(x: number, z: number): Px {
  for (const d of DISCS)
    if (Math.hypot(x - d.x, z - d.z) <= d.r) return [40, 80, 40, d.needles ? 185 : 215];
  if (x >= PAVED.x0 && x <= PAVED.x1 && z >= PAVED.z0 && z <= PAVED.z1) return [130, 130, 130, 130];
  if (z < SOIL_Z) return [170, 150, 120, 160];
  return [90, 130, 70, 200];
}

/** The pair as the two pictures: row 0 north, column 0 east, pixel centres sampled. */
function pair(at = ground): [DecodedImage, DecodedImage] {
  const rgb = new Uint8ClampedArray(N * N * 4);
  const ir = new Uint8ClampedArray(N * N * 4);
  for (let row = 0; row < N; row++)
    for (let col = 0; col < N; col++) {
      const [r, g, b, nir] = at(HALF - (col + 0.5) * CELL, HALF - (row + 0.5) * CELL);
      const k = (row * N + col) * 4;
      rgb.set([r, g, b, 255], k);
      ir.set([nir, r, g, 255], k);
    }
  return [
    { width: N, height: N, data: rgb },
    { width: N, height: N, data: ir },
  ];
}

describe('plants from the aerial photo', () => {
  it('finds one plant per crown, as wide as drawn; the darker infrared ones are needles; grey is paved', () => {
    const [rgb, ir] = pair();
    const got = photoPlantsOf(rgb, ir, HALF)!;
    expect(got.list).toHaveLength(DISCS.length);
    for (const d of DISCS) {
      const p = got.list.find((q) => Math.hypot(q.x - d.x, q.z - d.z) < 1.5);
      expect(p, `disc at ${d.x},${d.z}`).toBeDefined();
      expect(Math.abs(p!.r - d.r) / d.r, `radius of ${d.r} m read ${p!.r}`).toBeLessThan(0.1);
      expect(p!.shrub).toBe(false);
      expect(p!.conifer).toBe(d.needles);
    }
    const pavedAt = (x: number, z: number) =>
      got.paved.data[Math.floor((HALF - z) / CELL) * got.paved.n + Math.floor((HALF - x) / CELL)];
    expect(pavedAt(-30, -30)).toBe(252);
    for (const [x, z] of [
      [30, -30],
      [0, 40],
      [-30, -55],
    ])
      expect(pavedAt(x, z), `${x},${z}`).toBe(0);
    expect(got.share).toBeGreaterThan(0.02);
    expect(got.share).toBeLessThan(0.06);
  });

  it('leaves needles unmarked when the crowns do not fall into two infrared classes, and answers nothing for a mostly blank photo', () => {
    const alike: typeof ground = (x, z) => {
      const p = ground(x, z);
      return p[0] === 40 ? [40, 80, 40, 200] : p;
    };
    const [rgb, ir] = pair(alike);
    const got = photoPlantsOf(rgb, ir, HALF)!;
    expect(got.list).toHaveLength(DISCS.length);
    expect(got.list.every((p) => p.conifer === undefined)).toBe(true);
    const blank = pair((x) => (x > -12 ? [0, 0, 0, 0] : ground(x, 0)));
    expect(photoPlantsOf(blank[0], blank[1], HALF)).toBeNull();
  });

  it('splits two groups by Otsu and measures chamfer depth from the edge', () => {
    expect(otsuSplit([1, 1, 2, 2, 8, 9, 9], 10, 0, 10)).toBeGreaterThan(2);
    expect(otsuSplit([1, 1, 2, 2, 8, 9, 9], 10, 0, 10)).toBeLessThanOrEqual(8);
    // A 5 × 5 square inside 7 × 7: edge pixels 1, the middle 3.
    const mask = new Uint8Array(49).map((_, k) =>
      k % 7 > 0 && k % 7 < 6 && k > 6 && k < 42 ? 1 : 0,
    );
    const d = chamfer(mask, 7);
    expect([d[8], d[16], d[24], d[0]]).toEqual([1, 2, 3, 0]);
  });

  it('takes the needle flag of the nearest flagged tree within reach', () => {
    const plants = {
      list: [
        { x: 0, z: 0, r: 3, conifer: true },
        { x: 2, z: 0, r: 3, conifer: false },
        { x: 1, z: 0, r: 1, shrub: true, conifer: true },
        { x: 9, z: 0, r: 3 },
      ],
    };
    expect(photoConifer(plants, { x: 1.8, z: 0, r: 2 })).toBe(false);
    expect(photoConifer(plants, { x: -1, z: 0, r: 2 })).toBe(true);
    expect(photoConifer(plants, { x: 9, z: 0, r: 2 })).toBeUndefined();
    expect(photoConifer(plants, { x: 6.5, z: 0, r: 5 })).toBe(false);
    expect(photoConifer(null, { x: 0, z: 0, r: 5 })).toBeUndefined();
  });

  it('asks both pictures once per place, the second with the infrared bands; a failure is logged and asked again', async () => {
    const [rgb, ir] = pair();
    // The answer's length tells the pictures apart: 2 bytes for the infrared one.
    const fetch = vi.fn(
      async (url: string | URL | Request) =>
        new Response(new ArrayBuffer(new URL(String(url)).searchParams.has('bandIds') ? 2 : 1)),
    );
    const log = vi.fn();
    let fail = true;
    const load = photoPlantsLoader({
      sources: new SourceFetch({ aerialImage: ['https://img.test'] }, { fetch, log }),
      decode: async (bytes) => {
        if (fail) throw new Error('broken picture');
        return bytes.byteLength === 2 ? ir : rgb;
      },
      log,
    });
    expect(await load(35.7, -83.5, HALF)).toBeNull();
    expect(log).toHaveBeenCalledWith(PHOTO_PLANTS_FAILED, expect.anything());
    fail = false;
    fetch.mockClear();
    const [a, b] = await Promise.all([load(35.7, -83.5, HALF), load(35.7, -83.5, HALF)]);
    expect(a).toBe(b);
    expect(a!.list).toHaveLength(DISCS.length);
    expect(fetch).toHaveBeenCalledTimes(2);
    const urls = fetch.mock.calls.map((c) => new URL(String(c[0])));
    expect(urls.map((u) => u.searchParams.get('bandIds')).sort()).toEqual(['3,0,1', null]);
    expect(urls[0].searchParams.get('size')).toBe(`${N},${N}`);
    expect([photoPixels(305), photoPixels(900)]).toEqual([1017, 1400]);
    expect(await load(51.5, 0, HALF)).toBeNull();
    expect(fetch).toHaveBeenCalledTimes(2);
  });
});
