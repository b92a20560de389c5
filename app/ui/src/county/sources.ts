// The caption of a profile section made from the open pack's own sources of the columns it shows.
import type { PackNotes } from '../lib/types';

export { NOT_IN_PACK } from '../lib/notes';

/**
 * The names of the pack's sources of these columns, in first-met order, joined by " · ".
 * null when the pack carries no notes at all (the view keeps its own caption); the empty text
 * when notes exist but none of the columns has a source.
 */
export function sourceCaption(notes: PackNotes | null, columns: readonly string[]): string | null {
  if (!notes || Object.keys(notes.columns).length === 0) return null;
  const names = new Map<string, string>();
  for (const s of notes.sources) {
    if (typeof s.id === 'string' && typeof s.name === 'string' && s.name !== '')
      names.set(s.id, s.name);
  }
  const found: string[] = [];
  for (const column of columns) {
    for (const id of notes.columns[column] ?? []) {
      const name = names.get(id) ?? id;
      if (!found.includes(name)) found.push(name);
    }
  }
  return found.join(' · ');
}
