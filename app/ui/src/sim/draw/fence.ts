// Fences drawn post by post: where the next post snaps (straight on or square, whole feet, lined
// up with the first post), how an outline closes square, whether its runs cross, and where the
// 12 ft gates go.
import { segmentsCross } from './geom';
import { FT_TO_M } from '../units';
import type { Pt } from './types';

export const GATE_FT = 12;
/** A gate keeps this far inside both ends of its run. */
export const GATE_END_M = 0.3;
/** A run takes a gate when it is this long: the gate and its two end margins. */
export const GATE_RUN_M = GATE_FT * FT_TO_M + 2 * GATE_END_M;
/** A post dropped this close to the last one is ignored. */
export const POST_MIN_M = 0.25;
/** The first post's spot along a run counts when it is this far ahead, and lines up within this. */
const LINE_UP_AHEAD_M = 0.3;
const LINE_UP_WITHIN_M = 0.6;
/** Once three posts stand, the pointer this near the first post, or a snap this near, closes. */
const CLOSE_POINTER_M = 0.9;
const CLOSE_SNAP_M = 0.3;
/** The way back counts as along or across the last run within this. */
const SQUARE_WITHIN_M = 0.05;
/** A post turns the outline when the cosine of its turn is below this (about 15°). */
const TURN_COS = 0.966;

export interface Bounds {
  minX: number;
  maxX: number;
  minZ: number;
  maxZ: number;
}

export interface Snap {
  pt: Pt;
  /** The run's direction (unit), absent for the first post. */
  dir?: Pt;
  lenFt?: number;
  /** Held at an angle with Alt. */
  free?: boolean;
  /** The run ends level with the first post. */
  linesUp?: boolean;
  /** Dropping here closes the fence. */
  closes?: boolean;
}

const clamp = (v: number, lo: number, hi: number): number => Math.max(lo, Math.min(hi, v));
const toFtGrid = (v: number): number => Math.round(v / FT_TO_M) * FT_TO_M;

/** The longest run from p along the unit direction d that stays inside the bounds. */
function roomAlong(p: Pt, d: Pt, b: Bounds): number {
  let t = Infinity;
  if (d[0] > 1e-9) t = Math.min(t, (b.maxX - p[0]) / d[0]);
  if (d[0] < -1e-9) t = Math.min(t, (b.minX - p[0]) / d[0]);
  if (d[1] > 1e-9) t = Math.min(t, (b.maxZ - p[1]) / d[1]);
  if (d[1] < -1e-9) t = Math.min(t, (b.minZ - p[1]) / d[1]);
  return Math.max(0, t);
}

/** The directions a run may take from the last post. */
function directions(posts: readonly Pt[]): Pt[] {
  if (posts.length < 2) {
    return [
      [1, 0],
      [-1, 0],
      [0, 1],
      [0, -1],
    ];
  }
  const a = posts[posts.length - 2];
  const b = posts[posts.length - 1];
  const l = Math.hypot(b[0] - a[0], b[1] - a[1]) || 1;
  const d: Pt = [(b[0] - a[0]) / l, (b[1] - a[1]) / l];
  return [d, [-d[1], d[0]], [d[1], -d[0]]];
}

/** Where a post dropped at the pointer goes. */
export function snapPost(posts: readonly Pt[], pointer: Pt, b: Bounds, alt: boolean): Snap {
  if (posts.length === 0) {
    return {
      pt: [
        clamp(toFtGrid(pointer[0]), b.minX, b.maxX),
        clamp(toFtGrid(pointer[1]), b.minZ, b.maxZ),
      ],
    };
  }
  const last = posts[posts.length - 1];
  const first = posts[0];
  const to: Pt = [pointer[0] - last[0], pointer[1] - last[1]];
  const dist = Math.hypot(to[0], to[1]);
  let dir: Pt;
  if (alt && dist > 1e-9) dir = [to[0] / dist, to[1] / dist];
  else {
    dir = directions(posts).reduce((best, d) =>
      d[0] * to[0] + d[1] * to[1] > best[0] * to[0] + best[1] * to[1] ? d : best,
    );
  }
  const along = alt ? dist : dir[0] * to[0] + dir[1] * to[1];
  const room = roomAlong(last, dir, b);
  let len = Math.min(Math.max(1, Math.round(along / FT_TO_M)) * FT_TO_M, room);
  let linesUp = false;
  if (posts.length >= 2) {
    const ahead = (first[0] - last[0]) * dir[0] + (first[1] - last[1]) * dir[1];
    if (ahead > LINE_UP_AHEAD_M && Math.abs(ahead - len) <= LINE_UP_WITHIN_M && ahead <= room) {
      len = ahead;
      linesUp = true;
    }
  }
  const pt: Pt = [last[0] + dir[0] * len, last[1] + dir[1] * len];
  const snap: Snap = { pt, dir, lenFt: Math.round(len / FT_TO_M), free: alt, linesUp };
  if (posts.length >= 3) {
    const near =
      Math.hypot(pointer[0] - first[0], pointer[1] - first[1]) <= CLOSE_POINTER_M ||
      Math.hypot(pt[0] - first[0], pt[1] - first[1]) <= CLOSE_SNAP_M;
    if (near) return { pt: [first[0], first[1]], closes: true };
  }
  return snap;
}

/** The posts of a closed fence: with a square corner added where the way back is not square. */
export function squareUp(posts: readonly Pt[], alt: boolean): Pt[] {
  const out = posts.map((p): Pt => [p[0], p[1]]);
  if (alt || out.length < 3) return out;
  const a = out[out.length - 2];
  const last = out[out.length - 1];
  const first = out[0];
  const l = Math.hypot(last[0] - a[0], last[1] - a[1]);
  if (l < 1e-9) return out;
  const d: Pt = [(last[0] - a[0]) / l, (last[1] - a[1]) / l];
  const v: Pt = [first[0] - last[0], first[1] - last[1]];
  const along = v[0] * d[0] + v[1] * d[1];
  const across = v[0] * -d[1] + v[1] * d[0];
  if (Math.abs(across) <= SQUARE_WITHIN_M || Math.abs(along) <= SQUARE_WITHIN_M) return out;
  // Turn square off the last run, then run parallel to it back to the first post.
  out.push([last[0] - d[1] * across, last[1] + d[0] * across]);
  return out;
}

/** The runs of an outline: closed from three posts on. */
export function runsOf(pts: readonly Pt[]): [Pt, Pt][] {
  const runs: [Pt, Pt][] = [];
  for (let i = 1; i < pts.length; i++) runs.push([pts[i - 1], pts[i]]);
  if (pts.length >= 3) runs.push([pts[pts.length - 1], pts[0]]);
  return runs;
}

/** True when two runs of the closed outline cross. */
export function runsCross(pts: readonly Pt[]): boolean {
  const runs = runsOf(pts);
  for (let i = 0; i < runs.length; i++)
    for (let j = i + 2; j < runs.length; j++) {
      if (i === 0 && j === runs.length - 1) continue;
      if (segmentsCross(runs[i][0], runs[i][1], runs[j][0], runs[j][1])) return true;
    }
  return false;
}

/** The posts where the outline turns by more than about 15°; with fewer than three, every post. */
export function cornerCount(pts: readonly Pt[]): number {
  const n = pts.length;
  if (n < 3) return n;
  let corners = 0;
  for (let i = 0; i < n; i++) {
    const p = pts[(i + n - 1) % n];
    const c = pts[i];
    const q = pts[(i + 1) % n];
    const l1 = Math.hypot(c[0] - p[0], c[1] - p[1]);
    const l2 = Math.hypot(q[0] - c[0], q[1] - c[1]);
    if (l1 < 1e-9 || l2 < 1e-9) continue;
    const cos = ((c[0] - p[0]) * (q[0] - c[0]) + (c[1] - p[1]) * (q[1] - c[1])) / (l1 * l2);
    if (cos < TURN_COS) corners++;
  }
  return corners;
}

export interface Gate {
  run: number;
  /** The gate's two posts. */
  a: Pt;
  b: Pt;
}

/**
 * The gates that fit: the first on a long enough run at the point nearest the door (kept inside
 * both ends), each further one in the middle of the longest such run not yet used.
 */
export function placeGates(pts: readonly Pt[], wanted: number, door: Pt | null): Gate[] {
  const runs = runsOf(pts).map(([a, b], i) => ({
    i,
    a,
    b,
    len: Math.hypot(b[0] - a[0], b[1] - a[1]),
  }));
  const fit = runs.filter((r) => r.len >= GATE_RUN_M - 1e-9);
  if (wanted <= 0 || fit.length === 0) return [];
  const half = (GATE_FT * FT_TO_M) / 2;
  const gateAt = (r: (typeof fit)[number], t: number): Gate => {
    const dx = (r.b[0] - r.a[0]) / r.len;
    const dz = (r.b[1] - r.a[1]) / r.len;
    return {
      run: r.i,
      a: [r.a[0] + dx * (t - half), r.a[1] + dz * (t - half)],
      b: [r.a[0] + dx * (t + half), r.a[1] + dz * (t + half)],
    };
  };
  const zs = pts.map((p) => p[1]);
  const target: Pt = door ?? [
    pts.reduce((s, p) => s + p[0], 0) / pts.length,
    Math.max(...zs) + 1e4,
  ];
  let best: { r: (typeof fit)[number]; t: number; d: number } | null = null;
  for (const r of fit) {
    const dx = (r.b[0] - r.a[0]) / r.len;
    const dz = (r.b[1] - r.a[1]) / r.len;
    const lo = GATE_END_M + half;
    const t = clamp((target[0] - r.a[0]) * dx + (target[1] - r.a[1]) * dz, lo, r.len - lo);
    const d = Math.hypot(r.a[0] + dx * t - target[0], r.a[1] + dz * t - target[1]);
    if (!best || d < best.d) best = { r, t, d };
  }
  const gates = [gateAt(best!.r, best!.t)];
  const rest = fit.filter((r) => r !== best!.r).sort((x, y) => y.len - x.len);
  for (const r of rest.slice(0, wanted - 1)) gates.push(gateAt(r, r.len / 2));
  return gates;
}
