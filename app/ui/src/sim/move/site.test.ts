import { describe, expect, it } from 'vitest';
import { HOME_KINDS, homeKind } from '../land/homes';
import {
  extraCabins,
  landAcres,
  landLine,
  layoutFromInputs,
  lotHalfSide,
  lotSizeFor,
  roofArea,
  waterPlan,
  zoningRows,
  type SiteCounty,
} from './site';
import type { Family, LayoutItem, MoveInputs } from './types';
import { testInputs } from './testing';

const base = testInputs;

describe('water plan', () => {
  it.each([
    // adults, kids, rain, roof → day, stored, tanks, status
    [2, 1, null, 22, 27, 810, { id: 'ibc', count: 3, gallons: 825 }, 'warn'],
    [5, 0, null, 22, 50, 1500, { id: 'cistern', count: 2, gallons: 2000 }, 'warn'],
    [2, 1, 40, 22, 27, 810, { id: 'ibc', count: 3, gallons: 825 }, 'fail'],
    [1, 0, 40, 22, 10, 300, { id: 'ibc', count: 2, gallons: 550 }, 'pass'],
    [2, 0, 40, 22, 20, 600, { id: 'ibc', count: 3, gallons: 825 }, 'warn'],
  ] as const)(
    '%i adults %i kids, rain %s → %i gal a day',
    (a, k, rain, roof, day, stored, tanks, status) => {
      const w = waterPlan(a, k, rain, roof);
      expect(w).toMatchObject({ galDay: day, storageGal: stored, tanks, status, days: 30 });
      expect(w.needGalYr).toBe(day * 365);
    },
  );

  it('the catch against the need in the note; the no-data note', () => {
    const w = waterPlan(2, 1, 40, 22);
    expect(Math.round(w.catchGalYr)).toBe(Math.round(22 * 10.7639 * 40 * 0.623));
    expect(w.note).toBe(
      'The roof catches about 5,901 of the 9,855 gallons a year the household uses. Add roof area (a shed or carport with gutters), a well, or hauled water.',
    );
    expect(waterPlan(2, 1, null, 22).note).toBe(
      "No rainfall data for this county, so the roof catch can't be checked. Plan on a well or hauled water too.",
    );
    expect(waterPlan(1, 0, 40, 22).note).toBe(
      'The roof catches about 5,901 gallons a year; the household uses about 3,650.',
    );
  });
});

describe('cabins and roof', () => {
  it.each([
    ['a couple in the shell', 2, 0, 0, 22],
    ['2 adults and 3 kids in the shell', 2, 3, 2, 60],
    ['a single adult', 1, 0, 0, 22],
  ])('%s', (_why, adults, kids, cabins, roof) => {
    expect(extraCabins(adults + kids, HOME_KINDS[0])).toBe(cabins);
    expect(roofArea(base({ adults, kids }))).toBe(roof);
  });

  it('a village sums the roof per family, each home sized to it', () => {
    const families: Family[] = [
      { id: 'a', name: 'A', adults: 2, kids: 3, savings: 0, monthly: 0 },
      { id: 'b', name: 'B', adults: 2, kids: 0, savings: 0, monthly: 0 },
    ];
    expect(roofArea(base({ household: 'village', families, adults: 4, kids: 3 }))).toBe(60 + 22);
    const fam = (a: number, k: number) => homeKind({ home: 'family', adults: a, kids: k });
    expect(roofArea(base({ household: 'village', families, home: 'family' }))).toBe(
      fam(2, 3).roofM2 + fam(2, 0).roofM2,
    );
  });
});

describe('zoning rows', () => {
  it.each([
    [
      'a home on wheels where it is prohibited',
      { thow_status: 'prohibited', composting_status: 'allowed' },
      'shell',
      [
        [
          'home',
          'no',
          'Not allowed in this county. A cabin kit or modular home may be allowed instead.',
        ],
        ['toilet', 'ok', 'Allowed in this county.'],
        ['size', 'unknown', 'No minimum on file. Verify with the county.'],
      ],
    ],
    [
      'a cabin under the minimum, no composting toilets',
      { min_sq_ft: 600, composting_status: 'prohibited' },
      'cabin',
      [
        ['home', 'no', "Smaller than the county's 600 sq ft minimum."],
        ['toilet', 'no', 'Not allowed in this county. Plan on a septic system instead.'],
        ['size', 'no', 'The county minimum is 600 sq ft; this home is about 448 sq ft.'],
      ],
    ],
    [
      '"sometimes" reads as conditional; a modular home over the minimum',
      { min_sq_ft: 400, composting_status: 'sometimes' },
      'modular',
      [
        ['home', 'check', expect.stringContaining('building permit') as unknown as string],
        ['toilet', 'check', "Allowed with conditions. Check the county's rules before buying."],
        ['size', 'ok', 'The county minimum is 400 sq ft; this home is about 600 sq ft.'],
      ],
    ],
  ])('%s', (_why, county, home, want) => {
    const rows = zoningRows(county, 'off', homeKind({ home }));
    expect(rows.map((r) => [r.key, r.level, r.detail])).toEqual(want);
  });

  it('a hybrid grid adds the utility row; the label names the home', () => {
    const rows = zoningRows({}, 'hybrid', homeKind({ home: 'cabin' }));
    expect(rows[0].label).toBe('Cabin kit as a home');
    expect(rows[3]).toEqual({
      key: 'grid',
      label: 'Grid connection',
      level: 'check',
      detail: 'Ask the local utility about hookup costs and net metering.',
    });
    expect(zoningRows(null, 'off')[0].label).toBe('Tiny house on wheels as a home');
  });
});

describe('lot size', () => {
  const at = (x: number): LayoutItem[] => [{ id: 'ibc', x, z: 0 }];
  it.each([
    ['fits in one acre', at(20), 1, 1],
    ['needs five', at(40), 1, 5],
    ['needs ten', at(80), 1, 10],
    ['past ten still ten', at(300), 1, 10],
    ['a minimum of five', at(0), 5, 5],
    ['a minimum between sizes takes the next', at(0), 7, 10],
  ])('%s', (_why, items, min, acres) => {
    expect(lotSizeFor(items, new Map(), min)).toBe(acres);
  });

  it('half-sides of the three sizes', () => {
    expect(lotHalfSide(1)).toBeCloseTo(31.31, 2);
    expect(lotHalfSide(5)).toBeCloseTo(70.62, 2);
    expect(lotHalfSide(10)).toBeCloseTo(100.08, 2);
  });
});

describe('layout of one household', () => {
  // The shell: left 3.85, right 5.21, back 1.5, front 2.05, no stoop.
  const p = 5.21;
  const b = 1.5;
  const f = 2.05;
  const inputs = base({ adults: 2, kids: 3, foodShare: 0.4, animals: ['goats', 'coop'] });
  const county = (lat: number, over: SiteCounty = {}): SiteCounty => ({
    lat,
    state: 'TN',
    temp_min_f: 20,
    hazards: '',
    ...over,
  });
  const find = (items: LayoutItem[], id: string, n = 0) => items.filter((i) => i.id === id)[n];

  describe.each([
    ['north', 40, -1, 180],
    ['south', -35, 1, 0],
  ])('%s of the equator', (_h, lat, c, turn) => {
    const layout = layoutFromInputs(inputs, county(lat));
    const beds = layout.garden.beds;
    const t0 = f + 5.5 + 2.2 * Math.max(1, Math.ceil(beds / 6)) + 1.2;
    // (e, t) → (x, z): east is −x, the equator is c × z.
    it.each([
      ['home', 'tinyshell', 0, 0, 0, turn],
      ['first extra cabin', 'cabin', 0, -(p + 5.5), 0, turn],
      ['first cistern', 'cistern', 0, p - 2.3, -(b + 1.6), undefined],
      ['first flush', 'firstflush', 0, p + 0.5, -(b + 0.5), undefined],
      ['filter', 'gravityfilter', 0, 2.6, f + 1.2, undefined],
      ['firewood', 'firewood', 0, p + 2.2, -(b - 0.6), 90],
      ['bed 7', 'bed', 6, -2.5 * 3.2, f + 5.5 + 2.2, undefined],
      ['compost', 'compostbays', 0, 12, f + 5.9, 90],
      ['market row 3', 'marketrow', 2, 0, t0 + 2.4, undefined],
      ['animal 2', 'coop', 0, 9.6 + 8 + 7.5, f + 6.5, undefined],
      ['man', 'man', 0, -1.2, f + 2.2, undefined],
      ['woman', 'woman', 0, -2.4, f + 2.6, undefined],
    ])('%s', (_what, id, n, e, t, rot) => {
      const it = find(layout.items, id, n);
      expect(it).toBeDefined();
      expect(it.x).toBeCloseTo(-e, 6);
      expect(it.z).toBeCloseTo(c * t, 6);
      expect(it.rot).toBe(rot);
    });

    it('a fire-prone county moves the firewood away and plants no landscaping', () => {
      const fire = layoutFromInputs(inputs, county(lat, { hazards: 'wildfire, flood' }));
      const wood = find(fire.items, 'firewood');
      expect(wood.x).toBeCloseTo(-(p + 10), 6);
      expect(wood.z).toBeCloseTo(c * -4, 6);
      expect(fire.items.some((i) => i.id.startsWith('ls:'))).toBe(false);
    });
  });

  it('sums: two cabins, 19 of the garden beds, people last, heat and rules', () => {
    const layout = layoutFromInputs(inputs, county(40));
    expect(layout.extraCabins).toBe(2);
    expect(layout.items.filter((i) => i.id === 'bed')).toHaveLength(layout.garden.beds);
    expect(layout.items.filter((i) => i.id === 'marketrow')).toHaveLength(
      Math.ceil(layout.garden.rowFt / 100),
    );
    expect(layout.items.slice(-2).map((i) => i.id)).toEqual(['man', 'woman']);
    expect(layout).toMatchObject({ people: 5, heatNeeded: true });
    expect(layout.rules.map((r) => r.key)).toEqual(['home', 'toilet', 'size']);
    expect(layoutFromInputs(base(), county(40, { temp_min_f: 60 })).heatNeeded).toBe(false);
    expect(
      layoutFromInputs(base(), county(40, { temp_min_f: 60 })).items.some(
        (i) => i.id === 'firewood',
      ),
    ).toBe(false);
  });

  it('no windbreak tree past the half-side or over a cabin; the shade tree stands west', () => {
    const layout = layoutFromInputs(base({ kids: 3 }), county(40));
    const half = lotHalfSide(layout.acres);
    const R = 1.4; // eastern red cedar
    const trees = layout.items.filter((i) => i.id === 'ls:windbreak');
    expect(trees.length).toBeGreaterThan(10);
    const cabins = layout.items.filter((i) => i.id === 'cabin');
    expect(cabins).toHaveLength(2);
    for (const t of trees) {
      expect(Math.abs(t.x) + R).toBeLessThanOrEqual(half);
      expect(Math.abs(t.z) + R).toBeLessThanOrEqual(half);
      for (const cab of cabins)
        expect(Math.abs(t.x - cab.x) < 2.45 + R + 0.3 && Math.abs(t.z) < 3.9 + R + 0.3).toBe(false);
    }
    // The side line at e = −21 would pass the second cabin at t = −4.5.
    expect(trees.some((t) => t.x === 21 && Math.abs(t.z - 4.5) < 1e-9)).toBe(false);
    expect(trees.some((t) => t.x === 21 && Math.abs(t.z - 7.5) < 1e-9)).toBe(true);
    const shade = find(layout.items, 'ls:shade');
    expect(shade.x).toBeCloseTo(half - 4.9, 6);
    expect(shade.z).toBe(0);
  });

  it('California has no windbreak evergreen; shrubs keep off the first flush', () => {
    const layout = layoutFromInputs(base(), county(38, { state: 'CA' }));
    expect(layout.items.some((i) => i.id === 'ls:windbreak')).toBe(false);
    const shrubs = layout.items.filter((i) => i.id === 'ls:shrub');
    expect(shrubs.length).toBeGreaterThan(0);
    const ff = find(layout.items, 'firstflush');
    for (const s of shrubs)
      expect(Math.abs(s.x - ff.x) < 2.6 && Math.abs(s.z - ff.z) < 3.9).toBe(false);
  });
});

describe('village layout', () => {
  const families: Family[] = [
    { id: 'a', name: 'A', adults: 2, kids: 3, savings: 0, monthly: 0 },
    { id: 'b', name: 'B', adults: 1, kids: 0, savings: 0, monthly: 0 },
  ];
  const village = (over: Partial<MoveInputs> = {}) =>
    base({ household: 'village', families, adults: 3, kids: 3, acres: 5, ...over });

  it.each([
    ['north', 40, -1, 180],
    ['south', -35, 1, 0],
  ])('%s: homes, cabins and people per family, shared things mirrored', (_h, lat, c, turn) => {
    const layout = layoutFromInputs(village(), { lat, temp_min_f: 20 });
    const w = Math.max(12, 3.85 + 5.21 + 4);
    const homes = layout.items.filter((i) => i.id === 'tinyshell');
    expect(homes).toEqual([
      { id: 'tinyshell', x: -w / 2, z: 0, rot: turn, owner: 'a' },
      { id: 'tinyshell', x: w / 2, z: 0, rot: turn, owner: 'b' },
    ]);
    const cabins = layout.items.filter((i) => i.id === 'cabin');
    expect(cabins.map((i) => [i.x, i.z, i.owner])).toEqual([
      [-w / 2 - 3, c * -10.5, 'a'],
      [-w / 2 + 3, c * -10.5, 'a'],
    ]);
    const people = layout.items.filter((i) => ['man', 'woman', 'kid'].includes(i.id));
    expect(people.map((i) => [i.id, i.owner])).toEqual([
      ['man', 'a'],
      ['woman', 'a'],
      ['kid', 'a'],
      ['man', 'b'],
    ]);
    const shed = layout.items.find((i) => i.id === 'shed');
    expect(shed?.x).toBeCloseTo(w / 2 + 5.21 + 4.5, 9);
    expect(shed).toMatchObject({ z: c * -1, rot: 90 });
    expect(layout.extraCabins).toBe(2);
    expect(layout.acres).toBe(5);
  });

  it('owned land takes the smallest lot that fits; asked acres are capped at 10', () => {
    expect(layoutFromInputs(village({ haveLand: true, foodShare: 0.05 }), { lat: 40 }).acres).toBe(
      1,
    );
    expect(layoutFromInputs(village({ acres: 40 }), { lat: 40 }).acres).toBe(10);
  });
});

describe('land', () => {
  it('asked 1 acre where the layout needs 5: priced for 5 and says so', () => {
    const inputs = base();
    const line = landLine(inputs, { land_cost_per_acre: 4321.4 }, { acres: 5 });
    expect(landAcres(inputs, null, { acres: 5 })).toEqual({ acres: 5, asked: 1 });
    expect(line).toEqual({
      name: 'Land, 5 acres',
      price: Math.round(4321.4 * 5),
      note: "County average of $4,321 an acre (USDA farmland value, an estimate). Small homestead parcels often sell for more an acre than big farms: check the listings. Priced for 5 acres, not the 1 you answered: the plan's layout needs that much room.",
    });
  });

  it.each([
    [
      'no land cost',
      base({ acres: 1 }),
      {},
      { name: 'Land, 1 acre', price: 0, note: 'No land price on file for this county. Add yours.' },
    ],
    ['owned land', base({ haveLand: true }), { land_cost_per_acre: 3000 }, null],
    [
      'more asked than needed',
      base({ acres: 2.5 }),
      { land_cost_per_acre: 1000 },
      expect.objectContaining({ name: 'Land, 2.5 acres', price: 2500 }),
    ],
  ])('%s', (_why, inputs, county, want) => {
    expect(landLine(inputs, county, { acres: 1 })).toEqual(want);
  });

  it('the land follows the generated layout when none is passed', () => {
    const inputs = base({ kids: 3, foodShare: 0.6 });
    expect(landAcres(inputs, { lat: 40 }).acres).toBe(layoutFromInputs(inputs, { lat: 40 }).acres);
  });
});
