// The kit the maker product drawings use: a few solids over the model kit's part kit, the brand
// plate spot, and the small readers of a row's colours and shape flags. Parts named "mount-…" are
// not the product's own body: what it stands or hangs on and what runs from it (posts, casings,
// pipes, leads).
import { partKit, type ColorLike } from '../models/kit';
import { linearColor, type Vec3 } from '../models/palette';
import type { Part } from '../models/types';
import type { VendorProduct } from './data';

/** Where a product carries its maker's logo: centre, outward normal, width and height (m). */
export interface PlateSpot {
  c: Vec3;
  n: Vec3;
  w: number;
  h: number;
}

/** The slab a plate is drawn as (m). */
export const PLATE_SLAB = 0.006;
/** Name prefix of the parts a product stands or hangs on. */
export const MOUNT_PREFIX = 'mount-';

export interface ProductKit {
  parts: Part[];
  rng: () => number;
  /** A box centred at (x, y, z): w along x, h up, d along z; nothing unless all sizes are positive. */
  box(
    name: string,
    color: ColorLike,
    x: number,
    y: number,
    z: number,
    w: number,
    h: number,
    d: number,
    emit?: number,
  ): void;
  /** A box w along x and d along z rising h from y, its vertical edges chamfered by r. */
  rbox(
    name: string,
    color: ColorLike,
    x: number,
    y: number,
    z: number,
    w: number,
    h: number,
    d: number,
    r: number,
  ): void;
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
    sides?: number,
    emit?: number,
  ): void;
  /** A cylinder between two points. */
  cyl(name: string, color: ColorLike, a: Vec3, b: Vec3, r: number, sides?: number): void;
  /** A four-sided rod of the given thickness between two points. */
  bar(name: string, color: ColorLike, a: Vec3, b: Vec3, t: number): void;
  pts(name: string, color: ColorLike, points: Vec3[], emit?: number): void;
  /** Records the plate spot and lays a 6 mm plate on the surface facing the normal. */
  setPlate(c: Vec3, n: Vec3, w: number, h: number, color: ColorLike): void;
  plate(): PlateSpot | undefined;
}

/** The kit for one product over a random function. */
export function productKit(rng: () => number): ProductKit {
  const k = partKit(rng);
  let spot: PlateSpot | undefined;
  const kit: ProductKit = {
    parts: k.parts,
    rng,
    box: (name, color, x, y, z, w, h, d, emit) => {
      if (w > 0 && h > 0 && d > 0) k.solidBox(name, color, x, y, z, w, h, d, emit);
    },
    rbox: (name, color, x, y, z, w, h, d, r) => {
      const c = Math.max(0, Math.min(r, Math.min(w, d) / 2 - 0.001));
      const ring: [number, number][] = [
        [w / 2 - c, d / 2],
        [w / 2, d / 2 - c],
        [w / 2, -d / 2 + c],
        [w / 2 - c, -d / 2],
        [-w / 2 + c, -d / 2],
        [-w / 2, -d / 2 + c],
        [-w / 2, d / 2 - c],
        [-w / 2 + c, d / 2],
      ];
      const pts: Vec3[] = [];
      for (const yy of [y, y + h]) for (const [a, b] of ring) pts.push([x + a, yy, z + b]);
      k.solidFromPoints(name, color, pts);
    },
    cylY: (name, color, x, y, z, r0, r1, h, sides = 12, emit) => {
      k.cylY(name, color, x, y, z, r0, r1, h, sides, emit);
    },
    cyl: (name, color, a, b, r, sides = 12) => {
      k.segment(name, color, a, b, r, sides);
    },
    bar: (name, color, a, b, t) => {
      k.segment(name, color, a, b, t / 2, 4);
    },
    pts: (name, color, points, emit) => {
      k.solidFromPoints(name, color, points, emit);
    },
    setPlate: (c, n, w, h, color) => {
      spot = { c, n, w, h };
      const t = PLATE_SLAB;
      const sx = Math.abs(n[0]) > 0.5 ? t : w;
      const sz = Math.abs(n[0]) > 0.5 ? w : Math.abs(n[2]) > 0.5 ? t : h;
      const sy = Math.abs(n[1]) > 0.5 ? t : h;
      k.solidBox(
        'brand-plate',
        color,
        c[0] - (n[0] * t) / 2,
        c[1] - (n[1] * t) / 2,
        c[2] - (n[2] * t) / 2,
        sx,
        sy,
        sz,
      );
    },
    plate: () => spot,
  };
  return kit;
}

/** Near-black and near-white a plate's backing moves toward. */
const PLATE_DARK: Vec3 = [0.02, 0.02, 0.02];
const PLATE_LIGHT: Vec3 = [0.92, 0.92, 0.92];
const LIGHT_LUMA = 0.35;

/** The backing behind a logo: the body colour 18 % toward near-black when light, else 22 % toward near-white. */
export function plateBacking(bodyHex: string): Vec3 {
  const c = linearColor(bodyHex);
  const srgb = c.map((v) => Math.pow(v, 1 / 2.2));
  const luma = 0.2126 * srgb[0] + 0.7152 * srgb[1] + 0.0722 * srgb[2];
  const [to, t] = luma > LIGHT_LUMA ? [PLATE_DARK, 0.18] : [PLATE_LIGHT, 0.22];
  return c.map((v, i) => v + (to[i] - v) * t) as Vec3;
}

/** A row's colour for a role, falling back to our plain colour for its group. */
export type Colors = (role: string) => string;

/** The size a builder draws: W along z, D along x, H up. */
export interface Size {
  W: number;
  D: number;
  H: number;
}

export const flag = (p: VendorProduct, key: string): boolean => p.f?.[key] === true;
export const count = (p: VendorProduct, key: string, none: number): number => {
  const v = p.f?.[key];
  return typeof v === 'number' ? v : none;
};
export const has = (p: VendorProduct, word: string): boolean => p.id.includes(word);

export type Builder = (k: ProductKit, p: VendorProduct, s: Size, c: Colors) => void;
