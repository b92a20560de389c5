// Adding a vehicle on the card: by a 17-character VIN (decoded when the service answers) or by
// "<year> <make> <model>", with the fuel economy looked up when all three are known. The vehicle
// is added either way; the message says what could not be looked up.
import type { MoveInputs } from '../types';
import type { DecodedVin } from '../helpers/vehicles';

type Vehicle = NonNullable<MoveInputs['vehicles']>[number];

export const VEHICLE_EMPTY = 'Type a VIN, or a year, make and model';
export const VIN_UNDECODED = "Couldn't decode that VIN; added it by name";
export const VEHICLE_OFFLINE = "Couldn't reach the vehicle lookup; added it by name";

/** Seventeen VIN characters: letters but I, O and Q, and digits. */
const VIN17 = /^[A-HJ-NPR-Z0-9]{17}$/;
const YEAR_MAKE_MODEL = /^(\d{4})\s+(\S+)\s+(.+)$/;

export interface VehicleLookups {
  decodeVin?(vin: string): Promise<DecodedVin | null>;
  fuelEconomy?(year: number, make: string, model: string): Promise<number | null>;
}

/** The text as a VIN to decode, or null: spaces dropped, upper case, exactly 17 characters. */
export function vinOf(text: string): string | null {
  const v = text.replace(/\s+/g, '').toUpperCase();
  return VIN17.test(v) ? v : null;
}

/**
 * The vehicle for the typed text and the message to show (null when all went well), or only the
 * message when nothing was typed. `now` names it.
 */
export async function vehicleFrom(
  text: string,
  lookups: VehicleLookups,
  now: number,
): Promise<{ vehicle?: Vehicle; message: string | null }> {
  const name = text.trim();
  if (!name) return { message: VEHICLE_EMPTY };
  const v: Vehicle = { id: 'v' + now.toString(36), name };
  let message: string | null = null;
  try {
    const vin = vinOf(name);
    if (vin && lookups.decodeVin) {
      const d = await lookups.decodeVin(vin);
      if (d) {
        v.name = d.name;
        for (const k of ['make', 'model', 'body'] as const) if (d[k]) v[k] = d[k];
        if (d.year !== null) v.year = d.year;
      } else message = VIN_UNDECODED;
    } else {
      const m = YEAR_MAKE_MODEL.exec(name);
      if (m) Object.assign(v, { year: Number(m[1]), make: m[2], model: m[3] });
    }
    if (v.year && v.make && v.model && lookups.fuelEconomy) {
      const mpg = await lookups.fuelEconomy(v.year, v.make, v.model);
      if (mpg) v.mpg = mpg;
    }
  } catch {
    message = VEHICLE_OFFLINE;
  }
  return { vehicle: v, message };
}
