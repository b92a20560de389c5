// The stored plan record and the sync stamps beside it: one schema each, the plan's type inferred
// from its schema. The plan also arrives from other devices by sync, so it is outside input: a bad
// field goes back to its default (the rest kept, the record copied aside, the user told).
import * as v from 'valibot';
import { notAList, storage, type StoredFields, type StoredRecord } from '../lib/storage';

export const PLAN_KEY = 'tarnwick.plan';
export const STAMP_KEY = 'tarnwick.plan.updated_at';
export const OWNER_KEY = 'tarnwick.plan.owner';
export const PLAN_VERSION = 1;

export const MOVE_ANSWERS = ['road', 'stay', 'unsure'] as const;
export type MoveAnswer = (typeof MOVE_ANSWERS)[number];

const strings = v.array(v.string());
const flags = notAList(v.record(v.string(), v.boolean()));

const PLAN_ENTRIES = {
  v: v.literal(PLAN_VERSION),
  started: v.boolean(),
  name: v.string(),
  title: v.string(),
  why: v.looseObject({
    motives: strings,
    statement: v.string(),
    thinkers: strings,
    metThinkers: v.boolean(),
  }),
  where: v.looseObject({
    shortlist: strings,
    mustHaves: strings,
    checkedRules: v.boolean(),
    visited: v.boolean(),
  }),
  what: v.looseObject({ dwelling: v.string(), move: v.optional(v.picklist(MOVE_ANSWERS)) }),
  who: v.looseObject({
    household: v.string(),
    adults: v.number(),
    children: v.number(),
    skills: strings,
    community: v.string(),
    note: v.string(),
    introduced: v.boolean(),
  }),
  how: v.looseObject({
    tier: v.string(),
    target: v.string(),
    savings: v.number(),
    monthly: v.number(),
    wage: v.number(),
    launch: flags,
  }),
  exportedAt: v.nullable(v.number()),
};

/** The plan as stored; unknown fields of a stored record ride along. */
export const PLAN_SCHEMA = v.looseObject(PLAN_ENTRIES);
export type PlanRecord = v.InferOutput<typeof PLAN_SCHEMA>;

export function defaultPlan(): PlanRecord {
  return {
    v: PLAN_VERSION,
    started: false,
    name: '',
    title: '',
    why: { motives: [], statement: '', thinkers: [], metThinkers: false },
    where: { shortlist: [], mustHaves: [], checkedRules: false, visited: false },
    what: { dwelling: '' },
    who: {
      household: '',
      adults: 1,
      children: 0,
      skills: [],
      community: '',
      note: '',
      introduced: false,
    },
    how: { tier: '', target: '', savings: 0, monthly: 0, wage: 20, launch: {} },
    exportedAt: null,
  };
}

export const PLAN_RECORD: StoredFields<typeof PLAN_ENTRIES> = {
  key: PLAN_KEY,
  schema: PLAN_SCHEMA,
  fallback: defaultPlan,
  version: 'v',
  unreadable:
    "Part of your plan couldn't be read and was reset. The earlier copy is kept aside; the rest of your plan is unchanged.",
  whole: "Your plan couldn't be read. It is kept aside; the plan starts again from the beginning.",
};

/** The stored plan, a bad field reset to its default; null when there is none or it was set aside. */
export function readStoredPlan(): PlanRecord | null {
  const plan = storage.readFields(PLAN_RECORD);
  return storage.has(PLAN_KEY) ? plan : null;
}

/** When the stored plan pair last changed (an ISO time), as plan sync keeps it. */
export const STAMP_RECORD: StoredRecord<v.NullableSchema<v.StringSchema<undefined>, undefined>> = {
  key: STAMP_KEY,
  schema: v.nullable(v.string()),
  fallback: () => null,
  unreadable:
    "Plan sync's last-change time couldn't be read. It is kept aside; your plan syncs again.",
};

/** The user id of the account the stored plan pair belongs to. */
export const OWNER_RECORD: StoredRecord<v.NullableSchema<v.StringSchema<undefined>, undefined>> = {
  key: OWNER_KEY,
  schema: v.nullable(v.string()),
  fallback: () => null,
  unreadable: "Plan sync's account mark couldn't be read. It is kept aside; your plan syncs again.",
};
