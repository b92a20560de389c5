import { describe, expect, it } from 'vitest';
import { FIFTY_STATES } from './states';
import { REGIONS } from './regions';
import {
  criteriaOf,
  fit,
  ok,
  parseLean,
  rankCounties,
  scoreCounty,
  type CountyRow,
  type CountySearch,
} from './score';
import { landSaleLinks, slug } from './links';

const search = (over: Partial<CountySearch> = {}): CountySearch => ({
  spot: {},
  where: { scope: 'us' },
  acres: 1,
  landBudget: 0,
  ...over,
});

const row = (over: Record<string, unknown> = {}): CountyRow => ({
  fips: '47155',
  name: 'Sevier County',
  full_name: 'Sevier County',
  state: 'TN',
  lat: 35.8,
  ...over,
});

describe('regions', () => {
  it('cover the 50 states exactly once, without DC or Puerto Rico', () => {
    const all = REGIONS.flatMap((r) => r.states);
    expect(REGIONS).toHaveLength(8);
    expect(new Set(all).size).toBe(all.length);
    expect([...all].sort()).toEqual(FIFTY_STATES.map((s) => s.code).sort());
  });
});

describe('closeness, status and lean', () => {
  it.each([
    // [x, lo, hi, soft, expected, why]
    [null, 0, 1, 1, 0.5, 'unknown is halfway'],
    [NaN, 0, 1, 1, 0.5, 'not finite is unknown'],
    [5, 0, 10, 2, 1, 'inside'],
    [10, 0, 10, 2, 1, 'on the edge'],
    [11, 0, 10, 2, 0.5, 'half the soft band above'],
    [-1, 0, 10, 4, 0.75, 'a quarter of the band below'],
    [20, 0, 10, 2, 0, 'far out floors at 0'],
  ])('fit(%s, %s, %s, %s) = %s (%s)', (x, lo, hi, soft, want, _why) => {
    expect(fit(x, lo, hi, soft)).toBeCloseTo(want, 10);
  });

  it.each([
    ['allowed', 1],
    ['no_regulation', 1],
    ['conditional', 0.6],
    ['prohibited', 0],
    ['unknown', 0.5],
    [null, 0.5],
  ])('ok(%s) = %s', (status, want) => {
    expect(ok(status)).toBe(want);
  });

  it.each([
    ['R+12', 12],
    ['D+3.5', -3.5],
    ['R+7 (2020)', 7],
    ['r+7', null],
    ['EVEN', null],
    [12, null],
    [null, null],
  ])('lean %s reads %s', (v, want) => {
    expect(parseLean(v)).toBe(want);
  });
});

describe('scoreCounty', () => {
  it('scores strong sun with no land cost and tiny homes allowed at 87, with one reason', () => {
    const hit = scoreCounty(
      row({ score_solar: 8, thow_status: 'allowed' }),
      search({ spot: { sun: 'important' } }),
    );
    expect(hit).toMatchObject({
      score: 87,
      reasons: ['Strong sun for solar'],
      caution: null,
      landCost: null,
    });
  });

  it('counts a ban on tiny homes even when the rules question was not asked', () => {
    const hit = scoreCounty(
      row({ score_solar: 8, thow_status: 'prohibited' }),
      search({ spot: { sun: 'important' } }),
    );
    expect(hit.score).toBe(60);
    expect(hit.caution).toBe('Tiny homes not allowed as homes');
  });

  it('halves the hazard criterion when one of two chosen kinds is on record', () => {
    const s = search({ spot: { hazards: ['hurricane', 'tornado'], rules: 'some' } });
    const [, hazard] = criteriaOf(row({ hazards: 'Severe Storm, Tornado' }), s);
    expect(hazard).toEqual({
      w: 3,
      s: 0.5,
      good: 'No recent hurricane or tornado disasters',
      bad: 'Tornado disasters on record',
    });
  });

  it('writes the Part texts from the county values, missing ones as 0 or empty', () => {
    const texts = (over: Record<string, unknown>, spot: CountySearch['spot'], extra = {}) => {
      const cs = criteriaOf(row(over), search({ spot, ...extra }));
      return cs.slice(0, -1).map((c) => [c.good, c.bad]);
    };
    expect(texts({ temp_mean_f: 51.6, temp_min_f: 20.2 }, { seasons: 'four' })).toEqual([
      ['Four real seasons (averages 52°F)', 'Warmer than you asked for'],
    ]);
    expect(texts({ temp_min_f: null }, { seasons: 'mild' })).toEqual([
      ['Mild winters (coldest nights about )', 'Colder than you asked for (nights to )'],
    ]);
    expect(texts({ freeze_months: 5.6 }, { seasons: 'cold' })[0][0]).toBe(
      'Proper cold winters (6 freezing months)',
    );
    expect(texts({ rainfall_in: 80.4 }, { rain: 'green' })).toEqual([
      [
        '80 in of rain a year: green and easy to catch water',
        'Wetter than you asked for (80 in of rain a year)',
      ],
    ]);
    expect(texts({}, { rain: 'between' })).toEqual([
      ['0 in of rain a year', 'Only 0 in of rain a year: plan on a well or hauled water'],
    ]);
    expect(texts({ pop_density: 3.4 }, { neighbors: 'none' })).toEqual([
      ['About 3 people a square mile', '3 people a square mile'],
    ]);
    expect(texts({ terrain: 'Mountains, Forest' }, { landscape: 'desert' })).toEqual([
      ['Mountains', 'Mostly mountains, forest'],
    ]);
    expect(texts({}, { landscape: 'forest' })).toEqual([
      ['The landscape you asked for', 'Mostly different country'],
    ]);
  });

  it.each([
    // [values, spot and search, expected s, why]
    [{ pop_density: 50, rucc: 9 }, { grid: 'hybrid' }, 0.85, 'most rural code trims the grid'],
    [{ rucc: 8 }, { grid: 'hybrid' }, 0.5, 'no density: rucc one past the range'],
    [{}, { grid: 'hybrid' }, 0.6, 'nothing known about the grid'],
    [{}, { spot: { sun: 'important' } }, 0.5, 'no solar score reads 5'],
    [{ rucc: 8 }, { spot: { town: 'town' } }, 1 - 1 / 1.5, 'one step past small-town'],
    [{ crime_violent_pctile: 30 }, { spot: { safety: 'top' } }, 0.7, 'crime percentile'],
    [{ lean: 'D+20' }, { spot: { politics: 'left' } }, 1, 'progressive county for left'],
    [{ lean: 'D+20' }, { spot: { politics: 'right' } }, 0, 'far the other way'],
    [{ terrain: 'Farmland' }, { spot: { landscape: 'plains' } }, 1, 'farmland is open fields'],
    [{ terrain: 'forest' }, { spot: { landscape: 'forest' } }, 0.15, 'patterns are case-sensitive'],
    [
      { thow_status: 'allowed', composting_status: 'conditional', building_code_enforced: 1 },
      { spot: { rules: 'free' } },
      0.5 + 0.18 + 0.04,
      'few rules, codes enforced',
    ],
  ])('criterion for %j with %j scores %s (%s)', (values, over, want, _why) => {
    const cs = criteriaOf(row(values), search(over as Partial<CountySearch>));
    const asked = cs.find((c) => c.good !== null);
    expect(asked?.s).toBeCloseTo(want, 10);
  });

  it('prices the asked acres against the budget', () => {
    const s = search({ acres: 5, landBudget: 20000 });
    const within = scoreCounty(row({ land_cost_per_acre: 3000 }), s);
    expect(within.landCost).toBe(15000);
    expect(within.reasons).toContain('Land about $3,000 an acre ($15,000 for 5 acres)');
    const over = criteriaOf(row({ land_cost_per_acre: 6000 }), s).at(-1);
    expect(over).toMatchObject({
      w: 4,
      s: 0.5,
      bad: 'Land about $30,000 for 5 acres, over the budget',
    });
    const one = criteriaOf(row({ land_cost_per_acre: 6000 }), search({ acres: 1 })).at(-1);
    expect(one?.bad).toBe('Land about $6,000 for 1 acre, over the budget');
  });

  it('keeps at most four reasons, best first, and the worst miss as the caution', () => {
    const hit = scoreCounty(
      row({
        score_solar: 9,
        rucc: 8,
        crime_violent_pctile: 10,
        freeze_months: 1,
        temp_mean_f: 60,
        rainfall_in: 31,
        thow_status: 'allowed',
        land_cost_per_acre: 100,
        lean: 'R+30',
      }),
      search({
        spot: {
          sun: 'important',
          town: 'remote',
          safety: 'top',
          growing: 'long',
          rain: 'green',
          politics: 'left',
        },
        landBudget: 1000,
      }),
    );
    expect(hit.reasons).toEqual([
      'Land about $100 an acre ($100 for 1 acre)',
      'Remote and rural',
      'A long growing season',
      'Strong sun for solar',
    ]);
    // rain (s 0.25 x w 2) and politics (s 0 x w 1.5): politics is the smaller miss
    expect(hit.caution).toBe('Leans the other way');
  });

  it('scores 100 on the rules criterion alone when nothing was asked', () => {
    expect(criteriaOf(row(), search())).toHaveLength(1);
    expect(scoreCounty(row(), search()).score).toBe(100);
  });
});

describe('rankCounties', () => {
  const county = (fips: string, state: string, solar: number, cost?: number): CountyRow =>
    row({ fips, state, score_solar: solar, land_cost_per_acre: cost ?? null, full_name: fips });
  const sunny = search({ spot: { sun: 'important' }, landBudget: 1e9 });

  it('keeps at most two a state for "anywhere", three for a named state', () => {
    const rows = [
      county('1', 'AZ', 10),
      county('2', 'AZ', 10),
      county('3', 'AZ', 10),
      county('4', 'NM', 9),
    ];
    expect(rankCounties(rows, sunny).map((h) => h.county.fips)).toEqual(['1', '2', '4']);
    const inAz = { ...sunny, where: { scope: 'states' as const, states: ['AZ'] } };
    expect(rankCounties(rows, inAz).map((h) => h.county.fips)).toEqual(['1', '2', '3']);
  });

  it('orders equal scores by cheaper land, a missing cost last, then list order', () => {
    const rows = [county('a', 'TX', 10), county('b', 'OK', 10, 900), county('c', 'KS', 10, 100)];
    expect(rankCounties(rows, sunny).map((h) => h.county.fips)).toEqual(['c', 'b', 'a']);
    const tie = [county('x', 'TX', 10), county('y', 'OK', 10)];
    expect(rankCounties(tie, sunny).map((h) => h.county.fips)).toEqual(['x', 'y']);
  });

  it('takes only rows with a code, a latitude and a state in the scope', () => {
    const rows = [
      row({ fips: '', state: 'AZ', score_solar: 10 }),
      row({ fips: '2', state: 'AZ', lat: null, score_solar: 10 }),
      row({ fips: '3', state: 'PR', score_solar: 10 }),
      row({ fips: '4', state: 'ME', score_solar: 10 }),
      row({ fips: '5', state: 'AZ', score_solar: 1 }),
    ];
    expect(rankCounties(rows, sunny).map((h) => h.county.fips)).toEqual(['4', '5']);
    const west = { ...sunny, where: { scope: 'region' as const, region: 'southwest' } };
    expect(rankCounties(rows, west).map((h) => h.county.fips)).toEqual(['5']);
  });
});

describe('landSaleLinks', () => {
  const second = { name: 'Second site', origin: 'https://listings.test' };

  it('adds the cheap-land filters under a $50,000 budget', () => {
    expect(
      landSaleLinks('Sevier County', 'TN', 40000, second).map((l) => new URL(l.url).pathname),
    ).toEqual([
      '/tennessee-land-for-sale/sevier-county/price-under-49999',
      '/Sevier-County-TN/all-land/under-49999/',
      '/sevier-county-tn/land/',
    ]);
    expect(
      landSaleLinks('Sevier County', 'TN', 0, second).map((l) => new URL(l.url).pathname),
    ).toEqual([
      '/tennessee-land-for-sale/sevier-county',
      '/Sevier-County-TN/all-land/',
      '/sevier-county-tn/land/',
    ]);
  });

  it('names the sites and leaves the second out without its setting', () => {
    expect(landSaleLinks('Sevier County', 'TN', 0, second).map((l) => l.site)).toEqual([
      'LandWatch',
      'Second site',
      'Zillow',
    ]);
    expect(landSaleLinks('Sevier County', 'TN', 0).map((l) => l.site)).toEqual([
      'LandWatch',
      'Zillow',
    ]);
  });

  it.each([
    [
      'St. Mary Parish',
      'LA',
      '/louisiana-land-for-sale/st-mary-parish',
      '/St-Mary-Parish-LA/all-land/',
    ],
    [
      "Prince George's",
      'MD',
      '/maryland-land-for-sale/prince-georges-county',
      '/Prince-Georges-County-MD/all-land/',
    ],
    [
      'Juneau City and Borough',
      'AK',
      '/alaska-land-for-sale/juneau-city-and-borough',
      '/Juneau-City-and-Borough-AK/all-land/',
    ],
    [
      'Valdez-Cordova Census Area',
      'AK',
      '/alaska-land-for-sale/valdez-cordova-census-area',
      '/Valdez-Cordova-Census-Area-AK/all-land/',
    ],
  ])('%s, %s lists as %s and %s', (name, st, first, secondPath) => {
    const [a, b] = landSaleLinks(name, st, 0, second);
    expect(new URL(a.url).pathname).toBe(first);
    expect(new URL(b.url).pathname).toBe(secondPath);
  });

  it('slugs ampersands and runs of other characters', () => {
    expect(slug(' Lewis & Clark -- County ')).toBe('lewis-and-clark-county');
  });
});
