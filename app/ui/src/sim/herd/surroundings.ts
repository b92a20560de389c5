// What a herd sees of the lot around its house, refreshed every few seconds: the fences, the lot's
// bound, the garden beds and the other placed things (thin poles as discs, the rest as boxes).
import { Box3, type Object3D } from 'three';
import { insidePolygon } from '../../lib/polygon';
import { POLE_MODELS } from './table';

export interface HerdBed {
  uid: string;
  x: number;
  z: number;
  hw: number;
  hd: number;
}

/** The lot as a herd reads it; points are the lot's (world) x and z. */
export interface HerdLot {
  night(): boolean;
  reducedMotion(): boolean;
  /** Changes whenever the lot's fences, beds, half size or ground change. */
  version(): number;
  /** Half the lot's side (m); not finite when the lot has no known size. */
  half(): number;
  /** Fence outlines of three or more corners. */
  fences(): readonly (readonly [number, number][])[];
  gardens(): readonly HerdBed[];
  ground(x: number, z: number): number;
  onLoose(uid: string, kind: string): void;
  onGarden(uid: string, bed: string, kind: string): void;
}

/** Thin placed things count as discs of this radius (m). */
export const POLE_R = 0.4;
/** Every other placed thing counts as its box grown by this much (m). */
const BOX_GROW = 0.15;

export interface Obstacles {
  poles: { x: number; z: number }[];
  boxes: { x0: number; x1: number; z0: number; z1: number }[];
}

/** Whether the segment a–b crosses any fence edge (outlines closed). */
export function crossesFence(
  fences: readonly (readonly [number, number][])[],
  ax: number,
  az: number,
  bx: number,
  bz: number,
): boolean {
  const side = (px: number, pz: number, qx: number, qz: number, rx: number, rz: number) =>
    Math.sign((qx - px) * (rz - pz) - (qz - pz) * (rx - px));
  for (const f of fences) {
    if (f.length < 3) continue;
    for (let i = 0, j = f.length - 1; i < f.length; j = i++) {
      const [cx, cz] = f[j];
      const [dx, dz] = f[i];
      if (
        side(ax, az, bx, bz, cx, cz) * side(ax, az, bx, bz, dx, dz) < 0 &&
        side(cx, cz, dx, dz, ax, az) * side(cx, cz, dx, dz, bx, bz) < 0
      )
        return true;
    }
  }
  return false;
}

/** Whether the two points lie on different sides of some fence. */
export function acrossFence(
  fences: readonly (readonly [number, number][])[],
  ax: number,
  az: number,
  bx: number,
  bz: number,
): boolean {
  return fences.some((f) => f.length >= 3 && insidePolygon(f, ax, az) !== insidePolygon(f, bx, bz));
}

/** Whether the point stands inside any fence outline. */
export function fenced(fences: readonly (readonly [number, number][])[], x: number, z: number) {
  return fences.some((f) => f.length >= 3 && insidePolygon(f, x, z));
}

/**
 * The visible placed things beside the house (siblings with a model and a uid), except the house
 * itself and the lot's garden beds, which the animals may walk into.
 */
export function obstaclesAround(placed: Object3D, beds: readonly HerdBed[]): Obstacles {
  const out: Obstacles = { poles: [], boxes: [] };
  const parent = placed.parent;
  if (!parent) return out;
  const skip = new Set(beds.map((b) => b.uid));
  const box = new Box3();
  for (const o of parent.children) {
    if (o === placed || !o.visible) continue;
    const d = o.userData as { uid?: string; modelId?: string };
    if (!d.uid || !d.modelId || skip.has(d.uid)) continue;
    if (POLE_MODELS.includes(d.modelId)) {
      out.poles.push({ x: o.position.x, z: o.position.z });
      continue;
    }
    box.setFromObject(o);
    if (box.isEmpty()) continue;
    out.boxes.push({
      x0: box.min.x - BOX_GROW,
      x1: box.max.x + BOX_GROW,
      z0: box.min.z - BOX_GROW,
      z1: box.max.z + BOX_GROW,
    });
  }
  return out;
}
