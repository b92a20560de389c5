import { describe, expect, it } from 'vitest';
import type { ChorePlan, ChoreTask } from '../../chores/plan';
import { testInputs, testStep } from '../testing';
import { adultChoreHours, meter, personWeekHours, spareHours } from './chores';
import { dotCounts, statusDot } from './dots';
import { haulVehicle, loadLine, pickupLoads, tripPlan } from './haul';
import { grazingAcres, incomeOptions, milkRule } from './income';
import { HAZARD_ICONS, RETROFIT_STEP_ICONS, STEP_ICONS } from './icon-table';
import { categoryIcon, hazardIcon, moveIcon, partIcon, stepIcon } from './icons';
import { landedText } from './landed-text';
import { loggingStreak, stepStates, timeToSave } from './roadmap-state';
import { buildSecurity } from './security';
import { toolKits, toolsToGet } from './tools';
import type { LedgerEntry } from './types';
import { usedSearchLinks, usedSearchText, usedTip } from './used';

describe('the roadmap in the bank', () => {
  it('fills steps in order: the first ready, the second next at half, needing 500', () => {
    const states = stepStates([testStep('land', 1000, true), testStep('home', 1000, true)], 1500);
    expect(states.map(({ fill, state, need }) => ({ fill, state, need }))).toEqual([
      { fill: 1, state: 'ready', need: 0 },
      { fill: 0.5, state: 'next', need: 500 },
    ]);
    expect(timeToSave(states[1].need, 1000)).toBe('16 days');
  });

  it('skips marked steps, counts free steps once the bank covers what is before them', () => {
    const road = [
      { ...testStep('land', 5000, true), mark: 'have' as const },
      testStep('home', 800, true),
      testStep('grid', 0, false),
      testStep('water', 400, true),
      testStep('power', 300, true),
    ];
    expect(stepStates(road, 1000).map((x) => [x.state, x.fill, x.need])).toEqual([
      ['have', 1, 0],
      ['ready', 1, 0],
      ['ready', 1, 0],
      ['next', 0.5, 200],
      ['locked', 0, 500],
    ]);
  });

  it.each([
    [500, 1000, '16 days'],
    [0, 1000, 'now'],
    [-5, 0, 'now'],
    [500, 0, 'add a monthly amount'],
    [1000, 30440, '1 day'],
    [1018, 1000, '31 days'],
    [1052, 1000, '5 weeks'],
    [2299, 1000, '10 weeks'],
    [5000, 1000, '5 months'],
    [23000, 1000, '23 months'],
    [24000, 1000, '2 years'],
    [30000, 1000, '2.5 years'],
  ])('timeToSave(%d, %d) is "%s"', (need, monthly, text) => {
    expect(timeToSave(need, monthly)).toBe(text);
  });

  const entry = (at: string, kind: LedgerEntry['kind'] = 'add'): LedgerEntry => ({
    at,
    amt: 500,
    kind,
  });
  const today = new Date(2026, 11, 17, 9, 30);

  it.each([
    ['today and the two days before', ['2026-12-17', '2026-12-16', '2026-12-15'], 3],
    ['the two days before, nothing yet today', ['2026-12-16', '2026-12-15'], 2],
    ['a gap breaks the run', ['2026-12-17', '2026-12-15'], 1],
    ['days long past count nothing', ['2026-12-01', '2026-11-30'], 0],
    ['nothing', [], 0],
  ])('streak: %s', (_why, days, n) => {
    expect(
      loggingStreak(
        days.map((d) => entry(d)),
        today,
      ),
    ).toBe(n);
  });

  it('counts adds and sets, never what was spent or refunded', () => {
    const log = [
      entry('2026-12-17', 'spent'),
      entry('2026-12-16', 'set'),
      entry('2026-12-15', 'refund'),
    ];
    expect(loggingStreak(log, today)).toBe(1);
    expect(
      loggingStreak([entry('2026-12-01', 'set'), entry('2026-11-30')], new Date(2026, 11, 1)),
    ).toBe(2);
  });
});

describe('pickups', () => {
  const truck = (payloadLb?: number, mpg?: number) => ({
    id: 'v1',
    name: 'Tacoma',
    payloadLb,
    mpg,
  });

  it.each([
    [1700, 1],
    [1100, 2],
    [150, 1000],
  ])('40 bags of mulch at %d lb payload take %d trips', (payload, trips) => {
    const [load] = pickupLoads([{ name: 'Wood mulch, 2 cu ft bags', qty: 40, unit: 'bags' }]);
    expect(load).toEqual({
      name: '40 bags of wood mulch',
      lb: 1000,
      note: 'about 25 lb a bag (estimate)',
    });
    expect(tripPlan(load, truck(payload), 20).trips).toBe(trips);
  });

  it('prices the gas when the mileage is known, and asks for the sticker without a payload', () => {
    const load = { lb: 2400 };
    expect(tripPlan(load, truck(1100, 20), 30)).toEqual({
      trips: 3,
      fuel: ((3 * 30) / 20) * 4.269,
      text: '3 trips in the Tacoma, about $19 of gas',
    });
    expect(tripPlan(load, truck(1100), 30).text).toBe('3 trips in the Tacoma');
    expect(tripPlan(load, truck(), 30)).toEqual({
      trips: 0,
      fuel: null,
      text: 'Add the payload from the door-pillar sticker to plan trips.',
    });
  });

  it('reads only bagged gravel and mulch, and suggests delivery past three trips', () => {
    const loads = pickupLoads([
      { name: 'Pea gravel, 0.5 cu ft bags', qty: 72, unit: 'bags' },
      { name: 'Hardwood mulch, bulk', qty: 8, unit: 'cu yd' },
      { name: 'Landscape fabric', qty: 2, unit: 'rolls' },
    ]);
    expect(loads).toEqual([{ name: '72 bags of pea gravel', lb: 3456, note: '48 lb a bag' }]);
    const best = haulVehicle([truck(900), { ...truck(1100), name: 'F-150' }]);
    expect(loadLine(loads[0], best, 20)).toBe(
      '3,456 lb (48 lb a bag). 4 trips in the F-150. Delivery may be easier.',
    );
    expect(loadLine(loads[0], null, 20)).toBe(
      '3,456 lb (48 lb a bag). Add a vehicle with its payload to plan the trips.',
    );
  });
});

describe('earning from the land', () => {
  const option = (id: string, opts: ReturnType<typeof incomeOptions>) => {
    const o = opts.find((x) => x.def.id === id);
    if (!o) throw new Error(id);
    return o;
  };
  const dryRange = { rainfall_in: 12, lng: -110, rucc: 3, terrain: 'plains' };

  it('eggs at 100 hens cost more than their low income: maybe', () => {
    const eggs = option('eggs', incomeOptions(testInputs(), null, [{ id: 'eggs', units: 100 }]));
    expect([eggs.costYr, eggs.incomeYr, eggs.startup, eggs.fit]).toEqual([
      6000,
      [5600, 7700],
      10100,
      'maybe',
    ]);
    expect(eggs.why).toMatch(/^At the budget's prices the costs run higher/);
  });

  it('five cows on dry range need 125 acres: no on a 5-acre plan; pigs only maybe', () => {
    const opts = incomeOptions(testInputs({ acres: 5 }), dryRange, [{ id: 'pork', units: 80 }]);
    const beef = option('beef', opts);
    expect([beef.units, beef.acres, beef.fit, beef.why]).toEqual([
      5,
      125,
      'no',
      'Needs about 125.0 acres; the plan has 5.',
    ]);
    expect(option('pork', opts).fit).toBe('maybe');
    expect(option('beef', incomeOptions(testInputs({ acres: 20 }), { rainfall_in: 45 })).fit).toBe(
      'good',
    );
  });

  it.each([
    [
      'short season for vegetables',
      'veg',
      { frost_free_days: 90 },
      'maybe',
      /A short season here \(90 frost-free days\)/,
    ],
    ['remote county for vegetables', 'veg', { rucc: 9 }, 'maybe', /^Few buyers nearby/],
    ['camping in a remote county', 'camp', { rucc: 8 }, 'good', /^Remote land is what campers/],
    ['firewood without woods', 'firewood', { terrain: 'Plains' }, 'maybe', /^Needs a woodlot/],
    [
      'firewood in the hills',
      'firewood',
      { terrain: 'Rolling hills' },
      'good',
      /^Demand is steady/,
    ],
    ['unknown county: rural, not remote', 'veg', null, 'good', /^Demand is steady/],
  ])('%s', (_why, id, county, fit, why) => {
    const o = option(id, incomeOptions(testInputs({ acres: 5 }), county));
    expect(o.fit).toBe(fit);
    expect(o.why).toMatch(why);
  });

  it.each([
    [{ rainfall_in: 18, lng: -85 }, 25],
    [{ rainfall_in: 24, lng: -105 }, 25],
    [{ rainfall_in: 24, lng: -95 }, 3],
    [{}, 3],
  ])('grazing %o: %d acres a pair', (county, acres) => {
    expect(grazingAcres(county).acres).toBe(acres);
  });

  it.each([
    ['PA', 'good', 'PA allows raw milk sales in stores (licensed).'],
    ['tx', 'good', 'TX allows raw milk sales on the farm only.'],
    ['TN', 'maybe', 'TN allows herd shares only: customers own part of the herd and get its milk.'],
    ['DC', 'no', /^DC bans raw milk sales\. Goat-milk soap/],
    ['PR', 'good', "Check the state's raw milk law."],
    [undefined, 'good', "Check the state's raw milk law."],
  ])('milk in %s', (state, fit, text) => {
    const rule = milkRule({ state });
    expect(rule.fit).toBe(fit);
    expect(rule.text).toMatch(text);
  });
});

describe('chores and spare time', () => {
  const task = (who: string, every: ChoreTask['every'], min: number, months: number[]): ChoreTask =>
    ({
      id: `${who}-${every}-${min}`,
      title: 't',
      role: 'garden',
      every,
      min,
      months,
      who,
    }) as ChoreTask;
  const plan = {
    people: [
      { id: 'a1', name: 'Ann', kid: false, family: null },
      { id: 'a2', name: 'Bo', kid: false, family: null },
      { id: 'k1', name: 'Kid', kid: true, family: null },
    ],
    tasks: [
      task('a1', 'day', 10, [1, 2, 3]),
      task('a1', 'week', 30, [1, 7]),
      task('a1', 'month', 52, [1]),
      task('a1', 'year', 120, [1]),
      task('a1', 'day', 60, [7]),
      task('a2', 'day', 15, [1]),
    ],
    keepers: [],
    hours: { a1: 3.24, a2: 1.5, k1: 2 },
    cold: [1, 2, 12],
    warm: [],
  } as unknown as ChorePlan;

  it.each([
    // (10 × 7 + 30 + 52 × 12/52 + 0) ÷ 60 = 1.87
    ['a1', 1, 1.9],
    ['a1', 2, 1.2],
    ['a1', 7, 7.5],
    ['a2', 1, 1.8],
    ['k1', 1, 0],
  ])('%s in month %d: %d h a week', (who, month, hours) => {
    expect(personWeekHours(plan, who, month)).toBe(hours);
  });

  it("subtracts the adults' chore hours, not the kids', from their spare hours", () => {
    expect(adultChoreHours(plan)).toBe(4.7);
    expect(spareHours(plan, undefined)).toBe(25.3);
    expect(spareHours(plan, 10)).toBe(15.3);
    expect(spareHours(plan, 2)).toBe(0);
    expect(meter(30.04, 25.3, 'h a week').text).toBe('30 of 25.3 h a week · over');
    expect(meter(2, 5, 'acres').text).toBe('2 of 5 acres');
  });
});

describe('tools, security, used buying, dots and delivered prices', () => {
  it('picks the kits the lot calls for', () => {
    const ids = (b: string[], fence = false) => toolKits(new Set(b), fence).map((k) => k.id);
    expect(ids(['bed'])).toEqual(['garden', 'build']);
    expect(ids(['goats'])).toEqual(['fence']);
    expect(ids([], true)).toEqual(['fence']);
    expect(ids(['rmh', 'solar'])).toEqual(['firewood']);
    expect(ids(['solar'])).toEqual([]);
  });

  it('lists the tools not had, bought or rented for a day', () => {
    const [garden] = toolKits(new Set(['marketrow']), false);
    expect(toolsToGet([garden], ['broadfork', 'fork', 'hoe'])).toEqual([
      { id: 'tool:barrow', name: 'Tool: Wheelbarrow, 6 cu ft', price: 159.99 },
      {
        id: 'tool:tiller',
        name: 'Rent: Rear-tine tiller (rent for breaking new ground once; tilling every year hurts the soil), 1 day',
        price: 95,
      },
    ]);
  });

  it('sizes the insurance to the build and locks gear in a shed when there is one', () => {
    const rows = buildSecurity(48_250, false);
    expect(rows.map((r) => r.title)).toEqual([
      'A lockable container',
      'A cellular trail camera',
      "Builder's risk insurance",
      'Backup communication',
    ]);
    expect(rows[2].cost).toBe('$483-$1,930');
    expect(buildSecurity(0, true)[0].title).toBe('Lock it up');
  });

  it('searches used by the first six words, near a ZIP when one is given', () => {
    const name = '2 × Renogy 100 W mono panel (rigid) kit with brackets and cables';
    expect(usedSearchText(name)).toBe('Renogy 100 W mono panel kit');
    const [auction, market, restore] = usedSearchLinks(name, { on: true, miles: 50, zip: '37862' });
    const q = (u: string) => Object.fromEntries(new URL(u).searchParams);
    expect(auction.label).toBe('eBay nearby');
    expect(q(auction.url)).toEqual({
      _nkw: 'Renogy 100 W mono panel kit',
      LH_ItemCondition: '3000',
      LH_PrefLoc: '99',
      _stpos: '37862',
      _sadis: '50',
      _fspt: '1',
      LH_LPickup: '1',
      _sop: '7',
    });
    expect(new URL(auction.url).pathname).toBe('/sch/i.html');
    expect(market.label).toBe('Marketplace');
    expect(q(market.url)).toEqual({
      query: 'Renogy 100 W mono panel kit',
      itemCondition: 'used_like_new,used_good',
      radius: '80',
    });
    expect(restore.url).toMatch(/\/local\/restore\?zip=37862$/);
    const far = usedSearchLinks(name, { on: true, miles: 25, zip: '3786' });
    expect([far[0].label, q(far[0].url)._stpos, new URL(far[2].url).search]).toEqual([
      'eBay',
      undefined,
      '',
    ]);
  });

  it.each([
    ['20 lb propane cylinder', /^Cylinders must be requalified/, true],
    ['IBC tote, 275 gal', /^For drinking or garden water/, false],
    ['EcoFlow Delta Pro', /^Skip swollen/, false],
    ['Chainsaw chaps', /^Safety gear/, false],
    ['Oak bench', /^Bring a tape measure/, false],
  ])('tip for %s', (name, text, sourced) => {
    const tip = usedTip(name);
    expect(tip.text).toMatch(text);
    expect(tip.src !== undefined).toBe(sourced);
  });

  it('reads statuses as four dots and counts them, most pressing first', () => {
    expect(['pass', 'warn', 'na', 'fail', 'odd'].map(statusDot)).toEqual([
      'ok',
      'check',
      'unknown',
      'no',
      'unknown',
    ]);
    expect(dotCounts(['ok', 'pass', 'unknown', 'fail'])).toEqual([
      '1 problem',
      '2 fine',
      '1 unknown',
    ]);
  });

  it.each([
    [
      { sticker: 1200, ship: 385, tax: 96, fee: 0, kind: 'freight', flags: [] },
      '$1,200 item · $385 shipping (freight truck with liftgate, estimate) · $96 tax',
    ],
    [
      { sticker: 60, ship: 0, tax: 0, fee: 18, kind: 'parcel', flags: [] },
      '$60 item · free shipping (typical) · $18 fees',
    ],
    [
      { sticker: 700, ship: 0, tax: 0, fee: 0, kind: 'local', flags: [] },
      '$700 item · bought or built locally',
    ],
  ] as const)('delivered price %#', (cost, text) => {
    expect(landedText({ ...cost, flags: [] })).toBe(text);
  });
});

describe('icons', () => {
  it.each([
    ['home', false, 'shelter'],
    ['s-garden', false, 'food'],
    ['fam-2:grid', false, 'power'],
    ['r-insert', false, 'flame'],
    ['station', true, 'battery'],
    ['garden', true, 'food'],
    ['income:eggs', false, 'other'],
    ['r-unknown', false, 'other'],
  ])('step %s (retrofit %s) draws %s', (id, retrofit, icon) => {
    expect(stepIcon(id, retrofit)).toBe(icon);
  });

  it.each([
    ['Wildfire', 'fire'],
    ['Riverine flooding', 'flood'],
    ['Tornado', 'storm'],
    ['Ice storm', 'storm'],
    ['Winter weather', 'winter'],
    ['Landslide', 'alert'],
  ])('hazard %s draws %s', (hazard, icon) => {
    expect(hazardIcon(hazard)).toBe(icon);
  });

  it('draws every icon the tables name from one of the sets, and a box for anything else', () => {
    const box = moveIcon('no-such-icon');
    const named = [...Object.values(STEP_ICONS), ...Object.values(RETROFIT_STEP_ICONS)];
    const hazards = HAZARD_ICONS.map(([icon]) => icon);
    for (const name of [...named, ...hazards, 'alert', 'lock', 'check', 'trailer'])
      expect(moveIcon(name), name).not.toBe(box);
    expect(moveIcon('lock', 24)).toMatch(/^<svg class="sim-ico" width="24" height="24"/);
  });

  it('names parts and categories as the builder and the toolbox do', () => {
    expect(partIcon('Post hole auger', 'rent')).toBe('framing');
    expect(partIcon('IBC tote', '')).toBe('tank');
    expect(categoryIcon('Heat & Cooking')).toBe('heat');
    expect(categoryIcon('Odd')).toBe('box');
  });
});
