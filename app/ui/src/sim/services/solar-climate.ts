// Sun data of a place from the public solar climatology service: long-term monthly peak sun
// hours on a latitude-tilted panel and on flat ground. One request per rounded place at a time,
// every good answer kept in local storage; a failed request is forgotten so the next call asks
// again. With no host set the source is off and every call fails at once.
import type { TextStore } from '../../lib/storage';
import { SUN_SOURCE, type SolarClimate, type SunHours } from '../interior/power';

export const SUN_STORE_KEY = 'tarnwick.sim.sun.v1';
export const CLIMATOLOGY_PATH = '/api/temporal/climatology/point';
/** Places kept; the oldest go first. */
export const SUN_STORE_CAP = 64;
const TIMEOUT_MS = 10_000;
export const SUN_SOURCE_OFF = 'the sun data source is turned off';
const NO_DATA = 'NASA POWER: no data for this spot';

export interface SolarClimateSource {
  /** The service's origin ("https://…"); null while the source is off. */
  host: string | null;
  fetch: typeof fetch;
  store: TextStore;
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

const hours = (v: unknown): SunHours | undefined =>
  v && typeof v === 'object' && !Array.isArray(v) ? v : undefined;

/** A loader of sun data with its own pending requests. */
export function solarClimateLoader(
  source: SolarClimateSource,
): (lat: number, lon: number) => Promise<SolarClimate> {
  const pending = new Map<string, Promise<SolarClimate>>();
  const request = async (key: string, lat: number, lon: number): Promise<SolarClimate> => {
    if (!source.host) throw new Error(SUN_SOURCE_OFF);
    const url = new URL(CLIMATOLOGY_PATH, source.host);
    // The service names the latitude-tilted figure SI_TILTED_AVG_LATITUDE in its answer, though
    // it is asked for as SI_EF_TILTED_SURFACE.
    url.search = new URLSearchParams({
      parameters: 'ALLSKY_SFC_SW_DWN,SI_EF_TILTED_SURFACE',
      community: 'RE',
      longitude: lon.toFixed(4),
      latitude: lat.toFixed(4),
      format: 'JSON',
    }).toString();
    const res = await source.fetch(url.toString(), { signal: AbortSignal.timeout(TIMEOUT_MS) });
    if (!res.ok) throw new Error(`NASA POWER ${res.status}`);
    const body = (await res.json()) as {
      properties?: { parameter?: Record<string, unknown> };
    };
    const param = body?.properties?.parameter ?? {};
    const tilted = hours(param.SI_TILTED_AVG_LATITUDE);
    const flat = hours(param.ALLSKY_SFC_SW_DWN);
    if (!tilted || !flat) throw new Error(NO_DATA);
    const record: SolarClimate = { lat, lon, tilted, flat, source: SUN_SOURCE };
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
