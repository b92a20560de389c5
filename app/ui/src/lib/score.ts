// The overall score as the open pack builds it: its parts, their weights and which count a neutral
// 5 without a figure, read from the pack's notes, and the texts every view uses to explain it.
import { formatPercent } from './format';
import type { PackNotes, ScoreNotes } from './types';

/** A part of the blend. */
export interface ScorePart {
  /** The score column. */
  column: string;
  label: string;
  /** Share of the blend, 0–1. */
  weight: number;
  /** Counts a neutral 5 where a county has no figure. */
  neutral: boolean;
  /** The open pack holds no figure for it in any county. */
  empty: boolean;
}

/** What a neutral part without a figure reads as, wherever a part is listed. */
export const NEUTRAL_TEXT = 'neutral (no data)';
/** What a part that leaves the blend for want of any figure reads as. */
export const LEFT_OUT_TEXT = 'no data (left out)';
/** The score's explanation when the pack does not say how it blends its score. */
export const SCORE_FALLBACK = 'A 0–10 blend of the county scores this pack holds.';

const PART_LABELS: Readonly<Record<string, string>> = {
  score_land: 'Land cost',
  score_zoning: 'Rules and building code',
  score_water: 'Water',
  score_hazard: 'Natural hazards',
  score_pollution: 'Water quality',
  score_solar: 'Sun',
  score_community: 'Room (low density)',
  score_tax: 'Property tax',
};

/** A part's label: its own, or the column's words ("score_soil" → "Soil"). */
export function partLabel(column: string): string {
  if (Object.hasOwn(PART_LABELS, column)) return PART_LABELS[column];
  const words = column.replace(/^score_/, '').replace(/_/g, ' ');
  return words.charAt(0).toUpperCase() + words.slice(1);
}

/**
 * The parts of the blend, heaviest first (ties by label). `filled` counts the counties holding
 * each column; a column it does not count is taken to hold figures.
 */
export function scoreParts(
  score: ScoreNotes,
  filled: Readonly<Record<string, number>> = {},
): ScorePart[] {
  return Object.entries(score.weights)
    .filter(([, w]) => w > 0)
    .map(([column, weight]) => ({
      column,
      label: partLabel(column),
      weight,
      neutral: score.neutral.includes(column),
      empty: filled[column] === 0,
    }))
    .sort((a, b) => b.weight - a.weight || a.label.localeCompare(b.label));
}

/** "26.3%": a weight as a share of the blend. */
export function weightText(weight: number): string {
  return formatPercent(weight * 100);
}

/** What stands in for a part without a figure: neutral, left out, or the missing mark. */
export function missingPartText(part: ScorePart, missing: string): string {
  if (part.neutral) return NEUTRAL_TEXT;
  return part.empty ? LEFT_OUT_TEXT : missing;
}

/**
 * One sentence on how the overall score is built: the parts with figures and their weights, then
 * the parts that count a neutral 5 and those left out for want of data.
 */
export function scoreSummary(notes: Pick<PackNotes, 'score' | 'filled'> | null): string {
  const parts = notes ? scoreParts(notes.score, notes.filled) : [];
  if (parts.length === 0) return SCORE_FALLBACK;
  const listed = (list: ScorePart[]) =>
    list.map((p) => p.label.toLowerCase() + ' ' + weightText(p.weight)).join(', ');
  const scored = parts.filter((p) => !p.empty);
  const neutral = parts.filter((p) => p.empty && p.neutral);
  const leftOut = parts.filter((p) => p.empty && !p.neutral);
  const pieces = [];
  if (scored.length) pieces.push('Weighted 0–10 blend of ' + listed(scored));
  if (neutral.length) pieces.push(NEUTRAL_TEXT + ', counted as 5: ' + listed(neutral));
  if (leftOut.length) pieces.push(LEFT_OUT_TEXT + ': ' + listed(leftOut));
  return (scored.length ? '' : 'Weighted 0–10 blend; ') + pieces.join('; ') + '.';
}

/** Counties with fewer people are not ranked by the pack's method. */
export const MIN_RANKED_POPULATION = 1000;
export const NOT_RANKED_SMALL = 'Not ranked: fewer than 1,000 people';
export const NOT_RANKED_THIN = 'Not ranked: too few figures';

/**
 * Why a county has no overall score: too few people, or (with enough people) too few of the
 * parts known. null when it has a score, or when its population is not known either.
 */
export function unrankedText(score: number | null, population: number | null): string | null {
  if (score !== null || population === null) return null;
  return population < MIN_RANKED_POPULATION ? NOT_RANKED_SMALL : NOT_RANKED_THIN;
}
