// The move plan's answers: their defaults seeded from the master plan record, the household
// switch and a village's totals over its families, and the write-back into the plan record.
import { storage } from '../../lib/storage';
import { JOURNEY_KEY } from '../../lib/journey';
import { PLAN_KEY } from '../../plan/record';
import { MAX_SHORTLIST } from '../../plan/vocab';
import type { Family, Household, MoveInputs } from './types';

export const DEFAULT_SAVINGS = 20000;
export const DEFAULT_MONTHLY = 1000;
/** A village needs room for several homes. */
export const VILLAGE_MIN_ACRES = 5;

const FAMILY_DEFAULTS = { adults: 2, kids: 0, savings: 15000, monthly: 800 };

/** The monthly bills the plan asks about: id, label and the hint under the field. */
export const MONTHLY_BILLS: readonly { id: string; label: string; hint: string }[] = [
  { id: 'internet', label: 'Internet and phone', hint: "your provider's monthly price" },
  { id: 'insurance', label: 'Insurance', hint: 'home and liability' },
  { id: 'tax', label: 'Property tax', hint: 'yearly bill ÷ 12' },
  { id: 'fuel', label: 'Propane, firewood, gas', hint: 'average month' },
  { id: 'other', label: 'Everything else', hint: 'food you buy, phone, car' },
];

const isObject = (v: unknown): v is Record<string, unknown> =>
  v !== null && typeof v === 'object' && !Array.isArray(v);
const num = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) ? v : 0);

/** The stored plan record as written, or null when it is absent or not an object. */
function rawPlan(): Record<string, unknown> | null {
  const value = storage.get<unknown>(PLAN_KEY, null);
  return isObject(value) ? value : null;
}

/**
 * The answers a new move plan starts from. The plan record is read raw: the plan model's
 * defaults would turn a family without counts into one adult and no children.
 */
export function defaultInputs(): MoveInputs {
  const out: MoveInputs = {
    v: 1,
    place: null,
    household: 'couple',
    adults: 2,
    kids: 0,
    savings: DEFAULT_SAVINGS,
    monthly: DEFAULT_MONTHLY,
    grid: 'off',
    haveLand: false,
    acres: 1,
    foodShare: 0.2,
    bills: {},
  };
  const plan = rawPlan();
  if (!plan) return out;
  const who = isObject(plan.who) ? plan.who : {};
  if (who.household === 'solo') Object.assign(out, { household: 'single', adults: 1, kids: 0 });
  else if (who.household === 'family')
    Object.assign(out, {
      household: 'family',
      adults: Math.max(1, num(who.adults) || 2),
      kids: Math.max(1, num(who.children) || 1),
    });
  else if (who.household === 'couple')
    Object.assign(out, { household: 'couple', adults: 2, kids: 0 });
  const how = isObject(plan.how) ? plan.how : {};
  if (num(how.savings) > 0) out.savings = num(how.savings);
  if (num(how.monthly) > 0) out.monthly = num(how.monthly);
  return out;
}

let familyCount = 0;

/** A new family of a village: "Family <n>" with the family defaults, overridable. */
export function newFamily(n: number, overrides: Partial<Family> = {}, now = Date.now()): Family {
  familyCount += 1;
  return {
    id: 'f' + now.toString(36) + familyCount.toString(36),
    name: `Family ${n}`,
    ...FAMILY_DEFAULTS,
    ...overrides,
  };
}

/** A village's household figures summed over its families (in place); other households unchanged. */
export function villageTotals(inputs: MoveInputs): void {
  if (inputs.household !== 'village' || !inputs.families) return;
  let adults = 0;
  let kids = 0;
  let savings = 0;
  let monthly = 0;
  for (const f of inputs.families) {
    adults += f.adults;
    kids += f.kids;
    savings += f.savings;
    monthly += f.monthly;
  }
  Object.assign(inputs, { adults: Math.max(1, adults), kids, savings, monthly });
}

/** Changes the household (in place), keeping the money of a village's first family on leaving it. */
export function switchHousehold(inputs: MoveInputs, h: Household): void {
  if (inputs.household === 'village' && h !== 'village') {
    const first = inputs.families?.[0];
    if (first) Object.assign(inputs, { savings: first.savings, monthly: first.monthly });
    inputs.acres = 1;
  }
  inputs.household = h;
  if (h === 'single') Object.assign(inputs, { adults: 1, kids: 0 });
  else if (h === 'couple') Object.assign(inputs, { adults: 2, kids: 0 });
  else if (h === 'family') {
    inputs.adults = Math.max(1, inputs.adults);
    inputs.kids = Math.max(1, inputs.kids);
  } else {
    if (!inputs.families || inputs.families.length === 0)
      inputs.families = [
        newFamily(1, {
          adults: 2,
          kids: 1,
          savings: inputs.savings || DEFAULT_SAVINGS,
          monthly: inputs.monthly || DEFAULT_MONTHLY,
        }),
        newFamily(2),
      ];
    inputs.money ??= 'clan';
    inputs.acres = Math.max(VILLAGE_MIN_ACRES, inputs.acres);
    villageTotals(inputs);
  }
}

const PLAN_HOUSEHOLD: Record<Household, string> = {
  single: 'solo',
  couple: 'couple',
  family: 'family',
  village: 'community',
};
const PLAN_DWELLING: Record<string, string> = {
  shell: 'tiny_home',
  cabin: 'cabin',
  modular: 'house',
  barnhouse: 'house',
  barndo: 'house',
  roundhouse: 'house',
  family: 'house',
};
const FIPS = /^\d{5}$/;

/**
 * Writes the answers into the master plan record and its journey through the shared storage
 * helper, so plan sync pushes them. An upgrade of an existing house writes nothing.
 */
export function writeBackPlan(inputs: MoveInputs): void {
  if (inputs.mode === 'retrofit') return;
  const household = PLAN_HOUSEHOLD[inputs.household] ?? '';
  const dwelling = PLAN_DWELLING[inputs.home ?? 'shell'] ?? '';
  const P = rawPlan() ?? {};
  const obj = (v: unknown) => (isObject(v) ? v : {});
  const where: Record<string, unknown> = {
    shortlist: [],
    mustHaves: [],
    checkedRules: false,
    visited: false,
    ...obj(P.where),
  };
  const id = inputs.place?.id ?? '';
  if (FIPS.test(id)) {
    const list: unknown[] = Array.isArray(where.shortlist) ? (where.shortlist as unknown[]) : [];
    where.shortlist = [id, ...list.filter((f) => f !== id)].slice(0, MAX_SHORTLIST);
  }
  const who = {
    ...obj(P.who),
    household,
    adults: Math.max(1, inputs.adults),
    children: Math.max(0, inputs.kids),
  };
  const how: Record<string, unknown> = {
    tier: '',
    target: '',
    wage: 20,
    launch: {},
    ...obj(P.how),
    savings: Math.max(0, inputs.savings),
    monthly: Math.max(0, inputs.monthly),
  };
  if (!inputs.haveLand && !how.tier) how.tier = 'stage5';
  storage.set(PLAN_KEY, {
    v: 1,
    name: '',
    title: '',
    why: {},
    exportedAt: null,
    ...P,
    started: true,
    where,
    who,
    how,
    what: { ...obj(P.what), dwelling },
  });
  const journey = storage.get<unknown>(JOURNEY_KEY, {});
  storage.set(JOURNEY_KEY, {
    ...(isObject(journey) ? journey : {}),
    dwelling,
    who: household,
    tier: how.tier,
    ...(inputs.place?.state ? { state: inputs.place.state } : {}),
  });
}
