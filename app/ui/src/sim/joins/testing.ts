// Test help for joins: catalog items by id, outlines of placed things, a join between two placed
// things, the context the join figures read, and a plain A* over a route grid to measure the route
// search against.
import { createCatalog, type Catalog } from '../catalog';
import { MinHeap } from '../../lib/min-heap';
import { octile, type GridSearch } from './grid-search';
import type { CatalogItem } from '../types';
import { partLine } from './parts';
import type { ItemShape } from './shapes';
import { joinId, type Join, type JoinContext, type JoinKind } from './types';

let catalog: Catalog | null = null;

/** The stock catalog's item; a missing id fails the test that asked for it. */
export function catalogItem(id: string): CatalogItem {
  catalog ??= createCatalog();
  const it = catalog.byId.get(id);
  if (!it) throw new Error(id);
  return it;
}

/** A 1 m square thing 1.2 m high, without eaves. */
export const UNIT_SHAPE: ItemShape = {
  minX: -0.5,
  maxX: 0.5,
  minZ: -0.5,
  maxZ: 0.5,
  maxY: 1.2,
  eaves: [],
};

/** The cabin: 6 by 4.4 m, 3.5 m high, eaves 2.4 m up along both long sides. */
export const CABIN_SHAPE: ItemShape = {
  minX: -3,
  maxX: 3,
  minZ: -2.2,
  maxZ: 2.2,
  maxY: 3.5,
  eaves: [
    { axis: 'x', side: -1, off: -2.2, y: 2.4, a0: -3, a1: 3 },
    { axis: 'x', side: 1, off: 2.2, y: 2.4, a0: -3, a1: 3 },
  ],
};

/** The cabin's outline for the cabin, a unit square for every other thing. */
export function testShapeOf(item: CatalogItem): ItemShape {
  return item.builder === 'cabin' ? CABIN_SHAPE : UNIT_SHAPE;
}

/** A 2 m join of `kind` from one placed thing to another, with one part. */
export function testJoin(kind: JoinKind, from: string, to: string): Join {
  return {
    id: joinId(kind, from, to),
    kind,
    from,
    to,
    lenM: 2,
    parts: [partLine('pv10', 1)],
    label: kind,
    hours: 0,
  };
}

/** The placed things by id and their joins, at 4.5 sun hours and 30 inches of rain. */
export function joinContext(items: Record<string, CatalogItem>, joins: Join[]): JoinContext {
  return { items: new Map(Object.entries(items)), joins, psh: 4.5, rainIn: 30 };
}

/** The eight neighbours of a cell: steps across and along, straight ones first. */
const STEP_I = [1, -1, 0, 0, 1, 1, -1, -1];
const STEP_J = [0, 0, 1, -1, 1, -1, 1, -1];

/** Plain A* over a route grid: every neighbour, diagonals only past two open sides, octile estimate. */
export const plainSearch: GridSearch = (nx, nz, blocked, start, goal) => {
  const n = nx * nz;
  const g = new Float64Array(n).fill(Infinity);
  const from = new Int32Array(n).fill(-1);
  const closed = new Uint8Array(n);
  const heap = new MinHeap();
  const gi = goal % nx;
  const gj = Math.floor(goal / nx);
  g[start] = 0;
  heap.push(start, octile((start % nx) - gi, Math.floor(start / nx) - gj), 0);
  while (heap.size > 0) {
    const k = heap.pop();
    if (k === goal) {
      const path = [k];
      for (let c = from[k]; c >= 0; c = from[c]) path.push(c);
      return path.reverse();
    }
    if (closed[k]) continue;
    closed[k] = 1;
    const j = Math.floor(k / nx);
    const i = k - j * nx;
    for (let d = 0; d < 8; d++) {
      const ni = i + STEP_I[d];
      const nj = j + STEP_J[d];
      if (ni < 0 || nj < 0 || ni >= nx || nj >= nz) continue;
      const m = nj * nx + ni;
      if (blocked[m] || closed[m]) continue;
      const diagonal = d >= 4;
      if (diagonal && (blocked[j * nx + ni] || blocked[nj * nx + i])) continue;
      const cost = g[k] + (diagonal ? Math.SQRT2 : 1);
      if (cost < g[m]) {
        g[m] = cost;
        from[m] = k;
        heap.push(m, cost + octile(ni - gi, nj - gj), cost);
      }
    }
  }
  return null;
};
