// Routing paths over a 5-acre lot: a plentiful network through 20 buildings among 40 other
// things, against a plain unit-cost eight-neighbour A* over the same grid and the same pairs
// (walls where things stand), interleaved in one run; re-routing after one thing moved; and the
// Smart fill outline of that lot. Prints the medians and the ratio (aims: within 2.5× of the
// plain search, a re-route under 50 ms, the outline under 200 ms).
import { afterAll, bench, describe } from 'vitest';
import { MinHeap } from '../../lib/min-heap';
import { CLEAR_M, Grid, type Footprint } from './grid';
import { smartOutline } from './outline';
import { cellFor, ringPairs, routePaths, type RouteOptions, type Stop } from './route';
import type { Pt } from './types';
import { median } from '../../lib/bench';

const ROUNDS = 9;
/** The rounds take seconds on a busy machine. */
const HOOK_MS = 120_000;
const AIM_RATIO = 2.5;
const AIM_REROUTE_MS = 50;
const AIM_OUTLINE_MS = 200;
const half = Math.sqrt(5 * 4046.86) / 2 - 0.25;
const bounds = { minX: -half, maxX: half, minZ: -half, maxZ: half };

/** A fixed-seed generator, so every run routes the same lot. */
function seeded(seed: number): () => number {
  let x = seed;
  return () => (x = (x * 16807) % 2147483647) / 2147483647;
}

function lot(): { buildings: Stop[]; others: Footprint[] } {
  const rnd = seeded(7);
  const spot = (): [number, number] => [(rnd() - 0.5) * half * 1.6, (rnd() - 0.5) * half * 1.6];
  const buildings: Stop[] = [];
  for (let i = 0; i < 20; i++) {
    const [x, z] = spot();
    const hw = 1.5 + rnd() * 3;
    const hd = 1.5 + rnd() * 3;
    buildings.push({
      id: 'b' + i,
      x,
      z,
      r: Math.hypot(hw, hd),
      hw,
      hd,
      rot: 0,
      door: [x, z - hd - 0.6],
      doorIn: [x, z - hd + 0.4],
    });
  }
  const others: Footprint[] = [];
  for (let i = 0; i < 40; i++) {
    const [x, z] = spot();
    others.push({ id: 'o' + i, x, z, r: 0.4 + rnd() * 1.2, rot: 0 });
  }
  return { buildings, others };
}

const { buildings, others } = lot();
const opts: RouteOptions = {
  bounds,
  w: 0.91,
  cell: cellFor('natural', bounds),
  tails: true,
  style: 'natural',
  net: 'plentiful',
};

function routeRound(): void {
  routePaths(buildings, [...buildings, ...others], opts);
}

/** The network as routed before the move, which the re-route starts from. */
const before = routePaths(buildings, [...buildings, ...others], opts);
const movedBuildings = buildings.map((s, i) =>
  i === 3
    ? {
        ...s,
        x: s.x + 4,
        door: [s.door![0] + 4, s.door![1]] as Pt,
        doorIn: [s.doorIn![0] + 4, s.doorIn![1]] as Pt,
      }
    : s,
);

/** Re-routing after building 3 moved 4 m: only the links that touch it are searched again. */
function moved(): void {
  const b = movedBuildings;
  const reuse = { last: before, ids: new Set([b[3].id]), feet: [buildings[3], b[3]] };
  routePaths(b, [...b, ...others], { ...opts, reuse });
}

/** Unit-cost A* on eight neighbours with walls, per pair over the same grid. */
function plainRound(): void {
  const g = new Grid(bounds, opts.cell);
  for (const f of [...buildings, ...others]) g.block(f, opts.w / 2 + CLEAR_M);
  const pts = buildings.map((s) => s.door!);
  const c: Pt = [
    pts.reduce((a, p) => a + p[0], 0) / pts.length,
    pts.reduce((a, p) => a + p[1], 0) / pts.length,
  ];
  for (const [a, b] of ringPairs(pts, c)) {
    const p = pts[a];
    const q = b < 0 ? c : pts[b];
    plainSearch(g, g.at(p[0], p[1]), g.at(q[0], q[1]));
  }
}

function plainSearch(g: Grid, start: number, goal: number): void {
  const { nx, nz } = g;
  const cost = new Float64Array(nx * nz).fill(Infinity);
  const closed = new Uint8Array(nx * nz);
  const heap = new MinHeap();
  const gi = goal % nx;
  const gj = Math.floor(goal / nx);
  cost[start] = 0;
  heap.push(start, 0);
  while (heap.size > 0) {
    const k = heap.pop();
    if (k === goal || closed[k]) {
      if (k === goal) return;
      continue;
    }
    closed[k] = 1;
    const i = k % nx;
    const j = (k - i) / nx;
    for (let dj = -1; dj <= 1; dj++)
      for (let di = -1; di <= 1; di++) {
        const ni = i + di;
        const nj = j + dj;
        if ((di === 0 && dj === 0) || ni < 0 || nj < 0 || ni >= nx || nj >= nz) continue;
        const m = nj * nx + ni;
        if (closed[m] || (g.blocked[m] > 0 && m !== goal)) continue;
        const c = cost[k] + (di !== 0 && dj !== 0 ? Math.SQRT2 : 1);
        if (c < cost[m]) {
          cost[m] = c;
          heap.push(m, c + Math.hypot(ni - gi, nj - gj));
        }
      }
  }
}

function outlineRound(): void {
  smartOutline([...buildings.map((b, i) => ({ ...b, home: i === 0 })), ...others], bounds);
}

function timed(run: () => void): number {
  const t = performance.now();
  run();
  return performance.now() - t;
}

afterAll(() => {
  const route: number[] = [];
  const plain: number[] = [];
  const again: number[] = [];
  const outline: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    route.push(timed(routeRound));
    plain.push(timed(plainRound));
    again.push(timed(moved));
    outline.push(timed(outlineRound));
  }
  const [r, p, a, o] = [median(route), median(plain), median(again), median(outline)];
  const line = (
    what: string,
    ms: number,
    peer: string,
    peerMs: number | string,
    ratio: string,
    aim: string,
    met: boolean,
  ) =>
    process.stdout.write(
      `AIM\t${what}\t${ms.toFixed(2)}\t${peer}\t${peerMs}\t${ratio}\t${aim}\t${met ? 'met' : 'MISSED'}\n`,
    );
  line(
    'routePaths plentiful, 20 buildings among 40 things on 5 acres',
    r,
    'plain 8-neighbour A*, same pairs',
    p.toFixed(2),
    (r / p).toFixed(2),
    `<= ${AIM_RATIO.toFixed(2)}`,
    r / p <= AIM_RATIO,
  );
  line('re-route after one move', a, '-', '-', '-', `< ${AIM_REROUTE_MS} ms`, a < AIM_REROUTE_MS);
  line(
    'Smart fill outline of that lot',
    o,
    '-',
    '-',
    '-',
    `< ${AIM_OUTLINE_MS} ms`,
    o < AIM_OUTLINE_MS,
  );
}, HOOK_MS);

describe('routing on a 5-acre lot', () => {
  bench('routePaths plentiful', routeRound, { time: 500 });
  bench('plain A*', plainRound, { time: 500 });
  bench('Smart fill outline', outlineRound, { time: 500 });
  bench('re-route after one move', moved, { time: 500 });
});
