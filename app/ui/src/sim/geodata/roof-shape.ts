// A roof measured from the lidar: the footprint's main direction, its eave, and per rectangle of the
// footprint a profile of straight segments across it (heights above the ground), optionally
// hipped at the ends. Heights anywhere on the roof, its top and the height it shades from.
import type { FrameRect } from './footprint';

/** A stretch of the profile: from t0 to t1 (m along it), heights h0 to h1 at its ends. */
export interface RoofSeg {
  t0: number;
  t1: number;
  h0: number;
  h1: number;
  porch?: true;
}

export interface RoofPart extends FrameRect {
  /** The frame axis the profile runs along. */
  along: 'u' | 'v';
  segs: RoofSeg[];
  /** Hipped ends: slope and eave height. */
  hip?: { p: number; e: number };
  /** The profile came from a neighbouring part. */
  inh?: true;
}

export interface RoofShape {
  /** The main direction (radians). */
  th: number;
  eave: number;
  parts: RoofPart[];
  /** Points the fit used. */
  n: number;
}

/** A part's profile coordinate t (from its low edge along the profile) and across s, and back. */
export function partAxes(part: FrameRect & { along: 'u' | 'v' }) {
  const u0 = part.cu - part.L / 2;
  const v0 = part.cv - part.W / 2;
  const alongU = part.along === 'u';
  return {
    len: alongU ? part.L : part.W,
    wide: alongU ? part.W : part.L,
    t: (u: number, v: number): number => (alongU ? u - u0 : v - v0),
    s: (u: number, v: number): number => (alongU ? v - v0 : u - u0),
    uv: (t: number, s: number): [number, number] => (alongU ? [u0 + t, v0 + s] : [u0 + s, v0 + t]),
  };
}

/** The part's segment at t (the end ones carried on past the ends). */
export const segAt = (segs: readonly RoofSeg[], t: number): RoofSeg =>
  segs.find((g) => t <= g.t1) ?? segs[segs.length - 1];

/** The profile's height at t: the segment holding it (the end ones carried on past the ends). */
export function profileAt(segs: readonly RoofSeg[], t: number): number {
  const g = segAt(segs, t);
  const span = g.t1 - g.t0;
  return span > 0 ? g.h0 + ((g.h1 - g.h0) * (t - g.t0)) / span : Math.max(g.h0, g.h1);
}

/** The hip's height at s across a part `wide` across: rising from its eave at both sides. */
export const hipAt = (hip: { p: number; e: number }, s: number, wide: number): number =>
  hip.e + hip.p * Math.min(s, wide - s);

/** A part's height at (t, s): the profile, under the hip when it has one. */
export function partHeightAt(part: RoofPart, t: number, s: number): number {
  const h = profileAt(part.segs, t);
  return part.hip ? Math.min(h, hipAt(part.hip, s, partAxes(part).wide)) : h;
}

/** How far (m) outside a part a point may lie and still read its height. */
const ON_PART_M = 0.05;

/**
 * The roof at (u, v) of its frame: the highest part there (else the nearest, read at its edge),
 * its height above the ground and the segment under the point.
 */
export function roofSectionAt(
  shape: RoofShape,
  u: number,
  v: number,
): { h: number; part: RoofPart; seg: RoofSeg } {
  let best: { h: number; part: RoofPart; seg: RoofSeg } | null = null;
  let nearest = shape.parts[0];
  let gap = Infinity;
  for (const part of shape.parts) {
    const d = Math.max(Math.abs(u - part.cu) - part.L / 2, Math.abs(v - part.cv) - part.W / 2);
    if (d > ON_PART_M) {
      if (d < gap) [gap, nearest] = [d, part];
      continue;
    }
    const ax = partAxes(part);
    const t = ax.t(u, v);
    const h = partHeightAt(part, t, ax.s(u, v));
    if (!best || h > best.h) best = { h, part, seg: segAt(part.segs, t) };
  }
  if (best) return best;
  const ax = partAxes(nearest);
  const t = Math.min(ax.len, Math.max(0, ax.t(u, v)));
  const s = Math.min(ax.wide, Math.max(0, ax.s(u, v)));
  return { h: partHeightAt(nearest, t, s), part: nearest, seg: segAt(nearest.segs, t) };
}

/** The roof's height above the ground at (u, v) of its frame. */
export const roofHeightAt = (shape: RoofShape, u: number, v: number): number =>
  roofSectionAt(shape, u, v).h;

/** The highest segment's height. */
export const roofTop = (shape: RoofShape): number =>
  Math.max(shape.eave, ...shape.parts.flatMap((p) => p.segs.map((g) => Math.max(g.h0, g.h1))));

/** The height the roof casts shade from: the mean of its highest segment and its eave. */
export const shadeHeight = (shape: RoofShape): number => (roofTop(shape) + shape.eave) / 2;

/** Whether a stored value has a roof shape's form. */
export function isRoofShape(v: unknown): v is RoofShape {
  const r = v as Partial<RoofShape> | null;
  return (
    !!r &&
    typeof r.th === 'number' &&
    typeof r.eave === 'number' &&
    Array.isArray(r.parts) &&
    r.parts.length > 0 &&
    r.parts.every((p) => Array.isArray(p?.segs) && p.segs.length > 0)
  );
}
