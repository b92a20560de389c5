// Shapes several builders share: the builder of a drawing, gabled buildings, doors and windows,
// wheels, crop beds, trees, animals and panels on legs. All sizes in metres.
import { WARM_LAMP, type Vec3 } from '../palette';
import { partKit, type ColorLike, type PartKit } from '../kit';
import { placeParts, scaleParts } from '../transform';
import type { ModelBuilder, Part } from '../types';

/** A builder labelled `label` whose parts `draw` adds to a fresh kit, scaled by `size`. */
export const model = (label: string, draw: (k: PartKit) => void, size = 1): ModelBuilder => ({
  label,
  build: (rng): Part[] => {
    const k = partKit(rng);
    draw(k);
    return size === 1 ? k.parts : scaleParts(k.parts, size);
  },
});

/** Headlight colour and strength of vehicles. */
export const HEADLIGHT: Vec3 = [1, 0.96, 0.86];
export const HEADLIGHT_INTENSITY = 1.6;
/** The glow of fires. */
export const FIRE: Vec3 = [1, 0.55, 0.2];
/** Glow of lit windows. */
export const WINDOW_GLOW = 0.55;

export interface GableOptions {
  /** Length along x (ridge direction), width along z. */
  len: number;
  width: number;
  /** Eave and ridge heights. */
  wall: number;
  ridge: number;
  overhang?: number;
  thick?: number;
  wallColor?: ColorLike;
  roofColor?: ColorLike;
  /** Height the floor stands at. */
  base?: number;
}

/** Walls with gable ends and a two-slab roof along x. */
export function gable(k: PartKit, o: GableOptions): void {
  const base = o.base ?? 0;
  const hw = o.width / 2;
  const oh = o.overhang ?? 0.3;
  const t = o.thick ?? 0.16;
  const slope = (o.ridge - o.wall) / hw;
  k.prism('wall', o.wallColor ?? 'wall', [[-hw, base], [hw, base], [hw, base + o.wall], [0, base + o.ridge], [-hw, base + o.wall]], -o.len / 2, o.len / 2);
  const ze = hw + oh;
  const ye = base + o.wall - oh * slope;
  const top = base + o.ridge + t * 0.5;
  for (const side of [1, -1]) {
    k.prism('roof', o.roofColor ?? 'roof', [[side * ze, ye + t], [0, top + t], [0, top], [side * ze, ye]], -o.len / 2 - oh, o.len / 2 + oh);
  }
}

/** A door on the face z = zFace (or x = xFace when `alongX` is false), with a lamp above it. */
export function door(k: PartKit, x: number, z: number, w: number, h: number, facingZ: boolean, base = 0, lamp = 0): void {
  if (facingZ) k.solidBox('door', 'door', x, base + h / 2, z, w, h, 0.08);
  else k.solidBox('door', 'door', x, base + h / 2, z, 0.08, h, w);
  if (lamp > 0) {
    const lx = facingZ ? x + w / 2 + 0.25 : x;
    const lz = facingZ ? z : z + w / 2 + 0.25;
    k.solidBox('lamp', 'lamp', lx, base + h + 0.1, lz, 0.14, 0.16, 0.14, 1);
    k.light([lx, base + h, lz], WARM_LAMP, lamp);
  }
}

/** Width of the trim around windows and the sill's depth (m). */
const WINDOW_TRIM = 0.07;
const SILL = 0.06;

/** A glowing window on a z face or an x face, framed in trim with a sill. */
export function windowPane(k: PartKit, x: number, y: number, z: number, w: number, h: number, facingZ: boolean): void {
  const t = WINDOW_TRIM * 2;
  if (facingZ) {
    k.solidBox('trim', 'trim', x, y, z, w + t, h + t, 0.06);
    k.solidBox('glass', 'glass', x, y, z, w, h, 0.08, WINDOW_GLOW);
    k.solidBox('trim', 'trim', x, y - h / 2 - WINDOW_TRIM, z + Math.sign(z || 1) * SILL / 2, w + t + 0.06, 0.04, SILL + 0.06);
  } else {
    k.solidBox('trim', 'trim', x, y, z, 0.06, h + t, w + t);
    k.solidBox('glass', 'glass', x, y, z, 0.08, h, w, WINDOW_GLOW);
    k.solidBox('trim', 'trim', x + Math.sign(x || 1) * SILL / 2, y - h / 2 - WINDOW_TRIM, z, SILL + 0.06, 0.04, w + t + 0.06);
  }
}

/** Corner boards of a rectangular body standing from `base` to `top`. */
export function cornerBoards(k: PartKit, len: number, width: number, base: number, top: number): void {
  for (const sx of [-1, 1]) {
    for (const sz of [-1, 1]) k.solidBox('trim', 'trim', (sx * len) / 2, (base + top) / 2, (sz * width) / 2, 0.12, top - base, 0.12);
  }
}

/** A wheel with its axle along z, centred at (x, r, z). */
export function wheel(k: PartKit, x: number, z: number, r: number, width: number): void {
  k.segment('tire', 'tire', [x, r, z - width / 2], [x, r, z + width / 2], r, 10);
  const s = Math.sign(z) || 1;
  k.segment('hub', 'hub', [x, r, z + s * width * 0.3], [x, r, z + s * (width / 2 + 0.01)], r * 0.5, 8);
}

/** A soil bed with rows of plants made by `plant(x, z)`. */
export function cropBed(
  k: PartKit,
  len: number,
  width: number,
  rows: number,
  perRow: number,
  plant: (x: number, z: number) => void,
  soilHeight = 0.2,
): void {
  k.solidBox('soil', 'soil', 0, soilHeight / 2, 0, len, soilHeight, width);
  for (let r = 0; r < rows; r++) {
    const z = -width / 2 + (width / rows) * (r + 0.5);
    for (let i = 0; i < perRow; i++) plant(-len / 2 + (len / perRow) * (i + 0.5), z);
  }
}

/** A round-crowned tree: trunk to `clear`, crown of radius r centred at height `cy`. */
export function roundTree(k: PartKit, x: number, z: number, clear: number, r: number, top: number, crown: ColorLike, trunkR = 0.1): void {
  k.segment('trunk', 'trunk', [x, 0, z], [x, clear + r * 0.3, z], trunkR, 6);
  const cy = top - r;
  const pts: Vec3[] = [];
  for (let i = 0; i < 26; i++) {
    const a = k.rng() * Math.PI * 2;
    const y = k.rng() * 2 - 1;
    const s = Math.sqrt(1 - y * y) * (0.85 + k.rng() * 0.15);
    pts.push([x + Math.cos(a) * s * r, cy + y * r * 0.95, z + Math.sin(a) * s * r]);
  }
  pts.push([x, top, z], [x, cy - r, z]);
  k.solidFromPoints('foliage', crown, pts);
}

/** A conifer: trunk and stacked cones to `height`. */
export function conifer(k: PartKit, x: number, z: number, height: number, radius: number, tiers: number): void {
  k.segment('trunk', 'trunk', [x, 0, z], [x, height * 0.35, z], radius * 0.1, 6);
  const base = height * 0.18;
  const span = height - base;
  for (let i = 0; i < tiers; i++) {
    const y0 = base + (span * i * 0.8) / tiers;
    const r = radius * (1 - i / (tiers + 0.6));
    const h = i === tiers - 1 ? height - y0 : span / tiers + span * 0.25;
    k.cylY(i % 2 ? 'foliage' : 'foliage2', i % 2 ? 'foliage' : 'foliage2', x, y0, z, r, 0.02, h, 8);
  }
}

export interface AnimalShape {
  len: number;
  height: number;
  body: ColorLike;
  head?: ColorLike;
  legs?: ColorLike;
  /** Body depth as a share of the height. */
  girth?: number;
}

/** A four-legged animal facing +x, placed at (x, z) turned by yaw degrees. */
export function animal(k: PartKit, x: number, z: number, yaw: number, a: AnimalShape): void {
  const s = partKit(k.rng);
  const legH = a.height * 0.45;
  const bodyH = a.height * (a.girth ?? 0.42);
  const bodyW = bodyH * 0.85;
  const bl = a.len * 0.72;
  s.ball('body', a.body, [0, legH + bodyH / 2, 0], [bl / 2, bodyH / 2, bodyW / 2]);
  const hx = bl / 2 + a.len * 0.1;
  const hr = a.height * 0.14;
  s.ball('head', a.head ?? a.body, [hx, a.height - hr, 0], [hr * 1.3, hr, hr * 0.8]);
  s.segment('neck', a.body, [bl * 0.35, legH + bodyH * 0.6, 0], [hx - hr * 0.6, a.height - hr, 0], hr * 0.55, 6);
  for (const [lx, lz] of [[bl * 0.33, bodyW * 0.3], [bl * 0.33, -bodyW * 0.3], [-bl * 0.33, bodyW * 0.3], [-bl * 0.33, -bodyW * 0.3]]) {
    s.segment('leg', a.legs ?? a.head ?? a.body, [lx, 0, lz], [lx, legH + bodyH * 0.3, lz], a.height * 0.05, 5);
  }
  k.add(placeParts(s.parts, x, z, yaw));
}

/** A bird (hen or duck) standing at (x, z), turned by yaw. */
export function bird(k: PartKit, x: number, z: number, yaw: number, body: ColorLike, size: number, duck: boolean): void {
  const s = partKit(k.rng);
  s.ball('body', body, [0, size * 0.5, 0], [size * 0.45, size * 0.3, size * 0.28]);
  s.ball('head', body, [size * 0.35, size * (duck ? 0.85 : 0.95), 0], size * 0.16);
  s.turnedBox('beak', duck ? 'orange' : 'sun', [size * (duck ? 0.55 : 0.52), size * (duck ? 0.82 : 0.93), 0], [size * (duck ? 0.18 : 0.1), size * 0.05, size * (duck ? 0.1 : 0.06)], [0, 0, 0]);
  if (!duck) s.solidBox('comb', 'comb', size * 0.35, size * 1.12, 0, size * 0.14, size * 0.1, size * 0.04);
  s.segment('leg', 'orange', [0, 0, size * 0.08], [0, size * 0.3, size * 0.08], size * 0.03, 4);
  s.segment('leg', 'orange', [0, 0, -size * 0.08], [0, size * 0.3, -size * 0.08], size * 0.03, 4);
  k.add(placeParts(s.parts, x, z, yaw));
}

/** A solar module tilted toward +z by `tilt` degrees, its low edge at height y0, on two legs. */
export function tiltedPanel(k: PartKit, x: number, z: number, w: number, d: number, tilt: number, y0: number, legs = true): void {
  const c = Math.cos((tilt * Math.PI) / 180);
  const sn = Math.sin((tilt * Math.PI) / 180);
  const cy = y0 + (d / 2) * sn;
  k.turnedBox('panel', 'cell', [x, cy, z], [w, 0.04, d], [tilt, 0, 0]);
  k.turnedBox('frame', 'frame', [x, cy - 0.03 * c, z - 0.03 * sn], [w, 0.02, d * 0.98], [tilt, 0, 0]);
  if (!legs) return;
  const zHigh = z - (d / 2) * c;
  const yHigh = y0 + d * sn;
  for (const lx of [x - w * 0.4, x + w * 0.4]) {
    k.segment('leg', 'galv', [lx, 0, zHigh + 0.05], [lx, yHigh - 0.02, zHigh + 0.05], 0.025, 4);
    if (y0 > 0.06) k.segment('leg', 'galv', [lx, 0, z + (d / 2) * c - 0.05], [lx, y0, z + (d / 2) * c - 0.05], 0.025, 4);
  }
}

/** A vertical drum or tank standing at (x, z). */
export function drum(k: PartKit, x: number, z: number, r: number, h: number, color: ColorLike, lid: ColorLike = 'lid', y = 0): void {
  k.cylY('tank', color, x, y, z, r, r, h, 12);
  k.cylY('lid', lid, x, y + h, z, r * 0.96, r * 0.9, 0.03, 12);
}
