// Clearing vegetation for the tour: a disc round everything placed, kept in the designer's clear
// marks (the ground cover and the world's camera-clear test keep plants out of it) until the
// tour is over.
import { Box3, Sphere, type Object3D } from 'three';
import type { ClearMarks } from './types';

/** The tour's clear disc reaches this far beyond the sphere round everything placed (m). */
export const TOUR_CLEAR_MARGIN_M = 7;

type Disc = NonNullable<ClearMarks['tourClear']>;

/** The disc round the sphere that holds every box, or none without boxes. */
export function tourClearDisc(boxes: readonly Box3[]): Disc | null {
  const all = new Box3();
  for (const b of boxes) all.union(b);
  if (all.isEmpty()) return null;
  const s = all.getBoundingSphere(new Sphere());
  return { x: s.center.x, z: s.center.z, r: s.radius + TOUR_CLEAR_MARGIN_M };
}

/** What clearing for the tour reads of the designer. */
export interface ClearScene {
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly marks: ClearMarks;
  groundCover(): { rebuildCover(): void } | undefined;
}

/** Clears vegetation in a disc round everything placed; with nothing placed nothing changes. */
export function clearForTour(scene: ClearScene): void {
  const disc = tourClearDisc([...scene.objects.values()].map((o) => new Box3().setFromObject(o)));
  if (!disc) return;
  scene.marks.tourClear = disc;
  scene.groundCover()?.rebuildCover();
}

/** Drops the tour's clear disc (the tour is over) and lets the vegetation back. */
export function endTourClearing(scene: ClearScene): void {
  if (!scene.marks.tourClear) return;
  scene.marks.tourClear = null;
  scene.groundCover()?.rebuildCover();
}
