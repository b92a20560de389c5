// The real neighbourhood as the land around the lot reads it: the ground its buildings, roads and
// poles take (kept free of plants, scenery and grass), and its radius. No source answers in this
// build, so the world holds none and nothing is kept off; a loaded one arrives as the world's
// context.
import { insidePolygon, polygonDistance } from '../../lib/polygon';

/** What of a neighbourhood the blocked ground is made from (world metres). */
export interface NeighbourhoodGround {
  /** Radius the neighbourhood was read for (m). */
  r: number;
  buildings: readonly { ring: readonly (readonly [number, number])[] }[];
  roads: readonly { pts: readonly (readonly [number, number])[]; w: number }[];
  infra: readonly { x: number; z: number }[];
}

/** The land around the lot keeps off a loaded neighbourhood: its radius and its blocked cells. */
export interface NeighbourhoodBlock {
  r: number;
  blocked: (x: number, z: number) => boolean;
}

/** The grid reaches this far (m) beyond the neighbourhood's radius. */
const GRID_BEYOND_M = 130;
/** Cells are kept this far (m) beyond a building's margin. */
const CELL_HALF_M = 0.5;
/** Roads are sampled this often (m). */
const ROAD_STEP_M = 0.7;

/**
 * Marks, on a 1 m grid over ±(r + 130) m, every cell under or within margin + 0.5 m of a building,
 * the 3 × 3 cells round every pole or other node, and every cell within half the road's width +
 * margin of a road (sampled every 0.7 m). Answers the test of a point; outside the grid, free.
 */
export function blockedCells(
  n: NeighbourhoodGround,
  margin = 0.6,
): (x: number, z: number) => boolean {
  const half = Math.ceil(n.r + GRID_BEYOND_M);
  const side = 2 * half + 1;
  const cells = new Uint8Array(side * side);
  const index = (x: number, z: number): number => {
    const j = Math.round(x) + half;
    const i = Math.round(z) + half;
    return j < 0 || i < 0 || j >= side || i >= side ? -1 : i * side + j;
  };
  const mark = (x: number, z: number): void => {
    const k = index(x, z);
    if (k >= 0) cells[k] = 1;
  };
  const reach = margin + CELL_HALF_M;
  for (const b of n.buildings) {
    const xs = b.ring.map((p) => p[0]);
    const zs = b.ring.map((p) => p[1]);
    const x0 = Math.floor(Math.min(...xs) - reach);
    const x1 = Math.ceil(Math.max(...xs) + reach);
    const z0 = Math.floor(Math.min(...zs) - reach);
    const z1 = Math.ceil(Math.max(...zs) + reach);
    for (let z = Math.max(z0, -half); z <= Math.min(z1, half); z++)
      for (let x = Math.max(x0, -half); x <= Math.min(x1, half); x++)
        if (insidePolygon(b.ring, x, z) || polygonDistance(b.ring, x, z) <= reach) mark(x, z);
  }
  for (const node of n.infra)
    for (let a = -1; a <= 1; a++) for (let c = -1; c <= 1; c++) mark(node.x + a, node.z + c);
  for (const road of n.roads) {
    const r = road.w / 2 + margin;
    const ri = Math.ceil(r);
    for (let k = 1; k < road.pts.length; k++) {
      const [ax, az] = road.pts[k - 1];
      const [bx, bz] = road.pts[k];
      const steps = Math.max(1, Math.ceil(Math.hypot(bx - ax, bz - az) / ROAD_STEP_M));
      for (let s = 0; s <= steps; s++) {
        const px = ax + ((bx - ax) * s) / steps;
        const pz = az + ((bz - az) * s) / steps;
        const cx = Math.round(px);
        const cz = Math.round(pz);
        for (let a = -ri; a <= ri; a++)
          for (let c = -ri; c <= ri; c++)
            if (Math.hypot(cx + c - px, cz + a - pz) <= r) mark(cx + c, cz + a);
      }
    }
  }
  return (x, z) => {
    const k = index(x, z);
    return k >= 0 && cells[k] === 1;
  };
}

const blocks = new WeakMap<object, NeighbourhoodBlock>();

/**
 * The block of the world's context when it is a neighbourhood (its blocked cells made once per
 * neighbourhood); null for none or anything else.
 */
export function neighbourhoodBlock(context: unknown): NeighbourhoodBlock | null {
  if (!context || typeof context !== 'object') return null;
  const n = context as Partial<NeighbourhoodGround>;
  if (
    typeof n.r !== 'number' ||
    !Array.isArray(n.buildings) ||
    !Array.isArray(n.roads) ||
    !Array.isArray(n.infra)
  )
    return null;
  let block = blocks.get(context);
  if (!block) {
    block = { r: n.r, blocked: blockedCells(n as NeighbourhoodGround) };
    blocks.set(context, block);
  }
  return block;
}

/**
 * A neighbour building as the lot reads it: its outline (world metres) and floor area (m²), and
 * where the neighbourhood gives them its wall height (m) and roof shape.
 */
export interface NeighbourBuilding {
  ring: readonly (readonly [number, number])[];
  area: number;
  wall?: number;
  roof?: string;
  /** The roof measured from the lidar, once a scan matched one. */
  lid?: unknown;
}

/** The buildings of the world's context when it holds any; none otherwise. */
export function neighbourBuildings(context: unknown): readonly NeighbourBuilding[] {
  const c = context as { buildings?: unknown } | null | undefined;
  return c && typeof c === 'object' && Array.isArray(c.buildings)
    ? (c.buildings as NeighbourBuilding[])
    : [];
}
