// @vitest-environment jsdom
// The plan model against local storage and a fake shell: loading and saving the two records,
// county lookups, the road/land split, zoning rows, the designer summary, checklist, finance,
// timeline and resources.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeShell, handlerInvoke, type Handler } from '../../tests/fake-shell';
import type { CountyProfile, ZoningRule } from '../lib/types';
import type { SolvaneMathResult } from '../sim/solvane';
import type { Pioneer } from '../views/pioneers';

type Model = typeof import('./model');

const calls: Array<[string, Record<string, unknown>]> = [];

async function load(handlers: Record<string, Handler> = {}): Promise<Model> {
  vi.resetModules();
  calls.length = 0;
  window.__TARNWICK__ = fakeShell(handlerInvoke(handlers, calls));
  return await import('./model');
}

const settle = () => new Promise((r) => setTimeout(r, 0));
const put = (key: string, value: unknown) => localStorage.setItem(key, JSON.stringify(value));
const read = (key: string): unknown => JSON.parse(localStorage.getItem(key) ?? 'null');

function county(over: Partial<CountyProfile> = {}): CountyProfile {
  return {
    fips: '47001',
    state: 'TN',
    name: 'Anderson',
    full_name: 'Anderson County',
    zoning: [],
    cities: [],
    pfas: [],
    disasters: [],
    elections: [],
    rank: 3,
    land_cost_per_acre: 4000,
    rainfall_in: 52,
    temp_min_f: 28,
    temp_max_f: 88,
    ...over,
  };
}

function rule(topic: string, status: string | null, jurisdiction = 'county:47001'): ZoningRule {
  return {
    jurisdiction,
    topic,
    status,
    value_num: null,
    summary: null,
    quote: null,
    citation: null,
    source_url: null,
    confidence: null,
    verified_by: null,
    verified_at: null,
  };
}

function math(over: Partial<SolvaneMathResult> = {}): SolvaneMathResult {
  return {
    costLow: 5000,
    costHigh: 7000,
    energy: {
      panelW: 400,
      psh: 4.5,
      pshAssumed: false,
      genWh: 1350,
      loadWh: 900,
      storageWh: 2400,
      autonomyDays: 2.7,
      status: 'pass',
    },
    water: {
      galPerPersonDay: 4,
      storageGal: 275,
      roofM2: 20,
      rainfall: 40,
      rainAssumed: false,
      catchGalYr: 8000,
      needGalYr: 2920,
      storageDays: 68.8,
      source: false,
      status: 'pass',
    },
    heat: { tmin: 20, tAssumed: false, needBtu: 9000, haveBtu: 20000, status: 'pass' },
    checks: [{ key: 'shelter', label: 'Shelter', status: 'pass', detail: 'Sleeps 2' }],
    ...over,
  };
}

beforeEach(() => {
  localStorage.clear();
});
afterEach(() => {
  delete window.__TARNWICK__;
  vi.restoreAllMocks();
});

describe('loading and saving the plan', () => {
  it('fills defaults, merges sections field by field and keeps unknown keys', async () => {
    const m = await load();
    put('tarnwick.plan', {
      title: 'Hill plan',
      why: { statement: 'Quiet' },
      where: { shortlist: ['01001', '01003', '01005', '01007', '01009'] },
      custom: { a: 1 },
    });
    const plan = m.loadPlan();
    expect(plan.title).toBe('Hill plan');
    expect(plan.why).toEqual({ motives: [], statement: 'Quiet', thinkers: [], metThinkers: false });
    expect(plan.where.shortlist).toEqual(['01001', '01003', '01005']);
    expect(plan.how).toEqual({
      tier: '',
      target: '',
      savings: 0,
      monthly: 0,
      wage: 20,
      launch: {},
    });
    expect(plan.who.adults).toBe(1);
    expect(plan.exportedAt).toBeNull();
    expect(plan.custom).toEqual({ a: 1 });
    m.savePlan(plan);
    expect((read('tarnwick.plan') as { custom: unknown }).custom).toEqual({ a: 1 });
  });

  it.each([
    ['not JSON', '{oops'],
    ['a list', '[1,2]'],
    ['a string', '"plan"'],
  ])('reads a stored plan that is %s as the defaults', async (_why, text) => {
    const m = await load();
    localStorage.setItem('tarnwick.plan', text);
    localStorage.setItem('tarnwick.journey', text);
    const plan = m.loadPlan();
    expect(plan.title).toBe('');
    expect(plan.how.wage).toBe(20);
    expect(plan.where.shortlist).toEqual([]);
  });

  it('lets the journey override motives, statement, dwelling, tier, household, wage and launch ticks', async () => {
    const m = await load();
    put('tarnwick.plan', {
      why: { motives: ['Spend less'], statement: 'old' },
      what: { dwelling: 'van' },
      how: { tier: 'bare', wage: 30, launch: { d1: true } },
      who: { household: 'solo' },
    });
    put('tarnwick.journey', {
      why: ['Work less'],
      whyNote: 'new',
      dwelling: 'cabin',
      tier: 'stage5',
      who: 'couple',
      wage: 25,
      checklist: {},
    });
    const plan = m.loadPlan();
    expect(plan.why.motives).toEqual(['Work less']);
    expect(plan.why.statement).toBe('new');
    expect(plan.what.dwelling).toBe('cabin');
    expect(plan.how.tier).toBe('stage5');
    expect(plan.who.household).toBe('couple');
    expect(plan.how.wage).toBe(25);
    // An empty checklist in the journey still replaces the plan's ticks.
    expect(plan.how.launch).toEqual({});
  });

  it('ignores journey fields of the wrong kind', async () => {
    const m = await load();
    put('tarnwick.plan', {
      why: { motives: ['Spend less'], statement: 'kept' },
      what: { dwelling: 'van' },
      how: { wage: 30, launch: { d1: true } },
    });
    put('tarnwick.journey', {
      why: 'Work less',
      whyNote: 7,
      dwelling: null,
      wage: '25',
      checklist: null,
    });
    const plan = m.loadPlan();
    expect([
      plan.why.motives,
      plan.why.statement,
      plan.what.dwelling,
      plan.how.wage,
      plan.how.launch,
    ]).toEqual([['Spend less'], 'kept', 'van', 30, { d1: true }]);
  });

  it('mirrors the answers into the journey, keeps its other fields and sets step only once', async () => {
    const m = await load();
    put('tarnwick.journey', { step: 'how', extra: 'x' });
    const plan = m.loadPlan();
    plan.why.motives = ['Self-reliance'];
    plan.why.statement = 'Because';
    plan.what.dwelling = 'yurt';
    plan.how.tier = 'comfort';
    plan.who.household = 'family';
    plan.how.wage = 31;
    plan.how.launch = { d7: true };
    m.savePlan(plan);
    expect(read('tarnwick.journey')).toEqual({
      step: 'how',
      extra: 'x',
      why: ['Self-reliance'],
      whyNote: 'Because',
      dwelling: 'yurt',
      tier: 'comfort',
      who: 'family',
      wage: 31,
      checklist: { d7: true },
    });
    localStorage.removeItem('tarnwick.journey');
    m.savePlan(plan);
    expect((read('tarnwick.journey') as { step: string }).step).toBe('why');
  });

  it("writes the first county's state once the lookup answers, keeping edits made meanwhile", async () => {
    let answer: (c: CountyProfile) => void = () => undefined;
    const m = await load({ get_county: () => new Promise<CountyProfile>((r) => (answer = r)) });
    const plan = m.loadPlan();
    plan.where.shortlist = ['06037'];
    m.savePlan(plan);
    const journey = read('tarnwick.journey') as Record<string, unknown>;
    put('tarnwick.journey', { ...journey, tier: 'bare' });
    answer(county({ fips: '06037', state: 'CA' }));
    await settle();
    expect(read('tarnwick.journey')).toMatchObject({ state: 'CA', tier: 'bare' });
  });

  it('leaves the state alone after a failed lookup or with an empty shortlist', async () => {
    const m = await load({
      get_county: () => {
        throw new Error('no data pack is open');
      },
    });
    put('tarnwick.journey', { state: 'OR' });
    const plan = m.loadPlan();
    plan.where.shortlist = ['06037'];
    await m.syncJourneyState(plan);
    expect((read('tarnwick.journey') as { state: string }).state).toBe('OR');
    plan.where.shortlist = [];
    await m.syncJourneyState(plan);
    expect((read('tarnwick.journey') as { state: string }).state).toBe('OR');
  });

  it('tells the storage listeners of every write, so plan sync hears it', async () => {
    const m = await load();
    const { onStorage } = await import('../lib/storage');
    const heard: string[] = [];
    onStorage((key) => heard.push(key));
    m.savePlan(m.loadPlan());
    expect(heard).toEqual(['tarnwick.plan', 'tarnwick.journey']);
  });
});

describe('county lookups', () => {
  it('asks once per code, asks again after a failure and after a pack switch', async () => {
    let fail = true;
    const m = await load({
      get_county: (a) => {
        if (fail) throw new Error('busy');
        return county({ fips: String(a.fips) });
      },
      open_pack: () => ({ counts: { cities: 0, counties: 0, states: 0 }, year: 2026 }),
    });
    const asks = () => calls.filter(([c]) => c === 'get_county').length;
    await expect(m.lookupCounty('47001')).rejects.toThrow('busy');
    fail = false;
    expect((await m.lookupCounty('47001')).fips).toBe('47001');
    await m.lookupCounty('47001');
    expect(asks()).toBe(2);
    const { openPack } = await import('../lib/bridge');
    await openPack(2026);
    await m.lookupCounty('47001');
    expect(asks()).toBe(3);
  });
});

describe('small answers', () => {
  it.each([
    ['no dwelling, no tier', '', '', true],
    ['no dwelling, land tier', '', 'stage5', false],
    ['no dwelling, standard tier', '', 'standard', true],
    ['van on the land tier', 'van', 'stage5', true],
    ['camper', 'rv', '', true],
    ['bell tent', 'tent', 'comfort', true],
    ['cabin', 'cabin', '', false],
    ['yurt on bare bones', 'yurt', 'bare', false],
  ])('%s is a road plan: %s', async (_name, dwelling, tier, road) => {
    const m = await load();
    const plan = m.loadPlan();
    plan.what.dwelling = dwelling;
    plan.how.tier = tier;
    expect(m.isRoadPlan(plan)).toBe(road);
    expect(m.launchList(plan)[0].text.startsWith(road ? 'Decide how' : 'Call the county')).toBe(
      true,
    );
  });

  it('names dwellings and tiers, and offers compare-list counties not yet shortlisted', async () => {
    const m = await load();
    expect([m.planDwellingLabel('rv'), m.planDwellingLabel('castle')]).toEqual([
      'Camper / teardrop',
      '',
    ]);
    expect(m.tierById('stage5')?.price).toBeNull();
    expect(m.tierById('gold')).toBeNull();
    put('tarnwick.compare', ['01001', '47001', '06037', 5]);
    const plan = m.loadPlan();
    plan.where.shortlist = ['47001'];
    expect(m.compareCandidates(plan)).toEqual(['01001', '06037']);
  });
});

describe('planZoning', () => {
  it('picks county then state rules, falls back to the county columns and says where each rule comes from', async () => {
    const m = await load();
    const rows = m.planZoning(
      county({
        zoning: [
          rule('thow', 'unknown'),
          rule('composting_toilet', 'sometimes', 'state:TN'),
          rule('offgrid_power', 'allowed', 'state:TN'),
          rule('offgrid_power', 'prohibited'),
          rule('owner_builder', 'unknown', 'state:TN'),
          rule('camping_own_land', 'no_regulation', 'county:47001'),
        ],
        thow_status: 'allowed',
      }),
    );
    expect(rows.map((r) => [r.topic, r.status, r.level])).toEqual([
      // An unverified rule gives way to the county's own column, which counts as a county answer.
      ['thow', 'allowed', 'county'],
      ['composting_toilet', 'conditional', 'state'],
      ['offgrid_power', 'prohibited', 'county'],
      ['camping_own_land', 'no_regulation', 'county'],
      // No column for this topic: the unverified status stays, with no level.
      ['owner_builder', 'unknown', null],
      ['rainwater', 'unknown', null],
    ]);
    expect(rows[0].label).toBe('Live full-time in a tiny home on wheels');
    expect(rows.map((r) => r.statusLabel)).toEqual([
      'Allowed',
      'Conditional',
      'Not allowed',
      'No regulation',
      'Not yet verified',
      'Not yet verified',
    ]);
  });

  it('reads an unverified column as unknown with no level, and a county without rules as six unknowns', async () => {
    const m = await load();
    const rows = m.planZoning(county({ thow_status: 'unknown', composting_status: null }));
    expect(rows).toHaveLength(6);
    expect(rows[0]).toMatchObject({ status: 'unknown', level: null });
    expect(rows.every((r) => r.status === 'unknown' && r.level === null)).toBe(true);
  });
});

describe('designSummary', () => {
  it('answers an empty design when nothing is autosaved or the autosave is unreadable', async () => {
    const m = await load();
    const empty = {
      exists: false,
      available: true,
      acres: 1,
      people: 1,
      preset: null,
      lines: [],
      extras: [],
      itemCount: 0,
      math: null,
    };
    const first = await m.designSummary(null, null);
    expect({ ...first, tierGear: undefined }).toEqual({ ...empty, tierGear: undefined });
    // The land-and-cabin level is priced from its Simulator lot: its things, the land left out.
    expect(Object.keys(first.tierGear)).toEqual(['stage5']);
    expect(first.tierGear.stage5.low).toBeGreaterThan(7000);
    expect(first.tierGear.stage5.high).toBeGreaterThan(first.tierGear.stage5.low);
    localStorage.setItem('tarnwick.sim.autosave', '{nope');
    expect(await m.designSummary(null, null)).toEqual(first);
  });

  it("uses the designer's summary when its item count matches the autosave", async () => {
    const m = await load();
    put('tarnwick.sim.autosave', {
      v: 1,
      acres: 5,
      people: 2,
      items: [{ id: 'cabin' }, { id: 'belltent' }],
      extras: [],
    });
    const line = {
      id: 'cabin',
      name: 'Cabin',
      category: 'Shelter',
      qty: 1,
      price: 7000,
      priceHigh: 10500,
      vendor: null,
      owned: false,
    };
    put('tarnwick.sim.summary', {
      v: 1,
      items: 2,
      acres: 10,
      people: 3,
      preset: 'showcase',
      lines: [line],
      extras: [],
      math: math(),
    });
    const d = await m.designSummary(county(), 4);
    expect(d).toMatchObject({
      exists: true,
      acres: 10,
      people: 3,
      itemCount: 2,
      lines: [line],
      preset: 'Homestead showcase (all detailed models)',
    });
    expect(d.math?.costLow).toBe(5000);
  });

  it('recomputes lines and math from the autosave when the summary is stale, adding pack systems', async () => {
    const m = await load({
      list_systems: () => [
        { id: 'tipi', name: 'Tipi', category: 'Shelter', price_usd: 2500 },
        { id: 'zz-unknown', name: 'Nothing we can place', category: 'Power', price_usd: 5 },
      ],
    });
    put('tarnwick.sim.autosave', {
      v: 1,
      acres: 0.25,
      people: 2,
      preset: 'nope',
      items: [
        { id: 'belltent' },
        { id: 'belltent' },
        { id: 'cabin' },
        { id: 'gone-item' },
        { id: 'pack:zz-unknown' },
        { id: 'pack:tipi' },
      ],
      extras: [{ name: 'Land deposit', price: 1000, system: 'Land' }],
    });
    put('tarnwick.sim.summary', { v: 1, items: 2, lines: [], math: math() });
    const d = await m.designSummary(county(), 3);
    expect(d.itemCount).toBe(6);
    expect(d.acres).toBe(0.25);
    expect(d.preset).toBeNull();
    expect(d.lines.map((l) => [l.id, l.qty, l.price, l.priceHigh])).toEqual([
      ['belltent', 2, 640, 899],
      ['cabin', 1, 7000, 10500],
      ['pack:tipi', 1, 2500, 2500],
    ]);
    // Two tents, the cabin, the pack's tipi and the extra line; unknown items count for nothing.
    expect(d.math?.costLow).toBe(640 * 2 + 7000 + 2500 + 1000);
    expect(calls.filter(([c]) => c === 'list_systems')).toHaveLength(1);
    // A summary of the right count whose math is no result is kept aside, the design worked out again.
    const damaged = JSON.stringify({ v: 1, items: 6, lines: [], math: 'n/a' });
    localStorage.setItem('tarnwick.sim.summary', damaged);
    expect(await m.designSummary(county(), 3)).toEqual(d);
    expect(localStorage.getItem('tarnwick.sim.summary.unreadable')).toBe(damaged);
  });

  it('counts maker products placed from the Brands shelf when it works the design out again', async () => {
    const m = await load({});
    put('tarnwick.sim.autosave', {
      v: 1,
      acres: 1,
      people: 1,
      items: [{ id: 'v-ecoflow-delta-pro-3' }, { id: 'cabin' }],
      extras: [],
    });
    const d = await m.designSummary(county(), 1);
    expect(d.lines.map((l) => [l.id, l.qty, l.price])).toEqual([
      ['v-ecoflow-delta-pro-3', 1, 3299],
      ['cabin', 1, 7000],
    ]);
  });

  it('treats a failed systems list as no pack systems', async () => {
    const m = await load({
      list_systems: () => {
        throw new Error('no data pack is open');
      },
    });
    put('tarnwick.sim.autosave', { items: [{ id: 'pack:x' }, { id: 'shed' }] });
    const d = await m.designSummary(null, null);
    expect(d.lines.map((l) => l.id)).toEqual(['shed']);
    expect(d.math?.costLow).toBe(2085);
  });
});

describe('planChecklist', () => {
  it('counts eleven required items and marks each done from the answers', async () => {
    const m = await load();
    const plan = m.loadPlan();
    const empty = m.planChecklist(plan, { sim: null });
    const required = (c: ReturnType<Model['planChecklist']>) =>
      Object.values(c).flatMap((items) => m.requiredItems(items));
    expect(Object.values(empty).map((items) => m.requiredItems(items).length)).toEqual([
      2, 2, 1, 3, 3,
    ]);
    expect(required(empty).filter((i) => i.done)).toEqual([]);

    plan.why.motives = ['Spend less'];
    plan.why.statement = '  twelve chars  ';
    plan.where.mustHaves = ['warm'];
    plan.where.shortlist = ['47001', '01001'];
    plan.where.checkedRules = true;
    plan.what.dwelling = 'cabin';
    plan.who.household = 'solo';
    plan.who.skills = ['Teaching'];
    plan.who.community = 'online';
    plan.how.tier = 'bare';
    plan.how.savings = 1;
    plan.how.target = '2027-03';
    plan.how.launch = { d1: false, d7: true };
    const design = {
      exists: true,
      available: true,
      acres: 1,
      people: 1,
      preset: null,
      lines: [],
      extras: [],
      itemCount: 3,
      math: math(),
      tierGear: {},
    };
    const full = m.planChecklist(plan, { sim: design });
    expect(required(full).every((i) => i.done)).toBe(true);
    expect(
      Object.values(full)
        .flat()
        .filter((i) => !i.done)
        .map((i) => i.id),
    ).toEqual(['intro']);
  });

  it.each([
    ['eleven characters is too short', 'eleven char', false],
    ['spaces do not count', '   short    ', false],
  ])('statement: %s', async (_why, statement, done) => {
    const m = await load();
    const plan = m.loadPlan();
    plan.why.statement = statement;
    expect(m.planChecklist(plan, { sim: null }).why[1].done).toBe(done);
  });

  it.each([
    [
      'a failed need',
      math({ checks: [{ key: 'water', label: 'Water', status: 'fail', detail: '' }] }),
      false,
      true,
    ],
    ['a power shortfall', math({ energy: { ...math().energy, status: 'fail' } }), true, false],
    [
      'no load but some sun',
      math({ energy: { ...math().energy, status: 'warn', loadWh: 0, genWh: 10 } }),
      true,
      true,
    ],
  ])('design checks with %s', async (_why, result, needs, balance) => {
    const m = await load();
    const design = {
      exists: true,
      available: true,
      acres: 1,
      people: 1,
      preset: null,
      lines: [],
      extras: [],
      itemCount: 3,
      math: result,
      tierGear: {},
    };
    const what = m.planChecklist(m.loadPlan(), { sim: design }).what;
    expect([what[2].done, what[3].done]).toEqual([needs, balance]);
  });
});

describe('planFinance', () => {
  const design = (over: Partial<Awaited<ReturnType<Model['designSummary']>>> = {}) => ({
    exists: true,
    available: true,
    acres: 1,
    people: 1,
    preset: null,
    lines: [],
    extras: [],
    itemCount: 4,
    math: math(),
    tierGear: { stage5: { low: 9000, high: 12000 } },
    ...over,
  });

  it.each([
    [
      'tier price, no design, road plan',
      { tier: 'standard', dwelling: 'van' },
      null,
      null,
      { gearLow: 8450, gearHigh: 8450, gearSource: 'tier', land: null, landAcres: 1 },
    ],
    [
      'land tier has no price and no lot known',
      { tier: 'stage5', dwelling: '' },
      null,
      county(),
      { gearSource: 'none', gearLow: 0, land: 4000, monthsToGoal: null },
    ],
    [
      'land tier priced from its Simulator lot when nothing is designed',
      { tier: 'stage5', dwelling: '' },
      design({ itemCount: 0 }),
      county(),
      { gearSource: 'preset', gearLow: 9000, gearHigh: 12000, land: 4000, upfrontLow: 13000 },
    ],
    [
      'design cost wins over the tier',
      { tier: 'comfort', dwelling: 'van' },
      design(),
      county(),
      { gearLow: 5000, gearHigh: 7000, gearSource: 'sim', land: 4000 },
    ],
    [
      'a design with no items falls back to the tier',
      { tier: 'bare', dwelling: 'van' },
      design({ itemCount: 0 }),
      null,
      { gearSource: 'tier', gearLow: 3400 },
    ],
    [
      'acres scale the land',
      { tier: '', dwelling: 'cabin' },
      design({ acres: 2.5 }),
      county(),
      { land: 10000, landAcres: 2.5, upfrontLow: 15000, upfrontHigh: 17000 },
    ],
    [
      'a land deposit line means land is paid',
      { tier: '', dwelling: 'cabin' },
      design({ extras: [{ name: 'Land deposit', price: 900 }] }),
      county(),
      { land: null },
    ],
    [
      'a Land system line means land is paid',
      { tier: '', dwelling: 'cabin' },
      design({ extras: [{ name: 'Lot', price: 900, system: 'Land' }] }),
      county(),
      { land: null },
    ],
    [
      'no county land cost',
      { tier: 'stage5', dwelling: '' },
      null,
      county({ land_cost_per_acre: null }),
      { land: null },
    ],
    [
      'a small lot on the road needs no land',
      { tier: 'bare', dwelling: 'van' },
      design({ acres: 0.25 }),
      county(),
      { land: null, landAcres: 1 },
    ],
  ])('%s', async (_name, answers, d, c, expected) => {
    const m = await load();
    const plan = m.loadPlan();
    plan.how.tier = answers.tier;
    plan.what.dwelling = answers.dwelling;
    expect(m.planFinance(plan, d, c)).toMatchObject({
      monthlyBurn: 957,
      cashToMoveIn: null,
      ...expected,
    });
  });

  it.each([
    ['savings cover it', 9000, 0, 0],
    ['savings equal it', 8450, 0, 0],
    ['a monthly amount', 450, 1000, 8],
    ['no monthly amount', 450, 0, null],
  ])('months to goal: %s', async (_name, savings, monthly, months) => {
    const m = await load();
    const plan = m.loadPlan();
    plan.how.tier = 'standard';
    plan.how.savings = savings;
    plan.how.monthly = monthly;
    expect(m.planFinance(plan, null, null).monthsToGoal).toBe(months);
  });

  // "Ready now" (0 months) only when the gear and the land the plan needs are both priced and
  // both within the savings; an unpriced part leaves the time unknown.
  it.each([
    [
      'land only: no tier, nothing designed',
      '',
      'cabin',
      design({ itemCount: 0 }),
      county(),
      50000,
      null,
    ],
    [
      'tier only: the land has no county yet',
      'stage5',
      '',
      design({ itemCount: 0 }),
      null,
      50000,
      null,
    ],
    [
      'gear 9,000 and land 4,000 covered',
      'stage5',
      '',
      design({ itemCount: 0 }),
      county(),
      13000,
      0,
    ],
    ['gear 5,000 and land 4,000, 1,000 short', 'stage5', 'cabin', design(), county(), 8000, 1],
    ['a road plan needs no land', 'standard', 'van', null, null, 8450, 0],
  ])('ready now: %s', async (_name, tier, dwelling, d, c, savings, months) => {
    const m = await load();
    const plan = m.loadPlan();
    plan.how.tier = tier;
    plan.what.dwelling = dwelling;
    plan.how.savings = savings;
    plan.how.monthly = 1000;
    expect(m.planFinance(plan, d, c).monthsToGoal).toBe(months);
  });

  it.each([
    [
      'a land plan for the first county',
      'cabin',
      '47001',
      {
        upfrontLow: 20000,
        upfrontHigh: 20000,
        monthsToGoal: 9,
        monthlyBurn: 1234,
        land: null,
        cashToMoveIn: 20000,
      },
    ],
    [
      'a road plan keeps the road burn',
      'van',
      '47001',
      { upfrontLow: 20000, monthlyBurn: 957, cashToMoveIn: 20000 },
    ],
    [
      'a record for another county is ignored',
      'cabin',
      '06037',
      { upfrontLow: 9000, monthlyBurn: 957, land: 4000, cashToMoveIn: null },
    ],
    ['a record without a county is ignored', 'cabin', null, { cashToMoveIn: null }],
  ])('the move-plan money record: %s', async (_name, dwelling, fips, expected) => {
    const m = await load();
    put('tarnwick.sim.money', {
      v: 1,
      cash: 20000,
      moveInMonth: 9,
      payments: 1000,
      bills: 234.4,
      fips,
    });
    const plan = m.loadPlan();
    plan.what.dwelling = dwelling;
    plan.where.shortlist = ['47001'];
    expect(m.planFinance(plan, design(), county())).toMatchObject(expected);
  });

  it('ignores a money record of another version or without an autosaved design', async () => {
    const m = await load();
    const plan = m.loadPlan();
    plan.what.dwelling = 'cabin';
    plan.where.shortlist = ['47001'];
    put('tarnwick.sim.money', {
      v: 2,
      cash: 20000,
      moveInMonth: 9,
      payments: 1000,
      bills: 234.4,
      fips: '47001',
    });
    expect(m.planFinance(plan, design(), county()).cashToMoveIn).toBeNull();
    // A version this build doesn't know is kept aside as it was, never read as this one.
    expect(JSON.parse(localStorage.getItem('tarnwick.sim.money.unreadable')!)).toMatchObject({
      v: 2,
      cash: 20000,
    });
    put('tarnwick.sim.money', {
      v: 1,
      cash: 20000,
      moveInMonth: 9,
      payments: 1000,
      bills: 234.4,
      fips: '47001',
    });
    expect(m.planFinance(plan, design({ exists: false }), county()).cashToMoveIn).toBeNull();
  });
});

describe('planPhases', () => {
  const finance = (over: Partial<ReturnType<Model['planFinance']>> = {}) => ({
    gearLow: 8450,
    gearHigh: 8450,
    gearSource: 'tier' as const,
    land: null,
    landAcres: 1,
    upfrontLow: 8450,
    upfrontHigh: 8450,
    monthsToGoal: 3,
    monthlyBurn: 957,
    cashToMoveIn: null,
    ...over,
  });
  const at = (y: number, mo: number, d: number) => () => new Date(y, mo - 1, d);

  it('lays out four phases from a fixed day, on the 28th at most', async () => {
    const m = await load();
    const plan = m.loadPlan();
    plan.how.savings = 450;
    plan.how.monthly = 1000;
    const phases = m.planPhases(plan, finance({ monthsToGoal: 8 }), county(), at(2027, 1, 31));
    expect(phases.map((p) => [p.id, p.when])).toEqual([
      ['prepare', 'Jan 2027 – Feb 2027'],
      ['save', 'Feb 2027 – Oct 2027'],
      ['launch', 'Oct 2027 – Dec 2027'],
      ['live', 'Dec 2027 – Jun 2028'],
    ]);
    expect(phases[0].end).toEqual(new Date(2027, 1, 28));
    expect(phases[0].items[1]).toBe('Visit Anderson County, TN; call the planning office');
    expect(phases[1].items[0]).toBe('Put aside $8,000 more at $1,000 a month');
    expect(phases[2].items).toHaveLength(4);
    expect(phases[2].items[0]).toMatch(/^Day 1: Decide how/);
    expect(phases[3].items[1]).toBe('Keep monthly costs near the road burn');
  });

  it.each([
    ['a target far off starts the launch two months before it', '2028-05', 'Mar 2028 – May 2028'],
    ['a target two months away starts it next month', '2027-02', 'Jan 2027 – Mar 2027'],
    ['a target in the past starts it next month', '2020-01', 'Jan 2027 – Mar 2027'],
    ['no target assumes the saving time', '', 'Apr 2027 – Jun 2027'],
    ['an unreadable target is ignored', 'soon', 'Apr 2027 – Jun 2027'],
  ])('%s', async (_name, target, launch) => {
    const m = await load();
    const plan = m.loadPlan();
    plan.how.target = target;
    const phases = m.planPhases(plan, finance(), null, at(2026, 12, 15));
    expect(phases[2].when).toBe(launch);
  });

  it('assumes six months of saving when the months to goal are unknown', async () => {
    const m = await load();
    const phases = m.planPhases(
      m.loadPlan(),
      finance({ monthsToGoal: null }),
      null,
      at(2026, 12, 15),
    );
    expect(phases[1].when).toBe('Jan 2027 – Jul 2027');
    expect(phases[0].items[1]).toBe('Visit your first-choice county; call the planning office');
  });

  it('adds the land phase for a van on the land tier', async () => {
    const m = await load();
    const plan = m.loadPlan();
    plan.what.dwelling = 'van';
    plan.how.tier = 'stage5';
    const phases = m.planPhases(
      plan,
      finance({ land: 12000, landAcres: 3 }),
      county(),
      at(2026, 12, 15),
    );
    expect(phases.map((p) => p.id)).toEqual(['prepare', 'save', 'launch', 'live', 'land']);
    expect(phases[4].name).toBe('Stage 5 · Land + Cabin');
    expect(phases[4].when).toBe('Dec 2027 – Jun 2029');
    expect(phases[4].items[0]).toBe('Buy land in Anderson County, TN (≈$12,000 for 3 acres)');
    plan.what.dwelling = 'cabin';
    expect(m.planPhases(plan, finance(), county(), at(2026, 12, 15))).toHaveLength(4);
  });

  it.each([
    ['nothing priced', { upfrontLow: 0 }, 0, 0, 'Price your gear in the Simulator'],
    [
      'savings cover it',
      { upfrontLow: 3000 },
      3000.4,
      0,
      'Your $3,000 in savings covers the $3,000 up front',
    ],
    ['no monthly amount', { upfrontLow: 3000 }, 500, 0, 'Put aside $2,500 more'],
    [
      'cash to move in known',
      { upfrontLow: 3000, cashToMoveIn: 3000 },
      0,
      200,
      'Put aside $3,000 more at $200 a month (the down payments and the must-haves; the rest is on loans)',
    ],
  ])('money line: %s', async (_name, over, savings, monthly, line) => {
    const m = await load();
    const plan = m.loadPlan();
    plan.how.savings = savings;
    plan.how.monthly = monthly;
    expect(m.planPhases(plan, finance(over), null, at(2026, 12, 15))[1].items[0]).toBe(line);
  });
});

describe('planResources', () => {
  const pioneer = (id: string, links: Array<[string, string]>): Pioneer => ({
    id,
    name: id.toUpperCase(),
    dates: '',
    role: '',
    themes: [],
    summary: '',
    idea: '',
    works: [],
    links: links.map(([label, url]) => ({ label, url })),
    photo: null,
  });

  it('lists road helpers for a road plan and land helpers for a land plan', async () => {
    const m = await load();
    const plan = m.loadPlan();
    expect(m.planResources(plan, null, []).map((r) => r.label)).toEqual([
      'Tarnwick',
      'Harvest Hosts',
      'iOverlander',
      'Permaculture Research Institute',
    ]);
    plan.what.dwelling = 'cabin';
    const land = m.planResources(plan, county(), []);
    expect(land.map((r) => r.label)).toEqual([
      'Tarnwick',
      'Anderson County guide',
      'Cooperative Extension',
      'USDA Rural Development',
      'Permaculture Research Institute',
    ]);
    expect(land[1].url.endsWith('/guides')).toBe(true);
    expect(
      land[2].url.endsWith('/land-grant-colleges-and-universities-partner-website-directory'),
    ).toBe(true);
    expect(land[3].url.endsWith('/programs-services/single-family-housing-programs')).toBe(true);
  });

  it('adds the first non-Wikipedia link of up to three chosen pioneers', async () => {
    const m = await load();
    const plan = m.loadPlan();
    plan.why.thinkers = ['a', 'missing', 'b', 'c'];
    const table = [
      pioneer('a', [
        ['Wikipedia page', 'https://w.test/a'],
        ['Walden', 'https://a.test/'],
      ]),
      pioneer('b', [['WIKIPEDIA', 'https://w.test/b']]),
      pioneer('c', [['Site', 'https://c.test/']]),
    ];
    const extra = m.planResources(plan, null, table).slice(4);
    // "c" is the fourth id: only the first three are read.
    expect(extra).toEqual([{ label: 'Walden', url: 'https://a.test/', note: 'A' }]);
  });
});
