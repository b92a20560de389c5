// The map frame and the hit grid laid over it: which areas' boxes overlap each 16-unit cell, as
// two flat arrays, so that a grid can be written by the atlas build and read back as it is.
export const MAP_W = 975;
export const MAP_H = 610;

const CELL = 16;
export const GRID_COLS = Math.ceil(MAP_W / CELL) + 1;
export const GRID_ROWS = Math.ceil(MAP_H / CELL) + 1;

/** Cell `c` lists `items[starts[c]]` to `items[starts[c + 1] - 1]`, indexes into the areas. */
export interface GridCells {
  starts: Uint32Array;
  items: Uint32Array;
}

function clampCell(v: number, limit: number): number {
  return Math.min(limit - 1, Math.max(0, Math.floor(v / CELL)));
}

/** Calls `visit` with every cell index the box overlaps (cells clamped to the grid). */
function forEachCell(box: Box, visit: (cell: number) => void): void {
  const c0 = clampCell(box[0], GRID_COLS);
  const c1 = clampCell(box[2], GRID_COLS);
  const r0 = clampCell(box[1], GRID_ROWS);
  const r1 = clampCell(box[3], GRID_ROWS);
  for (let row = r0; row <= r1; row++)
    for (let col = c0; col <= c1; col++) visit(row * GRID_COLS + col);
}

/** The grid of the boxes: each box listed, in order, in every cell it overlaps. */
export function gridCells(boxes: readonly Box[]): GridCells {
  const counts = new Uint32Array(GRID_COLS * GRID_ROWS);
  for (const box of boxes) forEachCell(box, (cell) => counts[cell]++);
  const starts = new Uint32Array(counts.length + 1);
  for (let c = 0; c < counts.length; c++) starts[c + 1] = starts[c] + counts[c];
  const items = new Uint32Array(starts[counts.length]);
  const next = starts.slice(0, counts.length);
  boxes.forEach((box, i) => forEachCell(box, (cell) => (items[next[cell]++] = i)));
  return { starts, items };
}

type Box = readonly [number, number, number, number];

/** The cell holding a frame point; -1 outside the frame (its edges belong to it). */
export function cellAt(x: number, y: number): number {
  if (!(x >= 0 && y >= 0 && x <= MAP_W && y <= MAP_H)) return -1;
  return Math.floor(y / CELL) * GRID_COLS + Math.floor(x / CELL);
}
