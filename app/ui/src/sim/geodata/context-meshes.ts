// The neighbourhood drawn round the lot: buildings with flat, hipped, gabled or lean-to roofs,
// roads as coloured ribbons on the levelled ground, poles, towers and street furniture, the
// sagging wires between poles, and pavement edges. Five meshes in one group.
import {
  DoubleSide,
  Float32BufferAttribute,
  BufferGeometry,
  Group,
  LineBasicMaterial,
  LineSegments,
  Mesh,
  MeshLambertMaterial,
  ShapeUtils,
  Vector2,
} from 'three';
import { addSnow } from '../models';
import type { Building, Infra, Neighbourhood, PowerLine, Road, XZ } from './map-features';
import type { RoadKind } from './feature-rules';
import {
  CONTEXT_COLOURS,
  OVERHANG_M,
  Solids,
  WALL_BELOW_M,
  type ContextGround,
  type P3,
} from './context-solids';
import { measuredBuilding } from './context-roofs';
import { isRoofShape } from './roof-shape';
import {
  cleanFootprint,
  fitRect,
  footprintRects,
  frameOf,
  mainDirection,
  ringCentre as centreOf,
} from './footprint';

export const ROAD_COLOURS: Readonly<Record<RoadKind, string>> = {
  major: '#5C5E5C',
  street: '#676967',
  service: '#777976',
  driveway: '#80827E',
  track: '#9A978F',
  path: '#B2B2AD',
};

/** How far each kind of road stands above the levelled ground (m). */
const ROAD_RAISE: Readonly<Record<RoadKind, number>> = {
  major: 0.09,
  street: 0.085,
  service: 0.08,
  driveway: 0.075,
  track: 0.07,
  path: 0.065,
};

const PITCH = 0.42;
const MAX_RISE_M = 4;
const SHED_MAX_M2 = 36;
const SHED_HOST_M2 = 60;
const SHED_REACH_M = 0.9;
const SHED_UNDER_EAVE_M = 0.25;
const SHED_FALL_M = 0.7;
const STEP_M = 2;
const ROAD_MIDDLE_OVER_M = 5;
const ROAD_END_MAX_M = 3;
const POLE_TOP = { big: 24, small: 10.2, cap: 0.4 } as const;
const POLE_SKIP_M = 2;
const POLE_TAG_M = 2.5;
const WIRE_PIECES = 10;
const MIN_SPAN_M = 0.5;
const NEUTRAL_DROP_M = 1.2;
const EDGE_LIFT_M = 0.1;

export interface ContextOptions {
  /** Only buildings whose centre is on the property (the "low" preset). */
  onlyOnProperty?: (x: number, z: number) => boolean;
}

/** The big building a small pitched one leans on: a corner inside or within 0.9 m of it. */
export function leanHost(b: Building, all: readonly Building[]): Building | null {
  if (b.roof === 'flat' || b.area >= SHED_MAX_M2) return null;
  return (
    all.find(
      (h) =>
        h !== b &&
        h.area >= SHED_HOST_M2 &&
        b.ring.some(([x, z]) => ringDistance(h.ring, x, z) <= SHED_REACH_M),
    ) ?? null
  );
}

/** Distance from (x, z) to a ring's outline, 0 inside it. */
function ringDistance(ring: readonly XZ[], x: number, z: number): number {
  let inside = false;
  let best = Infinity;
  ring.forEach((a, i) => {
    const b = ring[(i + 1) % ring.length];
    if (a[1] > z !== b[1] > z && x < ((b[0] - a[0]) * (z - a[1])) / (b[1] - a[1]) + a[0])
      inside = !inside;
    const dx = b[0] - a[0];
    const dz = b[1] - a[1];
    const t = Math.max(
      0,
      Math.min(1, ((x - a[0]) * dx + (z - a[1]) * dz) / (dx * dx + dz * dz || 1)),
    );
    best = Math.min(best, Math.hypot(x - a[0] - t * dx, z - a[1] - t * dz));
  });
  return inside ? 0 : best;
}

/** Walls from below the lowest ground up to `top(x, z)` along a ring. */
function walls(s: Solids, ring: readonly XZ[], lo: number, top: (x: number, z: number) => number) {
  ring.forEach((a, i) => {
    const b = ring[(i + 1) % ring.length];
    s.quad(
      [a[0], lo, a[1]],
      [b[0], lo, b[1]],
      [b[0], top(...b), b[1]],
      [a[0], top(...a), a[1]],
      CONTEXT_COLOURS.wall,
    );
  });
}

/** A flat polygon at heights `y(x, z)`, facing up. */
function cap(s: Solids, ring: readonly XZ[], y: (x: number, z: number) => number, colour: string) {
  const pts = ring.map(([x, z]) => new Vector2(x, z));
  for (const [i, j, k] of ShapeUtils.triangulateShape(pts, [])) {
    const p = (n: number): P3 => [ring[n][0], y(...ring[n]), ring[n][1]];
    s.tri(p(i), p(k), p(j), colour);
  }
}

/** A rectangle in the world: centre, the angle of its u side and half sizes along u and v. */
type WorldRect = ReturnType<typeof fitRect>;

/**
 * The rectangles a plain pitched roof stands on: the footprint's covering in its main direction,
 * or the one rectangle fitted round it when the covering finds none.
 */
export function roofRects(ring: readonly XZ[]): WorldRect[] {
  const angle = mainDirection(ring);
  const f = frameOf(angle);
  const rects = footprintRects(ring, angle).map((r) => {
    const [x, z] = f.toWorld(r.cu, r.cv);
    return { x, z, angle, hu: r.L / 2, hv: r.W / 2 };
  });
  return rects.length > 0 ? rects : [fitRect(ring)];
}

/** A hipped or gabled roof over one rectangle, its ridge along the longer side, its eave at `eave`. */
function pitchedRoof(s: Solids, r: WorldRect, eave: number, gable: boolean): void {
  const long = r.hu >= r.hv;
  const A = (long ? r.hu : r.hv) + OVERHANG_M;
  const B = (long ? r.hv : r.hu) + OVERHANG_M;
  const angle = long ? r.angle : r.angle + Math.PI / 2;
  const [c, sn] = [Math.cos(angle), Math.sin(angle)];
  const at = (u: number, v: number, y: number): P3 => [
    r.x + u * c - v * sn,
    y,
    r.z + u * sn + v * c,
  ];
  const ridge = eave + Math.min(MAX_RISE_M, PITCH * B);
  const ru = gable ? A : Math.max(0, A - B);
  const col = CONTEXT_COLOURS.roof;
  s.quad(at(-A, -B, eave), at(A, -B, eave), at(ru, 0, ridge), at(-ru, 0, ridge), col);
  s.quad(at(A, B, eave), at(-A, B, eave), at(-ru, 0, ridge), at(ru, 0, ridge), col);
  const endCol = gable ? CONTEXT_COLOURS.wall : col;
  s.tri(at(A, -B, eave), at(A, B, eave), at(ru, 0, ridge), endCol);
  s.tri(at(-A, B, eave), at(-A, -B, eave), at(-ru, 0, ridge), endCol);
}

/** A roof over each rectangle of the covering: gabled only over a lone rectangle drawn gabled. */
function pitchedRoofs(s: Solids, ring: readonly XZ[], eave: number, gable: boolean): void {
  const rects = roofRects(ring);
  for (const r of rects) pitchedRoof(s, r, eave, gable && rects.length === 1);
}

/** One building on its cleaned footprint: walls and its roof (measured, else a lean-to against `host` when it has one). */
function building(s: Solids, b: Building, host: Building | null, g: ContextGround): void {
  if (isRoofShape(b.lid)) return measuredBuilding(s, b.ring, b.lid, g);
  const ring = cleanFootprint(b.ring);
  const ys = ring.map(([x, z]) => g.natural(x, z));
  const lo = Math.min(...ys) - WALL_BELOW_M;
  const eave = Math.max(...ys) + b.wall;
  if (host) {
    const top =
      Math.max(...host.ring.map(([x, z]) => g.natural(x, z))) + host.wall - SHED_UNDER_EAVE_M;
    const [hx, hz] = centreOf(host.ring);
    const [cx, cz] = centreOf(ring);
    const len = Math.hypot(cx - hx, cz - hz) || 1;
    const along = ring.map(([x, z]) => ((x - cx) * (cx - hx) + (z - cz) * (cz - hz)) / len);
    const [a0, a1] = [Math.min(...along), Math.max(...along)];
    const y = (x: number, z: number) =>
      top -
      (SHED_FALL_M * (((x - cx) * (cx - hx) + (z - cz) * (cz - hz)) / len - a0)) / (a1 - a0 || 1);
    walls(s, ring, lo, y);
    cap(s, ring, y, CONTEXT_COLOURS.roof);
    return;
  }
  walls(s, ring, lo, () => eave);
  if (b.roof === 'flat') cap(s, ring, () => eave, CONTEXT_COLOURS.flat);
  else pitchedRoofs(s, ring, eave, b.roof === 'gable');
}

/** Points along a polyline no further apart than `step`. */
export function resample(pts: readonly XZ[], step = STEP_M): XZ[] {
  const out: XZ[] = [];
  pts.forEach((p, i) => {
    if (i === 0) return void out.push(p);
    const q = pts[i - 1];
    const n = Math.max(1, Math.ceil(Math.hypot(p[0] - q[0], p[1] - q[1]) / step));
    for (let k = 1; k <= n; k++)
      out.push([q[0] + ((p[0] - q[0]) * k) / n, q[1] + ((p[1] - q[1]) * k) / n]);
  });
  return out;
}

/** A road's ribbon: cross-sections at every point, joined by quads wound to face up. */
function road(s: Solids, r: Road, g: ContextGround): void {
  const pts = resample(r.pts);
  if (pts.length < 2) return;
  const ext = Math.min(r.w / 2, ROAD_END_MAX_M);
  const stretch = (a: XZ, b: XZ): XZ => {
    const l = Math.hypot(a[0] - b[0], a[1] - b[1]) || 1;
    return [a[0] + ((a[0] - b[0]) * ext) / l, a[1] + ((a[1] - b[1]) * ext) / l];
  };
  pts.unshift(stretch(pts[0], pts[1]));
  pts.push(stretch(pts[pts.length - 1], pts[pts.length - 2]));
  const colour = r.dirt && r.kind !== 'path' ? ROAD_COLOURS.track : ROAD_COLOURS[r.kind];
  const across = r.w > ROAD_MIDDLE_OVER_M ? [-0.5, 0, 0.5] : [-0.5, 0.5];
  const sections = pts.map((p, i) => {
    const a = pts[Math.max(0, i - 1)];
    const b = pts[Math.min(pts.length - 1, i + 1)];
    const l = Math.hypot(b[0] - a[0], b[1] - a[1]) || 1;
    const [nx, nz] = [-(b[1] - a[1]) / l, (b[0] - a[0]) / l];
    return across.map((f): P3 => {
      const x = p[0] + nx * f * r.w;
      const z = p[1] + nz * f * r.w;
      return [x, g.levelled(x, z) + ROAD_RAISE[r.kind], z];
    });
  });
  for (let i = 1; i < sections.length; i++)
    for (let k = 1; k < across.length; k++) {
      const [a, b, c, d] = [
        sections[i - 1][k - 1],
        sections[i - 1][k],
        sections[i][k],
        sections[i][k - 1],
      ];
      // Up when (b − a) × (d − a) points to +y.
      const up = (b[2] - a[2]) * (d[0] - a[0]) - (b[0] - a[0]) * (d[2] - a[2]) > 0;
      if (up) s.quad(a, b, c, d, colour);
      else s.quad(a, d, c, b, colour);
    }
}

interface Pole {
  x: number;
  z: number;
  big: boolean;
  yaw: number;
}

/** The poles: every power-line vertex (one per 2 m), then tagged poles and towers not near one. */
export function polesOf(lines: readonly PowerLine[], infra: readonly Infra[]): Pole[] {
  const poles: Pole[] = [];
  const near = (x: number, z: number, d: number) =>
    poles.find((p) => Math.hypot(p.x - x, p.z - z) < d);
  for (const line of lines)
    line.pts.forEach(([x, z], i) => {
      if (near(x, z, POLE_SKIP_M)) return;
      const a = line.pts[Math.max(0, i - 1)];
      const b = line.pts[Math.min(line.pts.length - 1, i + 1)];
      poles.push({ x, z, big: line.big, yaw: Math.atan2(b[1] - a[1], b[0] - a[0]) + Math.PI / 2 });
    });
  for (const n of infra) {
    if (n.kind !== 'pole' && n.kind !== 'tower') continue;
    const p = near(n.x, n.z, POLE_TAG_M);
    if (p) p.big ||= n.kind === 'tower';
    else poles.push({ x: n.x, z: n.z, big: n.kind === 'tower', yaw: 0 });
  }
  return poles;
}

const poleTop = (big: boolean) => (big ? POLE_TOP.big : POLE_TOP.small);

function pole(s: Solids, p: Pole, gy: number): void {
  const top = gy + poleTop(p.big) + POLE_TOP.cap;
  const C = CONTEXT_COLOURS;
  if (p.big) {
    s.frustum(4, p.x, p.z, gy, 2.2, top, 0.5, C.metal);
    s.box(p.x, top - 0.6, p.z, 9, 0.35, 0.5, p.yaw, C.metal);
    s.box(p.x, top - 3.2, p.z, 7, 0.3, 0.45, p.yaw, C.metal);
    return;
  }
  s.frustum(6, p.x, p.z, gy - 0.2, 0.15, top, 0.11, C.wood);
  s.box(p.x, top - 0.45, p.z, 2.4, 0.1, 0.1, p.yaw, C.wood);
  s.box(p.x, top - 1.6, p.z, 0.9, 0.08, 0.08, p.yaw, C.wood);
}

/** Street furniture other than poles, each at its ground height (+x is west). */
function furniture(s: Solids, n: Infra, gy: number): void {
  const C = CONTEXT_COLOURS;
  const { x, z } = n;
  switch (n.kind) {
    case 'transformer':
      if (n.pad) s.box(x, gy + 0.55, z, 1.3, 1.1, 1.1, 0, C.dark);
      else s.frustum(8, x + 0.35, z, gy + 7.6, 0.3, gy + 8.6, 0.3, C.dark);
      return;
    case 'lamp': {
      const h = n.h ?? 7.5;
      s.frustum(6, x, z, gy, 0.09, gy + h, 0.06, C.metal);
      s.box(x + 0.8, gy + h - 0.1, z, 1.7, 0.08, 0.08, 0, C.metal);
      s.box(x + 1.6, gy + h - 0.25, z, 0.6, 0.18, 0.28, 0, C.dark);
      return;
    }
    case 'hydrant':
      s.frustum(8, x, z, gy, 0.13, gy + 0.75, 0.12, C.metal);
      s.box(x, gy + 0.5, z, 0.45, 0.12, 0.12, 0, C.metal);
      return;
    case 'mast':
      s.frustum(3, x, z, gy, 0.9, gy + (n.h ?? 30), 0.25, C.metal);
      return;
    case 'watertower': {
      const h = n.h ?? 32;
      for (const deg of [45, 135, 225, 315]) {
        const a = (deg * Math.PI) / 180;
        s.frustum(4, x + 4 * Math.cos(a), z + 4 * Math.sin(a), gy, 0.35, gy + h - 6, 0.3, C.metal);
      }
      s.frustum(16, x, z, gy + h - 7, 6, gy + h - 1, 6, C.metal);
      s.frustum(16, x, z, gy + h - 1, 6, gy + h + 1.5, 0.4, C.metal);
      return;
    }
    case 'cabinet':
      s.box(x, gy + 0.6, z, 0.9, 1.2, 0.45, 0, C.dark);
      return;
    default:
  }
}

/** The wires of every line segment of 0.5 m or more, sagging by min(4, 0.018 × span). */
export function wirePoints(
  lines: readonly PowerLine[],
  natural: (x: number, z: number) => number,
): number[] {
  const out: number[] = [];
  for (const line of lines) {
    const top = poleTop(line.big);
    const offsets = line.big ? [-4, 0, 4] : line.wires >= 3 ? [-1, 0, 1] : [-0.9, 0.9];
    for (let i = 1; i < line.pts.length; i++) {
      const [a, b] = [line.pts[i - 1], line.pts[i]];
      const span = Math.hypot(b[0] - a[0], b[1] - a[1]);
      if (span < MIN_SPAN_M) continue;
      const [nx, nz] = [-(b[1] - a[1]) / span, (b[0] - a[0]) / span];
      const ya = natural(...a) + top;
      const yb = natural(...b) + top;
      const g = Math.min(4, 0.018 * span);
      const wire = (off: number, drop: number, sag: number) => {
        for (let k = 0; k < WIRE_PIECES; k++)
          for (const t of [k / WIRE_PIECES, (k + 1) / WIRE_PIECES])
            out.push(
              a[0] + (b[0] - a[0]) * t + nx * off,
              ya + (yb - ya) * t - drop - sag * t * (1 - t),
              a[1] + (b[1] - a[1]) * t + nz * off,
            );
      };
      for (const off of offsets) wire(off, 0, 4 * g);
      if (!line.big) wire(0, NEUTRAL_DROP_M, 5 * g);
    }
  }
  return out;
}

function lines(name: string, pts: number[], colour: string, opacity: number): LineSegments {
  const geo = new BufferGeometry();
  geo.setAttribute('position', new Float32BufferAttribute(pts, 3));
  const m = new LineSegments(
    geo,
    new LineBasicMaterial({ color: colour, transparent: true, opacity }),
  );
  m.name = name;
  return m;
}

function mesh(name: string, s: Solids, mat: MeshLambertMaterial, cast: boolean, receive: boolean) {
  const m = new Mesh(s.geometry(), mat);
  m.name = name;
  m.castShadow = cast;
  m.receiveShadow = receive;
  return m;
}

/** The five meshes of a neighbourhood, in one group named "context". */
export function buildContext(n: Neighbourhood, g: ContextGround, o: ContextOptions = {}): Group {
  const group = new Group();
  group.name = 'context';
  const houses = new Solids();
  const shown = o.onlyOnProperty
    ? n.buildings.filter((b) => o.onlyOnProperty!(...centreOf(b.ring)))
    : n.buildings;
  for (const b of shown) building(houses, b, leanHost(b, n.buildings), g);
  const houseMat = new MeshLambertMaterial({
    vertexColors: true,
    flatShading: true,
    side: DoubleSide,
  });
  addSnow(houseMat);
  group.add(mesh('context-buildings', houses, houseMat, true, true));
  const roads = new Solids();
  for (const r of n.roads) road(roads, r, g);
  const roadMat = new MeshLambertMaterial({
    vertexColors: true,
    side: DoubleSide,
    polygonOffset: true,
    polygonOffsetFactor: -3,
    polygonOffsetUnits: -3,
  });
  group.add(mesh('context-roads', roads, roadMat, false, true));
  const infra = new Solids();
  for (const p of polesOf(n.lines, n.infra)) pole(infra, p, g.natural(p.x, p.z));
  for (const i of n.infra) furniture(infra, i, g.natural(i.x, i.z));
  const infraMat = new MeshLambertMaterial({
    vertexColors: true,
    flatShading: true,
    side: DoubleSide,
  });
  group.add(mesh('context-infra', infra, infraMat, true, false));
  group.add(
    lines(
      'context-wires',
      wirePoints(n.lines, (x, z) => g.natural(x, z)),
      CONTEXT_COLOURS.wire,
      0.75,
    ),
  );
  const edges: number[] = [];
  for (const e of n.edges) {
    const pts = resample(e);
    for (let i = 1; i < pts.length; i++)
      for (const [x, z] of [pts[i - 1], pts[i]]) edges.push(x, g.levelled(x, z) + EDGE_LIFT_M, z);
  }
  group.add(lines('context-edges', edges, CONTEXT_COLOURS.edge, 0.8));
  return group;
}

/** Frees a context group's geometries and materials. */
export function disposeContext(group: Group): void {
  group.traverse((o) => {
    const m = o as Partial<Mesh>;
    m.geometry?.dispose();
    (m.material as MeshLambertMaterial | undefined)?.dispose();
  });
  group.removeFromParent();
}
