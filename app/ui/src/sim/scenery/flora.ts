// Where the flora stands around the lot: near-band plants that become real plant instances, and
// instanced shapes per kind and band, with every rule that refuses a spot.
import { Color } from 'three';
import { seededRandom } from '../models/palette';
import type { Biome } from '../world/biomes';
import type { FloraEntry } from '../world/flora-table';
import { between, inViewSector, squareDistance } from './noise';
import { nearStreet, type Patches, type Rect } from './patches';
import { BUILT_KINDS, DEFAULT_TINTS, FIXED_HEIGHT, KIND_PLANTS, WHITE } from './flora-kinds';

export const NEAR_BAND = 180;
const FAR_END = 1150;
const TRIES = 25;
const SINK = 0.08;
const FENCE_OUT = 1.2;
const FENCE_STEP = 4;
const HOUSE_SET_BACK = 13;

/** A plant drawn with its real model. */
export interface PlantInstance {
  id: string;
  x: number;
  y: number;
  z: number;
  yaw: number;
  s: number;
  sy?: number;
  tint?: string | number;
}

/** One instance of a flora shape. */
export interface FloraInstance {
  x: number;
  y: number;
  z: number;
  yaw: number;
  s: number;
  sy: number;
  color: [number, number, number];
}

export interface FloraBand {
  kind: string;
  band: 0 | 1;
  items: FloraInstance[];
}

export interface FloraInput {
  biome: Biome;
  half: number;
  seed: number;
  quality: { near: number; far: number };
  heightAt: (x: number, z: number) => number;
  /** Metres to water, positive on land; null without water. */
  waterAt: ((x: number, z: number) => number) | null;
  terrain: { sea: number } | null;
  context: { r: number; blocked: (x: number, z: number) => boolean } | null;
  patches: Patches;
}

export interface FloraOutput {
  veg: PlantInstance[];
  bands: FloraBand[];
}

const SLOPE_MAX = 0.75;

function slope(h: (x: number, z: number) => number, x: number, z: number): number {
  const dx = (h(x + 1, z) - h(x - 1, z)) / 2;
  const dz = (h(x, z + 1) - h(x, z - 1)) / 2;
  return Math.hypot(dx, dz);
}

/** Whether a spot is refused for an entry. */
function refused(f: FloraInput, e: FloraEntry, x: number, z: number, rng: () => number): boolean {
  const { half } = f;
  if (squareDistance(x, z, half) < (e.minGap ?? 3)) return true;
  if (inViewSector(x, z, half)) return true;
  if (f.context) {
    if (BUILT_KINDS.has(e.kind) && Math.hypot(x, z) < f.context.r + 250) return true;
    if (f.context.blocked(x, z)) return true;
  }
  if (nearStreet(f.patches.streets, x, z, e.kind === 'house' ? 6 : 1)) return true;
  if (f.terrain) {
    if (f.heightAt(x, z) < f.terrain.sea + 1) return true;
    if (slope(f.heightAt, x, z) > SLOPE_MAX) return true;
  }
  if (f.waterAt) {
    const w = f.waterAt(x, z);
    const zone = e.zone ?? 'land';
    if (zone === 'land' && w < 3) return true;
    if (zone === 'shore' && (w < -4 || w > 10)) return true;
    if (zone === 'water' && w > 6 && rng() < 0.6) return true;
  }
  return false;
}

function colorTriple(hex: string, k: number): [number, number, number] {
  const c = new Color(hex);
  return [c.r * k, c.g * k, c.b * k];
}

class Placer {
  readonly veg: PlantInstance[] = [];
  private readonly bands = new Map<string, FloraBand>();
  constructor(readonly f: FloraInput) {}

  band(kind: string, band: 0 | 1): FloraBand {
    const key = `${kind}|${band}`;
    let b = this.bands.get(key);
    if (!b) {
      b = { kind, band, items: [] };
      this.bands.set(key, b);
    }
    return b;
  }

  /** Places one accepted spot: a real plant near the lot when the kind maps to one, else a shape. */
  put(e: FloraEntry, band: 0 | 1, x: number, z: number, rng: () => number, yaw?: number): void {
    const y = this.f.heightAt(x, z);
    const plant = KIND_PLANTS[e.kind];
    if (band === 0 && plant) {
      const id = plant.ids[Math.floor(rng() * plant.ids.length)];
      const inst: PlantInstance = {
        id,
        x,
        y,
        z,
        yaw: rng() * 2 * Math.PI,
        s: plant.s * (0.78 + 0.45 * rng()),
        sy: plant.sy * (0.9 + 0.2 * rng()),
        tint: between(rng, 0.88, 1.1),
      };
      this.veg.push(inst);
      return;
    }
    const [lo, hi] = e.scale ?? [0.8, 1.2];
    const s = between(rng, lo, hi);
    const sy = FIXED_HEIGHT.has(e.kind) ? 1 : between(rng, 0.88, 1.13);
    const tints = e.tints ?? DEFAULT_TINTS[e.kind] ?? [WHITE];
    const tint = tints[Math.floor(rng() * tints.length)];
    const spin = rng() * 2 * Math.PI;
    this.band(e.kind, band).items.push({
      x,
      y: y - SINK,
      z,
      yaw: yaw ?? spin,
      s,
      sy: s * sy,
      color: colorTriple(tint, between(rng, 0.93, 1.07)),
    });
  }

  all(): FloraBand[] {
    return [...this.bands.values()];
  }
}

/** Random spots in the near and far bands, up to 25 tries per wanted plant. */
function scatter(p: Placer, e: FloraEntry, rng: () => number): void {
  const { f } = p;
  const near = Math.round(e.near * f.quality.near);
  const far = Math.round((e.far ?? 0) * f.quality.far);
  const bands: [0 | 1, number, number, number, number][] = [
    [0, near, 1.1 * f.half + (e.minGap ?? 6), f.half + NEAR_BAND, 1.25],
    [1, far, f.half + NEAR_BAND, FAR_END, 1.1],
  ];
  for (const [band, count, r0, r1, skew] of bands) {
    for (let i = 0; i < count; i++) {
      for (let t = 0; t < TRIES; t++) {
        const a = rng() * 2 * Math.PI;
        const r = r0 + (r1 - r0) * rng() ** skew;
        const x = Math.cos(a) * r;
        const z = Math.sin(a) * r;
        if (refused(f, e, x, z, rng)) continue;
        p.put(e, band, x, z, rng);
        break;
      }
    }
  }
}

/** Houses on both sides of every street, facing it. */
function streetHouses(p: Placer, e: FloraEntry, rng: () => number): void {
  const { f } = p;
  const h = f.patches.houses;
  if (!h) return;
  for (const st of f.patches.streets) {
    const alongX = st.x1 - st.x0 > st.z1 - st.z0;
    const mid = alongX ? (st.z0 + st.z1) / 2 : (st.x0 + st.x1) / 2;
    const [from, to] = alongX ? [st.x0, st.x1] : [st.z0, st.z1];
    for (const side of [-1, 1]) {
      for (let t = Math.ceil(from / h.every) * h.every; t <= to; t += h.every) {
        const x = alongX ? t : mid + side * HOUSE_SET_BACK;
        const z = alongX ? mid + side * HOUSE_SET_BACK : t;
        if (Math.hypot(x, z) > h.reach) continue;
        if (rng() < h.skip) continue;
        const band: 0 | 1 = squareDistance(x, z, f.half) < NEAR_BAND ? 0 : 1;
        if (band === 1 && f.quality.far <= 0) continue;
        if (band === 0 && f.quality.near <= 0) continue;
        if (refused(f, e, x, z, rng)) continue;
        // The door (+z of the shape) faces the street.
        const yaw = alongX ? (side > 0 ? Math.PI : 0) : side > 0 ? Math.PI / 2 : -Math.PI / 2;
        p.put(e, band, x, z, rng, yaw);
      }
    }
  }
}

/** A fence line around the lot, a fence every 4 m, kept out of the view sector. */
function fenceLine(p: Placer, e: FloraEntry, rng: () => number): void {
  const { f } = p;
  if (f.quality.near <= 0) return;
  const r = f.half + FENCE_OUT;
  const n = Math.max(1, Math.round((2 * r) / FENCE_STEP));
  const step = (2 * r) / n;
  for (let side = 0; side < 4; side++) {
    for (let i = 0; i < n; i++) {
      const t = -r + (i + 0.5) * step;
      const [x, z, yaw] =
        side === 0
          ? [t, -r, 0]
          : side === 1
            ? [t, r, 0]
            : side === 2
              ? [-r, t, Math.PI / 2]
              : [r, t, Math.PI / 2];
      if (inViewSector(x, z, f.half)) continue;
      if (f.context?.blocked(x, z)) continue;
      p.put(e, 0, x, z, rng, yaw);
    }
  }
}

/** Every flora placement of a biome around the lot. */
export function placeFlora(f: FloraInput): FloraOutput {
  const p = new Placer(f);
  for (const e of f.biome.flora) {
    const rng = seededRandom(f.seed * 7 + e.kind.length * 131 + e.near);
    if (e.kind === 'house' && f.patches.houses) streetHouses(p, e, rng);
    else scatter(p, e, rng);
    if (e.kind === 'fence' && f.biome.patches === 'streets') fenceLine(p, e, rng);
  }
  return { veg: p.veg, bands: p.all() };
}

export type { Rect };
