// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bus } from '../lib';
import { metricById, type CategoricalMetric, type NumericMetric } from './catalog';
import { categoricalLegend, numericLegend, unavailableLegend } from './legend';
import { buildScale } from './scale';
import { mapPreset, readMapSettings, showCountry, showOnMap, takeDrawerReturn } from './settings';
import {
  placeTooltip,
  shareText,
  tooltipContent,
  tooltipSpeech,
  type TooltipInput,
} from './tooltip';
import { estimateTag } from '../lib/notes';
import type { MapArea } from './canvas';
import { countryHeading, countrySelect, locatorButton } from './view';
import {
  categoricalLayer,
  countryColumn,
  countryHas,
  countryMetricView,
  finiteValues,
  numericLayer,
  settingsForCountry,
} from './metric-fills';
import { countryFromData } from './intl';
import { countryData } from './fixtures/intl-country';

const numeric = (id: string) => metricById(id) as NumericMetric;
const categorical = (id: string) => metricById(id) as CategoricalMetric;

// Sixty counties of one metric: long tails at both ends and a tie inside the top quantile class.
function scores(): Map<string, number> {
  const values = new Map<string, number>();
  for (let i = 0; i < 56; i++) values.set(String(10000 + i), 3 + i * 0.05);
  values.set('low1', 0.1);
  values.set('low2', 0.4);
  values.set('high1', 9.9);
  values.set('high2', 9.9);
  return values;
}
const areasOf = (values: Map<string, number>) =>
  Array.from(values.keys(), (code) => ({ id: code, fips: code }));

describe('numeric layer', () => {
  it('gives every county the same "better than" figure in linear and quantile mode', () => {
    const values = scores();
    const linear = numericLayer(numeric('score_overall'), values, 'linear', areasOf(values));
    const quantile = numericLayer(numeric('score_overall'), values, 'quantile', areasOf(values));
    expect(quantile.shares).toEqual(linear.shares);
    // Both low counties sit in the clamped tail (one colour) yet keep their own figures.
    expect(linear.fills.get('low1')).toBe(linear.fills.get('low2'));
    expect(linear.shares.get('low1')).toBe(0);
    expect(linear.shares.get('low2')).toBeCloseTo(1 / 59, 12);
    expect(linear.shares.get('high1')).toBe(linear.shares.get('high2'));
    expect(linear.shares.get('high1')).toBeCloseTo(58 / 59, 12);
  });

  it('reads "lower is better" the other way round', () => {
    const values = new Map([
      ['cheap', 800],
      ['mid', 2500],
      ['dear', 40000],
    ]);
    const layer = numericLayer(numeric('land_cost_per_acre'), values, 'linear', areasOf(values));
    expect(layer.shares.get('cheap')).toBe(1);
    expect(layer.shares.get('dear')).toBe(0);
  });

  it('paints an old county with the value of the code it is shown as and counts geometries without a colour', () => {
    const values = new Map([
      ['09110', 6.1],
      ['09190', 4.2],
    ]);
    const areas = [
      { id: '09003', fips: '09110' },
      { id: '09013', fips: '09110' },
      { id: '09001', fips: '09190' },
      { id: '09999', fips: '09999' },
    ];
    const layer = numericLayer(numeric('score_overall'), values, 'linear', areas);
    const scale = buildScale(numeric('score_overall'), [6.1, 4.2], 'linear');
    expect(layer.fills.get('09003')).toBe(scale.color(6.1));
    expect(layer.fills.get('09013')).toBe(scale.color(6.1));
    expect(layer.fills.get('09999')).toBeNull();
    expect(layer.missing).toBe(1);
  });

  it('keeps only finite numbers of an answer', () => {
    const values = finiteValues({
      metric: 'x',
      min: null,
      max: null,
      values: { a: 1.5, b: null, c: 'n/a', d: Number.NaN, e: 0 },
    });
    expect(Object.fromEntries(values)).toEqual({ a: 1.5, e: 0 });
  });
});

describe('categorical layer', () => {
  it('counts each code once, whatever its geometries, and unknown values as missing', () => {
    const metric = categorical('thow_status');
    const raw = {
      '09110': 'allowed',
      '01001': 'sometimes',
      '01003': 'unknown',
      '01005': null,
      '01007': 'prohibited',
    };
    const areas = [
      { id: '09003', fips: '09110' },
      { id: '09013', fips: '09110' },
      { id: '01001', fips: '01001' },
      { id: '01003', fips: '01003' },
      { id: '01005', fips: '01005' },
      { id: '01007', fips: '01007' },
    ];
    const layer = categoricalLayer(metric, raw, areas);
    expect(Object.fromEntries(layer.counts)).toEqual({ allowed: 1, conditional: 1, prohibited: 1 });
    expect(layer.missing).toBe(2);
    expect(layer.anyFound).toBe(true);
    expect(layer.fills.get('09003')).toBe(layer.fills.get('09013'));
    expect(layer.fills.get('01003')).toBeNull();
  });
});

describe('legend', () => {
  const text = (node: Element | null | undefined) => node?.textContent ?? '';

  it.each([
    ['score_overall', 'Higher is better →'],
    ['land_cost_per_acre', 'Lower is better →'],
    ['population', 'Low → high'],
    ['pres_rep_pct', '← more Democratic · more Republican →'],
  ])('%s reads "%s"', (id, direction) => {
    const metric = numeric(id);
    const legend = numericLegend({
      metric,
      scale: buildScale(metric, [1, 2, 3], 'linear'),
      values: [1, 2, 3],
      missing: 0,
      estimate: null,
    });
    expect(text(legend.querySelector('.legend-title'))).toBe(metric.label);
    expect(text(legend.querySelector('.legend-sub'))).toBe(direction);
  });

  it('shows the quantile breaks and swaps the ends for "lower is better"', () => {
    const metric = numeric('rent_median');
    const values = Array.from({ length: 71 }, (_, i) => 500 + i * 10);
    const scale = buildScale(metric, values, 'quantile');
    const legend = numericLegend({ metric, scale, values, missing: 0, estimate: null });
    const ends = Array.from(legend.querySelectorAll('.legend-ends span'), text);
    expect(ends).toEqual(['$1,200', '$500']);
    const breaks = Array.from(legend.querySelectorAll('.legend-breaks span'), text);
    expect(breaks).toHaveLength(6);
    expect(breaks).toEqual(
      scale.breaks
        .slice()
        .reverse()
        .map((b) => metric.fmt(b)),
    );
    expect(legend.querySelectorAll('.legend-classes span')).toHaveLength(7);
  });

  it('says when a pack has no values at all, and marks modelled figures', () => {
    const metric = numeric('land_cost_per_acre');
    const empty = numericLegend({
      metric,
      scale: buildScale(metric, [], 'linear'),
      values: [],
      missing: 3142,
      estimate: 'estimate',
    });
    expect(text(empty.querySelector('.legend-missing'))).toBe('Not in this pack3,142');
    expect(text(empty.querySelector('.legend-est'))).toBe(
      'est. Modelled estimate, not a measurement.',
    );
    // No made-up ends (the empty scale's 0 and 1) and no empty histogram.
    expect(empty.querySelector('.legend-ends')).toBeNull();
    expect(empty.querySelector('.legend-hist')).toBeNull();
    const some = numericLegend({
      metric,
      scale: buildScale(metric, [5], 'linear'),
      values: [5],
      missing: 4,
      estimate: 'derived',
    });
    expect(text(some.querySelector('.legend-missing-text'))).toBe('No data');
    expect(text(some.querySelector('.legend-est'))).toBe(
      'est. Built partly from modelled estimates.',
    );
    const measured = numericLegend({
      metric,
      scale: buildScale(metric, [5], 'linear'),
      values: [5],
      missing: 0,
      estimate: null,
    });
    expect(measured.querySelector('.legend-missing')).toBeNull();
    expect(measured.querySelector('.legend-est')).toBeNull();
  });

  it('lists each category with its count and the missing label', () => {
    const metric = categorical('thow_status');
    const legend = categoricalLegend({
      metric,
      counts: new Map([
        ['allowed', 12],
        ['prohibited', 3],
      ]),
      missing: 40,
      anyFound: true,
      estimate: null,
    });
    expect(text(legend.querySelector('.legend-sub'))).toBe('Counties');
    const rows = Array.from(legend.querySelectorAll('.legend-cat'), (r) => [
      text(r.querySelector('.legend-cat-label')),
      text(r.querySelector('.legend-count')),
    ]);
    expect(rows).toEqual([
      ['Allowed', '12'],
      ['No regulation', '0'],
      ['Conditional', '0'],
      ['Prohibited', '3'],
    ]);
    expect(text(legend.querySelector('.legend-missing-text'))).toBe('Not yet researched');
    const none = categoricalLegend({
      metric,
      counts: new Map(),
      missing: 3142,
      anyFound: false,
      estimate: null,
    });
    expect(text(none.querySelector('.legend-missing-text'))).toBe('Not in this pack');
  });

  it('names a field the pack lacks', () => {
    const legend = unavailableLegend('Zoning solvane', 'no such column: score_zoning');
    expect(text(legend)).toContain('Not available in this pack');
    expect(text(legend.querySelector('.legend-error'))).toBe('no such column: score_zoning');
  });
});

describe('tooltip', () => {
  it.each([
    [{ x: 100, y: 100 }, { x: 116, y: 116 }, 'right of and below the pointer'],
    [{ x: 900, y: 100 }, { x: 664, y: 116 }, 'flipped left near the right edge'],
    [{ x: 100, y: 650 }, { x: 116, y: 534 }, 'flipped up near the bottom edge'],
    [{ x: 772, y: 100 }, { x: 788, y: 116 }, 'exactly at the edge less 8 px it stays'],
  ])('at %j sits at %j (%s)', (pointer, expected) => {
    expect(placeTooltip(pointer, { w: 220, h: 100 }, { w: 1016, h: 700 })).toEqual(expected);
  });

  it.each([
    ['score_overall', 0, 'Better than 0% of counties'],
    ['score_overall', 1, 'Better than 100% of counties'],
    ['population', 0.426, 'Higher than 43% of counties'],
  ])('%s at share %d reads "%s"', (id, share, expected) => {
    expect(shareText(numeric(id), share)).toBe(expected);
  });

  // The live region says the tooltip's place, metric and value in one line: the rank share,
  // settlement badge, park, note and hint are for the eye and stay out.
  const sevier = { id: '47155', fips: '47155', name: 'Sevier', state: 'TN' } as MapArea;
  const tip = (over: Partial<TooltipInput>): TooltipInput => ({
    area: sevier,
    metric: numeric('score_overall'),
    value: 6.2,
    color: '#2a7',
    share: 0.62,
    settlement: 'rural',
    park: { c: 'np', n: 'Great Smoky Mountains', s: 'TN' } as TooltipInput['park'],
    estimateTag: null,
    approximate: true,
    regionWord: 'state',
    ...over,
  });
  it.each([
    ['a scored county', tip({}), null, 'Sevier, TN: Solvane Score 6.2'],
    [
      'a modelled figure keeps its mark',
      tip({ estimateTag: estimateTag() }),
      null,
      'Sevier, TN: Solvane Score 6.2 est.',
    ],
    ['no figure', tip({ value: null, color: null }), null, 'Sevier, TN: Solvane Score No data'],
    [
      'no figure, with its reason',
      tip({ value: null, color: null, missing: 'Not in this pack' }),
      null,
      'Sevier, TN: Solvane Score Not in this pack',
    ],
    [
      'a category with its own word',
      tip({ metric: categorical('thow_status'), value: 'sometimes' }),
      'conditional',
      'Sevier, TN: Tiny home on wheels Conditional · sometimes',
    ],
    [
      'a category with an icon',
      tip({ metric: categorical('settlement'), value: 'rural' }),
      'rural',
      'Sevier, TN: Settlement type Rural',
    ],
    [
      'an area with no region',
      tip({ area: { ...sevier, name: 'Kent', state: '' } }),
      null,
      'Kent: Solvane Score 6.2',
    ],
  ])('says %s in one line', (_what, input, category, expected) => {
    expect(tooltipSpeech(tooltipContent(input, category))).toBe(expected);
  });
});

describe('map settings', () => {
  beforeEach(() => {
    localStorage.clear();
    location.hash = '';
  });
  afterEach(() => vi.restoreAllMocks());

  it('reads the defaults under the stored object and ignores values of the wrong kind', () => {
    expect(readMapSettings()).toEqual({
      metric: 'score_overall',
      mode: 'linear',
      state: '',
      country: 'us',
    });
    localStorage.setItem(
      'tarnwick.map',
      JSON.stringify({ metric: 'rent_median', mode: 'log', state: 'TN' }),
    );
    expect(readMapSettings()).toEqual({
      metric: 'rent_median',
      mode: 'linear',
      state: 'TN',
      country: 'us',
    });
  });

  it('presets the US map and keeps the metric and scale when the country changes', () => {
    localStorage.setItem(
      'tarnwick.map',
      JSON.stringify({ metric: 'rent_median', mode: 'quantile', state: 'TN', country: 'ca' }),
    );
    mapPreset({ state: 'KY' });
    expect(readMapSettings()).toEqual({
      metric: 'rent_median',
      mode: 'quantile',
      state: 'KY',
      country: 'us',
    });
    const refresh = vi.fn();
    const off = bus.on('route:refresh', refresh);
    showCountry('world');
    expect(readMapSettings()).toMatchObject({
      country: 'world',
      state: '',
      metric: 'rent_median',
      mode: 'quantile',
    });
    mapPreset({ state: 'KY' });
    showCountry('us');
    expect(readMapSettings().state).toBe('KY');
    expect(refresh).toHaveBeenCalledTimes(2);
    off();
  });

  it('shows a county at once when the US map is already up, else after the map has mounted', () => {
    const focus = vi.fn();
    const off = bus.on('map:focus-county', focus);
    const later: (() => void)[] = [];
    const schedule = (fn: () => void, ms: number) => {
      expect(ms).toBe(320);
      later.push(fn);
    };
    showOnMap('47155', schedule);
    expect(location.hash).toBe('#/map');
    expect(focus).not.toHaveBeenCalled();
    later.shift()?.();
    expect(focus).toHaveBeenLastCalledWith('47155');

    showOnMap('47009', schedule);
    expect(focus).toHaveBeenLastCalledWith('47009');
    expect(later).toHaveLength(0);

    // On the map of another country: back to the US, refreshed, then shown once mounted.
    localStorage.setItem('tarnwick.map', JSON.stringify({ country: 'ca', state: 'ON' }));
    const refresh = vi.fn();
    const offRefresh = bus.on('route:refresh', refresh);
    showOnMap('47001', schedule);
    expect(refresh).toHaveBeenCalledTimes(1);
    expect(readMapSettings()).toMatchObject({ country: 'us', state: '' });
    expect(later).toHaveLength(1);
    off();
    offRefresh();
  });

  it('remembers the profile it left for the way back, once', () => {
    location.hash = '#/explore';
    showOnMap('47155', () => undefined);
    expect(location.hash).toBe('#/map');
    // Still on the map, or on the map again: nothing to reopen yet.
    expect(takeDrawerReturn('#/map')).toBeNull();
    expect(takeDrawerReturn('#/explore')).toBe('47155');
    expect(takeDrawerReturn('#/explore')).toBeNull();
    // Going somewhere else first drops it.
    location.hash = '#/state/TN';
    showOnMap('47009', () => undefined);
    expect(takeDrawerReturn('#/guides')).toBeNull();
    expect(takeDrawerReturn('#/state/TN')).toBeNull();
  });
});

describe('pieces for other views', () => {
  beforeEach(() => {
    localStorage.clear();
    location.hash = '';
  });

  it('gives a locator button a placeholder of its width before the geometry arrives, and shows the county on a click', () => {
    const outer = vi.fn();
    const card = document.createElement('div');
    card.addEventListener('click', outer);
    const button = locatorButton('TN', '47155', { width: 120 });
    card.append(button);
    expect(button.className).toBe('locator-btn');
    expect(button.title).toBe('Show on the Solvane Map');
    expect((button.querySelector('.locator-empty') as HTMLElement).style.width).toBe('120px');
    expect(locatorButton('TN', '47155', { label: 'Sevier on the map' }).title).toBe(
      'Sevier on the map',
    );
    button.click();
    expect(outer).not.toHaveBeenCalled();
    expect(location.hash).toBe('#/map');
  });

  it('offers the United States, the whole world and, once the index loads, the other countries; a change switches', async () => {
    const select = countrySelect('uk', () =>
      Promise.resolve([
        { code: 'au', name: 'Australia' },
        { code: 'uk', name: 'United Kingdom' },
      ]),
    );
    expect(select.className).toBe('select country-select');
    expect(select.getAttribute('aria-label')).toBe('Country');
    await Promise.resolve();
    await Promise.resolve();
    expect(Array.from(select.options, (o) => [o.value, o.text])).toEqual([
      ['us', 'United States'],
      ['world', 'Whole world'],
      ['au', 'Australia'],
      ['uk', 'United Kingdom'],
    ]);
    expect(select.querySelector('optgroup')?.label).toBe('More countries');
    expect(select.value).toBe('uk');
    const failing = countrySelect('us', () => Promise.reject(new Error('index 404')));
    await Promise.resolve();
    expect(Array.from(failing.options, (o) => o.value)).toEqual(['us', 'world']);
    const refresh = vi.fn();
    const off = bus.on('route:refresh', refresh);
    select.value = 'world';
    select.dispatchEvent(new Event('change'));
    expect(refresh).toHaveBeenCalledTimes(1);
    expect(readMapSettings().country).toBe('world');
    off();
  });
});

describe('the map of another country', () => {
  const country = countryFromData(countryData());
  beforeEach(() => localStorage.clear());

  it('asks "Where could you live freely in the United Kingdom?" and names other countries plainly', () => {
    expect(countryHeading('United Kingdom')).toBe(
      'Where could you *live freely* in the United Kingdom?',
    );
    expect(countryHeading('Japan')).toBe('Where could you *live freely* in Japan?');
  });

  it('keeps the metrics its data hold; a stored one it lacks, or politics without lean, becomes the Solvane Score', () => {
    const base = { mode: 'quantile' as const, state: '', country: 'jp' };
    const cases: [string, string][] = [
      ['politics', 'score_overall'],
      ['pfas_sites', 'score_overall'],
      ['no_such_metric', 'score_overall'],
      ['home_value', 'home_value'],
      ['pop_density', 'pop_density'],
      ['settlement', 'settlement'],
    ];
    for (const [stored, shown] of cases)
      expect(settingsForCountry({ ...base, metric: stored }, country).metric, stored).toBe(shown);
    const withLean = countryFromData(
      countryData({ counties: { ...countryData().counties, avg_cols: ['lean'], avg: {} } }),
    );
    expect(countryHas(withLean, metricById('politics'))).toBe(true);
    expect(countryColumn('politics')).toBe('lean');
    // A country whose data failed to load: the US, without a focus.
    expect(settingsForCountry({ ...base, metric: 'home_value', state: 'KNT' }, null)).toEqual({
      ...base,
      metric: 'home_value',
      state: '',
      country: 'us',
    });
  });

  it('clears the focus when switching to a country and keeps metric and scale when back on the US', () => {
    localStorage.setItem(
      'tarnwick.map',
      JSON.stringify({ metric: 'pop_density', mode: 'quantile', state: 'TN', country: 'us' }),
    );
    showCountry('jp');
    expect(readMapSettings()).toEqual({
      metric: 'pop_density',
      mode: 'quantile',
      state: '',
      country: 'jp',
    });
    showCountry('us');
    expect(readMapSettings()).toEqual({
      metric: 'pop_density',
      mode: 'quantile',
      state: '',
      country: 'us',
    });
  });

  it("formats money in the country's currency, compact where the metric is", () => {
    vi.spyOn(navigator, 'language', 'get').mockReturnValue('en-US');
    const shown = (id: string, v: number) =>
      (countryMetricView(country, metricById(id)) as NumericMetric).fmt(v);
    expect(shown('home_value', 1_200_000)).toBe('¥1M');
    expect(shown('rent_median', 85_000)).toBe('¥85,000');
    expect(shown('land_cost_per_acre', 1_500_000)).toBe('¥1,500,000');
    // The blurb is the file's method for an estimated column, and none for another.
    expect(countryMetricView(country, metricById('pop_density')).blurb).toBe('Over the area.');
    expect(countryMetricView(country, metricById('settlement')).blurb).toBe('Bands.');
    expect(metricById('score_pollution').blurb).toBeTruthy();
    expect(countryMetricView(country, metricById('score_pollution')).blurb).toBeUndefined();
    vi.restoreAllMocks();
  });
});
