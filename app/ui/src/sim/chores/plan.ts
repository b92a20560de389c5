// The weekly chore plan: the chores the things on the lot bring, merged per owner, split when
// one runs long, and shared out between the people by keeper role, kids within their limit.
import type { CatalogItem } from '../types';
import {
  CHORES_BY_BUILDER,
  HOUSEHOLD_CHORES,
  ROLES,
  VILLAGE_CHORES,
  type ChoreDef,
  type Every,
  type Role,
  type When,
} from './table';

export interface MonthSplit {
  cold: number[];
  warm: number[];
}

/** The county fields the cold months read. */
export interface ColdClimate {
  freeze_months?: number | null;
  temp_min_f?: number | null;
}

const ALL_MONTHS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12];
/** Months from the coldest on. */
const COLD_ORDER = [1, 12, 2, 11, 3, 10, 4, 9, 5, 8, 6, 7];
const MAX_COLD = 10;
const JUNE = 6;
const JULY = 7;
const byNumber = (a: number, b: number) => a - b;
const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

function freezingMonths(county: ColdClimate | null | undefined): number {
  if (finite(county?.freeze_months)) return county.freeze_months;
  const t = county?.temp_min_f;
  if (!finite(t)) return 4;
  if (t < 10) return 5;
  if (t < 25) return 4;
  if (t < 32) return 2;
  return 0;
}

/** The cold months (freezing) and the warm ones of a county. */
export function coldMonths(county: ColdClimate | null | undefined): MonthSplit {
  const e = Math.round(Math.min(MAX_COLD, Math.max(0, freezingMonths(county))));
  const cold = COLD_ORDER.slice(0, e).sort(byNumber);
  return { cold, warm: ALL_MONTHS.filter((m) => !cold.includes(m)) };
}

function springMonth(cold: readonly number[]): number {
  if (cold.length === 0) return 3;
  const early = cold.filter((m) => m <= JUNE);
  return early.length === 0 ? 1 : Math.max(...early) + 1;
}

/** The months a chore runs in. */
export function choreMonths(when: When | undefined, months: MonthSplit): number[] {
  switch (when) {
    case 'cold':
      return months.cold.length > 0 ? [...months.cold] : [1, 12];
    case 'warm':
      return months.warm.length > 0 ? [...months.warm] : [...ALL_MONTHS];
    case 'spring':
      return [springMonth(months.cold)];
    case 'fall': {
      if (months.cold.length === 0) return [10];
      const late = months.cold.filter((m) => m >= JULY);
      return [late.length === 0 ? 12 : Math.min(...late) - 1];
    }
    case 'winter':
      return [1];
    case 'late-winter':
      return [((springMonth(months.cold) + 10) % 12) + 1];
    default:
      return [...ALL_MONTHS];
  }
}

export interface ChorePerson {
  id: string;
  name: string;
  kid: boolean;
  family: string | null;
}

export interface ChoreTask extends ChoreDef {
  key: string;
  owner: string | null;
  /** Minutes each time. */
  min: number;
  months: number[];
  who: string;
  /** Average minutes a week over the year. */
  perWeek: number;
}

export interface ChorePlan {
  people: ChorePerson[];
  tasks: ChoreTask[];
  keepers: { role: Role; owner: string | null; who: string; hours: number }[];
  hours: Record<string, number>;
  cold: number[];
  warm: number[];
}

export interface ChoreFamily {
  id: string;
  name: string;
  adults?: number;
  kids?: number;
}

export interface ChoreInputs {
  adults?: number;
  kids?: number;
  household?: string;
  families?: readonly ChoreFamily[];
}

export interface PlacedChoreThing {
  item: Pick<CatalogItem, 'id' | 'builder'>;
  /** The owning family in a village. */
  owner?: string | null;
}

/** Times a week. */
export const TIMES_A_WEEK: Readonly<Record<Every, number>> = {
  day: 7,
  week: 1,
  month: 12 / 52,
  year: 1 / 52,
};
/** Weekly minutes past which a chore over several things is split between people. */
const SPLIT_MINUTES = 300;
const KID_WEEK_MINUTES = 180;
const KEEPER_SLACK = 1.15;
const ROLE_ORDER = new Map(ROLES.map((r, i) => [r.id, i]));

const count = (n: number | undefined, least = 0) => Math.max(least, Math.floor(finite(n) ? n : 0));

/** The people: each family's in a village, else the household's (at least one adult). */
export function chorePeople(
  inputs: ChoreInputs,
  names: Readonly<Record<string, string>> = {},
): ChorePerson[] {
  const out: ChorePerson[] = [];
  const add = (id: string, name: string, kid: boolean, family: string | null) =>
    out.push({ id, name: names[id] || name, kid, family });
  const families = inputs.household === 'village' ? (inputs.families ?? []) : [];
  if (families.length > 0) {
    for (const f of families) {
      for (let i = 1; i <= count(f.adults); i++)
        add(`${f.id}-a${i}`, `${f.name} · Adult ${i}`, false, f.id);
      for (let i = 1; i <= count(f.kids); i++)
        add(`${f.id}-k${i}`, `${f.name} · Kid ${i}`, true, f.id);
    }
    if (out.some((p) => !p.kid)) return out;
    out.length = 0;
  }
  for (let i = 1; i <= count(inputs.adults, 1); i++) add(`h-a${i}`, `Adult ${i}`, false, null);
  for (let i = 1; i <= count(inputs.kids); i++) add(`h-k${i}`, `Kid ${i}`, true, null);
  return out;
}

interface Merged {
  def: ChoreDef;
  owner: string | null;
  n: number;
}

function mergedChores(
  placed: readonly PlacedChoreThing[],
  village: readonly string[] | null,
): Merged[] {
  const merged = new Map<string, Merged>();
  const add = (def: ChoreDef, owner: string | null) => {
    const key = `${owner ?? ''}\n${def.id}`;
    const known = merged.get(key);
    if (known) known.n++;
    else merged.set(key, { def, owner, n: 1 });
  };
  for (const p of placed) {
    const owner = village && p.owner && village.includes(p.owner) ? p.owner : null;
    for (const def of CHORES_BY_BUILDER[p.item.builder] ?? CHORES_BY_BUILDER[p.item.id] ?? [])
      add(def, owner);
  }
  for (const owner of village ?? [null]) for (const def of HOUSEHOLD_CHORES) add(def, owner);
  if (village) for (const def of VILLAGE_CHORES) add(def, null);
  return [...merged.values()];
}

/** One merged chore as tasks: split into runs of its things when it runs long. */
function tasksOf(m: Merged, months: MonthSplit): Omit<ChoreTask, 'who'>[] {
  const { def, owner, n } = m;
  const x = def.min + (def.per ?? 0) * (n - 1);
  const runMonths = choreMonths(def.when, months);
  const weekly = x * TIMES_A_WEEK[def.every];
  const key = owner ? `${owner}-${def.id}` : def.id;
  const parts =
    def.unit && n > 1 && weekly > SPLIT_MINUTES
      ? Math.min(n, Math.ceil(weekly / SPLIT_MINUTES))
      : 1;
  const perWeek = (min: number) => (min * TIMES_A_WEEK[def.every] * runMonths.length) / 12;
  if (parts === 1) return [{ ...def, key, owner, min: x, months: runMonths, perWeek: perWeek(x) }];
  return Array.from({ length: parts }, (_, i) => {
    const first = Math.floor((i * n) / parts) + 1;
    const last = Math.floor(((i + 1) * n) / parts);
    const min = x / parts;
    return {
      ...def,
      title: `${def.title}, ${def.unit} ${first}–${last}`,
      key: `${key}#${i}`,
      owner,
      min,
      months: runMonths,
      perWeek: perWeek(min),
    };
  });
}

/** Minutes a week while a chore runs. */
export const weeklyMinutes = (t: { min: number; every: Every }) => t.min * TIMES_A_WEEK[t.every];

const roleRank = (r: Role) => ROLE_ORDER.get(r) ?? ROLES.length;

/** The chore plan for the things on the lot and the people who live there. */
export function planChores(
  placed: readonly PlacedChoreThing[],
  inputs: ChoreInputs,
  county: ColdClimate | null | undefined,
  names: Readonly<Record<string, string>> = {},
): ChorePlan {
  const months = coldMonths(county);
  const people = chorePeople(inputs, names);
  const families = [...new Set(people.map((p) => p.family).filter((f): f is string => f !== null))];
  const village = families.length > 0 ? families : null;
  const open = mergedChores(placed, village).flatMap((m) => tasksOf(m, months));
  const adults = people.filter((p) => !p.kid);
  const load = new Map(people.map((p) => [p.id, 0]));
  /** A kid's minutes a week in the busiest season: what the kids' limit holds to. */
  const kidWeek = new Map<string, number>();
  const average = open.reduce((s, t) => s + t.perWeek, 0) / adults.length;
  const least = (list: readonly ChorePerson[]) =>
    list.reduce((a, b) => ((load.get(b.id) ?? 0) < (load.get(a.id) ?? 0) ? b : a));

  const groups = new Map<string, Omit<ChoreTask, 'who'>[]>();
  for (const t of open) {
    const key = `${t.owner ?? ''}\n${t.role}`;
    groups.set(key, [...(groups.get(key) ?? []), t]);
  }
  const total = (g: readonly { perWeek: number }[]) => g.reduce((s, t) => s + t.perWeek, 0);
  const tasks: ChoreTask[] = [];
  const keepers: ChorePlan['keepers'] = [];
  for (const group of [...groups.values()].sort((a, b) => total(b) - total(a))) {
    const owner = group[0].owner;
    const own = (p: ChorePerson) => owner === null || p.family === owner;
    const grownUps = adults.filter(own).length > 0 ? adults.filter(own) : adults;
    const kids = people.filter((p) => p.kid && own(p));
    const keeper = least(grownUps);
    let keeperShare = 0;
    for (const t of [...group].sort((a, b) => b.perWeek - a.perWeek)) {
      const weekly = weeklyMinutes(t);
      const fits = t.kid
        ? kids.filter((k) => (kidWeek.get(k.id) ?? 0) + weekly <= KID_WEEK_MINUTES)
        : [];
      let who: ChorePerson;
      if (fits.length > 0) {
        who = least(fits);
        kidWeek.set(who.id, (kidWeek.get(who.id) ?? 0) + weekly);
      } else {
        const lightest = least(grownUps);
        const keeperLoad = load.get(keeper.id) ?? 0;
        who =
          keeperLoad + t.perWeek <= KEEPER_SLACK * average || lightest === keeper
            ? keeper
            : lightest;
      }
      load.set(who.id, (load.get(who.id) ?? 0) + t.perWeek);
      if (who === keeper) keeperShare += t.perWeek;
      tasks.push({ ...t, who: who.id });
    }
    keepers.push({ role: group[0].role, owner, who: keeper.id, hours: keeperShare / 60 });
  }
  keepers.sort(
    (a, b) =>
      Number(a.owner === null) - Number(b.owner === null) ||
      (a.owner ?? '').localeCompare(b.owner ?? '') ||
      roleRank(a.role) - roleRank(b.role),
  );
  tasks.sort((a, b) => roleRank(a.role) - roleRank(b.role) || a.title.localeCompare(b.title));
  const hours: Record<string, number> = {};
  for (const p of people) hours[p.id] = (load.get(p.id) ?? 0) / 60;
  return { people, tasks, keepers, hours, cold: months.cold, warm: months.warm };
}
