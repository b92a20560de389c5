// The plan reveal harness's fixture plans: a land loan on a modest budget, and loans on the land,
// the home and the power on a thin one.
import { planFigures } from '../../src/sim/move/figures';
import { financeRoad } from '../../src/sim/move/money/loans';
import { testStep } from '../../src/sim/move/testing';
import type { LoanChoice } from '../../src/sim/move/types';

const step = (id: string, title: string, cost: number, critical: boolean, deps: string[] = []) =>
  testStep(id, cost, critical, deps, title);

const STEPS = [
  step('land', 'Land', 42000, true),
  step('home', 'The home', 19500, true, ['land']),
  step('water', 'Water', 2100, true, ['home']),
  step('power', 'Power', 6400, true, ['home']),
  step('garden', 'Starter garden', 1200, false, ['land']),
];

/** The fixture plan: a land loan on a modest budget, or loans on everything on a thin one. */
export function figures(kind: 'loan' | 'over') {
  const money: { savings: number; monthly: number; finance: Record<string, LoanChoice> } =
    kind === 'loan'
      ? { savings: 18000, monthly: 1400, finance: { land: { loan: 'land-loan' } } }
      : {
          savings: 4000,
          monthly: 600,
          finance: {
            land: { loan: 'land-loan' },
            home: { loan: 'rv-loan' },
            power: { loan: 'solar-loan' },
          },
        };
  const fin = financeRoad(STEPS, money);
  return planFigures(fin, money, 'Anderson, TN', new Date(2026, 11, 17));
}
