// Plane geometry of drawn lines on the lot: lengths, distances and crossings of [x, z] points.
import type { Line, Pt } from './types';

export function lineLength(line: readonly Pt[]): number {
  let s = 0;
  for (let i = 1; i < line.length; i++)
    s += Math.hypot(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1]);
  return s;
}

export const totalLength = (lines: readonly Line[]): number =>
  lines.reduce((s, l) => s + lineLength(l), 0);

/** The distance from point p to the segment a–b. */
export function segDist(px: number, pz: number, a: Pt, b: Pt): number {
  const dx = b[0] - a[0];
  const dz = b[1] - a[1];
  const l2 = dx * dx + dz * dz;
  const t = l2 > 0 ? Math.max(0, Math.min(1, ((px - a[0]) * dx + (pz - a[1]) * dz) / l2)) : 0;
  return Math.hypot(px - a[0] - t * dx, pz - a[1] - t * dz);
}

/** The distance from a point to a polyline. */
export function lineDist(px: number, pz: number, line: readonly Pt[]): number {
  if (line.length === 1) return Math.hypot(px - line[0][0], pz - line[0][1]);
  let d = Infinity;
  for (let i = 1; i < line.length; i++) d = Math.min(d, segDist(px, pz, line[i - 1], line[i]));
  return d;
}

/** True when the open segments a–b and c–d cross. */
export function segmentsCross(a: Pt, b: Pt, c: Pt, d: Pt): boolean {
  const o = (p: Pt, q: Pt, r: Pt): number =>
    Math.sign((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]));
  return o(a, b, c) * o(a, b, d) < 0 && o(c, d, a) * o(c, d, b) < 0;
}

/** A point inside a thing's turned rectangle (half sizes hw, hd, turn in degrees), grown by m. */
export function inRect(
  px: number,
  pz: number,
  t: { x: number; z: number; rot: number; hw: number; hd: number },
  m: number,
): boolean {
  const r = (t.rot * Math.PI) / 180;
  const dx = px - t.x;
  const dz = pz - t.z;
  const u = dx * Math.cos(r) - dz * Math.sin(r);
  const v = dx * Math.sin(r) + dz * Math.cos(r);
  return Math.abs(u) <= t.hw + m && Math.abs(v) <= t.hd + m;
}
