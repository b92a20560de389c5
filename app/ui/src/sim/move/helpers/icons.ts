// The move plan's icons: which one a roadmap step, a build part, a catalog category or a county
// hazard draws, and the drawing itself from the designer's icon sets ("box" for an unknown name).
import { hasBuildIcon, buildIcon, slotIcon } from '../../builds/slot-icons';
import { categoryIconName, hasSimIcon, simIcon } from '../../panels/icons';
import { LINE_ICONS, lineIcon, type LineIcon } from '../../ui/icons';
import { HAZARD_ICONS, RETROFIT_STEP_ICONS, STEP_ICONS } from './icon-table';

const SHARED = 's-';
const RETROFIT = 'r-';
const DEFAULT_SIZE = 18;

/**
 * A roadmap step's icon: a shared "s-<id>" step draws its step's, a family's "<family>:<id>" its
 * step's, and a house upgrade's "r-<id>" (or an id with `retrofit`) the upgrade's.
 */
export function stepIcon(id: string, retrofit = false): string {
  let key = id.slice(id.indexOf(':') + 1);
  if (key.startsWith(SHARED)) key = key.slice(SHARED.length);
  const upgrade = retrofit || key.startsWith(RETROFIT);
  if (key.startsWith(RETROFIT)) key = key.slice(RETROFIT.length);
  const table = upgrade ? RETROFIT_STEP_ICONS : STEP_ICONS;
  return Object.hasOwn(table, key) ? table[key] : 'other';
}

/** A build part's icon: the first rule whose word occurs in its lower-case name and note. */
export function partIcon(name: string, note = ''): string {
  return slotIcon(name, note);
}

/** A catalog category's icon. */
export const categoryIcon = (category: string): string => categoryIconName(category);

/** A county hazard's icon. */
export function hazardIcon(hazard: string): string {
  const text = hazard.toLowerCase();
  const hit = HAZARD_ICONS.find(([, words]) => words.some((w) => text.includes(w)));
  return hit ? hit[0] : 'alert';
}

/** The icon's drawing at `size` pixels, from whichever of the designer's sets has it. */
export function moveIcon(name: string, size = DEFAULT_SIZE): string {
  if (Object.hasOwn(LINE_ICONS, name)) return lineIcon(name as LineIcon, size);
  if (hasSimIcon(name)) return simIcon(name, size);
  return buildIcon(hasBuildIcon(name) ? name : 'box', size);
}
