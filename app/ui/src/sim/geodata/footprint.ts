// A building footprint as the neighbourhood draws it and the measured roofs read it: the outline
// cleaned, its main direction, the frame turned to that direction, and the rectangles that cover it.
import { insidePolygon } from '../../lib/polygon';
import { segmentsCross } from '../draw/geom';
import { signedArea, type XZ } from './map-features';

/** Points closer than this are one point (m). */
const DUPLICATE_M = 0.05;
/** A corner whose edges run this straight (cosine) is dropped. */
const STRAIGHT_COS = 0.985;
const STRAIGHT_PASSES = 4;
const DIRECTION_BINS = 90;
/** The raster's cell: the footprint's longer side over this many cells, within the bounds (m). */
const CELLS_ACROSS = 30;
const CELL_MIN_M = 0.3;
const CELL_MAX_M = 0.8;
const MAX_RECTS = 6;
/** Rectangles stop once fewer cells than this, or this share of them, are left uncovered. */
const LEFT_CELLS = 4;
const LEFT_SHARE = 0.06;

/** The mean of a ring's points. */
export const ringCentre = (ring: readonly (readonly [number, number])[]): XZ => [
  ring.reduce((s, p) => s + p[0], 0) / ring.length,
  ring.reduce((s, p) => s + p[1], 0) / ring.length,
];

/** The convex hull of points, counter-clockwise (monotone chain). */
export function hull(points: readonly XZ[]): XZ[] {
  const pts = [...points].sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  if (pts.length < 3) return pts;
  const cross = (o: XZ, a: XZ, b: XZ) =>
    (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
  const half = (list: XZ[]): XZ[] => {
    const out: XZ[] = [];
    for (const p of list) {
      while (out.length >= 2 && cross(out[out.length - 2], out[out.length - 1], p) <= 0) out.pop();
      out.push(p);
    }
    out.pop();
    return out;
  };
  return [...half(pts), ...half([...pts].reverse())];
}

/** Whether two edges of a ring that share no corner cross. */
function selfCrossing(ring: readonly XZ[]): boolean {
  const n = ring.length;
  for (let i = 0; i < n; i++)
    for (let j = i + 2; j < n; j++) {
      if (i === 0 && j === n - 1) continue;
      if (segmentsCross(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) return true;
    }
  return false;
}

/** One pass dropping corners whose two edges run nearly straight on; answers whether any went. */
function dropStraight(ring: XZ[]): boolean {
  for (let i = 0; i < ring.length && ring.length > 3; i++) {
    const a = ring[(i + ring.length - 1) % ring.length];
    const b = ring[i];
    const c = ring[(i + 1) % ring.length];
    const [ux, uz, vx, vz] = [b[0] - a[0], b[1] - a[1], c[0] - b[0], c[1] - b[1]];
    const cos = (ux * vx + uz * vz) / (Math.hypot(ux, uz) * Math.hypot(vx, vz) || 1);
    if (cos >= STRAIGHT_COS) {
      ring.splice(i, 1);
      return true;
    }
  }
  return false;
}

/**
 * The cleaned footprint: near-duplicate points dropped, up to four passes dropping nearly straight
 * corners, a self-crossing outline replaced by its convex hull, turned counter-clockwise.
 */
export function cleanFootprint(ring: readonly XZ[]): XZ[] {
  const out: XZ[] = [];
  for (const p of ring) {
    const last = out[out.length - 1];
    if (!last || Math.hypot(p[0] - last[0], p[1] - last[1]) >= DUPLICATE_M) out.push([p[0], p[1]]);
  }
  while (
    out.length > 1 &&
    Math.hypot(out[0][0] - out[out.length - 1][0], out[0][1] - out[out.length - 1][1]) < DUPLICATE_M
  )
    out.pop();
  for (let pass = 0; pass < STRAIGHT_PASSES; pass++) if (!dropStraight(out)) break;
  const clean = selfCrossing(out) ? hull(out) : out;
  return signedArea(clean) < 0 ? clean.reverse() : clean;
}

/**
 * The main direction of a footprint: the best of 90 one-degree bins of edge length (neighbour bins
 * at half weight), as the length-weighted mean angle of the edges in that bin.
 */
export function mainDirection(ring: readonly XZ[]): number {
  const bins = new Array<number>(DIRECTION_BINS).fill(0);
  const edges = ring.map((a, i) => {
    const b = ring[(i + 1) % ring.length];
    const deg = ((((Math.atan2(b[1] - a[1], b[0] - a[0]) * 180) / Math.PI) % 90) + 90) % 90;
    const len = Math.hypot(b[0] - a[0], b[1] - a[1]);
    bins[Math.floor(deg) % 90] += len;
    return { deg, len };
  });
  let best = 0;
  let bestW = -1;
  for (let k = 0; k < 90; k++) {
    const w = bins[k] + 0.5 * (bins[(k + 89) % 90] + bins[(k + 1) % 90]);
    if (w > bestW) [best, bestW] = [k, w];
  }
  const inBin = edges.filter((e) => Math.floor(e.deg) % 90 === best);
  const sum = inBin.reduce((s, e) => s + e.len, 0);
  const mean = sum > 0 ? inBin.reduce((s, e) => s + e.deg * e.len, 0) / sum : best;
  return (mean * Math.PI) / 180;
}

/** World x, z to the frame turned by th (u along the main direction) and back. */
export function frameOf(th: number) {
  const [c, s] = [Math.cos(th), Math.sin(th)];
  return {
    toFrame: (x: number, z: number): XZ => [x * c + z * s, -x * s + z * c],
    toWorld: (u: number, v: number): XZ => [u * c - v * s, u * s + v * c],
  };
}

/** The rectangle round a footprint in its main direction: centre, axis angle and half sizes. */
export function fitRect(ring: readonly XZ[]) {
  const a = mainDirection(ring);
  const f = frameOf(a);
  const uv = ring.map((p) => f.toFrame(p[0], p[1]));
  const us = uv.map((p) => p[0]);
  const vs = uv.map((p) => p[1]);
  const [u0, u1, v0, v1] = [Math.min(...us), Math.max(...us), Math.min(...vs), Math.max(...vs)];
  const [x, z] = f.toWorld((u0 + u1) / 2, (v0 + v1) / 2);
  return { x, z, angle: a, hu: (u1 - u0) / 2, hv: (v1 - v0) / 2 };
}

/** A rectangle in a footprint's frame: centre (cu, cv) and sides L along u, W along v. */
export interface FrameRect {
  cu: number;
  cv: number;
  L: number;
  W: number;
}

/** Whether (u, v) lies in the rectangle, grown by m. */
export const inFrameRect = (r: FrameRect, u: number, v: number, m = 0): boolean =>
  Math.abs(u - r.cu) <= r.L / 2 + m && Math.abs(v - r.cv) <= r.W / 2 + m;

/** The largest all-free rectangle of a grid (histogram method): columns j0..j1, rows i0..i1. */
function largestFree(free: Uint8Array, nu: number, nv: number) {
  const heights = new Int32Array(nu);
  let best = { area: 0, j0: 0, j1: -1, i0: 0, i1: -1 };
  for (let i = 0; i < nv; i++) {
    for (let j = 0; j < nu; j++) heights[j] = free[i * nu + j] ? heights[j] + 1 : 0;
    const stack: number[] = [];
    for (let j = 0; j <= nu; j++) {
      const h = j < nu ? heights[j] : 0;
      while (stack.length > 0 && heights[stack[stack.length - 1]] >= h) {
        const top = stack.pop()!;
        const left = stack.length > 0 ? stack[stack.length - 1] + 1 : 0;
        const area = heights[top] * (j - left);
        if (area > best.area) best = { area, j0: left, j1: j - 1, i0: i - heights[top] + 1, i1: i };
      }
      stack.push(j);
    }
  }
  return best;
}

/** Grows a cell rectangle one row or column at a time while every cell it takes is inside. */
function growInside(
  r: { j0: number; j1: number; i0: number; i1: number },
  inside: Uint8Array,
  nu: number,
  nv: number,
): void {
  const allIn = (j0: number, j1: number, i0: number, i1: number): boolean => {
    if (j0 < 0 || i0 < 0 || j1 >= nu || i1 >= nv) return false;
    for (let i = i0; i <= i1; i++)
      for (let j = j0; j <= j1; j++) if (!inside[i * nu + j]) return false;
    return true;
  };
  for (let grew = true; grew;) {
    grew = false;
    if (allIn(r.j0 - 1, r.j0 - 1, r.i0, r.i1)) [r.j0, grew] = [r.j0 - 1, true];
    if (allIn(r.j1 + 1, r.j1 + 1, r.i0, r.i1)) [r.j1, grew] = [r.j1 + 1, true];
    if (allIn(r.j0, r.j1, r.i0 - 1, r.i0 - 1)) [r.i0, grew] = [r.i0 - 1, true];
    if (allIn(r.j0, r.j1, r.i1 + 1, r.i1 + 1)) [r.i1, grew] = [r.i1 + 1, true];
  }
}

/**
 * The rectangles covering a footprint in the frame turned by th, largest first: the outline is
 * rasterised (cells 0.3 to 0.8 m), then up to six times the largest rectangle of cells not yet
 * covered is taken and grown while it stays inside, until few cells are left.
 */
export function footprintRects(ring: readonly XZ[], th: number): FrameRect[] {
  const f = frameOf(th);
  const uv = ring.map((p) => f.toFrame(p[0], p[1]));
  const us = uv.map((p) => p[0]);
  const vs = uv.map((p) => p[1]);
  const [u0, v0] = [Math.min(...us), Math.min(...vs)];
  const [du, dv] = [Math.max(...us) - u0, Math.max(...vs) - v0];
  const cell = Math.min(CELL_MAX_M, Math.max(CELL_MIN_M, Math.max(du, dv) / CELLS_ACROSS));
  const nu = Math.max(1, Math.round(du / cell));
  const nv = Math.max(1, Math.round(dv / cell));
  const [cu, cv] = [du / nu, dv / nv];
  const inside = new Uint8Array(nu * nv);
  for (let i = 0; i < nv; i++)
    for (let j = 0; j < nu; j++)
      inside[i * nu + j] = insidePolygon(uv, u0 + (j + 0.5) * cu, v0 + (i + 0.5) * cv) ? 1 : 0;
  const free = inside.slice();
  const total = free.reduce((s, c) => s + c, 0);
  const out: FrameRect[] = [];
  for (let left = total; out.length < MAX_RECTS;) {
    if (left < LEFT_CELLS || left < LEFT_SHARE * total) break;
    const r = largestFree(free, nu, nv);
    if (r.area === 0) break;
    growInside(r, inside, nu, nv);
    for (let i = r.i0; i <= r.i1; i++)
      for (let j = r.j0; j <= r.j1; j++)
        if (free[i * nu + j]) [free[i * nu + j], left] = [0, left - 1];
    out.push({
      cu: u0 + ((r.j0 + r.j1 + 1) / 2) * cu,
      cv: v0 + ((r.i0 + r.i1 + 1) / 2) * cv,
      L: (r.j1 - r.j0 + 1) * cu,
      W: (r.i1 - r.i0 + 1) * cv,
    });
  }
  return out;
}
