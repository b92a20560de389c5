// One survey run's answers: started from the saved move-plan inputs, checked before a step is
// left, summed up on the last card, and turned back into move-plan inputs at the finish. Pure:
// only the finish's result is ever stored, and by the host.
import { homeKind } from '../land/homes';
import { switchHousehold, villageTotals } from '../move/answers';
import { applyCreditTier, creditTiers } from '../move/money/loans';
import type { TierId } from '../move/money/loan-table';
import { retrofitDefaults } from '../move/retrofit/plan';
import type { Household, MoveInputs } from '../move/types';
import type { CountyRef } from './places';
import type { CountySearch } from './score';
import {
  defaultHome,
  GROUP_ADULTS,
  GROUP_MIN_ACRES,
  isNew,
  MAX_COUNT,
  NAME_MAX,
  NO_WHERE,
  type AnimalOption,
} from './steps';
import type { SurveyAnswers, SurveyStep } from './types';
import { formatMoney as usd } from '../../lib/format';

/** Share of food grown when nothing was saved. */
export const DEFAULT_FOOD = 0.2;
/** The error the ready card shows when the chosen county cannot be loaded. */
export const PICK_FAILED =
  "We couldn't load that county just now. Check the connection and try again.";

/** A fresh run's answers from the saved inputs. */
export function startAnswers(saved: MoveInputs): SurveyAnswers {
  return {
    who: (saved.who ?? '').slice(0, NAME_MAX),
    mode: saved.mode === 'retrofit' ? 'retrofit' : 'new',
    adults: Math.max(1, saved.adults || 0),
    kids: Math.max(0, saved.kids || 0),
    group: saved.household === 'village',
    savings: saved.savings,
    monthly: saved.monthly,
    ...NO_WHERE,
    scope: null,
    region: null,
    spot: {},
    acres: saved.acres || 1,
    credit: null,
    home: null,
    homeUnsure: false,
    grid: null,
    wantAnimals: null,
    animals: [],
    food: saved.foodShare || DEFAULT_FOOD,
    build: null,
    retro: { ...retrofitDefaults(), ...(saved.retro ?? {}) },
    want: ['power', 'water', 'garden'],
  };
}

// ---- people

/**
 * The fewest adults: one, or two for a few families sharing land, so a group never finishes as a
 * village of one family.
 */
export const minAdults = (a: SurveyAnswers) => (a.group ? 2 : 1);

/** Sets a count within its bounds (adults from the minimum, kids from 0, both to 12). */
export function setCount(a: SurveyAnswers, which: 'adults' | 'kids', n: number): void {
  const lo = which === 'adults' ? minAdults(a) : 0;
  a[which] = Math.min(MAX_COUNT, Math.max(lo, Math.round(n)));
}

/** Turns "a few families sharing land" on or off; on raises the adults to 4. */
export function setGroup(a: SurveyAnswers, on: boolean): void {
  a.group = on;
  if (on && a.adults < GROUP_ADULTS) a.adults = GROUP_ADULTS;
}

// ---- leaving and skipping

/** Whether the current step may be left. */
export function canLeave(step: SurveyStep, a: SurveyAnswers): boolean {
  switch (step.kind) {
    case 'choice': {
      const v = step.get?.(a);
      return v !== null && v !== undefined && v !== '';
    }
    case 'address':
      return !!a.found?.county || (a.mode === 'retrofit' && !!a.place);
    case 'area':
      return !!a.place || !!a.inState || !!a.region;
    case 'results':
      return !!a.pick;
    case 'people':
      return a.adults >= minAdults(a);
    case 'multi':
      return step.id !== 'r-want' || a.want.length > 0;
    default:
      return true;
  }
}

/** What "Skip this" does before moving on. */
export function skipStep(step: SurveyStep, a: SurveyAnswers): void {
  if (step.id === 'credit') a.credit = null;
  else if (step.id === 'landscape' || step.id === 'politics') delete a.spot[step.id];
}

// ---- the search

/** The county search of the answers. */
export function countySearch(a: SurveyAnswers): CountySearch {
  const where: CountySearch['where'] = a.inState
    ? { scope: 'states', states: [a.inState] }
    : a.region
      ? { scope: 'region', region: a.region }
      : { scope: 'us' };
  const search: CountySearch = {
    spot: { ...a.spot },
    where,
    acres: a.group ? Math.max(GROUP_MIN_ACRES, a.acres) : a.acres,
    landBudget: Math.max(0.4 * a.savings, 12 * a.monthly),
  };
  if (a.grid) search.grid = a.grid;
  return search;
}

// ---- summary

export interface SummaryRow {
  label: string;
  text: string;
}

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

const BUILD_TEXT: Readonly<Record<string, string>> = {
  diy: 'All yourself',
  mix: 'Pros for the wiring and stove, the rest yourself',
  pro: 'Hired out',
};
const GOAL_TEXT: Readonly<Record<string, string>> = {
  backup: 'Backup power',
  bills: 'Lower bills',
  offgrid: 'Fully off the grid',
};

/** The acres handed over when buying: at least 5 for a group. */
const acresOut = (a: SurveyAnswers) => (a.group ? Math.max(GROUP_MIN_ACRES, a.acres) : a.acres);

/** The home handed over: the default when unsure or unanswered. */
const homeOut = (a: SurveyAnswers) => (a.homeUnsure || !a.home ? defaultHome(a) : a.home);

/** The county the answers chose: by scoring, by a lookup, or by name. */
export function chosenPlace(a: SurveyAnswers): CountyRef | null {
  if (a.pick) {
    const c = a.pick.county;
    return {
      id: String(c.fips),
      label: String(c.full_name ?? c.name ?? ''),
      sub: String(c.state ?? ''),
    };
  }
  return a.found?.county ?? a.place ?? null;
}

/** The designer's county as the survey reads it. */
export interface CurrentCounty {
  fips?: string | null;
  name: string;
  state: string;
}

/** The ready card's rows. */
export function summaryRows(
  a: SurveyAnswers,
  current: CurrentCounty | undefined,
  animals: readonly AnimalOption[],
): SummaryRow[] {
  let who = plural(a.adults, 'adult');
  if (a.kids) who += `, ${plural(a.kids, 'kid')}`;
  if (a.group) who += ', a few families';
  let money = `${usd(a.savings)} now, ${usd(a.monthly)} a month`;
  const tier = creditTiers().find((t) => t.id === a.credit);
  if (isNew(a) && tier) money += `, ${tier.label.toLowerCase()} credit`;
  const place = a.pick ? chosenPlace(a) : (a.found?.county ?? a.place);
  const where = place
    ? `${place.label}, ${place.sub}`
    : current
      ? `${current.name}, ${current.state}`
      : '—';
  const rows: SummaryRow[] = [
    { label: 'Who', text: who },
    { label: 'Money', text: money },
    { label: 'Where', text: where },
  ];
  if (!isNew(a)) {
    rows.push({ label: 'Goal', text: GOAL_TEXT[a.retro.goal] ?? '' });
    return rows;
  }
  const land =
    a.where === 'have' ? 'Your own land' : `About ${plural(acresOut(a), 'acre')}, to buy`;
  const home =
    homeKind({ home: homeOut(a), adults: a.adults, kids: a.kids }).title +
    (a.homeUnsure ? ' (our pick for you)' : '') +
    ', ' +
    (a.grid === 'hybrid' ? 'grid as a backup' : 'fully off grid');
  const kept = animals.filter((x) => a.animals.includes(x.v)).map((x) => x.label.toLowerCase());
  const food =
    `${Math.round(a.food * 100)}% grown` + (kept.length ? `, with ${kept.join(', ')}` : '');
  rows.push(
    { label: 'Land', text: land },
    { label: 'Home', text: home },
    { label: 'Food', text: food },
    { label: 'Build', text: BUILD_TEXT[a.build ?? 'mix'] },
  );
  return rows;
}

// ---- finish

/** Splits a whole total over n shares: the floor each, one more to the first (total mod n). */
export function splitWhole(total: number, n: number): number[] {
  const t = Math.round(total);
  const base = Math.floor(t / n);
  const rem = t - base * n;
  return Array.from({ length: n }, (_, i) => base + (i < rem ? 1 : 0));
}

/** The household of a run that is not a group. */
export function householdOf(a: SurveyAnswers): Household {
  if (a.kids > 0) return 'family';
  return a.adults === 1 ? 'single' : a.adults === 2 ? 'couple' : 'family';
}

/**
 * The move-plan inputs of a finished run, from a copy of the saved ones; `current` is the
 * designer's county once the chosen one was loaded.
 */
export function finishInputs(
  a: SurveyAnswers,
  saved: MoveInputs,
  current: CurrentCounty | undefined,
): MoveInputs {
  const inputs = structuredClone(saved);
  Object.assign(inputs, { v: 1, mode: a.mode, savings: a.savings, monthly: a.monthly });
  if (a.who) inputs.who = a.who;
  else delete inputs.who;

  if (a.group) {
    switchHousehold(inputs, 'village');
    const families = (inputs.families ?? []).slice(0, Math.max(1, a.adults));
    const share = (total: number) => splitWhole(total, families.length);
    const [adults, kids, savings, monthly] = [a.adults, a.kids, a.savings, a.monthly].map(share);
    families.forEach((f, i) =>
      Object.assign(f, {
        adults: adults[i],
        kids: kids[i],
        savings: savings[i],
        monthly: monthly[i],
      }),
    );
    inputs.families = families;
    villageTotals(inputs);
  } else {
    const h = householdOf(a);
    if (inputs.household === 'village') switchHousehold(inputs, h);
    inputs.household = h;
    Object.assign(inputs, {
      adults: a.adults,
      kids: a.kids,
      savings: a.savings,
      monthly: a.monthly,
    });
  }

  const chosen = chosenPlace(a);
  if (current)
    inputs.place = {
      id: current.fips || chosen?.id || '',
      name: current.name,
      state: current.state,
    };

  if (a.mode === 'retrofit') {
    inputs.retro = { ...a.retro, want: [...a.want] };
    delete inputs.pin;
    delete inputs.parcel;
    return inputs;
  }

  inputs.haveLand = a.where === 'have';
  if (inputs.haveLand && a.found) {
    inputs.pin = { ...a.found.pin };
    if (a.found.parcel) inputs.parcel = a.found.parcel;
    else delete inputs.parcel;
    inputs.look ??= 'real';
  } else {
    delete inputs.pin;
    delete inputs.parcel;
  }
  if (!inputs.haveLand) inputs.acres = acresOut(a);
  inputs.home = homeOut(a);
  inputs.grid = a.grid ?? 'off';
  inputs.foodShare = a.food;
  inputs.animals = [...a.animals];
  applyCreditTier(inputs, (a.credit ?? 'good') as TierId, a.build ?? 'mix');
  if (a.pick) inputs.why = [...a.pick.reasons];
  else delete inputs.why;
  return inputs;
}
