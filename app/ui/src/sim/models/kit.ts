// The part kit handed to every procedural builder: solids from faces, boxes, raw points,
// cylinders between points, thin slabs and lamps, collected into one part list.
import { add, colorOf, cross, normalize, scale, sub, type Rgb, type Vec3 } from './palette';
import { boxFaces, extrudeFaces, ringPoints, sphereCloud, surfacePoints, type Face } from './faces';
import { transformFaces } from './transform';
import type { Part, SolidPart } from './types';

/** A palette name, a builder role, "#rrggbb" or a linear triple. */
export type ColorLike = string | Rgb;

export const DEFAULT_DENSITY = 6;
const DEFAULT_SLAB = 0.02;
/** Balls smaller than this (m) are drawn with fewer points. */
const SMALL_BALL = 0.12;

export interface PartKit {
  parts: Part[];
  rng: () => number;
  solidFromFaces(
    name: string,
    color: ColorLike,
    faces: Face[],
    emit?: number,
    sub?: string,
  ): SolidPart;
  solidBox(
    name: string,
    color: ColorLike,
    x: number,
    y: number,
    z: number,
    w: number,
    h: number,
    d: number,
    emit?: number,
  ): SolidPart;
  solidFromPoints(
    name: string,
    color: ColorLike,
    pts: Vec3[],
    emit?: number,
    sub?: string,
  ): SolidPart;
  light(pos: Vec3, color: Rgb, intensity: number, name?: string): void;
  add(parts: readonly Part[]): void;
  /** A cylinder solid between two points. */
  segment(
    name: string,
    color: ColorLike,
    from: Vec3,
    to: Vec3,
    radius: number,
    sides?: number,
    sub?: string,
  ): SolidPart;
  /** A flat polygon made into a slab of the given thickness along its normal. */
  thicken(
    name: string,
    color: ColorLike,
    polygon: Vec3[],
    thickness?: number,
    emit?: number,
  ): SolidPart;
  // Shorthands the builders share.
  /** A box turned by degrees about x, y, z around its own centre. */
  turnedBox(
    name: string,
    color: ColorLike,
    c: Vec3,
    size: Vec3,
    rot: Vec3,
    emit?: number,
  ): SolidPart;
  /** A prism of an outline of (z, y) pairs between x0 and x1. */
  prism(
    name: string,
    color: ColorLike,
    outline: [number, number][],
    x0: number,
    x1: number,
    emit?: number,
  ): SolidPart;
  /** A vertical frustum standing at (x, y, z). */
  cylY(
    name: string,
    color: ColorLike,
    x: number,
    y: number,
    z: number,
    r0: number,
    r1: number,
    h: number,
    segments?: number,
    emit?: number,
  ): SolidPart;
  /** A sphere or ellipsoid. */
  ball(name: string, color: ColorLike, c: Vec3, r: number | Vec3, emit?: number): SolidPart;
}

/** The kit over a random function; every made solid is appended to `parts`. */
export function partKit(rng: () => number, density = DEFAULT_DENSITY): PartKit {
  const parts: Part[] = [];
  const push = (p: SolidPart): SolidPart => {
    parts.push(p);
    return p;
  };
  const solid = (
    name: string,
    color: ColorLike,
    pts: Vec3[],
    emit?: number,
    subName?: string,
  ): SolidPart => {
    const p: SolidPart = { name, color: colorOf(color), pts };
    if (emit) p.emit = emit;
    if (subName) p.sub = subName;
    return push(p);
  };
  const kit: PartKit = {
    parts,
    rng,
    solidFromFaces: (name, color, faces, emit, subName) =>
      solid(name, color, surfacePoints(rng, faces, density, 0), emit, subName),
    solidBox: (name, color, x, y, z, w, h, d, emit) =>
      solid(name, color, surfacePoints(rng, boxFaces(x, y, z, w, h, d), density, 0), emit),
    solidFromPoints: (name, color, pts, emit, subName) => solid(name, color, pts, emit, subName),
    light: (pos, color, intensity, name = 'lamp') => {
      if (intensity > 0) parts.push({ light: true, name, pos, color, intensity });
    },
    add: (more) => {
      parts.push(...more);
    },
    segment: (name, color, from, to, radius, sides = 6, subName) => {
      const axis = normalize(sub(to, from));
      const helper: Vec3 = Math.abs(axis[1]) < 0.9 ? [0, 1, 0] : [1, 0, 0];
      const u = normalize(cross(axis, helper));
      const v = cross(axis, u);
      const pts: Vec3[] = [];
      for (const end of [from, to]) {
        for (let i = 0; i < sides; i++) {
          const a = (i / sides) * Math.PI * 2;
          pts.push(add(end, add(scale(u, Math.cos(a) * radius), scale(v, Math.sin(a) * radius))));
        }
      }
      return solid(name, color, pts, undefined, subName);
    },
    thicken: (name, color, polygon, thickness = DEFAULT_SLAB, emit) => {
      let n: Vec3 = [0, 0, 0];
      for (let i = 1; i + 1 < polygon.length; i++) {
        n = add(n, cross(sub(polygon[i], polygon[0]), sub(polygon[i + 1], polygon[0])));
      }
      const off = scale(normalize(n), thickness / 2);
      return solid(
        name,
        color,
        [...polygon.map((p) => add(p, off)), ...polygon.map((p) => sub(p, off))],
        emit,
      );
    },
    turnedBox: (name, color, c, size, rot, emit) => {
      const faces = transformFaces(boxFaces(0, 0, 0, size[0], size[1], size[2]), rot, c);
      return solid(name, color, faces.flat(), emit);
    },
    prism: (name, color, outline, x0, x1, emit) =>
      solid(name, color, extrudeFaces(outline, x0, x1).flat(), emit),
    cylY: (name, color, x, y, z, r0, r1, h, segments = 10, emit) =>
      solid(name, color, ringPoints(x, y, z, r0, r1, h, segments), emit),
    ball: (name, color, c, r, emit) => {
      const small = (typeof r === 'number' ? r : Math.max(...r)) < SMALL_BALL;
      return solid(name, color, small ? sphereCloud(c, r, 2, 6) : sphereCloud(c, r), emit);
    },
  };
  return kit;
}
