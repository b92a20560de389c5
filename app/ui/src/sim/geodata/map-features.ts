// The neighbourhood read from the map-features service's answer: buildings (rings in world metres,
// wall heights and roofs), roads with their widths and surfaces, power lines and street furniture.
// Pure: the answer in, the pieces out.
import { worldXZ } from '../geo/metres';
import { fnv1a } from '../models/palette';
import { simplify } from '../draw/tools';
import type { RuleSource } from '../rules/sources';
import {
  DIRT_SURFACES,
  HIGHWAY_KINDS,
  INFRA_RULES,
  LANE_M,
  MAJOR_MIN_M,
  PAD_LOCATIONS,
  PARKING_AISLE_M,
  ROAD_WIDTH_M,
  WALL_BY_AREA,
  type InfraKind,
  type RoadKind,
} from './feature-rules';

export type XZ = [number, number];
export type Roof = 'flat' | 'gable' | 'hip';

export interface Building {
  ring: XZ[];
  area: number;
  wall: number;
  roof: Roof;
  /** A measured roof shape, when the lidar gave one. */
  lid?: unknown;
}

export interface Road {
  pts: XZ[];
  w: number;
  kind: RoadKind;
  dirt: boolean;
  name?: string;
}

export interface Infra {
  kind: InfraKind;
  x: number;
  z: number;
  h?: number;
  pad?: boolean;
}

export interface PowerLine {
  pts: XZ[];
  big: boolean;
  wires: number;
}

export interface Neighbourhood {
  lat: number;
  lon: number;
  r: number;
  buildings: Building[];
  roads: Road[];
  infra: Infra[];
  lines: PowerLine[];
  edges: XZ[][];
  bsrc: 'county' | 'osm';
  county?: RuleSource;
  at: number;
}

type Tags = Record<string, string | undefined>;
/** One element of the service's JSON answer (ways carry their geometry). */
export interface MapElement {
  type: string;
  lat?: number;
  lon?: number;
  tags?: Tags;
  geometry?: { lat: number; lon: number }[];
}

const SIMPLIFY_M = 0.35;
const SIMPLIFY_SUBSTATION_M = 0.5;
const MIN_AREA_M2 = 6;
const SUBSTATION_WALL_M = 2.4;
const FLAT_FROM_M2 = 450;
const GABLE_SHARE = 0.55;
const MIN_WALL_M = 2.2;
const HEIGHT_TO_WALL = 0.8;
const LEVEL_M = 2.9;
const LEVELS_PLUS_M = 0.4;
const MAX_WIRES = 6;
/** A map building this near a county building (m) is the same building. */
const SAME_BUILDING_M = 3;

const round2 = (v: number): number => Math.round(v * 100) / 100;

/** A number a tag holds ("10", "10 m"), or null. */
function tagNumber(v: string | undefined): number | null {
  if (v === undefined) return null;
  const n = Number.parseFloat(v);
  return Number.isFinite(n) ? n : null;
}

/** Signed area (m²) of a ring, positive counter-clockwise in x, z. */
export function signedArea(ring: readonly XZ[]): number {
  let a = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++)
    a += ring[j][0] * ring[i][1] - ring[i][0] * ring[j][1];
  return a / 2;
}

/** A closed way's ring: closing point dropped, simplified (4 points or fewer stay), counter-clockwise. */
export function cleanRing(pts: readonly XZ[], tol: number): XZ[] {
  let ring = pts.slice();
  const [f, l] = [ring[0], ring[ring.length - 1]];
  if (ring.length > 1 && f[0] === l[0] && f[1] === l[1]) ring.pop();
  if (ring.length > 4) {
    const s = simplify([...ring, ring[0]], tol);
    s.pop();
    if (s.length >= 3) ring = s;
  }
  if (signedArea(ring) < 0) ring.reverse();
  return ring;
}

/** The wall height of a building from its tags, else its area. */
export function wallHeight(tags: Tags, area: number): number {
  const h = tagNumber(tags.height);
  if (h !== null) return Math.max(MIN_WALL_M, h * HEIGHT_TO_WALL);
  const levels = tagNumber(tags['building:levels']);
  if (levels !== null) return levels * LEVEL_M + LEVELS_PLUS_M;
  return WALL_BY_AREA.find(([limit]) => area < limit)![1];
}

/** A building's roof from its tags and area; untagged pitched roofs split by a hash of a corner. */
export function roofOf(tags: Tags, area: number, first: XZ): Roof {
  const shape = tags['roof:shape'];
  if (shape === 'flat' || area >= FLAT_FROM_M2) return 'flat';
  if (shape === 'hipped') return 'hip';
  if (shape === 'gabled') return 'gable';
  const u = fnv1a(`${first[0].toFixed(2)},${first[1].toFixed(2)}`) / 2 ** 32;
  return u < GABLE_SHARE ? 'gable' : 'hip';
}

/** A building from its ring and tags, or null under 6 m². */
export function buildingOf(pts: readonly XZ[], tags: Tags, substation = false): Building | null {
  const ring = cleanRing(pts, substation ? SIMPLIFY_SUBSTATION_M : SIMPLIFY_M);
  const area = Math.abs(signedArea(ring));
  if (ring.length < 3 || area < MIN_AREA_M2) return null;
  if (substation) return { ring, area: Math.round(area), wall: SUBSTATION_WALL_M, roof: 'flat' };
  return {
    ring,
    area: Math.round(area),
    wall: wallHeight(tags, area),
    roof: roofOf(tags, area, ring[0]),
  };
}

/** A road from a way's tags and points, or null for what is no road here. */
export function roadOf(pts: XZ[], tags: Tags): Road | null {
  const hw = tags.highway;
  if (!hw || pts.length < 2 || tags.area === 'yes') return null;
  let kind = HIGHWAY_KINDS[hw];
  if (!kind) return null;
  if (kind === 'service' && tags.service === 'driveway') kind = 'driveway';
  const lanes = tagNumber(tags.lanes);
  const w =
    tagNumber(tags.width) ??
    (kind === 'major' && lanes !== null
      ? Math.max(MAJOR_MIN_M, lanes * LANE_M)
      : tags.service === 'parking_aisle'
        ? PARKING_AISLE_M
        : ROAD_WIDTH_M[kind]);
  const surface = tags.surface;
  const dirt =
    kind === 'track'
      ? surface === undefined || DIRT_SURFACES.has(surface)
      : surface !== undefined && DIRT_SURFACES.has(surface);
  const road: Road = { pts, w, kind, dirt };
  if (tags.name) road.name = tags.name;
  return road;
}

/** A power line, or null for an underground one or a way of one point. */
export function lineOf(pts: XZ[], tags: Tags): PowerLine | null {
  if (pts.length < 2 || tags.location === 'underground' || tags.line === 'underground') return null;
  const big = tags.power === 'line';
  const cables = tagNumber(tags.cables);
  const wires =
    cables === null ? (big ? 3 : 2) : Math.min(MAX_WIRES, Math.max(1, Math.round(cables)));
  return { pts, big, wires };
}

/** A node's street furniture, or null. */
export function infraOf(x: number, z: number, tags: Tags): Infra | null {
  const rule = INFRA_RULES.find((r) => r.test(tags));
  if (!rule) return null;
  const out: Infra = { kind: rule.kind, x, z };
  if (rule.kind === 'transformer') {
    const where = tags['transformer:location'] ?? tags.location;
    out.pad = where !== undefined && PAD_LOCATIONS.has(where);
  }
  const h = tagNumber(tags.height);
  if (h !== null) out.h = h;
  return out;
}

/** The mean of a ring's points. */
const meanOf = (ring: readonly XZ[]): XZ => [
  ring.reduce((s, p) => s + p[0], 0) / ring.length,
  ring.reduce((s, p) => s + p[1], 0) / ring.length,
];

/** True when (x, z) lies inside the ring or within `reach` metres of its outline. */
function nearRing(ring: readonly XZ[], x: number, z: number, reach: number): boolean {
  let inside = false;
  let d = Infinity;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [ax, az] = ring[j];
    const [bx, bz] = ring[i];
    if (az > z !== bz > z && x < ((bx - ax) * (z - az)) / (bz - az) + ax) inside = !inside;
    const len2 = (bx - ax) ** 2 + (bz - az) ** 2;
    const t = len2
      ? Math.max(0, Math.min(1, ((x - ax) * (bx - ax) + (z - az) * (bz - az)) / len2))
      : 0;
    d = Math.min(d, Math.hypot(x - ax - t * (bx - ax), z - az - t * (bz - az)));
  }
  return inside || d <= reach;
}

/** What the county's own layers gave: building rings and pavement edges ([lon, lat] points). */
export interface CountyLayers {
  buildings: [number, number][][];
  edges: [number, number][][];
  src: RuleSource;
}

/**
 * The neighbourhood of (lat, lon) from the map-features elements and, when they hold any
 * buildings, the county's layers (map buildings standing on a county building are dropped).
 */
export function neighbourhoodOf(
  lat: number,
  lon: number,
  r: number,
  elements: readonly MapElement[],
  county: CountyLayers | null,
  at: number,
): Neighbourhood {
  const local = (p: { lat: number; lon: number }): XZ => {
    const q = worldXZ(p.lat, p.lon, lat, lon);
    return [round2(q.x), round2(q.z)];
  };
  const fromLonLat = (pts: [number, number][]): XZ[] =>
    pts.map(([x, y]) => local({ lat: y, lon: x }));
  const out: Neighbourhood = {
    lat,
    lon,
    r,
    buildings: [],
    roads: [],
    infra: [],
    lines: [],
    edges: [],
    bsrc: 'osm',
    at,
  };
  const countyBuildings = (county?.buildings ?? [])
    .map((ring) => buildingOf(fromLonLat(ring), {}))
    .filter((b): b is Building => b !== null);
  if (countyBuildings.length > 0) {
    out.buildings.push(...countyBuildings);
    out.bsrc = 'county';
    out.county = county!.src;
  }
  if (county) out.edges = county.edges.map(fromLonLat).filter((e) => e.length >= 2);
  for (const el of elements) {
    const tags = el.tags ?? {};
    if (el.type === 'node') {
      if (typeof el.lat !== 'number' || typeof el.lon !== 'number') continue;
      const [x, z] = local({ lat: el.lat, lon: el.lon });
      const piece = infraOf(x, z, tags);
      if (piece) out.infra.push(piece);
      continue;
    }
    if (el.type !== 'way' || !el.geometry) continue;
    const pts = el.geometry.map(local);
    if (tags.power === 'substation') {
      const b = pts.length >= 4 ? buildingOf(pts, tags, true) : null;
      if (b) out.buildings.push(b);
    } else if (tags.building) {
      if (pts.length < 4) continue;
      const b = buildingOf(pts, tags);
      if (!b) continue;
      const [mx, mz] = meanOf(b.ring);
      if (countyBuildings.some((c) => nearRing(c.ring, mx, mz, SAME_BUILDING_M))) continue;
      out.buildings.push(b);
    } else if (tags.highway) {
      const road = roadOf(pts, tags);
      if (road) out.roads.push(road);
    } else if (tags.power === 'line' || tags.power === 'minor_line') {
      const line = lineOf(pts, tags);
      if (line) out.lines.push(line);
    }
  }
  return out;
}
