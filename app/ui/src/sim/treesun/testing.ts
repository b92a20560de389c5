// Test help for the trees and sun parts: a measured roof part.
import type { RoofPart } from '../geodata/roof-shape';

/** A 10 × 8 m part gabled across z, centred on the origin: eave 3 m, ridge 5 m. */
export const GABLE_PART: RoofPart = {
  cu: 0,
  cv: 0,
  L: 10,
  W: 8,
  along: 'v',
  segs: [
    { t0: 0, t1: 4, h0: 3, h1: 5 },
    { t0: 4, t1: 8, h0: 5, h1: 3 },
  ],
};
