import { describe, expect, it } from 'vitest';
import { BoxGeometry, Group, InstancedMesh, Matrix4, Mesh, type Object3D } from 'three';
import type { CatalogItem } from '../types';
import { COVER_DELAY_MS, coverDensity, createGroundCover, type GroundCoverApp } from './component';
import {
  coverCounts,
  grassRowFor,
  MAX_TUFTS,
  scatterCover,
  STRIDE,
  type CoverContext,
} from './cover';
import { GRASS_ROWS } from './grass-table';
import { FLAT_COVER } from './testing';
import type { ClearMarks } from '../tour/types';

describe('ground cover scatter', () => {
  it.each([
    // [biome, half, s, land cover (green share, null: none known), inner, ring, why]
    ['appalachian', 31.8, 1, undefined, 13713, 6113, 'no land cover: 0.55 × the row density 1'],
    ['desert', 31.8, 0.35, undefined, 672, 300, 'a thin row at low quality'],
    ['prairie', 31.8, 1, 0.5, 32412, 14449, 'land cover: 0.25 + 2.1 × green'],
    ['prairie', 31.8, 1, null, 27176, 12115, 'land cover without a green share counts 0.4'],
  ] as const)(
    '%s, half %d, s %d, green %s → %d + %d (%s)',
    (id, half, s, green, inner, ring, _why) => {
      const c = coverCounts(half, GRASS_ROWS[id], s, green !== undefined, green ?? undefined);
      expect([c.inner, c.ring, c.total]).toEqual([inner, ring, inner + ring]);
    },
  );

  it('caps the tufts at 130,000', () => {
    const c = coverCounts(201, GRASS_ROWS.prairie, 1, false);
    expect(c.inner + c.ring).toBeGreaterThan(MAX_TUFTS);
    expect(c.total).toBe(MAX_TUFTS);
  });

  it('keeps off blocked ground, steep slopes and the shore, and repeats itself exactly', () => {
    const ctx: CoverContext = {
      ...FLAT_COVER,
      // A blocked square, a steep band to the west and water to the south.
      blocked: (x, z) => Math.abs(x) < 5 && Math.abs(z) < 5,
      slope: (x) => (x > 40 ? 0.8 : 0.1),
      heightAt: (_x, z) => (z < -40 ? -0.8 : 0.5),
      sea: -1,
    };
    const a = scatterCover('appalachian', 20, ctx, 1)!;
    expect(a.count).toBeGreaterThan(1000);
    for (let k = 0; k < a.count; k++) {
      const x = a.tufts[k * STRIDE];
      const z = a.tufts[k * STRIDE + 2];
      expect(Math.abs(x) < 5 && Math.abs(z) < 5).toBe(false);
      expect(x).toBeLessThanOrEqual(40);
      expect(z).toBeGreaterThanOrEqual(-40);
    }
    expect(a.flowers).toHaveLength(3);
    const b = scatterCover('appalachian', 20, ctx, 1)!;
    expect(Buffer.from(b.tufts.buffer).equals(Buffer.from(a.tufts.buffer))).toBe(true);
    expect(b.flowers.map((f) => f.length)).toEqual(a.flowers.map((f) => f.length));
  });

  it('grows nothing at density 0, and meadow grass in a green desert', () => {
    expect(scatterCover('prairie', 20, FLAT_COVER, 0)).toBeNull();
    expect(grassRowFor('desert', 0.6).height).toEqual([0.3, 0.6]);
    expect(grassRowFor('desert', 0.6).base).toBe(GRASS_ROWS.rocky.base);
    expect(grassRowFor('nosuch')).toBe(GRASS_ROWS.prairie);
  });
});

/** A designer with one shed and one person, timers run by hand. */
function coverApp(look = 'real') {
  const timers = new Map<number, () => void>();
  let next = 1;
  const items = new Group();
  const shed = new Mesh(new BoxGeometry(3, 2, 2));
  shed.position.set(10, 0, 0);
  const person = new Mesh(new BoxGeometry(0.5, 1.7, 0.5));
  items.add(shed, person);
  const objects = new Map<string, Object3D>([
    ['s', shed],
    ['p', person],
  ]);
  const catalog = new Map<string, CatalogItem>([
    ['shed', { id: 'shed', builder: 'shed', category: 'Shelter' } as CatalogItem],
    ['man', { id: 'man', builder: 'man', category: 'Power' } as CatalogItem],
  ]);
  let refreshed = 0;
  const world = {
    items,
    half: 20,
    biome: { id: 'appalachian' },
    look,
    preset: { key: 'medium', sceneryNear: 0.8 },
    itemClear: null as ((x: number, z: number) => boolean) | null,
    refreshPlants: () => void refreshed++,
  };
  const app: GroundCoverApp = {
    world,
    doc: {
      state: {
        items: [
          { uid: 's', id: 'shed', x: 10, z: 0, rot: 0 },
          { uid: 'p', id: 'man', x: 0, z: 0, rot: 0 },
        ],
      } as GroundCoverApp['doc']['state'],
    },
    catalog: { byId: catalog },
    objects,
    later: (ms, fn) => {
      const id = next++;
      timers.set(id, () => {
        timers.delete(id);
        fn();
      });
      void ms;
      return id;
    },
    deps: { timers: { clear: (id) => void timers.delete(id) } },
    requestRender: () => {},
  };
  return { app, timers, world, refreshed: () => refreshed };
}

describe('ground cover part', () => {
  it('rebuilds once after a burst of changes, off the shed but not off the person', () => {
    const { app, timers, world, refreshed } = coverApp();
    const part = createGroundCover(app);
    part.changed();
    part.changed();
    part.coverSoon();
    expect(timers.size).toBe(1);
    expect(part.cover.active).toBe(false);
    [...timers.values()][0]();
    expect(part.cover.active).toBe(true);
    expect(refreshed()).toBe(1);
    expect(world.itemClear!(10, 0)).toBe(true);
    expect(world.itemClear!(11.9, 0)).toBe(true);
    expect(world.itemClear!(0, 0)).toBe(false);
    expect(COVER_DELAY_MS).toBe(160);
    // The wind clock runs while the cover shows, except at low quality.
    expect(part.tick(0.1)).toBe(true);
    world.preset = { key: 'low', sceneryNear: 0.45 };
    expect(part.tick(0.1)).toBe(false);
    part.dispose();
    expect(timers.size).toBe(0);
  });

  it("keeps grass and plants off a loaded neighbourhood's cells", () => {
    const { app, world } = coverApp();
    Object.assign(world, {
      context: {
        r: 305,
        buildings: [
          {
            ring: [
              [-30, -30],
              [-25, -30],
              [-25, -25],
              [-30, -25],
            ],
          },
        ],
        roads: [],
        infra: [],
      },
    });
    const part = createGroundCover(app);
    part.rebuildCover();
    expect(world.itemClear!(-27, -27)).toBe(true);
    expect(world.itemClear!(-40, -40)).toBe(false);
    part.dispose();
  });

  it("keeps grass and plants out of the tour's disc and sight bands; the camera test follows them", () => {
    const { app, world } = coverApp();
    const tests: (((x: number, z: number) => boolean) | null)[] = [];
    Object.assign(world, {
      setCamClear: (t: ((x: number, z: number) => boolean) | null) => tests.push(t),
    });
    const marks: ClearMarks = {
      tourClear: { x: -30, z: 30, r: 7 },
      sightClear: [{ a: [0, -40], b: [40, -40], r: 6 }],
    };
    Object.assign(app, { marks });
    const part = createGroundCover(app);
    part.rebuildCover();
    // [x, z, cleared]: inside the disc, inside the band, just outside each, and the open lot.
    const cases: [number, number, boolean][] = [
      [-30, 36.9, true],
      [-30, 37.1, false],
      [20, -45.9, true],
      [20, -46.1, false],
      [-6, -40, false],
      [0, 0, false],
    ];
    for (const [x, z, cleared] of cases) {
      expect(world.itemClear!(x, z), `item clear at ${x}, ${z}`).toBe(cleared);
      expect(tests[0]!(x, z), `camera clear at ${x}, ${z}`).toBe(cleared);
    }
    const grass = part.cover.group.getObjectByName('grass') as InstancedMesh;
    const m = new Matrix4();
    let near = 0;
    for (let i = 0; i < grass.count; i++) {
      grass.getMatrixAt(i, m);
      if (Math.hypot(m.elements[12] + 30, m.elements[14] - 30) < 7) near++;
    }
    expect(grass.count).toBeGreaterThan(1000);
    expect(near).toBe(0);
    // Unchanged marks leave the camera test alone; cleared marks take it away.
    part.rebuildCover();
    expect(tests).toHaveLength(1);
    marks.tourClear = null;
    marks.sightClear = [];
    part.rebuildCover();
    expect(tests).toEqual([tests[0], null]);
    expect(world.itemClear!(-30, 36.9)).toBe(false);
    part.dispose();
  });

  it('grows none unless the look is real', () => {
    const { app } = coverApp('plain');
    expect(coverDensity(app.world)).toBe(0);
    const part = createGroundCover(app);
    part.rebuildCover();
    expect(part.cover.active).toBe(false);
    expect(part.tick(0.1)).toBe(false);
    expect(
      coverDensity({ ...app.world, look: 'real', preset: { key: 'low', sceneryNear: 0.45 } }),
    ).toBeCloseTo(0.1575, 6);
    // Switched to the real look, the world's hook grows it at once; back to plain, none again.
    app.world.look = 'real';
    app.world.onLook?.();
    expect(part.cover.active).toBe(true);
    app.world.look = 'plain';
    app.world.onLook?.();
    expect(part.cover.active).toBe(false);
    part.dispose();
    expect(app.world.onLook).toBeNull();
  });
});
