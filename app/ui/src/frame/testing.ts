// Test help for route tables: views that are only their names.
import type { View } from '../lib/view';
import type { Views } from './routes';

const VIEW_NAMES: readonly (keyof Views)[] = [
  'Plan',
  'Thinkers',
  'BrainTrust',
  'SolvaneMap',
  'Explore',
  'StatePage',
  'Simulator',
  'Empty',
  'Places',
  'CommunityPage',
  'Listings',
  'Connect',
  'Guides',
  'Library',
  'Account',
  'Help',
  'Guide',
];

/**
 * The views a route table points at, each a distinct function whose `name` is its key, so a match
 * shows which view won; `more` names views a table adds to the wide layout's.
 */
export function namedViews<T extends object = Views>(more: readonly string[] = []): T {
  const out: Record<string, View> = {};
  for (const n of [...VIEW_NAMES, ...more]) {
    const v: View = () => undefined;
    Object.defineProperty(v, 'name', { value: n });
    out[n] = v;
  }
  return out as T;
}
