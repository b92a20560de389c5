import { describe, expect, it, vi } from 'vitest';
import type { CountyProfile, SearchHit } from '../../lib/types';
import { SourceFetch } from '../geo/sources';
import { haversineKm, inLower48, inUS, parseCoordinates } from './coords';
import { placeSearch, type PlacePack } from './place-search';
import { predatorList } from './predators';

describe('coordinates typed as text', () => {
  it.each([
    // [text, point or null, why]
    ['45.5 N 122.6 W', { lat: 45.5, lon: -122.6 }, 'compass letters turn W negative'],
    ['45.5, -122.6', { lat: 45.5, lon: -122.6 }, 'a signed pair with a comma'],
    ['(35.71; -83.51)', { lat: 35.71, lon: -83.51 }, 'brackets and a semicolon'],
    ['33.9° S, 151.2° E', { lat: -33.9, lon: 151.2 }, 'degree signs; S negates'],
    ['-33.9 S 18.4 E', { lat: -33.9, lon: 18.4 }, 'a negative value stays negative with S'],
    ['91, 0', null, 'latitude past the pole'],
    ['45, 181', null, 'longitude past the date line'],
    ['12 Main Street', null, 'an address is no pair'],
    ['45.5', null, 'one number alone'],
  ])('%s → %j (%s)', (text, point, _why) => {
    expect(parseCoordinates(text)).toEqual(point);
  });

  it('measures great circles on a 6371 km earth', () => {
    expect(haversineKm({ lat: 0, lon: 0 }, { lat: 0, lon: 1 })).toBeCloseTo(111.195, 3);
    expect(haversineKm({ lat: 90, lon: 0 }, { lat: -90, lon: 0 })).toBeCloseTo(Math.PI * 6371, 6);
  });

  it.each([
    // [lat, lon, in the lower 48, in the US, why]
    [35.7, -83.5, true, true, 'Tennessee'],
    [24.3, -80, false, false, 'the southern edge is outside'],
    [24.31, -80, true, true, 'just inside it'],
    [40, -66.8, false, false, 'the eastern edge is outside'],
    [64, -150, false, true, 'Alaska, west of −129.9°'],
    [52, 173, false, true, 'the Aleutians past the date line'],
    [71.6, -150, false, false, "Alaska's northern edge is outside"],
    [21.3, -157.8, false, true, 'Hawaii'],
    [18.2, -66.5, false, true, 'Puerto Rico'],
    [18.2, -67.4, false, false, "Puerto Rico's western edge is outside"],
    [51.5, 0, false, false, 'London'],
  ])('(%f, %f): lower 48 %s, US %s (%s)', (lat, lon, lower, us, _why) => {
    expect(inLower48({ lat, lon })).toBe(lower);
    expect(inUS({ lat, lon })).toBe(us);
  });
});

describe('predator names for the warning', () => {
  it.each([
    [
      ['Coyote', 'Red Fox', 'Virginia Opossum', 'Gray Wolf', 'Bobcat', 'Lynx'],
      'Coyotes, red foxes, Virginia opossums, gray wolves and bobcats',
    ],
    [["Cooper's Hawk", 'Canada Lynx'], "Cooper's hawks and Canada lynxes"],
    [['Coyote', 'coyote', 'Raccoon'], 'Coyotes and raccoons'],
    [['Great Horned Owl'], 'Great horned owls'],
    [['Opossums'], 'Opossums'],
    [[], ''],
  ])('%j → %s', (names, text) => {
    expect(predatorList(names)).toBe(text);
  });
});

const sevier: Partial<CountyProfile> = {
  fips: '47155',
  name: 'Sevier',
  full_name: 'Sevier County',
  state: 'TN',
  lat: 35.78,
  lng: -83.52,
  cities: [
    { name: 'Pigeon Forge', lat: 35.8, lng: -83.56 },
    { name: 'Gatlinburg', lat: 35.71, lng: -83.51 },
  ],
};

/** The pack's search over one county and its towns, as the native search answers it. */
function pack(): PlacePack & { searched: string[] } {
  const searched: string[] = [];
  const hits: SearchHit[] = [
    { id: 'TN', kind: 'state', label: 'Tennessee', sub: 'State' },
    { id: '47155', kind: 'county', label: 'Sevier County', sub: 'TN' },
    { id: '47155', kind: 'city', label: 'Gatlinburg', sub: 'Sevier, TN' },
  ];
  return {
    searched,
    searchPlaces: async (q) => {
      searched.push(q);
      return hits.filter((h) => h.label.toLowerCase().includes(q.toLowerCase()));
    },
    getCounty: async () => sevier as CountyProfile,
  };
}

describe('place search', () => {
  it.each([
    // [text, hit, why]
    [
      'Gatlinburg',
      { name: 'Gatlinburg, Sevier, TN', lat: 35.71, lon: -83.51 },
      "a town's own point",
    ],
    ['Sevier County', { name: 'Sevier County, TN', lat: 35.78, lon: -83.52 }, "a county's centre"],
    ['Tennessee', null, 'a state has no point'],
    ['12 Parkway, Gatlinburg', null, 'an address finds nothing offline'],
    ['  ', null, 'empty text asks nothing'],
  ])('offline, %j → %j (%s)', async (text, hit, _why) => {
    const fetch = vi.fn();
    const sources = new SourceFetch({}, { fetch, log: vi.fn() });
    expect(await placeSearch(text, { sources, pack: pack() })).toEqual(hit);
    expect(fetch).not.toHaveBeenCalled();
  });

  it('asks the geocoder when it is on: first hit, three name parts; a failed status is null', async () => {
    const answers: Record<string, Response> = {
      Knoxville: new Response(
        JSON.stringify([
          {
            display_name: 'Knoxville, Knox County, Tennessee, United States',
            lat: '35.96',
            lon: '-83.92',
          },
        ]),
      ),
      Nowhere: new Response('[]'),
      Busy: new Response('', { status: 503 }),
    };
    const fetch = vi.fn(async (url: string | URL | Request, init?: RequestInit) => {
      const u = new URL(String(url));
      expect(u.origin + u.pathname).toBe('https://geo.test/search');
      expect(u.searchParams.get('format')).toBe('json');
      expect(u.searchParams.get('limit')).toBe('1');
      expect((init?.headers as Record<string, string>).Accept).toBe('application/json');
      return answers[u.searchParams.get('q')!];
    });
    const sources = new SourceFetch({ geocoder: ['https://geo.test'] }, { fetch, log: vi.fn() });
    const p = pack();
    expect(await placeSearch('Knoxville', { sources, pack: p })).toEqual({
      name: 'Knoxville, Knox County, Tennessee',
      lat: 35.96,
      lon: -83.92,
    });
    expect(await placeSearch('Nowhere', { sources, pack: p })).toBeNull();
    expect(await placeSearch('Busy', { sources, pack: p })).toBeNull();
    expect(p.searched).toEqual([]);
    const down = new SourceFetch(
      { geocoder: ['https://geo.test'] },
      { fetch: async () => Promise.reject(new TypeError('network down')), log: vi.fn() },
    );
    await expect(placeSearch('Knoxville', { sources: down, pack: p })).rejects.toThrow(
      'network down',
    );
  });
});
