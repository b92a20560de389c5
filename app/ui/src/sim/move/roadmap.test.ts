import { describe, expect, it } from 'vitest';
import type { InteriorProduct } from '../interior/types';
import { landedCost, landedTotal, taxContext } from '../landed';
import type { CatalogItem, Category } from '../types';
import {
  contractorLabor,
  diyHours,
  proReason,
  roadmapSteps,
  stepOfItem,
  stepOfNeed,
  tradeRate,
  type PlacedForRoad,
} from './roadmap';
import type { MoveInputs, RoadmapStep } from './types';
import { testInputs } from './testing';

const inputs = (over: Partial<MoveInputs> = {}): MoveInputs =>
  testInputs({ place: { id: '47001', name: 'Anderson', state: 'TN' }, ...over });

const item = (
  id: string,
  category: Category,
  price: number,
  over: Partial<CatalogItem> = {},
): CatalogItem => ({
  id,
  name: `Item ${id}`,
  category,
  price,
  builder: id,
  specs: {},
  inputs: [],
  outputs: [],
  source: 'homestead',
  ...over,
});

const product = (id: string, need: InteriorProduct['need'], price: number): InteriorProduct => ({
  id,
  need,
  brand: 'Acme',
  model: id.toUpperCase(),
  price,
  priceSource: `Acme store, ${id}`,
  url: `https://acme.example/${id}`,
  w: 1,
  d: 1,
  h: 1,
  supply: 'none',
  whDay: 0,
  whDayBasis: '',
});
const PRODUCTS = new Map([
  ['bat', product('bat', 'battery', 500)],
  ['pv', product('pv', 'solar', 100)],
  ['loo', product('loo', 'toilet', 900)],
]);
const lookup = (id: string) => PRODUCTS.get(id);

const county = { state: 'TN', land_cost_per_acre: 3000, lat: 36 };
const byId = (steps: RoadmapStep[]) => new Map(steps.map((s) => [s.id, s]));
const plain = { delivered: false, layout: { acres: 1 }, product: lookup };

describe('contractor labour', () => {
  it('100 h of power work is 60 h of an electrician at $76', () => {
    expect(contractorLabor(100, 'power')).toEqual({
      trade: 'electrician',
      proHours: 60,
      rate: 76,
      cost: 4560,
    });
  });

  it.each([
    ['water', 'plumber', 77],
    ['toilet', 'plumber', 77],
    ['home', 'carpenter', 73],
    ['kitchen', 'carpenter', 73],
    ['sleep', 'carpenter', 73],
    ['garden', 'construction crew', 56],
    ['other', 'construction crew', 56],
    ['land', 'construction crew', 56],
  ])('%s → %s at $%i', (step, trade, rate) => {
    expect(contractorLabor(10, step)).toMatchObject({ trade, rate, proHours: 6, cost: 6 * rate });
  });

  it('the roofer rate', () => {
    expect(tradeRate('roofer')).toBe(67);
  });

  it.each([
    [
      'power',
      { grid: 'hybrid', home: undefined },
      "Connecting to the grid needs a licensed electrician and the utility's approval in most places.",
    ],
    ['power', { grid: 'off', home: undefined }, null],
    ['home', { grid: 'off', home: 'modular' }, 'The dealer delivers and sets a modular home.'],
    ['home', { grid: 'off', home: 'cabin' }, null],
  ] as const)('proReason(%s, %o)', (step, over, want) => {
    expect(proReason(step, over)).toBe(want);
  });
});

describe('steps of things', () => {
  it.each([
    [{ id: 'income:eggs', category: 'Food' }, 'income'],
    [{ id: 'x', category: 'Shelter' }, 'home'],
    [{ id: 'x', category: 'Waste' }, 'toilet'],
    [{ id: 'x', category: 'Water' }, 'water'],
    [{ id: 'x', category: 'Power' }, 'power'],
    [{ id: 'x', category: 'Heat & Cooking' }, 'kitchen'],
    [{ id: 'x', category: 'Food' }, 'garden'],
    [{ id: 'x', category: 'Landscape' }, 'other'],
  ] as const)('%o → %s', (it_, step) => {
    expect(stepOfItem(it_)).toBe(step);
  });

  it.each([
    ['toilet', 'toilet'],
    ['hotwater', 'water'],
    ['light', 'power'],
    ['cold', 'kitchen'],
    ['sleep', 'sleep'],
    ['cool', 'other'],
  ])('need %s → %s', (need, step) => {
    expect(stepOfNeed(need)).toBe(step);
  });

  it.each([
    ['own hours first', { id: 'cabin', builder: 'cabin', diyHours: 7 }, 1, 7],
    ['by id before builder', { id: 'tinyhouse', builder: 'tinyhouse' }, 1, 4],
    ['by builder', { id: 'x', builder: 'ibc' }, 3, 6],
    ['unknown', { id: 'x', builder: 'y' }, 2, 0],
    ['count at least 1', { id: 'x', builder: 'cistern' }, 0, 8],
  ])('diyHours: %s', (_why, it_, n, want) => {
    expect(diyHours(it_, n)).toBe(want);
  });
});

describe('roadmapSteps', () => {
  const shell = item('tinyshell', 'Shelter', 19500, { builder: 'tinyhouse' });
  const tote = item('ibc', 'Water', 150);
  const panel = item('panel', 'Power', 300);

  it('orders the steps, drops empty ones, sums the lines and rounds the hours', () => {
    const placed: PlacedForRoad[] = [
      { item: panel },
      { item: tote },
      { item: tote },
      { item: shell },
      { item: item('man', 'Landscape', 0, { owned: true }) },
      { item: item('compostbays', 'Waste', 0) },
    ];
    const steps = roadmapSteps(placed, inputs(), county, plain);
    expect(steps.map((s) => s.id)).toEqual(['land', 'home', 'water', 'power']);
    const s = byId(steps);
    expect(s.get('water')).toMatchObject({
      cost: 300,
      hours: 4,
      deps: ['home'],
      critical: true,
      month: null,
    });
    expect(s.get('water')?.lines.map((l) => l.name)).toEqual(['Item ibc', 'Item ibc']);
    expect(s.get('home')).toMatchObject({
      cost: 19500,
      hours: 250,
      pro: false,
      proWhy: null,
      labor: 0,
    });
    expect(s.get('home')?.proCost).toBe(contractorLabor(250, 'home').cost);
    expect(s.get('land')?.lines).toEqual([
      expect.objectContaining({ name: 'Land, 1 acre', price: 3000 }),
    ]);
    expect(s.get('water')?.video).toBe(
      'https://www.youtube.com/results?search_query=' +
        encodeURIComponent('IBC tote rainwater system with first flush, complete build'),
    );
  });

  it('a hybrid grid adds the 5,000 grid line and makes power non-critical and hired', () => {
    const steps = byId(
      roadmapSteps([{ item: shell }, { item: panel }], inputs({ grid: 'hybrid' }), county, plain),
    );
    expect(steps.get('grid')).toMatchObject({ cost: 5000, critical: true, deps: ['land'] });
    expect(steps.get('grid')?.lines[0]).toMatchObject({
      name: 'Grid hookup: service drop, meter base and panel (estimate)',
      note: 'About $2,500–12,500 to run power to a home, more where the nearest pole is far (HomeServe cost guide); ask the utility for a quote.',
    });
    const power = steps.get('power');
    expect(power).toMatchObject({ critical: false, pro: true });
    expect(power?.proWhy).toContain('licensed electrician');
    const labour = contractorLabor(2, 'power');
    expect(power?.labor).toBe(labour.cost);
    expect(power?.lines[1]).toEqual({
      name: `Contractor labor: electrician, about ${labour.proHours} h at $76 an hour`,
      price: labour.cost,
      note: 'BLS median wage × 2.5 for taxes, insurance, overhead and profit (estimate)',
    });
    expect(power?.cost).toBe(300 + labour.cost);
    const noLand = byId(
      roadmapSteps([{ item: panel }], inputs({ grid: 'hybrid' }), county, {
        ...plain,
        land: false,
      }),
    );
    expect([...noLand.keys()]).toEqual(['power']);
  });

  it('the modular home is hired out without asking; a "no" in the answers wins', () => {
    const modular = item('modular', 'Shelter', 72000, { builder: 'modular' });
    const fit = { items: [], fixtures: ['loo'] };
    const hired = byId(
      roadmapSteps([{ item: modular, interior: fit }], inputs({ home: 'modular' }), county, plain),
    );
    // The dealer sets the home in no DIY hours; the toilet's plumbing is its own step.
    expect(hired.get('home')).toMatchObject({
      pro: false,
      proWhy: 'The dealer delivers and sets a modular home.',
    });
    const kit = item('modular', 'Shelter', 72000, { builder: 'modular', diyHours: 20 });
    const home = byId(
      roadmapSteps([{ item: kit }], inputs({ home: 'modular' }), county, plain),
    ).get('home');
    expect(home).toMatchObject({ pro: true, labor: contractorLabor(20, 'home').cost });
    const own = byId(
      roadmapSteps(
        [{ item: kit }],
        inputs({ home: 'modular', pro: { home: false } }),
        county,
        plain,
      ),
    ).get('home');
    expect(own).toMatchObject({ pro: false, labor: 0, proCost: contractorLabor(20, 'home').cost });
  });

  it('a larger kit finished by a contractor takes its finished price and bills no kit hours', () => {
    const kit = item('den-barnhouse-33', 'Shelter', 275429, {
      builder: 'barnhouse',
      group: 'Larger homes',
      priceHigh: 605944,
    });
    const fin = byId(
      roadmapSteps(
        [{ item: kit }],
        inputs({ home: 'barnhouse', pro: { home: true } }),
        county,
        plain,
      ),
    ).get('home');
    expect(fin?.lines[0]).toMatchObject({
      price: 605944,
      note: 'Finished by a contractor, at the finished price in its note; the kit alone is $275,429.',
    });
    expect(fin).toMatchObject({ pro: true, hours: 1500, labor: 0 });
    const direct = { ...kit, direct: 500000 };
    expect(
      byId(roadmapSteps([{ item: direct }], inputs({ pro: { home: true } }), county, plain)).get(
        'home',
      )?.lines[0].price,
    ).toBe(500000);
    const diy = byId(
      roadmapSteps([{ item: kit }], inputs({ home: 'barnhouse' }), county, plain),
    ).get('home');
    expect(diy?.lines[0]).toMatchObject({ price: 275429 });
    expect(diy?.lines[0].note).toBeUndefined();
    expect(diy?.proCost).toBe(contractorLabor(1500, 'home').cost);
  });

  it('fit-out parts become counted lines in the step of their need, with their hours', () => {
    const fit = {
      items: [
        { pid: 'bat', x: 0, y: 0, rot: 0 },
        { pid: 'bat', x: 1, y: 0, rot: 0 },
        { pid: 'gone', x: 0, y: 0, rot: 0 },
      ],
      fixtures: ['loo'],
      solar: { pid: 'pv', count: 4 },
    };
    const steps = byId(roadmapSteps([{ item: shell, interior: fit }], inputs(), county, plain));
    expect(steps.get('power')?.lines).toEqual([
      {
        name: '2 × Acme BAT',
        price: 1000,
        url: 'https://acme.example/bat',
        note: 'Acme store, bat',
      },
      { name: '4 × Acme PV', price: 400, url: 'https://acme.example/pv', note: 'Acme store, pv' },
    ]);
    expect(steps.get('power')?.hours).toBe(2 * 2 + 4 * 2);
    expect(steps.get('toilet')?.lines).toEqual([
      { name: 'Acme LOO', price: 900, url: 'https://acme.example/loo', note: 'Acme store, loo' },
    ]);
    expect(steps.get('toilet')?.hours).toBe(4);
  });

  it('delivered prices carry their landed breakdown; the labour is a service', () => {
    const steps = byId(
      roadmapSteps([{ item: panel }, { item: tote }], inputs({ grid: 'hybrid' }), county, {
        layout: { acres: 1 },
      }),
    );
    const ctx = taxContext({ place: { state: 'TN' } }, county);
    const want = landedCost(ctx, { id: 'panel', builder: 'panel', price: 300 });
    const power = steps.get('power');
    expect(power?.lines[0]).toMatchObject({ price: landedTotal(want), parts: want });
    expect(power?.lines[1].parts).toEqual({
      sticker: power?.labor,
      ship: 0,
      tax: 0,
      fee: 0,
      kind: 'service',
      flags: [],
    });
    expect(steps.get('water')?.lines[0].price).toBeGreaterThan(150);
  });
});
