// The scenery's seeds, value noise and the small shape helpers its layout shares.

/** A landscape id folded into the scenery's seed: s × 33 + character code, from 5, mod 10007. */
export function sceneSeed(id: string): number {
  let s = 5;
  for (let i = 0; i < id.length; i++) s = (s * 33 + id.charCodeAt(i)) % 10007;
  return s;
}

/** A flora kind's name folded into its shape seed: s × 31 + character code, from 7, mod 9973. */
export function kindSeed(kind: string): number {
  let s = 7;
  for (let i = 0; i < kind.length; i++) s = (s * 31 + kind.charCodeAt(i)) % 9973;
  return s;
}

const fract = (v: number): number => v - Math.floor(v);

export function hash2(x: number, z: number, k: number): number {
  return fract(Math.sin(127.1 * x + 311.7 * z + 74.7 * k) * 43758.5453);
}

const fade = (t: number): number => t * t * (3 - 2 * t);

/** Value noise: the four lattice corners' hashes blended by smoothstep weights, along x then z. */
export function vnoise(x: number, z: number, k: number): number {
  const x0 = Math.floor(x);
  const z0 = Math.floor(z);
  const fx = fade(x - x0);
  const fz = fade(z - z0);
  const a = hash2(x0, z0, k);
  const b = hash2(x0 + 1, z0, k);
  const c = hash2(x0, z0 + 1, k);
  const d = hash2(x0 + 1, z0 + 1, k);
  const top = a + (b - a) * fx;
  const bottom = c + (d - c) * fx;
  return top + (bottom - top) * fz;
}

/** Three octaves of value noise, 0..1. */
export function noise(x: number, z: number, k: number): number {
  return (
    0.55 * vnoise(x, z, k) +
    0.3 * vnoise(2.03 * x + 5.2, 2.03 * z + 1.3, k + 1) +
    0.15 * vnoise(4.1 * x + 9.1, 4.1 * z - 3.7, k + 2)
  );
}

export function smoothstep(e0: number, e1: number, x: number): number {
  const t = Math.min(1, Math.max(0, (x - e0) / (e1 - e0)));
  return t * t * (3 - 2 * t);
}

export const lerp = (a: number, b: number, t: number): number => a + (b - a) * t;

/** A uniform draw between a and b. */
export const between = (rng: () => number, a: number, b: number): number => a + (b - a) * rng();

/** The direction the backdrop stands in, away from the default camera (radians in x–z). */
export const BACKDROP_BEARING = Math.atan2(-26, -22);

/** The sector kept clear so the camera sees the lot: bearings strictly inside (−5°, 95°). */
const SECTOR_FROM = (-5 * Math.PI) / 180;
const SECTOR_TO = (95 * Math.PI) / 180;

/** Whether (x, z) lies in the view sector of a lot of half side `half`. */
export function inViewSector(x: number, z: number, half: number): boolean {
  const a = Math.atan2(z, x);
  return a > SECTOR_FROM && a < SECTOR_TO && Math.hypot(x, z) < 2.4 * half + 70;
}

/** Distance outside the lot square (negative inside). */
export const squareDistance = (x: number, z: number, half: number): number =>
  Math.max(Math.abs(x), Math.abs(z)) - half;
