// The setback table: which kinds of thing keep how far apart, how serious it is, and why, with the
// code or guide each distance comes from.
import type { CatalogItem } from '../types';
import { isClass, type ItemClass } from './classes';
import type { SourceKey } from './sources';

export type IssueLevel = 'fail' | 'check';
export type IssueIcon =
  | 'flame'
  | 'alert'
  | 'water'
  | 'toilet'
  | 'hens'
  | 'sun'
  | 'power'
  | 'vent'
  | 'mountain'
  | 'home2'
  | 'map'
  | 'fence';

export interface SetbackRule {
  id: string;
  icon: IssueIcon;
  who: ItemClass;
  /** The other side: a class, or a test of its own. */
  from: ItemClass | ((item: CatalogItem) => boolean);
  minFt: number;
  level: IssueLevel;
  src: SourceKey;
  why: string;
}

/** A building a wood cooker must keep clear of: not another cooker, not an outdoor kitchen. */
const burnableBuilding = (item: CatalogItem): boolean =>
  isClass(item, 'building') && !isClass(item, 'woodCooker') && item.builder !== 'summerKitchen';

export const SETBACK_RULES: readonly SetbackRule[] = [
  {
    id: 'fire-building',
    icon: 'flame',
    who: 'openFire',
    from: 'building',
    minFt: 25,
    level: 'fail',
    src: 'nfpa1',
    why: 'Sparks and heat carry: an open fire needs room around it.',
  },
  {
    id: 'fire-tree',
    icon: 'flame',
    who: 'openFire',
    from: 'tree',
    minFt: 10,
    level: 'check',
    src: 'nfpa1',
    why: 'Keep branches out of reach of sparks.',
  },
  {
    id: 'burn-building',
    icon: 'flame',
    who: 'burn',
    from: 'building',
    minFt: 50,
    level: 'fail',
    src: 'nfpa1',
    why: 'Burning brush, trash or biochar throws embers much further than a campfire.',
  },
  {
    id: 'cook-building',
    icon: 'flame',
    who: 'woodCooker',
    from: burnableBuilding,
    minFt: 10,
    level: 'fail',
    src: 'nfpa1',
    why: 'A wood fire for cooking or heating still needs space from anything that burns.',
  },
  {
    id: 'propane-building',
    icon: 'alert',
    who: 'propaneTank',
    from: 'building',
    minFt: 10,
    level: 'fail',
    src: 'nfpa58',
    why: 'A 500 gal propane tank sits at least 10 ft from any building.',
  },
  {
    id: 'propane-fire',
    icon: 'alert',
    who: 'anyPropane',
    from: 'anyFire',
    minFt: 10,
    level: 'fail',
    src: 'nfpa58',
    why: "Propane and open flame don't mix: keep tanks and cylinders away from fires and wood cookers.",
  },
  {
    id: 'generator-home',
    icon: 'alert',
    who: 'generator',
    from: 'home',
    minFt: 20,
    level: 'fail',
    src: 'cdcCO',
    why: 'Exhaust carries carbon monoxide in through doors and windows.',
  },
  {
    id: 'privy-water',
    icon: 'water',
    who: 'privy',
    from: 'drinkingWater',
    minFt: 50,
    level: 'fail',
    src: 'privy',
    why: 'Waste seeps through soil: keep it well away from water you drink.',
  },
  {
    id: 'privy-water-far',
    icon: 'water',
    who: 'privy',
    from: 'drinkingWater',
    minFt: 100,
    level: 'check',
    src: 'privy',
    why: 'Health codes ask for 100 ft or more between a pit and any well or spring.',
  },
  {
    id: 'compost-water',
    icon: 'water',
    who: 'compost',
    from: 'drinkingWater',
    minFt: 50,
    level: 'check',
    src: 'epaWell',
    why: 'Compost and manure leach into groundwater near a well: treat them like a septic tank.',
  },
  {
    id: 'animals-water',
    icon: 'water',
    who: 'animals',
    from: 'drinkingWater',
    minFt: 100,
    level: 'check',
    src: 'epaWell',
    why: 'Animal yards leach manure toward a well: keep them 100 ft away and downhill of it.',
  },
  {
    id: 'grey-well',
    icon: 'water',
    who: 'greywater',
    from: 'well',
    minFt: 100,
    level: 'fail',
    src: 'greyCode',
    why: 'Greywater is for plants, never near a drinking-water well.',
  },
  {
    id: 'septic-well',
    icon: 'water',
    who: 'septic',
    from: 'well',
    minFt: 50,
    level: 'fail',
    src: 'epaWell',
    why: 'Septic effluent soaks into the ground: never within 50 ft of a well.',
  },
  {
    id: 'septic-well-far',
    icon: 'water',
    who: 'septic',
    from: 'well',
    minFt: 100,
    level: 'check',
    src: 'septic',
    why: 'Most counties want the tank and the drain field 100 ft from any well.',
  },
  {
    id: 'bees-home',
    icon: 'alert',
    who: 'bees',
    from: 'home',
    minFt: 25,
    level: 'check',
    src: 'bees',
    why: 'Bees fly straight out of the entrance: give them 25 ft, or a 6 ft fence or hedge in front of the hives.',
  },
  {
    id: 'firewood-home',
    icon: 'flame',
    who: 'firewood',
    from: 'home',
    minFt: 30,
    level: 'check',
    src: 'firewood',
    why: 'A woodpile against the house feeds a fire and draws termites.',
  },
];

export function isFrom(rule: SetbackRule, item: CatalogItem): boolean {
  return typeof rule.from === 'function' ? rule.from(item) : isClass(item, rule.from);
}
