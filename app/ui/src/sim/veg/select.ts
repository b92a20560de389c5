// Which plants stand around and on the lot: the scenery's plants, trees grown from the aerial
// land cover, and the measured plants, then the clearing rules and the quality filter. Pure:
// plain inputs in, the plant list out.
import { treeMixFor } from '../world/biomes';
import {
  DEFAULT_MAX_HEIGHT,
  DEFAULT_SIZE_RADIUS,
  MAX_HEIGHTS,
  PLANT_IDS,
  PLANT_SIZES,
  type MixEntry,
} from '../world/plant-table';
import { hash2, inViewSector, squareDistance } from '../scenery/noise';
import type { PlantInstance } from '../scenery/flora';

export type { PlantInstance };

/** The tree ids: the first eleven plant ids. */
export const TREE_PLANTS: ReadonlySet<string> = new Set(PLANT_IDS.slice(0, 11));
/** Kinds measured plants replace inside their square. */
const REPLACED: ReadonlySet<string> = new Set([...TREE_PLANTS, 'vegShrub', 'vegSage', 'vegLog']);
const DRY_BIOMES: ReadonlySet<string> = new Set(['canyon', 'desert', 'basin']);
const DRY_BELOW_M = 2300;

/** Shares of the aerial land cover at a point (NaN outside it). */
export interface CoverSampler {
  half: number;
  tree(x: number, z: number): number;
  green(x: number, z: number): number;
  bare(x: number, z: number): number;
}

export interface TerrainSampler {
  /** Unlevelled ground height relative to the reference elevation. */
  natural(x: number, z: number): number;
  slope(x: number, z: number): number;
  sea: number;
  /** Reference elevation (m) and latitude of the place. */
  elev0: number;
  lat: number;
}

/** A plant measured from the aerial photo or the lidar scan. */
export interface MeasuredPlant {
  x: number;
  z: number;
  /** Crown radius (m). */
  r: number;
  shrub?: boolean;
  conifer?: boolean;
  /** Height (m), when measured. */
  h?: number;
  /** Its own species, when known. */
  id?: string;
}

export interface MeasuredPlants {
  half: number;
  list: readonly MeasuredPlant[];
}

/** Tree genera recorded nearby: conifer and broadleaf lists and the conifer share. */
export interface SpeciesMix {
  conifer: readonly MixEntry[];
  broad: readonly MixEntry[];
  coniferShare: number;
}

export interface VegInput {
  scenery: readonly PlantInstance[];
  biomeId: string;
  half: number;
  /** The quality preset's key and scenery near factor. */
  quality: { key: string; near: number };
  terrain: TerrainSampler | null;
  cover: CoverSampler | null;
  measured: MeasuredPlants | null;
  mix: SpeciesMix | null;
  look: 'real' | 'photo' | 'plain';
  /** Half side of the aerial photo, when one is shown. */
  aerialHalf: number | null;
  blocked: ((x: number, z: number) => boolean) | null;
  camClear: ((x: number, z: number) => boolean) | null;
  itemClear: ((x: number, z: number) => boolean) | null;
  clearBrush: boolean;
  onProperty(x: number, z: number, margin: number): boolean;
}

export interface VegChoice {
  /** Every plant before the quality filter. */
  all: PlantInstance[];
  /** What is drawn. */
  shown: PlantInstance[];
  /** Measured plants set aside under placed things. */
  cleared: MeasuredPlant[];
  /** How many plants the clear-brush switch removed. */
  brushCleared: number;
}

const MOD31 = 0x7fffffff;

/**
 * The land-cover generator: state 7, next = (state × 1103515245 + 12345) mod 2³¹, value =
 * state / 2147483647. The product passes 2⁵³, so it is taken in 32-bit integer arithmetic, whose
 * low 31 bits are the exact remainder.
 */
export function coverRandom(seed = 7): () => number {
  let state = seed;
  return () => {
    state = (Math.imul(state, 1103515245) + 12345) & MOD31;
    return state / 2147483647;
  };
}

const between = (r: () => number, a: number, b: number) => a + (b - a) * r();

/** A weighted pick by a draw u in [0, 1). */
export function weightedPick(list: readonly MixEntry[], u: number): string {
  const total = list.reduce((s, e) => s + e.w, 0);
  let t = u * total;
  for (const e of list) {
    t -= e.w;
    if (t < 0) return e.id;
  }
  return list[list.length - 1].id;
}

export const crownRadiusOf = (id: string): number => PLANT_SIZES[id]?.radius ?? DEFAULT_SIZE_RADIUS;
const maxHeightOf = (id: string): number => MAX_HEIGHTS[id] ?? DEFAULT_MAX_HEIGHT;

const TREE_GRID_M = 6.5;
const TREE_SHARE_MIN = 0.28;
const TREE_GAIN = 1.9;
const LOT_CLEAR = 3;
const COVER_INSET = 4;
const COVER_REACH = 140;
const SECTOR_SKIP = 0.8;
const TREE_SLOPE = 0.75;
const UNDER_SLOPE = 0.8;
const UNDER_GRID = 0.8;
const MEASURED_SLOPE = 0.9;
const MEASURED_INSET = 2;
const CLEAR_REACH = 1.1;
const BRUSH_CROWN = 2;
const LOW_MARGIN = 2;

/** Trees and understory grown where the aerial land cover shows them. */
function growFromCover(inp: VegInput, t: TerrainSampler, c: CoverSampler): PlantInstance[] {
  const out: PlantInstance[] = [];
  const rnd = coverRandom();
  const m = TREE_GRID_M / Math.sqrt(Math.max(0.3, inp.quality.near));
  const w = Math.min(c.half - COVER_INSET, inp.half + COVER_REACH);
  const dry = DRY_BIOMES.has(inp.biomeId);
  const inside = (x: number, z: number) =>
    squareDistance(x, z, inp.half) >= LOT_CLEAR && Math.max(Math.abs(x), Math.abs(z)) <= w;
  for (let gx = -w; gx <= w; gx += m) {
    for (let gz = -w; gz <= w; gz += m) {
      const x = gx + (rnd() - 0.5) * m;
      const z = gz + (rnd() - 0.5) * m;
      if (!inside(x, z)) continue;
      if (inViewSector(x, z, inp.half) && rnd() < SECTOR_SKIP) continue;
      const share = c.tree(x, z);
      if (!(share > TREE_SHARE_MIN) || rnd() > (share - TREE_SHARE_MIN) * TREE_GAIN) continue;
      const y = t.natural(x, z);
      if (t.slope(x, z) > TREE_SLOPE || y < t.sea + 1) continue;
      const id = weightedPick(treeMixFor(inp.biomeId, t.elev0 + y, t.lat), rnd());
      out.push({
        id,
        x,
        y,
        z,
        yaw: rnd() * 2 * Math.PI,
        s: between(rnd, 0.7, 1.2),
        sy: between(rnd, 0.9, 1.15),
        tint: between(rnd, 0.86, 1.1),
      });
    }
  }
  const u = UNDER_GRID * m;
  for (let gx = -w; gx <= w; gx += u) {
    for (let gz = -w; gz <= w; gz += u) {
      const x = gx + (rnd() - 0.5) * u;
      const z = gz + (rnd() - 0.5) * u;
      if (!inside(x, z) || t.slope(x, z) > UNDER_SLOPE) continue;
      const y = t.natural(x, z);
      const high = t.elev0 + y >= DRY_BELOW_M;
      const tree = c.tree(x, z);
      let id: string | null = null;
      if (tree > 0.12 && tree < 0.6 && rnd() < 0.22) id = dry && !high ? 'vegSage' : 'vegShrub';
      else if (tree > 0.5 && rnd() < 0.05) id = 'vegLog';
      else if (c.bare(x, z) > 0.35 && rnd() < 0.05) id = 'vegBoulders';
      else if (dry && c.green(x, z) > 0.5 && rnd() < 0.03) id = 'vegSage';
      if (id)
        out.push({
          id,
          x,
          y,
          z,
          yaw: rnd() * 2 * Math.PI,
          s: between(rnd, 0.7, 1.2),
          tint: between(rnd, 0.86, 1.1),
        });
    }
  }
  return out;
}

/** The species of a measured plant. */
function measuredSpecies(inp: VegInput, t: TerrainSampler, p: MeasuredPlant): string {
  if (p.id) return p.id;
  const y = t.natural(p.x, p.z);
  const elev = t.elev0 + y;
  if (p.shrub) return DRY_BIOMES.has(inp.biomeId) && elev < DRY_BELOW_M ? 'vegSage' : 'vegShrub';
  let list: readonly MixEntry[];
  if (inp.mix) {
    const conifer = p.conifer ?? hash2(p.x, p.z, 3) < inp.mix.coniferShare;
    list = conifer ? inp.mix.conifer : inp.mix.broad;
  } else list = treeMixFor(inp.biomeId, elev, t.lat);
  const h = p.h;
  const tall = h === undefined ? list : list.filter((e) => maxHeightOf(e.id) >= h);
  const pool = tall.length > 0 ? tall : treeMixFor('', 0, t.lat);
  return weightedPick(pool, hash2(p.x, p.z, 5));
}

/** Whether a placed thing clears the ground at a spot or 1.1 m to any side. */
function underItem(clear: (x: number, z: number) => boolean, x: number, z: number): boolean {
  return (
    clear(x, z) ||
    clear(x + CLEAR_REACH, z) ||
    clear(x - CLEAR_REACH, z) ||
    clear(x, z + CLEAR_REACH) ||
    clear(x, z - CLEAR_REACH)
  );
}

function addMeasured(
  inp: VegInput,
  t: TerrainSampler,
  ms: MeasuredPlants,
  list: PlantInstance[],
  cleared: MeasuredPlant[],
): PlantInstance[] {
  const edge = ms.half - MEASURED_INSET;
  const kept = list.filter(
    (p) => !(REPLACED.has(p.id) && Math.abs(p.x) < edge && Math.abs(p.z) < edge),
  );
  for (const p of ms.list) {
    if (inp.blocked?.(p.x, p.z)) continue;
    const y = t.natural(p.x, p.z);
    if (t.slope(p.x, p.z) > MEASURED_SLOPE || y < t.sea + 1) continue;
    if (inp.itemClear && underItem(inp.itemClear, p.x, p.z)) {
      cleared.push(p);
      continue;
    }
    const id = measuredSpecies(inp, t, p);
    const s = Math.min(2.4, Math.max(0.3, p.r / crownRadiusOf(id)));
    const inst: PlantInstance = { id, x: p.x, y, z: p.z, yaw: hash2(p.x, p.z, 7) * 2 * Math.PI, s };
    const height = PLANT_SIZES[id]?.height;
    if (p.h !== undefined && height) inst.sy = Math.min(3.2, Math.max(0.35, p.h / (height * s)));
    kept.push(inst);
  }
  return kept;
}

/** Steps 1 to 6: the plant list for the vegetation. */
export function chooseVegetation(inp: VegInput): VegChoice {
  const cleared: MeasuredPlant[] = [];
  let list: PlantInstance[] = inp.scenery.slice();
  const t = inp.terrain;
  if (t && inp.cover) {
    const ch = inp.cover.half;
    list = list.filter((p) => !(TREE_PLANTS.has(p.id) && Math.abs(p.x) < ch && Math.abs(p.z) < ch));
    list.push(...growFromCover(inp, t, inp.cover));
  }
  if (t && inp.measured && inp.look === 'real')
    list = addMeasured(inp, t, inp.measured, list, cleared);
  if (inp.blocked) list = list.filter((p) => !inp.blocked!(p.x, p.z));
  if (inp.camClear) list = list.filter((p) => !inp.camClear!(p.x, p.z));
  if (inp.look === 'plain') list = [];
  const ah = inp.aerialHalf;
  if (ah !== null) list = list.filter((p) => !(Math.abs(p.x) < ah && Math.abs(p.z) < ah));
  let brushCleared = 0;
  if (inp.clearBrush) {
    list = list.filter((p) => {
      const brush =
        p.id === 'vegShrub' || p.id === 'vegSage' || p.id === 'vegLog' || TREE_PLANTS.has(p.id);
      const small = crownRadiusOf(p.id) * p.s < BRUSH_CROWN;
      if (brush && small && inp.onProperty(p.x, p.z, 0)) {
        brushCleared++;
        return false;
      }
      return true;
    });
  }
  const shown =
    inp.quality.key === 'low' ? list.filter((p) => inp.onProperty(p.x, p.z, LOW_MARGIN)) : list;
  return { all: list, shown, cleared, brushCleared };
}
