// Ground heights from Terrarium elevation tiles: 256 × 256 PNG pixels in Web-Mercator tile
// space, each pixel's height packed as R × 256 + G + B / 256 − 32768 metres. Tiles come through
// the outside-source fetcher (one promise per tile, a failure forgotten and read as a missing
// tile); the PNG is decoded by an injected decoder (a canvas in the page, pngjs in Node).
import { placeAt } from '../geo/metres';
import type { SourceFetch } from '../geo/sources';
import { fillHoles, gridSide, heightGrid, type HeightGrid } from './grid';

export const TILE_PX = 256;
export const TILE_TIMEOUT_MS = 10_000;
export const NO_TILES = 'terrain tiles unavailable';

/** Decoded image pixels, four bytes (RGBA) a pixel. */
export interface DecodedImage {
  width: number;
  height: number;
  data: Uint8Array | Uint8ClampedArray;
}

export type DecodeImage = (bytes: ArrayBuffer) => Promise<DecodedImage>;

/** One tile's heights (256 × 256, row by row from the top), or null when it is missing. */
export type TileReader = (z: number, x: number, y: number) => Promise<Float32Array | null>;

/** The height of one Terrarium pixel, metres. */
export function terrariumHeight(r: number, g: number, b: number): number {
  return r * 256 + g + b / 256 - 32768;
}

/** A decoded Terrarium tile as heights; anything but a 256 × 256 image is refused. */
export function decodeTerrarium(img: DecodedImage): Float32Array {
  if (img.width !== TILE_PX || img.height !== TILE_PX || img.data.length < TILE_PX * TILE_PX * 4)
    throw new Error(`an elevation tile is ${TILE_PX} pixels square`);
  const out = new Float32Array(TILE_PX * TILE_PX);
  const d = img.data;
  for (let k = 0, p = 0; k < out.length; k++, p += 4)
    out[k] = terrariumHeight(d[p], d[p + 1], d[p + 2]);
  return out;
}

export const tilePath = (z: number, x: number, y: number): string =>
  `/elevation-tiles-prod/terrarium/${z}/${x}/${y}.png`;

/** Reads tiles from the `elevationTiles` source; every failure (or the source off) is a missing tile. */
export function terrariumTiles(sources: SourceFetch, decode: DecodeImage): TileReader {
  return (z, x, y) =>
    sources
      .get('elevationTiles', `${z}/${x}/${y}`, {
        path: tilePath(z, x, y),
        timeoutMs: TILE_TIMEOUT_MS,
        read: async (res) => decodeTerrarium(await decode(await res.arrayBuffer())),
      })
      .catch(() => null);
}

/** Global Web-Mercator pixel x of a longitude at a zoom. */
export function mercatorX(lon: number, zoom: number): number {
  return ((lon + 180) / 360) * TILE_PX * 2 ** zoom;
}

/** Global Web-Mercator pixel y of a latitude at a zoom (grows southward). */
export function mercatorY(lat: number, zoom: number): number {
  const r = (lat * Math.PI) / 180;
  return ((1 - Math.log(Math.tan(r) + 1 / Math.cos(r)) / Math.PI) / 2) * TILE_PX * 2 ** zoom;
}

/**
 * A grid of `radius` every `spacing` metres around (lat, lon) read from the tiles at `zoom`:
 * each sample bilinear between pixel centres, NaN on a missing tile, holes then filled. Fails
 * with "terrain tiles unavailable" when no sample has a height.
 */
export async function sampleTiles(
  lat: number,
  lon: number,
  radius: number,
  spacing: number,
  zoom: number,
  tiles: TileReader,
): Promise<HeightGrid> {
  const n = gridSide(radius, spacing);
  const half = ((n - 1) * spacing) / 2;
  const span = 2 ** zoom;
  // Column j is world x = −half + j × spacing (west), row i world z = −half + i × spacing (north).
  const px = new Float64Array(n);
  const py = new Float64Array(n);
  for (let j = 0; j < n; j++)
    px[j] = mercatorX(placeAt(-half + j * spacing, 0, lat, lon).lon, zoom) - 0.5;
  for (let i = 0; i < n; i++)
    py[i] = mercatorY(placeAt(0, -half + i * spacing, lat, lon).lat, zoom) - 0.5;

  // The tiles under the samples (x falls westward, y southward: both ends are looked at).
  const xLo = Math.floor(Math.min(px[0], px[n - 1]));
  const xHi = Math.floor(Math.max(px[0], px[n - 1])) + 1;
  const yLo = Math.floor(Math.min(py[0], py[n - 1]));
  const yHi = Math.floor(Math.max(py[0], py[n - 1])) + 1;
  const tx0 = Math.floor(xLo / TILE_PX);
  const ty0 = Math.floor(yLo / TILE_PX);
  const cols = Math.floor(xHi / TILE_PX) - tx0 + 1;
  const rows = Math.floor(yHi / TILE_PX) - ty0 + 1;
  const loaded: (Float32Array | null)[] = await Promise.all(
    Array.from({ length: cols * rows }, (_, k) => {
      const tx = tx0 + (k % cols);
      const ty = ty0 + Math.floor(k / cols);
      if (ty < 0 || ty >= span) return Promise.resolve(null);
      return tiles(zoom, ((tx % span) + span) % span, ty);
    }),
  );

  const pixel = (gx: number, gy: number): number => {
    const tx = Math.floor(gx / TILE_PX);
    const ty = Math.floor(gy / TILE_PX);
    const tile = loaded[(ty - ty0) * cols + (tx - tx0)];
    if (!tile) return NaN;
    return tile[(gy - ty * TILE_PX) * TILE_PX + (gx - tx * TILE_PX)];
  };
  const h = new Float32Array(n * n);
  for (let i = 0; i < n; i++) {
    const y0 = Math.floor(py[i]);
    const fy = py[i] - y0;
    for (let j = 0; j < n; j++) {
      const x0 = Math.floor(px[j]);
      const fx = px[j] - x0;
      const a = pixel(x0, y0) * (1 - fx) + pixel(x0 + 1, y0) * fx;
      const b = pixel(x0, y0 + 1) * (1 - fx) + pixel(x0 + 1, y0 + 1) * fx;
      h[i * n + j] = a * (1 - fy) + b * fy;
    }
  }
  if (!fillHoles(h, n)) throw new Error(NO_TILES);
  return heightGrid(n, spacing, h);
}
