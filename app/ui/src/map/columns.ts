// County fields read from a pack column of another name: the field's values are worked out from
// the column's (the political lean's buckets from its text).
const FIELD_COLUMNS: Readonly<Record<string, string>> = { politics: 'lean' };

/** The pack column a county field is read from: its own name unless listed above. */
export function fieldColumn(field: string): string {
  return FIELD_COLUMNS[field] ?? field;
}
