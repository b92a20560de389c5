// Where on the property an array gets the most sun: every 2 m spot a ground array fits is scored
// quickly (one point, every fourth sun sample), the best 25 again along the array, and the best
// few at least 9 m apart are kept; every face of a measured roof on the property is scored too.
import { bestTilt } from '../sun/clearsky';
import { frameOf } from '../geodata/footprint';
import { partAxes, type RoofShape } from '../geodata/roof-shape';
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
/** Roof faces: segments at least this long and steep, scored this far above the face (m). */
const ROOF_FACE = { minM: 1.5, slope: 0.12, aboveM: 0.3, hipShare: 0.75 } as const;
const DEG = 180 / Math.PI;

/** A measured roof on the property: its outline (as its prism has it), shape and ground. */
export interface SpotRoof {
  ring: readonly (readonly [number, number])[];
  shape: RoofShape;
  /** The ground its heights stand on (m). */
  base: number;
}

export interface SpotSite {
  lat: number;
  box: { x0: number; x1: number; z0: number; z1: number };
  heightAt(x: number, z: number): number;
  casters: ShadeCasters;
  /** Whether the array fits with its centre at (x, z) (on the property, clear of things and trunks). */
  fits(x: number, z: number): boolean;
  /** The measured roofs on the property, for their faces. */
  roofs?: readonly SpotRoof[];
}

export interface SolarSpot {
  kind: 'ground' | 'roof';
  x: number;
  z: number;
  tilt: number;
  az: number;
  share: number;
  by: string | null;
  byShare: number;
  /** A roof face's height (m) and area (m²). */
  y?: number;
  area?: number;
}

export interface RoofFace {
  x: number;
  z: number;
  y: number;
  tilt: number;
  az: number;
  area: number;
}

/**
 * The faces of a measured roof that could take panels: segments not a porch, at least 1.5 m long
 * and sloped at least 0.12, each at its middle, facing down its slope; hipped parts give 3/4 of
 * their area.
 */
export function roofFaces(roof: SpotRoof): RoofFace[] {
  const f = frameOf(roof.shape.th);
  const out: RoofFace[] = [];
  for (const part of roof.shape.parts) {
    const ax = partAxes(part);
    const [ox, oz] = f.toWorld(...ax.uv(0, 0));
    const [ex, ez] = f.toWorld(...ax.uv(1, 0));
    for (const g of part.segs) {
      const run = g.t1 - g.t0;
      const slope = run > 0 ? (g.h1 - g.h0) / run : 0;
      if (g.porch || run < ROOF_FACE.minM || Math.abs(slope) < ROOF_FACE.slope) continue;
      const [x, z] = f.toWorld(...ax.uv((g.t0 + g.t1) / 2, ax.wide / 2));
      // Down the slope along the profile; azimuths run clockwise from north (+z), +x is west.
      const down = slope > 0 ? -1 : 1;
      const [dx, dz] = [down * (ex - ox), down * (ez - oz)];
      out.push({
        x,
        z,
        y: roof.base + (g.h0 + g.h1) / 2,
        tilt: Math.atan(Math.abs(slope)) * DEG,
        az: (Math.atan2(-dx, dz) * DEG + 360) % 360,
        area: ax.wide * Math.hypot(run, g.h1 - g.h0) * (part.hip ? ROOF_FACE.hipShare : 1),
      });
    }
  }
  return out;
}

/** Each roof face scored 0.3 m above it, against the casters but its own building. */
function roofSpots(site: SpotSite, step: number): SolarSpot[] {
  return (site.roofs ?? []).flatMap((roof) =>
    roofFaces(roof).map((face): SolarSpot => {
      const near = nearCasters(site.casters, face.x, face.z, CASTER_REACH_M);
      const prisms = near.prisms.filter((p) => p.ring !== roof.ring);
      const eye: Vec3 = [face.x, face.y + ROOF_FACE.aboveM, face.z];
      const s = sunShare([eye], face.tilt, face.az, site.lat, near.crowns, prisms, step);
      return { kind: 'roof', ...face, ...s };
    }),
  );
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
  return [...out, ...roofSpots(site, step)].sort((a, b) => b.share - a.share);
}
