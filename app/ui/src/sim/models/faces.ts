// Face builders (a face is a list of corner points) and the point clouds builders hull into solids.
import { cross, length, normalize, sub, type Vec3 } from './palette';

export type Face = Vec3[];

/**
 * A 2D outline of [a, b] pairs made into a prism between x = x0 and x = x1: each outline point
 * sits at depth z = a and height y = b. Two caps plus one quad per edge.
 */
export function extrudeFaces(
  outline: readonly (readonly [number, number])[],
  x0: number,
  x1: number,
): Face[] {
  const near: Face = outline.map(([a, b]) => [x0, b, a]);
  const far: Face = outline.map(([a, b]) => [x1, b, a]);
  const faces: Face[] = [near, far.slice().reverse()];
  for (let i = 0; i < outline.length; i++) {
    const j = (i + 1) % outline.length;
    faces.push([near[i], near[j], far[j], far[i]]);
  }
  return faces;
}

/** The six faces of an axis box centred at (x, y, z): width along x, height, depth along z. */
export function boxFaces(x: number, y: number, z: number, w: number, h: number, d: number): Face[] {
  const [x0, x1, y0, y1, z0, z1] = [
    x - w / 2,
    x + w / 2,
    y - h / 2,
    y + h / 2,
    z - d / 2,
    z + d / 2,
  ];
  return [
    [
      [x0, y0, z0],
      [x1, y0, z0],
      [x1, y0, z1],
      [x0, y0, z1],
    ],
    [
      [x0, y1, z0],
      [x0, y1, z1],
      [x1, y1, z1],
      [x1, y1, z0],
    ],
    [
      [x0, y0, z0],
      [x0, y1, z0],
      [x1, y1, z0],
      [x1, y0, z0],
    ],
    [
      [x0, y0, z1],
      [x1, y0, z1],
      [x1, y1, z1],
      [x0, y1, z1],
    ],
    [
      [x0, y0, z0],
      [x0, y0, z1],
      [x0, y1, z1],
      [x0, y1, z0],
    ],
    [
      [x1, y0, z0],
      [x1, y1, z0],
      [x1, y1, z1],
      [x1, y0, z1],
    ],
  ];
}

/** A cylinder along x centred at the origin. */
export function cylinderFacesX(radius: number, len: number, segments = 10): Face[] {
  const ring = (x: number): Face =>
    Array.from({ length: segments }, (_, i) => {
      const a = (i / segments) * Math.PI * 2;
      return [x, Math.cos(a) * radius, Math.sin(a) * radius] as Vec3;
    });
  const a = ring(-len / 2);
  const b = ring(len / 2);
  const faces: Face[] = [a, b.slice().reverse()];
  for (let i = 0; i < segments; i++) {
    const j = (i + 1) % segments;
    faces.push([a[i], a[j], b[j], b[i]]);
  }
  return faces;
}

/** Area and unit normal of a planar face (Newell's method). */
function faceAreaNormal(face: Face): { area: number; normal: Vec3 } {
  let n: Vec3 = [0, 0, 0];
  for (let i = 1; i + 1 < face.length; i++) {
    const c = cross(sub(face[i], face[0]), sub(face[i + 1], face[0]));
    n = [n[0] + c[0], n[1] + c[1], n[2] + c[2]];
  }
  return { area: length(n) / 2, normal: normalize(n) };
}

/** A uniform point on the face's triangle fan, chosen by area. */
function pointOnFace(rng: () => number, face: Face): Vec3 {
  const tris: [Vec3, Vec3, Vec3, number][] = [];
  let total = 0;
  for (let i = 1; i + 1 < face.length; i++) {
    const a = length(cross(sub(face[i], face[0]), sub(face[i + 1], face[0]))) / 2;
    total += a;
    tris.push([face[0], face[i], face[i + 1], a]);
  }
  let pick = rng() * total;
  let tri = tris[tris.length - 1];
  for (const t of tris) {
    if (pick <= t[3]) {
      tri = t;
      break;
    }
    pick -= t[3];
  }
  let u = rng();
  let v = rng();
  if (u + v > 1) {
    u = 1 - u;
    v = 1 - v;
  }
  const [p0, p1, p2] = tri;
  return [0, 1, 2].map((k) => p0[k] + (p1[k] - p0[k]) * u + (p2[k] - p0[k]) * v) as Vec3;
}

/**
 * The faces' distinct corners (compared at 4 decimals), each moved by (rng - 0.5) x jitter x 0.6
 * per axis; with a jitter above 0 also round(area x density) points (at least 2) per face, on the
 * face and pushed along its normal by up to the jitter.
 */
export function surfacePoints(
  rng: () => number,
  faces: Face[],
  density: number,
  jitter: number,
): Vec3[] {
  const seen = new Set<string>();
  const out: Vec3[] = [];
  for (const face of faces) {
    for (const p of face) {
      const key = p.map((c) => c.toFixed(4)).join(',');
      if (seen.has(key)) continue;
      seen.add(key);
      out.push(p.map((c) => c + (rng() - 0.5) * jitter * 0.6) as Vec3);
    }
  }
  if (jitter > 0) {
    for (const face of faces) {
      const { area, normal } = faceAreaNormal(face);
      const n = Math.max(2, Math.round(area * density));
      for (let i = 0; i < n; i++) {
        const p = pointOnFace(rng, face);
        const push = rng() * jitter;
        out.push([p[0] + normal[0] * push, p[1] + normal[1] * push, p[2] + normal[2] * push]);
      }
    }
  }
  return out;
}

/** A random unit direction. */
function randomDirection(rng: () => number): Vec3 {
  const y = rng() * 2 - 1;
  const a = rng() * Math.PI * 2;
  const r = Math.sqrt(1 - y * y);
  return [Math.cos(a) * r, y, Math.sin(a) * r];
}

const radii3 = (r: number | Vec3): Vec3 => (typeof r === 'number' ? [r, r, r] : r);

/** Points on an ellipsoid along random directions, each radius scaled by 1 ± spread. */
export function ellipsoidPoints(
  rng: () => number,
  centre: Vec3,
  radii: number | Vec3,
  count: number,
  spread: number,
): Vec3[] {
  const r = radii3(radii);
  return Array.from({ length: count }, () => {
    const d = randomDirection(rng);
    const k = 1 + (rng() * 2 - 1) * spread;
    return [
      centre[0] + d[0] * r[0] * k,
      centre[1] + d[1] * r[1] * k,
      centre[2] + d[2] * r[2] * k,
    ] as Vec3;
  });
}

/** The points of a frustum's two rings: bottom radius r0 at y, top radius r1 at y + h. */
export function ringPoints(
  x: number,
  y: number,
  z: number,
  r0: number,
  r1: number,
  h: number,
  segments = 10,
  phase = 0,
): Vec3[] {
  const out: Vec3[] = [];
  for (const [r, yy] of [
    [r0, y],
    [r1, y + h],
  ] as const) {
    for (let i = 0; i < segments; i++) {
      const a = phase + (i / segments) * Math.PI * 2;
      out.push([x + Math.cos(a) * r, yy, z + Math.sin(a) * r]);
    }
  }
  return out;
}

/** The poles and ring points of a sphere, every second ring offset by half a segment. */
export function sphereCloud(centre: Vec3, radius: number | Vec3, rings = 5, segments = 9): Vec3[] {
  const r = radii3(radius);
  const out: Vec3[] = [
    [centre[0], centre[1] + r[1], centre[2]],
    [centre[0], centre[1] - r[1], centre[2]],
  ];
  for (let i = 1; i <= rings; i++) {
    const phi = (i / (rings + 1)) * Math.PI;
    const off = i % 2 === 0 ? Math.PI / segments : 0;
    for (let j = 0; j < segments; j++) {
      const a = off + (j / segments) * Math.PI * 2;
      out.push([
        centre[0] + Math.sin(phi) * Math.cos(a) * r[0],
        centre[1] + Math.cos(phi) * r[1],
        centre[2] + Math.sin(phi) * Math.sin(a) * r[2],
      ]);
    }
  }
  return out;
}

/** An apex, a base ring and extra random points inside a cone standing on (x, y, z), jittered. */
export function coneCloud(
  rng: () => number,
  x: number,
  y: number,
  z: number,
  radius: number,
  h: number,
  extra: number,
  jitter: number,
  segments = 8,
): Vec3[] {
  const j = () => (rng() - 0.5) * jitter;
  const out: Vec3[] = [[x + j(), y + h, z + j()]];
  for (let i = 0; i < segments; i++) {
    const a = (i / segments) * Math.PI * 2;
    out.push([x + Math.cos(a) * radius + j(), y + j() * 0.2, z + Math.sin(a) * radius + j()]);
  }
  for (let i = 0; i < extra; i++) {
    const t = rng();
    const a = rng() * Math.PI * 2;
    const r = radius * (1 - t) * Math.sqrt(rng());
    out.push([x + Math.cos(a) * r + j(), y + t * h, z + Math.sin(a) * r + j()]);
  }
  return out;
}
