// Why counties have no overall score, for the score map's legend and tooltip: the pack's method
// leaves out counties with too few people, and those with too few parts known.
import { NO_DATA } from './legend';
import { unrankedText } from '../lib/score';

/** Code → the reason it is not ranked, for codes without a score whose population is known. */
export function unrankedReasons(
  scores: ReadonlyMap<string, number>,
  population: ReadonlyMap<string, number>,
): Map<string, string> {
  const out = new Map<string, string>();
  for (const [code, people] of population) {
    const text = scores.has(code) ? null : unrankedText(null, people);
    if (text) out.set(code, text);
  }
  return out;
}

export interface MissingLine {
  text: string;
  count: number;
}

/**
 * The legend's lines for areas without a colour: one per reason, in first-met order, then the
 * rest as "No data". Counts are of areas (as the map's missing count is).
 */
export function missingLines(
  areas: readonly { id: string; fips: string }[],
  fills: ReadonlyMap<string, string | null>,
  reasons: ReadonlyMap<string, string>,
): MissingLine[] {
  const counts = new Map<string, number>();
  for (const area of areas) {
    if (fills.get(area.id)) continue;
    const text = reasons.get(area.fips) ?? NO_DATA;
    counts.set(text, (counts.get(text) ?? 0) + 1);
  }
  const lines = [...counts].map(([text, count]) => ({ text, count }));
  // "No data" last.
  return lines.sort((a, b) => Number(a.text === NO_DATA) - Number(b.text === NO_DATA));
}
