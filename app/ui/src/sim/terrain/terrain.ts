// The real ground under and around the lot: three rings of heights (near, mid, far) relative to
// a reference elevation, levelled pads under placed things, and the questions the designer asks
// of it (height, resting height, slope, where a ray meets it, how the lot falls).
import { Vector3, type Ray } from 'three';
import type { HeightGrid } from './grid';
import type { GroundPad } from '../world/world';
import { compassWord } from '../geo/compass';

/** A levelled rectangle under a placed thing. */
export type Pad = GroundPad;

export type TerrainSource = '3dep' | 'tiles';

/** Where the near grid blends into the mid one, and the mid into the far (m before its edge). */
const NEAR_BLEND_M = 25;
const MID_BLEND_M = 300;
/** Samples this close to a grid's edge are read from the next ring out. */
const EDGE_M = 1;
const SLOPE_RUN_M = 1.5;
const RAY_STEP0 = 0.5;
const RAY_GROW = 1.08;
const RAY_STEP_MAX = 20;
const RAY_BISECT = 24;
export const RAY_MAX_M = 3000;

const smooth01 = (t: number): number => {
  const u = Math.min(1, Math.max(0, t));
  return u * u * (3 - 2 * u);
};

/** How far (x, z) lies outside a pad's rotated rectangle; ≤ 0 inside. */
export function padDistance(p: Pad, x: number, z: number): number {
  const dx = x - p.x;
  const dz = z - p.z;
  const c = Math.cos(p.rot);
  const s = Math.sin(p.rot);
  const u = Math.abs(dx * c - dz * s) - p.hw;
  const v = Math.abs(dx * s + dz * c) - p.hd;
  if (u <= 0 && v <= 0) return Math.max(u, v);
  return Math.hypot(Math.max(u, 0), Math.max(v, 0));
}

/** The world point of a rectangle's local (u, v) after its turn. */
export function rectPoint(
  cx: number,
  cz: number,
  u: number,
  v: number,
  rot: number,
): { x: number; z: number } {
  const c = Math.cos(rot);
  const s = Math.sin(rot);
  return { x: cx + u * c + v * s, z: cz - u * s + v * c };
}

export class Terrain {
  pads: Pad[] = [];

  constructor(
    readonly lat: number,
    readonly lon: number,
    readonly near: HeightGrid,
    readonly mid: HeightGrid,
    readonly far: HeightGrid,
    readonly elev0: number,
    readonly source: TerrainSource,
  ) {}

  /** Sea level relative to the reference elevation. */
  get sea(): number {
    return -this.elev0;
  }

  /** The unlevelled ground at (x, z), relative to elev0. */
  natural(x: number, z: number): number {
    const c = Math.max(Math.abs(x), Math.abs(z));
    const { near, mid, far } = this;
    const nearEdge = near.half - EDGE_M;
    const midEdge = mid.half - EDGE_M;
    let v: number;
    if (c < nearEdge) {
      v = near.at(x, z);
      const w = (c - (nearEdge - NEAR_BLEND_M)) / NEAR_BLEND_M;
      if (w > 0 && c < midEdge) v += (mid.at(x, z) - v) * Math.min(1, w);
    } else if (c < midEdge) {
      v = mid.at(x, z);
      const w = (c - (midEdge - MID_BLEND_M)) / MID_BLEND_M;
      if (w > 0) {
        const f = far.at(x, z);
        if (Number.isFinite(f)) v += (f - v) * Math.min(1, w);
      }
    } else {
      const e = far.half;
      v = far.at(Math.max(-e, Math.min(e, x)), Math.max(-e, Math.min(e, z)));
    }
    return v - this.elev0;
  }

  /** The ground with the pads: on a pad its level, in its skirt a blend, else the natural ground. */
  heightAt(x: number, z: number): number {
    const pads = this.pads;
    if (pads.length === 0) return this.natural(x, z);
    let weight = 0;
    let sum = 0;
    for (const p of pads) {
      const d = padDistance(p, x, z);
      if (d <= 0) return p.y;
      if (d < p.skirt) {
        const w = smooth01(1 - d / p.skirt);
        weight += w;
        sum += p.y * w;
      }
    }
    const nat = this.natural(x, z);
    // No pad in reach: the weighted mean would be 0 / 0.
    if (weight === 0) return nat;
    const k = Math.min(1, weight);
    return nat * (1 - k) + (sum / weight) * k;
  }

  /** The mean natural height of the 3 × 3 points across a rotated rectangle. */
  restY(x: number, z: number, hw: number, hd: number, rot: number): number {
    let sum = 0;
    for (const a of [-1, 0, 1])
      for (const b of [-1, 0, 1]) {
        const p = rectPoint(x, z, a * hw, b * hd, rot);
        sum += this.natural(p.x, p.z);
      }
    return sum / 9;
  }

  /** Rise over run of the natural ground, from central differences 1.5 m each way. */
  slope(x: number, z: number): number {
    const r = SLOPE_RUN_M;
    const gx = (this.natural(x + r, z) - this.natural(x - r, z)) / (2 * r);
    const gz = (this.natural(x, z + r) - this.natural(x, z - r)) / (2 * r);
    return Math.hypot(gx, gz);
  }

  /** Where a ray first meets the ground within `max` metres, or null (also from below ground). */
  raycast(ray: Ray, max = RAY_MAX_M): Vector3 | null {
    const o = ray.origin;
    const d = ray.direction;
    const below = (t: number): boolean =>
      o.y + d.y * t < this.heightAt(o.x + d.x * t, o.z + d.z * t);
    if (below(0)) return null;
    let t = 0;
    let step = RAY_STEP0;
    while (t < max) {
      const next = Math.min(max, t + step);
      if (below(next)) {
        let lo = t;
        let hi = next;
        for (let k = 0; k < RAY_BISECT; k++) {
          const mid = (lo + hi) / 2;
          if (below(mid)) hi = mid;
          else lo = mid;
        }
        return ray.at((lo + hi) / 2, new Vector3());
      }
      t = next;
      step = Math.min(RAY_STEP_MAX, step * RAY_GROW);
    }
    return null;
  }

  /** How a square lot of half side `half` falls: per cent, the downhill compass word, corner drop. */
  lotFall(half: number): { pct: number; toward: string; drop: number } {
    return lotFallOf((x, z) => this.natural(x, z), half);
  }
}

/** The fall of a square of half side `half` over a height function. */
export function lotFallOf(
  h: (x: number, z: number) => number,
  half: number,
): { pct: number; toward: string; drop: number } {
  // +x is west, so the westward gradient is (west − east) / run; east's component is its negative.
  const gWest = (h(half, 0) - h(-half, 0)) / (2 * half);
  const gNorth = (h(0, half) - h(0, -half)) / (2 * half);
  const pct = 100 * Math.hypot(gWest, gNorth);
  const downEast = gWest;
  const downNorth = -gNorth;
  const bearing = (Math.atan2(downEast, downNorth) * 180) / Math.PI;
  const toward = compassWord(bearing);
  const ne = h(-half, half);
  const sw = h(half, -half);
  const nw = h(half, half);
  const se = h(-half, -half);
  const drop = Math.max(Math.abs(ne - sw), Math.abs(nw - se));
  return { pct, toward, drop };
}
