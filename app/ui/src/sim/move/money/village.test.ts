import { describe, expect, it } from 'vitest';
import type { CatalogItem, Category } from '../../types';
import type { PlacedForRoad } from '../roadmap';
import type { Family, MoveInputs } from '../types';
import { incentives, soonerText } from './incentives';
import { moneyMapSvg, splitCost, villageMoney } from './village';
import { testInputs } from '../testing';

const fam = (id: string, adults: number, kids: number, savings = 0, monthly = 0): Family => ({
  id,
  name: `Family ${id}`,
  adults,
  kids,
  savings,
  monthly,
});
const item = (id: string, category: Category, price: number, builder = id): CatalogItem => ({
  id,
  name: `Item ${id}`,
  category,
  price,
  builder,
  specs: {},
  inputs: [],
  outputs: [],
  source: 'homestead',
});
const inputs = (over: Partial<MoveInputs> = {}): MoveInputs =>
  testInputs({ savings: 0, monthly: 0, ...over });

describe('splitCost', () => {
  const three = [fam('a', 2, 0), fam('b', 1, 0), fam('c', 2, 3)];
  it.each([
    [
      'percent 30/30/30: the remainder to the first largest',
      { kind: 'percent', pct: { a: 30, b: 30, c: 30 } },
      { a: 334, b: 333, c: 333 },
    ],
    ['equally', { kind: 'equal' }, { a: 334, b: 333, c: 333 }],
    ['by family size 2/1/5', { kind: 'people' }, { a: 250, b: 125, c: 625 }],
    ['one family pays', { kind: 'one', family: 'b' }, { a: 0, b: 1000, c: 0 }],
    ['a missing payer is the first family', { kind: 'one', family: 'x' }, { a: 1000, b: 0, c: 0 }],
    [
      'percent with nothing set: rounding of zero weights',
      { kind: 'percent', pct: {} },
      { a: 1000, b: 0, c: 0 },
    ],
    [
      'a negative percent counts 0',
      { kind: 'percent', pct: { a: -50, b: 50 } },
      { a: 0, b: 1000, c: 0 },
    ],
  ] as const)('%s', (_why, rule, want) => {
    const got = splitCost(1000, rule, three);
    expect(got).toEqual(want);
    expect(Object.values(got).reduce((s, v) => s + v, 0)).toBe(1000);
  });
});

describe('villageMoney', () => {
  const families = [fam('a', 2, 1, 20000, 1000), fam('b', 2, 0, 4000, 500)];
  const placed: PlacedForRoad[] = [
    { item: item('ibc', 'Water', 300) },
    { item: item('tinyshell', 'Shelter', 20000, 'tinyhouse'), owner: 'a' },
    { item: item('tinyshell', 'Shelter', 20000, 'tinyhouse'), owner: 'b' },
    { item: item('panel', 'Power', 600), owner: 'b' },
  ];
  const village = (over: Partial<MoveInputs> = {}) =>
    inputs({
      household: 'village',
      families,
      adults: 4,
      kids: 1,
      savings: 24000,
      monthly: 1500,
      acres: 5,
      ...over,
    });
  const county = { state: '', land_cost_per_acre: 1000 };

  it('pooled: weights of savings plus a year of saving share the pot', () => {
    const two = [fam('a', 2, 0, 18000, 1000), fam('b', 2, 0, 4000, 500)];
    const vm = villageMoney(placed, village({ money: 'pooled', families: two }), county);
    expect(vm.style).toBe('pooled');
    expect(vm.families.map((f) => f.pct)).toEqual([0.75, 0.25]);
    const up = vm.pot!.upfront;
    expect(vm.families.map((f) => f.total)).toEqual([Math.round(up * 0.75), Math.round(up * 0.25)]);
    expect(vm.total).toBe(up);
  });

  it('pooled marks drop their "s-" prefix; family marks are left out', () => {
    const vm = villageMoney(placed, village({ money: 'pooled' }), county, {
      's-water': 'have',
      'a:home': 'done',
    });
    const water = vm.pot!.steps.find((s) => s.id === 'water');
    expect(water?.mark).toBe('have');
    expect(vm.pot!.steps.find((s) => s.id === 'home')?.mark).toBeUndefined();
  });

  it('clan: each family its share of the shared steps and its own, with marks by key', () => {
    const vm = villageMoney(
      placed,
      village({ money: 'clan', splits: { water: { kind: 'one', family: 'b' } } }),
      county,
      {
        'b:home': 'done',
      },
    );
    expect(vm.shared.map((s) => [s.id, s.title, s.cost, s.rule.kind])).toEqual([
      ['land', 'Land', 5000, 'equal'],
      ['water', 'Water', expect.any(Number), 'one'],
    ]);
    const water = vm.shared[1].cost;
    const [a, b] = vm.families;
    expect(a.road.steps.map((s) => [s.id, s.title, s.deps, s.critical])).toEqual([
      ['s-land', 'Land (shared)', [], true],
      ['home', 'The home', ['s-land'], true],
      ['s-water', 'Water (shared)', [], true],
    ]);
    expect(a.road.steps[0].why).toBe('Your share: split equally. Everything sits on it.');
    expect(a).toMatchObject({ shared: 2500, own: a.road.steps[1].cost });
    expect(b.road.steps.find((s) => s.id === 'home')?.mark).toBe('done');
    expect(b).toMatchObject({ shared: 2500 + water });
    expect(b.own).toBe(b.road.steps.find((s) => s.id === 'power')?.cost);
    expect(vm.total).toBe(a.total + b.total);
    expect(a.pct + b.pct).toBeCloseTo(1, 9);
  });

  it('a marked shared step costs nothing to anyone', () => {
    const vm = villageMoney(placed, village({ money: 'clan' }), county, { 's-land': 'have' });
    expect(vm.shared[0]).toMatchObject({ id: 'land', cost: 0, split: { a: 0, b: 0 } });
  });

  it('the money map draws a curve per payment, widest for the largest share', () => {
    const vm = villageMoney(
      placed,
      village({ money: 'clan', splits: { water: { kind: 'one', family: 'b' } } }),
      county,
    );
    const svg = moneyMapSvg(vm);
    expect(svg).toMatch(/^<svg class="dp-map"[^>]* width="360" height="108"/);
    expect(svg).toContain('aria-label="Money map: who pays which shared cost"');
    expect(svg.match(/<path /g)).toHaveLength(3);
    expect(svg).toContain('<title>Family a pays $2,500 of Land</title>');
    expect(svg).toContain('$5,000 · split equally');
    expect(svg).toContain('stroke-width="10.50"');
    expect(moneyMapSvg({ ...vm, families: [] })).toBe('');
    expect(moneyMapSvg({ ...vm, shared: vm.shared.map((s) => ({ ...s, cost: 0 })) })).toBe('');
  });

  it('the money map escapes names', () => {
    const vm = villageMoney(
      placed,
      village({ families: [{ ...families[0], name: '<b>&"Co"' }, families[1]] }),
      county,
    );
    expect(moneyMapSvg(vm)).toContain('&lt;b&gt;&amp;&quot;Co&quot;');
  });
});

describe('incentives', () => {
  it('Texas with a 2,000 water step: 125 of rainwater sales tax', () => {
    const got = incentives([{ item: item('cistern', 'Water', 2000) }], inputs(), { state: 'TX' });
    expect(got.items).toEqual([
      expect.objectContaining({ id: 'rain-sales', amount: 125, per: 'once', fit: 'likely' }),
    ]);
    expect(got).toMatchObject({ state: 'TX', once: 125, yearly: 0, gone: [] });
  });

  it('solar in New York: sales tax, property tax at a typical 1%, and the ended credit', () => {
    const got = incentives([{ item: item('array', 'Power', 10000) }], inputs(), { state: 'ny' });
    expect(got.items.map((i) => [i.id, i.amount, i.per, i.fit])).toEqual([
      ['solar-sales', 400, 'once', 'likely'],
      ['solar-prop', 100, 'year', 'likely'],
    ]);
    expect(got.items[0].detail).toBe(
      "NY exempts solar equipment from its 4% state sales tax. The 4% state part; counties decide on their own part. Ask the seller to leave the tax off, or use your state's exemption form.",
    );
    expect(got.items[1].detail).toBe(
      "NY doesn't count solar in your home's taxed value. For 15 years, unless your town opted out. Estimated at a typical 1% tax rate on the $10,000 power system.",
    );
    expect(got.gone.map((i) => i.id)).toEqual(['25d']);
    expect(got).toMatchObject({ once: 400, yearly: 100 });
  });

  it.each([
    ['a county rate in percent', 1.5, 150, "the county's"],
    ['a county rate as a fraction', 0.02, 200, "the county's"],
    ['none', null, 100, 'a typical 1%'],
  ])('property tax with %s', (_why, rate, amount, words) => {
    const got = incentives([{ item: item('array', 'Power', 10000) }], inputs(), {
      state: 'IL',
      property_tax_rate: rate,
    });
    const prop = got.items.find((i) => i.id === 'solar-prop');
    expect(prop?.amount).toBe(amount);
    expect(prop?.detail).toContain(`Estimated at ${words} tax rate`);
    expect(prop?.detail).not.toContain('  ');
  });

  it('an "Only" note is a maybe; a farm lot in Tennessee on too little land; a greenhouse', () => {
    const placed: PlacedForRoad[] = [
      { item: item('array', 'Power', 1000) },
      { item: item('greenhouse', 'Food', 3000) },
      { item: item('greenhouse', 'Food', 500) },
    ];
    const ca = incentives(placed, inputs(), { state: 'CA' });
    expect(ca.items.find((i) => i.id === 'solar-prop')?.fit).toBe('maybe');
    const tn = incentives(placed, inputs({ acres: 5 }), { state: 'TN', land_cost_per_acre: 4000 });
    expect(tn.items.map((i) => i.id)).toEqual([
      'solar-sales',
      'solar-prop',
      'eqip',
      'farm-use',
      'reap',
    ]);
    expect(tn.items.find((i) => i.id === 'eqip')?.amount).toBe(2000);
    expect(tn.items.find((i) => i.id === 'farm-use')?.detail).toBe(
      "Tennessee's greenbelt program needs at least 15 acres of farmland. Your plan has 5 acres, so this would need more land. Farmland is then taxed on what it earns as a farm, usually far below its market price. The land's tax at market value is roughly $200 a year. Ask the county assessor.",
    );
    expect(tn.items.find((i) => i.id === 'farm-use')?.amount).toBeNull();
  });

  it('no state and no power: nothing', () => {
    expect(incentives([{ item: item('ibc', 'Water', 300) }], inputs(), null)).toEqual({
      state: '',
      items: [],
      once: 0,
      yearly: 0,
      gone: [],
    });
  });

  it.each([
    [100, 1000, 'a few days sooner'],
    [500, 1000, 'about 2 weeks sooner'],
    [240, 1000, 'a few days sooner'],
    [250, 1000, 'about 1 week sooner'],
    [1000, 1000, 'about 1 month sooner'],
    [3600, 1000, 'about 4 months sooner'],
    [0, 1000, null],
    [100, 0, null],
  ])('soonerText(%i, %i)', (amount, monthly, want) => {
    expect(soonerText(amount, monthly)).toBe(want);
  });
});
