// The pictures on the roadmap's stops: each priced thing on the lot that is still to buy, drawn
// by its model's thumbnail, under the stop it is bought in. A clan village's family sees its own
// things under its stops and the shared ones under the shared stops.
import { stepOfItem, type PlacedForRoad } from '../roadmap';
import type { MoveInputs } from '../types';

/** The shared stops of a clan family's road carry this before the step's id. */
const SHARED = 's-';
/** Priced lines that are no thing on the lot: drawn builds' take-off, join parts, the card's picks. */
const NOT_PLACED = new Set(['build', 'join', 'plan']);

/** The family whose road a clan village shows: the viewed one, else the first. */
function clanFamily(inputs: MoveInputs): string | null {
  if (inputs.household !== 'village' || inputs.money !== 'clan' || !inputs.families?.length)
    return null;
  return (inputs.families.find((f) => f.id === inputs.viewFamily) ?? inputs.families[0]).id;
}

/** Each stop's pictures, by stop id; things without a thumbnail yet are left out. */
export function stopPictures(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  thumb: (builder: string) => string | undefined,
): Record<string, string[]> {
  const family = clanFamily(inputs);
  const out: Record<string, string[]> = {};
  for (const { item, owner } of placed) {
    if (item.owned || !(item.price > 0) || NOT_PLACED.has(item.source ?? '')) continue;
    const src = thumb(item.builder);
    if (!src) continue;
    let stop: string = stepOfItem(item);
    if (family !== null) {
      if (owner && owner !== family) continue;
      if (!owner) stop = SHARED + stop;
    }
    (out[stop] ??= []).push(src);
  }
  return out;
}
