// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { createCatalog } from '../catalog';
import { visibleCatalog, ALL, BRANDS, renderToolbox } from '../panels/toolbox';
import { panelMount } from '../interior/mounts';
import { MODEL_BUILDERS } from '../models/registry';
import { VENDOR_GROUPS, VENDOR_PRODUCTS, vendorId, type VendorProduct } from './data';
import { OUR_BASIS, PRICE_ESTIMATES } from './estimates';
import { makerItem, rankSources, registerMakerProducts } from './items';

const rowOf = (id: string): VendorProduct => {
  const row = VENDOR_PRODUCTS.find((r) => r.id === id);
  if (!row) throw new Error(`no row ${id}`);
  return row;
};
const itemOf = (id: string) => makerItem(rowOf(id));

/** A test row of a group with only the fields a rule reads. */
const fixture = (over: Partial<VendorProduct>): VendorProduct => ({
  id: 'v-test-row',
  cat: 'fridge',
  rank: 3,
  brand: 'Test',
  model: 'Row',
  product: 'test product',
  url: '',
  price: 100,
  dims: [0.5, 0.4, 0.3],
  f: {},
  s: {},
  rev: '',
  src: [],
  ...over,
});

describe('maker items as built from their rows', () => {
  it('EcoFlow DELTA Pro 3: a power station with its stored energy, charge and output figures', () => {
    const it = itemOf('v-ecoflow-delta-pro-3');
    expect(it).toMatchObject({
      category: 'Power',
      price: 3299,
      specs: { wh: 4096 },
      vendor: 'EcoFlow',
    });
    expect(it.priceHigh).toBeUndefined();
    expect(it.io?.inputs[0].note).toBe('up to 2.6 kW of solar');
    expect(it.io?.outputs[0]).toMatchObject({
      flow: 'electricity',
      perDay: 4096,
      unit: 'Wh stored',
      note: '4 kW continuous, 8 kW surge',
    });
    expect(it.note).toBe(
      'Power stations: one of ten makers in the Brands showcase. 69 × 34 × 41 cm, 51.5 kg.',
    );
    expect(it).toMatchObject({ priceVerified: true, priceCheckedAt: '2026-10' });
    expect(it.priceSources).toEqual([{ retailer: 'EcoFlow', price: 3299, url: it.affiliate_url }]);
  });

  it('LONGi 430 W: its watts, a day of output, efficiency, and a roof mount of its own size at 30°', () => {
    const catalog = createCatalog();
    registerMakerProducts(catalog);
    const it = catalog.byId.get('v-longi-hi-mo-x6')!;
    expect(it.name).toBe('LONGi Hi-MO X6 430 W panel');
    expect(it.specs.watts).toBe(430);
    expect(it.io?.outputs[0]).toMatchObject({
      perDay: 1290,
      unit: 'Wh/day',
      note: '22 % efficient',
    });
    expect(panelMount(it.builder)).toEqual({ tilt: 30, face: '+x', roof: { w: 1.722, d: 1.134 } });
  });

  it('Culligan: the handed range with its basis, unverified, a well input and a UV load', () => {
    const it = itemOf('v-culligan-aquasential-select-series-10-inch-whole-house-filter');
    expect(it).toMatchObject({ price: 1500, priceHigh: 3000, priceVerified: false });
    expect(it.priceSources?.[0].retailer).toBe('estimate');
    expect(it.specs).toEqual({ loadWhDay: 240 });
    expect(it.inputs).toEqual(['well']);
    expect(it.outputs).toEqual(['water']);
    expect(it.note).toMatch(
      / Price is an estimate \(dealer-installed; the price depends on the dealer and water test\); get a quote\.$/,
    );
  });

  it('Grundfos SQFlex: a well source on its own panels, no load and no flow note', () => {
    const it = itemOf('v-grundfos-sqflex');
    expect(it.specs).toEqual({ waterSource: true });
    expect(it.inputs).toEqual(['well', 'sun']);
    expect(it.io?.inputs.map((l) => l.flow)).toEqual(['water', 'sunlight']);
    expect(it.io?.inputs[1]).toMatchObject({ perDay: 4, label: 'Its own solar panels' });
    expect(it.io?.outputs[0].note).toBeUndefined();
  });

  it('Quadra-Fire: its heat, the area it heats and stovetop cooking', () => {
    const it = itemOf('v-quadra-fire-3100-millennium');
    expect(it.specs).toEqual({ btu: 51000, cooking: true });
    expect(it.io?.outputs[0]).toMatchObject({
      flow: 'heat',
      perDay: 51000,
      note: 'heats up to 2600 sq ft',
    });
    expect(it.io?.outputs[1].label).toBe('Stovetop cooking');
  });

  it("Nature's Head: a toilet with its fan's day, only on the Brands shelf", () => {
    const catalog = createCatalog();
    registerMakerProducts(catalog);
    const it = catalog.byId.get('v-nature-s-head')!;
    expect(it.specs).toEqual({ toilet: true, loadWhDay: 20 });
    expect(it.inputs).toEqual(['power', 'peat']);
    const ids = (category: string) =>
      visibleCatalog({ category, query: '' }, catalog.items).map((i) => i.id);
    expect(ids(ALL)).not.toContain('v-nature-s-head');
    expect(ids('Waste')).not.toContain('v-nature-s-head');
    expect(ids(BRANDS)).toContain('v-nature-s-head');
  });
});

describe('group rules', () => {
  it.each([
    [
      'a fridge with its draw runs a third of the day',
      { cat: 'fridge', s: { draw_w: 45 } },
      { loadWhDay: 356 },
      ['power'],
    ],
    [
      'a fridge without a draw takes the usual day',
      { cat: 'fridge', s: {} },
      { loadWhDay: 350 },
      ['power'],
    ],
    [
      'a toilet with no fan takes peat only and draws nothing',
      { cat: 'compost-toilet', s: {} },
      { toilet: true },
      ['peat'],
    ],
    [
      'a generator burning propane takes gas',
      { cat: 'generator', s: { fuel: 'Propane (LP) or gasoline' } },
      {},
      ['propane'],
    ],
    ['a generator on gasoline takes fuel', { cat: 'generator', s: {} }, {}, ['fuel']],
    [
      'a powered surface pump draws a quarter hour of its watts',
      { cat: 'water-pump', product: 'booster', s: { w: 400 } },
      { loadWhDay: 100 },
      ['water', 'power'],
    ],
  ] as const)('%s', (_why, over, specs, inputs) => {
    const it = makerItem(fixture(over));
    expect(it.specs).toEqual(specs);
    expect(it.inputs).toEqual(inputs);
  });

  it('a generator labels its fuel without the bracketed part, capitalised', () => {
    const it = makerItem(
      fixture({ cat: 'generator', s: { fuel: 'propane (LP) or gasoline', w: 9500 } }),
    );
    expect(it.io?.inputs[0]).toEqual({ flow: 'gas', label: 'Propane or gasoline' });
    expect(it.io?.outputs[0].note).toBe('9.5 kW running');
  });

  it('the Whynter range with equal ends is one price; the Honda is only under Brands while pack:generator stays under Power', () => {
    const whynter = itemOf('v-whynter-fm-45g');
    expect(whynter.price).toBe(409.99);
    expect(whynter.priceHigh).toBeUndefined();
    const catalog = createCatalog();
    catalog.registerPackSystems([
      { id: 'generator', name: 'Portable generator', category: 'Energy', price_usd: 900 },
    ]);
    registerMakerProducts(catalog);
    const power = visibleCatalog({ category: 'Power', query: '' }, catalog.items).map((i) => i.id);
    expect(power).not.toContain('v-honda-eu2200i-super-quiet');
    expect(power).toContain('pack:generator');
    expect(
      visibleCatalog({ category: BRANDS, query: '' }, catalog.items).map((i) => i.id),
    ).toContain('v-honda-eu2200i-super-quiet');
  });

  it('a row with its revenue basis and a source tells its rank as the group table writes it', () => {
    const cited = fixture({
      cat: 'power-station',
      rank: 1,
      rev: 'Largest by sales, high confidence',
      src: ['https://example.org/r'],
      dims: [0.693, 0.341, 0.41],
      kg: 51.5,
    });
    const it = makerItem(cited);
    expect(it.note).toBe('Power stations: #1 maker by revenue. 69 × 34 × 41 cm, 51.5 kg.');
    expect(it.rankSources).toEqual(['https://example.org/r']);
    expect(it.about).toBe('Largest by sales, high confidence');
    // sources without the basis do not make a revenue rank
    expect(rankSources({ rev: '', src: ['https://example.org/r'] })).toEqual([]);
    expect(makerItem({ ...cited, rev: '' }).rankSources).toBeUndefined();
  });

  it('a row with neither a price nor a handed range gets our range, unverified and undated', () => {
    const it = itemOf('v-jackery-homepower-3600-plus');
    expect(it.price).toBeGreaterThan(0);
    expect(it.priceHigh).toBeGreaterThan(it.price);
    expect(it.priceVerified).toBe(false);
    expect(it.priceCheckedAt).toBeUndefined();
    expect(it.priceSources?.[0].retailer).toBe('estimate');
    expect(it.note).toContain(`(${OUR_BASIS}); get a quote.`);
    expect(it.note).toContain('(size not confirmed by the maker)');
    expect(it.affiliate_url).toBe('https://www.amazon.com/s?k=Jackery%20HomePower%203600%20Plus');
  });
});

describe('the product rows', () => {
  it('a hundred rows, ten per group in showcase order with ranks 1 to 10, ids from brand and model', () => {
    expect(VENDOR_PRODUCTS).toHaveLength(100);
    expect(new Set(VENDOR_PRODUCTS.map((r) => r.id)).size).toBe(100);
    VENDOR_GROUPS.forEach((g, i) => {
      const rows = VENDOR_PRODUCTS.slice(i * 10, i * 10 + 10);
      expect(rows.every((r) => r.cat === g.key)).toBe(true);
      expect(rows.map((r) => r.rank)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    });
    for (const r of VENDOR_PRODUCTS) expect(r.id).toBe(vendorId(r.brand, r.model));
  });

  it('no shipped row claims a revenue rank, a maker size we do not hold, or a verified estimate', () => {
    const sized = new Set(['v-ecoflow-delta-pro-3', 'v-longi-hi-mo-x6']);
    for (const r of VENDOR_PRODUCTS) {
      expect([r.id, r.rev, r.src]).toEqual([r.id, '', []]);
      expect([r.id, r.verify === true]).toEqual([r.id, !sized.has(r.id)]);
      if (r.verify) expect(r.kg).toBeUndefined();
      const it = makerItem(r);
      if (r.price === 0) {
        expect([r.id, it.price > 0]).toEqual([r.id, true]);
        expect([r.id, it.priceVerified]).toEqual([r.id, false]);
        if (!Object.hasOwn(PRICE_ESTIMATES, r.id)) expect(it.priceCheckedAt).toBeUndefined();
      }
      expect(it.affiliate_url).toMatch(/^https:\/\/www\.amazon\.com\/s\?k=/);
    }
  });

  it('"maker by revenue" reaches the screen only for a sourced row', () => {
    const catalog = createCatalog();
    registerMakerProducts(catalog);
    const parts = {
      marks: document.createElement('div'),
      heading: document.createElement('div'),
      tiles: document.createElement('div'),
    };
    const draw = (items: typeof catalog.items) => {
      renderToolbox(
        parts,
        { category: BRANDS, query: '' },
        { thumbs: new Map(), placing: null },
        items,
      );
      const titles = [...parts.tiles.querySelectorAll('[title]')].map((t) =>
        t.getAttribute('title'),
      );
      return [
        parts.marks.innerHTML,
        parts.heading.textContent,
        parts.tiles.textContent,
        ...titles,
      ].join('\n');
    };
    const shipped = draw(catalog.items);
    expect(shipped).not.toMatch(/maker by revenue|makers by revenue|Top 10|#\d/);
    expect(shipped).toContain('Power stations · ten makers');
    const cited = makerItem(
      fixture({
        id: 'v-cited',
        cat: 'power-station',
        rank: 1,
        rev: 'basis',
        src: ['https://example.org/r'],
      }),
    );
    expect(draw([cited])).toContain('#1 maker by revenue');
  });

  it('each designer gets its own records; the models are registered once for the page', () => {
    const a = createCatalog();
    const b = createCatalog();
    registerMakerProducts(a);
    const builder = MODEL_BUILDERS['v-ecoflow-delta-pro-3'];
    registerMakerProducts(b);
    expect(MODEL_BUILDERS['v-ecoflow-delta-pro-3']).toBe(builder);
    expect(builder.label).toBe('EcoFlow DELTA Pro 3');
    expect(a.byId.get('v-ecoflow-delta-pro-3')).not.toBe(b.byId.get('v-ecoflow-delta-pro-3'));
    expect(a.items.filter((i) => i.source === 'vendor')).toHaveLength(100);
  });
});
