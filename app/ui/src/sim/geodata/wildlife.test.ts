import { describe, expect, it, vi } from 'vitest';
import { SourceFetch } from '../geo/sources';
import {
  predatorNames,
  predatorProvider,
  wildlifeLoader,
  WILDLIFE_FAILED,
  type WildlifeReport,
} from './wildlife';

const BASE = 'https://records.test';
const COUNTY = { fips: '47155', name: 'Sevier', lat: 35.78, lng: -83.52 };

/** Species as the service describes them (recorded shape, made-up keys outside the flag lists). */
const SPECIES: Record<number, object> = {
  // a predator by its own key, a predator bird by its genus, a venomous snake without a name
  2433406: {
    key: 2433406,
    canonicalName: 'Procyon lotor',
    vernacularName: 'Raccoon',
    classKey: 359,
  },
  901: {
    key: 901,
    canonicalName: 'Buteo jamaicensis',
    vernacularName: 'red-tailed hawk (adult)',
    genusKey: 2480506,
    classKey: 212,
  },
  902: {
    key: 902,
    canonicalName: 'Crotalus horridus',
    genus: 'Crotalus',
    genusKey: 2444354,
    classKey: 11592253,
  },
  // a plain mammal whose given name is its Latin one, one with no English name at all, a domestic cat, elk
  903: {
    key: 903,
    canonicalName: 'Sciurus carolinensis',
    vernacularName: 'Sciurus carolinensis',
    classKey: 359,
  },
  904: { key: 904, canonicalName: 'Blarina brevicauda', classKey: 359 },
  907: {
    key: 907,
    canonicalName: 'Peromyscus maniculatus',
    vernacularName: 'Peromyscus',
    classKey: 359,
  },
  905: { key: 905, canonicalName: 'Felis catus', vernacularName: 'Cat', classKey: 359 },
  906: { key: 906, canonicalName: 'Cervus canadensis', vernacularName: 'Wapiti', classKey: 359 },
};

const NAME_LISTS: Record<number, object> = {
  903: {
    results: [
      { vernacularName: 'Grauhörnchen', language: 'deu' },
      { vernacularName: 'eastern gray squirrel', language: 'eng' },
    ],
  },
  904: { results: [{ vernacularName: 'Kurzschwanzspitzmaus', language: 'deu' }] },
  907: { results: [{ vernacularName: 'deer mouse', language: 'eng' }] },
};

const facets = (count: number, counts: [number, number][]) => ({
  count,
  facets: [
    { field: 'SPECIES_KEY', counts: counts.map(([k, n]) => ({ name: String(k), count: n })) },
  ],
});

/** Answers the occurrence counts and species lookups the way the service does. */
function service(fail?: string) {
  const asked: URL[] = [];
  const fetch = vi.fn((input: RequestInfo | URL) => {
    const url = new URL(String(input));
    asked.push(url);
    const json = (body: unknown, status = 200) =>
      Promise.resolve(new Response(JSON.stringify(body), { status }));
    if (fail && url.search.includes(fail)) return json({}, 503);
    const names = url.pathname.match(/^\/v1\/species\/(\d+)\/vernacularNames$/);
    if (names) return json(NAME_LISTS[Number(names[1])] ?? { results: [] });
    const one = url.pathname.match(/^\/v1\/species\/(\d+)$/);
    if (one) return json(SPECIES[Number(one[1])]);
    const q = url.searchParams;
    if (q.has('taxonKey'))
      return json(
        facets(700, [
          [2433406, 400],
          [901, 200],
          [902, 9],
        ]),
      );
    const cls = q.getAll('classKey').join(',');
    if (cls === '359')
      return json(
        facets(5000, [
          [905, 900],
          [2433406, 400],
          [903, 300],
          [907, 30],
          [904, 20],
          [906, 10],
        ]),
      );
    if (cls === '212') return json(facets(3000, [[901, 200]]));
    return json(facets(cls === '131' ? 40 : 60, []));
  });
  const log = vi.fn();
  const sources = new SourceFetch({ speciesRecords: [BASE] }, { fetch, log: () => undefined });
  return {
    fetch,
    asked,
    log,
    load: wildlifeLoader({ sources, log, now: () => Date.UTC(2026, 5, 1) }),
  };
}

describe('wild animals recorded near a county', () => {
  it('reads flagged species and each group, named in English, without domestic ones', async () => {
    const s = service();
    const report = await s.load(COUNTY);
    expect(report).toEqual({
      radiusKm: 40,
      years: [2016, 2026],
      total: 8100,
      flagged: [
        {
          key: 2433406,
          name: 'Raccoon',
          sci: 'Procyon lotor',
          group: 'mammals',
          records: 400,
          flag: 'predator',
        },
        {
          key: 901,
          name: 'Red-tailed hawk',
          sci: 'Buteo jamaicensis',
          group: 'birds',
          records: 200,
          flag: 'predator',
        },
        {
          key: 902,
          name: 'Crotalus horridus (a rattlesnake)',
          sci: 'Crotalus horridus',
          group: 'reptiles',
          records: 9,
          flag: 'venom',
        },
      ],
      top: {
        mammals: [
          {
            key: 903,
            name: 'Eastern gray squirrel',
            sci: 'Sciurus carolinensis',
            group: 'mammals',
            records: 300,
          },
          {
            key: 907,
            name: 'Deer mouse',
            sci: 'Peromyscus maniculatus',
            group: 'mammals',
            records: 30,
          },
          {
            key: 904,
            name: 'Blarina brevicauda',
            sci: 'Blarina brevicauda',
            group: 'mammals',
            records: 20,
          },
          { key: 906, name: 'Elk', sci: 'Cervus canadensis', group: 'mammals', records: 10 },
        ],
        birds: [],
        reptiles: [],
        amphibians: [],
      },
    } satisfies WildlifeReport);
    const counts = s.asked.filter((u) => u.pathname === '/v1/occurrence/search');
    expect(counts).toHaveLength(5);
    const q = counts[0].searchParams;
    expect(q.get('geoDistance')).toBe('35.78,-83.52,40km');
    expect(q.get('year')).toBe('2016,2026');
    expect(q.getAll('license')).toEqual(['CC0_1_0', 'CC_BY_4_0']);
    expect(q.getAll('taxonKey')).toHaveLength(38);
    expect(counts[3].searchParams.getAll('classKey')).toEqual(['11592253', '11418114', '11493978']);
    // one lookup per county and centre; the names were looked up only where needed
    await s.load({ ...COUNTY, lat: 35.7801 });
    expect(s.asked.filter((u) => u.pathname === '/v1/occurrence/search')).toHaveLength(5);
    expect(
      s.asked.filter((u) => u.pathname.endsWith('/vernacularNames')).map((u) => u.pathname),
    ).toEqual(
      expect.arrayContaining([
        '/v1/species/903/vernacularNames',
        '/v1/species/904/vernacularNames',
      ]),
    );
  });

  it('answers nothing when a count fails, logs it once and asks again next time; nothing without a centre', async () => {
    const s = service('classKey=212');
    expect(await s.load(COUNTY)).toBeNull();
    expect(s.log).toHaveBeenCalledWith(WILDLIFE_FAILED, expect.anything());
    const before = s.fetch.mock.calls.length;
    await s.load(COUNTY);
    expect(s.fetch.mock.calls.length).toBeGreaterThan(before);
    expect(await s.load({ ...COUNTY, lat: null })).toBeNull();
  });
});

const predator = (name: string, group: 'mammals' | 'birds' | 'reptiles', records: number) => ({
  key: records,
  name,
  sci: name,
  group,
  records,
  flag: 'predator' as const,
});

describe('the predator names', () => {
  it('put three mammals, then two others, then the rest, each by records', () => {
    const report: WildlifeReport = {
      radiusKm: 40,
      years: [2016, 2026],
      total: 0,
      top: { mammals: [], birds: [], reptiles: [], amphibians: [] },
      flagged: [
        predator('Red-tailed hawk', 'birds', 900),
        predator('Coyote', 'mammals', 50),
        predator('Raccoon', 'mammals', 800),
        predator('Great horned owl', 'birds', 300),
        predator('Cooper\u2019s hawk', 'birds', 200),
        predator('Bobcat', 'mammals', 20),
        predator('Mink', 'mammals', 10),
        { ...predator('White-tailed deer', 'mammals', 5000), flag: 'garden' },
      ],
    };
    expect(predatorNames(report)).toEqual([
      'Raccoon',
      'Coyote',
      'Bobcat',
      'Red-tailed hawk',
      'Great horned owl',
      'Mink',
      'Cooper\u2019s hawk',
    ]);
    expect(predatorNames(null)).toEqual([]);
  });

  it('are looked up once per county; a late answer for another county is dropped', async () => {
    const answers = new Map<string, (r: WildlifeReport | null) => void>();
    const load = vi.fn(
      (c: { fips: string | null }) =>
        new Promise<WildlifeReport | null>((done) => answers.set(c.fips ?? '', done)),
    );
    let county: typeof COUNTY | null = COUNTY;
    const arrived = vi.fn();
    const names = predatorProvider(load, () => county, arrived);
    expect(names()).toEqual([]);
    expect(names()).toEqual([]);
    expect(load).toHaveBeenCalledTimes(1);
    county = { ...COUNTY, fips: '01001' };
    names();
    const report = (n: string): WildlifeReport => ({
      radiusKm: 40,
      years: [2016, 2026],
      total: 1,
      top: { mammals: [], birds: [], reptiles: [], amphibians: [] },
      flagged: [predator(n, 'mammals', 1)],
    });
    answers.get('47155')!(report('Coyote'));
    await Promise.resolve();
    expect(names()).toEqual([]);
    answers.get('01001')!(report('Bobcat'));
    await Promise.resolve();
    expect(names()).toEqual(['Bobcat']);
    expect(arrived).toHaveBeenCalledTimes(1);
    county = null;
    expect(names()).toEqual([]);
  });
});
