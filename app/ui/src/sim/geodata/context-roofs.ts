// A neighbour building drawn from its measured roof: walls along the cleaned outline up to the
// roof at the wall, each roof section a plane (hipped parts falling to their eave at the sides),
// the steps between sections closed, and porches left open beneath with posts, a deck and a
// front wall.
import {
  CONTEXT_COLOURS,
  OVERHANG_M,
  WALL_BELOW_M,
  type ContextGround,
  type P3,
  type Solids,
} from './context-solids';
import { cleanFootprint, frameOf } from './footprint';
import type { XZ } from './map-features';
import { partAxes, roofSectionAt, type RoofPart, type RoofSeg, type RoofShape } from './roof-shape';

/** Walls and steps are sampled this often (m). */
const SAMPLE_M = 0.5;
const POST_EVERY_M = 2.8;
const POST_SIDE_M = 0.15;
const POST_INSET_M = 0.2;
const DECK_UP_M = 0.12;
/** Heights closer than this are one (m). */
const SAME_M = 0.01;

/** A plane over a part's (t, s): height = c + ct × t + cs × s. */
type Plane = readonly [number, number, number];

const planeAt = (p: Plane, t: number, s: number): number => p[0] + p[1] * t + p[2] * s;

function segPlane(g: RoofSeg): Plane {
  const k = g.t1 > g.t0 ? (g.h1 - g.h0) / (g.t1 - g.t0) : 0;
  return [g.h0 - k * g.t0, k, 0];
}

/** The hip's two planes rising from its eave at either side (none without a hip). */
function hipPlanes(part: RoofPart, wide: number): Plane[] {
  if (!part.hip) return [];
  const { p, e } = part.hip;
  return [
    [e, 0, p],
    [e + p * wide, 0, -p],
  ];
}

/** A convex polygon of (t, s) cut to where f ≤ 0. */
function clip(poly: readonly XZ[], f: Plane): XZ[] {
  const out: XZ[] = [];
  poly.forEach((a, i) => {
    const b = poly[(i + 1) % poly.length];
    const fa = planeAt(f, ...a);
    const fb = planeAt(f, ...b);
    if (fa <= 0) out.push(a);
    if (fa <= 0 !== fb <= 0) {
      const k = fa / (fa - fb);
      out.push([a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k]);
    }
  });
  return out;
}

/** Where the building's frame puts things: world points from a part's (t, s) and a height. */
function placer(shape: RoofShape, base: number) {
  const f = frameOf(shape.th);
  return (part: RoofPart) => {
    const ax = partAxes(part);
    return (t: number, s: number, h: number): P3 => {
      const [x, z] = f.toWorld(...ax.uv(t, s));
      return [x, base + h, z];
    };
  };
}

/** A triangle turned to face up. */
function upTri(solids: Solids, a: P3, b: P3, c: P3, colour: string): void {
  const ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
  if (ny >= 0) solids.tri(a, b, c, colour);
  else solids.tri(a, c, b, colour);
}

/** One section's roof: where each of its planes (its line and the hip's) is lowest, with overhang. */
function sectionRoof(
  solids: Solids,
  part: RoofPart,
  k: number,
  at: (t: number, s: number, h: number) => P3,
): void {
  const g = part.segs[k];
  const { len, wide } = partAxes(part);
  const t0 = k === 0 ? Math.min(0, g.t0) - OVERHANG_M : g.t0;
  const t1 = k === part.segs.length - 1 ? Math.max(len, g.t1) + OVERHANG_M : g.t1;
  const rect: XZ[] = [
    [t0, -OVERHANG_M],
    [t1, -OVERHANG_M],
    [t1, wide + OVERHANG_M],
    [t0, wide + OVERHANG_M],
  ];
  const planes = [segPlane(g), ...hipPlanes(part, wide)];
  const colour = g.h0 === g.h1 && !part.hip ? CONTEXT_COLOURS.flat : CONTEXT_COLOURS.roof;
  planes.forEach((p, i) => {
    let poly = rect;
    planes.forEach((q, j) => {
      if (j !== i && poly.length >= 3) poly = clip(poly, [p[0] - q[0], p[1] - q[1], p[2] - q[2]]);
    });
    for (let n = 1; n + 1 < poly.length; n++) {
      const v = [poly[0], poly[n], poly[n + 1]].map(([t, s]) => at(t, s, planeAt(p, t, s)));
      upTri(solids, v[0], v[1], v[2], colour);
    }
  });
}

/** Points 0..1 along a run of `length`, every 0.5 m, with the given cuts. */
function samples(length: number, cuts: readonly number[]): number[] {
  const n = Math.max(1, Math.ceil(length / SAMPLE_M));
  const all = [...Array.from({ length: n + 1 }, (_, i) => i / n), ...cuts];
  return all
    .filter((k) => k >= 0 && k <= 1)
    .sort((a, b) => a - b)
    .filter((k, i, list) => i === 0 || k - list[i - 1] > 1e-6);
}

/** A vertical band across a part at t, from `lo(s)` to `hi(s)` (part heights), sampled across. */
function band(
  solids: Solids,
  part: RoofPart,
  t: number,
  lo: (s: number) => number,
  hi: (s: number) => number,
  at: (t: number, s: number, h: number) => P3,
): void {
  const { wide } = partAxes(part);
  const ss = samples(wide, []).map((k) => k * wide);
  for (let i = 1; i < ss.length; i++) {
    const [a, b] = [ss[i - 1], ss[i]];
    if (hi(a) - lo(a) < SAME_M && hi(b) - lo(b) < SAME_M) continue;
    solids.quad(
      at(t, a, lo(a)),
      at(t, b, lo(b)),
      at(t, b, hi(b)),
      at(t, a, hi(a)),
      CONTEXT_COLOURS.wall,
    );
  }
}

/** A part's height along its segment's line at t, under the hip. */
function lineUnderHip(part: RoofPart, g: RoofSeg, t: number) {
  const hips = hipPlanes(part, partAxes(part).wide);
  return (s: number) => Math.min(planeAt(segPlane(g), t, s), ...hips.map((p) => planeAt(p, t, s)));
}

/** The vertical faces where neighbouring sections of a part meet at different heights. */
function steps(solids: Solids, part: RoofPart, at: (t: number, s: number, h: number) => P3): void {
  for (let k = 1; k < part.segs.length; k++) {
    const [A, B] = [part.segs[k - 1], part.segs[k]];
    if (Math.abs(A.h1 - B.h0) < SAME_M) continue;
    const [ha, hb] = [lineUnderHip(part, A, B.t0), lineUnderHip(part, B, B.t0)];
    band(
      solids,
      part,
      B.t0,
      (s) => Math.min(ha(s), hb(s)),
      (s) => Math.max(ha(s), hb(s)),
      at,
    );
  }
}

/** A porch at an end of a part: the front wall behind it, posts along its edge, a deck under it. */
function porch(
  solids: Solids,
  part: RoofPart,
  first: boolean,
  at: (t: number, s: number, h: number) => P3,
  floor: { lo: number; ground: (p: P3) => number; base: number },
): void {
  const g = first ? part.segs[0] : part.segs[part.segs.length - 1];
  const { wide } = partAxes(part);
  const inner = first ? g.t1 : g.t0;
  const outer = first ? g.t0 : g.t1;
  const height = lineUnderHip(part, g, inner);
  band(solids, part, inner, () => floor.lo - floor.base, height, at);
  const corners = [at(inner, 0, 0), at(outer, 0, 0), at(outer, wide, 0), at(inner, wide, 0)];
  const deck = Math.max(...corners.map(floor.ground)) + DECK_UP_M - floor.base;
  const [a, b, c, d] = corners.map(([x, , z]): P3 => [x, floor.base + deck, z]);
  upTri(solids, a, b, c, CONTEXT_COLOURS.wood);
  upTri(solids, a, c, d, CONTEXT_COLOURS.wood);
  const posts = Math.max(2, Math.round(wide / POST_EVERY_M) + 1);
  const tp = outer + (first ? POST_INSET_M : -POST_INSET_M);
  const top = lineUnderHip(part, g, tp);
  for (let i = 0; i < posts; i++) {
    const s = POST_INSET_M + ((wide - 2 * POST_INSET_M) * i) / (posts - 1);
    const [x, y0, z] = at(tp, s, deck);
    const y1 = at(tp, s, top(s))[1];
    if (y1 > y0)
      solids.box(x, (y0 + y1) / 2, z, POST_SIDE_M, y1 - y0, POST_SIDE_M, 0, CONTEXT_COLOURS.wood);
  }
}

/** Where an outline edge (u, v from a to b) crosses a part's sides or its section boundaries (0..1). */
function edgeCuts(shape: RoofShape, a: XZ, b: XZ): number[] {
  const cuts: number[] = [];
  const cross = (value: number, from: number, to: number) => {
    if (Math.abs(to - from) > 1e-9) cuts.push((value - from) / (to - from));
  };
  for (const part of shape.parts) {
    const us = [part.cu - part.L / 2, part.cu + part.L / 2];
    const vs = [part.cv - part.W / 2, part.cv + part.W / 2];
    const low = part.along === 'u' ? us[0] : vs[0];
    for (const g of part.segs.slice(1)) (part.along === 'u' ? us : vs).push(low + g.t0);
    for (const u of us) cross(u, a[0], b[0]);
    for (const v of vs) cross(v, a[1], b[1]);
  }
  return cuts;
}

/** The walls along the cleaned outline up to the roof at the wall; open under porch sections. */
function outlineWalls(
  solids: Solids,
  ring: readonly XZ[],
  shape: RoofShape,
  base: number,
  lo: number,
): void {
  const f = frameOf(shape.th);
  ring.forEach((a, i) => {
    const b = ring[(i + 1) % ring.length];
    const [ua, ub] = [f.toFrame(...a), f.toFrame(...b)];
    const length = Math.hypot(b[0] - a[0], b[1] - a[1]);
    const ks = samples(length, edgeCuts(shape, ua, ub));
    const nudge = 1e-4 / Math.max(length, 1e-3);
    const uv = (k: number): XZ => [ua[0] + (ub[0] - ua[0]) * k, ua[1] + (ub[1] - ua[1]) * k];
    const xz = (k: number): XZ => [a[0] + (b[0] - a[0]) * k, a[1] + (b[1] - a[1]) * k];
    for (let n = 1; n < ks.length; n++) {
      const [k0, k1] = [ks[n - 1], ks[n]];
      if (roofSectionAt(shape, ...uv((k0 + k1) / 2)).seg.porch) continue;
      const [p0, p1] = [xz(k0), xz(k1)];
      const h0 = base + roofSectionAt(shape, ...uv(k0 + nudge)).h;
      const h1 = base + roofSectionAt(shape, ...uv(k1 - nudge)).h;
      solids.quad(
        [p0[0], lo, p0[1]],
        [p1[0], lo, p1[1]],
        [p1[0], h1, p1[1]],
        [p0[0], h0, p0[1]],
        CONTEXT_COLOURS.wall,
      );
    }
  });
}

/** The base a measured roof's heights stand on: the highest ground under the outline. */
export const roofBase = (
  ring: readonly (readonly [number, number])[],
  ground: (x: number, z: number) => number,
): number => Math.max(...ring.map(([x, z]) => ground(x, z)));

/** A building drawn after its measured roof shape. */
export function measuredBuilding(
  solids: Solids,
  outline: readonly XZ[],
  shape: RoofShape,
  g: ContextGround,
): void {
  const ring = cleanFootprint(outline);
  const natural = (x: number, z: number) => g.natural(x, z);
  const base = roofBase(ring, natural);
  const lo = Math.min(...ring.map(([x, z]) => natural(x, z))) - WALL_BELOW_M;
  outlineWalls(solids, ring, shape, base, lo);
  const place = placer(shape, base);
  for (const part of shape.parts) {
    const at = place(part);
    part.segs.forEach((_, k) => sectionRoof(solids, part, k, at));
    steps(solids, part, at);
    const floor = { lo, base, ground: (p: P3) => natural(p[0], p[2]) };
    if (part.segs.length > 1 && part.segs[0].porch) porch(solids, part, true, at, floor);
    if (part.segs.length > 1 && part.segs[part.segs.length - 1].porch)
      porch(solids, part, false, at, floor);
  }
}
