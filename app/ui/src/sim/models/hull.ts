// The convex hull of a point cloud, as outward-facing triangles. Incremental: start from an
// extreme tetrahedron, then add each point that lies outside a face, replacing the faces it sees
// by a fan to their horizon.
import { cross, dot, length, normalize, sub, type Vec3 } from './palette';

export type Triangle = [Vec3, Vec3, Vec3];

/** How far outside a face a point must lie to count (metres). */
const OUTSIDE = 1e-7;
/** Below this a line or plane counts as degenerate. */
const DEGENERATE = 1e-9;

interface HullFace {
  v: [number, number, number];
  n: Vec3;
  d: number;
}

function makeFace(pts: Vec3[], a: number, b: number, c: number): HullFace {
  const n = normalize(cross(sub(pts[b], pts[a]), sub(pts[c], pts[a])));
  return { v: [a, b, c], n, d: dot(n, pts[a]) };
}

/** Index of the point farthest by the measure, with the measure's value. */
function farthest(count: number, measure: (i: number) => number): [number, number] {
  let best = -1;
  let bestValue = -Infinity;
  for (let i = 0; i < count; i++) {
    const m = measure(i);
    if (m > bestValue) {
      bestValue = m;
      best = i;
    }
  }
  return [best, bestValue];
}

/** The first tetrahedron, or undefined when the points are on a line or plane. */
function seedTetrahedron(pts: Vec3[]): [number, number, number, number] | undefined {
  const n = pts.length;
  let i0 = 0;
  let i1 = 0;
  let spread = -1;
  for (let axis = 0; axis < 3; axis++) {
    let lo = 0;
    let hi = 0;
    for (let i = 1; i < n; i++) {
      if (pts[i][axis] < pts[lo][axis]) lo = i;
      if (pts[i][axis] > pts[hi][axis]) hi = i;
    }
    const s = pts[hi][axis] - pts[lo][axis];
    if (s > spread) [spread, i0, i1] = [s, lo, hi];
  }
  if (spread <= DEGENERATE) return undefined;
  const dir = normalize(sub(pts[i1], pts[i0]));
  const [i2, lineDist] = farthest(n, (i) => length(cross(sub(pts[i], pts[i0]), dir)));
  if (lineDist <= DEGENERATE) return undefined;
  const normal = normalize(cross(sub(pts[i1], pts[i0]), sub(pts[i2], pts[i0])));
  const [i3, planeDist] = farthest(n, (i) => Math.abs(dot(sub(pts[i], pts[i0]), normal)));
  if (planeDist <= DEGENERATE) return undefined;
  return [i0, i1, i2, i3];
}

/** Triangles of the convex hull, oriented outward; none for fewer than 4 points or flat sets. */
export function convexHull(points: readonly Vec3[]): Triangle[] {
  const pts = points.slice();
  if (pts.length < 4) return [];
  const seed = seedTetrahedron(pts);
  if (!seed) return [];
  const [a, b, c, d] = seed;
  const centre: Vec3 = [0, 1, 2].map(
    (k) => (pts[a][k] + pts[b][k] + pts[c][k] + pts[d][k]) / 4,
  ) as Vec3;
  const oriented = (x: number, y: number, z: number): HullFace => {
    const f = makeFace(pts, x, y, z);
    return dot(f.n, centre) - f.d > 0 ? makeFace(pts, x, z, y) : f;
  };
  let faces: HullFace[] = [
    oriented(a, b, c),
    oriented(a, b, d),
    oriented(a, c, d),
    oriented(b, c, d),
  ];
  const used = new Set([a, b, c, d]);
  for (let p = 0; p < pts.length; p++) {
    if (used.has(p)) continue;
    const visible: HullFace[] = [];
    const kept: HullFace[] = [];
    for (const f of faces) (dot(f.n, pts[p]) - f.d > OUTSIDE ? visible : kept).push(f);
    if (visible.length === 0) continue;
    const edges = new Set<string>();
    for (const f of visible) for (let e = 0; e < 3; e++) edges.add(`${f.v[e]},${f.v[(e + 1) % 3]}`);
    for (const f of visible) {
      for (let e = 0; e < 3; e++) {
        const u = f.v[e];
        const w = f.v[(e + 1) % 3];
        if (!edges.has(`${w},${u}`)) kept.push(makeFace(pts, u, w, p));
      }
    }
    faces = kept;
  }
  return faces.map((f) => [pts[f.v[0]], pts[f.v[1]], pts[f.v[2]]]);
}
