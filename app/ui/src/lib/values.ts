// Readers for loosely typed values (pack rows, stored JSON): the value when it has the
// expected form, otherwise null.

/** A finite number, or null (also for NaN, the infinities and numeric text). */
export function finiteOrNull(v: unknown): number | null {
  return typeof v === 'number' && Number.isFinite(v) ? v : null;
}

/** A string with something other than white space in it, or null. */
export function textOrNull(v: unknown): string | null {
  return typeof v === 'string' && v.trim() !== '' ? v : null;
}
