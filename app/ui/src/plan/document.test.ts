// @vitest-environment jsdom
// The plan document against a fake shell: counties looked up (failures left out), progress,
// shopping order, next steps, money and honesty keys.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeShell, handlerInvoke, type Handler } from '../../tests/fake-shell';
import type { CountyProfile } from '../lib/types';

type DocModule = typeof import('./document');
type Model = typeof import('./model');

const calls: Array<[string, Record<string, unknown>]> = [];

async function load(handlers: Record<string, Handler>): Promise<{ doc: DocModule; model: Model }> {
  vi.resetModules();
  calls.length = 0;
  window.__TARNWICK__ = fakeShell(handlerInvoke(handlers, calls));
  return { doc: await import('./document'), model: await import('./model') };
}

const put = (key: string, value: unknown) => localStorage.setItem(key, JSON.stringify(value));
const clock = () => new Date(2026, 11, 15);

function county(fips: string, over: Record<string, unknown> = {}): CountyProfile {
  return {
    fips,
    state: 'MO',
    name: 'Adair',
    full_name: 'Adair County',
    zoning: [],
    cities: [],
    pfas: [],
    disasters: [],
    elections: [],
    rank: 61,
    score_overall: 4.8123,
    land_cost_per_acre: 3230,
    rainfall_in: 40.6789,
    temp_min_f: 14.66,
    solar_kwh_m2_day: Number.NaN,
    settlement: 'rural',
    ...over,
  };
}

const handlers = (over: Record<string, Handler> = {}): Record<string, Handler> => ({
  get_county: (a) => {
    if (a.fips === '99999') throw new Error('no such county');
    return county(String(a.fips), a.fips === '29003' ? { full_name: 'Andrew County' } : {});
  },
  list_states: () => [{ abbr: 'MO', fips: '29', name: 'Missouri' }],
  library_status: () => ({ active_year: 2025, free: true, packs: [], server: '' }),
  pack_notes: () => ({
    modelled: ['land_cost_per_acre', 'rent_median', 'population'],
    derived: [],
    columns: {},
    sources: [],
  }),
  list_systems: () => [],
  ...over,
});

beforeEach(() => localStorage.clear());
afterEach(() => {
  delete window.__TARNWICK__;
  vi.restoreAllMocks();
});

describe('planDocument', () => {
  it('writes the defaults of an untouched plan', async () => {
    const { doc, model } = await load(handlers());
    const d = await doc.planDocument(model.loadPlan(), { now: clock, pioneers: [] });
    expect(d.title).toBe('My Solvane Plan');
    expect(d.name).toBe('');
    expect(d.date).toBe('December 15, 2026');
    expect(d.pack_year).toBe(2025);
    // Only the figures the PDF can tag, and only those the pack marks.
    expect(d.modelled).toEqual(['land_cost_per_acre', 'rent_median']);
    expect(d.progress).toEqual({
      why: { done: 0, total: 2 },
      where: { done: 0, total: 2 },
      what: { done: 0, total: 1 },
      who: { done: 0, total: 3 },
      how: { done: 0, total: 3 },
    });
    expect(d.where.counties).toEqual([]);
    expect(d.what).toMatchObject({
      dwelling: null,
      designed: false,
      items: [],
      cost_low: null,
      energy: null,
      checks: [],
    });
    expect(d.how).toMatchObject({
      tier: null,
      gear_source: 'none',
      road_burn: 957,
      renter: 3800,
      wage: 20,
      payoff: null,
      payoff_months: 21,
      target: null,
    });
    expect(d.checklist).toHaveLength(18);
    expect(d.checklist[0]).toEqual({
      section: 'WHY',
      text: "Pick what you're moving toward",
      done: false,
    });
    expect(d.next_steps).toHaveLength(10);
  });

  it('counts every required item done and names the land launch items next', async () => {
    const { doc, model } = await load(handlers());
    put('tarnwick.sim.autosave', {
      items: [{ id: 'cabin' }, { id: 'belltent' }, { id: 'shed' }, { id: 'man' }],
      acres: 1,
      people: 2,
    });
    const plan = model.loadPlan();
    Object.assign(plan, { title: '  Hill plan ', name: ' Robin ' });
    plan.why.motives = ['Spend less'];
    plan.why.statement = 'Quiet mornings and our own bread.';
    plan.where.mustHaves = ['rain', 'nope'];
    plan.where.shortlist = ['99999', '29001', '29003'];
    plan.what.dwelling = 'cabin';
    plan.who.household = 'couple';
    plan.who.skills = ['Teaching'];
    plan.who.community = 'family';
    plan.how.tier = 'standard';
    plan.how.savings = 500;
    plan.how.target = '2027-09';
    plan.how.launch = { d1: true };
    const d = await doc.planDocument(plan, { now: clock, pioneers: [] });
    expect([d.title, d.name]).toEqual(['Hill plan', 'Robin']);
    expect(d.progress).toEqual({
      why: { done: 2, total: 2 },
      where: { done: 2, total: 2 },
      what: { done: 1, total: 1 },
      who: { done: 3, total: 3 },
      how: { done: 3, total: 3 },
    });
    // The failed lookup is left out; the first found county is the primary.
    expect(d.where.counties.map((c) => [c.fips, c.primary, c.name, c.state_name])).toEqual([
      ['29001', true, 'Adair County', 'Missouri'],
      ['29003', false, 'Andrew County', 'Missouri'],
    ]);
    expect(d.where.counties[0]).toMatchObject({
      score: 4.8,
      rainfall_in: 40.7,
      temp_min_f: 14.7,
      solar_kwh_m2_day: null,
      rank: 61,
    });
    expect(d.where.counties[0].zoning).toHaveLength(6);
    expect(d.where.must_haves).toEqual([
      { id: 'rain', label: '30+ in of rain' },
      { id: 'nope', label: 'nope' },
    ]);
    expect(d.how.target).toBe('September 2027');
    expect(d.who).toMatchObject({
      household: 'Two of us',
      community: { label: 'Near family or friends', sub: 'Land close to people you already love' },
    });
    // A land plan: its launch list, with the ticked first day left out of the next steps.
    expect(d.next_steps.filter((s) => s.startsWith('Launch day'))).toEqual([
      'Launch day 7: Walk the land: access road, a spot for the home, sun, and where water drains.',
      'Launch day 14: Get quotes for the land loan and the home or kit, and compare them with your plan.',
      'Launch day 21: Order the home or kit and the must-haves: water tanks, toilet, stove and power.',
    ]);
    expect(d.next_steps[0]).toBe(
      'Confirm the rules with the county. Call or email the planning office about tiny homes, composting toilets and camping while you build.',
    );
    expect(d.how.launch).toHaveLength(8);
    expect((d.how.launch as { done: boolean }[])[0].done).toBe(true);
    expect(d.how.payoff).toBeNull();
    expect(d.what.designed).toBe(true);
    expect(d.what.people).toBe(2);
    // The land price of the primary county, for the one-acre design lot.
    expect(d.how.land).toBe(3230);
  });

  it('sends the road payoff for a priced tier and the first launch items of an untouched road plan', async () => {
    const { doc, model } = await load(handlers());
    const plan = model.loadPlan();
    plan.what.dwelling = 'van';
    plan.how.tier = 'comfort';
    const d = await doc.planDocument(plan, { now: clock, pioneers: [] });
    expect(d.how.payoff).toBe(Math.round(13600 / 21));
    expect(d.next_steps.some((s) => s.startsWith('Launch day'))).toBe(false);
    plan.why.motives = ['Spend less'];
    plan.why.statement = 'A long enough statement.';
    plan.where.mustHaves = ['warm'];
    Object.assign(plan.who, { household: 'solo', skills: ['Foraging'], community: 'nomad' });
    Object.assign(plan.how, { savings: 100, target: '2027-06' });
    // Eight items left, then the road launch list, cut at ten.
    const fewer = await doc.planDocument(plan, { now: clock, pioneers: [] });
    expect(fewer.next_steps).toHaveLength(10);
    expect(fewer.next_steps.slice(-2)).toEqual([
      "Launch day 1: Decide how you'll pay for the rig (savings, a loan or a 0% intro card: read the terms first); place the camper deposit or order Wombat plans.",
      'Launch day 7: Join Harvest Hosts; download iOverlander, FreeRoam and Campendium.',
    ]);
  });

  it('keeps going without the pack year, the notes or the state names', async () => {
    const fail = () => {
      throw new Error('no data pack is open');
    };
    const { doc, model } = await load(
      handlers({ library_status: fail, pack_notes: fail, list_states: fail }),
    );
    const plan = model.loadPlan();
    plan.where.shortlist = ['29001'];
    const d = await doc.planDocument(plan, { now: clock, pioneers: [] });
    expect(d.pack_year).toBeNull();
    expect(d.modelled).toEqual([]);
    expect(d.where.counties[0].state_name).toBe('MO');
  });

  it('describes chosen pioneers with their first two works', async () => {
    const { doc, model } = await load(handlers());
    const plan = model.loadPlan();
    plan.why.thinkers = ['gone', 'hw'];
    const pioneer = {
      id: 'hw',
      name: 'Helen & Scott Wren',
      dates: '1904–1995',
      role: 'Homesteaders',
      themes: [],
      summary: '',
      idea: 'Half the day for bread, half for living.',
      works: [
        { title: 'Living Simply', year: '1954' },
        { title: 'Second Book', year: '1979' },
        { title: 'Third', year: '1990' },
      ],
      links: [],
      photo: null,
    };
    const d = await doc.planDocument(plan, { now: clock, pioneers: [pioneer] });
    expect(d.why.thinkers).toEqual([
      {
        name: 'Helen & Scott Wren',
        dates: '1904–1995',
        role: 'Homesteaders',
        idea: 'Half the day for bread, half for living.',
        works: ['Living Simply (1954)', 'Second Book (1979)'],
      },
    ]);
  });
});

describe('shopping list and target', () => {
  it('orders lines by category, unknown first, then by cost, leaving out owned and free ones', async () => {
    const { doc } = await load(handlers());
    const line = (id: string, category: string, price: number, qty = 1, owned = false) => ({
      id,
      name: id,
      category,
      qty,
      price,
      priceHigh: price * 2,
      vendor: null,
      owned,
    });
    const items = doc.shoppingItems([
      line('tank', 'Water', 300, 2),
      line('panel', 'Power', 500),
      line('hut', 'Shelter', 4000),
      line('gnome', 'Garden art', 20),
      line('free', 'Power', 0),
      line('mine', 'Shelter', 9000, 1, true),
      line('array', 'Power', 200, 4),
    ]);
    expect(items.map((i) => i.name)).toEqual(['gnome', 'hut', 'array', 'panel', 'tank']);
    expect(items[2]).toMatchObject({ qty: 4, price: 800, price_high: 1600 });
  });

  it.each([
    ['2027-03', 'March 2027'],
    ['2027-13', null],
    ['', null],
    ['soon', null],
  ])('target %j reads %j', async (target, text) => {
    const { doc } = await load(handlers());
    expect(doc.targetText(target)).toBe(text);
  });
});

describe('exportPlanPdf', () => {
  it('sends the document as JSON text with the path to export_plan', async () => {
    const { doc, model } = await load(
      handlers({ export_plan: (a) => ({ pages: 7, path: a.path }) }),
    );
    const plan = model.loadPlan();
    plan.title = 'Sent';
    const result = await doc.exportPlanPdf(plan, '/home/me/Documents/Guides/plan.pdf', {
      now: clock,
      pioneers: [],
    });
    expect(result).toEqual({ pages: 7, path: '/home/me/Documents/Guides/plan.pdf' });
    const [, args] = calls.find(([c]) => c === 'export_plan')!;
    expect(args.path).toBe('/home/me/Documents/Guides/plan.pdf');
    expect(JSON.parse(String(args.planJson))).toMatchObject({
      title: 'Sent',
      date: 'December 15, 2026',
      pack_year: 2025,
    });
  });

  it('answers the native error text', async () => {
    const { doc, model } = await load(
      handlers({
        export_plan: () => {
          throw new Error('A file can only be saved to an absolute path');
        },
      }),
    );
    await expect(
      doc.exportPlanPdf(model.loadPlan(), 'plan.pdf', { now: clock, pioneers: [] }),
    ).rejects.toThrow('A file can only be saved to an absolute path');
  });
});
