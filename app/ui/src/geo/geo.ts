// The map geometry: boundary files pre-projected into one 975 × 610 frame, indexed into canvas
// paths, boxes, centroids, border meshes, lookup tables and a grid hit test. The US file is
// fetched once per page run; each country file and the world file are fetched on first use and
// fetched again after a failure.
import { geoPath } from 'd3';
import { ABBR_TO_FIPS, APPROX_ALIAS, COUNTRY_GEO, FIPS_ALIAS, STATE_FIPS, US_GEO } from './codes';
import { fetchAndDecode, type DecodeRequest, type WorkerReply } from './boundary-file';
import {
  decodeTopology,
  type AreaTopology,
  type Box,
  type CountryArea,
  type DecodedRegion,
  type PackedLines,
  type GeoOptions,
  type Point,
  type ShapeRef,
} from './decode';
import { cellAt, gridCells, type GridCells } from './grid';
import { packedName } from './packed';
import type { BasePainter } from './base-paint';
import { canvasPath, insideBorders } from './paths';
import { WorkerPainter } from './painter';
import {
  AREA_NUMBER,
  AreaTexts,
  NUMBERS_PER_AREA,
  areaNeighbours,
  areaOutline,
  toWire,
  type GeoWire,
} from './wire';

export { ABBR_TO_FIPS, APPROX_ALIAS, FIPS_ALIAS, STATE_FIPS };
export { countryGeoOptions, usGeoOptions } from './decode';
export type { Box, CountryArea, GeoOptions, Point };

export { MAP_H, MAP_W } from './grid';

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
  /** Draws the map's base pictures off the page's thread, where the map's worker can. */
  painter?: BasePainter | null;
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

/**
 * A hit test over the records: a grid of 16-unit cells lists each record in every cell its box
 * overlaps, so a query tests only the few paths whose boxes overlap its cell. The smallest
 * containing area wins (an enclave over the area around it). `cells` indexes `records` (laid
 * here from the records' boxes unless given).
 */
export function gridHitTest(
  records: readonly AreaRecord[],
  cells: GridCells = gridCells(records.map((r) => r.bbox)),
): HitTest {
  const { starts, items } = cells;
  return (x, y) => {
    const cell = cellAt(x, y);
    if (cell < 0) return null;
    let best: AreaRecord | null = null;
    for (let i = starts[cell]; i < starts[cell + 1]; i++) {
      const r = records[items[i]];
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

/** The lines of a packed shape, as GeoJSON again: outlines as one polygon of rings. */
function shapeGeometry(geo: PackedLines, ref: ShapeRef, closed: boolean): GeoJSON.Geometry {
  const lines: GeoJSON.Position[][] = [];
  for (let l = ref.first; l < ref.first + ref.count; l++) {
    const line: GeoJSON.Position[] = [];
    for (let i = geo.lineStarts[l]; i < geo.lineStarts[l + 1]; i++)
      line.push([geo.points[2 * i], geo.points[2 * i + 1]]);
    lines.push(line);
  }
  return closed
    ? { type: 'Polygon', coordinates: lines }
    : { type: 'MultiLineString', coordinates: lines };
}

function pathData(geo: PackedLines, ref: ShapeRef, closed: boolean): string {
  return svgPath(shapeGeometry(geo, ref, closed)) ?? '';
}

/** A field of `target` built on its first read and kept. */
function lazyField<T extends object, K extends string, V>(
  target: T,
  key: K,
  build: () => V,
): T & Record<K, V> {
  let value: V | undefined;
  return Object.defineProperty(target, key, {
    enumerable: true,
    get: () => (value ??= build()),
  }) as T & Record<K, V>;
}

/**
 * An area's record, its canvas path and box made on first read: the hit test and the map's
 * overlay ask for a few areas' outlines and boxes; the full drawing reads every outline only where
 * no painter draws it off the page's thread. (The centroid is kept from the start: the first
 * paint's state names read every area's.) One class, so that every record shares one shape and
 * the getters are the prototype's (a property defined on each object costs the page far more at
 * load).
 */
class LazyArea implements AreaRecord {
  readonly id: string;
  readonly fips: string;
  readonly name: string;
  readonly stateFips: string;
  readonly state: string;
  readonly centroid: Point;
  readonly area: number;
  #geo: GeoWire;
  #index: number;
  #path: Path2D | undefined;
  #bbox: Box | undefined;

  /** Area `i` of the file's columns; `texts` reads the columns' texts, split once for all areas. */
  constructor(geo: GeoWire, texts: AreaTexts, i: number) {
    const n = i * NUMBERS_PER_AREA;
    const v = geo.areaColumns.numbers;
    this.id = texts.id(i);
    this.fips = texts.fips(i);
    this.name = texts.name(i);
    this.stateFips = texts.regionId(i);
    this.state = texts.regionCode(i);
    this.centroid = [v[n + AREA_NUMBER.cx], v[n + AREA_NUMBER.cy]];
    this.area = v[n + AREA_NUMBER.area];
    this.#geo = geo;
    this.#index = i;
  }

  get path(): Path2D {
    return (this.#path ??= canvasPath(
      this.#geo,
      areaOutline(this.#geo.areaColumns, this.#index),
      true,
    ));
  }

  get bbox(): Box {
    if (!this.#bbox) {
      const v = this.#geo.areaColumns.numbers;
      const n = this.#index * NUMBERS_PER_AREA;
      this.#bbox = [
        v[n + AREA_NUMBER.x0],
        v[n + AREA_NUMBER.y0],
        v[n + AREA_NUMBER.x1],
        v[n + AREA_NUMBER.y1],
      ];
    }
    return this.#bbox;
  }
}

/** A region's record, its canvas path drawn on first read (the map draws it once focused). */
class LazyRegion implements RegionRecord {
  readonly fips: string;
  readonly abbr: string;
  readonly name: string;
  readonly bbox: Box;
  #geo: GeoWire;
  #outline: ShapeRef;
  #path: Path2D | undefined;

  constructor(geo: GeoWire, r: DecodedRegion) {
    this.fips = r.fips;
    this.abbr = r.abbr;
    this.name = r.name;
    this.bbox = r.bbox;
    this.#geo = geo;
    this.#outline = r.outline;
  }

  get path(): Path2D {
    return (this.#path ??= canvasPath(this.#geo, this.#outline, true));
  }
}

/** Pack code → the areas that show it. */
function areasByCode(counties: readonly AreaRecord[]): Record<string, AreaRecord[]> {
  const byFips: Record<string, AreaRecord[]> = {};
  for (const record of counties) {
    // A list of one unless a second area shows the code: a list grown from empty keeps room for more.
    const shown = byFips[record.fips];
    if (shown) shown.push(record);
    else byFips[record.fips] = [record];
  }
  return byFips;
}

/** A hit test whose grid is laid on the first query (the pointer's first move, not the load). */
function lazyHitTest(records: readonly AreaRecord[]): HitTest {
  let test: HitTest | null = null;
  return (x, y) => (test ??= gridHitTest(records))(x, y);
}

/**
 * A record of path data whose texts are written on first read and then kept: the canvas draws
 * from Path2D objects, so only the SVG pictures ever ask for the texts, and few of them.
 */
function lazyPathData(
  geo: PackedLines,
  outlines: ReadonlyMap<string, ShapeRef>,
): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [key, ref] of outlines) {
    Object.defineProperty(out, key, {
      enumerable: true,
      configurable: true,
      get(): string {
        const d = pathData(geo, ref, true);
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

/**
 * The page's index of a decoded file in its wire form: lookup tables, hit test and steps, with
 * canvas paths built on first read; `painter` draws the base map where the map's worker can.
 * Throws when the file's areas are cut short.
 */
export function indexGeo(geo: GeoWire, painter: BasePainter | null = null): GeoIndex {
  const columns = geo.areaColumns;
  const texts = new AreaTexts(columns);
  const counties: AreaRecord[] = [];
  for (let i = 0; i < columns.count; i++) counties.push(new LazyArea(geo, texts, i));
  const states = geo.regions.map((r) => new LazyRegion(geo, r));
  const insideMeshes = new Map<string, string>();
  const stateCountyMesh = (regionId: string): string => {
    let d = insideMeshes.get(regionId);
    if (d === undefined) {
      const ref = Object.hasOwn(geo.regionMeshes, regionId) ? geo.regionMeshes[regionId] : null;
      d = ref ? pathData(geo, ref, false) : '';
      insideMeshes.set(regionId, d);
    }
    return d;
  };
  let bordering: Map<AreaRecord, AreaRecord[]> | null = null;
  const neighboursOf = (area: AreaRecord): AreaRecord[] =>
    (bordering ??= new Map(
      counties.map((r, i) => [r, areaNeighbours(columns, i).map((j) => counties[j])]),
    )).get(area) ?? [];
  const fields = {
    counties,
    states,
    stateCountyMesh,
    hitTest: geo.grid ? gridHitTest(counties, geo.grid) : lazyHitTest(counties),
    step: (area: AreaRecord, dx: number, dy: number) =>
      toward(area.centroid, neighboursOf(area), dx, dy),
    painter,
  };
  // The code table is laid on first read: the map reads it once a county is chosen.
  const withCodes = lazyField(fields, 'byFips', () => areasByCode(counties));
  // The SVG texts' tables are laid on first read: only the SVG pictures read them.
  const withAreaData = lazyField(withCodes, 'svgPaths', () =>
    lazyPathData(geo, new Map(counties.map((r, i) => [r.id, areaOutline(columns, i)]))),
  );
  const withData = lazyField(withAreaData, 'statePaths', () =>
    lazyPathData(geo, new Map(geo.regions.map((r) => [r.abbr, r.outline]))),
  );
  const withMesh = lazyField(withData, 'countyMesh', () => insideBorders(geo));
  const withState = lazyField(withMesh, 'stateMesh', () => canvasPath(geo, geo.stateMesh, false));
  return lazyField(withState, 'nation', () => canvasPath(geo, geo.nation, false));
}

/** Indexes a topology of `counties`, `states` and `nation` drawn in the map frame. */
export function buildGeo(topology: AreaTopology, options: GeoOptions): GeoIndex {
  return indexGeo(toWire(decodeTopology(topology, options)));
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
/** Whether the US map's base drawings are painted in the map's worker (where it can). */
const PAINT_US_IN_WORKER = true;
/**
 * The performance entry timing the page's part of taking in a boundary file: reading the worker's
 * answer and indexing it (read by the bench).
 */
export const GEO_INDEX_MEASURE = 'map boundaries indexed';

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

/** A decoding's answer, and the worker's painter where it stayed to paint the base map. */
interface Decoded {
  reply: WorkerReply;
  painter: BasePainter | null;
  /**
   * When the page began to read the worker's answer: the browser reads a message's copy on the
   * page's thread when its data are first asked for, so the page's part starts here.
   */
  received?: number;
}

/** A decoding on the page, answered as the worker answers. */
async function decodeOnPage(request: DecodeRequest): Promise<WorkerReply> {
  const reply = await fetchAndDecode(request);
  return reply.ok ? { ok: true, wire: toWire(reply.geo) } : reply;
}

/**
 * Fetches and decodes a boundary file in a worker, so that the page's thread only indexes it.
 * Asked to paint, the worker stays where it can and draws the base map's pictures. Where no
 * worker starts or one fails to answer (a browser without workers, a page scheme they cannot load
 * from), the page does the same work itself.
 */
function decodeInWorker(request: DecodeRequest): Promise<Decoded> {
  const onPage = (): Promise<Decoded> =>
    decodeOnPage(request).then((reply) => ({ reply, painter: null }));
  if (typeof Worker === 'undefined') return onPage();
  return new Promise((resolve) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL('./decode.worker.ts', import.meta.url), { type: 'module' });
    } catch {
      resolve(onPage());
      return;
    }
    const answer = (reply: WorkerReply | null, received?: number): void => {
      if (reply?.ok && reply.paints) {
        resolve({ reply, painter: new WorkerPainter(worker), received });
        return;
      }
      worker.terminate();
      resolve(reply ? { reply, painter: null, received } : onPage());
    };
    worker.onmessage = (e: MessageEvent<WorkerReply | null>) => {
      const received = performance.now();
      answer(e.data, received);
    };
    worker.onerror = (e) => {
      e.preventDefault();
      answer(null);
    };
    worker.onmessageerror = () => answer(null);
    worker.postMessage(request);
  });
}

/** A boundary file's index; a failed fetch rejects with `failure` of its status. */
async function decodeFile(
  request: DecodeRequest,
  failure: (status: string) => string,
): Promise<GeoIndex> {
  const { reply, painter, received } = await decodeInWorker(request);
  if (!reply.ok) throw new Error(failure(reply.status));
  const started = received ?? performance.now();
  const index = indexGeo(reply.wire, painter);
  performance.measure(GEO_INDEX_MEASURE, { start: started, detail: request.url });
  return index;
}

let usGeo: Promise<GeoIndex> | null = null;
let usReady: Promise<GeoIndex | null> | null = null;
let usIndex: GeoIndex | null = null;

/** The US index; fetched and indexed at most once per page run (a failure is not retried). */
export function loadGeo(): Promise<GeoIndex> {
  if (!usGeo) {
    const request: DecodeRequest = {
      url: GEO_BASE + US_GEO + '.json',
      kind: { kind: 'us' },
      packed: GEO_BASE + packedName(US_GEO),
      paint: PAINT_US_IN_WORKER,
    };
    usGeo = decodeFile(request, (s) => 'US map ' + s).then((index) => {
      usIndex = index;
      return index;
    });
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
    const pending = decodeFile(
      { url: GEO_BASE + module + '.json', kind: { kind: 'country', areas, regions } },
      (s) => 'map of ' + code + ' ' + s,
    );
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
