// Keeping the tour's shots clear: moving a beat's views off obstacles and out of the ground,
// lifting flights over what is in the way, and the vegetation-free shapes along each sight line.
import { beatPose, defaultLift, distance, flightPose, isOrbit, lerpVec, poseOf } from './camera';
import type { Box, CameraView, Capsule, Ground, Pose, TourBeat, Vec3 } from './types';

/** Turns tried, in order, for each raise step. */
export const SHOT_TURNS = [0, 20, -20, 40, -40, 65, -65, 90, -90, 130, -130, 180] as const;
export const SHOT_RAISES = [0, 1, 2] as const;
const RAISE_PITCH = 9;
const MAX_PITCH = 80;
const RAISE_DIST = 0.12;
/** A fixed view rises this much (m) per raise step. */
const RAISE_FIXED_M = 1.6;
const MIN_CAMERA_M = 0.45;
const MIN_SIGHT_M = 0.2;
const SIGHT_PARTS = 12;
const OBSTACLE_GROW = 0.9;
const TALL_OBSTACLE_M = 0.8;
const NEAR_TARGET_M = 2;
const HIT_SLACK_M = 0.5;
const BEAT_CHECKS = [0, 0.2, 0.4, 0.6, 0.8, 1];
const FLIGHT_PARTS = 48;
const LIFT_STEP = 2;
const LIFT_RANGE = 40;
/** Flights shorter than this (m) are not checked. */
const MIN_FLIGHT_M = 1;
const SIGHT_STEP_M = 1.5;
const LOW_SIGHT_M = 26;
const SIGHT_R = 6;
const LOW_CAMERA_M = 32;
const CAMERA_DISC_R = 14;
const DEG = Math.PI / 180;

export interface ShotScene {
  ground: Ground;
  obstacles: readonly Box[];
}

const inside = (p: Vec3, b: Box, grow: number) =>
  p.x >= b.min.x - grow &&
  p.x <= b.max.x + grow &&
  p.y >= b.min.y - grow &&
  p.y <= b.max.y + grow &&
  p.z >= b.min.z - grow &&
  p.z <= b.max.z + grow;

/** Distance along the ray from p toward unit direction d to box b, or null when it misses. */
function rayHit(p: Vec3, d: Vec3, b: Box): number | null {
  let near = 0;
  let far = Infinity;
  for (const k of ['x', 'y', 'z'] as const) {
    if (Math.abs(d[k]) < 1e-12) {
      if (p[k] < b.min[k] || p[k] > b.max[k]) return null;
      continue;
    }
    const a = (b.min[k] - p[k]) / d[k];
    const c = (b.max[k] - p[k]) / d[k];
    near = Math.max(near, Math.min(a, c));
    far = Math.min(far, Math.max(a, c));
    if (near > far) return null;
  }
  return near;
}

/** Whether a camera at p looking at t is in the ground, in a thing, or has a thing in its way. */
export function blocked(pose: Pose, scene: ShotScene): boolean {
  const { p, t } = pose;
  const { ground, obstacles } = scene;
  if (p.y < ground(p.x, p.z) + MIN_CAMERA_M) return true;
  for (let k = 1; k < SIGHT_PARTS; k++) {
    const q = lerpVec(p, t, k / SIGHT_PARTS);
    if (q.y < ground(q.x, q.z) + MIN_SIGHT_M) return true;
  }
  const len = distance(p, t);
  const d = { x: (t.x - p.x) / len, y: (t.y - p.y) / len, z: (t.z - p.z) / len };
  for (const b of obstacles) {
    if (inside(p, b, OBSTACLE_GROW)) return true;
    if (b.max.y - b.min.y < TALL_OBSTACLE_M || inside(t, b, NEAR_TARGET_M)) continue;
    const hit = len > 0 ? rayHit(p, d, b) : null;
    if (hit !== null && hit < len - HIT_SLACK_M) return true;
  }
  return false;
}

const beatClear = (from: CameraView, to: CameraView, scene: ShotScene) =>
  BEAT_CHECKS.every((f) => !blocked(beatPose(from, to, f), scene));

/** A view turned by g degrees about the vertical through its target and raised by f steps. */
export function turnedView(v: CameraView, g: number, f: number): CameraView {
  if (isOrbit(v))
    return {
      target: v.target,
      yaw: v.yaw + g,
      pitch: Math.min(MAX_PITCH, v.pitch + RAISE_PITCH * f),
      dist: v.dist * (1 + RAISE_DIST * f),
    };
  const dx = v.pos.x - v.target.x;
  const dz = v.pos.z - v.target.z;
  const c = Math.cos(g * DEG);
  const s = Math.sin(g * DEG);
  return {
    pos: {
      x: v.target.x + dx * c + dz * s,
      y: v.pos.y + RAISE_FIXED_M * f,
      z: v.target.z - dx * s + dz * c,
    },
    target: v.target,
  };
}

function fixBeat(beat: TourBeat, scene: ShotScene): void {
  if (beat.inside || beatClear(beat.from, beat.to, scene)) return;
  for (const f of SHOT_RAISES)
    for (const g of SHOT_TURNS) {
      if (f === 0 && g === 0) continue;
      const from = turnedView(beat.from, g, f);
      const to = turnedView(beat.to, g, f);
      if (beatClear(from, to, scene)) {
        beat.from = from;
        beat.to = to;
        return;
      }
    }
}

function flightBlocked(a: Pose, b: Pose, lift: number, scene: ShotScene): boolean {
  for (let k = 1; k < FLIGHT_PARTS; k++) {
    const { p } = flightPose(a, b, k / FLIGHT_PARTS, lift);
    if (p.y < scene.ground(p.x, p.z) + MIN_CAMERA_M) return true;
    if (scene.obstacles.some((o) => inside(p, o, OBSTACLE_GROW))) return true;
  }
  return false;
}

/** Whether a beat is reached by a flight that is worth checking: not a cut nor the first, over 1 m. */
export function flightInto(beats: readonly TourBeat[], i: number): { a: Pose; b: Pose } | null {
  if (i === 0 || beats[i].cut) return null;
  const a = poseOf(beats[i - 1].to);
  const b = poseOf(beats[i].from);
  return distance(a.p, b.p) > MIN_FLIGHT_M ? { a, b } : null;
}

function fixFlight(beats: TourBeat[], i: number, scene: ShotScene): void {
  const flight = flightInto(beats, i);
  if (!flight) return;
  const base = defaultLift(flight.a.p, flight.b.p);
  if (!flightBlocked(flight.a, flight.b, base, scene)) return;
  for (let lift = base + LIFT_STEP; lift <= base + LIFT_RANGE + 1e-9; lift += LIFT_STEP)
    if (!flightBlocked(flight.a, flight.b, lift, scene)) {
      beats[i].lift = lift;
      return;
    }
}

/** Moves blocked beats to the first clear turn and raise, and lifts blocked flights; in place. */
export function fixShots(beats: TourBeat[], scene: ShotScene): void {
  for (const beat of beats) fixBeat(beat, scene);
  for (let i = 1; i < beats.length; i++) fixFlight(beats, i, scene);
}

/** The vegetation-free shapes that keep camera views clear: low runs of each sight line, a disc at low cameras. */
export function sightCapsules(views: readonly Pose[], ground: Ground): Capsule[] {
  const out: Capsule[] = [];
  for (const { p, t } of views) {
    const steps = Math.max(2, Math.ceil(distance(p, t) / SIGHT_STEP_M));
    let run: [number, number][] = [];
    const close = () => {
      if (run.length) out.push({ a: run[0], b: run[run.length - 1], r: SIGHT_R });
      run = [];
    };
    for (let i = 0; i <= steps; i++) {
      const q = lerpVec(p, t, i / steps);
      if (q.y - ground(q.x, q.z) < LOW_SIGHT_M) run.push([q.x, q.z]);
      else close();
    }
    close();
    if (p.y - ground(p.x, p.z) < LOW_CAMERA_M)
      out.push({ a: [p.x, p.z], b: [p.x, p.z], r: CAMERA_DISC_R });
  }
  return out;
}

/** Whether (x, z) lies in one of the vegetation-free shapes. */
export function inClearing(x: number, z: number, shapes: readonly Capsule[]): boolean {
  return shapes.some(({ a, b, r }) => {
    const vx = b[0] - a[0];
    const vz = b[1] - a[1];
    const len2 = vx * vx + vz * vz;
    const k = len2 > 0 ? Math.max(0, Math.min(1, ((x - a[0]) * vx + (z - a[1]) * vz) / len2)) : 0;
    return Math.hypot(x - a[0] - k * vx, z - a[1] - k * vz) < r;
  });
}
