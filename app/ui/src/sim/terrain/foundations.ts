// Foundations on sloping ground: how high a thing's floor stands over the highest ground under
// it, where its supports go, and the estimated shopping line for each foundation.
import type { Foundation } from '../design/types';
import { rectPoint } from './terrain';

/** How far a floor stands above the highest ground under it, per foundation (m). */
export const CLEARANCE_M: Readonly<Record<Foundation, number>> = {
  piers: 0.46,
  platform: 0.46,
  stem: 0.3,
  skids: 0.2,
  blocks: 0,
  grade: 0,
};

/** Block stacks stand this much taller than the floor's level (the cribbing under the frame). */
export const BLOCK_EXTRA_M = 0.5;
const SUPPORT_SPACING_M = 2.4;
const INSET_BLOCKS_M = 0.45;
const INSET_M = 0.18;
const LINE_INSIDE_M: Partial<Record<Foundation, number>> = { blocks: 0.35, skids: 0.3 };
/** The ground under a base is read about every metre. */
const SAMPLE_M = 1;
const FT_PER_M = 3.28;

export const FOUND_VENDOR = 'Lumber yard / home center';
export const FOUND_SYSTEM = 'Foundations';

/** A base rectangle on the lot: centre, half sizes and turn (radians). */
export interface Footprint {
  cx: number;
  cz: number;
  hw: number;
  hd: number;
  yaw: number;
}

/** One foundation to build under one thing. */
export interface FoundJob extends Footprint {
  uid: string;
  kind: Foundation;
  /** The floor's height, and the tallest support from the lowest ground to it (m). */
  floorY: number;
  tallest: number;
  lowest: number;
  highest: number;
}

/** The highest and lowest ground under a base, read on a grid of about 1 m. */
export function groundUnder(
  f: Footprint,
  heightAt: (x: number, z: number) => number,
): { highest: number; lowest: number } {
  const nu = Math.max(1, Math.ceil((2 * f.hw) / SAMPLE_M));
  const nv = Math.max(1, Math.ceil((2 * f.hd) / SAMPLE_M));
  let highest = -Infinity;
  let lowest = Infinity;
  for (let a = 0; a <= nu; a++)
    for (let b = 0; b <= nv; b++) {
      const p = rectPoint(
        f.cx,
        f.cz,
        -f.hw + (2 * f.hw * a) / nu,
        -f.hd + (2 * f.hd * b) / nv,
        f.yaw,
      );
      const y = heightAt(p.x, p.z);
      highest = Math.max(highest, y);
      lowest = Math.min(lowest, y);
    }
  return { highest, lowest };
}

/** The foundation job of a thing standing on `kind` over its base. */
export function foundJob(
  uid: string,
  kind: Foundation,
  f: Footprint,
  heightAt: (x: number, z: number) => number,
): FoundJob {
  const { highest, lowest } = groundUnder(f, heightAt);
  const floorY = highest + CLEARANCE_M[kind];
  const tallest = floorY + (kind === 'blocks' ? BLOCK_EXTRA_M : 0) - lowest;
  return { ...f, uid, kind, floorY, tallest, lowest, highest };
}

/** Where a job's supports stand (world x, z): lines along the longer side and across the shorter. */
export function supports(job: FoundJob): { x: number; z: number }[] {
  const alongU = job.hw >= job.hd;
  const L = 2 * Math.max(job.hw, job.hd);
  const W = 2 * Math.min(job.hw, job.hd);
  const spacing = job.kind === 'skids' ? Math.min(SUPPORT_SPACING_M, L / 2) : SUPPORT_SPACING_M;
  const inset = job.kind === 'blocks' ? INSET_BLOCKS_M : INSET_M;
  const along = Math.max(2, Math.ceil((L - 2 * inset) / spacing) + 1);
  const inside = LINE_INSIDE_M[job.kind];
  const acrossAt: number[] = [];
  if (inside !== undefined) acrossAt.push(-W / 2 + inside, W / 2 - inside);
  else {
    const count = Math.max(2, Math.ceil((W - 2 * inset) / spacing) + 1);
    for (let k = 0; k < count; k++)
      acrossAt.push(-W / 2 + inset + ((W - 2 * inset) * k) / (count - 1));
  }
  const out: { x: number; z: number }[] = [];
  for (let k = 0; k < along; k++) {
    const s = -L / 2 + inset + ((L - 2 * inset) * k) / (along - 1);
    for (const t of acrossAt) {
      const [u, v] = alongU ? [s, t] : [t, s];
      out.push(rectPoint(job.cx, job.cz, u, v, job.yaw));
    }
  }
  return out;
}

/** A foundation's shopping line (an estimate), for a thing named `name` with `n` supports. */
export function foundExtra(
  job: FoundJob,
  name: string,
  n: number,
): { name: string; price: number; priceHigh: number; vendor: string; system: string } | null {
  const T = job.tallest;
  const P = 4 * (job.hw + job.hd);
  const ftTall = (FT_PER_M * T).toFixed(1);
  let line: string;
  let price: number;
  switch (job.kind) {
    case 'blocks':
      line = `Leveling: ${n} block stacks on pads, 4 stabilizer jacks`;
      price = Math.round(n * (12 + 3.2 * Math.max(1, T / 0.2)) + 160);
      break;
    case 'skids':
      line = `Skids on ${n} block stacks`;
      price = Math.round(22 * n + 120);
      break;
    case 'stem':
      line = `Stepped stem wall, ${Math.round(FT_PER_M * P)} ft around, to ${ftTall} ft tall`;
      price = Math.round(FT_PER_M * P * (28 + 22 * FT_PER_M * T));
      break;
    case 'platform':
    case 'piers':
      line = `${job.kind === 'piers' ? 'Pier and beam' : 'Post platform'}: ${n} footings, 6x6 posts to ${ftTall} ft, beams`;
      price = Math.round(n * (55 + 6 * FT_PER_M * T) + 9 * P);
      break;
    default:
      return null;
  }
  return {
    name: `${name}: ${line} (estimate)`,
    price,
    priceHigh: 1.5 * price,
    vendor: FOUND_VENDOR,
    system: FOUND_SYSTEM,
  };
}
