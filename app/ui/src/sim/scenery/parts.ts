// A small collector of convex solids for the scenery: frustums, cones, blobs, tubes, boxes and
// gabled buildings, each a hull of points in one colour.
import { colorOf, type Rgb, type Vec3 } from '../models/palette';
import { coneCloud, ellipsoidPoints, ringPoints, sphereCloud } from '../models/faces';
import type { SolidPart } from '../models/types';

export class Solids {
  readonly parts: SolidPart[] = [];
  /** The name the next parts carry (what they belong to). */
  label = 'scenery';
  constructor(readonly rng: () => number) {}

  add(color: string | Rgb, pts: Vec3[], emit = 0): void {
    const part: SolidPart = { name: this.label, color: colorOf(color), pts };
    if (emit) part.emit = emit;
    this.parts.push(part);
  }

  /** A frustum standing at (x, y, z): bottom radius r0, top r1, height h. */
  frustum(
    color: string | Rgb,
    r0: number,
    r1: number,
    h: number,
    sides: number,
    at: Vec3 = [0, 0, 0],
    emit = 0,
  ): void {
    this.add(color, ringPoints(at[0], at[1], at[2], r0, r1, h, sides), emit);
  }

  /** A cone with its base ring of radius r at height y and its apex h higher. */
  cone(color: string, x: number, y: number, z: number, r: number, h: number, far: boolean): void {
    this.add(color, coneCloud(this.rng, x, y, z, r, h, far ? 0 : 8, 0.12 * r, far ? 5 : 7));
  }

  blob(color: string, c: Vec3, r: Vec3, count: number, spread = 0.12): void {
    this.add(color, ellipsoidPoints(this.rng, c, r, count, spread));
  }

  sphere(color: string, c: Vec3, r: number | Vec3, rings = 3, segments = 9): void {
    this.add(color, sphereCloud(c, r, rings, segments));
  }

  /** A tube from a (radius r0) to b (radius r1), its rings square to the line. */
  tube(color: string, a: Vec3, b: Vec3, r0: number, r1: number, sides = 6): void {
    this.add(color, tubePoints(a, b, r0, r1, sides));
  }

  /** An axis box centred at c: width along x, height, depth along z. */
  box(color: string, c: Vec3, w: number, h: number, d: number, emit = 0): void {
    this.add(color, boxPoints(c, w, h, d), emit);
  }
}

export function boxPoints(c: Vec3, w: number, h: number, d: number): Vec3[] {
  const out: Vec3[] = [];
  for (const dx of [-w / 2, w / 2])
    for (const dy of [-h / 2, h / 2])
      for (const dz of [-d / 2, d / 2]) out.push([c[0] + dx, c[1] + dy, c[2] + dz]);
  return out;
}

export function tubePoints(a: Vec3, b: Vec3, r0: number, r1: number, sides: number): Vec3[] {
  const d: Vec3 = [b[0] - a[0], b[1] - a[1], b[2] - a[2]];
  const len = Math.hypot(d[0], d[1], d[2]) || 1;
  const n: Vec3 = [d[0] / len, d[1] / len, d[2] / len];
  const ref: Vec3 = Math.abs(n[1]) < 0.9 ? [0, 1, 0] : [1, 0, 0];
  const u = norm(cross(n, ref));
  const v = cross(n, u);
  const out: Vec3[] = [];
  for (const [p, r] of [
    [a, r0],
    [b, r1],
  ] as const) {
    for (let i = 0; i < sides; i++) {
      const t = (i / sides) * 2 * Math.PI;
      const c = Math.cos(t) * r;
      const s = Math.sin(t) * r;
      out.push([
        p[0] + u[0] * c + v[0] * s,
        p[1] + u[1] * c + v[1] * s,
        p[2] + u[2] * c + v[2] * s,
      ]);
    }
  }
  return out;
}

const cross = (a: Vec3, b: Vec3): Vec3 => [
  a[1] * b[2] - a[2] * b[1],
  a[2] * b[0] - a[0] * b[2],
  a[0] * b[1] - a[1] * b[0],
];
const norm = (a: Vec3): Vec3 => {
  const l = Math.hypot(a[0], a[1], a[2]) || 1;
  return [a[0] / l, a[1] / l, a[2] / l];
};

/** Turns a point by `yaw` radians about the vertical (x toward z) and moves it by `at`. */
export function place(p: Vec3, yaw: number, at: Vec3): Vec3 {
  const c = Math.cos(yaw);
  const s = Math.sin(yaw);
  return [at[0] + p[0] * c - p[2] * s, at[1] + p[1], at[2] + p[0] * s + p[2] * c];
}

/**
 * A gabled building centred on `at`, turned by `yaw`: walls of the length (x), height and depth
 * (z); the roof runs along the length from eaves 0.1 below the wall top, 0.4 past the long walls
 * and 0.3 past the gable ends, up to the ridge `rise` higher.
 */
export function building(
  s: Solids,
  at: Vec3,
  yaw: number,
  len: number,
  h: number,
  depth: number,
  wall: string,
  roof: string,
  rise: number,
): void {
  s.add(
    wall,
    boxPoints([0, h / 2, 0], len, h, depth).map((p) => place(p, yaw, at)),
  );
  const ex = len / 2 + 0.3;
  const ez = depth / 2 + 0.4;
  const y0 = h - 0.1;
  const roofPts: Vec3[] = [
    [-ex, y0, -ez],
    [ex, y0, -ez],
    [-ex, y0, ez],
    [ex, y0, ez],
    [-ex, h + rise, 0],
    [ex, h + rise, 0],
  ];
  s.add(
    roof,
    roofPts.map((p) => place(p, yaw, at)),
  );
}

/** A silo: a 10-sided cylinder with a galvanised dome 0.6 of its radius high. */
export function silo(s: Solids, at: Vec3, r: number, h: number, color: string): void {
  s.frustum(color, r, r, h, 10, at);
  const dome: Vec3[] = sphereCloud([at[0], at[1] + h, at[2]], [r, 0.6 * r, r], 3, 10).filter(
    (p) => p[1] >= at[1] + h - 1e-6,
  );
  for (let i = 0; i < 10; i++) {
    const a = (i / 10) * 2 * Math.PI;
    dome.push([at[0] + Math.cos(a) * r, at[1] + h, at[2] + Math.sin(a) * r]);
  }
  s.add('galv', dome);
}
