import { describe, expect, it, vi } from 'vitest';
import { MONTHS } from '../interior/power';
import { bestTilt, clearSkySamples, panelIrradiance } from '../sun/clearsky';
import { SourceFetch } from '../geo/sources';
import { solarClimateLoader, SUN_SOURCE_OFF, SUN_STORE_CAP, SUN_STORE_KEY } from './solar-climate';

/** A body of the service's shape, filled from our own clear-sky model (synthetic, not recorded). */
function syntheticBody(lat: number) {
  const tilted: Record<string, number> = {};
  const flat: Record<string, number> = {};
  const samples = clearSkySamples(lat);
  MONTHS.forEach((m, i) => {
    const month = samples.slice(
      Math.floor((i * samples.length) / 12),
      Math.floor(((i + 1) * samples.length) / 12),
    );
    const kwh = (tilt: number) =>
      month.reduce((s, x) => s + panelIrradiance(x, tilt, 180) * 0.5, 0) / 1000;
    tilted[m] = kwh(bestTilt(lat).tilt);
    flat[m] = kwh(0);
  });
  tilted.ANN = 5;
  flat.ANN = 4;
  return { properties: { parameter: { SI_TILTED_AVG_LATITUDE: tilted, ALLSKY_SFC_SW_DWN: flat } } };
}

function memoryStore() {
  const map = new Map<string, string>();
  return {
    get: (k: string) => map.get(k) ?? null,
    set: (k: string, v: string) => void map.set(k, v),
    remove: (k: string) => void map.delete(k),
    map,
  };
}

const storedKeys = (map: Map<string, string>): string[] =>
  Object.keys(JSON.parse(map.get(SUN_STORE_KEY) ?? '{}') as Record<string, unknown>);

/** The designer's sources with the sun data at `host` (none: off) over a fake fetch. */
const sourcesAt = (host: string | null, fetch: typeof globalThis.fetch) =>
  new SourceFetch(host ? { solarClimate: [host] } : {}, { fetch, log: () => undefined });

const ok = (body: unknown) => ({ ok: true, status: 200, json: async () => body }) as Response;

describe('sun data of a place', () => {
  it('shares one request per rounded place, asks again after a failure and keeps a success', async () => {
    const store = memoryStore();
    const fetch = vi
      .fn()
      .mockResolvedValueOnce({ ok: false, status: 500, json: async () => ({}) })
      .mockResolvedValueOnce(ok(syntheticBody(40)));
    const load = solarClimateLoader({ sources: sourcesAt('https://power.example', fetch), store });
    const a = load(40.001, -105.27);
    const b = load(40.004, -105.27);
    await expect(a).rejects.toThrow('NASA POWER 500');
    await expect(b).rejects.toThrow('NASA POWER 500');
    expect(fetch).toHaveBeenCalledTimes(1);
    const url = new URL(fetch.mock.calls[0][0] as string);
    expect(url.pathname).toBe('/api/temporal/climatology/point');
    expect(Object.fromEntries(url.searchParams)).toEqual({
      parameters: 'ALLSKY_SFC_SW_DWN,SI_EF_TILTED_SURFACE',
      community: 'RE',
      longitude: '-105.2700',
      latitude: '40.0010',
      format: 'JSON',
    });
    const sun = await load(40.001, -105.27);
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(sun.tilted.ANN).toBe(5);
    expect(storedKeys(store.map)).toEqual(['40.00,-105.27']);
    await load(40.0, -105.27);
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it('fails without the figures, and at once while the source is off', async () => {
    const fetch = vi.fn().mockResolvedValue(ok({ properties: { parameter: {} } }));
    const store = memoryStore();
    await expect(
      solarClimateLoader({ sources: sourcesAt('https://p.example', fetch), store })(1, 2),
    ).rejects.toThrow('NASA POWER: no data for this spot');
    await expect(
      solarClimateLoader({ sources: sourcesAt(null, fetch), store })(1, 2),
    ).rejects.toThrow(SUN_SOURCE_OFF);
    expect(fetch).toHaveBeenCalledTimes(1);
  });

  it('keeps at most its cap of places, dropping the oldest', async () => {
    const store = memoryStore();
    const fetch = vi.fn().mockResolvedValue(ok(syntheticBody(10)));
    const load = solarClimateLoader({ sources: sourcesAt('https://p.example', fetch), store });
    for (let i = 0; i <= SUN_STORE_CAP; i++) await load(i / 10, 0);
    const keys = storedKeys(store.map);
    expect(keys).toHaveLength(SUN_STORE_CAP);
    expect(keys[0]).toBe('0.10,0.00');
  });
});
