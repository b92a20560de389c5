// The records of reel shots: built-in shots composed around a subject, matched shot files with
// their camera track, and the views a shot's camera moves between.
import type { Vec3 } from '../tour/types';

export type Pair = [number, number];

/** A fixed camera: position and target. */
export interface PointView {
  p: Vec3;
  t: Vec3;
}

/** A camera placed so the subject lands at screen position `at` (0..1, y down). */
export interface SubjectView {
  s: Vec3;
  at: Pair;
  dist: number;
  /** Camera height above the shot's ground. */
  h: number;
  /** Bearing (degrees) from the subject to the camera. */
  b: number;
}

export interface OrbitShotView {
  t: Vec3;
  yaw: number;
  pitch: number;
  dist: number;
}

export type ShotView = PointView | SubjectView | OrbitShotView;

export interface ShotItem {
  id: string;
  x: number;
  z: number;
  rot?: number;
  /** Height offset (matched shots). */
  y?: number;
  scale?: number;
}

export interface ScatterEntry {
  /** Cycled through as objects are placed. */
  ids: string[];
  n: number;
  /** Ring radii. */
  r: Pair;
  seed: number;
  /** Degrees. */
  arc?: Pair;
  /** Centre [x, z]. */
  c?: Pair;
}

export interface BuiltinShot {
  id: string;
  fips: string;
  biome: string;
  doy: number;
  snow: number;
  time: number;
  clear?: number;
  /** The sun's angle from the view (degrees), when the shot is not at a real spot. */
  sun?: number;
  /** A real spot [lat, lon] and the turn (degrees) that faces the shot there. */
  at?: Pair;
  turn?: number;
  flora?: boolean;
  items: ShotItem[];
  scatter: ScatterEntry[];
  from: ShotView;
  mid?: ShotView;
  to: ShotView;
  fov?: number;
}

/** One frame of a matched camera track. */
export interface TrackCam {
  p: [number, number, number];
  f: [number, number, number];
  u: [number, number, number];
}

export interface ShotFile {
  shot?: string;
  fips: string;
  biome: string;
  doy: number;
  time: number;
  snow: number;
  lat: number;
  lon: number;
  elev: number;
  terrain?: string;
  sun: [number, number, number] | null;
  fov: number;
  cams: TrackCam[];
  items: ShotItem[];
  scatter?: ScatterEntry[];
  clear?: number;
  lakes?: Pair[];
}

/** One level of a terrain file: size × size heights (m), row by row along z, spacing apart. */
export interface TerrainLevel {
  size: number;
  spacing: number;
  heights: Float32Array;
}
