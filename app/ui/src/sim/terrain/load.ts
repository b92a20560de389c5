// Loading the ground around a place: three rings read in parallel (the lidar grid or the tiles
// near the lot, the tiles farther out), smoothed and levelled to the lot's mean height; and the
// search for a gentle, open spot near a county's centre when no exact place is known.
import { placeAt } from '../geo/metres';
import { smoothGrid, type HeightGrid } from './grid';
import { sampleTiles, type TileReader } from './tiles';
import { Terrain } from './terrain';

/** The near ring reaches this far at least, and this far beyond the lot's edge. */
const NEAR_MIN_M = 160;
const NEAR_BEYOND_LOT_M = 120;
/** Near rings up to this radius are asked of the lidar at 1 m, larger ones at 2 m. */
const LIDAR_FINE_MAX_M = 260;
export const RINGS = {
  near: { spacing: 2, zoom: 15 },
  mid: { radius: 6500, spacing: 40, zoom: 12 },
  far: { radius: 30000, spacing: 240, zoom: 9 },
} as const;
/** Points per side of the lot's reference-elevation sample. */
const ELEV_SAMPLES = 9;

export interface TerrainSources {
  tiles: TileReader;
  /** The lidar grid of a radius at a spacing, or null (off, outside the US, failed). */
  lidar(lat: number, lon: number, radius: number, spacing: number): Promise<HeightGrid | null>;
}

/** The near ring's radius for a lot of half side `half`. */
export function nearRadius(half: number): number {
  return Math.max(NEAR_MIN_M, half + NEAR_BEYOND_LOT_M);
}

/** The mean of the near heights at 9 × 9 points across the lot, else the centre's height. */
export function referenceElevation(near: HeightGrid, half: number): number {
  let sum = 0;
  let count = 0;
  const step = half / 4;
  for (let a = 0; a < ELEV_SAMPLES; a++)
    for (let b = 0; b < ELEV_SAMPLES; b++) {
      const v = near.at(-half + a * step, -half + b * step);
      if (Number.isFinite(v)) {
        sum += v;
        count++;
      }
    }
  return count > 0 ? sum / count : near.at(0, 0);
}

/** The ground around (lat, lon) for a lot of half side `half`; fails when no tile answers. */
export async function loadTerrain(
  lat: number,
  lon: number,
  half: number,
  src: TerrainSources,
): Promise<Terrain> {
  const o = nearRadius(half);
  const [lidar, mid, far] = await Promise.all([
    src.lidar(lat, lon, o, o <= LIDAR_FINE_MAX_M ? 1 : 2).catch(() => null),
    sampleTiles(lat, lon, RINGS.mid.radius, RINGS.mid.spacing, RINGS.mid.zoom, src.tiles),
    sampleTiles(lat, lon, RINGS.far.radius, RINGS.far.spacing, RINGS.far.zoom, src.tiles),
  ]);
  const near = lidar
    ? smoothGrid(lidar, 1)
    : smoothGrid(await sampleTiles(lat, lon, o, RINGS.near.spacing, RINGS.near.zoom, src.tiles), 2);
  const elev0 = referenceElevation(near, half);
  return new Terrain(lat, lon, near, smoothGrid(mid, 1), far, elev0, lidar ? '3dep' : 'tiles');
}

/** The open-spot search: its grid and the weights of its score. */
const SPOT = { spacing: 60, zoom: 12, edge: 2, flatBelow: 0.05, lowAt: 1 } as const;
const SPOT_AIM_GRADE = 0.025;
const SPOT_STEEP_GRADE = 0.08;

/**
 * A gentle open spot within `radius` of (lat, lon): every cell at least two from the grid's edge
 * is scored by its grade (2.5 % best, above 8 % heavily worse), roughness and distance; water
 * (flatter than 0.05 m within two cells) and ground at or below 1 m are skipped. None left: the
 * centre itself.
 */
export async function findOpenSpot(
  lat: number,
  lon: number,
  tiles: TileReader,
  radius = 4000,
): Promise<{ lat: number; lon: number; slope: number }> {
  const g = await sampleTiles(lat, lon, radius, SPOT.spacing, SPOT.zoom, tiles);
  const { n, h, d, half } = g;
  const at = (i: number, j: number): number => h[i * n + j];
  let best: { score: number; i: number; j: number; slope: number } | null = null;
  for (let i = SPOT.edge; i < n - SPOT.edge; i++)
    for (let j = SPOT.edge; j < n - SPOT.edge; j++) {
      const here = at(i, j);
      if (here <= SPOT.lowAt) continue;
      let rough = 0;
      for (let a = -SPOT.edge; a <= SPOT.edge; a++)
        for (let b = -SPOT.edge; b <= SPOT.edge; b++)
          rough = Math.max(rough, Math.abs(at(i + a, j + b) - here));
      if (rough < SPOT.flatBelow) continue;
      const gx = (at(i, j + 1) - at(i, j - 1)) / (2 * d);
      const gz = (at(i + 1, j) - at(i - 1, j)) / (2 * d);
      const grade = Math.hypot(gx, gz);
      const dist = Math.hypot(-half + j * d, -half + i * d);
      const score =
        Math.abs(grade - SPOT_AIM_GRADE) * 100 +
        Math.max(0, grade - SPOT_STEEP_GRADE) * 400 +
        0.2 * rough +
        (6 * dist) / radius;
      if (!best || score < best.score) best = { score, i, j, slope: grade };
    }
  if (!best) return { lat, lon, slope: 0 };
  const p = placeAt(-half + best.j * d, -half + best.i * d, lat, lon);
  return { lat: p.lat, lon: p.lon, slope: best.slope };
}
