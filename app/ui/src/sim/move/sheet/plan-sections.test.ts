// @vitest-environment jsdom
// The plan view's delivered prices, used buying, security, tools, land income, pickups, roles and
// week, and the card's actions on them: what each section works out, and how each action changes
// the plan's numbers.
import { afterEach, describe, expect, it } from 'vitest';
import type { ChorePlan } from '../../chores/plan';
import { createCatalog } from '../../catalog';
import { DeploySheet } from './sheet';
import { deployHousehold, OpenSheets, settle, SEVIER, testCounty } from './testing';
import { villageOf } from './road';
import { deliveredSum, salesTaxLabel } from './delivered-section';
import { securitySection } from './security-section';
import { haulMiles, pickupsHtml } from './pickups';
import { incomeSection } from './income-section';
import { weekHtml } from './chores-section';
import { solarTaxNote } from './retrofit-card';
import { percentOf, splitRuleOf } from './plan-actions';
import { previewStart } from './garden-actions';
import { frostDates } from '../../garden/plan';
import { defaultInputs } from '../answers';
import type { MoveInputs } from '../types';

const sheets = new OpenSheets();
afterEach(() => sheets.closeAll());

const catalog = createCatalog();
const placedOf = (...ids: string[]) => ids.map((id) => ({ item: catalog.byId.get(id)! }));

const el = <T extends HTMLElement = HTMLElement>(root: Element, selector: string): T => {
  const found = root.querySelector<T>(selector);
  if (!found) throw new Error(`nothing at ${selector}`);
  return found;
};
const change = (root: Element, selector: string, value: string) => {
  const f = el<HTMLInputElement>(root, selector);
  f.value = value;
  f.dispatchEvent(new Event('change', { bubbles: true }));
};

const stepOf = (s: DeploySheet, id: string) => s.roadFor().steps.find((x) => x.id === id);

describe('card actions that change the plan', () => {
  it('a picked income puts its startup on the roadmap at the units chosen; unpicking takes it off', async () => {
    const { s } = sheets.open();
    await deployHousehold(s, 'single');
    s.ui.cardTab = 'life';
    s.showView('plan');
    change(s.card, '[data-f="incomeUnits"][data-v="eggs"]', '100');
    expect(s.inputs.income).toBeUndefined();
    el(s.card, '[data-a="income"][data-v="eggs"]').click();
    expect(s.inputs.income).toEqual([{ id: 'eggs', units: 100 }]);
    expect(stepOf(s, 'income')?.lines).toEqual([
      expect.objectContaining({ name: 'Eggs: startup for 100 hens', price: 10_100 }),
    ]);
    expect(el(s.card, '[data-a="income"][data-v="eggs"]').textContent).toBe('Picked');
    // units changed once picked change the pick
    change(s.card, '[data-f="incomeUnits"][data-v="eggs"]', '12');
    expect(stepOf(s, 'income')?.cost).toBe(1212);
    el(s.card, '[data-a="income"][data-v="eggs"]').click();
    expect(s.inputs.income).toEqual([]);
    expect(stepOf(s, 'income')).toBeUndefined();
  });

  it('a tool ticked as had leaves the roadmap, and unticking puts it back', async () => {
    const { s } = sheets.open();
    await deployHousehold(s, 'single');
    s.ui.cardTab = 'money';
    s.showView('plan');
    const names = () => (stepOf(s, 'other')?.lines ?? []).map((l) => l.name);
    expect(names()).toContain('Tool: Spading fork');
    expect(names()).toContain(
      'Rent: Rear-tine tiller (rent for breaking new ground once; tilling every year hurts the soil), 1 day',
    );
    const before = stepOf(s, 'other')!.cost;
    const fork = stepOf(s, 'other')!.lines.find((l) => l.name === 'Tool: Spading fork')!.price;
    el<HTMLInputElement>(s.card, '[data-f="tool"][data-v="fork"]').click();
    expect(s.inputs.myTools).toEqual(['fork']);
    expect(names()).not.toContain('Tool: Spading fork');
    expect(stepOf(s, 'other')!.cost).toBe(before - fork);
    expect(el<HTMLInputElement>(s.card, '[data-f="tool"][data-v="fork"]').checked).toBe(true);
    el<HTMLInputElement>(s.card, '[data-f="tool"][data-v="fork"]').click();
    expect(stepOf(s, 'other')!.cost).toBe(before);
  });

  it('used buying on shows used searches on the stops, near a typed ZIP', async () => {
    const { s } = sheets.open();
    await deployHousehold(s, 'single');
    s.ui.cardTab = 'money';
    s.showView('plan');
    el(s.card, '[data-a="used"][data-v="on"]').click();
    expect(s.inputs.used).toEqual({ miles: 50, on: true });
    for (const [zip, kept] of [
      ['3786', undefined],
      ['37862', '37862'],
    ] as const) {
      change(s.card, '[data-f="usedZip"]', zip);
      expect(s.inputs.used?.zip).toBe(kept);
    }
    change(s.card, '[data-f="usedMiles"]', '100');
    s.showView('roadmap');
    const stop = s
      .roadFor()
      .steps.find((x) => x.id !== 'land' && x.lines.some((l) => l.price > 0))!;
    el(s.card, `[data-act="open"][data-step="${stop.id}"]`).click();
    const used = el(s.card, '.dp-used');
    expect(used.textContent).toMatch(/^Used: eBay nearby · Marketplace · /);
    const ebay = new URL(used.querySelector<HTMLElement>('a')!.dataset.v!);
    expect(ebay.searchParams.get('_stpos')).toBe('37862');
    expect(ebay.searchParams.get('_sadis')).toBe('100');
    // off again: the choices are kept, the searches go
    s.showView('plan');
    el(s.card, '[data-a="used"][data-v="off"]').click();
    expect(s.inputs.used).toEqual({ miles: 100, zip: '37862', on: false });
  });

  it("a village's split rule and a family's percent change what each family pays", async () => {
    const { s, host } = sheets.open();
    await deployHousehold(s, 'village');
    s.ui.cardTab = 'money';
    s.showView('plan');
    const select = el<HTMLSelectElement>(s.card, 'select[data-act="split"]');
    const cost = select.dataset.cost!;
    const [a, b] = s.inputs.families!;
    const shareOf = (fam: string) =>
      villageOf(host.scene(), s.inputs, host.current, s.state.marks).shared.find(
        (c) => c.id === cost,
      )!.split[fam];
    change(s.card, 'select[data-act="split"]', `one:${b.id}`);
    expect(shareOf(a.id)).toBe(0);
    change(s.card, 'select[data-act="split"]', 'percent');
    expect(s.inputs.splits?.[cost]).toEqual({ kind: 'percent', pct: { [a.id]: 50, [b.id]: 50 } });
    change(s.card, `[data-field="split-pct"][data-fam="${a.id}"]`, '75');
    // 75 and 50 add up to 125: each share is scaled
    const total = shareOf(a.id) + shareOf(b.id);
    expect(shareOf(a.id) / total).toBeCloseTo(0.6, 2);
    expect(s.card.textContent).toContain(
      'These add up to 125%, so each share is scaled to make 100%.',
    );
  });

  it.each([
    ['turn', '-90', { turned: ['home1', 270] }],
    ['turn', '450', { turned: ['home1', 90] }],
    ['fireZones', '', { zones: 1 }],
    ['addCoop', '', { added: ['coop'] }],
  ] as const)('%s %s reaches the designer', async (a, v, want) => {
    const calls = { turned: [] as unknown[], zones: 0, added: [] as string[] };
    const { s } = sheets.open({
      mainHome: () => ({ uid: 'home1', halfW: 3, halfD: 2, rot: 0 }),
      turnHome: (uid, rot) => calls.turned.push(uid, rot),
      fireZones: () => ++calls.zones > 0,
      addItem: (id) => calls.added.push(id) > 0,
    });
    await deployHousehold(s, 'single');
    s.showView('plan');
    el(s.card, '.dp-body').insertAdjacentHTML(
      'beforeend',
      `<button type="button" data-a="${a}" data-v="${v}">go</button>`,
    );
    el(s.card, `[data-a="${a}"][data-v="${v}"]`).click();
    expect(calls).toMatchObject(want);
  });

  it.each([
    ['equal', { kind: 'equal' }],
    ['people', { kind: 'people' }],
    ['percent', { kind: 'percent', pct: { f1: 33, f2: 33, f3: 33 } }],
    ['one:f2', { kind: 'one', family: 'f2' }],
    ['one:nobody', null],
  ])('split choice %s', (value, rule) => {
    expect(splitRuleOf(value, [{ id: 'f1' }, { id: 'f2' }, { id: 'f3' }])).toEqual(rule);
  });

  it.each([
    ['40', 40],
    ['140', 100],
    ['-5', 0],
    ['33.6', 34],
    ['', null],
    ['x', null],
  ])('percent %s reads %s', (text, n) => {
    expect(percentOf(text)).toBe(n);
  });
});

describe('the garden preview and calendar', () => {
  function withGarden() {
    const shown: [number, number | null][] = [];
    const { s, host } = sheets.open({
      garden: (plan, day) => shown.push([plan?.beds ?? -1, day]),
    });
    const press = (a: string) => {
      el(s.card, '.dp-body').insertAdjacentHTML(
        'beforeend',
        `<button type="button" data-a="${a}">go</button>`,
      );
      el(s.card, `[data-a="${a}"]`).click();
    };
    return { s, host, shown, press };
  }

  it.each([
    ['no frost data', testCounty(), 160],
    ['Sevier', SEVIER, frostDates(SEVIER)!.last + 60],
  ])('opens %s on day %d', (_, county, day) => {
    expect(previewStart(county)).toBe(day);
  });

  it('shows the garden on its day, plays it on 2 days at a time to the year end, and hides it', async () => {
    const { s, host, shown, press } = withGarden();
    await deployHousehold(s, 'single');
    s.showView('plan');
    press('preview');
    const start = previewStart(SEVIER);
    expect(new Set(shown.map(([, d]) => d))).toEqual(new Set([start]));
    expect(shown[0][0]).toBeGreaterThan(0);
    // a repaint while the preview is on shows the garden on that day again
    const before = shown.length;
    s.refresh();
    expect(shown.slice(before)).toEqual([[shown[0][0], start]]);
    press('play');
    host.timers.advance(90);
    expect(shown.at(-1)?.[1]).toBe(start + 2);
    for (let i = 0; i < 200; i++) host.timers.advance(90);
    const days = shown.map(([, d]) => d);
    expect(days.at(-1)).toBe(365);
    expect(Math.max(...days.map(Number))).toBe(365);
    // stopped at the year end: no more days
    const n = shown.length;
    host.timers.advance(900);
    expect(shown).toHaveLength(n);
    press('preview');
    expect(shown.at(-1)).toEqual([-1, null]);
    expect(s.ui.previewDay).toBeNull();
  });

  it('saves the garden calendar file', async () => {
    const { s, host, press } = withGarden();
    await deployHousehold(s, 'single');
    s.showView('plan');
    press('gardenCalendar');
    await settle();
    expect(host.files.map((f) => f.name)).toEqual(['garden-calendar.ics']);
    expect(host.files[0].text).toContain('BEGIN:VEVENT');
  });
});

describe('delivered to your door', () => {
  it.each([
    [
      { state: 'TX' },
      'Sales tax (8.20% state and average local in TX; rain catchment gear exempt)',
    ],
    [
      { state: 'NY' },
      'Sales tax (8.54% state and average local in NY; no state tax on solar gear)',
    ],
    [{ state: 'TN' }, 'Sales tax (9.61% state and average local in TN)'],
    [{}, 'Sales tax'],
  ])('the tax line in %j reads %s', (county, label) => {
    expect(salesTaxLabel({ place: null }, testCounty(county))).toBe(label);
  });

  it('sums the breakdowns of the unmarked steps, counting freight and towed lines', () => {
    const inputs = { ...defaultInputs(), haveLand: false };
    const placed = placedOf('tinyhouse', 'shed', 'coop');
    const all = deliveredSum(placed, inputs, SEVIER, {});
    expect(all.items + all.ship + all.tax + all.fees).toBe(all.delivered);
    expect(all.towed).toBe(1);
    expect(all.freight).toBeGreaterThanOrEqual(1);
    expect(all.land).toBe(true);
    expect(all.tax).toBeGreaterThan(0);
    const homeBought = deliveredSum(placed, inputs, SEVIER, { home: 'done' });
    expect(homeBought.towed).toBe(0);
    expect(homeBought.delivered).toBeLessThan(all.delivered);
  });

  it('flags a place with no state once', () => {
    const d = deliveredSum(placedOf('shed', 'coop'), defaultInputs(), testCounty(), {});
    expect(d.flags).toEqual(['Pick a place to add sales tax.']);
    expect(d.tax).toBe(0);
  });
});

describe('security during the build', () => {
  it.each([
    [
      [{ cost: 100_000 }, { cost: 50_000, mark: 'done' as const }],
      [],
      'A lockable container',
      '$1,000-$4,000',
    ],
    [[{ cost: 12_345 }], ['shed'], 'Lock it up', '$123-$494'],
  ])('steps %j with %j', (steps, ids, first, insurance) => {
    const body = document.createElement('div');
    body.innerHTML = securitySection(steps, placedOf(...ids)).body.text;
    const rows = [...body.querySelectorAll('.dp-sec')];
    expect(rows[0].querySelector('b')?.textContent).toBe(first);
    expect(rows[2].querySelector('span')?.textContent).toBe(insurance);
  });
});

describe('pickups', () => {
  const mulch = [{ name: 'Wood mulch, 2 cu ft bags', qty: 40, unit: 'bags' }];
  const text = (inputs: Partial<MoveInputs>, lines = mulch) => {
    const d = document.createElement('div');
    d.innerHTML = pickupsHtml(inputs, lines).text;
    return d.textContent ?? '';
  };

  it.each([
    [{}, 'Add a vehicle with its payload to plan the trips.'],
    [{ vehicles: [{ id: 'a', name: 'Truck', payloadLb: 1100 }] }, '2 trips in the Truck.'],
    [
      {
        vehicles: [
          { id: 'a', name: 'Car', payloadLb: 800 },
          { id: 'b', name: 'Truck', payloadLb: 1700, mpg: 20 },
        ],
        haulMiles: 40,
      },
      '1 trip in the Truck, about $9 of gas.',
    ],
  ])('40 bags of mulch with %j: %s', (inputs, trips) => {
    expect(text(inputs)).toContain(
      `40 bags of wood mulch: 1,000 lb (about 25 lb a bag (estimate)). ${trips}`,
    );
  });

  it('without drawn loads says where they come from', () => {
    expect(text({}, [])).toContain('Draw paths with the build tools');
  });

  it('shows a vehicle name as text', () => {
    const d = document.createElement('div');
    d.innerHTML = pickupsHtml(
      { vehicles: [{ id: 'a', name: '<img src=x onerror=alert(1)>', payloadLb: 900 }] },
      mulch,
    ).text;
    expect(d.querySelector('img')).toBeNull();
    expect(d.textContent).toContain('in the <img src=x onerror=alert(1)>');
  });

  it.each([
    ['50', 50],
    ['0', 1],
    ['900', 400],
    ['12.6', 13],
    ['', undefined],
    ['far', undefined],
  ])('round trip %s reads %s', (typed, miles) => {
    expect(haulMiles(typed)).toBe(miles);
  });
});

describe('earn from the land', () => {
  const plan = (adultHours: number): ChorePlan => ({
    people: [
      { id: 'a', name: 'A', kid: false, family: null },
      { id: 'b', name: 'B', kid: false, family: null },
      { id: 'k', name: 'K', kid: true, family: null },
    ],
    tasks: [],
    keepers: [],
    hours: { a: adultHours, b: 0, k: 2 },
    cold: [],
    warm: [],
  });
  const render = (inputs: Partial<MoveInputs>, county = SEVIER, hours = 4.5) => {
    const d = document.createElement('div');
    const all = { ...defaultInputs(), acres: 5, ...inputs };
    d.innerHTML = incomeSection(all, county, plan(hours), {}).body.text;
    return d;
  };

  it("weighs the picks' hours against the adults' spare hours less their chores, and their land", () => {
    const d = render({ spareHours: 10, income: [{ id: 'eggs', units: 100 }] });
    const meters = [...d.querySelectorAll('.dp-meter small')].map((m) => m.textContent);
    // eggs: 5.2 h a year a hen × 100 ÷ 52; two adults × 10 − 4.5 of chores
    expect(meters).toEqual(['10 of 15.5 hours a week', '0.2 of 5 acres']);
    expect(d.textContent).toContain('Chores already take about 4.5 hours a week.');
    // 100 hens: costs 6,000 against 5,600 to 7,700, so "could work" and a net that may be negative
    expect(d.querySelector('.dp-stats')?.textContent).toContain('Net a year−$400 to $1,700');
    expect(d.querySelector('.dp-fit-maybe.is-picked > b')?.textContent).toBe('Eggs');
    const heavy = render({ spareHours: 6, income: [{ id: 'eggs', units: 100 }] }, SEVIER, 4.5);
    expect(heavy.querySelector('.dp-meter small')?.textContent).toBe(
      '10 of 7.5 hours a week · over',
    );
    expect(heavy.querySelector('.dp-meter')?.classList.contains('is-over')).toBe(true);
  });

  it("groups the options by fit: beef on dry range won't work on 5 acres", () => {
    const dry = testCounty({ state: 'NM', rainfall_in: 12, lng: -106 });
    const d = render({}, dry);
    const groups = [...d.querySelectorAll('h4')].map((h) => h.textContent);
    expect(groups).toContain("Won't work here");
    const wont = [...d.querySelectorAll('.dp-fit-no > b')].map((b) => b.textContent);
    expect(wont).toContain('Beef (cow-calf)');
    expect(d.textContent).toContain('about 25 acres per cow-calf pair here');
    expect(d.textContent).toContain(
      'NM allows raw milk sales in stores (licensed). Milking is twice a day.',
    );
  });
});

describe('a week of chores', () => {
  it("lists the daily jobs, each weekday's, and the month's one-offs due now", () => {
    const task = (id: string, every: 'day' | 'week' | 'month' | 'year', months: number[]) => ({
      id,
      key: id,
      title: id,
      role: 'garden' as const,
      every,
      min: 10,
      owner: null,
      months,
      who: 'a',
      perWeek: 10,
    });
    const plan: ChorePlan = {
      people: [{ id: 'a', name: 'Ann', kid: false, family: null }],
      tasks: [
        task('Feed hens', 'day', [12]),
        task('Water beds', 'day', [6]),
        task('Clean coop', 'week', [12]),
        task('Check tanks', 'month', [12]),
        task('Sweep chimney', 'year', [12]),
        task('Plant garlic', 'year', [10]),
      ],
      keepers: [],
      hours: { a: 1 },
      cold: [12],
      warm: [],
    };
    const d = document.createElement('div');
    d.innerHTML = weekHtml(plan, new Date(2026, 11, 17)).text;
    const heads = [...d.querySelectorAll('h4, h5')].map((h) => h.textContent);
    expect(heads).toEqual(['A week in December', 'Every day', 'Monday', 'Once this month']);
    const items = [...d.querySelectorAll('li')].map((li) => li.textContent);
    expect(items).toEqual([
      'Feed hens Ann',
      'Clean coop Ann',
      'Check tanks Ann',
      'Sweep chimney Ann',
    ]);
  });
});

describe('the solar sales-tax note of an upgrade', () => {
  it.each([
    [
      'NY',
      10_000,
      'NY exempts solar equipment from its 4% state sales tax: about $400 on this system.',
    ],
    ['TN', 10_000, null],
    ['NY', 0, null],
  ])('%s, solar at %d', (state, cost, text) => {
    const note = solarTaxNote(cost, { place: null }, testCounty({ state }));
    if (text === null) expect(note).toBe('');
    else expect(String(note)).toContain(text);
  });
});
