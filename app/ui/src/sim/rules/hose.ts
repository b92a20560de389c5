// The pump and hose a far garden can take: the lines the water remedy adds and the price the
// garden-water rule quotes for them (links to the stores' home pages).

/** One length of hose, in feet. */
export const HOSE_FT = 50;

export interface KitLine {
  name: string;
  price: number;
  store: string;
  url: string;
}

export const PUMP_LINE: KitLine = {
  name: 'SEAFLO 33-series diaphragm water pump, 12 V, 3 GPM, 45 psi',
  price: 69.99,
  store: 'Hydrobuilder',
  url: 'https://hydrobuilder.com/',
};

export const HOSE_LINE: KitLine = {
  name: 'Drinking-water hose, 50 ft (Camco TastePURE)',
  price: 19.61,
  store: 'Walmart',
  url: 'https://www.walmart.com/',
};

/** Lengths of hose to reach a garden this many feet from its water, with 10 ft to spare. */
export function hoseLengths(ft: number): number {
  return Math.max(1, Math.ceil((ft + 10) / HOSE_FT));
}

/** What the pump and n lengths of hose cost. */
export function pumpKitCost(n: number): number {
  return PUMP_LINE.price + n * HOSE_LINE.price;
}
