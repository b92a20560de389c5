// A thing on a mapped building or past the parcel line. Both read outside data through a provider;
// with no neighbourhood or parcel loaded they say nothing.
import type { XZ } from '../joins/geometry';
import { OSM_SOURCE, PARCEL_SOURCE, type RuleSource } from './sources';
import type { PlacementIssue } from './types';

export interface LandData {
  /** The neighbourhood's buildings, when loaded. */
  buildings: {
    contains(x: number, z: number): boolean;
    fromCounty: boolean;
    src?: RuleSource;
  } | null;
  /** The parcel outline in lot metres, when known, with its source. */
  parcel: { ring: readonly XZ[]; src?: RuleSource } | null;
}

export const NO_LAND_DATA: LandData = { buildings: null, parcel: null };

/** True when a point lies inside a simple polygon (even-odd). */
export function inRing(ring: readonly XZ[], q: XZ): boolean {
  let hit = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const a = ring[i];
    const b = ring[j];
    if (a.z > q.z !== b.z > q.z && q.x < ((b.x - a.x) * (q.z - a.z)) / (b.z - a.z) + a.x)
      hit = !hit;
  }
  return hit;
}

/** The land issues of a thing whose base has these four corners (mounted things and people: none). */
export function landIssuesFor(
  uid: string,
  corners: readonly XZ[],
  data: LandData,
): PlacementIssue[] {
  const centre = corners.reduce((s, p) => ({ x: s.x + p.x / 4, z: s.z + p.z / 4 }), { x: 0, z: 0 });
  const out: PlacementIssue[] = [];
  const b = data.buildings;
  if (b && [centre, ...corners].some((p) => b.contains(p.x, p.z)))
    out.push({
      rule: 'real-building',
      uid,
      level: 'fail',
      icon: 'home2',
      title: "There's a building here already",
      text: `The ${b.fromCounty ? "county's map" : 'map'} shows a building on this spot. Move this somewhere clear, or keep it here if that building is coming down.`,
      acts: [{ id: 'keep', label: 'Keep it here' }],
      src: b.src ?? OSM_SOURCE,
    });
  const p = data.parcel;
  if (p && p.ring.length >= 3 && !inRing(p.ring, centre))
    out.push({
      rule: 'off-parcel',
      uid,
      level: 'check',
      icon: 'map',
      title: 'Past your property line',
      text: "This is outside the county's parcel outline, on the neighbour's land or the road. GIS lines can be off by several feet: a licensed surveyor marks the real boundary.",
      acts: [{ id: 'keep', label: 'Keep it here' }],
      src: p.src ?? PARCEL_SOURCE,
    });
  return out;
}
