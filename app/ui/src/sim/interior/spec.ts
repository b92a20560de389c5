// A home's interior space: the floor plan read from a model's file or the built-in table, its
// scaling with the placed model, and the geometry the fit checks stand on (ceilings, walls,
// item boxes and the clearances in front of, behind, beside and above an item).
//
// Floor frame: metres in the model's own unrotated frame after its scale; x along the model's x,
// y along the model's −z, heights above the floor. Walls are named by the side they bound.
import type { FitItem } from '../types';
import type {
  Box,
  ClearSide,
  Face,
  FlueKind,
  InteriorOpening,
  InteriorProduct,
  InteriorRoofPlan,
  InteriorSpec,
  Profile,
  ShelterKind,
  SpaceUse,
} from './types';

export type * from './types';

export const FACES: readonly Face[] = ['-Y', '+Y', '-X', '+X'];

/** Clearance boxes reach this high unless they are the box above. */
const CLEAR_HEIGHT = 50;
const FIT_TOLERANCE = 0.002;
const WALL_TOLERANCE = 0.03;
const OVERLAP_TOLERANCE = 0.0001;
const SIT_TOLERANCE = 0.000001;
const ROUND_CLAMP_STEPS = 40;
const ROUND_CLAMP_SLACK = 0.002;

const PROFILES: ReadonlySet<string> = new Set(['gable', 'arch', 'flat', 'cone', 'dome']);
const KINDS: ReadonlySet<string> = new Set(['hard', 'yurt', 'canvas', 'vehicle']);
const USES: ReadonlySet<string> = new Set(['home', 'store', 'bath', 'toilet']);
const FLUES: ReadonlySet<string> = new Set(['roof', 'wall', 'jack']);

const num = (v: unknown, fallback = 0): number =>
  typeof v === 'number' && Number.isFinite(v) ? v : fallback;
const str = (v: unknown): string => (typeof v === 'string' ? v : '');
const rec = (v: unknown): Record<string, unknown> =>
  v && typeof v === 'object' ? (v as Record<string, unknown>) : {};

function readOpening(raw: unknown): InteriorOpening | undefined {
  const o = rec(raw);
  const face = str(o.face) as Face;
  if (!FACES.includes(face)) return undefined;
  return {
    face,
    u: num(o.u),
    w: num(o.w),
    h: num(o.h),
    z: num(o.z),
    kind: o.kind === 'door' ? 'door' : 'window',
  };
}

function readList<T>(raw: unknown, read: (v: Record<string, unknown>) => T): T[] | undefined {
  return Array.isArray(raw) ? raw.map((v) => read(rec(v))) : undefined;
}

/**
 * An interior from its text (parsed as JSON first) or object: none unless it is version 1 with a
 * floor. Missing fields take their defaults: a cone ceiling on a round floor, else a gable;
 * a hard-walled home.
 */
export function parseInteriorSpec(input: unknown): InteriorSpec | undefined {
  let v: unknown = input;
  if (typeof input === 'string') {
    try {
      v = JSON.parse(input);
    } catch {
      return undefined;
    }
  }
  const o = rec(v);
  if (o.v !== 1 || !o.floor || typeof o.floor !== 'object') return undefined;
  const f = rec(o.floor);
  const round = typeof o.round === 'number' && o.round > 0 ? o.round : undefined;
  const spec: InteriorSpec = {
    v: 1,
    floor: { x0: num(f.x0), x1: num(f.x1), y0: num(f.y0), y1: num(f.y1), z: num(f.z) },
    ceiling_at_wall: num(o.ceiling_at_wall),
    ceiling_at_ridge: num(o.ceiling_at_ridge, num(o.ceiling_at_wall)),
    profile: PROFILES.has(str(o.profile)) ? (o.profile as Profile) : round ? 'cone' : 'gable',
    wall_thickness: num(o.wall_thickness, 0.1),
    openings: Array.isArray(o.openings)
      ? o.openings.map(readOpening).filter((x): x is InteriorOpening => x !== undefined)
      : [],
    shell: o.shell === true,
    kind: KINDS.has(str(o.kind)) ? (o.kind as ShelterKind) : 'hard',
    use: USES.has(str(o.use)) ? (o.use as SpaceUse) : 'home',
  };
  if (round) spec.round = round;
  if (FLUES.has(str(o.flue))) spec.flue = o.flue as FlueKind;
  const posts = readList(o.posts, (p) => ({
    x: num(p.x),
    y: num(p.y),
    r: num(p.r),
    name: str(p.name),
  }));
  if (posts) spec.posts = posts;
  const keep = readList(o.keepClear, (k) => ({
    x0: num(k.x0),
    x1: num(k.x1),
    y0: num(k.y0),
    y1: num(k.y1),
    name: str(k.name),
  }));
  if (keep) spec.keepClear = keep;
  if (o.roof && typeof o.roof === 'object') spec.roof = o.roof as InteriorRoofPlan;
  return spec;
}

/**
 * The interior scaled with a placed model: x by sx, the floor's y (the model's z) by sy, heights by sz.
 * Openings scale along their wall; posts and keep-clear areas move with the floor, a post's
 * radius is kept. The roof plan is scaled by the model loader, not here.
 */
export function scaleSpec(spec: InteriorSpec, sx: number, sy = sx, sz = sx): InteriorSpec {
  if (sx === 1 && sy === 1 && sz === 1) return spec;
  const f = spec.floor;
  const out: InteriorSpec = {
    ...spec,
    floor: { x0: f.x0 * sx, x1: f.x1 * sx, y0: f.y0 * sy, y1: f.y1 * sy, z: f.z * sz },
    ceiling_at_wall: spec.ceiling_at_wall * sz,
    ceiling_at_ridge: spec.ceiling_at_ridge * sz,
    openings: spec.openings.map((o) => {
      const k = o.face === '-Y' || o.face === '+Y' ? sx : sy;
      return { ...o, u: o.u * k, w: o.w * k, h: o.h * sz, z: o.z * sz };
    }),
  };
  if (spec.round !== undefined) out.round = spec.round * Math.min(sx, sy);
  if (spec.posts) out.posts = spec.posts.map((p) => ({ ...p, x: p.x * sx, y: p.y * sy }));
  if (spec.keepClear)
    out.keepClear = spec.keepClear.map((k) => ({
      ...k,
      x0: k.x0 * sx,
      x1: k.x1 * sx,
      y0: k.y0 * sy,
      y1: k.y1 * sy,
    }));
  return out;
}

export function floorArea(spec: InteriorSpec): number {
  const f = spec.floor;
  return spec.round !== undefined ? Math.PI * spec.round ** 2 : (f.x1 - f.x0) * (f.y1 - f.y0);
}

/** The ceiling height above the floor at a floor point (x defaults to the middle). */
export function ceilingAt(spec: InteriorSpec, y: number, x = 0): number {
  const W = spec.ceiling_at_wall;
  const R = spec.ceiling_at_ridge;
  if (spec.round !== undefined) {
    const f = Math.min(1, Math.hypot(x, y) / spec.round);
    return spec.profile === 'dome' ? W + (R - W) * Math.sqrt(1 - f * f) : R + (W - R) * f;
  }
  if (spec.profile === 'flat') return W;
  const { y0, y1 } = spec.floor;
  const f = Math.min(1, Math.abs(y - (y0 + y1) / 2) / ((y1 - y0) / 2));
  return spec.profile === 'arch' ? W + (R - W) * Math.sqrt(1 - f * f) : R + (W - R) * f;
}

/** The lowest ceiling over a box's four corners. */
export function ceilingOver(spec: InteriorSpec, b: Box): number {
  return Math.min(
    ceilingAt(spec, b.y0, b.x0),
    ceilingAt(spec, b.y0, b.x1),
    ceilingAt(spec, b.y1, b.x0),
    ceilingAt(spec, b.y1, b.x1),
  );
}

const corners = (b: Pick<Box, 'x0' | 'x1' | 'y0' | 'y1'>): [number, number][] => [
  [b.x0, b.y0],
  [b.x1, b.y0],
  [b.x0, b.y1],
  [b.x1, b.y1],
];

export function fitsInside(
  spec: InteriorSpec,
  box: Pick<Box, 'x0' | 'x1' | 'y0' | 'y1'>,
  t = FIT_TOLERANCE,
): boolean {
  const f = spec.floor;
  if (box.x0 < f.x0 - t || box.x1 > f.x1 + t || box.y0 < f.y0 - t || box.y1 > f.y1 + t)
    return false;
  const r = spec.round;
  return r === undefined || corners(box).every(([x, y]) => Math.hypot(x, y) <= r + t);
}

/** The direction an item's back faces: +Y unrotated, turning with its rotation. */
export function backDir(rot: number): [number, number] {
  const r = ((Math.round(rot) % 360) + 360) % 360;
  if (r === 90) return [-1, 0];
  if (r === 180) return [0, -1];
  if (r === 270) return [1, 0];
  return [0, 1];
}

export function halfExtents(p: Pick<InteriorProduct, 'w' | 'd'>, rot: number): [number, number] {
  return ((Math.round(rot) % 180) + 180) % 180 === 0 ? [p.w / 2, p.d / 2] : [p.d / 2, p.w / 2];
}

/** How far the box's back side stands from the wall behind it. */
export function wallGap(spec: InteriorSpec, box: Box, rot: number): number {
  const [dx, dy] = backDir(rot);
  const f = spec.floor;
  if (spec.round !== undefined) {
    const xs = dx > 0 ? [box.x1] : dx < 0 ? [box.x0] : [box.x0, box.x1];
    const ys = dy > 0 ? [box.y1] : dy < 0 ? [box.y0] : [box.y0, box.y1];
    let far = 0;
    for (const x of xs) for (const y of ys) far = Math.max(far, Math.hypot(x, y));
    return spec.round - far;
  }
  if (dx > 0) return f.x1 - box.x1;
  if (dx < 0) return box.x0 - f.x0;
  if (dy > 0) return f.y1 - box.y1;
  return box.y0 - f.y0;
}

const mm = (v: number): number => Math.round(v * 1000) / 1000;

/** Moves an item so its footprint stays on the floor (pulled toward the centre on a round floor). */
export function clampToFloor(spec: InteriorSpec, item: FitItem, p: InteriorProduct): void {
  const [hx, hy] = halfExtents(p, item.rot);
  const f = spec.floor;
  item.x = Math.min(Math.max(item.x, f.x0 + hx), f.x1 - hx);
  item.y = Math.min(Math.max(item.y, f.y0 + hy), f.y1 - hy);
  const r = spec.round;
  if (r !== undefined) {
    for (let i = 0; i < ROUND_CLAMP_STEPS; i++) {
      const c = Math.max(
        ...corners({ x0: item.x - hx, x1: item.x + hx, y0: item.y - hy, y1: item.y + hy }).map(
          ([x, y]) => Math.hypot(x, y),
        ),
      );
      if (c <= r + 0.0001) break;
      const dist = Math.hypot(item.x, item.y);
      const d = dist === 0 ? 1 : dist;
      const step = Math.min(d, c - r + ROUND_CLAMP_SLACK);
      item.x -= (item.x / d) * step;
      item.y -= (item.y / d) * step;
    }
  }
  item.x = mm(item.x);
  item.y = mm(item.y);
}

export function allowedIn(p: InteriorProduct, spec: InteriorSpec): boolean {
  return !p.shelters || p.shelters.includes(spec.kind ?? 'hard');
}

/** Whether an item lies inside another in plan (the cooktop in its counter). */
export function sitsIn(
  item: FitItem,
  p: InteriorProduct,
  other: FitItem,
  op: InteriorProduct,
): boolean {
  const [hx, hy] = halfExtents(p, item.rot);
  const [ox, oy] = halfExtents(op, other.rot);
  const t = SIT_TOLERANCE;
  return (
    item.x - hx >= other.x - ox - t &&
    item.x + hx <= other.x + ox + t &&
    item.y - hy >= other.y - oy - t &&
    item.y + hy <= other.y + oy + t
  );
}

/** The product of each item, undefined for an unknown id. */
export type ProductOf = (pid: string) => InteriorProduct | undefined;

/** The item an `on` item stands on: the first other item of that need that holds it in plan. */
export function hostOf(
  item: FitItem,
  p: InteriorProduct,
  items: readonly FitItem[],
  productOf: ProductOf,
): FitItem | undefined {
  if (!p.on) return undefined;
  return items.find((o) => {
    if (o === item) return false;
    const op = productOf(o.pid);
    return op !== undefined && op.need === p.on && sitsIn(item, p, o, op);
  });
}

export function baseHeight(
  p: InteriorProduct,
  item: FitItem,
  items: readonly FitItem[],
  productOf: ProductOf,
): number {
  const host = hostOf(item, p, items, productOf);
  if (host) {
    const hp = productOf(host.pid)!;
    return (hp.z0 ?? 0) + hp.h;
  }
  return p.z0 ?? 0;
}

export function itemBox(
  p: InteriorProduct,
  item: FitItem,
  items: readonly FitItem[],
  productOf: ProductOf,
): Box {
  const [hx, hy] = halfExtents(p, item.rot);
  const z0 = baseHeight(p, item, items, productOf);
  return { x0: item.x - hx, x1: item.x + hx, y0: item.y - hy, y1: item.y + hy, z0, z1: z0 + p.h };
}

/** The areas around an item that must stay free, in the order front, back, two sides, above. */
export function clearanceBoxes(
  p: InteriorProduct,
  b: Box,
  rot: number,
): { side: ClearSide; box: Box }[] {
  const c = p.clear;
  if (!c) return [];
  const [dx, dy] = backDir(rot);
  const alongX = dx !== 0;
  const backPlus = alongX ? dx > 0 : dy > 0;
  const [lo, hi] = alongX ? [b.x0, b.x1] : [b.y0, b.y1];
  const [clo, chi] = alongX ? [b.y0, b.y1] : [b.x0, b.x1];
  const make = (a0: number, a1: number, c0: number, c1: number): Box =>
    alongX
      ? { x0: a0, x1: a1, y0: c0, y1: c1, z0: 0, z1: CLEAR_HEIGHT }
      : { x0: c0, x1: c1, y0: a0, y1: a1, z0: 0, z1: CLEAR_HEIGHT };
  const out: { side: ClearSide; box: Box }[] = [];
  if (c.front) {
    const f = c.front;
    out.push({
      side: 'front',
      box: backPlus ? make(lo - f, lo, clo, chi) : make(hi, hi + f, clo, chi),
    });
  }
  if (c.back) {
    const k = c.back;
    out.push({
      side: 'back',
      box: backPlus ? make(hi, hi + k, clo, chi) : make(lo - k, lo, clo, chi),
    });
  }
  if (c.sides) {
    out.push({ side: 'side', box: make(lo, hi, clo - c.sides, clo) });
    out.push({ side: 'side', box: make(lo, hi, chi, chi + c.sides) });
  }
  if (c.above) out.push({ side: 'above', box: { ...b, z0: b.z1, z1: b.z1 + c.above } });
  return out;
}

export function boxesOverlap(a: Box, b: Box, t = OVERLAP_TOLERANCE): boolean {
  return (
    a.x0 < b.x1 - t &&
    a.x1 > b.x0 + t &&
    a.y0 < b.y1 - t &&
    a.y1 > b.y0 + t &&
    a.z0 < b.z1 - t &&
    a.z1 > b.z0 + t
  );
}

/** The square a door sweeps inside its wall. */
export function doorSwingBox(spec: InteriorSpec, door: InteriorOpening): Box {
  const f = spec.floor;
  const { u, w } = door;
  const h = { z0: 0, z1: CLEAR_HEIGHT };
  switch (door.face) {
    case '-Y':
      return { x0: u - w / 2, x1: u + w / 2, y0: f.y0, y1: f.y0 + w, ...h };
    case '+Y':
      return { x0: u - w / 2, x1: u + w / 2, y0: f.y1 - w, y1: f.y1, ...h };
    case '-X':
      return { x0: f.x0, x1: f.x0 + w, y0: u - w / 2, y1: u + w / 2, ...h };
    case '+X':
      return { x0: f.x1 - w, x1: f.x1, y0: u - w / 2, y1: u + w / 2, ...h };
  }
}

/** The walls whose line lies within t of the box, in the order −Y, +Y, −X, +X. */
export function wallsNear(
  spec: InteriorSpec,
  box: Pick<Box, 'x0' | 'x1' | 'y0' | 'y1'>,
  t = WALL_TOLERANCE,
): Face[] {
  const f = spec.floor;
  const out: Face[] = [];
  if (box.y0 - f.y0 <= t) out.push('-Y');
  if (f.y1 - box.y1 <= t) out.push('+Y');
  if (box.x0 - f.x0 <= t) out.push('-X');
  if (f.x1 - box.x1 <= t) out.push('+X');
  return out;
}

/** A box's span along a wall: x on the ±Y walls, y on the ±X walls. */
export function spanAlong(face: Face, box: Pick<Box, 'x0' | 'x1' | 'y0' | 'y1'>): [number, number] {
  return face === '-Y' || face === '+Y' ? [box.x0, box.x1] : [box.y0, box.y1];
}
