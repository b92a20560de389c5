// A design document over an in-memory store, for tests of the document and of the designer.
import { createCatalog } from '../catalog';
import { DesignDocument, type DocumentHooks, type TextStore } from './document';

export class MemoryStore implements TextStore {
  readonly map = new Map<string, string>();
  get(key: string): string | null {
    return this.map.get(key) ?? null;
  }
  set(key: string, value: string): void {
    this.map.set(key, value);
  }
  remove(key: string): void {
    this.map.delete(key);
  }
}

/** Seeded Mulberry32, so uids and client ids repeat from run to run. */
export function seeded(seed = 1): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export interface DocFixture {
  doc: DesignDocument;
  store: MemoryStore;
  toasts: string[];
  logs: string[];
  timers: { ms: number; fn: () => void }[];
  calls: string[];
  hooks: DocumentHooks;
}

/** A document with recording hooks and a catalog of its own; `over` replaces any of the hooks. */
export function docFixture(over: Partial<DocumentHooks> = {}): DocFixture {
  const store = new MemoryStore();
  const toasts: string[] = [];
  const logs: string[] = [];
  const timers: { ms: number; fn: () => void }[] = [];
  const calls: string[] = [];
  const random = seeded(7);
  let clock = 1_700_000_000_000;
  const hooks: DocumentHooks = {
    store,
    review: () => false,
    viewSave: () => ({ time: 12.5 }),
    configOf: () => undefined,
    registerConfig: () => undefined,
    knownBiome: (id) => ['appalachian', 'desert'].includes(id),
    countyKey: () => '',
    math: () => ({}),
    busy: () => false,
    sync: () => calls.push('sync'),
    loaded: () => calls.push('loaded'),
    restored: (acres) => calls.push(acres ? 'restored:acres' : 'restored'),
    changed: () => calls.push('changed'),
    historyChanged: (u, r) => calls.push(`history:${u ? 1 : 0}${r ? 1 : 0}`),
    toast: (t) => toasts.push(t),
    later: (ms, fn) => timers.push({ ms, fn }),
    log: (m) => logs.push(m),
    now: () => (clock += 1000),
    random,
    ...over,
  };
  return {
    doc: new DesignDocument(hooks, createCatalog()),
    store,
    toasts,
    logs,
    timers,
    calls,
    hooks,
  };
}
