// Vegetation scattered around a reel shot: a Park–Miller generator per entry, points uniform over
// a ring's area, kept off the shot's things, its market rows and the camera's line of sight.
import type { Pose } from '../tour/types';
import type { ScatterEntry, ShotItem } from './types';

const MODULUS = 2_147_483_647;
const MULTIPLIER = 48_271;
const SEED_FACTOR = 2_654_435_761n;
const ATTEMPTS_PER_OBJECT = 30;
const DEG = Math.PI / 180;

/** Tree ids: two catalog pines and the tree props. */
const TREE_PROPS = [
  'vegSpruce',
  'vegFir',
  'vegPonderosa',
  'vegPinyon',
  'vegJuniper',
  'vegOak',
  'vegMaple',
  'vegCottonwood',
  'vegBirch',
  'vegAspen',
  'vegPalm',
  'vegSaguaro',
];
const TREES: ReadonlySet<string> = new Set([
  'pine',
  'pinetall',
  ...TREE_PROPS.map((m) => `prop:${m}`),
]);
export const isTree = (id: string) => TREES.has(id);

const MARKET_ROW = 'marketrow';
/** Radii of the discs things occupy. */
const ITEM_DISC = { row: 0, tree: 2, other: 5 };
const SCATTER_DISC = { tree: 1.2, other: 0.4 };
/** Extra clearance a new tree or other object keeps from an occupied disc. */
const GAP = { tree: 2.2, other: 0.9 };
const ROW_HALF = { across: 1.4, along: 16.5 };
/** Camera clearances. */
const CAMERA = {
  other: 2.5,
  treeLine: 3.5,
  lineMax: 60,
  lineBeyond: 25,
  lineBelow: 40,
  coneBelow: 30,
  near: { m: 12, deg: 42 },
  far: { m: 30, deg: 20 },
};

/** Park–Miller steps as exact integers; `next` answers a fraction in (0, 1). */
export function parkMiller(seed: number): { next(): number } {
  let s = Number((BigInt(Math.trunc(seed)) * SEED_FACTOR) % BigInt(MODULUS));
  if (s <= 0) s += MODULUS - 1;
  return {
    next() {
      s = (s * MULTIPLIER) % MODULUS;
      return s / MODULUS;
    },
  };
}

export interface Placed {
  id: string;
  x: number;
  z: number;
  rot: number;
}

interface Disc {
  x: number;
  z: number;
  r: number;
}

const itemDisc = (it: ShotItem): Disc => ({
  x: it.x,
  z: it.z,
  r: it.id === MARKET_ROW ? ITEM_DISC.row : isTree(it.id) ? ITEM_DISC.tree : ITEM_DISC.other,
});

function nearRow(x: number, z: number, rows: readonly ShotItem[]): boolean {
  return rows.some((r) => {
    const a = (r.rot ?? 0) * DEG;
    const dx = x - r.x;
    const dz = z - r.z;
    const along = dx * Math.cos(a) - dz * Math.sin(a);
    const across = dx * Math.sin(a) + dz * Math.cos(a);
    return Math.abs(across) < ROW_HALF.across && Math.abs(along) < ROW_HALF.along;
  });
}

/** Distance from (x, z) to the segment a–b in the ground plane. */
function segmentDistance(
  x: number,
  z: number,
  ax: number,
  az: number,
  bx: number,
  bz: number,
): number {
  const vx = bx - ax;
  const vz = bz - az;
  const len2 = vx * vx + vz * vz;
  const k = len2 > 0 ? Math.max(0, Math.min(1, ((x - ax) * vx + (z - az) * vz) / len2)) : 0;
  return Math.hypot(x - ax - k * vx, z - az - k * vz);
}

/** Whether an object at (x, z) would stand in the way of the camera at one of its samples. */
export function inCameraWay(x: number, z: number, tree: boolean, cams: readonly Pose[]): boolean {
  return cams.some(({ p, t }) => {
    const d = Math.hypot(x - p.x, z - p.z);
    if (!tree) return d < CAMERA.other;
    const hx = t.x - p.x;
    const hz = t.z - p.z;
    const hl = Math.hypot(hx, hz) || 1;
    const sight = Math.hypot(hx, t.y - p.y, hz);
    const reach = Math.min(CAMERA.lineMax, sight + CAMERA.lineBeyond);
    if (p.y < CAMERA.lineBelow) {
      const ex = p.x + (hx / hl) * reach;
      const ez = p.z + (hz / hl) * reach;
      if (segmentDistance(x, z, p.x, p.z, ex, ez) < CAMERA.treeLine) return true;
    }
    if (p.y >= CAMERA.coneBelow || d === 0) return p.y < CAMERA.coneBelow;
    const off =
      Math.acos(Math.max(-1, Math.min(1, ((x - p.x) * hx + (z - p.z) * hz) / (d * hl)))) / DEG;
    return (
      (d < CAMERA.near.m && off < CAMERA.near.deg) || (d < CAMERA.far.m && off < CAMERA.far.deg)
    );
  });
}

/** The scatter of all entries, in order, around the shot's items and out of the camera's way. */
export function scatterShot(
  entries: readonly ScatterEntry[],
  items: readonly ShotItem[],
  cams: readonly Pose[],
): Placed[] {
  const discs: Disc[] = items.map(itemDisc);
  const rows = items.filter((it) => it.id === MARKET_ROW);
  const out: Placed[] = [];
  for (const e of entries) {
    const rand = parkMiller(e.seed);
    const [r0, r1] = e.r;
    const [cx, cz] = e.c ?? [0, 0];
    let placed = 0;
    for (let attempt = 0; attempt < ATTEMPTS_PER_OBJECT * e.n && placed < e.n; attempt++) {
      const radius = Math.sqrt(r0 * r0 + rand.next() * (r1 * r1 - r0 * r0));
      const u = rand.next();
      const angle = (e.arc ? e.arc[0] + u * (e.arc[1] - e.arc[0]) : u * 360) * DEG;
      const x = cx + Math.sin(angle) * radius;
      const z = cz + Math.cos(angle) * radius;
      const id = e.ids[placed % e.ids.length];
      const tree = isTree(id);
      const gap = tree ? GAP.tree : GAP.other;
      if (discs.some((d) => Math.hypot(x - d.x, z - d.z) < d.r + gap)) continue;
      if (nearRow(x, z, rows) || inCameraWay(x, z, tree, cams)) continue;
      const rot = Math.round(rand.next() * 360);
      out.push({ id, x, z, rot });
      discs.push({ x, z, r: tree ? SCATTER_DISC.tree : SCATTER_DISC.other });
      placed++;
    }
  }
  return out;
}
