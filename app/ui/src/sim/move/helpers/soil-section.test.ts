// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { SOIL_TABLE } from './service-fixtures';
import { soilRows } from './soil';
import { soilAdvice, soilSection, soilSummary, soilUnitLine, type SoilState } from './soil-section';

const rows = soilRows(SOIL_TABLE);
const pin = { lat: 35.9, lon: -83.6 };
const text = (inputs: Parameters<typeof soilSection>[0], state: SoilState) => {
  const el = document.createElement('div');
  el.innerHTML = soilSection(inputs, state).text;
  return (el.querySelector('p')?.textContent ?? '').trim();
};

describe('the soil section', () => {
  it.each([
    ['no pin', {}, { status: 'done', rows }, /^Pin your land in the land checklist/],
    ['looking', { pin }, { status: 'loading' }, /^Looking up the soil at your pin…$/],
    ['offline', { pin }, { status: 'error' }, /^Couldn't reach USDA's soil survey just now\.$/],
    [
      'no rows',
      { pin },
      { status: 'done', rows: [] },
      /^The soil survey has no data at that pin\.$/,
    ],
    [
      'found',
      { pin },
      { status: 'done', rows },
      /^Silt loam, well drained, pH about 5\.4, 1\.5% organic matter$/,
    ],
  ] as [string, Parameters<typeof soilSection>[0], SoilState, RegExp][])(
    '%s',
    (_why, inputs, state, want) => {
      expect(text(inputs, state)).toMatch(want);
    },
  );

  it('names the map unit and the other components', () => {
    expect(soilSummary(rows[1])).toBe('Minvale, poorly drained');
    expect(soilUnitLine(rows)).toBe(
      'Dewey silt loam, 5 to 12 percent slopes; also Minvale (10%). The map shows typical soil for the area, not your yard.',
    );
  });

  it.each([
    [{}, rows[0], 'pH: test first', /survey's pH of about 5\.4 is typical/],
    [{ ph: 5.5 }, rows[0], 'pH 5.5: on the acid side', /^Limestone raises pH/],
    [{ ph: 7.4 }, null, 'pH 7.4: on the alkaline side', /^Elemental sulfur/],
    [{ ph: 6.5 }, null, 'pH 6.5: fine for most crops', /^Most garden plants/],
  ])('advice for the test %o', (test, first, title, why) => {
    const [ph] = soilAdvice(test, first);
    expect(ph.title).toBe(title);
    expect(ph.text).toMatch(why);
  });

  it('warns of wet soil only where the survey says it drains poorly', () => {
    const titles = (first: (typeof rows)[number]) =>
      soilAdvice({ om: 4 }, first).map((a) => a.title);
    expect(titles(rows[0])).toEqual([
      'pH: test first',
      'Organic matter 4%: keep building it',
      'Broadfork, not a yearly tiller',
      'Biochar, with care',
    ]);
    expect(titles(rows[1])).toContain('Stays wet');
  });
});
