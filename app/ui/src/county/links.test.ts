// @vitest-environment jsdom
// Research links: the place name, slug, title and coordinate rules, and the compare list.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { bus } from '../lib/bus';
import { addToCompare, COMPARE_KEY, getCompare, setCompare } from './compare';
import { coordText, countyLinks, encyclopediaTitle, placeName, slug } from './links';

describe('countyLinks', () => {
  // [code, full name, state name, place, slug of place, title]
  const cases: Array<[string, string, string, string, string, string]> = [
    ['51510', 'Alexandria city', 'Virginia', 'Alexandria', 'alexandria', 'Alexandria,_Virginia'],
    [
      '51019',
      'Bedford County',
      'Virginia',
      'Bedford County',
      'bedford-county',
      'Bedford_County,_Virginia',
    ],
    [
      '24005',
      'Baltimore County',
      'Maryland',
      'Baltimore County',
      'baltimore-county',
      'Baltimore_County,_Maryland',
    ],
    [
      '11001',
      'District of Columbia',
      'District of Columbia',
      'Washington',
      'washington',
      'Washington,_D.C.',
    ],
    ['24510', 'Baltimore city', 'Maryland', 'Baltimore', 'baltimore', 'Baltimore'],
    ['29510', 'St. Louis city', 'Missouri', 'St. Louis', 'st-louis', 'St._Louis'],
    ['32510', 'Carson City', 'Nevada', 'Carson City', 'carson-city', 'Carson_City,_Nevada'],
    ['02110', 'Juneau city and borough', 'Alaska', 'Juneau', 'juneau', 'Juneau,_Alaska'],
    [
      '02220',
      'Sitka City and Borough',
      'Alaska',
      'Sitka City and Borough',
      'sitka-city-and-borough',
      'Sitka_City_and_Borough,_Alaska',
    ],
    [
      '02198',
      'Prince of Wales-Hyder Census Area',
      'Alaska',
      'Prince of Wales-Hyder Census Area',
      'prince-of-wales-hyder-census-area',
      'Prince_of_Wales-Hyder_Census_Area,_Alaska',
    ],
    [
      '72001',
      'Adjuntas Municipio',
      'Puerto Rico',
      'Adjuntas Municipio',
      'adjuntas-municipio',
      'Adjuntas_Municipio,_Puerto_Rico',
    ],
    ['72003', 'Aguada municipio', 'Puerto Rico', 'Aguada', 'aguada', 'Aguada,_Puerto_Rico'],
    ['72005', 'Añasco municipio', 'Puerto Rico', 'Añasco', 'anasco', 'A%C3%B1asco,_Puerto_Rico'],
    ['02100', 'Haines municipality', 'Alaska', 'Haines', 'haines', 'Haines,_Alaska'],
    [
      '60010',
      'Municipality of Tutuila',
      'American Samoa',
      'Tutuila',
      'tutuila',
      'Tutuila,_American_Samoa',
    ],
    [
      '22059',
      'LaSalle Parish',
      'Louisiana',
      'LaSalle Parish',
      'lasalle-parish',
      'LaSalle_Parish,_Louisiana',
    ],
    [
      '18141',
      'St. Joseph County',
      'Indiana',
      'St. Joseph County',
      'st-joseph-county',
      'St._Joseph_County,_Indiana',
    ],
    [
      '24033',
      "Prince George's County",
      'Maryland',
      "Prince George's County",
      'prince-georges-county',
      'Prince_George%27s_County,_Maryland',
    ],
    [
      '24037',
      'St. Mary’s County',
      'Maryland',
      'St. Mary’s County',
      'st-marys-county',
      'St._Mary%E2%80%99s_County,_Maryland',
    ],
    [
      '35013',
      'Doña Ana County',
      'New Mexico',
      'Doña Ana County',
      'dona-ana-county',
      'Do%C3%B1a_Ana_County,_New_Mexico',
    ],
  ];

  it.each(cases)('%s %s', (code, full, state, place, placeSlug, title) => {
    expect(placeName(code, full)).toBe(place);
    expect(slug(place)).toBe(placeSlug);
    expect(encyclopediaTitle(code, place, state)).toBe(title);
  });

  it('encodes the characters that would end or split a title', () => {
    expect(encyclopediaTitle('99001', 'A&B ?#', 'X')).toBe('A%26B_%3F%23,_X');
  });

  it('builds the six links of a county with coordinates, in order', () => {
    const links = countyLinks(
      { fips: '51510', state: 'VA', full_name: ' Alexandria city ', lat: 38.8185, lng: -77.0824 },
      'Virginia',
    );
    expect(links.map((l) => [l.id, l.label, l.url])).toEqual([
      ['wikipedia', 'Wikipedia', 'https://en.wikipedia.org/wiki/Alexandria,_Virginia'],
      ['zillow', 'Zillow', 'https://www.zillow.com/alexandria-va/'],
      ['landwatch', 'LandWatch', 'https://www.landwatch.com/virginia-land-for-sale/alexandria'],
      ['hipcamp', 'Hipcamp', 'https://www.hipcamp.com/en-US/search?lat=38.8185&lng=-77.0824'],
      [
        'harvesthosts',
        'Harvest Hosts',
        'https://www.harvesthosts.com/discover?latitude=38.8185&longitude=-77.0824',
      ],
      ['boondockers', 'Boondockers Welcome', 'https://www.boondockerswelcome.com/searchhosts/'],
    ]);
  });

  it('gives four links without coordinates, the state page of land for DC, none without names', () => {
    const dc = countyLinks(
      { fips: '11001', state: 'DC', full_name: 'District of Columbia', lat: null },
      'District of Columbia',
    );
    expect(dc.map((l) => l.id)).toEqual(['wikipedia', 'zillow', 'landwatch', 'boondockers']);
    expect(dc[2].url).toBe('https://www.landwatch.com/district-of-columbia-land-for-sale');
    expect(countyLinks({ fips: '01001', state: 'AL', name: 'Autauga' }, 'Alabama')[0].url).toBe(
      'https://en.wikipedia.org/wiki/Autauga,_Alabama',
    );
    expect(countyLinks({ fips: '01001', state: 'AL', full_name: '  ' }, 'Alabama')).toEqual([]);
    expect(countyLinks({ fips: '01001', state: 'AL', full_name: 'Autauga County' }, '')).toEqual(
      [],
    );
    expect(countyLinks({ fips: '01001', state: 'AL', full_name: 'Autauga County' }, null)).toEqual(
      [],
    );
  });

  it.each([
    [38.81851234, '38.8185'],
    [-77.1, '-77.1'],
    [40, '40'],
    [-0.00001, '0'],
    [12.30005, '12.3001'],
  ])('writes %s as %s', (v, out) => {
    expect(coordText(v)).toBe(out);
  });
});

describe('compare list', () => {
  beforeEach(() => localStorage.clear());

  it('drops the oldest for a fifth and moves a re-added county to the end', () => {
    const heard = vi.fn();
    const off = bus.on('compare', heard);
    for (const c of ['01001', '01003', '01005', '01007', '01009']) addToCompare(c);
    expect(getCompare()).toEqual(['01003', '01005', '01007', '01009']);
    addToCompare('01005');
    expect(getCompare()).toEqual(['01003', '01007', '01009', '01005']);
    expect(heard).toHaveBeenCalledTimes(6);
    off();
  });

  it('stores at most four and reads anything unreadable as empty', () => {
    setCompare(['a', 'b', 'c', 'd', 'e']);
    expect(JSON.parse(localStorage.getItem(COMPARE_KEY) ?? '')).toEqual(['a', 'b', 'c', 'd']);
    for (const bad of ['{', '"x"', '{"a":1}', 'null']) {
      localStorage.setItem(COMPARE_KEY, bad);
      expect(getCompare()).toEqual([]);
    }
    localStorage.setItem(COMPARE_KEY, '["a", 3, null, "b"]');
    expect(getCompare()).toEqual(['a', 'b']);
  });
});
