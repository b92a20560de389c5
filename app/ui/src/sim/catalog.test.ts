import { describe, expect, it } from 'vitest';
import {
  CATEGORIES,
  createCatalog,
  customBuildItem,
  customBuildItems,
  fromPackSystem,
  getShowCustom,
  inLibrary,
  ioOf,
  PRESETS,
  RECIPES,
  replacementOf,
  setShowCustom,
} from './catalog';
import type { CatalogItem, ItemIo, SystemRow } from './types';
import { IO_TABLE } from './content/io';
import { BUILTIN_ITEMS } from './content/builtins';

// The tests that only read share one catalog; each test that registers makes its own.
const { items: CATALOG, byId } = createCatalog();

const item = (id: string): CatalogItem => {
  const it = byId.get(id);
  if (!it) throw new Error('no item ' + id);
  return it;
};

describe('catalog after load', () => {
  it('holds 186 items with the category counts', () => {
    expect(CATALOG).toHaveLength(186);
    expect(new Set(CATALOG.map((i) => i.id)).size).toBe(186);
    const counts = Object.fromEntries(
      CATEGORIES.map((c) => [c, CATALOG.filter((i) => i.category === c).length]),
    );
    expect(counts).toEqual({
      Shelter: 20,
      Power: 19,
      Water: 22,
      Food: 47,
      Waste: 13,
      'Heat & Cooking': 17,
      Vehicles: 9,
      Landscape: 39,
    });
  });

  it('lists the built-ins, then the digester, then the gear', () => {
    expect(CATALOG.slice(0, 3).map((i) => i.id)).toEqual(['wombat', 'coolcamp', 'rouser']);
    expect(CATALOG[90].id).toBe('puxin');
    expect(CATALOG[91].id).toBe('gear:adirondackChairs');
    expect(CATALOG[185].id).toBe('gear:wringerWasher');
    expect(byId.get('cabin')).toBe(CATALOG[3]);
  });

  it('fixes the cabin: name, deleted specs, dropped output, no panel or stove lines', () => {
    const cabin = item('cabin');
    expect(cabin.name).toBe('Shed cabin 12×14 with porch (shed kit)');
    expect(cabin.vendor).toBe('Best Barns / Tuff Shed');
    expect(cabin.specs.watts).toBeUndefined();
    expect(cabin.specs.btu).toBeUndefined();
    expect(cabin.specs.floorFt2).toBe(168);
    expect(cabin.outputs).toEqual(['shelter', 'catchment']);
    // The building only: the io lines no longer promise panels, sun or a stove.
    const labels = (io: ItemIo) => [...io.inputs, ...io.outputs].map((l) => l.label ?? l.flow);
    expect(labels(cabin.io!)).toEqual(['water', 'Sleeps', 'Rain catchment']);
    for (const id of ['tinyhouse', 'van']) {
      expect(item(id).specs.watts).toBeUndefined();
      expect(labels(item(id).io!)).not.toContain('Solar power');
      expect(labels(item(id).io!)).not.toContain('sunlight');
    }
  });

  it.each([
    ['windowac', 'GE 5,000 BTU window AC'],
    ['firewood', 'Firewood, 1 cord (delivered and stacked)'],
    ['deck', 'Deck 12×16 (pressure-treated lumber)'],
    ['fruitguild', 'Dwarf apple tree'],
    ['ibc', 'IBC tote 275 gal (new, food-grade)'],
    ['shower', 'Solar shower kit 9.25 gal'],
    ['walltent', 'Canvas wall tent 12×14'],
    ['pigs', 'Kunekune pigs (pair)'],
    // overrides win over corrections (panel200) and apply after them
    ['panel200', 'BLUETTI PV200S 200 W folding solar panel'],
    ['tinyhouse', 'Tiny house on wheels (Tumbleweed Elm 26)'],
  ])('names %s %s', (id, name) => {
    expect(item(id).name).toBe(name);
  });

  it('applies the current-product overrides', () => {
    expect(item('panel200')).toMatchObject({ price: 399, priceHigh: 399, vendor: 'Rich Solar' });
    expect(item('tinyhouse')).toMatchObject({ price: 117959, priceHigh: 117959 });
    expect(item('powerwall')).toMatchObject({ price: 3980.55, priceHigh: 4980.55 });
    expect(item('powerwall').links).toHaveLength(2);
    expect(item('array')).toMatchObject({
      name: 'Ground-mount array 1.6 kW (4 × 400 W)',
      price: 2029.95,
      priceHigh: 3469.95,
    });
    expect(item('homebiogas').retired).toMatch(/PUXIN PX-2.65/);
    expect(item('biotoilet').retired).toBe('HomeBiogas no longer sells to individuals');
  });

  it('retires items but keeps them resolvable, with their replacements', () => {
    const retired = CATALOG.filter((i) => i.retired)
      .map((i) => i.id)
      .sort();
    expect(retired).toEqual([
      'bathhouse',
      'biotoilet',
      'canvasouthouse',
      'crate',
      'greywater',
      'hobbit',
      'homebiogas',
      'outhouse',
      'rmh',
      'waterkit',
      'wombat',
    ]);
    expect(inLibrary(item('wombat'))).toBe(false);
    expect(replacementOf('wombat')).toBe('custom:wombat');
    expect(replacementOf('canvasouthouse')).toBe('custom:outdoorloo');
    expect(replacementOf('crate')).toBeUndefined();
  });

  it('gives built-ins their io and descriptions, and the digester too', () => {
    const withIo = CATALOG.filter((i) => i.io).map((i) => i.id);
    expect(withIo).toHaveLength(86);
    expect(Object.keys(IO_TABLE)).toHaveLength(86);
    expect(item('puxin').io).toEqual(IO_TABLE.puxin);
    expect(item('puxin').about).toBeTruthy();
    expect(item('puxin').priceVerified).toBe(false);
    expect(item('array').io!.outputs[0]).toEqual({
      flow: 'electricity',
      perDay: 4800,
      unit: 'Wh/day',
      label: 'Solar power',
    });
    expect(item('cabin').io!.outputs[1]).toEqual({
      flow: 'water',
      perDay: 11,
      unit: 'gal/day',
      label: 'Rain catchment',
      note: 'at 40 in/yr rain',
    });
    // the item's io is its own copy, not the table's
    expect(item('puxin').io).not.toBe(IO_TABLE.puxin);
  });

  it('keeps the built-in rows as listed, with people and props owned', () => {
    expect(BUILTIN_ITEMS).toHaveLength(90);
    const owned = CATALOG.filter((i) => i.owned).map((i) => i.id);
    expect(owned).toEqual([
      'campkitchen',
      'car',
      'pinetall',
      'rocks',
      'chair',
      'table',
      'crate',
      'kid',
      'man',
      'woman',
    ]);
    const sources = { kvth: 0, homestead: 0, ferrow: 0 } as Record<string, number>;
    for (const r of BUILTIN_ITEMS) sources[r.source]++;
    expect(sources).toEqual({ kvth: 31, homestead: 30, ferrow: 29 });
    expect(item('wombat').affiliate_url).toBe('https://www.amazon.com/s?k=4x8%20utility%20trailer');
  });
});

describe('gear list', () => {
  const gear = CATALOG.filter((i) => i.id.startsWith('gear:'));

  it('has 95 homestead items with the given categories and specs', () => {
    expect(gear).toHaveLength(95);
    expect(gear.every((g) => g.source === 'homestead' && !g.io)).toBe(true);
    expect(gear.filter((g) => g.specs.food)).toHaveLength(23);
    expect(gear.filter((g) => g.priceHigh !== g.price)).toHaveLength(9);
    expect(item('gear:solarSuitcase')).toMatchObject({
      name: 'Jackery Explorer 1000 v2 + SolarSaga 200W solar panel',
      category: 'Power',
      price: 699,
      priceHigh: 879,
      builder: 'solarSuitcase',
      specs: { watts: 200, wh: 1070 },
      inputs: ['sun'],
      outputs: ['power'],
    });
    expect(item('gear:handpump')).toMatchObject({
      price: 1159,
      priceHigh: 1159,
      category: 'Water',
      specs: { waterSource: true },
    });
    expect(item('gear:solarPergola').specs.watts).toBe(3000);
    expect(item('gear:waterTower').specs.gallons).toBe(550);
    expect(item('gear:hammockCamp').specs.sleeps).toBe(1);
  });

  it('never presents an authored price as checked', () => {
    for (const g of gear) {
      expect(g.priceVerified).toBe(false);
      expect(g.priceSources).toBeUndefined();
      if (g.id !== 'gear:solarSuitcase' && g.id !== 'gear:handpump')
        expect(g.priceCheckedAt).toBeUndefined();
    }
    expect(CATALOG.some((i) => i.priceVerified)).toBe(false);
  });

  it('guesses io for gear from its words', () => {
    const g = item('gear:solarSuitcase');
    expect(ioOf(g)).toEqual({
      inputs: [{ flow: 'sunlight', label: 'Sun' }],
      outputs: [{ flow: 'electricity', label: 'Power' }],
    });
    expect(ioOf(g)).toBe(g.io); // computed once, then kept
  });
});

describe('registry', () => {
  it('registers an id once, first wins, with the current-product override', () => {
    const a: CatalogItem = {
      id: 'pack:jackery',
      name: 'first',
      category: 'Power',
      price: 1,
      builder: 'batteryBig',
      specs: { wh: 1 },
      inputs: [],
      outputs: [],
      source: 'pack',
    };
    const b: CatalogItem = { ...a, name: 'second' };
    const catalog = createCatalog();
    expect(catalog.register(a)).toBe(true);
    expect(catalog.register(b)).toBe(false);
    expect(catalog.byId.get('pack:jackery')).toBe(a);
    expect(a).toMatchObject({ name: 'Jackery Explorer 2000 v2', price: 999, specs: { wh: 2042 } });
    expect(catalog.items.at(-1)).toBe(a);
  });

  it('registers ids that are also names of object members', () => {
    const catalog = createCatalog();
    for (const id of ['toString', 'constructor', 'valueOf']) {
      const odd: CatalogItem = {
        id,
        name: id,
        category: 'Landscape',
        price: 3,
        builder: 'crate',
        specs: {},
        inputs: [],
        outputs: [],
        source: 'pack',
      };
      expect(catalog.register(odd)).toBe(true);
      expect(catalog.byId.get(id)).toMatchObject({ name: id, price: 3 });
      expect(replacementOf(id)).toBeUndefined();
    }
    const recipe = { ...RECIPES.find((r) => r.id === 'haybox')!, id: 'constructor' };
    expect(customBuildItem(recipe).io).toBeUndefined();
  });

  it('keeps catalogs apart: each has its own records and its own registrations', () => {
    const [a, b] = [createCatalog(), createCatalog()];
    for (const id of ['cabin', 'puxin', 'gear:handpump']) {
      expect(a.byId.get(id)).toEqual(b.byId.get(id));
      expect(a.byId.get(id)).not.toBe(b.byId.get(id));
    }
    a.byId.get('cabin')!.specs.floorFt2 = 1;
    a.byId.get('gear:handpump')!.specs.gallons = 1;
    expect(b.byId.get('cabin')!.specs.floorFt2).toBe(168);
    expect(b.byId.get('gear:handpump')!.specs.gallons).toBeUndefined();
    const built = a.registerCustomBuilds();
    expect(built.map((i) => i.id)).toEqual(RECIPES.map((r) => 'custom:' + r.id));
    expect(a.items).toHaveLength(186 + RECIPES.length);
    expect(b.items).toHaveLength(186);
    expect(b.byId.has('custom:wombat')).toBe(false);
    // registering again answers the records already there
    expect(a.registerCustomBuilds()).toEqual(built);
    expect(a.registerCustomBuilds()[0]).toBe(built[0]);
  });

  it('shows custom builds in the library only with the flag', () => {
    const catalog = createCatalog();
    catalog.registerCustomBuilds();
    const c = catalog.byId.get('custom:wombat')!;
    setShowCustom(false);
    expect(getShowCustom()).toBe(false);
    expect(inLibrary(c)).toBe(false);
    setShowCustom(true);
    expect(inLibrary(c)).toBe(true);
    setShowCustom(false);
  });
});

describe('recipes and custom builds', () => {
  it('has 30 recipes with 367 estimated part lines', () => {
    expect(RECIPES).toHaveLength(30);
    const parts = RECIPES.flatMap((r) => r.parts);
    expect(parts).toHaveLength(367);
    const modes: Record<string, number> = {};
    for (const p of parts) modes[p.ship ?? 'none'] = (modes[p.ship ?? 'none'] ?? 0) + 1;
    expect(modes).toEqual({ parcel: 180, local: 175, freight: 10, none: 2 });
    expect(parts.every((p) => p.estimate === true && p.url === '')).toBe(true);
    expect(RECIPES.every((r) => r.checked === '2026-10')).toBe(true);
  });

  it.each([
    ['earthship', { floorFt2: 392, sleeps: 4, gallons: 1000, roofM2: 61 }],
    ['earthberm', { floorFt2: 200, sleeps: 2, roofM2: 25 }],
    ['bathhouse', { floorFt2: 80, gallons: 170, btu: 34000 }],
    ['summerkitchen', { floorFt2: 120, btu: 30000, roofM2: 12 }],
    ['wombat', { floorFt2: 32, sleeps: 2 }],
  ])('carries the given specs of %s', (id, specs) => {
    expect(RECIPES.find((r) => r.id === id)!.specs).toMatchObject(specs);
  });

  it('builds the item of a recipe with its io alias', () => {
    const haybox = RECIPES.find((r) => r.id === 'haybox')!;
    const it = customBuildItem(haybox);
    expect(it).toMatchObject({
      id: 'custom:haybox',
      price: 114,
      priceHigh: 314,
      vendor: 'Custom build (parts list)',
      source: 'custom',
      diyHours: 4,
    });
    expect(it.custom).toBe(haybox);
    expect(it.io).toBeUndefined();
    const berm = customBuildItem(RECIPES.find((r) => r.id === 'earthberm')!);
    expect(berm.io).toEqual(IO_TABLE.hobbit);
    // The bucket loo's lines name what its parts list holds: pine shavings for cover, no vent fan.
    const loo = customBuildItem(RECIPES.find((r) => r.id === 'outdoorloo')!);
    expect(loo.io!.inputs.map((l) => l.label)).toEqual([
      'Humanure',
      'Pine shavings',
      'Hand washing',
    ]);
    const parts = loo.custom!.parts.map((p) => p.name).join(' · ');
    expect(parts).toContain('Pine shavings');
    expect(parts).not.toMatch(/fan|coir|peat/i);
    expect(customBuildItem(RECIPES.find((r) => r.id === 'rmh')!).io).toEqual(IO_TABLE.rmh);
    expect(customBuildItems().map((i) => i.id)[0]).toBe('custom:earthship');
  });
});

describe('fromPackSystem', () => {
  const row = (r: Partial<SystemRow>): SystemRow => ({
    category: 'Water',
    description: 'd',
    price_usd: 10,
    link: '',
    ...r,
  });

  it('reads a water tank as a 2,500 gal cistern', () => {
    const it = fromPackSystem(
      row({
        id: 'watertank',
        name: 'Water tank',
        specs: 'Capacity=2,500 gal',
        link: 'https://www.norwesco.com/tank',
      }),
    )!;
    expect(it).toMatchObject({
      id: 'pack:watertank',
      builder: 'cistern',
      name: 'Norwesco 2,500 gal water tank',
      scale: 1.35,
      category: 'Water',
      vendor: 'norwesco.com',
      affiliate_url: 'https://www.norwesco.com/tank',
      source: 'pack',
      note: 'd',
    });
    expect(it.specs).toEqual({ gallons: 2500 });
  });

  it.each([
    ['6 kW turbine', 17280],
    ['rated 2 kWh', 350],
    ['', 350],
    [null, 350],
    [42, 350],
  ])('wind specs %j give %d Wh a day', (specs, wh) => {
    const it = fromPackSystem(
      row({ id: 'wind', name: 'Wind turbine', category: 'Energy', specs }),
    )!;
    expect(it.specs.windWhDay).toBeCloseTo(wh, 6);
    expect(it.scale).toBe(1.8);
  });

  it('skips rows without id, name or model', () => {
    expect(fromPackSystem(row({ id: 'mystery', name: 'Mystery box' }))).toBeUndefined();
    expect(fromPackSystem(row({ id: '', name: 'x' }))).toBeUndefined();
    expect(fromPackSystem(row({ id: 'tipi', name: null }))).toBeUndefined();
  });

  it('falls back on bad prices, links and specs', () => {
    const it = fromPackSystem(
      row({
        id: 'tipi',
        name: 'Canvas tipi',
        category: 'Dwellings',
        price_usd: 'n/a',
        link: 'not a url',
        specs: 42,
      }),
    )!;
    expect(it.price).toBe(0);
    expect(it.vendor).toBeUndefined();
    expect(it.affiliate_url).toBe('not a url');
    expect(it).toMatchObject({
      builder: 'tipi',
      name: 'Canvas tipi 20 ft (Nomadics)',
      category: 'Shelter',
    });
    expect(it.specs).toMatchObject({ sleeps: 2, floorFt2: 200, loadWhDay: 600 });
  });

  it('makes a shed under Storage & Fuel a Shelter without beds', () => {
    const it = fromPackSystem(
      row({ id: 'barn', name: 'Pole barn shed', category: 'Storage & Fuel' }),
    )!;
    expect(it.category).toBe('Shelter');
    expect(it.specs.sleeps).toBeUndefined();
    expect(it.builder).toBe('barn');
  });

  it('parses words, categories and flags', () => {
    const smoker = fromPackSystem(
      row({
        id: 'smoker',
        name: 'Offset smoker',
        category: 'Cooking',
        inputs: 'wood||charcoal',
        outputs: ['meat'],
      }),
    )!;
    expect(smoker.inputs).toEqual(['wood', 'charcoal']);
    expect(smoker.outputs).toEqual(['meat']);
    expect(smoker.specs).toMatchObject({ cooking: true });
    const stove = fromPackSystem(
      row({ id: 'woodstove', name: 'Wood cookstove', category: 'Heating', specs: '40,000 BTU' }),
    )!;
    expect(stove.specs.btu).toBe(40000);
    const gen = fromPackSystem(
      row({
        id: 'generator',
        name: 'Inverter generator',
        category: 'Energy',
        specs: '2200 W, 1.2 kWh',
      }),
    )!;
    expect(gen.specs.wh).toBe(1200);
    const berries = fromPackSystem(
      row({ id: 'berrypatch', name: 'Berry patch', category: 'Food' }),
    )!;
    expect(berries.specs.food).toBe(true);
    const other = fromPackSystem(row({ id: 'starlink', name: 'Starlink', category: 'Internet' }))!;
    expect(other.category).toBe('Landscape');
    for (const odd of ['constructor', 'toString', '__proto__']) {
      expect(
        fromPackSystem(row({ id: 'starlink', name: 'Starlink', category: odd }))!.category,
      ).toBe('Landscape');
    }
  });

  it('registers a pack system once, with its override', () => {
    const rows = [row({ id: 'dome', name: 'Dome home', category: 'Dwellings', price_usd: 5 })];
    const catalog = createCatalog();
    const first = catalog.registerPackSystems(rows);
    expect(first).toHaveLength(1);
    expect(first[0]).toMatchObject({
      name: 'Geodesic dome home 24 ft (Pacific Domes)',
      price: 13500,
      priceHigh: 17000,
      builder: 'domehome',
    });
    expect(catalog.registerPackSystems(rows)).toHaveLength(0);
  });
});

describe('presets', () => {
  it('has the five layouts with their texts and counts', () => {
    expect(PRESETS.map((p) => [p.id, p.total, p.acres, p.people, p.items.length])).toEqual([
      ['showcase', 'Vendor demo', 1, 2, 56],
      ['kvth-bare', '≈ $3,600', 0.25, 1, 16],
      ['kvth-standard', '≈ $8,650', 0.25, 1, 16],
      ['kvth-comfort', '≈ $13,800', 0.25, 2, 20],
      ['kvth-stage5', '$12.5k – $35k', 1, 2, 13],
    ]);
  });

  it('ends the road layouts with the same trees', () => {
    const tails = PRESETS.slice(1, 4).map((p) => p.items.slice(-4));
    expect(tails[0]).toEqual([
      { id: 'pinetall', x: -8, z: -5 },
      { id: 'pine', x: -5.5, z: -6.5 },
      { id: 'pine', x: 9, z: -5 },
      { id: 'rocks', x: 8, z: 3.5, rot: 40 },
    ]);
    expect(tails[1]).toEqual(tails[0]);
    expect(tails[2]).toEqual(tails[0]);
  });

  it('resolves every placed id except toilets in enclosures', () => {
    for (const p of PRESETS)
      for (const e of p.items)
        if (!e.id.startsWith('privy:')) expect(byId.has(e.id), e.id).toBe(true);
  });

  it('keeps the stage 5 cabin fit-out and the extras', () => {
    const s5 = PRESETS[4];
    expect(s5.items[0]).toEqual({
      id: 'cabin',
      x: 0,
      z: 0,
      interior: { items: [{ pid: 'natures-head', x: 1.904, y: 1.1, rot: 270 }], fixtures: [] },
    });
    expect(s5.extras).toEqual([
      { name: 'Raw land (owner-financed)', price: 2500, priceHigh: 20000, system: 'Land' },
    ]);
    expect(PRESETS[3].extras[1]).toMatchObject({
      name: 'Harvest Hosts All Access',
      price: 179,
      system: 'Camping',
    });
    expect(PRESETS[1].extras[1]).toMatchObject({
      name: 'Harvest Hosts membership',
      price: 169,
      vendor: 'Harvest Hosts',
    });
  });
});
