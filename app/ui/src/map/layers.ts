// The US map's optional layers: satellite imagery, roads and parks, loaded from static files under
// /layers/, projected into the map frame, and the user's choice of them. The build writes
// /layers/index.json naming the layer files it ships; a layer whose file is not named is not offered.
import { geoAlbersUsa, geoArea, geoPath, type GeoContext, type GeoPermissibleObjects } from 'd3';
import { feature } from 'topojson-client';
import type { GeometryCollection, Topology } from 'topojson-specification';
import * as v from 'valibot';
import { storage, UNREADABLE_TEXT } from '../lib';

export const LAYERS_BASE = '/layers/';
export const LAYER_INDEX = 'index.json';
export const ROADS_FILE = 'roads.topo.json';
export const PARKS_FILE = 'parks.topo.json';
export const SATELLITE_EXTENT: readonly [number, number, number, number] = [-64, 0, 976, 610];
export const LAYER_PREFS_KEY = 'tarnwick.map.layers';

export type SatelliteRes = 2 | 4;
export type ParkClass = 'np' | 'nf' | 'sp';

/** Drawing order of the park classes: forests under state parks under national parks. */
export const PARK_CLASSES: readonly ParkClass[] = ['nf', 'sp', 'np'];
export const PARK_LABELS: Readonly<Record<ParkClass, string>> = {
  np: 'National Park Service',
  nf: 'National forest / grassland',
  sp: 'State park',
};
// The hit test answers national parks before state parks before forests.
const PARK_HIT_ORDER: Readonly<Record<ParkClass, number>> = { np: 0, sp: 1, nf: 2 };

export function satelliteFile(res: SatelliteRes): string {
  return `satellite@${res}x.jpg`;
}

// ---- Paths and projection ----

/** What a projected path is drawn into: a `Path2D` in the page, a recorder in tests. */
export interface PathSink {
  moveTo(x: number, y: number): void;
  lineTo(x: number, y: number): void;
  closePath(): void;
  arc(x: number, y: number, r: number, a0: number, a1: number): void;
}

/** The projection of the US boundary files: Albers USA at scale 1300 about the frame's centre. */
export function usProjection() {
  return geoAlbersUsa().scale(1300).translate([487.5, 305]);
}

/** Draws a projected geometry into a path. */
function drawInto(
  sink: PathSink,
  projection: ReturnType<typeof usProjection>,
  object: GeoPermissibleObjects,
): void {
  // The path generator never calls `beginPath` (its typing asks for it): a Path2D has none.
  geoPath(projection, sink as unknown as GeoContext)(object);
}

// ---- Preferences ----

const LAYER_PREFS_SCHEMA = v.object({
  satellite: v.boolean(),
  roads: v.boolean(),
  np: v.boolean(),
  nf: v.boolean(),
  sp: v.boolean(),
});

export type LayerPrefs = v.InferOutput<typeof LAYER_PREFS_SCHEMA>;

export const DEFAULT_LAYER_PREFS: Readonly<LayerPrefs> = {
  satellite: false,
  roads: false,
  np: false,
  nf: false,
  sp: false,
};

/** The stored choices: one that doesn't read goes back to off, the rest are kept. */
export function loadLayerPrefs(): LayerPrefs {
  const { satellite, roads, np, nf, sp } = storage.readFields({
    key: LAYER_PREFS_KEY,
    schema: v.looseObject(LAYER_PREFS_SCHEMA.entries),
    fallback: () => ({ ...DEFAULT_LAYER_PREFS }),
    unreadable: UNREADABLE_TEXT,
  });
  return { satellite, roads, np, nf, sp };
}

export function saveLayerPrefs(prefs: LayerPrefs): void {
  storage.set(LAYER_PREFS_KEY, { ...prefs });
}

/** The credit of every layer switched on, in drawing order. */
export function layerCredits(prefs: Partial<LayerPrefs>): string[] {
  const credits: string[] = [];
  if (prefs.satellite) credits.push('Imagery: NASA Blue Marble');
  if (prefs.roads) credits.push('Roads: US Census TIGER/Line');
  if (prefs.np || prefs.nf || prefs.sp) credits.push('Parks: USGS PAD-US 4.1');
  return credits;
}

// ---- Loaded layers ----

export interface SatelliteLayer {
  image: CanvasImageSource;
  extent: readonly [number, number, number, number];
  res: SatelliteRes;
}

export interface RoadPaths<P = Path2D> {
  interstate: P;
  us: P;
  other: P;
}

export interface ParkShape<P = Path2D> {
  c: ParkClass;
  n: string;
  s: string;
  path: P;
  bbox: [number, number, number, number];
}

export interface ParkLayer<P = Path2D> {
  byClass: Record<ParkClass, P>;
  shapes: ParkShape<P>[];
  hitTest(x: number, y: number, accept: (c: ParkClass) => boolean): ParkShape<P> | null;
}

/** Everything the loaders reach outside themselves; the page's defaults are below. */
export interface LayerDeps<P extends PathSink = Path2D> {
  fetch(url: string): Promise<Response>;
  loadImage(url: string): Promise<CanvasImageSource>;
  newPath: () => P;
  /** Whether a point of the frame lies inside a path (non-zero winding). */
  contains(path: P, x: number, y: number): boolean;
}

function browserImage(url: string): Promise<CanvasImageSource> {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.decoding = 'async';
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error(url));
    img.src = url;
  });
}

let probe: CanvasRenderingContext2D | null = null;
function browserContains(path: Path2D, x: number, y: number): boolean {
  probe ??= document.createElement('canvas').getContext('2d');
  return probe ? probe.isPointInPath(path, x, y, 'nonzero') : false;
}

export function browserLayerDeps(): LayerDeps {
  return {
    fetch: (url) => fetch(url),
    loadImage: browserImage,
    newPath: () => new Path2D(),
    contains: browserContains,
  };
}

// ---- Roads and parks from their files ----

type RoadKind = 'I' | 'U' | 'O';
const ROAD_KEYS: Readonly<Record<RoadKind, keyof RoadPaths>> = {
  I: 'interstate',
  U: 'us',
  O: 'other',
};

async function readTopology(
  deps: { fetch(url: string): Promise<Response> },
  file: string,
  label: string,
): Promise<Topology> {
  const res = await deps.fetch(LAYERS_BASE + file);
  if (!res.ok) throw new Error(`${label}: HTTP ${res.status}`);
  return (await res.json()) as Topology;
}

function objectOf(
  topology: Topology,
  name: string,
  label: string,
): GeometryCollection<GeoJSON.GeoJsonProperties> {
  const obj = topology.objects?.[name];
  if (!obj || obj.type !== 'GeometryCollection')
    throw new Error(`${label}: no ${name} in the file`);
  return obj;
}

/** Projects the roads file's three line groups into one path per kind. */
export function buildRoads<P extends PathSink>(topology: Topology, newPath: () => P): RoadPaths<P> {
  const paths: RoadPaths<P> = { interstate: newPath(), us: newPath(), other: newPath() };
  const projection = usProjection();
  const collection = feature(topology, objectOf(topology, 'roads', 'roads'));
  for (const f of collection.features) {
    const kind = (f.properties as { k?: unknown } | null)?.k;
    if (kind !== 'I' && kind !== 'U' && kind !== 'O') continue;
    drawInto(paths[ROAD_KEYS[kind]], projection, f);
  }
  return paths;
}

type Ring = [number, number][];
type PolygonCoords = Ring[];

// A ring wound the wrong way encloses the rest of the globe (more than a hemisphere): reversing
// every ring of such a polygon gives back the small area it was drawn around.
function turnedPolygon(rings: PolygonCoords): PolygonCoords {
  const area = geoArea({ type: 'Polygon', coordinates: rings });
  return area > 2 * Math.PI ? rings.map((ring) => ring.slice().reverse()) : rings;
}

/** A park geometry with every wrongly wound polygon turned inside out; other kinds unchanged. */
export function rightWound(geometry: GeoJSON.Geometry): GeoJSON.Geometry {
  if (geometry.type === 'Polygon')
    return { type: 'Polygon', coordinates: turnedPolygon(geometry.coordinates as PolygonCoords) };
  if (geometry.type === 'MultiPolygon') {
    return {
      type: 'MultiPolygon',
      coordinates: (geometry.coordinates as PolygonCoords[]).map(turnedPolygon),
    };
  }
  return geometry;
}

const PARK_GRID = {
  cell: 16,
  x0: -80,
  cols: Math.ceil((975 + 80) / 16) + 1,
  rows: Math.ceil(610 / 16) + 1,
};

/** Projects the parks file and indexes its shapes for the hit test. */
export function buildParks<P extends PathSink>(
  topology: Topology,
  deps: Pick<LayerDeps<P>, 'newPath' | 'contains'>,
): ParkLayer<P> {
  const projection = usProjection();
  const byClass: Record<ParkClass, P> = {
    np: deps.newPath(),
    nf: deps.newPath(),
    sp: deps.newPath(),
  };
  const shapes: ParkShape<P>[] = [];
  const collection = feature(topology, objectOf(topology, 'parks', 'parks'));
  for (const f of collection.features) {
    const props = (f.properties ?? {}) as { c?: unknown; n?: unknown; s?: unknown };
    const c = props.c;
    if ((c !== 'np' && c !== 'nf' && c !== 'sp') || !f.geometry) continue;
    const geometry = rightWound(f.geometry) as GeoPermissibleObjects;
    const [[x0, y0], [x1, y1]] = geoPath(projection).bounds(geometry);
    if (!Number.isFinite(x0) || !Number.isFinite(y0)) continue;
    const path = deps.newPath();
    drawInto(path, projection, geometry);
    drawInto(byClass[c], projection, geometry);
    shapes.push({
      c,
      n: typeof props.n === 'string' ? props.n : '',
      s: typeof props.s === 'string' ? props.s : '',
      path,
      bbox: [x0, y0, x1, y1],
    });
  }
  const order = shapes.map((shape, i) => ({ shape, i }));
  order.sort((a, b) => PARK_HIT_ORDER[a.shape.c] - PARK_HIT_ORDER[b.shape.c] || a.i - b.i);

  const { cell, x0: gx0, cols, rows } = PARK_GRID;
  const grid: ParkShape<P>[][] = Array.from({ length: cols * rows }, () => []);
  const colOf = (x: number) => Math.min(cols - 1, Math.max(0, Math.floor((x - gx0) / cell)));
  const rowOf = (y: number) => Math.min(rows - 1, Math.max(0, Math.floor(y / cell)));
  for (const { shape } of order) {
    const [bx0, by0, bx1, by1] = shape.bbox;
    for (let r = rowOf(by0); r <= rowOf(by1); r++) {
      for (let col = colOf(bx0); col <= colOf(bx1); col++) grid[r * cols + col].push(shape);
    }
  }
  return {
    byClass,
    shapes,
    hitTest(x, y, accept) {
      const col = Math.floor((x - gx0) / cell);
      const row = Math.floor(y / cell);
      if (!(col >= 0 && col < cols && row >= 0 && row < rows)) return null;
      for (const shape of grid[row * cols + col]) {
        if (!accept(shape.c)) continue;
        const [bx0, by0, bx1, by1] = shape.bbox;
        if (x < bx0 || x > bx1 || y < by0 || y > by1) continue;
        if (deps.contains(shape.path, x, y)) return shape;
      }
      return null;
    },
  };
}

// ---- The loaders: one promise each for the page run, dropped after a failure ----

export interface LayerLoaders<P extends PathSink = Path2D> {
  /** The names of the layer files this build ships (empty when the index is missing). */
  index(): Promise<Set<string>>;
  loadSatellite(res: SatelliteRes): Promise<SatelliteLayer>;
  loadRoads(): Promise<RoadPaths<P>>;
  loadParks(): Promise<ParkLayer<P>>;
}

/** Keeps one promise per key; a rejected promise is forgotten so the next call tries again. */
function onceEach<T>(): (key: string, start: () => Promise<T>) => Promise<T> {
  const cache = new Map<string, Promise<T>>();
  return (key, start) => {
    let p = cache.get(key);
    if (!p) {
      p = start();
      cache.set(key, p);
      p.catch(() => {
        if (cache.get(key) === p) cache.delete(key);
      });
    }
    return p;
  };
}

export function createLayerLoaders<P extends PathSink>(deps: LayerDeps<P>): LayerLoaders<P> {
  const indexes = onceEach<Set<string>>();
  const images = onceEach<SatelliteLayer>();
  const roads = onceEach<RoadPaths<P>>();
  const parks = onceEach<ParkLayer<P>>();
  return {
    index: () =>
      indexes('index', async () => {
        try {
          const res = await deps.fetch(LAYERS_BASE + LAYER_INDEX);
          if (!res.ok) return new Set<string>();
          const body = (await res.json()) as { files?: unknown };
          return new Set(
            Array.isArray(body.files)
              ? body.files.filter((f): f is string => typeof f === 'string')
              : [],
          );
        } catch {
          // A page host that answers the index with its own HTML page ships no layers either.
          return new Set<string>();
        }
      }),
    loadSatellite: (res) =>
      images(String(res), async () => {
        const file = satelliteFile(res);
        try {
          const image = await deps.loadImage(LAYERS_BASE + file);
          return { image, extent: SATELLITE_EXTENT, res };
        } catch {
          throw new Error(`${file} failed to load`);
        }
      }),
    loadRoads: () =>
      roads('roads', async () =>
        buildRoads(await readTopology(deps, ROADS_FILE, 'roads'), () => deps.newPath()),
      ),
    loadParks: () =>
      parks('parks', async () => buildParks(await readTopology(deps, PARKS_FILE, 'parks'), deps)),
  };
}

let pageLoaders: LayerLoaders | null = null;

/** The page's loaders, made on first use. */
export function layerLoaders(): LayerLoaders {
  pageLoaders ??= createLayerLoaders(browserLayerDeps());
  return pageLoaders;
}

export const loadSatellite = (res: SatelliteRes) => layerLoaders().loadSatellite(res);
export const loadRoads = () => layerLoaders().loadRoads();
export const loadParks = () => layerLoaders().loadParks();
