// Lot geometry of placed things as joins read it: model points to the lot, footprints and the gap
// between them, points on an eave, and the roof surface under a lot point.
import type { Eave, ItemShape, Ridge, Side } from './shapes';
import { PROFILE_BINS } from './shapes';

export interface Pose {
  x: number;
  z: number;
  /** Turn in degrees. */
  rot: number;
}

export interface XZ {
  x: number;
  z: number;
}

const DEG = Math.PI / 180;
/** An eave point is kept this far inside the eave's ends unless told otherwise. */
export const EAVE_MARGIN = 0.15;
/** Half the width of the strip a roof's tilt is fitted over, and the step of its samples. */
const TILT_HALF = 0.55;
const TILT_STEP = 0.05;
const OUTLINE_SAMPLES = 8;

/** A model point (u, v) of a thing placed at `p`, scaled by s, on the lot. */
export function toLot(p: Pose, s: number, u: number, v: number): XZ {
  const r = p.rot * DEG;
  const c = Math.cos(r);
  const n = Math.sin(r);
  return { x: p.x + s * u * c + s * v * n, z: p.z - s * u * n + s * v * c };
}

/** The model point (u, v) under a lot point of a thing placed at `p`, scaled by s. */
export function toModel(p: Pose, s: number, x: number, z: number): { u: number; v: number } {
  const r = p.rot * DEG;
  const c = Math.cos(r);
  const n = Math.sin(r);
  const dx = x - p.x;
  const dz = z - p.z;
  return { u: (dx * c - dz * n) / s, v: (dx * n + dz * c) / s };
}

/** A model direction turned with the thing. */
export function turnDir(p: Pose, u: number, v: number): XZ {
  const r = p.rot * DEG;
  return { x: u * Math.cos(r) + v * Math.sin(r), z: -u * Math.sin(r) + v * Math.cos(r) };
}

/** The four corners of a thing's box on the lot, in order round it. */
export function footprint(p: Pose, shape: ItemShape, s: number): XZ[] {
  return [
    toLot(p, s, shape.minX, shape.minZ),
    toLot(p, s, shape.maxX, shape.minZ),
    toLot(p, s, shape.maxX, shape.maxZ),
    toLot(p, s, shape.minX, shape.maxZ),
  ];
}

/** True when a lot point lies inside a convex outline (or on it). */
export function inside(poly: readonly XZ[], q: XZ): boolean {
  let sign = 0;
  for (let i = 0; i < poly.length; i++) {
    const a = poly[i];
    const b = poly[(i + 1) % poly.length];
    const cross = (b.x - a.x) * (q.z - a.z) - (b.z - a.z) * (q.x - a.x);
    if (cross === 0) continue;
    const s = Math.sign(cross);
    if (sign !== 0 && s !== sign) return false;
    sign = s;
  }
  return true;
}

function toSegment(q: XZ, a: XZ, b: XZ): number {
  const dx = b.x - a.x;
  const dz = b.z - a.z;
  const len2 = dx * dx + dz * dz;
  const t = len2 > 0 ? Math.max(0, Math.min(1, ((q.x - a.x) * dx + (q.z - a.z) * dz) / len2)) : 0;
  return Math.hypot(q.x - (a.x + t * dx), q.z - (a.z + t * dz));
}

/** The point of an outline nearest `q`, sampled nine to an edge (ends included). */
export function nearestOnOutline(poly: readonly XZ[], q: XZ): XZ {
  let best = poly[0];
  let bd = Infinity;
  for (let i = 0; i < poly.length; i++) {
    const a = poly[i];
    const c = poly[(i + 1) % poly.length];
    for (let k = 0; k <= OUTLINE_SAMPLES; k++) {
      const f = k / OUTLINE_SAMPLES;
      const p = { x: a.x + (c.x - a.x) * f, z: a.z + (c.z - a.z) * f };
      const d = Math.hypot(p.x - q.x, p.z - q.z);
      if (d < bd) {
        bd = d;
        best = p;
      }
    }
  }
  return best;
}

/** 0 when a corner of either footprint lies inside the other, else the least corner-to-edge distance. */
export function gap(a: readonly XZ[], b: readonly XZ[]): number {
  if (a.some((q) => inside(b, q)) || b.some((q) => inside(a, q))) return 0;
  let best = Infinity;
  for (const [from, to] of [
    [a, b],
    [b, a],
  ] as const) {
    for (const q of from) {
      for (let i = 0; i < to.length; i++)
        best = Math.min(best, toSegment(q, to[i], to[(i + 1) % to.length]));
    }
  }
  return best;
}

export interface EavePoint extends XZ {
  y: number;
  /** The outward direction across the eave, on the lot. */
  out: XZ;
}

/** The point at `t` along an eave of a thing placed at `p`. */
export function eavePoint(p: Pose, e: Eave, t: number, s: number): EavePoint {
  const at = e.axis === 'x' ? toLot(p, s, t, e.off) : toLot(p, s, e.off, t);
  const out = e.axis === 'x' ? turnDir(p, 0, e.side) : turnDir(p, e.side, 0);
  return { ...at, y: e.y * s, out };
}

/** The position along an eave nearest a lot point, kept `margin` (m) inside its ends. */
export function clampOnEave(
  p: Pose,
  e: Eave,
  x: number,
  z: number,
  s: number,
  margin = EAVE_MARGIN,
): number {
  const m = toModel(p, s, x, z);
  const along = e.axis === 'x' ? m.u : m.v;
  const lo = e.a0 + margin / s;
  const hi = e.a1 - margin / s;
  if (lo > hi) return (e.a0 + e.a1) / 2;
  return Math.max(lo, Math.min(hi, along));
}

export interface RoofPoint {
  /** Height of the roof surface on the lot (above the thing's base). */
  y: number;
  /** Degrees. */
  tilt: number;
  /** From the ridge toward the eave, on the lot. */
  down: XZ;
  /** Model coordinates along and across the ridge. */
  a: number;
  c: number;
  side: Side;
  e: Eave | undefined;
  r: Ridge;
}

/** The roof's model height at `c` across its ridge (from the profile, else from ridge to eave). */
export function roofHeightAt(r: Ridge, e: Eave | undefined, c: number): number {
  if (r.prof.length === PROFILE_BINS && r.hi > r.lo) {
    const f = ((c - r.lo) / (r.hi - r.lo)) * PROFILE_BINS - 0.5;
    const i = Math.max(0, Math.min(PROFILE_BINS - 1, Math.floor(f)));
    const j = Math.min(PROFILE_BINS - 1, i + 1);
    const w = Math.max(0, Math.min(1, f - i));
    return r.prof[i] * (1 - w) + r.prof[j] * w;
  }
  if (!e || e.off === r.c) return r.y;
  const k = Math.max(0, Math.min(1, (c - r.c) / (e.off - r.c)));
  return r.y + (e.y - r.y) * k;
}

/** Least-squares line through points (xs, ys): slope and height at x = 0. */
export function lineFit(
  xs: readonly number[],
  ys: readonly number[],
): { slope: number; at0: number } {
  const n = xs.length;
  let sx = 0;
  let sy = 0;
  let sxx = 0;
  let sxy = 0;
  for (let i = 0; i < n; i++) {
    sx += xs[i];
    sy += ys[i];
    sxx += xs[i] * xs[i];
    sxy += xs[i] * ys[i];
  }
  const d = n * sxx - sx * sx;
  const slope = d === 0 ? 0 : (n * sxy - sx * sy) / d;
  return { slope, at0: n === 0 ? 0 : (sy - slope * sx) / n };
}

/** The roof's tilt in degrees at `c` across: a line through its heights 0.55 m either side. */
export function roofTilt(r: Ridge, e: Eave | undefined, c: number, s: number): number {
  const xs: number[] = [];
  const ys: number[] = [];
  const count = Math.round((2 * TILT_HALF) / TILT_STEP);
  for (let i = 0; i <= count; i++) {
    const m = -TILT_HALF + i * TILT_STEP;
    xs.push(m);
    ys.push(roofHeightAt(r, e, c + m / s) * s);
  }
  return Math.abs(Math.atan(lineFit(xs, ys).slope)) / DEG;
}

/** The roof surface under a lot point of a placed roof, or null off its ridge's extent. */
export function roofPoint(
  p: Pose,
  shape: ItemShape,
  x: number,
  z: number,
  s: number,
): RoofPoint | null {
  const r = shape.ridge;
  if (!r) return null;
  const m = toModel(p, s, x, z);
  const a = r.axis === 'x' ? m.u : m.v;
  const c = r.axis === 'x' ? m.v : m.u;
  if (a < r.a0 || a > r.a1 || c < r.lo || c > r.hi) return null;
  const side: Side = c < r.c ? -1 : 1;
  const e = shape.eaves.find((v) => v.axis === r.axis && v.side === side) ?? shape.eaves[0];
  const toward = e ? Math.sign(e.off - r.c) || side : side;
  const down = r.axis === 'x' ? turnDir(p, 0, toward) : turnDir(p, toward, 0);
  return { y: roofHeightAt(r, e, c) * s, tilt: roofTilt(r, e, c, s), down, a, c, side, e, r };
}
