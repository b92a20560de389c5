// A clear-sky sun model good enough to rank a panel's tilt and facing: the sun's path on a
// mid-month day of each month in half-hour steps, direct and diffuse light by air mass, and the
// year's light on a tilted face against the best tilt for the latitude.
import { panelMount } from '../interior/mounts';

export interface SunSample {
  /** Altitude and azimuth (degrees; azimuth clockwise from north). */
  alt: number;
  az: number;
  /** Direct normal and diffuse light (W/m²). */
  dni: number;
  diffuse: number;
  /** Days the sample stands for, times its half hour. */
  weight: number;
  /** The month (1 to 12) whose middle day the sample is of. */
  month: number;
}

const DEG = Math.PI / 180;
const FIRST_HOUR = 4;
const LAST_HOUR = 20;
const HOUR_STEP = 0.5;
const MONTH_DAYS = 30.4;
const MID_MONTH_DAY = 15;
/** The sun counts from this sine of altitude up. */
const MIN_SUN = 0.02;
const MAX_AIR_MASS = 38;
const SOLAR_CONSTANT = 1353;
const CLEAR_SKY = 0.7;
const AIR_MASS_POWER = 0.678;
const GROUND_REFLECTANCE = 0.2;
const SAMPLE_WEIGHT = (0.5 * 365) / 12;
const MAX_TILT = 70;
const TILT_STEP = 2;

/** Sun samples and best tilts by latitude to 0.1 degree. */
const samplesByLat = new Map<number, SunSample[]>();
const bestByLat = new Map<number, { tilt: number; az: number; yearly: number }>();
const latKey = (lat: number): number => Math.round(lat * 10) / 10;

export function clearSkySamples(lat: number): SunSample[] {
  const key = latKey(lat);
  const known = samplesByLat.get(key);
  if (known) return known;
  const out: SunSample[] = [];
  const phi = key * DEG;
  for (let m = 0; m < 12; m++) {
    const day = MID_MONTH_DAY + MONTH_DAYS * m;
    const decl = 23.45 * Math.sin((360 / 365) * (284 + day) * DEG) * DEG;
    for (let hour = FIRST_HOUR; hour <= LAST_HOUR; hour += HOUR_STEP) {
      const ha = 15 * (hour - 12) * DEG;
      const c = Math.sin(phi) * Math.sin(decl) + Math.cos(phi) * Math.cos(decl) * Math.cos(ha);
      if (c <= MIN_SUN) continue;
      const alt = Math.asin(c);
      const raw = (Math.sin(decl) - c * Math.sin(phi)) / (Math.cos(alt) * Math.cos(phi));
      // At a pole the azimuth is undefined (0 / 0): any facing sees the same sun there.
      const p = Number.isNaN(raw) ? 0 : Math.min(1, Math.max(-1, raw));
      const a = Math.acos(p) / DEG;
      // Noon itself takes the morning branch: both give the meridian there.
      const az = hour <= 12 ? a : 360 - a;
      const airMass = Math.min(MAX_AIR_MASS, 1 / c);
      const dni = SOLAR_CONSTANT * CLEAR_SKY ** (airMass ** AIR_MASS_POWER);
      out.push({
        alt: alt / DEG,
        az,
        dni,
        diffuse: 0.12 * dni + 40 * c,
        weight: SAMPLE_WEIGHT,
        month: m + 1,
      });
    }
  }
  samplesByLat.set(key, out);
  return out;
}

/** The light on a face of this tilt and azimuth from one sample. */
export function panelIrradiance(s: SunSample, tilt: number, az: number): number {
  const alt = s.alt * DEG;
  const t = tilt * DEG;
  const cosInc =
    Math.sin(alt) * Math.cos(t) + Math.cos(alt) * Math.sin(t) * Math.cos((s.az - az) * DEG);
  const direct = s.dni * Math.max(0, cosInc);
  const global = s.dni * Math.sin(alt) + s.diffuse;
  return (
    direct +
    (s.diffuse * (1 + Math.cos(t))) / 2 +
    (global * GROUND_REFLECTANCE * (1 - Math.cos(t))) / 2
  );
}

export function yearlyIrradiance(lat: number, tilt: number, az: number): number {
  let sum = 0;
  for (const s of clearSkySamples(lat)) sum += panelIrradiance(s, tilt, az) * s.weight;
  return sum;
}

/** The best fixed tilt (facing the equator) for a latitude, lowest on ties. */
export function bestTilt(lat: number): { tilt: number; az: number; yearly: number } {
  const key = latKey(lat);
  const known = bestByLat.get(key);
  if (known) return known;
  const az = key >= 0 ? 180 : 0;
  let best = { tilt: 0, az, yearly: -Infinity };
  for (let tilt = 0; tilt <= MAX_TILT; tilt += TILT_STEP) {
    const yearly = yearlyIrradiance(key, tilt, az);
    if (yearly > best.yearly) best = { tilt, az, yearly };
  }
  bestByLat.set(key, best);
  return best;
}

/** A face's year of light as a share of the best tilt's at the latitude. */
export function orientationFactor(lat: number, tilt: number, az: number): number {
  const best = bestTilt(lat).yearly;
  return best > 0 ? yearlyIrradiance(lat, tilt, az) / best : 0;
}

/** The azimuth a catalog panel faces at a rotation; 180 for a model with no known mount. */
export function panelAzimuth(model: string, rot: number): number {
  const mount = panelMount(model);
  if (!mount) return 180;
  const r = rot * DEG;
  const [fx, fz] = mount.face === '+x' ? [Math.cos(r), -Math.sin(r)] : [-Math.sin(r), -Math.cos(r)];
  return (((Math.atan2(-fx, fz) / DEG + 360) % 360) + 360) % 360;
}
