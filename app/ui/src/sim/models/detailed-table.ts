// Which model ids have detailed files, where the files are, and the person clips and tree ids.
import { DETAILED_NAMES } from './detailed-names';

export interface DetailedEntry {
  /** Paths relative to the page's root. */
  near: string;
  far: string;
  /** The file carries an interior floor plan. */
  interior?: boolean;
  /** A skinned person with clips; both levels are the one file. */
  animated?: boolean;
}

export const PROPS_DIR = 'models/props/';
export const ANIMATED_PEOPLE: readonly string[] = ['kid', 'man', 'woman'];

/** The clips every animated person file carries. */
export const PERSON_CLIPS: readonly string[] = [
  'Idle',
  'Wave',
  'Walk',
  'DigPlant',
  'Water',
  'PickFruit',
  'PullPlant',
  'Plant',
  'PlantTree',
  'Kneel',
  'HoldBox',
  'Hold',
  'Milk',
  'Barrow',
  'CarryWalk',
  'BarrowWalk',
  'BarrowDump',
];

/** The tree ids drawn by the procedural trees (their files exist but are never read). */
export const TREE_IDS: readonly string[] = [
  'pine',
  'pineTall',
  'vegPonderosa',
  'vegSpruce',
  'vegFir',
  'vegPinyon',
  'vegJuniper',
  'vegOak',
  'vegMaple',
  'vegCottonwood',
  'vegBirch',
  'vegAspen',
];

function buildTable(): Readonly<Record<string, DetailedEntry>> {
  const t: Record<string, DetailedEntry> = {
    tinyhouse: {
      near: 'models/tiny_house_shell.glb',
      far: 'models/tiny_house_shell_lod1.glb',
      interior: true,
    },
  };
  for (const name of DETAILED_NAMES)
    t[name] = { near: `${PROPS_DIR}${name}.glb`, far: `${PROPS_DIR}${name}_lod1.glb` };
  for (const name of ANIMATED_PEOPLE) {
    const path = `${PROPS_DIR}${name}_anim.glb`;
    t[name] = { near: path, far: path, animated: true };
  }
  return Object.freeze(t);
}

/** Model id to its detailed files. */
export const DETAILED: Readonly<Record<string, DetailedEntry>> = buildTable();

/** Every file of the asset set: the table's paths plus the unused plain people and tree levels. */
export function assetPaths(): string[] {
  const out = new Set<string>();
  for (const e of Object.values(DETAILED)) {
    out.add(e.near);
    out.add(e.far);
  }
  for (const name of ANIMATED_PEOPLE) {
    out.add(`${PROPS_DIR}${name}.glb`);
    out.add(`${PROPS_DIR}${name}_lod1.glb`);
  }
  return [...out].sort();
}
