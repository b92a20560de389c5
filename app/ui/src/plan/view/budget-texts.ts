// The five figures of the budget card and their notes, from the plan's finance summary.
import { NO_VALUE, formatMoney, formatMoneyRange, formatShortMoney } from '../../lib/format';
import { RENTER_COST } from '../vocab';

/** The finance fields the card reads (the plan model's finance summary has them). */
export interface FinanceFigures {
  gearLow: number;
  gearHigh: number;
  gearSource: string;
  land: number | null;
  landAcres: number;
  upfrontLow: number;
  monthsToGoal: number | null;
  monthlyBurn: number;
  cashToMoveIn: number | null;
}

export interface BudgetInput {
  finance: FinanceFigures;
  /** The chosen tier's label, or null. */
  tierLabel: string | null;
  savings: number;
  monthly: number;
  wage: number;
  roadPlan: boolean;
  /** The first county's land price an acre, when a county is known. */
  landPerAcre: number | null;
  countyKnown: boolean;
}

export interface BudgetStat {
  key: 'gear' | 'land' | 'cash' | 'time' | 'monthly';
  label: string;
  value: string;
  note: string;
  /** The value is a modelled figure and carries the estimate mark. */
  estimate?: boolean;
}

/** Weeks in a month, for hours of work a week. */
const WEEKS_PER_MONTH = 4.33;

/** Hours of work a week that pay for a monthly amount at the hourly wage. */
export function weeklyHours(monthlyAmount: number, wage: number): number {
  return monthlyAmount / (wage * WEEKS_PER_MONTH);
}

function gearStat({ finance, tierLabel }: BudgetInput): BudgetStat {
  const value =
    finance.gearLow > 0 || finance.gearHigh > 0
      ? formatMoneyRange(finance.gearLow, finance.gearHigh)
      : NO_VALUE;
  let note = 'Design or pick a tier';
  if (finance.gearSource === 'sim') note = 'From your Simulator design';
  else if (finance.gearSource === 'tier' && tierLabel) note = `Typical ${tierLabel} total`;
  else if (finance.gearSource === 'preset' && tierLabel) note = `${tierLabel} lot in the Simulator`;
  return { key: 'gear', label: 'Gear', value, note };
}

function landStat({ finance, landPerAcre, countyKnown }: BudgetInput): BudgetStat {
  const priced = finance.land !== null && countyKnown && landPerAcre !== null;
  const acres = `${finance.landAcres} ${finance.landAcres === 1 ? 'acre' : 'acres'}`;
  return {
    key: 'land',
    label: 'Land',
    value: finance.land === null ? NO_VALUE : formatShortMoney(finance.land),
    note: priced
      ? `${acres} at ${formatMoney(landPerAcre)}/acre`
      : 'Not needed, included, or no county yet',
    estimate: finance.land !== null,
  };
}

function cashStat({ finance, savings }: BudgetInput): BudgetStat {
  const record = finance.cashToMoveIn !== null;
  let note = 'Before savings';
  if (record) note = 'Down payments and must-haves, as in the Simulator';
  else if (savings > 0) note = `${formatMoney(savings)} saved`;
  return {
    key: 'cash',
    label: record ? 'Cash to move in' : 'Up front',
    value: finance.upfrontLow > 0 ? formatShortMoney(finance.upfrontLow) : NO_VALUE,
    note,
  };
}

function timeStat({ finance, monthly }: BudgetInput): BudgetStat {
  const m = finance.monthsToGoal;
  return {
    key: 'time',
    label: 'Time to goal',
    value: m === null ? NO_VALUE : m === 0 ? 'Ready now' : `${m} mo`,
    note: monthly > 0 ? `Saving ${formatMoney(monthly)}/mo` : 'Add a monthly amount',
  };
}

function monthlyStat({ finance, wage, roadPlan }: BudgetInput): BudgetStat {
  let note = roadPlan ? 'KVTH road budget' : 'Loan payments and bills';
  if (wage > 0) {
    const ours = Math.round(weeklyHours(finance.monthlyBurn, wage));
    const renting = Math.round(weeklyHours(RENTER_COST, wage));
    note = `≈${ours} h of work a week vs ${renting} renting`;
  }
  return {
    key: 'monthly',
    label: 'Monthly after',
    value: `${formatMoney(finance.monthlyBurn)}/mo`,
    note,
  };
}

/** The card's figures in order; the land figure only without the move-plan money record. */
export function budgetStats(input: BudgetInput): BudgetStat[] {
  const stats = [gearStat(input)];
  if (input.finance.cashToMoveIn === null) stats.push(landStat(input));
  stats.push(cashStat(input), timeStat(input), monthlyStat(input));
  return stats;
}
