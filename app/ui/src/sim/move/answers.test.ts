// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { onStorage } from '../../lib/storage';
import { defaultInputs, newFamily, switchHousehold, villageTotals, writeBackPlan } from './answers';
import type { MoveInputs } from './types';

const put = (key: string, value: unknown) => localStorage.setItem(key, JSON.stringify(value));
type Stored = Record<string, Record<string, unknown>>;
const read = (key: string) => JSON.parse(localStorage.getItem(key) ?? 'null') as Stored;

beforeEach(() => localStorage.clear());

describe('defaultInputs', () => {
  it.each([
    ['no plan record', undefined, { household: 'couple', adults: 2, kids: 0 }],
    ['not JSON', '{oops', { household: 'couple', adults: 2, kids: 0 }],
    ['solo', { who: { household: 'solo' } }, { household: 'single', adults: 1, kids: 0 }],
    [
      'a family without counts is 2 adults and a kid',
      { who: { household: 'family' } },
      { household: 'family', adults: 2, kids: 1 },
    ],
    [
      'a family with zero counts is 2 adults and a kid',
      { who: { household: 'family', adults: 0, children: 0 } },
      { household: 'family', adults: 2, kids: 1 },
    ],
    [
      'a family keeps its counts',
      { who: { household: 'family', adults: 3, children: 4 } },
      { household: 'family', adults: 3, kids: 4 },
    ],
    [
      'money above 0 replaces the defaults',
      { how: { savings: 5000, monthly: 0 } },
      { savings: 5000, monthly: 1000 },
    ],
  ])('%s', (_why, plan, want) => {
    if (typeof plan === 'string') localStorage.setItem('tarnwick.plan', plan);
    else if (plan) put('tarnwick.plan', plan);
    const got = defaultInputs();
    expect(got).toMatchObject(want);
    expect(got).toMatchObject({ v: 1, grid: 'off', haveLand: false, acres: 1, foodShare: 0.2 });
  });
});

describe('households', () => {
  const couple = (): MoveInputs => ({ ...defaultInputs(), savings: 30000, monthly: 1200 });

  it('a village gets two families, clan money, 5 acres and the totals', () => {
    const i = couple();
    switchHousehold(i, 'village');
    expect(i.families).toHaveLength(2);
    expect(i.families?.map((f) => f.name)).toEqual(['Family 1', 'Family 2']);
    expect(i.families?.[0]).toMatchObject({ adults: 2, kids: 1, savings: 30000, monthly: 1200 });
    expect(i.families?.[1]).toMatchObject({ adults: 2, kids: 0, savings: 15000, monthly: 800 });
    expect(i.families?.[0].id).not.toBe(i.families?.[1].id);
    expect(i).toMatchObject({
      money: 'clan',
      acres: 5,
      adults: 4,
      kids: 1,
      savings: 45000,
      monthly: 2000,
    });
  });

  it('a village switched back to a couple keeps the first family money and 1 acre', () => {
    const i = couple();
    switchHousehold(i, 'village');
    i.families![0].savings = 9000;
    i.families![0].monthly = 700;
    i.acres = 10;
    switchHousehold(i, 'couple');
    expect(i).toMatchObject({
      household: 'couple',
      adults: 2,
      kids: 0,
      savings: 9000,
      monthly: 700,
      acres: 1,
    });
  });

  it('a family has at least one adult and one kid', () => {
    const i = { ...couple(), adults: 0, kids: 0 };
    switchHousehold(i, 'family');
    expect(i).toMatchObject({ adults: 1, kids: 1 });
  });

  it('village totals never go below one adult', () => {
    const i = couple();
    i.household = 'village';
    i.families = [newFamily(1, { adults: 0, kids: 2, savings: 1, monthly: 2 })];
    villageTotals(i);
    expect(i).toMatchObject({ adults: 1, kids: 2, savings: 1, monthly: 2 });
  });

  it('family ids differ within one millisecond', () => {
    const a = newFamily(1, {}, 1000);
    const b = newFamily(2, {}, 1000);
    expect(a.id).toMatch(/^f[0-9a-z]+$/);
    expect(a.id).not.toBe(b.id);
  });
});

describe('writeBackPlan', () => {
  const inputs = (over: Partial<MoveInputs> = {}): MoveInputs => ({
    ...defaultInputs(),
    place: { id: '47001', name: 'Anderson', state: 'TN' },
    ...over,
  });

  it('writes the answers into the plan and the journey, keeping the rest', () => {
    put('tarnwick.plan', {
      v: 1,
      name: 'Ana',
      where: { shortlist: ['01001', '47001', '02002', '03003'], visited: true },
      how: { tier: '', wage: 30 },
      what: { move: 'road' },
    });
    put('tarnwick.journey', { step: 'how' });
    writeBackPlan(
      inputs({ household: 'village', adults: 5, kids: 2, home: 'barndo', savings: -3 }),
    );
    const plan = read('tarnwick.plan');
    expect(plan.where.shortlist).toEqual(['47001', '01001', '02002']);
    expect(plan.where).toMatchObject({ visited: true, checkedRules: false, mustHaves: [] });
    expect(plan.who).toMatchObject({ household: 'community', adults: 5, children: 2 });
    expect(plan.how).toMatchObject({ tier: 'stage5', wage: 30, savings: 0, monthly: 1000 });
    expect(plan.what).toEqual({ move: 'road', dwelling: 'house' });
    expect(plan).toMatchObject({ v: 1, name: 'Ana', started: true, exportedAt: null });
    expect(read('tarnwick.journey')).toEqual({
      step: 'how',
      dwelling: 'house',
      who: 'community',
      tier: 'stage5',
      state: 'TN',
    });
  });

  it('owned land leaves the tier; the shell is a tiny home; storage listeners hear both writes', () => {
    const heard: string[] = [];
    const off = onStorage((k) => heard.push(k));
    writeBackPlan(inputs({ haveLand: true, place: { id: 'E1234', name: 'x', state: '' } }));
    off();
    const plan = read('tarnwick.plan');
    expect(plan.how.tier).toBe('');
    expect(plan.where.shortlist).toEqual([]);
    expect(plan.what.dwelling).toBe('tiny_home');
    expect(heard).toEqual(['tarnwick.plan', 'tarnwick.journey']);
    expect(read('tarnwick.journey')).not.toHaveProperty('state');
  });

  it('an upgrade of an existing house writes nothing', () => {
    writeBackPlan(inputs({ mode: 'retrofit' }));
    expect(localStorage.getItem('tarnwick.plan')).toBeNull();
  });
});
