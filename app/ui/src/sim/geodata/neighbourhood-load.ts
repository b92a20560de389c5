// Loading the real neighbourhood round a pin: one map-features query raced over the service's
// mirrors (each later one starting 5 s after the one before; the first answer wins and the rest
// are aborted; all give up at 75 s), the county's own building and pavement layers beside it
// where the county has them, and a local-storage cache of the last 3 places for 30 days.
import type { TextStore } from '../../lib/storage';
import type { SourceFetch } from '../geo/sources';
import { sourceUrl } from '../geo/sources';
import { placeAt } from '../geo/metres';
import {
  neighbourhoodOf,
  type CountyLayers,
  type MapElement,
  type Neighbourhood,
} from './map-features';
import { serviceAt } from './parcels';
import type { ParcelService } from './parcel-services';

export const CONTEXT_STORE_KEY = 'tarnwick.sim.context.v4';
export const MAP_FEATURES_PATH = '/api/interpreter';
export const NEIGHBOURHOOD_R = 305;
export const MIRROR_STAGGER_MS = 5000;
export const MIRRORS_GIVE_UP_MS = 75_000;
export const CACHE_KEEP = 3;
export const CACHE_FRESH_MS = 30 * 24 * 3600 * 1000;
export const COUNTY_FAILED = '[sim] county map layers unavailable';
export const NEIGHBOURHOOD_FAILED = '[sim] neighbourhood unavailable';
const COUNTY_TIMEOUT_MS = 25_000;
const COUNTY_BEYOND_M = 40;
const COUNTY_SPLIT_DEPTH = 2;
/** The query's reach beyond r (m) for roads and power lines. */
const ROADS_BEYOND_M = 120;
const LINES_BEYOND_M = 150;

export interface NeighbourhoodDeps {
  sources: SourceFetch;
  fetch: typeof fetch;
  store: TextStore;
  now(): number;
  log(message: string, detail?: unknown): void;
}

/** The map-features query round a point (radius r metres). */
export function overpassQuery(lat: number, lon: number, r: number): string {
  const at = (d: number) => `(around:${d},${lat},${lon})`;
  return [
    '[out:json][timeout:50];',
    '(',
    `way["building"]${at(r)};`,
    `way["highway"]${at(r + ROADS_BEYOND_M)};`,
    `way["power"~"^(line|minor_line)$"]${at(r + LINES_BEYOND_M)};`,
    `way["power"="substation"]${at(r)};`,
    `node["power"~"^(pole|tower|transformer|portal)$"]${at(r)};`,
    `node["man_made"~"^(utility_pole|mast|tower|water_tower|street_cabinet)$"]${at(r)};`,
    `node["highway"="street_lamp"]${at(r)};`,
    `node["emergency"="fire_hydrant"]${at(r)};`,
    ');',
    'out tags geom;',
  ].join('\n');
}

/**
 * The first mirror to answer: mirror i starts i × 5 s after the first; the first good answer
 * aborts the others; a failed status fails that mirror with "Overpass <status>"; every mirror
 * gives up 75 s after the start. Rejects with the last failure when none answers.
 */
export function raceMirrors<T>(
  bases: readonly string[],
  ask: (base: string, signal: AbortSignal) => Promise<T>,
): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const ctls = bases.map(() => new AbortController());
    const timers: ReturnType<typeof setTimeout>[] = [];
    let left = bases.length;
    let done = false;
    const finish = (): void => {
      done = true;
      timers.forEach(clearTimeout);
      ctls.forEach((c) => c.abort());
    };
    if (left === 0) {
      reject(new Error('no map-features mirror set'));
      return;
    }
    timers.push(
      setTimeout(() => {
        if (done) return;
        finish();
        reject(new Error('map features timed out'));
      }, MIRRORS_GIVE_UP_MS),
    );
    bases.forEach((base, i) => {
      const start = (): void => {
        if (done) return;
        ask(base, ctls[i].signal).then(
          (v) => {
            if (done) return;
            finish();
            resolve(v);
          },
          (e: unknown) => {
            if (done || --left > 0) return;
            finish();
            reject(e instanceof Error ? e : new Error(String(e)));
          },
        );
      };
      if (i === 0) start();
      else timers.push(setTimeout(start, i * MIRROR_STAGGER_MS));
    });
  });
}

/** One mirror's answer: the elements, or "Overpass <status>". */
async function askMirror(
  deps: NeighbourhoodDeps,
  base: string,
  query: string,
  signal: AbortSignal,
): Promise<MapElement[]> {
  const res = await deps.fetch(sourceUrl(base, MAP_FEATURES_PATH), {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({ data: query }).toString(),
    signal,
  });
  if (!res.ok) throw new Error(`Overpass ${res.status}`);
  const body = (await res.json()) as { elements?: MapElement[] };
  return body.elements ?? [];
}

interface Envelope {
  west: number;
  south: number;
  east: number;
  north: number;
}

interface LayerFeature {
  attributes?: Record<string, unknown>;
  geometry?: { rings?: [number, number][][]; paths?: [number, number][][] };
}

/** A county layer's features in an envelope, split in quarters while the service is over its limit. */
async function layerIn(
  deps: NeighbourhoodDeps,
  base: string,
  layer: string,
  box: Envelope,
  depth: number,
  signal: AbortSignal,
): Promise<LayerFeature[]> {
  const url = sourceUrl(base, `${layer}/query`, {
    f: 'json',
    where: '1=1',
    outFields: '*',
    returnGeometry: 'true',
    outSR: '4326',
    inSR: '4326',
    geometry: [box.west, box.south, box.east, box.north].join(','),
    geometryType: 'esriGeometryEnvelope',
    spatialRel: 'esriSpatialRelIntersects',
  });
  const res = await deps.fetch(url, { signal });
  if (!res.ok) throw new Error(`county layer ${res.status}`);
  const body = (await res.json()) as {
    error?: { message?: string };
    features?: LayerFeature[];
    exceededTransferLimit?: boolean;
  };
  if (body.error) throw new Error(body.error.message || 'county layer error');
  if (!body.exceededTransferLimit || depth >= COUNTY_SPLIT_DEPTH) return body.features ?? [];
  const mx = (box.west + box.east) / 2;
  const my = (box.south + box.north) / 2;
  const quarters: Envelope[] = [
    { west: box.west, south: box.south, east: mx, north: my },
    { west: mx, south: box.south, east: box.east, north: my },
    { west: box.west, south: my, east: mx, north: box.north },
    { west: mx, south: my, east: box.east, north: box.north },
  ];
  const parts = await Promise.all(
    quarters.map((q) => layerIn(deps, base, layer, q, depth + 1, signal)),
  );
  return parts.flat();
}

/** Features without repeats (by OBJECTID, else FID). */
function distinct(features: LayerFeature[]): LayerFeature[] {
  const seen = new Set<unknown>();
  return features.filter((f) => {
    const id = f.attributes?.OBJECTID ?? f.attributes?.FID;
    if (id === undefined) return true;
    if (seen.has(id)) return false;
    seen.add(id);
    return true;
  });
}

/** The county's buildings and pavement edges round the point. */
async function countyLayers(
  deps: NeighbourhoodDeps,
  svc: ParcelService,
  lat: number,
  lon: number,
  r: number,
): Promise<CountyLayers> {
  const base = deps.sources.table.countyLayers?.[0];
  if (!base) throw new Error('countyLayers is off');
  const sw = placeAt(r, -r, lat, lon);
  const ne = placeAt(-r, r, lat, lon);
  const box = { west: sw.lon, south: sw.lat, east: ne.lon, north: ne.lat };
  const ctl = new AbortController();
  const timer = setTimeout(() => ctl.abort(), COUNTY_TIMEOUT_MS);
  try {
    const [b, e] = await Promise.all([
      layerIn(deps, base, svc.buildings, box, 0, ctl.signal),
      layerIn(deps, base, svc.pavement, box, 0, ctl.signal),
    ]);
    return {
      buildings: distinct(b).flatMap((f) => (f.geometry?.rings?.[0] ? [f.geometry.rings[0]] : [])),
      edges: distinct(e).flatMap((f) => f.geometry?.paths ?? []),
      src: {
        label: `${svc.name.split(',')[0]} GIS (buildings and pavement edges)`,
        url: base + svc.page,
      },
    };
  } finally {
    clearTimeout(timer);
  }
}

interface CacheEntry {
  key: string;
  c: Neighbourhood;
}

export const contextKey = (lat: number, lon: number, r: number): string =>
  `${lat.toFixed(5)},${lon.toFixed(5)},${r}`;

function readCache(store: TextStore): CacheEntry[] {
  try {
    const v: unknown = JSON.parse(store.get(CONTEXT_STORE_KEY) ?? '[]');
    return Array.isArray(v) ? (v as CacheEntry[]) : [];
  } catch {
    return [];
  }
}

function writeCache(store: TextStore, key: string, c: Neighbourhood): void {
  const list = [{ key, c }, ...readCache(store).filter((e) => e.key !== key)].slice(0, CACHE_KEEP);
  try {
    store.set(CONTEXT_STORE_KEY, JSON.stringify(list));
  } catch {
    // A full or blocked store only costs a second fetch later.
  }
}

/**
 * The neighbourhood round (lat, lon): a fresh cached one at once; else the map features and the
 * county's layers in parallel. Null when neither answered. Stored only when the map features
 * answered and the county's layers did not fail (a county without layers does not fail).
 */
export async function fetchNeighbourhood(
  lat: number,
  lon: number,
  deps: NeighbourhoodDeps,
  r = NEIGHBOURHOOD_R,
): Promise<Neighbourhood | null> {
  const key = contextKey(lat, lon, r);
  const hit = readCache(deps.store).find((e) => e.key === key);
  if (hit && deps.now() - hit.c.at < CACHE_FRESH_MS) return hit.c;
  const bases = deps.sources.table.mapFeatures ?? [];
  const query = overpassQuery(lat, lon, r);
  const svc = serviceAt(lat, lon);
  const [map, county] = await Promise.allSettled([
    bases.length
      ? raceMirrors(bases, (base, signal) => askMirror(deps, base, query, signal))
      : Promise.reject(new Error('mapFeatures is off')),
    svc ? countyLayers(deps, svc, lat, lon, r + COUNTY_BEYOND_M) : Promise.resolve(null),
  ]);
  if (county.status === 'rejected') deps.log(COUNTY_FAILED, county.reason);
  if (map.status === 'rejected' && (county.status === 'rejected' || county.value === null)) {
    deps.log(NEIGHBOURHOOD_FAILED, map.reason);
    return null;
  }
  const n = neighbourhoodOf(
    lat,
    lon,
    r,
    map.status === 'fulfilled' ? map.value : [],
    county.status === 'fulfilled' ? county.value : null,
    deps.now(),
  );
  if (map.status === 'fulfilled' && county.status === 'fulfilled') writeCache(deps.store, key, n);
  return n;
}
