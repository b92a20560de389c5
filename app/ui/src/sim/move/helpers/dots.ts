// Status dots: every check's status as one of four dots, and the counts a section's summary reads.
export type Dot = 'ok' | 'check' | 'unknown' | 'no';

const DOT_OF: Readonly<Record<string, Dot>> = {
  ok: 'ok',
  pass: 'ok',
  check: 'check',
  warn: 'check',
  unknown: 'unknown',
  na: 'unknown',
  no: 'no',
  fail: 'no',
};

/** The words of the counts, most pressing first. */
const DOT_WORDS: readonly [Dot, string][] = [
  ['no', 'problem'],
  ['check', 'to check'],
  ['ok', 'fine'],
  ['unknown', 'unknown'],
];

/** A status's dot; anything unknown reads as unknown. */
export function statusDot(status: string): Dot {
  return Object.hasOwn(DOT_OF, status) ? DOT_OF[status] : 'unknown';
}

/** "<n> problem", "<n> to check", "<n> fine", "<n> unknown" for the dots present, in that order. */
export function dotCounts(statuses: readonly string[]): string[] {
  const n = new Map<Dot, number>();
  for (const s of statuses) {
    const d = statusDot(s);
    n.set(d, (n.get(d) ?? 0) + 1);
  }
  return DOT_WORDS.filter(([d]) => n.has(d)).map(([d, word]) => `${n.get(d)} ${word}`);
}
