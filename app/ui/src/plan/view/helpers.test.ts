// The view's pure helpers: the export file name, the next step, the budget card's texts and the
// timeline's bars.
import { describe, expect, it } from 'vitest';
import { budgetStats, type BudgetInput, type FinanceFigures } from './budget-texts';
import { baseName, exportFileName } from './export-name';
import {
  nextStep,
  progressOf,
  questionForItem,
  walkStart,
  type SectionLists,
  type StepItem,
} from './next-step';
import { MIN_BAR_WIDTH, timelineBars } from './timeline-bars';
import { PLAN_QUESTIONS } from './data';
import { emptyDesign, loadPlan, planFinance, tierById, type PlanDesign } from '../model';
import type { CountyProfile } from '../../lib/types';

describe('exportFileName', () => {
  it.each([
    ['  Our / Plan!  ', 'Tarnwick-Our-Plan.pdf'],
    ['', 'Tarnwick-My-Solvane-Plan.pdf'],
    ['   ', 'Tarnwick-My-Solvane-Plan.pdf'],
    ['a_b c', 'Tarnwick-a_b-c.pdf'],
    ['日本の計画', 'Tarnwick-My-Solvane-Plan.pdf'],
    ['Café --- Plan 2', 'Tarnwick-Caf-Plan-2.pdf'],
  ])('%j → %s', (title, name) => {
    expect(exportFileName(title)).toBe(name);
  });

  it('names the plan data with the same slug', () => {
    expect(exportFileName('Our / Plan!', 'json')).toBe('Tarnwick-Our-Plan.json');
  });

  it('reads the file name of an answered path', () => {
    expect(baseName('/home/a/Exports/Tarnwick-X.pdf')).toBe('Tarnwick-X.pdf');
    expect(baseName('C:\\Users\\a\\Tarnwick-X.pdf')).toBe('Tarnwick-X.pdf');
  });
});

function item(id: string, done: boolean, flags: Partial<StepItem> = {}): StepItem {
  return { id, text: id, done, ...flags };
}

function lists(over: Partial<Record<keyof SectionLists, StepItem[]>>): SectionLists {
  return { why: [], where: [], what: [], who: [], how: [], ...over };
}

describe('nextStep', () => {
  it('prefers an automatic required item in a later section to a manual one earlier', () => {
    const l = lists({
      where: [item('first', true), item('rules', false, { manual: true })],
      how: [item('tier', false)],
    });
    expect(nextStep(l)).toMatchObject({ section: 'how', item: { id: 'tier' } });
  });

  it('walks the four passes in order', () => {
    const manualRequired = item('m', false, { manual: true });
    const extraAuto = item('short', false, { extra: true });
    const extraManual = item('rules', false, { extra: true, manual: true });
    expect(nextStep(lists({ why: [extraManual, extraAuto], who: [manualRequired] }))?.item.id).toBe(
      'm',
    );
    expect(nextStep(lists({ why: [extraManual], who: [extraAuto] }))?.item.id).toBe('short');
    expect(nextStep(lists({ why: [extraManual] }))?.item.id).toBe('rules');
    expect(
      nextStep(
        lists({ why: [item('motives', true)], how: [item('launch', true, { extra: true })] }),
      ),
    ).toBeNull();
  });

  it('opens the question that answers the item, else the section’s first', () => {
    const key = (i: number) => PLAN_QUESTIONS[i].key;
    expect(key(questionForItem('where', 'rules'))).toBe('county');
    expect(key(questionForItem('how', 'target'))).toBe('money');
    expect(key(questionForItem('what', 'needs'))).toBe('dwelling');
    expect(key(questionForItem('who', 'unknown-item'))).toBe('household');
  });

  it('walks from the first section with an open required item, else from why', () => {
    const l = lists({
      why: [item('motives', true)],
      where: [item('short', false, { extra: true })],
      who: [item('skills', false)],
    });
    expect(PLAN_QUESTIONS[walkStart(l)].key).toBe('household');
    expect(walkStart(lists({ why: [item('motives', true)] }))).toBe(0);
    expect(progressOf(l)).toEqual({ done: 1, total: 2 });
  });
});

const FINANCE: FinanceFigures = {
  gearLow: 8450,
  gearHigh: 8450,
  gearSource: 'tier',
  land: 4200,
  landAcres: 1,
  upfrontLow: 12650,
  monthsToGoal: 5,
  monthlyBurn: 957,
  cashToMoveIn: null,
};

function budget(
  over: Partial<BudgetInput> = {},
  finance: Partial<FinanceFigures> = {},
): BudgetInput {
  return {
    finance: { ...FINANCE, ...finance },
    tierLabel: 'Standard',
    savings: 2000,
    monthly: 500,
    wage: 20,
    roadPlan: true,
    landPerAcre: 4200,
    countyKnown: true,
    ...over,
  };
}

describe('budgetStats', () => {
  it('gives the five figures of a tier-priced land plan', () => {
    expect(budgetStats(budget()).map((s) => [s.label, s.value, s.note])).toEqual([
      ['Gear', '$8,450', 'Typical Standard total'],
      ['Land', '$4,200', '1 acre at $4,200/acre'],
      ['Up front', '$12.7k', '$2,000 saved'],
      ['Time to goal', '5 mo', 'Saving $500/mo'],
      ['Monthly after', '$957/mo', '≈11 h of work a week vs 44 renting'],
    ]);
    expect(budgetStats(budget()).find((s) => s.key === 'land')?.estimate).toBe(true);
  });

  it('drops the land figure and names the cash to move in with a money record', () => {
    const stats = budgetStats(budget({}, { cashToMoveIn: 9000, upfrontLow: 9000, land: null }));
    expect(stats.map((s) => s.key)).toEqual(['gear', 'cash', 'time', 'monthly']);
    expect(stats[1]).toMatchObject({
      label: 'Cash to move in',
      value: '$9,000',
      note: 'Down payments and must-haves, as in the Simulator',
    });
  });

  it('shows the empty and edge texts', () => {
    const stats = budgetStats(
      budget(
        { tierLabel: null, savings: 0, monthly: 0, wage: 0, countyKnown: false, landPerAcre: null },
        {
          gearLow: 0,
          gearHigh: 0,
          gearSource: 'none',
          land: null,
          landAcres: 2,
          upfrontLow: 0,
          monthsToGoal: null,
        },
      ),
    );
    expect(stats.map((s) => [s.value, s.note])).toEqual([
      ['—', 'Design or pick a tier'],
      ['—', 'Not needed, included, or no county yet'],
      ['—', 'Before savings'],
      ['—', 'Add a monthly amount'],
      ['$957/mo', 'KVTH road budget'],
    ]);
    const land = budgetStats(
      budget({ roadPlan: false, wage: 0 }, { land: 9000, landAcres: 3, monthsToGoal: 0 }),
    );
    expect(land.map((s) => s.note)).toContain('3 acres at $4,200/acre');
    expect(land.find((s) => s.key === 'time')?.value).toBe('Ready now');
    expect(land.find((s) => s.key === 'monthly')?.note).toBe('Loan payments and bills');
  });

  it('shows a design’s range and its source', () => {
    const gear = budgetStats(budget({}, { gearLow: 6000, gearHigh: 14500, gearSource: 'sim' }))[0];
    expect(gear).toMatchObject({ value: '$6k–$14.5k', note: 'From your Simulator design' });
  });
});

describe('the budget of a plan', () => {
  const county = { fips: '47001', land_cost_per_acre: 1220 } as unknown as CountyProfile;
  const lot = (tierGear: PlanDesign['tierGear']): PlanDesign => ({ ...emptyDesign(), tierGear });
  const texts = (tier: string, dwelling: string, c: CountyProfile | null, savings: number) => {
    const plan = loadPlan();
    Object.assign(plan.how, { tier, savings, monthly: 0 });
    plan.what.dwelling = dwelling;
    const finance = planFinance(plan, lot({ stage5: { low: 10100, high: 14200 } }), c);
    return budgetStats(
      budget(
        {
          tierLabel: tierById(tier)?.label ?? null,
          savings,
          monthly: 0,
          roadPlan: false,
          landPerAcre: c ? 1220 : null,
          countyKnown: c !== null,
        },
        finance,
      ),
    ).map((s) => [s.label, s.value, s.note]);
  };

  it.each([
    [
      'tier only: Land + cabin, no county yet',
      texts('stage5', '', null, 50000),
      [
        ['Gear', '$10.1k–$14.2k', 'Stage 5 · Land + Cabin lot in the Simulator'],
        ['Land', '—', 'Not needed, included, or no county yet'],
        ['Time to goal', '—', 'Add a monthly amount'],
      ],
    ],
    [
      'land only: a cabin on $1,220 land, no tier or design',
      texts('', 'cabin', county, 5000),
      [
        ['Gear', '—', 'Design or pick a tier'],
        ['Land', '$1,220', '1 acre at $1,220/acre'],
        ['Time to goal', '—', 'Add a monthly amount'],
      ],
    ],
    [
      'full: Land + cabin on $1,220 land, both covered',
      texts('stage5', 'cabin', county, 20000),
      [
        ['Gear', '$10.1k–$14.2k', 'Stage 5 · Land + Cabin lot in the Simulator'],
        ['Land', '$1,220', '1 acre at $1,220/acre'],
        ['Time to goal', 'Ready now', 'Add a monthly amount'],
      ],
    ],
  ])('%s', (_name, got, want) => {
    for (const row of want) expect(got).toContainEqual(row);
  });
});

describe('timelineBars', () => {
  const d = (month: number) => new Date(2027, month, 1);
  it('places bars from the first start to the last end, with a narrowest width', () => {
    const bars = timelineBars([
      { id: 'prepare', start: d(0), end: d(0) },
      { id: 'save', start: d(0), end: d(6) },
      { id: 'launch', start: d(6), end: d(8) },
      { id: 'live', start: d(8), end: d(12) },
    ]);
    const span = d(12).getTime() - d(0).getTime();
    expect(bars[0]).toEqual({ left: 0, width: MIN_BAR_WIDTH, colour: 'var(--plan-leaf)' });
    expect(bars[1].width).toBeCloseTo((d(6).getTime() - d(0).getTime()) / span, 10);
    expect(bars[2].left).toBeCloseTo((d(6).getTime() - d(0).getTime()) / span, 10);
    expect(bars.map((b) => b.colour)).toEqual([
      'var(--plan-leaf)',
      'var(--plan-gold)',
      'var(--plan-rust)',
      'var(--plan-leaf)',
    ]);
    expect(bars[3].left + bars[3].width).toBeCloseTo(1, 10);
  });

  it('survives a zero span and no phases', () => {
    expect(timelineBars([{ id: 'land', start: d(1), end: d(1) }])).toEqual([
      { left: 0, width: MIN_BAR_WIDTH, colour: 'var(--plan-ochre)' },
    ]);
    expect(timelineBars([])).toEqual([]);
  });
});
