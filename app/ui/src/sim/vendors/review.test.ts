import { describe, expect, it } from 'vitest';
import { createCatalog, type Catalog } from '../catalog';
import type { DesignLayout } from '../design/types';
import type { View } from '../interact/frame';
import { findJoins } from '../joins/finder';
import type { ItemShape } from '../joins/shapes';
import type { CatalogItem } from '../types';
import { VENDOR_PRODUCTS } from './data';
import { makerItem, registerMakerProducts } from './items';
import {
  makerRows,
  productView,
  propItem,
  propSpots,
  showProps,
  showVendor,
  showVendors,
  styleLabModels,
  type ReviewApp,
} from './review';

/** A designer stand-in that records what the views ask of it. */
function fakeApp(catalog: Catalog = createCatalog()) {
  registerMakerProducts(catalog);
  let uid = 0;
  const rec = {
    toasts: [] as string[],
    placed: [] as { id: string; x: number; z: number; rot: number }[],
    hours: [] as number[],
    views: [] as View[],
    layouts: [] as { layout: Partial<DesignLayout>; history: boolean | undefined }[],
  };
  const app: ReviewApp = {
    catalog,
    doc: {
      newUid: () => `u${++uid}`,
      applyLayout: (layout, history) =>
        rec.layouts.push({ layout: layout as Partial<DesignLayout>, history }),
    },
    place: (id, x, z, rot) => {
      rec.placed.push({ id, x, z, rot });
      return 'placed';
    },
    groundY: () => 0.2,
    setTime: (h) => rec.hours.push(h),
    moveCamera: (v) => rec.views.push(v),
    toast: (t) => rec.toasts.push(t),
  };
  return { app, rec };
}

describe('one maker product beside the cabin', () => {
  it('"delta pro" finds the EcoFlow by vendor and name, places it exactly on its group spot at midday and frames it', () => {
    const { app, rec } = fakeApp();
    showVendor(app, 'delta pro');
    expect(rec.placed).toEqual([{ id: 'v-ecoflow-delta-pro-3', x: 2.6, z: -3.4, rot: 130 }]);
    expect(rec.hours).toEqual([12.5]);
    expect(rec.toasts).toEqual([
      'EcoFlow DELTA Pro 3: power stations in the Brands showcase · placed beside the cabin',
    ]);
    const v = rec.views[0];
    expect(v.target.x).toBe(2.6);
    expect(v.target.z).toBe(-3.4);
    expect(v.target.y).toBeGreaterThan(0.2);
    // seen from the front-right, a little above
    expect(v.camera.y).toBeGreaterThan(v.target.y);
  });

  it.each([
    ['an id', 'v-grundfos-sqflex', 'v-grundfos-sqflex'],
    ['punctuation and case', "NATURE'S  head!", 'v-nature-s-head'],
    ['a model number', 'sun2000', 'v-huawei-sun2000-6ktl-l1'],
  ])('finds by %s', (_why, query, id) => {
    const { app, rec } = fakeApp();
    showVendor(app, query);
    expect(rec.placed[0]?.id).toBe(id);
  });

  it('an unknown or empty query only toasts', () => {
    const { app, rec } = fakeApp();
    showVendor(app, 'zzz');
    showVendor(app, 'pack:generator');
    expect(rec.toasts).toEqual([
      'No vendor product matches “zzz”',
      'No vendor product matches “pack:generator”',
    ]);
    expect(rec.placed).toEqual([]);
    expect(rec.hours).toEqual([]);
  });

  it('a cited row is told as its revenue rank', () => {
    const catalog = createCatalog();
    const row = {
      ...VENDOR_PRODUCTS[0],
      id: 'v-cited-one',
      rev: 'basis',
      src: ['https://example.org/r'],
    };
    catalog.register(makerItem(row));
    const { app, rec } = fakeApp(catalog);
    showVendor(app, 'v-cited-one');
    expect(rec.toasts).toEqual([
      'EcoFlow DELTA Pro 3: #1 power stations maker by revenue · placed beside the cabin',
    ]);
  });

  it('the camera stands back by the size of the thing, at least 2.6 m', () => {
    const small = productView(0, 0, 0, 32, 0.1, 0.25);
    expect(Math.hypot(small.camera.x, small.camera.y - 0.045, small.camera.z)).toBeCloseTo(2.6);
    // a = rotation − 32° = 0: the camera lies along +x, raised by 0.42 of the unit step
    expect(small.camera.z).toBeCloseTo(0);
    const big = productView(0, 0, 0, 122, 2, 1);
    expect(Math.hypot(big.camera.x, big.camera.y - 0.9, big.camera.z)).toBeCloseTo(3.6 + 2.8);
    expect(big.camera.z).toBeLessThan(0);
  });
});

describe('all hundred in rows', () => {
  it('one row per group by rank, slots side by side without overlap, the block centred', () => {
    const rows = makerRows();
    expect(rows).toHaveLength(100);
    expect(rows.every((r) => r.rot === 270)).toBe(true);
    const zs = [...new Set(rows.map((r) => r.z))];
    expect(zs).toHaveLength(10);
    // water filters in front (highest z), solar panels at the back
    expect(rows[0].id).toBe('v-culligan-aquasential-select-series-10-inch-whole-house-filter');
    expect(rows[0].z).toBe(Math.max(...zs));
    expect(rows[99].id).toBe('v-dmegc-dm440m10rt');
    // the block's front edge (filters: widest 0.72 m + 1.8) and back edge (panels: 3 m) even about z = 0
    const front = Math.max(...zs) + (0.72 + 1.8) / 2;
    const back = Math.min(...zs) - 3 / 2;
    expect(front + back).toBeCloseTo(0, 1);
    for (const z of zs) {
      const row = rows.filter((r) => r.z === z);
      const xs = row.map((r) => r.x);
      expect(xs).toEqual([...xs].sort((a, b) => a - b));
      expect(xs[0]).toBeLessThan(0);
      expect(xs[xs.length - 1]).toBeGreaterThan(0);
      for (let i = 1; i < row.length; i++) {
        const [a, b] = [row[i - 1], row[i]].map((r) => VENDOR_PRODUCTS.find((p) => p.id === r.id)!);
        // turned 270°, a product's width lies along x
        expect(xs[i] - xs[i - 1]).toBeGreaterThan((a.dims[0] + b.dims[0]) / 2);
      }
    }
    for (const r of rows) expect(r.x).toBe(Math.round(r.x * 100) / 100);
  });

  it('replaces the design by one acre and one person, every product declining joins, so no join forms', () => {
    const { app, rec } = fakeApp();
    showVendors(app);
    const { layout, history } = rec.layouts[0];
    expect(history).toBe(false);
    expect(layout).toMatchObject({ acres: 1, people: 1, extras: [] });
    expect(layout.items).toHaveLength(100);
    expect(new Set(layout.items!.map((t) => t.uid)).size).toBe(100);
    expect(layout.unjoined).toEqual(layout.items!.map((t) => 'item:' + t.uid));
    const unit: ItemShape = { minX: -0.5, maxX: 0.5, minZ: -0.5, maxZ: 0.5, maxY: 1.2, eaves: [] };
    const placed = layout.items!.map((t) => ({
      ...t,
      item: app.catalog.byId.get(t.id) as CatalogItem,
    }));
    expect(findJoins(placed, () => unit, layout.unjoined)).toEqual([]);
    // and without the declines the same rows would join (the check above is not empty by chance)
    expect(findJoins(placed, () => unit).length).toBeGreaterThan(0);
  });
});

describe('the style lab', () => {
  it('a model no catalog item uses becomes a landscape item named from its id', () => {
    expect(propItem('hayWagon')).toMatchObject({
      id: 'prop:hayWagon',
      name: 'Hay wagon',
      category: 'Landscape',
      price: 0,
      vendor: 'Style lab',
      builder: 'hayWagon',
      note: 'Style-lab model, not in the catalogue yet.',
      source: 'ferrow',
      specs: {},
      inputs: [],
      outputs: [],
    });
    const catalog = createCatalog();
    expect(styleLabModels(catalog, ['cabin', 'someNewThing'])).toEqual(['someNewThing']);
  });

  it('small props in rows of 14 on 6.5 m from (−42.25, −82), big ones in rows of 5 on 16 m behind them', () => {
    const small = Array.from({ length: 15 }, (_, i) => `thing${i}`);
    const spots = propSpots(['barn', ...small, 'sawmill']);
    expect(spots[0]).toEqual({ id: 'prop:thing0', x: -42.25, z: -82, rot: 270 });
    expect(spots[13]).toMatchObject({ x: 42.25, z: -82 });
    expect(spots[14]).toMatchObject({ x: -42.25, z: -75.5 });
    // two rows of small ones, then 12 m, then the big grid
    expect(spots[15]).toEqual({ id: 'prop:barn', x: -32, z: -82 + 2 * 6.5 + 12, rot: 270 });
    expect(spots[16]).toMatchObject({ id: 'prop:sawmill', x: -16 });
  });

  it('registers the lab once and lays ten acres of it; a second showing finds the same models', () => {
    const { app, rec } = fakeApp();
    showProps(app);
    showProps(app);
    const [first, second] = rec.layouts;
    expect(first.layout).toMatchObject({ acres: 10, people: 1, extras: [] });
    expect(first.layout.unjoined).toBeUndefined();
    expect(first.layout.items!.length).toBeGreaterThan(0);
    expect(second.layout.items!.map((t) => t.id)).toEqual(first.layout.items!.map((t) => t.id));
    for (const t of first.layout.items!) expect(app.catalog.byId.get(t.id)?.source).toBe('ferrow');
  });
});
