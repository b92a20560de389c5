// The placed things as the drawing tools see them: footprints, doors, which are buildings and
// homes, and the stops a path takes by default.
import type { Footprint } from './grid';
import type { Stop } from './route';
import type { Pt } from './types';

/** A placed thing with what routing and fencing read of it. */
export interface ToolItem extends Footprint {
  uid: string;
  builder: string;
  name: string;
  /** The doorstep and a point just inside, when the thing has a door. */
  door?: Pt;
  doorIn?: Pt;
  person?: boolean;
}

export const HOMES: ReadonlySet<string> = new Set([
  'tinyhouse',
  'cabin',
  'vtcottage',
  'modular',
  'yurt',
  'hobbit',
  'containerCabin',
  'earthship',
  'aframe',
  'rvtrailer',
  'walltent',
  'belltent',
  'barnhouse',
  'barndo',
  'roundhouse',
  'farmhouse1',
  'farmhouse2',
  'domehome',
]);

const OTHER_BUILDINGS = [
  'shed',
  'outhouse',
  'canvasouthouse',
  'coop',
  'greenhouse',
  'bathhouse',
  'barn',
  'sauna',
  'rootcellar',
  'summerKitchen',
  'geodome',
  'tipi',
];
export const BUILDINGS: ReadonlySet<string> = new Set([...HOMES, ...OTHER_BUILDINGS]);

/** The homes whose nearest raised bed joins the default stops. */
const FIRST_HOMES = ['tinyhouse', 'cabin', 'vtcottage', 'modular', 'yurt', 'hobbit'];

const DEFAULT_STOPS: ReadonlySet<string> = new Set([
  'barnhouse',
  'barndo',
  'roundhouse',
  'farmhouse1',
  'farmhouse2',
  'tinyhouse',
  'cabin',
  'vtcottage',
  'modular',
  'yurt',
  'hobbit',
  'rvtrailer',
  'outhouse',
  'canvasouthouse',
  'coop',
  'compostbays',
  'ibc',
  'cistern',
  'shed',
  'greenhouse',
  'firewood',
  'bathhouse',
  'deck',
]);

/** Trees, rocks and plants: no path goes to them and they never stand in a fence's way. */
export const isScenery = (builder: string): boolean =>
  builder === 'pine' || builder === 'pineTall' || builder === 'rocks' || builder.startsWith('veg');

export const TANKS: ReadonlySet<string> = new Set(['ibc', 'barrel', 'cistern']);
export const BED = 'bed';

export const isBuilding = (t: ToolItem): boolean =>
  !t.person && (BUILDINGS.has(t.builder) || !!t.door);

/** The stops a path takes when none are tapped: the usual buildings and the bed nearest the home. */
export function defaultStops(items: readonly ToolItem[]): string[] {
  const out = items.filter((t) => !t.person && DEFAULT_STOPS.has(t.builder)).map((t) => t.uid);
  const home = FIRST_HOMES.map((b) => items.find((t) => t.builder === b)).find(Boolean);
  const beds = items.filter((t) => t.builder === BED);
  if (home && beds.length > 0) {
    const near = beds.reduce((a, b) =>
      Math.hypot(a.x - home.x, a.z - home.z) <= Math.hypot(b.x - home.x, b.z - home.z) ? a : b,
    );
    out.push(near.uid);
  }
  return out;
}

export const stopOf = (t: ToolItem): Stop => {
  const s: Stop = { id: t.uid, x: t.x, z: t.z, r: t.r, rot: t.rot };
  if (t.hw !== undefined && t.hd !== undefined) {
    s.hw = t.hw;
    s.hd = t.hd;
  }
  if (t.door) s.door = t.door;
  if (t.doorIn) s.doorIn = t.doorIn;
  return s;
};

export const footprintOf = (t: ToolItem): Footprint => stopOf(t);
