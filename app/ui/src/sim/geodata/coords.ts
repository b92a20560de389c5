// Places as text and as points: reading a typed pair of coordinates, the boxes of the country and
// its lower 48 states, and the great-circle distance between two points.

export interface LatLon {
  lat: number;
  lon: number;
}

/** The mean earth radius (km) great-circle distances use. */
export const EARTH_RADIUS_KM = 6371;

/** Open boxes (south, north, west, east), edges excluded. */
interface Box {
  s: number;
  n: number;
  w: number;
  e: number;
}

const inBox = (p: LatLon, b: Box): boolean =>
  p.lat > b.s && p.lat < b.n && p.lon > b.w && p.lon < b.e;

const LOWER_48: Box = { s: 24.3, n: 49.5, w: -125, e: -66.8 };
/** Alaska runs over the date line: west of −129.9° or east of 172°. */
const ALASKA = { s: 51, n: 71.6, westOf: -129.9, eastOf: 172 } as const;
const HAWAII: Box = { s: 18.8, n: 22.4, w: -160.4, e: -154.7 };
const PUERTO_RICO: Box = { s: 17.8, n: 18.6, w: -67.4, e: -65.2 };

/** True inside the lower 48 states' box (the aerial photo covers only these). */
export function inLower48(p: LatLon): boolean {
  return inBox(p, LOWER_48);
}

/** True inside the lower 48, Alaska, Hawaii or Puerto Rico. */
export function inUS(p: LatLon): boolean {
  if (inLower48(p) || inBox(p, HAWAII) || inBox(p, PUERTO_RICO)) return true;
  return p.lat > ALASKA.s && p.lat < ALASKA.n && (p.lon < ALASKA.westOf || p.lon > ALASKA.eastOf);
}

const DEG = Math.PI / 180;

/** The great-circle distance (km) between two points. */
export function haversineKm(a: LatLon, b: LatLon): number {
  const dLat = (b.lat - a.lat) * DEG;
  const dLon = (b.lon - a.lon) * DEG;
  const h =
    Math.sin(dLat / 2) ** 2 +
    Math.cos(a.lat * DEG) * Math.cos(b.lat * DEG) * Math.sin(dLon / 2) ** 2;
  return 2 * EARTH_RADIUS_KM * Math.asin(Math.min(1, Math.sqrt(h)));
}

/** One coordinate: a signed number, an optional degree sign, an optional compass letter. */
const COORD = String.raw`([+-]?\d+(?:\.\d+)?)\s*°?\s*([NSEW])?`;
const PAIR = new RegExp(String.raw`^\(?\s*${COORD}\s*(?:[,;]\s*|\s+)${COORD}\s*\)?$`, 'i');

/** A value with its compass letter: S and W turn a positive value negative. */
function signed(value: string, letter: string | undefined): number {
  const v = Number(value);
  const l = letter?.toUpperCase();
  return (l === 'S' || l === 'W') && v > 0 ? -v : v;
}

/**
 * A latitude and longitude typed as text ("45.5, -122.6", "(45.5; -122.6)", "45.5 N 122.6 W",
 * "45.5° N, 122.6° W"), or null when the text is not such a pair or a value is out of range.
 */
export function parseCoordinates(text: string): LatLon | null {
  const m = PAIR.exec(text.trim());
  if (!m) return null;
  const lat = signed(m[1], m[2]);
  const lon = signed(m[3], m[4]);
  if (!Number.isFinite(lat) || !Number.isFinite(lon)) return null;
  if (Math.abs(lat) > 90 || Math.abs(lon) > 180) return null;
  return { lat, lon };
}
