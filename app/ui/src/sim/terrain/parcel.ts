// The user's parcel as the lot's outline: its ring in world metres around the land pin, and the
// lot's size in acres once a ring sets it.
import type { RingPoint } from '../world/lot';
import { SQ_M_PER_ACRE, worldXZ } from '../geo/metres';

/** The acres select's tip while a parcel sets the lot. */
export const PARCEL_TIP = "The lot follows your parcel's outline";
/** A parcel counts only when drawn round the pin itself (degrees). */
const SAME_PLACE_DEG = 1e-6;
/** A closing point this close to the first (m) is the first again. */
const CLOSING_M = 0.01;
/** The lot square reaches this much (m, both sides together) beyond the ring's farthest point. */
const LOT_MARGIN_M = 2;

/** A parcel of the move plan: its centre and its outline as [lat, lon] points. */
export interface Parcel {
  lat: number;
  lon: number;
  ring: readonly (readonly [number, number])[];
}

/**
 * The parcel's ring in world metres around the pin, or null when there is no parcel, it was drawn
 * round another place, or it has fewer than 3 points.
 */
export function parcelRing(
  parcel: Parcel | null | undefined,
  pin: { lat: number; lon: number } | null | undefined,
): RingPoint[] | null {
  if (!parcel || !pin) return null;
  if (Math.abs(parcel.lat - pin.lat) > SAME_PLACE_DEG) return null;
  if (Math.abs(parcel.lon - pin.lon) > SAME_PLACE_DEG) return null;
  const ring: RingPoint[] = parcel.ring.map(([lat, lon]) => {
    const p = worldXZ(lat, lon, pin.lat, pin.lon);
    return [p.x, p.z];
  });
  const first = ring[0];
  const last = ring[ring.length - 1];
  if (ring.length > 1 && Math.hypot(last[0] - first[0], last[1] - first[1]) <= CLOSING_M)
    ring.pop();
  return ring.length >= 3 ? ring : null;
}

/** The lot's acres: the square round the ring's farthest point, else the acres chosen. */
export function lotAcres(ring: readonly RingPoint[] | null, acres: number): number {
  if (!ring || ring.length === 0) return acres;
  const reach = Math.max(...ring.map(([x, z]) => Math.max(Math.abs(x), Math.abs(z))));
  return (2 * reach + LOT_MARGIN_M) ** 2 / SQ_M_PER_ACRE;
}

/** A ring's identity, to tell a changed parcel from the same one. */
export const ringKey = (ring: readonly RingPoint[] | null): string =>
  ring ? ring.map(([x, z]) => `${x.toFixed(3)},${z.toFixed(3)}`).join(';') : '';
