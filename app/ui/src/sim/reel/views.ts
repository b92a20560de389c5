// Where a reel shot's camera stands: subject-anchored views that put the subject at a screen
// position, the path between views (straight, or a curve through a middle view) and turning a
// whole shot about the vertical through its origin.
import { lerpVec, orbitPosition, vec } from '../tour/camera';
import type { Pose, Vec3 } from '../tour/types';
import type { BuiltinShot, Pair, ShotView, SubjectView } from './types';

const DEG = Math.PI / 180;
export const DEFAULT_FOV = 46;
/** Subject-anchored views look at a point this far along their view. */
const LOOK_M = 40;
const ASPECT = 16 / 9;

const isSubject = (v: ShotView): v is SubjectView => 's' in v;

/** A subject-anchored view: the camera on the bearing, turned so the subject sits at `at`. */
export function subjectPose(v: SubjectView, fov: number): Pose {
  const p = vec(v.s.x + Math.sin(v.b * DEG) * v.dist, v.h, v.s.z + Math.cos(v.b * DEG) * v.dist);
  const dx = v.s.x - p.x;
  const dy = v.s.y - p.y;
  const dz = v.s.z - p.z;
  const half = Math.tan((fov * DEG) / 2);
  const heading = Math.atan2(dx, dz) + Math.atan((2 * v.at[0] - 1) * half * ASPECT);
  const pitch = Math.atan2(dy, Math.hypot(dx, dz)) + Math.atan((2 * v.at[1] - 1) * half);
  const cp = Math.cos(pitch);
  const t = vec(
    p.x + Math.sin(heading) * cp * LOOK_M,
    p.y + Math.sin(pitch) * LOOK_M,
    p.z + Math.cos(heading) * cp * LOOK_M,
  );
  return { p, t };
}

export function shotPose(v: ShotView, fov: number): Pose {
  if (isSubject(v)) return subjectPose(v, fov);
  if ('yaw' in v)
    return { p: orbitPosition({ target: v.t, yaw: v.yaw, pitch: v.pitch, dist: v.dist }), t: v.t };
  return { p: v.p, t: v.t };
}

const weigh = (a: Vec3, b: Vec3, c: Vec3, wa: number, wb: number, wc: number): Vec3 =>
  vec(
    a.x * wa + b.x * wb + c.x * wc,
    a.y * wa + b.y * wb + c.y * wc,
    a.z * wa + b.z * wb + c.z * wc,
  );

/** The shot's camera at f: straight from `from` to `to`, or the curve through `mid` at 0.5. */
export function shotPoseAt(
  shot: Pick<BuiltinShot, 'from' | 'mid' | 'to' | 'fov'>,
  f: number,
): Pose {
  const fov = shot.fov ?? DEFAULT_FOV;
  const a = shotPose(shot.from, fov);
  const c = shotPose(shot.to, fov);
  if (!shot.mid) return { p: lerpVec(a.p, c.p, f), t: lerpVec(a.t, c.t, f) };
  const b = shotPose(shot.mid, fov);
  const wa = (1 - f) * (1 - 2 * f);
  const wb = 4 * f * (1 - f);
  const wc = f * (2 * f - 1);
  return { p: weigh(a.p, b.p, c.p, wa, wb, wc), t: weigh(a.t, b.t, c.t, wa, wb, wc) };
}

/** A point turned by `deg` about the vertical through the origin (the sense yaw grows in). */
export function turnPoint<T extends { x: number; z: number }>(p: T, deg: number): T {
  const c = Math.cos(deg * DEG);
  const s = Math.sin(deg * DEG);
  return { ...p, x: p.x * c + p.z * s, z: -p.x * s + p.z * c };
}

function turnPair([x, z]: Pair, deg: number): Pair {
  const q = turnPoint({ x, z }, deg);
  return [q.x, q.z];
}

function turnView(v: ShotView, deg: number): ShotView {
  if (isSubject(v)) return { ...v, s: turnPoint(v.s, deg), b: v.b + deg };
  if ('yaw' in v) return { ...v, t: turnPoint(v.t, deg), yaw: v.yaw + deg };
  return { p: turnPoint(v.p, deg), t: turnPoint(v.t, deg) };
}

/** The bearing (degrees) from a view's target to its camera. */
export function viewBearing(v: ShotView, fov = DEFAULT_FOV): number {
  if (isSubject(v)) return v.b;
  if ('yaw' in v) return v.yaw;
  const pose = shotPose(v, fov);
  return Math.atan2(pose.p.x - pose.t.x, pose.p.z - pose.t.z) / DEG;
}

/** The shot turned by `deg`: items, scatter centres and arcs, and every view. */
export function turnShot<S extends Pick<BuiltinShot, 'items' | 'scatter' | 'from' | 'to' | 'mid'>>(
  shot: S,
  deg: number,
): S {
  return {
    ...shot,
    items: shot.items.map((it) => ({ ...turnPoint(it, deg), rot: (it.rot ?? 0) + deg })),
    scatter: shot.scatter.map((e) => ({
      ...e,
      ...(e.c ? { c: turnPair(e.c, deg) } : {}),
      ...(e.arc ? { arc: [e.arc[0] + deg, e.arc[1] + deg] as Pair } : {}),
    })),
    from: turnView(shot.from, deg),
    to: turnView(shot.to, deg),
    ...(shot.mid ? { mid: turnView(shot.mid, deg) } : {}),
  };
}
