// The predators recorded near a place as one line of text for the predator warning.

/** At most this many names are listed. */
const MAX_NAMES = 5;
/** Words that keep their capital inside a lower-cased name. */
const PROPER_WORDS: ReadonlySet<string> = new Set([
  'virginia',
  'american',
  "cooper's",
  "swainson's",
  "harris's",
  'canada',
]);

/** The plural of a lower-cased animal name. */
function plural(name: string): string {
  if (/(fox|lynx)$/.test(name)) return `${name}es`;
  if (name.endsWith('wolf')) return `${name.slice(0, -4)}wolves`;
  if (name.endsWith('s')) return name;
  return `${name}s`;
}

/** A name in lower case except the proper words. */
function lowered(name: string): string {
  return name
    .trim()
    .toLowerCase()
    .split(/\s+/)
    .map((w) => (PROPER_WORDS.has(w) ? w[0].toUpperCase() + w.slice(1) : w))
    .join(' ');
}

/**
 * Up to five distinct names, in plural, joined by commas and a final "and", the first letter
 * upper-case: ["Coyote", "Red Fox"] → "Coyotes and red foxes". Empty for no names.
 */
export function predatorList(names: readonly string[]): string {
  const seen: string[] = [];
  for (const n of names) {
    const p = plural(lowered(n));
    if (p && !seen.includes(p)) seen.push(p);
    if (seen.length === MAX_NAMES) break;
  }
  if (seen.length === 0) return '';
  const text =
    seen.length === 1 ? seen[0] : `${seen.slice(0, -1).join(', ')} and ${seen[seen.length - 1]}`;
  return text[0].toUpperCase() + text.slice(1);
}
