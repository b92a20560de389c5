import { describe, expect, it } from 'vitest';
import {
  climateOf,
  computeSolvane,
  fmtInt,
  fmtRange,
  fmtUsd,
  fmtWh,
  heatShare,
  isPerson,
  personFlows,
  personNeeds,
  profileOf,
  waterGal,
  waterPerDay,
} from './solvane';
import { createCatalog, PRESETS } from './catalog';
import type { CatalogItem, ItemSpecs } from './types';

const it_ = (
  builder: string,
  specs: ItemSpecs = {},
  price = 0,
  priceHigh?: number,
): CatalogItem => ({
  id: builder,
  name: builder,
  category: 'Power',
  price,
  priceHigh,
  builder,
  specs,
  inputs: [],
  outputs: [],
  source: 'test',
});
const { byId } = createCatalog();
const get = (id: string) => byId.get(id)!;

describe('climateOf', () => {
  it.each([
    ['no county', null, { tmin: 25, tmax: 85, tmean: 55, coldMonth: 35, hdd: 4370, assumed: true }],
    [
      'mean shifts the curve',
      { temp_min_f: 25, temp_max_f: 85, temp_mean_f: 60 },
      { tmean: 60, coldMonth: 40, assumed: false },
    ],
    ['hot place', { temp_min_f: 60, temp_max_f: 95 }, { tmin: 60, coldMonth: 70, hdd: 0 }],
    [
      'warmest never below coldest',
      { temp_min_f: 40, temp_max_f: 45 },
      { tmean: 50, coldMonth: 50 },
    ],
  ])('%s', (_l, county, want) => {
    expect(climateOf(county)).toMatchObject(want);
  });

  it('rounds degree days to tens', () => {
    expect(climateOf({ temp_min_f: 10, temp_max_f: 80 }).hdd % 10).toBe(0);
    expect(climateOf({ temp_min_f: 10, temp_max_f: 80 }).hdd).toBeGreaterThan(4370);
  });
});

describe('heatShare', () => {
  it.each([
    [100, 25, 2400],
    [168, 25, 4000],
    [100, 55, 0],
    [100, 54, 700],
    [0, 10, 0],
  ])('%d ft² at %d °F → %d BTU/h', (floor, tmin, want) => {
    expect(heatShare(floor, climateOf({ temp_min_f: tmin }))).toBe(want);
  });
});

describe('personNeeds', () => {
  it.each([
    ['adult', 'frugal', { gal: 4, grey: 2.9, hum: 3.38, heat: 250, wh: 40 }],
    ['adult', 'typical', { gal: 10, grey: 8.5, hum: 3.38, heat: 250, wh: 150 }],
    ['child', 'frugal', { gal: 2.8, grey: 2.0, hum: 2.366, heat: 175, wh: 20 }],
    ['child', 'typical', { gal: 7, grey: 5.9, hum: 2.366, heat: 175, wh: 75 }],
  ] as const)('%s at %s', (kind, level, w) => {
    const n = personNeeds(kind, level, 0);
    expect(n.water.gal).toBeCloseTo(w.gal, 9);
    expect(n.out.greywaterGal).toBe(w.grey);
    expect(n.out.humanureLb).toBeCloseTo(w.hum, 9);
    expect(n.out.bodyHeatBtuH).toBeCloseTo(w.heat, 9);
    expect(n.personalWh).toBe(w.wh);
  });

  it('takes kcal, labour and the frugal low from the profile', () => {
    const man = personNeeds('man', 'typical', 1200);
    expect(man).toMatchObject({
      kind: 'man',
      label: 'Adult (him)',
      kcal: 2600,
      kcalLow: 2200,
      heatBtuH: 1200,
    });
    expect(man.water.low).toBe(4);
    expect(man.out.laborH).toBe(4);
    expect(personNeeds('child', 'typical', 0).water.low).toBeCloseTo(2.8, 9);
    expect(personNeeds('child', 'frugal', 0).out.laborH).toBe(1);
  });

  it('describes a person as flow lines', () => {
    const io = personFlows(personNeeds('woman', 'frugal', 600));
    expect(io.inputs.map((l) => l.flow)).toEqual([
      'water',
      'food',
      'heat',
      'electricity',
      'shelter',
    ]);
    expect(io.inputs[0].note).toBe('drink 0.75 · cook 0.75 · wash 2.5 gal');
    expect(io.inputs[1]).toEqual({
      flow: 'food',
      perDay: 2000,
      unit: 'kcal/day',
      label: 'Food',
      note: 'sedentary minimum 1,800 kcal',
    });
    expect(io.inputs[4]).toEqual({ flow: 'shelter', perDay: 1, unit: 'bed', label: 'Bed' });
    expect(io.outputs.map((l) => l.label ?? l.flow)).toEqual([
      'greywater',
      'Humanure',
      'Food scraps',
      'Labor',
      'Body heat',
    ]);
    expect(personFlows(personNeeds('child', 'typical', 0)).inputs.map((l) => l.flow)).not.toContain(
      'heat',
    );
    expect(personFlows(personNeeds('child', 'typical', 0)).inputs[0].note).toBe(
      'drink 0.7 · cook 0.7 · wash 5.6 gal',
    );
  });

  it('maps builders and ids to people', () => {
    expect([
      profileOf('man'),
      profileOf('woman'),
      profileOf('kid'),
      profileOf(undefined),
      profileOf('cabin'),
    ]).toEqual(['man', 'woman', 'child', 'adult', 'adult']);
    expect(['man', 'woman', 'kid', 'chair'].map(isPerson)).toEqual([true, true, true, false]);
    expect(waterPerDay('typical', 0.7)).toBeCloseTo(7, 9);
  });
});

describe('formatters', () => {
  it.each([
    [fmtWh(9999), '9,999 Wh'],
    [fmtWh(10000), '10.0 kWh'],
    [fmtWh(12345), '12.3 kWh'],
    [fmtWh(0), '0 Wh'],
    [fmtInt(1234.5), '1,235'],
    [fmtInt(-0.2), '0'],
    [fmtUsd(12500), '$12,500'],
    [fmtRange(100, 250), '$100 – $250'],
    [fmtRange(100, 100), '$100'],
    [fmtRange(300, 100), '$300'],
  ])('%s', (got, want) => {
    expect(got).toBe(want);
  });
});

describe('computeSolvane', () => {
  it('reads an empty lot', () => {
    const r = computeSolvane([], [], null, 0);
    expect(r.energy.status).toBe('na');
    expect(r.water.status).toBe('fail');
    expect(r.heat).toMatchObject({ tmin: 25, tAssumed: true, needBtu: 1500, status: 'fail' });
    expect(r.checks.map((c) => [c.key, c.status, c.detail])).toEqual([
      ['shelter', 'fail', 'Add a dwelling'],
      ['power', 'na', 'No electrical load'],
      ['water', 'fail', 'under a day stored'],
      ['heat', 'fail', '0 of ~1,500 BTU/h'],
      ['cook', 'fail', 'Add a stove or oven'],
      ['waste', 'fail', 'Add a toilet'],
    ]);
    expect(r.energy).toMatchObject({ psh: 4.5, pshAssumed: true });
    expect(r.water).toMatchObject({ rainfall: 30, rainAssumed: true, needGalYr: 1460 });
  });

  it.each([
    ['lone array', [it_('array', { watts: 1600 })], 'pass', '5,400 Wh in · 0 Wh out / day'],
    [
      'station and fridge',
      [it_('battery', { wh: 1024 }), it_('fridge', { loadWhDay: 250 })],
      'warn',
      '0 Wh in · 250 Wh out / day',
    ],
    ['load alone', [it_('fridge', { loadWhDay: 250 })], 'fail', '0 Wh in · 250 Wh out / day'],
    ['nothing electrical', [it_('chair')], 'fail', '0 Wh in · 0 Wh out / day'],
    [
      'short generation',
      [it_('p', { watts: 100 }), it_('l', { loadWhDay: 1000 })],
      'fail',
      '338 Wh in · 1,000 Wh out / day',
    ],
    [
      'enough sun, little storage',
      [it_('p', { watts: 1000 }), it_('l', { loadWhDay: 1000 }), it_('b', { wh: 500 })],
      'warn',
      '3,375 Wh in · 1,000 Wh out / day',
    ],
    [
      'balanced',
      [it_('p', { watts: 1000 }), it_('l', { loadWhDay: 1000 }), it_('b', { wh: 800 })],
      'pass',
      '3,375 Wh in · 1,000 Wh out / day',
    ],
    ['big', [it_('w', { windWhDay: 20000 })], 'pass', '20.0 kWh in · 0 Wh out / day'],
  ])('energy: %s', (_l, items, status, detail) => {
    const r = computeSolvane(items, [], null, 1);
    expect(r.energy.status).toBe(status);
    expect(r.checks[1].detail).toBe(detail);
  });

  it('sums cost over items and extras', () => {
    const r = computeSolvane(
      [it_('a', {}, 100, 150), it_('b', {}, 50)],
      [{ price: 10 }, { price: 5, priceHigh: 20 }],
      null,
      1,
    );
    expect([r.costLow, r.costHigh]).toEqual([165, 230]);
  });

  it('catches rain off a roof into a tote', () => {
    const r = computeSolvane([get('cabin'), get('ibc')], [], null, 1);
    expect(r.water.roofM2).toBe(19);
    expect(r.water.catchGalYr).toBeCloseTo(19 * 10.7639 * 30 * 0.623, 6);
    expect(Math.round(r.water.catchGalYr)).toBe(3822);
    expect(r.water.status).toBe('pass');
    expect(r.checks[2].detail).toBe('3,822 gal/yr caught');
    // the designer passes the roof actually joined by gutters
    const none = computeSolvane([get('cabin'), get('ibc')], [], null, 1, 4, { roofM2: 0 });
    expect(none.water.catchGalYr).toBe(0);
    expect(none.checks[2].detail).toBe('68 days stored');
    // a roof without a tank catches nothing
    expect(computeSolvane([get('cabin')], [], null, 1).water.roofM2).toBe(0);
  });

  it.each([
    ['well', [it_('wellpump', { waterSource: true })], 1, 'pass', 'Well on site'],
    ['3.9 days', [it_('jug', { gallons: 15.6 })], 1, 'warn', '3 days stored'],
    ['two days', [it_('jug', { gallons: 8 })], 1, 'fail', '2 days stored'],
    ['half a day', [it_('jug', { gallons: 2 })], 1, 'fail', 'under a day stored'],
    [
      'digester water is not drinking water',
      [
        it_('puxin', { gallons: 500 }),
        it_('hottub', { gallons: 300 }),
        it_('bathhouse', { gallons: 170 }),
      ],
      1,
      'fail',
      'under a day stored',
    ],
  ])('water: %s', (_l, items, people, status, detail) => {
    const r = computeSolvane(items, [], null, people);
    expect(r.water.status).toBe(status);
    expect(r.checks[2].detail).toBe(detail);
  });

  it('needs heat for the stage 5 cabin in an unknown climate', () => {
    const items = PRESETS.find((p) => p.id === 'kvth-stage5')!.items.map((e) => get(e.id));
    const r = computeSolvane(items, [], null, 2);
    expect(r.heat).toMatchObject({ needBtu: 4000, haveBtu: 0, status: 'fail' });
    expect(r.checks[3].detail).toBe('0 of ~4,000 BTU/h');
    expect(r.checks[0]).toMatchObject({ status: 'pass', detail: 'Sleeps 2 · 2 people' });
    expect(r.checks[4].status).toBe('pass'); // the digester cooks
  });

  it.each([
    [55, [], 'pass', 'Mild winters'],
    [45, [], 'warn', '0 of ~1,500 BTU/h'],
    [25, [it_('h', { btu: 3800 })], 'pass', '3,800 of ~1,500 BTU/h'],
    [0, [it_('h', { btu: 3800 }), it_('c', { floorFt2: 200 })], 'warn', '3,800 of ~7,800 BTU/h'],
  ] as const)('heat at %d °F', (tmin, items, status, detail) => {
    const r = computeSolvane([...items], [], { temp_min_f: tmin }, 1);
    expect(r.heat.status).toBe(status);
    expect(r.checks[3].detail).toBe(detail);
  });

  it('counts sleeping places against the household', () => {
    const r = computeSolvane([it_('tent', { sleeps: 2 })], [], null, 3);
    expect(r.checks[0]).toMatchObject({ status: 'warn', detail: 'Sleeps 2 · 3 people' });
    expect(computeSolvane([it_('tent', { sleeps: 2 })], [], null, 1).checks[0].detail).toBe(
      'Sleeps 2 · 1 person',
    );
  });

  it('uses the county figures', () => {
    const r = computeSolvane(
      [it_('array', { watts: 1000 })],
      [],
      { solar_kwh_m2_day: 5.2, rainfall_in: 12, temp_min_f: 30 },
      1,
    );
    expect(r.energy).toMatchObject({ psh: 5.2, pshAssumed: false, genWh: 3900 });
    expect(r.water).toMatchObject({ rainfall: 12, rainAssumed: false });
    expect(r.heat).toMatchObject({ tmin: 30, tAssumed: false });
    expect(waterGal(get('ibc'))).toBe(275);
  });
});
