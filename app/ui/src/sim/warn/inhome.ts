// A lot toilet moved into a home: its floor-plan part, the nearest other home whose floor plan takes
// that part, and the interior fitter's spot for it there. What needs a septic system.
import { findSpot } from '../interior/findspot';
import { emptyFitOut, productById } from '../interior/products';
import { allowedIn, type InteriorSpec } from '../interior/spec';
import type { FitOut } from '../types';

/** The floor-plan part of each lot toilet that has one. */
export const TOILET_PARTS: Readonly<Record<string, string>> = {
  natureshead: 'natures-head',
  'v-nature-s-head': 'natures-head',
  trelino: 'trelino-evo-s',
  flushtoilet: 'cadet-pro-flush',
};

/** A home on the lot with the floor plan it is drawn with. */
export interface HomeFloor {
  uid: string;
  name: string;
  x: number;
  z: number;
  spec: InteriorSpec;
  interior?: FitOut;
}

export type InHome =
  | { kind: 'no-part' }
  | { kind: 'no-home' }
  | { kind: 'no-room'; home: HomeFloor }
  | { kind: 'ok'; home: HomeFloor; interior: FitOut };

/** Where a toilet standing at (x, z) would go inside: the nearest home that takes it, and its spot. */
export function toiletInHomePlan(
  toiletId: string,
  at: { x: number; z: number },
  homes: readonly HomeFloor[],
): InHome {
  const part = Object.hasOwn(TOILET_PARTS, toiletId)
    ? productById(TOILET_PARTS[toiletId])
    : undefined;
  if (!part) return { kind: 'no-part' };
  const near = homes
    .filter((h) => allowedIn(part, h.spec))
    .sort((a, b) => Math.hypot(a.x - at.x, a.z - at.z) - Math.hypot(b.x - at.x, b.z - at.z));
  const home = near[0];
  if (!home) return { kind: 'no-home' };
  const interior = structuredClone(home.interior ?? emptyFitOut());
  const spot = findSpot(home.spec, interior.items, part);
  if (!spot) return { kind: 'no-room', home };
  interior.items.push(spot);
  return { kind: 'ok', home, interior };
}

/** Whether a fit-out holds a part that needs a septic system. */
export const needsSeptic = (fit: FitOut | undefined): boolean =>
  !!fit?.items.some((i) => productById(i.pid)?.septic);
