import { describe, expect, it } from 'vitest';
import { Group, Mesh, MeshBasicMaterial, BoxGeometry } from 'three';
import { createCatalog } from '../catalog';
import type { CatalogItem } from '../types';
import { joinRoles } from './roles';
import {
  doorFromMeshes,
  meshesOfObject,
  shapeFromMeshes,
  ShapeCache,
  PROFILE_BINS,
  type ItemShape,
  type ShapeMesh,
} from './shapes';
import { footprint, gap, roofPoint } from './geometry';
import { snapSpot, type Placed } from './snap';

const catalog = createCatalog();
const get = (id: string): CatalogItem => {
  const it = catalog.byId.get(id);
  if (!it) throw new Error(id);
  return it;
};

/** The eight corners of a box as a vertex list. */
function boxPoints(
  x0: number,
  x1: number,
  y0: number,
  y1: number,
  z0: number,
  z1: number,
): number[] {
  const out: number[] = [];
  for (const x of [x0, x1]) for (const y of [y0, y1]) for (const z of [z0, z1]) out.push(x, y, z);
  return out;
}

/** A roof slab from a list of [z, y] points across, extruded from x0 to x1, as quads. */
function roofMesh(across: [number, number][], x0: number, x1: number): ShapeMesh {
  const positions: number[] = [];
  const index: number[] = [];
  for (const [z, y] of across) positions.push(x0, y, z, x1, y, z);
  for (let i = 0; i + 1 < across.length; i++) {
    const a = i * 2;
    index.push(a, a + 1, a + 2, a + 1, a + 3, a + 2);
  }
  return { positions, index, roof: true, door: false };
}

const walls = (lenX: number, widZ: number, h: number): ShapeMesh => ({
  positions: boxPoints(-lenX / 2, lenX / 2, 0, h, -widZ / 2, widZ / 2),
  roof: false,
  door: false,
});

/** A 6 m by 4 m cabin with a gable roof: ridge along x at 3.5 m, eaves at ±2.2 m, 2.4 m up. */
const gabled: ShapeMesh[] = [
  walls(6, 4, 2.4),
  roofMesh(
    [
      [-2.2, 2.4],
      [0, 3.5],
      [2.2, 2.4],
    ],
    -3.2,
    3.2,
  ),
];

describe('join roles', () => {
  const cases: [
    string,
    CatalogItem,
    Partial<Record<keyof ReturnType<typeof joinRoles>, boolean>>,
  ][] = [
    // earth, fabric and dome roofs take no gutter even with a roof area
    [
      'yurt with a roof area',
      { ...get('yurt'), specs: { ...get('yurt').specs, roofM2: 30 } },
      { roof: false },
    ],
    ['cabin', get('cabin'), { roof: true, pv: false, store: false }],
    ['tote', get('ibc'), { tank: true, waterSrc: true, roof: false }],
    ['cylinder', get('propane20'), { gasSrc: true, gasUse: false }],
    ['panel', get('panel200'), { pv: true, store: false, load: false }],
    ['battery', get('delta3classic'), { store: true, pv: false, load: false }],
    // a person takes electricity but is never a load
    ['man', get('man'), { load: false }],
    ['shower', get('shower'), { waterUse: true }],
    ['wellpump', get('wellpump'), { waterSrc: true, tank: false }],
    ['first flush', get('firstflush'), { flush: true, tank: false }],
  ];
  it.each(cases)('%s', (_name, item, want) => {
    const roles = joinRoles(item);
    for (const [k, v] of Object.entries(want))
      expect([k, roles[k as keyof typeof roles]]).toEqual([k, v]);
  });

  it('a custom build takes the role its own id maps to', () => {
    const custom = catalog.items.find((i) => i.id.startsWith('custom:') && i.builder === 'shower');
    if (custom) expect(joinRoles(custom).waterUse).toBe(true);
    const earth = catalog.items.find((i) => i.id === 'custom:earthberm');
    if (earth)
      expect(joinRoles({ ...earth, specs: { ...earth.specs, roofM2: 40 } }).roof).toBe(false);
  });
});

describe('item shapes from meshes', () => {
  it('a gabled box has two eaves along its long side and a profile across', () => {
    const s = shapeFromMeshes('cabin', gabled);
    expect(s.ridge?.axis).toBe('x');
    expect(s.ridge?.prof).toHaveLength(PROFILE_BINS);
    expect(s.ridge?.y).toBeCloseTo(3.5, 1);
    expect(s.ridge?.c).toBeCloseTo(0, 0);
    expect(s.eaves.map((e) => [e.axis, e.side])).toEqual([
      ['x', -1],
      ['x', 1],
    ]);
    for (const e of s.eaves) {
      expect(e.y).toBeCloseTo(2.4, 1);
      expect(Math.abs(e.off)).toBeCloseTo(2.2, 5);
      expect(e.a1 - e.a0).toBeCloseTo(6.4, 5);
    }
  });

  it('a mono-pitch roof keeps only its lower eave', () => {
    const shed = [
      walls(4, 3, 2.2),
      roofMesh(
        [
          [-1.7, 3.0],
          [1.7, 2.2],
        ],
        -2.2,
        2.2,
      ),
    ];
    const s = shapeFromMeshes('shed', shed);
    expect(s.eaves).toHaveLength(1);
    expect(s.eaves[0]).toMatchObject({ axis: 'x', side: 1 });
    expect(s.eaves[0].y).toBeCloseTo(2.2, 1);
  });

  it('a round house gets four short eaves, one per axis and side', () => {
    const pts: number[] = [];
    for (let i = 0; i < 32; i++) {
      const a = (i / 32) * 2 * Math.PI;
      pts.push(3 * Math.cos(a), 0, 3 * Math.sin(a), 3.3 * Math.cos(a), 2.5, 3.3 * Math.sin(a));
    }
    pts.push(0, 5, 0);
    const s = shapeFromMeshes('roundhouse', [{ positions: pts, roof: false, door: false }]);
    expect(s.eaves.map((e) => `${e.axis}${e.side}`).sort()).toEqual(['x-1', 'x1', 'z-1', 'z1']);
    for (const e of s.eaves) {
      expect(Math.abs(e.off)).toBeCloseTo(3.3, 5);
      expect(e.a1).toBeCloseTo(3.3 * Math.tan(Math.PI / 16) * 0.92, 5);
      expect(e.y).toBeCloseTo(2.5, 5);
    }
  });

  it('without roof meshes the outline above 45 % of the height gives the eaves', () => {
    const s = shapeFromMeshes('crate', [walls(5, 3, 2)]);
    expect(s.ridge).toBeUndefined();
    expect(s.eaves.map((e) => [e.axis, e.side, e.off])).toEqual([
      ['x', -1, -1.5],
      ['x', 1, 1.5],
    ]);
  });

  it('an empty model is a unit box 1 m high', () => {
    expect(shapeFromMeshes('crate', [])).toMatchObject({
      minX: -0.5,
      maxX: 0.5,
      maxY: 1,
      eaves: [],
    });
  });

  it('reads meshes from a model: door node, roof node, and feed parts left out', () => {
    const root = new Group();
    const body = new Mesh(new BoxGeometry(4, 2, 3), new MeshBasicMaterial());
    body.position.y = 1;
    const door = new Group();
    door.name = 'mv_door_front';
    const leaf = new Mesh(new BoxGeometry(0.9, 2, 0.05), new MeshBasicMaterial());
    leaf.position.set(0.5, 1, 1.5);
    door.add(leaf);
    const feed = new Group();
    feed.name = 'trough_feed_2';
    feed.add(new Mesh(new BoxGeometry(20, 20, 20), new MeshBasicMaterial()));
    const roofNode = new Group();
    roofNode.name = 'main_roof';
    const roofMat = new MeshBasicMaterial();
    roofNode.add(new Mesh(new BoxGeometry(4.4, 0.1, 3.4), roofMat));
    roofNode.position.y = 2.6;
    root.add(body, door, feed, roofNode);
    const meshes = meshesOfObject(root);
    expect(meshes).toHaveLength(3);
    expect(meshes.filter((m) => m.roof)).toHaveLength(1);
    const shape = shapeFromMeshes('x', meshes);
    expect(shape.maxX).toBeCloseTo(2.2, 5);
    const d = doorFromMeshes(meshes, shape);
    expect(d).toMatchObject({ nx: 0, nz: 1 });
    expect(d?.x).toBeCloseTo(0.5, 5);
    expect(d?.z).toBeCloseTo(1.5, 5);
  });

  it('a stretched item scales its box, eaves and ridge; the cache drops a reloaded model', () => {
    let reads = 0;
    const cache = new ShapeCache(() => {
      reads++;
      return gabled;
    });
    const cabin = get('cabin');
    const wide = { ...cabin, stretch: [2, 1.5] as [number, number] };
    const s = cache.shapeOf(wide);
    expect(s.maxX).toBeCloseTo(3.2 * 2, 5);
    expect(s.eaves[1].off).toBeCloseTo(2.2 * 1.5, 5);
    expect(s.eaves[1].a1).toBeCloseTo(3.2 * 2, 5);
    expect(s.ridge?.hi).toBeCloseTo(2.2 * 1.5, 5);
    cache.shapeOf(cabin);
    expect(reads).toBe(1);
    cache.drop(cabin.builder);
    cache.shapeOf(wide);
    expect(reads).toBe(2);
  });
});

const unit: ItemShape = { minX: -0.5, maxX: 0.5, minZ: -0.5, maxZ: 0.5, maxY: 1, eaves: [] };

describe('lot geometry', () => {
  it.each([
    // two 1 m squares 3 m apart stand 2 m apart
    [{ x: 0, z: 0, rot: 0 }, { x: 3, z: 0, rot: 0 }, 2],
    // overlapping: 0
    [{ x: 0, z: 0, rot: 0 }, { x: 0.5, z: 0.2, rot: 0 }, 0],
    // a corner of a turned square points at the other
    [{ x: 0, z: 0, rot: 45 }, { x: 3, z: 0, rot: 0 }, 2.5 - Math.SQRT1_2],
  ])('gap %o %o', (a, b, want) => {
    expect(gap(footprint(a, unit, 1), footprint(b, unit, 1))).toBeCloseTo(want, 6);
  });

  it('roofPoint reads the height, tilt and downhill of the slope under a point', () => {
    const shape = shapeFromMeshes('cabin', gabled);
    const p = roofPoint({ x: 10, z: 0, rot: 90 }, shape, 10 + 1.1, 0, 1);
    // turned 90°, the model's +z runs toward lot +x
    expect(p).not.toBeNull();
    expect(p!.side).toBe(1);
    expect(p!.y).toBeCloseTo(2.95, 1);
    expect(p!.tilt).toBeCloseTo((Math.atan(1.1 / 2.2) * 180) / Math.PI, 0);
    expect(p!.down.x).toBeCloseTo(1, 6);
    expect(roofPoint({ x: 0, z: 0, rot: 0 }, shape, 0, 5, 1)).toBeNull();
  });
});

describe('snap spots', () => {
  const shapes = new ShapeCache((model) =>
    model === 'cabin'
      ? gabled
      : [walls(model === 'ibc' ? 1.2 : 0.6, model === 'ibc' ? 1 : 0.6, 1.2)],
  );
  const cabin: Placed = { uid: 'c', item: get('cabin'), x: 0, z: 0, rot: 0 };

  it('a tank near the long wall snaps under the eave, its back to the wall; a barrel names its diverter', () => {
    const tote = snapSpot({ item: get('ibc') }, [cabin], shapes.shapeOf, 1, 3.2);
    expect(tote).toMatchObject({
      to: 'c',
      rot: 270,
      label: 'Joins the gutter: downspout, leaf eater, first flush',
    });
    expect(tote!.x).toBeCloseTo(1, 6);
    expect(tote!.z).toBeCloseTo(2.2 + 0.12 + 0.6, 6);
    const barrel = snapSpot({ item: get('barrel') }, [cabin], shapes.shapeOf, -1, -3);
    expect(barrel?.label).toBe('Joins the gutter: downspout, leaf eater, barrel diverter');
    expect(barrel?.rot).toBe(90);
    expect(snapSpot({ item: get('ibc') }, [cabin], shapes.shapeOf, 1, 8)).toBeNull();
  });

  it('a tank beside its twin, a cylinder beside a gas user, a diverter beside a tank', () => {
    const tote: Placed = { uid: 't', item: get('ibc'), x: 10, z: 10, rot: 0 };
    const twin = snapSpot({ item: get('ibc') }, [tote], shapes.shapeOf, 11.5, 10);
    expect(twin?.label).toBe('Links to the tote beside it: valve to valve, they fill together');
    expect(twin!.x).toBeCloseTo(10 + 0.6 + 0.12 + 0.6, 6);
    const heater: Placed = { uid: 'h', item: get('camplux'), x: -10, z: 0, rot: 0 };
    expect(snapSpot({ item: get('propane20') }, [heater], shapes.shapeOf, -10, 1)?.label).toBe(
      'Joins with a propane hose',
    );
    expect(snapSpot({ item: get('firstflush') }, [tote], shapes.shapeOf, 10, 11)?.label).toBe(
      'Joins the tank: the gutter runs through it',
    );
  });

  it('a panel snaps onto a roof slope only where it lies flat, facing down the slope', () => {
    const panel = { d: 1, w: 1.6, face: '+x' };
    const spot = snapSpot(
      { item: get('panel200') },
      [cabin],
      shapes.shapeOf,
      0,
      1.2,
      2.6,
      () => panel,
    );
    expect(spot?.mount?.on).toBe('c');
    expect(spot?.label).toMatch(/^On the roof: tilted \d+°$/);
    // down the +z slope: the +x face turns to lot +z
    expect(spot?.rot).toBe(270);
    // near the ridge the panel would straddle it: it moves down the slope
    const high = snapSpot(
      { item: get('panel200') },
      [cabin],
      shapes.shapeOf,
      0,
      0.2,
      2.6,
      () => panel,
    );
    expect(high!.z).toBeGreaterThanOrEqual(0.12 + 0.5 - 1e-9);
    expect(
      snapSpot({ item: get('panel200') }, [cabin], shapes.shapeOf, 0, 6, 2.6, () => panel),
    ).toBeNull();
  });
});
