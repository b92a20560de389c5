import { describe, expect, it } from 'vitest';
import { coastDistance, matchBiome, type BiomeCounty } from './biome-match';
import { BIOMES } from './biomes';

describe('matchBiome', () => {
  it.each<[string, BiomeCounty | null, string, string | RegExp]>([
    ['no county', null, 'appalachian', 'no county'],
    ['Hawaii', { state: 'hi', lat: 19.6, lng: -155.5 }, 'hawaii', 'Hawaii'],
    ['North Slope', { state: 'AK', lat: 70.2, lng: -150 }, 'tundra', 'Arctic Alaska'],
    [
      'western tundra',
      { state: 'AK', lat: 61, lng: -162, terrain: 'Coastal Tundra' },
      'tundra',
      'Arctic Alaska',
    ],
    ['Fairbanks', { state: 'AK', lat: 64.8, lng: -147.7 }, 'boreal', 'interior/southern Alaska'],
    [
      'Manhattan',
      { state: 'NY', lat: 40.78, lng: -73.97, pop_density: 72000, settlement: 'Megacity' },
      'urban',
      'dense megacity (72000/mi²)',
    ],
    [
      'dense, no settlement',
      { state: 'IL', lat: 41.8, lng: -87.7, pop_density: 1500.4 },
      'urban',
      'dense city (1500/mi²)',
    ],
    [
      'no location, hot and dry',
      { state: 'ZZ', rainfall_in: 8, temp_mean_f: 70 },
      'desert',
      'dry and hot',
    ],
    [
      'no location, dry, mean from min and max',
      { rainfall_in: 10, temp_min_f: 30, temp_max_f: 60 },
      'basin',
      'dry',
    ],
    ['no location', { state: 'TN' }, 'appalachian', 'no location'],
    ['Miami', { state: 'FL', lat: 25.8, lng: -80.2 }, 'florida', 'peninsular Florida'],
    ['Mobile shore', { state: 'AL', lat: 30.5, lng: -88.1 }, 'gulf', /^Gulf shore \(\d+ km\)$/],
    [
      'Seattle by the Sound',
      { state: 'WA', lat: 47.6, lng: -122.3 },
      'pnw',
      /^Pacific shore \(\d+ km\)$/,
    ],
    [
      'Santa Barbara',
      { state: 'CA', lat: 34.42, lng: -119.7 },
      'chaparral',
      /^California coast \(\d+ km\)$/,
    ],
    ['Cape Cod', { state: 'MA', lat: 41.7, lng: -70.3 }, 'atlantic', /^Atlantic shore \(\d+ km\)$/],
    [
      'Leadville',
      { state: 'CO', lat: 39.25, lng: -106.3, elevation_m: 3100 },
      'rocky',
      'high elevation',
    ],
    [
      'Phoenix',
      { state: 'AZ', lat: 33.45, lng: -112.07, elevation_m: 330 },
      'desert',
      'Sonoran desert',
    ],
    [
      'Flagstaff plateau',
      { state: 'AZ', lat: 35.8, lng: -111.5, elevation_m: 1900 },
      'canyon',
      'Colorado Plateau (northern AZ)',
    ],
    ['Reno', { state: 'NV', lat: 39.5, lng: -119.8, elevation_m: 1370 }, 'basin', 'Great Basin'],
    ['Austin', { state: 'TX', lat: 30.27, lng: -97.74 }, 'chaparral', 'Hill Country oak savanna'],
    ['Knoxville', { state: 'TN', lat: 35.96, lng: -83.92 }, 'appalachian', 'east Tennessee'],
    ['Nashville', { state: 'TN', lat: 36.16, lng: -86.78 }, 'piedmont', 'middle/west Tennessee'],
    ['Iowa', { state: 'IA', lat: 42, lng: -93.5 }, 'prairie', 'Plains / Corn Belt'],
    [
      'Des Moines suburbs',
      { state: 'IA', lat: 41.6, lng: -93.6, settlement: 'Suburban', pop_density: 1200 },
      'smalltown',
      'suburban edge of town in Great Plains / Midwest prairie',
    ],
    [
      'suburban but sparse',
      { state: 'IA', lat: 41.6, lng: -93.6, settlement: 'suburban', pop_density: 900 },
      'prairie',
      'Plains / Corn Belt',
    ],
    [
      'urban ridge stays',
      { state: 'WV', lat: 38.35, lng: -81.63, settlement: 'urban' },
      'appalachian',
      'Allegheny mountains',
    ],
    ['Duluth', { state: 'MN', lat: 46.8, lng: -92.1 }, 'northwoods', 'Minnesota Arrowhead'],
    ['Vermont', { state: 'VT', lat: 44.3, lng: -72.6 }, 'newengland', 'New England'],
    [
      'Catskills',
      { state: 'NY', lat: 42.1, lng: -74.9 },
      'appalachian',
      'Catskills / Southern Tier',
    ],
    ['FL at 28', { state: 'FL', lat: 28, lng: -81.5 }, 'florida', 'peninsular Florida'],
    ['FL at 30.5 by the Gulf', { state: 'FL', lat: 30.5, lng: -86.5 }, 'gulf', /^Gulf shore/],
    ['WA at -122', { state: 'WA', lat: 47, lng: -122 }, 'pnw', 'west of the Cascade crest'],
    ['WA at -119', { state: 'WA', lat: 47, lng: -119 }, 'basin', 'Columbia plateau'],
    [
      'urban in Kansas',
      { state: 'KS', lat: 38.5, lng: -98, settlement: 'urban', pop_density: 1200 },
      'smalltown',
      'urban edge of town in Great Plains / Midwest prairie',
    ],
    [
      'urban in the Colorado Rockies',
      { state: 'CO', lat: 39.5, lng: -106, settlement: 'urban', pop_density: 1200 },
      'rocky',
      'Colorado Rockies',
    ],
    ['no position, 10 in, 65 °F', { rainfall_in: 10, temp_mean_f: 65 }, 'desert', 'dry and hot'],
    ['AK at 67°', { state: 'AK', lat: 67, lng: -150 }, 'tundra', 'Arctic Alaska'],
    [
      'Telluride with its elevation',
      { state: 'CO', lat: 37.8, lng: -107.7, elevation_m: 2830 },
      'rocky',
      'high elevation',
    ],
    [
      'Telluride without one',
      { state: 'CO', lat: 37.8, lng: -107.7 },
      'canyon',
      'Four Corners plateau',
    ],
  ])('%s', (_why, county, id, reason) => {
    const got = matchBiome(county);
    expect(got.id).toBe(id);
    if (typeof reason === 'string') expect(got.reason).toBe(reason);
    else expect(got.reason).toMatch(reason);
  });

  it('always answers a known biome', () => {
    const ids = new Set(BIOMES.map((b) => b.id));
    for (let lat = 25; lat <= 49; lat += 3) {
      for (let lng = -124; lng <= -67; lng += 4) {
        for (const state of ['CA', 'TX', 'WY', 'NY', 'GA', 'KS', 'XX'])
          expect(ids.has(matchBiome({ state, lat, lng, rainfall_in: 20 }).id)).toBe(true);
      }
    }
  });
});

describe('coastDistance', () => {
  it('measures to the nearest segment on a flat local projection', () => {
    const line = [
      [40, -75],
      [40, -73],
    ] as const;
    // One degree of latitude north of the segment's middle.
    expect(coastDistance(41, -74, line)).toBeCloseTo(110.57, 6);
    // Beyond an end: to the end point.
    const kx = 111.32 * Math.cos((40 * Math.PI) / 180);
    expect(coastDistance(40, -72, line)).toBeCloseTo(kx, 6);
    expect(coastDistance(40, -74, line)).toBe(0);
  });
});
