// What a home's fit-out holds, as the guide speaks of it: the heater, the fitted things, the
// battery, the panels' watts and what the power runs.
import { productById } from '../interior/products';
import type { InteriorProduct, NeedId } from '../interior/types';
import type { FitOut } from '../types';
import { capitalised, listed } from './words';

/** Mini and split with at most one character between them. */
const MINI_SPLIT = /mini.?split/i;

/** Every product of the fit-out, placed ones first, then the fixtures. */
export function fittedProducts(fit: FitOut): InteriorProduct[] {
  const ids = [...fit.items.map((i) => i.pid), ...fit.fixtures];
  return ids.map((id) => productById(id)).filter((p): p is InteriorProduct => !!p);
}

const serves = (p: InteriorProduct, need: NeedId) =>
  p.need === need || (p.alsoMeets?.includes(need) ?? false);

/** The first heater of the fit-out in words, or null without one. */
export function heaterPhrase(products: readonly InteriorProduct[]): string | null {
  const heater = products.find((p) => p.need === 'heat');
  if (!heater) return null;
  const m = heater.model;
  if (/dwarf/i.test(m)) return 'a Dwarf wood stove';
  if (/wood/i.test(m)) return 'a little wood stove';
  if (MINI_SPLIT.test(m) || /heat pump/i.test(m)) return 'a heat pump';
  return 'a heater';
}

export const hasBattery = (products: readonly InteriorProduct[]) =>
  products.some((p) => p.need === 'battery');

/** " The kitchen, the fridge and the beds are all in place…" or "" when nothing is fitted. */
export function thingsSentence(products: readonly InteriorProduct[]): string {
  const things: string[] = [];
  if (products.some((p) => p.need === 'kitchen' || p.need === 'cook')) things.push('the kitchen');
  if (products.some((p) => p.need === 'cold')) things.push('the fridge');
  const beds = products.filter((p) => p.need === 'sleep').length;
  if (beds) things.push(beds > 1 ? 'the beds' : 'the bed');
  const toilet = products.find((p) => p.need === 'toilet');
  if (toilet) things.push(/compost/i.test(toilet.model) ? 'a composting toilet' : 'the toilet');
  if (!things.length) return '';
  const are = things.length > 1 || things[0] === 'the beds' ? 'are' : 'is';
  const battery = hasBattery(products) ? ', and the batteries are tucked out of the way' : '';
  return ` ${capitalised(listed(things))} ${are} all in place${battery}.`;
}

const RUNS: readonly [NeedId, string][] = [
  ['light', 'the lights'],
  ['cold', 'the fridge'],
  ['water', 'the water pump'],
];

/** " That runs the lights, the fridge and the water pump." for what the fit-out serves, else "". */
export function runsSentence(products: readonly InteriorProduct[]): string {
  const runs = RUNS.filter(([need]) => products.some((p) => serves(p, need))).map(([, w]) => w);
  return runs.length ? ` That runs ${listed(runs)}.` : '';
}

/** Watts per module of the fit-out's panel, or null. */
export function moduleWatts(fit: FitOut): number | null {
  const pid = fit.solar?.pid;
  const watts = pid ? productById(pid)?.pvW : undefined;
  return watts && watts > 0 ? watts : null;
}
