// @vitest-environment jsdom
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { beforeEach, describe, expect, it } from 'vitest';
import type { Topology } from 'topojson-specification';
import {
  buildParks,
  buildRoads,
  createLayerLoaders,
  layerCredits,
  loadLayerPrefs,
  saveLayerPrefs,
  usProjection,
  type LayerDeps,
  type PathSink,
} from './layers';

// A path that records its points, one list per sub-path, and answers containment by ray casting.
class RecordedPath implements PathSink {
  rings: [number, number][][] = [];
  moveTo(x: number, y: number) {
    this.rings.push([[x, y]]);
  }
  lineTo(x: number, y: number) {
    this.rings[this.rings.length - 1].push([x, y]);
  }
  closePath() {}
  arc() {}
  contains(x: number, y: number): boolean {
    let inside = false;
    for (const ring of this.rings) {
      for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
        const [xi, yi] = ring[i];
        const [xj, yj] = ring[j];
        if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
      }
    }
    return inside;
  }
}

const fixture = (name: string) => readFileSync(join(import.meta.dirname, 'fixtures', name), 'utf8');
const topo = (name: string) => JSON.parse(fixture(name)) as Topology;
const project = (lon: number, lat: number) => usProjection()([lon, lat]) as [number, number];

interface FakeHost {
  deps: LayerDeps<RecordedPath>;
  asked: string[];
}

/** A host answering from a table of files; anything else is a 404. */
function host(
  files: Record<string, string | { status: number }>,
  images: Record<string, boolean> = {},
): FakeHost {
  const asked: string[] = [];
  return {
    asked,
    deps: {
      fetch: (url) => {
        asked.push(url);
        const entry = files[url];
        if (entry === undefined) return Promise.resolve(new Response('not found', { status: 404 }));
        if (typeof entry !== 'string')
          return Promise.resolve(new Response('', { status: entry.status }));
        return Promise.resolve(new Response(entry, { status: 200 }));
      },
      loadImage: (url) => {
        asked.push(url);
        return images[url]
          ? Promise.resolve({ url } as unknown as CanvasImageSource)
          : Promise.reject(new Error('decode'));
      },
      newPath: () => new RecordedPath(),
      contains: (path, x, y) => path.contains(x, y),
    },
  };
}

describe('roads', () => {
  it('projects each kind into its own path with the US frame projection and skips unknown kinds', () => {
    const roads = buildRoads(topo('roads.topo.json'), () => new RecordedPath());
    const [ix, iy] = project(-100, 40);
    expect(roads.interstate.rings).toHaveLength(1);
    expect(roads.interstate.rings[0][0][0]).toBeCloseTo(ix, 6);
    expect(roads.interstate.rings[0][0][1]).toBeCloseTo(iy, 6);
    expect(roads.us.rings[0][0][0]).toBeCloseTo(project(-100, 35)[0], 6);
    expect(roads.other.rings[0][0][1]).toBeCloseTo(project(-110, 45)[1], 6);
    const all = [roads.interstate, roads.us, roads.other].flatMap((p) => p.rings);
    expect(all).toHaveLength(3);
  });
});

describe('parks', () => {
  const parks = buildParks(topo('parks.topo.json'), {
    newPath: () => new RecordedPath(),
    contains: (p, x, y) => p.contains(x, y),
  });
  const any = () => true;

  it('turns a wrongly wound ring into the small area it was drawn around', () => {
    const grassland = parks.shapes.find((s) => s.n === 'Prairie National Grassland');
    expect(grassland).toBeDefined();
    const [x0, y0, x1, y1] = grassland!.bbox;
    // Two degrees of longitude at this scale: about 40 frame units, far from the whole frame.
    expect(x1 - x0).toBeLessThan(60);
    expect(y1 - y0).toBeLessThan(60);
    const [cx, cy] = project(-95, 38);
    expect(parks.hitTest(cx, cy, any)?.n).toBe('Prairie National Grassland');
  });

  it('keeps the three classes and drops a shape of an unknown class', () => {
    expect(parks.shapes.map((s) => s.c)).toEqual(['sp', 'np', 'nf', 'nf']);
    expect(parks.shapes[3].n).toBe('');
    expect(parks.byClass.nf.rings).toHaveLength(2);
    expect(parks.byClass.np.rings).toHaveLength(1);
  });

  it.each([
    ['a national park answers before the state park around it', () => true, 'Canyon National Park'],
    [
      'with national parks off the state park answers',
      (c: string) => c !== 'np',
      'Ridge State Park',
    ],
    ['with both off nothing answers', (c: string) => c === 'nf', undefined],
  ])('%s', (_why, accept, name) => {
    const [x, y] = project(-105, 40);
    expect(parks.hitTest(x, y, accept)?.n).toBe(name);
  });

  it('answers null outside the grid and where no shape lies', () => {
    expect(parks.hitTest(-80.5, 100, any)).toBeNull();
    expect(parks.hitTest(500, -1, any)).toBeNull();
    expect(parks.hitTest(1090, 100, any)).toBeNull();
    const [x, y] = project(-85, 33);
    expect(parks.hitTest(x, y, any)).toBeNull();
  });
});

describe('loaders', () => {
  it('reject a missing file with its status and try again on the next call', async () => {
    const h = host({});
    const loaders = createLayerLoaders(h.deps);
    await expect(loaders.loadRoads()).rejects.toThrow('roads: HTTP 404');
    await expect(loaders.loadParks()).rejects.toThrow('parks: HTTP 404');
    await expect(loaders.loadRoads()).rejects.toThrow('roads: HTTP 404');
    expect(h.asked.filter((u) => u === '/layers/roads.topo.json')).toHaveLength(2);
  });

  it('load a file once for the page run after a success', async () => {
    const h = host({ '/layers/roads.topo.json': fixture('roads.topo.json') });
    const loaders = createLayerLoaders(h.deps);
    const [a, b] = await Promise.all([loaders.loadRoads(), loaders.loadRoads()]);
    expect(a).toBe(b);
    expect(await loaders.loadRoads()).toBe(a);
    expect(h.asked).toEqual(['/layers/roads.topo.json']);
  });

  it('name the satellite image that failed and keep each resolution apart', async () => {
    const h = host({}, { '/layers/satellite@2x.jpg': true });
    const loaders = createLayerLoaders(h.deps);
    await expect(loaders.loadSatellite(4)).rejects.toThrow('satellite@4x.jpg failed to load');
    const two = await loaders.loadSatellite(2);
    expect(two.res).toBe(2);
    expect(two.extent).toEqual([-64, 0, 976, 610]);
  });

  it.each([
    [
      'a named list',
      { '/layers/index.json': '{"files":["roads.topo.json","satellite@2x.jpg",3]}' },
      ['roads.topo.json', 'satellite@2x.jpg'],
    ],
    ['the empty list this build ships', { '/layers/index.json': '{"files":[]}' }, []],
    ['no index', {}, []],
    [
      'a host answering its HTML page',
      { '/layers/index.json': '<!doctype html><html></html>' },
      [],
    ],
    ['an index without a list', { '/layers/index.json': '{"files":"roads.topo.json"}' }, []],
  ])('read the layer index: %s', async (_why, files, expected) => {
    const loaders = createLayerLoaders(host(files).deps);
    expect(Array.from(await loaders.index())).toEqual(expected);
  });
});

describe('credits and preferences', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    [
      { satellite: true, roads: true, np: true },
      'Imagery: NASA Blue Marble · Roads: US Census TIGER/Line · Parks: USGS PAD-US 4.1',
    ],
    [{ sp: true }, 'Parks: USGS PAD-US 4.1'],
    [{ roads: true, nf: true, sp: true }, 'Roads: US Census TIGER/Line · Parks: USGS PAD-US 4.1'],
    [{}, ''],
  ])('layerCredits(%j)', (prefs, line) => {
    expect(layerCredits(prefs).join(' · ')).toBe(line);
  });

  it('lays stored true-or-false values over the defaults and ignores the rest', () => {
    expect(loadLayerPrefs()).toEqual({
      satellite: false,
      roads: false,
      np: false,
      nf: false,
      sp: false,
    });
    localStorage.setItem(
      'tarnwick.map.layers',
      JSON.stringify({ roads: true, np: 'yes', extra: true }),
    );
    expect(loadLayerPrefs()).toEqual({
      satellite: false,
      roads: true,
      np: false,
      nf: false,
      sp: false,
    });
    localStorage.setItem('tarnwick.map.layers', 'not json');
    expect(loadLayerPrefs().roads).toBe(false);
    saveLayerPrefs({ satellite: true, roads: false, np: false, nf: true, sp: false });
    expect(loadLayerPrefs()).toEqual({
      satellite: true,
      roads: false,
      np: false,
      nf: true,
      sp: false,
    });
  });
});
