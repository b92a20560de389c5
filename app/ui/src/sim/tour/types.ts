// The tour's records: camera views, beats and the placed things the beats are built from.
import type { FitOut } from '../types';

export interface Vec3 {
  x: number;
  y: number;
  z: number;
}

/** A camera that circles a target: yaw 0 looks from +z, growing toward +x; pitch above the horizon. */
export interface OrbitView {
  target: Vec3;
  yaw: number;
  pitch: number;
  dist: number;
}

export interface FixedView {
  pos: Vec3;
  target: Vec3;
}

export type CameraView = OrbitView | FixedView;

/** Where a camera stands and what it looks at. */
export interface Pose {
  p: Vec3;
  t: Vec3;
}

export interface TourBeat {
  /** Hour of day for the scene's sun. */
  time: number;
  from: CameraView;
  to: CameraView;
  text: string;
  /** Arrive by a hard cut instead of a flight. */
  cut?: boolean;
  /** Uid of a home shown cut open. */
  inside?: string;
  /** Height (m) of the flight's arc into this beat. */
  lift?: number;
}

/** A world box. */
export interface Box {
  min: Vec3;
  max: Vec3;
}

/** Panel modules under one child of a home: how many, their mean position and mean up direction. */
export interface ModuleSet {
  n: number;
  at: Vec3;
  normal: Vec3;
}

export interface HomeModules {
  roof: ModuleSet | null;
  rack: ModuleSet | null;
}

/** One placed thing that has a scene object and a catalog entry. */
export interface TourItem {
  uid: string;
  id: string;
  builder: string;
  name: string;
  box: Box;
  /** A home whose fit-out is shown: its fit-out and panel modules. */
  interior?: FitOut;
  pv?: HomeModules;
}

export type Ground = (x: number, z: number) => number;

/** A vegetation-free capsule in x and z (a disc when both ends meet). */
export interface Capsule {
  a: [number, number];
  b: [number, number];
  r: number;
}

/** Where the designer keeps vegetation off for the tour and the reel: a disc and sight bands. */
export interface ClearMarks {
  tourClear: { x: number; z: number; r: number } | null;
  sightClear: readonly Capsule[];
}
