// The money summary the master plan's finance reads: cash to move in, the whole roadmap, when,
// what is saved and paid each month, and the bills after the move.
import { MONEY_KEY } from '../../../plan/model';
import { storage } from '../../../lib/storage';
import type { PlanFigures } from '../figures';
import type { MoveInputs } from '../types';
import type { ShiftedRoad } from './road';

/** Days in an average month. */
export const DAYS_A_MONTH = 30.44;

export interface MoveMoney {
  v: 1;
  at: number;
  cash: number;
  everything: number;
  moveInMonth: number | null;
  saving: number;
  monthly: number;
  savings: number;
  payments: number;
  bills: number;
  home: string;
  fips: string | null;
}

/** The entered bills plus the animals' feed a month. */
export function billsTotal(inputs: Pick<MoveInputs, 'bills'>, feed: number): number {
  let sum = feed;
  for (const v of Object.values(inputs.bills)) if (typeof v === 'number' && v > 0) sum += v;
  return sum;
}

/** The money summary of a new homestead's financed road and its plan figures. */
export function moveMoneyOf(
  fin: ShiftedRoad,
  figures: Pick<PlanFigures, 'upfront' | 'days'>,
  inputs: MoveInputs,
  feed: number,
  now: number,
): MoveMoney {
  return {
    v: 1,
    at: now,
    cash: figures.upfront,
    everything: fin.road.upfront,
    moveInMonth: figures.days === null ? null : Math.ceil(figures.days / DAYS_A_MONTH),
    saving: Math.max(0, inputs.monthly - fin.before),
    monthly: inputs.monthly,
    savings: inputs.savings,
    payments: fin.payments,
    bills: Math.round(billsTotal(inputs, feed)),
    home: inputs.home ?? 'shell',
    fips: inputs.place?.id ?? null,
  };
}

/** Stores the summary; a refused write is ignored. */
export function writeMoveMoney(money: MoveMoney): void {
  try {
    storage.set(MONEY_KEY, money);
  } catch {
    // the master plan then works from its own answers
  }
}
