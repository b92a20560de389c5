// The shape of a thing's model as joins read it: its box, the eaves a gutter can hang on, the
// ridge with its height profile across the roof, and the door. Read once per model from its
// meshes (the detailed model when it has loaded, else the placeholder's vertices) and kept until
// that model loads again.
import { Matrix4, Vector3, type Material, type Mesh, type Object3D } from 'three';
import { loadedNear } from '../models/detailed';
import { lowPolyModel } from '../models/lowpoly';
import type { CatalogItem } from '../types';

export type Axis = 'x' | 'z';
export type Side = -1 | 1;

/** A roof edge that runs along `axis` at `off` across, from a0 to a1 along, at height y. */
export interface Eave {
  axis: Axis;
  side: Side;
  off: number;
  y: number;
  a0: number;
  a1: number;
}

/** The roof's top line: along `axis` at c across; prof holds 48 top heights from lo to hi. */
export interface Ridge {
  axis: Axis;
  c: number;
  y: number;
  lo: number;
  hi: number;
  a0: number;
  a1: number;
  prof: number[];
}

/** Model space, before the item's scale. */
export interface ItemShape {
  minX: number;
  maxX: number;
  minZ: number;
  maxZ: number;
  maxY: number;
  eaves: Eave[];
  ridge?: Ridge;
}

/** A door's centre and the outward normal of its face. */
export interface Door {
  x: number;
  z: number;
  nx: number;
  nz: number;
}

/** One mesh of a model as the shape reader sees it: vertices in the model's frame. */
export interface ShapeMesh {
  positions: ArrayLike<number>;
  /** Triangle corners; absent when the vertices are a plain triangle list. */
  index?: ArrayLike<number> | null;
  roof: boolean;
  door: boolean;
}

export const PROFILE_BINS = 48;
const POINT_BUDGET = 6000;
const ROOF_VERTEX_BUDGET = 8000;
const ROOF_TRIANGLE_BUDGET = 20000;
const LATTICE_STEP = 0.25;
const LATTICE_MAX_DIV = 16;
/** An eave is read only on a side whose edge stands this far from the ridge. */
const EAVE_MIN_FROM_RIDGE = 0.3;
/** Roof points within this of an edge make its eave. */
const EAVE_BAND = 0.15;
const EAVE_MIN_SPAN = 0.6;
/** An eave sits at least this far below the top. */
const EAVE_BELOW_TOP = 0.3;
const ROUND_ABOVE = 0.4;
const ROUND_BAND = 0.25;
const ROUND_HALF_ANGLE = Math.PI / 16;
const ROUND_SHRINK = 0.92;
const ROUND_MIN_OFF = 1;
const OUTLINE_ABOVE = 0.45;
const OUTLINE_BAND = 0.12;
const OUTLINE_LEVEL_DIFF = 0.25;
const ROUND_MODELS = new Set(['roundhouse']);
const SKIP_NODE = /_(feed|tank)(_\d+)?$/i;
const ROOF_MATERIAL = /roof|shingle/i;

// ---- meshes of a model

function materialsOf(mesh: Mesh): Material[] {
  const m = mesh.material as Material | Material[] | undefined;
  return Array.isArray(m) ? m : m ? [m] : [];
}

const isDoorName = (name: string): boolean =>
  /^mv_door/i.test(name) || name.toLowerCase().split('_').includes('door');

/** The meshes of a loaded model in its root's frame, flagged as roof or door (glow and feed parts left out). */
export function meshesOfObject(root: Object3D): ShapeMesh[] {
  root.updateWorldMatrix(false, true);
  const toRoot = new Matrix4().copy(root.matrixWorld).invert();
  const out: ShapeMesh[] = [];
  const v = new Vector3();
  const m = new Matrix4();
  root.traverse((o) => {
    const mesh = o as Mesh;
    if (!mesh.isMesh) return;
    if (mesh.name.includes('_glow')) return;
    let roof = materialsOf(mesh).some((mat) => ROOF_MATERIAL.test(mat.name));
    let door = false;
    for (let at: Object3D | null = mesh; at; at = at === root ? null : at.parent) {
      if (SKIP_NODE.test(at.name)) return;
      if (at.name.endsWith('_roof')) roof = true;
      if (isDoorName(at.name)) door = true;
    }
    const pos = mesh.geometry.getAttribute('position');
    if (!pos) return;
    m.multiplyMatrices(toRoot, mesh.matrixWorld);
    const positions = new Float32Array(pos.count * 3);
    for (let i = 0; i < pos.count; i++) {
      v.fromBufferAttribute(pos, i).applyMatrix4(m);
      positions[i * 3] = v.x;
      positions[i * 3 + 1] = v.y;
      positions[i * 3 + 2] = v.z;
    }
    out.push({ positions, index: mesh.geometry.getIndex()?.array ?? null, roof, door });
  });
  return out;
}

/** The meshes of a model: its loaded detailed form, else the placeholder's vertices. */
export function modelMeshes(model: string): ShapeMesh[] {
  const near = loadedNear.get(model);
  if (near) return meshesOfObject(near);
  return [{ positions: lowPolyModel(model).arrays.position, roof: false, door: false }];
}

// ---- points

interface Points {
  xs: number[];
  ys: number[];
  zs: number[];
}

function samplePoints(meshes: readonly ShapeMesh[]): Points {
  const total = meshes.reduce((n, m) => n + m.positions.length / 3, 0);
  const every = Math.max(1, Math.ceil(total / POINT_BUDGET));
  const pts: Points = { xs: [], ys: [], zs: [] };
  let k = 0;
  for (const m of meshes) {
    const p = m.positions;
    for (let i = 0; i + 2 < p.length; i += 3, k++) {
      if (k % every !== 0) continue;
      pts.xs.push(p[i]);
      pts.ys.push(p[i + 1]);
      pts.zs.push(p[i + 2]);
    }
  }
  return pts;
}

/** Calls `fn` for the thinned vertices and the triangle lattices of the roof meshes. */
export function forEachRoofPoint(
  meshes: readonly ShapeMesh[],
  fn: (x: number, y: number, z: number) => void,
): void {
  const roofs = meshes.filter((m) => m.roof);
  const verts = roofs.reduce((n, m) => n + m.positions.length / 3, 0);
  const tris = roofs.reduce(
    (n, m) => n + (m.index ? m.index.length : m.positions.length / 3) / 3,
    0,
  );
  const vEvery = Math.max(1, Math.ceil(verts / ROOF_VERTEX_BUDGET));
  const tEvery = Math.max(1, Math.ceil(tris / ROOF_TRIANGLE_BUDGET));
  let vk = 0;
  let tk = 0;
  for (const m of roofs) {
    const p = m.positions;
    for (let i = 0; i + 2 < p.length; i += 3, vk++)
      if (vk % vEvery === 0) fn(p[i], p[i + 1], p[i + 2]);
    const n = m.index ? m.index.length : p.length / 3;
    const corner = (c: number): number => (m.index ? m.index[c] : c) * 3;
    for (let t = 0; t + 2 < n; t += 3, tk++) {
      if (tk % tEvery !== 0) continue;
      lattice(p, corner(t), corner(t + 1), corner(t + 2), fn);
    }
  }
}

/** Points over a triangle's face and edges, about LATTICE_STEP apart. */
function lattice(
  p: ArrayLike<number>,
  a: number,
  b: number,
  c: number,
  fn: (x: number, y: number, z: number) => void,
): void {
  const d = (i: number, j: number) =>
    Math.hypot(p[i] - p[j], p[i + 1] - p[j + 1], p[i + 2] - p[j + 2]);
  const longest = Math.max(d(a, b), d(b, c), d(c, a));
  const div = Math.min(LATTICE_MAX_DIV, Math.max(1, Math.ceil(longest / LATTICE_STEP)));
  for (let i = 0; i <= div; i++) {
    for (let j = 0; i + j <= div; j++) {
      const u = i / div;
      const v = j / div;
      const w = 1 - u - v;
      fn(
        p[a] * w + p[b] * u + p[c] * v,
        p[a + 1] * w + p[b + 1] * u + p[c + 1] * v,
        p[a + 2] * w + p[b + 2] * u + p[c + 2] * v,
      );
    }
  }
}

// ---- roof from roof points

interface RoofScan {
  /** Extents of the roof points: x, z. */
  min: [number, number];
  max: [number, number];
  /** Highest point per bin across each axis: [0] bins over z (ridge along x), [1] over x. */
  bins: [number[], number[]];
  /** Per axis and side: the lowest height and the span along of the points near that edge. */
  edges: { y: number; a0: number; a1: number }[];
}

function scanRoof(meshes: readonly ShapeMesh[]): RoofScan | null {
  const min: [number, number] = [Infinity, Infinity];
  const max: [number, number] = [-Infinity, -Infinity];
  let any = false;
  forEachRoofPoint(meshes, (x, _y, z) => {
    any = true;
    min[0] = Math.min(min[0], x);
    max[0] = Math.max(max[0], x);
    min[1] = Math.min(min[1], z);
    max[1] = Math.max(max[1], z);
  });
  if (!any) return null;
  const bins: [number[], number[]] = [
    new Array<number>(PROFILE_BINS).fill(-Infinity),
    new Array<number>(PROFILE_BINS).fill(-Infinity),
  ];
  const edges = Array.from({ length: 4 }, () => ({ y: Infinity, a0: Infinity, a1: -Infinity }));
  const binOf = (v: number, lo: number, hi: number): number =>
    hi > lo
      ? Math.min(PROFILE_BINS - 1, Math.max(0, Math.floor(((v - lo) / (hi - lo)) * PROFILE_BINS)))
      : 0;
  const edge = (k: number, y: number, along: number) => {
    const e = edges[k];
    e.y = Math.min(e.y, y);
    e.a0 = Math.min(e.a0, along);
    e.a1 = Math.max(e.a1, along);
  };
  forEachRoofPoint(meshes, (x, y, z) => {
    // ridge along x: bins over z; ridge along z: bins over x
    const bz = binOf(z, min[1], max[1]);
    const bx = binOf(x, min[0], max[0]);
    bins[0][bz] = Math.max(bins[0][bz], y);
    bins[1][bx] = Math.max(bins[1][bx], y);
    if (z - min[1] <= EAVE_BAND) edge(0, y, x);
    if (max[1] - z <= EAVE_BAND) edge(1, y, x);
    if (x - min[0] <= EAVE_BAND) edge(2, y, z);
    if (max[0] - x <= EAVE_BAND) edge(3, y, z);
  });
  fillBins(bins[0]);
  fillBins(bins[1]);
  return { min, max, bins, edges };
}

/** Fills empty bins linearly from their nearest filled neighbours. */
export function fillBins(bins: number[]): void {
  const filled = bins.flatMap((v, i) => (Number.isFinite(v) ? [i] : []));
  if (filled.length === 0) {
    bins.fill(0);
    return;
  }
  for (let i = 0; i < bins.length; i++) {
    if (Number.isFinite(bins[i])) continue;
    const left = filled.filter((f) => f < i).pop();
    const right = filled.find((f) => f > i);
    if (left === undefined) bins[i] = bins[right!];
    else if (right === undefined) bins[i] = bins[left];
    else bins[i] = bins[left] + ((bins[right] - bins[left]) * (i - left)) / (right - left);
  }
}

const spread = (v: readonly number[]): number => Math.max(...v) - Math.min(...v);

function roofFromScan(scan: RoofScan): { ridge: Ridge; eaves: Eave[] } {
  // The ridge runs along the axis whose heights across vary more.
  const k = spread(scan.bins[0]) >= spread(scan.bins[1]) ? 0 : 1;
  const axis: Axis = k === 0 ? 'x' : 'z';
  const prof = scan.bins[k];
  const across = k === 0 ? 1 : 0;
  const lo = scan.min[across];
  const hi = scan.max[across];
  let top = 0;
  for (let i = 1; i < prof.length; i++) if (prof[i] > prof[top]) top = i;
  const c = lo + ((top + 0.5) / PROFILE_BINS) * (hi - lo);
  const y = prof[top];
  const ridge: Ridge = { axis, c, y, lo, hi, a0: scan.min[k], a1: scan.max[k], prof: [...prof] };
  const eaves: Eave[] = [];
  for (const side of [-1, 1] as const) {
    const off = side < 0 ? lo : hi;
    if (Math.abs(off - c) < EAVE_MIN_FROM_RIDGE) continue;
    const e = scan.edges[k * 2 + (side < 0 ? 0 : 1)];
    if (e.a1 - e.a0 > EAVE_MIN_SPAN && e.y <= y - EAVE_BELOW_TOP)
      eaves.push({ axis, side, off, y: e.y, a0: e.a0, a1: e.a1 });
  }
  return { ridge, eaves };
}

// ---- eaves without roof points

function roundEaves(pts: Points, maxY: number): Eave[] {
  const eaves: Eave[] = [];
  const above = pts.ys.flatMap((y, i) => (y > ROUND_ABOVE * maxY ? [i] : []));
  if (above.length === 0) return eaves;
  for (const across of ['x', 'z'] as const) {
    const cs = across === 'x' ? pts.xs : pts.zs;
    for (const side of [-1, 1] as const) {
      let off = 0;
      for (const i of above) if (cs[i] * side > off * side) off = cs[i];
      if (Math.abs(off) <= ROUND_MIN_OFF) continue;
      let y = Infinity;
      for (const i of above) if (Math.abs(cs[i] - off) <= ROUND_BAND) y = Math.min(y, pts.ys[i]);
      const half = Math.abs(off) * Math.tan(ROUND_HALF_ANGLE) * ROUND_SHRINK;
      eaves.push({ axis: across === 'x' ? 'z' : 'x', side, off, y, a0: -half, a1: half });
    }
  }
  return eaves;
}

function outlineEaves(pts: Points, box: ItemShape): Eave[] {
  const axis: Axis = box.maxX - box.minX >= box.maxZ - box.minZ ? 'x' : 'z';
  const along = axis === 'x' ? pts.xs : pts.zs;
  const cross = axis === 'x' ? pts.zs : pts.xs;
  const above = pts.ys.flatMap((y, i) => (y > OUTLINE_ABOVE * box.maxY ? [i] : []));
  const eaves: Eave[] = [];
  if (above.length === 0) return eaves;
  for (const side of [-1, 1] as const) {
    let off = cross[above[0]];
    for (const i of above) if (cross[i] * side > off * side) off = cross[i];
    let y = -Infinity;
    let a0 = Infinity;
    let a1 = -Infinity;
    for (const i of above) {
      if (Math.abs(cross[i] - off) > OUTLINE_BAND) continue;
      y = Math.max(y, pts.ys[i]);
      a0 = Math.min(a0, along[i]);
      a1 = Math.max(a1, along[i]);
    }
    if (a1 - a0 > EAVE_MIN_SPAN) eaves.push({ axis, side, off, y, a0, a1 });
  }
  if (eaves.length === 2 && Math.abs(eaves[0].y - eaves[1].y) > OUTLINE_LEVEL_DIFF)
    return [eaves[0].y < eaves[1].y ? eaves[0] : eaves[1]];
  return eaves;
}

// ---- the shape and the door of a model

/** The shape of a model from its meshes. */
export function shapeFromMeshes(model: string, meshes: readonly ShapeMesh[]): ItemShape {
  const pts = samplePoints(meshes);
  const shape: ItemShape =
    pts.xs.length === 0
      ? { minX: -0.5, maxX: 0.5, minZ: -0.5, maxZ: 0.5, maxY: 1, eaves: [] }
      : {
          minX: Math.min(...pts.xs),
          maxX: Math.max(...pts.xs),
          minZ: Math.min(...pts.zs),
          maxZ: Math.max(...pts.zs),
          maxY: Math.max(...pts.ys),
          eaves: [],
        };
  if (ROUND_MODELS.has(model)) {
    shape.eaves = roundEaves(pts, shape.maxY);
    return shape;
  }
  const scan = scanRoof(meshes);
  if (scan) {
    const roof = roofFromScan(scan);
    shape.ridge = roof.ridge;
    shape.eaves = roof.eaves;
    return shape;
  }
  shape.eaves = outlineEaves(pts, shape);
  return shape;
}

/** The door of a model from its meshes, its normal pointing away from the shape's centre. */
export function doorFromMeshes(meshes: readonly ShapeMesh[], shape: ItemShape): Door | null {
  let x0 = Infinity;
  let x1 = -Infinity;
  let z0 = Infinity;
  let z1 = -Infinity;
  for (const m of meshes) {
    if (!m.door) continue;
    const p = m.positions;
    for (let i = 0; i + 2 < p.length; i += 3) {
      x0 = Math.min(x0, p[i]);
      x1 = Math.max(x1, p[i]);
      z0 = Math.min(z0, p[i + 2]);
      z1 = Math.max(z1, p[i + 2]);
    }
  }
  if (x0 > x1) return null;
  const x = (x0 + x1) / 2;
  const z = (z0 + z1) / 2;
  const away = (v: number, centre: number): number => (v < centre ? -1 : 1);
  if (x1 - x0 < z1 - z0) return { x, z, nx: away(x, (shape.minX + shape.maxX) / 2), nz: 0 };
  return { x, z, nx: 0, nz: away(z, (shape.minZ + shape.maxZ) / 2) };
}

/** A shape stretched by [sx, sz] along x and z. */
export function stretchShape(s: ItemShape, [sx, sz]: [number, number]): ItemShape {
  const k = (axis: Axis): number => (axis === 'x' ? sx : sz);
  const across = (axis: Axis): number => (axis === 'x' ? sz : sx);
  const out: ItemShape = {
    minX: s.minX * sx,
    maxX: s.maxX * sx,
    minZ: s.minZ * sz,
    maxZ: s.maxZ * sz,
    maxY: s.maxY,
    eaves: s.eaves.map((e) => ({
      ...e,
      off: e.off * across(e.axis),
      a0: e.a0 * k(e.axis),
      a1: e.a1 * k(e.axis),
    })),
  };
  if (s.ridge) {
    const r = s.ridge;
    const c = across(r.axis);
    out.ridge = {
      ...r,
      c: r.c * c,
      lo: r.lo * c,
      hi: r.hi * c,
      a0: r.a0 * k(r.axis),
      a1: r.a1 * k(r.axis),
    };
  }
  return out;
}

/** Shapes and doors per model (and stretch), read on first use and dropped when the model reloads. */
export class ShapeCache {
  private readonly shapes = new Map<string, { shape: ItemShape; door: Door | null }>();

  constructor(private readonly meshes: (model: string) => ShapeMesh[] = modelMeshes) {}

  private entry(item: CatalogItem): { shape: ItemShape; door: Door | null } {
    const model = item.builder;
    const key = `${model}|${item.stretch ? item.stretch.join('x') : ''}`;
    let e = this.shapes.get(key);
    if (e) return e;
    if (item.stretch) {
      const base = this.entry({ ...item, stretch: undefined });
      const [sx, sz] = item.stretch;
      const d = base.door;
      e = {
        shape: stretchShape(base.shape, item.stretch),
        door: d ? { ...d, x: d.x * sx, z: d.z * sz } : null,
      };
    } else {
      const meshes = this.meshes(model);
      const shape = shapeFromMeshes(model, meshes);
      e = { shape, door: doorFromMeshes(meshes, shape) };
    }
    this.shapes.set(key, e);
    return e;
  }

  readonly shapeOf = (item: CatalogItem): ItemShape => this.entry(item).shape;
  readonly doorOf = (item: CatalogItem): Door | null => this.entry(item).door;

  /** Forgets a model's shapes (its detail has just arrived). */
  drop(model: string): void {
    for (const key of [...this.shapes.keys()])
      if (key.startsWith(model + '|')) this.shapes.delete(key);
  }
}
