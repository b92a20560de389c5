// The garden's crops: how each is planted, spaced and timed, what it yields and feeds, and how the
// growing plant looks on the lot. The figures come from the extension guides keyed in `src`
// (labels in ./sources); nutrients are per 100 g of the FoodData Central record named. The rows
// themselves live in two table files.
import { FRUITS_AND_HERBS } from './crops-fruits-herbs';
import { STAPLES_AND_GREENS } from './crops-staples-greens';
import type { CropRecord } from './crop-types';

export * from './crop-types';

/** The crops in the order the crop library lists them. */
export const GARDEN_CROPS: readonly CropRecord[] = [...STAPLES_AND_GREENS, ...FRUITS_AND_HERBS];

/** The crop of an id; undefined for an id the table does not hold. */
export function cropById(id: string): CropRecord | undefined {
  return GARDEN_CROPS.find((c) => c.id === id);
}

/** Each crop's name and sun note, in the library's order: what the placement check reads of the garden. */
export function cropSuns(): { name: string; sun: string }[] {
  return GARDEN_CROPS.map((c) => ({ name: c.name, sun: c.sunNote }));
}
