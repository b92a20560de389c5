import { beforeEach, describe, expect, it } from 'vitest';
import { BoxGeometry, Group, Mesh, MeshStandardMaterial } from 'three';
import { GardenGrow, gridOf } from './grow';
import { planGarden } from './plan';

const county = { frost_free_days: 180 };
const plan = planGarden({ adults: 2, foodShare: 0.25 }, county);

function bedAt(x: number, z: number): Group {
  const bed = new Group();
  bed.position.set(x, 0, z);
  const plank = new Mesh(new BoxGeometry(), new MeshStandardMaterial({ name: 'plank' }));
  const leaf = new Mesh(new BoxGeometry(), new MeshStandardMaterial({ name: 'leaf' }));
  leaf.add(new Mesh(new BoxGeometry(), new MeshStandardMaterial({ name: 'other' })));
  bed.add(plank, leaf);
  return bed;
}

const buffers = (g: GardenGrow) =>
  (['blob', 'cone', 'cyl', 'ball', 'box'] as const).map((k) => {
    const m = g.mesh(k);
    return m ? [m.count, Array.from(m.instanceMatrix.array.slice(0, m.count * 16))] : null;
  });

describe('GardenGrow', () => {
  let beds = [bedAt(0, 4), bedAt(0, 0), bedAt(3, 0)];
  beforeEach(() => {
    beds = [bedAt(0, 4), bedAt(0, 0), bedAt(3, 0)];
  });

  it('draws the same pieces for the same plan and day, and names its meshes', () => {
    const parent = new Group();
    const g = new GardenGrow(parent, () => 0);
    const n = g.show(plan, 200, beds, [], { x: 0, z: 8 }, { x: 0, z: -4 });
    expect(n).toBeGreaterThan(100);
    const first = buffers(g);
    expect(g.show(plan, 200, beds, [], { x: 0, z: 8 }, { x: 0, z: -4 })).toBe(n);
    expect(buffers(g)).toEqual(first);
    expect(parent.getObjectByName('grow-blob')?.frustumCulled).toBe(false);
    expect(g.show(plan, 20, beds, [], { x: 0, z: 8 }, { x: 0, z: -4 })).toBeLessThan(n);
  });

  it('hides the beds’ decorative plants (and their children) while shown, restores them on clear', () => {
    const g = new GardenGrow(new Group(), () => 0);
    g.show(plan, 200, beds, [], { x: 0, z: 8 }, { x: 0, z: -4 });
    const [plank, leaf] = beds[0].children;
    expect([plank.visible, leaf.visible, leaf.children[0].visible]).toEqual([true, false, false]);
    g.clear();
    expect([plank.visible, leaf.visible, leaf.children[0].visible]).toEqual([true, true, true]);
    expect(g.mesh('blob')?.count).toBe(0);
  });

  it('stands plants on the ground it is given', () => {
    const g = new GardenGrow(new Group(), () => 2);
    g.show(plan, 200, beds, [], { x: 0, z: 8 }, { x: 0, z: -4 });
    const m = g.mesh('box');
    expect(m?.count).toBeGreaterThan(0); // the free strips' soil
    expect(m?.instanceMatrix.array[13]).toBeGreaterThan(2);
  });

  it('puts a bag-grown plan in grow bags, 16 to a row', () => {
    const bags = planGarden({ adults: 1, foodShare: 0.1, growMethod: 'bags' }, county);
    const g = new GardenGrow(new Group(), () => 0);
    g.show(bags, 200, [], [], { x: 0, z: 8 }, { x: 0, z: 0 });
    const total = bags.plantings.reduce((s, p) => s + Math.min(40, p.bags ?? 0), 0);
    // Two cylinders per bag (the bag and its soil) besides any stems.
    expect(g.mesh('cyl')?.count).toBeGreaterThanOrEqual(2 * total);
  });

  it.each([
    // [in-row in, rows in, patch length, width, limit] → plants along and across
    ['tomato spacing in a bed slot', 'tomato', 1.1, 0.56, 24, [2, 1]],
    ['carrots shrink to the limit along the longer side', 'carrot', 1.1, 0.56, 24, [7, 3]],
  ])('%s', (_why, id, len, wid, limit, want) => {
    const p = plan.plantings.find((q) => q.crop.id === id);
    if (!p) throw new Error(id);
    const [n, m] = gridOf(p, len, wid, limit);
    expect([n, m]).toEqual(want);
    expect(n * m).toBeLessThanOrEqual(limit);
  });
});
