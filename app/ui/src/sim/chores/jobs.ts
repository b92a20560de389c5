// The jobs people do at the things on the lot: what they play, what the inspector says, how long
// it takes, how often it is picked, how they walk there and what they carry; and the nouns.

/** Carried or set-down things a job needs. */
export type PropKind = 'can' | 'crate' | 'pail' | 'basket' | 'eggs' | 'logs' | 'barrow';

/** What the season does to a job's weight. */
export type JobSeason = 'water' | 'garden' | 'fruit' | 'firewood' | 'fire';

export interface Job {
  clip: string;
  /** The inspector's text; {t} stands for the place's noun. */
  label: string;
  /** Seconds of work, least and most. */
  secs: readonly [number, number];
  weight: number;
  walk?: string;
  prop?: PropKind;
  adult?: boolean;
  season?: JobSeason;
}

const j = (
  clip: string,
  label: string,
  secs: readonly [number, number],
  weight: number,
  o: Omit<Job, 'clip' | 'label' | 'secs' | 'weight'> = {},
): Job => ({ clip, label, secs, weight, ...o });

const GARDEN: readonly Job[] = [
  j('Water', 'Watering {t}', [10, 16], 2.4, { prop: 'can', season: 'water' }),
  j('PullPlant', 'Weeding {t}', [9, 14], 2.2, { season: 'garden' }),
  j('DigPlant', 'Sowing {t}', [10, 16], 1.2, { adult: true, season: 'garden' }),
  j('Plant', 'Planting out {t}', [8, 14], 1.2, { season: 'garden' }),
];
const FRUIT = [
  j('PickFruit', 'Picking fruit from {t}', [12, 18], 2.4, { prop: 'basket', season: 'fruit' }),
];
const HENS = [
  j('Kneel', 'Gathering eggs at {t}', [7, 11], 2, { prop: 'eggs' }),
  j('HoldBox', 'Feeding the hens', [6, 9], 1.5, { walk: 'CarryWalk', prop: 'crate' }),
];
const FEED = j('HoldBox', 'Feeding {t}', [6, 9], 1.6, { walk: 'CarryWalk', prop: 'crate' });
const MILK = j('Milk', 'Milking {t}', [12, 18], 2.4, { prop: 'pail', adult: true });
const COMPOST = [
  j('BarrowDump', 'Barrowing scraps to {t}', [6, 6], 1.6, {
    walk: 'BarrowWalk',
    prop: 'barrow',
    adult: true,
  }),
];
const WATER = [
  j('Hold', 'Hauling water from {t}', [4, 7], 1.2, { walk: 'CarryWalk', prop: 'pail' }),
];
const WOOD = [
  j('HoldBox', 'Stacking firewood', [7, 11], 1.4, {
    walk: 'CarryWalk',
    prop: 'logs',
    season: 'firewood',
  }),
];
const DIGESTER = [
  j('HoldBox', 'Feeding scraps to {t}', [6, 9], 1, { walk: 'CarryWalk', prop: 'crate' }),
];
const FIRE = [j('Kneel', 'Laying the fire', [8, 12], 0.6, { adult: true, season: 'fire' })];

/** Jobs by the builder of the thing. */
const BY_BUILDER: Readonly<Record<string, readonly Job[]>> = {
  bed: GARDEN,
  marketrow: GARDEN,
  greenhouse: GARDEN,
  cattlePanelHoop: GARDEN,
  fruitguild: FRUIT,
  coop: HENS,
  chickenTractor: HENS,
  eggMobile: HENS,
  turkeyPen: [FEED],
  duckHouse: [FEED],
  goats: [MILK, FEED],
  dairyCow: [MILK, FEED],
  pigs: [FEED],
  sheep: [FEED],
  compostbays: COMPOST,
  ibc: WATER,
  barrel: WATER,
  cistern: WATER,
  jug: WATER,
  firewood: WOOD,
  woodshed: WOOD,
  biogas: DIGESTER,
  puxin: DIGESTER,
  firepit: FIRE,
};

/** Jobs by words in the thing's name, tried in this order when its builder has none. */
const BY_NAME: readonly (readonly [RegExp, readonly Job[]])[] = [
  [/raised bed|garden bed|herb spiral|keyhole|cold frame|market row|hoop house/i, GARDEN],
  [/fruit tree|orchard|berry|food forest/i, FRUIT],
  [/rain barrel|rain tank|water tote/i, WATER],
];
/** Food things named so are hen houses. */
const HEN_NAME = /chicken|coop|hen/i;
const COMPOST_NAME = /compost/i;
const TOILET_NAME = /toilet/i;

const NOUNS: Readonly<Record<string, string>> = {
  bed: 'the raised bed',
  marketrow: 'the market row',
  greenhouse: 'the greenhouse',
  cattlePanelHoop: 'the hoop house',
  fruitguild: 'the fruit trees',
  coop: 'the coop',
  chickenTractor: 'the chicken tractor',
  eggMobile: 'the egg mobile',
  turkeyPen: 'the turkeys',
  duckHouse: 'the ducks',
  goats: 'the goats',
  dairyCow: 'the cow',
  pigs: 'the pigs',
  sheep: 'the sheep',
  compostbays: 'the compost',
  ibc: 'the tote',
  barrel: 'the rain barrel',
  cistern: 'the cistern',
  jug: 'the water jug',
  biogas: 'the digester',
  puxin: 'the digester',
  firepit: 'the fire pit',
  firewood: 'the woodpile',
  woodshed: 'the woodpile',
};

/** The noun a job's text uses for a thing: its own, else "the" and its name in lower case. */
export function nounOf(builder: string, name: string): string {
  if (Object.hasOwn(NOUNS, builder)) return NOUNS[builder];
  const bare = name
    .replace(/\s*[([].*?[)\]]/g, '')
    .trim()
    .toLowerCase()
    .replace(/^(diy|a|an|the)\s+/, '');
  return `the ${bare}`;
}

/** The jobs at a thing of this builder, name and category (none for most things). */
export function jobsAt(builder: string, name: string, category = ''): readonly Job[] {
  if (Object.hasOwn(BY_BUILDER, builder)) return BY_BUILDER[builder];
  if (COMPOST_NAME.test(name) && !TOILET_NAME.test(name)) return COMPOST;
  if (category.toLowerCase() === 'food' && HEN_NAME.test(name)) return HENS;
  for (const [re, jobs] of BY_NAME) if (re.test(name)) return jobs;
  return [];
}

/** A job's text for a place. */
export function jobLabel(job: Job, noun: string): string {
  return job.label.replace('{t}', noun);
}
