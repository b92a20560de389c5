// JSON values in the webview's local storage, with synchronous change subscribers, and the one way
// a stored record is read: parsed by its schema, and kept aside when it fails.
//
// A record that fails its schema (not JSON, a wrong shape, a version this build does not know) is
// copied byte for byte to `<key>.unreadable`, replacing an older copy there (the app never removes
// one), then removed from its key, and the user is told (once: the key no longer holds it). A list store keeps
// every entry that parses; only the bad entries go aside. When the copy cannot be written (a full
// store), the record stays where it is and its key refuses writes for the rest of the page, so no
// save can replace what could not be kept.
import * as v from 'valibot';

export type StorageListener = (key: string) => void;

const listeners: StorageListener[] = [];

const isObject = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

/** Where the latest unreadable value of a key is kept. */
export const UNREADABLE_SUFFIX = '.unreadable';

/** How long the word about a record set aside shows: long enough to read what happens now. */
export const UNREADABLE_TOAST_MS = 9000;

/** Said when a record without a sentence of its own is set aside. */
export const UNREADABLE_TEXT =
  "Some of your saved settings couldn't be read. They are kept aside; defaults are used for now.";

/** Said instead when there was no room to keep the unreadable value aside. */
export const HELD_TEXT =
  "Some saved data couldn't be read, and there's no room to keep a copy aside. It is left as it was, and nothing is saved over it.";

/** Text values under keys: the page's local storage, or a store a test or the designer passes. */
export interface TextStore {
  get(key: string): string | null;
  set(key: string, text: string): void;
  remove(key: string): void;
}

/** The schema, refusing a list where it asks for an object (to the schema library a list is one). */
export function notAList<S extends v.GenericSchema<Record<string, unknown>>>(schema: S) {
  return v.pipe(v.custom<Record<string, unknown>>(isObject), schema);
}

/** A stored record: its key, its schema, its value when absent, and what the user is told. */
export interface StoredRecord<S extends v.GenericSchema, F = v.InferOutput<S>> {
  key: string;
  schema: S;
  fallback: () => F;
  /** The sentence shown once when the record is set aside: what was kept and what happens now. */
  unreadable: string;
}

/** A stored list: an array of entries, or an object of entries by name. */
export interface StoredList<S extends v.GenericSchema> {
  key: string;
  entry: S;
  shape: 'array' | 'map';
  unreadable: string;
}

export type UnreadableListener = (key: string, text: string) => void;

const unreadableListeners: UnreadableListener[] = [];
/** Words not yet heard by any listener (a record read before the frame listens). */
const untold: [string, string][] = [];
/** Keys whose unreadable value could not be set aside: writes to them are refused. */
const held = new Set<string>();

/** The page's local storage, or null where there is none or it cannot be reached. */
export function pageStorage(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    // Reading localStorage itself throws where storage is blocked.
    return null;
  }
}

/** The page's local storage as a text store; a store that cannot be reached reads as empty. */
export function pageTextStore(get: () => Storage | null | undefined = pageStorage): TextStore {
  const store = (): Storage | null => {
    try {
      return get() ?? null;
    } catch {
      return null;
    }
  };
  return {
    get(key) {
      try {
        return store()?.getItem(key) ?? null;
      } catch {
        return null;
      }
    },
    set(key, text) {
      if (held.has(key)) return;
      try {
        store()?.setItem(key, text);
      } catch {
        // a full or blocked store: the value lives on in memory where its owner keeps it
      }
    },
    remove(key) {
      if (held.has(key)) return;
      try {
        store()?.removeItem(key);
      } catch {
        // a blocked store
      }
    },
  };
}

/** True when the key's unreadable value could not be kept aside, so nothing may replace it. */
export function isHeld(key: string): boolean {
  return held.has(key);
}

function tell(key: string, text: string): void {
  if (unreadableListeners.length === 0) untold.push([key, text]);
  for (const l of unreadableListeners.slice()) l(key, text);
}

/**
 * Hears every record set aside, starting with those set aside before anyone listened;
 * answers the unsubscribe function.
 */
export function onUnreadable(listener: UnreadableListener): () => void {
  unreadableListeners.push(listener);
  for (const [key, text] of untold.splice(0)) listener(key, text);
  return () => {
    const i = unreadableListeners.indexOf(listener);
    if (i >= 0) unreadableListeners.splice(i, 1);
  };
}

/**
 * Keeps `text` under `<key>.unreadable` and tells the user. `rest` (the entries that did parse)
 * then replaces the key, or the key is removed when there is none; when the copy cannot be
 * written the key is left as it is and held. Answers whether the copy was kept.
 */
export function setAside(
  store: TextStore,
  key: string,
  text: string,
  told: string,
  rest: string | null = null,
): boolean {
  const aside = key + UNREADABLE_SUFFIX;
  store.set(aside, text);
  const kept = store.get(aside) === text;
  if (kept) {
    if (rest === null) store.remove(key);
    else store.set(key, rest);
    tell(key, told);
  } else if (!held.has(key)) {
    // The value stays under its key and is read again: the user hears of it once.
    held.add(key);
    tell(key, HELD_TEXT);
  }
  return kept;
}

/** The JSON value of a text, or `undefined` when it is not JSON. */
function jsonOf(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** The record's value: its fallback when absent, else its parsed value, or set aside and the fallback. */
export function readRecord<S extends v.GenericSchema, F>(
  store: TextStore,
  record: StoredRecord<S, F>,
): v.InferOutput<S> | F {
  const text = store.get(record.key);
  if (text === null) return record.fallback();
  const parsed = v.safeParse(record.schema, jsonOf(text));
  if (parsed.success) return parsed.output;
  setAside(store, record.key, text, record.unreadable);
  return record.fallback();
}

/** The entries of an array store that parse; the rest go aside (an unreadable whole goes aside). */
export function readList<S extends v.GenericSchema>(
  store: TextStore,
  list: StoredList<S> & { shape: 'array' },
): v.InferOutput<S>[] {
  const text = store.get(list.key);
  if (text === null) return [];
  const value = jsonOf(text);
  if (!Array.isArray(value)) {
    setAside(store, list.key, text, list.unreadable);
    return [];
  }
  const good: v.InferOutput<S>[] = [];
  const goodRaw: unknown[] = [];
  const bad: unknown[] = [];
  for (const entry of value) {
    const parsed = v.safeParse(list.entry, entry);
    if (parsed.success) {
      good.push(parsed.output);
      goodRaw.push(entry);
    } else bad.push(entry);
  }
  if (bad.length > 0) {
    setAside(store, list.key, JSON.stringify(bad), list.unreadable, JSON.stringify(goodRaw));
  }
  return good;
}

/** The named entries of an object store that parse; the rest go aside (so does an unreadable whole). */
export function readEntries<S extends v.GenericSchema>(
  store: TextStore,
  list: StoredList<S> & { shape: 'map' },
): Record<string, v.InferOutput<S>> {
  const text = store.get(list.key);
  if (text === null) return {};
  const value = jsonOf(text);
  if (!isObject(value)) {
    setAside(store, list.key, text, list.unreadable);
    return {};
  }
  const good: Record<string, v.InferOutput<S>> = {};
  const goodRaw: Record<string, unknown> = {};
  const bad: Record<string, unknown> = {};
  for (const [name, entry] of Object.entries(value)) {
    const parsed = v.safeParse(list.entry, entry);
    if (parsed.success) {
      good[name] = parsed.output;
      goodRaw[name] = entry;
    } else bad[name] = entry;
  }
  if (Object.keys(bad).length > 0) {
    setAside(store, list.key, JSON.stringify(bad), list.unreadable, JSON.stringify(goodRaw));
  }
  return good;
}

/** A record read field by field: a bad field goes back to its default and the rest is kept. */
export interface StoredFields<E extends v.ObjectEntries> extends StoredRecord<
  v.LooseObjectSchema<E, undefined>
> {
  /** A field whose failure (a version this build does not know) sets the whole record aside. */
  version?: keyof E & string;
  /**
   * The sentence when the whole record is set aside, where `unreadable` tells of bad fields
   * reset and the rest kept; without it `unreadable` serves both.
   */
  whole?: string;
}

type Entries = Record<string, v.GenericSchema>;

/** The entries of an object schema, or null for any other schema. */
function objectEntries(schema: v.GenericSchema): Entries | null {
  const entries = (schema as { entries?: unknown }).entries;
  return (schema.type === 'object' || schema.type === 'loose_object') && isObject(entries)
    ? (entries as Entries)
    : null;
}

/**
 * `raw` with every field that fails its schema replaced by its default, recursing into objects;
 * unknown fields ride along. Answers the repaired value and whether anything was replaced.
 */
function repairFields(
  entries: Entries,
  raw: Record<string, unknown>,
  defaults: Record<string, unknown>,
): { value: Record<string, unknown>; damaged: boolean } {
  const value: Record<string, unknown> = { ...raw };
  let damaged = false;
  for (const [name, schema] of Object.entries(entries)) {
    const field = raw[name];
    if (field === undefined) {
      if (defaults[name] !== undefined) value[name] = defaults[name];
      continue;
    }
    if (v.safeParse(schema, field).success) continue;
    const inner = objectEntries(schema);
    const innerDefault = defaults[name];
    if (inner && isObject(field) && isObject(innerDefault)) {
      const fixed = repairFields(inner, field, innerDefault);
      value[name] = fixed.value;
      damaged ||= fixed.damaged;
    } else {
      value[name] = defaults[name];
      damaged = true;
    }
  }
  return { value, damaged };
}

/**
 * The record read field by field. Not JSON, not an object or an unknown version: set aside whole,
 * the fallback answered. A bad field: the record is copied aside, the field reset to its default,
 * and the repaired record kept under the key.
 */
export function readFields<E extends v.ObjectEntries>(
  store: TextStore,
  record: StoredFields<E>,
): v.InferOutput<v.LooseObjectSchema<E, undefined>> {
  const text = store.get(record.key);
  if (text === null) return record.fallback();
  const raw = jsonOf(text);
  const whole = v.safeParse(record.schema, raw);
  if (whole.success && isObject(raw)) return whole.output;
  const version = record.version;
  const versionOk =
    version === undefined ||
    (isObject(raw) &&
      (raw[version] === undefined ||
        v.safeParse(record.schema.entries[version], raw[version]).success));
  const wholeText = record.whole ?? record.unreadable;
  if (!isObject(raw) || !versionOk) {
    setAside(store, record.key, text, wholeText);
    return record.fallback();
  }
  const defaults = record.fallback() as Record<string, unknown>;
  const fixed = repairFields(record.schema.entries, raw, defaults);
  const again = v.safeParse(record.schema, fixed.value);
  if (!again.success) {
    setAside(store, record.key, text, wholeText);
    return record.fallback();
  }
  // Fields that were only missing take their defaults without a word.
  if (fixed.damaged)
    setAside(store, record.key, text, record.unreadable, JSON.stringify(fixed.value));
  return again.output;
}

const page = pageTextStore();

export const storage = {
  /** The parsed value, or `fallback` when absent, not JSON, or storage is unavailable. */
  get<T>(key: string, fallback: T): T {
    const text = page.get(key);
    if (text === null) return fallback;
    const value = jsonOf(text);
    return value === undefined ? fallback : (value as T);
  },

  /** True when the key holds a value. */
  has(key: string): boolean {
    return page.get(key) !== null;
  },

  /** The record read by its schema; an unreadable one is set aside and its fallback answered. */
  read<S extends v.GenericSchema, F>(record: StoredRecord<S, F>): v.InferOutput<S> | F {
    return readRecord(page, record);
  },

  /** The record read field by field: a bad field is reset, the rest kept. */
  readFields<E extends v.ObjectEntries>(
    record: StoredFields<E>,
  ): v.InferOutput<v.LooseObjectSchema<E, undefined>> {
    return readFields(page, record);
  },

  /** The entries of an array store that parse. */
  readList<S extends v.GenericSchema>(
    list: StoredList<S> & { shape: 'array' },
  ): v.InferOutput<S>[] {
    return readList(page, list);
  },

  /** The named entries of an object store that parse. */
  readEntries<S extends v.GenericSchema>(
    list: StoredList<S> & { shape: 'map' },
  ): Record<string, v.InferOutput<S>> {
    return readEntries(page, list);
  },

  /** Writes the JSON text (a refused write is ignored), then notifies every subscriber. */
  set(key: string, value: unknown): void {
    page.set(key, JSON.stringify(value));
    for (const listener of listeners.slice()) listener(key);
  },

  /** Removes the key (a refused removal is ignored), then notifies every subscriber. */
  remove(key: string): void {
    page.remove(key);
    for (const listener of listeners.slice()) listener(key);
  },
};

/** Subscribes to writes made through `storage.set`; answers the unsubscribe function. */
export function onStorage(listener: StorageListener): () => void {
  listeners.push(listener);
  return () => {
    const i = listeners.indexOf(listener);
    if (i >= 0) listeners.splice(i, 1);
  };
}
