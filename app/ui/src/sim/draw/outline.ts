// The outline Smart fill fences: the settlement's cells grown 10 ft, the main group and the
// groups near it boxed, then empty notches cut from the box's sides while the outline stays one
// simple loop of few corners. The outline is traced on the cell grid as one loop of square runs.
import type { Bounds } from './fence';
import type { Footprint } from './grid';
import { inRect } from './geom';
import { FT_TO_M } from '../units';
import type { Pt } from './types';

export interface Thing extends Footprint {
  /** A home: its group is the main one. */
  home?: boolean;
}

export interface Outline {
  /** Corner posts, counter-clockwise. */
  pts: Pt[];
  /** The plain box. */
  plain: boolean;
  /** Empty ground the notches left out, m². */
  leftOutM2: number;
  /** Things far from the rest, left outside. */
  leftOut: number;
}

const GROW_M = 10 * FT_TO_M;
/** One cell is a foot, times this for every 320 ft of the lot's longest side. */
const CELL_LOT_FT = 320;
const MIN_CELLS = 4;
const JOIN_M = 30;
const ROUNDS = 24;
const MAX_CORNERS = 12;
const NOTCH_MIN_M = 3;
const NOTCH_MIN_M2 = 25;
const NOTCH_MIN_SHARE = 0.07;
const TRIES = 40;
const MIN_SIDE_M = 2.4;
const MIN_REMOVED_SHARE = 0.12;

export interface Box {
  i0: number;
  j0: number;
  i1: number;
  j1: number;
}

class Cells {
  readonly nx: number;
  readonly nz: number;
  readonly cell: number;
  readonly marked: Uint8Array;
  readonly kept: Uint8Array;

  constructor(readonly b: Bounds) {
    const side = Math.max(b.maxX - b.minX, b.maxZ - b.minZ);
    this.cell = FT_TO_M * Math.max(1, Math.ceil(side / FT_TO_M / CELL_LOT_FT));
    this.nx = Math.max(MIN_CELLS, Math.ceil((b.maxX - b.minX) / this.cell));
    this.nz = Math.max(MIN_CELLS, Math.ceil((b.maxZ - b.minZ) / this.cell));
    this.marked = new Uint8Array(this.nx * this.nz);
    this.kept = new Uint8Array(this.nx * this.nz);
  }

  in(i: number, j: number): boolean {
    return i >= 0 && j >= 0 && i < this.nx && j < this.nz;
  }

  keptAt(i: number, j: number): boolean {
    return this.in(i, j) && this.kept[j * this.nx + i] === 1;
  }

  /** Marks the cells of a thing grown 10 ft; answers them. */
  mark(t: Thing): number[] {
    const rect = t.hw !== undefined && t.hd !== undefined;
    const reach = (rect ? Math.hypot(t.hw!, t.hd!) : t.r) + GROW_M;
    const c = this.cell;
    const i0 = Math.max(0, Math.floor((t.x - reach - this.b.minX) / c));
    const i1 = Math.min(this.nx - 1, Math.floor((t.x + reach - this.b.minX) / c));
    const j0 = Math.max(0, Math.floor((t.z - reach - this.b.minZ) / c));
    const j1 = Math.min(this.nz - 1, Math.floor((t.z + reach - this.b.minZ) / c));
    const out: number[] = [];
    for (let j = j0; j <= j1; j++)
      for (let i = i0; i <= i1; i++) {
        const x = this.b.minX + (i + 0.5) * c;
        const z = this.b.minZ + (j + 0.5) * c;
        const inside = rect
          ? inRect(x, z, { x: t.x, z: t.z, rot: t.rot, hw: t.hw!, hd: t.hd! }, GROW_M)
          : Math.hypot(x - t.x, z - t.z) <= t.r + GROW_M;
        if (inside) {
          this.marked[j * this.nx + i] = 1;
          out.push(j * this.nx + i);
        }
      }
    return out;
  }
}

/** Side-touching groups of marked cells: the group of every cell (−1 unmarked) and each group's box. */
function groups(g: Cells): { of: Int32Array; boxes: Box[]; sizes: number[] } {
  const of = new Int32Array(g.nx * g.nz).fill(-1);
  const boxes: Box[] = [];
  const sizes: number[] = [];
  for (let k = 0; k < of.length; k++) {
    if (!g.marked[k] || of[k] >= 0) continue;
    const id = boxes.length;
    const box = { i0: Infinity, j0: Infinity, i1: -Infinity, j1: -Infinity };
    const stack = [k];
    of[k] = id;
    let size = 0;
    while (stack.length > 0) {
      const c = stack.pop()!;
      size++;
      const i = c % g.nx;
      const j = (c - i) / g.nx;
      box.i0 = Math.min(box.i0, i);
      box.i1 = Math.max(box.i1, i);
      box.j0 = Math.min(box.j0, j);
      box.j1 = Math.max(box.j1, j);
      for (const [di, dj] of NEIGHBOURS) {
        const ni = i + di;
        const nj = j + dj;
        if (!g.in(ni, nj)) continue;
        const m = nj * g.nx + ni;
        if (g.marked[m] && of[m] < 0) {
          of[m] = id;
          stack.push(m);
        }
      }
    }
    boxes.push(box);
    sizes.push(size);
  }
  return { of, boxes, sizes };
}

const NEIGHBOURS: readonly [number, number][] = [
  [1, 0],
  [-1, 0],
  [0, 1],
  [0, -1],
];

/** The gap between two boxes in cells (0 when they touch or overlap). */
function boxGap(a: Box, b: Box): number {
  const dx = Math.max(0, a.i0 - b.i1 - 1, b.i0 - a.i1 - 1);
  const dz = Math.max(0, a.j0 - b.j1 - 1, b.j0 - a.j1 - 1);
  return Math.hypot(dx, dz);
}

/**
 * The boundary of the kept cells as one loop of corners on the cell grid (counter-clockwise, kept
 * on the left), or null when the kept cells do not make exactly one simple loop.
 */
export function traceLoop(
  kept: (i: number, j: number) => boolean,
  box: Box,
): [number, number][] | null {
  const next = new Map<number, number>();
  const W = box.i1 + 2;
  const key = (x: number, y: number): number => y * W + x;
  let edges = 0;
  const add = (x0: number, y0: number, x1: number, y1: number): boolean => {
    const k = key(x0, y0);
    if (next.has(k)) return false;
    next.set(k, key(x1, y1));
    edges++;
    return true;
  };
  for (let j = box.j0; j <= box.j1; j++)
    for (let i = box.i0; i <= box.i1; i++) {
      if (!kept(i, j)) continue;
      if (!kept(i, j - 1) && !add(i, j, i + 1, j)) return null;
      if (!kept(i + 1, j) && !add(i + 1, j, i + 1, j + 1)) return null;
      if (!kept(i, j + 1) && !add(i + 1, j + 1, i, j + 1)) return null;
      if (!kept(i - 1, j) && !add(i, j + 1, i, j)) return null;
    }
  if (edges === 0) return null;
  const start = next.keys().next().value as number;
  const loop: number[] = [start];
  for (let k = next.get(start)!; k !== start; k = next.get(k)!) {
    loop.push(k);
    if (loop.length > edges) return null;
  }
  if (loop.length !== edges) return null;
  const pts = loop.map((k): [number, number] => [k % W, Math.floor(k / W)]);
  const corners: [number, number][] = [];
  for (let n = 0; n < pts.length; n++) {
    const p = pts[(n + pts.length - 1) % pts.length];
    const c = pts[n];
    const q = pts[(n + 1) % pts.length];
    if ((c[0] - p[0]) * (q[1] - c[1]) - (c[1] - p[1]) * (q[0] - c[0]) !== 0) corners.push(c);
  }
  return corners;
}

interface Notch {
  cells: number[];
  score: number;
}

/** Empty rectangles reaching in from each side of the loop. */
function notches(g: Cells, loop: readonly [number, number][], boxM2: number): Notch[] {
  const c = g.cell;
  const minCells = Math.ceil(NOTCH_MIN_M / c - 1e-9);
  const minArea = Math.max(NOTCH_MIN_M2, NOTCH_MIN_SHARE * boxM2);
  const out: Notch[] = [];
  for (let n = 0; n < loop.length; n++) {
    const a = loop[n];
    const b = loop[(n + 1) % loop.length];
    const len = Math.abs(b[0] - a[0]) + Math.abs(b[1] - a[1]);
    const d: Pt = [Math.sign(b[0] - a[0]), Math.sign(b[1] - a[1])];
    const inward: Pt = [-d[1], d[0]];
    // The cell on the left of the unit edge starting at s.
    const first = (s: number): [number, number] => {
      const px = a[0] + d[0] * s;
      const py = a[1] + d[1] * s;
      return [px + Math.min(0, d[0], inward[0]), py + Math.min(0, d[1], inward[1])];
    };
    const depth = new Int32Array(len);
    for (let s = 0; s < len; s++) {
      let [i, j] = first(s);
      let k = 0;
      while (g.keptAt(i, j) && !g.marked[j * g.nx + i]) {
        k++;
        i += inward[0];
        j += inward[1];
      }
      depth[s] = k;
    }
    for (let s0 = 0; s0 < len; s0++) {
      let min = Infinity;
      for (let s1 = s0; s1 < len; s1++) {
        min = Math.min(min, depth[s1]);
        if (min < minCells) break;
        const w = s1 - s0 + 1;
        if (w < minCells) continue;
        const atEnd = s0 === 0 || s1 === len - 1;
        const wm = w * c;
        const best = atEnd ? min : Math.max(minCells, Math.min(min, Math.round((0.7 * wm) / c)));
        const area = wm * best * c;
        if (area < minArea) continue;
        const score = atEnd ? area : 0.7 * area - 0.5 * (best * c) ** 2;
        out.push({ cells: rectCells(g, first, inward, s0, s1, best), score });
      }
    }
  }
  return out.sort((x, y) => y.score - x.score).slice(0, TRIES);
}

function rectCells(
  g: Cells,
  first: (s: number) => [number, number],
  inward: Pt,
  s0: number,
  s1: number,
  depth: number,
): number[] {
  const cells: number[] = [];
  for (let s = s0; s <= s1; s++) {
    const [i, j] = first(s);
    for (let k = 0; k < depth; k++) cells.push((j + inward[1] * k) * g.nx + i + inward[0] * k);
  }
  return cells;
}

/** True when the kept cells (all inside the box) are one side-connected area. */
function connected(g: Cells, box: Box): boolean {
  let start = -1;
  let total = 0;
  for (let j = box.j0; j <= box.j1; j++)
    for (let i = box.i0; i <= box.i1; i++) {
      const k = j * g.nx + i;
      if (!g.kept[k]) continue;
      total++;
      if (start < 0) start = k;
    }
  if (start < 0) return false;
  const seen = new Uint8Array(g.kept.length);
  const stack = [start];
  seen[start] = 1;
  let count = 0;
  while (stack.length > 0) {
    const c = stack.pop()!;
    count++;
    const i = c % g.nx;
    const j = (c - i) / g.nx;
    for (const [di, dj] of NEIGHBOURS) {
      if (!g.keptAt(i + di, j + dj)) continue;
      const m = (j + dj) * g.nx + i + di;
      if (!seen[m]) {
        seen[m] = 1;
        stack.push(m);
      }
    }
  }
  return count === total;
}

function shortestSide(loop: readonly [number, number][]): number {
  let min = Infinity;
  for (let n = 0; n < loop.length; n++) {
    const a = loop[n];
    const b = loop[(n + 1) % loop.length];
    min = Math.min(min, Math.abs(b[0] - a[0]) + Math.abs(b[1] - a[1]));
  }
  return min;
}

/** The Smart fill outline round the things, or null when nothing marks the lot. */
export function smartOutline(things: readonly Thing[], b: Bounds): Outline | null {
  const g = new Cells(b);
  const own = things.map((t) => g.mark(t));
  const { of, boxes, sizes } = groups(g);
  if (boxes.length === 0) return null;
  const homeGroup = things.findIndex((t, n) => t.home && own[n].length > 0);
  const main = homeGroup >= 0 ? of[own[homeGroup][0]] : sizes.indexOf(Math.max(...sizes));
  const joined = new Set([main]);
  const box = { ...boxes[main] };
  for (let grew = true; grew;) {
    grew = false;
    boxes.forEach((bx, id) => {
      if (joined.has(id) || boxGap(box, bx) * g.cell > JOIN_M) return;
      joined.add(id);
      box.i0 = Math.min(box.i0, bx.i0);
      box.j0 = Math.min(box.j0, bx.j0);
      box.i1 = Math.max(box.i1, bx.i1);
      box.j1 = Math.max(box.j1, bx.j1);
      grew = true;
    });
  }
  const leftOut = own.filter(
    (cells) => cells.length > 0 && !cells.some((k) => joined.has(of[k])),
  ).length;
  for (let j = box.j0; j <= box.j1; j++)
    for (let i = box.i0; i <= box.i1; i++) g.kept[j * g.nx + i] = 1;
  const boxCells = (box.i1 - box.i0 + 1) * (box.j1 - box.j0 + 1);
  const boxM2 = boxCells * g.cell * g.cell;
  const plainLoop: [number, number][] = [
    [box.i0, box.j0],
    [box.i1 + 1, box.j0],
    [box.i1 + 1, box.j1 + 1],
    [box.i0, box.j1 + 1],
  ];
  let loop = plainLoop;
  let removed = 0;
  const keptFn = (i: number, j: number): boolean => g.keptAt(i, j);
  for (let round = 0; round < ROUNDS && loop.length + 2 <= MAX_CORNERS; round++) {
    let taken = false;
    for (const notch of notches(g, loop, boxM2)) {
      for (const k of notch.cells) g.kept[k] = 0;
      const next = connected(g, box) ? traceLoop(keptFn, box) : null;
      if (next && next.length <= MAX_CORNERS && shortestSide(next) * g.cell >= MIN_SIDE_M) {
        loop = next;
        removed += notch.cells.length;
        taken = true;
        break;
      }
      for (const k of notch.cells) g.kept[k] = 1;
    }
    if (!taken) break;
  }
  const plain = removed < MIN_REMOVED_SHARE * boxCells;
  const corners = plain ? plainLoop : loop;
  return {
    pts: corners.map(([i, j]): Pt => [b.minX + i * g.cell, b.minZ + j * g.cell]),
    plain,
    leftOutM2: plain ? 0 : removed * g.cell * g.cell,
    leftOut,
  };
}
