// The journey record: the first-run answers the plan mirrors, and the home state other views
// start from. Written by the plan, read here only.
import * as v from 'valibot';
import { storage, type StoredFields } from './storage';

export const JOURNEY_KEY = 'tarnwick.journey';

const JOURNEY_ENTRIES = {
  step: v.optional(v.string()),
  why: v.optional(v.array(v.string())),
  whyNote: v.optional(v.string()),
  dwelling: v.optional(v.string()),
  tier: v.optional(v.string()),
  who: v.optional(v.string()),
  wage: v.optional(v.number()),
  checklist: v.optional(v.record(v.string(), v.boolean())),
  state: v.optional(v.string()),
};

export const JOURNEY_RECORD: StoredFields<typeof JOURNEY_ENTRIES> = {
  key: JOURNEY_KEY,
  schema: v.looseObject(JOURNEY_ENTRIES),
  fallback: () => ({}),
  unreadable:
    "Part of your plan's first answers couldn't be read. They are kept aside; the rest of your plan is unchanged.",
  whole:
    "Your plan's first answers couldn't be read. They are kept aside; the rest of your plan is unchanged.",
};

export type Journey = v.InferOutput<typeof JOURNEY_RECORD.schema>;

/** The stored journey, a bad field reset; an absent or unreadable one reads as no answers. */
export function readJourney(): Journey {
  return storage.readFields(JOURNEY_RECORD);
}

/** The journey's state when it is two capital letters, else null. */
export function homeState(): string | null {
  const state = readJourney().state;
  return state !== undefined && /^[A-Z]{2}$/.test(state) ? state : null;
}
