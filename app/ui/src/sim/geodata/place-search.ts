// Finding a place by its name: the public geocoder when it is turned on, else the open pack's own
// counties and towns (a county's centre, a town's point), so a town's name finds a point offline
// and a street address finds nothing.
import type { CountyProfile, Row, SearchHit } from '../../lib/types';
import { SourceStatusError, type SourceFetch } from '../geo/sources';

export interface PlaceHit {
  name: string;
  lat: number;
  lon: number;
}

/** What the offline search reads of the open pack. */
export interface PlacePack {
  searchPlaces(q: string): Promise<SearchHit[]>;
  getCounty(fips: string): Promise<CountyProfile>;
}

export interface PlaceSearchDeps {
  sources: SourceFetch;
  pack: PlacePack;
}

export const GEOCODER_PATH = '/search';
const GEOCODER_TIMEOUT_MS = 15_000;
/** The geocoder's display name is cut to this many comma parts. */
const NAME_PARTS = 3;

const num = (v: unknown): number | null => {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() ? Number(v) : NaN;
  return Number.isFinite(n) ? n : null;
};

/** The point of a row with `lat` and `lng`, or null. */
function rowPoint(row: Row | undefined): { lat: number; lon: number } | null {
  const lat = num(row?.lat);
  const lon = num(row?.lng);
  return lat === null || lon === null ? null : { lat, lon };
}

/** The first county or town the pack names with a point: the county's centre, the town's row. */
async function searchPack(text: string, pack: PlacePack): Promise<PlaceHit | null> {
  const hits = await pack.searchPlaces(text.trim());
  for (const hit of hits) {
    if (hit.kind !== 'county' && hit.kind !== 'city') continue;
    const county = await pack.getCounty(hit.id);
    const row =
      hit.kind === 'county'
        ? county
        : county.cities.find((c) => String(c.name).toLowerCase() === hit.label.toLowerCase());
    const p = rowPoint(row);
    if (p) return { name: `${hit.label}, ${hit.sub}`, ...p };
  }
  return null;
}

/** The geocoder's first hit, or null for no hit or a failed status; a network error is thrown. */
async function searchGeocoder(text: string, sources: SourceFetch): Promise<PlaceHit | null> {
  try {
    return await sources.get('geocoder', text, {
      path: GEOCODER_PATH,
      query: { format: 'json', limit: '1', q: text },
      timeoutMs: GEOCODER_TIMEOUT_MS,
      headers: { Accept: 'application/json' },
      read: async (res) => {
        const list = (await res.json()) as unknown;
        const first = Array.isArray(list) ? (list[0] as Row | undefined) : undefined;
        const lat = num(first?.lat);
        const lon = num(first?.lon);
        if (!first || lat === null || lon === null) return null;
        const name = String(first.display_name ?? '')
          .split(',')
          .slice(0, NAME_PARTS)
          .map((s) => s.trim())
          .join(', ');
        return { name, lat, lon };
      },
    });
  } catch (e) {
    if (e instanceof SourceStatusError) return null;
    throw e;
  }
}

/** A place for a typed name: from the geocoder when it is on, else from the open pack. */
export function placeSearch(text: string, deps: PlaceSearchDeps): Promise<PlaceHit | null> {
  if (!text.trim()) return Promise.resolve(null);
  return deps.sources.on('geocoder')
    ? searchGeocoder(text, deps.sources)
    : searchPack(text, deps.pack);
}
