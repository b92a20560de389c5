// Camera paths of the tour: where an orbit or fixed view puts the camera, the drift along a beat,
// the arced flight between beats, and the easing curves of both.
import type { CameraView, OrbitView, Pose, TourBeat, Vec3 } from './types';

const DEG = Math.PI / 180;
/** The default flight arc: this share of the flight's length, at most MAX_DEFAULT_LIFT metres. */
const LIFT_SHARE = 0.15;
const MAX_DEFAULT_LIFT = 10;

export const isOrbit = (v: CameraView): v is OrbitView => 'yaw' in v;

export const vec = (x: number, y: number, z: number): Vec3 => ({ x, y, z });
export const lerp = (a: number, b: number, f: number) => a + (b - a) * f;
export const lerpVec = (a: Vec3, b: Vec3, f: number): Vec3 =>
  vec(lerp(a.x, b.x, f), lerp(a.y, b.y, f), lerp(a.z, b.z, f));
export const distance = (a: Vec3, b: Vec3) => Math.hypot(a.x - b.x, a.y - b.y, a.z - b.z);

/** The camera position of an orbit view. */
export function orbitPosition(v: OrbitView): Vec3 {
  const cp = Math.cos(v.pitch * DEG);
  return vec(
    v.target.x + Math.sin(v.yaw * DEG) * cp * v.dist,
    v.target.y + Math.sin(v.pitch * DEG) * v.dist,
    v.target.z + Math.cos(v.yaw * DEG) * cp * v.dist,
  );
}

export function poseOf(v: CameraView): Pose {
  return isOrbit(v) ? { p: orbitPosition(v), t: v.target } : { p: v.pos, t: v.target };
}

/** Along a beat at f: two orbits blend their terms; otherwise positions and targets blend. */
export function beatPose(from: CameraView, to: CameraView, f: number): Pose {
  if (isOrbit(from) && isOrbit(to))
    return poseOf({
      target: lerpVec(from.target, to.target, f),
      yaw: lerp(from.yaw, to.yaw, f),
      pitch: lerp(from.pitch, to.pitch, f),
      dist: lerp(from.dist, to.dist, f),
    });
  const a = poseOf(from);
  const b = poseOf(to);
  return { p: lerpVec(a.p, b.p, f), t: lerpVec(a.t, b.t, f) };
}

/** The arc a flight between two camera positions gets without a lift of its own. */
export function defaultLift(a: Vec3, b: Vec3): number {
  return Math.min(MAX_DEFAULT_LIFT, LIFT_SHARE * distance(a, b));
}

/** The lift a beat's flight uses: its own, else the default. */
export function liftOf(beat: Pick<TourBeat, 'lift'>, a: Pose, b: Pose): number {
  return beat.lift ?? defaultLift(a.p, b.p);
}

/** A flight from a to b at f, the camera raised by lift × sin(πf). */
export function flightPose(a: Pose, b: Pose, f: number, lift: number): Pose {
  const p = lerpVec(a.p, b.p, f);
  p.y += lift * Math.sin(Math.PI * f);
  return { p, t: lerpVec(a.t, b.t, f) };
}

/** Flights: slow out, fast through the middle, slow in. */
export function cubicInOut(f: number): number {
  return f < 0.5 ? 4 * f * f * f : 1 - Math.pow(2 - 2 * f, 3) / 2;
}

/** Holds: a gentle start and end. */
export function smoothstep(f: number): number {
  return f * f * (3 - 2 * f);
}
