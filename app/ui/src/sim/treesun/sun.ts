// Hours of direct sun and a panel's share of full sun past the trees and buildings round a spot:
// the garden's sun table (three days of the growing season), the hours as words, the classes of
// the sun map, and the yearly share of a tilted face with the shade that takes most of it.
import { bestTilt, clearSkySamples, panelIrradiance } from '../sun/clearsky';
import {
  hitsCrown,
  hitsPrism,
  sunDirection,
  type CrownCaster,
  type PrismCaster,
  type Vec3,
} from './casters';

export interface GardenSample {
  alt: number;
  az: number;
  w: number;
}

const DEG = Math.PI / 180;
const NORTH_DAYS = [105, 166, 227] as const;
const SOUTH_DAYS = [288, 349, 46] as const;
const FINE = { from: 4.5, to: 20.5, step: 1 } as const;
const COARSE = { from: 5, to: 20.5, step: 2 } as const;
const MIN_ALT = 3;
/** A bare broadleaf crown lets this share of the direct sun through. */
export const BARE_PASS = 0.55;

const gardenTables = new Map<string, GardenSample[]>();

/** The sun's altitude and azimuth (degrees, clockwise from north) on a day at an hour. */
export function sunAt(lat: number, day: number, hour: number): { alt: number; az: number } {
  const phi = lat * DEG;
  const decl = 23.45 * Math.sin((360 / 365) * (284 + day) * DEG) * DEG;
  const ha = 15 * (hour - 12) * DEG;
  const c = Math.sin(phi) * Math.sin(decl) + Math.cos(phi) * Math.cos(decl) * Math.cos(ha);
  const alt = Math.asin(Math.max(-1, Math.min(1, c)));
  const raw = (Math.sin(decl) - c * Math.sin(phi)) / (Math.cos(alt) * Math.cos(phi));
  const a = Math.acos(Number.isNaN(raw) ? 0 : Math.max(-1, Math.min(1, raw))) / DEG;
  return { alt: alt / DEG, az: hour <= 12 ? a : 360 - a };
}

/**
 * The garden's sun samples: three days of the growing season, every hour (coarse: every two)
 * with the sun above 3°; each weighs step / 3, so the weights sum to the mean hours of sun a day.
 */
export function gardenSunTable(lat: number, coarse = false): GardenSample[] {
  const key = `${Math.round(lat * 10) / 10}|${coarse}`;
  const known = gardenTables.get(key);
  if (known) return known;
  const days = lat >= 0 ? NORTH_DAYS : SOUTH_DAYS;
  const h = coarse ? COARSE : FINE;
  const out: GardenSample[] = [];
  for (const day of days)
    for (let hour = h.from; hour <= h.to; hour += h.step) {
      const s = sunAt(Math.round(lat * 10) / 10, day, hour);
      if (s.alt > MIN_ALT) out.push({ ...s, w: h.step / 3 });
    }
  gardenTables.set(key, out);
  return out;
}

/** Hours of direct sun a day on open ground at a latitude. */
export const openHours = (lat: number): number => gardenSunTable(lat).reduce((s, x) => s + x.w, 0);

/** The growing months in words. */
export const sunMonths = (lat: number): string =>
  lat >= 0 ? 'April to September' : 'October to March';

export interface SunClass {
  below: number;
  color: string;
  label: string;
}

export const SUN_CLASSES: readonly SunClass[] = [
  { below: 4, color: '#4f6f9e', label: 'under 4 h: shade, greens at best' },
  { below: 6, color: '#9aa58c', label: '4–6 h: greens, peas, roots' },
  { below: 8, color: '#e2c25a', label: '6–8 h: most vegetables' },
  { below: Infinity, color: '#f4a23c', label: '8 h and more: tomatoes, squash, corn' },
];

export const sunClass = (hours: number): SunClass => SUN_CLASSES.find((c) => hours < c.below)!;

/** Whether a broadleaf crown is in leaf in a month (April to October north, October to April south). */
export const inLeaf = (month: number, lat: number): boolean =>
  lat >= 0 ? month >= 4 && month <= 10 : month >= 10 || month <= 4;

/**
 * The share of the direct sun that passes along a ray: 0 past a building; else the product over
 * the crowns it meets of 0 (evergreen, or in leaf) or 0.55 (bare). `by` names the crown that let
 * least through, or "building".
 */
export function transmission(
  o: Vec3,
  d: Vec3,
  month: number,
  lat: number,
  crowns: readonly CrownCaster[],
  prisms: readonly PrismCaster[],
): { t: number; by: string | null } {
  if (prisms.some((p) => hitsPrism(o, d, p))) return { t: 0, by: 'building' };
  let t = 1;
  let by: string | null = null;
  let least = 1;
  for (const c of crowns) {
    if (!hitsCrown(o, d, c)) continue;
    const pass = c.ever || inLeaf(month, lat) ? 0 : BARE_PASS;
    t *= pass;
    if (pass < least || by === null) {
      least = pass;
      by = c.id ?? 'tree';
    }
  }
  return { t, by };
}

/** The direct beam's light on a face of this tilt and azimuth (W/m²). */
function directOn(s: { alt: number; az: number; dni: number }, tilt: number, az: number): number {
  const alt = s.alt * DEG;
  const t = tilt * DEG;
  const cosInc =
    Math.sin(alt) * Math.cos(t) + Math.cos(alt) * Math.sin(t) * Math.cos((s.az - az) * DEG);
  return s.dni * Math.max(0, cosInc);
}

export interface SunShare {
  share: number;
  by: string | null;
  byShare: number;
}

/**
 * A tilted face's year of sun (points on it, tilt and azimuth in degrees) against the best open
 * plane at the latitude: diffuse light in full, direct light times the mean transmission over
 * the points. `by` is the shader that took the most energy, `byShare` its share of the best.
 */
export function sunShare(
  points: readonly Vec3[],
  tilt: number,
  az: number,
  lat: number,
  crowns: readonly CrownCaster[],
  prisms: readonly PrismCaster[],
  step = 1,
): SunShare {
  const best = bestTilt(lat);
  const samples = clearSkySamples(lat).filter((_, i) => i % step === 0);
  const lost = new Map<string, number>();
  let reference = 0;
  let energy = 0;
  for (const s of samples) {
    reference += panelIrradiance(s, best.tilt, best.az) * s.weight;
    const all = panelIrradiance(s, tilt, az);
    const direct = directOn(s, tilt, az);
    const diffuse = all - direct;
    const d = sunDirection(s.alt, s.az);
    let pass = 0;
    for (const p of points) {
      const r = transmission(p, d, s.month, lat, crowns, prisms);
      pass += r.t;
      if (r.by && r.t < 1)
        lost.set(r.by, (lost.get(r.by) ?? 0) + (direct * (1 - r.t) * s.weight) / points.length);
    }
    energy += (diffuse + (direct * pass) / Math.max(1, points.length)) * s.weight;
  }
  let by: string | null = null;
  let most = 0;
  for (const [k, v] of lost) if (v > most) [by, most] = [k, v];
  return {
    share: reference > 0 ? Math.min(1, energy / reference) : 0,
    by,
    byShare: reference > 0 ? most / reference : 0,
  };
}
