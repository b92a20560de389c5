// Field and street patterns around the lot: coloured rectangles laid on the ground, and the
// street rectangles flora keeps clear of.
import { seededRandom } from '../models/palette';
import type { Biome } from '../world/biomes';
import { inViewSector } from './noise';

/** An axis rectangle on the ground with its colour. */
export interface Rect {
  x0: number;
  x1: number;
  z0: number;
  z1: number;
  color: string;
}

export interface Patches {
  rects: Rect[];
  /** Street rectangles (asphalt and kerbs) to keep clear, and the way houses line them. */
  streets: Rect[];
  houses: { every: number; reach: number; skip: number } | null;
}

const FIELD_CELLS = 32;
const CELL = 96;
const FIELD = 91;
const FIELD_REACH = 1500;
const FIELD_SKIP = 0.14;
const FIELD_COLORS = ['#D8BC6A', '#5E8E3E', '#7AA24C', '#8A6A4A', '#8EAA58', '#C8B078', '#6E9A46'];
const GRAVEL = '#A89A84';
const ASPHALT = '#4A4C4E';
const KERB = '#B8B4AA';
const STREET_W = 8;
const KERB_W = 1.6;

function fields(half: number, rng: () => number): Rect[] {
  const out: Rect[] = [];
  for (let i = 0; i < FIELD_CELLS; i++) {
    for (let j = 0; j < FIELD_CELLS; j++) {
      const cx = (i - (FIELD_CELLS - 1) / 2) * CELL;
      const cz = (j - (FIELD_CELLS - 1) / 2) * CELL;
      const skip = rng() < FIELD_SKIP;
      const split = rng() < 0.5;
      const alongX = rng() < 0.5;
      const c1 = FIELD_COLORS[Math.floor(rng() * FIELD_COLORS.length)];
      const c2 = FIELD_COLORS[Math.floor(rng() * FIELD_COLORS.length)];
      if (skip || Math.hypot(cx, cz) > FIELD_REACH || inViewSector(cx, cz, half)) continue;
      const h = FIELD / 2;
      const near = half + 60;
      if (Math.abs(cx) - h < near && Math.abs(cz) - h < near) continue;
      if (!split) {
        out.push({ x0: cx - h, x1: cx + h, z0: cz - h, z1: cz + h, color: c1 });
      } else if (alongX) {
        out.push({ x0: cx - h, x1: cx - 1, z0: cz - h, z1: cz + h, color: c1 });
        out.push({ x0: cx + 1, x1: cx + h, z0: cz - h, z1: cz + h, color: c2 });
      } else {
        out.push({ x0: cx - h, x1: cx + h, z0: cz - h, z1: cz - 1, color: c1 });
        out.push({ x0: cx - h, x1: cx + h, z0: cz + 1, z1: cz + h, color: c2 });
      }
    }
  }
  return out;
}

/** A street running along x (at z = c) or along z (at x = c) over ±len: asphalt and two kerbs. */
function street(alongX: boolean, c: number, len: number): Rect[] {
  const w = STREET_W / 2;
  const band = (a: number, b: number, color: string): Rect =>
    alongX
      ? { x0: -len, x1: len, z0: c + a, z1: c + b, color }
      : { x0: c + a, x1: c + b, z0: -len, z1: len, color };
  return [band(-w, w, ASPHALT), band(-w - KERB_W, -w, KERB), band(w, w + KERB_W, KERB)];
}

const outline = (parts: Rect[]): Rect => ({
  x0: Math.min(...parts.map((r) => r.x0)),
  x1: Math.max(...parts.map((r) => r.x1)),
  z0: Math.min(...parts.map((r) => r.z0)),
  z1: Math.max(...parts.map((r) => r.z1)),
  color: ASPHALT,
});

export function makePatches(biome: Biome, half: number, seed: number): Patches {
  const rng = seededRandom(seed + 23);
  const none: Patches = { rects: [], streets: [], houses: null };
  switch (biome.patches) {
    case 'fields': {
      const road = -(half + 12);
      return {
        rects: [
          ...fields(half, rng),
          { x0: -FIELD_REACH, x1: FIELD_REACH, z0: road - 3, z1: road + 3, color: GRAVEL },
        ],
        streets: [],
        houses: null,
      };
    }
    case 'streets': {
      const rects: Rect[] = [];
      const streets: Rect[] = [];
      for (let k = 0; k <= 9; k++) {
        const off = half + 9 + k * (2 * half + 28);
        for (const c of [off, -off])
          for (const alongX of [true, false]) {
            const parts = street(alongX, c, 900);
            rects.push(...parts);
            streets.push(outline(parts));
          }
      }
      return { rects, streets, houses: { every: 20, reach: 420, skip: 0.08 } };
    }
    case 'mainstreet': {
      const c = -(half + 12);
      const a = street(true, c, 1500);
      const b = street(false, c, 1500);
      return {
        rects: [...a, ...b],
        streets: [outline(a), outline(b)],
        houses: { every: 26, reach: 340, skip: 0.35 },
      };
    }
    default:
      return none;
  }
}

/** Whether (x, z) lies within `gap` metres of any street rectangle. */
export function nearStreet(streets: readonly Rect[], x: number, z: number, gap: number): boolean {
  return streets.some((r) => x > r.x0 - gap && x < r.x1 + gap && z > r.z0 - gap && z < r.z1 + gap);
}
