// The siting rules' records: one issue about one placed thing, and the context the checks read.
import type { ExtraLine, Mount } from '../design/types';
import type { ItemShape } from '../joins/shapes';
import type { CatalogItem } from '../types';
import type { IssueIcon, IssueLevel } from './setbacks';
import type { RuleSource } from './sources';

export interface IssueAct {
  id: string;
  label: string;
}

export interface IssueRing {
  uid: string;
  /** Metres beyond the thing's half size. */
  r: number;
  tone: 'warn' | 'reach';
}

export interface PlacementIssue {
  rule: string;
  uid: string;
  level: IssueLevel;
  icon: IssueIcon;
  title: string;
  text: string;
  other?: string;
  ring?: IssueRing;
  acts: IssueAct[];
  src: RuleSource;
}

/** A placed thing as the rules see it. */
export interface RuleThing {
  uid: string;
  item: CatalogItem;
  x: number;
  z: number;
  rot: number;
  mount?: Mount;
}

export interface RuleJoin {
  /** pv, cord, gutter, hose or link (other kinds are read as none of them). */
  kind: string;
  from: string;
  to: string;
}

/** The solar shade of a panel: the share of its year's sun lost, and the thing most to blame. */
export interface ShadeResult {
  loss: number;
  by: string | null;
}

/** A garden's direct sun in the growing season against open ground here, and what shades it. */
export interface GardenSun {
  hours: number;
  open: number;
  /** "the shadow of the cabin", "the trees around it", "the houses next door" or "shade". */
  cause: string;
  /** Where the crops' sun figures come from. */
  src: RuleSource;
}

/** A crop as the sun rule reads it: its name and sun note ("Full sun", "4-6 hours"). */
export interface CropSun {
  name: string;
  sun: string;
}

/** An extra shopping line as the rules read it: whose it is, and which predator guard it is. */
export type RuleExtra = ExtraLine & { guard?: string };

export interface PlacementContext {
  list: RuleThing[];
  shapeOf(item: CatalogItem): ItemShape;
  joins: readonly RuleJoin[];
  lat: number;
  extras: readonly RuleExtra[];
  /** Predator names of the county, most telling first (none: the rule is quiet). */
  predators: readonly string[];
  shade(uid: string): ShadeResult | null;
  sun(uid: string): GardenSun | null;
  /** The garden's crops for the sun rule (none: only the general sentence). */
  crops: readonly CropSun[];
}
