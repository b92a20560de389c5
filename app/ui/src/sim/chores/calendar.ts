// The chore plan as a calendar file ("Homestead chores"): each task a repeating event at its
// person's next free time of the morning, from next Monday on.
import { saveFile } from '../../lib/bridge';
import { ICS_FILTER, ICS_TYPE, icsCalendar, icsLocalTime, icsStampUtc, icsText } from '../util/ics';
import type { ChorePlan, ChoreTask } from './plan';
import { ROLES } from './table';

const DAYS = ['MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU'];
const FREQ = { day: 'DAILY', week: 'WEEKLY', month: 'MONTHLY', year: 'YEARLY' } as const;
const DAY_START_MIN = 7 * 60;
const GAP_MIN = 5;
const MIN_DURATION = 5;
const MAX_STEPS = 400;
const SATURDAY = 6;

/** Weekday of each weekly task (0 = Monday): (2 × its index among its person's weekly tasks + the person's index) mod 7. */
export function weekdays(plan: ChorePlan): Map<ChoreTask, number> {
  const out = new Map<ChoreTask, number>();
  const seen = new Map<string, number>();
  for (const t of plan.tasks) {
    if (t.every !== 'week') continue;
    const i = seen.get(t.who) ?? 0;
    seen.set(t.who, i + 1);
    const person = Math.max(
      0,
      plan.people.findIndex((p) => p.id === t.who),
    );
    out.set(t, (2 * i + person) % 7);
  }
  return out;
}

const atDay = (d: Date, add: number) => new Date(d.getFullYear(), d.getMonth(), d.getDate() + add);
const mondayIndex = (d: Date) => (d.getDay() + 6) % 7;

/** The next Monday after `now` (a week ahead on a Monday). */
export function firstChoreDay(now: Date): Date {
  return atDay(now, 7 - mondayIndex(now));
}

function firstDate(t: ChoreTask, d: number, weekday: number, first: Date): Date {
  switch (t.every) {
    case 'day':
      return first;
    case 'week':
      return atDay(first, weekday);
    case 'month': {
      let date = new Date(first.getFullYear(), first.getMonth(), 1 + 7 * (d % 4));
      if (date < first) date = new Date(first.getFullYear(), first.getMonth() + 1, 1 + 7 * (d % 4));
      return date;
    }
    case 'year': {
      const saturday = (y: number) => {
        const day1 = new Date(y, t.months[0] - 1, 1);
        return atDay(day1, (SATURDAY - day1.getDay() + 7) % 7);
      };
      const date = saturday(first.getFullYear());
      return date < first ? saturday(first.getFullYear() + 1) : date;
    }
  }
}

/** Moves a month-limited daily, weekly or monthly task forward into one of its months. */
function intoMonths(t: ChoreTask, date: Date): Date {
  if (t.every === 'year' || t.months.length >= 12) return date;
  let d = date;
  for (let i = 0; i < MAX_STEPS && !t.months.includes(d.getMonth() + 1); i++) {
    if (t.every === 'day') d = atDay(d, 1);
    else if (t.every === 'week') d = atDay(d, 7);
    else d = new Date(d.getFullYear(), d.getMonth() + 1, d.getDate());
  }
  return d;
}

/** The chore plan's calendar, made at `now`. */
export function choreCalendar(plan: ChorePlan, now: Date): string {
  const stamp = icsStampUtc(now);
  const first = firstChoreDay(now);
  const days = weekdays(plan);
  const clocks = new Map<string, number>();
  const events = plan.tasks.map((t, d) => {
    const weekday = days.get(t) ?? 0;
    const date = intoMonths(t, firstDate(t, d, weekday, first));
    const clockKey = `${t.who}\n${t.every}`;
    const start = clocks.get(clockKey) ?? DAY_START_MIN;
    clocks.set(clockKey, start + t.min + GAP_MIN);
    let rule: string = `FREQ=${FREQ[t.every]}`;
    if (t.every === 'week') rule += `;BYDAY=${DAYS[weekday]}`;
    if (t.every !== 'year' && t.months.length < 12) rule += `;BYMONTH=${t.months.join(',')}`;
    const person = plan.people.find((p) => p.id === t.who)?.name ?? t.who;
    const role = ROLES.find((r) => r.id === t.role)?.name ?? t.role;
    const minutes = Math.round(t.min);
    return [
      `UID:tarnwick-${t.key.replace(/[^A-Za-z0-9-]/g, '-')}-${d}@tarnwick`,
      `DTSTAMP:${stamp}`,
      `DTSTART:${icsLocalTime(date, start)}`,
      `DURATION:PT${Math.max(MIN_DURATION, minutes)}M`,
      `RRULE:${rule}`,
      `SUMMARY:${icsText(`${t.title} (${person})`)}`,
      `DESCRIPTION:${icsText(`${role}. About ${minutes} minutes. From your Tarnwick homestead plan.`)}`,
    ];
  });
  return icsCalendar('Homestead chores', 'Homestead chores', events);
}

/** Saves the chore calendar where the user chooses (a download in a browser). */
export function saveChoreCalendar(
  plan: ChorePlan,
  name = 'homestead-chores.ics',
  now: () => Date = () => new Date(),
  save = saveFile,
): Promise<boolean> {
  return save(name, new TextEncoder().encode(choreCalendar(plan, now())), ICS_TYPE, ICS_FILTER);
}
