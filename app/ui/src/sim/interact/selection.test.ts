import { describe, expect, it } from 'vitest';
import { Vector3, type BufferAttribute, type Mesh } from 'three';
import { RING_Y, SelectionMarks, type GroundHeight } from './selection';

/** Every vertex of a mark in world space, with the ground's height under it. */
function lift(mesh: Mesh, ground: GroundHeight): number[] {
  mesh.updateWorldMatrix(true, false);
  const pos = mesh.geometry.getAttribute('position') as BufferAttribute;
  const out: number[] = [];
  for (let i = 0; i < pos.count; i++) {
    const w = new Vector3().fromBufferAttribute(pos, i).applyMatrix4(mesh.matrixWorld);
    out.push(w.y - ground(w.x, w.z));
  }
  return out;
}

const slope: GroundHeight = (x, z) => 0.3 * x - 0.1 * z + 2;

describe('the selection marks on sloping ground', () => {
  it.each([
    ['unturned', 0],
    ['turned 90°', 90],
    ['turned 30°', 30],
  ])('the ring, handle and stem lie on the ground (%s), as do group rings', (_why, rot) => {
    const marks = new SelectionMarks();
    marks.ground = slope;
    marks.update({ x: 5, z: -3, rot, r: 2 }, [{ x: -4, z: 6, rot: 0, r: 1 }]);
    const [band, handle, stem] = marks.ring.children as Mesh[];
    for (const d of lift(band, slope)) expect(d).toBeCloseTo(RING_Y, 5);
    for (const m of marks.groupRings.children as Mesh[])
      for (const d of lift(m, slope)) expect(d).toBeCloseTo(RING_Y, 5);
    const at = (o: Mesh) => o.getWorldPosition(new Vector3());
    const h = at(handle);
    expect(h.y - slope(h.x, h.z)).toBeCloseTo(0.25, 5);
    const s = at(stem);
    expect(s.y - slope(s.x, s.z)).toBeCloseTo(0.06, 5);
    // following a walker lays the ring on the ground where it now stands
    marks.follow(-7, 2, true);
    for (const d of lift(band, slope)) expect(d).toBeCloseTo(RING_Y, 5);
    marks.dispose();
  });
});
