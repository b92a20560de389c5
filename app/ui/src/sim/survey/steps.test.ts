import { describe, expect, it } from 'vitest';
import { testInputs } from '../move/testing';
import type { CatalogItem } from '../types';
import {
  canLeave,
  countySearch,
  finishInputs,
  householdOf,
  setCount,
  setGroup,
  skipStep,
  startAnswers,
  summaryRows,
} from './answers';
import {
  amountText,
  animalOptions,
  buildSteps,
  chipLabel,
  cleanName,
  parseAmount,
  visibleSteps,
  type StepEnv,
} from './steps';
import type { SurveyAnswers, SurveyStep } from './types';

const saved = testInputs;

const item = (id: string, builder: string, retired?: string) =>
  ({ id, builder, ...(retired ? { retired } : {}) }) as unknown as CatalogItem;
const CATALOG = [
  item('old-coop', 'coop', '2025'),
  item('coop-1', 'coop'),
  item('goat-shed', 'goats'),
  item('hive', 'beehive'),
  item('cow-barn', 'dairyCow'),
];
const ENV: StepEnv = { hasCounties: true, animals: animalOptions(CATALOG) };
const STEPS = buildSteps(ENV);
const stepById = (id: string, steps = STEPS): SurveyStep => {
  const s = steps.find((x) => x.id === id);
  if (!s) throw new Error(`no step ${id}`);
  return s;
};
const numbers = (a: SurveyAnswers, steps = STEPS) =>
  visibleSteps(steps, a).map((s) => steps.indexOf(s) + 1);
const range = (lo: number, hi: number) => Array.from({ length: hi - lo + 1 }, (_, i) => lo + i);
const answers = (over: Partial<SurveyAnswers> = {}): SurveyAnswers => ({
  ...startAnswers(saved()),
  ...over,
});

describe('the steps', () => {
  it('are 45, with unique ids', () => {
    expect(STEPS).toHaveLength(45);
    expect(new Set(STEPS.map((s) => s.id)).size).toBe(45);
  });

  const owner = answers({ mode: 'retrofit' });
  const renter = answers({ mode: 'retrofit' });
  renter.retro.own = 'rent';
  it.each([
    // [road, answers, visible step numbers]
    ['retrofit owner', owner, [...range(1, 5), ...range(33, 45)]],
    ['renter', renter, [...range(1, 5), 33, 34, ...range(40, 45)]],
    ['new, own land', answers({ where: 'have' }), [...range(1, 8), 26, 27, 28, 31, 32, 45]],
    [
      'new, own land, animals',
      answers({ where: 'have', wantAnimals: 'yes' }),
      [...range(1, 8), ...range(26, 32), 45],
    ],
    [
      'new, a named county',
      answers({ where: 'area', place: { id: '47155', label: 'Sevier County', sub: 'TN' } }),
      [...range(1, 7), 9, 24, ...range(26, 28), ...range(31, 32), 45],
    ],
    [
      'new, a named state',
      answers({ where: 'area', inState: 'TN' }),
      [...range(1, 7), 9, ...range(12, 28), 31, 32, 45],
    ],
    [
      'best spot, anywhere, four seasons',
      answers({ where: 'best', scope: 'us', spot: { seasons: 'four' } }),
      [...range(1, 7), 10, ...range(12, 28), 31, 32, 45],
    ],
    [
      'best spot in the West, warm all year',
      answers({ where: 'best', scope: 'west', spot: { seasons: 'hot' } }),
      [...range(1, 7), 10, 11, 12, ...range(14, 28), 31, 32, 45],
    ],
    [
      'best spot, a group of families',
      answers({ where: 'best', scope: 'us', group: true }),
      [...range(1, 7), 10, ...range(12, 23), ...range(25, 28), 31, 32, 45],
    ],
  ])('%s', (_road, a, want) => {
    expect(numbers(a)).toEqual(want);
  });

  it('shows the animals steps after "Yes, a few" with the live catalog items', () => {
    const a = answers({ where: 'have' });
    stepById('wantAnimals').set?.(a, 'yes');
    expect(numbers(a)).toContain(29);
    expect(numbers(a)).toContain(30);
    expect(
      stepById('animals1')
        .opts?.(a)
        .map((o) => [o.v, o.label]),
    ).toEqual([
      ['coop-1', 'Chickens'],
      ['goat-shed', 'Goats'],
    ]);
    expect(
      stepById('animals2')
        .opts?.(a)
        .map((o) => o.v),
    ).toEqual(['hive', 'cow-barn']);
    stepById('animals1').set?.(a, 'coop-1');
    stepById('animals1').set?.(a, 'hive');
    expect(a.animals).toEqual(['coop-1']);
    stepById('wantAnimals').set?.(a, 'no');
    expect(a.animals).toEqual([]);
  });

  it('offers two places to start from without the county table', () => {
    const steps = buildSteps({ ...ENV, hasCounties: false });
    expect(
      stepById('where', steps)
        .opts?.(answers())
        .map((o) => o.v),
    ).toEqual(['have', 'area']);
    expect(
      stepById('where')
        .opts?.(answers())
        .map((o) => o.v),
    ).toEqual(['have', 'area', 'best']);
  });

  it('forgets the place when the mode changes, and the road answers when "where" does', () => {
    const a = answers({ where: 'area', inState: 'TN', q: 'ten', region: null, hits: [] });
    stepById('where').set?.(a, 'best');
    expect(a).toMatchObject({ where: 'best', inState: '', hits: null, scope: null });
    stepById('mode').set?.(a, 'retrofit');
    expect(a).toMatchObject({ mode: 'retrofit', where: null, q: '', place: null });
  });

  it('names the user in the mode question', () => {
    expect(stepById('mode').title(answers({ who: 'Ada' }))).toBe(
      'Good to meet you, Ada. What are we planning?',
    );
    expect(stepById('mode').title(answers())).toBe('What are we planning?');
  });
});

describe('money and size fields', () => {
  it.each([
    [10000, undefined, '$10k'],
    [1500, undefined, '$1.5k'],
    [500, undefined, '$500'],
    [1400, 'sq ft', '1,400'],
  ])('chip %s (%s) reads %s', (v, unit, want) => {
    expect(chipLabel(v, unit)).toBe(want);
  });

  it('reads typed amounts with grouping or a dollar sign and caps the size', () => {
    const a = answers();
    stepById('cash').set?.(a, '$12,500.4');
    expect(a.savings).toBe(12500);
    expect(amountText(a.savings)).toBe('12,500');
    expect(parseAmount('-3')).toBe(3);
    expect(parseAmount('abc')).toBe(0);
    stepById('r-sqft').set?.(a, '25000');
    expect(a.retro.sqft).toBe(20000);
    stepById('cash').set?.(a, '$2,000,000,000');
    expect(a.savings).toBe(1_000_000_000);
  });
});

describe('people', () => {
  it('raises the adults to 4 for a group, and keeps counts in bounds', () => {
    const a = answers({ adults: 1 });
    setGroup(a, true);
    expect(a.adults).toBe(4);
    setCount(a, 'adults', 1);
    expect(a.adults).toBe(2);
    setGroup(a, false);
    setCount(a, 'adults', 0);
    expect(a.adults).toBe(1);
    setCount(a, 'kids', 20);
    expect(a.kids).toBe(12);
    setCount(a, 'kids', -1);
    expect(a.kids).toBe(0);
  });

  it('keeps letters and marks of a name, and cuts it to 32', () => {
    expect(cleanName("Zoë-Ann O'Neil 3rd")).toBe("Zoë-Ann O'Neil rd");
    expect(cleanName('<b>Bo</b>')).toBe('bBob');
    expect(cleanName('x'.repeat(40))).toHaveLength(32);
  });
});

describe('spot answers', () => {
  it('adds tornadoes with hurricanes and drops both together', () => {
    const a = answers({ where: 'best' });
    const hazards = stepById('hazards');
    hazards.set?.(a, 'hurricane');
    expect(a.spot.hazards).toEqual(['hurricane', 'tornado']);
    hazards.set?.(a, 'fire');
    hazards.set?.(a, 'hurricane');
    expect(a.spot.hazards).toEqual(['fire']);
  });

  it('drops the snow answer and the snow step for cold and snowy', () => {
    const a = answers({ where: 'best', scope: 'us' });
    stepById('snow').set?.(a, 'love');
    const before = visibleSteps(STEPS, a).length;
    stepById('seasons').set?.(a, 'cold');
    expect(a.spot.snow).toBeUndefined();
    expect(numbers(a)).not.toContain(13);
    expect(visibleSteps(STEPS, a).length).toBe(before - 1);
  });

  it('skips by forgetting the answer', () => {
    const a = answers({ credit: 'fair', spot: { politics: 'left', landscape: 'desert' } });
    for (const id of ['credit', 'politics', 'landscape']) skipStep(stepById(id), a);
    expect(a.credit).toBeNull();
    expect(a.spot).toEqual({});
  });

  it('searches a group on at least 5 acres with the larger budget', () => {
    const s = countySearch(
      answers({ group: true, acres: 1, savings: 10000, monthly: 1000, inState: 'TN' }),
    );
    expect(s).toMatchObject({ acres: 5, landBudget: 12000 });
    expect(s.where).toEqual({ scope: 'states', states: ['TN'] });
    expect(countySearch(answers({ region: 'plains' })).where).toEqual({
      scope: 'region',
      region: 'plains',
    });
  });
});

describe('leaving a step', () => {
  it.each([
    ['mode', {}, true],
    ['power', {}, false],
    ['power', { grid: 'off' }, true],
    ['address', { where: 'have' }, false],
    ['r-where', { mode: 'retrofit', place: { id: '1', label: 'X', sub: 'TN' } }, true],
    ['area', { inState: 'TN' }, true],
    ['area', {}, false],
    ['results', { hits: [] }, false],
    ['r-want', { want: [] }, false],
    ['hazards', {}, true],
  ] as const)('%s with %j: %s', (id, over, want) => {
    expect(canLeave(stepById(id), answers(over as Partial<SurveyAnswers>))).toBe(want);
  });
});

describe('finish', () => {
  it('splits a group over its families, remainders to the first', () => {
    const a = answers({ group: true, adults: 5, kids: 3, savings: 25001, monthly: 1001 });
    const out = finishInputs(a, saved(), undefined);
    expect(out.household).toBe('village');
    expect(out.families?.map((f) => [f.adults, f.kids, f.savings, f.monthly])).toEqual([
      [3, 2, 12501, 501],
      [2, 1, 12500, 500],
    ]);
    expect(out).toMatchObject({ adults: 5, kids: 3, savings: 25001, monthly: 1001, acres: 5 });
  });

  it.each([
    [1, 1, 'family'],
    [1, 0, 'single'],
    [2, 0, 'couple'],
    [3, 0, 'family'],
  ] as const)('%s adults and %s kids are a %s', (adults, kids, want) => {
    expect(householdOf(answers({ adults, kids }))).toBe(want);
    const out = finishInputs(answers({ adults, kids }), saved({ household: 'village' }), undefined);
    expect(out).toMatchObject({ household: want, adults, kids });
  });

  it('hands over the new road with defaults and no reasons unless scored', () => {
    const a = answers({ where: 'have', who: 'Ada', homeUnsure: true, adults: 2, kids: 1 });
    a.found = { pin: { lat: 35, lon: -83 }, county: null, name: 'x' };
    const out = finishInputs(a, saved({ why: ['old'], parcel: null }), {
      fips: '47155',
      name: 'Sevier County',
      state: 'TN',
    });
    expect(out).toMatchObject({
      who: 'Ada',
      haveLand: true,
      pin: { lat: 35, lon: -83 },
      look: 'real',
      home: 'cabin',
      grid: 'off',
      place: { id: '47155', name: 'Sevier County', state: 'TN' },
    });
    expect(out.why).toBeUndefined();
    expect('parcel' in out).toBe(false);
    expect(out.pro).toBeDefined();
  });

  it('hands over the retrofit answers with what to add', () => {
    const a = answers({ mode: 'retrofit', want: ['power'] });
    const out = finishInputs(a, saved({ pin: { lat: 1, lon: 1 } }), undefined);
    expect(out.retro).toMatchObject({ own: 'own', sqft: 1400, want: ['power'] });
    expect(out.pin).toBeUndefined();
  });
});

describe('summary', () => {
  it('sums up the new road', () => {
    const a = answers({
      adults: 2,
      kids: 1,
      group: false,
      savings: 30000,
      monthly: 1500,
      credit: 'poor',
      acres: 5,
      home: 'cabin',
      grid: 'hybrid',
      food: 0.25,
      animals: ['coop-1', 'hive'],
    });
    expect(summaryRows(a, { name: 'Sevier County', state: 'TN' }, ENV.animals)).toEqual([
      { label: 'Who', text: '2 adults, 1 kid' },
      { label: 'Money', text: '$30,000 now, $1,500 a month, rebuilding credit' },
      { label: 'Where', text: 'Sevier County, TN' },
      { label: 'Land', text: 'About 5 acres, to buy' },
      { label: 'Home', text: 'Cabin kit, grid as a backup' },
      { label: 'Food', text: '25% grown, with chickens, bees' },
      { label: 'Build', text: 'Pros for the wiring and stove, the rest yourself' },
    ]);
  });

  it('sums up the retrofit road', () => {
    const rows = summaryRows(answers({ mode: 'retrofit', credit: 'good' }), undefined, []);
    expect(rows.map((r) => r.text)).toEqual([
      '2 adults',
      '$20,000 now, $1,000 a month',
      '—',
      'Lower bills',
    ]);
  });
});
