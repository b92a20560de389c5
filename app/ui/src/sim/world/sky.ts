// Sun, moon and sky colours for an hour of a day at a latitude. World space: y up, +z north,
// +x west, so the morning sun has x < 0 and the noon sun in the northern summer sits toward −z.

/** A linear RGB triple or a direction, [x, y, z]. */
export type Triple = [number, number, number];

/** The light of one moment: directions, day and night shares, colours and intensity factors. */
export interface SkyLight {
  /** Direction toward the light that casts shadows (sun when up, else moon), y at least 0.06. */
  L: Triple;
  sunDir: Triple;
  moonDir: Triple;
  /** 0 at night to 1 in full day. */
  day: number;
  /** 0 by day to 1 in deep night. */
  night: number;
  /** How far the lamps are on, 0 to 1. */
  lampOn: number;
  /** Intensity factor of the shadow-casting light. */
  sunI: number;
  skyTop: Triple;
  skyHor: Triple;
  lightCol: Triple;
  /** Ambient factor. */
  amb: number;
}

const DEG = Math.PI / 180;
/** The earth's axial tilt, degrees. */
const TILT_DEG = 23.45;
/** The shadow light never drops below this height, so shadows stay finite at dawn and dusk. */
const MIN_LIGHT_Y = 0.06;
/** The sun counts as up above this elevation (degrees); below it the moon lights the scene. */
const SUN_UP_DEG = 1;

const LOW_SUN: Triple = [1, 0.52, 0.22];
const HIGH_SUN: Triple = [1, 0.93, 0.8];
const NIGHT_TOP: Triple = [0.015, 0.025, 0.07];
const DAY_TOP: Triple = [0.4, 0.6, 0.88];
const NIGHT_HORIZON: Triple = [0.05, 0.07, 0.14];
const DAWN_HORIZON: Triple = [0.98, 0.55, 0.28];
const DAY_HORIZON: Triple = [0.82, 0.88, 0.93];
const MOON_LIGHT: Triple = [0.62, 0.7, 0.95];

export const clamp = (x: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, x));
const clamp01 = (x: number): number => clamp(x, 0, 1);

export function mix3(a: Triple, b: Triple, t: number): Triple {
  return [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t];
}

export function normalise3(v: Triple): Triple {
  const n = Math.hypot(v[0], v[1], v[2]);
  return n > 0 ? [v[0] / n, v[1] / n, v[2] / n] : [0, 0, 0];
}

/** Wraps an hour into 0..24. */
export function wrapHour(hour: number): number {
  return ((hour % 24) + 24) % 24;
}

/** Solar declination in degrees on a day of the year. */
export function declination(doy: number): number {
  return TILT_DEG * Math.sin((360 / 365) * (284 + doy) * DEG);
}

/** Direction and elevation (radians) of a body at declination `decl` (degrees) and hour `hour`. */
export function bodyDirection(
  hour: number,
  decl: number,
  lat: number,
): { dir: Triple; elevation: number } {
  const d = decl * DEG;
  const phi = lat * DEG;
  const h = 15 * (hour - 12) * DEG;
  const sinEl = clamp(
    Math.sin(phi) * Math.sin(d) + Math.cos(phi) * Math.cos(d) * Math.cos(h),
    -1,
    1,
  );
  const el = Math.asin(sinEl);
  const cosA = clamp(
    (Math.sin(d) - sinEl * Math.sin(phi)) / Math.max(1e-6, Math.cos(el) * Math.cos(phi)),
    -1,
    1,
  );
  const a = h > 0 ? 2 * Math.PI - Math.acos(cosA) : Math.acos(cosA);
  const dir = normalise3([-Math.sin(a) * Math.cos(el), sinEl, Math.cos(a) * Math.cos(el)]);
  return { dir, elevation: el };
}

/** The sky and light at `hour` (any number, wrapped) of day `doy` at latitude `lat` (degrees). */
export function skyAt(hour: number, doy = 172, lat = 38): SkyLight {
  const decl = declination(doy);
  const h = wrapHour(hour);
  const sun = bodyDirection(h, decl, lat);
  const moon = bodyDirection((h + 12) % 24, decl, lat);
  const d = sun.elevation / DEG;
  const day = clamp01((d + 2) / 14);
  const u = clamp01(d / 28);
  const sunCol = mix3(LOW_SUN, HIGH_SUN, u);
  const skyTop = mix3(NIGHT_TOP, DAY_TOP, day);
  const skyHor = mix3(NIGHT_HORIZON, mix3(DAWN_HORIZON, DAY_HORIZON, u), clamp01((d + 6) / 14));
  const up = d > SUN_UP_DEG;
  const src = up ? sun.dir : moon.dir;
  const L = normalise3([src[0], Math.max(src[1], MIN_LIGHT_Y), src[2]]);
  const sunI = up ? 1.3 * clamp01((d + 3) / 12) : 0.16 * clamp01(moon.elevation / DEG / 10);
  return {
    L,
    sunDir: sun.dir,
    moonDir: moon.dir,
    day,
    night: clamp01((-d - 2) / 8),
    lampOn: clamp01((1 - d) / 5),
    sunI,
    skyTop,
    skyHor,
    lightCol: up ? sunCol : [...MOON_LIGHT],
    amb: 0.28 * day + 0.2 * (1 - day),
  };
}
