// A garden bed's hours of direct sun in the growing season: rays toward the sun from points along
// the bed, 0.35 m up, against the other things placed (they name themselves), then the trees and
// the houses next door. Crowns over the bed itself do not count.
import { hitCaster, sunDirection, type ShadeCasters, type Vec3 } from './casters';
import { gardenSunTable, openHours } from './sun';

const EYE_M = 0.35;
const RAY_M = 90;
/** Crowns whose centre is this close to the bed's footprint stand over it (m). */
const OVER_BED_M = 0.3;
/** The two extra points stand this share of the long half side from the centre. */
const ALONG = 0.75;
const ALONG_FROM_M = 0.4;

export interface BedFootprint {
  x: number;
  z: number;
  /** Half sizes across and along the bed's long axis (m) and that axis's direction in radians. */
  hw: number;
  hd: number;
  rot: number;
}

export interface GardenSunSite {
  lat: number;
  groundAt: (x: number, z: number) => number;
  casters: ShadeCasters;
  /** The placed thing a ray meets within reach (its uid), or null. */
  modelHit(o: Vec3, d: Vec3, reach: number): string | null;
}

export interface GardenSunResult {
  hours: number;
  open: number;
  /** What takes the most sun: a placed thing's uid, "trees" or "houses"; null in full sun. */
  by: string | null;
}

/** The bed's sample points: the centre, and two along its long axis when it is long enough. */
export function bedPoints(bed: BedFootprint, groundAt: (x: number, z: number) => number): Vec3[] {
  const long = Math.max(bed.hw, bed.hd);
  const at = (x: number, z: number): Vec3 => [x, groundAt(x, z) + EYE_M, z];
  const out = [at(bed.x, bed.z)];
  if (long * ALONG <= ALONG_FROM_M) return out;
  const a = bed.hw >= bed.hd ? bed.rot : bed.rot + Math.PI / 2;
  const dx = Math.cos(a) * long * ALONG;
  const dz = -Math.sin(a) * long * ALONG;
  out.push(at(bed.x + dx, bed.z + dz), at(bed.x - dx, bed.z - dz));
  return out;
}

/** Whether (x, z) lies within `pad` of the bed's turned rectangle. */
function nearBed(bed: BedFootprint, x: number, z: number, pad: number): boolean {
  const c = Math.cos(bed.rot);
  const s = Math.sin(bed.rot);
  const u = (x - bed.x) * c - (z - bed.z) * s;
  const v = (x - bed.x) * s + (z - bed.z) * c;
  return Math.abs(u) <= bed.hw + pad && Math.abs(v) <= bed.hd + pad;
}

export function gardenSunOf(bed: BedFootprint, site: GardenSunSite): GardenSunResult {
  const pts = bedPoints(bed, site.groundAt);
  const casters: ShadeCasters = {
    crowns: site.casters.crowns.filter((c) => !nearBed(bed, c.x, c.z, OVER_BED_M)),
    prisms: site.casters.prisms,
  };
  const lost = new Map<string, number>();
  let hours = 0;
  for (const s of gardenSunTable(site.lat)) {
    const d = sunDirection(s.alt, s.az);
    const w = s.w / pts.length;
    for (const o of pts) {
      const by = site.modelHit(o, d, RAY_M) ?? hitCaster(o, d, casters, RAY_M);
      if (by === null) hours += w;
      else lost.set(by, (lost.get(by) ?? 0) + w);
    }
  }
  let by: string | null = null;
  let most = 0;
  for (const [k, v] of lost) if (v > most) [by, most] = [k, v];
  return { hours, open: openHours(site.lat), by };
}
