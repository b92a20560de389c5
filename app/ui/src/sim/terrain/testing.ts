// Generated ground for tests and benchmarks: Terrarium tiles drawn from a height function of
// latitude and longitude, as pixels or as PNG files, a grid from a function of world x, z, and
// open flat ground for the cover scatter.
import { PNG } from 'pngjs';
import { M_PER_DEG_NORTH, mPerDegEast } from '../geo/metres';
import type { CoverContext } from './cover';
import { heightGrid, type HeightGrid } from './grid';
import { decodeTerrarium, TILE_PX, type DecodedImage, type TileReader } from './tiles';

export type PlaceHeight = (lat: number, lon: number) => number;

/** The Terrarium colour of a height (to 1/256 m). */
export function encodeTerrarium(h: number): [number, number, number] {
  const v = Math.round((h + 32768) * 256);
  return [Math.floor(v / 65536) & 255, Math.floor(v / 256) & 255, v & 255];
}

/** The latitude and longitude of a global pixel centre at a zoom. */
export function pixelPlace(gx: number, gy: number, zoom: number): { lat: number; lon: number } {
  const world = TILE_PX * 2 ** zoom;
  const lon = ((gx + 0.5) / world) * 360 - 180;
  const lat = (Math.atan(Math.sinh(Math.PI * (1 - (2 * (gy + 0.5)) / world))) * 180) / Math.PI;
  return { lat, lon };
}

/** One tile's RGBA pixels drawn from a height function. */
export function tileImage(z: number, x: number, y: number, height: PlaceHeight): DecodedImage {
  const data = new Uint8Array(TILE_PX * TILE_PX * 4);
  for (let r = 0; r < TILE_PX; r++)
    for (let c = 0; c < TILE_PX; c++) {
      const p = pixelPlace(x * TILE_PX + c, y * TILE_PX + r, z);
      const [R, G, B] = encodeTerrarium(height(p.lat, p.lon));
      const k = (r * TILE_PX + c) * 4;
      data[k] = R;
      data[k + 1] = G;
      data[k + 2] = B;
      data[k + 3] = 255;
    }
  return { width: TILE_PX, height: TILE_PX, data };
}

/** A tile as PNG bytes. */
export function tilePng(z: number, x: number, y: number, height: PlaceHeight): Buffer {
  const img = tileImage(z, x, y, height);
  const png = new PNG({ width: TILE_PX, height: TILE_PX });
  png.data = Buffer.from(img.data);
  return PNG.sync.write(png);
}

/** Decodes PNG bytes with pngjs (the Node stand-in for the page's canvas). */
export function decodePng(bytes: ArrayBuffer): Promise<DecodedImage> {
  const png = PNG.sync.read(Buffer.from(bytes));
  return Promise.resolve({ width: png.width, height: png.height, data: png.data });
}

/** A tile reader over a height function (each tile drawn once), counting the tiles asked. */
export function fixtureTiles(
  height: PlaceHeight,
  missing: (z: number, x: number, y: number) => boolean = () => false,
): TileReader & { asked: number } {
  const made = new Map<string, Float32Array>();
  const reader = ((z: number, x: number, y: number) => {
    reader.asked++;
    if (missing(z, x, y)) return Promise.resolve(null);
    const key = `${z}/${x}/${y}`;
    let tile = made.get(key);
    if (!tile) {
      tile = decodeTerrarium(tileImage(z, x, y, height));
      made.set(key, tile);
    }
    return Promise.resolve(tile);
  }) as TileReader & { asked: number };
  reader.asked = 0;
  return reader;
}

/** A grid of `n` a side every `d` metres from a function of world (x, z). */
export function gridOf(n: number, d: number, f: (x: number, z: number) => number): HeightGrid {
  const half = ((n - 1) * d) / 2;
  const h = new Float32Array(n * n);
  for (let i = 0; i < n; i++)
    for (let j = 0; j < n; j++) h[i * n + j] = f(-half + j * d, -half + i * d);
  return heightGrid(n, d, h);
}

/** A hill: `base` metres plus a bump of `top` metres and σ of `sigma` m around a place. */
export function hill(
  lat0: number,
  lon0: number,
  base: number,
  top: number,
  sigma: number,
): PlaceHeight {
  const mx = mPerDegEast(lat0);
  return (lat, lon) => {
    const dx = (lon - lon0) * mx;
    const dz = (lat - lat0) * M_PER_DEG_NORTH;
    return base + top * Math.exp(-(dx * dx + dz * dz) / (2 * sigma * sigma));
  };
}

/** Flat ground at zero above the sea, mown nowhere and blocked nowhere. */
export const FLAT_COVER: CoverContext = {
  heightAt: () => 0,
  slope: () => 0,
  sea: -1e9,
  mow: () => 1,
  blocked: () => false,
};
