// What the open pack says about its own figures: which columns are modelled estimates, which
// scores are derived from them, and the sources of each column. Views mark a modelled figure
// with `estimateTag`.
import { nativeOrFallback, onPackSwitch, preview } from './bridge';
import { bus } from './bus';
import { el } from './dom';
import type { PackNotes, Row, ScoreNotes } from './types';

export const ESTIMATE_TEXT = 'est.';
/** What stands in for a figure the open pack holds for no county at all. */
export const NOT_IN_PACK = 'Not in this pack';
export const ESTIMATE_TITLE = 'Modelled estimate, not a measurement';

function strings(v: unknown): string[] {
  return Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : [];
}

function record(v: unknown): Record<string, unknown> {
  return v !== null && typeof v === 'object' && !Array.isArray(v)
    ? (v as Record<string, unknown>)
    : {};
}

/** Finite numbers of an object, by key; other entries are left out. */
function numbers(v: unknown): Record<string, number> {
  const out: Record<string, number> = {};
  for (const [k, x] of Object.entries(record(v)))
    if (typeof x === 'number' && Number.isFinite(x)) out[k] = x;
  return out;
}

function scoreNotes(v: unknown): ScoreNotes {
  const r = record(v);
  return {
    method: typeof r.method === 'string' && r.method !== '' ? r.method : null,
    weights: numbers(r.weights),
    neutral: strings(r.neutral),
  };
}

/** The answer in its expected shape; anything missing or malformed reads as empty. */
export function normalizeNotes(raw: unknown): PackNotes {
  const r = record(raw);
  const columns: Record<string, string[]> = {};
  if (r.columns !== null && typeof r.columns === 'object' && !Array.isArray(r.columns)) {
    for (const [column, ids] of Object.entries(r.columns as Record<string, unknown>))
      columns[column] = strings(ids);
  }
  const sources = Array.isArray(r.sources)
    ? r.sources.filter((s): s is Row => s !== null && typeof s === 'object')
    : [];
  return {
    columns,
    derived: strings(r.derived),
    modelled: strings(r.modelled),
    sources,
    score: scoreNotes(r.score),
    filled: numbers(r.filled),
  };
}

let pending: Promise<PackNotes> | null = null;
let current: PackNotes | null = null;
let listening = false;

function drop(): void {
  pending = null;
  current = null;
}

/**
 * The open pack's notes: one shared promise, dropped when another pack is opened or the library
 * changes, and after a failure, so that the next call asks again.
 */
export function packNotes(): Promise<PackNotes> {
  if (!listening) {
    onPackSwitch(drop);
    bus.on('library', drop);
    listening = true;
  }
  if (!pending) {
    const asked = nativeOrFallback<unknown>('pack_notes', undefined, () =>
      preview.load('notes.json'),
    ).then((raw) => {
      const notes = normalizeNotes(raw);
      if (pending === asked) current = notes;
      return notes;
    });
    pending = asked;
    asked.catch(() => {
      if (pending === asked) drop();
    });
  }
  return pending;
}

/** True when the loaded notes list the column as a modelled estimate (false before they load). */
export function isEstimate(column: string): boolean {
  return current?.modelled.includes(column) ?? false;
}

/** The loaded notes, or null before they load (or without a pack). */
export function loadedNotes(): PackNotes | null {
  return current;
}

/**
 * True when the open pack holds no figure at all for the column (or metric): its count is known
 * and zero. False before the notes load and for a column the notes do not count.
 */
export function notInPack(column: string): boolean {
  return current?.filled[column] === 0;
}

/** True when the loaded notes list the column as derived from modelled figures. */
export function isDerived(column: string): boolean {
  return current?.derived.includes(column) ?? false;
}

/** The mark beside a modelled figure. */
export function estimateTag(): HTMLSpanElement {
  return el('span', { class: 'est', title: ESTIMATE_TITLE }, ESTIMATE_TEXT);
}
