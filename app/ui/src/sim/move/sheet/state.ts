// The move-plan sheet's stored state: the answers, the steps marked bought or had, when the plan
// was last deployed and the funds ledger. Read without throwing: anything unreadable is kept aside
// (the user is told) and the sheet starts over.
import { setAside, type TextStore } from '../../../lib/storage';
import { defaultInputs } from '../answers';
import type { Mark, MoveInputs } from '../types';
import type { LedgerEntry } from '../helpers/types';
import { ACTIVITY_LABELS } from '../../garden/needs';

export const DEPLOY_KEY = 'tarnwick.sim.deploy';
/** What the user hears when the stored state can't be read. */
export const DEPLOY_UNREADABLE =
  "Your move plan in the designer couldn't be read. It is kept aside; the plan starts again.";
/** What the user hears when only some stored answers can't be read. */
export const DEPLOY_ANSWERS_UNREADABLE =
  "Some of your move-plan answers in the designer couldn't be read. They are kept aside; the rest of the plan is as you left it.";

export interface DeployState {
  inputs: MoveInputs;
  marks: Record<string, Mark>;
  deployedAt: number | null;
  funds: LedgerEntry[];
}

const isObject = (v: unknown): v is Record<string, unknown> =>
  v !== null && typeof v === 'object' && !Array.isArray(v);

const isFiniteNumber = (v: unknown): boolean => typeof v === 'number' && Number.isFinite(v);
const LAND_MARKS: readonly unknown[] = ['pass', 'check', 'fail'];
const isTextList = (v: unknown): boolean =>
  Array.isArray(v) && v.every((t) => typeof t === 'string');
const optional = (v: unknown, fits: (x: unknown) => boolean) => v === undefined || fits(v);

/** A person of the food plan's needs: the fields the needs are worked out from. */
function isPerson(p: unknown): boolean {
  return (
    isObject(p) &&
    typeof p.id === 'string' &&
    typeof p.name === 'string' &&
    isFiniteNumber(p.age) &&
    (p.sex === 'm' || p.sex === 'f') &&
    isFiniteNumber(p.cm) &&
    isFiniteNumber(p.kg) &&
    typeof p.activity === 'string' &&
    Object.hasOwn(ACTIVITY_LABELS, p.activity) &&
    optional(p.preg, (x) => x === 1 || x === 2 || x === 3) &&
    optional(p.lactMonths, isFiniteNumber) &&
    optional(p.prePregBmi, isFiniteNumber)
  );
}

/** The optional answers the card's sections read, each with the shape it must have. */
const ANSWER_SHAPES: Partial<Record<keyof MoveInputs, (v: unknown) => boolean>> = {
  income: (v) =>
    Array.isArray(v) &&
    v.every((p) => isObject(p) && typeof p.id === 'string' && isFiniteNumber(p.units)),
  myTools: isTextList,
  used: (v) =>
    isObject(v) &&
    typeof v.on === 'boolean' &&
    isFiniteNumber(v.miles) &&
    (v.zip === undefined || typeof v.zip === 'string'),
  land: (v) => isObject(v) && Object.values(v).every((m) => LAND_MARKS.includes(m)),
  haulMiles: isFiniteNumber,
  spareHours: isFiniteNumber,
  people: (v) => Array.isArray(v) && v.every(isPerson),
  growMethod: (v) => typeof v === 'string',
  cropsSkip: isTextList,
  cropsAdd: isTextList,
};

/** Drops the stored answers whose shape is wrong; answers whether any was dropped. */
function dropMisshapen(inputs: MoveInputs): boolean {
  let dropped = false;
  for (const [key, fits] of Object.entries(ANSWER_SHAPES)) {
    const k = key as keyof MoveInputs;
    if (inputs[k] === undefined || fits(inputs[k])) continue;
    delete inputs[k];
    dropped = true;
  }
  return dropped;
}

/** A fresh state: the default answers, nothing marked, never deployed, an empty ledger. */
export function freshDeploy(): DeployState {
  return { inputs: defaultInputs(), marks: {}, deployedAt: null, funds: [] };
}

function parsed(text: string | null): unknown {
  if (text === null) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

/**
 * Keeps an unreadable stored state under its `.unreadable` key, never overwritten by the next
 * save; `rest`, the state that did read, then stands under the key.
 */
function keepAside(store: TextStore, text: string, rest: DeployState | null = null): void {
  try {
    const told = rest ? DEPLOY_ANSWERS_UNREADABLE : DEPLOY_UNREADABLE;
    setAside(store, DEPLOY_KEY, text, told, rest && JSON.stringify(rest));
  } catch {
    // storage unavailable: nothing can be written over it either
  }
}

/**
 * The stored state, or a fresh one when it is missing, unreadable or holds answers of another
 * version. Stored answers overlay the defaults; their bills go into a fresh object; an optional
 * answer of the wrong shape is dropped (the stored text kept aside, the user told).
 */
export function loadDeploy(store: TextStore): DeployState {
  let text: string | null;
  try {
    text = store.get(DEPLOY_KEY);
  } catch {
    return freshDeploy();
  }
  const raw = parsed(text);
  if (!isObject(raw) || !isObject(raw.inputs) || raw.inputs.v !== 1) {
    if (text !== null) keepAside(store, text);
    return freshDeploy();
  }
  const base = defaultInputs();
  const stored = raw.inputs as Partial<MoveInputs>;
  const inputs: MoveInputs = {
    ...base,
    ...stored,
    v: 1,
    bills: { ...(isObject(stored.bills) ? stored.bills : {}) },
  };
  const state: DeployState = {
    inputs,
    marks: isObject(raw.marks) ? (raw.marks as Record<string, Mark>) : {},
    deployedAt: typeof raw.deployedAt === 'number' ? raw.deployedAt : null,
    funds: Array.isArray(raw.funds) ? (raw.funds as LedgerEntry[]) : [],
  };
  if (text !== null && dropMisshapen(inputs)) keepAside(store, text, state);
  return state;
}

/** Writes the whole state; a refused write is ignored. */
export function saveDeploy(store: TextStore, state: DeployState): void {
  try {
    store.set(DEPLOY_KEY, JSON.stringify(state));
  } catch {
    // storage full or unavailable: the sheet keeps working from memory
  }
}
