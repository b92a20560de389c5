// Small footprints for the tests of the covering rectangles and the roofs drawn over them, in
// their own frame (u east, v north, metres).
import type { XZ } from './map-features';

/** Arms 12 × 4 and 4 × 10 meeting at the origin: the notch is u > 4, v > 4. */
export const L_FOOTPRINT: readonly XZ[] = [
  [0, 0],
  [12, 0],
  [12, 4],
  [4, 4],
  [4, 10],
  [0, 10],
];

/** A 12 × 4 bar with a 4 × 6 stem in its middle: notches at u < 4 and u > 8 past v = 4. */
export const T_FOOTPRINT: readonly XZ[] = [
  [0, 0],
  [12, 0],
  [12, 4],
  [8, 4],
  [8, 10],
  [4, 10],
  [4, 4],
  [0, 4],
];
