import { BoxGeometry, Group, Mesh, Object3D } from 'three';
import { describe, expect, it } from 'vitest';
import { modulesOf, RACK_FILL, ROOF_FILL } from './modules';

function fill(name: string, at: [number, number, number][], tilt = 0): Group {
  const g = new Group();
  g.name = name;
  g.add(new Mesh(new BoxGeometry()));
  for (const [x, y, z] of at) {
    const m = new Object3D();
    m.position.set(x, y, z);
    m.rotation.x = tilt;
    g.add(m);
  }
  return g;
}

describe('modulesOf', () => {
  it('counts the non-mesh modules under the roof fill in world space; a hidden rack is none', () => {
    const home = new Group();
    home.position.set(10, 0, 0);
    home.add(
      fill(
        ROOF_FILL,
        [
          [0, 4, 1],
          [2, 4, 1],
        ],
        Math.PI / 2,
      ),
    );
    const rack = fill(RACK_FILL, [[5, 1, 0]]);
    rack.visible = false;
    home.add(rack);
    const { roof, rack: none } = modulesOf(home);
    expect(none).toBeNull();
    expect(roof?.n).toBe(2);
    expect(roof?.at).toEqual({ x: 11, y: 4, z: 1 });
    expect(roof?.normal.z).toBeCloseTo(1, 9);
  });

  it('a home without fills has neither', () => {
    expect(modulesOf(new Group())).toEqual({ roof: null, rack: null });
  });
});
