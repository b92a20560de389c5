import { describe, expect, it } from 'vitest';
import { Group, type Mesh } from 'three';
import type { PlacedItem } from '../design/types';
import type { CatalogItem } from '../types';
import { GroundLayer, GROUND_FAILED, type GroundHost } from './layer';
import { Terrain } from './terrain';
import { fixtureTiles, gridOf, hill } from './testing';
import { mercatorY, type TileReader } from './tiles';
import { FOUND_SYSTEM, FOUND_VENDOR } from './foundations';
import { lotAcres, parcelRing } from './parcel';

const NORTH = { lat: 40.2, lng: -83.9, name: 'North County' };
const SOUTH = { lat: 30.4, lng: -83.9, name: 'South County' };
const HEIGHT = (lat: number, lon: number) =>
  hill(NORTH.lat, NORTH.lng, 300, 60, 900)(lat, lon) +
  hill(SOUTH.lat, SOUTH.lng, 200, 40, 700)(lat, lon);

/** A tile reader whose northern tiles wait until released (or fail, once `northFails`). */
function heldTiles(): TileReader & { release(): void; northFails: boolean } {
  const base = fixtureTiles(HEIGHT);
  let release = (): void => undefined;
  const held = new Promise<void>((r) => (release = r));
  const reader = (async (z: number, x: number, y: number) => {
    if (y < mercatorY(35, z) / 256) {
      await held;
      if (reader.northFails) return null;
    }
    return base(z, x, y);
  }) as TileReader & { release(): void; northFails: boolean };
  reader.release = release;
  reader.northFails = false;
  return reader;
}

/** A ground layer over a world that records its terrains, with a county that can change. */
function layerOf(tiles: TileReader, on = true) {
  const seen = {
    county: NORTH as typeof NORTH | null,
    terrains: [] as (Terrain | null)[],
    logs: [] as string[],
    applied: 0,
  };
  const host: GroundHost = {
    world: {
      half: 31.8,
      setTerrain: (t) => seen.terrains.push(t),
    },
    county: () => seen.county,
    items: () => [],
    itemOf: () => undefined,
    log: (m) => seen.logs.push(m),
    applied: () => seen.applied++,
  };
  const layer = new GroundLayer(host, { on, tiles, lidar: async () => null });
  return { layer, seen };
}

describe('loading the ground', () => {
  it('the newest county wins: a late answer for the one before changes nothing', async () => {
    const tiles = heldTiles();
    const { layer, seen } = layerOf(tiles);
    const first = layer.loadGround();
    seen.county = SOUTH;
    await layer.loadGround();
    expect(layer.terrain!.lat).toBeCloseTo(SOUTH.lat, 1);
    expect(layer.info!.where).toBe('near the middle of South County');
    tiles.release();
    await first;
    expect(layer.terrain!.lat).toBeCloseTo(SOUTH.lat, 1);
    expect(seen.terrains).toHaveLength(1);
    expect(seen.logs).toEqual([]);
  }, 30_000);

  it('a failure of the newest key logs once and goes back to the flat lot; an older one is dropped', async () => {
    const tiles = heldTiles();
    tiles.northFails = true;
    const { layer, seen } = layerOf(tiles);
    // South loads first; the north then fails: flat again, one line in the log.
    seen.county = SOUTH;
    await layer.loadGround();
    expect(layer.terrain).not.toBeNull();
    const appliedWithTerrain = seen.applied;
    seen.county = NORTH;
    const failing = layer.loadGround();
    tiles.release();
    await failing;
    expect(seen.logs).toEqual([GROUND_FAILED]);
    expect(layer.terrain).toBeNull();
    expect(layer.info).toBeNull();
    expect(seen.terrains.at(-1)).toBeNull();
    expect(seen.applied).toBe(appliedWithTerrain + 1);
    // A failure for a key that is no longer current logs nothing and keeps the newer ground.
    const again = heldTiles();
    again.northFails = true;
    const second = layerOf(again);
    const late = second.layer.loadGround();
    second.seen.county = SOUTH;
    await second.layer.loadGround();
    again.release();
    await late;
    expect(second.seen.logs).toEqual([]);
    expect(second.layer.terrain!.lat).toBeCloseTo(SOUTH.lat, 1);
  }, 30_000);

  it("the aerial pin goes before the move plan's pin, and both before the county", async () => {
    const { layer } = layerOf(fixtureTiles(HEIGHT));
    const host = (layer as unknown as { host: GroundHost }).host;
    host.landPlan = () => ({ pin: { lat: SOUTH.lat, lon: SOUTH.lng } });
    host.aerialPin = () => ({ lat: NORTH.lat + 0.01, lon: NORTH.lng });
    await layer.loadGround();
    expect(layer.terrain!.lat).toBe(NORTH.lat + 0.01);
    expect(layer.info!.exact).toBe(true);
    host.aerialPin = () => null;
    await layer.loadGround();
    expect(layer.terrain!.lat).toBe(SOUTH.lat);
  }, 30_000);

  it("a capture's pin goes first without the place's neighbourhood; its own terrain stops the loading", async () => {
    const { layer, seen } = layerOf(fixtureTiles(HEIGHT));
    const calls: string[] = [];
    layer.place = {
      cover: () => calls.push('cover'),
      exact: () => calls.push('exact'),
      clear: () => calls.push('clear'),
    };
    const host = (layer as unknown as { host: GroundHost }).host;
    host.aerialPin = () => ({ lat: NORTH.lat + 0.01, lon: NORTH.lng });
    await layer.setCapture({ pin: { lat: SOUTH.lat, lon: SOUTH.lng } });
    expect(layer.terrain!.lat).toBe(SOUTH.lat);
    expect(calls).toEqual(['cover', 'clear']);
    // Its own terrain is drawn at once; loading the ground then changes nothing.
    const flat = gridOf(5, 10, () => 1000);
    const own = new Terrain(46.5, 11.6, flat, flat, flat, 1000, 'tiles');
    await layer.setCapture({ terrain: own });
    const drawn = seen.terrains.length;
    await layer.loadGround();
    seen.county = NORTH;
    await layer.loadGround();
    expect(layer.terrain).toBe(own);
    expect(seen.terrains).toHaveLength(drawn);
    expect(seen.terrains.at(-1)).toBe(own);
    // Without the capture the aerial pin's ground comes back, with its exact place.
    await layer.setCapture(null);
    expect(layer.terrain!.lat).toBe(NORTH.lat + 0.01);
    expect(calls.at(-1)).toBe('exact');
  }, 30_000);

  it('with the sources off the lot stays flat, saying so once', async () => {
    const { layer, seen } = layerOf(fixtureTiles(HEIGHT), false);
    await layer.loadGround();
    await layer.loadGround();
    expect(seen.logs).toEqual([GROUND_FAILED]);
    expect(layer.terrain).toBeNull();
  });
});

/** A lot on a plane rising 10 % toward −x, with the shed cabin on piers and a tote on grade. */
function slopedLot() {
  const rise = (x: number) => 100 - 0.1 * x;
  const t = new Terrain(
    36,
    -84,
    gridOf(201, 1, rise),
    gridOf(41, 400, () => 100),
    gridOf(11, 6000, () => 100),
    100,
    'tiles',
  );
  const items: PlacedItem[] = [
    { uid: 'cab', id: 'cabin', x: 0, z: 0, rot: 0, found: 'piers' },
    { uid: 'tank', id: 'tank', x: 10, z: 0, rot: 0 },
  ];
  const scene = new Group();
  const placed = new Group();
  scene.add(placed);
  const names: Record<string, Partial<CatalogItem>> = {
    cabin: { name: 'Cabin', category: 'Shelter', builder: 'cabin' },
    tank: { name: 'Tank', category: 'Water', builder: 'ibc' },
    rock: { name: 'Rock', category: 'Landscape', builder: 'rock' },
  };
  const world: { half: number; items: Group; contours?: number; setContours?(s: number): void } = {
    half: 31.8,
    items: placed,
  };
  const layer = new GroundLayer(
    {
      world,
      county: () => null,
      items: () => items,
      itemOf: (id) => names[id] as CatalogItem,
      log: () => undefined,
      applied: () => undefined,
    },
    null,
  );
  layer.terrain = t;
  return { layer, items, scene, t, world };
}

describe('foundations on sloping ground', () => {
  it('draws one "foundations" mesh for the raised ones, keeps it while nothing changes, and prices it', () => {
    const { layer, items, scene, t } = slopedLot();
    // The cabin stands on its walls (4.2 m along x, from 1.6 m behind its middle) and its porch
    // deck and step (to 3.9 m in front): its roof's overhang is no part of its base.
    const [job] = layer.foundJobs();
    expect([job.cx, job.cz, job.hw, job.hd].map((v) => v.toFixed(2))).toEqual([
      '0.00',
      '1.15',
      '2.10',
      '2.75',
    ]);
    layer.rebuildFoundations();
    const mesh = scene.getObjectByName('foundations') as Mesh;
    expect(mesh).toBeDefined();
    mesh.geometry.computeBoundingBox();
    const bb = mesh.geometry.boundingBox!;
    expect(bb.min.x).toBeGreaterThan(-2.1 - 0.3);
    expect(bb.max.z).toBeLessThan(3.9 + 0.3);
    // The floor stands 0.46 m over the highest ground under the base (uphill at x = −2.1), the
    // beams' tops 0.12 m under it; the footings reach down to the ground at the low side.
    const floor = t.natural(-2.1, 0) + 0.46;
    expect(bb.max.y).toBeCloseTo(floor - 0.12, 3);
    expect(bb.min.y).toBeLessThan(t.natural(2.1, 0));
    layer.rebuildFoundations();
    expect(scene.getObjectByName('foundations')).toBe(mesh);
    const lines = layer.foundExtras();
    expect(lines).toHaveLength(1);
    expect(lines[0]).toMatchObject({ vendor: FOUND_VENDOR, system: FOUND_SYSTEM });
    expect(lines[0].name).toMatch(
      /^Cabin: Pier and beam: 12 footings, 6x6 posts to \d+\.\d ft, beams \(estimate\)$/,
    );
    // On grade again: no mesh, nothing to buy.
    delete items[0].found;
    layer.rebuildFoundations();
    expect(scene.getObjectByName('foundations')).toBeUndefined();
    expect(layer.foundExtras()).toEqual([]);
  });

  it('answers the natural ground and its slope for placement checks, flat without a terrain', () => {
    const { layer, t } = slopedLot();
    expect(layer.natural(4, 2)).toBe(t.natural(4, 2));
    expect(layer.slopeAt(4, 2)).toBeCloseTo(0.1, 4);
    layer.terrain = null;
    expect([layer.natural(4, 2), layer.slopeAt(4, 2)]).toEqual([0, 0]);
  });

  it("steps shown contours for the lot's relief, and leaves hidden ones off", () => {
    const { layer, world } = slopedLot();
    const steps: number[] = [];
    Object.assign(world, { contours: 0, setContours: (s: number) => steps.push(s) });
    layer.restepContours();
    expect(steps).toEqual([]);
    Object.assign(world, { contours: 0.1 });
    layer.restepContours();
    // 10 % over 63.6 m: about 6.4 m of relief, at most 14 intervals → 0.5 m
    expect(layer.relief()).toBeCloseTo(6.36, 1);
    expect(steps).toEqual([0.5]);
  });

  it.each([
    // [id, found, expected height, why]
    ['cabin', 'grade', 'pad', 'on grade: the mean ground of its grown box'],
    ['cabin', 'piers', 'high', 'raised: the highest ground under its base plus 0.46 m'],
    ['rock', 'grade', 'natural', 'landscaping stands on the natural ground'],
  ] as const)('rests %s on %s at the %s height (%s)', (id, found, expected, _why) => {
    const { layer, t } = slopedLot();
    const box = { cx: 0, cz: 0, hw: 3, hd: 2 };
    const y = layer.restYFor(id, box, 5, 0, 0, found);
    const want =
      expected === 'pad'
        ? t.restY(5, 0, 3.15, 2.15, 0)
        : expected === 'high'
          ? t.natural(5 - 2.1, 0) + 0.46
          : t.natural(5, 0);
    expect(y).toBeCloseTo(want, 6);
  });
});

describe('the parcel ring', () => {
  const pin = { lat: 36, lon: -84 };
  const ring: [number, number][] = [
    [36, -84],
    [36.0001, -84],
    [36.0001, -84.0001],
    [36.0000000001, -84],
  ];

  it('turns into world metres round the pin, dropping a closing point, only for the pin itself', () => {
    const r = parcelRing({ ...pin, ring }, pin)!;
    expect(r).toHaveLength(3);
    expect(r[1][1]).toBeCloseTo(11.0574, 4);
    // one degree of longitude west is +x
    expect(r[2][0]).toBeGreaterThan(0);
    expect(parcelRing({ lat: 36.00001, lon: -84, ring }, pin)).toBeNull();
    expect(parcelRing({ ...pin, ring: ring.slice(0, 2) }, pin)).toBeNull();
    expect(parcelRing(null, pin)).toBeNull();
  });

  it('sizes the lot from the ring: 31.8 m out → 1.0634 acres; without a ring the acres chosen', () => {
    expect(
      lotAcres(
        [
          [31.8, 0],
          [0, -10],
          [-5, 5],
        ],
        5,
      ),
    ).toBeCloseTo(1.0634, 4);
    expect(lotAcres(null, 5)).toBe(5);
  });
});
