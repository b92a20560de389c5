// The seasonal jobs due for what stands on a lot, the steps for a freezing night, and what in a
// forecast is urgent for the land.
import type { CatalogItem } from '../types';
import { dayLabel } from '../world/dates';
import {
  BATTERY_MIN_WH,
  FIRE_STATES,
  FREEZE_STEPS,
  HURRICANE_STATES,
  KIND_BUILDERS,
  SEASON_SOURCES,
  SEASON_TASKS,
  WELL_NAMES,
  type FrostDays,
  type SeasonTask,
  type ThingKind,
} from './season-table';

export type SeasonItem = Pick<CatalogItem, 'id' | 'name' | 'builder' | 'category'> & {
  specs?: { wh?: number; watts?: number };
};

export interface ListedTask {
  id: string;
  title: string;
  how: string;
  about: string[];
  when: 'now' | 'soon' | 'later';
  window: string;
  src: { label: string; url: string };
}

/** The season fields the jobs read (the designer's season of the day). */
export interface SeasonFrost {
  lastFrost: number;
  firstFrost: number;
  snowy: boolean;
}

export interface SeasonCounty {
  state?: string | null;
  temp_max_f?: number | null;
}

const YEAR = 365;
const SOON_DAYS = 42;
const HOT_F = 88;
const DEFAULT_MAX_F = 90;
const NO_FREEZE_FIRST = 364;
const ORDER = { now: 0, soon: 1, later: 2 } as const;

/** The kinds of thing an item counts as. */
export function thingKinds(item: SeasonItem): ThingKind[] {
  const name = item.name.toLowerCase();
  const out: ThingKind[] = [];
  for (const [kind, k] of Object.entries(KIND_BUILDERS) as [
    ThingKind,
    (typeof KIND_BUILDERS)[ThingKind],
  ][]) {
    if (k.builders.includes(item.builder) || k.names.some((n) => name.includes(n))) out.push(kind);
  }
  const add = (k: ThingKind) => {
    if (!out.includes(k)) out.push(k);
  };
  if (item.category === 'Water' && WELL_NAMES.some((n) => name.includes(n))) add('well');
  if (item.category === 'Power' && (item.specs?.wh ?? 0) >= BATTERY_MIN_WH) add('battery');
  if (item.category === 'Power' && (item.specs?.watts ?? 0) > 0) add('panels');
  return out;
}

/** Names of the matching things, "<name> ×<n>" for repeats. */
function namesOf(items: readonly SeasonItem[]): string[] {
  const counts = new Map<string, number>();
  for (const i of items) counts.set(i.name, (counts.get(i.name) ?? 0) + 1);
  return [...counts].map(([n, c]) => (c > 1 ? `${n} ×${c}` : n));
}

/** Whether a day lies in a window (one running over the new year included), a year either side too. */
export function inWindow(day: number, [a, b]: readonly [number, number]): boolean {
  const end = b < a ? b + YEAR : b;
  return [day - YEAR, day, day + YEAR].some((d) => d >= a && d <= end);
}

function whenOf(day: number, w: readonly [number, number]): ListedTask['when'] {
  if (inWindow(day, w)) return 'now';
  const ahead = (((w[0] - day) % YEAR) + YEAR) % YEAR;
  return ahead <= SOON_DAYS ? 'soon' : 'later';
}

function passes(t: SeasonTask, f: FrostDays, snowy: boolean, hot: boolean, state: string): boolean {
  switch (t.condition) {
    case 'freezes':
      return f.freezes;
    case 'snowy':
      return snowy;
    case 'hot':
      return hot;
    case 'fire-states':
      return FIRE_STATES.includes(state);
    case 'hurricane-states':
      return HURRICANE_STATES.includes(state);
    case 'always':
      return true;
  }
}

/** The frost days of a season. */
export function frostDaysOf(season: SeasonFrost): FrostDays {
  return {
    first: Math.round(season.firstFrost),
    last: Math.round(season.lastFrost),
    freezes: season.firstFrost < NO_FREEZE_FIRST && season.lastFrost > 1,
  };
}

/** The seasonal jobs for the things on the lot on a day: now, then soon, then later. */
export function seasonTasks(
  placed: readonly SeasonItem[],
  season: SeasonFrost,
  county: SeasonCounty | null | undefined,
  day: number,
): ListedTask[] {
  const f = frostDaysOf(season);
  const hot = (county?.temp_max_f ?? DEFAULT_MAX_F) >= HOT_F;
  const state = (county?.state ?? '').toUpperCase();
  const kinds = placed.map((p) => ({ item: p, kinds: thingKinds(p) }));
  const out: ListedTask[] = [];
  for (const t of SEASON_TASKS) {
    if (!passes(t, f, season.snowy, hot, state)) continue;
    const matching = t.kind
      ? kinds.filter((k) => k.kinds.includes(t.kind as ThingKind)).map((k) => k.item)
      : [];
    if (t.kind && matching.length === 0) continue;
    const w = t.window(f);
    out.push({
      id: t.id,
      title: t.title,
      how: t.how(f, dayLabel),
      about: namesOf(matching),
      when: whenOf(day, w),
      window: t.label(f, dayLabel),
      src: SEASON_SOURCES[t.source],
    });
  }
  return out.sort((a, b) => ORDER[a.when] - ORDER[b.when]);
}

/** What to do tonight against a freeze, for the things on the lot, each with its source. */
export function freezeSteps(
  placed: readonly SeasonItem[],
): { text: string; src: { label: string; url: string } }[] {
  const have = new Set(placed.flatMap(thingKinds));
  return FREEZE_STEPS.filter((s) => s.kinds.some((k) => have.has(k))).map((s) => ({
    text: s.text,
    src: SEASON_SOURCES[s.source],
  }));
}
