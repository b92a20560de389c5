// What the vegetation reads of the world's outside data, as plain samplers: the terrain, the
// aerial land cover, the measured plants and the tree genera recorded nearby.
import type { Terrain } from '../world/world';
import type { CoverSampler, MeasuredPlants, SpeciesMix, TerrainSampler } from './select';

const SLOPE_STEP = 1.5;

export function terrainSampler(t: Terrain | null, lat: number): TerrainSampler | null {
  if (!t) return null;
  const natural = t.natural
    ? (x: number, z: number) => t.natural!(x, z)
    : (x: number, z: number) => t.heightAt(x, z);
  const slope = t.slope
    ? (x: number, z: number) => t.slope!(x, z)
    : (x: number, z: number) =>
        Math.hypot(
          natural(x + SLOPE_STEP, z) - natural(x - SLOPE_STEP, z),
          natural(x, z + SLOPE_STEP) - natural(x, z - SLOPE_STEP),
        ) /
        (2 * SLOPE_STEP);
  return { natural, slope, sea: t.sea ?? -Infinity, elev0: t.elev0 ?? 0, lat: t.lat ?? lat };
}

/** A land-cover grid: half side, cells per side and size, and n × n shares per class. */
interface CoverGrid {
  half: number;
  n: number;
  d: number;
  tree: ArrayLike<number>;
  green: ArrayLike<number>;
  bare: ArrayLike<number>;
}

const isCover = (v: unknown): v is CoverGrid => {
  const c = v as Partial<CoverGrid> | null;
  return (
    !!c &&
    typeof c.half === 'number' &&
    typeof c.n === 'number' &&
    typeof c.d === 'number' &&
    !!c.tree
  );
};

/**
 * Bilinear shares of a land-cover grid, laid out as the aerial image is: columns run east (the
 * cell centre x = half − (column + 0.5) d, +x being west) and rows south (z = half − (row + 0.5) d).
 * NaN outside the grid.
 */
export function coverSampler(v: unknown): CoverSampler | null {
  if (!isCover(v)) return null;
  const { half, n, d } = v;
  const at = (grid: ArrayLike<number>) => (x: number, z: number) => {
    const u = (half - x) / d - 0.5;
    const w = (half - z) / d - 0.5;
    if (u < -0.5 || w < -0.5 || u > n - 0.5 || w > n - 0.5) return NaN;
    const c0 = Math.min(n - 1, Math.max(0, Math.floor(u)));
    const r0 = Math.min(n - 1, Math.max(0, Math.floor(w)));
    const c1 = Math.min(n - 1, c0 + 1);
    const r1 = Math.min(n - 1, r0 + 1);
    const fu = Math.min(1, Math.max(0, u - c0));
    const fw = Math.min(1, Math.max(0, w - r0));
    const g = (r: number, c: number) => grid[r * n + c];
    const top = g(r0, c0) + (g(r0, c1) - g(r0, c0)) * fu;
    const bottom = g(r1, c0) + (g(r1, c1) - g(r1, c0)) * fu;
    return top + (bottom - top) * fw;
  };
  return { half, tree: at(v.tree), green: at(v.green), bare: at(v.bare) };
}

export function measuredPlants(v: unknown): MeasuredPlants | null {
  const m = v as Partial<MeasuredPlants> | null;
  return m && typeof m.half === 'number' && Array.isArray(m.list)
    ? { half: m.half, list: m.list }
    : null;
}

export function speciesMix(v: unknown): SpeciesMix | null {
  const m = v as Partial<SpeciesMix> | null;
  return m && Array.isArray(m.conifer) && Array.isArray(m.broad)
    ? { conifer: m.conifer, broad: m.broad, coniferShare: m.coniferShare ?? 0.5 }
    : null;
}
