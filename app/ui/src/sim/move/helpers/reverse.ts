// The address at a point from the public place-name service's reverse lookup (the `geocoder`
// source, off in this build): the county (or the city) and the state as the service names them.
import type { SourceFetch } from '../../geo/sources';

export const REVERSE_PATH = '/reverse';
const REVERSE_TIMEOUT_MS = 15_000;
/** County-level detail. */
const REVERSE_ZOOM = '8';
const PIN_DECIMALS = 5;

export interface ReversePlace {
  county?: string;
  city?: string;
  state?: string;
}

const text = (v: unknown) => (typeof v === 'string' && v.trim() ? v.trim() : undefined);

/** The county, city and state of an answer's address, or null without any. */
export function reversePlace(answer: unknown): ReversePlace | null {
  const a = (answer as { address?: Record<string, unknown> } | null)?.address;
  if (!a) return null;
  const place: ReversePlace = {};
  const county = text(a.county);
  const city = text(a.city) ?? text(a.town) ?? text(a.village);
  const state = text(a.state);
  if (county) place.county = county;
  if (city) place.city = city;
  if (state) place.state = state;
  return county || city ? place : null;
}

/** The address at a point; null on any failure (an offline source included). */
export async function reverseLookup(
  pin: { lat: number; lon: number },
  sources: SourceFetch,
): Promise<ReversePlace | null> {
  const lat = pin.lat.toFixed(PIN_DECIMALS);
  const lon = pin.lon.toFixed(PIN_DECIMALS);
  try {
    return await sources.get('geocoder', `reverse:${lat},${lon}`, {
      path: REVERSE_PATH,
      query: { format: 'json', zoom: REVERSE_ZOOM, lat, lon },
      headers: { Accept: 'application/json' },
      timeoutMs: REVERSE_TIMEOUT_MS,
      read: async (res) => reversePlace(await res.json()),
    });
  } catch {
    return null;
  }
}
