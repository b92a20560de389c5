// Where on the property a ground array gets the most sun: every 2 m spot it fits is scored
// quickly (one point, every fourth sun sample), the best 25 again along the array, and the best
// few at least 9 m apart are kept.
import { bestTilt } from '../sun/clearsky';
import { nearCasters, type ShadeCasters, type Vec3 } from './casters';
import { sunShare } from './sun';

/** A ground array: 6 × 3.5 m. */
export const ARRAY_W_M = 6;
export const ARRAY_D_M = 3.5;
const QUICK_EYE_M = 1.2;
const QUICK_STEP = 4;
const RESCORED = 25;
const APART_M = 9;
const CASTER_REACH_M = 70;

export interface SpotSite {
  lat: number;
  box: { x0: number; x1: number; z0: number; z1: number };
  heightAt(x: number, z: number): number;
  casters: ShadeCasters;
  /** Whether the array fits with its centre at (x, z) (on the property, clear of things and trunks). */
  fits(x: number, z: number): boolean;
}

export interface SolarSpot {
  kind: 'ground';
  x: number;
  z: number;
  tilt: number;
  az: number;
  share: number;
  by: string | null;
  byShare: number;
}

/** The three points along the array's long side (it runs across its facing). */
function alongArray(x: number, y: number, z: number, az: number): Vec3[] {
  const a = (az * Math.PI) / 180;
  // Facing az (clockwise from north, +x west): the long side runs at right angles to it.
  const ux = Math.cos(a);
  const uz = Math.sin(a);
  const r = ARRAY_W_M / 2 - 0.5;
  return [-r, 0, r].map((s): Vec3 => [x + ux * s, y, z + uz * s]);
}

export function solarSpotsFor(site: SpotSite, count = 3, step = 2): SolarSpot[] {
  const best = bestTilt(site.lat);
  const scored: { x: number; z: number; y: number; share: number }[] = [];
  const { x0, x1, z0, z1 } = site.box;
  for (let z = Math.ceil(z0 / 2) * 2; z <= z1; z += 2)
    for (let x = Math.ceil(x0 / 2) * 2; x <= x1; x += 2) {
      if (!site.fits(x, z)) continue;
      const y = site.heightAt(x, z);
      const near = nearCasters(site.casters, x, z, CASTER_REACH_M);
      const s = sunShare(
        [[x, y + QUICK_EYE_M, z]],
        best.tilt,
        best.az,
        site.lat,
        near.crowns,
        near.prisms,
        QUICK_STEP,
      );
      scored.push({ x, z, y, share: s.share });
    }
  scored.sort((a, b) => b.share - a.share);
  const fine = scored.slice(0, RESCORED).map((c): SolarSpot => {
    const near = nearCasters(site.casters, c.x, c.z, CASTER_REACH_M);
    const pts = alongArray(c.x, c.y + QUICK_EYE_M, c.z, best.az);
    const s = sunShare(pts, best.tilt, best.az, site.lat, near.crowns, near.prisms, step);
    return { kind: 'ground', x: c.x, z: c.z, tilt: best.tilt, az: best.az, ...s };
  });
  fine.sort((a, b) => b.share - a.share);
  const out: SolarSpot[] = [];
  for (const s of fine) {
    if (out.length >= count) break;
    if (out.every((o) => Math.hypot(o.x - s.x, o.z - s.z) >= APART_M)) out.push(s);
  }
  return out;
}
