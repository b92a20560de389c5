import { Group, Vector3 } from 'three';
import { describe, expect, it } from 'vitest';
import { buildLot, fitLawnPhoto } from './lot';

/** The lawn's texture coordinate at each corner, by the world point it lies over. */
function cornerUv(photoHalf: number | null): Record<string, number[]> {
  const lawn = buildLot(new Group(), {
    acres: 1,
    half: 20,
    lawn: '#6a8f4e',
    ring: null,
    terrain: false,
    heightAt: () => 0,
  });
  if (photoHalf !== null) fitLawnPhoto(lawn, photoHalf);
  lawn.updateMatrixWorld(true);
  const pos = lawn.geometry.getAttribute('position');
  const uv = lawn.geometry.getAttribute('uv');
  const out: Record<string, number[]> = {};
  for (let i = 0; i < pos.count; i++) {
    const p = lawn.localToWorld(new Vector3(pos.getX(i), pos.getY(i), pos.getZ(i)));
    const name = `${p.x > 0 ? 'west' : 'east'}-${p.z > 0 ? 'north' : 'south'}`;
    out[name] = [uv.getX(i), uv.getY(i)].map((v) => Math.round(v * 1000) / 1000);
  }
  return out;
}

describe('the flat lawn under a photo', () => {
  it('shows the photo where it lies: the lot is the middle of a photo 4 × as wide, rows from the north', () => {
    // u runs from the photo's east edge toward the west (the photo's matrix mirrors it), v from north.
    expect(cornerUv(80)).toEqual({
      'east-north': [0.375, 0.375],
      'west-north': [0.625, 0.375],
      'east-south': [0.375, 0.625],
      'west-south': [0.625, 0.625],
    });
    // Without a photo the lawn spans its texture once, as built.
    expect(cornerUv(20)).toEqual(cornerUv(null));
  });
});
