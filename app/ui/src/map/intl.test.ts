// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  countryCategories,
  countryFromData,
  countryLine,
  countryMetric,
  formatCountryMoney,
  listCountries,
  loadCountry,
  resetCountryCache,
} from './intl';
import { countryData } from './fixtures/intl-country';

function serve(files: Record<string, unknown>) {
  const fetch = vi.fn((url: string) => {
    const name = url.replace('/data/intl-2026/', '');
    if (!Object.hasOwn(files, name))
      return Promise.resolve(new Response('missing', { status: 404 }));
    return Promise.resolve(new Response(JSON.stringify(files[name]), { status: 200 }));
  });
  vi.stubGlobal('fetch', fetch);
  return fetch;
}

describe('loading a country', () => {
  beforeEach(() => resetCountryCache());
  afterEach(() => vi.unstubAllGlobals());

  it('fails naming the file and status, and loads again after a failure', async () => {
    const fetch = serve({});
    await expect(loadCountry('uk')).rejects.toThrow(
      "Couldn't load the country data (uk.json, 404)",
    );
    serve({ 'uk.json': countryData({ code: 'uk', name: 'United Kingdom' }) });
    await expect(loadCountry('uk')).resolves.toMatchObject({ code: 'uk' });
    expect(fetch).toHaveBeenCalledTimes(1);
  });

  it('loads each country once per page run', async () => {
    const fetch = serve({ 'jp.json': countryData() });
    const [a, b] = await Promise.all([loadCountry('jp'), loadCountry('jp')]);
    expect(a).toBe(b);
    expect(await loadCountry('jp')).toBe(a);
    expect(fetch).toHaveBeenCalledTimes(1);
  });

  it('lists the index by name and reads it once', async () => {
    const entry = (code: string, name: string) => ({
      code,
      name,
      iso: '000',
      regions: 1,
      locals: 2,
      region: { one: 'R', many: 'Rs' },
      local: { one: 'A', many: 'As' },
      score: 5,
    });
    const fetch = serve({
      'index.json': {
        year: 2026,
        countries: [
          entry('uk', 'United Kingdom'),
          entry('au', 'Australia'),
          entry('ie', 'Ireland'),
        ],
      },
    });
    expect((await listCountries()).map((c) => c.code)).toEqual(['au', 'ie', 'uk']);
    await listCountries();
    expect(fetch).toHaveBeenCalledTimes(1);
  });
});

describe('the loaded form', () => {
  const country = countryFromData(countryData());

  it('gives every area its region averages, "—"-bound nulls where the region has none, and null text columns', () => {
    const tokyo = country.byFips.get('3013');
    const kanagawa = country.byFips.get('3014');
    expect(tokyo).toMatchObject({
      name: 'Tokyo',
      state: 'KNT',
      population: 10539175,
      score_overall: 4.1,
      solar_kwh_m2_day: 4.95,
      terrain: null,
      lean: null,
    });
    for (const c of ['score_overall', 'score_solar', 'score_community', 'solar_kwh_m2_day'])
      expect(kanagawa?.[c]).toBe(tokyo?.[c]);
    const lonely = country.byFips.get('9047');
    for (const c of ['score_overall', 'score_solar', 'home_value', 'rainfall_in'])
      expect(lonely?.[c]).toBeNull();
    expect(country.regionByAbbr.get('KNK')?.capital).toBe('Osaka');
    expect(
      country.cols.has('fips') && country.cols.has('home_value') && !country.cols.has('lean'),
    ).toBe(true);
    expect(country.estimates.population).toBe('Sum of places.');
    expect(country.sources.map((s) => s.id)).toEqual(['boundaries', 'geonames']);
  });

  it('answers numbers with their range, texts with no range, and nulls', () => {
    const numbers = countryMetric(country, 'pop_density');
    expect(numbers).toEqual({
      metric: 'pop_density',
      values: { 3013: 12473.1, 3014: 8583.7, 5027: 9536.8, 9047: null },
      min: 8583.7,
      max: 12473.1,
    });
    const texts = countryMetric(country, 'settlement');
    expect(texts.values).toEqual({
      3013: 'megacity',
      3014: 'megacity',
      5027: 'megacity',
      9047: null,
    });
    expect([texts.min, texts.max]).toEqual([null, null]);
    expect(countryMetric(country, 'home_value')).toMatchObject({ min: 1200000, max: 1200000 });
    expect(countryCategories(country, 'settlement').values['9047']).toBeNull();
    expect(countryCategories(country, 'lean').values).toEqual({
      3013: null,
      3014: null,
      5027: null,
      9047: null,
    });
  });

  it('says "13 provinces · 1,234 census divisions"', () => {
    expect(
      countryLine({
        regions: 13,
        locals: 1234,
        region: { one: 'Province', many: 'Provinces' },
        local: { one: 'Census division', many: 'Census divisions' },
      }),
    ).toBe('13 provinces · 1,234 census divisions');
  });
});

describe('money in the country currency', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ['en-US', 'JPY', 1_200_000, true, '¥1M'],
    ['ja-JP', 'JPY', 1_200_000, true, '￥120万'],
    ['en-US', 'GBP', 1234.5, false, '£1,235'],
    ['en-US', '', 950, false, '$950'],
  ])('%s %s %d (compact %s) → %s', (locale, currency, amount, compact, expected) => {
    vi.spyOn(navigator, 'language', 'get').mockReturnValue(locale);
    expect(formatCountryMoney({ currency }, amount, compact)).toBe(expected);
  });

  it('prints "—" for a missing amount and plain digits when the formatter fails', () => {
    expect(formatCountryMoney({ currency: 'JPY' }, null)).toBe('—');
    expect(formatCountryMoney({ currency: 'JPY' }, Number.NaN)).toBe('—');
    expect(formatCountryMoney({ currency: 'NOT A CODE' }, 1234.6)).toBe('1235');
  });
});
