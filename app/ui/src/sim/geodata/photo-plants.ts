// Plants read from the aerial photo: a natural-colour picture and the same square with the
// near-infrared band in its red channel. Vegetation is split from the rest by its greenness
// (NDVI), crowns are told from lawn by their texture and shade, each crown becomes a plant as
// wide as it is deep, crowns darker in the infrared are needles, and grey ground is pavement.
// The pictures come through the `aerialImage` source (off in this build: no photo plants).
import type { DecodedImage } from '../terrain/tiles';
import type { MeasuredPlant } from '../veg/select';
import { coverRandom } from '../veg/select';
import { blankPixel, NAIP_PATH, naipQuery, type AerialDeps } from './aerial';
import { inLower48 } from './coords';
import { onePerKey } from '../geo/one-per-key';

export const PHOTO_PLANTS_FAILED = '[sim] plants from the aerial photo unavailable';
/** The infrared picture: near-infrared, red and green bands as its red, green and blue. */
export const INFRARED_BANDS = '3,0,1';
/** Ground metres a pixel covers at least, and the picture's largest side in pixels. */
const PLANT_M_PER_PX = 0.6;
const PLANT_MAX_PX = 1400;
const PLANTS_TIMEOUT_MS = 30_000;
/** More than this share of blank pixels: the place is outside the photo's coverage. */
const MAX_BLANK = 0.5;
/** The greenness histogram: bins over its range, pixels below the floor left out. */
const NDVI_BINS = 64;
const NDVI_RANGE = { lo: -0.4, hi: 0.8, floor: -0.9 } as const;
/** The vegetation threshold's clamp. */
const VEG_SPLIT = { min: 0.06, max: 0.32 } as const;
/** Mean brightness of the vegetation when there is none. */
const NO_VEG_BRIGHT = 100;
/** A vegetated pixel is crown when its infrared is this rough, or this much darker than the mean. */
const CROWN_ROUGH = 9;
const CROWN_SHADE = 0.82;
/** The majority filter keeps a pixel when this many of the nine around it are crown. */
const MAJORITY = 5;
const DIAGONAL = 1.414;
/** Candidates: at least this deep (px); this deep (m) and on every third row and column. */
const MIN_DEPTH_PX = 1.4;
const DEEP_M = 6;
const DEEP_EVERY = 3;
const DRAW_WEIGHT = 0.5;
const PLANT_SEED = 11;
/** A crown's radius per metre of depth, and its bounds (m). */
const RADIUS_PER_DEPTH = 1.05;
const RADIUS = { min: 0.8, max: 6 } as const;
/** Two crowns overlap when their centres are nearer than this share of their radii summed. */
const OVERLAP = 0.72;
const BUCKET_M = 8;
const SHRUB_R = 1.35;
/** The infrared of a crown is the mean within this share of its radius. */
const NIR_REACH = 0.55;
export const MAX_PLANTS = 6000;
/** Needles against broad leaves: the trees needed, the spread, the bins, the gap and class share. */
const NEEDLE = { trees: 6, range: 10, bins: 32, gap: 14, share: 0.06 } as const;
/** Pavement: not this green (share of the split), this grey, this bright; its 3 × 3 count. */
const PAVE = { green: 0.55, grey: 26, dark: 78, bright: 238, min: 5, step: 28 } as const;

export interface PhotoPlants {
  half: number;
  list: MeasuredPlant[];
  /** Share of pixels in the crown mask. */
  share: number;
  /** Pavement per pixel (0 to 255), rows from the north, columns from the east. */
  paved: { n: number; data: Uint8Array };
}

/** The pictures' pixels a side for a square of half side `half` (m). */
export const photoPixels = (half: number): number =>
  Math.min(PLANT_MAX_PX, Math.ceil((2 * half) / PLANT_M_PER_PX));

/** What each pixel says: greenness (NaN blank), brightness and infrared. */
interface Pixels {
  n: number;
  ndvi: Float32Array;
  bright: Float32Array;
  nir: Float32Array;
  grey: Uint8Array;
}

function readPixels(rgb: DecodedImage, ir: DecodedImage): Pixels | null {
  const n = rgb.width;
  if (rgb.height !== n || ir.width !== n || ir.height !== n)
    throw new Error('the two pictures differ in size');
  const ndvi = new Float32Array(n * n);
  const bright = new Float32Array(n * n);
  const nir = new Float32Array(n * n);
  const grey = new Uint8Array(n * n);
  const c = rgb.data;
  const f = ir.data;
  let blank = 0;
  for (let k = 0; k < n * n; k++) {
    const r = c[k * 4];
    const g = c[k * 4 + 1];
    const b = c[k * 4 + 2];
    const v = f[k * 4];
    nir[k] = v;
    bright[k] = (r + g + b) / 3;
    const hi = r > g ? (r > b ? r : b) : g > b ? g : b;
    const lo = r < g ? (r < b ? r : b) : g < b ? g : b;
    grey[k] = hi - lo;
    if (blankPixel(r, g, b)) {
      ndvi[k] = NaN;
      blank++;
    } else ndvi[k] = (v - r) / (v + r + 1);
  }
  return blank > MAX_BLANK * n * n ? null : { n, ndvi, bright, nir, grey };
}

/**
 * Otsu's split of `values` in a histogram of `bins` over lo..hi (values outside go to the end
 * bins; values not above `floor`, and NaN, are left out): the value between the two classes whose
 * spread between them is largest.
 */
export function otsuSplit(
  values: ArrayLike<number>,
  bins: number,
  lo: number,
  hi: number,
  floor = -Infinity,
): number {
  const hist = new Float64Array(bins);
  const w = (hi - lo) / bins;
  let count = 0;
  for (let k = 0; k < values.length; k++) {
    const v = values[k];
    if (!(v > floor)) continue;
    hist[Math.min(bins - 1, Math.max(0, Math.floor((v - lo) / w)))]++;
    count++;
  }
  let sum = 0;
  for (let b = 0; b < bins; b++) sum += b * hist[b];
  let best = -1;
  let split = lo + w;
  let n0 = 0;
  let s0 = 0;
  for (let t = 1; t < bins; t++) {
    n0 += hist[t - 1];
    s0 += (t - 1) * hist[t - 1];
    const n1 = count - n0;
    if (n0 === 0 || n1 === 0) continue;
    const d = s0 / n0 - (sum - s0) / n1;
    const between = n0 * n1 * d * d;
    if (between > best) [best, split] = [between, lo + t * w];
  }
  return split;
}

/** The vegetation threshold and the vegetation's mean brightness. */
function vegetation(px: Pixels): { split: number; meanBright: number } {
  const raw = otsuSplit(px.ndvi, NDVI_BINS, NDVI_RANGE.lo, NDVI_RANGE.hi, NDVI_RANGE.floor);
  const split = Math.min(VEG_SPLIT.max, Math.max(VEG_SPLIT.min, raw));
  let sum = 0;
  let m = 0;
  for (let k = 0; k < px.ndvi.length; k++)
    if (px.ndvi[k] > split) {
      sum += px.bright[k];
      m++;
    }
  return { split, meanBright: m > 0 ? sum / m : NO_VEG_BRIGHT };
}

/** Vegetated inner pixels that are rough in the infrared or shaded, after a majority filter. */
function crownMask(px: Pixels, split: number, meanBright: number): Uint8Array {
  const { n, ndvi, nir, bright } = px;
  const raw = new Uint8Array(n * n);
  for (let y = 1; y < n - 1; y++)
    for (let x = 1; x < n - 1; x++) {
      const k = y * n + x;
      if (!(ndvi[k] > split)) continue;
      let s = 0;
      let s2 = 0;
      for (let dy = -1; dy <= 1; dy++)
        for (let dx = -1; dx <= 1; dx++) {
          const v = nir[k + dy * n + dx];
          s += v;
          s2 += v * v;
        }
      const sd = Math.sqrt(Math.max(0, s2 / 9 - (s / 9) ** 2));
      if (sd > CROWN_ROUGH || bright[k] < CROWN_SHADE * meanBright) raw[k] = 1;
    }
  const mask = new Uint8Array(n * n);
  for (let y = 1; y < n - 1; y++)
    for (let x = 1; x < n - 1; x++) {
      const k = y * n + x;
      let c = 0;
      for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) c += raw[k + dy * n + dx];
      if (c >= MAJORITY) mask[k] = 1;
    }
  return mask;
}

/** Chamfer distance (px) to the nearest pixel outside the mask; 0 outside. */
export function chamfer(mask: Uint8Array, n: number): Float32Array {
  const d = new Float32Array(n * n);
  for (let k = 0; k < n * n; k++) d[k] = mask[k] ? Infinity : 0;
  const at = (x: number, y: number) => (x < 0 || y < 0 || x >= n || y >= n ? 0 : d[y * n + x]);
  for (let y = 0; y < n; y++)
    for (let x = 0; x < n; x++) {
      const k = y * n + x;
      if (d[k] === 0) continue;
      d[k] = Math.min(
        d[k],
        at(x - 1, y) + 1,
        at(x, y - 1) + 1,
        at(x - 1, y - 1) + DIAGONAL,
        at(x + 1, y - 1) + DIAGONAL,
      );
    }
  for (let y = n - 1; y >= 0; y--)
    for (let x = n - 1; x >= 0; x--) {
      const k = y * n + x;
      if (d[k] === 0) continue;
      d[k] = Math.min(
        d[k],
        at(x + 1, y) + 1,
        at(x, y + 1) + 1,
        at(x + 1, y + 1) + DIAGONAL,
        at(x - 1, y + 1) + DIAGONAL,
      );
    }
  return d;
}

interface Candidate {
  k: number;
  depth: number;
  priority: number;
}

/** Crown centres to try, deepest first (a seeded draw breaks near-ties). */
function candidates(depth: Float32Array, n: number, cell: number): Candidate[] {
  const deepPx = DEEP_M / cell;
  const draw = coverRandom(PLANT_SEED);
  const out: Candidate[] = [];
  const at = (x: number, y: number) => (x < 0 || y < 0 || x >= n || y >= n ? 0 : depth[y * n + x]);
  for (let y = 0; y < n; y++)
    for (let x = 0; x < n; x++) {
      const d = depth[y * n + x];
      if (d < MIN_DEPTH_PX) continue;
      const deep = d >= deepPx && y % DEEP_EVERY === 0 && x % DEEP_EVERY === 0;
      const peak =
        d >= at(x - 1, y) &&
        d >= at(x + 1, y) &&
        d >= at(x, y - 1) &&
        d >= at(x, y + 1) &&
        d >= at(x - 1, y - 1) &&
        d >= at(x + 1, y + 1);
      if (!deep && !peak) continue;
      out.push({ k: y * n + x, depth: d, priority: Math.min(d, deepPx) + DRAW_WEIGHT * draw() });
    }
  return out.sort((a, b) => b.priority - a.priority);
}

/** The mean infrared of vegetated pixels within `reach` pixels of pixel k. */
function crownInfrared(px: Pixels, split: number, k: number, reach: number): number {
  const { n } = px;
  const cx = k % n;
  const cy = Math.floor(k / n);
  const r = Math.max(0, Math.floor(reach));
  let sum = 0;
  let m = 0;
  for (let y = Math.max(0, cy - r); y <= Math.min(n - 1, cy + r); y++)
    for (let x = Math.max(0, cx - r); x <= Math.min(n - 1, cx + r); x++) {
      const j = y * n + x;
      if ((x - cx) ** 2 + (y - cy) ** 2 > reach * reach || !(px.ndvi[j] > split)) continue;
      sum += px.nir[j];
      m++;
    }
  return m > 0 ? sum / m : px.nir[k];
}

type Crown = MeasuredPlant & { nir: number };

/** Each candidate a plant unless it overlaps one taken before (through a bucket grid). */
function placeCrowns(px: Pixels, split: number, depth: Float32Array, half: number): Crown[] {
  const { n } = px;
  const cell = (2 * half) / n;
  const buckets = new Map<string, Crown[]>();
  const reach = Math.ceil((OVERLAP * 2 * RADIUS.max) / BUCKET_M);
  const out: Crown[] = [];
  for (const c of candidates(depth, n, cell)) {
    if (out.length >= MAX_PLANTS) break;
    const r = Math.min(RADIUS.max, Math.max(RADIUS.min, RADIUS_PER_DEPTH * c.depth * cell));
    const x = half - ((c.k % n) + 0.5) * cell;
    const z = half - (Math.floor(c.k / n) + 0.5) * cell;
    const bx = Math.floor(x / BUCKET_M);
    const bz = Math.floor(z / BUCKET_M);
    let clash = false;
    for (let i = bx - reach; i <= bx + reach && !clash; i++)
      for (let j = bz - reach; j <= bz + reach && !clash; j++)
        clash = (buckets.get(`${i},${j}`) ?? []).some(
          (p) => Math.hypot(p.x - x, p.z - z) < OVERLAP * (p.r + r),
        );
    if (clash) continue;
    const crown: Crown = {
      x,
      z,
      r,
      shrub: r < SHRUB_R,
      nir: crownInfrared(px, split, c.k, (NIR_REACH * r) / cell),
    };
    out.push(crown);
    const key = `${bx},${bz}`;
    const list = buckets.get(key);
    if (list) list.push(crown);
    else buckets.set(key, [crown]);
  }
  return out;
}

/** Needles are the trees darker in the infrared, when the trees fall into two clear classes. */
function markNeedles(crowns: Crown[]): void {
  const trees = crowns.filter((c) => !c.shrub);
  if (trees.length < NEEDLE.trees) return;
  const values = trees.map((t) => t.nir);
  const lo = Math.min(...values);
  const hi = Math.max(...values);
  if (hi - lo <= NEEDLE.range) return;
  const split = otsuSplit(values, NEEDLE.bins, lo, hi);
  const dark = values.filter((v) => v < split);
  const light = values.filter((v) => v >= split);
  const mean = (a: number[]) => a.reduce((s, v) => s + v, 0) / a.length;
  const least = NEEDLE.share * trees.length;
  if (dark.length <= least || light.length <= least || mean(light) - mean(dark) <= NEEDLE.gap)
    return;
  for (const t of trees) t.conifer = t.nir < split;
}

/** Grey, middling-bright ground that is not green, counted over 3 × 3 pixels. */
function pavement(px: Pixels, split: number): Uint8Array {
  const { n, ndvi, grey, bright } = px;
  const flat = new Uint8Array(n * n);
  for (let k = 0; k < n * n; k++)
    flat[k] =
      ndvi[k] <= PAVE.green * split &&
      grey[k] < PAVE.grey &&
      bright[k] > PAVE.dark &&
      bright[k] < PAVE.bright
        ? 1
        : 0;
  const out = new Uint8Array(n * n);
  for (let y = 0; y < n; y++)
    for (let x = 0; x < n; x++) {
      let c = 0;
      for (let dy = -1; dy <= 1; dy++)
        for (let dx = -1; dx <= 1; dx++) {
          const yy = y + dy;
          const xx = x + dx;
          if (yy >= 0 && xx >= 0 && yy < n && xx < n) c += flat[yy * n + xx];
        }
      if (c >= PAVE.min) out[y * n + x] = Math.min(255, PAVE.step * c);
    }
  return out;
}

/** The plants and pavement of a natural-colour and infrared pair of side 2 × half; null when mostly blank. */
export function photoPlantsOf(
  rgb: DecodedImage,
  ir: DecodedImage,
  half: number,
): PhotoPlants | null {
  const px = readPixels(rgb, ir);
  if (!px) return null;
  const { split, meanBright } = vegetation(px);
  const mask = crownMask(px, split, meanBright);
  const crowns = placeCrowns(px, split, chamfer(mask, px.n), half);
  markNeedles(crowns);
  let inMask = 0;
  for (const m of mask) inMask += m;
  return {
    half,
    list: crowns.map(({ nir: _nir, ...plant }) => plant),
    share: inMask / mask.length,
    paved: { n: px.n, data: pavement(px, split) },
  };
}

/** The needle flag of the nearest flagged photo tree within max(3, r) m of a tree, if any. */
export function photoConifer(
  plants: Pick<PhotoPlants, 'list'> | null,
  tree: { x: number; z: number; r: number },
): boolean | undefined {
  let best: boolean | undefined;
  let near = Math.max(3, tree.r);
  for (const p of plants?.list ?? []) {
    if (p.shrub || p.conifer === undefined) continue;
    const d = Math.hypot(p.x - tree.x, p.z - tree.z);
    if (d <= near) [best, near] = [p.conifer, d];
  }
  return best;
}

/** The plants read the same photo source as the land cover. */
export type PhotoPlantsDeps = AerialDeps;

/**
 * The plants round (lat, lon) within a square of half side `half`, from the natural-colour and
 * infrared pictures (one request each per place and half; a failure is forgotten). Null, logged
 * once, when a picture fails, the source is off or the place is outside the photo's coverage
 * (outside the lower 48 nothing is asked).
 */
export function photoPlantsLoader(deps: PhotoPlantsDeps) {
  const once = onePerKey<PhotoPlants>(deps, PHOTO_PLANTS_FAILED);
  return (lat: number, lon: number, half: number): Promise<PhotoPlants | null> => {
    if (!inLower48({ lat, lon })) return Promise.resolve(null);
    const key = `${lat.toFixed(5)},${lon.toFixed(5)}|${half}`;
    const query = naipQuery({ lat, lon }, 2 * half, photoPixels(half));
    const picture = (name: string, extra: Record<string, string>) =>
      deps.sources.get('aerialImage', `plants:${name}:${key}`, {
        path: NAIP_PATH,
        query: { ...query, ...extra },
        timeoutMs: PLANTS_TIMEOUT_MS,
        read: async (res) => deps.decode(await res.arrayBuffer()),
      });
    return once(key, () =>
      Promise.all([picture('rgb', {}), picture('nir', { bandIds: INFRARED_BANDS })]).then(
        ([rgb, ir]) => {
          const plants = photoPlantsOf(rgb, ir, half);
          if (!plants) throw new Error('the photo is mostly blank here');
          return plants;
        },
      ),
    );
  };
}
