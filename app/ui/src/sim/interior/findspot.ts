// Where a new product goes: candidate spots along the walls, on a grid over the floor, or inside
// the item it sits in, each tried with the full fit checks; the one nearest the need's usual
// corner wins, warnings counting against it.
import type { FitItem } from '../types';
import { fitIssues } from './fit';
import type { InteriorProduct, NeedId } from './products';
import { allowedIn, fitsInside, halfExtents, type InteriorSpec } from './spec';
import { productById } from './products';

/** Where each need usually goes, as fractions of the floor rectangle from (x0, y0). */
const ANCHORS: Partial<Record<NeedId, [number, number]>> = {
  sleep: [0, 0.5],
  heat: [0.35, 0],
  kitchen: [0.8, 1],
  cold: [1, 1],
  toilet: [1, 0],
  hotwater: [1, 0.5],
  battery: [0.82, 0],
  inverter: [0.85, 0],
};
const MIDDLE: [number, number] = [0.5, 0.5];
const WALL_STEP = 0.05;
const GRID_STEP = 0.15;
const HOST_STEP = 0.05;
/** Each warning weighs as much as this many metres from the anchor. */
const WARN_COST = 3;
/** Wall orders: back to +Y, −Y, −X, +X. */
const WALL_ROTS = [0, 180, 90, 270] as const;
const STEP_EPS = 1e-9;

const mm = (v: number): number => Math.round(v * 1000) / 1000;

/** a, a + step, … up to b (inclusive, within rounding). */
function steps(a: number, b: number, step: number): number[] {
  const out: number[] = [];
  for (let k = 0; a + k * step <= b + STEP_EPS; k++) out.push(a + k * step);
  return out;
}

function hostCandidates(items: readonly FitItem[], p: InteriorProduct): FitItem[] {
  const out: FitItem[] = [];
  for (const host of items) {
    const hp = productById(host.pid);
    if (!hp || hp.need !== p.on) continue;
    const [Hx, Hy] = halfExtents(hp, host.rot);
    const [hx, hy] = halfExtents(p, host.rot);
    for (const x of steps(host.x - Hx + hx, host.x + Hx - hx, HOST_STEP))
      for (const y of steps(host.y - Hy + hy, host.y + Hy - hy, HOST_STEP))
        out.push({ pid: p.id, x, y, rot: host.rot });
  }
  return out;
}

function gridCandidates(
  p: InteriorProduct,
  x0: number,
  x1: number,
  y0: number,
  y1: number,
): FitItem[] {
  const out: FitItem[] = [];
  for (const rot of [0, 90])
    for (const x of steps(x0, x1, GRID_STEP))
      for (const y of steps(y0, y1, GRID_STEP)) out.push({ pid: p.id, x, y, rot });
  return out;
}

function roundWallCandidates(round: number, p: InteriorProduct): FitItem[] {
  const out: FitItem[] = [];
  const R = round - (p.clear?.back ?? 0);
  for (const rot of WALL_ROTS) {
    const alongY = rot === 0 || rot === 180;
    const [hx, hy] = halfExtents(p, rot);
    const [t, r] = alongY ? [hx, hy] : [hy, hx];
    const sign = rot === 0 || rot === 270 ? 1 : -1;
    for (const m of steps(-(R - t), R - t, WALL_STEP)) {
      const q = R * R - (Math.abs(m) + t) ** 2;
      if (q <= 0) continue;
      const radial = sign * (Math.sqrt(q) - r);
      out.push(alongY ? { pid: p.id, x: m, y: radial, rot } : { pid: p.id, x: radial, y: m, rot });
    }
  }
  return out;
}

function rectWallCandidates(spec: InteriorSpec, p: InteriorProduct): FitItem[] {
  const out: FitItem[] = [];
  const { x0, x1, y0, y1 } = spec.floor;
  const back = p.clear?.back ?? 0;
  for (const rot of WALL_ROTS) {
    const [hx, hy] = halfExtents(p, rot);
    if (rot === 0 || rot === 180) {
      const y = rot === 0 ? y1 - back - hy : y0 + back + hy;
      for (const x of steps(x0 + hx, x1 - hx, WALL_STEP)) out.push({ pid: p.id, x, y, rot });
    } else {
      const x = rot === 90 ? x0 + back + hx : x1 - back - hx;
      for (const y of steps(y0 + hy, y1 - hy, WALL_STEP)) out.push({ pid: p.id, x, y, rot });
    }
  }
  return out;
}

/** Every spot tried for a product, in the order ties are settled. */
export function spotCandidates(
  spec: InteriorSpec,
  items: readonly FitItem[],
  p: InteriorProduct,
): FitItem[] {
  let raw: FitItem[];
  if (p.on) raw = hostCandidates(items, p);
  else if (spec.round !== undefined) {
    const r = spec.round;
    raw = roundWallCandidates(r, p);
    if (!p.againstWall) raw.push(...gridCandidates(p, -r, r, -r, r));
  } else {
    const { x0, x1, y0, y1 } = spec.floor;
    raw = p.againstWall ? [] : gridCandidates(p, x0, x1, y0, y1);
    raw.push(...rectWallCandidates(spec, p));
  }
  return raw.map((c) => ({ ...c, x: mm(c.x), y: mm(c.y) }));
}

/** Counters of the search, for the benchmark. */
export interface SpotStats {
  tried: number;
}

/** The best spot for a new item of the product, or undefined when none adds no failure. */
export function findSpot(
  spec: InteriorSpec,
  items: readonly FitItem[],
  p: InteriorProduct,
  stats?: SpotStats,
): FitItem | undefined {
  if (!allowedIn(p, spec)) return undefined;
  const fails = fitIssues(spec, items).filter((x) => x.level === 'fail').length;
  const [fx, fy] = ANCHORS[p.need] ?? MIDDLE;
  const f = spec.floor;
  const ax = f.x0 + fx * (f.x1 - f.x0);
  const ay = f.y0 + fy * (f.y1 - f.y0);
  const index = items.length;
  // Nearest first: a spot's cost is at least its distance, so the search stops at the first
  // distance past the best cost. Equal costs go to the spot listed first.
  const ranked = spotCandidates(spec, items, p)
    .map((c, order) => ({ c, order, dist: Math.hypot(c.x - ax, c.y - ay) }))
    .sort((a, b) => a.dist - b.dist || a.order - b.order);
  let best: { c: FitItem; order: number } | undefined;
  let bestCost = Infinity;
  for (const { c, order, dist } of ranked) {
    if (dist > bestCost) break;
    if (best && dist === bestCost && order > best.order) continue;
    const [hx, hy] = halfExtents(p, c.rot);
    if (!p.on && !fitsInside(spec, { x0: c.x - hx, x1: c.x + hx, y0: c.y - hy, y1: c.y + hy }))
      continue;
    if (stats) stats.tried++;
    const issues = fitIssues(spec, [...items, c]);
    let mine = false;
    let all = 0;
    let warns = 0;
    for (const x of issues) {
      if (x.level === 'fail') {
        all++;
        if (x.index === index) mine = true;
      } else if (x.index === index) warns++;
    }
    if (mine || all > fails) continue;
    const cost = dist + WARN_COST * warns;
    if (cost < bestCost || (cost === bestCost && best && order < best.order)) {
      best = { c, order };
      bestCost = cost;
    }
  }
  return best?.c;
}
