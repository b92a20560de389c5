// @vitest-environment jsdom
// The sheet's stored state, the funds ledger (adding, setting, trimming, buying and refunds, a
// village's spread and shares), the loans that still fit, and the money summary.
import { beforeEach, describe, expect, it } from 'vitest';
import { MemoryStore } from '../../design/testing';
import { testInputs } from '../testing';
import { newFamily } from '../answers';
import {
  appendEntry,
  bankChange,
  FUND_ADD_HELP,
  FUND_SET_HELP,
  FUND_TAKE_OUT,
  readAdd,
  readSet,
  setBalance,
  toggleBought,
  toggleMark,
  type LedgerEntry,
} from './ledger';
import { DEPLOY_KEY, freshDeploy, loadDeploy, type DeployState } from './state';
import { fittingFinance } from './road';

const DAY = '2026-12-17';

function stateOf(over: Parameters<typeof testInputs>[0] = {}): DeployState {
  return { ...freshDeploy(), inputs: testInputs(over) };
}

beforeEach(() => localStorage.clear());

describe('loading the stored state', () => {
  it.each([
    ['nothing stored', null],
    ['not JSON', '{'],
    ['a list', '[]'],
    ['answers of another version', JSON.stringify({ inputs: { v: 2 }, marks: { land: 'done' } })],
    ['answers not an object', JSON.stringify({ inputs: 'x', deployedAt: 5 })],
  ])('%s gives the defaults', (_name, text) => {
    const store = new MemoryStore();
    if (text !== null) store.set(DEPLOY_KEY, text);
    const s = loadDeploy(store);
    expect(s.marks).toEqual({});
    expect(s.deployedAt).toBeNull();
    expect(s.funds).toEqual([]);
    expect(s.inputs).toEqual(freshDeploy().inputs);
    // What was stored is kept aside exactly, not left for the next save to overwrite.
    expect(store.get(`${DEPLOY_KEY}.unreadable`)).toBe(text);
    expect(store.get(DEPLOY_KEY)).toBeNull();
  });

  it('overlays stored answers on the defaults, bills in a fresh object, funds only as a list', () => {
    const store = new MemoryStore();
    const bills = { internet: 80 };
    store.set(
      DEPLOY_KEY,
      JSON.stringify({
        inputs: { v: 1, savings: 5, bills },
        marks: { land: 'have' },
        deployedAt: 9,
        funds: {},
      }),
    );
    const s = loadDeploy(store);
    expect(s.inputs).toMatchObject({ savings: 5, monthly: 1000, household: 'couple', bills });
    expect(s.marks).toEqual({ land: 'have' });
    expect(s.deployedAt).toBe(9);
    expect(s.funds).toEqual([]);
    s.inputs.bills.fuel = 1;
    expect(loadDeploy(store).inputs.bills).toEqual({ internet: 80 });
  });
});

describe('stored answers the sections read', () => {
  it.each([
    ['income not a list', { income: 'eggs' }, 'income'],
    ['an income without units', { income: [{ id: 'eggs' }] }, 'income'],
    ['tools not text', { myTools: [3] }, 'myTools'],
    ['used buying without miles', { used: { on: true } }, 'used'],
    ['a land mark of another word', { land: { water: 'maybe' } }, 'land'],
    ['spare hours as text', { spareHours: '10' }, 'spareHours'],
  ])('%s: dropped, the rest kept, the stored text kept aside', (_name, bad, key) => {
    const store = new MemoryStore();
    const text = JSON.stringify({ inputs: { v: 1, savings: 5, ...bad }, deployedAt: 9 });
    store.set(DEPLOY_KEY, text);
    const s = loadDeploy(store);
    expect(s.inputs).not.toHaveProperty(key);
    expect(s.inputs.savings).toBe(5);
    expect(s.deployedAt).toBe(9);
    expect(store.get(`${DEPLOY_KEY}.unreadable`)).toBe(text);
    expect(loadDeploy(store)).toEqual(s);
  });

  it('well-shaped answers stay and nothing is set aside', () => {
    const store = new MemoryStore();
    const answers = {
      income: [{ id: 'eggs', units: 12 }],
      myTools: ['drill'],
      used: { on: true, miles: 25, zip: '37862' },
      land: { water: 'pass' },
      haulMiles: 40,
    };
    store.set(DEPLOY_KEY, JSON.stringify({ inputs: { v: 1, ...answers } }));
    expect(loadDeploy(store).inputs).toMatchObject(answers);
    expect(store.get(`${DEPLOY_KEY}.unreadable`)).toBeNull();
  });
});

describe('reading amounts', () => {
  it.each([
    ['abc', { error: FUND_ADD_HELP }],
    ['', { error: FUND_ADD_HELP }],
    ['0', { error: FUND_ADD_HELP }],
    ['-50', { error: FUND_TAKE_OUT }],
    ['$1,250', { amt: 1250 }],
    [' 99.6 ', { amt: 100 }],
  ])('add %j', (text, out) => expect(readAdd(text)).toEqual(out));

  it.each([
    ['x', { error: FUND_SET_HELP }],
    ['', { error: FUND_SET_HELP }],
    ['$12,000', { amt: 12000 }],
  ])('set %j', (text, out) => expect(readSet(text)).toEqual(out));

  it('setting 12000 from 9000 logs the difference as "set"', () => {
    const s = stateOf({ savings: 9000 });
    setBalance(s, 12000, DAY);
    expect(s.inputs.savings).toBe(12000);
    expect(s.funds).toEqual([{ at: DAY, amt: 3000, kind: 'set' }]);
  });
});

describe('trimming the ledger', () => {
  const entries = (n: number, kind: (i: number) => LedgerEntry['kind']) =>
    Array.from({ length: n }, (_, i): LedgerEntry => ({ at: DAY, amt: i, kind: kind(i) }));

  it('drops the oldest adds and sets above 500, keeping every spend', () => {
    const funds: LedgerEntry[] = [];
    for (const e of entries(505, (i) => (i % 50 === 0 ? 'spent' : 'add'))) appendEntry(funds, e);
    expect(funds).toHaveLength(500);
    expect(funds.filter((e) => e.kind === 'spent')).toHaveLength(11);
    // the five adds dropped are the oldest ones
    expect(funds.filter((e) => e.kind === 'add')[0].amt).toBe(6);
  });

  it('keeps only the last 800 spends and refunds', () => {
    const funds: LedgerEntry[] = [];
    for (const e of entries(900, (i) => (i % 2 ? 'spent' : 'refund'))) appendEntry(funds, e);
    expect(funds).toHaveLength(800);
    expect(funds[0].amt).toBe(100);
    expect(funds[799].amt).toBe(899);
  });
});

describe('buying and marks', () => {
  it('spends what is in the bank and refunds exactly that on undo', () => {
    const s = stateOf({ savings: 600 });
    expect(toggleBought(s, 'home', [{ amt: 1000 }], DAY)).toBe(true);
    expect(s.inputs.savings).toBe(0);
    expect(s.funds).toEqual([{ at: DAY, amt: -600, kind: 'spent', note: 'home' }]);
    bankChange(s, 50, { kind: 'add', at: DAY });
    expect(toggleBought(s, 'home', [{ amt: 1000 }], DAY)).toBe(false);
    expect(s.marks).toEqual({});
    expect(s.inputs.savings).toBe(650);
    expect(s.funds.at(-1)).toEqual({ at: DAY, amt: 600, kind: 'refund', note: 'home' });
  });

  it('refunds only the spends since the last refund of the same step', () => {
    const s = stateOf({ savings: 3000 });
    toggleBought(s, 'land', [{ amt: 1000 }], DAY);
    toggleBought(s, 'water', [{ amt: 500 }], DAY);
    toggleBought(s, 'land', [], DAY);
    expect(s.inputs.savings).toBe(2500);
    toggleBought(s, 'land', [{ amt: 700 }], DAY);
    expect(s.inputs.savings).toBe(1800);
    toggleBought(s, 'land', [], DAY);
    expect(s.inputs.savings).toBe(2500);
    expect(s.funds.filter((e) => e.kind === 'refund').map((e) => e.amt)).toEqual([1000, 700]);
  });

  it('taking a bought mark over to "had it" refunds; a second press clears it', () => {
    const s = stateOf({ savings: 2000 });
    toggleBought(s, 'power', [{ amt: 800 }], DAY);
    toggleMark(s, 'power', 'have', DAY);
    expect(s.marks).toEqual({ power: 'have' });
    expect(s.inputs.savings).toBe(2000);
    toggleMark(s, 'power', 'have', DAY);
    expect(s.marks).toEqual({});
    expect(s.inputs.savings).toBe(2000);
  });
});

describe('a village bank', () => {
  const village = (savings: number[]) => {
    const families = savings.map((sv, i) => newFamily(i + 1, { savings: sv, monthly: 100 }, 1));
    return stateOf({ household: 'village', families, money: 'clan' });
  };

  it.each([
    ['by savings, the last taking the remainder', [1000, 2000, 0], 100, [1033, 2067, 0]],
    ['equally when all are 0', [0, 0, 0], 100, [33, 33, 34]],
    ['never below 0 on the way out', [100, 300], -1000, [0, 0]],
  ])('spreads an amount %s', (_name, savings, amount, after) => {
    const s = village(savings);
    const applied = bankChange(s, amount, { kind: 'add', at: DAY });
    expect(s.inputs.families!.map((f) => f.savings)).toEqual(after);
    expect(s.inputs.savings).toBe(after.reduce((a, b) => a + b, 0));
    expect(applied).toBe(after.reduce((a, b) => a + b, 0) - savings.reduce((a, b) => a + b, 0));
    for (const e of s.funds) expect(s.inputs.families!.map((f) => f.id)).toContain(e.who);
  });

  it('adds to the viewed family only', () => {
    const s = village([1000, 2000]);
    const who = s.inputs.families![1].id;
    bankChange(s, 250, { kind: 'add', at: DAY }, who);
    expect(s.inputs.families!.map((f) => f.savings)).toEqual([1000, 2250]);
    expect(s.funds).toEqual([{ at: DAY, amt: 250, kind: 'add', who }]);
  });

  it("spends a shared step's shares from each family and refunds them to each", () => {
    const s = village([1000, 200]);
    const [a, b] = s.inputs.families!.map((f) => f.id);
    toggleBought(
      s,
      's-water',
      [
        { who: a, amt: 600 },
        { who: b, amt: 600 },
      ],
      DAY,
    );
    expect(s.inputs.families!.map((f) => f.savings)).toEqual([400, 0]);
    toggleBought(s, 's-water', [], DAY);
    expect(s.inputs.families!.map((f) => f.savings)).toEqual([1000, 200]);
    expect(s.inputs.savings).toBe(1200);
  });
});

describe('loans that still fit', () => {
  it("drops a cabin's home loan once the home is a tiny house on wheels", () => {
    const finance = { home: { loan: 'home-loan' }, land: { loan: 'land-loan' } };
    expect(fittingFinance({ home: 'cabin', finance })).toEqual(finance);
    expect(fittingFinance({ home: 'shell', finance })).toEqual({ land: { loan: 'land-loan' } });
  });
});
