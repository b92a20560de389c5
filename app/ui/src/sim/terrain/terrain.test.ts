import { describe, expect, it, vi } from 'vitest';
import { Ray, Vector3 } from 'three';
import { SourceFetch } from '../geo/sources';
import { fillHoles, heightGrid, smoothGrid } from './grid';
import { decodeLidar, lidarQuery, loadLidarGrid } from './lidar';
import { findOpenSpot, loadTerrain, type TerrainSources } from './load';
import { Terrain, lotFallOf } from './terrain';
import {
  decodeTerrarium,
  mercatorX,
  NO_TILES,
  sampleTiles,
  terrariumHeight,
  terrariumTiles,
} from './tiles';
import { decodePng, fixtureTiles, gridOf, hill, tilePng } from './testing';

const LAT = 36.1;
const LON = -83.9;
const HILL = hill(LAT, LON, 300, 60, 900);
const noLidar = { lidar: async () => null };

describe('elevation tiles', () => {
  it.each([
    [128, 0, 0, 0],
    [128, 1, 128, 1.5],
    [129, 44, 0, 300],
    [0, 0, 0, -32768],
  ])('Terrarium (%d, %d, %d) → %d m', (r, g, b, m) => {
    expect(terrariumHeight(r, g, b)).toBe(m);
    const px = new Uint8Array(256 * 256 * 4);
    px.set([r, g, b, 255]);
    expect(decodeTerrarium({ width: 256, height: 256, data: px })[0]).toBe(m);
  });

  it('builds the three rings at their sizes, level with the lot', async () => {
    const tiles = fixtureTiles(HILL);
    const t = await loadTerrain(LAT, LON, 20, { tiles, ...noLidar });
    expect([t.near.n, t.mid.n, t.far.n]).toEqual([161, 326, 251]);
    expect(t.source).toBe('tiles');
    expect(t.elev0).toBeGreaterThan(355);
    expect(Math.abs(t.heightAt(0, 0))).toBeLessThan(0.5);
    // The hill falls away from the lot on every side, ring after ring.
    expect(t.natural(2000, 0)).toBeLessThan(t.natural(150, 0));
    expect(t.natural(0, -20000)).toBeCloseTo(300 - t.elev0, 0);
  });

  it('fails with "terrain tiles unavailable" when no tile answers', async () => {
    const tiles = fixtureTiles(HILL, () => true);
    await expect(loadTerrain(LAT, LON, 20, { tiles, ...noLidar })).rejects.toThrow(NO_TILES);
  });

  it('fills the samples of a missing tile from their neighbours', async () => {
    // A lot on a tile edge at zoom 15 whose eastern tile is missing: the near ring still has
    // heights everywhere, the east taken from the west.
    const edge = Math.round(mercatorX(LON, 15) / 256);
    const lon = (edge / 2 ** 15) * 360 - 180;
    const tiles = fixtureTiles(HILL, (z, x) => z === 15 && x === edge);
    const t = await loadTerrain(LAT, lon, 20, { tiles, ...noLidar });
    expect(t.near.h.every(Number.isFinite)).toBe(true);
    expect(t.near.at(-150, 0)).toBeCloseTo(t.near.at(-2, 0), 0);
  });

  it('reads PNG tiles through the elevation source, wrapping x round the world', async () => {
    const flat = () => 42;
    const fetch = vi.fn(async (url: string) => {
      const m = /terrarium\/(\d+)\/(\d+)\/(\d+)\.png$/.exec(url);
      if (!m) return { ok: false, status: 404 } as Response;
      const png = tilePng(+m[1], +m[2], +m[3], flat);
      return new Response(new Uint8Array(png), { status: 200 });
    });
    const sources = new SourceFetch(
      { elevationTiles: ['https://tiles.test'] },
      { fetch: fetch as unknown as typeof globalThis.fetch, log: vi.fn() },
    );
    const read = terrariumTiles(sources, decodePng);
    const tile = await read(3, 7, 2);
    expect(tile?.[500]).toBe(42);
    expect(fetch.mock.calls[0][0]).toBe(
      'https://tiles.test/elevation-tiles-prod/terrarium/3/7/2.png',
    );
    // Near the date line the grid reaches over it: tile x 0 is asked for the far side.
    const g = await sampleTiles(10, 179.999, 500, 50, 9, read);
    expect(g.h.every((v) => v === 42)).toBe(true);
    expect(fetch.mock.calls.some(([u]) => /terrarium\/9\/0\//.test(u))).toBe(true);
  });
});

describe('the ground as a surface', () => {
  it('meets every ray cast down on 16 bearings out to 29 km', async () => {
    const t = await loadTerrain(LAT, LON, 20, { tiles: fixtureTiles(HILL), ...noLidar });
    for (let k = 0; k < 16; k++) {
      const a = (k * Math.PI) / 8;
      for (const r of [0, 50, 400, 3000, 12000, 29000]) {
        const o = new Vector3(r * Math.cos(a), 800, r * Math.sin(a));
        const hit = t.raycast(new Ray(o, new Vector3(0, -1, 0)));
        expect(hit, `bearing ${k}, ${r} m`).not.toBeNull();
        expect(hit!.y).toBeCloseTo(t.heightAt(o.x, o.z), 3);
      }
    }
    // From below the ground, nothing.
    expect(t.raycast(new Ray(new Vector3(0, -50, 0), new Vector3(0, 1, 0)))).toBeNull();
  });

  it('levels pads and blends their skirts; far from every pad the natural ground stands', () => {
    const plane = gridOf(201, 2, (x) => 100 + 0.1 * x);
    const t = new Terrain(
      LAT,
      LON,
      plane,
      gridOf(41, 400, () => 100),
      gridOf(11, 6000, () => 100),
      100,
      'tiles',
    );
    t.pads = [{ x: 0, z: 0, hw: 2, hd: 1, rot: Math.PI / 2, y: 5, skirt: 2 }];
    // Turned a quarter, the pad's long side runs along z.
    expect(t.heightAt(0, 1.9)).toBe(5);
    expect(t.heightAt(1.5, 0)).not.toBe(5);
    expect(t.heightAt(1.5, 0)).toBeGreaterThan(t.natural(1.5, 0));
    // Outside every skirt: the natural height, not 0 / 0.
    expect(t.heightAt(50, 0)).toBeCloseTo(5, 4);
    expect(t.restY(10, 0, 2, 1, 0)).toBeCloseTo(1, 4);
    expect(t.slope(10, 0)).toBeCloseTo(0.1, 4);
  });

  it.each([
    // [height function, half, pct, toward, why]
    [(x: number) => -0.03 * x, 50, 3, 'west', 'rising 3 % toward the east falls west'],
    [(_x: number, z: number) => 0.05 * z, 30, 5, 'south', 'rising north falls south'],
    [(x: number, z: number) => 0.02 * x + 0.02 * z, 40, 2.83, 'south-east', 'a diagonal fall'],
  ])('lot fall %#: %s', (f, half, pct, toward) => {
    const fall = lotFallOf(f, half);
    expect(fall.pct).toBeCloseTo(pct, 2);
    expect(fall.toward).toBe(toward);
  });

  it('drops the larger corner-to-corner difference', () => {
    expect(lotFallOf((x) => -0.03 * x, 50).drop).toBeCloseTo(3, 6);
  });
});

describe('grids', () => {
  it('fills holes from their known neighbours, and refuses a grid with none', () => {
    const h = new Float32Array([1, NaN, 3, NaN, NaN, NaN, 7, NaN, 9]);
    expect(fillHoles(h, 3)).toBe(true);
    expect(h[1]).toBe(2);
    expect(h[4]).toBeCloseTo(5, 6);
    expect(fillHoles(new Float32Array([NaN, NaN, NaN, NaN]), 2)).toBe(false);
  });

  it('smooths with the centre counted twice and only neighbours inside the grid', () => {
    const g = heightGrid(3, 1, new Float32Array([0, 0, 0, 0, 10, 0, 0, 0, 0]));
    const s = smoothGrid(g, 1);
    expect(s.h[4]).toBeCloseTo(20 / 10, 6);
    // A corner has three neighbours and itself twice: (0 + 0 + 10 + 0 × 2) / 5.
    expect(s.h[0]).toBeCloseTo(2, 6);
    expect(g.h[4]).toBe(10);
  });
});

describe('lidar elevation', () => {
  it('asks a lot of half 150 for 2 m cells over a 270 m ring, half a cell beyond the grid', () => {
    const { n, query } = lidarQuery(LAT, LON, 270, 2);
    expect(n).toBe(271);
    expect(query.size).toBe('271,271');
    expect(query.bboxSR).toBe('4326');
    expect(query.imageSR).toBe('4326');
    expect(query.pixelType).toBe('F32');
    expect(query.f).toBe('image');
    const [w, s, e, nn] = query.bbox.split(',');
    expect(nn.split('.')[1]).toHaveLength(7);
    expect((+nn - LAT) * 110574).toBeCloseTo(271, 1);
    expect(((+e - +w) / 2).toFixed(7)).toBe(
      (271 / (111320 * Math.cos((LAT * Math.PI) / 180))).toFixed(7),
    );
    expect(+s).toBeLessThan(LAT);
  });

  /** An F32 body north-up, west-left, of heights from world (x, z). */
  function lidarBody(n: number, d: number, f: (x: number, z: number) => number, nanShare = 0) {
    const half = ((n - 1) * d) / 2;
    const buf = new ArrayBuffer(n * n * 4);
    const view = new DataView(buf);
    let k = 0;
    for (let r = 0; r < n; r++)
      for (let c = 0; c < n; c++, k++) {
        const x = half - c * d; // west on the left: x falls across the row
        const z = half - r * d;
        const bad = k % Math.round(1 / (nanShare || 1)) === 0 && nanShare > 0;
        view.setFloat32(k * 4, bad ? -3.4e38 : f(x, z), true);
      }
    return buf;
  }

  it('reads rows and columns reversed, and refuses text, short and holey answers', () => {
    const f = (x: number, z: number) => 200 + x + 0.5 * z;
    const g = decodeLidar(lidarBody(21, 2, f), 'image/bsq', 21, 2)!;
    expect(g.at(10, -4)).toBeCloseTo(f(10, -4), 4);
    expect(g.at(-20, 20)).toBeCloseTo(f(-20, 20), 4);
    expect(decodeLidar(lidarBody(21, 2, f), 'application/json', 21, 2)).toBeNull();
    expect(decodeLidar(lidarBody(21, 2, f), 'text/html; charset=utf-8', 21, 2)).toBeNull();
    expect(decodeLidar(lidarBody(21, 2, f).slice(0, 100), 'image/bsq', 21, 2)).toBeNull();
    expect(decodeLidar(lidarBody(21, 2, f, 0.05), 'image/bsq', 21, 2)).toBeNull();
    expect(decodeLidar(lidarBody(21, 2, f, 0.03), 'image/bsq', 21, 2)).not.toBeNull();
  });

  it.each([
    ['a full answer', 'image/bsq', 0, false, '3dep'],
    ['5 % no-data', 'image/bsq', 0.05, false, 'tiles'],
    ['a JSON answer', 'application/json', 0, false, 'tiles'],
    ['a short body', 'image/bsq', 0, true, 'tiles'],
  ])('%s → source %s', async (_why, type, nan, short, source) => {
    const fetch = vi.fn(async (url: string) => {
      const q = new URL(url).searchParams;
      const n = Number(q.get('size')!.split(',')[0]);
      const body = lidarBody(n, 1, () => 310, nan);
      return new Response(short ? body.slice(0, 64) : body, {
        status: 200,
        headers: { 'content-type': type },
      });
    });
    const sources = new SourceFetch(
      { elevationImage: ['https://lidar.test'] },
      { fetch: fetch as unknown as typeof globalThis.fetch, log: vi.fn() },
    );
    const src: TerrainSources = {
      tiles: fixtureTiles(HILL),
      lidar: (lat, lon, r, d) => loadLidarGrid(sources, lat, lon, r, d),
    };
    const t = await loadTerrain(LAT, LON, 20, src);
    expect(t.source).toBe(source);
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(new URL(fetch.mock.calls[0][0]).searchParams.get('size')).toBe('321,321');
  });

  it('asks nothing outside the US boxes', async () => {
    const fetch = vi.fn();
    const sources = new SourceFetch(
      { elevationImage: ['https://lidar.test'] },
      { fetch, log: vi.fn() },
    );
    expect(await loadLidarGrid(sources, 48.85, 2.35, 160, 1)).toBeNull();
    expect(await loadLidarGrid(sources, 30, -10, 160, 1)).toBeNull();
    expect(fetch).not.toHaveBeenCalled();
  });
});

describe('open spot near a county centre', () => {
  it.each([
    ['a lake everywhere (flat)', () => 180, true],
    ['everything at or below 1 m', (lat: number) => 1 - 2 * Math.abs(lat - LAT), true],
    ['a gentle hill', HILL, false],
  ])('%s: centre %s', async (_why, f, centre) => {
    const spot = await findOpenSpot(LAT, LON, fixtureTiles(f));
    if (centre) expect(spot).toEqual({ lat: LAT, lon: LON, slope: 0 });
    else {
      expect(spot.lat).not.toBe(LAT);
      // The hill is steepest (about 4 %) at σ; the best grade sits near 2.5 %.
      expect(spot.slope).toBeGreaterThan(0.015);
      expect(spot.slope).toBeLessThan(0.035);
    }
  });
});
