// The land around the lot without a terrain: water (an ocean shore, lakes or marsh pools), the
// relief, and the ring ground out to the horizon with its colours. Plain numbers only; the
// meshes are made elsewhere.
import { Color } from 'three';
import type { Biome } from '../world/biomes';
import { seededRandom } from '../models/palette';
import { BACKDROP_BEARING, between, lerp, noise, smoothstep, squareDistance } from './noise';

export const WATER_LEVEL = -0.35;
const LAKE_COUNT = { lakes: 5, marsh: 16 } as const;
const LAKE_TRIES = 400;
const WOBBLES = 9;
/** How far from the centre the ocean's shore runs beyond the lot, and its turn from the backdrop. */
const SHORE_OUT = 70;
const SHORE_TURN = 0.55;
const GROUND_END = 4300;
const RING_POINTS = 160;
const SAND = { ocean: '#D8C8A0', hawaii: '#4A4440', lakes: '#7A7058' } as const;
const SNOW = '#E8ECEF';

export interface Lake {
  x: number;
  z: number;
  rx: number;
  rz: number;
  rot: number;
  wobble: number[];
}

/** The water around the lot: a straight ocean shore (unit normal toward the sea, offset) or lakes. */
export interface Water {
  kind: 'ocean' | 'lakes' | 'marsh';
  shore: { nx: number; nz: number; d: number } | null;
  lakes: Lake[];
}

export function makeWater(biome: Biome, half: number, seed: number): Water | null {
  const w = biome.water;
  if (!w) return null;
  if (w.kind === 'ocean') {
    const a = BACKDROP_BEARING - SHORE_TURN;
    return {
      kind: 'ocean',
      shore: { nx: Math.cos(a), nz: Math.sin(a), d: half + SHORE_OUT },
      lakes: [],
    };
  }
  const marsh = w.kind === 'marsh';
  const rng = seededRandom(seed);
  const lakes: Lake[] = [];
  for (let t = 0; t < LAKE_TRIES && lakes.length < LAKE_COUNT[w.kind]; t++) {
    const bearing =
      lakes.length < 2 ? BACKDROP_BEARING + between(rng, -0.6, 0.6) : rng() * 2 * Math.PI;
    const rx = marsh ? 12 + 40 * rng() : 40 + 120 * rng();
    const rz = rx * (marsh ? 0.35 + 0.5 * rng() : 0.5 + 0.4 * rng());
    const dist = 1.5 * half + rx + 15 + (marsh ? rng() ** 1.6 * 260 : rng() ** 1.1 * 600);
    const rot = rng() * 2 * Math.PI;
    const wobble = Array.from({ length: WOBBLES }, () => between(rng, 0.8, 1.15));
    const x = Math.cos(bearing) * dist;
    const z = Math.sin(bearing) * dist;
    const reach = Math.max(rx, rz) * 1.15;
    if (squareDistance(x, z, half) - reach < 10) continue;
    if (lakes.some((o) => Math.hypot(o.x - x, o.z - z) < Math.max(rx, o.rx) + 10)) continue;
    lakes.push({ x, z, rx, rz, rot, wobble });
  }
  return { kind: w.kind, shore: null, lakes };
}

/** A lake's outline factor at angle a (linear between its wobble factors). */
function wobbleAt(lake: Lake, a: number): number {
  const t = (((a / (2 * Math.PI)) % 1) + 1) % 1;
  const f = t * WOBBLES;
  const i = Math.floor(f) % WOBBLES;
  return lerp(lake.wobble[i], lake.wobble[(i + 1) % WOBBLES], f - Math.floor(f));
}

/** Normalised elliptic distance from a lake's centre (1 on its shore). */
export function lakeReach(lake: Lake, x: number, z: number): number {
  const dx = x - lake.x;
  const dz = z - lake.z;
  const c = Math.cos(-lake.rot);
  const s = Math.sin(-lake.rot);
  const u = (dx * c - dz * s) / lake.rx;
  const v = (dx * s + dz * c) / lake.rz;
  return Math.hypot(u, v) / wobbleAt(lake, Math.atan2(v, u));
}

/** A lake's shore point at angle a of its own frame. */
export function lakeShore(lake: Lake, a: number): [number, number] {
  const k = wobbleAt(lake, a);
  const u = Math.cos(a) * lake.rx * k;
  const v = Math.sin(a) * lake.rz * k;
  const c = Math.cos(lake.rot);
  const s = Math.sin(lake.rot);
  return [lake.x + u * c - v * s, lake.z + u * s + v * c];
}

/** Signed distance inland from the ocean shore (negative out at sea). */
export const shoreInland = (sh: NonNullable<Water['shore']>, x: number, z: number): number =>
  sh.d - (x * sh.nx + z * sh.nz);

/** Metres to the nearest water, positive on land; Infinity without water. */
export function waterDistance(w: Water | null, x: number, z: number): number {
  if (!w) return Infinity;
  let best = w.shore ? shoreInland(w.shore, x, z) : Infinity;
  for (const l of w.lakes) best = Math.min(best, (lakeReach(l, x, z) - 1) * Math.min(l.rx, l.rz));
  return best;
}

/** The ground height around the lot without a terrain: 0 on and next to the lot, relief beyond. */
export function reliefHeight(
  biome: Biome,
  half: number,
  seed: number,
  water: Water | null,
): (x: number, z: number) => number {
  const k = seed % 97;
  const rs = biome.reliefScale;
  return (x, z) => {
    const d = squareDistance(x, z, half);
    const dist = Math.hypot(x, z);
    let h =
      biome.relief *
      smoothstep(4, 70, d) *
      (1 + Math.min(2.6, dist / 450)) *
      (noise(x / rs, z / rs, k) - 0.35) *
      2;
    if (water?.shore) {
      const inland = shoreInland(water.shore, x, z);
      if (inland < 45) h = lerp(h, Math.max(-8, 0.5 + 0.06 * inland), smoothstep(45, 0, inland));
    }
    for (const l of water?.lakes ?? []) {
      const e = lakeReach(l, x, z);
      if (e < 1.35) h = lerp(h, Math.min(h, -1.4), smoothstep(1.35, 1, e));
    }
    return h;
  };
}

/** Radii of the ground rings: 0, 0.6, 1 and 1.45 × half, then steps of max(7, 8.5 %) to 4,300 m. */
export function ringRadii(half: number): number[] {
  const out = [0, 0.6 * half, half, 1.45 * half];
  let r = out[3];
  while (r < GROUND_END) {
    r = Math.min(GROUND_END, r + Math.max(7, 0.085 * r));
    out.push(r);
  }
  return out;
}

/** Plain ground arrays: three vertices per triangle, flat colours. */
export interface GroundArrays {
  position: Float32Array;
  color: Float32Array;
}

/**
 * The ring ground. The rings up to the lot's edge are squares (the third is the lot's outline,
 * so the ground meets the lawn with no gap), the others circles; beyond the fourth ring and
 * 1.6 × half their points are jittered.
 */
export function groundArrays(
  biome: Biome,
  half: number,
  seed: number,
  heightAt: (x: number, z: number) => number,
  water: Water | null,
): GroundArrays {
  const rng = seededRandom(seed + 3);
  const radii = ringRadii(half);
  const rings: Float64Array[] = radii.map((r, j) => {
    const pts = new Float64Array(RING_POINTS * 3);
    const step = (2 * Math.PI) / RING_POINTS;
    for (let i = 0; i < RING_POINTS; i++) {
      let a = (i + (j % 2 === 1 ? 0.5 : 0)) * step;
      let rr = r;
      if (j > 3 && r > 1.6 * half) {
        a += between(rng, -0.25, 0.25) * step;
        rr *= 1 + between(rng, -0.03, 0.03);
      }
      const ca = Math.cos(a);
      const sa = Math.sin(a);
      const k = r <= half ? 1 / Math.max(Math.abs(ca), Math.abs(sa)) : 1;
      const x = rr * k * ca;
      const z = rr * k * sa;
      pts[i * 3] = x;
      pts[i * 3 + 1] = r <= half ? 0 : heightAt(x, z);
      pts[i * 3 + 2] = z;
    }
    return pts;
  });
  const tris = (radii.length - 1) * RING_POINTS * 2;
  const position = new Float32Array(tris * 9);
  const color = new Float32Array(tris * 9);
  const paint = groundPainter(biome, half, seed, water);
  let t = 0;
  const put = (
    a: Float64Array,
    i: number,
    b: Float64Array,
    j: number,
    c: Float64Array,
    l: number,
  ) => {
    const o = t * 9;
    for (let k = 0; k < 3; k++) {
      position[o + k] = a[i * 3 + k];
      position[o + 3 + k] = b[j * 3 + k];
      position[o + 6 + k] = c[l * 3 + k];
    }
    const col = paint(position, o);
    for (let v = 0; v < 3; v++) color.set(col, o + v * 3);
    t++;
  };
  for (let j = 0; j + 1 < rings.length; j++) {
    const inner = rings[j];
    const outer = rings[j + 1];
    for (let i = 0; i < RING_POINTS; i++) {
      const n = (i + 1) % RING_POINTS;
      // Facing up: inner i, inner n, outer i / inner n, outer n, outer i.
      put(inner, i, inner, n, outer, i);
      put(inner, n, outer, n, outer, i);
    }
  }
  return { position, color };
}

function linear(hex: string): [number, number, number] {
  const c = new Color(hex);
  return [c.r, c.g, c.b];
}

const mix = (a: number[], b: number[], t: number): [number, number, number] => [
  lerp(a[0], b[0], t),
  lerp(a[1], b[1], t),
  lerp(a[2], b[2], t),
];

/** The colour of one ground triangle, from its centre, steepness and the biome's patches. */
function groundPainter(
  biome: Biome,
  half: number,
  seed: number,
  water: Water | null,
): (pos: Float32Array, o: number) => [number, number, number] {
  const rng = seededRandom(seed + 9);
  const k = seed % 97;
  const ground = linear(biome.ground);
  const far = linear(biome.far);
  const rock = linear(biome.rock);
  const snow = linear(SNOW);
  const bare = biome.bare ? linear(biome.bare.color) : null;
  const sandKind = biome.id === 'hawaii' ? 'hawaii' : water?.kind === 'ocean' ? 'ocean' : 'lakes';
  const sand = linear(SAND[sandKind]);
  const sandReach = water?.kind === 'ocean' && biome.id !== 'hawaii' ? 34 : 14;
  return (p, o) => {
    const cx = (p[o] + p[o + 3] + p[o + 6]) / 3;
    const cy = (p[o + 1] + p[o + 4] + p[o + 7]) / 3;
    const cz = (p[o + 2] + p[o + 5] + p[o + 8]) / 3;
    const ux = p[o + 3] - p[o];
    const uy = p[o + 4] - p[o + 1];
    const uz = p[o + 5] - p[o + 2];
    const vx = p[o + 6] - p[o];
    const vy = p[o + 7] - p[o + 1];
    const vz = p[o + 8] - p[o + 2];
    const nx = uy * vz - uz * vy;
    const ny = uz * vx - ux * vz;
    const nz = ux * vy - uy * vx;
    const nl = Math.hypot(nx, ny, nz) || 1;
    const steep = 1 - Math.abs(ny) / nl;
    const dist = Math.hypot(cx, cz);
    let c = mix(ground, far, smoothstep(60, 900, dist));
    c = mix(c, rock, smoothstep(0.12, 0.35, steep));
    if (water) c = mix(c, sand, 1 - smoothstep(0, sandReach, waterDistance(water, cx, cz)));
    const nearBias = 0.35 * (1 - smoothstep(1.2 * half, 2.8 * half + 20, dist));
    if (bare && biome.bare) {
      const n = noise(cx / 38, cz / 38, k + 5) + nearBias;
      if (n > 0.5 + 0.4 * (0.5 - biome.bare.share)) c = mix(c, bare, 0.8);
    }
    const jitter = between(rng, -0.02, 0.02);
    if (biome.groundSnow !== undefined) {
      const n = noise(cx / 45 + 3, cz / 45, k + 7) + jitter + nearBias;
      if (n > 0.5 + 0.4 * (0.5 - biome.groundSnow)) c = mix(c, snow, 0.88);
    }
    if (biome.snow !== undefined && biome.relief > 8 && cy > 2.2 * biome.relief)
      c = mix(c, snow, 0.7);
    const b = 1 + between(rng, -0.045, 0.045);
    return [c[0] * b, c[1] * b, c[2] * b];
  };
}
