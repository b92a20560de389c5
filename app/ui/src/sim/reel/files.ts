// Reading matched shot files: the JSON shot record and its three-level terrain file.
import type { ShotFile, TerrainLevel } from './types';

export const SHOT_FOLDER = '/survey/media/_mm/';
const HEADER_FLOATS = 6;
const LEVELS = 3;
const DEFAULT_ELEV = 1000;

export class ShotFileError extends Error {}

/** Heights of the three terrain levels, each relative height plus `elev`. */
export function readTerrain(bytes: ArrayBuffer, elev: number): TerrainLevel[] {
  const view = new DataView(bytes);
  if (bytes.byteLength < HEADER_FLOATS * 4) throw new ShotFileError('terrain file too short');
  const levels: TerrainLevel[] = [];
  let at = HEADER_FLOATS * 4;
  for (let l = 0; l < LEVELS; l++) {
    const size = view.getFloat32(l * 8, true);
    const spacing = view.getFloat32(l * 8 + 4, true);
    if (!Number.isInteger(size) || size < 2 || !(spacing > 0))
      throw new ShotFileError(`terrain level ${l} has size ${size} and spacing ${spacing}`);
    if (at + size * size * 4 > bytes.byteLength) throw new ShotFileError('terrain file too short');
    const heights = new Float32Array(size * size);
    for (let i = 0; i < heights.length; i++, at += 4) heights[i] = view.getFloat32(at, true) + elev;
    levels.push({ size, spacing, heights });
  }
  if (at !== bytes.byteLength) throw new ShotFileError('terrain file longer than its grids');
  return levels;
}

const isNum = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const isVec = (v: unknown): v is [number, number, number] =>
  Array.isArray(v) && v.length === 3 && v.every(isNum);

/** A shot record from its parsed JSON; throws on a missing or malformed field. */
export function readShotFile(json: unknown): ShotFile {
  const o = (json ?? {}) as Record<string, unknown>;
  const bad = (field: string) => new ShotFileError(`shot file: bad ${field}`);
  if (typeof o.fips !== 'string' || !/^\d{5}$/.test(o.fips)) throw bad('fips');
  if (typeof o.biome !== 'string') throw bad('biome');
  for (const k of ['doy', 'time', 'lat', 'lon', 'fov'] as const) if (!isNum(o[k])) throw bad(k);
  if (o.sun !== null && !isVec(o.sun)) throw bad('sun');
  if (!Array.isArray(o.cams) || !o.cams.length) throw bad('cams');
  for (const c of o.cams as Record<string, unknown>[])
    if (!isVec(c?.p) || !isVec(c?.f) || !isVec(c?.u)) throw bad('cams');
  if (!Array.isArray(o.items)) throw bad('items');
  for (const it of o.items as Record<string, unknown>[])
    if (typeof it?.id !== 'string' || !isNum(it.x) || !isNum(it.z)) throw bad('items');
  if (
    o.terrain !== undefined &&
    (typeof o.terrain !== 'string' || !/^[\w.-]+\.bin$/.test(o.terrain))
  )
    throw bad('terrain');
  return {
    ...(o as unknown as ShotFile),
    snow: isNum(o.snow) ? o.snow : 0,
    elev: isNum(o.elev) ? o.elev : DEFAULT_ELEV,
  };
}

type Fetch = (url: string) => Promise<Response>;

async function fetchOk(fetchFn: Fetch, url: string): Promise<Response> {
  const res = await fetchFn(url);
  if (!res.ok) throw new ShotFileError(`${url}: ${res.status}`);
  return res;
}

/** Loads a named shot file and, when it names one, its terrain; a missing file rejects. */
export async function loadShotFile(
  name: string,
  fetchFn: Fetch,
): Promise<{ shot: ShotFile; terrain: TerrainLevel[] | null }> {
  if (!/^[\w.-]+$/.test(name) || name.includes('..'))
    throw new ShotFileError(`bad shot name ${name}`);
  const shot = readShotFile(await (await fetchOk(fetchFn, `${SHOT_FOLDER}${name}.json`)).json());
  if (!shot.terrain) return { shot, terrain: null };
  const bytes = await (await fetchOk(fetchFn, SHOT_FOLDER + shot.terrain)).arrayBuffer();
  return { shot, terrain: readTerrain(bytes, shot.elev) };
}
