// The low-polygon shapes of the flora kinds, one part list per kind and band (0 near, 1 far).
// Kinds drawn near the lot with real plant models only have far shapes.
import type { Vec3 } from '../models/palette';
import { seededRandom } from '../models/palette';
import type { SolidPart } from '../models/types';
import { kindSeed, between } from './noise';
import { boxPoints, Solids } from './parts';

type Shape = (s: Solids, far: boolean) => void;

const n18 = (far: boolean) => (far ? 9 : 18);

/** A flat blade from a base (width w, depth dd) at b to a tip at t: a four-point solid. */
function blade(s: Solids, color: string, b: Vec3, t: Vec3, w: number, dd = 0.06): void {
  s.add(color, [
    [b[0] - w / 2, b[1], b[2] - dd / 2],
    [b[0] + w / 2, b[1], b[2] - dd / 2],
    [b[0], b[1], b[2] + dd / 2],
    t,
  ]);
}

/** A frond or leaf: a flat blade from the root r out to a tip, `w` wide at the tip. */
function frond(s: Solids, color: string, r: Vec3, tip: Vec3, bearing: number, w: number): void {
  const px = -Math.sin(bearing) * (w / 2);
  const pz = Math.cos(bearing) * (w / 2);
  s.add(color, [
    r,
    [tip[0] + px, tip[1], tip[2] + pz],
    [tip[0] - px, tip[1], tip[2] - pz],
    [r[0], r[1] + 0.05, r[2]],
  ]);
}

const PLANT_SHAPES: Record<string, Shape> = {
  fir: (s, far) => {
    s.frustum('trunk', 0.3, 0.18, 2.6, 6);
    s.cone('#2F5E3E', 0, 1.4, 0, 2.3, 7.8, far);
  },
  spruce: (s, far) => {
    s.frustum('trunk', 0.24, 0.14, 1.6, 6);
    s.cone('#264A3C', 0, 0.8, 0, 1.6, 9.2, far);
  },
  redwood: (s, far) => {
    s.frustum('#7A3E28', 1, 0.55, 14, 6);
    s.cone('#2C5636', 0, 9, 0, 3, 21, far);
  },
  loblolly: (s, far) => {
    s.frustum('bark', 0.28, 0.18, 11, 6);
    s.blob('#4E7A3E', [0, 11.5, 0], [2.6, 1.7, 2.6], n18(far));
  },
  hardwood: (s, far) => {
    s.frustum('trunk', 0.36, 0.24, 4.2, 6);
    s.blob('#4E8A44', [0, 6.2, 0], [3, 2.6, 3], n18(far));
  },
  maple: (s, far) => {
    s.frustum('trunk', 0.34, 0.22, 4, 6);
    s.blob('#F2F0EA', [0, 6, 0], [2.9, 2.8, 2.9], n18(far));
  },
  birch: (s, far) => {
    const l = between(s.rng, -0.3, 0.3);
    s.tube('#E6E4DA', [0, 0, 0], [l, 6.5, 0], 0.17, 0.1, 5);
    s.blob('#7EAE58', [l, 6.4, 0], [1.6, 2.2, 1.6], n18(far));
  },
  aspen: (s, far) => {
    s.frustum('#E6E4DA', 0.16, 0.1, 5.5, 5);
    s.blob('#A2C462', [0, 6.4, 0], [1.5, 2.4, 1.5], n18(far), 0.2);
  },
  oak: (s, far) => {
    s.frustum('trunk', 0.55, 0.38, 3.2, 7);
    s.blob('#4E6E3A', [0, 4.9, 0], [4.8, 2.4, 4.8], n18(far));
  },
  liveoak: (s, far) => {
    s.frustum('bark', 0.7, 0.5, 2.6, 7);
    s.blob('#3E5E34', [0, 4.8, 0], [6, 2.2, 6], n18(far));
  },
  cypress: (s, far) => {
    s.frustum('bark', 1, 0.32, 2.4, 7, [0, -0.6, 0]);
    s.frustum('bark', 0.32, 0.16, 9, 6, [0, 1.6, 0]);
    const x = between(s.rng, -0.3, 0.3);
    const z = between(s.rng, -0.3, 0.3);
    s.blob('#6E8A4A', [x, 8.5, z], [2.2, 4.5, 2.2], n18(far));
  },
  palm: (s) => {
    const a = between(s.rng, 0.6, 1.4);
    const at = (c: number): Vec3 => [2 * a * c * c, 9 * c, 0];
    for (const [c0, c1] of [
      [0, 0.5],
      [0.5, 1],
    ])
      s.tube('#8A7A60', at(c0), at(c1), 0.3 - 0.08 * c0, 0.26 - 0.08 * c1, 5);
    const top = at(1);
    for (let i = 0; i < 5; i++) {
      const b = (i / 5) * 2 * Math.PI + between(s.rng, -0.3, 0.3);
      const tip: Vec3 = [top[0] + Math.cos(b) * 1.7, top[1] + 0.5, top[2] + Math.sin(b) * 1.7];
      frond(s, '#4E8A3E', top, tip, b, 1);
    }
  },
  palmetto: (s) => {
    for (let i = 0; i < 4; i++) {
      const b = (i / 4) * 2 * Math.PI + between(s.rng, -0.5, 0.5);
      const root: Vec3 = [0, between(s.rng, 0, 0.15), 0];
      const out = between(s.rng, 1.2, 1.6);
      const up = between(s.rng, 1.1, 1.5);
      frond(s, '#5E8A4A', root, [Math.cos(b) * out, up, Math.sin(b) * out], b, 1.1);
    }
  },
  saguaro: (s) => {
    const h = between(s.rng, 6, 7.5);
    s.frustum('#4E7A48', 0.38, 0.34, h, 5);
    s.sphere('#4E7A48', [0, h, 0], 0.34);
    const e = between(s.rng, 2.2, 3.8);
    const out = between(s.rng, 1, 1.3);
    const side = s.rng() < 0.5 ? 1 : -1;
    s.tube('#4E7A48', [0, e, 0], [side * out, e + 0.35, 0], 0.27, 0.27, 6);
    const top = e + between(s.rng, 1.5, 2.7);
    s.frustum('#4E7A48', 0.27, 0.25, top - e, 6, [side * out, e, 0]);
    s.sphere('#4E7A48', [side * out, top, 0], 0.25);
  },
  sage: (s, far) => s.blob('#8C9C7C', [0, 0.35, 0], [0.75, 0.5, 0.75], n18(far), 0.2),
  juniper: (s, far) => {
    s.frustum('bark', 0.18, 0.12, 1, 5);
    s.blob('#4A6040', [0, 1.8, 0], [1.4, 1.7, 1.4], n18(far), 0.25);
  },
  shrub: (s, far) => s.blob('#F2F0EA', [0, 0.55, 0], [1.1, 0.75, 1.1], n18(far), 0.2),
  rock: (s) => s.blob('rock', [0, 0.15, 0], [0.75, 0.5, 0.6], 9, 0.08),
  redrock: (s) => s.blob('#B4603C', [0, 0.3, 0], [1.1, 0.9, 0.9], 9, 0.25),
  boulder: (s) => s.blob('rock', [0, 0.4, 0], [1.4, 1, 1.2], 10),
};

const OTHER_SHAPES: Record<string, Shape> = {
  joshua: (s, far) => {
    s.frustum('#7A6A50', 0.32, 0.24, 2.4, 6);
    const branches = far ? 2 : 4;
    for (let i = 0; i < branches; i++) {
      const b = (i / branches) * 2 * Math.PI + between(s.rng, -1, 1);
      const out = between(s.rng, 1.1, 1.7);
      const end: Vec3 = [Math.cos(b) * out, between(s.rng, 3.6, 4.8), Math.sin(b) * out];
      s.tube('#7A6A50', [0, 2.2, 0], end, 0.2, 0.14, 5);
      s.blob('#5E7040', [end[0], end[1] + 0.35, end[2]], [0.55, 0.6, 0.55], far ? 8 : 16, 0.45);
    }
  },
  grass: (s, far) => {
    for (let i = 0; i < (far ? 2 : 5); i++) {
      const a = s.rng() * 2 * Math.PI;
      const r = s.rng() * 0.25;
      const b: Vec3 = [Math.cos(a) * r, 0, Math.sin(a) * r];
      const tip: Vec3 = [
        b[0] + between(s.rng, -0.25, 0.25),
        between(s.rng, 0.6, 1.2),
        b[2] + between(s.rng, -0.25, 0.25),
      ];
      blade(s, '#A8B860', b, tip, 0.14);
    }
  },
  reeds: (s, far) => {
    for (let i = 0; i < (far ? 3 : 7); i++) {
      const a = s.rng() * 2 * Math.PI;
      const r = s.rng() * 0.4;
      const b: Vec3 = [Math.cos(a) * r, 0, Math.sin(a) * r];
      const h = between(s.rng, 1.3, 2.2);
      const off = between(s.rng, -0.15, 0.15);
      blade(s, '#6E8E4A', b, [b[0] + off, h, b[2]], 0.1);
      if (!far && i % 2 === 1)
        s.frustum('#5A3E2A', 0.06, 0.06, 0.3, 4, [b[0] + 0.85 * off, 0.78 * h, b[2]]);
    }
  },
  tropical: (s, far) => {
    s.frustum('trunk', 0.25, 0.18, 2.4, 5);
    s.blob('#3E9A4A', [0, 3, 0], [2, 1.6, 2], n18(far), 0.25);
    if (far) return;
    s.blob('#58AA50', [1.3, 2.2, 0.5], [1.4, 1.1, 1.4], 18, 0.25);
    s.blob('#3E9A4A', [-1.1, 1.6, -0.6], [1.2, 1, 1.2], 18, 0.25);
  },
  lava: (s, far) => s.blob('#3A3634', [0, 0.1, 0], [1.2, 0.5, 0.9], far ? 9 : 18, 0.3),
  snowdrift: (s, far) => s.blob('snow', [0, -0.1, 0], [2.6, 0.5, 1.8], far ? 10 : 18, 0.1),
  haybale: (s) => {
    const pts: Vec3[] = [];
    for (const x of [-0.75, 0.75])
      for (let i = 0; i < 10; i++) {
        const a = (i / 10) * 2 * Math.PI;
        pts.push([x, 0.75 + Math.sin(a) * 0.75, Math.cos(a) * 0.75]);
      }
    s.add('#D8B868', pts);
  },
  stonewall: (s, far) => {
    for (let i = 0; i < (far ? 3 : 9); i++) {
      const count = far ? 3 : 9;
      const x = -3 + ((i + 0.5) * 6) / count;
      const y = between(s.rng, 0.35, 0.45);
      const z = between(s.rng, -0.075, 0.075);
      const r: Vec3 = far ? [1.12, 0.38, 0.32] : [0.45, 0.38, 0.32];
      s.blob(i % 3 === 0 ? '#86847C' : '#9A988E', [x, y, z], r, 12, 0.12);
    }
    if (far) return;
    for (let i = 0; i < 5; i++) s.blob('#86847C', [-2.4 + i * 1.2, 0.85, 0], [0.4, 0.2, 0.25], 10);
  },
  fence: (s) => {
    for (const x of [-2, 0, 2]) s.box('trunk', [x, 0.65, 0], 0.14, 1.3, 0.14);
    for (const y of [0.55, 1.05]) s.box('plank', [0, y, 0], 4.1, 0.1, 0.06);
  },
  house: (s, far) => {
    s.box('#F2F0EA', [0, 1.6, 0], 9, 3.2, 7);
    s.add('#8A8580', [
      [-4.8, 3.1, -3.9],
      [4.8, 3.1, -3.9],
      [-4.8, 3.1, 3.9],
      [4.8, 3.1, 3.9],
      [-4.8, 5.6, 0],
      [4.8, 5.6, 0],
    ]);
    if (far) return;
    s.add('door', boxPoints([-1.8, 1, 3.5 + 0.03], 1, 2, 0.08));
    for (const x of [0.6, 2.8]) s.add('glass', boxPoints([x, 1.7, 3.5 + 0.03], 1.2, 1, 0.08), 0.7);
    s.box('galv', [2.6, 4.88, -1], 0.6, 2, 0.6);
  },
};

/** Kinds that become real plants near the lot. */
export const PLANT_KINDS: ReadonlySet<string> = new Set(Object.keys(PLANT_SHAPES));

/** Whether a kind has a shape in a band (0 near, 1 far). */
export function hasShape(kind: string, band: 0 | 1): boolean {
  if (Object.hasOwn(PLANT_SHAPES, kind)) return band === 1;
  return Object.hasOwn(OTHER_SHAPES, kind);
}

/** The parts of a kind's shape in a band, seeded by the kind's name and the band. */
export function floraParts(kind: string, band: 0 | 1): SolidPart[] {
  const shape = Object.hasOwn(PLANT_SHAPES, kind) ? PLANT_SHAPES[kind] : OTHER_SHAPES[kind];
  if (!shape) return [];
  const s = new Solids(seededRandom(kindSeed(kind) + 101 * band));
  shape(s, band === 1);
  return s.parts;
}
