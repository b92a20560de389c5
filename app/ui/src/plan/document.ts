// The plan document: the plan record and the model's results as the one JSON document the
// native renderer typesets. Never fails on missing data: a county or a summary that cannot be had
// is left out.
import { exportPlan, libraryStatus, listStates } from '../lib/bridge';
import { packNotes } from '../lib/notes';
import type { CountyProfile, ExportResult, StateRow } from '../lib/types';
import { PIONEERS, type Pioneer } from '../views/pioneers';
import {
  designSummary,
  isRoadPlan,
  launchList,
  lookupCounty,
  planChecklist,
  planDwellingLabel,
  planFinance,
  planPhases,
  planResources,
  planZoning,
  requiredItems,
  SECTION_IDS,
  tierById,
  type DesignLine,
  type PlanDesign,
  type PlanRecord,
  type PlanResource,
} from './model';
import {
  CATEGORY_ORDER,
  COMMUNITY_PATHS,
  DEFAULT_PLAN_TITLE,
  HOUSEHOLDS,
  MUST_HAVES,
  PAYOFF_MONTHS,
  RENTER_COST,
} from './vocab';

/** The county figures the pack may mark as modelled estimates; the PDF tags them "est.". */
export const ESTIMATE_COLUMNS: readonly string[] = [
  'land_cost_per_acre',
  'home_value',
  'rent_median',
  'solar_kwh_m2_day',
];
/** At most this many next steps. */
export const MAX_NEXT_STEPS = 10;
/** Launch items among the next steps. */
const NEXT_LAUNCH_ITEMS = 3;

type Num = number | null;

export interface CountyEntry {
  fips: string;
  name: string;
  state: string;
  state_name: string;
  primary: boolean;
  score: Num;
  rank: Num;
  land_cost_per_acre: Num;
  home_value: Num;
  rent_median: Num;
  income_median: Num;
  population: Num;
  rainfall_in: Num;
  temp_min_f: Num;
  temp_max_f: Num;
  solar_kwh_m2_day: Num;
  settlement: string | null;
  disasters_10y: Num;
  pfas_sites: Num;
  zoning: {
    topic: string;
    label: string;
    status: string;
    status_label: string;
    level: string | null;
  }[];
}

export interface PlanDocument {
  title: string;
  name: string;
  date: string;
  /** The open pack's year, for "From the Tarnwick <year> data pack."; null when it cannot be had. */
  pack_year: number | null;
  /** Which of ESTIMATE_COLUMNS the open pack marks as modelled. */
  modelled: string[];
  progress: Record<string, { done: number; total: number }>;
  why: {
    motives: string[];
    statement: string;
    thinkers: { name: string; dates: string; role: string; idea: string; works: string[] }[];
  };
  where: {
    must_haves: { id: string; label: string }[];
    checked_rules: boolean;
    counties: CountyEntry[];
  };
  what: Record<string, unknown>;
  who: {
    household: string | null;
    adults: number;
    children: number;
    skills: string[];
    community: { label: string; sub: string } | null;
    note: string;
  };
  how: Record<string, unknown>;
  checklist: { section: string; text: string; done: boolean }[];
  next_steps: string[];
  resources: PlanResource[];
}

export interface PlanDocumentOptions {
  now?: () => Date;
  pioneers?: readonly Pioneer[];
}

const longDate = new Intl.DateTimeFormat('en-US', {
  month: 'long',
  day: 'numeric',
  year: 'numeric',
});
const longMonth = new Intl.DateTimeFormat('en-US', { month: 'long', year: 'numeric' });

function finite(v: unknown): v is number {
  return typeof v === 'number' && Number.isFinite(v);
}
const asNum = (v: unknown): Num => (finite(v) ? v : null);
const oneDecimal = (v: unknown): Num => (finite(v) ? Math.round(v * 10) / 10 : null);
const rounded = (v: unknown): Num => (finite(v) ? Math.round(v) : null);

function countyEntry(c: CountyProfile, states: readonly StateRow[], primary: boolean): CountyEntry {
  return {
    fips: c.fips,
    name: c.full_name,
    state: c.state,
    state_name: states.find((s) => s.abbr === c.state)?.name ?? c.state,
    primary,
    score: oneDecimal(c.score_overall),
    rank: asNum(c.rank),
    land_cost_per_acre: asNum(c.land_cost_per_acre),
    home_value: asNum(c.home_value),
    rent_median: asNum(c.rent_median),
    income_median: asNum(c.income_median),
    population: asNum(c.population),
    rainfall_in: oneDecimal(c.rainfall_in),
    temp_min_f: oneDecimal(c.temp_min_f),
    temp_max_f: oneDecimal(c.temp_max_f),
    solar_kwh_m2_day: oneDecimal(c.solar_kwh_m2_day),
    settlement: typeof c.settlement === 'string' ? c.settlement : null,
    disasters_10y: asNum(c.disasters_10y),
    pfas_sites: asNum(c.pfas_sites),
    zoning: planZoning(c).map((z) => ({
      topic: z.topic,
      label: z.label,
      status: z.status,
      status_label: z.statusLabel,
      level: z.level,
    })),
  };
}

function categoryRank(category: string): number {
  // Categories outside the list come first.
  return CATEGORY_ORDER.indexOf(category);
}

/** The lines to buy: not owned, priced, in shopping order, dearest first within a category. */
export function shoppingItems(lines: readonly DesignLine[]): Record<string, unknown>[] {
  return lines
    .filter((l) => !l.owned && l.price > 0)
    .sort(
      (a, b) =>
        categoryRank(a.category) - categoryRank(b.category) || b.price * b.qty - a.price * a.qty,
    )
    .map((l) => ({
      name: l.name,
      category: l.category,
      qty: l.qty,
      price: l.price * l.qty,
      price_high: (l.priceHigh ?? l.price) * l.qty,
      vendor: l.vendor,
    }));
}

function whatSection(plan: PlanRecord, design: PlanDesign | null): Record<string, unknown> {
  const math = design?.math ?? null;
  const dwelling = planDwellingLabel(plan.what.dwelling);
  return {
    dwelling: dwelling || null,
    designed: design?.exists ?? false,
    preset: design?.preset ?? null,
    acres: design?.acres ?? null,
    people: design?.people ?? null,
    items: shoppingItems(design?.lines ?? []),
    owned: (design?.lines ?? [])
      .filter((l) => l.owned && l.category !== 'Landscape')
      .map((l) => l.name),
    extras: (design?.extras ?? []).map((e) => ({
      name: e.name,
      price: e.price,
      price_high: e.priceHigh ?? e.price,
      system: e.system ?? null,
    })),
    cost_low: math?.costLow ?? null,
    cost_high: math?.costHigh ?? null,
    energy: math
      ? {
          panel_w: math.energy.panelW,
          psh: oneDecimal(math.energy.psh),
          gen_wh: rounded(math.energy.genWh),
          load_wh: rounded(math.energy.loadWh),
          storage_wh: rounded(math.energy.storageWh),
          autonomy_days: oneDecimal(math.energy.autonomyDays),
          status: math.energy.status,
        }
      : null,
    water: math
      ? {
          storage_gal: rounded(math.water.storageGal),
          catch_gal_yr: rounded(math.water.catchGalYr),
          need_gal_yr: rounded(math.water.needGalYr),
          storage_days: oneDecimal(math.water.storageDays),
          source: math.water.source,
          rainfall: oneDecimal(math.water.rainfall),
          status: math.water.status,
        }
      : null,
    heat: math
      ? {
          tmin: oneDecimal(math.heat.tmin),
          need_btu: math.heat.needBtu,
          have_btu: math.heat.haveBtu,
          status: math.heat.status,
        }
      : null,
    checks: math
      ? math.checks.map((c) => ({ label: c.label, status: c.status, detail: c.detail }))
      : [],
  };
}

/** "March 2027" for a target month "2027-03", else null. */
export function targetText(target: string): string | null {
  const m = /^(\d+)-(\d+)$/.exec(target);
  if (!m) return null;
  const month = Number(m[2]);
  if (month < 1 || month > 12) return null;
  return longMonth.format(new Date(Number(m[1]), month - 1, 1));
}

function thinkerEntries(
  plan: PlanRecord,
  pioneers: readonly Pioneer[],
): PlanDocument['why']['thinkers'] {
  return plan.why.thinkers.flatMap((id) => {
    const p = pioneers.find((x) => x.id === id);
    if (!p) return [];
    return [
      {
        name: p.name,
        dates: p.dates,
        role: p.role,
        idea: p.idea,
        works: p.works.slice(0, 2).map((w) => `${w.title} (${w.year})`),
      },
    ];
  });
}

async function packYear(): Promise<number | null> {
  try {
    const year = (await libraryStatus()).active_year;
    return finite(year) ? year : null;
  } catch {
    return null;
  }
}

async function modelledColumns(): Promise<string[]> {
  try {
    const notes = await packNotes();
    return ESTIMATE_COLUMNS.filter((c) => notes.modelled.includes(c));
  } catch {
    return [];
  }
}

/** The document `export_plan` typesets. */
export async function planDocument(
  plan: PlanRecord,
  options: PlanDocumentOptions = {},
): Promise<PlanDocument> {
  const now = options.now ?? (() => new Date());
  const pioneers = options.pioneers ?? PIONEERS;
  const [looked, states, year, modelled] = await Promise.all([
    Promise.all(plan.where.shortlist.map((fips) => lookupCounty(fips).catch(() => null))),
    listStates().catch(() => [] as StateRow[]),
    packYear(),
    modelledColumns(),
  ]);
  const counties = looked.filter((c): c is CountyProfile => c !== null);
  const primary = counties[0] ?? null;
  const people = plan.who.adults + plan.who.children;
  const design = await designSummary(primary, people > 0 ? people : null).catch(() => null);
  const finance = planFinance(plan, design, primary);
  const phases = planPhases(plan, finance, primary, now);
  const checklist = planChecklist(plan, { sim: design });
  const launch = launchList(plan);

  const nextSteps: string[] = [];
  for (const id of SECTION_IDS) {
    for (const item of checklist[id])
      if (!item.done) nextSteps.push(item.hint ? `${item.text}. ${item.hint}` : item.text);
  }
  for (const item of launch
    .filter((l) => plan.how.launch[l.id] !== true)
    .slice(0, NEXT_LAUNCH_ITEMS)) {
    nextSteps.push(`Launch day ${item.day}: ${item.text}`);
  }

  const tier = tierById(plan.how.tier);
  const community = COMMUNITY_PATHS.find((c) => c.id === plan.who.community);
  return {
    title: plan.title.trim() || DEFAULT_PLAN_TITLE,
    name: plan.name.trim(),
    date: longDate.format(now()),
    pack_year: year,
    modelled,
    progress: Object.fromEntries(
      SECTION_IDS.map((id) => {
        const required = requiredItems(checklist[id]);
        return [id, { done: required.filter((i) => i.done).length, total: required.length }];
      }),
    ),
    why: {
      motives: plan.why.motives,
      statement: plan.why.statement.trim(),
      thinkers: thinkerEntries(plan, pioneers),
    },
    where: {
      must_haves: plan.where.mustHaves.map((id) => ({
        id,
        label: MUST_HAVES.find((m) => m.id === id)?.label ?? id,
      })),
      checked_rules: plan.where.checkedRules,
      counties: counties.map((c, i) => countyEntry(c, states, i === 0)),
    },
    what: whatSection(plan, design),
    who: {
      household: HOUSEHOLDS.find((h) => h.id === plan.who.household)?.label ?? null,
      adults: plan.who.adults,
      children: plan.who.children,
      skills: plan.who.skills,
      community: community ? { label: community.label, sub: community.sub } : null,
      note: plan.who.note.trim(),
    },
    how: {
      tier: tier ? { label: tier.label, price: tier.price, items: tier.items } : null,
      gear_low: finance.gearLow,
      gear_high: finance.gearHigh,
      gear_source: finance.gearSource,
      land: finance.land,
      land_acres: finance.landAcres,
      upfront_low: finance.upfrontLow,
      upfront_high: finance.upfrontHigh,
      savings: plan.how.savings,
      monthly: plan.how.monthly,
      months_to_goal: finance.monthsToGoal,
      target: targetText(plan.how.target),
      road_burn: finance.monthlyBurn,
      renter: RENTER_COST,
      wage: plan.how.wage,
      payoff:
        isRoadPlan(plan) && tier?.price != null ? Math.round(tier.price / PAYOFF_MONTHS) : null,
      payoff_months: PAYOFF_MONTHS,
      phases: phases.map((p) => ({ name: p.name, when: p.when, items: p.items })),
      launch: launch.map((l) => ({
        day: l.day,
        text: l.text,
        done: plan.how.launch[l.id] === true,
      })),
    },
    checklist: SECTION_IDS.flatMap((id) =>
      checklist[id].map((i) => ({ section: id.toUpperCase(), text: i.text, done: i.done })),
    ),
    next_steps: nextSteps.slice(0, MAX_NEXT_STEPS),
    resources: planResources(plan, primary, pioneers),
  };
}

/** Builds the plan's document and has the native side typeset it to `path` (`export_plan`). */
export async function exportPlanPdf(
  plan: PlanRecord,
  path: string,
  options: PlanDocumentOptions = {},
): Promise<ExportResult> {
  return exportPlan(JSON.stringify(await planDocument(plan, options)), path);
}
