// The compare list: up to four county codes in local storage, oldest first.
import { bus } from '../lib/bus';
import * as v from 'valibot';
import { storage, type StoredList } from '../lib/storage';

export const COMPARE_KEY = 'tarnwick.compare';
export const COMPARE_MAX = 4;

const COMPARE_LIST: StoredList<v.StringSchema<undefined>> & { shape: 'array' } = {
  key: COMPARE_KEY,
  entry: v.string(),
  shape: 'array',
  unreadable:
    "Your compare list couldn't be read. It is kept aside; counties you add start a new list.",
};

/** The listed codes that read; the rest are kept aside. */
export function getCompare(): string[] {
  return storage.readList(COMPARE_LIST);
}

/** Stores the first four codes (a refused write is ignored) and announces the change. */
export function setCompare(codes: readonly string[]): void {
  storage.set(COMPARE_KEY, codes.slice(0, COMPARE_MAX));
  bus.emit('compare');
}

/** Appends the code (moving it to the end when listed), keeping the newest four. */
export function addToCompare(code: string): void {
  const list = getCompare().filter((c) => c !== code);
  list.push(code);
  setCompare(list.slice(-COMPARE_MAX));
}
