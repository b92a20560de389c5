// Finding the user's land from typed text: coordinates as typed, else the public place search;
// the parcel when the text was an address; and the county the point lies in, by the address the
// reverse lookup gives and the designer's own place search. Every lookup fails into a message.
import type { PlaceHit } from '../../app/options';
import { haversineKm, inUS, parseCoordinates, type LatLon } from '../../geodata/coords';
import { landParcel, type Parcel } from '../../geodata/parcels';
import type { PinnedParcel } from '../types';
import { STATES } from '../../survey/states';
import type { ReversePlace } from './host';

export const PIN_EMPTY = 'Type an address, a town, or coordinates like 35.1983, -111.6513.';
export const PIN_LOOKING = 'Looking it up…';
export const PIN_NOT_FOUND =
  "Couldn't find that. Try a full address, a town, or coordinates like 35.1983, -111.6513.";
export const PIN_MIRRORED =
  "That's on the other side of the world: US longitudes are negative, like 35.1983, -111.6513.";
export const PIN_ABROAD =
  "That's outside the US; the counties, rules and prices here are American.";
export const PARCEL_LOOKING = 'Looking for the parcel…';
/** Farther than this from the county's middle, the distance is said. */
export const FAR_KM = 60;
/** After a search the reverse lookup waits this long (the public service asks for a pause). */
export const REVERSE_AFTER_SEARCH_MS = 1100;
/** The smallest text sent to the place search. */
export const PIN_MIN_CHARS = 3;

export interface PinDeps {
  placeSearch?(text: string): Promise<{ name: string; lat: number; lon: number } | null>;
  reverse?(pin: LatLon): Promise<ReversePlace | null>;
  findPlace?(text: string): Promise<PlaceHit[]>;
  findParcel?(pin: LatLon, address: string): Promise<Parcel | null>;
  wait(ms: number): Promise<void>;
}

export type PinFound =
  { error: string } | { pin: LatLon; name: string | null; searched: boolean; message: string };

/** The point for typed text: coordinates as typed, else the place search's first hit. */
export async function findPin(text: string, deps: PinDeps): Promise<PinFound> {
  const t = text.trim();
  if (!t) return { error: PIN_EMPTY };
  let pin: LatLon | null = parseCoordinates(t);
  let name: string | null = null;
  let searched = false;
  if (!pin) {
    if (t.length < PIN_MIN_CHARS || !deps.placeSearch) return { error: PIN_NOT_FOUND };
    const hit = await deps.placeSearch(t).catch(() => null);
    if (!hit) return { error: PIN_NOT_FOUND };
    pin = { lat: hit.lat, lon: hit.lon };
    name = hit.name;
    searched = true;
  }
  if (!inUS(pin))
    return {
      error: pin.lon > 0 && inUS({ lat: pin.lat, lon: -pin.lon }) ? PIN_MIRRORED : PIN_ABROAD,
    };
  return { pin, name, searched, message: name ? `Found: ${name}.` : '' };
}

/** The distance sentence when the pin is far from the county's middle, else "". */
export function farText(
  pin: LatLon,
  county: { lat?: number | null; lng?: number | null; name?: string | null } | null | undefined,
): string {
  if (!county || typeof county.lat !== 'number' || typeof county.lng !== 'number') return '';
  const km = haversineKm(pin, { lat: county.lat, lon: county.lng });
  return km > FAR_KM
    ? ` That's ${Math.round(km)} km from the middle of ${county.name ?? 'the county'}.`
    : '';
}

const SUFFIX = / (county|parish|borough|census area|city and borough|municipality)$/;

/** A place name for comparing: lower case, no dots, "saint" as "st", no county-like suffix. */
export function normalisePlace(text: string): string {
  return text
    .toLowerCase()
    .replace(/\./g, '')
    .replace(/\bsaint\b/g, 'st')
    .replace(/\s+/g, ' ')
    .trim()
    .replace(SUFFIX, '');
}

/** The code and name of a state named either way, or null. */
function stateRow(text: string | undefined): { code: string; name: string } | null {
  if (!text) return null;
  const t = text.trim().toLowerCase();
  return STATES.find((s) => s.code.toLowerCase() === t || s.name.toLowerCase() === t) ?? null;
}

/**
 * The designer's county at a point: the reverse lookup's county (or city, first as "<city> city")
 * and state, matched against the place search's hits by name and state. Null on any failure or
 * when the mount cannot search places.
 */
export async function countyOf(
  pin: LatLon,
  searched: boolean,
  deps: PinDeps,
): Promise<PlaceHit | null> {
  if (!deps.findPlace || !deps.reverse) return null;
  try {
    if (searched) await deps.wait(REVERSE_AFTER_SEARCH_MS);
    const addr = await deps.reverse(pin);
    const state = stateRow(addr?.state);
    if (!addr || !state) return null;
    const names = addr.county ? [addr.county] : addr.city ? [`${addr.city} city`, addr.city] : [];
    for (const raw of names) {
      const want = normalisePlace(raw);
      if (!want) continue;
      const hits = await deps.findPlace(want);
      const hit = hits.find((h) => {
        const sub = h.sub.trim().toLowerCase();
        return (
          normalisePlace(h.label) === want &&
          (sub === state.code.toLowerCase() || sub === state.name.toLowerCase())
        );
      });
      if (hit) return hit;
    }
    return null;
  } catch {
    return null;
  }
}

/** A found parcel as the answers keep it: its outline round its centre, and the record's details. */
export function pinnedParcel(p: Parcel): PinnedParcel {
  return {
    ...landParcel(p),
    id: p.id,
    address: p.address,
    acres: p.acres,
    src: { label: p.src.label, url: p.src.url },
    ...(p.record ? { record: p.record } : {}),
  };
}

/** The pin lookup without messages (for the survey): the point, its parcel and county, or an error. */
export async function locate(
  text: string,
  hint: PlaceHit | null | undefined,
  deps: PinDeps,
): Promise<
  { pin: LatLon; parcel?: PinnedParcel; county: PlaceHit | null; name: string } | { error: string }
> {
  const found = await findPin(text, deps);
  if ('error' in found) return { error: found.error === PIN_MIRRORED ? PIN_ABROAD : found.error };
  const parcel =
    found.searched && /^\d/.test(text.trim()) && deps.findParcel
      ? await deps.findParcel(found.pin, text.trim()).catch(() => null)
      : null;
  const pin = parcel ? { lat: parcel.center.lat, lon: parcel.center.lon } : found.pin;
  const county = hint ?? (await countyOf(pin, found.searched, deps));
  return {
    pin,
    ...(parcel ? { parcel: pinnedParcel(parcel) } : {}),
    county,
    name: found.name ?? text.trim(),
  };
}
