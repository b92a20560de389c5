// The part list a model builder answers and the registry entry that names it.
import type { Rgb, Vec3 } from './palette';

/** A convex solid: the hull of its points, in one colour. */
export interface SolidPart {
  name: string;
  color: Rgb;
  pts: Vec3[];
  /** How much the solid glows when the lamps are on, 0..1. */
  emit?: number;
  /** "rotor" marks the group that turns. */
  sub?: string;
}

/** A point light the world lights at night. */
export interface LampPart {
  light: true;
  name: string;
  pos: Vec3;
  color: Rgb;
  intensity: number;
}

/** An upright figure drawn from a sprite picture. */
export interface SpritePart {
  billboard: true;
  tex: string;
  name: string;
  /** Position on the ground, [x, z]. */
  pos: [number, number];
  w: number;
  h: number;
}

export type Part = SolidPart | LampPart | SpritePart;

export interface RotorSpec {
  pivot: Vec3;
  axis: 'x' | 'y' | 'z';
  /** Turns per second the world applies. */
  speed: number;
}

export interface ModelBuilder {
  label: string;
  build: (rng: () => number) => Part[];
  rotor?: RotorSpec;
}

/** An axis box [min x, min y, min z, max x, max y, max z]. */
export type Box6 = [number, number, number, number, number, number];

export function isLampPart(p: Part): p is LampPart {
  return (p as LampPart).light === true;
}

export function isSpritePart(p: Part): p is SpritePart {
  return (p as SpritePart).billboard === true;
}

/** A part that is neither a lamp nor a sprite figure. */
export function isSolidPart(p: Part): p is SolidPart {
  return !isLampPart(p) && !isSpritePart(p);
}
