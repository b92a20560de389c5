// The backdrop: distant landforms (mound rings, peaks, ranges, mesas, volcanoes) and buildings
// (a skyline, a town's water tower, church and silos, farmsteads, a lighthouse, dunes), as convex
// parts the scenery joins into one mesh.
import { colorOf, type Rgb, type Vec3 } from '../models/palette';
import { coneCloud, ellipsoidPoints, sphereCloud } from '../models/faces';
import type { Biome } from '../world/biomes';
import { BACKDROP_BEARING as BETA, between, squareDistance, vnoise } from './noise';
import { building, place, silo, Solids } from './parts';
import type { Water } from './land';

const BASE = -6;
/** Backdrop kinds built on a real terrain too. */
export const TERRAIN_KINDS: ReadonlySet<string> = new Set(['skyline', 'town', 'farmsteads']);

export interface BackdropInput {
  biome: Biome;
  half: number;
  /** Metres to water from (x, z), positive on land (Infinity without water). */
  waterAt: (x: number, z: number) => number;
  water: Water | null;
  heightAt: (x: number, z: number) => number;
  /** Only the kinds built on a terrain. */
  terrain: boolean;
}

interface Ctx extends BackdropInput {
  s: Solids;
  rng: () => number;
  rings: number;
}

const polar = (bearing: number, dist: number): [number, number] => [
  Math.cos(bearing) * dist,
  Math.sin(bearing) * dist,
];

function mixHex(a: string, b: string, t: number): Rgb {
  const ca = colorOf(a);
  const cb = colorOf(b);
  return [ca[0] + (cb[0] - ca[0]) * t, ca[1] + (cb[1] - ca[1]) * t, ca[2] + (cb[2] - ca[2]) * t];
}
const shade = (c: Rgb, k: number): Rgb => [c[0] * k, c[1] * k, c[2] * k];
const dry = (c: Ctx, x: number, z: number): boolean => c.waterAt(x, z) > 20;

function moundRing(c: Ctx, R: number, h0: number, h1: number, color: Rgb): void {
  const { rng, s } = c;
  const ring = c.rings++;
  const count = Math.round((2 * Math.PI * R) / 120);
  const o = 50 * rng();
  for (let j = 0; j < count; j++) {
    const b = ((j + 0.5 * rng()) / count) * 2 * Math.PI;
    const dist = R * between(rng, 0.92, 1.08);
    const n = vnoise(2.2 * Math.cos(b) + o, 2.2 * Math.sin(b) + 3 * ring, 11);
    const h = h0 + (h1 - h0) * (0.8 * n + 0.2 * rng());
    const along = ((2 * Math.PI * R) / count) * between(rng, 1, 1.5);
    const across = between(rng, 90, 150);
    const tint = between(rng, 0.94, 1.06);
    const [x, z] = polar(b, dist);
    const pts = sphereCloud([0, 0, 0], [along, 1.35 * h, across], 4, 9).map((p): Vec3 => {
      const k = between(rng, 0.96, 1.04);
      return [p[0] * k, Math.max(BASE, p[1] * k - 0.35 * h), p[2] * k];
    });
    if (!dry(c, x, z)) continue;
    // Local x runs along the ring, local z outward.
    s.add(
      shade(color, tint),
      pts.map((p) => place(p, b + Math.PI / 2, [x, 0, z])),
    );
  }
}

/** Snow cap points over the top of a solid given by its rings of points and its summit. */
function capPoints(
  summit: Vec3,
  profile: Vec3[][],
  line: number,
  out: number,
  drop: number,
): Vec3[] {
  const pts: Vec3[] = [[summit[0], summit[1] + 1.5, summit[2]]];
  for (const ray of profile) {
    // ray: points from the top down to the foot.
    for (let i = 0; i + 1 < ray.length; i++) {
      const a = ray[i];
      const b = ray[i + 1];
      if (a[1] >= line && b[1] <= line) {
        const t = (a[1] - line) / Math.max(1e-6, a[1] - b[1]);
        const x = a[0] + (b[0] - a[0]) * t;
        const z = a[2] + (b[2] - a[2]) * t;
        pts.push([
          summit[0] + (x - summit[0]) * (1 + out),
          line - drop,
          summit[2] + (z - summit[2]) * (1 + out),
        ]);
        break;
      }
    }
  }
  return pts;
}

/** Snow cap points over a peak drawn as a summit over a ring of shoulders over a ring of feet. */
function shoulderCap(summit: Vec3, shoulder: Vec3[], foot: Vec3[], line: number): Vec3[] {
  return capPoints(
    summit,
    shoulder.map((p, i) => [summit, p, foot[i]]),
    line,
    0.03,
    2,
  );
}

function peak(
  c: Ctx,
  x: number,
  z: number,
  b: number,
  h: number,
  color: string,
  alt: string,
  snow: number,
): void {
  const { rng, s } = c;
  const foot: Vec3[] = [];
  const shoulder: Vec3[] = [];
  for (let i = 0; i < 7; i++) {
    const a = (i / 7) * 2 * Math.PI + between(rng, -0.4, 0.4);
    const r = b * between(rng, 0.7, 1.2);
    foot.push([x + Math.cos(a) * r, BASE, z + Math.sin(a) * r]);
    const k = between(rng, 0.32, 0.52);
    shoulder.push([x + Math.cos(a) * r * k, h * between(rng, 0.42, 0.64), z + Math.sin(a) * r * k]);
  }
  const summit: Vec3 = [x + between(rng, -0.15, 0.15) * b, h, z + between(rng, -0.15, 0.15) * b];
  s.add(mixHex(color, alt, 0.5 * rng()), [...foot, ...shoulder, summit]);
  if (snow > 0) s.add('snow', shoulderCap(summit, shoulder, foot, h * (1 - snow)));
  if (rng() < 0.7) {
    const a = rng() * 2 * Math.PI;
    const cx = x + Math.cos(a) * 0.45 * b;
    const cz = z + Math.sin(a) * 0.45 * b;
    const top: Vec3 = [cx, h * between(rng, 0.55, 0.8), cz];
    const sideFoot: Vec3[] = [];
    for (let i = 0; i < 6; i++) {
      const t = (i / 6) * 2 * Math.PI;
      sideFoot.push([cx + Math.cos(t) * 0.5 * b, BASE, cz + Math.sin(t) * 0.5 * b]);
    }
    s.add(color, [...sideFoot, top]);
    if (snow > 0) {
      const line = top[1] + (BASE - top[1]) * 0.8 * snow;
      const cap = capPoints(
        top,
        sideFoot.map((p) => [top, p]),
        line,
        0.04,
        1.5,
      );
      cap[0] = [top[0], top[1] + 1, top[2]];
      s.add('snow', cap);
    }
  }
}

function volcano(
  c: Ctx,
  bearing: number,
  dist: number,
  a: number,
  h: number,
  color: string,
  snow: number,
  shield: boolean,
): void {
  const { rng, s } = c;
  const [x, z] = polar(bearing, dist);
  if (!dry(c, x, z)) return;
  const foot: Vec3[] = [];
  const shoulder: Vec3[] = [];
  const rim: Vec3[] = [];
  for (let i = 0; i < 12; i++) {
    const t = (i / 12) * 2 * Math.PI;
    const r = a * between(rng, 0.9, 1.1);
    foot.push([x + Math.cos(t) * r, BASE, z + Math.sin(t) * r]);
    const k = shield ? 0.5 : 0.38;
    shoulder.push([x + Math.cos(t) * r * k, h * (shield ? 0.72 : 0.55), z + Math.sin(t) * r * k]);
  }
  const rr = (shield ? 0.12 : 0.05) * a;
  for (let i = 0; i < 6; i++) {
    const t = (i / 6) * 2 * Math.PI;
    rim.push([x + Math.cos(t) * rr, h, z + Math.sin(t) * rr]);
  }
  s.add(color, [...foot, ...shoulder, ...rim]);
  if (snow > 0) {
    const summit: Vec3 = [x, h, z];
    s.add('snow', shoulderCap(summit, shoulder, foot, h * (1 - snow)));
  }
}

const KINDS: Record<string, (c: Ctx) => void> = {
  peaks: (c) => {
    const { rng, biome } = c;
    for (let i = 0; i < 26; i++) {
      const b = ((i + 0.7 * rng()) / 26) * 2 * Math.PI;
      const [x, z] = polar(b, between(rng, 1050, 1750));
      const foot = between(rng, 230, 440);
      const h = between(rng, 170, 360) * (Math.cos(b - BETA) > 0.75 ? 1.25 : 1);
      if (dry(c, x, z)) peak(c, x, z, foot, h, biome.hue, biome.hue2, biome.snow ?? 0.35);
    }
  },
  coastrange: (c) => {
    const { biome } = c;
    moundRing(c, 520, 50, 110, colorOf(biome.hue));
    moundRing(c, 820, 80, 170, mixHex(biome.hue, biome.hue2, 0.4));
    volcano(c, BETA + 0.3, 1350, 700, 470, biome.hue2, biome.snow ?? 0.45, false);
  },
  ridges: (c) => {
    const { biome } = c;
    moundRing(c, 430, 30, 70, colorOf(biome.hue2));
    moundRing(c, 640, 55, 105, mixHex(biome.hue2, biome.hue, 0.45));
    moundRing(c, 900, 80, 150, colorOf(biome.hue));
    moundRing(c, 1250, 110, 200, mixHex(biome.hue, '#8EA4BE', 0.4));
  },
  hills: (c) => {
    moundRing(c, 520, 14, 42, colorOf(c.biome.hue));
    moundRing(c, 900, 26, 70, mixHex(c.biome.hue, c.biome.hue2, 0.5));
  },
  lowsnow: (c) => {
    const { rng, biome } = c;
    moundRing(c, 600, 8, 26, colorOf(biome.hue));
    moundRing(c, 1000, 16, 40, colorOf(biome.hue2));
    for (let i = 0; i < 10; i++) {
      const b = BETA + between(rng, -1.2, 1.2);
      const [x, z] = polar(b, between(rng, 1350, 1650));
      const foot = between(rng, 200, 320);
      const h = between(rng, 55, 120);
      if (dry(c, x, z)) peak(c, x, z, foot, h, biome.hue2, biome.hue2, biome.snow ?? 0.7);
    }
  },
  ranges: (c) => {
    const { rng, biome, s } = c;
    for (let i = 0; i < 14; i++) {
      const b = ((i + 0.6 * rng()) / 14) * 2 * Math.PI;
      const dist = between(rng, 950, 1600);
      const len = between(rng, 500, 1200);
      const run = b + Math.PI / 2 + between(rng, -0.35, 0.35);
      const p =
        between(rng, 55, 150) *
        (biome.id === 'desert' ? 1.25 : 1) *
        (Math.cos(b - BETA) > 0.7 ? 1.25 : 1);
      const color = mixHex(biome.hue, biome.hue2, rng());
      const summits = 5 + Math.floor(rng() * 3);
      const [cx, cz] = polar(b, dist);
      const ux = Math.cos(run);
      const uz = Math.sin(run);
      const along = (0.85 * len) / summits;
      for (let j = 0; j < summits; j++) {
        const t = ((j + 0.5) / summits - 0.5) * len;
        const x = cx + ux * t;
        const z = cz + uz * t;
        const across = between(rng, 110, 170) * between(rng, 0.8, 1.2);
        const top =
          p * (0.4 + 0.6 * Math.sin((Math.PI * (j + 0.5)) / summits)) * between(rng, 0.75, 1.15);
        const sh1 = top * between(rng, 0.5, 0.8);
        const sh2 = top * between(rng, 0.5, 0.8);
        if (!dry(c, x, z)) continue;
        const foot: Vec3[] = [];
        for (let k = 0; k < 8; k++) {
          const a = (k / 8) * 2 * Math.PI;
          const la = Math.cos(a) * along;
          const lc = Math.sin(a) * across;
          foot.push([x + ux * la - uz * lc, BASE, z + uz * la + ux * lc]);
        }
        const summit: Vec3 = [x, top, z];
        const shoulders: Vec3[] = [
          [x + ux * 0.45 * along, sh1, z + uz * 0.45 * along],
          [x - ux * 0.45 * along, sh2, z - uz * 0.45 * along],
        ];
        s.add(color, [...foot, summit, ...shoulders]);
        const snow = biome.snow;
        if (snow !== undefined && top > 120) {
          const line = top * (1 - snow);
          s.add(
            'snow',
            capPoints(
              summit,
              foot.map((f) => [summit, f]),
              line,
              0.02,
              1,
            ),
          );
        }
      }
    }
  },
  mesas: (c) => {
    const { rng, biome, s } = c;
    const count = biome.id === 'desert' ? 6 : 24;
    const talus = mixHex(biome.hue, '#8A5A44', 0.35);
    for (let i = 0; i < count; i++) {
      const b =
        count <= 8 ? BETA + between(rng, -1.2, 1.2) : ((i + 0.7 * rng()) / count) * 2 * Math.PI;
      const dist = between(rng, 650, 1550);
      const yaw = rng() * 2 * Math.PI;
      const d = rng();
      let hl: number;
      let h: number;
      if (d < 0.65) [hl, h] = [between(rng, 140, 360), between(rng, 40, 95)];
      else if (d < 0.9) [hl, h] = [between(rng, 40, 75), between(rng, 65, 120)];
      else [hl, h] = [between(rng, 12, 20), between(rng, 45, 85)];
      h *= dist / 1000;
      const hw = hl * between(rng, 0.4, 0.85);
      const [x, z] = polar(b, dist);
      const ring = (k: number, y: number): Vec3[] =>
        Array.from({ length: 8 }, (_, j) => {
          const a = (j / 8) * 2 * Math.PI;
          const jit = between(rng, 0.95, 1.05);
          return place([Math.cos(a) * hl * k * jit, y, Math.sin(a) * hw * k * jit], yaw, [x, 0, z]);
        });
      const parts: [Rgb | string, Vec3[]][] = [
        [talus, [...ring(1.55, BASE), ...ring(1.02, 0.42 * h)]],
        [biome.hue, [...ring(1, 0.42 * h - 2), ...ring(0.96, h - 4)]],
        [biome.hue2, [...ring(0.97, h - 5), ...ring(0.93, h)]],
      ];
      if (!dry(c, x, z)) continue;
      for (const [col, pts] of parts) s.add(col, pts);
    }
  },
  volcano: (c) => {
    const { rng, biome, s } = c;
    volcano(c, BETA + 0.45, 1650, 900, 310, biome.hue, 0, true);
    for (let i = 0; i < 4; i++) {
      const [x, z] = polar(BETA + between(rng, 0.1, 0.7), between(rng, 700, 1000));
      const pts = coneCloud(rng, x, -2, z, between(rng, 60, 100), between(rng, 35, 60), 0, 0, 8);
      if (dry(c, x, z)) s.add(biome.hue2, pts);
    }
    moundRing(c, 520, 20, 60, colorOf('#4E7A44'));
  },
  skyline: (c) => {
    const { rng, s } = c;
    const [px, pz] = polar(BETA + 0.15, 900);
    const colors = ['concrete', '#7E98B0', 'slate', '#C8B8A0', '#9AA6B0', '#6E7E8E'];
    const glowing = new Set(['#7E98B0', '#9AA6B0']);
    for (let i = 0; i < 46; i++) {
      const a = rng() * 2 * Math.PI;
      const r = 380 * rng() ** 0.7;
      const x = px + Math.cos(a) * r;
      const z = pz + Math.sin(a) * r;
      const w = between(rng, 26, 60);
      const d = between(rng, 26, 60);
      const h = between(rng, 60, 280) * (1 - r / 520);
      const col = colors[Math.floor(rng() * colors.length)];
      const glow = glowing.has(col) ? 0.35 : 0.12;
      const y0 = c.heightAt(x, z) - 2;
      s.box(col, [x, y0 + h / 2, z], w, h, d, glow);
      if (rng() < 0.45) s.box(col, [x, y0 + h + 0.09 * h, z], 0.66 * w, 0.18 * h, 0.66 * d, glow);
      if (rng() < 0.18)
        s.frustum('steel', 1.4, 0.3, between(rng, 30, 60), 5, [x, y0 + 1.16 * h, z]);
    }
    for (let i = 0; i < 90; i++) {
      const a = rng() * 2 * Math.PI;
      const r = between(rng, 380, 760);
      const x = px + Math.cos(a) * r;
      const z = pz + Math.sin(a) * r;
      const w = between(rng, 18, 48);
      const d = between(rng, 18, 48);
      const h = between(rng, 10, 44);
      const col = colors[Math.floor(rng() * colors.length)];
      s.box(col, [x, c.heightAt(x, z) - 1 + h / 2, z], w, h, d, 0.12);
    }
  },
  town: (c) => {
    const { half, s } = c;
    const [tx, tz] = polar(BETA + 0.42, half + 230);
    const ty = c.heightAt(tx, tz);
    for (const [sx, sz] of [
      [1, 1],
      [1, -1],
      [-1, 1],
      [-1, -1],
    ])
      s.tube(
        'steel',
        [tx + 5.6 * sx, ty, tz + 5.6 * sz],
        [tx + 2.4 * sx, ty + 24, tz + 2.4 * sz],
        0.4,
        0.3,
        4,
      );
    const tank: Vec3[] = [];
    for (let i = 0; i < 12; i++) {
      const a = (i / 12) * 2 * Math.PI;
      tank.push([tx + Math.cos(a) * 3, ty + 21, tz + Math.sin(a) * 3]);
      tank.push([tx + Math.cos(a) * 6.5, ty + 23, tz + Math.sin(a) * 6.5]);
      tank.push([tx + Math.cos(a) * 6.5, ty + 30, tz + Math.sin(a) * 6.5]);
    }
    s.add('#C8D0D4', tank);
    s.add('#9AA6AE', coneCloud(c.rng, tx, ty + 30, tz, 6.8, 3.5, 0, 0, 12));
    const [cx, cz] = polar(BETA - 0.25, half + 170);
    const cy = c.heightAt(cx, cz);
    const yaw = (30 * Math.PI) / 180;
    building(s, [cx, cy, cz], yaw, 18, 8, 11, 'white', 'slate', 5);
    const st = place([10, 0, 0], yaw, [cx, cy, cz]);
    s.add('white', [
      ...[-2.5, 2.5].flatMap((dx) =>
        [-2.5, 2.5].flatMap((dz) => [0, 18].map((y) => place([10 + dx, y, dz], yaw, [cx, cy, cz]))),
      ),
    ]);
    s.add('slate', coneCloud(c.rng, st[0], cy + 18, st[2], 3.2, 14, 0, 0, 4));
    const [sx, sz] = polar(BETA + 0.05, 650);
    for (let i = 0; i < 3; i++) {
      const x = sx + (i - 1) * 9;
      silo(s, [x, c.heightAt(x, sz) - 0.5, sz], 4.4, 32, 'concrete');
    }
  },
  farmsteads: (c) => {
    const { rng, half, s } = c;
    for (let i = 0; i < 9; i++) {
      const b = i < 3 ? BETA + (i - 1) * 0.45 + between(rng, -0.1, 0.1) : rng() * 2 * Math.PI;
      const dist = i < 3 ? between(rng, 260, 1010) : between(rng, 350, 1100);
      const yaw = rng() * (Math.PI / 2);
      const siloH = between(rng, 17, 23);
      const galv = rng() < 0.6;
      const trees = Array.from({ length: 4 }, () => [rng() * 2 * Math.PI, between(rng, 26, 36)]);
      const [x, z] = polar(b, dist);
      if (squareDistance(x, z, half) < 60) continue;
      const at: Vec3 = [x, c.heightAt(x, z) - 0.3, z];
      building(s, at, yaw, 16, 7, 11, 'barn', 'slate', 5);
      building(s, place([24, 0, 8], yaw, at), yaw, 10, 4, 8, 'white', 'slate', 3);
      silo(s, place([-12, 0, -4], yaw, at), 3.2, siloH, 'white');
      if (galv) silo(s, place([-19, 0, -2], yaw, at), 2.8, 14, 'galv');
      for (const [a, r] of trees)
        s.add(
          '#4E7A40',
          ellipsoidPoints(
            rng,
            [x + Math.cos(a) * r, at[1] + 6, z + Math.sin(a) * r],
            [4, 4.5, 4],
            14,
            0.12,
          ),
        );
    }
    const [ex, ez] = polar(BETA + 0.25, 980);
    const ey = c.heightAt(ex, ez) - 0.5;
    for (let i = 0; i < 4; i++) silo(s, [ex + i * 9, ey, ez], 4.6, 38, 'concrete');
    s.box('concrete', [ex + 13, ey + 26, ez - 6], 10, 52, 8);
  },
  lighthouse: (c) => {
    const sh = c.water?.shore;
    if (!sh) return;
    const { s, rng } = c;
    const tx = -sh.nz;
    const tz = sh.nx;
    const want = BETA - 0.22;
    let best: [number, number] | null = null;
    let bestGap = Infinity;
    for (let t = -600; t <= 600; t += 10) {
      const x = sh.nx * sh.d + tx * t;
      const z = sh.nz * sh.d + tz * t;
      const gap = Math.abs(
        Math.atan2(Math.sin(Math.atan2(z, x) - want), Math.cos(Math.atan2(z, x) - want)),
      );
      if (gap < bestGap) [bestGap, best] = [gap, [x, z]];
    }
    if (!best) return;
    const x = best[0] - sh.nx * 6;
    const z = best[1] - sh.nz * 6;
    const y = c.heightAt(x, z);
    s.add('rock', ellipsoidPoints(rng, [x, y - 2, z], [16, 6, 14], 18, 0.2));
    s.label = 'lighthouse-tower';
    s.frustum('white', 2.6, 1.8, 9, 10, [x, y, z]);
    s.label = 'lighthouse';
    s.frustum('barn', 1.8, 1.6, 4, 10, [x, y + 9, z]);
    s.frustum('white', 1.6, 1.4, 7, 10, [x, y + 13, z]);
    s.frustum('lamp', 1.3, 1.3, 2.4, 8, [x, y + 20, z], 1);
    s.add('charcoal', coneCloud(rng, x, y + 22.4, z, 1.9, 2.4, 0, 0, 8));
    const hx = x + tx * 14;
    const hz = z + tz * 14;
    building(
      s,
      [hx, c.heightAt(hx, hz), hz],
      Math.atan2(sh.nz, sh.nx),
      9,
      3.2,
      6,
      'white',
      'barn',
      2.4,
    );
  },
  dunes: (c) => {
    const sh = c.water?.shore;
    if (!sh) return;
    const { s, rng, half } = c;
    const tx = -sh.nz;
    const tz = sh.nx;
    for (let t = -700; t <= 700; t += between(rng, 14, 24)) {
      const inland = between(rng, 26, 40);
      const color = rng() < 0.5 ? '#E6CF9C' : '#DCC290';
      const r: Vec3 = [between(rng, 10, 18), between(rng, 2.2, 4.8), between(rng, 7, 11)];
      const x = sh.nx * (sh.d - inland) + tx * t;
      const z = sh.nz * (sh.d - inland) + tz * t;
      if (squareDistance(x, z, half) < 8) continue;
      s.add(color, ellipsoidPoints(rng, [x, c.heightAt(x, z) - 0.6, z], r, 14, 0.1));
    }
  },
};

/** The backdrop's parts for a biome, drawn from the generator given. */
export function backdropParts(input: BackdropInput, rng: () => number): Solids['parts'] {
  const s = new Solids(rng);
  const c: Ctx = { ...input, s, rng, rings: 0 };
  for (const kind of input.biome.backdrop) {
    if (input.terrain && !TERRAIN_KINDS.has(kind)) continue;
    s.label = kind;
    KINDS[kind]?.(c);
  }
  return s.parts;
}
