// Where a fit-out's panels go: cells on a roof plan's panel side (less those a stove pipe
// blocks), and the ground rack that takes the rest.
import type { FitItem } from '../types';
import { productById } from './products';
import type { InteriorProduct, InteriorRoofPlan, InteriorSpec } from './types';

export { PANEL_MOUNTS, panelMount, type PanelMount } from './mounts';

/** A stove pipe's place in the home's frame (z is the floor's −y). */
export interface FluePoint {
  x: number;
  z: number;
}

export interface RoofPlanCells {
  /** Cell centres: x along the ridge, s down the slope from the ridge. */
  cells: { x: number; s: number }[];
  /** Panel size along the ridge and down the slope. */
  pw: number;
  ps: number;
  landscape: boolean;
  capacity: number;
}

/** Rack panels lean at this tilt (degrees). */
export const RACK_TILT = 30;
/** Plan roofs keep this clear at the ends and the eave. */
const PLAN_EDGE = 0.3;
/** The first row starts this far below the ridge. */
const RIDGE_GAP = 0.2;
/** A pipe blocks the cells within this of their edge. */
const FLUE_CLEAR = 0.15;
const RACK_GAP = 0.02;
const RACK_BORDER = 0.2;
const RACK_DEPTH_BORDER = 0.4;

const isWoodHeat = (p: InteriorProduct | undefined): boolean =>
  p?.need === 'heat' && (p.fuel ?? '').startsWith('Wood');

/** The pipes of the wood stoves in a fit-out that leave through the roof. */
export function stoveFlues(
  spec: InteriorSpec,
  items: readonly FitItem[],
  hasRoofPlan: boolean,
): FluePoint[] {
  if (!hasRoofPlan && (!spec.flue || (spec.flue === 'wall' && spec.round !== undefined))) return [];
  return items.filter((i) => isWoodHeat(productById(i.pid))).map((i) => ({ x: i.x, z: -i.y }));
}

/** Centres of a run of c cells along the ridge, centred on it. */
const run = (c: number, pw: number): number[] =>
  Array.from({ length: c }, (_, i) => -(c * pw) / 2 + pw / 2 + i * pw);

/** The panel cells of a roof plan's panel side, row by row from the ridge, centre out. */
export function roofPlanCells(
  plan: InteriorRoofPlan,
  product: Pick<InteriorProduct, 'w' | 'd' | 'pvW'>,
  flues: readonly FluePoint[] = [],
  max = Infinity,
): RoofPlanCells {
  const a = plan.length - PLAN_EDGE;
  const r = plan.slope_len - PLAN_EDGE;
  const { w, d } = product;
  const landscape = Math.floor(a / w) * Math.floor(r / d) >= Math.floor(a / d) * Math.floor(r / w);
  const [pw, ps] = landscape ? [w, d] : [d, w];
  const cols = Math.max(0, Math.floor(a / pw));
  const rows = Math.max(0, Math.floor(r / ps));
  const side = Math.sign(plan.solar_side ?? 1);
  const cosPitch = Math.cos((plan.pitch_deg * Math.PI) / 180);
  const slopeOf = (k: number) => RIDGE_GAP + ps / 2 + k * ps;
  const blocked = (x: number, s: number) =>
    flues.some(
      (f) =>
        Math.sign(-f.z) === side &&
        Math.abs(f.x - x) < pw / 2 + FLUE_CLEAR &&
        Math.abs(Math.abs(f.z) / cosPitch - s) < ps / 2 + FLUE_CLEAR,
    );
  const all: { x: number; s: number }[] = [];
  for (let k = 0; k < rows; k++) {
    const s = slopeOf(k);
    const xs = run(cols, pw).sort((p, q) => Math.abs(p) - Math.abs(q));
    for (const x of xs) if (!blocked(x, s)) all.push({ x, s });
  }
  const capacity = product.pvW ? all.length : 0;
  const n = Math.max(0, Math.min(max, capacity));
  const first = run(n, pw).map((x) => ({ x, s: slopeOf(0) }));
  const centred = n > 0 && n <= cols && rows > 0 && first.every((c) => !blocked(c.x, c.s));
  return { cells: centred ? first : all.slice(0, n), pw, ps, landscape, capacity };
}

/** A two-row ground rack for n panels of a product. */
export function rackSize(
  n: number,
  product: Pick<InteriorProduct, 'w' | 'd'>,
): { cols: number; w: number; d: number } {
  const cols = Math.max(1, Math.ceil(Math.max(0, n) / 2));
  return {
    cols,
    w: cols * (product.w + RACK_GAP) + RACK_BORDER,
    d: 2 * (product.d + RACK_GAP) * Math.cos((RACK_TILT * Math.PI) / 180) + RACK_DEPTH_BORDER,
  };
}
