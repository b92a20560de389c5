// Snap spots: while a thing is placed or carried, a spot within reach where it would join its
// neighbour pulls it there (a panel onto a roof slope, a tank under an eave, a cylinder beside a
// heater, a tank beside its twin, a first-flush diverter beside a tank) and names the join.
import type { CatalogItem } from '../types';
import {
  clampOnEave,
  eavePoint,
  lineFit,
  roofHeightAt,
  roofPoint,
  roofTilt,
  toLot,
  type Pose,
  type XZ,
} from './geometry';
import { joinRoles } from './roles';
import type { Eave, ItemShape, Ridge } from './shapes';

/** A placed thing as joins read it. */
export interface Placed extends Pose {
  uid: string;
  item: CatalogItem;
}

export type ShapeOf = (item: CatalogItem) => ItemShape;

/** A roof panel's size on the roof: d down the slope, w along it; face names its front ("+x" or another). */
export interface PanelSize {
  d: number;
  w: number;
  face: string;
}

export interface SnapSpot extends Pose {
  /** The uid of the thing it joins. */
  to: string;
  label: string;
  mount?: { on: string; y: number; tilt: number };
}

export const SNAP_REACH_M = 2.6;
const EAVE_TANK_GAP = 0.12;
const CYLINDER_GAP = 0.25;
const TWIN_GAP = 0.12;
const FLUSH_GAP = 0.15;
/** A panel on a roof keeps this clear of the ridge, the eave and the roof's ends. */
const PANEL_FROM_RIDGE = 0.12;
const PANEL_FROM_EAVE = 0.1;
const PANEL_FROM_END = 0.1;
const PANEL_SLOPE_SPARE = 0.22;
const PANEL_ALONG_SPARE = 0.2;
/** Nine heights across a panel within this of a line, and its slope within this of the roof's. */
const PANEL_FLAT_M = 0.05;
const PANEL_FLAT_DEG = 8;
const PANEL_SAMPLES = 9;
const PANEL_SEARCH_STEP = 0.1;
/** A mounted panel sits this far above the roof surface. */
export const MOUNT_LIFT_M = 0.02;
const DEG = Math.PI / 180;

export const scaleOf = (item: CatalogItem): number => item.scale ?? 1;

const norm = (deg: number): number => ((Math.round(deg) % 360) + 360) % 360;

const TWIN_NAMES: Record<string, string> = { barrel: 'barrel', ibc: 'tote' };

export function gutterLabel(tank: CatalogItem): string {
  return tank.builder === 'barrel'
    ? 'Joins the gutter: downspout, leaf eater, barrel diverter'
    : 'Joins the gutter: downspout, leaf eater, first flush';
}

/** The spot where a thing being placed or carried would join a neighbour, or null. */
export function snapSpot(
  moving: { uid?: string | null; item: CatalogItem },
  others: readonly Placed[],
  shapeOf: ShapeOf,
  x: number,
  z: number,
  reach = SNAP_REACH_M,
  roofPanel?: (item: CatalogItem) => PanelSize | null | undefined,
): SnapSpot | null {
  const rest = others.filter((o) => o.uid !== moving.uid);
  const panel = roofPanel?.(moving.item);
  if (panel) return roofSpot(panel, rest, shapeOf, x, z);
  const spots = [
    ...eaveSpots(moving.item, rest, shapeOf, x, z),
    ...besideSpots(moving.item, rest, shapeOf),
  ];
  let best: SnapSpot | null = null;
  let bestD = reach;
  for (const s of spots) {
    const d = Math.hypot(s.x - x, s.z - z);
    if (d <= bestD) {
      best = s;
      bestD = d;
    }
  }
  return best;
}

// ---- a tank under an eave

function eaveTurn(e: Eave): number {
  // the tank's +x (its valve side) faces away from the wall
  if (e.axis === 'x') return e.side > 0 ? 270 : 90;
  return e.side > 0 ? 0 : 180;
}

function eaveSpots(
  item: CatalogItem,
  others: readonly Placed[],
  shapeOf: ShapeOf,
  x: number,
  z: number,
): SnapSpot[] {
  if (!joinRoles(item).tank) return [];
  const back = -shapeOf(item).minX * scaleOf(item);
  const out: SnapSpot[] = [];
  for (const o of others) {
    if (!joinRoles(o.item).roof) continue;
    const s = scaleOf(o.item);
    for (const e of shapeOf(o.item).eaves) {
      const p = eavePoint(o, e, clampOnEave(o, e, x, z, s), s);
      const k = EAVE_TANK_GAP + back;
      out.push({
        x: p.x + p.out.x * k,
        z: p.z + p.out.z * k,
        rot: norm(eaveTurn(e) + o.rot),
        to: o.uid,
        label: gutterLabel(item),
      });
    }
  }
  return out;
}

// ---- beside another thing

/** Half the widest extent of a shape, scaled: the reach of a small round thing from its centre. */
const radiusOf = (shape: ItemShape, s: number): number =>
  Math.max(-shape.minX, shape.maxX, -shape.minZ, shape.maxZ) * s;

/** Spots off the four sides of a thing's box, `gap` clear, for a thing of radius r. */
function sideSpots(o: Placed, shape: ItemShape, gap: number, r: number): XZ[] {
  const s = scaleOf(o.item);
  const cx = (shape.minX + shape.maxX) / 2;
  const cz = (shape.minZ + shape.maxZ) / 2;
  const k = (gap + r) / s;
  return [
    toLot(o, s, shape.maxX + k, cz),
    toLot(o, s, shape.minX - k, cz),
    toLot(o, s, cx, shape.maxZ + k),
    toLot(o, s, cx, shape.minZ - k),
  ];
}

function besideSpots(item: CatalogItem, others: readonly Placed[], shapeOf: ShapeOf): SnapSpot[] {
  const mine = shapeOf(item);
  const ms = scaleOf(item);
  const roles = joinRoles(item);
  const out: SnapSpot[] = [];
  for (const o of others) {
    const shape = shapeOf(o.item);
    const theirs = joinRoles(o.item);
    const at = (p: XZ, label: string): SnapSpot => ({ ...p, rot: norm(o.rot), to: o.uid, label });
    if (item.builder === 'propane20' && theirs.gasUse) {
      for (const p of sideSpots(o, shape, CYLINDER_GAP, radiusOf(mine, ms)))
        out.push(at(p, 'Joins with a propane hose'));
    }
    if (roles.tank && theirs.tank && o.item.builder === item.builder) {
      const s = scaleOf(o.item);
      const cz = (shape.minZ + shape.maxZ) / 2;
      const name = TWIN_NAMES[item.builder] ?? 'tank';
      const label = `Links to the ${name} beside it: valve to valve, they fill together`;
      out.push(at(toLot(o, s, shape.maxX + (TWIN_GAP - mine.minX * ms) / s, cz), label));
      out.push(at(toLot(o, s, shape.minX - (TWIN_GAP + mine.maxX * ms) / s, cz), label));
    }
    if (roles.flush && theirs.tank) {
      for (const p of sideSpots(o, shape, FLUSH_GAP, radiusOf(mine, ms)))
        out.push(at(p, 'Joins the tank: the gutter runs through it'));
    }
  }
  return out;
}

// ---- a panel on a roof

/** The slope a roof point lies on: its eave and the across range a panel of depth d may take. */
function slopeRange(
  r: Ridge,
  e: Eave | undefined,
  s: number,
  d: number,
): { from: number; to: number; len: number } | null {
  if (!e) return null;
  const dir = Math.sign(e.off - r.c) || 1;
  const len = Math.abs(e.off - r.c) * s;
  const from = r.c + (dir * (PANEL_FROM_RIDGE + d / 2)) / s;
  const to = e.off - (dir * (PANEL_FROM_EAVE + d / 2)) / s;
  return { from: Math.min(from, to), to: Math.max(from, to), len };
}

/** Whether a panel of depth d centred at c across lies flat: nine heights near one line, its slope near the roof's. */
function flatAt(r: Ridge, e: Eave | undefined, c: number, s: number, d: number): boolean {
  const xs: number[] = [];
  const ys: number[] = [];
  for (let i = 0; i < PANEL_SAMPLES; i++) {
    const m = (i / (PANEL_SAMPLES - 1) - 0.5) * d;
    xs.push(m);
    ys.push(roofHeightAt(r, e, c + m / s) * s);
  }
  const line = lineFit(xs, ys);
  if (xs.some((m, i) => Math.abs(ys[i] - (line.at0 + line.slope * m)) > PANEL_FLAT_M)) return false;
  return Math.abs(Math.abs(Math.atan(line.slope)) / DEG - roofTilt(r, e, c, s)) <= PANEL_FLAT_DEG;
}

function roofSpot(
  panel: PanelSize,
  others: readonly Placed[],
  shapeOf: ShapeOf,
  x: number,
  z: number,
): SnapSpot | null {
  for (const o of others) {
    const shape = shapeOf(o.item);
    const s = scaleOf(o.item);
    const here = roofPoint(o, shape, x, z, s);
    if (!here) continue;
    const r = here.r;
    const range = slopeRange(r, here.e, s, panel.d);
    if (!range || range.len < panel.d + PANEL_SLOPE_SPARE) continue;
    if ((r.a1 - r.a0) * s < panel.w + PANEL_ALONG_SPARE) continue;
    const endIn = (PANEL_FROM_END + panel.w / 2) / s;
    const a = Math.max(r.a0 + endIn, Math.min(r.a1 - endIn, here.a));
    const c = placeAcross(r, here.e, s, panel.d, here.c, range);
    if (c === null) continue;
    const lot = r.axis === 'x' ? toLot(o, s, a, c) : toLot(o, s, c, a);
    const at = roofPoint(o, shape, lot.x, lot.z, s);
    if (!at) continue;
    const turn =
      panel.face === '+x' ? Math.atan2(-at.down.z, at.down.x) : Math.atan2(-at.down.x, -at.down.z);
    return {
      x: lot.x,
      z: lot.z,
      rot: norm(turn / DEG),
      to: o.uid,
      label: `On the roof: tilted ${Math.round(at.tilt)}°`,
      mount: { on: o.uid, y: at.y + MOUNT_LIFT_M, tilt: at.tilt },
    };
  }
  return null;
}

/** The position across nearest the pointer, in 0.1 m steps, where the panel lies flat. */
function placeAcross(
  r: Ridge,
  e: Eave | undefined,
  s: number,
  d: number,
  c: number,
  range: { from: number; to: number },
): number | null {
  const start = Math.max(range.from, Math.min(range.to, c));
  const step = PANEL_SEARCH_STEP / s;
  const steps = Math.ceil((range.to - range.from) / step);
  for (let k = 0; k <= steps; k++) {
    for (const cc of k === 0 ? [start] : [start - k * step, start + k * step]) {
      if (cc < range.from - 1e-9 || cc > range.to + 1e-9) continue;
      if (flatAt(r, e, cc, s, d)) return cc;
    }
  }
  return null;
}
