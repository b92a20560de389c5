// A neighbour building's roof measured from the lidar cloud: its points in the footprint's frame,
// the footprint's rectangles (small ones take a neighbour's profile), per rectangle a profile of
// straight segments across it fitted to the lower roof points, porches at the ends, the hipped
// alternative when it fits clearly better, and the eave.
import { insidePolygon, polygonDistance } from '../../lib/polygon';
import {
  cleanFootprint,
  footprintRects,
  frameOf,
  inFrameRect,
  mainDirection,
  type FrameRect,
} from '../geodata/footprint';
import type { XZ } from '../geodata/map-features';
import {
  partAxes,
  partHeightAt,
  type RoofPart,
  type RoofSeg,
  type RoofShape,
} from '../geodata/roof-shape';
import type { CloudPoint } from './detect';

/** Ground, noise, water, bridges and high noise: not roof. */
const NOT_ROOF: ReadonlySet<number> = new Set([2, 7, 9, 17, 18]);
const LOW_M = 1.2;
const HIGH_M = 25;
const MIN_POINTS = 30;
/** Points above median + 3 × the median absolute deviation + 1.2 m are outliers. */
const OUTLIER = { k: 3, plus: 1.2 } as const;
/** A later rectangle takes a neighbour's profile when it is this small or thin. */
const INHERIT = {
  freeM2: 12,
  ownPoints: 30,
  narrowM: 2.2,
  fill: 0.5,
  sampleM: 0.5,
  reachM: 0.5,
  endM: 1.8,
} as const;
const FIT_MIN_POINTS = 20;
/** Each point's squared error is capped (m²); every segment costs this much error. */
const ERR_CAP = 2.25;
const SEG_COST = 0.02;
const BIN_M = 0.5;
/** The middle share of the rectangle across the profile, and the points a bin needs there. */
const MIDDLE = { share: 0.5, min: 2 } as const;
const BIN_WEIGHT_MAX = 6;
const LOWER_SHARE = 1 / 3;
const SEG_MIN_M = 0.9;
const SEG_PENALTY = 1.5;
/** Neighbours whose lines meet this close with slopes this close are one segment. */
const MERGE = { meetM: 0.5, slope: 0.07 } as const;
const SMALL_RISE_M = 1.2;
const END_MIN_M = 1.6;
const FLAT_SLOPE = 0.05;
const CROSS_M = 0.7;
const PORCH = {
  minM: 1.2,
  maxM: 4.8,
  edgeM: 0.8,
  belowM: 0.8,
  lowM: 2.2,
  highM: 5.2,
  slope: 0.45,
} as const;
/** The hipped version must cut the error by more than this share. */
const HIP_GAIN = 0.1;
const H_MIN = 1.5;
const H_MAX = 25;

/** Whether a cloud point could be on a roof: its class and height above the ground. */
export const roofCandidate = (p: CloudPoint): boolean =>
  !NOT_ROOF.has(p.cls) && p.hag >= LOW_M && p.hag <= HIGH_M;

/** A roof point in the footprint's frame, with its height above the ground. */
export interface FramePoint {
  u: number;
  v: number;
  h: number;
}

const median = (sorted: readonly number[]): number => {
  const m = sorted.length >> 1;
  return sorted.length % 2 ? sorted[m] : (sorted[m - 1] + sorted[m]) / 2;
};

/** Drops the points above median + 3 × the median absolute deviation + 1.2 m. */
export function dropOutliers(pts: readonly FramePoint[]): FramePoint[] {
  const hs = pts.map((p) => p.h).sort((a, b) => a - b);
  const med = median(hs);
  const mad = median(hs.map((h) => Math.abs(h - med)).sort((a, b) => a - b));
  const limit = med + OUTLIER.k * mad + OUTLIER.plus;
  return pts.filter((p) => p.h <= limit);
}

/** Step 1: the roof points inside the footprint in its frame (null under 30), outliers dropped. */
export function roofPoints(
  cloud: readonly CloudPoint[],
  ring: readonly XZ[],
  th: number,
): FramePoint[] | null {
  const f = frameOf(th);
  const xs = ring.map((p) => p[0]);
  const zs = ring.map((p) => p[1]);
  const [x0, x1, z0, z1] = [Math.min(...xs), Math.max(...xs), Math.min(...zs), Math.max(...zs)];
  const pts: FramePoint[] = [];
  for (const p of cloud) {
    if (!roofCandidate(p)) continue;
    if (p.x < x0 || p.x > x1 || p.z < z0 || p.z > z1 || !insidePolygon(ring, p.x, p.z)) continue;
    const [u, v] = f.toFrame(p.x, p.z);
    pts.push({ u, v, h: p.hag });
  }
  return pts.length < MIN_POINTS ? null : dropOutliers(pts);
}

/** A rectangle's points and whether it takes the profile of an earlier part (by index). */
export interface PartPlan {
  rect: FrameRect;
  pts: FramePoint[];
  from: number | null;
}

const overlap = (a: FrameRect, b: FrameRect, grow: number): number =>
  Math.max(
    0,
    Math.min(a.cu + a.L / 2, b.cu + b.L / 2) - Math.max(a.cu - a.L / 2, b.cu - b.L / 2) + grow,
  ) *
  Math.max(
    0,
    Math.min(a.cv + a.W / 2, b.cv + b.W / 2) - Math.max(a.cv - a.W / 2, b.cv - b.W / 2) + grow,
  );

/** The area (m²) of a rectangle inside the footprint and in no earlier rectangle, on 0.5 m samples. */
function freeArea(rect: FrameRect, earlier: readonly FrameRect[], ringUV: readonly XZ[]): number {
  const s = INHERIT.sampleM;
  let n = 0;
  for (let a = 0; (a + 0.5) * s < rect.L; a++)
    for (let b = 0; (b + 0.5) * s < rect.W; b++) {
      const u = rect.cu - rect.L / 2 + (a + 0.5) * s;
      const v = rect.cv - rect.W / 2 + (b + 0.5) * s;
      if (insidePolygon(ringUV, u, v) && !earlier.some((r) => inFrameRect(r, u, v))) n++;
    }
  return n * s * s;
}

/**
 * Step 2: each rectangle with its own points (those in no earlier rectangle). A later rectangle
 * with under 12 m² free, under 30 points of its own, a side under 2.2 m or free area under half
 * its bounds takes the profile of the earlier part it overlaps most.
 */
export function planParts(
  rects: readonly FrameRect[],
  ringUV: readonly XZ[],
  pts: readonly FramePoint[],
): PartPlan[] {
  return rects.map((rect, i) => {
    const earlier = rects.slice(0, i);
    const own = pts.filter(
      (p) => inFrameRect(rect, p.u, p.v) && !earlier.some((r) => inFrameRect(r, p.u, p.v)),
    );
    if (i === 0) return { rect, pts: own, from: null };
    const free = freeArea(rect, earlier, ringUV);
    const small =
      free < INHERIT.freeM2 ||
      own.length < INHERIT.ownPoints ||
      Math.min(rect.L, rect.W) < INHERIT.narrowM ||
      free < INHERIT.fill * rect.L * rect.W;
    if (!small) return { rect, pts: own, from: null };
    let from = 0;
    earlier.forEach((r, k) => {
      if (overlap(rect, r, INHERIT.reachM) > overlap(rect, earlier[from], INHERIT.reachM)) from = k;
    });
    return { rect, pts: own, from };
  });
}

/** A bin of the profile: its centre, lower-third height and weight. */
interface Bin {
  t: number;
  h: number;
  w: number;
}

/** The points binned every 0.5 m along the profile, from the middle of the rectangle when they can. */
export function profileBins(
  pts: readonly FramePoint[],
  part: FrameRect & { along: 'u' | 'v' },
): Bin[] {
  const ax = partAxes(part);
  const n = Math.max(1, Math.ceil(ax.len / BIN_M));
  const all: number[][] = Array.from({ length: n }, () => []);
  const mid: number[][] = Array.from({ length: n }, () => []);
  for (const p of pts) {
    const k = Math.min(n - 1, Math.max(0, Math.floor(ax.t(p.u, p.v) / BIN_M)));
    all[k].push(p.h);
    if (Math.abs(ax.s(p.u, p.v) - ax.wide / 2) <= (ax.wide * MIDDLE.share) / 2) mid[k].push(p.h);
  }
  const bins: Bin[] = [];
  for (let k = 0; k < n; k++) {
    const hs = (mid[k].length >= MIDDLE.min ? mid[k] : all[k]).sort((a, b) => a - b);
    if (hs.length === 0) continue;
    bins.push({
      t: (k + 0.5) * BIN_M,
      h: hs[Math.floor((hs.length - 1) * LOWER_SHARE)],
      w: Math.min(BIN_WEIGHT_MAX, hs.length),
    });
  }
  return bins;
}

/** A working segment: bins i0..i1 − 1 and their weighted least-squares line h = a + b t. */
interface Line {
  i0: number;
  i1: number;
  a: number;
  b: number;
}

/** Weighted least-squares lines over any run of bins, from prefix sums. */
function lineFitter(bins: readonly Bin[]) {
  const n = bins.length;
  const S = Array.from({ length: 6 }, () => new Float64Array(n + 1));
  bins.forEach(({ t, h, w }, k) => {
    const add = [w, w * t, w * t * t, w * h, w * t * h, w * h * h];
    for (let q = 0; q < 6; q++) S[q][k + 1] = S[q][k] + add[q];
  });
  return (i0: number, i1: number) => {
    const [W, T, TT, H, TH, HH] = S.map((s) => s[i1] - s[i0]);
    const den = W * TT - T * T;
    const b = Math.abs(den) > 1e-9 ? (W * TH - T * H) / den : 0;
    const a = (H - b * T) / W;
    const sse = HH - 2 * a * H - 2 * b * TH + a * a * W + 2 * a * b * T + b * b * TT;
    return { a, b, sse: Math.max(0, sse), mean: H / W };
  };
}

/** The dynamic programme: runs of bins, each spanning at least 0.9 m, at 1.5 error per run. */
export function splitProfile(bins: readonly Bin[]): [number, number][] {
  const n = bins.length;
  const fit = lineFitter(bins);
  const cost = new Float64Array(n + 1).fill(Infinity);
  const from = new Int32Array(n + 1);
  cost[0] = 0;
  for (let i = 1; i <= n; i++)
    for (let j = 0; j < i; j++) {
      if (bins[i - 1].t - bins[j].t + BIN_M < SEG_MIN_M || cost[j] === Infinity) continue;
      const c = cost[j] + fit(j, i).sse + SEG_PENALTY;
      if (c < cost[i]) [cost[i], from[i]] = [c, j];
    }
  if (cost[n] === Infinity) return [[0, n]];
  const runs: [number, number][] = [];
  for (let i = n; i > 0; i = from[i]) runs.unshift([from[i], i]);
  return runs;
}

const at = (l: Line, t: number): number => l.a + l.b * t;
/** Where two neighbouring runs part: half way between their facing bins. */
const boundary = (bins: readonly Bin[], l: Line): number => (bins[l.i1 - 1].t + bins[l.i1].t) / 2;

/** Neighbours whose lines meet within 0.5 m with slopes within 0.07 become one. */
function mergeAlike(bins: readonly Bin[], lines: Line[], fit: ReturnType<typeof lineFitter>) {
  for (let k = 0; k + 1 < lines.length;) {
    const [A, B] = [lines[k], lines[k + 1]];
    const tb = boundary(bins, A);
    if (Math.abs(at(A, tb) - at(B, tb)) < MERGE.meetM && Math.abs(A.b - B.b) < MERGE.slope) {
      lines.splice(k, 2, { i0: A.i0, i1: B.i1, ...fit(A.i0, B.i1) });
      k = Math.max(0, k - 1);
    } else k++;
  }
}

/**
 * Steps cleaned from the highest segment outward: where the roof rises again going outward by
 * under 1.2 m the two merge. Then an end segment under 1.6 m long takes its neighbour's line.
 */
function cleanSteps(
  bins: readonly Bin[],
  lines: Line[],
  fit: ReturnType<typeof lineFitter>,
  len: number,
): void {
  const middle = (l: Line) => at(l, (bins[l.i0].t + bins[l.i1 - 1].t) / 2);
  let top = lines.reduce((best, l, k) => (middle(l) > middle(lines[best]) ? k : best), 0);
  const rise = (inner: Line, outer: Line, tb: number) => at(outer, tb) - at(inner, tb);
  const small = (r: number) => r >= MERGE.meetM && r < SMALL_RISE_M;
  for (let k = top; k > 0; k--) {
    const [outer, inner] = [lines[k - 1], lines[k]];
    if (!small(rise(inner, outer, boundary(bins, outer)))) continue;
    lines.splice(k - 1, 2, { i0: outer.i0, i1: inner.i1, ...fit(outer.i0, inner.i1) });
    top--;
  }
  for (let k = top; k + 1 < lines.length;) {
    const [inner, outer] = [lines[k], lines[k + 1]];
    if (small(rise(inner, outer, boundary(bins, inner))))
      lines.splice(k, 2, { i0: inner.i0, i1: outer.i1, ...fit(inner.i0, outer.i1) });
    else k++;
  }
  if (lines.length > 1 && boundary(bins, lines[0]) < END_MIN_M) {
    lines[1] = { ...lines[1], i0: lines[0].i0 };
    lines.shift();
  }
  const n = lines.length;
  if (n > 1 && len - boundary(bins, lines[n - 2]) < END_MIN_M) {
    lines[n - 2] = { ...lines[n - 2], i1: lines[n - 1].i1 };
    lines.pop();
  }
}

/**
 * The lines as segments: slopes under 0.05 flat at their mean height, boundaries moved to where
 * two lines cross when they meet within 0.7 m there, and end heights meeting within 0.7 m averaged.
 */
function toSegments(
  bins: readonly Bin[],
  lines: readonly Line[],
  fit: ReturnType<typeof lineFitter>,
  len: number,
): RoofSeg[] {
  const flat = lines.map((l) =>
    Math.abs(l.b) < FLAT_SLOPE ? { ...l, a: fit(l.i0, l.i1).mean, b: 0 } : l,
  );
  const cuts = [0, ...flat.slice(0, -1).map((l) => boundary(bins, l)), len];
  for (let k = 1; k < flat.length; k++) {
    const [A, B] = [flat[k - 1], flat[k]];
    if (Math.abs(at(A, cuts[k]) - at(B, cuts[k])) >= CROSS_M || A.b === B.b) continue;
    const tc = (B.a - A.a) / (A.b - B.b);
    if (tc > cuts[k - 1] && tc < cuts[k + 1]) cuts[k] = tc;
  }
  const segs = flat.map((l, k) => ({
    t0: cuts[k],
    t1: cuts[k + 1],
    h0: at(l, cuts[k]),
    h1: at(l, cuts[k + 1]),
  }));
  for (let k = 1; k < segs.length; k++) {
    const [A, B] = [segs[k - 1], segs[k]];
    if (Math.abs(A.h1 - B.h0) < CROSS_M) A.h1 = B.h0 = (A.h1 + B.h0) / 2;
  }
  return segs;
}

/** Root-mean-square error of a part against its points (each squared error capped), plus 0.02 a segment. */
export function partError(part: RoofPart, pts: readonly FramePoint[]): number {
  const ax = partAxes(part);
  let sum = 0;
  for (const p of pts) {
    const e = p.h - partHeightAt(part, ax.t(p.u, p.v), ax.s(p.u, p.v));
    sum += Math.min(ERR_CAP, e * e);
  }
  return Math.sqrt(sum / Math.max(1, pts.length)) + SEG_COST * part.segs.length;
}

/** Step 3: the profile along one axis (null with under two bins). */
export function fitProfile(
  pts: readonly FramePoint[],
  rect: FrameRect,
  along: 'u' | 'v',
): RoofPart | null {
  const bins = profileBins(pts, { ...rect, along });
  if (bins.length < 2) return null;
  const fit = lineFitter(bins);
  const lines: Line[] = splitProfile(bins).map(([i0, i1]) => ({ i0, i1, ...fit(i0, i1) }));
  const len = partAxes({ ...rect, along }).len;
  mergeAlike(bins, lines, fit);
  cleanSteps(bins, lines, fit, len);
  return { ...rect, along, segs: toSegments(bins, lines, fit, len) };
}

/**
 * Step 4: an end segment 1.2 to 4.8 m long at the footprint's edge (within 0.8 m), at least
 * 0.8 m below its neighbour, 2.2 to 5.2 m high and sloped at most 0.45 is a porch.
 */
export function markPorches(part: RoofPart, ringUV: readonly XZ[]): RoofPart {
  const segs = part.segs.map((g) => ({ ...g }));
  if (segs.length < 2) return { ...part, segs };
  const ax = partAxes(part);
  const ends = [
    { seg: segs[0], next: segs[1].h0, edge: 0 },
    { seg: segs[segs.length - 1], next: segs[segs.length - 2].h1, edge: ax.len },
  ];
  for (const { seg, next, edge } of ends) {
    const long = seg.t1 - seg.t0;
    const high = Math.max(seg.h0, seg.h1);
    const atEdge = polygonDistance(ringUV, ...ax.uv(edge, ax.wide / 2)) <= PORCH.edgeM;
    if (
      long >= PORCH.minM &&
      long <= PORCH.maxM &&
      atEdge &&
      next - high >= PORCH.belowM &&
      high >= PORCH.lowM &&
      high <= PORCH.highM &&
      Math.abs(seg.h1 - seg.h0) / long <= PORCH.slope
    )
      seg.porch = true;
  }
  return { ...part, segs };
}

/**
 * Step 5: the hipped version (slope the mean fall of the sloped segments, eave the lower end
 * height) when it cuts the error by more than 10 %.
 */
export function hipVersion(part: RoofPart, pts: readonly FramePoint[]): RoofPart {
  const main = part.segs.filter((g) => !g.porch);
  const sloped = main.filter((g) => g.h0 !== g.h1);
  if (sloped.length === 0) return part;
  const p = sloped.reduce((s, g) => s + Math.abs(g.h1 - g.h0) / (g.t1 - g.t0), 0) / sloped.length;
  const e = Math.min(main[0].h0, main[main.length - 1].h1);
  const hipped: RoofPart = { ...part, hip: { p, e } };
  return partError(hipped, pts) < (1 - HIP_GAIN) * partError(part, pts) ? hipped : part;
}

/** Steps 3 to 5 for one rectangle: the better axis, its porches, hipped when that fits better. */
function fitPart(plan: PartPlan, ringUV: readonly XZ[]): RoofPart | null {
  const fits = (['u', 'v'] as const)
    .map((along) => fitProfile(plan.pts, plan.rect, along))
    .filter((p): p is RoofPart => p !== null)
    .map((p) => ({ p, err: partError(p, plan.pts) }))
    .sort((a, b) => a.err - b.err);
  if (fits.length === 0) return null;
  return hipVersion(markPorches(fits[0].p, ringUV), plan.pts);
}

/** The earlier part's profile clipped to a rectangle's span along it (end pieces at least 1.8 m). */
export function inheritProfile(parent: RoofPart, rect: FrameRect): RoofPart {
  const along = parent.along;
  const low = (r: FrameRect) => (along === 'u' ? r.cu - r.L / 2 : r.cv - r.W / 2);
  const child = partAxes({ ...rect, along });
  const shift = low(rect) - low(parent);
  const n = parent.segs.length;
  const segs: RoofSeg[] = [];
  parent.segs.forEach((g, k) => {
    const t0 = Math.max(k === 0 ? -Infinity : g.t0 - shift, 0);
    const t1 = Math.min(k === n - 1 ? Infinity : g.t1 - shift, child.len);
    if (t1 <= t0) return;
    const line = (t: number) =>
      g.t1 > g.t0 ? g.h0 + ((g.h1 - g.h0) * (t + shift - g.t0)) / (g.t1 - g.t0) : g.h0;
    segs.push({ t0, t1, h0: line(t0), h1: line(t1) });
  });
  const extend = (g: RoofSeg, t0: number, t1: number): RoofSeg => {
    const slope = g.t1 > g.t0 ? (g.h1 - g.h0) / (g.t1 - g.t0) : 0;
    return { t0, t1, h0: g.h0 + slope * (t0 - g.t0), h1: g.h0 + slope * (t1 - g.t0) };
  };
  if (segs.length > 1 && segs[0].t1 - segs[0].t0 < INHERIT.endM) {
    segs.shift();
    segs[0] = extend(segs[0], 0, segs[0].t1);
  }
  const m = segs.length;
  if (m > 1 && segs[m - 1].t1 - segs[m - 1].t0 < INHERIT.endM) {
    segs.pop();
    segs[m - 2] = extend(segs[m - 2], segs[m - 2].t0, child.len);
  }
  return { ...rect, along, segs, inh: true };
}

const clampH = (h: number): number => Math.min(H_MAX, Math.max(H_MIN, h));
const r2 = (v: number): number => Math.round(v * 100) / 100;

/** Step 6: heights clamped to 1.5 to 25 m, the eave from the main part's first and last non-porch segments. */
export function finishRoof(th: number, parts: readonly RoofPart[], n: number): RoofShape {
  const main = parts[0].segs.filter((g) => !g.porch);
  const eave = clampH(Math.min(main[0].h0, main[main.length - 1].h1));
  return {
    th: Math.round(th * 1e4) / 1e4,
    eave: r2(eave),
    parts: parts.map((p) => {
      const out: RoofPart = {
        cu: r2(p.cu),
        cv: r2(p.cv),
        L: r2(p.L),
        W: r2(p.W),
        along: p.along,
        segs: p.segs.map((g) => ({
          t0: r2(g.t0),
          t1: r2(g.t1),
          h0: r2(clampH(g.h0)),
          h1: r2(clampH(g.h1)),
          ...(g.porch ? { porch: true as const } : {}),
        })),
      };
      if (p.hip) out.hip = { p: Math.round(p.hip.p * 1000) / 1000, e: r2(clampH(p.hip.e)) };
      if (p.inh) out.inh = true;
      return out;
    }),
    n,
  };
}

/**
 * The roof of a building from the cloud (heights above the ground), or null when its footprint
 * holds under 30 roof points or no rectangle of it could be fitted.
 */
export function fitRoof(
  cloud: readonly CloudPoint[],
  building: { ring: readonly (readonly [number, number])[] },
): RoofShape | null {
  const ring = cleanFootprint(building.ring.map((p): XZ => [p[0], p[1]]));
  if (ring.length < 3) return null;
  const th = mainDirection(ring);
  const pts = roofPoints(cloud, ring, th);
  if (!pts) return null;
  const f = frameOf(th);
  const ringUV = ring.map((p) => f.toFrame(p[0], p[1]));
  const parts: (RoofPart | null)[] = [];
  for (const plan of planParts(footprintRects(ring, th), ringUV, pts)) {
    if (plan.from !== null) {
      const parent = parts[plan.from];
      parts.push(parent ? inheritProfile(parent, plan.rect) : null);
    } else parts.push(plan.pts.length >= FIT_MIN_POINTS ? fitPart(plan, ringUV) : null);
  }
  const kept = parts.filter((p): p is RoofPart => p !== null);
  if (kept.length === 0) return null;
  return finishRoof(th, kept, pts.length);
}
