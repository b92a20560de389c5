// The ground's vertex colours: the landscape's palette blended by distance, the lot, bare and
// rocky patches, snow, the land cover's tint and the pads, with a soft value noise over all.
import { Color } from 'three';
import type { Biome } from '../world/biomes';
import { tintAt, type LandCover } from '../geodata/aerial';

export const PAD_COLOR = '#A39A86';
export const SNOW_COLOR = '#EEF0F2';
export const SEA_COLOR = '#3F6F86';

const smooth = (e0: number, e1: number, x: number): number => {
  const t = Math.min(1, Math.max(0, (x - e0) / (e1 - e0)));
  return t * t * (3 - 2 * t);
};

const fract = (v: number): number => v - Math.floor(v);

/** The lattice hash of the ground noise. */
function h(x: number, z: number): number {
  return fract(Math.sin(127.1 * x + 311.7 * z) * 43758.5453);
}

/** Value noise: the hash at the four lattice corners blended by smoothstep weights, x then z. */
function v(x: number, z: number): number {
  const ix = Math.floor(x);
  const iz = Math.floor(z);
  const fx = x - ix;
  const fz = z - iz;
  const ux = fx * fx * (3 - 2 * fx);
  const uz = fz * fz * (3 - 2 * fz);
  const a = h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * ux;
  const b = h(ix, iz + 1) + (h(ix + 1, iz + 1) - h(ix, iz + 1)) * ux;
  return a + (b - a) * uz;
}

/** Three octaves of value noise, 0 to 1. */
export function gnoise(x: number, z: number): number {
  return 0.55 * v(x, z) + 0.3 * v(2.1 * x + 7, 2.1 * z + 3) + 0.15 * v(4.3 * x + 1, 4.3 * z + 9);
}

/** The palette a ground is painted from, as linear colours. */
export interface GroundPalette {
  near: Color;
  far: Color;
  lot: Color;
  rock: Color;
  bare: Color | null;
  bareShare: number;
  pad: Color;
  snow: Color;
  /** Peaks whiten above 3,200 m when the landscape has snow; lasting patches cover this share. */
  snowLine: boolean;
  groundSnow: number;
}

export function paletteOf(b: Biome): GroundPalette {
  return {
    near: new Color(b.ground),
    far: new Color(b.far),
    lot: new Color(b.lot),
    rock: new Color(b.rock),
    bare: b.bare ? new Color(b.bare.color) : null,
    bareShare: b.bare?.share ?? 0,
    pad: new Color(PAD_COLOR),
    snow: new Color(SNOW_COLOR),
    snowLine: b.snow !== undefined,
    groundSnow: b.groundSnow ?? 0,
  };
}

const scratch = new Color();

/** The land cover the ground is tinted from: fine near the lot, wide around it. */
export interface GroundCoverTint {
  fine: LandCover | null;
  wide: LandCover | null;
}

/** How each grid's tint is lifted, how far in from its edge it fades in (m) and how strong it gets. */
const FINE_TINT = { gain: [1.25, 1.22, 1.15], fade: 40, weight: 0.82, lotShare: 0.35 } as const;
const WIDE_TINT = { gain: [1.2, 1.18, 1.12], fade: 400, weight: 0.75 } as const;
const TINT_LIFT = 0.01;

/** Distance (m) from (x, z) in to a grid's edge (negative outside). */
const inset = (g: LandCover, x: number, z: number): number =>
  g.half - Math.max(Math.abs(x), Math.abs(z));

/** Mixes a grid's lifted tint at (x, z) into `out` by `weight`; nothing where it has none. */
function mixTint(
  out: Color,
  g: LandCover,
  gain: readonly number[],
  x: number,
  z: number,
  weight: number,
): void {
  const t = weight > 0 ? tintAt(g, x, z) : null;
  if (!t) return;
  scratch.setRGB(
    t[0] * gain[0] + TINT_LIFT,
    t[1] * gain[1] + TINT_LIFT,
    t[2] * gain[2] + TINT_LIFT,
  );
  out.lerp(scratch, weight);
}

/**
 * The land cover's tint over the ground's colour: the wide grid where the fine one does not reach
 * 40 m inside, then the fine grid fading in over its outer 40 m (less inside the lot).
 */
export function tintCover(out: Color, cover: GroundCoverTint, x: number, z: number, u: number) {
  const { fine, wide } = cover;
  const fineIn = fine ? inset(fine, x, z) : -Infinity;
  if (wide && fineIn < FINE_TINT.fade)
    mixTint(
      out,
      wide,
      WIDE_TINT.gain,
      x,
      z,
      WIDE_TINT.weight * smooth(0, WIDE_TINT.fade, inset(wide, x, z)),
    );
  if (fine)
    mixTint(
      out,
      fine,
      FINE_TINT.gain,
      x,
      z,
      FINE_TINT.weight * smooth(0, FINE_TINT.fade, fineIn) * (1 - FINE_TINT.lotShare * u),
    );
}

/**
 * The colour of the ground at (x, z), height y (relative to `elev0`), with its slope and whether
 * it lies on a pad; written into `out`.
 */
export function colorAt(
  out: Color,
  pal: GroundPalette,
  half: number,
  elev0: number,
  x: number,
  z: number,
  y: number,
  slope: number,
  onPad: boolean,
  cover?: GroundCoverTint,
): Color {
  const d = Math.hypot(x, z);
  const c = Math.max(Math.abs(x), Math.abs(z));
  out.copy(pal.near).lerp(pal.far, smooth(half + 80, 2500, d));
  const u = 1 - smooth(half - 2, half + 18, c);
  out.lerp(pal.lot, 0.75 * u);
  const p = gnoise(x / 40, z / 40);
  if (pal.bare && p > 1 - 0.9 * pal.bareShare && u < 0.5) out.lerp(pal.bare, 0.75 * (1 - u));
  out.lerp(pal.rock, smooth(0.32, 0.7, slope));
  if (pal.snowLine) out.lerp(pal.snow, 0.85 * smooth(3200, 3500, elev0 + y));
  if (pal.groundSnow > 0 && gnoise(x / 45 + 3, z / 45) > 1 - pal.groundSnow)
    out.lerp(pal.snow, 0.8);
  if (cover) tintCover(out, cover, x, z, u);
  if (onPad) out.lerp(scratch.copy(pal.pad), 0.75);
  return out.multiplyScalar(0.94 + 0.12 * p);
}
