// The funds ledger: money logged as added or set, spent on a step and refunded. Amounts are the
// whole dollars actually applied to the bank, which never goes below 0. In a village the bank is
// each family's savings; an amount for no one family is spread over them by their savings.
import { villageTotals } from '../answers';
import type { Family, Mark, MoveInputs } from '../types';
import type { DeployState } from './state';
import type { LedgerEntry, LedgerKind } from '../helpers/types';
import { localDay } from '../helpers/roadmap-state';

export type { LedgerEntry, LedgerKind };

/** Above this many entries the oldest adds and sets go first. */
export const LEDGER_SOFT_CAP = 500;
/** Never more than this many entries. */
export const LEDGER_HARD_CAP = 800;

export const FUND_ADD_HELP = 'Type an amount to add, like 250';
export const FUND_TAKE_OUT = 'To take money out, use Set my balance';
export const FUND_SET_HELP = "Type what's in the bank now, like 12000";

/** The local date of a time, "YYYY-MM-DD". */
export function localDate(ms: number): string {
  return localDay(new Date(ms));
}

/** Appends an entry, then trims: the oldest adds and sets while above the soft cap, then the hard cap. */
export function appendEntry(funds: LedgerEntry[], entry: LedgerEntry): void {
  funds.push(entry);
  let excess = funds.length - LEDGER_SOFT_CAP;
  if (excess > 0) {
    const kept: LedgerEntry[] = [];
    for (const e of funds) {
      if (excess > 0 && (e.kind === 'add' || e.kind === 'set')) excess -= 1;
      else kept.push(e);
    }
    funds.splice(0, funds.length, ...kept);
  }
  if (funds.length > LEDGER_HARD_CAP) funds.splice(0, funds.length - LEDGER_HARD_CAP);
}

const cleanAmount = (text: string) => text.replace(/[$,\s]/g, '');

/** An amount to add: a positive number, rounded, or the message saying what to type. */
export function readAdd(text: string): { amt: number } | { error: string } {
  const clean = cleanAmount(text);
  if (clean.startsWith('-')) return { error: FUND_TAKE_OUT };
  const n = clean === '' ? NaN : Number(clean);
  const amt = Math.round(n);
  if (!Number.isFinite(n) || amt <= 0) return { error: FUND_ADD_HELP };
  return { amt };
}

/** A balance to set: any number, rounded, or the message saying what to type. */
export function readSet(text: string): { amt: number } | { error: string } {
  const clean = cleanAmount(text);
  const n = clean === '' ? NaN : Number(clean);
  if (!Number.isFinite(n)) return { error: FUND_SET_HELP };
  return { amt: Math.max(0, Math.round(n)) };
}

/** The money in the bank: the viewed family's savings in a village, else the answers' savings. */
export function bankOf(inputs: MoveInputs, who?: string): number {
  if (who !== undefined) return inputs.families?.find((f) => f.id === who)?.savings ?? 0;
  return inputs.savings;
}

/** An amount over the families by their savings (equally when all are 0); the last takes the remainder. */
export function spreadShares(families: readonly Family[], amount: number): number[] {
  const total = families.reduce((s, f) => s + Math.max(0, f.savings), 0);
  const shares: number[] = [];
  let given = 0;
  families.forEach((f, i) => {
    if (i === families.length - 1) shares.push(amount - given);
    else {
      const w = total > 0 ? Math.max(0, f.savings) / total : 1 / families.length;
      const s = Math.round(amount * w);
      shares.push(s);
      given += s;
    }
  });
  return shares;
}

/** Changes one bank by `amount`, never below 0; answers what was applied. */
function applyOne(inputs: MoveInputs, amount: number, who?: string): number {
  if (who !== undefined) {
    const fam = inputs.families?.find((f) => f.id === who);
    if (!fam) return 0;
    const next = Math.max(0, fam.savings + amount);
    const applied = next - fam.savings;
    fam.savings = next;
    return applied;
  }
  const next = Math.max(0, inputs.savings + amount);
  const applied = next - inputs.savings;
  inputs.savings = next;
  return applied;
}

/**
 * Puts `amount` into the bank (negative takes out) and logs what was applied, one entry a family
 * when it is spread over a village.
 */
export function bankChange(
  state: DeployState,
  amount: number,
  entry: { kind: LedgerKind; at: string; note?: string },
  who?: string,
): number {
  const { inputs } = state;
  const village = inputs.household === 'village' && (inputs.families?.length ?? 0) > 0;
  const parts: { who?: string; amt: number }[] =
    village && who === undefined
      ? spreadShares(inputs.families ?? [], amount).map((amt, i) => ({
          who: inputs.families?.[i].id,
          amt,
        }))
      : [{ who: village ? who : undefined, amt: amount }];
  let total = 0;
  for (const p of parts) {
    const applied = applyOne(inputs, p.amt, p.who);
    total += applied;
    if (applied === 0 && entry.kind !== 'spent') continue;
    appendEntry(state.funds, { ...entry, amt: applied, ...(p.who ? { who: p.who } : {}) });
  }
  villageTotals(inputs);
  return total;
}

/** Sets the bank to `amount`: the difference is logged as "set". */
export function setBalance(state: DeployState, amount: number, at: string, who?: string): number {
  return bankChange(state, amount - bankOf(state.inputs, who), { kind: 'set', at }, who);
}

/** Who pays a step: the owning family of "<family>:<id>", the shares of a shared step, else the bank. */
export interface Payer {
  who?: string;
  amt: number;
}

/** Spends a step's cost from each payer's bank (clamped at 0) and logs each spend under the key. */
export function spendStep(
  state: DeployState,
  key: string,
  payers: readonly Payer[],
  at: string,
): void {
  for (const p of payers) bankChange(state, -p.amt, { kind: 'spent', at, note: key }, p.who);
}

/**
 * Gives back what a step's spends took: walking back from the newest entry to an earlier refund
 * of the same step, every "spent" entry of it is refunded to its own bank.
 */
export function refundStep(state: DeployState, key: string, at: string): number {
  const back: LedgerEntry[] = [];
  for (let i = state.funds.length - 1; i >= 0; i--) {
    const e = state.funds[i];
    if (e.note !== key) continue;
    if (e.kind === 'refund') break;
    if (e.kind === 'spent') back.push(e);
  }
  let total = 0;
  for (const e of back) {
    const who = e.who;
    const applied = applyOne(state.inputs, -e.amt, who);
    total += applied;
    appendEntry(state.funds, {
      at,
      amt: applied,
      kind: 'refund',
      note: key,
      ...(who ? { who } : {}),
    });
  }
  villageTotals(state.inputs);
  return total;
}

/** Marks a step bought, or unmarks a bought one and refunds it. True when it is now bought. */
export function toggleBought(
  state: DeployState,
  key: string,
  payers: readonly Payer[],
  at: string,
): boolean {
  if (state.marks[key] === 'done') {
    delete state.marks[key];
    refundStep(state, key, at);
    return false;
  }
  state.marks[key] = 'done';
  spendStep(state, key, payers, at);
  return true;
}

/** Toggles a mark; taking a "done" mark off (or over) refunds what the step took. */
export function toggleMark(state: DeployState, key: string, mark: Mark, at: string): void {
  const was = state.marks[key];
  if (was === mark) delete state.marks[key];
  else state.marks[key] = mark;
  if (was === 'done') refundStep(state, key, at);
}
