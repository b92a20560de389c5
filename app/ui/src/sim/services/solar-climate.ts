// Sun data of a place from the public solar climatology service: long-term monthly peak sun
// hours on a latitude-tilted panel and on flat ground. Asked through the designer's sources (the
// `solarClimate` source, off in this build): one request per rounded place at a time, every good
// answer kept in local storage; a failed request is forgotten so the next call asks again. While
// the source is off every call fails at once.
import type { TextStore } from '../../lib/storage';
import { SourceStatusError, type SourceFetch } from '../geo/sources';
import { SUN_SOURCE, type SolarClimate, type SunHours } from '../interior/power';

export const SUN_STORE_KEY = 'tarnwick.sim.sun.v1';
export const CLIMATOLOGY_PATH = '/api/temporal/climatology/point';
/** Places kept; the oldest go first. */
export const SUN_STORE_CAP = 64;
const TIMEOUT_MS = 10_000;
export const SUN_SOURCE_OFF = 'the sun data source is turned off';
export const SUN_NO_DATA = 'NASA POWER: no data for this spot';

export interface SolarClimateSource {
  sources: Pick<SourceFetch, 'on' | 'get'>;
  store: TextStore;
}

const hours = (v: unknown): SunHours | undefined =>
  v && typeof v === 'object' && !Array.isArray(v) ? v : undefined;

/** The query keys of the climatology of (lat, lon). */
export const climatologyQuery = (lat: number, lon: number): Record<string, string> => ({
  // The service names the latitude-tilted figure SI_TILTED_AVG_LATITUDE in its answer, though
  // it is asked for as SI_EF_TILTED_SURFACE.
  parameters: 'ALLSKY_SFC_SW_DWN,SI_EF_TILTED_SURFACE',
  community: 'RE',
  longitude: lon.toFixed(4),
  latitude: lat.toFixed(4),
  format: 'JSON',
});

/** The two monthly tables of an answer; fails with the no-data text when either is missing. */
export async function readClimatology(
  res: Response,
): Promise<{ tilted: SunHours; flat: SunHours }> {
  const body = (await res.json()) as { properties?: { parameter?: Record<string, unknown> } };
  const param = body?.properties?.parameter ?? {};
  const tilted = hours(param.SI_TILTED_AVG_LATITUDE);
  const flat = hours(param.ALLSKY_SFC_SW_DWN);
  if (!tilted || !flat) throw new Error(SUN_NO_DATA);
  return { tilted, flat };
}

/** "<lat to 2 decimals>,<lon to 2 decimals>". */
export const sunKey = (lat: number, lon: number): string => `${lat.toFixed(2)},${lon.toFixed(2)}`;

function readStored(store: TextStore): Record<string, SolarClimate> {
  try {
    const v: unknown = JSON.parse(store.get(SUN_STORE_KEY) ?? '{}');
    return v && typeof v === 'object' && !Array.isArray(v)
      ? (v as Record<string, SolarClimate>)
      : {};
  } catch {
    return {};
  }
}

function keep(store: TextStore, key: string, record: SolarClimate): void {
  const all = readStored(store);
  delete all[key];
  all[key] = record;
  const keys = Object.keys(all);
  for (const old of keys.slice(0, Math.max(0, keys.length - SUN_STORE_CAP))) delete all[old];
  try {
    store.set(SUN_STORE_KEY, JSON.stringify(all));
  } catch {
    // A full or blocked store only costs a second request later.
  }
}

/**
 * `loadSolarClimate` of a designer: a stored place answers at once, requests are shared per
 * rounded place while they run; a failed status fails with "NASA POWER <status>".
 */
export function solarClimateLoader(
  source: SolarClimateSource,
): (lat: number, lon: number) => Promise<SolarClimate> {
  const pending = new Map<string, Promise<SolarClimate>>();
  const request = async (key: string, lat: number, lon: number): Promise<SolarClimate> => {
    if (!source.sources.on('solarClimate')) throw new Error(SUN_SOURCE_OFF);
    let figures: { tilted: SunHours; flat: SunHours };
    try {
      figures = await source.sources.get('solarClimate', `climatology:${key}`, {
        path: CLIMATOLOGY_PATH,
        query: climatologyQuery(lat, lon),
        timeoutMs: TIMEOUT_MS,
        read: readClimatology,
      });
    } catch (e) {
      if (e instanceof SourceStatusError) throw new Error(`NASA POWER ${e.status}`, { cause: e });
      throw e;
    }
    const record: SolarClimate = { lat, lon, ...figures, source: SUN_SOURCE };
    keep(source.store, key, record);
    return record;
  };
  return (lat, lon) => {
    const key = sunKey(lat, lon);
    const stored = readStored(source.store)[key];
    if (stored) return Promise.resolve(stored);
    let p = pending.get(key);
    if (!p) {
      p = request(key, lat, lon).finally(() => pending.delete(key));
      pending.set(key, p);
    }
    return p;
  };
}
