// Loans on big steps: the monthly payment, the road financed with down payments in place of the
// whole cost, and the loans and hired work a credit tier suggests.
import { homeKind } from '../../land/homes';
import type { LoanChoice, MoveInputs, RoadmapStep } from '../types';
import {
  CREDIT_TIERS,
  LOAN_KINDS,
  LOAN_LIMITS,
  MIX_PRO_STEPS,
  PRO_STEPS,
  type CreditTier,
  type LoanKind,
  type TierId,
} from './loan-table';
import { schedule, type Marks, type Schedule } from './schedule';
import { formatInt } from '../../../lib/format';

export interface Loan {
  stepId: string;
  def: LoanKind;
  rate: number;
  years: number;
  downPct: number;
  cost: number;
  down: number;
  principal: number;
  payment: number;
  months: number;
  interest: number;
}

export interface FinancedRoad {
  road: Schedule;
  loans: Loan[];
  /** Dollars a month of all loan payments. */
  payments: number;
  interest: number;
  payoffMonth: number | null;
  /** The unmarked steps' cost before any loan. */
  cashTotal: number;
  /** Dollars a month of payments due before the move (loans on critical steps). */
  before: number;
}

/** The kinds of loan in the order they are offered. */
export function loanKinds(): readonly LoanKind[] {
  return LOAN_KINDS;
}

/** The loans offered for a step: the RV loan only for a home on wheels, the mortgage only for one that is not. */
export function loansFor(step: Pick<RoadmapStep, 'id'> | string, onWheels: boolean): LoanKind[] {
  const id = typeof step === 'string' ? step : step.id;
  return LOAN_KINDS.filter(
    (k) =>
      k.step === id && !(k.id === 'rv-loan' && !onWheels) && !(k.id === 'home-loan' && onWheels),
  );
}

/** The monthly payment of a loan of `principal` at `rate` % a year over `months`. */
export function loanPayment(principal: number, rate: number, months: number): number {
  if (principal <= 0 || months <= 0) return 0;
  const r = rate / 100 / 12;
  if (r === 0) return principal / months;
  return (principal * r) / (1 - Math.pow(1 + r, -months));
}

const clamp = (v: number | undefined, [lo, hi]: readonly [number, number], fallback: number) =>
  typeof v === 'number' && Number.isFinite(v) ? Math.min(hi, Math.max(lo, v)) : fallback;
const fmt = (n: number) => formatInt(Math.round(n));

function loanOf(step: RoadmapStep, choice: LoanChoice): Loan | null {
  const def = LOAN_KINDS.find((k) => k.id === choice.loan);
  if (!def) return null;
  const rate = clamp(choice.rate, LOAN_LIMITS.rate, def.rate);
  const years = clamp(choice.years, LOAN_LIMITS.years, def.years);
  const downPct = clamp(choice.downPct, LOAN_LIMITS.downPct, def.downPct);
  const whole = Math.round(step.cost * (1 - downPct / 100));
  const principal = def.max !== undefined ? Math.min(def.max, whole) : whole;
  const months = Math.round(years * 12);
  const payment = loanPayment(principal, rate, months);
  return {
    stepId: step.id,
    def,
    rate,
    years,
    downPct,
    cost: step.cost,
    down: step.cost - principal,
    principal,
    payment,
    months,
    interest: payment * months - principal,
  };
}

/**
 * The road with each financed step (a known loan, unmarked, costing something) replaced by its
 * down payment, scheduled on what is left of the monthly amount once the payments are made.
 */
export function financeRoad(
  steps: readonly RoadmapStep[],
  inputs: Pick<MoveInputs, 'finance' | 'savings' | 'monthly'> & { after?: number },
  marks: Marks = {},
): FinancedRoad {
  const cashTotal = steps.filter((s) => !marks[s.id]).reduce((sum, s) => sum + s.cost, 0);
  const money = { savings: inputs.savings, monthly: inputs.monthly, after: inputs.after };
  const loans: Loan[] = [];
  const replaced = steps.map((s) => {
    const choice = inputs.finance?.[s.id];
    if (!choice || marks[s.id] || !(s.cost > 0)) return s;
    const loan = loanOf(s, choice);
    if (!loan) return s;
    loans.push(loan);
    return {
      ...s,
      title: `${s.title}: down payment`,
      cost: loan.down,
      why: `${loan.def.title}: $${fmt(loan.down)} down, then $${fmt(loan.payment)} a month for ${loan.years} years. ${s.why}`,
    };
  });
  if (loans.length === 0)
    return {
      road: schedule(steps, money, marks),
      loans,
      payments: 0,
      interest: 0,
      payoffMonth: null,
      cashTotal,
      before: 0,
    };
  const payments = loans.reduce((sum, l) => sum + l.payment, 0);
  const critical = new Set(steps.filter((s) => s.critical).map((s) => s.id));
  const before = loans.filter((l) => critical.has(l.stepId)).reduce((sum, l) => sum + l.payment, 0);
  const road = schedule(
    replaced,
    {
      savings: inputs.savings,
      monthly: Math.max(0, inputs.monthly - before),
      after: Math.max(0, inputs.monthly - payments),
    },
    marks,
  );
  let payoffMonth: number | null = 0;
  for (const l of loans) {
    const m = road.steps.find((s) => s.id === l.stepId)?.month ?? null;
    payoffMonth = m === null || payoffMonth === null ? null : Math.max(payoffMonth, m + l.months);
  }
  return {
    road,
    loans,
    payments,
    interest: loans.reduce((sum, l) => sum + l.interest, 0),
    payoffMonth,
    cashTotal,
    before,
  };
}

/** The credit tiers with their suggested loans. */
export function creditTiers(): readonly CreditTier[] {
  return CREDIT_TIERS;
}

/**
 * Seeds the answers' hired work (all, power and kitchen, or none) and loans from a credit tier
 * (in place): land unless owned, the home by whether it is on wheels, power where the tier has a
 * solar rate.
 */
export function applyCreditTier(
  inputs: MoveInputs,
  tier: TierId = 'good',
  build: 'pro' | 'mix' | 'diy' = 'mix',
): void {
  const t = CREDIT_TIERS.find((c) => c.id === tier) ?? CREDIT_TIERS[1];
  const hire = build === 'pro' ? PRO_STEPS : build === 'mix' ? MIX_PRO_STEPS : [];
  inputs.pro = Object.fromEntries(PRO_STEPS.map((id) => [id, hire.includes(id)]));
  const finance: Record<string, LoanChoice> = {};
  if (!inputs.haveLand) finance.land = { ...t.land };
  if (homeKind(inputs).onWheels) {
    if (t.rvRate !== null) finance.home = { loan: 'rv-loan', rate: t.rvRate };
  } else finance.home = { ...t.home };
  if (t.solarRate !== null) finance.power = { loan: 'solar-loan', rate: t.solarRate };
  inputs.finance = finance;
}
