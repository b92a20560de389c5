// Where a septic system goes: around the home at growing distances, turned away from it, kept on
// the lot and clear of other things, downhill and close preferred, and the first spot that breaks
// no hard rule.
import { footprint, gap, type XZ } from '../joins/geometry';
import type { ItemShape } from '../joins/shapes';
import { placementIssues } from '../rules/check';
import { isClass } from '../rules/classes';
import type { PlacementContext, RuleThing } from '../rules/types';
import type { CatalogItem } from '../types';

/** The probe the search moves about. */
export const SEPTIC_PROBE = '__sep';
const RINGS_M = [0, 2, 4, 6, 8, 10];
const STEP_DEG = 10;
const FIRST_GAP_M = 0.6 + 4;
const EDGE_M = 1;
const CLEAR_M = 0.6;
const DOWNHILL_REACH_M = 11;
const DEG = Math.PI / 180;

/**
 * The drain field's own shape: the clean-out 4 m toward the house, the tank, and 13.8 m of
 * trenches 3.7 m across (the layout along the system's own x axis).
 */
export const SEPTIC_SHAPE: ItemShape = {
  minX: -4,
  maxX: 18,
  minZ: -2.26,
  maxZ: 2.26,
  maxY: 0.3,
  eaves: [],
};

export interface SepticSearch {
  ctx: PlacementContext;
  anchor: RuleThing;
  septic: CatalogItem;
  half: number;
  groundAt(x: number, z: number): number;
  random(): number;
}

/** The spot {x, z, rot} for a septic system beside the anchor, or null when none passes. */
export function septicSpot(s: SepticSearch): { x: number; z: number; rot: number } | null {
  const { ctx, anchor } = s;
  const shape = ctx.shapeOf(anchor.item);
  const sc = anchor.item.scale ?? 1;
  const a = (Math.max(shape.maxX - shape.minX, shape.maxZ - shape.minZ) * sc) / 2;
  const others = ctx.list.filter(
    (t) => t.uid !== anchor.uid && !['man', 'woman', 'kid'].includes(t.item.builder),
  );
  const feet = others.map((t) => footprint(t, ctx.shapeOf(t.item), t.item.scale ?? 1));
  const limit = s.half - EDGE_M;
  const h0 = s.groundAt(anchor.x, anchor.z);
  const cands: { x: number; z: number; rot: number; score: number }[] = [];
  for (const u of RINGS_M) {
    const d = a + FIRST_GAP_M + u;
    for (let deg = 0; deg < 360; deg += STEP_DEG) {
      const th = deg * DEG;
      const x = anchor.x + d * Math.cos(th);
      const z = anchor.z + d * Math.sin(th);
      const rot = (((Math.atan2(-Math.sin(th), Math.cos(th)) / DEG) % 360) + 360) % 360;
      const foot = footprint({ x, z, rot }, SEPTIC_SHAPE, 1);
      if (foot.some((p: XZ) => Math.abs(p.x) > limit || Math.abs(p.z) > limit)) continue;
      if (feet.some((f) => gap(foot, f) < CLEAR_M)) continue;
      const far = s.groundAt(
        x + DOWNHILL_REACH_M * Math.cos(th),
        z + DOWNHILL_REACH_M * Math.sin(th),
      );
      cands.push({ x, z, rot, score: -3 * (h0 - far) + 0.8 * u + 0.1 * s.random() });
    }
  }
  cands.sort((p, q) => p.score - q.score);
  for (const c of cands) {
    const probe: RuleThing = { uid: SEPTIC_PROBE, item: s.septic, x: c.x, z: c.z, rot: c.rot };
    const trial: PlacementContext = { ...ctx, list: [...ctx.list, probe], shade: () => null };
    if (!placementIssues(SEPTIC_PROBE, trial).some((i) => i.level === 'fail'))
      return { x: c.x, z: c.z, rot: c.rot };
  }
  return null;
}

/** The nearest other home to a thing: its centre and half its smaller footprint side. */
export function nearestHome(
  ctx: PlacementContext,
  thing: RuleThing,
): { x: number; z: number; r: number } | null {
  let best: { x: number; z: number; r: number } | null = null;
  let bestD = Infinity;
  for (const t of ctx.list) {
    if (t.uid === thing.uid || t.mount || !isClass(t.item, 'home')) continue;
    const d = Math.hypot(t.x - thing.x, t.z - thing.z);
    if (d >= bestD) continue;
    const s = ctx.shapeOf(t.item);
    const k = t.item.scale ?? 1;
    bestD = d;
    best = { x: t.x, z: t.z, r: (Math.min(s.maxX - s.minX, s.maxZ - s.minZ) * k) / 2 };
  }
  return best;
}
