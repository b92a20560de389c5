import { BoxGeometry, Mesh, MeshBasicMaterial } from 'three';
import { describe, expect, it } from 'vitest';
import { PROBE_UID, ShadeSampler, type Occluder } from './shade';

/** A wall 20 m wide and `h` m high, 3 m on the equator side of the panel (south is -z). */
function wall(h: number): Mesh {
  const mesh = new Mesh(new BoxGeometry(20, h, 0.5), new MeshBasicMaterial());
  mesh.position.set(0, h / 2, -3);
  mesh.updateMatrixWorld();
  return mesh;
}

function sampler(occluders: Occluder[]) {
  let sig = 'a';
  const s = new ShadeSampler({
    lat: 38,
    groundAt: () => 0,
    occluders: () => occluders,
    signature: () => sig,
    count: () => occluders.length + 1,
  });
  return { s, touch: () => (sig += 'x') };
}

const panel = { uid: 'p', x: 0, z: 0, rot: 0 };

describe('shade sampling', () => {
  it('a tall wall on the sun side takes most of the sun and gets the blame; open ground loses none', () => {
    const { s } = sampler([{ object: wall(8), owner: 'w' }]);
    const r = s.shadeBy(panel, 'panel200');
    expect(r.by).toBe('w');
    expect(r.loss).toBeGreaterThan(0.3);
    expect(sampler([]).s.shadeBy(panel, 'panel200')).toEqual({ loss: 0, by: null });
  });

  it('trees take sun without the blame; a hidden wall takes none', () => {
    const tree = sampler([{ object: wall(8), owner: 'trees' }]).s.shadeBy(panel, 'panel200');
    expect(tree.by).toBeNull();
    expect(tree.loss).toBeGreaterThan(0.3);
    const hidden = wall(8);
    hidden.visible = false;
    expect(sampler([{ object: hidden, owner: 'w' }]).s.shadeBy(panel, 'panel200').loss).toBe(0);
  });

  it('coarse casts fewer rays for a close answer; the cache holds until the scene changes', () => {
    const { s, touch } = sampler([{ object: wall(2), owner: 'w' }]);
    const full = s.shadeBy(panel, 'panel200');
    const fullRays = s.stats.rays;
    const coarse = s.shadeBy(panel, 'panel200', true);
    const coarseRays = s.stats.rays - fullRays;
    expect(coarseRays).toBeLessThan(fullRays / 2);
    expect(Math.abs(coarse.loss - full.loss)).toBeLessThan(0.08);
    s.shadeBy(panel, 'panel200');
    expect(s.stats.rays).toBe(fullRays + coarseRays);
    touch();
    s.shadeBy(panel, 'panel200');
    expect(s.stats.rays).toBe(2 * fullRays + coarseRays);
    s.shadeBy({ ...panel, uid: PROBE_UID }, 'panel200');
    s.shadeBy({ ...panel, uid: PROBE_UID }, 'panel200');
    expect(s.stats.rays).toBe(4 * fullRays + coarseRays);
  });
});
