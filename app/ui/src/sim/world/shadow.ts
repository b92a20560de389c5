// Fitting the sun's shadow camera to what is placed, and sharing the six lamps among the light
// points the placed models declare.
import { Box3, Sphere, Vector3 } from 'three';

/** The shadow box never shrinks below this radius, so a lone small model still shades its ground. */
const MIN_RADIUS = 12;
/** Margin around the placed models' bounding sphere, metres. */
const MARGIN = 4;
/** Radius of the shadow box with nothing placed. */
export const EMPTY_RADIUS = 16;

/** Centre and radius of the shadow box for a box of placed models (none or empty: the origin). */
export function shadowFit(box: Box3 | null | undefined): { center: Vector3; radius: number } {
  if (!box || box.isEmpty()) return { center: new Vector3(0, 0, 0), radius: EMPTY_RADIUS };
  const sphere = box.getBoundingSphere(new Sphere());
  return { center: sphere.center.clone(), radius: Math.max(MIN_RADIUS, sphere.radius + MARGIN) };
}

/** A light point a placed model declares, at its world position. */
export interface LampCandidate {
  x: number;
  y: number;
  z: number;
  /** Linear RGB. */
  color: [number, number, number];
  intensity: number;
  /** Squared distance to the orbit target. */
  d2: number;
}

/**
 * For each of `count` lamps in turn, the nearest candidate not yet taken (null when none is
 * left). With the lamps off (lampOn ≤ 0.01) no lamp gets one.
 */
export function assignLamps(
  cands: readonly LampCandidate[],
  count: number,
  lampOn: number,
): (LampCandidate | null)[] {
  const out: (LampCandidate | null)[] = new Array<LampCandidate | null>(count).fill(null);
  if (lampOn <= 0.01) return out;
  const taken = new Set<number>();
  for (let i = 0; i < count; i++) {
    let best = -1;
    for (let c = 0; c < cands.length; c++) {
      if (!taken.has(c) && (best < 0 || cands[c].d2 < cands[best].d2)) best = c;
    }
    if (best < 0) break;
    taken.add(best);
    out[i] = cands[best];
  }
  return out;
}
