import { describe, expect, it } from 'vitest';
import {
  customBuildCost,
  FLAG_LITHIUM,
  FLAG_MATTRESS,
  FLAG_NO_PLACE,
  FLAG_QUOTE,
  landedCost,
  landedTotal,
  LOCAL_SALES_TAX,
  SOLAR_TAX_EXEMPT,
  STATE_SALES_TAX,
  taxContext,
} from './landed';
import { RECIPES } from './content/recipes';

const recipe = (id: string) => RECIPES.find((r) => r.id === id)!;
const ctx = (st?: string) => taxContext({}, st ? { state: st } : null);

describe('tax tables', () => {
  it('covers 51 states, 37 local rates and 17 solar exemptions', () => {
    expect(Object.keys(STATE_SALES_TAX)).toHaveLength(51);
    expect(Object.keys(LOCAL_SALES_TAX)).toHaveLength(37);
    expect(Object.keys(SOLAR_TAX_EXEMPT)).toHaveLength(17);
    expect(SOLAR_TAX_EXEMPT.OH).toEqual({
      rating: 'maybe',
      note: 'Mostly for larger, certified projects.',
    });
  });

  it('builds a context: the county state wins, unknown states pay nothing', () => {
    const c = taxContext({ place: { state: 'tx' } }, { state: 'co' });
    expect(c.st).toBe('CO');
    expect(c.rate).toBeCloseTo(0.0789, 10);
    expect(c.solarExempt).toBe(true);
    expect(taxContext({ place: { state: 'oh' } }).solarExempt).toBe(false);
    const pr = ctx('PR');
    expect(pr).toMatchObject({ st: 'PR', rate: 0, solarExempt: false });
    expect(ctx()).toMatchObject({ st: undefined, rate: 0 });
  });
});

describe('landedCost', () => {
  it.each([
    // [label, state, line, ship, tax, fee, kind, flags]
    ['cheap parcel, no place', undefined, { price: 20 }, 8, 0, 0, 'parcel', [FLAG_NO_PLACE]],
    ['parcel at the free threshold', 'NH', { price: 35 }, 0, 0, 0, 'parcel', []],
    ['zero price still ships', 'NH', { price: 0 }, 8, 0, 0, 'parcel', []],
    ['array in FL', 'FL', { price: 2029.95, builder: 'array' }, 385, 0, 0, 'freight', []],
    ['array in AZ', 'AZ', { price: 2029.95, builder: 'array' }, 385, 60, 0, 'freight', []],
    ['array in OH (maybe)', 'OH', { price: 2029.95, builder: 'array' }, 385, 148, 0, 'freight', []],
    ['need solar in FL', 'FL', { price: 500, need: 'inverter' }, 0, 0, 0, 'parcel', []],
    [
      'powerwall in HI',
      'HI',
      { price: 3980.55, builder: 'powerwall' },
      385,
      179,
      0,
      'freight',
      [FLAG_QUOTE, FLAG_LITHIUM],
    ],
    [
      'battery need in AK',
      'AK',
      { price: 400, need: 'battery' },
      0,
      7,
      0,
      'parcel',
      [FLAG_LITHIUM],
    ],
    [
      'tiny house in AK',
      'AK',
      { id: 'tinyhouse', price: 117959, builder: 'tinyhouse' },
      1000,
      2147,
      0,
      'tow',
      [FLAG_QUOTE],
    ],
    ['bed in CA', 'CA', { price: 300, n: 2, need: 'sleep' }, 0, 27, 36, 'parcel', []],
    ['bed in CT', 'CT', { price: 300, need: 'sleep' }, 0, 19, 0, 'parcel', [FLAG_MATTRESS]],
    ['bed in RI', 'RI', { price: 300, need: 'sleep' }, 0, 21, 0, 'parcel', [FLAG_MATTRESS]],
    [
      'modular by id',
      'CO',
      { id: 'modular', price: 72000, builder: 'modular' },
      0,
      0,
      0,
      'service',
      [],
    ],
    ['vtcottage by id', 'CO', { id: 'vtcottage', price: 1000 }, 385, 79, 0, 'freight', []],
    [
      'build: id is local',
      'CO',
      { id: 'build:fence', price: 10, builder: 'cistern' },
      0,
      1,
      0,
      'local',
      [],
    ],
    ['income: id is service', 'CO', { id: 'income:rent', price: 10 }, 0, 0, 0, 'service', []],
    ['propane is service', 'CO', { price: 2575, builder: 'propane' }, 0, 0, 0, 'service', []],
    ['a pig is local', 'CO', { price: 700, builder: 'pigs' }, 0, 55, 0, 'local', []],
    // Ids and builders named like Object's own members are plain unknown names.
    ['id "constructor" is a parcel', 'CO', { id: 'constructor', price: 20 }, 8, 2, 0, 'parcel', []],
    ['id "__proto__" is a parcel', 'CO', { id: '__proto__', price: 20 }, 8, 2, 0, 'parcel', []],
    [
      'builder "toString" is a parcel',
      'CO',
      { price: 20, builder: 'toString' },
      8,
      2,
      0,
      'parcel',
      [],
    ],
    [
      'builder "constructor" is a parcel',
      'CO',
      { price: 20, builder: 'constructor' },
      8,
      2,
      0,
      'parcel',
      [],
    ],
  ] as const)('%s', (_l, st, line, ship, tax, fee, kind, flags) => {
    const c = landedCost(ctx(st), { ...line });
    expect(c).toEqual({ sticker: line.price, ship, tax, fee, kind, flags: [...flags] });
  });

  it('charges freight once per group, then 60 a unit', () => {
    const tx = ctx('TX');
    const a = landedCost(tx, { price: 329, builder: 'ibc' });
    const b = landedCost(tx, { price: 329, builder: 'ibc' });
    expect([a.ship, a.tax, b.ship, b.tax]).toEqual([385, 0, 60, 0]);
    const shed = landedCost(tx, { price: 3000, n: 3, builder: 'shed' });
    expect(shed.ship).toBe(385 + 60 + 60);
    expect(landedCost(tx, { price: 100, n: 2, builder: 'shed' }).ship).toBe(120);
    expect(landedTotal(b)).toBe(329 + 60);
  });

  it('groups freight by need without builder', () => {
    const c = ctx('CO');
    // no builder means parcel, so freight memory is by builder only here
    expect(landedCost(c, { id: 'vtcottage', price: 1, need: 'sleep' }).ship).toBe(385);
    expect(landedCost(c, { id: 'vtcottage', price: 1, need: 'sleep' }).ship).toBe(60);
    expect(c.seen.get('sleep')).toBe(2);
  });
});

describe('customBuildCost', () => {
  it('prices the retained-heat cooker box', () => {
    expect(customBuildCost(recipe('haybox'))).toEqual({
      sticker: 114,
      ship: 0,
      tax: 0,
      diy: 114,
      direct: 314,
    });
    expect(customBuildCost(recipe('haybox'), ctx('CO'))).toEqual({
      sticker: 114,
      ship: 8,
      tax: 9,
      diy: 131,
      direct: 331,
    });
  });

  it('prices the brick rocket cookstove', () => {
    const r = recipe('rocketstove');
    expect(r.parts.map((p) => [p.qty, p.each, p.ship])).toEqual([
      [20, 1.35, 'parcel'],
      [1, 22.99, 'parcel'],
      [4, 2.55, 'local'],
    ]);
    const c = customBuildCost(r, ctx('CO'));
    expect(c.ship).toBe(16);
    expect(c.diy).toBe(81);
    expect(c.direct).toBe(81 + 4 * 40);
  });

  it('ships each build on its own and leaves the caller context alone', () => {
    const c = ctx('CO');
    landedCost(c, { price: 1, builder: 'shed' });
    const first = customBuildCost(recipe('bathhouse'), c);
    const again = customBuildCost(recipe('bathhouse'), c);
    expect(again).toEqual(first);
    expect(c.seen.get('shed')).toBe(1);
    // the bathhouse's single freight part pays the first-unit rate
    expect(first.ship).toBeGreaterThanOrEqual(385);
  });

  it('does not charge shipping on local parts but taxes them', () => {
    const r = {
      ...recipe('haybox'),
      parts: [
        { name: 'x', qty: 1, unit: 'ea', each: 10, store: '', url: '', ship: 'local' as const },
      ],
    };
    expect(customBuildCost(r, ctx('CO'))).toMatchObject({ ship: 0, tax: 1, diy: 11 });
    const none = { ...r, parts: [{ ...r.parts[0], ship: undefined }] };
    expect(customBuildCost(none, ctx('CO'))).toMatchObject({ ship: 8, diy: 19 });
  });
});
