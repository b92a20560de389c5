// The guide's fixed phrases for homes and animals.
import type { HomeType } from '../land/homes';

/** How the guide names each kind of home; other kinds read their title in lower case. */
export const HOME_PHRASES: Readonly<Partial<Record<HomeType, string>>> = {
  shell: 'a little tiny house, twenty-four feet long and already dried in',
  cabin: 'a sixteen by twenty cabin kit, with a sleeping loft',
  modular: 'a small modular home, set on its foundation in a day',
  barnhouse: 'a three-bedroom barnhouse kit',
  barndo: 'a steel barndominium, with room for four bedrooms',
  roundhouse: 'a round home, built from a panel kit',
  family: 'a farmhouse sized for the whole family',
};

/** Homes the walk-along calls small. */
export const SMALL_HOMES: ReadonlySet<HomeType> = new Set(['shell', 'cabin', 'modular']);

/** Animals by the builder of their placed item; others read the item's name in lower case. */
export const ANIMAL_PHRASES: Readonly<Record<string, string>> = {
  coop: 'the hens in their coop',
  chickenTractor: 'a chicken tractor',
  pigs: 'a pair of pigs',
  goats: 'two little dairy goats',
  rabbitHutch: 'the rabbits',
  sheep: 'a couple of sheep',
  dairyCow: 'a milk cow',
  beehive: 'the bees',
};

/** People figures: not things the tour shows. */
export const PEOPLE_IDS: ReadonlySet<string> = new Set(['man', 'woman', 'kid']);
export const LANDSCAPE_PREFIX = 'ls:';

/** Catalog ids the beats look for. */
export const TOUR_IDS = {
  cabin: 'cabin',
  tote: 'ibc',
  cistern: 'cistern',
  bed: 'bed',
  row: 'marketrow',
  compost: 'compostbays',
  berries: 'pack:berrypatch',
  windbreak: 'ls:windbreak',
  firewood: 'firewood',
} as const;

/** Gallons each water store holds. */
export const GALLONS: Readonly<Record<string, number>> = { ibc: 275, cistern: 1000 };
