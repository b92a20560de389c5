// Decoding a boundary file into plain data: the areas' and regions' names, codes and measures,
// every outline and border as points packed in one array, and which areas border which. Nothing
// here touches the page, so the decoding runs in a worker (`decode.worker.ts`, through
// `boundary-file.ts`) and its answer crosses to the page with the point arrays transferred, not
// copied; `geo.ts` turns it into canvas paths. Without a worker the page runs the same function.
import { feature, mesh, neighbors } from 'topojson-client';
import type { GeometryCollection, GeometryObject, Topology } from 'topojson-specification';
import { FIPS_ALIAS, STATE_FIPS } from './codes';
import type { GridCells } from './grid';

/** Box in frame units: [x0, y0, x1, y1]. */
export type Box = [number, number, number, number];
export type Point = [number, number];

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

/** A country's area: display name and region code, from that country's data. */
export interface CountryArea {
  name: string;
  state: string;
}

/** Which options index a file, said as data so that it can be posted to a worker. */
export type GeoKind =
  | { kind: 'us' }
  | {
      kind: 'country';
      areas: Readonly<Record<string, CountryArea>>;
      regions: Readonly<Record<string, string>>;
    };

/** The options that index the US file: 5-digit county ids, state FIPS, the alias table. */
export function usGeoOptions(): GeoOptions {
  return {
    countyId: (raw) => raw.padStart(5, '0'),
    stateOfCounty: (id) => id.slice(0, 2),
    stateAbbr: (fips) => STATE_FIPS[fips] ?? fips,
    alias: FIPS_ALIAS,
  };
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

export function geoOptionsOf(kind: GeoKind): GeoOptions {
  return kind.kind === 'us' ? usGeoOptions() : countryGeoOptions(kind.areas, kind.regions);
}

interface Named {
  name?: string;
}

export type AreaTopology = Topology<{
  counties: GeometryCollection<Named>;
  states: GeometryCollection<Named>;
  nation: GeometryCollection | GeometryObject;
}>;

/**
 * Lines `first` to `first + count - 1` of the packed points. Outlines are closed rings whose last
 * point repeats the first, as in GeoJSON; borders are open lines.
 */
export interface ShapeRef {
  first: number;
  count: number;
}

/** The packed points and where each line starts: all that drawing a shape reads. */
export type PackedLines = Pick<DecodedGeo, 'points' | 'lineStarts'>;

/** An area as decoded: everything of its record but the canvas path. */
export interface DecodedArea {
  id: string;
  fips: string;
  name: string;
  stateFips: string;
  state: string;
  bbox: Box;
  centroid: Point;
  area: number;
  outline: ShapeRef;
}

export interface DecodedRegion {
  fips: string;
  abbr: string;
  name: string;
  bbox: Box;
  outline: ShapeRef;
}

export interface DecodedGeo {
  /** Every point, x and y in turn. */
  points: Float64Array;
  /** The index in `points` (in points, not numbers) where each line starts, and one past the last. */
  lineStarts: Uint32Array;
  areas: DecodedArea[];
  regions: DecodedRegion[];
  /** Borders between regions, each shared arc once. */
  stateMesh: ShapeRef;
  /** The outline of the whole country. */
  nation: ShapeRef;
  /** Region id → the borders between its areas (areas in no region under ""). */
  regionMeshes: Record<string, ShapeRef>;
  /** Per area (in `areas` order), the areas sharing a border with it. */
  neighbours: number[][];
  /** The hit grid over the areas' boxes, where the file came with it. */
  grid?: GridCells;
}

// ---- Measures ----

type Ring = GeoJSON.Position[];

function polygonsOf(geometry: GeoJSON.Geometry | null): Ring[][] {
  if (geometry?.type === 'Polygon') return [geometry.coordinates];
  if (geometry?.type === 'MultiPolygon') return geometry.coordinates;
  return [];
}

/** Box, planar area and area-weighted centroid of a polygon or multipolygon in one pass. */
export function measure(geometry: GeoJSON.Geometry | null): {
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
  for (const polygon of polygonsOf(geometry)) {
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

// ---- Packing ----

/** Collects lines of points into growing arrays, then into the packed typed arrays. */
class Packer {
  private readonly xy: number[] = [];
  private readonly starts: number[] = [];

  private add(lines: readonly GeoJSON.Position[][]): ShapeRef {
    const first = this.starts.length;
    for (const line of lines) {
      this.starts.push(this.xy.length / 2);
      for (const [x, y] of line) this.xy.push(x, y);
    }
    return { first, count: lines.length };
  }

  /** Every ring of a polygon or multipolygon, in order. */
  rings(geometry: GeoJSON.Geometry | null): ShapeRef {
    return this.add(polygonsOf(geometry).flat());
  }

  /** The lines of a border mesh. */
  lines(m: GeoJSON.MultiLineString): ShapeRef {
    return this.add(m.coordinates);
  }

  packed(): { points: Float64Array; lineStarts: Uint32Array } {
    return {
      points: Float64Array.from(this.xy),
      lineStarts: Uint32Array.from([...this.starts, this.xy.length / 2]),
    };
  }
}

// ---- Decoding ----

function geometryId(g: GeometryObject): string {
  return g.id === undefined ? '' : String(g.id);
}

function nameOf(g: GeometryObject<Named>): string {
  const props: Named | undefined = g.properties;
  return typeof props?.name === 'string' ? props.name : '';
}

/** The GeoJSON geometry of every member of a collection, in order, decoded in one call. */
function geometriesOf(
  topology: AreaTopology,
  c: GeometryCollection<Named>,
): Array<GeoJSON.Geometry | null> {
  return feature(topology, c).features.map((f) => f.geometry as GeoJSON.Geometry | null);
}

interface AreaPass {
  areas: DecodedArea[];
  /** Each geometry's area index by its place in the collection (-1: nothing drawn). */
  areaAt: number[];
  /** Region id → the collection's geometries in that region. */
  byRegion: Map<string, GeometryObject[]>;
}

function decodeAreas(topology: AreaTopology, options: GeoOptions, packer: Packer): AreaPass {
  const { countyId, stateOfCounty, stateAbbr, alias, countyName } = options;
  const c = topology.objects.counties;
  const geometries = geometriesOf(topology, c);
  const pass: AreaPass = { areas: [], areaAt: [], byRegion: new Map() };
  for (const [i, g] of c.geometries.entries()) {
    const geometry = geometries[i];
    const id = countyId(geometryId(g));
    const regionId = stateOfCounty(id);
    const members = pass.byRegion.get(regionId);
    if (members) members.push(g);
    else pass.byRegion.set(regionId, [g]);
    pass.areaAt.push(-1);
    const { bbox, area, centroid, points } = measure(geometry);
    if (!geometry || points === 0) continue;
    pass.areaAt[i] = pass.areas.length;
    pass.areas.push({
      id,
      fips: alias?.[id] ?? id,
      name: countyName?.(id) || nameOf(g) || id,
      stateFips: regionId,
      state: stateAbbr(regionId),
      bbox,
      centroid,
      area,
      outline: packer.rings(geometry),
    });
  }
  return pass;
}

function decodeRegions(
  topology: AreaTopology,
  options: GeoOptions,
  packer: Packer,
): DecodedRegion[] {
  const c = topology.objects.states;
  const geometries = geometriesOf(topology, c);
  const regions: DecodedRegion[] = [];
  for (const [i, g] of c.geometries.entries()) {
    const geometry = geometries[i];
    const { bbox, points } = measure(geometry);
    if (!geometry || points === 0) continue;
    const raw = geometryId(g);
    const regionId = options.alias ? raw.padStart(2, '0') : raw;
    const abbr = options.stateAbbr(regionId);
    regions.push({
      fips: regionId,
      abbr,
      name: nameOf(g) || abbr,
      bbox,
      outline: packer.rings(geometry),
    });
  }
  return regions;
}

/**
 * The borders between the areas of each region. Meshing each region's own areas finds the arcs
 * two of them share, and only those, so one pass over every region costs one pass over the file.
 */
function decodeRegionMeshes(
  topology: AreaTopology,
  byRegion: ReadonlyMap<string, GeometryObject[]>,
  packer: Packer,
): Record<string, ShapeRef> {
  const out: Record<string, ShapeRef> = {};
  for (const [regionId, geometries] of byRegion) {
    const members: GeometryCollection = { type: 'GeometryCollection', geometries };
    out[regionId] = packer.lines(mesh(topology, members, (a, b) => a !== b));
  }
  return out;
}

/** Per area, the areas that share an arc with it. */
function decodeNeighbours(topology: AreaTopology, pass: AreaPass): number[][] {
  const out: number[][] = pass.areas.map(() => []);
  for (const [i, list] of neighbors(topology.objects.counties.geometries).entries()) {
    const at = pass.areaAt[i];
    if (at < 0) continue;
    for (const j of list) if (pass.areaAt[j] >= 0) out[at].push(pass.areaAt[j]);
  }
  return out;
}

/** Decodes a topology of `counties`, `states` and `nation` drawn in the map frame. */
export function decodeTopology(topology: AreaTopology, options: GeoOptions): DecodedGeo {
  const packer = new Packer();
  const pass = decodeAreas(topology, options, packer);
  const regions = decodeRegions(topology, options, packer);
  const states = topology.objects.states;
  const stateMesh = packer.lines(mesh(topology, states, (a, b) => a !== b));
  const nation = packer.lines(mesh(topology, topology.objects.nation));
  const regionMeshes = decodeRegionMeshes(topology, pass.byRegion, packer);
  return {
    ...packer.packed(),
    areas: pass.areas,
    regions,
    stateMesh,
    nation,
    regionMeshes,
    neighbours: decodeNeighbours(topology, pass),
  };
}
