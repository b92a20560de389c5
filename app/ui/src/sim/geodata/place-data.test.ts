import { describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import { GroundLayer, type GroundHost } from '../terrain/layer';
import { fixtureTiles, hill } from '../terrain/testing';
import type { DecodedImage } from '../terrain/tiles';
import { M_PER_DEG_NORTH, mPerDegEast } from '../geo/metres';
import { PlaceData } from './place-data';

const PIN = { lat: 35.7, lon: -83.5 };
const COUNTY = { lat: 36.1, lng: -83.5, name: 'Some County' };

/** Grass over the whole photo. */
const grass: DecodedImage = {
  width: 64,
  height: 64,
  data: new Uint8ClampedArray(64 * 64 * 4).map((_, i) => [120, 160, 100, 255][i % 4]),
};

/** A 10 × 10 m house 20 m west of the pin, as the map-features service answers. */
function houseAnswer(): Response {
  const at = (x: number, z: number) => ({
    lat: PIN.lat + z / M_PER_DEG_NORTH,
    lon: PIN.lon - x / mPerDegEast(PIN.lat),
  });
  const ring = [
    [15, -5],
    [25, -5],
    [25, 5],
    [15, 5],
    [15, -5],
  ].map(([x, z]) => at(x, z));
  return Response.json({
    elements: [{ type: 'way', tags: { building: 'house' }, geometry: ring }],
  });
}

function designer(pin: typeof PIN | null) {
  const calls = {
    cover: [] as unknown[],
    context: [] as unknown[],
    mix: [] as unknown[],
    rebuilt: 0,
  };
  const fetch = vi.fn(async (url: string | URL | Request) => {
    const u = new URL(String(url));
    if (u.hostname === 'osm.test') return houseAnswer();
    return new Response(new ArrayBuffer(4));
  });
  const log = vi.fn();
  const sources = new SourceFetch(
    { aerialImage: ['https://img.test'], mapFeatures: ['https://osm.test'] },
    { fetch, log },
  );
  const world = {
    half: 31.8,
    setTerrain: () => undefined,
    setLandCover: (g: unknown, w: unknown) => calls.cover.push([g, w]),
    setContext: (c: unknown) => calls.context.push(c),
    setTreeMix: (m: unknown) => calls.mix.push(m),
    setPlants: () => undefined,
  };
  const host: GroundHost = {
    world,
    county: () => COUNTY,
    items: () => [],
    itemOf: () => undefined,
    object: () => undefined,
    log,
    applied: () => undefined,
    landPlan: () => ({ pin }),
  };
  const tiles = fixtureTiles(hill(PIN.lat, PIN.lon, 300, 20, 400));
  const layer = new GroundLayer(host, { on: true, tiles, lidar: async () => null });
  const store = new Map<string, string>();
  const place = new PlaceData(
    {
      world,
      ground: layer,
      isDisposed: false,
      groundCover: () => ({ rebuildCover: () => void calls.rebuilt++ }),
      doc: { renderMath: () => undefined },
      requestRender: () => undefined,
    },
    {
      sources,
      decode: async () => grass,
      fetch,
      store: { get: (k) => store.get(k) ?? null, set: (k, v) => void store.set(k, v), remove() {} },
      now: () => 0,
      log,
    },
  );
  layer.place = place;
  return { layer, place, calls, fetch };
}

/** Waits until `ok` holds, yielding to pending promises between looks. */
async function until(ok: () => boolean): Promise<void> {
  for (let i = 0; i < 200 && !ok(); i++) await new Promise((r) => setTimeout(r, 5));
  expect(ok()).toBe(true);
}

describe('the place data of a ground load', () => {
  it('an exact pin brings land cover, the neighbourhood and its buildings for the checks', async () => {
    const d = designer(PIN);
    await d.layer.loadGround();
    await until(() => d.calls.cover.length === 1 && d.calls.context.length === 1);
    const [grid, wide] = d.calls.cover[0] as { half: number; d: number }[];
    // min(near ring 160 − 10, lot half + 150)
    expect(grid.half).toBe(150);
    expect([wide.half, wide.d]).toEqual([2500, 40]);
    expect(d.layer.info).toMatchObject({ trees: 0, green: 100 });
    expect(d.layer.facts()?.green).toBe(100);
    expect(d.calls.rebuilt).toBeGreaterThan(0);
    const land = d.place.landData();
    expect(land.buildings?.contains(20, 0)).toBe(true);
    expect(land.buildings?.contains(0, 0)).toBe(false);
    expect(d.place.neighbourhoodInfo()).toMatchObject({ state: 'ready', buildings: 1, roads: 0 });
  }, 30_000);

  it("a county's centre brings land cover but no neighbourhood", async () => {
    const d = designer(null);
    await d.layer.loadGround();
    await until(() => d.calls.cover.length === 1);
    expect(d.fetch.mock.calls.some(([u]) => String(u).includes('osm.test'))).toBe(false);
    expect(d.place.neighbourhoodInfo()).toBeNull();
    expect(d.place.landData()).toEqual({ buildings: null, parcel: null });
  }, 30_000);
});
