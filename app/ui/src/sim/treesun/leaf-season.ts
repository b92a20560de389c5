// The leaf season from satellite photos: the clearest winter and summer scenes over the place,
// each read as a small greenness (NDVI) picture of the square round it. Trees that stay green in
// winter against the trees around them keep their needles. Scenes come through the
// `satelliteCatalogue` source and pictures through `satelliteImages` (both off in this build).
import type { SourceFetch } from '../geo/sources';
import type { DecodeImage } from '../terrain/tiles';
import { M_PER_DEG_NORTH, mPerDegEast } from '../geo/metres';
import { onePerKey } from '../geo/one-per-key';

export const SEASON_FAILED = '[sim] Sentinel-2 unavailable';
export const SEASON_IMAGE_FAILED = 'Sentinel-2 image failed';
export const STAC_SEARCH_PATH = '/api/stac/v1/search';
export const NDVI_IMAGE_PATH = '/api/data/v1/item/bbox';
const COLLECTION = 'sentinel-2-l2a';
const MAX_CLOUD_PCT = 5;
/** This year, then this many years back. */
const YEARS_BACK = 2;
const SEASON_TIMEOUT_MS = 20_000;
/** Pixels a side: one per 10 m, within these bounds. */
const PIXEL_M = 10;
const PIXELS = { min: 8, max: 128 } as const;
/** Opaque pixels only; the winter/summer ratio of well-green pixels, at least this many. */
const OPAQUE = 128;
const GREEN_SUMMER = 0.55;
const MIN_REF_PIXELS = 5;
const DEFAULT_REF = 0.7;

export interface LeafSeason {
  half: number;
  /** Pixels per side. */
  n: number;
  /** n × n greenness, rows from the north, columns from the west; NaN where empty. */
  winter: Float32Array;
  summer: Float32Array;
  /** The scenes' dates, "YYYY-MM-DD". */
  wDate: string;
  sDate: string;
  /** The median winter/summer ratio of well-green pixels (0.7 with too few). */
  ref: number;
}

/** A scene the catalogue found: its id and date. */
interface Scene {
  id: string;
  date: string;
}

type Months = readonly [startMonth: number, startDay: number, endMonth: number, endDay: number];
/** December of the year before to February, and June to August (months from 1). */
const DEC_FEB: Months = [12, 1, 2, 28];
const JUN_AUG: Months = [6, 1, 8, 31];

const pad = (v: number) => String(v).padStart(2, '0');

/** The date range of a season ending in `year` (December starts the year before). */
export function seasonRange([m0, d0, m1, d1]: Months, year: number): string {
  const y0 = m0 > m1 ? year - 1 : year;
  return `${y0}-${pad(m0)}-${pad(d0)}T00:00:00Z/${year}-${pad(m1)}-${pad(d1)}T23:59:59Z`;
}

/** The catalogue search for the clearest scene over a point in a date range. */
export function sceneSearch(lat: number, lon: number, range: string): Record<string, unknown> {
  return {
    collections: [COLLECTION],
    intersects: { type: 'Point', coordinates: [lon, lat] },
    datetime: range,
    query: { 'eo:cloud_cover': { lt: MAX_CLOUD_PCT } },
    sortby: [{ field: 'properties.eo:cloud_cover', direction: 'asc' }],
    limit: 1,
  };
}

/** The first scene of a catalogue answer, or null. */
function firstScene(body: unknown): Scene | null {
  const f = (body as { features?: { id?: unknown; properties?: { datetime?: unknown } }[] })
    ?.features?.[0];
  if (typeof f?.id !== 'string' || typeof f.properties?.datetime !== 'string') return null;
  return { id: f.id, date: f.properties.datetime.slice(0, 10) };
}

/** The pixels a side for a square of half side `half` (m). */
export const seasonPixels = (half: number): number =>
  Math.min(PIXELS.max, Math.max(PIXELS.min, Math.round((2 * half) / PIXEL_M)));

/** The greenness picture's path and query for a scene over the square round (lat, lon). */
export function ndviRequest(
  lat: number,
  lon: number,
  half: number,
  item: string,
): { path: string; query: Record<string, string> } {
  const dLat = half / M_PER_DEG_NORTH;
  const dLon = half / mPerDegEast(lat);
  const n = seasonPixels(half);
  const bbox = [lon - dLon, lat - dLat, lon + dLon, lat + dLat].map((v) => v.toFixed(6)).join(',');
  return {
    path: `${NDVI_IMAGE_PATH}/${bbox}/${n}x${n}.png`,
    query: {
      collection: COLLECTION,
      item,
      expression: '(B08-B04)/(B08+B04)',
      rescale: '-1,1',
      asset_as_band: 'true',
    },
  };
}

/**
 * A decoded picture as greenness: red / 255 × 2 − 1, NaN where nearly transparent. Rows run from
 * the north and columns from the west, as the world's +x.
 */
export function ndviGrid(
  img: { width: number; height: number; data: ArrayLike<number> },
  n: number,
): Float32Array {
  if (img.width !== n || img.height !== n) throw new Error(SEASON_IMAGE_FAILED);
  const out = new Float32Array(n * n);
  for (let k = 0; k < n * n; k++)
    out[k] = img.data[k * 4 + 3] < OPAQUE ? NaN : (img.data[k * 4] / 255) * 2 - 1;
  return out;
}

/** The median winter/summer ratio over pixels green in summer (0.7 with fewer than 5). */
export function seasonRef(winter: Float32Array, summer: Float32Array): number {
  const ratios: number[] = [];
  for (let k = 0; k < summer.length; k++)
    if (summer[k] > GREEN_SUMMER && Number.isFinite(winter[k])) ratios.push(winter[k] / summer[k]);
  if (ratios.length < MIN_REF_PIXELS) return DEFAULT_REF;
  ratios.sort((a, b) => a - b);
  const m = ratios.length >> 1;
  return ratios.length % 2 ? ratios[m] : (ratios[m - 1] + ratios[m]) / 2;
}

/** The season's values at world (x, z), or null outside its square. */
export function seasonAt(s: LeafSeason, x: number, z: number) {
  const cell = (2 * s.half) / s.n;
  const col = Math.floor((s.half - x) / cell);
  const row = Math.floor((s.half - z) / cell);
  if (col < 0 || row < 0 || col >= s.n || row >= s.n) return null;
  const k = row * s.n + col;
  return { winter: s.winter[k], summer: s.summer[k], wDate: s.wDate, sDate: s.sDate, ref: s.ref };
}

export interface LeafSeasonDeps {
  sources: SourceFetch;
  decode: DecodeImage;
  now(): number;
  log(message: string, detail?: unknown): void;
}

/**
 * The leaf season round (lat, lon) for a square of half side `half`: one load per place (4
 * decimals) and half; a failure (no scene in three years, a picture that fails, the sources off)
 * is logged once, answers null and is asked again next time.
 */
export function leafSeasonLoader(deps: LeafSeasonDeps) {
  const once = onePerKey<LeafSeason>(deps, SEASON_FAILED);

  const scene = async (lat: number, lon: number, months: Months): Promise<Scene> => {
    const thisYear = new Date(deps.now()).getUTCFullYear();
    for (let y = thisYear; y >= thisYear - YEARS_BACK; y--) {
      const range = seasonRange(months, y);
      const found = await deps.sources.get('satelliteCatalogue', `${lat},${lon}|${range}`, {
        path: STAC_SEARCH_PATH,
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(sceneSearch(lat, lon, range)),
        timeoutMs: SEASON_TIMEOUT_MS,
        read: async (res) => firstScene(await res.json()),
      });
      if (found) return found;
    }
    throw new Error(`no clear ${months === DEC_FEB ? 'December–February' : 'June–August'} scene`);
  };

  const picture = async (lat: number, lon: number, half: number, item: string) => {
    const req = ndviRequest(lat, lon, half, item);
    const img = await deps.sources
      .get('satelliteImages', `${item}|${req.path}`, {
        ...req,
        timeoutMs: SEASON_TIMEOUT_MS,
        read: async (res) => deps.decode(await res.arrayBuffer()),
      })
      .catch((e: unknown) => {
        throw new Error(SEASON_IMAGE_FAILED, { cause: e });
      });
    return ndviGrid(img, seasonPixels(half));
  };

  const load = async (lat: number, lon: number, half: number): Promise<LeafSeason> => {
    const south = lat < 0;
    const [w, s] = await Promise.all([
      scene(lat, lon, south ? JUN_AUG : DEC_FEB),
      scene(lat, lon, south ? DEC_FEB : JUN_AUG),
    ]);
    const [winter, summer] = await Promise.all([
      picture(lat, lon, half, w.id),
      picture(lat, lon, half, s.id),
    ]);
    const n = seasonPixels(half);
    return {
      half,
      n,
      winter,
      summer,
      wDate: w.date,
      sDate: s.date,
      ref: seasonRef(winter, summer),
    };
  };

  return (lat: number, lon: number, half: number): Promise<LeafSeason | null> => {
    const key = `${lat.toFixed(4)},${lon.toFixed(4)}|${half}`;
    return once(key, () => load(lat, lon, half));
  };
}
