// Builds that take another build's option records whole name them here by id, so one record
// serves every build that offers it and a price mended once is mended everywhere.
import type { BuildOption, BuildSlot, ConfigurableBuild } from '../engine';

/** The options of `slot` with these ids, in this order; an id the slot lacks is a table fault. */
export function optionsOf(slot: BuildSlot, ...ids: readonly string[]): BuildOption[] {
  return ids.map((id) => {
    const option = slot.options.find((o) => o.id === id);
    if (!option) throw new Error(`the ${slot.id} slot has no option "${id}"`);
    return option;
  });
}

/** The slot `id` of `build`; a slot the build lacks is a table fault. */
export function slotOf(build: ConfigurableBuild, id: string): BuildSlot {
  const slot = build.slots.find((s) => s.id === id);
  if (!slot) throw new Error(`${build.id} has no slot "${id}"`);
  return slot;
}
