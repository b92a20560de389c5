import { Box3, BoxGeometry, Group, Mesh, Vector3, type Object3D } from 'three';
import { describe, expect, it } from 'vitest';
import type { ClearMarks } from './types';
import { clearForTour, endTourClearing, tourClearDisc, TOUR_CLEAR_MARGIN_M } from './walk-scene';

/** A placed 2 m cube standing at (x, z). */
function placed(x = 0, z = 0): Object3D {
  const g = new Group();
  g.add(new Mesh(new BoxGeometry(2, 2, 2)));
  g.position.set(x, 1, z);
  g.updateMatrixWorld(true);
  return g;
}

describe('the tour clear disc', () => {
  it('rings the sphere round every box with the margin, and is none without boxes', () => {
    const a = new Box3(new Vector3(-10, 0, -1), new Vector3(-8, 2, 1));
    const b = new Box3(new Vector3(8, 0, -1), new Vector3(10, 2, 1));
    const disc = tourClearDisc([a, b])!;
    expect(disc.x).toBeCloseTo(0, 9);
    expect(disc.z).toBeCloseTo(0, 9);
    expect(disc.r).toBeCloseTo(Math.hypot(10, 1, 1) + TOUR_CLEAR_MARGIN_M, 6);
    expect(tourClearDisc([])).toBeNull();
  });

  it('goes into the clear marks and the cover is rebuilt; nothing placed changes nothing', () => {
    let rebuilt = 0;
    const marks: ClearMarks = { tourClear: null, sightClear: [] };
    const scene = (objects: Map<string, Object3D>) => ({
      objects,
      marks,
      groundCover: () => ({ rebuildCover: () => void rebuilt++ }),
    });
    clearForTour(scene(new Map()));
    endTourClearing(scene(new Map()));
    expect([marks.tourClear, rebuilt]).toEqual([null, 0]);
    clearForTour(scene(new Map([['u1', placed(5, 5)]])));
    expect(marks.tourClear).toMatchObject({ x: 5, z: 5 });
    expect(rebuilt).toBe(1);
    endTourClearing(scene(new Map()));
    expect([marks.tourClear, rebuilt]).toEqual([null, 2]);
  });
});
