// Fitting out one home for smart fill: the interior fitter places what each need lacks on an empty
// floor plan, then the power system grows for the household (panels for its phones and laptops on
// the place's darkest month, batteries for two sunless days, the charge controllers they want),
// and the panels the roof cannot take go on a ground rack beside the house when there is room.
import { DEVICE_WH } from '../solvane';
import { findSpot } from '../interior/findspot';
import { autoFill, interiorPower, POWER_DEFAULTS, type SolarClimate } from '../interior/power';
import { emptyFitOut, productById, type InteriorProduct } from '../interior/products';
import { stoveFlues, type FluePoint } from '../interior/roofslots';
import type { InteriorSpec } from '../interior/spec';
import type { FitOut, RackSpot } from '../types';

/** The panel the roof capacity is counted in. */
export const ROOF_PANEL = 'renogy-200w';
const ROOF_PANEL_W = 200;
const USABLE_DEFAULT = 0.9;

/** A place the sun data is for. */
export interface FillPlace {
  name: string;
  lat: number;
  lon: number;
}

/** A home's floor plan and how many panels of a product its roof takes. */
export interface HomePlan {
  spec: InteriorSpec;
  /** Whether the home's model carries a measured roof plan (its flues then leave through it). */
  roofPlan: boolean;
  roofSlots(product: InteriorProduct, flues: readonly FluePoint[]): number;
}

export interface FillHomeHost {
  /** The floor plan, loaded when it must be; undefined when the home has no 3D object, null without a plan. */
  plan(uid: string): Promise<HomePlan | null | undefined>;
  rackSpot(uid: string, count: number, product: InteriorProduct): RackSpot | null;
  /** Stores the fit-out as the home's interior. */
  store(uid: string, fill: FitOut): void;
  toast(text: string): void;
}

const nameOf = (p: InteriorProduct): string => `${p.brand} ${p.model}`;
const countOf = (fill: FitOut, need: string): number =>
  fill.items.filter((i) => productById(i.pid)?.need === need).length;

/**
 * Grows a fitted home's power system for the household's own devices: more panels for their
 * daily watt-hours in the darkest month, batteries for two days of everything, and the charge
 * controllers the panels then need. Names of products that found no floor space are added to
 * `notFit`.
 */
export function sizeForHousehold(
  spec: InteriorSpec,
  fill: FitOut,
  sun: SolarClimate,
  roofMaxW: number,
  people: number,
  notFit: string[],
): void {
  const opts = { ...POWER_DEFAULTS, roofMaxW };
  const panel = fill.solar ? productById(fill.solar.pid) : undefined;
  if (!fill.solar || !panel) return;
  let size = interiorPower(fill, sun, opts);
  const devices = people * DEVICE_WH.typical;
  if (panel.pvW && size.sun)
    fill.solar.count += Math.ceil(devices / (size.sun.designPsh * opts.derate * panel.pvW));
  const battery = size.battery.product;
  if (battery?.wh) {
    const want = Math.ceil(
      ((size.dailyWh + devices) * opts.autonomyDays) /
        (battery.usable ?? USABLE_DEFAULT) /
        battery.wh,
    );
    while (countOf(fill, 'battery') < want) {
      const spot = findSpot(spec, fill.items, battery);
      if (!spot) {
        notFit.push(nameOf(battery));
        break;
      }
      fill.items.push(spot);
    }
  }
  size = interiorPower(fill, sun, opts);
  const charger = size.charger.product;
  if (!size.charger.included && charger)
    for (let n = size.charger.count; n < size.charger.recommend; n++)
      fill.fixtures.push(charger.id);
}

/** Puts the panels the roof cannot take on a ground rack beside the home, when a spot is free. */
function rackExtra(host: FillHomeHost, uid: string, plan: HomePlan, fill: FitOut): void {
  const solar = fill.solar;
  const p = solar ? productById(solar.pid) : undefined;
  if (!solar || !p) return;
  const extra = solar.count - plan.roofSlots(p, stoveFlues(plan.spec, fill.items, plan.roofPlan));
  if (extra <= 0) return;
  const spot = host.rackSpot(uid, extra, p);
  if (spot) solar.ground = spot;
}

/** Fits out one home's interior from empty for the household, sized to the place's sun when known. */
export async function fillHome(
  host: FillHomeHost,
  uid: string,
  place: FillPlace | null,
  sun: SolarClimate | undefined,
  people: number,
): Promise<void> {
  const plan = await host.plan(uid);
  if (plan === undefined) return;
  if (plan === null) {
    host.toast("Couldn't load the home's floor plan; fill it from the inspector");
    return;
  }
  const roofPanel = productById(ROOF_PANEL);
  const roofW = roofPanel
    ? plan.roofSlots(roofPanel, stoveFlues(plan.spec, [], plan.roofPlan)) *
      (roofPanel.pvW ?? ROOF_PANEL_W)
    : 0;
  const start = emptyFitOut();
  if (place) start.loc = { ...place };
  const r = autoFill(plan.spec, start, sun, roofW);
  const fill = r.fill;
  const notFit = [...r.couldNotFit];
  if (sun) sizeForHousehold(plan.spec, fill, sun, roofW, people, notFit);
  rackExtra(host, uid, plan, fill);
  host.store(uid, fill);
  if (notFit.length) host.toast(`Didn't fit inside: ${[...new Set(notFit)].join(', ')}`);
}
