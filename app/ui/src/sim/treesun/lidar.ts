// The public lidar scan of a place: the project whose boundary holds the point (newest first),
// its Entwine point-tile index walked down to the tiles that meet the box, the tiles decoded and
// their points turned into world metres over a 1 m ground grid, then the trees measured. The
// result (plants and roofs, never the points) is kept in local storage per place, box and
// neighbour set. Any failure logs one line and answers null: the landscape's plants stay.
import type { TextStore } from '../../lib/storage';
import { SourceStatusError, type SourceFetch } from '../geo/sources';
import { mercatorOf, placeOfMercator, worldXZ, placeAt } from '../geo/metres';
import { insidePolygon } from '../../lib/polygon';
import { detectTrees, type CloudPoint, type MeasuredShrub, type MeasuredTree } from './detect';
import { centreKey, lidarKey, MIN_POINTS, MAX_POINTS } from './las';
import { fitRoof, roofCandidate } from './fitroof';
import { cleanFootprint } from '../geodata/footprint';
import type { RoofShape } from '../geodata/roof-shape';
import { PointBuffer, lazRecords, readRecords, type LazLoader } from './laz';

export const LIDAR_INDEX_PATH = '/hobuinc/usgs-lidar/master/boundaries/resources.geojson';
export const LIDAR_FAILED = '[sim] lidar unavailable';
export const LIDAR_CREDIT = 'USGS 3DEP lidar (public domain), read from the AWS open-data copy';
const LOAD_TIMEOUT_MS = 90_000;
const INDEX_TIMEOUT_MS = 30_000;
const TILES_AT_ONCE = 6;
const GROUND_CLASS = 2;
const GROUND_CELL_M = 1;
const GROUND_FILL_PASSES = 40;
const EPT_DATA_TYPE = 'laszip';
const EPT_SRS = '3857';
const ROOT_NODE = '0-0-0-0';
/** Roof points are bucketed in squares this size (m), so each building reads only its own. */
const ROOF_CELL_M = 8;

/** The scan's measured trees and shrubs. */
export type LidarPlant = MeasuredTree | MeasuredShrub;

export interface LidarResult {
  project: string;
  year: number | null;
  list: LidarPlant[];
  /** Roof shapes by a neighbour building's centre key. */
  roofs: Record<string, RoofShape>;
  box: [number, number, number, number];
  points: number;
}

export interface LidarDeps {
  sources: SourceFetch;
  /** Asks a project's own address (https only). */
  fetch: typeof fetch;
  laz: LazLoader;
  store: TextStore;
  log(message: string, detail?: unknown): void;
}

type Box = readonly [number, number, number, number];
type Ring = readonly (readonly [number, number])[];

interface IndexFeature {
  properties?: { name?: unknown; url?: unknown };
  geometry?: { type?: unknown; coordinates?: unknown };
}

/** The last year from 1900 to 2099 in a project's name, else 0. */
export function projectYear(name: string): number {
  const years = name.match(/(?<!\d)(19|20)\d\d(?!\d)/g);
  return years ? Number(years[years.length - 1]) : 0;
}

/** The outer rings of a polygon or multipolygon as [lon, lat] points. */
function outerRings(g: IndexFeature['geometry']): Ring[] {
  const c = g?.coordinates;
  if (!Array.isArray(c)) return [];
  if (g?.type === 'Polygon') return Array.isArray(c[0]) ? [c[0] as Ring] : [];
  if (g?.type === 'MultiPolygon')
    return (c as unknown[]).flatMap((p) => (Array.isArray(p) && Array.isArray(p[0]) ? [p[0]] : []));
  return [];
}

/** The https address a project's points sit under, or null. */
function projectAddress(url: unknown): string | null {
  if (typeof url !== 'string') return null;
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return null;
  }
  if (parsed.protocol !== 'https:' || parsed.username || parsed.password) return null;
  return parsed.href.replace(/ept\.json$/, '');
}

export interface LidarProject {
  name: string;
  year: number;
  address: string;
}

/** The projects whose boundary holds the point, newest first (https addresses only). */
export function projectsAt(index: unknown, lat: number, lon: number): LidarProject[] {
  const features = (index as { features?: unknown } | null)?.features;
  if (!Array.isArray(features)) return [];
  const out: LidarProject[] = [];
  for (const f of features as IndexFeature[]) {
    if (!outerRings(f.geometry).some((r) => insidePolygon(r, lon, lat))) continue;
    const name = typeof f.properties?.name === 'string' ? f.properties.name : '';
    const address = projectAddress(f.properties?.url);
    if (address) out.push({ name, year: projectYear(name), address });
  }
  return out.sort((a, b) => b.year - a.year);
}

/** The box's square in Web Mercator metres. */
function mercatorBox(lat: number, lon: number, box: Box): Box {
  const [x0, x1, z0, z1] = box;
  const corners = [
    [x0, z0],
    [x1, z0],
    [x1, z1],
    [x0, z1],
  ].map(([x, z]) => {
    const p = placeAt(x, z, lat, lon);
    return mercatorOf(p.lat, p.lon);
  });
  const xs = corners.map((c) => c.x);
  const ys = corners.map((c) => c.y);
  return [Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)];
}

interface Ept {
  bounds: number[];
  dataType: string;
  srs?: { horizontal?: string };
}

/** Whether a node's square (depth-x-y-z of the index's cube) meets the box. */
function nodeMeets(ept: Ept, key: string, mb: Box): boolean {
  const [d, x, y] = key.split('-').map(Number);
  const size = (ept.bounds[3] - ept.bounds[0]) / 2 ** d;
  const nx0 = ept.bounds[0] + x * size;
  const ny0 = ept.bounds[1] + y * size;
  return nx0 <= mb[1] && nx0 + size >= mb[0] && ny0 <= mb[3] && ny0 + size >= mb[2];
}

/** Asks a project's address for JSON or bytes; a failed status throws "<what> <status>". */
async function ask(
  deps: LidarDeps,
  url: string,
  what: string,
  signal: AbortSignal,
): Promise<Response> {
  if (!url.startsWith('https:')) throw new Error(`${what}: only https addresses are asked`);
  const res = await deps.fetch(url, { signal });
  if (!res.ok) throw new Error(`${what} ${res.status}`);
  return res;
}

/** The nodes with points whose squares meet the box, walking the hierarchy from the root. */
async function nodesIn(
  deps: LidarDeps,
  address: string,
  ept: Ept,
  mb: Box,
  signal: AbortSignal,
): Promise<string[]> {
  const out: string[] = [];
  const pending = [ROOT_NODE];
  while (pending.length > 0) {
    const file = pending.pop()!;
    const res = await ask(deps, `${address}ept-hierarchy/${file}.json`, 'lidar hierarchy', signal);
    const counts = (await res.json()) as Record<string, number>;
    for (const [key, count] of Object.entries(counts)) {
      if (!nodeMeets(ept, key, mb)) continue;
      if (count === -1 && key !== file) pending.push(key);
      else if (count > 0) out.push(key);
    }
  }
  return out;
}

/** The tiles' points inside the box, six tiles at a time, up to the cap. */
async function readTiles(
  deps: LidarDeps,
  address: string,
  nodes: readonly string[],
  mb: Box,
  signal: AbortSignal,
): Promise<PointBuffer> {
  const buf = new PointBuffer(MAX_POINTS);
  const inside = (x: number, y: number) => x >= mb[0] && x <= mb[1] && y >= mb[2] && y <= mb[3];
  for (let i = 0; i < nodes.length && !buf.full; i += TILES_AT_ONCE) {
    const batch = nodes.slice(i, i + TILES_AT_ONCE);
    const tiles = await Promise.all(
      batch.map(async (n) => {
        const res = await ask(deps, `${address}ept-data/${n}.laz`, 'lidar tile', signal);
        return new Uint8Array(await res.arrayBuffer());
      }),
    );
    for (const bytes of tiles) {
      const mod = await deps.laz.get();
      try {
        readRecords(lazRecords(mod, bytes), inside, buf);
      } catch (e) {
        deps.laz.reset();
        throw e;
      }
    }
  }
  return buf;
}

/** Height above a 1 m ground grid of the lowest ground point per cell (holes filled from around). */
export function heightsAboveGround(
  pts: readonly { x: number; z: number; y: number; cls: number }[],
  box: Box,
): CloudPoint[] {
  const [x0, x1, z0, z1] = box;
  const nx = Math.max(1, Math.ceil((x1 - x0) / GROUND_CELL_M));
  const nz = Math.max(1, Math.ceil((z1 - z0) / GROUND_CELL_M));
  const cellOf = (x: number, z: number): number => {
    const j = Math.min(nx - 1, Math.max(0, Math.floor((x - x0) / GROUND_CELL_M)));
    const i = Math.min(nz - 1, Math.max(0, Math.floor((z - z0) / GROUND_CELL_M)));
    return i * nx + j;
  };
  let ground = new Float64Array(nx * nz).fill(NaN);
  for (const p of pts) {
    if (p.cls !== GROUND_CLASS) continue;
    const k = cellOf(p.x, p.z);
    if (!(ground[k] <= p.y)) ground[k] = p.y;
  }
  for (let pass = 0; pass < GROUND_FILL_PASSES; pass++) {
    const next = ground.slice();
    let empty = 0;
    for (let i = 0; i < nz; i++)
      for (let j = 0; j < nx; j++) {
        const k = i * nx + j;
        if (!Number.isNaN(ground[k])) continue;
        let s = 0;
        let n = 0;
        for (const [a, b] of [
          [0, 1],
          [0, -1],
          [1, 0],
          [-1, 0],
        ]) {
          const ii = i + a;
          const jj = j + b;
          if (ii < 0 || jj < 0 || ii >= nz || jj >= nx) continue;
          const v = ground[ii * nx + jj];
          if (!Number.isNaN(v)) [s, n] = [s + v, n + 1];
        }
        if (n > 0) next[k] = s / n;
        else empty++;
      }
    ground = next;
    if (empty === 0) break;
  }
  return pts.map((p) => ({ x: p.x, z: p.z, hag: p.y - ground[cellOf(p.x, p.z)], cls: p.cls }));
}

/** The measured roofs of the buildings whose cleaned footprint lies in the box, by centre key. */
export function roofsOf(
  cloud: readonly CloudPoint[],
  box: Box,
  buildings: readonly { ring: Ring }[],
): Record<string, RoofShape> {
  const [x0, x1, z0, z1] = box;
  const cells = new Map<string, CloudPoint[]>();
  const cellKey = (i: number, j: number) => `${i},${j}`;
  for (const p of cloud) {
    if (!roofCandidate(p)) continue;
    const k = cellKey(Math.floor(p.x / ROOF_CELL_M), Math.floor(p.z / ROOF_CELL_M));
    const list = cells.get(k);
    if (list) list.push(p);
    else cells.set(k, [p]);
  }
  const roofs: Record<string, RoofShape> = {};
  for (const b of buildings) {
    const ring = cleanFootprint(b.ring.map(([x, z]) => [x, z]));
    if (!ring.every(([x, z]) => x >= x0 && x <= x1 && z >= z0 && z <= z1)) continue;
    const xs = ring.map((p) => Math.floor(p[0] / ROOF_CELL_M));
    const zs = ring.map((p) => Math.floor(p[1] / ROOF_CELL_M));
    const near: CloudPoint[] = [];
    for (let i = Math.min(...xs); i <= Math.max(...xs); i++)
      for (let j = Math.min(...zs); j <= Math.max(...zs); j++)
        for (const p of cells.get(cellKey(i, j)) ?? []) near.push(p);
    const roof = fitRoof(near, { ring });
    if (roof) roofs[centreKey(b.ring)] = roof;
  }
  return roofs;
}

/** A stored result, when its text holds one. */
function storedResult(text: string | null): LidarResult | null {
  if (!text) return null;
  try {
    const v = JSON.parse(text) as Partial<LidarResult> | null;
    return v && Array.isArray(v.list) && Array.isArray(v.box) && typeof v.project === 'string'
      ? (v as LidarResult)
      : null;
  } catch {
    return null;
  }
}

/** Keeps the result (its plants and roofs, never the points); a refused write is ignored. */
function storeResult(store: TextStore, key: string, r: LidarResult): void {
  try {
    store.set(key, JSON.stringify(r));
  } catch {
    // A full or refused storage only costs the next load its time.
  }
}

async function scan(
  lat: number,
  lon: number,
  box: Box,
  blocked: (x: number, z: number) => boolean,
  buildings: readonly { ring: Ring }[],
  deps: LidarDeps,
  signal: AbortSignal,
): Promise<LidarResult | null> {
  const index = await deps.sources
    .get('lidarIndex', 'index', {
      path: LIDAR_INDEX_PATH,
      timeoutMs: INDEX_TIMEOUT_MS,
      read: (res) => res.json() as Promise<unknown>,
    })
    .catch((e: unknown) => {
      throw e instanceof SourceStatusError ? new Error(`lidar index ${e.status}`) : e;
    });
  const project = projectsAt(index, lat, lon)[0];
  if (!project) return null;
  const ept = (await (
    await ask(deps, `${project.address}ept.json`, 'lidar project', signal)
  ).json()) as Ept;
  if (ept.dataType !== EPT_DATA_TYPE || ept.srs?.horizontal !== EPT_SRS) return null;
  const mb = mercatorBox(lat, lon, box);
  const nodes = await nodesIn(deps, project.address, ept, mb, signal);
  const buf = await readTiles(deps, project.address, nodes, mb, signal);
  if (buf.over > 0)
    deps.log(`[sim] lidar scan stopped at ${buf.cap} points (${buf.over} left out)`);
  if (buf.n < MIN_POINTS) return null;
  const pts: { x: number; z: number; y: number; cls: number }[] = [];
  for (let i = 0; i < buf.n; i++) {
    const p = placeOfMercator(buf.x[i], buf.y[i]);
    const w = worldXZ(p.lat, p.lon, lat, lon);
    pts.push({ x: w.x, z: w.z, y: buf.z[i], cls: buf.cls[i] });
  }
  const cloud = heightsAboveGround(pts, box);
  return {
    project: project.name,
    year: project.year || null,
    list: detectTrees(cloud, box, blocked),
    roofs: roofsOf(cloud, box, buildings),
    box: [...box],
    points: buf.n,
  };
}

/**
 * The measured plants in the box round (lat, lon): from storage when this place, box and
 * neighbour set were read before, else from the scan (90 s at most). Null when no scan covers the
 * place, it is not in the readable form, it has under 50 points, or anything fails (logged).
 */
export async function loadLidar(
  lat: number,
  lon: number,
  box: Box,
  blocked: (x: number, z: number) => boolean,
  buildings: readonly { ring: Ring }[],
  deps: LidarDeps,
): Promise<LidarResult | null> {
  const key = lidarKey(
    lat,
    lon,
    box,
    buildings.map((b) => b.ring),
  );
  const known = storedResult(deps.store.get(key));
  if (known) return known;
  const ctl = new AbortController();
  const timer = setTimeout(
    () => ctl.abort(new Error(`lidar timed out after ${LOAD_TIMEOUT_MS / 1000} s`)),
    LOAD_TIMEOUT_MS,
  );
  const timedOut = new Promise<never>((_, reject) =>
    ctl.signal.addEventListener('abort', () => reject(ctl.signal.reason as Error), { once: true }),
  );
  try {
    const result = await Promise.race([
      scan(lat, lon, box, blocked, buildings, deps, ctl.signal),
      timedOut,
    ]);
    if (result) storeResult(deps.store, key, result);
    return result;
  } catch (e) {
    deps.log(LIDAR_FAILED, e instanceof Error ? e.message : e);
    return null;
  } finally {
    clearTimeout(timer);
  }
}
