// Searches over a grid of open and blocked cells (cell k = j × nx + i): a jump-point search over
// eight neighbours with no cutting of blocked corners (a diagonal step only between two open
// sides), steps across or along costing 1 and diagonal ones √2. The jump-point search finds paths
// as short as a plain A* over the same grid while putting on its heap only the cells where a
// shortest path may turn.
import { MinHeap } from '../../lib/min-heap';

/** A search from one cell to another: the cells of a shortest path, both ends included, or null. */
export type GridSearch = (
  nx: number,
  nz: number,
  blocked: Uint8Array,
  start: number,
  goal: number,
) => number[] | null;

const DIAGONAL = Math.SQRT2;
const OCTILE_K = DIAGONAL - 1;

/** The length of a shortest open-ground path over di × dj cells. */
export function octile(di: number, dj: number): number {
  const a = Math.abs(di);
  const b = Math.abs(dj);
  return a > b ? a + OCTILE_K * b : b + OCTILE_K * a;
}

/** The eight directions, across and along first, as the plain search tries them. */
const ALL_I = [1, -1, 0, 0, 1, 1, -1, -1];
const ALL_J = [0, 0, 1, -1, 1, -1, 1, -1];

/** The grid and goal one search scans: open cells, and the scans that find the next jump point. */
class Jumper {
  readonly gi: number;
  readonly gj: number;

  constructor(
    readonly nx: number,
    readonly nz: number,
    private readonly blocked: Uint8Array,
    readonly goal: number,
  ) {
    this.gi = goal % nx;
    this.gj = (goal - this.gi) / nx;
  }

  open(i: number, j: number): boolean {
    return i >= 0 && j >= 0 && i < this.nx && j < this.nz && this.blocked[j * this.nx + i] === 0;
  }

  /** Whether a step from (i, j) by (di, dj) is allowed: onto an open cell, diagonally only between two open sides. */
  canStep(i: number, j: number, di: number, dj: number): boolean {
    if (!this.open(i + di, j + dj)) return false;
    return di === 0 || dj === 0 || (this.open(i + di, j) && this.open(i, j + dj));
  }

  /**
   * Scans across or along from (i, j), a cell just stepped onto, by (di, dj): the first cell that
   * is the goal or has an open side behind a blocked one (a path may turn there), else -1.
   */
  straight(i: number, j: number, di: number, dj: number): number {
    for (;;) {
      if (!this.open(i, j)) return -1;
      if (i === this.gi && j === this.gj) return this.goal;
      if (di !== 0) {
        if (
          (this.open(i, j - 1) && !this.open(i - di, j - 1)) ||
          (this.open(i, j + 1) && !this.open(i - di, j + 1))
        )
          return j * this.nx + i;
      } else if (
        (this.open(i - 1, j) && !this.open(i - 1, j - dj)) ||
        (this.open(i + 1, j) && !this.open(i + 1, j - dj))
      )
        return j * this.nx + i;
      i += di;
      j += dj;
    }
  }

  /** The next jump point from (i, j), a cell just stepped onto, going by (di, dj); -1 when none. */
  jump(i: number, j: number, di: number, dj: number): number {
    if (di === 0 || dj === 0) return this.straight(i, j, di, dj);
    for (;;) {
      if (!this.open(i, j)) return -1;
      if (i === this.gi && j === this.gj) return this.goal;
      // a diagonal cell is a jump point when a scan across or along from it finds one
      if (
        (this.open(i + di, j) && this.straight(i + di, j, di, 0) >= 0) ||
        (this.open(i, j + dj) && this.straight(i, j + dj, 0, dj) >= 0)
      )
        return j * this.nx + i;
      if (!this.canStep(i, j, di, dj)) return -1;
      i += di;
      j += dj;
    }
  }

  /**
   * The directions worth trying from a jump point reached by (di, dj): on along a diagonal and
   * its two parts; along a line, on, the two sides and the two diagonals forward. Every direction
   * from the start.
   */
  directions(di: number, dj: number): [number, number][] {
    if (di === 0 && dj === 0) return ALL_I.map((x, d) => [x, ALL_J[d]]);
    if (di !== 0 && dj !== 0)
      return [
        [di, 0],
        [0, dj],
        [di, dj],
      ];
    return di !== 0
      ? [
          [di, 0],
          [0, 1],
          [0, -1],
          [di, 1],
          [di, -1],
        ]
      : [
          [0, dj],
          [1, 0],
          [-1, 0],
          [1, dj],
          [-1, dj],
        ];
  }
}

/** The cells between jump points filled in: each leg runs across, along or diagonally. */
function fillLegs(points: readonly number[], nx: number): number[] {
  const out = [points[0]];
  for (let p = 1; p < points.length; p++) {
    const a = points[p - 1];
    const b = points[p];
    const ai = a % nx;
    const aj = (a - ai) / nx;
    const bi = b % nx;
    const bj = (b - bi) / nx;
    const si = Math.sign(bi - ai);
    const sj = Math.sign(bj - aj);
    const steps = Math.max(Math.abs(bi - ai), Math.abs(bj - aj));
    for (let s = 1; s <= steps; s++) out.push((aj + s * sj) * nx + ai + s * si);
  }
  return out;
}

/** Jump-point search: the cells of a shortest path from start to goal, or null when none. */
export const jumpSearch: GridSearch = (nx, nz, blocked, start, goal) => {
  const jumper = new Jumper(nx, nz, blocked, goal);
  const { gi, gj } = jumper;
  const n = nx * nz;
  const g = new Float64Array(n).fill(Infinity);
  const from = new Int32Array(n).fill(-1);
  const closed = new Uint8Array(n);
  const heap = new MinHeap();
  const si = start % nx;
  g[start] = 0;
  heap.push(start, octile(si - gi, (start - si) / nx - gj), 0);
  while (heap.size > 0) {
    const k = heap.pop();
    if (k === goal) {
      const points = [k];
      for (let c = from[k]; c >= 0; c = from[c]) points.push(c);
      return fillLegs(points.reverse(), nx);
    }
    if (closed[k]) continue;
    closed[k] = 1;
    const i = k % nx;
    const j = (k - i) / nx;
    const p = from[k];
    const pi = p < 0 ? i : p % nx;
    const pj = p < 0 ? j : (p - pi) / nx;
    for (const [di, dj] of jumper.directions(Math.sign(i - pi), Math.sign(j - pj))) {
      if (!jumper.canStep(i, j, di, dj)) continue;
      const m = jumper.jump(i + di, j + dj, di, dj);
      if (m < 0 || closed[m]) continue;
      const mi = m % nx;
      const mj = (m - mi) / nx;
      const cost = g[k] + octile(mi - i, mj - j);
      if (cost < g[m]) {
        g[m] = cost;
        from[m] = k;
        heap.push(m, cost + octile(mi - gi, mj - gj), cost);
      }
    }
  }
  return null;
};
