// The master plan model: the stored plan record and its journey mirror, and the pure
// computations that turn the answers into checklists, a finance summary, a timeline, a launch
// list and resources. Storage goes through the toolkit's `storage`, so plan sync hears every
// write; the designer's catalog and math modules load only when a summary must be recomputed.
import { getCounty, listSystems, onPackSwitch } from '../lib/bridge';
import { RESOURCE_URLS, SITE_URL } from '../lib/config';
import * as v from 'valibot';
import { notAList, storage } from '../lib/storage';
import { AUTOSAVE_RECORD, SUMMARY_RECORD } from '../sim/design/types';
import type { CountyProfile, Row } from '../lib/types';
import { getCompare } from '../county/compare';
import { isVerifiedStatus, pickZoningRows, ZONING_TOPICS, zoningStatusLabel } from '../map/zoning';
import type { SolvaneMathResult } from '../sim/solvane';
import type { CatalogItem, CountyClimate } from '../sim/types';
import { PIONEERS, type Pioneer } from '../views/pioneers';
import { JOURNEY_KEY, readJourney } from '../lib/journey';
import { PLAN_KEY, PLAN_RECORD, type MoveAnswer, type PlanRecord } from './record';
import {
  LAND_LAUNCH,
  MAX_SHORTLIST,
  PLAN_DWELLINGS,
  PLAN_TIERS,
  PLAN_ZONING_TOPICS,
  ROAD_BURN,
  ROAD_LAUNCH,
  type LaunchItem,
  type PlanTier,
} from './vocab';

export { JOURNEY_KEY, PLAN_KEY };
export const MONEY_KEY = 'tarnwick.sim.money';

/** The move-plan sheet's money record: this version, its sums where they are numbers. */
const MONEY_RECORD = {
  key: MONEY_KEY,
  schema: notAList(
    v.looseObject({
      v: v.literal(1),
      cash: v.optional(v.unknown()),
      moveInMonth: v.optional(v.unknown()),
      payments: v.optional(v.unknown()),
      bills: v.optional(v.unknown()),
      fips: v.optional(v.unknown()),
    }),
  ),
  fallback: () => null,
  unreadable:
    "Your move plan's money sheet couldn't be read. It is kept aside; the plan works from its own answers.",
};

export type SectionId = 'why' | 'where' | 'what' | 'who' | 'how';
export const SECTION_IDS: readonly SectionId[] = ['why', 'where', 'what', 'who', 'how'];
export type { MoveAnswer, PlanRecord };

export interface DesignLine {
  id: string;
  name: string;
  category: string;
  qty: number;
  price: number;
  priceHigh: number;
  vendor: string | null;
  owned: boolean;
}

export interface DesignExtra {
  name: string;
  price: number;
  priceHigh?: number;
  system?: string | null;
}

export interface PlanDesign {
  exists: boolean;
  available: boolean;
  acres: number;
  people: number;
  preset: string | null;
  lines: DesignLine[];
  extras: DesignExtra[];
  itemCount: number;
  math: SolvaneMathResult | null;
  /** The gear of each level priced from its Simulator lot (land apart), by tier id. */
  tierGear: Readonly<Record<string, { low: number; high: number }>>;
}

export type GearSource = 'sim' | 'tier' | 'preset' | 'none';

export interface PlanFinance {
  gearLow: number;
  gearHigh: number;
  gearSource: GearSource;
  land: number | null;
  landAcres: number;
  upfrontLow: number;
  upfrontHigh: number;
  monthsToGoal: number | null;
  monthlyBurn: number;
  cashToMoveIn: number | null;
}

export interface ChecklistItem {
  id: string;
  text: string;
  done: boolean;
  extra?: boolean;
  manual?: boolean;
  hint?: string;
}

export type PlanChecklist = Record<SectionId, ChecklistItem[]>;

export interface PlanPhase {
  id: string;
  name: string;
  when: string;
  start: Date;
  end: Date;
  items: string[];
}

export interface ZoningRow {
  topic: string;
  label: string;
  status: string;
  statusLabel: string;
  level: 'state' | 'county' | null;
}

export interface PlanResource {
  label: string;
  url: string;
  note: string;
}

// ---- the record

function isObject(v: unknown): v is Record<string, unknown> {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

/** The stored plan (a bad field reset, an unreadable one set aside) with the journey's answers. */
export function loadPlan(): PlanRecord {
  const rec = storage.readFields(PLAN_RECORD);
  const journey = readJourney();
  if (journey.why) rec.why.motives = [...journey.why];
  if (journey.whyNote !== undefined) rec.why.statement = journey.whyNote;
  if (journey.dwelling !== undefined) rec.what.dwelling = journey.dwelling;
  if (journey.tier !== undefined) rec.how.tier = journey.tier;
  if (journey.who !== undefined) rec.who.household = journey.who;
  if (journey.wage !== undefined) rec.how.wage = journey.wage;
  if (journey.checklist) rec.how.launch = { ...journey.checklist };
  rec.where.shortlist = rec.where.shortlist.slice(0, MAX_SHORTLIST);
  return rec;
}

/**
 * Writes the plan and its journey mirror, then (not awaited) the journey's home state from the
 * first shortlisted county.
 */
export function savePlan(plan: PlanRecord): void {
  storage.set(PLAN_KEY, plan);
  const journey = readJourney();
  storage.set(JOURNEY_KEY, {
    ...journey,
    step: Object.hasOwn(journey, 'step') ? journey.step : 'why',
    why: plan.why.motives,
    whyNote: plan.why.statement,
    dwelling: plan.what.dwelling,
    tier: plan.how.tier,
    who: plan.who.household,
    wage: plan.how.wage,
    checklist: plan.how.launch,
  });
  void syncJourneyState(plan);
}

/**
 * Sets the journey's `state` to the first shortlisted county's, re-reading the journey when the
 * lookup answers so later edits survive; writes only on a change. A failed lookup or an empty
 * shortlist changes nothing.
 */
export async function syncJourneyState(plan: PlanRecord): Promise<void> {
  const first = plan.where.shortlist[0];
  if (!first) return;
  let county: CountyProfile;
  try {
    county = await lookupCounty(first);
  } catch {
    return;
  }
  const journey = readJourney();
  if (journey.state !== county.state) storage.set(JOURNEY_KEY, { ...journey, state: county.state });
}

// ---- county lookups

const lookups = new Map<string, Promise<CountyProfile>>();
let dropOnSwitch: (() => void) | null = null;

/** The county profile, one promise per code until another pack opens; a failure is not kept. */
export function lookupCounty(fips: string): Promise<CountyProfile> {
  dropOnSwitch ??= onPackSwitch(() => lookups.clear());
  let pending = lookups.get(fips);
  if (!pending) {
    const asked = getCounty(fips);
    pending = asked;
    lookups.set(fips, asked);
    asked.catch(() => {
      if (lookups.get(fips) === asked) lookups.delete(fips);
    });
  }
  return pending;
}

// ---- small answers

const ROAD_DWELLINGS = new Set(['van', 'rv', 'tent']);

/** A life on the road: a rolling or tent home, or no home chosen and not the land tier. */
export function isRoadPlan(plan: PlanRecord): boolean {
  const dwelling = plan.what.dwelling;
  if (ROAD_DWELLINGS.has(dwelling)) return true;
  return !dwelling && plan.how.tier !== 'stage5';
}

export function launchList(plan: PlanRecord): readonly LaunchItem[] {
  return isRoadPlan(plan) ? ROAD_LAUNCH : LAND_LAUNCH;
}

export function planDwellingLabel(id: string): string {
  return PLAN_DWELLINGS.find((d) => d.id === id)?.label ?? '';
}

export function tierById(id: string): PlanTier | null {
  return PLAN_TIERS.find((t) => t.id === id) ?? null;
}

/** Codes of the compare list that are not shortlisted, in compare-list order. */
export function compareCandidates(plan: PlanRecord): string[] {
  const listed = new Set(plan.where.shortlist);
  return getCompare().filter((code) => !listed.has(code));
}

// ---- zoning

/** The county's own columns that stand in for a topic without a verified rule. */
const FALLBACK_COLUMNS: Readonly<Record<string, string>> = {
  thow: 'thow_status',
  composting_toilet: 'composting_status',
};

/** The six topics the plan shows, one row each, from the picked rules or the county's columns. */
export function planZoning(county: CountyProfile): ZoningRow[] {
  const picked = pickZoningRows(Array.isArray(county.zoning) ? county.zoning : []);
  return PLAN_ZONING_TOPICS.map((topic) => {
    let rule = picked.find((r) => r.topic === topic) ?? null;
    let status: unknown = rule?.status ?? null;
    if (!rule || !isVerifiedStatus(rule.status)) {
      const column = Object.hasOwn(FALLBACK_COLUMNS, topic) ? FALLBACK_COLUMNS[topic] : null;
      const own = column ? county[column] : undefined;
      if (own !== undefined && own !== null) status = own;
      rule = null;
    }
    const text = typeof status === 'string' && status !== '' ? status : null;
    const rowStatus = text === null ? 'unknown' : text === 'sometimes' ? 'conditional' : text;
    let level: ZoningRow['level'] = null;
    if (rule) level = rule.jurisdiction.startsWith('state:') ? 'state' : 'county';
    else if (isVerifiedStatus(text)) level = 'county';
    return {
      topic,
      label: Object.hasOwn(ZONING_TOPICS, topic) ? ZONING_TOPICS[topic].label : topic,
      status: rowStatus,
      statusLabel: zoningStatusLabel(rowStatus, topic),
      level,
    };
  });
}

// ---- the designer's summary

function finiteOr(v: unknown, fallback: number): number {
  return typeof v === 'number' && Number.isFinite(v) ? v : fallback;
}

/** The summary of a design that isn't there (no autosave, or one that can't be read). */
export function emptyDesign(): PlanDesign {
  return {
    exists: false,
    available: true,
    acres: 1,
    people: 1,
    preset: null,
    lines: [],
    extras: [],
    itemCount: 0,
    math: null,
    tierGear: {},
  };
}

/**
 * The gear of the levels without a typical total, from their Simulator lots: the lot's things at
 * catalogue prices, as Solvane Math sums them; its extra lines (the land) left out.
 */
async function tierGears(): Promise<Record<string, { low: number; high: number }>> {
  const [{ PRESETS, createCatalog }, { computeSolvane }] = await Promise.all([
    import('../sim/catalog'),
    import('../sim/solvane'),
  ]);
  const catalog = createCatalog();
  const out: Record<string, { low: number; high: number }> = {};
  for (const tier of PLAN_TIERS) {
    const preset = PRESETS.find((p) => p.id === tier.preset);
    if (!preset) continue;
    const items = preset.items.flatMap((p) => catalog.byId.get(p.id) ?? []);
    const math = computeSolvane(items);
    out[tier.id] = { low: math.costLow, high: math.costHigh };
  }
  return out;
}

function extrasOf(v: unknown): DesignExtra[] {
  return Array.isArray(v) ? v.filter(isObject).map((e) => e as unknown as DesignExtra) : [];
}

/** The stored designer summary (version 1, a lines list and a math result), or null. */
function usableSummary(): Record<string, unknown> | null {
  return storage.read(SUMMARY_RECORD);
}

/** The climate Solvane Math reads from a county profile. */
function mathClimate(county: CountyProfile): CountyClimate {
  const num = (k: string): number | null => (typeof county[k] === 'number' ? county[k] : null);
  return {
    name: county.full_name,
    state: county.state,
    rainfall_in: num('rainfall_in'),
    temp_min_f: num('temp_min_f'),
    temp_max_f: num('temp_max_f'),
    lat: num('lat'),
    solar_kwh_m2_day: num('solar_kwh_m2_day'),
  };
}

/** Placed items in first-seen order as shopping lines. */
function groupLines(items: readonly CatalogItem[]): DesignLine[] {
  const lines = new Map<string, DesignLine>();
  for (const item of items) {
    const line = lines.get(item.id);
    if (line) line.qty += 1;
    else
      lines.set(item.id, {
        id: item.id,
        name: item.name,
        category: item.category,
        qty: 1,
        price: item.price,
        priceHigh: item.priceHigh ?? item.price,
        vendor: item.vendor ?? null,
        owned: item.owned === true,
      });
  }
  return [...lines.values()];
}

/**
 * The autosaved design as the plan reads it: the designer's own summary when it is current (same
 * item count), else the lines and math recomputed for the county and household size.
 */
export async function designSummary(
  county?: CountyProfile | null,
  people?: number | null,
): Promise<PlanDesign> {
  const layout = storage.read(AUTOSAVE_RECORD);
  const tierGear = await tierGears();
  if (!isObject(layout)) return { ...emptyDesign(), tierGear };
  const placed = Array.isArray(layout.items) ? layout.items.filter(isObject) : [];
  const design: PlanDesign = {
    ...emptyDesign(),
    tierGear,
    exists: true,
    acres: finiteOr(layout.acres, 1),
    people: finiteOr(layout.people, 1),
    extras: extrasOf(layout.extras),
    itemCount: Array.isArray(layout.items) ? layout.items.length : 0,
  };
  const { PRESETS, createCatalog, fromPackSystem } = await import('../sim/catalog');
  const presetName = (id: unknown) => PRESETS.find((p) => p.id === id)?.name ?? null;

  const summary = usableSummary();
  if (summary && summary.items === design.itemCount) {
    return {
      ...design,
      acres: finiteOr(summary.acres, design.acres),
      people: finiteOr(summary.people, design.people),
      lines: (summary.lines as unknown[]).filter(isObject).map((l) => l as unknown as DesignLine),
      extras: extrasOf(summary.extras),
      math: summary.math as SolvaneMathResult,
      preset: presetName(summary.preset),
    };
  }

  const { computeSolvane } = await import('../sim/solvane');
  const known = new Map(createCatalog().byId);
  const ids = placed.map((p) => (typeof p.id === 'string' ? p.id : ''));
  if (ids.some((id) => id.startsWith('pack:'))) {
    // A failed systems list counts as none: those items stay unknown.
    const rows: Row[] = await listSystems().catch(() => []);
    for (const row of rows) {
      const item = fromPackSystem(row);
      if (item && !known.has(item.id)) known.set(item.id, item);
    }
  }
  if (ids.some((id) => id.startsWith('v-'))) {
    // Maker products placed from the Brands shelf.
    const { makerItems } = await import('../sim/vendors/items');
    for (const item of makerItems()) if (!known.has(item.id)) known.set(item.id, item);
  }
  const items = ids.flatMap((id) => {
    const item = known.get(id);
    return item ? [item] : [];
  });
  const climate = county ? mathClimate(county) : null;
  const household = people ?? finiteOr(layout.people, 1);
  return {
    ...design,
    lines: groupLines(items),
    math: computeSolvane(items, design.extras, climate, household),
    preset: presetName(layout.preset),
  };
}

// ---- checklist

/** Each section's items; `extra` ones are optional and left out of progress. */
export function planChecklist(
  plan: PlanRecord,
  { sim }: { sim: PlanDesign | null },
): PlanChecklist {
  const math = sim?.math ?? null;
  return {
    why: [
      { id: 'motives', text: "Pick what you're moving toward", done: plan.why.motives.length > 0 },
      {
        id: 'statement',
        text: 'Say your why in a sentence or two',
        done: plan.why.statement.trim().length >= 12,
      },
    ],
    where: [
      {
        id: 'must',
        text: "Pick what you'd like in a place",
        done: plan.where.mustHaves.length > 0,
      },
      { id: 'first', text: 'Choose a first-choice county', done: plan.where.shortlist.length > 0 },
      {
        id: 'short',
        text: 'Add one or two more to compare',
        done: plan.where.shortlist.length >= 2,
        extra: true,
      },
      {
        id: 'rules',
        text: 'Confirm the rules with the county',
        done: plan.where.checkedRules,
        manual: true,
        extra: true,
        hint: 'Call or email the planning office about tiny homes, composting toilets and camping while you build.',
      },
    ],
    what: [
      { id: 'dwelling', text: 'Choose your dwelling', done: plan.what.dwelling !== '' },
      {
        id: 'design',
        text: 'Design your systems in the Simulator',
        done: (sim?.itemCount ?? 0) >= 3,
        extra: true,
      },
      {
        id: 'needs',
        text: 'Cover the six basic needs',
        done: math !== null && !math.checks.some((c) => c.status === 'fail'),
        extra: true,
      },
      {
        id: 'balance',
        text: 'Make more power than you use',
        done:
          math !== null &&
          (math.energy.status === 'pass' || (math.energy.loadWh === 0 && math.energy.genWh > 0)),
        extra: true,
      },
    ],
    who: [
      { id: 'household', text: "Decide who's coming", done: plan.who.household !== '' },
      { id: 'skills', text: "List your household's skills", done: plan.who.skills.length > 0 },
      { id: 'community', text: 'Choose a community path', done: plan.who.community !== '' },
      {
        id: 'intro',
        text: 'Introduce yourself to people at your stage',
        done: plan.who.introduced,
        manual: true,
        extra: true,
        hint: 'Post in the Community feed or forum, or visit a gathering.',
      },
    ],
    how: [
      { id: 'tier', text: 'Pick a budget level', done: plan.how.tier !== '' },
      {
        id: 'money',
        text: 'Set savings and a monthly amount',
        done: plan.how.monthly > 0 || plan.how.savings > 0,
      },
      { id: 'target', text: 'Pick a target move date', done: plan.how.target !== '' },
      {
        id: 'launch',
        text: 'Start the 60-day launch checklist',
        done: Object.values(plan.how.launch).some((v) => v === true),
        extra: true,
      },
    ],
  };
}

export function requiredItems(items: readonly ChecklistItem[]): ChecklistItem[] {
  return items.filter((i) => !i.extra);
}

// ---- finance

const LAND_DWELLINGS = new Set(['cabin', 'house', 'hobbit', 'tiny_home', 'yurt']);

interface MoveMoney {
  cash: number;
  moveInMonth: number | null;
  payments: number;
  bills: number;
  fips: string | null;
}

/** The move-plan sheet's money record when it is usable (version 1). */
function moveMoney(): MoveMoney | null {
  const m = storage.read(MONEY_RECORD);
  if (m === null) return null;
  return {
    cash: finiteOr(m.cash, 0),
    moveInMonth:
      typeof m.moveInMonth === 'number' && Number.isFinite(m.moveInMonth) ? m.moveInMonth : null,
    payments: finiteOr(m.payments, 0),
    bills: finiteOr(m.bills, 0),
    fips: typeof m.fips === 'string' ? m.fips : null,
  };
}

function landPaidFor(design: PlanDesign | null): boolean {
  if (!design) return false;
  return design.extras.some(
    (e) => (typeof e.name === 'string' && /land/i.test(e.name)) || e.system === 'Land',
  );
}

/**
 * Gear, land and the up-front sum, the months of saving to reach it and the monthly burn. The
 * move-plan sheet's money record stands in for these only when it was made for the plan's first
 * county.
 */
export function planFinance(
  plan: PlanRecord,
  design: PlanDesign | null,
  county: CountyProfile | null,
): PlanFinance {
  const tier = tierById(plan.how.tier);
  let gearLow = 0;
  let gearHigh = 0;
  let gearSource: GearSource = 'none';
  if (design?.math && design.itemCount > 0) {
    gearLow = design.math.costLow;
    gearHigh = design.math.costHigh;
    gearSource = 'sim';
  } else if (tier?.price != null) {
    gearLow = gearHigh = tier.price;
    gearSource = 'tier';
  } else if (tier && design && Object.hasOwn(design.tierGear, tier.id)) {
    gearLow = design.tierGear[tier.id].low;
    gearHigh = design.tierGear[tier.id].high;
    gearSource = 'preset';
  }

  const needsLand =
    plan.how.tier === 'stage5' ||
    LAND_DWELLINGS.has(plan.what.dwelling) ||
    (design !== null && design.acres >= 1);
  const landAcres = Math.max(1, design?.acres ?? 1);
  const cost = county?.land_cost_per_acre;
  let land: number | null = null;
  if (needsLand && !landPaidFor(design) && typeof cost === 'number' && Number.isFinite(cost)) {
    land = Math.round(cost * landAcres);
  }

  let upfrontLow = gearLow + (land ?? 0);
  let upfrontHigh = gearHigh + (land ?? 0);
  const { savings, monthly } = plan.how;
  const gap = Math.max(0, upfrontLow - savings);
  // The time to the goal is known only when the gear is priced and the land, where the plan
  // needs it, is priced or paid for: an unpriced part is never "within the budget".
  const priced = gearSource !== 'none' && (!needsLand || land !== null || landPaidFor(design));
  let monthsToGoal: number | null = !priced
    ? null
    : gap === 0
      ? 0
      : monthly > 0
        ? Math.ceil(gap / monthly)
        : null;
  let monthlyBurn = ROAD_BURN;
  let cashToMoveIn: number | null = null;

  const money = design?.exists ? moveMoney() : null;
  if (money && money.fips !== null && money.fips === plan.where.shortlist[0]) {
    upfrontLow = upfrontHigh = money.cash;
    monthsToGoal = money.moveInMonth;
    if (!isRoadPlan(plan) && money.payments + money.bills > 0)
      monthlyBurn = Math.round(money.payments + money.bills);
    land = null;
    cashToMoveIn = money.cash;
  }
  return {
    gearLow,
    gearHigh,
    gearSource,
    land,
    landAcres,
    upfrontLow,
    upfrontHigh,
    monthsToGoal,
    monthlyBurn,
    cashToMoveIn,
  };
}

// ---- timeline

const monthText = new Intl.DateTimeFormat('en-US', { month: 'short', year: 'numeric' });
const grouped = new Intl.NumberFormat('en-US', { maximumFractionDigits: 0 });
const acresText = new Intl.NumberFormat('en-US', { maximumFractionDigits: 2 });

/** "$" and the rounded amount, grouped. */
function dollars(n: number): string {
  return '$' + grouped.format(Math.round(n));
}

/** The date n months on, on the same day but never past the 28th. */
export function addMonths(date: Date, n: number): Date {
  return new Date(date.getFullYear(), date.getMonth() + n, Math.min(date.getDate(), 28));
}

/** "Mar 2027", or "Mar 2027 – May 2027" for a span over more than one month. */
export function spanText(start: Date, end: Date): string {
  const same = start.getFullYear() === end.getFullYear() && start.getMonth() === end.getMonth();
  return same ? monthText.format(start) : `${monthText.format(start)} – ${monthText.format(end)}`;
}

function moneyLine(plan: PlanRecord, finance: PlanFinance): string {
  const { savings, monthly } = plan.how;
  if (finance.upfrontLow <= 0) return 'Price your gear in the Simulator';
  if (savings >= finance.upfrontLow)
    return `Your ${dollars(savings)} in savings covers the ${dollars(finance.upfrontLow)} up front`;
  let line = `Put aside ${dollars(finance.upfrontLow - savings)} more`;
  if (monthly > 0) line += ` at ${dollars(monthly)} a month`;
  if (finance.cashToMoveIn !== null)
    line += ' (the down payments and the must-haves; the rest is on loans)';
  return line;
}

/** Prepare, save, launch, first season and, for a road plan aiming at land, the land phase. */
export function planPhases(
  plan: PlanRecord,
  finance: PlanFinance,
  county: CountyProfile | null,
  now: () => Date = () => new Date(),
): PlanPhase[] {
  const today = now();
  const saveStart = addMonths(today, 1);
  const saving = Math.max(1, finance.monthsToGoal ?? 6);
  let launchStart = addMonths(today, 1 + saving);
  const target = /^(\d+)-(\d+)$/.exec(plan.how.target);
  if (target) {
    const fromTarget = addMonths(new Date(Number(target[1]), Number(target[2]) - 1, 1), -2);
    launchStart = fromTarget < saveStart ? saveStart : fromTarget;
  }
  const launchEnd = addMonths(launchStart, 2);
  const liveEnd = addMonths(launchEnd, 6);
  const place = county ? `${county.full_name}, ${county.state}` : 'your first-choice county';
  const road = isRoadPlan(plan);
  const phase = (id: string, name: string, start: Date, end: Date, items: string[]): PlanPhase => ({
    id,
    name,
    when: spanText(start, end),
    start,
    end,
    items,
  });
  const phases = [
    phase('prepare', 'Prepare', today, saveStart, [
      'Finish this plan and share it with your household',
      `Visit ${place}; call the planning office`,
      'Introduce yourself in the Tarnwick community',
    ]),
    phase('save', 'Save & gear up', saveStart, launchStart, [
      moneyLine(plan, finance),
      "Sell or store what won't fit; practise living small",
      'Learn one new skill from your list',
    ]),
    phase(
      'launch',
      '60-day launch',
      launchStart,
      launchEnd,
      launchList(plan)
        .slice(0, 4)
        .map((item) => `Day ${item.day}: ${item.text}`),
    ),
    phase('live', 'First season', launchEnd, liveEnd, [
      'Track power and water use; adjust the system',
      road ? 'Keep monthly costs near the road burn' : "Keep monthly costs near your plan's",
      'Grow something, even a few pots',
    ]),
  ];
  if (road && plan.how.tier === 'stage5') {
    let buy = `Buy land in ${place}`;
    if (finance.land !== null) {
      buy += ` (≈${dollars(finance.land)} for ${acresText.format(finance.landAcres)} ${finance.landAcres === 1 ? 'acre' : 'acres'})`;
    }
    phases.push(
      phase('land', 'Stage 5 · Land + Cabin', liveEnd, addMonths(launchEnd, 24), [
        buy,
        'Camp on it while you build, if the rules allow',
        'Build the cabin, catchment and garden',
      ]),
    );
  }
  return phases;
}

// ---- resources

/** Where to go next: the product, the county's guide, road or land helpers, and chosen pioneers. */
export function planResources(
  plan: PlanRecord,
  county: CountyProfile | null,
  pioneers: readonly Pioneer[] = PIONEERS,
): PlanResource[] {
  const rows: PlanResource[] = [
    {
      label: 'Tarnwick',
      url: SITE_URL,
      note: 'Solvane Map, county guides, community and listings',
    },
  ];
  if (county) {
    rows.push({
      label: `${county.full_name} guide`,
      url: SITE_URL.replace(/\/+$/, '') + '/guides',
      note: 'Tarnwick county guide: every zoning rule we found, with sources',
    });
  }
  if (isRoadPlan(plan)) {
    rows.push(
      {
        label: 'Harvest Hosts',
        url: RESOURCE_URLS.harvestHosts,
        note: 'Overnight stays at farms and wineries',
      },
      {
        label: 'iOverlander',
        url: RESOURCE_URLS.iOverlander,
        note: 'Free and cheap camping spots',
      },
    );
  } else {
    rows.push(
      {
        label: 'Cooperative Extension',
        url: RESOURCE_URLS.extension,
        note: "Your state's land-grant extension office: soil tests, wells, gardens",
      },
      {
        label: 'USDA Rural Development',
        url: RESOURCE_URLS.ruralDevelopment,
        note: 'Rural home loans and repair grants',
      },
    );
  }
  rows.push({
    label: 'Permaculture Research Institute',
    url: RESOURCE_URLS.permaculture,
    note: 'Courses and articles',
  });
  for (const id of plan.why.thinkers.slice(0, 3)) {
    const pioneer = pioneers.find((p) => p.id === id);
    const link = pioneer?.links.find((l) => !/wikipedia/i.test(l.label));
    if (pioneer && link) rows.push({ label: link.label, url: link.url, note: pioneer.name });
  }
  return rows;
}
