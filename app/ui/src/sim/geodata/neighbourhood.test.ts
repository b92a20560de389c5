import { afterEach, describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import { M_PER_DEG_NORTH, mPerDegEast } from '../geo/metres';
import { neighbourhoodOf, type MapElement } from './map-features';
import {
  CONTEXT_STORE_KEY,
  COUNTY_FAILED,
  fetchNeighbourhood,
  raceMirrors,
} from './neighbourhood-load';

const LAT = 35.7;
const LON = -83.5;
/** A point `x` metres west and `z` north of the centre. */
const at = (x: number, z: number) => ({
  lat: LAT + z / M_PER_DEG_NORTH,
  lon: LON - x / mPerDegEast(LAT),
});
/** A closed rectangular way of w × d metres centred at (x, z). */
const box = (x: number, z: number, w: number, d: number) => {
  const c = [
    [x - w / 2, z - d / 2],
    [x + w / 2, z - d / 2],
    [x + w / 2, z + d / 2],
    [x - w / 2, z + d / 2],
    [x - w / 2, z - d / 2],
  ];
  return c.map(([a, b]) => at(a, b));
};
const way = (tags: Record<string, string>, geometry = [at(0, 0), at(50, 0)]): MapElement => ({
  type: 'way',
  tags,
  geometry,
});

describe('map features as the neighbourhood', () => {
  it.each([
    // [element, what it becomes, why]
    [way({ building: 'yes', height: '10' }, box(0, 0, 10, 10)), { wall: 8 }, 'height × 0.8'],
    [
      way({ building: 'house', 'building:levels': '2' }, box(0, 0, 10, 10)),
      { wall: 6.2 },
      '2 levels',
    ],
    [
      way({ building: 'yes' }, box(0, 0, 25, 20)),
      { wall: 4.6, roof: 'flat', area: 500 },
      'untagged 500 m²',
    ],
    [way({ highway: 'residential' }), { kind: 'street', w: 7, dirt: false }, 'a street'],
    [way({ highway: 'service', service: 'driveway' }), { kind: 'driveway', w: 3.2 }, 'a driveway'],
    [
      way({ highway: 'service', service: 'parking_aisle' }),
      { kind: 'service', w: 5.5 },
      'a parking aisle',
    ],
    [way({ highway: 'primary', lanes: '4' }), { kind: 'major', w: 13.6 }, '4 lanes'],
    [way({ highway: 'primary', lanes: '2' }), { kind: 'major', w: 7 }, '2 lanes, at least 7 m'],
    [
      way({ highway: 'track', surface: 'asphalt' }),
      { kind: 'track', dirt: false },
      'a paved track',
    ],
    [way({ highway: 'track' }), { kind: 'track', dirt: true }, 'a track is dirt'],
    [way({ highway: 'residential', surface: 'gravel' }), { dirt: true }, 'a gravel street'],
    [way({ power: 'line', cables: '9' }), { big: true, wires: 6 }, '9 cables → 6 wires'],
    [way({ power: 'minor_line' }), { big: false, wires: 2 }, 'a minor line'],
    [way({ power: 'line', location: 'underground' }), null, 'underground lines are skipped'],
    [way({ highway: 'proposed' }), null, 'other highway values are skipped'],
    [
      { type: 'node', ...at(5, 5), tags: { power: 'pole' } },
      { kind: 'pole', x: 5, z: 5 },
      'a pole: +x is west',
    ],
    [
      { type: 'node', ...at(5, 5), tags: { power: 'transformer', location: 'pad' } },
      { kind: 'transformer', pad: true },
      'a pad transformer',
    ],
    [
      { type: 'node', ...at(0, 0), tags: { man_made: 'tower' } },
      { kind: 'mast' },
      'an untyped tower',
    ],
  ])('%j → %j (%s)', (el, want, _why) => {
    const n = neighbourhoodOf(LAT, LON, 305, [el], null, 0);
    const got = [...n.buildings, ...n.roads, ...n.lines, ...n.infra];
    if (want === null) expect(got).toEqual([]);
    else {
      expect(got).toHaveLength(1);
      expect(got[0]).toMatchObject(want);
    }
  });

  it('keeps +x west, drops the closing point and turns rings counter-clockwise', () => {
    const n = neighbourhoodOf(
      LAT,
      LON,
      305,
      [way({ building: 'yes' }, box(20, 0, 10, 8).reverse())],
      null,
      0,
    );
    const ring = n.buildings[0].ring;
    expect(ring).toHaveLength(4);
    const area = ring.reduce((s, p, i) => {
      const q = ring[(i + 1) % ring.length];
      return s + p[0] * q[1] - q[0] * p[1];
    }, 0);
    expect(area).toBeGreaterThan(0);
    expect(Math.min(...ring.map((p) => p[0]))).toBeCloseTo(15, 1);
  });

  it('takes county buildings first and drops map buildings standing on them', () => {
    const county = {
      buildings: [box(0, 0, 12, 10).map((p) => [p.lon, p.lat] as [number, number])],
      edges: [],
      src: { label: 'County GIS', url: 'https://gis.test' },
    };
    const els = [
      way({ building: 'yes' }, box(1, 0, 11, 10)),
      way({ building: 'yes' }, box(40, 0, 8, 8)),
    ];
    const n = neighbourhoodOf(LAT, LON, 305, els, county, 0);
    expect(n.bsrc).toBe('county');
    expect(n.buildings.map((b) => b.area)).toEqual([120, 64]);
  });
});

describe('racing the mirrors', () => {
  afterEach(() => vi.useRealTimers());

  it('lets the second mirror, started at 5 s, beat a slow first; the first is aborted, the third never starts', async () => {
    vi.useFakeTimers();
    const started: number[] = [];
    const aborted: string[] = [];
    const answers: Record<string, number> = { a: 9000, b: 1000, c: 1000 };
    const p = raceMirrors(['a', 'b', 'c'], (base, signal) => {
      started.push(Date.now());
      signal.addEventListener('abort', () => aborted.push(base));
      return new Promise((resolve) => setTimeout(() => resolve(base), answers[base]));
    });
    const t0 = Date.now();
    await vi.advanceTimersByTimeAsync(6000);
    expect(await p).toBe('b');
    expect(started.map((t) => t - t0)).toEqual([0, 5000]);
    expect(aborted.sort()).toEqual(['a', 'b']);
    await vi.advanceTimersByTimeAsync(80_000);
    expect(started).toHaveLength(2);
  });

  it('gives up at 75 s and passes a failed status on', async () => {
    vi.useFakeTimers();
    const slow = raceMirrors(['a'], () => new Promise(() => {}));
    const caught = slow.catch((e: Error) => e.message);
    await vi.advanceTimersByTimeAsync(74_999);
    let settled = false;
    void caught.then(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await caught).toBe('map features timed out');
    vi.useRealTimers();
    const fetch = vi.fn(async () => new Response('', { status: 503 }));
    const store = new Map<string, string>();
    const log = vi.fn();
    const n = await fetchNeighbourhood(LAT, LON, {
      sources: new SourceFetch({ mapFeatures: ['https://osm.test'] }, { fetch, log }),
      fetch,
      store: { get: (k) => store.get(k) ?? null, set: (k, v) => void store.set(k, v), remove() {} },
      now: () => 0,
      log,
    });
    expect(n).toBeNull();
    expect(log.mock.calls[0][1]).toMatchObject({ message: 'Overpass 503' });
  });
});

describe('the neighbourhood cache', () => {
  const DAY = 24 * 3600 * 1000;

  function deps(countyStatus = 200) {
    const store = new Map<string, string>();
    let now = 0;
    const fetch = vi.fn(async (url: string | URL | Request, init?: RequestInit) => {
      const u = new URL(String(url));
      if (u.hostname === 'osm.test') {
        expect(init?.method).toBe('POST');
        expect(String(init?.body)).toMatch(/^data=/);
        return Response.json({ elements: [way({ highway: 'residential' })] });
      }
      return countyStatus === 200
        ? Response.json({ features: [] })
        : new Response('', { status: countyStatus });
    });
    const log = vi.fn();
    return {
      store,
      fetch,
      log,
      tick: (ms: number) => (now += ms),
      d: {
        sources: new SourceFetch(
          { mapFeatures: ['https://osm.test'], countyLayers: ['https://gis.test'] },
          { fetch, log },
        ),
        fetch,
        store: {
          get: (k: string) => store.get(k) ?? null,
          set: (k: string, v: string) => void store.set(k, v),
          remove() {},
        },
        now: () => now,
        log,
      },
    };
  }
  const keys = (store: Map<string, string>) =>
    (JSON.parse(store.get(CONTEXT_STORE_KEY) ?? '[]') as { key: string }[]).map((e) => e.key);

  it('keeps 3 places, newest first, each fresh for 30 days', async () => {
    const t = deps();
    for (const lat of [35.1, 35.2, 35.3, 35.4]) await fetchNeighbourhood(lat, LON, t.d);
    expect(keys(t.store)).toEqual([
      '35.40000,-83.50000,305',
      '35.30000,-83.50000,305',
      '35.20000,-83.50000,305',
    ]);
    expect(t.fetch).toHaveBeenCalledTimes(4);
    t.tick(29 * DAY);
    await fetchNeighbourhood(35.3, LON, t.d);
    expect(t.fetch).toHaveBeenCalledTimes(4);
    t.tick(2 * DAY);
    await fetchNeighbourhood(35.3, LON, t.d);
    expect(t.fetch).toHaveBeenCalledTimes(5);
  });

  it('uses but does not store a result when the county layers failed', async () => {
    // Henry County, GA has parcel layers: the county's buildings are asked beside the map.
    const t = deps(500);
    const n = await fetchNeighbourhood(33.45, -84.15, t.d);
    expect(n?.roads).toHaveLength(1);
    expect(t.log).toHaveBeenCalledWith(COUNTY_FAILED, expect.anything());
    expect(t.store.has(CONTEXT_STORE_KEY)).toBe(false);
  });
});
