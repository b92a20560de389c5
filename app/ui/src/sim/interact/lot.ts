// Lot geometry of placing: the half-metre grid, the lot's edges, a free spot for a new thing, the
// spot of a copy, and the people count.
import { isPerson } from '../solvane';
import { householdSize } from '../design/math';
import { MAX_PEOPLE, MIN_PEOPLE, type DesignLayout } from '../design/types';
import { SQ_M_PER_ACRE } from '../geo/metres';

export const GRID_M = 0.5;
/** Things keep this far inside the lot's edge. */
export const EDGE_M = 0.5;
/** Footprint radius of a model the kit does not know. */
export const DEFAULT_FOOTPRINT = 1;
const SPOT_RINGS = 60;
const SPOT_R0 = 1.5;
const SPOT_STEP = 0.8;
const SPOT_TWIST = 0.7;
const SPOT_Z0 = 2;
const SPOT_GAP = 0.3;

/** Side of the square lot, metres. */
export function lotSide(acres: number): number {
  return Math.sqrt(acres * SQ_M_PER_ACRE);
}

/** How far from the centre a thing may stand in x and z. */
export function lotLimit(acres: number): number {
  return lotSide(acres) / 2 - EDGE_M;
}

export function snap(v: number): number {
  const s = Math.round(v / GRID_M) * GRID_M;
  return Object.is(s, -0) ? 0 : s;
}

export function clampXZ(v: number, limit: number): number {
  return Math.max(-limit, Math.min(limit, v));
}

/** A thing on the lot as the spot search sees it: position and footprint radius. */
export interface Footprinted {
  x: number;
  z: number;
  r: number;
}

/**
 * The first point of a widening, twisting ring walk around (0, 2) that is on the lot and clear of
 * every placed thing by both footprints and 0.3 m; the lot centre when none is.
 */
export function freeSpot(
  r: number,
  placed: readonly Footprinted[],
  limit: number,
): { x: number; z: number } {
  for (let n = 0; n < SPOT_RINGS; n++) {
    const ring = SPOT_R0 + SPOT_STEP * n;
    const d = Math.max(8, Math.round(3 * ring));
    for (let c = 0; c < d; c++) {
      const a = (2 * Math.PI * c) / d + SPOT_TWIST * n;
      const x = snap(ring * Math.cos(a));
      const z = snap(SPOT_Z0 + ring * Math.sin(a));
      if (Math.abs(x) > limit || Math.abs(z) > limit) continue;
      if (placed.every((p) => Math.hypot(p.x - x, p.z - z) >= p.r + r + SPOT_GAP)) return { x, z };
    }
  }
  return { x: 0, z: 0 };
}

/** How far in front of a thing the pointer is over a new one may land, metres. */
export const IN_FRONT_REACH_M = 12;
const IN_FRONT_STEP_M = GRID_M / 2;

/**
 * The first spot on the walk from `from` toward `toward` (both on the ground) that is on the lot and
 * clear of every placed thing by both footprints and 0.3 m; null when none is within `reach`. From
 * a point on a thing toward the camera, the spot is in front of the thing as the camera sees it:
 * the walk leaves the thing's footprint on the camera's side.
 */
export function spotToward(
  from: { x: number; z: number },
  toward: { x: number; z: number },
  r: number,
  placed: readonly Footprinted[],
  limit: number,
  reach = IN_FRONT_REACH_M,
): { x: number; z: number } | null {
  const dx = toward.x - from.x;
  const dz = toward.z - from.z;
  const len = Math.hypot(dx, dz);
  if (len === 0) return null;
  const steps = Math.floor(reach / IN_FRONT_STEP_M);
  for (let i = 0; i <= steps; i++) {
    const t = (i * IN_FRONT_STEP_M) / len;
    const x = snap(from.x + dx * t);
    const z = snap(from.z + dz * t);
    if (Math.abs(x) > limit || Math.abs(z) > limit) return null;
    if (placed.every((p) => Math.hypot(p.x - x, p.z - z) >= p.r + r + SPOT_GAP)) return { x, z };
  }
  return null;
}

/** Where a copy of a thing goes: beside it by 1.4 footprints and half a metre. */
export function copySpot(x: number, z: number, r: number, limit: number): { x: number; z: number } {
  return { x: clampXZ(snap(x + 1.4 * r + 0.5), limit), z: clampXZ(snap(z + 0.5), limit) };
}

/** Normalises degrees to 0..360. */
export function normDeg(d: number): number {
  const n = ((d % 360) + 360) % 360;
  return n === 360 ? 0 : n;
}

/** What one step of the people stepper does, or null when it does nothing. */
export type PeopleStep =
  { people: number; add: 'man' | 'woman' } | { people: number; remove?: string };

export function peopleStep(delta: 1 | -1, state: DesignLayout): PeopleStep | null {
  const persons = state.items.filter((p) => isPerson(p.id));
  const size = householdSize(state);
  if (delta > 0) {
    if (size >= MAX_PEOPLE) return null;
    const men = persons.filter((p) => p.id === 'man').length;
    return { people: size + 1, add: men > persons.length - men ? 'woman' : 'man' };
  }
  if (size <= MIN_PEOPLE) return null;
  const step: PeopleStep = { people: size - 1 };
  if (persons.length >= size) step.remove = persons[persons.length - 1].uid;
  return step;
}
