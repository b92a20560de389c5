// The county's tax parcel at a point, where the county runs a parcel service: asked first by
// house number and street word (both checked against narrow patterns before they enter the
// query), else by the point itself. Any failure logs one line and answers null.
import type { Parcel as LandParcel } from '../terrain/parcel';
import { SourceStatusError, type SourceFetch } from '../geo/sources';
import type { RuleSource } from '../rules/sources';
import { PARCEL_SERVICES, ROAD_WORDS, type ParcelService } from './parcel-services';

export const PARCEL_FAILED = '[sim] parcel lookup failed';
const PARCEL_TIMEOUT_MS = 20_000;
/** A feature farther than this from the point (degrees, longitude scaled) is someone else's. */
const NEAR_DEG = 0.05;
const NUMBER = /^[0-9]+[A-Z]?$/;
const STREET_WORD = /^[A-Z0-9-]+$/;

export interface Parcel {
  id: string;
  address: string;
  acres: number;
  /** [lon, lat] pairs with 7 decimals: the largest ring by area. */
  ring: [number, number][];
  center: { lat: number; lon: number };
  src: RuleSource;
  record?: string;
}

/** The counties with a parcel service. */
export const parcelNames = (): string[] => PARCEL_SERVICES.map((s) => s.name);

/** The service whose box holds the point. */
export const serviceAt = (lat: number, lon: number): ParcelService | undefined =>
  PARCEL_SERVICES.find(
    (s) => lat >= s.box.south && lat <= s.box.north && lon >= s.box.west && lon <= s.box.east,
  );

/**
 * The `where` clause of an address search, or null when the address does not start with a house
 * number or its street word holds anything but letters, digits and hyphens.
 */
export function addressWhere(address: string, svc: ParcelService): string | null {
  const m = /^\s*(\S+)\s+(.+)$/.exec(address);
  if (!m) return null;
  const number = m[1].toUpperCase();
  if (!NUMBER.test(number)) return null;
  const words = m[2]
    .replace(/['’]/g, '')
    .toUpperCase()
    .split(/[\s,.]+/)
    .filter((w) => w && !ROAD_WORDS.has(w));
  const word = words[0];
  if (!word || !STREET_WORD.test(word)) return null;
  return `${svc.fields.number} = '${number}' AND ${svc.fields.street} LIKE '${word}%'`;
}

type Ring = [number, number][];
interface Feature {
  attributes?: Record<string, unknown>;
  geometry?: { rings?: Ring[] };
}

/** A ring's area in squared degrees (longitude scaled by cos lat). */
function ringArea(ring: Ring, cosLat: number): number {
  let a = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++)
    a += (ring[j][0] - ring[i][0]) * cosLat * (ring[j][1] + ring[i][1]);
  return Math.abs(a / 2);
}

/** The first https link in a record field's text. */
function recordLink(v: unknown): string | undefined {
  const m = /href\s*=\s*["']?(https:\/\/[^"'\s>]+)/i.exec(String(v ?? ''));
  return m?.[1];
}

/** The feature nearest the point (its first ring's vertex mean) within 0.05°, as a parcel. */
export function nearestParcel(
  features: readonly Feature[],
  lat: number,
  lon: number,
  svc: ParcelService,
  base: string,
): Parcel | null {
  const cosLat = Math.cos((lat * Math.PI) / 180);
  let best: { f: Feature; d: number } | null = null;
  for (const f of features) {
    const first = f.geometry?.rings?.[0];
    if (!first?.length) continue;
    const mx = first.reduce((s, p) => s + p[0], 0) / first.length;
    const my = first.reduce((s, p) => s + p[1], 0) / first.length;
    const d = Math.hypot((mx - lon) * cosLat, my - lat);
    if (d < NEAR_DEG && (!best || d < best.d)) best = { f, d };
  }
  if (!best) return null;
  const rings = best.f.geometry!.rings!;
  const ring = rings.reduce((a, b) => (ringArea(b, cosLat) > ringArea(a, cosLat) ? b : a));
  const lons = ring.map((p) => p[0]);
  const lats = ring.map((p) => p[1]);
  const attr = best.f.attributes ?? {};
  const acres = Number(attr[svc.fields.acres]);
  const parcel: Parcel = {
    id: String(attr[svc.fields.id] ?? ''),
    address: String(attr[svc.fields.address] ?? ''),
    acres: Number.isFinite(acres) ? Math.round(acres * 100) / 100 : 0,
    ring: ring.map(([x, y]) => [Number(x.toFixed(7)), Number(y.toFixed(7))]),
    center: {
      lat: (Math.min(...lats) + Math.max(...lats)) / 2,
      lon: (Math.min(...lons) + Math.max(...lons)) / 2,
    },
    src: { label: `${svc.name.split(',')[0]} GIS, tax parcels`, url: base + svc.page },
  };
  const record = recordLink(attr[svc.fields.record]);
  if (record) parcel.record = record;
  return parcel;
}

/**
 * A county parcel as the lot's parcel: its centre and [lat, lon] outline (`parcelRing` of the
 * ground turns it into world metres round a pin at that centre).
 */
export function landParcel(p: Parcel): LandParcel {
  return { lat: p.center.lat, lon: p.center.lon, ring: p.ring.map(([lon, lat]) => [lat, lon]) };
}

export interface ParcelDeps {
  sources: SourceFetch;
  log(message: string, detail?: unknown): void;
}

/** One query of a parcel layer: its features, or the service's failure as an error. */
async function queryLayer(
  deps: ParcelDeps,
  svc: ParcelService,
  search: Record<string, string>,
): Promise<Feature[]> {
  const query = {
    f: 'json',
    outFields: Object.values(svc.fields).join(','),
    returnGeometry: 'true',
    outSR: '4326',
    ...search,
  };
  try {
    return await deps.sources.get('countyLayers', `${svc.parcels}?${new URLSearchParams(query)}`, {
      path: `${svc.parcels}/query`,
      query,
      timeoutMs: PARCEL_TIMEOUT_MS,
      read: async (res) => {
        const body = (await res.json()) as { error?: { message?: string }; features?: Feature[] };
        if (body.error) throw new Error(body.error.message || 'parcel service error');
        return body.features ?? [];
      },
    });
  } catch (e) {
    if (e instanceof SourceStatusError) throw new Error(`parcel service ${e.status}`, { cause: e });
    throw e;
  }
}

/**
 * The parcel at (lat, lon) (the address, when it starts with a house number, is asked first), or
 * null outside every service's box, without a parcel near the point, or on any failure (logged).
 */
export async function findParcel(
  lat: number,
  lon: number,
  address: string,
  deps: ParcelDeps,
): Promise<Parcel | null> {
  const svc = serviceAt(lat, lon);
  if (!svc) return null;
  const base = deps.sources.table.countyLayers?.[0] ?? '';
  try {
    const where = addressWhere(address, svc);
    if (where) {
      const hit = nearestParcel(await queryLayer(deps, svc, { where }), lat, lon, svc, base);
      if (hit) return hit;
    }
    const point = {
      geometry: `${lon},${lat}`,
      geometryType: 'esriGeometryPoint',
      inSR: '4326',
      spatialRel: 'esriSpatialRelIntersects',
    };
    return nearestParcel(await queryLayer(deps, svc, point), lat, lon, svc, base);
  } catch (e) {
    deps.log(PARCEL_FAILED, e);
    return null;
  }
}
