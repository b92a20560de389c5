// Square grids of ground heights around a centre, their holes filled and their noise smoothed.
// Rows run from south to north and columns from east to west, so that a column's index grows
// with world x (+x is west) and a row's with world z (+z is north).

/** A square of heights (m) every `d` metres, `n` samples a side, centred on the origin. */
export interface HeightGrid {
  readonly n: number;
  readonly d: number;
  /** n × n heights, row by row from the south; NaN where unknown. */
  readonly h: Float32Array;
  /** Half the side: (n − 1) × d / 2. */
  readonly half: number;
  /** The bilinear height at world (x, z); NaN outside the grid. */
  at(x: number, z: number): number;
}

/** A grid over `h` (taken, not copied). */
export function heightGrid(n: number, d: number, h: Float32Array): HeightGrid {
  if (h.length !== n * n) throw new Error(`a grid of ${n} a side needs ${n * n} heights`);
  const half = ((n - 1) * d) / 2;
  return {
    n,
    d,
    h,
    half,
    at(x: number, z: number): number {
      const fx = (x + half) / d;
      const fz = (z + half) / d;
      if (!(fx >= 0 && fz >= 0 && fx <= n - 1 && fz <= n - 1)) return NaN;
      const j = Math.min(n - 2, Math.floor(fx));
      const i = Math.min(n - 2, Math.floor(fz));
      const tx = fx - j;
      const tz = fz - i;
      const k = i * n + j;
      const a = h[k] + (h[k + 1] - h[k]) * tx;
      const b = h[k + n] + (h[k + n + 1] - h[k + n]) * tx;
      return a + (b - a) * tz;
    },
  };
}

/** Samples a side of a grid of `radius` every `spacing` metres. */
export function gridSide(radius: number, spacing: number): number {
  return Math.round((2 * radius) / spacing) + 1;
}

/**
 * Fills unknown heights in place: in up to 2n passes every unknown height takes the mean of its
 * known 4-neighbours as they stood at the start of the pass. Answers false when nothing is known.
 */
export function fillHoles(h: Float32Array, n: number): boolean {
  let holes: number[] = [];
  for (let k = 0; k < h.length; k++) if (!Number.isFinite(h[k])) holes.push(k);
  if (holes.length === h.length) return false;
  const next: number[] = [];
  const filled: number[] = [];
  const values: number[] = [];
  for (let pass = 0; pass < 2 * n && holes.length > 0; pass++) {
    next.length = 0;
    filled.length = 0;
    values.length = 0;
    for (const k of holes) {
      const i = Math.floor(k / n);
      const j = k - i * n;
      let sum = 0;
      let count = 0;
      const add = (m: number): void => {
        if (Number.isFinite(h[m])) {
          sum += h[m];
          count++;
        }
      };
      if (j > 0) add(k - 1);
      if (j < n - 1) add(k + 1);
      if (i > 0) add(k - n);
      if (i < n - 1) add(k + n);
      if (count > 0) {
        filled.push(k);
        values.push(sum / count);
      } else next.push(k);
    }
    for (let m = 0; m < filled.length; m++) h[filled[m]] = values[m];
    holes = next.slice();
  }
  return true;
}

/**
 * A smoothed copy: each pass replaces every height by the weighted mean of its 3 × 3
 * neighbourhood, the centre counting twice and each neighbour inside the grid once.
 */
export function smoothGrid(grid: HeightGrid, passes: number): HeightGrid {
  const { n } = grid;
  let src = grid.h;
  for (let p = 0; p < passes; p++) {
    const out = new Float32Array(src.length);
    for (let i = 0; i < n; i++) {
      const i0 = Math.max(0, i - 1);
      const i1 = Math.min(n - 1, i + 1);
      for (let j = 0; j < n; j++) {
        const j0 = Math.max(0, j - 1);
        const j1 = Math.min(n - 1, j + 1);
        let sum = src[i * n + j];
        let w = 1;
        for (let a = i0; a <= i1; a++)
          for (let b = j0; b <= j1; b++) {
            sum += src[a * n + b];
            w++;
          }
        out[i * n + j] = sum / w;
      }
    }
    src = out;
  }
  return heightGrid(n, grid.d, passes > 0 ? src : grid.h.slice());
}
