import { describe, expect, it, vi } from 'vitest';
import { BoxGeometry, Group, Mesh, type Object3D } from 'three';
import { createCatalog } from '../catalog';
import type { DesignLayout } from '../design/types';
import { SelectionMarks } from '../interact/selection';
import { choreSite, createChores, neighbourSite, type ChoresApp } from './walk-part';

// Every object stands in for a loaded figure with an animation mixer.
vi.mock('../models/detailed', () => ({
  detailedOf: () => ({ mixer: { timeScale: 1 }, clips: new Map() }),
  playClip: () => {},
}));

const HALF = 30;
const onLot = (x: number, z: number) => Math.max(Math.abs(x), Math.abs(z)) <= HALF;
/** A building's outline: a w × d rectangle centred on (x, z). */
const rect = (x: number, z: number, w: number, d: number): [number, number][] => [
  [x - w / 2, z - d / 2],
  [x + w / 2, z - d / 2],
  [x + w / 2, z + d / 2],
  [x - w / 2, z + d / 2],
];

describe('neighbour buildings on the lot', () => {
  it.each([
    [
      'a house on the lot: in the way and a home, its door mid south side',
      rect(20, 10, 10, 8),
      80,
      true,
      { x: 20, z: 6 },
    ],
    ['a shed under 40 m²: in the way, no home', rect(-10, 0, 5, 5), 25, true, null],
    ['a house beyond the lot: neither', rect(80, 0, 12, 10), 120, false, null],
    [
      'a house reaching onto the lot, its middle off it: in the way only',
      rect(33, 0, 10, 8),
      80,
      true,
      null,
    ],
    [
      'a house turned 45°: the door on its outline below its middle',
      [
        [0, -10],
        [7, -3],
        [0, 4],
        [-7, -3],
      ] as [number, number][],
      98,
      true,
      { x: 0, z: -10 },
    ],
  ])('%s', (_, ring, area, inWay, door) => {
    const site = neighbourSite([{ ring, area }], HALF, onLot);
    expect(site.obstacles.length).toBe(inWay ? 1 : 0);
    if (inWay) expect(site.obstacles[0]).toEqual(ring.map(([x, z]) => ({ x, z })));
    expect(site.homes).toEqual(door ? [{ ...door, ox: 0, oz: -1 }] : []);
  });
});

const catalog = createCatalog();

describe('choreSite', () => {
  const app = (items: DesignLayout['items']): ChoresApp => {
    const objects = new Map<string, Object3D>();
    for (const p of items) {
      const m = new Mesh(new BoxGeometry(4, 3, 4));
      m.position.set(p.x, 1.5, p.z);
      m.updateMatrixWorld(true);
      objects.set(p.uid, m);
    }
    return {
      state: { items } as DesignLayout,
      catalog,
      objects,
      world: { half: HALF, time: 10, doy: 180, biome: { id: 'appalachian' } },
      ground: { groundY: () => 0 },
    } as unknown as ChoresApp;
  };
  const season = { leaf: 1, snow: 0, fall: 0, bloom: 0, dry: 0 };
  const around = neighbourSite([{ ring: rect(20, 10, 10, 8), area: 80 }], HALF, onLot);

  it('adds the neighbour buildings to the things in the way, and their doors as homes only without a placed one', () => {
    const bare = choreSite(app([]), season, around);
    expect(bare.obstacles).toEqual(around.obstacles);
    expect(bare.homes).toEqual(around.homes);

    const cabin = { uid: 'c1', id: 'cabin', x: -10, z: -10, rot: 0 };
    const built = choreSite(app([cabin] as DesignLayout['items']), season, around);
    expect(built.obstacles).toHaveLength(2);
    expect(built.homes).toHaveLength(1);
    expect(built.homes[0].x).toBeCloseTo(-10, 6);
    expect(built.homes[0].z).toBeCloseTo(-8, 6);
  });
});

describe('the selected person on the move', () => {
  it('takes the selection ring along, and back to the placed spot when let go', () => {
    const items = [
      { uid: 'm1', id: 'man', x: 0, z: 0, rot: 0 },
      { uid: 'b1', id: 'bed', x: 6, z: 0, rot: 0 },
    ] as DesignLayout['items'];
    const man = new Group();
    const bed = new Mesh(new BoxGeometry(2.4, 0.4, 1.2));
    bed.position.set(6, 0.2, 0);
    bed.updateMatrixWorld(true);
    const marks = new SelectionMarks();
    const put = (x: number, z: number) => marks.update({ x, z, rot: 0, r: 0.4 }, []);
    put(0, 0);
    const app = {
      root: { classList: { contains: () => false }, querySelector: () => null },
      state: { items },
      catalog,
      objects: new Map<string, Object3D>([
        ['m1', man],
        ['b1', bed],
      ]),
      world: { half: HALF, time: 10, doy: 180, biome: { id: 'appalachian' } },
      opts: {},
      time: { lat: () => 38 },
      ground: { groundY: () => 0 },
      chores: true,
      selected: 'm1',
      deps: {
        random: () => 0.3,
        world: { seasonAt: () => ({ leaf: 1, snow: 0, fall: 0, dry: 0 }) },
      },
      lot: () => ({ marks, updateSelectionVisual: () => put(0, 0) }),
    };
    const part = createChores(app as unknown as ChoresApp);
    for (let i = 0; i < 60; i++) part.tick(0.05);
    expect(man.position.x).toBeGreaterThan(1);
    expect(marks.ring.position.x).toBeCloseTo(man.position.x, 6);
    expect(marks.ring.position.z).toBeCloseTo(man.position.z, 6);
    app.chores = false;
    part.tick(0.05);
    expect(man.position.x).toBe(0);
    expect(marks.ring.position.x).toBe(0);
    part.dispose();
  });
});
