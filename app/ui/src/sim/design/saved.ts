// "Your designs" on this device: named designs under one local-storage key, each with a client
// id that stays with it when it is saved over and goes with it when it moves to the account.
import { readEntries } from '../../lib/storage';
import type { TextStore } from './document';
import {
  LAYOUTS_KEY,
  SAVED_LIST,
  type DesignLayout,
  type SavedDesign,
  type ViewSave,
} from './types';

const CID_TAIL = 6;
const BASE36 = 36;
export const NAME_MAX = 60;

/** "l-<save time in ms, base 36>-<6 random base-36 characters>". */
export function newCid(now: number, random: () => number = Math.random): string {
  let tail = '';
  for (let i = 0; i < CID_TAIL; i++) tail += Math.floor(random() * BASE36).toString(BASE36);
  return `l-${now.toString(BASE36)}-${tail}`;
}

/** A typed name as it is kept: trimmed and cut to 60 characters; empty means none. */
export function cleanName(text: string): string {
  return text.trim().slice(0, NAME_MAX);
}

const sameName = (a: string, b: string): boolean => a.toLowerCase() === b.toLowerCase();

/**
 * Every device design by name that reads; the ones that don't are kept aside (an unreadable
 * store whole), so the next save writes beside them, never over them.
 */
export function readSaved(store: TextStore): Record<string, SavedDesign> {
  return readEntries(store, SAVED_LIST);
}

function writeSaved(store: TextStore, all: Record<string, unknown>): void {
  store.set(LAYOUTS_KEY, JSON.stringify(all));
}

/** The name a design of this name (in any case) is kept under, if any. */
export function findSavedName(all: Record<string, SavedDesign>, name: string): string | undefined {
  return Object.keys(all).find((k) => sameName(k, name));
}

/**
 * Saves a design on the device under the typed spelling, replacing one of the same name in any
 * case and keeping its client id; answers the saved record.
 */
export function saveOnDevice(
  store: TextStore,
  name: string,
  layout: DesignLayout & ViewSave,
  now: number,
  random: () => number = Math.random,
): DesignLayout & ViewSave & { savedAt: number; cid: string } {
  const all = readSaved(store);
  const old = findSavedName(all, name);
  const kept = old !== undefined ? all[old].cid : undefined;
  const cid = kept ?? newCid(now, random);
  const next: Record<string, unknown> = { ...all };
  if (old !== undefined) delete next[old];
  const saved = { ...layout, savedAt: now, cid };
  next[name] = saved;
  writeSaved(store, next);
  return saved;
}

export function removeFromDevice(store: TextStore, name: string): void {
  const all = readSaved(store);
  if (!(name in all)) return;
  delete all[name];
  writeSaved(store, all);
}

/** Device designs, newest first. */
export function savedNewestFirst(all: Record<string, SavedDesign>): [string, SavedDesign][] {
  return Object.entries(all).sort(
    (a, b) => (Number(b[1].savedAt) || 0) - (Number(a[1].savedAt) || 0),
  );
}
