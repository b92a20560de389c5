// Panel slots found on a model's own roof when it has no roof plan: the upward faces high on the
// model are grouped into planes, the best-scored plane (large, facing the model's front) gets a
// grid of panels that lie on its triangles clear of anything standing on it, and other large
// planes facing the front add theirs.
import { Matrix4, Mesh, Quaternion, Vector3, type Material, type Object3D } from 'three';
import type { DetailRecord } from '../models/detailed';
import { BARE_ROOFS } from '../models/roofs';
import { roofPlanCells, type FluePoint } from './roofslots';
import type { InteriorProduct } from './types';

export interface RoofSlots {
  /** Positions and turns in the home object's frame, scaled to metres. */
  slots: { p: Vector3; q: Quaternion }[];
  /** Panel size along the slot row and down the slope. */
  pw: number;
  ps: number;
  /** The chosen face's normal. */
  normal: Vector3;
}

/** Models whose roofs take no panels: the bare roofs, and trailers. */
export const NO_MESH_PANELS: ReadonlySet<string> = new Set([...BARE_ROOFS, 'rvtrailer']);

/** About this many vertices of a mesh are sampled as obstacles. */
const VERTEX_BUDGET = 30000;
/** Twice a triangle's area below this is a sliver. */
const MIN_CROSS = 0.0002;
/** A roof face's normal points up at least this much, and is not flat. */
const MIN_UP = 0.3;
const MAX_UP = 0.995;
/** Roof faces reach above this share of the model's height. */
const HIGH_SHARE = 0.55;
/** Normals are grouped at this many steps per unit. */
const NORMAL_BINS = 25;
/** Faces of one normal farther apart than this are separate planes (m). */
const PLANE_SPLIT = 0.25;
/** Planes smaller than this hold no panels (m²). */
const MIN_PLANE_AREA = 2;
const MAIN_TRIES = 6;
const EXTRA_TRIES = 16;
const MIN_SLOTS = 2;
/** Extra planes face the model's front at least this much and differ from the main one by this angle. */
const EXTRA_FACING = 0.3;
const EXTRA_ANGLE = 0.05;
/** Things this far above a plane stand on it (m). */
const OBSTACLE_LOW = 0.08;
const OBSTACLE_HIGH = 4;
/** Triangles are sampled as obstacles at this spacing, at most this many steps a side. */
const TRI_STEP = 0.3;
const TRI_MAX_STEPS = 12;
const MARGIN = 0.18;
const GAP = 0.02;
/** The first row's upper edge sits this much more than the margin below the plane's top. */
const TOP_EXTRA = 0.12;
/** Panels stand this far off the roof (m). */
const LIFT = 0.07;
/** Roofing that holds no panels, by material name. */
const SOFT_ROOFING = /awning|canvas|fly|turf|sod|grass|hay|tarp/i;
/** Results kept, oldest dropped. */
const CACHE_MAX = 64;

interface Tri {
  a: Vector3;
  b: Vector3;
  c: Vector3;
  n: Vector3;
  area: number;
  off: number;
  material: string;
}

interface Plane {
  tris: Tri[];
  n: Vector3;
  off: number;
  area: number;
  score: number;
}

interface ModelGeometry {
  /** Every triangle of the visible meshes (a, b, c and material name). */
  all: { a: Vector3; b: Vector3; c: Vector3; material: string }[];
  /** The sampled vertices. */
  points: Vector3[];
  top: number;
}

const cache = new Map<string, RoofSlots>();

const materialName = (m: Material | Material[]): string =>
  (Array.isArray(m) ? m.map((x) => x.name).join(' ') : m.name) ?? '';

function visibleIn(o: Object3D, root: Object3D): boolean {
  for (let at: Object3D | null = o; at; at = at === root ? null : at.parent)
    if (!at.visible) return false;
  return true;
}

/** The visible meshes of a level in the home's frame, scaled by the home's scale. */
function modelGeometry(level: Object3D, home: Object3D): ModelGeometry {
  home.updateWorldMatrix(true, false);
  level.updateWorldMatrix(true, true);
  const toHome = new Matrix4()
    .makeScale(home.scale.x, home.scale.y, home.scale.z)
    .multiply(new Matrix4().copy(home.matrixWorld).invert());
  const m = new Matrix4();
  const out: ModelGeometry = { all: [], points: [], top: -Infinity };
  level.traverse((o) => {
    const mesh = o as Mesh;
    if (!(mesh instanceof Mesh) || !visibleIn(mesh, level)) return;
    const pos = mesh.geometry.getAttribute('position');
    if (!pos) return;
    m.multiplyMatrices(toHome, mesh.matrixWorld);
    const verts: Vector3[] = [];
    for (let i = 0; i < pos.count; i++)
      verts.push(new Vector3().fromBufferAttribute(pos, i).applyMatrix4(m));
    const every = Math.max(1, Math.floor(pos.count / VERTEX_BUDGET));
    for (let i = 0; i < verts.length; i += every) {
      out.points.push(verts[i]);
      out.top = Math.max(out.top, verts[i].y);
    }
    const index = mesh.geometry.getIndex();
    const count = index ? index.count : pos.count;
    const material = materialName(mesh.material);
    for (let i = 0; i + 2 < count; i += 3) {
      const [a, b, c] = [i, i + 1, i + 2].map((k) => verts[index ? index.getX(k) : k]);
      out.all.push({ a, b, c, material });
    }
  });
  return out;
}

/** The upward, sizeable triangles high on the model. */
function roofTriangles(g: ModelGeometry): Tri[] {
  const out: Tri[] = [];
  const e1 = new Vector3();
  const e2 = new Vector3();
  const high = HIGH_SHARE * g.top;
  for (const t of g.all) {
    const n = e1.subVectors(t.b, t.a).clone().cross(e2.subVectors(t.c, t.a));
    const len = n.length();
    if (len < MIN_CROSS) continue;
    n.divideScalar(len);
    if (n.y < MIN_UP || n.y > MAX_UP) continue;
    if (Math.max(t.a.y, t.b.y, t.c.y) <= high) continue;
    out.push({ ...t, n, area: len / 2, off: n.dot(t.a) });
  }
  return out;
}

/** How much a normal faces the model's front (+z), 0.15..1. */
function facing(n: Vector3): number {
  const h = Math.hypot(n.x, n.z);
  const f = h > 0 ? n.z / h : 0;
  return f >= 0 ? 0.4 + 0.6 * f : Math.max(0.15, 0.4 + 0.25 * f);
}

const frontShare = (n: Vector3): number => {
  const h = Math.hypot(n.x, n.z);
  return h > 0 ? n.z / h : 0;
};

/** Triangles grouped by normal, then split where their planes lie apart; best score first. */
function planesOf(tris: readonly Tri[]): Plane[] {
  const groups = new Map<string, Tri[]>();
  for (const t of tris) {
    const key = [t.n.x, t.n.y, t.n.z].map((v) => Math.round(v * NORMAL_BINS)).join(',');
    const g = groups.get(key);
    if (g) g.push(t);
    else groups.set(key, [t]);
  }
  const planes: Plane[] = [];
  const close = (run: Tri[]) => {
    const n = new Vector3();
    let area = 0;
    for (const t of run) {
      n.addScaledVector(t.n, t.area);
      area += t.area;
    }
    n.normalize();
    const off = Math.max(...run.map((t) => n.dot(t.a)));
    planes.push({ tris: run, n, off, area, score: area * facing(n) });
  };
  for (const g of groups.values()) {
    g.sort((p, q) => p.off - q.off);
    let run: Tri[] = [g[0]];
    for (let i = 1; i < g.length; i++) {
      if (g[i].off - g[i - 1].off > PLANE_SPLIT) {
        close(run);
        run = [];
      }
      run.push(g[i]);
    }
    close(run);
  }
  return planes.sort((p, q) => q.score - p.score);
}

/** Points on a triangle at most `TRI_STEP` apart (at most `TRI_MAX_STEPS` a side). */
function trianglePoints(t: { a: Vector3; b: Vector3; c: Vector3 }, out: Vector3[]): void {
  const edge = Math.max(t.a.distanceTo(t.b), t.b.distanceTo(t.c), t.c.distanceTo(t.a));
  const steps = Math.min(TRI_MAX_STEPS, Math.max(1, Math.ceil(edge / TRI_STEP)));
  for (let i = 0; i <= steps; i++)
    for (let j = 0; i + j <= steps; j++) {
      const u = i / steps;
      const v = j / steps;
      out.push(
        new Vector3()
          .addScaledVector(t.a, 1 - u - v)
          .addScaledVector(t.b, u)
          .addScaledVector(t.c, v),
      );
    }
}

interface Frame {
  u: Vector3;
  v: Vector3;
  n: Vector3;
  off: number;
}

function frameOf(plane: Plane): Frame {
  const n = plane.n;
  const u = new Vector3(n.z, 0, -n.x).normalize();
  const v = new Vector3().crossVectors(u, n).normalize();
  return { u, v, n, off: plane.off };
}

type P2 = [number, number];
const to2 = (f: Frame, p: Vector3): P2 => [p.dot(f.u), p.dot(f.v)];

function inTri(p: P2, a: P2, b: P2, c: P2): boolean {
  const s = (q: P2, r: P2) => (r[0] - q[0]) * (p[1] - q[1]) - (r[1] - q[1]) * (p[0] - q[0]);
  const d1 = s(a, b);
  const d2 = s(b, c);
  const d3 = s(c, a);
  const eps = 1e-9;
  return !((d1 < -eps || d2 < -eps || d3 < -eps) && (d1 > eps || d2 > eps || d3 > eps));
}

interface Layout {
  /** Slot centres in the plane's 2D frame. */
  at: P2[];
  pw: number;
  ps: number;
}

/** A grid of panels of size pw (along the row) by ps (down the slope) on a plane. */
function layOut(
  tris2: { a: P2; b: P2; c: P2; material: string }[],
  obstacles: readonly P2[],
  pw: number,
  ps: number,
): Layout {
  let u0 = Infinity;
  let u1 = -Infinity;
  let v0 = Infinity;
  let v1 = -Infinity;
  for (const t of tris2)
    for (const p of [t.a, t.b, t.c]) {
      u0 = Math.min(u0, p[0]);
      u1 = Math.max(u1, p[0]);
      v0 = Math.min(v0, p[1]);
      v1 = Math.max(v1, p[1]);
    }
  const under = (p: P2) => tris2.find((t) => inTri(p, t.a, t.b, t.c));
  const cols = Math.max(0, Math.floor((u1 - u0 - 2 * MARGIN + GAP) / (pw + GAP)));
  const run = cols * pw + Math.max(0, cols - 1) * GAP;
  const mid = (u0 + u1) / 2;
  const first = mid - run / 2 + pw / 2;
  const rows: P2[][] = [];
  for (let top = v0 + MARGIN + TOP_EXTRA; top + ps <= v1 - MARGIN + 1e-9; top += ps + GAP) {
    const row: P2[] = [];
    const cv = top + ps / 2;
    for (let i = 0; i < cols; i++) {
      const cu = first + i * (pw + GAP);
      const hu = pw / 2 + MARGIN;
      const hv = ps / 2 + MARGIN;
      const nine: P2[] = [];
      for (const a of [-1, 0, 1]) for (const b of [-1, 0, 1]) nine.push([cu + a * hu, cv + b * hv]);
      if (!nine.every((p) => under(p) !== undefined)) continue;
      const blocked = obstacles.some((o) => Math.abs(o[0] - cu) <= hu && Math.abs(o[1] - cv) <= hv);
      if (blocked) continue;
      if (SOFT_ROOFING.test(under([cu, cv])?.material ?? '')) continue;
      row.push([cu, cv]);
    }
    row.sort((p, q) => Math.abs(p[0] - mid) - Math.abs(q[0] - mid));
    rows.push(row);
  }
  return { at: rows.flat(), pw, ps };
}

interface PlaneWork {
  plane: Plane;
  frame: Frame;
  tris2: { a: P2; b: P2; c: P2; material: string }[];
  obstacles: P2[];
}

function planeWork(
  plane: Plane,
  heights: readonly Vector3[],
  flues: readonly FluePoint[],
): PlaneWork {
  const frame = frameOf(plane);
  const tris2 = plane.tris.map((t) => ({
    a: to2(frame, t.a),
    b: to2(frame, t.b),
    c: to2(frame, t.c),
    material: t.material,
  }));
  const obstacles: P2[] = [];
  for (const p of heights) {
    const h = p.dot(frame.n) - frame.off;
    if (h >= OBSTACLE_LOW && h <= OBSTACLE_HIGH) obstacles.push(to2(frame, p));
  }
  const n = frame.n;
  for (const f of flues) {
    const y = (frame.off - n.x * f.x - n.z * f.z) / n.y;
    obstacles.push(to2(frame, new Vector3(f.x, y, f.z)));
  }
  return { plane, frame, tris2, obstacles };
}

function slotsOn(w: PlaneWork, layout: Layout): RoofSlots['slots'] {
  const { u, v, n, off } = w.frame;
  const q = new Quaternion().setFromRotationMatrix(new Matrix4().makeBasis(u, n, v));
  return layout.at.map(([a, b]) => ({
    p: new Vector3()
      .addScaledVector(u, a)
      .addScaledVector(v, b)
      .addScaledVector(n, off + LIFT),
    q: q.clone(),
  }));
}

function keyOf(
  id: string,
  home: Object3D,
  product: Pick<InteriorProduct, 'w' | 'd'>,
  flues: readonly FluePoint[],
): string {
  const s = home.scale;
  return [
    id,
    [s.x, s.y, s.z].map((v) => v.toFixed(3)).join(','),
    `${product.w}x${product.d}`,
    flues.map((f) => `${f.x.toFixed(2)},${f.z.toFixed(2)}`).join(';'),
  ].join('|');
}

/** The panel slots on a model's roof (cached per model, scale, panel size and stove pipes). */
export function roofSlotsFromMesh(
  id: string,
  mesh: Object3D,
  home: Object3D,
  product: Pick<InteriorProduct, 'w' | 'd'>,
  flues: readonly FluePoint[] = [],
): RoofSlots {
  const key = keyOf(id, home, product, flues);
  const known = cache.get(key);
  if (known) return known;
  const found = findSlots(mesh, home, product, flues);
  cache.set(key, found);
  if (cache.size > CACHE_MAX) cache.delete(cache.keys().next().value!);
  return found;
}

function findSlots(
  mesh: Object3D,
  home: Object3D,
  product: Pick<InteriorProduct, 'w' | 'd'>,
  flues: readonly FluePoint[],
): RoofSlots {
  const none: RoofSlots = { slots: [], pw: product.w, ps: product.d, normal: new Vector3(0, 1, 0) };
  const g = modelGeometry(mesh, home);
  if (g.all.length === 0) return none;
  const planes = planesOf(roofTriangles(g));
  if (planes.length === 0) return none;
  const heights = [...g.points];
  for (const t of g.all) trianglePoints(t, heights);
  let chosen: { work: PlaneWork; layout: Layout } | undefined;
  for (const plane of planes.slice(0, MAIN_TRIES)) {
    if (plane.area < MIN_PLANE_AREA) break;
    const work = planeWork(plane, heights, flues);
    const along = layOut(work.tris2, work.obstacles, product.w, product.d);
    const turned = layOut(work.tris2, work.obstacles, product.d, product.w);
    const layout = turned.at.length > along.at.length ? turned : along;
    if (layout.at.length >= MIN_SLOTS) {
      chosen = { work, layout };
      break;
    }
  }
  if (!chosen) return none;
  const { work, layout } = chosen;
  const slots = slotsOn(work, layout);
  for (const plane of planes.slice(0, EXTRA_TRIES)) {
    if (plane === work.plane || plane.area < MIN_PLANE_AREA) continue;
    if (frontShare(plane.n) < EXTRA_FACING || plane.n.angleTo(work.plane.n) < EXTRA_ANGLE) continue;
    const extra = planeWork(plane, heights, flues);
    slots.push(...slotsOn(extra, layOut(extra.tris2, extra.obstacles, layout.pw, layout.ps)));
  }
  return { slots, pw: layout.pw, ps: layout.ps, normal: work.plane.n.clone() };
}

/** The model's most detailed level, when it is loaded. */
function nearLevel(detail: DetailRecord | undefined): Object3D | undefined {
  return detail?.lod?.levels[0]?.object;
}

const modelIdOf = (home: Object3D): string | undefined => {
  const d = home.userData as { modelId?: string; simModel?: string };
  return d.modelId ?? d.simModel;
};

/** A home's mesh slots: none without a product, with a roof plan, before its model loads or for a roof that holds none. */
export function meshRoofSlots(
  home: Object3D,
  detail: DetailRecord | undefined,
  product: Pick<InteriorProduct, 'w' | 'd'> | undefined,
  flues: readonly FluePoint[],
): RoofSlots | undefined {
  const id = modelIdOf(home);
  const level = nearLevel(detail);
  if (!product || !id || !level || detail?.roofPlan || NO_MESH_PANELS.has(id)) return undefined;
  return roofSlotsFromMesh(id, level, home, product, flues);
}

/** How many panels of a product a home's roof takes: its plan's cells, else its mesh slots. */
export function roofSlotCount(
  home: Object3D,
  detail: DetailRecord | undefined,
  product: Pick<InteriorProduct, 'w' | 'd' | 'pvW'> | undefined,
  flues: readonly FluePoint[],
): number {
  if (!product) return 0;
  if (detail?.roofPlan) return roofPlanCells(detail.roofPlan, product, flues).capacity;
  return meshRoofSlots(home, detail, product, flues)?.slots.length ?? 0;
}
