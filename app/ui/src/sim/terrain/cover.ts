// Where grass tufts and flowers stand around the lot: a seeded, repeatable scatter over an inner
// disc and a ring beyond it, thinned by a field pattern and the land cover, kept off blocked
// ground, steep slopes and the shore. Pure: the context in, instance numbers out.
import { Color } from 'three';
import { coverRandom } from '../veg/select';
import { DEFAULT_DRY_COLOR } from '../world/season';
import { FALLBACK_GRASS, GRASS_ROWS, type GrassRow } from './grass-table';

/** What the scatter reads of the ground and the lot. */
export interface CoverContext {
  heightAt(x: number, z: number): number;
  slope(x: number, z: number): number;
  sea: number;
  /** With land cover: the local density (NaN outside its grid) and the green share. */
  density?: (x: number, z: number) => number;
  green?: number;
  /** Blade height factor: 1, lower near paths and fire circles. */
  mow(x: number, z: number): number;
  blocked(x: number, z: number): boolean;
}

export const MAX_TUFTS = 130_000;
const INNER_BEYOND_M = 18;
const OUTER_BEYOND_M = 55;
const INNER_PER_M2 = 3.2;
const RING_PER_M2 = 0.7;
const TRIES = 4;
const STEEP = 0.7;
const SHORE_M = 0.5;
const FIELD_GAP = -0.55;
const FIELD_GAP_SKIP = 0.8;
const DRY_SHARE = 0.18;
const FLOWER_SHARE = 0.025;
const FLOWER_FIELD = 0.35;
const FLOWER_HEIGHT: readonly [number, number] = [0.25, 0.55];
/** Above this green share, dry landscapes get the mountain meadow's grass. */
const GREEN_MEADOW = 0.45;
const MEADOW_FROM = new Set(['canyon', 'desert', 'basin']);
const MEADOW_HEIGHT: readonly [number, number] = [0.3, 0.6];

/** Numbers per instance: x, y, z, turn, scale x, y, z, tint r, g, b. */
export const STRIDE = 10;

export interface CoverScatter {
  row: GrassRow;
  tufts: Float32Array;
  /** Per flower colour, its heads in the same layout. */
  flowers: Float32Array[];
  count: number;
}

/** The field pattern that opens gaps and lifts blades. */
export function field(x: number, z: number): number {
  return (
    Math.sin(0.11 * x + 2 * Math.sin(0.07 * z)) * Math.cos(0.09 * z + 1.5 * Math.sin(0.05 * x))
  );
}

/** The row a landscape's cover uses, given the land cover's green share. */
export function grassRowFor(biomeId: string, green?: number): GrassRow {
  if (green !== undefined && green > GREEN_MEADOW && MEADOW_FROM.has(biomeId))
    return { ...GRASS_ROWS.rocky, height: MEADOW_HEIGHT };
  return GRASS_ROWS[biomeId] ?? GRASS_ROWS[FALLBACK_GRASS];
}

/** The dormant colour of a landscape's grass. */
export function dryColorOf(biomeId: string): string {
  return (GRASS_ROWS[biomeId] ?? GRASS_ROWS[FALLBACK_GRASS]).dry ?? DEFAULT_DRY_COLOR;
}

/** Tufts in the inner disc and the ring, before the cap, and the total after it. */
export function coverCounts(
  half: number,
  row: GrassRow,
  s: number,
  landCover: boolean,
  green?: number,
): { inner: number; ring: number; total: number } {
  const i = half + INNER_BEYOND_M;
  const a = half + OUTER_BEYOND_M;
  const h = landCover ? 0.25 + 2.1 * (green ?? 0.4) : 0.55 * row.density;
  const inner = Math.round(Math.PI * i * i * h * INNER_PER_M2 * s);
  const ring = Math.round(Math.PI * (a * a - i * i) * h * RING_PER_M2 * s);
  return { inner, ring, total: Math.min(MAX_TUFTS, inner + ring) };
}

/** The scatter of a landscape's cover around a lot of half side `half` at density factor `s`. */
export function scatterCover(
  biomeId: string,
  half: number,
  ctx: CoverContext,
  s: number,
): CoverScatter | null {
  if (!(s > 0)) return null;
  const landCover = ctx.density !== undefined;
  const row = grassRowFor(biomeId, landCover ? ctx.green : undefined);
  const { inner, ring, total } = coverCounts(half, row, s, landCover, ctx.green);
  const i = half + INNER_BEYOND_M;
  const a = half + OUTER_BEYOND_M;
  const pInner = inner + ring > 0 ? inner / (inner + ring) : 0;
  const rnd = coverRandom(1234567 + 97 * biomeId.length);
  const mid = new Color(row.base).lerp(new Color(row.tip), 0.5);
  const dry = new Color(row.dry ?? DEFAULT_DRY_COLOR);
  const dryTint = [dry.r / mid.r, dry.g / mid.g, dry.b / mid.b];
  const [hMin, hMax] = row.height;

  const out = new Float32Array(total * STRIDE);
  let n = 0;
  for (let t = 0; t < total; t++) {
    for (let k = 0; k < TRIES; k++) {
      let r: number;
      if (rnd() < pInner) r = i * Math.sqrt(rnd());
      else r = Math.sqrt(i * i + rnd() * (a * a - i * i));
      const th = 2 * Math.PI * rnd();
      const x = r * Math.cos(th);
      const z = r * Math.sin(th);
      const f = field(x, z);
      if (f < FIELD_GAP && rnd() < FIELD_GAP_SKIP) continue;
      if (landCover && rnd() * 1.4 > ctx.density!(x, z)) continue;
      if (ctx.blocked(x, z) || ctx.slope(x, z) > STEEP) continue;
      const y = ctx.heightAt(x, z);
      if (y < ctx.sea + SHORE_M) continue;
      const height =
        (hMin + rnd() * (hMax - hMin)) * (0.75 + 0.35 * Math.max(0, f)) * ctx.mow(x, z);
      const grey = 0.82 + 0.3 * rnd();
      const dried = rnd() < DRY_SHARE;
      const o = n * STRIDE;
      out[o] = x;
      out[o + 1] = y;
      out[o + 2] = z;
      out[o + 3] = 2 * Math.PI * rnd();
      out[o + 4] = height * (0.8 + 0.5 * rnd());
      out[o + 5] = height;
      out[o + 6] = height * (0.8 + 0.5 * rnd());
      for (let c = 0; c < 3; c++) out[o + 7 + c] = grey * (dried ? (1 + dryTint[c]) / 2 : 1);
      n++;
      break;
    }
  }

  const flowers: Float32Array[] = [];
  if (row.flowers.length > 0 && s > 0.5) {
    const per = Math.round(FLOWER_SHARE * total);
    row.flowers.forEach((_, k) => {
      const heads = new Float32Array(per * STRIDE);
      let m = 0;
      for (let q = 0; q < per; q++) {
        for (let tries = 0; tries < TRIES; tries++) {
          const r = a * Math.sqrt(rnd());
          const th = 2 * Math.PI * rnd();
          const x = r * Math.cos(th);
          const z = r * Math.sin(th);
          if (field(x + 40 * k, z - 30 * k) < FLOWER_FIELD || ctx.blocked(x, z)) continue;
          const y = ctx.heightAt(x, z);
          if (y < ctx.sea + SHORE_M || ctx.slope(x, z) > STEEP) continue;
          const h = FLOWER_HEIGHT[0] + rnd() * (FLOWER_HEIGHT[1] - FLOWER_HEIGHT[0]);
          const o = m * STRIDE;
          heads.set([x, y, z, 2 * Math.PI * rnd(), h, h, h, 1, 1, 1], o);
          m++;
          break;
        }
      }
      flowers.push(heads.slice(0, m * STRIDE));
    });
  }
  return { row, tufts: out.slice(0, n * STRIDE), flowers, count: n };
}
