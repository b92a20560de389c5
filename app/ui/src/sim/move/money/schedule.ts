// When each roadmap step can be bought from savings plus a monthly amount, and how outdoor work
// moves out of the county's frozen months.
import { coldMonths } from '../../chores/plan';
import { homeKind } from '../../land/homes';
import { MONTHS } from '../../world/dates';
import type { Mark, MoveInputs, RoadmapStep } from '../types';
import type { SiteCounty } from '../site';

export interface Money {
  savings: number;
  monthly: number;
  /** What can be saved each month after move-in; the monthly amount when absent. */
  after?: number;
}

export type Marks = Readonly<Record<string, Mark>>;

export interface Schedule {
  steps: RoadmapStep[];
  upfront: number;
  moveInMonth: number | null;
  doneMonth: number | null;
  shortBy: number;
}

/** Dollars as whole cents, so that month counts never hang on a floating-point remainder. */
const cents = (d: number) => Math.round(d * 100);

/** The latest of the months, or null when any is null; 0 for none. */
function latest(months: readonly (number | null)[]): number | null {
  let m = 0;
  for (const x of months) {
    if (x === null) return null;
    m = Math.max(m, x);
  }
  return m;
}

/**
 * The month each step can be paid: the critical steps first from savings and the monthly amount,
 * the rest from what is left at move-in and the monthly amount after it. Marked steps are month
 * 0 and cost nothing. Steps come back in their given order.
 */
export function schedule(steps: readonly RoadmapStep[], money: Money, marks: Marks = {}): Schedule {
  const monthly = cents(Math.max(0, money.monthly));
  const after = cents(Math.max(0, money.after ?? money.monthly));
  let shortBy = 0;
  const pay = (total: number, available: number, base: number, perMonth: number) => {
    if (total <= available) return base;
    if (perMonth > 0) return base + Math.ceil((total - available) / perMonth);
    shortBy = Math.max(shortBy, total - available);
    return null;
  };
  const month = new Map<string, number | null>();
  const out = steps.map((s) => ({ ...s, month: null as number | null }));
  for (const s of out) {
    const mark = marks[s.id];
    if (mark) {
      s.mark = mark;
      s.month = 0;
      month.set(s.id, 0);
    } else delete s.mark;
  }
  const withDeps = (s: RoadmapStep, m: number | null) => {
    let got = m;
    for (const d of s.deps) {
      if (!month.has(d)) continue;
      const dm = month.get(d) ?? null;
      got = got === null || dm === null ? null : Math.max(got, dm);
    }
    s.month = got;
    month.set(s.id, got);
  };
  const savings = cents(Math.max(0, money.savings));
  let T = 0;
  for (const s of out) {
    if (s.mark || !s.critical) continue;
    T += cents(s.cost);
    withDeps(s, pay(T, savings, 0, monthly));
  }
  const M = latest(out.filter((s) => !s.mark && s.critical).map((s) => s.month));
  const C = T;
  const left = M === null ? 0 : savings + monthly * M - C;
  for (const s of out) {
    if (s.mark || s.critical) continue;
    T += cents(s.cost);
    withDeps(s, M === null ? pay(T, savings, 0, monthly) : pay(T - C, left, M, after));
  }
  const open = out.filter((s) => !s.mark);
  return {
    steps: out,
    upfront: open.reduce((sum, s) => sum + s.cost, 0),
    moveInMonth: M,
    doneMonth: latest(open.map((s) => s.month)),
    shortBy: shortBy / 100,
  };
}

const MARCH = 3;
const JUNE = 6;

/**
 * The first warm month after the last cold month up to June; the first warm month of the year
 * when no warm month follows it, March when every month is cold. Months 1 to 12.
 */
export function firstWarmMonth(cold: readonly number[]): number {
  const isCold = new Set(cold);
  const warm = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12].filter((m) => !isCold.has(m));
  if (warm.length === 0) return MARCH;
  const spring = cold.filter((m) => m <= JUNE);
  const last = spring.length > 0 ? Math.max(...spring) : 0;
  return warm.find((m) => m > last) ?? warm[0];
}

const SEASON_WHY: Readonly<Record<string, string>> = {
  home: "The foundation waits for a month without freezes: concrete can't go on frozen ground and has to be kept from freezing while it cures.",
  water: "Trenches for water lines wait for ground that isn't frozen.",
};
/** Steps that wait for warm months, as ids with any shared "s-" prefix dropped. */
const OUTDOOR = new Set(['home', 'garden', 'water']);
const MAX_MOVES = 12;

/** The step id without a village's "s-" prefix. */
const baseId = (id: string) => (id.startsWith('s-') ? id.slice(2) : id);

/**
 * The schedule with the foundation, the garden and water trenches moved out of the county's
 * cold months (counted from `today`), each move with its note; move-in and done months follow.
 */
export function seasonShift(
  road: Schedule,
  inputs: Pick<MoveInputs, 'home' | 'adults' | 'kids'>,
  county: SiteCounty | null | undefined,
  today: Date,
): { road: Schedule; notes: { step: string; text: string }[] } {
  const { cold } = coldMonths(county);
  if (cold.length === 0) return { road, notes: [] };
  const isCold = new Set(cold);
  const start = today.getMonth();
  const calendar = (m: number) => ((start + m) % 12) + 1;
  const onWheels = homeKind(inputs).onWheels;
  const warm = MONTHS[firstWarmMonth(cold) - 1];
  const notes: { step: string; text: string }[] = [];
  const steps = road.steps.map((s) => ({ ...s }));
  const month = new Map<string, number | null>(steps.map((s) => [s.id, s.month]));
  for (const s of steps) {
    if (s.mark || s.month === null) continue;
    let m = s.month;
    for (const d of s.deps) {
      for (const id of [d, `s-${d}`]) {
        const dm = month.get(id);
        if (dm !== undefined && dm !== null) m = Math.max(m, dm);
      }
    }
    const kind = baseId(s.id);
    if (OUTDOOR.has(kind) && !(kind === 'home' && onWheels)) {
      let moves = 0;
      while (moves < MAX_MOVES && isCold.has(calendar(m))) {
        m += 1;
        moves += 1;
      }
      if (moves > 0) {
        const why =
          kind === 'garden'
            ? `Planting waits for the frosts to end (first warm month here: ${warm}).`
            : SEASON_WHY[kind];
        notes.push({
          step: s.id,
          text: `${s.title}: ${why} Moved to ${MONTHS[calendar(m) - 1]}.`,
        });
      }
    }
    s.month = m;
    month.set(s.id, m);
  }
  const open = steps.filter((s) => !s.mark);
  return {
    road: {
      ...road,
      steps,
      moveInMonth: latest(open.filter((s) => s.critical).map((s) => s.month)),
      doneMonth: latest(open.map((s) => s.month)),
    },
    notes,
  };
}
