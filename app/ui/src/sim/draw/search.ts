// The two searches that find a line over the routing grid. Blocked cells are not walls but cost
// 30 times as much, so a line squeezes past a crowd rather than fail; cells earlier lines use
// cost less, so lines merge into a network.
import { MinHeap } from '../../lib/min-heap';
import type { Grid } from './grid';

const BLOCKED_COST = 30;
const USED_COST = 0.55;
const TURN_COST = 3;
const NATURAL_ESTIMATE = 0.6;
const GRID_ESTIMATE = 0.55;

export interface Found {
  cells: number[];
  /** The line had to cross blocked cells. */
  through: boolean;
}

const weight = (g: Grid, k: number): number =>
  g.blocked[k] > 0 ? BLOCKED_COST : g.used[k] ? USED_COST : 1;

function trace(from: Int32Array, goal: number, g: Grid): Found {
  const cells = [goal];
  for (let c = from[goal]; c >= 0; c = from[c]) cells.push(c);
  cells.reverse();
  return { cells, through: cells.some((k) => g.blocked[k] > 0) };
}

/** Eight neighbours, a diagonal past a blocked corner costing as a blocked cell. */
export function searchNatural(g: Grid, start: number, goal: number): Found {
  const { nx, nz } = g;
  const n = nx * nz;
  const cost = new Float64Array(n).fill(Infinity);
  const from = new Int32Array(n).fill(-1);
  const closed = new Uint8Array(n);
  const heap = new MinHeap();
  const gi = goal % nx;
  const gj = Math.floor(goal / nx);
  const h = (k: number): number =>
    NATURAL_ESTIMATE * Math.hypot((k % nx) - gi, Math.floor(k / nx) - gj);
  cost[start] = 0;
  heap.push(start, h(start));
  while (heap.size > 0) {
    const k = heap.pop();
    if (k === goal) break;
    if (closed[k]) continue;
    closed[k] = 1;
    const i = k % nx;
    const j = (k - i) / nx;
    for (let dj = -1; dj <= 1; dj++) {
      const nj = j + dj;
      if (nj < 0 || nj >= nz) continue;
      for (let di = -1; di <= 1; di++) {
        const ni = i + di;
        if ((di === 0 && dj === 0) || ni < 0 || ni >= nx) continue;
        const m = nj * nx + ni;
        if (closed[m]) continue;
        let w = weight(g, m);
        let step = 1;
        if (di !== 0 && dj !== 0) {
          step = Math.SQRT2;
          if (g.blocked[j * nx + ni] > 0 || g.blocked[nj * nx + i] > 0) w = BLOCKED_COST;
        }
        const c = cost[k] + step * w;
        if (c < cost[m]) {
          cost[m] = c;
          from[m] = k;
          heap.push(m, c + h(m));
        }
      }
    }
  }
  return trace(from, goal, g);
}

const DI = [1, 0, -1, 0];
const DJ = [0, 1, 0, -1];
/** The state of the start: no arrival direction yet. */
const NONE = 4;

/** Four neighbours with the arrival direction in the state: each turn costs 3, no reversing. */
export function searchGrid(g: Grid, start: number, goal: number): Found {
  const { nx, nz } = g;
  const n = nx * nz;
  const states = n * 5;
  const cost = new Float64Array(states).fill(Infinity);
  const from = new Int32Array(states).fill(-1);
  const closed = new Uint8Array(states);
  const heap = new MinHeap();
  const gi = goal % nx;
  const gj = Math.floor(goal / nx);
  const h = (k: number): number =>
    GRID_ESTIMATE * (Math.abs((k % nx) - gi) + Math.abs(Math.floor(k / nx) - gj));
  const s0 = start * 5 + NONE;
  cost[s0] = 0;
  heap.push(s0, h(start));
  let end = -1;
  while (heap.size > 0) {
    const s = heap.pop();
    const k = Math.floor(s / 5);
    const d = s - k * 5;
    if (k === goal) {
      end = s;
      break;
    }
    if (closed[s]) continue;
    closed[s] = 1;
    const i = k % nx;
    const j = (k - i) / nx;
    for (let nd = 0; nd < 4; nd++) {
      if (d !== NONE && nd === (d + 2) % 4) continue;
      const ni = i + DI[nd];
      const nj = j + DJ[nd];
      if (ni < 0 || nj < 0 || ni >= nx || nj >= nz) continue;
      const m = nj * nx + ni;
      const t = m * 5 + nd;
      if (closed[t]) continue;
      const c = cost[s] + weight(g, m) + (d !== NONE && nd !== d ? TURN_COST : 0);
      if (c < cost[t]) {
        cost[t] = c;
        from[t] = s;
        heap.push(t, c + h(m));
      }
    }
  }
  if (end < 0) return { cells: [start], through: false };
  const cells: number[] = [];
  for (let s = end; s >= 0; s = from[s]) cells.push(Math.floor(s / 5));
  cells.reverse();
  return { cells, through: cells.some((k) => g.blocked[k] > 0) };
}
