// The score explained from the pack's own method: parts, weights and what is neutral.
import { describe, expect, it } from 'vitest';
import {
  missingPartText,
  NOT_RANKED_SMALL,
  NOT_RANKED_THIN,
  SCORE_FALLBACK,
  scoreParts,
  scoreSummary,
  unrankedText,
} from './score';
import type { ScoreNotes } from './types';

// The free pack's blend: tax left out, rules and water quality neutral and empty.
const FREE: ScoreNotes = {
  method: 'Percentiles, blended.',
  weights: {
    score_community: 0.053,
    score_hazard: 0.105,
    score_land: 0.263,
    score_pollution: 0.105,
    score_solar: 0.105,
    score_water: 0.158,
    score_zoning: 0.211,
  },
  neutral: ['score_pollution', 'score_zoning'],
};
const FREE_FILLED = { score_zoning: 0, score_pollution: 0, score_land: 3100, score_water: 3140 };

describe('scoreSummary', () => {
  it.each([
    [
      'the free pack: parts by weight, the neutral ones apart',
      FREE,
      FREE_FILLED,
      'Weighted 0–10 blend of land cost 26.3%, water 15.8%, natural hazards 10.5%, sun 10.5%, ' +
        'room (low density) 5.3%; neutral (no data), counted as 5: rules and building code 21.1%, ' +
        'water quality 10.5%.',
    ],
    [
      'every part scored; an unknown part named from its column',
      { method: null, weights: { score_land: 0.5, score_soil_depth: 0.5 }, neutral: [] },
      {},
      'Weighted 0–10 blend of land cost 50%, soil depth 50%.',
    ],
    [
      'an empty part that is not neutral leaves the blend',
      { method: 'x', weights: { score_land: 0.75, score_tax: 0.25 }, neutral: [] },
      { score_tax: 0 },
      'Weighted 0–10 blend of land cost 75%; no data (left out): property tax 25%.',
    ],
    ['a pack that does not say', { method: null, weights: {}, neutral: [] }, {}, SCORE_FALLBACK],
  ])('%s', (_, score, filled, text) => {
    expect(scoreSummary({ score, filled })).toBe(text);
  });

  it('falls back without notes', () => {
    expect(scoreSummary(null)).toBe(SCORE_FALLBACK);
  });
});

describe('scoreParts', () => {
  it('lists every weighted part, heaviest first, and says what stands in for a missing one', () => {
    const parts = scoreParts(FREE, FREE_FILLED);
    expect(parts.map((p) => p.column)).toEqual([
      'score_land',
      'score_zoning',
      'score_water',
      // Equal weights by label: natural hazards, sun, water quality.
      'score_hazard',
      'score_solar',
      'score_pollution',
      'score_community',
    ]);
    expect(parts.reduce((sum, p) => sum + p.weight, 0)).toBeCloseTo(1, 9);
    const text = Object.fromEntries(parts.map((p) => [p.column, missingPartText(p, '—')]));
    expect(text.score_zoning).toBe('neutral (no data)');
    expect(text.score_land).toBe('—');
  });
});

describe('unrankedText', () => {
  it.each([
    [7.1, 500, null],
    [null, 64, NOT_RANKED_SMALL],
    [null, 999, NOT_RANKED_SMALL],
    [null, 1000, NOT_RANKED_THIN],
    [null, null, null],
  ])('score %s, population %s → %s', (score, population, text) => {
    expect(unrankedText(score, population)).toBe(text);
  });
});
