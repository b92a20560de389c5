// Vehicles from public services: a VIN decoded by the vehicle-data service (the `vehicleData`
// source) and the combined mileage from the fuel-economy service (`fuelEconomy`); both are off in
// this build, so a VIN is added by name and the mileage typed in.
import type { SourceFetch } from '../../geo/sources';

export const VIN_PATH = '/api/vehicles/DecodeVinValues/';
export const FUEL_PATH = '/ws/rest/vehicle';
const TIMEOUT_MS = 15_000;
/** 11 to 17 letters and digits; I, O and Q are never used in a VIN. */
const VIN = /^[A-HJ-NPR-Z0-9]{11,17}$/;
const JSON_HEADERS = { Accept: 'application/json' } as const;

export interface DecodedVin {
  year: number | null;
  make: string;
  model: string;
  body: string;
  name: string;
}

const text = (v: unknown) => (v === null || v === undefined ? '' : String(v).trim());

/** "MERCEDES-BENZ" as "Mercedes-Benz". */
const titleCase = (s: string) =>
  s
    .toLowerCase()
    .replace(/(^|[\s-])(\p{L})/gu, (_m, sep: string, c: string) => sep + c.toUpperCase());

/** The decoder's first result as a vehicle, or null when it has no make. */
export function vinResult(answer: unknown): DecodedVin | null {
  const first = (answer as { Results?: unknown[] } | null)?.Results?.[0] as
    Record<string, unknown> | undefined;
  const make = titleCase(text(first?.Make));
  if (!first || !make) return null;
  const y = Number(text(first.ModelYear));
  const year = text(first.ModelYear) && Number.isInteger(y) ? y : null;
  const model = text(first.Model);
  const name = [year, make, model].filter((p) => p !== null && p !== '').join(' ');
  return { year, make, model, body: text(first.BodyClass), name };
}

/**
 * A VIN decoded: null without a request for anything but 11 to 17 VIN characters, null when the
 * decoder knows no make; an unreachable or failing service throws.
 */
export async function decodeVin(vin: string, sources: SourceFetch): Promise<DecodedVin | null> {
  const v = vin.trim().toUpperCase();
  if (!VIN.test(v)) return null;
  return sources.get('vehicleData', v, {
    path: VIN_PATH + v,
    query: { format: 'json' },
    headers: JSON_HEADERS,
    timeoutMs: TIMEOUT_MS,
    read: async (res) => vinResult(await res.json()),
  });
}

interface MenuItem {
  text: string;
  value: string;
}

/** A menu's items: the service answers one item as an object and several as a list. */
export function menuItems(answer: unknown): MenuItem[] {
  const raw = (answer as { menuItem?: unknown } | null)?.menuItem;
  const list = Array.isArray(raw) ? raw : raw ? [raw] : [];
  return list
    .map((i) => ({ text: text((i as MenuItem).text), value: text((i as MenuItem).value) }))
    .filter((i) => i.value);
}

/** The menu's model equal to the wanted one (any case), else starting with it, else holding it. */
export function pickModel(items: readonly MenuItem[], model: string): MenuItem | undefined {
  const want = model.trim().toLowerCase();
  if (!want) return undefined;
  const t = (i: MenuItem) => i.text.toLowerCase();
  return (
    items.find((i) => t(i) === want) ??
    items.find((i) => t(i).startsWith(want)) ??
    items.find((i) => t(i).includes(want))
  );
}

/** Combined miles a gallon of a year, make and model, or null on any failure. */
export async function fuelEconomy(
  year: number,
  make: string,
  model: string,
  sources: SourceFetch,
): Promise<number | null> {
  const ask = <T>(path: string, query: Record<string, string>, read: (j: unknown) => T) =>
    sources.get('fuelEconomy', `${path}?${new URLSearchParams(query).toString()}`, {
      path: FUEL_PATH + path,
      query,
      headers: JSON_HEADERS,
      timeoutMs: TIMEOUT_MS,
      read: async (res) => read(await res.json()),
    });
  try {
    const y = String(year);
    const models = await ask('/menu/model', { year: y, make }, menuItems);
    const m = pickModel(models, model);
    if (!m) return null;
    const options = await ask('/menu/options', { year: y, make, model: m.value }, menuItems);
    if (!options[0]) return null;
    const mpg = await ask(`/${encodeURIComponent(options[0].value)}`, {}, (j) =>
      Number((j as { comb08?: unknown } | null)?.comb08),
    );
    return Number.isFinite(mpg) && mpg > 0 ? mpg : null;
  } catch {
    return null;
  }
}
