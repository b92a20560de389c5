// The compare list: up to four county codes in local storage, oldest first.
import { bus } from '../lib/bus';
import { storage } from '../lib/storage';

export const COMPARE_KEY = 'tarnwick.compare';
export const COMPARE_MAX = 4;

/** The listed codes; an unreadable or missing value reads as the empty list. */
export function getCompare(): string[] {
  const stored = storage.get<unknown>(COMPARE_KEY, []);
  return Array.isArray(stored) ? stored.filter((c): c is string => typeof c === 'string') : [];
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
