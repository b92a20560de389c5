// Feature flags, computed once at start from local storage and the page's own URL query.
import type { Features } from './routes';
import { pageStorage } from '../lib/storage';

const FLAG_NAMES = ['velko'] as const;

function offKey(name: string): string {
  return `tarnwick.feature.${name}.off`;
}

/**
 * A feature is off when storage holds "1" under its key. The query parameter named after it
 * switches it: "0" stores the "1", "1" removes the key. Any storage error counts as on.
 */
export function computeFeatures(search: string, store: Storage | null = pageStorage()): Features {
  const params = new URLSearchParams(search);
  const out = {} as Record<(typeof FLAG_NAMES)[number], boolean>;
  for (const name of FLAG_NAMES) {
    try {
      if (!store) throw new Error('no storage');
      const q = params.get(name);
      if (q === '0') store.setItem(offKey(name), '1');
      else if (q === '1') store.removeItem(offKey(name));
      out[name] = store.getItem(offKey(name)) !== '1';
    } catch {
      out[name] = true;
    }
  }
  return out;
}

export const FEATURES: Features =
  typeof location === 'undefined' ? { velko: true } : computeFeatures(location.search);
