import { describe, expect, it } from 'vitest';
import { createCatalog } from '../catalog';
import { emptyLayout, type DesignLayout } from '../design/types';
import type { ItemShape } from '../joins/shapes';
import type { PlacementContext, RuleThing } from '../rules/types';
import type { CatalogItem } from '../types';
import { runSmartFill, type FillHost, type NeedRow } from './run';
import { spotNear } from './spots';

const catalog = createCatalog();
const get = (id: string): CatalogItem => catalog.byId.get(id)!;

function host(
  rows: (s: DesignLayout) => NeedRow[],
  items = [{ uid: 'h', id: 'cabin', x: 0, z: 0, rot: 0 }],
) {
  const state: DesignLayout = { ...emptyLayout(), items: items.map((p) => ({ ...p })) };
  const toasts: string[] = [];
  const commits: string[] = [];
  let busy = false;
  let n = 0;
  const h: FillHost = {
    catalog,
    state: () => state,
    busy: () => busy,
    setBusy: (on) => (busy = on),
    snapshot: () => JSON.stringify(state),
    commit: (before) => commits.push(before),
    redraw: () => {},
    needRows: () => rows(state),
    spotNear: () => ({ x: 5, z: 5 }),
    fillHome: () => Promise.resolve(),
    newUid: () => `u${++n}`,
    random: () => 0.3,
    toast: (t) => toasts.push(t),
    log: () => {},
    calm: () => {},
    finish: () => {},
    undoKey: () => '⌘Z',
  };
  const added = () =>
    state.items
      .filter((p) => p.uid.startsWith('u') && !['man', 'woman'].includes(p.id))
      .map((p) => p.id);
  return { h, state, toasts, commits, added };
}

const water = (status: NeedRow['status']): NeedRow => ({
  key: 'water',
  label: 'Water',
  status,
  suggest: [{ id: 'aquatainer' }, { id: 'wellpump' }],
});

describe('smart fill', () => {
  it('one person short of water: the tote, the well pump, then one raised bed', async () => {
    const t = host(() => [water('short')]);
    await runSmartFill(t.h, 'h', 1, true, true);
    expect(t.added()).toEqual(['aquatainer', 'wellpump', 'bed']);
    expect(t.state.items.filter((p) => p.id === 'man' || p.id === 'woman')).toHaveLength(1);
    expect(t.toasts.at(-1)).toBe(
      'Filled for one person: added Reliance Aqua-Tainer 7 gal, Hand well pump, Raised bed 4×8. Still short: water.',
    );
    expect(t.commits).toHaveLength(1);
    expect((JSON.parse(t.commits[0]) as DesignLayout).items).toHaveLength(1);
  });

  it('tight water gets one pick; eight people get six beds; fourteen rounds at most', async () => {
    const tight = host(() => [
      water('tight'),
      { key: 'power', label: 'Power', status: 'tight', suggest: [{ id: 'panel200' }] },
    ]);
    await runSmartFill(tight.h, 'h', 2, false, true);
    expect(tight.added()).toEqual(['aquatainer', 'bed', 'bed']);
    expect(tight.toasts.at(-1)).toMatch(/\. Every basic need is covered\.$/);
    const eight = host(() => []);
    await runSmartFill(eight.h, 'h', 8, false, true);
    expect(eight.toasts.at(-1)).toBe(
      'Filled for 8 people: added 6 × Raised bed 4×8. Every basic need is covered.',
    );
    const many = host(() =>
      ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'].map((k) => ({
        key: k,
        label: k,
        status: 'short' as const,
        suggest: [{ id: 'barrel' }],
      })),
    );
    await runSmartFill(many.h, 'h', 1, false, true);
    expect(many.added()).toHaveLength(14);
    expect(many.toasts.at(-1)).toMatch(/and 10 more\. Still short: a, b/);
  });

  it('a home gone, or an error part way, says so; going from 3 people to 2 removes the last', async () => {
    const gone = host(() => []);
    await runSmartFill(gone.h, 'x', 1, true, true);
    expect(gone.toasts).toEqual(["That home isn't on the lot any more"]);
    const people = host(
      () => [],
      [
        { uid: 'h', id: 'cabin', x: 0, z: 0, rot: 0 },
        { uid: 'p1', id: 'man', x: 1, z: 0, rot: 0 },
        { uid: 'p2', id: 'woman', x: 2, z: 0, rot: 0 },
        { uid: 'p3', id: 'man', x: 3, z: 0, rot: 0 },
      ],
    );
    people.h.fillHome = () => Promise.reject(new Error('boom'));
    await runSmartFill(people.h, 'h', 2, true, true);
    expect(people.state.items.map((p) => p.uid)).toEqual(['h', 'p1', 'p2']);
    expect(people.toasts.at(-1)).toBe('Smart fill stopped part way · ⌘Z takes back what it added');
    expect(people.commits).toHaveLength(1);
  });
});

describe('spots round a home', () => {
  const unit: ItemShape = { minX: -0.5, maxX: 0.5, minZ: -0.5, maxZ: 0.5, maxY: 1, eaves: [] };
  const home: RuleThing = { uid: 'h', item: get('yurt'), x: 0, z: 0, rot: 0 };
  const ctx: PlacementContext = {
    list: [home],
    shapeOf: () => unit,
    joins: [],
    lat: 38,
    extras: [],
    predators: [],
    shade: () => null,
    sun: () => null,
    crops: [],
  };
  let seed = 1;
  const search = (item: CatalogItem, groundAt = (_x: number, _z: number) => 0) =>
    spotNear({
      ctx,
      home,
      item,
      half: 31.8,
      radius: (i) => (i.id === 'yurt' ? 2 : 0.5),
      groundAt,
      random: () => (seed = (seed * 16807) % 2147483647) / 2147483647,
      freeSpot: () => ({ x: 99, z: 99 }),
    });

  it('a tote stands 2.4 to 5 m from a radius-2 home; an outhouse 17 to 42 m off to the polar east', () => {
    for (let k = 0; k < 5; k++) {
      const t = search(get('aquatainer'));
      expect(Math.hypot(t.x, t.z)).toBeGreaterThanOrEqual(2.4 - 0.36);
      expect(Math.hypot(t.x, t.z)).toBeLessThanOrEqual(5 + 0.36);
      const o = search(get('outhouse'));
      const d = Math.hypot(o.x, o.z);
      expect(d).toBeGreaterThanOrEqual(17 - 0.36);
      expect(d).toBeLessThanOrEqual(42 + 0.36);
      // North of the equator the polar east is toward -x (east) and +z (north).
      expect(o.x).toBeLessThan(0);
      expect(o.z).toBeGreaterThan(0);
    }
    const downhill = search(get('outhouse'), (x) => 0.2 * x);
    expect(downhill.x).toBeLessThan(0);
  });

  it('with no room anywhere it takes the free spot', () => {
    const tiny = spotNear({
      ctx,
      home,
      item: get('outhouse'),
      half: 5,
      radius: () => 0.5,
      groundAt: () => 0,
      random: () => 0,
      freeSpot: () => ({ x: 99, z: 99 }),
    });
    expect(tiny).toEqual({ x: 99, z: 99 });
  });
});
