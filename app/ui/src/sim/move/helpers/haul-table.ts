// Hauling bagged materials home: what a bag weighs, what gas costs, and where the payload is read.
import type { Ref } from './types';

export interface BagKind {
  /** How the take-off line's name starts. */
  name: string;
  lb: number;
  /** The weight is an estimate. */
  estimate?: boolean;
}

export const BAG_KINDS: readonly BagKind[] = [
  { name: 'Pea gravel', lb: 48 },
  { name: 'Top gravel', lb: 50 },
  { name: 'Wood mulch', lb: 25, estimate: true },
];

/** Dollars a gallon of regular gasoline. */
export const GAS_PRICE = 4.269;
export const GAS_SOURCE: Ref = {
  label: 'EIA, US regular gasoline, week of Oct 26, 2026',
  url: 'https://www.eia.gov/',
};
export const PAYLOAD_SOURCE: Ref = {
  label: "The Tire and Loading Information placard on the driver's door pillar (FMVSS 110)",
  url: 'https://www.nhtsa.gov/',
};

/** Pounds of the payload left for people and odds and ends, not the load. */
export const PAYLOAD_KEPT_LB = 200;
/** Above this many trips a delivery may be easier. */
export const DELIVERY_ABOVE_TRIPS = 3;

export const HAUL_TEXT = {
  noPayload: 'Add the payload from the door-pillar sticker to plan trips.',
  noVehicle: 'Add a vehicle with its payload to plan the trips.',
  noLoads:
    'Draw paths with the build tools and the bags of gravel and mulch show up here as pickups.',
  delivery: ' Delivery may be easier.',
} as const;
