import { describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import { GroundLayer, type GroundHost } from '../terrain/layer';
import { fixtureTiles, hill } from '../terrain/testing';
import type { DecodedImage } from '../terrain/tiles';
import { M_PER_DEG_NORTH, mPerDegEast } from '../geo/metres';
import { PlaceData, scanBox, type MeasuredSteps } from './place-data';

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
  const measured = {
    photo: [] as unknown[],
    scans: [] as Parameters<MeasuredSteps['scan']>[],
    cleared: 0,
  };
  place.measured = {
    photoPlants: (p) => measured.photo.push(p),
    scan: (...args) => void measured.scans.push(args),
    clear: () => void measured.cleared++,
    info: () => null,
  };
  return { layer, place, calls, fetch, measured };
}

/** Waits until `ok` holds, yielding to pending promises between looks. */
async function until(ok: () => boolean): Promise<void> {
  for (let i = 0; i < 200 && !ok(); i++) await new Promise((r) => setTimeout(r, 5));
  expect(ok()).toBe(true);
}

describe('the place data of a ground load', () => {
  it('an exact pin brings land cover, the neighbourhood and its buildings for the checks', async () => {
    const d = designer(PIN);
    const told: (string | undefined)[] = [];
    d.place.onInfo.push(() => told.push(d.place.neighbourhoodInfo()?.state));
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
    // The photo's plants (the 610 m square round the pin) and, after the neighbourhood, the scan
    // of the lot grown by 25 m with the house inside it and its ground blocked.
    await until(() => d.measured.photo.length === 1 && d.measured.scans.length === 1);
    expect(d.measured.photo[0]).toMatchObject({ half: 305, list: [] });
    const [lat, lon, box, blocked, buildings, current] = d.measured.scans[0];
    expect([lat, lon]).toEqual([PIN.lat, PIN.lon]);
    expect(box).toEqual([-56.8, 56.8, -56.8, 56.8]);
    expect(buildings).toHaveLength(1);
    expect([blocked(20, 0), blocked(0, 0)]).toEqual([true, false]);
    expect(current()).toBe(true);
    // The location card is told as the neighbourhood loads and lands, and as the scan starts and ends.
    await until(() => told.length === 4);
    expect(told).toEqual(['loading', 'ready', 'ready', 'ready']);
    const askedPlants = d.fetch.mock.calls.filter(([u]) =>
      new URL(String(u)).searchParams.has('bandIds'),
    );
    expect(askedPlants).toHaveLength(1);
  }, 30_000);

  it.each<[[number, number][] | null, number, number[], string]>([
    [null, 31.8, [-56.8, 56.8, -56.8, 56.8], 'the lot grown by 25 m'],
    [
      [
        [-10, -20],
        [40, -20],
        [40, 30],
        [-10, 30],
      ],
      31.8,
      [-35, 65, -45, 55],
      "the parcel's bounds",
    ],
    [null, 300, [-200, 200, -200, 200], 'clamped to ±200 m'],
  ])('the scan box of %j, half %d: %j (%s)', (ring, half, box) => {
    expect(scanBox(ring, half)).toEqual(box);
  });

  it("a county's centre brings land cover but no neighbourhood", async () => {
    const d = designer(null);
    await d.layer.loadGround();
    await until(() => d.calls.cover.length === 1);
    expect(d.fetch.mock.calls.some(([u]) => String(u).includes('osm.test'))).toBe(false);
    expect(d.place.neighbourhoodInfo()).toBeNull();
    expect(d.place.landData()).toEqual({ buildings: null, parcel: null });
    expect(d.measured.cleared).toBeGreaterThan(0);
    expect([d.measured.photo, d.measured.scans]).toEqual([[], []]);
  }, 30_000);
});
