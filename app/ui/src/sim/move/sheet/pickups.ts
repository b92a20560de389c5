// "Pickups" under My vehicles: the drawn paths' bags of gravel and mulch as loads, and the trips
// the vehicle with the largest payload takes to bring them home.
import { html, type Html } from '../../panels/html';
import { haulVehicle, loadLine, pickupLoads, type HaulLine } from '../helpers/haul';
import { GAS_PRICE, GAS_SOURCE, HAUL_TEXT, PAYLOAD_SOURCE } from '../helpers/haul-table';
import type { MoveInputs } from '../types';
import { source } from './links';

/** Round-trip miles to the store: the default and the range a field takes. */
export const HAUL_MILES = { default: 30, min: 1, max: 400 } as const;

/** Typed round-trip miles, kept in range; unreadable gives none (the default applies). */
export function haulMiles(text: string): number | undefined {
  const n = Math.round(Number(text));
  if (!text.trim() || !Number.isFinite(n)) return undefined;
  return Math.min(HAUL_MILES.max, Math.max(HAUL_MILES.min, n));
}

export function pickupsHtml(
  inputs: Pick<MoveInputs, 'vehicles' | 'haulMiles'>,
  lines: readonly HaulLine[],
): Html {
  const loads = pickupLoads(lines);
  const miles = inputs.haulMiles ?? HAUL_MILES.default;
  const vehicle = haulVehicle(inputs.vehicles ?? []);
  return html`<h4>Pickups</h4>
${
  loads.length === 0
    ? html`<p>${HAUL_TEXT.noLoads}</p>`
    : html`<label class="dp-row">Round trip to the store <input type="number" min="${HAUL_MILES.min}" max="${HAUL_MILES.max}" value="${miles}" data-f="haulMiles"> miles</label>
${loads.map((l) => html`<p class="dp-load"><b>${l.name}</b>: ${loadLine(l, vehicle, miles)}</p>`)}
<p class="dp-note">Gas at $${GAS_PRICE} a gallon: ${source(GAS_SOURCE)}. Payload: ${source(PAYLOAD_SOURCE)}.</p>`
}`;
}
