// Rotations and moves of points, faces and whole part lists.
import { DEG, type Vec3 } from './palette';
import type { Face } from './faces';
import { isLampPart, isSpritePart, type Part } from './types';

/** Rotates a point by angles in degrees about x, then y, then z. */
export function rotatePoint(p: Vec3, rx: number, ry: number, rz: number): Vec3 {
  let [x, y, z] = p;
  if (rx) {
    const [c, s] = [Math.cos(rx * DEG), Math.sin(rx * DEG)];
    [y, z] = [y * c - z * s, y * s + z * c];
  }
  if (ry) {
    const [c, s] = [Math.cos(ry * DEG), Math.sin(ry * DEG)];
    [x, z] = [x * c + z * s, -x * s + z * c];
  }
  if (rz) {
    const [c, s] = [Math.cos(rz * DEG), Math.sin(rz * DEG)];
    [x, y] = [x * c - y * s, x * s + y * c];
  }
  return [x, y, z];
}

/** Rotates (degrees about x, y, z) then moves every point by `at`. */
export function transformPoints(points: readonly Vec3[], rot: Vec3, at: Vec3): Vec3[] {
  return points.map((p) => {
    const r = rotatePoint(p, rot[0], rot[1], rot[2]);
    return [r[0] + at[0], r[1] + at[1], r[2] + at[2]];
  });
}

export function transformFaces(faces: readonly Face[], rot: Vec3, at: Vec3): Face[] {
  return faces.map((f) => transformPoints(f, rot, at));
}

/** Moves a whole part list to (x, z), turned by `yaw` degrees about the vertical and raised by `lift`. */
export function placeParts(
  parts: readonly Part[],
  x: number,
  z: number,
  yaw = 0,
  lift = 0,
): Part[] {
  const at: Vec3 = [x, lift, z];
  return parts.map((p): Part => {
    if (isLampPart(p)) return { ...p, pos: transformPoints([p.pos], [0, yaw, 0], at)[0] };
    if (isSpritePart(p)) {
      const q = transformPoints([[p.pos[0], 0, p.pos[1]]], [0, yaw, 0], at)[0];
      return { ...p, pos: [q[0], q[2]] };
    }
    return { ...p, pts: transformPoints(p.pts, [0, yaw, 0], at) };
  });
}

/** Scales a part list about the origin (figures' sizes too). */
export function scaleParts(parts: readonly Part[], k: number): Part[] {
  return parts.map((p): Part => {
    if (isLampPart(p)) return { ...p, pos: [p.pos[0] * k, p.pos[1] * k, p.pos[2] * k] };
    if (isSpritePart(p)) return { ...p, pos: [p.pos[0] * k, p.pos[1] * k], w: p.w * k, h: p.h * k };
    return { ...p, pts: p.pts.map((q) => [q[0] * k, q[1] * k, q[2] * k] as Vec3) };
  });
}
