// Pickups: the drawn paths' bags of gravel and mulch as loads, and the trips a vehicle takes.
import { fmtInt } from '../../solvane';
import type { MoveInputs } from '../types';
import {
  BAG_KINDS,
  DELIVERY_ABOVE_TRIPS,
  GAS_PRICE,
  HAUL_TEXT,
  PAYLOAD_KEPT_LB,
} from './haul-table';

export interface Load {
  name: string;
  lb: number;
  note: string;
}

export type Vehicle = NonNullable<MoveInputs['vehicles']>[number];

/** The take-off line fields a load reads. */
export interface HaulLine {
  name: string;
  qty: number;
  unit?: string;
}

/** The bagged gravel and mulch among the take-off lines, with their weights. */
export function pickupLoads(lines: readonly HaulLine[]): Load[] {
  const out: Load[] = [];
  for (const l of lines) {
    const kind = BAG_KINDS.find((k) => l.name.toLowerCase().startsWith(k.name.toLowerCase()));
    if (!kind || !(l.qty > 0)) continue;
    out.push({
      name: `${fmtInt(l.qty)} bags of ${kind.name.toLowerCase()}`,
      lb: l.qty * kind.lb,
      note: kind.estimate ? `about ${kind.lb} lb a bag (estimate)` : `${kind.lb} lb a bag`,
    });
  }
  return out;
}

export interface TripPlan {
  trips: number;
  /** Dollars of gas, when the vehicle's mileage is known. */
  fuel: number | null;
  text: string;
}

/** The trips a load takes in a vehicle (its payload less some for the driver), and their gas. */
export function tripPlan(load: Pick<Load, 'lb'>, vehicle: Vehicle, miles: number): TripPlan {
  const payload = vehicle.payloadLb;
  if (!(typeof payload === 'number' && payload > 0))
    return { trips: 0, fuel: null, text: HAUL_TEXT.noPayload };
  const trips = Math.ceil(load.lb / Math.max(1, payload - PAYLOAD_KEPT_LB));
  const mpg = vehicle.mpg;
  const fuel = typeof mpg === 'number' && mpg > 0 ? ((trips * miles) / mpg) * GAS_PRICE : null;
  const text =
    `${trips} trip${trips === 1 ? '' : 's'} in the ${vehicle.name}` +
    (fuel === null ? '' : `, about $${fmtInt(fuel)} of gas`);
  return { trips, fuel, text };
}

/** The vehicle with the largest payload (the first when none has one). */
export function haulVehicle(vehicles: readonly Vehicle[]): Vehicle | null {
  let best: Vehicle | null = vehicles[0] ?? null;
  for (const v of vehicles) if ((v.payloadLb ?? 0) > (best?.payloadLb ?? 0)) best = v;
  return best;
}

/** A load's line on the card: its weight, then its trips in the best vehicle as a sentence. */
export function loadLine(load: Load, vehicle: Vehicle | null, miles: number): string {
  const head = `${fmtInt(load.lb)} lb (${load.note}). `;
  if (!vehicle) return head + HAUL_TEXT.noVehicle;
  const plan = tripPlan(load, vehicle, miles);
  const sentence = plan.text.endsWith('.') ? plan.text : `${plan.text}.`;
  return head + sentence + (plan.trips > DELIVERY_ABOVE_TRIPS ? HAUL_TEXT.delivery : '');
}
