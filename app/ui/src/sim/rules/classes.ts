// What a placed thing is as the siting rules see it: a home, a building, a fire, a well, a privy
// and so on. Each class is read from the catalog item alone (its builder, its category and the
// lower-case text "<id> <name> <builder>"), so a custom or configured build is judged like the
// thing it stands for.
import { joinRoles } from '../joins/roles';
import type { CatalogItem } from '../types';

/** The dwellings that get defensible-space zones (and, but for the bathhouse, count as homes). */
export const HOME_SET: ReadonlySet<string> = new Set([
  'tinyhouse',
  'cabin',
  'vtcottage',
  'modular',
  'yurt',
  'hobbit',
  'rvtrailer',
  'teardrop',
  'squaredrop',
  'wombat',
  'walltent',
  'belltent',
  'bathhouse',
  'barnhouse',
  'barndo',
  'roundhouse',
  'farmhouse1',
  'farmhouse2',
  'domehome',
]);

const EXTRA_HOMES = new Set(['earthship', 'containerCabin', 'treehouse', 'van']);
/** Shelters that sleep people but are not somewhere to live. */
const NOT_A_HOME = /deck|shed|run-?in|shelter for|pergola|cellar|barn/i;
const OUTBUILDINGS = new Set([
  'shed',
  'outhouse',
  'greenhouse',
  'coop',
  'bathhouse',
  'smokehouse',
  'summerKitchen',
  'rootcellar',
  'deck',
  'chickenTractor',
  'cattlePanelHoop',
]);
const BUILDING_NAME = /\bshed\b|barn|workshop/i;
const PEOPLE = new Set(['man', 'woman', 'kid']);

export type ItemClass =
  | 'person'
  | 'home'
  | 'building'
  | 'tree'
  | 'openFire'
  | 'burn'
  | 'woodCooker'
  | 'anyFire'
  | 'propaneTank'
  | 'anyPropane'
  | 'generator'
  | 'well'
  | 'pond'
  | 'drinkingWater'
  | 'privy'
  | 'compost'
  | 'animals'
  | 'greywater'
  | 'septic'
  | 'bees'
  | 'wind'
  | 'firewood'
  | 'garden'
  | 'waterStore'
  | 'bigBattery';

/** The text the word tests read. */
export function itemText(item: CatalogItem): string {
  return `${item.id} ${item.name} ${item.builder}`.toLowerCase();
}

const TESTS: Record<ItemClass, (item: CatalogItem, text: string) => boolean> = {
  person: (i) => PEOPLE.has(i.builder),
  home: (i) =>
    (HOME_SET.has(i.builder) && i.builder !== 'bathhouse') ||
    EXTRA_HOMES.has(i.builder) ||
    (i.category === 'Shelter' && (i.specs.sleeps ?? 0) > 0 && !NOT_A_HOME.test(i.name)),
  building: (i, t) => TESTS.home(i, t) || OUTBUILDINGS.has(i.builder) || BUILDING_NAME.test(i.name),
  tree: (i) => i.builder === 'pine' || i.builder === 'pineTall' || /^veg[A-Z]/.test(i.builder),
  openFire: (i, t) => i.builder === 'firepit' || /fire pit|firepit|campfire|fire ring/.test(t),
  burn: (i, t) => i.builder === 'biochar' || /burn ?barrel|biochar kiln/.test(t),
  woodCooker: (i, t) =>
    ['rocketStove', 'cobOven', 'smokehouse', 'hottub'].includes(i.builder) ||
    /smoker|pizza oven|cob oven|rocket stove|wood-fired|smokehouse/.test(t),
  anyFire: (i, t) => TESTS.openFire(i, t) || TESTS.burn(i, t) || TESTS.woodCooker(i, t),
  propaneTank: (i) => i.builder === 'propane',
  anyPropane: (i) => i.builder === 'propane' || i.builder === 'propane20',
  generator: (_i, t) => /generator|gasifier/.test(t),
  well: (i, t) =>
    i.builder === 'wellpump' ||
    /\bwell\b|spring ?box|hand pump/.test(t) ||
    (i.specs.waterSource === true && !joinRoles(i).tank),
  pond: (i, t) => i.builder === 'pond' || /\bpond\b/.test(t),
  drinkingWater: (i, t) => TESTS.well(i, t) || TESTS.pond(i, t),
  privy: (i, t) =>
    i.builder === 'outhouse' ||
    i.builder === 'humanureBins' ||
    /privy|outhouse|humanure|pit toilet|outdoor loo/.test(t),
  compost: (i, t) =>
    (i.builder === 'compostbays' || i.builder === 'bsf' || /compost|manure|worm farm/.test(t)) &&
    !TESTS.privy(i, t) &&
    !t.includes('toilet'),
  animals: (i, t) =>
    ['coop', 'goats', 'pigs', 'chickenTractor'].includes(i.builder) ||
    /coop|goat|pig|rabbit|livestock|run-in|cattle(?![ -]?(panel|hoop))/.test(t),
  greywater: (i, t) => i.builder === 'greywater' || t.includes('greywater'),
  septic: (i) => i.builder === 'septic',
  bees: (_i, t) => /bee ?hive|beekeeping|\bhives?\b/.test(t),
  wind: (i, t) => i.builder === 'wind' || t.includes('wind turbine'),
  firewood: (i) => i.builder === 'firewood',
  garden: (i, t) =>
    (['bed', 'marketrow', 'greenhouse', 'fruitguild', 'cattlePanelHoop'].includes(i.builder) ||
      /raised bed|raised garden bed|garden bed|berry|herb spiral|food forest|orchard|market row|cold frame|fruit tree|keyhole|hoop house/.test(
        t,
      )) &&
    !TESTS.animals(i, t) &&
    !TESTS.person(i, t),
  waterStore: (i, t) => {
    const r = joinRoles(i);
    return r.tank || r.waterSrc || TESTS.pond(i, t);
  },
  bigBattery: (i) => i.category === 'Power' && joinRoles(i).store && (i.specs.wh ?? 0) >= 1000,
};

/** True when a catalog item belongs to a class. */
export function isClass(item: CatalogItem, cls: ItemClass): boolean {
  return TESTS[cls](item, itemText(item));
}
