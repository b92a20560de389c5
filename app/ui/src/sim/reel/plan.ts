// What a reel shot films: its things (items and scatter) in layout order with their pop-in
// starts, and where the camera stands at each fraction of the shot.
import type { Ground, Pose, Vec3 } from '../tour/types';
import { popStarts } from './popin';
import { scatterShot } from './scatter';
import type { BuiltinShot, ShotFile, ShotItem, ShotView, TrackCam } from './types';
import { DEFAULT_FOV, shotPoseAt, turnShot, viewBearing } from './views';

/** Built-in shots keep the camera at least this far above the ground under it (m). */
const MIN_ABOVE_GROUND_M = 0.8;
/** Matched cameras look this far along their forward vector (m). */
const TRACK_LOOK_M = 60;
/** The camera path is sampled this often to keep the scatter out of its way. */
export const SCATTER_SAMPLES = 8;
/** …and this often to clear the vegetation along it. */
export const CLEAR_SAMPLES = 10;

/** One thing laid out for a shot; `y` lifts it (matched shots). */
export interface ShotThing {
  id: string;
  x: number;
  z: number;
  rot: number;
  y?: number;
}

/** A camera for one frame: where it stands, what it looks at, and its up direction when set. */
export interface FramePose extends Pose {
  up?: Vec3;
}

export interface ShotPlan {
  things: ShotThing[];
  /** Each thing's pop-in start on the 0..1 timeline. */
  starts: number[];
  fov: number;
  /** The camera at fraction f of the shot. */
  pose(f: number): FramePose;
}

const vec = (x: number, y: number, z: number): Vec3 => ({ x, y, z });
const isSubject = (v: ShotView): v is Extract<ShotView, { s: Vec3 }> => 's' in v;

/** The point a built-in shot is about: its subject, an orbit's target, else the origin. */
export function subjectOf(shot: Pick<BuiltinShot, 'from' | 'to'>): Vec3 {
  for (const v of [shot.from, shot.to]) {
    if (isSubject(v)) return v.s;
    if ('yaw' in v) return v.t;
  }
  return vec(0, 0, 0);
}

/** The turn a built-in shot takes: its spot's turn, else the one that puts the sun at its angle. */
export function shotTurn(shot: BuiltinShot, sunBearing: number): number {
  if (shot.at) return shot.turn ?? 0;
  if (shot.sun === undefined) return 0;
  return sunBearing - shot.sun - viewBearing(shot.from, shot.fov ?? DEFAULT_FOV);
}

/** Fractions 0..1 in `n` equal steps (one frame: 0). */
export function fractions(n: number): number[] {
  return Array.from({ length: n }, (_, k) => (n > 1 ? k / (n - 1) : 0));
}

const placed = (it: ShotItem): ShotThing => ({
  id: it.id,
  x: it.x,
  z: it.z,
  rot: it.rot ?? 0,
  ...(it.y !== undefined ? { y: it.y } : {}),
});

function planOf(
  items: readonly ShotItem[],
  scatter: BuiltinShot['scatter'],
  subject: Vec3,
  fov: number,
  pose: (f: number) => FramePose,
): ShotPlan {
  const cams = fractions(SCATTER_SAMPLES).map(pose);
  const things = [...items.map(placed), ...scatterShot(scatter, items, cams)];
  return { things, starts: popStarts(things, subject), fov, pose };
}

/** A built-in shot turned by `turn`: its views raised by the ground under the subject and kept off the ground. */
export function builtinPlan(shot: BuiltinShot, turn: number, ground: Ground): ShotPlan {
  const turned = turnShot(shot, turn);
  const subject = subjectOf(turned);
  const fov = shot.fov ?? DEFAULT_FOV;
  const pose = (f: number): FramePose => {
    const base = ground(subject.x, subject.z);
    const { p, t } = shotPoseAt({ ...turned, fov }, f);
    const under = ground(p.x, p.z) + MIN_ABOVE_GROUND_M;
    const lift = base + Math.max(0, under - (p.y + base));
    return { p: vec(p.x, p.y + lift, p.z), t: vec(t.x, t.y + lift, t.z) };
  };
  return planOf(turned.items, turned.scatter, subject, fov, pose);
}

const fromArray = ([x, y, z]: TrackCam['p']): Vec3 => vec(x, y, z);

/** A matched shot: its track's entry nearest each fraction, looking along its forward vector. */
export function matchedPlan(shot: ShotFile): ShotPlan {
  const cams = shot.cams;
  const pose = (f: number): FramePose => {
    const c = cams[Math.round(f * (cams.length - 1))];
    const p = fromArray(c.p);
    const t = vec(
      p.x + c.f[0] * TRACK_LOOK_M,
      p.y + c.f[1] * TRACK_LOOK_M,
      p.z + c.f[2] * TRACK_LOOK_M,
    );
    return { p, t, up: fromArray(c.u) };
  };
  return planOf(shot.items, shot.scatter ?? [], vec(0, 0, 0), shot.fov, pose);
}
