import { beforeEach, describe, expect, it } from 'vitest';
import { createCatalog, PRESETS, RECIPES } from './catalog';
import {
  applyPriceMode,
  extrasM,
  getPriceMode,
  inMode,
  loadPriceMode,
  modePrices,
  priceInMode,
  PRICE_MODE_KEY,
  repriceCustom,
  setItemBase,
  setPriceMode,
} from './pricemode';
import { computeSolvane } from './solvane';
import type { CatalogItem } from './types';

class MemoryStorage {
  data = new Map<string, string>();
  getItem(k: string) {
    return this.data.get(k) ?? null;
  }
  setItem(k: string, v: string) {
    this.data.set(k, v);
  }
}
const store = new MemoryStorage();
(globalThis as { localStorage?: unknown }).localStorage = store;

const catalog = createCatalog();
const { items: CATALOG, byId } = catalog;
const get = (id: string) => byId.get(id)!;

/** What the plan model sees of a saved layout: the catalog's own ranges. */
function planView(presetId: string) {
  const p = PRESETS.find((x) => x.id === presetId)!;
  const items = p.items.filter((e) => byId.has(e.id)).map((e) => get(e.id));
  const r = computeSolvane(items, p.extras, null, p.people);
  return [r.costLow, r.costHigh];
}

describe('price modes', () => {
  beforeEach(() => applyPriceMode(catalog, 'diy'));

  it('has 20 catalog and 81 designer fixed prices', async () => {
    const { CATALOG_MODE_PRICES } = await import('./catalog');
    const { DESIGNER_MODE_PRICES } = await import('./pricemode');
    expect(Object.keys(CATALOG_MODE_PRICES)).toHaveLength(20);
    expect(Object.keys(DESIGNER_MODE_PRICES)).toHaveLength(81);
    expect(DESIGNER_MODE_PRICES.cabin).toEqual([7000, 10500]);
  });

  it('prices the cabin 7000 DIY and 10500 Direct, with no labour in Direct', () => {
    expect(priceInMode(get('cabin'), 'diy')).toEqual({ price: 7000, priceHigh: 7000, diyHours: 0 });
    setPriceMode(catalog, 'direct');
    expect(getPriceMode()).toBe('direct');
    expect(inMode(get('cabin'))).toMatchObject({ price: 10500, priceHigh: 10500, diyHours: 0 });
    catalog.registerCustomBuilds();
    expect(CATALOG.every((i) => inMode(i).diyHours === 0)).toBe(true);
    expect(get('cabin')).toMatchObject({ diy: 7000, direct: 10500, price: 7000, priceHigh: 10500 });
  });

  it.each([
    ['a fixed catalog entry', 'fridge', [129.99, 129.99]],
    ['a designer entry', 'compostbays', [0, 1250]],
    ['a one-price gear item', 'gear:broadfork', [150, 150]],
    ['a ranged gear item', 'gear:eggMobile', [1800, 2600]],
    ['the catalog table first', 'panel200', [399, 399]],
  ])('takes %s', (_l, id, want) => {
    expect(modePrices(get(id))).toEqual(want);
  });

  it('takes the own range of an id that is also an object member name', () => {
    const odd: CatalogItem = {
      id: 'valueOf',
      name: 'v',
      category: 'Landscape',
      price: 10,
      priceHigh: 20,
      builder: 'crate',
      specs: {},
      inputs: [],
      outputs: [],
      source: 'x',
    };
    expect(modePrices(odd)).toEqual([10, 20]);
  });

  it('keeps labour hours in DIY mode', () => {
    catalog.registerCustomBuilds();
    const c = get('custom:haybox');
    expect(priceInMode(c, 'diy')).toEqual({ price: 114, priceHigh: 114, diyHours: 4 });
    expect(priceInMode(c, 'direct')).toEqual({ price: 314, priceHigh: 314, diyHours: 0 });
  });

  it('stores the mode and toasts', () => {
    const seen: string[] = [];
    const text = setPriceMode(catalog, 'direct', {
      toast: (t) => seen.push(t),
      markToggle: (m) => seen.push('mark ' + m),
    });
    expect(text).toBe('Buy Direct prices: bought finished or installed for you');
    expect(seen).toEqual(['mark direct', text]);
    expect(store.getItem(PRICE_MODE_KEY)).toBe('direct');
    expect(setPriceMode(catalog, 'diy')).toBe('DIY prices: parts and kits, you build and install');
    expect(store.getItem(PRICE_MODE_KEY)).toBe('diy');
  });

  it.each([
    ['direct', 'direct'],
    ['Direct', 'diy'],
    ['DIRECT', 'diy'],
    ['', 'diy'],
  ])('reads stored %j as %s', (stored, want) => {
    store.setItem(PRICE_MODE_KEY, stored);
    expect(loadPriceMode()).toBe(want);
  });

  it('leaves the plan model view of a saved layout unchanged', () => {
    const before = PRESETS.map((p) => planView(p.id));
    setPriceMode(catalog, 'direct');
    expect(PRESETS.map((p) => planView(p.id))).toEqual(before);
    setPriceMode(catalog, 'diy');
    expect(PRESETS.map((p) => planView(p.id))).toEqual(before);
    expect(planView('kvth-stage5')[0]).toBeGreaterThan(0);
  });

  it('sets an explicit base, kept across modes', () => {
    const home: CatalogItem = {
      id: 'home:test',
      name: 'h',
      category: 'Shelter',
      price: 100,
      priceHigh: 200,
      builder: 'cabin',
      specs: {},
      inputs: [],
      outputs: [],
      source: 'x',
    };
    setItemBase(home, 150, 250);
    expect(priceInMode(home, 'diy').price).toBe(150);
    expect(priceInMode(home, 'direct').price).toBe(250);
  });

  it('reprices custom builds for a county, then rebases', () => {
    catalog.registerCustomBuilds();
    const rec = get('custom:haybox');
    repriceCustom(catalog, { state: 'CO' });
    expect(rec).toMatchObject({ price: 131, priceHigh: 331 });
    expect(priceInMode(rec, 'direct').price).toBe(331);
    expect(priceInMode(rec, 'diy').price).toBe(131);
    const configured: CatalogItem = {
      ...rec,
      id: 'cfg:1',
      custom: RECIPES.find((r) => r.id === 'rocketstove')!,
    };
    repriceCustom(catalog, { state: 'CO' }, [configured]);
    expect(configured).toMatchObject({ price: 81, priceHigh: 241 });
    repriceCustom(catalog, null);
    expect(rec).toMatchObject({ price: 114, priceHigh: 314 });
  });

  it('gives extra lines one figure in each mode', () => {
    const extras = [
      { name: 'Land', price: 2500, priceHigh: 20000, system: 'Land' },
      { name: 'Odds', price: 250, system: 'Camping' },
    ];
    expect(extrasM(extras, 'direct').map((x) => [x.price, x.priceHigh])).toEqual([
      [20000, 20000],
      [250, 250],
    ]);
    expect(extrasM(extras, 'diy').map((x) => [x.price, x.priceHigh])).toEqual([
      [2500, 2500],
      [250, 250],
    ]);
    expect(extras[0].priceHigh).toBe(20000);
  });
});
