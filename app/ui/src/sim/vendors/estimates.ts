// Price ranges of the showcase products that have no listed price: the ones handed to us with
// their bases, and our own rough range by kind of product for the rest.
import type { VendorProduct } from './data';

export interface PriceEstimate {
  lo: number;
  hi: number;
  /** What the range covers, shown in the item's note. */
  basis: string;
  url?: string;
  verified?: boolean;
  /** Our own rough range for the kind of product: no check date and never verified. */
  ours?: true;
}

/** The basis of our own ranges. */
export const OUR_BASIS = 'our rough range for this kind of product, not a quote';

const PANEL_BASIS = 'per panel; often sold by the pallet';
const PANEL_RANGE = { lo: 140, hi: 220, basis: PANEL_BASIS };
const BATTERY_ONLY = { lo: 8500, hi: 10500, basis: 'battery only, distributor listings' };

/** Ranges handed to us with the products, with their bases. */
export const PRICE_ESTIMATES: Readonly<Record<string, PriceEstimate>> = {
  'v-sonnen-sonnencore-score-p20': {
    lo: 18000,
    hi: 26000,
    basis: 'installer-sold; typical installed price for a 20 kWh system',
  },
  'v-byd-battery-box-premium-lvs-16-0': BATTERY_ONLY,
  'v-fortress-power-evault-max-18-5': BATTERY_ONLY,
  'v-jinkosolar-tiger-neo': PANEL_RANGE,
  'v-trina-solar-vertex-s': PANEL_RANGE,
  'v-ja-solar-deepblue-4-0-pro': PANEL_RANGE,
  'v-tongwei-tnc': PANEL_RANGE,
  'v-astronergy-astro-n5s': PANEL_RANGE,
  'v-canadian-solar-tophiku6': PANEL_RANGE,
  'v-gcl-nt12r': PANEL_RANGE,
  'v-dmegc-dm440m10rt': PANEL_RANGE,
  'v-first-solar-series-6-plus': {
    lo: 140,
    hi: 200,
    basis: 'per panel; a utility-scale module sold by the pallet',
  },
  'v-sma-sunny-island-6-0h': { lo: 4000, hi: 5000, basis: 'inverter-charger only' },
  'v-enphase-iq8hc': { lo: 180, hi: 240, basis: 'one microinverter (one per panel)' },
  'v-whynter-fm-45g': { lo: 409.99, hi: 409.99, basis: OUR_BASIS },
  'v-clivus-multrum': { lo: 5000, hi: 12000, basis: OUR_BASIS },
  'v-culligan-aquasential-select-series-10-inch-whole-house-filter': {
    lo: 1500,
    hi: 3000,
    basis: 'dealer-installed; the price depends on the dealer and water test',
  },
  'v-pentek-20-inch-big-blue-housing': { lo: 60, hi: 120, basis: OUR_BASIS },
  'v-franklin-electric-fps-tri-seal-4-inch-submersible': {
    lo: 900,
    hi: 1600,
    basis: 'pump and motor; the well, pipe and wire extra',
  },
  'v-grundfos-sqflex': { lo: 3000, hi: 4500, basis: 'pump kit with controller; panels extra' },
  'v-seaflo-42-series': { lo: 60, hi: 100, basis: 'pump only' },
};

/** Our own rough range by the product's kind (its `product` text), for rows with neither a price nor a range above. */
export const OUR_RANGES: Readonly<Record<string, readonly [number, number]>> = {
  'portable power station': [1000, 3500],
  'home backup power station': [1500, 3500],
  'home battery': [5000, 15000],
  'hybrid inverter': [1200, 4000],
  'off-grid inverter': [800, 2500],
  'standby generator': [5000, 15000],
  'inverter generator': [500, 2000],
  'dual-fuel inverter generator': [600, 2500],
  '12 V fridge': [300, 1000],
  '12 V fridge-freezer': [300, 1200],
  'dual-zone 12 V fridge': [400, 1200],
  'wood stove': [1500, 4000],
  'soapstone wood stove': [2500, 5000],
  'composting toilet': [900, 2500],
  'urine-diverting toilet': [900, 2000],
  'waterless bagging toilet': [500, 1500],
  'well water and UV system': [1000, 3000],
  'gravity filter': [100, 400],
  'countertop dispenser': [50, 150],
  '3-stage well filter': [150, 500],
  'well water filter': [800, 2500],
  'submersible well pump': [600, 1600],
  'solar well pump': [2000, 5000],
  'shallow-well jet pump': [150, 400],
};

/** The range a product without a listed price is priced by; none when it has a listed price. */
export function priceEstimate(p: VendorProduct): PriceEstimate | undefined {
  if (p.price > 0) return undefined;
  if (Object.hasOwn(PRICE_ESTIMATES, p.id)) return PRICE_ESTIMATES[p.id];
  if (!Object.hasOwn(OUR_RANGES, p.product)) return undefined;
  const [lo, hi] = OUR_RANGES[p.product];
  return { lo, hi, basis: OUR_BASIS, verified: false, ours: true };
}
