import { describe, expect, it } from 'vitest';
import { Group } from 'three';
import { chooseVegetation, coverRandom, type MeasuredPlant, type VegInput } from './select';
import { Vegetation } from './vegetation';
import type { PlantPart } from './models';

const half = 31.8;
const flatTerrain = { natural: () => 0, slope: () => 0, sea: -100, elev0: 300, lat: 38 };
const square = (x: number, z: number, m: number) => Math.max(Math.abs(x), Math.abs(z)) <= half + m;

function input(over: Partial<VegInput> = {}): VegInput {
  return {
    scenery: [],
    biomeId: 'appalachian',
    half,
    quality: { key: 'medium', near: 0.8 },
    terrain: null,
    cover: null,
    measured: null,
    mix: null,
    look: 'real',
    aerialHalf: null,
    blocked: null,
    camClear: null,
    itemClear: null,
    clearBrush: false,
    onProperty: square,
    ...over,
  };
}

const cover = (tree: number) => ({ half: 200, tree: () => tree, green: () => 0, bare: () => 0 });
const measured = (list: MeasuredPlant[]) => ({ half: 100, list });

describe('the land-cover generator', () => {
  it('runs exactly past 2^53 in the product', () => {
    const r = coverRandom();
    expect([r(), r(), r()]).toEqual([0.5970560557195247, 0.29926483207348026, 0.33167467374898246]);
  });
});

describe('chooseVegetation', () => {
  it('grows trees only where the tree share passes 0.28', () => {
    const trees = (share: number) =>
      chooseVegetation(input({ terrain: flatTerrain, cover: cover(share) })).all.filter(
        (p) => p.id !== 'vegShrub' && p.id !== 'vegLog' && p.id !== 'vegBoulders',
      );
    expect(trees(0.28)).toHaveLength(0);
    const grown = trees(0.8);
    expect(grown.length).toBeGreaterThan(50);
    for (const p of grown) {
      expect(['vegOak', 'vegMaple', 'vegFir']).toContain(p.id);
      expect(Math.max(Math.abs(p.x), Math.abs(p.z))).toBeGreaterThanOrEqual(half + 3);
    }
  });

  it('gives measured plants a species that can grow that tall, and a clamped scale', () => {
    const list: MeasuredPlant[] = [];
    for (let i = 0; i < 40; i++) list.push({ x: i * 1.7 - 30, z: 12, r: 2, h: 20 });
    list.push({ x: 5, z: -5, r: 0.1 }, { x: -5, z: -5, r: 50 });
    const out = chooseVegetation(
      input({
        biomeId: 'canyon',
        terrain: { ...flatTerrain, elev0: 1500 },
        measured: measured(list),
      }),
    ).all;
    // Canyon at 1,500 m grows juniper and pinyon, neither reaching 20 m.
    for (const p of out.slice(0, 40)) expect(['vegJuniper', 'vegPinyon']).not.toContain(p.id);
    const [small, big] = out.slice(40);
    expect([small.s, big.s]).toEqual([0.3, 2.4]);
  });

  it('sets aside measured plants within 1.1 m of a placed thing', () => {
    const itemClear = (x: number, z: number) => Math.abs(x) < 1 && Math.abs(z) < 1;
    const r = chooseVegetation(
      input({
        terrain: flatTerrain,
        measured: measured([
          { x: 2, z: 0, r: 2 },
          { x: 2.2, z: 0, r: 2 },
        ]),
        itemClear,
      }),
    );
    expect(r.cleared.map((p) => p.x)).toEqual([2]);
    expect(r.all.map((p) => p.x)).toEqual([2.2]);
  });

  it('keeps only plants on the property on "low", and clear brush counts what it removes', () => {
    const scenery = [
      { id: 'vegShrub', x: 10, y: 0, z: 10, yaw: 0, s: 1 },
      { id: 'vegOak', x: 12, y: 0, z: 0, yaw: 0, s: 1 },
      { id: 'vegJuniper', x: 0, y: 0, z: 20, yaw: 0, s: 1 },
      { id: 'vegShrub', x: 80, y: 0, z: 0, yaw: 0, s: 1 },
      { id: 'vegOak', x: half + 1.5, y: 0, z: 0, yaw: 0, s: 1 },
    ];
    const low = chooseVegetation(input({ scenery, quality: { key: 'low', near: 0.45 } }));
    expect(low.shown.map((p) => p.x)).toEqual([10, 12, 0, half + 1.5]);
    expect(low.all).toHaveLength(5);
    const brush = chooseVegetation(input({ scenery, clearBrush: true }));
    expect(brush.brushCleared).toBe(2);
    expect(brush.all.map((p) => p.id)).toEqual(['vegOak', 'vegShrub', 'vegOak']);
  });

  it('drops everything for the plain look and under the aerial photo', () => {
    const scenery = [
      { id: 'vegOak', x: 50, y: 0, z: 0, yaw: 0, s: 1 },
      { id: 'vegOak', x: 300, y: 0, z: 0, yaw: 0, s: 1 },
    ];
    expect(chooseVegetation(input({ scenery, look: 'plain' })).all).toEqual([]);
    expect(chooseVegetation(input({ scenery, aerialHalf: 120 })).all.map((p) => p.x)).toEqual([
      300,
    ]);
  });
});

describe('Vegetation', () => {
  it('gives crowns from the size table, none for rocks and logs', () => {
    const v = new Vegetation(new Group(), () => Promise.resolve([]));
    const crowns = v.crowns([
      { id: 'vegOak', x: 1, y: 2, z: 3, yaw: 0, s: 1 },
      { id: 'vegBoulders', x: 0, y: 0, z: 0, yaw: 0, s: 1 },
      { id: 'vegLog', x: 0, y: 0, z: 0, yaw: 0, s: 1 },
    ]);
    expect(crowns).toHaveLength(1);
    expect(crowns[0].y0).toBeCloseTo(2 + 2.91, 9);
    expect(crowns[0].y1).toBeCloseTo(2 + 9.7, 9);
    expect(crowns[0].r).toBe(4.6);
  });

  it('draws the latest set only, with shade discs where no real shadow falls', async () => {
    const { BoxGeometry, MeshBasicMaterial } = await import('three');
    const part: PlantPart = { geo: new BoxGeometry(1, 8, 1), mat: new MeshBasicMaterial() };
    let release: () => void = () => undefined;
    const slow = new Promise<void>((r) => (release = r));
    let calls = 0;
    const group = new Group();
    const v = new Vegetation(group, async () => {
      if (calls++ === 0) await slow;
      return [part];
    });
    const oak = (x: number) => ({ id: 'vegOak', x, y: 0, z: 0, yaw: 0, s: 1 });
    const first = v.set([oak(1), oak(2), oak(3)]);
    await v.set([oak(10), oak(100)], 60, true);
    release();
    await first;
    expect(v.count()).toBe(2);
    expect(group.children.map((c) => c.name).sort()).toEqual([
      'veg-shade',
      'veg-vegOak',
      'veg-vegOak',
    ]);
    // The far oak keeps its shade disc; the near one casts a real shadow.
    const shade = group.children.find((c) => c.name === 'veg-shade') as unknown as {
      count: number;
    };
    expect(shade.count).toBe(1);
    v.dispose();
    expect(group.children).toHaveLength(0);
  });
});
