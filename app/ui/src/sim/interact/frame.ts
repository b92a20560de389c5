// Camera framings: the whole design, the selected thing, the lot; and the 700 ms ease between.
// Each framing fills the height of the whole view; `fit` (framingScale) stands it back so it
// fills only the part of the view the panels leave clear.
import { Box3, Vector3, type Camera, type Object3D } from 'three';
import type { Rect } from '../../lib/clear-rect';

export type V3 = { x: number; y: number; z: number };
export interface View {
  target: V3;
  camera: V3;
}
export interface Box {
  min: V3;
  max: V3;
}

export const FRAME_MS = 700;
/** A thing the inspector covered stands this far (px) above the inspector's top once revealed. */
export const CLEAR_ABOVE_PX = 48;
const ALL_DIR: V3 = { x: 0.62, y: 0.27, z: 0.72 };
const LOT_DIR: V3 = { x: 0.62, y: 0.7, z: 0.72 };
const EMPTY_RADIUS_MAX = 14;
const MIN_RADIUS = 6;
const ALL_DISTANCE = 2.9;
const LOT_DISTANCE = 2.1;
const TARGET_Y_MAX = 1.2;
const SELECTED_Y = 0.8;

function norm(v: V3): V3 {
  const l = Math.hypot(v.x, v.y, v.z) || 1;
  return { x: v.x / l, y: v.y / l, z: v.z / l };
}

const along = (o: V3, d: V3, k: number): V3 => ({
  x: o.x + d.x * k,
  y: o.y + d.y * k,
  z: o.z + d.z * k,
});

/**
 * How much farther a framing that fills the height of a view `h` pixels high stands back so it
 * fits the clear part of that view: the ratio of the view's height to the clear part's shorter
 * side, never under 1 (a framing never comes closer than it would in the whole view).
 */
export function framingScale(h: number, clear: Rect): number {
  const side = Math.min(clear[2] - clear[0], clear[3] - clear[1]);
  return side > 0 ? Math.max(1, h / side) : 1;
}

/** The view of every placed model's box (or, with none, the lot centre). */
export function frameAllView(boxes: readonly Box[], halfLot: number, fit = 1): View {
  let c: V3 = { x: 0, y: 0, z: 0 };
  let radius = Math.min(halfLot, EMPTY_RADIUS_MAX);
  if (boxes.length > 0) {
    const min = { x: Infinity, y: Infinity, z: Infinity };
    const max = { x: -Infinity, y: -Infinity, z: -Infinity };
    for (const b of boxes) {
      for (const k of ['x', 'y', 'z'] as const) {
        min[k] = Math.min(min[k], b.min[k]);
        max[k] = Math.max(max[k], b.max[k]);
      }
    }
    c = { x: (min.x + max.x) / 2, y: (min.y + max.y) / 2, z: (min.z + max.z) / 2 };
    radius = Math.hypot(max.x - min.x, max.y - min.y, max.z - min.z) / 2;
  }
  const r = Math.max(MIN_RADIUS, radius);
  const target = { x: c.x, y: Math.min(TARGET_Y_MAX, c.y), z: c.z };
  return { target, camera: along(target, norm(ALL_DIR), ALL_DISTANCE * r * fit) };
}

/** The view of one thing: the current direction, from a distance that fits its footprint. */
export function frameSelectedView(
  at: { x: number; z: number },
  r: number,
  current: View,
  fit = 1,
): View {
  const target = { x: at.x, y: SELECTED_Y, z: at.z };
  const dir = norm({
    x: current.camera.x - current.target.x,
    y: current.camera.y - current.target.y,
    z: current.camera.z - current.target.z,
  });
  return { target, camera: along(target, dir, Math.max(MIN_RADIUS, 4 * r) * fit) };
}

/** The view of the whole lot from above. */
export function frameLotView(halfLot: number, fit = 1): View {
  const target = { x: 0, y: 0, z: 0 };
  return { target, camera: along(target, norm(LOT_DIR), LOT_DISTANCE * halfLot * fit) };
}

/** The ease of camera moves: fast start, soft landing. */
export function easeOut(p: number): number {
  const t = Math.max(0, Math.min(1, p));
  return 1 - (1 - t) ** 3;
}

/** The view a move from `a` to `b` shows `ms` after it began. */
export function viewAt(a: View, b: View, ms: number): View {
  const k = easeOut(ms / FRAME_MS);
  const mix = (p: V3, q: V3): V3 => ({
    x: p.x + (q.x - p.x) * k,
    y: p.y + (q.y - p.y) * k,
    z: p.z + (q.z - p.z) * k,
  });
  return { target: mix(a.target, b.target), camera: mix(a.camera, b.camera) };
}

/** The boxes of the placed things' objects (those drawn and not empty). */
export function boxesOf(
  items: readonly { uid: string }[],
  object: (uid: string) => Object3D | undefined,
): Box[] {
  const out: Box[] = [];
  for (const t of items) {
    const o = object(t.uid);
    if (!o) continue;
    const b = new Box3().setFromObject(o);
    if (!b.isEmpty()) out.push({ min: b.min, max: b.max });
  }
  return out;
}

/**
 * The view that moves a thing a panel covers (the inspector) to just above the panel, or null
 * when the panel leaves it in sight: the ground under the thing goes where the ground just above
 * the panel's top was.
 */
export function viewClearOf(
  o: Object3D,
  panel: DOMRect,
  lot: { camera: Camera; canvas: HTMLElement },
  v: View,
  ground: { groundAt(x: number, y: number): { x: number; z: number } | null },
): View | null {
  const c = new Box3().setFromObject(o).getCenter(new Vector3()).project(lot.camera);
  const canvas = lot.canvas.getBoundingClientRect();
  const x = canvas.left + ((c.x + 1) / 2) * canvas.width;
  const y = canvas.top + ((1 - c.y) / 2) * canvas.height;
  const above = panel.top - CLEAR_ABOVE_PX;
  if (x < panel.left || x > panel.right || y < above || y > panel.bottom) return null;
  const now = ground.groundAt(x, y);
  const want = ground.groundAt(x, above);
  return now && want ? panView(v, now.x - want.x, now.z - want.z) : null;
}

/** The view moved along the ground by (dx, dz): the camera keeps its angle and distance. */
export function panView(v: View, dx: number, dz: number): View {
  return {
    target: { x: v.target.x + dx, y: v.target.y, z: v.target.z + dz },
    camera: { x: v.camera.x + dx, y: v.camera.y, z: v.camera.z + dz },
  };
}
