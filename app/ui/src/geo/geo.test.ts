// The geometry index on the real boundary files and on small fixtures. Canvas paths are
// stood in for by their path data here; the hit test runs in the browser tests.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { Box, Point, WorldFile } from './geo';
import { twoSquares } from './testing';

type Geo = typeof import('./geo');

const GEO_DIR = join(dirname(fileURLToPath(import.meta.url)), '../../public/geo');
// Indexing the larger files takes seconds when the machine is busy.
const SLOW_FILE_MS = 60_000;
const REGISTRY = join(
  dirname(fileURLToPath(import.meta.url)),
  '../../../../tools/shared/area-ids.json',
);

function readGeo(name: string): unknown {
  return JSON.parse(readFileSync(join(GEO_DIR, name), 'utf8')) as unknown;
}

/** Records what is drawn into it as path data, the way d3 writes it. */
class PathStandIn {
  constructor(public d = '') {}
  moveTo(x: number, y: number): void {
    this.d += `M${x},${y}`;
  }
  lineTo(x: number, y: number): void {
    this.d += `L${x},${y}`;
  }
  closePath(): void {
    this.d += 'Z';
  }
}

async function loadGeoModule(): Promise<Geo> {
  vi.resetModules();
  return import('./geo');
}

/** A fetch that serves the generated files, answers `failing` paths with 404 and counts calls. */
function fakeFetch(failing: Set<string> = new Set()) {
  return vi.fn((url: string) => {
    if (failing.has(url)) return Promise.resolve(new Response('missing', { status: 404 }));
    const name = url.replace(/^\/geo\//, '');
    return Promise.resolve(new Response(readFileSync(join(GEO_DIR, name)), { status: 200 }));
  });
}

beforeEach(() => {
  vi.stubGlobal('Path2D', PathStandIn);
});
afterEach(() => {
  vi.unstubAllGlobals();
});

describe('toward', () => {
  it('picks the candidate nearest in angle within 60°, the nearer of two alike', async () => {
    const geo0 = await loadGeoModule();
    const c = (id: string, x: number, y: number) => ({ id, centroid: [x, y] as Point });
    const around = [
      c('east', 10, 0),
      c('far-east', 30, 0),
      c('north-east', 10, -8),
      c('west', -5, 0),
    ];
    const cases: Array<[string, number, number, string | null]> = [
      ['straight right: the nearer of the two on the line', 1, 0, 'east'],
      ['up and to the right', 1, -1, 'north-east'],
      ['left', -1, 0, 'west'],
      ['down: nothing within 60°', 0, 1, null],
    ];
    for (const [why, dx, dy, want] of cases)
      expect(geo0.toward([0, 0], around, dx, dy)?.id ?? null, why).toBe(want);
    expect(geo0.toward([0, 0], [], 1, 0)).toBeNull();
  });
});

describe('buildGeo on a fixture', () => {
  it('pads US ids, finds their state and measures each area', async () => {
    const geo = await loadGeoModule();
    const index = geo.buildGeo(twoSquares() as never, geo.usGeoOptions());
    const [a, b] = index.counties;
    expect(a).toMatchObject({
      id: '01001',
      fips: '01001',
      name: 'Autauga',
      stateFips: '01',
      state: 'AL',
    });
    expect(a.bbox).toEqual([0, 0, 10, 10]);
    expect(a.area).toBe(100);
    expect(a.centroid).toEqual([5, 5]);
    // Without a name in the file the id is the name.
    expect(b).toMatchObject({
      id: '01003',
      name: '01003',
      state: 'AL',
      area: 100,
      centroid: [15, 5],
    });
    expect(index.states).toHaveLength(1);
    expect(index.states[0]).toMatchObject({
      fips: '01',
      abbr: 'AL',
      name: 'Alabama',
      bbox: [0, 0, 20, 10],
    });
    expect(Object.keys(index.statePaths)).toEqual(['AL']);
  });

  it('meshes only the borders it is asked for', async () => {
    const geo = await loadGeoModule();
    const index = geo.buildGeo(twoSquares() as never, geo.usGeoOptions());
    const d = (p: Path2D) => (p as unknown as PathStandIn).d;
    // The shared arc between the two areas of one state, once; no border between states.
    expect(d(index.countyMesh)).toBe('M10,0L10,10');
    expect(index.stateCountyMesh('01')).toBe('M10,0L10,10');
    expect(index.stateCountyMesh('02')).toBe('');
    expect(d(index.stateMesh)).toBe('');
    expect(d(index.nation)).toContain('M10,10L0,10L0,0L10,0');
  });
});

describe('the US file', { timeout: SLOW_FILE_MS }, () => {
  it('indexes every county and state, aliases included', async () => {
    const geo = await loadGeoModule();
    const index = geo.buildGeo(readGeo('counties-albers-10m.json') as never, geo.usGeoOptions());
    expect(index.counties).toHaveLength(3142);
    expect(index.states).toHaveLength(51);
    expect(index.byFips['09110'].map((r) => r.id).sort()).toEqual(['09003', '09013']);
    expect(index.byFips['02066'].map((r) => r.id)).toEqual(['02261']);
    expect(index.byFips['02261']).toBeUndefined();
    expect(index.svgPaths['09003']).toMatch(/^M/);
    for (const r of index.counties) {
      expect(r.state, r.id).toBe(geo.STATE_FIPS[r.stateFips]);
      expect(r.area, r.id).toBeGreaterThanOrEqual(0);
      const [x0, y0, x1, y1] = r.bbox;
      expect(
        r.centroid[0] >= x0 && r.centroid[0] <= x1 && r.centroid[1] >= y0 && r.centroid[1] <= y1,
        r.id,
      ).toBe(true);
    }
    // Three small independent cities collapse to slivers at this resolution: listed, never hit.
    expect(index.counties.filter((r) => r.area === 0).map((r) => r.id)).toEqual([
      '51610',
      '51678',
      '51685',
    ]);
    expect(index.states.map((s) => s.abbr).sort()).toEqual(
      Object.values(geo.STATE_FIPS)
        .filter((a) => !['AS', 'GU', 'MP', 'PR', 'VI'].includes(a))
        .sort(),
    );
  });

  it('steps from a county to the bordering county in each arrow direction', async () => {
    const geo = await loadGeoModule();
    const index = geo.buildGeo(readGeo('counties-albers-10m.json') as never, geo.usGeoOptions());
    const at = (code: string) => index.byFips[code][0];
    // Sevier, TN borders Knox, Jefferson, Cocke and Blount, and Haywood and Swain across the
    // North Carolina line.
    const bordering = ['47093', '47089', '47029', '47009', '37087', '37173'];
    const steps: Array<[string, number, number]> = [
      ['left', -1, 0],
      ['right', 1, 0],
      ['up', 0, -1],
      ['down', 0, 1],
    ];
    const sevier = at('47155');
    const seen = new Set<string>();
    for (const [why, dx, dy] of steps) {
      const next = index.step(sevier, dx, dy);
      expect(next && bordering.includes(next.id), why).toBe(true);
      const moved = [
        next!.centroid[0] - sevier.centroid[0],
        next!.centroid[1] - sevier.centroid[1],
      ];
      expect(moved[0] * dx + moved[1] * dy, why).toBeGreaterThan(0);
      seen.add(next!.id);
    }
    expect(seen.size, 'four directions, four neighbours').toBe(4);
    // Nothing borders Nantucket: every step stays put.
    expect(index.step(at('25019'), 1, 0)).toBeNull();
  });

  it('the code tables agree with each other', async () => {
    const geo = await loadGeoModule();
    for (const [fips, abbr] of Object.entries(geo.STATE_FIPS))
      expect(geo.ABBR_TO_FIPS[abbr]).toBe(fips);
    expect([...geo.APPROX_ALIAS].sort()).toEqual(Object.keys(geo.FIPS_ALIAS).sort());
  });
});

interface Registry {
  countries: Record<
    string,
    {
      topology: string;
      states: Array<{ id: string; code: string }>;
      counties: Array<{ id: string; state: string; name: string }>;
    }
  >;
}

describe('the country files', { timeout: SLOW_FILE_MS }, () => {
  const registry = JSON.parse(readFileSync(REGISTRY, 'utf8')) as Registry;

  it.each(Object.keys(registry.countries))(
    '%s indexes with the registry counts, every area in a region',
    async (cc) => {
      const geo = await loadGeoModule();
      const entry = registry.countries[cc];
      const regions = Object.fromEntries(entry.states.map((s) => [s.id, s.code]));
      const areas = Object.fromEntries(
        entry.counties.map((c) => [c.id, { name: c.name + ' (pack)', state: regions[c.state] }]),
      );
      expect(geo.hasCountryGeo(cc)).toBe(true);
      const index = geo.buildGeo(
        readGeo(entry.topology + '.json') as never,
        geo.countryGeoOptions(areas, regions),
      );
      expect(index.counties).toHaveLength(entry.counties.length);
      expect(index.states).toHaveLength(entry.states.length);
      for (const r of index.counties) {
        expect(r.state, r.id).not.toBe('');
        expect(r.state, r.id).toBe(areas[r.id].state);
        expect(r.name, r.id).toBe(areas[r.id].name);
      }
    },
  );
});

describe('world index', { timeout: SLOW_FILE_MS }, () => {
  it('keeps entries without a code in the list but keys none of them', async () => {
    const geo = await loadGeoModule();
    const world = readGeo('world.json') as WorldFile;
    const index = geo.buildWorldGeo(world);
    expect(index.counties).toHaveLength(world.countries.length);
    const uncoded = index.counties.filter((r) => r.id === '');
    expect(uncoded.map((r) => r.name)).toContain('Kosovo');
    expect(index.byFips['']).toBeUndefined();
    expect(index.svgPaths['']).toBeUndefined();
    expect(index.stateCountyMesh('anything')).toBe('');
  });

  it('keys the later of two entries with one code, keeping both in the list', async () => {
    const geo = await loadGeoModule();
    const entry = (name: string, d: string, bbox: Box) => ({
      id: '250',
      name,
      d,
      bbox,
      centroid: [0.5, 0.5] as Point,
      area: 1,
    });
    const index = geo.buildWorldGeo({
      source: '',
      w: 975,
      h: 610,
      countries: [
        entry('France', 'M0,0L1,0L1,1Z', [0, 0, 1, 1]),
        entry('Guiana', 'M5,5L6,5L6,6Z', [5, 5, 6, 6]),
      ],
    });
    expect(index.counties.map((r) => r.name)).toEqual(['France', 'Guiana']);
    // The extent the map rests on spans both.
    expect(index.extent).toEqual([0, 0, 6, 6]);
    expect(index.byFips['250'].map((r) => r.name)).toEqual(['Guiana']);
    expect(index.svgPaths['250']).toBe('M5,5L6,5L6,6Z');
  });
});

describe('loaders', { timeout: SLOW_FILE_MS }, () => {
  it('fetch the US file once per page run, even after a failure', async () => {
    const geo = await loadGeoModule();
    const fetch = fakeFetch(
      new Set(['/geo/counties-albers-10m.index.bin', '/geo/counties-albers-10m.json']),
    );
    vi.stubGlobal('fetch', fetch);
    expect(geo.geoNow()).toBeNull();
    await expect(geo.loadGeo()).rejects.toThrow('US map 404');
    expect(await geo.geoReady()).toBeNull();
    await expect(geo.loadGeo()).rejects.toThrow('US map 404');
    // The decoded form first, then the topology; never again.
    expect(fetch.mock.calls.map(([u]) => u)).toEqual([
      '/geo/counties-albers-10m.index.bin',
      '/geo/counties-albers-10m.json',
    ]);
  });

  it('share one US promise and give the index synchronously once it arrived', async () => {
    const geo = await loadGeoModule();
    const fetch = fakeFetch();
    vi.stubGlobal('fetch', fetch);
    const ready = geo.geoReady();
    expect(geo.loadGeo()).toBe(geo.loadGeo());
    const index = await ready;
    expect(index).not.toBeNull();
    expect(geo.geoNow()).toBe(index);
    expect(await geo.loadGeo()).toBe(index);
    expect(fetch).toHaveBeenCalledTimes(1);
  });

  it('refuse a country without a map and retry a failed country or world load', async () => {
    const geo = await loadGeoModule();
    const failing = new Set(['/geo/world.json', '/geo/ie-las-albers.json']);
    const fetch = fakeFetch(failing);
    vi.stubGlobal('fetch', fetch);
    await expect(geo.loadCountryGeo('xx', {}, {})).rejects.toThrow('no map for xx');
    await expect(geo.loadCountryGeo('us', {}, {})).rejects.toThrow('no map for us');
    await expect(geo.loadWorldGeo()).rejects.toThrow('world map 404');
    await expect(geo.loadCountryGeo('ie', {}, {})).rejects.toThrow('map of ie 404');
    failing.clear();
    const world = await geo.loadWorldGeo();
    expect(world.counties.length).toBeGreaterThan(200);
    expect(await geo.loadWorldGeo()).toBe(world);
    const ie = await geo.loadCountryGeo('ie', {}, {});
    expect(await geo.loadCountryGeo('ie', {}, {})).toBe(ie);
    // Areas unknown to the caller keep their ids as names and belong to no region.
    expect(ie.counties[0].name).toBe(ie.counties[0].id);
    expect(ie.counties[0].state).toBe('');
    expect(fetch.mock.calls.map(([u]) => u)).toEqual([
      '/geo/world.json',
      '/geo/ie-las-albers.json',
      '/geo/world.json',
      '/geo/ie-las-albers.json',
    ]);
  });
});

/** Where in `value` an array's memory would be copied rather than handed over. */
function copiedArrays(value: unknown, transfer: readonly Transferable[], at = 'reply'): string[] {
  if (ArrayBuffer.isView(value)) return transfer.includes(value.buffer) ? [] : [at];
  if (typeof value !== 'object' || value === null) return [];
  return Object.entries(value).flatMap(([k, v]) => copiedArrays(v, transfer, at + '.' + k));
}

/**
 * A worker standing in for the browser's: runs `decode.worker.ts` in this process with its own
 * `self`, and passes both messages through a structured clone, transferring what it transfers.
 * `copied` lists the arrays of its answers that would be copied rather than handed over.
 */
function workerStandIn(fail: 'none' | 'start' = 'none') {
  const started: string[] = [];
  const copied: string[] = [];
  class StandInWorker {
    onmessage: ((e: { data: unknown }) => void) | null = null;
    onerror: ((e: { preventDefault(): void }) => void) | null = null;
    onmessageerror: (() => void) | null = null;
    constructor(url: URL) {
      started.push(url.pathname.replace(/.*\//, ''));
    }
    postMessage(request: unknown): void {
      if (fail === 'start') {
        queueMicrotask(() => this.onerror?.({ preventDefault() {} }));
        return;
      }
      const scope = {
        onmessage: null as ((e: { data: unknown }) => void) | null,
        postMessage: (reply: unknown, transfer: Transferable[] = []) => {
          copied.push(...copiedArrays(reply, transfer));
          this.onmessage?.({ data: structuredClone(reply, { transfer }) });
        },
      };
      vi.stubGlobal('self', scope);
      vi.resetModules();
      void import('./decode.worker').then(() =>
        scope.onmessage?.({ data: structuredClone(request) }),
      );
    }
    terminate(): void {}
  }
  return { Worker: StandInWorker, started, copied };
}

describe('decoding in a worker', { timeout: SLOW_FILE_MS }, () => {
  it('gives the index the page builds itself, and the server status of a failed fetch', async () => {
    const geo = await loadGeoModule();
    const fetch = fakeFetch(new Set(['/geo/ie-las-albers.json']));
    vi.stubGlobal('fetch', fetch);
    const standIn = workerStandIn();
    vi.stubGlobal('Worker', standIn.Worker);
    const index = await geo.loadGeo();
    expect(standIn.started).toEqual(['decode.worker.ts']);
    // No OffscreenCanvas here: the worker hands the geometry over and the page draws the map.
    expect(index.painter).toBeNull();
    expect(standIn.copied).toEqual([]);
    const own = geo.buildGeo(readGeo('counties-albers-10m.json') as never, geo.usGeoOptions());
    const d = (p: Path2D) => (p as unknown as PathStandIn).d;
    const fields = (i: typeof index) =>
      i.counties.map(({ path, bbox, ...rest }) => ({ ...rest, bbox, d: d(path) }));
    expect(fields(index)).toEqual(fields(own));
    expect(index.states.map((s) => d(s.path))).toEqual(own.states.map((s) => d(s.path)));
    for (const p of ['stateMesh', 'countyMesh', 'nation'] as const)
      expect(d(index[p]), p).toBe(d(own[p]));
    expect(index.stateCountyMesh('47')).toBe(own.stateCountyMesh('47'));
    expect(index.svgPaths['47155']).toBe(own.svgPaths['47155']);
    expect(index.step(index.byFips['47155'][0], 1, 0)?.id).toBe(
      own.step(own.byFips['47155'][0], 1, 0)?.id,
    );
    // The server's answer comes back as the worker saw it; the page does not fetch again. The
    // US index came from the build's decoded form, whose hit grid the page takes as it is.
    await expect(geo.loadCountryGeo('ie', {}, {})).rejects.toThrow('map of ie 404');
    expect(fetch.mock.calls.map(([u]) => u)).toEqual([
      '/geo/counties-albers-10m.index.bin',
      '/geo/ie-las-albers.json',
    ]);
  });

  it('keeps the worker to paint where it can draw offscreen, the page indexing a copy', async () => {
    const geo = await loadGeoModule();
    vi.stubGlobal('fetch', fakeFetch());
    vi.stubGlobal(
      'OffscreenCanvas',
      class {
        constructor(
          public width: number,
          public height: number,
        ) {}
        getContext() {
          return {};
        }
        transferToImageBitmap() {
          return {};
        }
      },
    );
    const standIn = workerStandIn();
    vi.stubGlobal('Worker', standIn.Worker);
    const index = await geo.loadGeo();
    expect(index.painter?.paint).toBeTypeOf('function');
    // The worker keeps its own points; the page's were handed over, not left to be unpacked.
    expect(standIn.copied).toEqual([]);
    expect(index.byFips['47155'][0].name).toBe('Sevier');
    expect(index.counties.length).toBeGreaterThan(3000);
  });

  it('leaves the work to the page when the worker does not start', async () => {
    const geo = await loadGeoModule();
    vi.stubGlobal('fetch', fakeFetch());
    const standIn = workerStandIn('start');
    vi.stubGlobal('Worker', standIn.Worker);
    const ie = await geo.loadCountryGeo('ie', {}, {});
    expect(standIn.started).toEqual(['decode.worker.ts']);
    expect(ie.counties.length).toBeGreaterThan(20);
  });
});
