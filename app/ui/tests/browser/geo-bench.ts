// Entry of the geometry benchmark page: indexing the US file against the boundary library's own
// feature and mesh calls, and the grid hit test against a brute-force search, as `window.geoBench`.
import { feature, mesh } from 'topojson-client';
import type { GeometryCollection, Topology } from 'topojson-specification';
import { buildGeo, usGeoOptions, type GeoIndex } from '../../src/geo/geo';

type UsTopology = Topology<{
  counties: GeometryCollection;
  states: GeometryCollection;
  nation: GeometryCollection;
}>;

let topology: UsTopology | null = null;
let index: GeoIndex | null = null;
let points: Array<[number, number]> = [];
let probe: CanvasRenderingContext2D | null = null;

function loaded(): { topology: UsTopology; index: GeoIndex } {
  if (!topology || !index) throw new Error('call setup first');
  return { topology, index };
}

const geoBench = {
  /** Fetches the US file, indexes it and draws `queries` fixed pseudo-random points over the frame. */
  async setup(queries: number): Promise<number> {
    topology = (await (await fetch('/geo/counties-albers-10m.json')).json()) as UsTopology;
    index = buildGeo(topology, usGeoOptions());
    probe = document.createElement('canvas').getContext('2d');
    let seed = 42;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    points = Array.from({ length: queries }, () => [next() * 975, next() * 610]);
    return index.counties.length;
  },

  buildGeo(): number {
    return buildGeo(loaded().topology, usGeoOptions()).counties.length;
  },

  /** What the library alone does for the same index: the features of both layers and the three meshes. */
  featureAndMesh(): number {
    const t = loaded().topology;
    const areas = feature(t, t.objects.counties);
    const regions = feature(t, t.objects.states);
    const stateOf = (g: { id?: string | number }) => String(g.id).slice(0, 2);
    mesh(t, t.objects.states, (a, b) => a !== b);
    mesh(t, t.objects.counties, (a, b) => a !== b && stateOf(a) === stateOf(b));
    mesh(t, t.objects.nation);
    return areas.features.length + regions.features.length;
  },

  gridQueries(): number {
    const { index: geo } = loaded();
    let hits = 0;
    for (const [x, y] of points) if (geo.hitTest(x, y)) hits++;
    return hits;
  },

  /** isPointInPath over every record for each point, the smallest containing area winning. */
  bruteQueries(): number {
    const { index: geo } = loaded();
    const ctx = probe!;
    let hits = 0;
    for (const [x, y] of points) {
      let best: GeoIndex['counties'][number] | null = null;
      for (const r of geo.counties)
        if (ctx.isPointInPath(r.path, x, y) && (!best || r.area < best.area)) best = r;
      if (best) hits++;
    }
    return hits;
  },
};

export type GeoBench = typeof geoBench;
(window as unknown as { geoBench: GeoBench }).geoBench = geoBench;
