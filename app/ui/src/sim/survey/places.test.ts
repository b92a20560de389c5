import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import {
  addressOrder,
  bareName,
  composeSuggestions,
  countySuggestions,
  countyTokens,
  featureSuggestions,
  isStreetQuery,
  normalise,
  packPlaceSuggestions,
  PlaceGeocoder,
  placeSource,
  regionSuggestions,
  stateOf,
  stateSuggestions,
  StreetSearch,
  SuggestionRounds,
  titleCase,
  type RoundSources,
  type Suggestion,
} from './places';
import type { CountyRow } from './score';

const ROWS: CountyRow[] = [
  {
    fips: '05133',
    full_name: 'Sevier County',
    state: 'AR',
    population: 17000,
    lat: 34,
    lng: -94.2,
  },
  {
    fips: '47155',
    full_name: 'Sevier County',
    state: 'TN',
    population: 98000,
    lat: 35.8,
    lng: -83.5,
  },
  {
    fips: '49041',
    full_name: 'Sevier County',
    state: 'UT',
    population: 21000,
    lat: 38.7,
    lng: -111.8,
  },
  {
    fips: '47009',
    full_name: 'Blount County',
    state: 'TN',
    population: 135000,
    lat: 35.7,
    lng: -83.9,
  },
  {
    fips: '08013',
    full_name: 'Boulder County',
    state: 'CO',
    population: 330000,
    lat: 40.1,
    lng: -105.3,
  },
  {
    fips: '51760',
    full_name: 'Richmond city',
    state: 'VA',
    population: 226000,
    lat: 37.5,
    lng: -77.5,
  },
  {
    fips: '02110',
    full_name: 'Juneau City and Borough',
    state: 'AK',
    population: 32000,
    lat: 58.3,
    lng: -134.4,
  },
];

describe('names', () => {
  it.each([
    ['St. Mary Parish', 'st mary parish'],
    ['Saint Louis', 'st louis'],
    ["  Doña Ana's  ", 'doña ana s'],
    ['Lewis & Clark', 'lewis clark'],
  ])('normalise(%j) = %j', (text, want) => {
    expect(normalise(text)).toBe(want);
  });

  it.each([
    ['Sevier County', 'sevier'],
    ['Juneau City and Borough', 'juneau'],
    ['Valdez-Cordova Census Area', 'valdez cordova'],
    ['Mayagüez Municipio', 'mayagüez'],
    ['Richmond city', 'richmond city'],
  ])('bare name of %j is %j', (full, want) => {
    expect(bareName({ full_name: full })).toBe(want);
  });

  it.each([
    // [text, state, name, why]
    ['Sevier, TN', 'TN', 'Sevier', 'code after a comma'],
    ['Sevier, tennessee', 'TN', 'Sevier', 'full name after a comma, any case'],
    ['Sevier Tennessee', 'TN', 'Sevier', 'a one-word state name at the end'],
    ['Kings New York', 'NY', 'Kings', 'a two-word state name at the end'],
    ['Fairfax va', 'VA', 'Fairfax', 'a code at the end'],
    ['Boulder co', null, 'Boulder co', '"co" never reads as Colorado'],
    ['Hartford CT', null, 'Hartford CT', '"ct" never reads as Connecticut'],
    ['Tennessee', null, 'Tennessee', 'a lone state name is the name'],
    ['Sevier, nowhere', null, 'Sevier, nowhere', 'no state after the comma'],
  ])('%j names %s (%s)', (text, state, name, _why) => {
    expect(stateOf(text)).toEqual({ state, name });
  });

  it('drops the county words from the tokens', () => {
    expect(countyTokens('Boulder co')).toEqual(['boulder']);
    expect(countyTokens('St. Mary Parish')).toEqual(['st', 'mary']);
  });
});

describe('local suggestions', () => {
  const labels = (list: Suggestion[]) => list.map((s) => `${s.label} / ${s.sub}`);

  it('ranks counties by how well the name fits, then by people', () => {
    expect(labels(countySuggestions('sev', ROWS, 4))).toEqual([
      'Sevier County / Tennessee',
      'Sevier County / Utah',
      'Sevier County / Arkansas',
    ]);
    expect(labels(countySuggestions('Sevier, TN', ROWS, 4))).toEqual(['Sevier County / Tennessee']);
    expect(countySuggestions('sev', ROWS, 2)).toHaveLength(2);
    expect(countySuggestions('Boulder co', ROWS, 4)[0].county).toEqual({
      id: '08013',
      label: 'Boulder County',
      sub: 'CO',
    });
    expect(countySuggestions('county', ROWS, 4)).toEqual([]);
  });

  it('puts the exact name before a longer one', () => {
    const rows = [
      { fips: '1', full_name: 'Clark County', state: 'NV', population: 2_000_000 },
      { fips: '2', full_name: 'Clarke County', state: 'GA', population: 10 },
    ];
    expect(countySuggestions('clarke', rows, 4).map((s) => s.county?.id)).toEqual(['2']);
    expect(countySuggestions('clark', rows, 4).map((s) => s.county?.id)).toEqual(['1', '2']);
  });

  it.each([
    ['t', []],
    ['tn', ['Anywhere in Tennessee']],
    ['ne', ['Anywhere in Nebraska']],
    ['new', ['Anywhere in New Hampshire', 'Anywhere in New Jersey']],
    ['dc', []],
  ])('states for %j: %j', (text, want) => {
    expect(stateSuggestions(text).map((s) => s.label)).toEqual(want);
  });

  it.each([
    ['the west', ['Anywhere in the Mountain West', 'Anywhere in the West Coast']],
    ['pacific', ['Anywhere in the West Coast']],
    ['great', ['Anywhere in the Great Plains']],
    ['mi', []],
  ])('regions for %j: %j', (text, want) => {
    expect(regionSuggestions(text).map((s) => s.label)).toEqual(want);
  });
});

const feature = (props: Record<string, unknown>, lon = -83.5, lat = 35.8) => ({
  type: 'Feature',
  geometry: { type: 'Point', coordinates: [lon, lat] },
  properties: { countrycode: 'US', state: 'Tennessee', ...props },
});

const FEATURES = [
  feature({
    housenumber: '123',
    street: 'Main Street',
    city: 'Sevierville',
    county: 'Sevier',
    postcode: '37862',
    osm_key: 'place',
    type: 'house',
  }),
  feature({ name: 'Main Street', city: 'Gatlinburg', county: 'Sevier County', osm_key: 'highway' }),
  feature({ name: 'Gatlinburg', county: 'Sevier County', osm_key: 'place', type: 'city' }),
  feature({ name: 'Gatlinburg', county: 'Sevier County', osm_key: 'place', type: 'city' }),
  feature({ name: 'Maryville', osm_key: 'place', type: 'city' }, -83.95, 35.75),
  feature({ name: 'Toronto', countrycode: 'CA', state: 'Ontario', type: 'city' }),
  feature({ name: 'Nowhere', state: undefined, type: 'city' }),
];

describe('outside place answers', () => {
  it('keeps US features with a state, named and matched to their county', () => {
    const list = featureSuggestions(FEATURES, 'address', ROWS, null);
    expect(list.map((s) => [s.kind, s.label, s.sub, s.county?.id])).toEqual([
      ['address', '123 Main Street', 'Sevierville, Sevier County, TN 37862', '47155'],
      ['address', 'Main Street', 'Gatlinburg, Sevier County, TN', '47155'],
      ['town', 'Gatlinburg', 'Sevier County, Tennessee', '47155'],
      // no county named: the nearest centre in the state
      ['town', 'Maryville', 'Tennessee', '47009'],
    ]);
    expect(list[0]).toMatchObject({ lat: 35.8, lon: -83.5 });
  });

  it('drops streets in place mode and features outside the named state', () => {
    expect(featureSuggestions(FEATURES, 'place', ROWS, null).map((s) => s.label)).toEqual([
      'Gatlinburg',
      'Maryville',
    ]);
    expect(featureSuggestions(FEATURES, 'place', ROWS, 'UT')).toEqual([]);
  });

  it('matches an independent city by its name', () => {
    const f = feature({ name: 'Richmond', county: 'Richmond', state: 'Virginia', type: 'city' });
    expect(featureSuggestions([f], 'place', ROWS, null)[0].county?.id).toBe('51760');
  });

  it('orders numbered addresses first for a numbered query, towns last', () => {
    const s = (kind: Suggestion['kind'], label: string): Suggestion => ({
      kind,
      key: label,
      label,
      sub: '',
    });
    const list = [s('town', 'Oak'), s('address', 'Oak Street'), s('address', '12 Oak Street')];
    expect(addressOrder(list, '12 oak').map((x) => x.label)).toEqual([
      '12 Oak Street',
      'Oak Street',
      'Oak',
    ]);
    expect(addressOrder(list, 'oak').map((x) => x.label)).toEqual([
      'Oak Street',
      '12 Oak Street',
      'Oak',
    ]);
  });

  it('stands in with the pack: counties, and towns carrying their county code', () => {
    const list = packPlaceSuggestions(
      [
        { id: '47155', label: 'Sevier County', sub: 'Tennessee' },
        { id: '47155', label: 'Gatlinburg (town)', sub: 'Tennessee' },
        { id: '99999', label: 'Lost County', sub: 'Nowhere' },
      ],
      ROWS,
    );
    expect(list.map((s) => [s.kind, s.label, s.sub, s.county?.id, s.lat])).toEqual([
      ['county', 'Sevier County', 'Tennessee', '47155', undefined],
      ['town', 'Gatlinburg', 'Sevier County, Tennessee', '47155', undefined],
    ]);
  });
});

const geoAnswer = (features: unknown[]) =>
  ({ ok: true, status: 200, json: async () => ({ features }) }) as unknown as Response;

describe('PlaceGeocoder', () => {
  const make = (fetch: ReturnType<typeof vi.fn>) =>
    new PlaceGeocoder(
      new SourceFetch(
        { placeGeocoder: ['https://geo.test'] },
        { fetch: fetch as unknown as typeof globalThis.fetch, log: vi.fn() },
      ),
    );

  it('asks for settlements in the US box, once per mode and text', async () => {
    const fetch = vi.fn(async (_url: string) => geoAnswer(FEATURES));
    const geo = make(fetch);
    expect(await geo.search('Gatlinburg', 'place', ROWS)).toHaveLength(2);
    await geo.search('GATLINBURG ', 'place', ROWS);
    expect(fetch).toHaveBeenCalledTimes(1);
    const url = new URL(fetch.mock.calls[0][0]);
    expect(url.origin + url.pathname).toBe('https://geo.test/api/');
    expect(url.searchParams.get('q')).toBe('Gatlinburg');
    expect(url.searchParams.get('limit')).toBe('12');
    expect(url.searchParams.get('lang')).toBe('en');
    expect(url.searchParams.get('bbox')).toBe('-179.9,17.5,-64.5,71.6');
    expect(url.searchParams.getAll('osm_tag')).toEqual([
      'place:city',
      'place:town',
      'place:village',
      'place:hamlet',
      'place:suburb',
    ]);
    await geo.search('Gatlinburg', 'address', ROWS);
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(new URL(fetch.mock.calls[1][0]).searchParams.has('osm_tag')).toBe(false);
  });

  it('gives nothing for a failure and asks again next time', async () => {
    const fetch = vi
      .fn()
      .mockResolvedValueOnce({ ok: false, status: 502 })
      .mockResolvedValueOnce(geoAnswer(FEATURES));
    const geo = make(fetch);
    expect(await geo.search('Gatlinburg', 'place', ROWS)).toEqual([]);
    expect(await geo.search('Gatlinburg', 'place', ROWS)).toHaveLength(2);
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it('aborts the earlier request of the same mode', async () => {
    const signals: AbortSignal[] = [];
    const fetch = vi.fn(
      (_url: string, init: RequestInit) =>
        new Promise<Response>((resolve, reject) => {
          const signal = init.signal as AbortSignal;
          signals.push(signal);
          signal.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
          if (signals.length > 1) resolve(geoAnswer(FEATURES));
        }),
    );
    const geo = make(fetch);
    const first = geo.search('Gat', 'place', ROWS);
    const second = geo.search('Gatl', 'place', ROWS);
    expect(await first).toEqual([]);
    expect(await second).toHaveLength(2);
    expect(signals[0].aborted).toBe(true);
    expect(signals[1].aborted).toBe(false);
  });

  it('sends nothing while the source is off; the pack stands in through findPlace', async () => {
    const fetch = vi.fn<typeof globalThis.fetch>();
    const geo = new PlaceGeocoder(new SourceFetch({}, { fetch, log: vi.fn() }));
    expect(await geo.search('Gatlinburg', 'place', ROWS)).toEqual([]);
    const findPlace = vi.fn(async () => [{ id: '47155', label: 'Gatlinburg (town)', sub: 'TN' }]);
    const places = placeSource(geo, findPlace);
    expect((await places('Gatlinburg', 'place', ROWS)).map((s) => s.label)).toEqual(['Gatlinburg']);
    expect(await placeSource(geo)('Gatlinburg', 'place', ROWS)).toEqual([]);
    expect(fetch).not.toHaveBeenCalled();
  });
});

describe('street search', () => {
  it.each([
    ['123 Main St', true],
    ['12b Oak Hill Rd', true],
    ['Main St Springfield', false],
    ['123 Main', false],
    ['123', false],
  ])('%j asks the street search: %s', (text, want) => {
    expect(isStreetQuery(text)).toBe(want);
  });

  it.each([
    ['123 NE MCDOWELL RD', '123 NE McDowell Rd'],
    ["o'brien sw lane", "O'brien SW Lane"],
  ])('title case of %j is %j', (text, want) => {
    expect(titleCase(text)).toBe(want);
  });

  const json = (body: unknown, type = 'application/json') =>
    ({
      ok: true,
      headers: new Headers({ 'content-type': type }),
      json: async () => body,
    }) as unknown as Response;

  it('reads the host answer with its county, and keeps it per text', async () => {
    const fetch = vi.fn(async (_url: RequestInfo | URL) =>
      json([
        { address: '123 MAIN ST, SEVIERVILLE, TN, 37862', fips: '47155', lat: 35.8, lon: -83.5 },
        {
          address: '9 OAK AVE, MARYVILLE, TN, 37801',
          county: 'Blount County',
          lat: 35.7,
          lon: -84,
        },
        { address: '', lat: 1, lon: 1 },
      ]),
    );
    const streets = new StreetSearch({ fetch });
    const list = await streets.search('123 Main St', ROWS);
    expect(list.map((s) => [s.label, s.sub, s.county?.id])).toEqual([
      ['123 Main St', 'Sevierville, Sevier County, TN 37862', '47155'],
      ['9 Oak Ave', 'Maryville, Blount County, TN 37801', '47009'],
    ]);
    await streets.search('123 MAIN ST', ROWS);
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(fetch.mock.calls[0][0]).toBe('/api/geocode?address=123%20Main%20St');
  });

  it('gives nothing for a page answer, a failure or a text without a house number', async () => {
    const page = new StreetSearch({ fetch: vi.fn(async () => json('<html>', 'text/html')) });
    expect(await page.search('123 Main St', ROWS)).toEqual([]);
    const down = new StreetSearch({ fetch: vi.fn(async () => Promise.reject(new Error('down'))) });
    expect(await down.search('123 Main St', ROWS)).toEqual([]);
    const fetch = vi.fn<typeof globalThis.fetch>();
    expect(await new StreetSearch({ fetch }).search('Main St Springfield', ROWS)).toEqual([]);
    expect(fetch).not.toHaveBeenCalled();
  });
});

describe('suggestion rounds', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const clock = {
    setTimeout: (fn: () => void, ms: number) => setTimeout(fn, ms),
    clearTimeout: (id: unknown) => clearTimeout(id as ReturnType<typeof setTimeout>),
  };
  const sug = (kind: Suggestion['kind'], label: string): Suggestion => ({
    kind,
    key: `${kind}:${label}`,
    label,
    sub: '',
  });
  const deferred = <T>() => {
    let resolve!: (v: T) => void;
    const promise = new Promise<T>((r) => (resolve = r));
    return { promise, resolve };
  };

  it('shows the local list at once and the outside one after the pause', async () => {
    const places = vi.fn(async () => [sug('town', 'Sevierville')]);
    const rounds = new SuggestionRounds(clock, { places, streets: vi.fn() });
    const show = vi.fn<(list: Suggestion[]) => void>();
    rounds.suggestPlaces('sev', 'area', ROWS, show);
    await vi.advanceTimersByTimeAsync(0);
    expect(show).toHaveBeenCalledTimes(1);
    expect(show.mock.lastCall?.[0].map((s: Suggestion) => s.sub)).toEqual([
      'Tennessee',
      'Utah',
      'Arkansas',
    ]);
    await vi.advanceTimersByTimeAsync(319);
    expect(places).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(places).toHaveBeenCalledWith('sev', 'place', ROWS);
    expect(show.mock.lastCall?.[0].map((s: Suggestion) => s.label)).toEqual([
      'Sevierville',
      'Sevier County',
      'Sevier County',
      'Sevier County',
    ]);
  });

  it('empties the list under two characters and asks nothing remote under three', async () => {
    const sources = { places: vi.fn(async () => []), streets: vi.fn(async () => []) };
    const rounds = new SuggestionRounds(clock, sources);
    const show = vi.fn<(list: Suggestion[]) => void>();
    rounds.suggestPlaces('s', 'area', ROWS, show);
    expect(show).toHaveBeenLastCalledWith([]);
    rounds.suggestPlaces('tn', 'area', ROWS, show);
    await vi.advanceTimersByTimeAsync(1000);
    expect(show.mock.lastCall?.[0].map((s: Suggestion) => s.label)).toEqual([
      'Anywhere in Tennessee',
    ]);
    expect(sources.places).not.toHaveBeenCalled();
  });

  it('voids a late round', async () => {
    const late = deferred<Suggestion[]>();
    const places = vi
      .fn<RoundSources['places']>()
      .mockReturnValueOnce(late.promise)
      .mockResolvedValue([sug('town', 'Gatlinburg')]);
    const rounds = new SuggestionRounds(clock, { places, streets: vi.fn() });
    const show = vi.fn<(list: Suggestion[]) => void>();
    rounds.suggestPlaces('gat', 'area', [], show);
    await vi.advanceTimersByTimeAsync(320);
    rounds.suggestPlaces('gatl', 'area', [], show);
    await vi.advanceTimersByTimeAsync(320);
    late.resolve([sug('town', 'Gatwick')]);
    await vi.advanceTimersByTimeAsync(0);
    expect(show.mock.lastCall?.[0].map((s: Suggestion) => s.label)).toEqual(['Gatlinburg']);
    expect(show.mock.calls.flat(2).some((s: Suggestion) => s.label === 'Gatwick')).toBe(false);
  });

  it('holds the outside answers for the street search, at most 2.5 s', async () => {
    const street = deferred<Suggestion[]>();
    const places = vi.fn(async () => [sug('address', '123 Main Street'), sug('town', 'Mainville')]);
    const rounds = new SuggestionRounds(clock, { places, streets: () => street.promise });
    const show = vi.fn<(list: Suggestion[]) => void>();
    rounds.suggestPlaces('123 Main St', 'address', ROWS, show);
    await vi.advanceTimersByTimeAsync(320);
    expect(places).toHaveBeenCalledTimes(1);
    expect(places).toHaveBeenCalledWith('123 Main St', 'address', ROWS);
    expect(show.mock.lastCall?.[0]).toEqual([]);
    await vi.advanceTimersByTimeAsync(2499);
    expect(show.mock.lastCall?.[0]).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(show.mock.lastCall?.[0].map((s: Suggestion) => s.label)).toEqual([
      '123 Main Street',
      'Mainville',
    ]);
    street.resolve([sug('address', '123 Main St'), sug('address', '123 Main Street')]);
    await vi.advanceTimersByTimeAsync(0);
    expect(show.mock.lastCall?.[0].map((s: Suggestion) => s.label)).toEqual([
      '123 Main St',
      '123 Main Street',
      'Mainville',
    ]);
  });

  it('composes at most eight entries in the order of the step', () => {
    const many = (kind: Suggestion['kind'], n: number) =>
      Array.from({ length: n }, (_, i) => sug(kind, `${kind} ${i}`));
    const local = {
      regions: many('region', 2),
      states: many('state', 2),
      counties: many('county', 4),
    };
    const heard = {
      local,
      streets: null,
      places: many('town', 5),
      outside: many('town', 6),
      streetsSettled: true,
    };
    const area = composeSuggestions('sev', 'area', heard).map((s) => s.label);
    expect(area).toEqual([
      'state 0',
      'state 1',
      'region 0',
      'region 1',
      'town 0',
      'town 1',
      'town 2',
      'town 3',
    ]);
    const county = composeSuggestions('sev county', 'area', heard).map((s) => s.label);
    expect(county).toEqual([
      'region 0',
      'region 1',
      'state 0',
      'state 1',
      'county 0',
      'county 1',
      'county 2',
      'county 3',
    ]);
    const address = composeSuggestions('main', 'address', {
      ...heard,
      streets: many('address', 1),
      outside: [sug('address', 'address 0'), ...many('town', 6)],
    }).map((s) => s.label);
    // streets, three places, outside not listed yet (at most 5 - 1), the first county
    expect(address).toEqual([
      'address 0',
      'town 0',
      'town 1',
      'town 2',
      'town 3',
      'town 4',
      'town 5',
      'county 0',
    ]);
  });
});
