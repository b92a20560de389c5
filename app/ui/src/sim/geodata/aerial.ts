// The aerial photo of a place and the land cover read from it: each pixel sorted into water,
// trees, green ground or bare ground, counted per cell, with the cells' blurred linear colour.
// The photo comes through the `aerialImage` source (off in this build: no cover, plain ground).
import type { SourceFetch } from '../geo/sources';
import type { DecodeImage, DecodedImage } from '../terrain/tiles';
import { mercatorOf } from '../geo/metres';
import { onePerKey } from '../geo/one-per-key';
import { inLower48, type LatLon } from './coords';

export const NAIP_PATH = '/arcgis/rest/services/USGSNAIPImagery/ImageServer/exportImage';
export const NAIP_CREDIT =
  'USDA National Agriculture Imagery Program, via USGS The National Map (public domain)';
export const LAND_COVER_FAILED = '[sim] land cover unavailable';
/** Ground metres a photo pixel covers at most. */
const NAIP_M_PER_PX = 0.3;
const NAIP_PX = { min: 256, max: 2048 } as const;
/** The land-cover photo's side in pixels. */
export const COVER_PX = 640;
const COVER_TIMEOUT_MS = 30_000;
/** More than this share of blank pixels: the place is outside the photo's coverage. */
const MAX_BLANK = 0.6;
/** The tint is the mean over this many cells a side. */
const TINT_SPAN = 5;
const DEG = Math.PI / 180;

export type CoverClass = 'water' | 'tree' | 'green' | 'bare';
export type CoverGrid = CoverClass;

export interface LandCover {
  /** Half side (m). */
  half: number;
  /** Cells per side. */
  n: number;
  /** Cell size (m). */
  d: number;
  tree: Float32Array;
  green: Float32Array;
  bare: Float32Array;
  water: Float32Array;
  /** n × n × 3 blurred mean linear colours; NaN where no cell near has data. */
  tint: Float32Array;
  treeShare: number;
  greenShare: number;
}

/** The photo's pixels a side for a square of `size` metres. */
export const naipPixels = (size: number): number =>
  Math.min(NAIP_PX.max, Math.max(NAIP_PX.min, Math.ceil(size / NAIP_M_PER_PX)));

/** The query keys of the photo of the square of side `size` (m) round `centre`. */
export function naipQuery(
  centre: LatLon,
  size: number,
  pixels = naipPixels(size),
): Record<string, string> {
  const c = mercatorOf(centre.lat, centre.lon);
  const h = size / 2 / Math.cos(centre.lat * DEG);
  const bbox = [c.x - h, c.y - h, c.x + h, c.y + h].map((v) => v.toFixed(1)).join(',');
  return {
    bbox,
    bboxSR: '3857',
    imageSR: '3857',
    size: `${pixels},${pixels}`,
    format: 'jpg',
    f: 'image',
  };
}

/** The photo's address under a base address. */
export function naipUrl(base: string, centre: LatLon, size: number, pixels?: number): string {
  const url = new URL(base.replace(/\/+$/, '') + NAIP_PATH);
  url.search = new URLSearchParams(naipQuery(centre, size, pixels)).toString();
  return url.href;
}

/** True for a pixel outside the photo's coverage: black or white. */
export const blankPixel = (r: number, g: number, b: number): boolean =>
  r + g + b < 6 || (r > 250 && g > 250 && b > 250);

/**
 * A pixel's class, tested in the order water, tree, green, bare (the tests overlap: a dark green
 * pixel is a tree before it is green); null for a blank or unclassed pixel.
 */
export function coverClass(r: number, g: number, b: number): CoverClass | null {
  if (blankPixel(r, g, b)) return null;
  const w = (r + g + b) / 3;
  const o = 2 * g - r - b;
  if (b > r + 8 && b > g - 4 && w < 110) return 'water';
  if (w < 78 && o > -12) return 'tree';
  if (o > 10 || (g > r - 6 && g > b + 10 && w < 170)) return 'green';
  if (w > 140 || (r > g + 12 && w > 110)) return 'bare';
  return null;
}

const linear = (c: number): number => (c / 255) ** 2.2;

/** The land cover of a photo of side 2 × half in cells of `cell` metres; null when mostly blank. */
export function landCoverOf(img: DecodedImage, half: number, cell: number): LandCover | null {
  const n = Math.max(1, Math.round((2 * half) / cell));
  const d = (2 * half) / n;
  const cells = n * n;
  const count = {
    tree: new Float32Array(cells),
    green: new Float32Array(cells),
    bare: new Float32Array(cells),
    water: new Float32Array(cells),
  };
  const all = new Float32Array(cells);
  const seen = new Float32Array(cells);
  const rgb = new Float32Array(cells * 3);
  const { width, height, data } = img;
  let blank = 0;
  for (let y = 0; y < height; y++) {
    const i = Math.min(n - 1, Math.floor((y * n) / height));
    for (let x = 0; x < width; x++) {
      const j = Math.min(n - 1, Math.floor((x * n) / width));
      const k = i * n + j;
      const p = (y * width + x) * 4;
      const r = data[p];
      const g = data[p + 1];
      const b = data[p + 2];
      all[k]++;
      if (blankPixel(r, g, b)) {
        blank++;
        continue;
      }
      seen[k]++;
      rgb[k * 3] += linear(r);
      rgb[k * 3 + 1] += linear(g);
      rgb[k * 3 + 2] += linear(b);
      const c = coverClass(r, g, b);
      if (c) count[c][k]++;
    }
  }
  if (blank > MAX_BLANK * width * height) return null;
  let treeSum = 0;
  let greenSum = 0;
  let withData = 0;
  for (let k = 0; k < cells; k++) {
    for (const c of ['tree', 'green', 'bare', 'water'] as const)
      count[c][k] = all[k] ? count[c][k] / all[k] : 0;
    if (seen[k] === 0) continue;
    withData++;
    treeSum += count.tree[k];
    greenSum += count.green[k];
    for (let c = 0; c < 3; c++) rgb[k * 3 + c] /= seen[k];
  }
  const tint = new Float32Array(cells * 3).fill(NaN);
  const reach = (TINT_SPAN - 1) / 2;
  for (let i = 0; i < n; i++)
    for (let j = 0; j < n; j++) {
      const sum = [0, 0, 0];
      let m = 0;
      for (let a = Math.max(0, i - reach); a <= Math.min(n - 1, i + reach); a++)
        for (let b = Math.max(0, j - reach); b <= Math.min(n - 1, j + reach); b++) {
          const k = a * n + b;
          if (seen[k] === 0) continue;
          m++;
          for (let c = 0; c < 3; c++) sum[c] += rgb[k * 3 + c];
        }
      if (m > 0) for (let c = 0; c < 3; c++) tint[(i * n + j) * 3 + c] = sum[c] / m;
    }
  return {
    half,
    n,
    d,
    ...count,
    tint,
    treeShare: withData ? treeSum / withData : 0,
    greenShare: withData ? greenSum / withData : 0,
  };
}

/** The cell column and row (fractional, at cell centres) of world (x, z): +x runs west, +z north. */
const cellAt = (cover: LandCover, x: number, z: number) => ({
  j: (cover.half - x) / cover.d - 0.5,
  i: (cover.half - z) / cover.d - 0.5,
});

/** The bilinear share of one class at (x, z); NaN outside the photo. */
export function coverAt(cover: LandCover, grid: CoverGrid, x: number, z: number): number {
  if (Math.abs(x) > cover.half || Math.abs(z) > cover.half) return NaN;
  const { n } = cover;
  const g = cover[grid];
  const c = cellAt(cover, x, z);
  const j = Math.min(n - 1, Math.max(0, c.j));
  const i = Math.min(n - 1, Math.max(0, c.i));
  const j0 = Math.floor(j);
  const i0 = Math.floor(i);
  const j1 = Math.min(n - 1, j0 + 1);
  const i1 = Math.min(n - 1, i0 + 1);
  const fj = j - j0;
  const fi = i - i0;
  const top = g[i0 * n + j0] * (1 - fj) + g[i0 * n + j1] * fj;
  const bottom = g[i1 * n + j0] * (1 - fj) + g[i1 * n + j1] * fj;
  return top * (1 - fi) + bottom * fi;
}

/** The nearest cell's tint at (x, z), or null outside the photo or where no data lies near. */
export function tintAt(cover: LandCover, x: number, z: number): [number, number, number] | null {
  if (Math.abs(x) > cover.half || Math.abs(z) > cover.half) return null;
  const c = cellAt(cover, x, z);
  const j = Math.min(cover.n - 1, Math.max(0, Math.round(c.j)));
  const i = Math.min(cover.n - 1, Math.max(0, Math.round(c.i)));
  const k = (i * cover.n + j) * 3;
  const t = cover.tint;
  return Number.isNaN(t[k]) ? null : [t[k], t[k + 1], t[k + 2]];
}

export interface AerialDeps {
  sources: SourceFetch;
  decode: DecodeImage;
  log(message: string, detail?: unknown): void;
}

/**
 * The land cover round (lat, lon) for a square of half side `half` in cells of `cell` metres, from
 * one 640-pixel photo (one request per place, half and cell; a failure is forgotten). Null, logged
 * once, when the photo fails, the source is off or the place is outside its coverage (outside the
 * lower 48 nothing is asked).
 */
export function landCoverLoader(deps: AerialDeps) {
  const once = onePerKey<LandCover>(deps, LAND_COVER_FAILED);
  return (lat: number, lon: number, half: number, cell = 4): Promise<LandCover | null> => {
    if (!inLower48({ lat, lon })) return Promise.resolve(null);
    const key = `${lat.toFixed(5)},${lon.toFixed(5)}|${half}|${cell}`;
    return once(key, () =>
      deps.sources
        .get('aerialImage', `cover:${key}`, {
          path: NAIP_PATH,
          query: naipQuery({ lat, lon }, 2 * half, COVER_PX),
          timeoutMs: COVER_TIMEOUT_MS,
          read: async (res) => deps.decode(await res.arrayBuffer()),
        })
        .then((img) => {
          const cover = landCoverOf(img, half, cell);
          if (!cover) throw new Error('the photo is mostly blank here');
          return cover;
        }),
    );
  };
}
