// Where a run crosses a roof: a panel's cable leaves 0.45 m down the roof from the panel, the
// trunk ends at the eave end nearest the battery (or, for a battery inside the building, 0.6 m
// inside the wall at the eave point nearest it), and a run from a thing mounted on a roof goes
// across the roof and down the wall just outside the outline point nearest its other end.
import {
  clampOnEave,
  eavePoint,
  footprint,
  inside,
  nearestOnOutline,
  roofPoint,
  type XZ,
} from './geometry';
import type { ItemShape } from './shapes';
import { scaleOf, type Placed } from './snap';

/** A panel's cable leaves this far down the roof from the panel. */
export const DOWN_ROOF_M = 0.45;
/** Into a building, the trunk stops this far inside the wall. */
export const INSIDE_WALL_M = 0.6;
/** A run down a wall keeps this far outside it. */
const OUTSIDE_WALL_M = 0.05;
const EAVE_END_MARGIN = 0.15;
const SURFACE_STEP_M = 0.3;

/** A roof thing on the lot: its record, base height and shape. */
export interface Roof {
  p: Placed;
  y: number;
  shape: ItemShape;
}

export type Point3 = [number, number, number];

const dist = (a: XZ, b: XZ): number => Math.hypot(a.x - b.x, a.z - b.z);

/** The roof's height over the lot at a point: its surface, else its lowest eave (or top). */
export function surfaceY(roof: Roof, q: XZ): number {
  const s = scaleOf(roof.p.item);
  const rp = roofPoint(roof.p, roof.shape, q.x, q.z, s);
  if (rp) return roof.y + rp.y;
  const eaves = roof.shape.eaves.map((e) => e.y);
  return roof.y + (eaves.length > 0 ? Math.min(...eaves) : roof.shape.maxY) * s;
}

/** Where a panel's cable meets the roof: 0.45 m down the slope from the panel. */
export function dropPoint(roof: Roof, panel: XZ): XZ {
  const rp = roofPoint(roof.p, roof.shape, panel.x, panel.z, scaleOf(roof.p.item));
  if (!rp) return { x: panel.x, z: panel.z };
  return { x: panel.x + rp.down.x * DOWN_ROOF_M, z: panel.z + rp.down.z * DOWN_ROOF_M };
}

/** True when a lot point stands inside the roof thing's outline. */
export function under(roof: Roof, q: XZ): boolean {
  return inside(footprint(roof.p, roof.shape, scaleOf(roof.p.item)), q);
}

/**
 * Where a roof's trunk ends toward a battery: outside, the eave end nearest it (with the eave's
 * outward direction); inside, the eave point nearest it moved 0.6 m in. Null for a roof without eaves.
 */
export function trunkEnd(
  roof: Roof,
  battery: XZ,
  indoors: boolean,
): { x: number; z: number; y: number; out: XZ } | null {
  const s = scaleOf(roof.p.item);
  let best: { x: number; z: number; y: number; out: XZ } | null = null;
  for (const e of roof.shape.eaves) {
    const spots = indoors
      ? [clampOnEave(roof.p, e, battery.x, battery.z, s)]
      : [e.a0 + EAVE_END_MARGIN / s, e.a1 - EAVE_END_MARGIN / s];
    for (const t of spots) {
      const q = eavePoint(roof.p, e, t, s);
      const at = indoors
        ? { x: q.x - q.out.x * INSIDE_WALL_M, z: q.z - q.out.z * INSIDE_WALL_M }
        : { x: q.x, z: q.z };
      if (!best || dist(at, battery) < dist(best, battery))
        best = { ...at, y: roof.y + q.y, out: q.out };
    }
  }
  return best;
}

/** Points on the roof surface from a to b, every 0.3 m or closer, lifted. */
export function surfacePath(roof: Roof, a: XZ, b: XZ, lift: number): Point3[] {
  const n = Math.max(1, Math.ceil(dist(a, b) / SURFACE_STEP_M));
  const out: Point3[] = [];
  for (let i = 0; i <= n; i++) {
    const x = a.x + ((b.x - a.x) * i) / n;
    const z = a.z + ((b.z - a.z) * i) / n;
    out.push([x, surfaceY(roof, { x, z }) + lift, z]);
  }
  return out;
}

/**
 * A run leaving a thing mounted on a roof: across the roof to the outline point nearest the other
 * end, over the edge just outside the wall; `foot` is where it meets the ground below.
 */
export function offRoof(
  roof: Roof,
  from: XZ,
  other: XZ,
  lift: number,
): { pts: Point3[]; foot: XZ } {
  const s = scaleOf(roof.p.item);
  const edge = nearestOnOutline(footprint(roof.p, roof.shape, s), other);
  const away = { x: edge.x - roof.p.x, z: edge.z - roof.p.z };
  const len = Math.hypot(away.x, away.z) || 1;
  const foot = {
    x: edge.x + (away.x / len) * OUTSIDE_WALL_M,
    z: edge.z + (away.z / len) * OUTSIDE_WALL_M,
  };
  const pts = surfacePath(roof, from, edge, lift);
  pts.push([foot.x, pts[pts.length - 1][1], foot.z]);
  return { pts, foot };
}
