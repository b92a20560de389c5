// The map geometry: boundary files pre-projected into one 975 × 610 frame, indexed into canvas
// paths, boxes, centroids, border meshes, lookup tables and a grid hit test. The US file is
// fetched once per page run; each country file and the world file are fetched on first use and
// fetched again after a failure.
import { geoPath, type GeoContext } from 'd3';
import { feature, mesh, neighbors } from 'topojson-client';
import type { GeometryCollection, GeometryObject, Topology } from 'topojson-specification';
import { ABBR_TO_FIPS, APPROX_ALIAS, COUNTRY_GEO, FIPS_ALIAS, STATE_FIPS, US_GEO } from './codes';

export { ABBR_TO_FIPS, APPROX_ALIAS, FIPS_ALIAS, STATE_FIPS };

export const MAP_W = 975;
export const MAP_H = 610;

/** Box in frame units: [x0, y0, x1, y1]. */
export type Box = [number, number, number, number];
export type Point = [number, number];

/** One area: a county, a region of another country, or a country of the world. */
export interface AreaRecord {
  /** Geometry id. */
  id: string;
  /** Pack code whose data the area shows (the id unless aliased). */
  fips: string;
  name: string;
  /** Region id ("" when the area belongs to none). */
  stateFips: string;
  /** Region code ("" when the area belongs to none). */
  state: string;
  path: Path2D;
  bbox: Box;
  centroid: Point;
  area: number;
}

export interface RegionRecord {
  fips: string;
  abbr: string;
  name: string;
  path: Path2D;
  bbox: Box;
}

export type HitTest = (x: number, y: number) => AreaRecord | null;

export interface GeoIndex {
  counties: AreaRecord[];
  states: RegionRecord[];
  /** Borders between regions, each shared arc once. */
  stateMesh: Path2D;
  /** Borders between areas of one region. */
  countyMesh: Path2D;
  /** The outline of the whole country. */
  nation: Path2D;
  /** Geometry id → SVG path data. */
  svgPaths: Record<string, string>;
  /** Region code → SVG path data. */
  statePaths: Record<string, string>;
  /** Pack code → the areas that show it (two geometries can show one code). */
  byFips: Record<string, AreaRecord[]>;
  /** The box the areas fill, where they leave much of the frame empty (the world's oceans). */
  extent?: Box;
  /** Region id → SVG path data of the borders between its areas; built on first request. */
  stateCountyMesh: (regionId: string) => string;
  hitTest: HitTest;
  /**
   * The area sharing a border with `area` that lies most nearly in the direction (dx, dy) of the
   * frame from it; null when none lies that way. The borders are found on first use.
   */
  step: (area: AreaRecord, dx: number, dy: number) => AreaRecord | null;
}

export interface GeoOptions {
  /** Geometry id text → area id. */
  countyId: (rawId: string) => string;
  /** Area id → region id. */
  stateOfCounty: (areaId: string) => string;
  /** Region id → region code. */
  stateAbbr: (regionId: string) => string;
  /** Area id → pack code, for areas whose data live under another code. */
  alias?: Readonly<Record<string, string>>;
  /** Area id → display name. */
  countyName?: (areaId: string) => string | undefined;
}

interface Named {
  name?: string;
}

type AreaTopology = Topology<{
  counties: GeometryCollection<Named>;
  states: GeometryCollection<Named>;
  nation: GeometryCollection | GeometryObject;
}>;

// ---- Geometry measures ----

type Ring = GeoJSON.Position[];

/** Box, planar area and area-weighted centroid of a polygon or multipolygon in one pass. */
function measure(geometry: GeoJSON.Geometry | null): {
  bbox: Box;
  area: number;
  centroid: Point;
  points: number;
} {
  let x0 = Infinity;
  let y0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  let area = 0;
  let cross = 0;
  let cx = 0;
  let cy = 0;
  const polygons: Ring[][] =
    geometry?.type === 'Polygon'
      ? [geometry.coordinates]
      : geometry?.type === 'MultiPolygon'
        ? geometry.coordinates
        : [];
  for (const polygon of polygons) {
    let signed = 0;
    for (const ring of polygon) {
      const n = ring.length;
      for (let i = 0; i < n; i++) {
        const [ax, ay] = ring[i];
        const [bx, by] = ring[(i + 1) % n];
        if (ax < x0) x0 = ax;
        if (ax > x1) x1 = ax;
        if (ay < y0) y0 = ay;
        if (ay > y1) y1 = ay;
        const c = ax * by - bx * ay;
        signed += c;
        cx += (ax + bx) * c;
        cy += (ay + by) * c;
      }
    }
    cross += signed;
    // Holes wind against their outer ring, so the signed sum is the outer area less the holes.
    area += Math.abs(signed) / 2;
  }
  if (x0 > x1) return { bbox: [0, 0, 0, 0], area: 0, centroid: [0, 0], points: 0 };
  const centroid: Point =
    cross !== 0 ? [cx / (3 * cross), cy / (3 * cross)] : [(x0 + x1) / 2, (y0 + y1) / 2];
  return { bbox: [x0, y0, x1, y1], area, centroid, points: 1 };
}

// ---- Neighbours ----

// A neighbour more than this far off the asked direction is not in it (cosine of 60°).
const STEP_MIN_COS = 0.5;

/**
 * Of the candidates, the one whose centroid lies most nearly in the direction (dx, dy) from
 * `from`, and the nearer of two as near in angle; none when every one lies more than 60° off it.
 */
export function toward<T extends { centroid: Point }>(
  from: Point,
  candidates: readonly T[],
  dx: number,
  dy: number,
): T | null {
  const length = Math.hypot(dx, dy);
  let best: T | null = null;
  let bestCos = STEP_MIN_COS;
  let bestDistance = Infinity;
  for (const c of candidates) {
    const vx = c.centroid[0] - from[0];
    const vy = c.centroid[1] - from[1];
    const distance = Math.hypot(vx, vy);
    if (distance === 0 || length === 0) continue;
    const cos = (vx * dx + vy * dy) / (distance * length);
    if (cos < bestCos - 1e-9) continue;
    if (Math.abs(cos - bestCos) <= 1e-9 && distance >= bestDistance) continue;
    best = c;
    bestCos = cos;
    bestDistance = distance;
  }
  return best;
}

// ---- Hit test ----

const CELL = 16;
const GRID_COLS = Math.ceil(MAP_W / CELL) + 1;
const GRID_ROWS = Math.ceil(MAP_H / CELL) + 1;

let probe: CanvasRenderingContext2D | null = null;

// A plain 2D context with no transform: isPointInPath on it tests frame coordinates.
function probeContext(): CanvasRenderingContext2D {
  if (!probe) {
    const ctx = document.createElement('canvas').getContext('2d');
    if (!ctx) throw new Error('no 2D canvas for the map hit test');
    probe = ctx;
  }
  return probe;
}

function clampCell(v: number, limit: number): number {
  return Math.min(limit - 1, Math.max(0, Math.floor(v / CELL)));
}

/**
 * A hit test over the records: a grid of 16-unit cells lists each record in every cell its box
 * overlaps, so a query tests only the few paths whose boxes overlap its cell. The smallest
 * containing area wins (an enclave over the area around it).
 */
export function gridHitTest(records: readonly AreaRecord[]): HitTest {
  const cells: AreaRecord[][] = Array.from({ length: GRID_COLS * GRID_ROWS }, () => []);
  for (const r of records) {
    const [bx0, by0, bx1, by1] = r.bbox;
    const c0 = clampCell(bx0, GRID_COLS);
    const c1 = clampCell(bx1, GRID_COLS);
    const r0 = clampCell(by0, GRID_ROWS);
    const r1 = clampCell(by1, GRID_ROWS);
    for (let row = r0; row <= r1; row++)
      for (let col = c0; col <= c1; col++) cells[row * GRID_COLS + col].push(r);
  }
  return (x, y) => {
    if (!(x >= 0 && y >= 0 && x <= MAP_W && y <= MAP_H)) return null;
    const cell = cells[Math.floor(y / CELL) * GRID_COLS + Math.floor(x / CELL)];
    let best: AreaRecord | null = null;
    for (const r of cell) {
      const [bx0, by0, bx1, by1] = r.bbox;
      if (x < bx0 || x > bx1 || y < by0 || y > by1) continue;
      if (best && r.area >= best.area) continue;
      if (probeContext().isPointInPath(r.path, x, y, 'nonzero')) best = r;
    }
    return best;
  };
}

// ---- Building an index ----

const svgPath = geoPath(null);

function pathData(g: GeoJSON.Geometry | null): string {
  return g ? (svgPath(g) ?? '') : '';
}

/** A canvas path drawn straight from the geometry, without path text in between. */
function canvasPath(g: GeoJSON.Geometry | null): Path2D {
  const path = new Path2D();
  // The path generator calls only moveTo, lineTo, closePath and arc, which Path2D has.
  if (g) geoPath(null, path as unknown as GeoContext)(g);
  return path;
}

/**
 * A record of path data whose texts are written on first read and then kept: the canvas draws
 * from Path2D objects, so only the SVG pictures ever ask for the texts, and few of them.
 */
function lazyPathData(geometries: ReadonlyMap<string, GeoJSON.Geometry>): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [key, g] of geometries) {
    Object.defineProperty(out, key, {
      enumerable: true,
      configurable: true,
      get(): string {
        const d = pathData(g);
        Object.defineProperty(out, key, {
          value: d,
          enumerable: true,
          writable: false,
          configurable: false,
        });
        return d;
      },
    });
  }
  return out;
}

function geometryId(g: GeometryObject): string {
  return g.id === undefined ? '' : String(g.id);
}

function nameOf(g: GeometryObject<Named>): string {
  const props: Named | undefined = g.properties;
  return typeof props?.name === 'string' ? props.name : '';
}

function collection(
  topology: AreaTopology,
  name: 'counties' | 'states',
): GeometryCollection<Named> {
  return topology.objects[name];
}

/** The GeoJSON geometry of every member of a collection, in order, decoded in one call. */
function geometriesOf(
  topology: AreaTopology,
  c: GeometryCollection<Named>,
): Array<GeoJSON.Geometry | null> {
  return feature(topology, c).features.map((f) => f.geometry as GeoJSON.Geometry | null);
}

/** Indexes a topology of `counties`, `states` and `nation` drawn in the map frame. */
export function buildGeo(topology: AreaTopology, options: GeoOptions): GeoIndex {
  const { countyId, stateOfCounty, stateAbbr, alias, countyName } = options;
  const counties: AreaRecord[] = [];
  const areaShapes = new Map<string, GeoJSON.Geometry>();
  const byFips: Record<string, AreaRecord[]> = {};
  const regionOf = new Map<GeometryObject, string>();

  const areaCollection = collection(topology, 'counties');
  const areaGeometries = geometriesOf(topology, areaCollection);
  // The record of each geometry of the collection, by its place there (null: nothing drawn).
  const recordAt: Array<AreaRecord | null> = [];
  for (const [i, g] of areaCollection.geometries.entries()) {
    const geometry = areaGeometries[i];
    const id = countyId(geometryId(g));
    const regionId = stateOfCounty(id);
    regionOf.set(g, regionId);
    recordAt.push(null);
    const { bbox, area, centroid, points } = measure(geometry);
    if (!geometry || points === 0) continue;
    const fips = alias?.[id] ?? id;
    const record: AreaRecord = {
      id,
      fips,
      name: countyName?.(id) || nameOf(g) || id,
      stateFips: regionId,
      state: stateAbbr(regionId),
      path: canvasPath(geometry),
      bbox,
      centroid,
      area,
    };
    counties.push(record);
    recordAt[i] = record;
    areaShapes.set(id, geometry);
    (byFips[fips] ??= []).push(record);
  }

  const states: RegionRecord[] = [];
  const regionShapes = new Map<string, GeoJSON.Geometry>();
  const stateGeoms = collection(topology, 'states');
  const stateGeometries = geometriesOf(topology, stateGeoms);
  for (const [i, g] of stateGeoms.geometries.entries()) {
    const geometry = stateGeometries[i];
    const { bbox, points } = measure(geometry);
    if (!geometry || points === 0) continue;
    const raw = geometryId(g);
    const regionId = alias ? raw.padStart(2, '0') : raw;
    const abbr = stateAbbr(regionId);
    states.push({
      fips: regionId,
      abbr,
      name: nameOf(g) || abbr,
      path: canvasPath(geometry),
      bbox,
    });
    regionShapes.set(abbr, geometry);
  }

  const stateMesh = canvasPath(mesh(topology, stateGeoms, (a, b) => a !== b));
  const countyMesh = canvasPath(
    mesh(topology, areaCollection, (a, b) => a !== b && regionOf.get(a) === regionOf.get(b)),
  );
  const nation = canvasPath(mesh(topology, topology.objects.nation));

  const insideMeshes = new Map<string, string>();
  const stateCountyMesh = (regionId: string): string => {
    let d = insideMeshes.get(regionId);
    if (d === undefined) {
      d = pathData(
        mesh(
          topology,
          areaCollection,
          (a, b) => a !== b && regionOf.get(a) === regionId && regionOf.get(b) === regionId,
        ),
      );
      insideMeshes.set(regionId, d);
    }
    return d;
  };

  let bordering: Map<AreaRecord, AreaRecord[]> | null = null;
  const neighboursOf = (area: AreaRecord): AreaRecord[] => {
    if (!bordering) {
      const found = new Map<AreaRecord, AreaRecord[]>();
      // Two geometries border each other when they share an arc.
      for (const [i, list] of neighbors(areaCollection.geometries).entries()) {
        const record = recordAt[i];
        if (!record) continue;
        const near = list.map((j) => recordAt[j]).filter((r): r is AreaRecord => r !== null);
        found.set(record, [...(found.get(record) ?? []), ...near]);
      }
      bordering = found;
    }
    return bordering.get(area) ?? [];
  };

  return {
    counties,
    states,
    stateMesh,
    countyMesh,
    nation,
    svgPaths: lazyPathData(areaShapes),
    statePaths: lazyPathData(regionShapes),
    byFips,
    stateCountyMesh,
    hitTest: gridHitTest(counties),
    step: (area, dx, dy) => toward(area.centroid, neighboursOf(area), dx, dy),
  };
}

/** The options that index the US file: 5-digit county ids, state FIPS, the alias table. */
export function usGeoOptions(): GeoOptions {
  return {
    countyId: (raw) => raw.padStart(5, '0'),
    stateOfCounty: (id) => id.slice(0, 2),
    stateAbbr: (fips) => STATE_FIPS[fips] ?? fips,
    alias: FIPS_ALIAS,
  };
}

/** A country's area: display name and region code, from that country's data. */
export interface CountryArea {
  name: string;
  state: string;
}

/** The options that index a country file with that country's area names and region codes. */
export function countryGeoOptions(
  areas: Readonly<Record<string, CountryArea>>,
  regions: Readonly<Record<string, string>>,
): GeoOptions {
  const regionIdOfCode = new Map<string, string>();
  for (const [id, code] of Object.entries(regions))
    if (!regionIdOfCode.has(code)) regionIdOfCode.set(code, id);
  const areaOf = (id: string): CountryArea | undefined =>
    Object.hasOwn(areas, id) ? areas[id] : undefined;
  return {
    countyId: (raw) => raw,
    stateOfCounty: (id) => {
      const code = areaOf(id)?.state;
      return code === undefined ? '' : (regionIdOfCode.get(code) ?? '');
    },
    stateAbbr: (regionId) => (Object.hasOwn(regions, regionId) ? regions[regionId] : regionId),
    countyName: (id) => areaOf(id)?.name,
  };
}

/** One entry of the world file. */
export interface WorldCountry {
  id: string;
  name: string;
  d: string;
  bbox: Box;
  centroid: Point;
  area: number;
}

export interface WorldFile {
  source: string;
  w: number;
  h: number;
  countries: WorldCountry[];
}

/**
 * Indexes the world file. Entries without a code stay in the list and answer the hit test, but
 * no table keys them; of two entries with one code the later is the one keyed.
 */
export function buildWorldGeo(world: WorldFile): GeoIndex {
  const counties: AreaRecord[] = [];
  const svgPaths: Record<string, string> = {};
  const byFips: Record<string, AreaRecord[]> = {};
  const extent: Box = [Infinity, Infinity, -Infinity, -Infinity];
  for (const c of world.countries) {
    extent[0] = Math.min(extent[0], c.bbox[0]);
    extent[1] = Math.min(extent[1], c.bbox[1]);
    extent[2] = Math.max(extent[2], c.bbox[2]);
    extent[3] = Math.max(extent[3], c.bbox[3]);
    const record: AreaRecord = {
      id: c.id,
      fips: c.id,
      name: c.name,
      stateFips: '',
      state: '',
      path: new Path2D(c.d),
      bbox: c.bbox,
      centroid: c.centroid,
      area: c.area,
    };
    counties.push(record);
    if (!c.id) continue;
    svgPaths[c.id] = c.d;
    byFips[c.id] = [record];
  }
  return {
    counties,
    states: [],
    stateMesh: new Path2D(),
    countyMesh: new Path2D(world.countries.map((c) => c.d).join('')),
    nation: new Path2D(),
    svgPaths,
    statePaths: {},
    byFips,
    stateCountyMesh: () => '',
    hitTest: gridHitTest(counties),
    // The world file draws each country on its own, with no borders shared between them.
    step: () => null,
    extent: counties.length > 0 ? extent : undefined,
  };
}

// ---- Loading ----

const GEO_BASE = '/geo/';

async function fetchJson<T>(url: string, failure: (status: string) => string): Promise<T> {
  let res: Response;
  try {
    res = await fetch(url);
  } catch (e) {
    throw new Error(failure(e instanceof Error ? e.message : String(e)), { cause: e });
  }
  if (!res.ok) throw new Error(failure(String(res.status)));
  return (await res.json()) as T;
}

let usGeo: Promise<GeoIndex> | null = null;
let usReady: Promise<GeoIndex | null> | null = null;
let usIndex: GeoIndex | null = null;

/** The US index; fetched and indexed at most once per page run (a failure is not retried). */
export function loadGeo(): Promise<GeoIndex> {
  if (!usGeo) {
    usGeo = fetchJson<AreaTopology>(GEO_BASE + US_GEO + '.json', (s) => 'US map ' + s).then(
      (topology) => {
        usIndex = buildGeo(topology, usGeoOptions());
        return usIndex;
      },
    );
  }
  return usGeo;
}

/** Starts the US load if it has not started; resolves to the index, or null when it failed. */
export function geoReady(): Promise<GeoIndex | null> {
  usReady ??= loadGeo().catch(() => null);
  return usReady;
}

/** The US index once it has arrived, else null. */
export function geoNow(): GeoIndex | null {
  return usIndex;
}

/** Whether a country other than the US has a boundary file. */
export function hasCountryGeo(code: string): boolean {
  return Object.hasOwn(COUNTRY_GEO, code);
}

const countryGeo = new Map<string, Promise<GeoIndex>>();

/**
 * A country's index, with its areas' names and region codes (areas: area id → {name, state})
 * and its regions' codes (regions: region id → code). One promise per country; a failed load
 * is dropped so that the next call fetches again.
 */
export function loadCountryGeo(
  code: string,
  areas: Readonly<Record<string, CountryArea>>,
  regions: Readonly<Record<string, string>>,
): Promise<GeoIndex> {
  if (!hasCountryGeo(code)) return Promise.reject(new Error('no map for ' + code));
  let p = countryGeo.get(code);
  if (!p) {
    const module = COUNTRY_GEO[code];
    const pending = fetchJson<AreaTopology>(
      GEO_BASE + module + '.json',
      (s) => 'map of ' + code + ' ' + s,
    ).then((topology) => buildGeo(topology, countryGeoOptions(areas, regions)));
    countryGeo.set(code, pending);
    pending.catch(() => {
      if (countryGeo.get(code) === pending) countryGeo.delete(code);
    });
    p = pending;
  }
  return p;
}

let worldGeo: Promise<GeoIndex> | null = null;

/** The world index, loaded once per page run; a failed load is dropped so that the next call retries. */
export function loadWorldGeo(): Promise<GeoIndex> {
  if (!worldGeo) {
    const pending = fetchJson<WorldFile>(GEO_BASE + 'world.json', (s) => 'world map ' + s).then(
      buildWorldGeo,
    );
    worldGeo = pending;
    pending.catch(() => {
      if (worldGeo === pending) worldGeo = null;
    });
  }
  return worldGeo;
}
