// How well a county fits each place wish, and the suggestions drawn from a county table.
import { describe, expect, it } from 'vitest';
import { placeFit, suggestCounties, suggestionTotal, type PlaceRow } from './suggest';

function row(fips: string, state: string, extra: Partial<PlaceRow> = {}): PlaceRow {
  return { fips, state, ...extra };
}

describe('placeFit', () => {
  const county: PlaceRow = row('01001', 'AL', {
    temp_min_f: 30,
    score_solar: 6,
    rainfall_in: 37.5,
    land_cost_per_acre: 8250,
    score_zoning: 6,
    pop_density: 80,
    thow_status: 'conditional',
    composting_status: 'prohibited',
  });
  it.each([
    // 0.6 × 0.5 + 0.4 × 0.5
    ['warm', 0.5],
    ['mild', 20 / 30],
    ['rain', 0.5],
    ['land', 0.5],
    ['unzoned', 0.5],
    ['thow', 0.6],
    ['compost', 0],
    ['rural', 1 - 70 / 140],
    ['town', 1],
    ['growing', 0.7 * (20 / 30) + 0.3 * (22.5 / 30)],
    ['no-such-wish', 0.5],
  ])('%s', (wish, fit) => {
    expect(placeFit(county, wish)).toBeCloseTo(fit, 10);
  });

  it('reads a missing value as 0.5 for every wish', () => {
    const empty = row('02001', 'AK');
    for (const wish of [
      'warm',
      'mild',
      'rain',
      'land',
      'unzoned',
      'thow',
      'compost',
      'rural',
      'town',
      'growing',
    ]) {
      expect(placeFit(empty, wish), wish).toBe(0.5);
    }
  });

  it('grades permission statuses and clamps past the ends', () => {
    const statuses: [string | null, number][] = [
      ['allowed', 1],
      ['no_regulation', 1],
      ['sometimes', 0.6],
      ['prohibited', 0],
      ['unknown', 0.5],
      [null, 0.5],
    ];
    for (const [status, fit] of statuses)
      expect(placeFit(row('1', 'X', { thow_status: status }), 'thow'), String(status)).toBe(fit);
    expect(placeFit(row('1', 'X', { temp_min_f: 80 }), 'mild')).toBe(1);
    expect(placeFit(row('1', 'X', { land_cost_per_acre: 900 }), 'land')).toBe(1);
    expect(placeFit(row('1', 'X', { land_cost_per_acre: 40000 }), 'land')).toBe(0);
  });

  it.each([
    [14.9, 0.3],
    [15, 1],
    [249, 1],
    [250, 0.5],
    [600, 0.1],
  ])('town at density %s reads %s', (density, fit) => {
    expect(placeFit(row('1', 'X', { pop_density: density }), 'town')).toBe(fit);
  });
});

describe('suggestCounties', () => {
  it('weighs a county without wishes by score, land and density', () => {
    expect(
      suggestionTotal(
        row('1', 'X', { score_overall: 9, land_cost_per_acre: 2000, pop_density: 50 }),
        [],
      ),
    ).toBeCloseTo(0.675, 10);
    // Nothing known: 0.65 × 0.5 + 0.2 × 0.5 + 0.1 × 0.7 + 0.05 × 0.5
    expect(suggestionTotal(row('1', 'X'), [])).toBeCloseTo(0.52, 10);
  });

  it('takes one county per state, skips territories and listed counties, best first', () => {
    const table = [
      row('72001', 'PR', { score_overall: 10 }),
      row('66010', 'GU', { score_overall: 10 }),
      row('78010', 'VI', { score_overall: 10 }),
      row('60010', 'AS', { score_overall: 10 }),
      row('69100', 'MP', { score_overall: 10 }),
      // Scores stay below 9, where the score part stops rising.
      row('01001', 'AL', { score_overall: 8 }),
      row('01003', 'AL', { score_overall: 7.5 }),
      row('13001', 'GA', { score_overall: 7 }),
      row('13003', 'GA', { score_overall: 8.5 }),
      row('47001', 'TN', { score_overall: 4 }),
    ];
    expect(suggestCounties(table, [], 4, []).map((c) => c.fips)).toEqual([
      '13003',
      '01001',
      '47001',
    ]);
    expect(suggestCounties(table, [], 4, ['13003', '01001']).map((c) => c.fips)).toEqual([
      '01003',
      '13001',
      '47001',
    ]);
    expect(suggestCounties(table, [], 1, []).map((c) => c.fips)).toEqual(['13003']);
  });

  it('keeps the table order between equal totals', () => {
    const table = [row('05001', 'AR'), row('04001', 'AZ'), row('06001', 'CA')];
    expect(suggestCounties(table, ['warm'], 3, []).map((c) => c.fips)).toEqual([
      '05001',
      '04001',
      '06001',
    ]);
  });

  it('ranks by the mean fit of the wishes', () => {
    const table = [
      row('01001', 'AL', { temp_min_f: 5, rainfall_in: 60 }),
      row('12001', 'FL', { temp_min_f: 45, rainfall_in: 10 }),
    ];
    expect(suggestCounties(table, ['mild'], 2, [])[0].fips).toBe('12001');
    expect(suggestCounties(table, ['rain'], 2, [])[0].fips).toBe('01001');
  });
});
