// The ground area of a set of path lines of one width: each line's cells on a fine grid, so that
// where lines overlap or merge the ground counts once.
import { lineLength, segDist } from './geom';
import type { Line } from './types';

/** The grid is at most this fine, and a sixth of the width. */
const MAX_CELL_M = 0.2;
const CELL_PER_WIDTH = 6;
/** Area results kept per set of lines and width before the oldest are dropped. */
const CACHE_SIZE = 64;

function lineCells(line: Line, w: number, cell: number): Set<string> {
  const out = new Set<string>();
  const half = w / 2;
  for (let s = 0; s < line.length; s++) {
    const a = line[s];
    const b = line[Math.min(s + 1, line.length - 1)];
    const i0 = Math.floor((Math.min(a[0], b[0]) - half) / cell);
    const i1 = Math.ceil((Math.max(a[0], b[0]) + half) / cell);
    const j0 = Math.floor((Math.min(a[1], b[1]) - half) / cell);
    const j1 = Math.ceil((Math.max(a[1], b[1]) + half) / cell);
    for (let i = i0; i <= i1; i++)
      for (let j = j0; j <= j1; j++)
        if (segDist((i + 0.5) * cell, (j + 0.5) * cell, a, b) <= half) out.add(`${i},${j}`);
  }
  return out;
}

/** The area in m² of the lines at width w: total length × w, less the share where they overlap. */
export function pathArea(lines: readonly Line[], w: number): number {
  const length = lines.reduce((s, l) => s + lineLength(l), 0);
  if (length <= 0 || w <= 0) return 0;
  const cell = Math.min(MAX_CELL_M, w / CELL_PER_WIDTH);
  const union = new Set<string>();
  let sum = 0;
  for (const line of lines) {
    const cells = lineCells(line, w, cell);
    sum += cells.size;
    for (const c of cells) union.add(c);
  }
  return sum > 0 ? (length * w * union.size) / sum : 0;
}

/** pathArea remembered per set of lines and width (the panel asks again on every paint). */
export class AreaCache {
  private readonly kept = new Map<string, number>();

  area = (lines: readonly Line[], w: number): number => {
    const key = `${w}|${JSON.stringify(lines)}`;
    const hit = this.kept.get(key);
    if (hit !== undefined) return hit;
    const a = pathArea(lines, w);
    if (this.kept.size >= CACHE_SIZE) this.kept.delete(this.kept.keys().next().value as string);
    this.kept.set(key, a);
    return a;
  };
}
