import { describe, expect, it } from 'vitest';
import type { RoadmapStep } from '../types';
import {
  applyCreditTier,
  creditTiers,
  financeRoad,
  loanKinds,
  loanPayment,
  loansFor,
} from './loans';
import { firstWarmMonth, schedule, seasonShift } from './schedule';
import type { MoveInputs } from '../types';
import { testInputs, testStep } from '../testing';

const step = testStep;
const months = (steps: RoadmapStep[]) => Object.fromEntries(steps.map((s) => [s.id, s.month]));

const road = () => [
  step('land', 15000, true),
  step('home', 10000, true, ['land']),
  step('garden', 3000, false, ['land']),
];

describe('schedule', () => {
  it('savings 20,000 and 1,000 a month: critical steps at 0 and 5, then the garden at 8', () => {
    const s = schedule(road(), { savings: 20000, monthly: 1000 });
    expect(months(s.steps)).toEqual({ land: 0, home: 5, garden: 8 });
    expect(s).toMatchObject({ upfront: 28000, moveInMonth: 5, doneMonth: 8, shortBy: 0 });
  });

  it('no monthly amount: move-in never, short by the shortfall', () => {
    const s = schedule(road(), { savings: 20000, monthly: 0 });
    expect(months(s.steps)).toEqual({ land: 0, home: null, garden: null });
    expect(s).toMatchObject({ moveInMonth: null, doneMonth: null, shortBy: 8000 });
  });

  it('a step marked "have" is month 0 and adds nothing', () => {
    const s = schedule(road(), { savings: 20000, monthly: 1000 }, { land: 'have' });
    expect(months(s.steps)).toEqual({ land: 0, home: 0, garden: 0 });
    expect(s.steps[0].mark).toBe('have');
    expect(s).toMatchObject({ upfront: 13000, moveInMonth: 0, doneMonth: 0 });
  });

  it('after move-in saves at the after rate; a dependency holds a step back; input order kept', () => {
    const steps = [
      step('garden', 500, false, ['home']),
      step('land', 1000, true),
      step('home', 2000, true, ['land']),
    ];
    const s = schedule(steps, { savings: 0, monthly: 1000, after: 250 });
    expect(s.steps.map((x) => x.id)).toEqual(['garden', 'land', 'home']);
    expect(months(s.steps)).toEqual({ land: 1, home: 3, garden: 5 });
  });

  it('whole cents: a monthly amount left after a loan payment divides exactly', () => {
    // 1,000 − 443.37 a month, 0.10 short of 3 months' saving: still 3 months, never 4.
    const s = schedule([step('home', 1669.79, true)], { savings: 0, monthly: 556.63 });
    expect(s.moveInMonth).toBe(3);
    const t = schedule([step('home', 0.3, true)], { savings: 0.1, monthly: 0.2 });
    expect(t.moveInMonth).toBe(1);
  });
});

describe('season shift', () => {
  const dec1 = new Date(2026, 11, 1);
  const nov_mar = { freeze_months: 5 };
  const shell = { home: 'shell', adults: 2, kids: 0 };
  const cabin = { home: 'cabin', adults: 2, kids: 0 };

  it('a December water step moves to April with its note', () => {
    const s = schedule([step('water', 0, true)], { savings: 0, monthly: 0 });
    const { road: r, notes } = seasonShift(s, cabin, nov_mar, dec1);
    expect(r.steps[0].month).toBe(4);
    expect(notes).toEqual([
      {
        step: 'water',
        text: "Water: Trenches for water lines wait for ground that isn't frozen. Moved to Apr.",
      },
    ]);
    expect(r.moveInMonth).toBe(4);
  });

  it('a home on wheels never moves; a built home waits for the ground; dependants follow', () => {
    const s = schedule(
      [step('home', 0, true), step('toilet', 0, true, ['home']), step('garden', 0, false)],
      { savings: 0, monthly: 0 },
    );
    expect(months(seasonShift(s, shell, nov_mar, dec1).road.steps)).toEqual({
      home: 0,
      toilet: 0,
      garden: 4,
    });
    const built = seasonShift(s, cabin, nov_mar, dec1);
    expect(months(built.road.steps)).toEqual({ home: 4, toilet: 4, garden: 4 });
    expect(built.notes.map((n) => n.text)).toEqual([
      "Home: The foundation waits for a month without freezes: concrete can't go on frozen ground and has to be kept from freezing while it cures. Moved to Apr.",
      'Garden: Planting waits for the frosts to end (first warm month here: Apr). Moved to Apr.',
    ]);
    expect(built.road).toMatchObject({ moveInMonth: 4, doneMonth: 4 });
  });

  it('a village own step waits for its shared dependency; marked steps stay', () => {
    const s = schedule(
      [step('s-water', 0, true), step('f1:other', 0, false, ['water']), step('garden', 0, false)],
      { savings: 0, monthly: 0 },
      { garden: 'done' },
    );
    const r = seasonShift(s, cabin, nov_mar, dec1).road;
    expect(months(r.steps)).toEqual({ 's-water': 4, 'f1:other': 4, garden: 0 });
  });

  it('no cold months: unchanged', () => {
    const s = schedule([step('water', 0, true)], { savings: 0, monthly: 0 });
    expect(seasonShift(s, cabin, { temp_min_f: 50 }, dec1)).toEqual({ road: s, notes: [] });
  });

  it.each([
    ['Dec, Jan, Feb', [12, 1, 2], 3],
    ['Nov to Mar', [11, 12, 1, 2, 3], 4],
    ['all twelve', [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], 3],
    ['Jan only', [1], 2],
    ['Dec only', [12], 1],
    ['ten months', [1, 12, 2, 11, 3, 10, 4, 9, 5, 8], 6],
  ])('first warm month after %s is %i', (_why, cold, want) => {
    expect(firstWarmMonth(cold)).toBe(want);
  });
});

describe('loans', () => {
  it('the payment of an amortised loan', () => {
    expect(loanPayment(35000, 9, 120)).toBeCloseTo(443.37, 2);
    expect(loanPayment(1200, 0, 12)).toBe(100);
    expect(loanPayment(0, 9, 12)).toBe(0);
    expect(loanPayment(1000, 9, 0)).toBe(0);
  });

  it.each([
    ['land', false, ['land-loan', 'owner-finance']],
    ['home', true, ['rv-loan']],
    ['home', false, ['home-loan']],
    ['power', false, ['solar-loan']],
    ['garden', false, ['fsa-micro']],
    ['water', false, []],
  ])('loans for %s (on wheels %s)', (id, wheels, want) => {
    expect(loansFor(id, wheels).map((k) => k.id)).toEqual(want);
  });

  const money = { savings: 20000, monthly: 1000 };

  it('a land loan: 30% down on 50,000, and the saving before move-in drops by its payment', () => {
    const steps = [step('land', 50000, true), step('home', 10000, true, ['land'])];
    const f = financeRoad(steps, { ...money, finance: { land: { loan: 'land-loan' } } });
    const pay = loanPayment(35000, 9, 120);
    expect(f.loans[0]).toMatchObject({ principal: 35000, down: 15000, months: 120, rate: 9 });
    expect(f.loans[0].interest).toBeCloseTo(pay * 120 - 35000, 6);
    expect(f.road.steps[0]).toMatchObject({ title: 'Land: down payment', cost: 15000 });
    expect(f.road.steps[0].why).toBe(
      'Land loan: $15,000 down, then $443 a month for 10 years. Why land.',
    );
    expect(f).toMatchObject({ payments: pay, before: pay, cashTotal: 60000 });
    // 25,000 against 20,000 saved and 1,000 − 443.37 a month.
    expect(f.road.moveInMonth).toBe(Math.ceil(5000 / (1000 - pay)));
    expect(f.road.steps[0].month).toBe(0);
    expect(f.payoffMonth).toBe(120);
  });

  it('the FSA microloan caps the principal at 50,000; a marked or unknown loan is not taken', () => {
    const f = financeRoad([step('garden', 80000, false)], {
      ...money,
      finance: { garden: { loan: 'fsa-micro' } },
    });
    expect(f.loans[0]).toMatchObject({ principal: 50000, down: 30000 });
    expect(f.before).toBe(0);
    const none = financeRoad(
      [step('land', 50000, true)],
      { ...money, finance: { land: { loan: 'land-loan' } } },
      { land: 'have' },
    );
    expect(none).toMatchObject({
      loans: [],
      payments: 0,
      interest: 0,
      payoffMonth: null,
      before: 0,
      cashTotal: 0,
    });
    expect(
      financeRoad([step('land', 5, true)], { ...money, finance: { land: { loan: 'nope' } } }).loans,
    ).toEqual([]);
  });

  it('terms are kept within the entry limits; payoff waits for the latest loan', () => {
    const f = financeRoad([step('land', 10000, true), step('power', 40000, false, ['land'])], {
      savings: 0,
      monthly: 2000,
      finance: {
        land: { loan: 'land-loan', rate: 99, years: 50, downPct: 100 },
        power: { loan: 'solar-loan', years: 2 },
      },
    });
    expect(f.loans[0]).toMatchObject({
      rate: 40,
      years: 30,
      downPct: 90,
      principal: 1000,
      down: 9000,
    });
    const power = f.road.steps[1].month!;
    expect(f.payoffMonth).toBe(Math.max(f.road.steps[0].month! + 360, power + 24));
  });

  it('credit tiers seed loans and hired work', () => {
    expect(creditTiers().map((t) => t.label)).toEqual(['Excellent', 'Good', 'Fair', 'Rebuilding']);
    expect(loanKinds()).toHaveLength(6);
    const base = (over: Partial<MoveInputs> = {}) =>
      testInputs({ savings: 0, monthly: 0, ...over });
    const good = base();
    applyCreditTier(good);
    expect(good.finance).toEqual({
      land: { loan: 'land-loan', rate: 9, downPct: 30 },
      home: { loan: 'rv-loan', rate: 9 },
      power: { loan: 'solar-loan', rate: 12.4 },
    });
    expect(
      Object.entries(good.pro ?? {})
        .filter(([, v]) => v)
        .map(([k]) => k),
    ).toEqual(['power', 'kitchen']);
    const poor = base({ home: 'shell', haveLand: true });
    applyCreditTier(poor, 'poor', 'pro');
    expect(poor.finance).toEqual({});
    expect(Object.values(poor.pro ?? {}).every(Boolean)).toBe(true);
    const fair = base({ home: 'cabin' });
    applyCreditTier(fair, 'fair', 'diy');
    expect(fair.finance?.home).toEqual({ loan: 'home-loan', rate: 7.9, downPct: 3.5 });
    expect(fair.finance?.land).toEqual({ loan: 'owner-finance', rate: 9, downPct: 20 });
    expect(Object.values(fair.pro ?? {}).some(Boolean)).toBe(false);
  });
});
