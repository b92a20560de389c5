// "Soil: know it, then fix it" on the card: the soil survey looked up once per pin (a later pin's
// answer replaces an earlier one's; an answer for a pin no longer set is dropped), and the user's
// own soil test kept in the answers.
import { soilSection, type SoilState } from '../helpers/soil-section';
import type { Section } from './organise';
import type { SheetCore } from './core';

export const SOIL_TITLE = 'Soil: know it, then fix it';
const PIN_DECIMALS = 5;

const pinKey = (pin: { lat: number; lon: number }) =>
  `${pin.lat.toFixed(PIN_DECIMALS)},${pin.lon.toFixed(PIN_DECIMALS)}`;

/** Where the soil lookup of the current pin stands, starting it when the pin is new. */
export function soilStateOf(s: SheetCore): SoilState {
  const pin = s.inputs.pin;
  if (!pin) return { status: 'idle' };
  const key = pinKey(pin);
  if (s.ui.soil?.key === key) return s.ui.soil.state;
  const lookup = s.host.soil?.bind(s.host);
  if (!lookup) return { status: 'error' };
  s.ui.soil = { key, state: { status: 'loading' } };
  const settle = (state: SoilState) => {
    if (s.isDisposed || s.ui.soil?.key !== key) return;
    s.ui.soil = { key, state };
    s.refresh();
  };
  lookup(pin).then(
    (rows) => settle({ status: 'done', rows }),
    () => settle({ status: 'error' }),
  );
  return s.ui.soil.state;
}

export function soilBlock(s: SheetCore): Section {
  return { title: SOIL_TITLE, body: soilSection(s.inputs, soilStateOf(s)) };
}

/** A soil-test figure typed on the card: pH or organic matter; unreadable removes it. */
export function soilField(s: SheetCore, v: string, value: string): void {
  if (v !== 'ph' && v !== 'om') return;
  const test = { ...((s.inputs.soilTest ?? {}) as Record<string, unknown>) };
  const text = value.trim().replace(',', '.');
  const n = Number(text);
  if (text && Number.isFinite(n) && n >= 0) test[v] = n;
  else delete test[v];
  s.inputs.soilTest = test;
}
