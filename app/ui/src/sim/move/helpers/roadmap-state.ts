// The roadmap's money state: how far the bank fills each step, how long the rest takes to save,
// and the run of days with money logged.
import type { Mark } from '../types';
import type { LedgerEntry } from './types';

export type StopState = Mark | 'ready' | 'next' | 'locked';

export interface StepState<S> {
  s: S;
  /** Share of the step the bank covers, 0 to 1. */
  fill: number;
  state: StopState;
  /** Dollars still missing to buy this step and every unbought step before it. */
  need: number;
}

/** Days in a month on average, in hundredths, so whole-dollar sums stay exact. */
const MONTH_DAYS_X100 = 3044;
const MONTH_DAYS = MONTH_DAYS_X100 / 100;
/** Up to a month reads in days (16 days, not 2 weeks, for 500 at 1,000 a month). */
const DAYS_SHOWN_UP_TO = 31;
const WEEKS_SHOWN_UP_TO_DAYS = 70;
const YEARS_FROM_MONTHS = 24;

const clamp01 = (x: number) => Math.min(1, Math.max(0, x));

/**
 * Each step's fill and state with `funds` in the bank: the unbought steps are paid in order, so a
 * step fills only once the ones before it are covered; the first step not covered is "next".
 */
export function stepStates<S extends { cost: number; mark?: Mark }>(
  road: readonly S[],
  funds: number,
): StepState<S>[] {
  let before = 0;
  let nextSeen = false;
  return road.map((s) => {
    if (s.mark) return { s, fill: 1, state: s.mark, need: 0 };
    const fill = s.cost > 0 ? clamp01((funds - before) / s.cost) : funds >= before ? 1 : 0;
    let state: StopState = fill >= 1 ? 'ready' : 'locked';
    if (state === 'locked' && !nextSeen) {
      state = 'next';
      nextSeen = true;
    }
    const need = Math.max(0, before + s.cost - funds);
    before += s.cost;
    return { s, fill, state, need };
  });
}

/** How long saving `monthly` a month takes to gather `need`, in days, weeks, months or years. */
export function timeToSave(need: number, monthly: number): string {
  if (!(need > 0)) return 'now';
  if (!(monthly > 0)) return 'add a monthly amount';
  const days = Math.ceil((need * MONTH_DAYS_X100) / (monthly * 100));
  if (days <= DAYS_SHOWN_UP_TO) return `${days} day${days === 1 ? '' : 's'}`;
  if (days <= WEEKS_SHOWN_UP_TO_DAYS) return `${Math.round(days / 7)} weeks`;
  const months = Math.round(days / MONTH_DAYS);
  if (months >= YEARS_FROM_MONTHS) return `${(months / 12).toFixed(1).replace(/\.0$/, '')} years`;
  return `${months} months`;
}

const pad2 = (n: number) => String(n).padStart(2, '0');

/** A local date as "YYYY-MM-DD". */
export function localDay(d: Date): string {
  return `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
}

/** The local day before `d`. */
function dayBefore(d: Date): Date {
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() - 1);
}

/**
 * Days in a row with money added or a balance set, counted back from today, or from yesterday
 * when nothing is logged today yet (the streak is still alive until the day ends).
 */
export function loggingStreak(log: readonly LedgerEntry[], today: Date = new Date()): number {
  const days = new Set(log.filter((e) => e.kind === 'add' || e.kind === 'set').map((e) => e.at));
  let day = days.has(localDay(today)) ? today : dayBefore(today);
  let n = 0;
  while (days.has(localDay(day))) {
    n++;
    day = dayBefore(day);
  }
  return n;
}

/** Whether money was added or a balance set today. */
export function loggedToday(log: readonly LedgerEntry[], today: Date = new Date()): boolean {
  const day = localDay(today);
  return log.some((e) => e.at === day && (e.kind === 'add' || e.kind === 'set'));
}
