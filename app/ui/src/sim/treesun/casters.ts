// What throws shade on the lot: tree crowns (ellipsoids, evergreen or not) and buildings (prisms
// over their outline up to a top height), and whether a ray from a point toward the sun meets one.

export interface CrownCaster {
  x: number;
  z: number;
  y0: number;
  y1: number;
  r: number;
  id?: string;
  /** Keeps its leaves all year. */
  ever: boolean;
}

export interface PrismCaster {
  ring: readonly (readonly [number, number])[];
  top: number;
  x0: number;
  x1: number;
  z0: number;
  z1: number;
}

export interface ShadeCasters {
  crowns: readonly CrownCaster[];
  prisms: readonly PrismCaster[];
}

export type Vec3 = readonly [number, number, number];

/** The casters within d (m) of (x, z): crowns within d + r, prisms whose box comes within d. */
export function nearCasters(c: ShadeCasters, x: number, z: number, d = 70): ShadeCasters {
  return {
    crowns: c.crowns.filter((k) => Math.hypot(k.x - x, k.z - z) <= d + k.r),
    prisms: c.prisms.filter(
      (p) => x >= p.x0 - d && x <= p.x1 + d && z >= p.z0 - d && z <= p.z1 + d,
    ),
  };
}

/** A prism from a building's outline and its top height. */
export function prismOf(ring: readonly (readonly [number, number])[], top: number): PrismCaster {
  const xs = ring.map((p) => p[0]);
  const zs = ring.map((p) => p[1]);
  return {
    ring,
    top,
    x0: Math.min(...xs),
    x1: Math.max(...xs),
    z0: Math.min(...zs),
    z1: Math.max(...zs),
  };
}

/**
 * Whether a ray from `o` along the unit direction `d` meets the crown: an ellipsoid of radius r
 * round the middle of y0..y1. A ray starting inside never counts (it is the crown over the point).
 */
export function hitsCrown(o: Vec3, d: Vec3, c: CrownCaster, reach = Infinity): boolean {
  const ry = Math.max(0.01, (c.y1 - c.y0) / 2);
  const cy = (c.y0 + c.y1) / 2;
  // In the crown's own scaled space the ellipsoid is a unit sphere.
  const ox = (o[0] - c.x) / c.r;
  const oy = (o[1] - cy) / ry;
  const oz = (o[2] - c.z) / c.r;
  const dx = d[0] / c.r;
  const dy = d[1] / ry;
  const dz = d[2] / c.r;
  const a = dx * dx + dy * dy + dz * dz;
  const b = 2 * (ox * dx + oy * dy + oz * dz);
  const k = ox * ox + oy * oy + oz * oz - 1;
  if (k <= 0 || b >= 0) return false;
  const disc = b * b - 4 * a * k;
  if (disc < 0) return false;
  return (-b - Math.sqrt(disc)) / (2 * a) <= reach;
}

/** Whether a ray from `o` along `d` crosses one of the prism's walls below its top. */
export function hitsPrism(o: Vec3, d: Vec3, p: PrismCaster, reach = Infinity): boolean {
  const n = p.ring.length;
  for (let i = 0, j = n - 1; i < n; j = i++) {
    const [ax, az] = p.ring[j];
    const [bx, bz] = p.ring[i];
    const ex = bx - ax;
    const ez = bz - az;
    const den = d[0] * ez - d[2] * ex;
    if (Math.abs(den) < 1e-12) continue;
    const t = ((ax - o[0]) * ez - (az - o[2]) * ex) / den;
    const s = ((ax - o[0]) * d[2] - (az - o[2]) * d[0]) / den;
    if (t <= 0 || t > reach || s < 0 || s > 1) continue;
    if (o[1] + t * d[1] < p.top) return true;
  }
  return false;
}

/** What a ray meets first in kind: "trees", "houses" or null. */
export function hitCaster(
  o: Vec3,
  d: Vec3,
  near: ShadeCasters,
  reach = Infinity,
): 'trees' | 'houses' | null {
  if (near.prisms.some((p) => hitsPrism(o, d, p, reach))) return 'houses';
  if (near.crowns.some((c) => hitsCrown(o, d, c, reach))) return 'trees';
  return null;
}

const DEG = Math.PI / 180;

/** The unit direction toward the sun at an altitude and azimuth (degrees; +x west, +z north). */
export function sunDirection(alt: number, az: number): Vec3 {
  const a = alt * DEG;
  const z = az * DEG;
  return [-Math.sin(z) * Math.cos(a), Math.sin(a), Math.cos(z) * Math.cos(a)];
}
