// The move-plan sheet's stored state: the answers, the steps marked bought or had, when the plan
// was last deployed and the funds ledger. Read without throwing: anything unreadable is kept aside
// (the user is told) and the sheet starts over.
import { setAside, type TextStore } from '../../../lib/storage';
import { defaultInputs } from '../answers';
import type { Mark, MoveInputs } from '../types';
import type { LedgerEntry } from '../helpers/types';

export const DEPLOY_KEY = 'tarnwick.sim.deploy';
/** What the user hears when the stored state can't be read. */
export const DEPLOY_UNREADABLE =
  "Your move plan in the designer couldn't be read. It is kept aside; the plan starts again.";

export interface DeployState {
  inputs: MoveInputs;
  marks: Record<string, Mark>;
  deployedAt: number | null;
  funds: LedgerEntry[];
}

const isObject = (v: unknown): v is Record<string, unknown> =>
  v !== null && typeof v === 'object' && !Array.isArray(v);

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

/** Keeps an unreadable stored state under its `.unreadable` key, never overwritten by the next save. */
function keepAside(store: TextStore, text: string): void {
  try {
    setAside(store, DEPLOY_KEY, text, DEPLOY_UNREADABLE);
  } catch {
    // storage unavailable: nothing can be written over it either
  }
}

/**
 * The stored state, or a fresh one when it is missing, unreadable or holds answers of another
 * version. Stored answers overlay the defaults; their bills go into a fresh object.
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
  return {
    inputs,
    marks: isObject(raw.marks) ? (raw.marks as Record<string, Mark>) : {},
    deployedAt: typeof raw.deployedAt === 'number' ? raw.deployedAt : null,
    funds: Array.isArray(raw.funds) ? (raw.funds as LedgerEntry[]) : [],
  };
}

/** Writes the whole state; a refused write is ignored. */
export function saveDeploy(store: TextStore, state: DeployState): void {
  try {
    store.set(DEPLOY_KEY, JSON.stringify(state));
  } catch {
    // storage full or unavailable: the sheet keeps working from memory
  }
}
