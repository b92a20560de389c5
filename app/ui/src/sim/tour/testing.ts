// Test help for the tour: placed things with boxes, and beat inputs on flat ground.
import { testInputs } from '../move/testing';
import type { BeatInput } from './beats';
import type { Box, TourItem } from './types';

/** A box of the given size standing on flat ground at (x, z). */
export function boxAt(x: number, z: number, w = 2, h = 2, d = 2, y = 0): Box {
  return {
    min: { x: x - w / 2, y, z: z - d / 2 },
    max: { x: x + w / 2, y: y + h, z: z + d / 2 },
  };
}

let uids = 0;

/** A placed thing; its builder is its id unless given. */
export function thing(id: string, box: Box = boxAt(0, 0), over: Partial<TourItem> = {}): TourItem {
  return { uid: `t${++uids}`, id, builder: id, name: id, box, ...over };
}

/** Beat inputs for a couple on one acre of flat ground, no county, nothing placed. */
export function beatInput(over: Partial<BeatInput> = {}): BeatInput {
  return {
    inputs: testInputs({ home: 'shell' }),
    county: null,
    items: [],
    figures: { upfront: 12_500, days: 0 },
    householdSize: 2,
    ground: () => 0,
    lotAcres: 1,
    ...over,
  };
}
