// Ground routes of hoses, cords and buried lines: around the footprints of the things on the lot
// on a 0.4 m grid (a shortest path over eight neighbours, no cutting of blocked corners),
// straightened by line of sight; a straight run when the way is clear, the grid too big or no
// way exists.
import type { XZ } from './geometry';
import { jumpSearch, type GridSearch } from './grid-search';

export const CELL_M = 0.4;
/** Runs keep this clear of footprints. */
export const CLEAR_M = 0.3;
/** The search area is the ends' box grown by this, inside the lot. */
const SEARCH_MARGIN_M = 8;
/** Footprints farther than this from the ends' box are left out. */
export const NEAR_M = 12;
export const MAX_CELLS = 90_000;
/** An end inside a footprint first leaves it by its nearest edge, this far out. */
const LEAVE_M = 0.42;
const WAVE_STEP_M = 0.6;
const WAVE_AMP = 0.22;
const WAVE_AMP_BURIED = 0.05;

function segDist(p: XZ, a: XZ, b: XZ): number {
  const dx = b.x - a.x;
  const dz = b.z - a.z;
  const l2 = dx * dx + dz * dz;
  const t = l2 > 0 ? Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.z - a.z) * dz) / l2)) : 0;
  return Math.hypot(p.x - a.x - t * dx, p.z - a.z - t * dz);
}

function crosses(a: XZ, b: XZ, c: XZ, d: XZ): boolean {
  const o = (p: XZ, q: XZ, r: XZ) =>
    Math.sign((q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x));
  return o(a, b, c) * o(a, b, d) < 0 && o(c, d, a) * o(c, d, b) < 0;
}

export function insidePoly(poly: readonly XZ[], q: XZ): boolean {
  let inside = false;
  for (let i = 0, j = poly.length - 1; i < poly.length; j = i++) {
    const a = poly[i];
    const b = poly[j];
    if (a.z > q.z !== b.z > q.z && q.x < ((b.x - a.x) * (q.z - a.z)) / (b.z - a.z) + a.x)
      inside = !inside;
  }
  return inside;
}

/** The least distance from a point to a polygon (0 inside). */
export function polyDist(poly: readonly XZ[], q: XZ): number {
  if (insidePoly(poly, q)) return 0;
  let d = Infinity;
  for (let i = 0; i < poly.length; i++)
    d = Math.min(d, segDist(q, poly[i], poly[(i + 1) % poly.length]));
  return d;
}

/** The least distance from a segment to a polygon (0 when they touch). */
export function segPolyDist(a: XZ, b: XZ, poly: readonly XZ[]): number {
  if (insidePoly(poly, a) || insidePoly(poly, b)) return 0;
  let d = Infinity;
  for (let i = 0; i < poly.length; i++) {
    const c = poly[i];
    const e = poly[(i + 1) % poly.length];
    if (crosses(a, b, c, e)) return 0;
    d = Math.min(d, segDist(c, a, b), segDist(e, a, b), segDist(a, c, e), segDist(b, c, e));
  }
  return d;
}

/** A footprint with its box. */
interface Fp {
  pts: readonly XZ[];
  x0: number;
  x1: number;
  z0: number;
  z1: number;
}

function fpOf(pts: readonly XZ[]): Fp {
  let [x0, x1, z0, z1] = [Infinity, -Infinity, Infinity, -Infinity];
  for (const q of pts) {
    x0 = Math.min(x0, q.x);
    x1 = Math.max(x1, q.x);
    z0 = Math.min(z0, q.z);
    z1 = Math.max(z1, q.z);
  }
  return { pts, x0, x1, z0, z1 };
}

/** Whether a segment keeps CLEAR_M from every footprint (one whose box is that far off is). */
function clearOf(a: XZ, b: XZ, fps: readonly Fp[]): boolean {
  const x0 = Math.min(a.x, b.x) - CLEAR_M;
  const x1 = Math.max(a.x, b.x) + CLEAR_M;
  const z0 = Math.min(a.z, b.z) - CLEAR_M;
  const z1 = Math.max(a.z, b.z) + CLEAR_M;
  for (const f of fps) {
    if (f.x0 >= x1 || f.x1 <= x0 || f.z0 >= z1 || f.z1 <= z0) continue;
    if (segPolyDist(a, b, f.pts) < CLEAR_M) return false;
  }
  return true;
}

/** A point inside a footprint moved out by its nearest edge. */
function leave(q: XZ, fps: readonly Fp[]): XZ {
  const poly = fps.find((f) => insidePoly(f.pts, q))?.pts;
  if (!poly) return q;
  let best = { d: Infinity, x: q.x, z: q.z, nx: 0, nz: 0 };
  for (let i = 0; i < poly.length; i++) {
    const a = poly[i];
    const b = poly[(i + 1) % poly.length];
    const dx = b.x - a.x;
    const dz = b.z - a.z;
    const l2 = dx * dx + dz * dz || 1;
    const t = Math.max(0, Math.min(1, ((q.x - a.x) * dx + (q.z - a.z) * dz) / l2));
    const px = a.x + t * dx;
    const pz = a.z + t * dz;
    const d = Math.hypot(q.x - px, q.z - pz);
    if (d < best.d) best = { d, x: px, z: pz, nx: px - q.x, nz: pz - q.z };
  }
  const n = Math.hypot(best.nx, best.nz) || 1;
  return { x: best.x + (best.nx / n) * LEAVE_M, z: best.z + (best.nz / n) * LEAVE_M };
}

export interface RouteResult {
  points: XZ[];
  /** How the route was made. */
  via: 'straight' | 'grid' | 'too-big' | 'no-path';
}

/**
 * A ground route from a to b around the footprints, inside a lot of half side `half`; the grid is
 * searched by `search` (a jump-point search unless another is given).
 */
export function groundRoute(
  a0: XZ,
  b0: XZ,
  footprints: readonly XZ[][],
  half: number,
  search: GridSearch = jumpSearch,
): RouteResult {
  const x0 = Math.min(a0.x, b0.x);
  const x1 = Math.max(a0.x, b0.x);
  const z0 = Math.min(a0.z, b0.z);
  const z1 = Math.max(a0.z, b0.z);
  // a footprint counts when its box comes within NEAR_M of the ends' box
  const near = footprints
    .map(fpOf)
    .filter(
      (f) => f.x1 > x0 - NEAR_M && f.x0 < x1 + NEAR_M && f.z1 > z0 - NEAR_M && f.z0 < z1 + NEAR_M,
    );
  const a = leave(a0, near);
  const b = leave(b0, near);
  const ends = (pts: XZ[]): XZ[] => [...(a !== a0 ? [a0] : []), ...pts, ...(b !== b0 ? [b0] : [])];
  if (clearOf(a, b, near)) return { points: ends([a, b]), via: 'straight' };
  const gx0 = Math.max(-half, x0 - SEARCH_MARGIN_M);
  const gx1 = Math.min(half, x1 + SEARCH_MARGIN_M);
  const gz0 = Math.max(-half, z0 - SEARCH_MARGIN_M);
  const gz1 = Math.min(half, z1 + SEARCH_MARGIN_M);
  const nx = Math.max(1, Math.ceil((gx1 - gx0) / CELL_M));
  const nz = Math.max(1, Math.ceil((gz1 - gz0) / CELL_M));
  if (nx * nz > MAX_CELLS) return { points: ends([a, b]), via: 'too-big' };
  const centre = (i: number, j: number): XZ => ({
    x: gx0 + (i + 0.5) * CELL_M,
    z: gz0 + (j + 0.5) * CELL_M,
  });
  const blocked = new Uint8Array(nx * nz);
  for (const f of near) {
    const px0 = Math.max(0, Math.floor((f.x0 - CLEAR_M - gx0) / CELL_M));
    const px1 = Math.min(nx - 1, Math.floor((f.x1 + CLEAR_M - gx0) / CELL_M));
    const pz0 = Math.max(0, Math.floor((f.z0 - CLEAR_M - gz0) / CELL_M));
    const pz1 = Math.min(nz - 1, Math.floor((f.z1 + CLEAR_M - gz0) / CELL_M));
    for (let i = px0; i <= px1; i++)
      for (let j = pz0; j <= pz1; j++)
        if (polyDist(f.pts, centre(i, j)) < CLEAR_M) blocked[j * nx + i] = 1;
  }
  const cellOf = (q: XZ): [number, number] => [
    Math.max(0, Math.min(nx - 1, Math.floor((q.x - gx0) / CELL_M))),
    Math.max(0, Math.min(nz - 1, Math.floor((q.z - gz0) / CELL_M))),
  ];
  const [ai, aj] = cellOf(a);
  const [bi, bj] = cellOf(b);
  for (const [ci, cj] of [
    [ai, aj],
    [bi, bj],
  ])
    for (let di = -1; di <= 1; di++)
      for (let dj = -1; dj <= 1; dj++) {
        const i = ci + di;
        const j = cj + dj;
        if (i >= 0 && j >= 0 && i < nx && j < nz) blocked[j * nx + i] = 0;
      }
  const path = search(nx, nz, blocked, ai + aj * nx, bi + bj * nx);
  if (!path) return { points: ends([a, b]), via: 'no-path' };
  const cells = path.map((k) => centre(k % nx, Math.floor(k / nx)));
  const pts = [a, ...cells.slice(1, -1), b];
  return { points: ends(shorten(pts, near)), via: 'grid' };
}

/** Jumps from each point to the farthest later point in clear sight. */
function shorten(pts: readonly XZ[], polys: readonly Fp[]): XZ[] {
  const out = [pts[0]];
  let i = 0;
  while (i < pts.length - 1) {
    let j = pts.length - 1;
    while (j > i + 1 && !clearOf(pts[i], pts[j], polys)) j--;
    out.push(pts[j]);
    i = j;
  }
  return out;
}

/** The seed of a join's wavy path: 7, then × 31 + each character code, kept to 32 bits. */
export function idHash(id: string): number {
  let h = 7;
  for (let i = 0; i < id.length; i++) h = (Math.imul(h, 31) + id.charCodeAt(i)) | 0;
  return h >>> 0;
}

/** A gently wavy path between two points, for runs drawn without the whole lot. */
export function wavyPath(a: XZ, b: XZ, id: string, buried: boolean): XZ[] {
  const len = Math.hypot(b.x - a.x, b.z - a.z);
  if (len === 0) return [a, b];
  const seed = idHash(id);
  const amp = (buried ? WAVE_AMP_BURIED : WAVE_AMP) * Math.min(1, len / 4);
  const sign = seed % 2 === 0 ? 1 : -1;
  const margin = Math.min(0.35, (0.25 / len) * 1.5);
  const count = Math.max(3, Math.round(len / WAVE_STEP_M));
  const nxs = -(b.z - a.z) / len;
  const nzs = (b.x - a.x) / len;
  const out: XZ[] = [a];
  for (let i = 0; i < count; i++) {
    const f = margin + ((1 - 2 * margin) * i) / (count - 1);
    const off = Math.sin(f * Math.PI * (1 + (seed % 3))) * amp * sign;
    out.push({ x: a.x + (b.x - a.x) * f + nxs * off, z: a.z + (b.z - a.z) * f + nzs * off });
  }
  out.push(b);
  return out;
}

/** A route cut into pieces of at most `step`, set on the ground plus `lift`; the points next to the ends raised a little. */
export function liftRoute(
  pts: readonly XZ[],
  step: number,
  ground: (x: number, z: number) => number,
  lift: number,
  ends?: { a: number; b: number },
): [number, number, number][] {
  const out: [number, number, number][] = [];
  for (let i = 0; i < pts.length - 1; i++) {
    const a = pts[i];
    const b = pts[i + 1];
    const n = Math.max(1, Math.ceil(Math.hypot(b.x - a.x, b.z - a.z) / step));
    for (let k = 0; k < n; k++) {
      const x = a.x + ((b.x - a.x) * k) / n;
      const z = a.z + ((b.z - a.z) * k) / n;
      out.push([x, ground(x, z) + lift, z]);
    }
  }
  const last = pts[pts.length - 1];
  out.push([last.x, ground(last.x, last.z) + lift, last.z]);
  if (ends) {
    out[0][1] = ends.a;
    out[out.length - 1][1] = ends.b;
  }
  if (out.length > 3) {
    out[1][1] = Math.min(out[1][1] + 0.04, Math.max(out[1][1], out[0][1]));
    const k = out.length - 2;
    out[k][1] = Math.min(out[k][1] + 0.04, Math.max(out[k][1], out[k + 1][1]));
  }
  return out;
}
