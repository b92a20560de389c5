// Buying used: where to search, and what to check before paying, by the kind of thing.
import type { Ref } from './types';

export const USED_SITES = {
  auction: { base: 'https://www.ebay.com', path: '/sch/i.html', label: 'eBay' },
  marketplace: {
    base: 'https://www.facebook.com',
    path: '/marketplace/search',
    label: 'Marketplace',
  },
  restore: {
    base: 'https://www.habitat.org',
    path: '/local/restore',
    label: 'Habitat ReStores near you',
  },
} as const;

/** Miles a buyer may choose to drive. */
export const USED_MILES = [10, 25, 50, 100, 200] as const;
export const KM_PER_MILE = 1.609;
/** Words of an item's name its search keeps. */
export const SEARCH_WORDS = 6;

export interface UsedTip {
  words: readonly string[];
  text: string;
  src?: Ref;
}

/** Tips by words of the lower-case name, the first match wins. */
export const USED_TIPS: readonly UsedTip[] = [
  {
    words: ['propane', 'cylinder'],
    text: 'Cylinders must be requalified within 12 years of the date stamped on the collar. Skip heavy rust, dents, bulges or a bad valve.',
    src: { label: 'PHMSA, is your cylinder safe to fill?', url: 'https://www.phmsa.dot.gov/' },
  },
  {
    words: ['ibc', 'tote', 'barrel', 'cistern', 'tank'],
    text: 'For drinking or garden water: food-grade only, and ask what it held before.',
  },
  {
    words: ['battery', 'lifepo4', 'power station', 'delta', 'river', 'powerwall'],
    text: 'Skip swollen or damaged packs, and test the capacity before paying.',
  },
  {
    words: ['stove', 'heater', 'insert'],
    text: 'No cracks or warped parts, and it must meet local rules (EPA-certified where required).',
  },
  {
    words: ['panel', 'solar'],
    text: 'No cracks or peeling; test the output in full sun with a multimeter.',
  },
  { words: ['helmet', 'chaps', 'glove', 'goggle'], text: 'Safety gear: always buy new.' },
];

export const USED_TIP_ELSE =
  'Bring a tape measure and a friend; check it fits the space and the power budget like a new one.';
