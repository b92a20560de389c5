// What the chores leave of the adults' week: one person's hours this month, the adults' chore
// hours, and the spare time and land meters of the land-income section.
import type { ChorePlan } from '../../chores/plan';
import type { Every } from '../../chores/table';

/** Times a week a chore counts in a person's week this month; yearly jobs count nothing. */
export const WEEK_TIMES_THIS_MONTH: Readonly<Record<Every, number>> = {
  day: 7,
  week: 1,
  month: 12 / 52,
  year: 0,
};

/** Spare hours a week each adult has when the answers give none. */
export const DEFAULT_SPARE_HOURS = 15;

const oneDecimal = (x: number) => Math.round(x * 10) / 10;

/** A person's chore hours a week in `month` (1–12), one decimal. */
export function personWeekHours(plan: ChorePlan, personId: string, month: number): number {
  let min = 0;
  for (const t of plan.tasks)
    if (t.who === personId && t.months.includes(month))
      min += t.min * WEEK_TIMES_THIS_MONTH[t.every];
  return oneDecimal(min / 60);
}

/** The adults' chore hours a week over the year, one decimal. */
export function adultChoreHours(plan: ChorePlan): number {
  const adults = plan.people.filter((p) => !p.kid);
  return oneDecimal(adults.reduce((s, p) => s + (plan.hours[p.id] ?? 0), 0));
}

/** The adults' spare hours a week after their chores (never below 0), one decimal. */
export function spareHours(plan: ChorePlan, perAdult: number | undefined): number {
  const adults = plan.people.filter((p) => !p.kid).length;
  const each = typeof perAdult === 'number' && perAdult >= 0 ? perAdult : DEFAULT_SPARE_HOURS;
  return Math.max(0, oneDecimal(adults * each - adultChoreHours(plan)));
}

export interface Meter {
  used: number;
  have: number;
  over: boolean;
  /** "<used> of <have> <unit>", and " · over" when over. */
  text: string;
}

const shown = (x: number) => String(oneDecimal(x));

/** A meter of what the chosen options use against what the household has. */
export function meter(used: number, have: number, unit: string): Meter {
  const over = used > have;
  return {
    used,
    have,
    over,
    text: `${shown(used)} of ${shown(have)} ${unit}${over ? ' · over' : ''}`,
  };
}
