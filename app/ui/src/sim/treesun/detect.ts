// Trees and shrubs measured from a lidar cloud: a 0.5 m canopy-height grid, tree tops as local
// highs (close tops with no dip between them are one tree), crowns grown down from each top, and
// the low patches left over split into shrubs.

export interface CloudPoint {
  x: number;
  z: number;
  /** Height above the ground (m); NaN without ground. */
  hag: number;
  cls: number;
}

export interface MeasuredTree {
  id: string;
  x: number;
  z: number;
  r: number;
  h: number;
  shrub: false;
  cb: number;
  stop: number;
}

export interface MeasuredShrub {
  id: string;
  x: number;
  z: number;
  r: number;
  h: number;
  shrub: true;
}

const CELL = 0.5;
/** Noise, water, bridges, high noise and buildings. */
const IGNORED: ReadonlySet<number> = new Set([6, 7, 9, 17, 18]);
const GROUND_CLASS = 2;
const LOW_M = 0.3;
const HIGH_M = 60;
const HIGH_COUNT_M = 2;
const TOP_MIN_M = 5;
const DIP = 0.82;
const GROW_MIN_M = 1.5;
const GROW_SHARE = 0.4;
const MIN_R = 0.8;
const CB_FROM_M = 1.5;
const CB_MAX_POINTS = 4000;
const CB_MIN_POINTS = 12;
const SHRUB = {
  lo: 0.6,
  hi: 5,
  minArea: 0.8,
  square: 2.5,
  squareArea: 0.6,
  rMin: 0.5,
  rMax: 1.8,
} as const;

const r2 = (v: number): number => Math.round(v * 100) / 100;

/** The 0.5 m grid over the box and what each cell holds. */
interface Grid {
  nx: number;
  nz: number;
  N: number;
  x0: number;
  z0: number;
  h: Float32Array;
  all: Uint32Array;
  high: Uint32Array;
  pointsIn: number[][];
  cellOf: (x: number, z: number) => number;
  cx: (k: number) => number;
  cz: (k: number) => number;
}

/** Steps 1 and 2: canopy heights per cell, holes filled from their highest neighbour, smoothed. */
function canopy(
  cloud: readonly CloudPoint[],
  box: readonly [number, number, number, number],
  blocked: (x: number, z: number) => boolean,
): Grid {
  const [x0, x1, z0, z1] = box;
  const nx = Math.max(1, Math.ceil((x1 - x0) / CELL));
  const nz = Math.max(1, Math.ceil((z1 - z0) / CELL));
  const N = nx * nz;
  const cellOf = (x: number, z: number): number => {
    const j = Math.floor((x - x0) / CELL);
    const i = Math.floor((z - z0) / CELL);
    return j < 0 || i < 0 || j >= nx || i >= nz ? -1 : i * nx + j;
  };
  const cx = (k: number) => x0 + ((k % nx) + 0.5) * CELL;
  const cz = (k: number) => z0 + (Math.floor(k / nx) + 0.5) * CELL;
  // 1. Canopy heights, point and high counts per cell.
  const raw = new Float32Array(N);
  const all = new Uint32Array(N);
  const high = new Uint32Array(N);
  const pointsIn: number[][] = Array.from({ length: N }, () => []);
  for (const p of cloud) {
    if (IGNORED.has(p.cls) || !Number.isFinite(p.hag)) continue;
    const k = cellOf(p.x, p.z);
    if (k < 0) continue;
    all[k]++;
    if (p.cls === GROUND_CLASS || p.hag < LOW_M || p.hag > HIGH_M || blocked(p.x, p.z)) continue;
    raw[k] = Math.max(raw[k], p.hag);
    if (p.hag > HIGH_COUNT_M) high[k]++;
    pointsIn[k].push(p.hag);
  }
  // 2. Holes filled from their highest neighbour, then smoothed 1-2-1.
  const filled = raw.slice();
  for (let i = 1; i < nz - 1; i++)
    for (let j = 1; j < nx - 1; j++) {
      const k = i * nx + j;
      if (raw[k] > 0) continue;
      let n = 0;
      let top = 0;
      for (let a = -1; a <= 1; a++)
        for (let b = -1; b <= 1; b++) {
          const v = raw[k + a * nx + b];
          if ((a || b) && v > 0) [n, top] = [n + 1, Math.max(top, v)];
        }
      if (n >= 4) filled[k] = top;
    }
  const h = new Float32Array(N);
  for (let i = 0; i < nz; i++)
    for (let j = 0; j < nx; j++) {
      let s = 0;
      let w = 0;
      for (let a = -1; a <= 1; a++)
        for (let b = -1; b <= 1; b++) {
          const ii = i + a;
          const jj = j + b;
          if (ii < 0 || jj < 0 || ii >= nz || jj >= nx) continue;
          const wt = (2 - Math.abs(a)) * (2 - Math.abs(b));
          s += filled[ii * nx + jj] * wt;
          w += wt;
        }
      h[i * nx + j] = s / w;
    }
  return { nx, nz, N, x0, z0, h, all, high, pointsIn, cellOf, cx, cz };
}

/** Step 3: tree tops, highest first; a top near a higher one with no dip between is dropped. */
function findTops(g: Grid): number[] {
  const { nx, nz, h, cellOf, cx, cz } = g;
  // 3. Tops: local highs within a radius growing with height; close tops without a dip merge.
  const tops: number[] = [];
  for (let i = 2; i < nz - 2; i++)
    for (let j = 2; j < nx - 2; j++) {
      const k = i * nx + j;
      const v = h[k];
      if (v < TOP_MIN_M) continue;
      const rad = Math.min(3.5, Math.max(1.5, 1.2 + 0.06 * v));
      const rc = Math.ceil(rad / CELL);
      let top = true;
      for (let a = -rc; a <= rc && top; a++)
        for (let b = -rc; b <= rc; b++) {
          if ((!a && !b) || Math.hypot(a, b) * CELL > rad) continue;
          const ii = i + a;
          const jj = j + b;
          if (ii < 0 || jj < 0 || ii >= nz || jj >= nx) continue;
          const o = ii * nx + jj;
          if (h[o] > v || (h[o] === v && o < k)) {
            top = false;
            break;
          }
        }
      if (top) tops.push(k);
    }
  tops.sort((a, b) => h[b] - h[a]);
  const kept: number[] = [];
  for (const t of tops) {
    const merged = kept.some((k) => {
      const d = Math.hypot(cx(k) - cx(t), cz(k) - cz(t));
      if (d > Math.min(7, 0.22 * h[k] + 1.5)) return false;
      const steps = Math.max(2, Math.ceil(d / CELL));
      let low = Infinity;
      for (let s = 1; s < steps; s++) {
        const q = cellOf(
          cx(t) + ((cx(k) - cx(t)) * s) / steps,
          cz(t) + ((cz(k) - cz(t)) * s) / steps,
        );
        if (q >= 0) low = Math.min(low, h[q]);
      }
      return low > DIP * h[t];
    });
    if (!merged) kept.push(t);
  }
  return kept;
}

/** Step 4: each cell's tree (−1 for none), grown down from the tops in three passes. */
function growCrowns(g: Grid, kept: readonly number[]): Int32Array {
  const { nx, nz, N, h, cx, cz } = g;
  // 4. Crowns grown down from the tops, three passes.
  const owner = new Int32Array(N).fill(-1);
  kept.forEach((t, n) => (owner[t] = n));
  const order = [...Array(N).keys()].filter((k) => h[k] >= GROW_MIN_M).sort((a, b) => h[b] - h[a]);
  for (let pass = 0; pass < 3; pass++)
    for (const k of order) {
      if (owner[k] >= 0) continue;
      const i = Math.floor(k / nx);
      const j = k % nx;
      let best = -1;
      let bestH = -Infinity;
      for (let a = -1; a <= 1; a++)
        for (let b = -1; b <= 1; b++) {
          const ii = i + a;
          const jj = j + b;
          if ((!a && !b) || ii < 0 || jj < 0 || ii >= nz || jj >= nx) continue;
          const o = ii * nx + jj;
          if (owner[o] >= 0 && h[o] > bestH) [best, bestH] = [owner[o], h[o]];
        }
      if (best < 0) continue;
      const t = kept[best];
      if (h[k] < GROW_SHARE * h[t]) continue;
      if (Math.hypot(cx(k) - cx(t), cz(k) - cz(t)) > Math.min(10, 0.35 * h[t] + 3)) continue;
      owner[k] = best;
    }
  return owner;
}

/** Step 5: the trees with their size, crown base and laser stop. */
function treesOf(g: Grid, kept: readonly number[], owner: Int32Array): MeasuredTree[] {
  const { N, h, all, high, pointsIn, cx, cz } = g;
  const out: MeasuredTree[] = [];
  // 5. Each tree's size, crown base and laser stop.
  const cells: number[][] = kept.map(() => []);
  for (let k = 0; k < N; k++) if (owner[k] >= 0) cells[owner[k]].push(k);
  kept.forEach((t, n) => {
    const r = Math.sqrt((cells[n].length * CELL * CELL) / Math.PI);
    if (r < MIN_R) return;
    const hs = cells[n]
      .flatMap((k) => pointsIn[k])
      .filter((v) => v > CB_FROM_M)
      .slice(0, CB_MAX_POINTS)
      .sort((a, b) => a - b);
    const p10 = hs.length >= CB_MIN_POINTS ? hs[Math.floor(0.1 * (hs.length - 1))] : 0;
    const allN = cells[n].reduce((s, k) => s + all[k], 0);
    const highN = cells[n].reduce((s, k) => s + high[k], 0);
    const x = cx(t);
    const z = cz(t);
    out.push({
      id: `${Math.round(x)},${Math.round(z)}`,
      x: r2(x),
      z: r2(z),
      r: Math.min(11, r2(r)),
      h: Math.round(h[t] * 10) / 10,
      shrub: false,
      cb: Math.max(0, Math.min(0.95, p10 / h[t])),
      stop: allN ? highN / allN : 0,
    });
  });
  return out;
}

/** Step 6: the low patches no crown took, split into shrubs. */
function shrubsOf(g: Grid, owner: Int32Array): MeasuredShrub[] {
  const { nx, nz, N, x0, z0, h, cx, cz } = g;
  const out: MeasuredShrub[] = [];
  // 6. Shrubs: low patches left over, in 2.5 m squares.
  const seen = new Uint8Array(N);
  const low = (k: number) => owner[k] < 0 && h[k] >= SHRUB.lo && h[k] <= SHRUB.hi;
  for (let s = 0; s < N; s++) {
    if (seen[s] || !low(s)) continue;
    const patch: number[] = [];
    const stack = [s];
    seen[s] = 1;
    while (stack.length) {
      const k = stack.pop()!;
      patch.push(k);
      const i = Math.floor(k / nx);
      const j = k % nx;
      for (const [a, b] of [
        [1, 0],
        [-1, 0],
        [0, 1],
        [0, -1],
      ]) {
        const ii = i + a;
        const jj = j + b;
        if (ii < 0 || jj < 0 || ii >= nz || jj >= nx) continue;
        const o = ii * nx + jj;
        if (!seen[o] && low(o)) {
          seen[o] = 1;
          stack.push(o);
        }
      }
    }
    if (patch.length * CELL * CELL < SHRUB.minArea) continue;
    const squares = new Map<string, number[]>();
    for (const k of patch) {
      const q = `${Math.floor((cx(k) - x0) / SHRUB.square)},${Math.floor((cz(k) - z0) / SHRUB.square)}`;
      const list = squares.get(q) ?? [];
      list.push(k);
      squares.set(q, list);
    }
    for (const list of squares.values()) {
      const area = list.length * CELL * CELL;
      if (area < SHRUB.squareArea) continue;
      const x = list.reduce((a, k) => a + cx(k), 0) / list.length;
      const z = list.reduce((a, k) => a + cz(k), 0) / list.length;
      out.push({
        id: `b${Math.round(x)},${Math.round(z)}`,
        x: r2(x),
        z: r2(z),
        r: Math.max(SHRUB.rMin, Math.min(SHRUB.rMax, Math.sqrt(area / Math.PI))),
        h: Math.round(Math.max(...list.map((k) => h[k])) * 10) / 10,
        shrub: true,
      });
    }
  }
  return out;
}

export function detectTrees(
  cloud: readonly CloudPoint[],
  box: readonly [number, number, number, number],
  blocked: (x: number, z: number) => boolean = () => false,
): (MeasuredTree | MeasuredShrub)[] {
  const g = canopy(cloud, box, blocked);
  const kept = findTops(g);
  const owner = growCrowns(g, kept);
  return [...treesOf(g, kept, owner), ...shrubsOf(g, owner)];
}
