import { describe, expect, it } from 'vitest';
import { createCatalog } from '../catalog';
import { landChecklist, landLinks } from './checklist';
import { familyHomeFt2, HOME_KINDS, homeKind, mainHomeIds } from './homes';
import { familyItem, largerHomeItems } from './larger';
import { landscapingItems, placeCatalog } from './landscaping';
import { radonTableFrom, radonZone } from './radon';
import { zoningVerdict } from './zoning';

const county = (more: Record<string, unknown> = {}) => ({
  fips: '01001',
  state: 'AL',
  name: 'Autauga',
  ...more,
});
const line = (items: ReturnType<typeof landChecklist>, id: string) =>
  items.find((i) => i.id === id);

describe('homes', () => {
  it('sizes family homes by bedrooms and household', () => {
    expect([2, 3, 4, 5, 6].map(familyHomeFt2)).toEqual([840, 1040, 1320, 1510, 1650]);
    expect(homeKind({ home: 'family', adults: 5, kids: 2 })).toMatchObject({
      id: 'family:4',
      ft2: 1320,
      sleeps: 8,
      roofM2: 71,
      sub: '4 bedrooms, 1,320 sq ft · estimate',
    });
    expect(homeKind({ home: 'family', adults: 13 }).ft2).toBe(1650);
    expect(homeKind({ home: 'castle' }).type).toBe('shell');
    expect(mainHomeIds()).toContain('family:6');
  });

  it('the family kind takes its roof from the formula and the DEN kit its high price in whole dollars', () => {
    expect(HOME_KINDS.find((k) => k.type === 'family')?.roofM2).toBe(111);
    expect(largerHomeItems('AL').find((i) => i.id === 'den-barnhouse-33')?.priceHigh).toBe(605944);
  });

  it('prices a family home by the state: Alabama, 3 bedrooms', () => {
    const item = familyItem(3, 'AL');
    expect([item.price, item.priceHigh]).toEqual([167700, 226400]);
    expect(item.note).toContain("NAHB's 2024 cost to build in the East South Central states");
    expect(familyItem(3, null).note).toContain('the US on average');
  });
});

describe('zoning and the checklist', () => {
  const cabin = homeKind({ home: 'cabin' });
  it('a cabin kit under the county minimum fails, on wheels with no status is unknown', () => {
    expect(zoningVerdict(cabin, { min_sq_ft: 600 })).toEqual({
      level: 'no',
      text: "Smaller than the county's 600 sq ft minimum.",
    });
    expect(
      line(landChecklist({ home: 'cabin' }, county({ min_sq_ft: 600 })), 'zoning')?.auto?.level,
    ).toBe('fail');
    const shell = landChecklist({ home: 'shell' }, county({ thow_status: null }));
    expect(line(shell, 'zoning')?.auto).toEqual({
      level: 'unknown',
      text: 'Check that the county allows it as a full-time home, not just an RV.',
    });
    expect(zoningVerdict(cabin, { min_sq_ft: 400 }).text).toBe(
      'Built to the residential code: needs a building permit and inspections; meets the 400 sq ft minimum.',
    );
  });

  it('hazards, range and water lines follow the county and flags', () => {
    expect(line(landChecklist({}, county({ hazards: 'flood, drought' })), 'hazards')?.auto).toEqual(
      {
        level: 'check',
        text: 'County hazards on file: flood, drought.',
      },
    );
    expect(line(landChecklist({}, county({ hazards: 'drought' })), 'hazards')?.auto?.level).toBe(
      'pass',
    );
    expect(line(landChecklist({}, county()), 'hazards')?.auto?.level).toBe('unknown');
    expect(line(landChecklist({}, county()), 'range')).toBeUndefined();
    expect(
      landChecklist({}, county(), { animals: true, rainShort: true }).map((i) => i.id),
    ).toEqual([
      'access',
      'rights',
      'easements',
      'title',
      'survey',
      'deed',
      'zoning',
      'range',
      'septic',
      'water',
      'taxes',
      'hazards',
      'radon',
      'address',
      'attorney',
    ]);
  });

  it('reads radon zones from the table and judges the radon line', () => {
    const table = radonTableFrom('010012010033560452');
    expect(['01001', '01003', '56045', '99999', null].map((f) => radonZone(f, table))).toEqual([
      2,
      3,
      2,
      null,
      null,
    ]);
    const z3 = line(landChecklist({}, county({ fips: '01003' }), {}, table), 'radon')?.auto;
    expect(z3).toEqual({
      level: 'pass',
      text: 'EPA radon zone 3: average indoor levels may be below 2 pCi/L.',
    });
    const earth = line(
      landChecklist({}, county({ fips: '01003' }), { earthHome: true }, table),
      'radon',
    );
    expect(earth?.auto?.level).toBe('check');
    expect(line(landChecklist({}, county({ fips: '99999' }), {}, table), 'radon')?.auto?.text).toBe(
      'No EPA zone on file for this county.',
    );
  });

  it('links the climate outlook, schools for kids and wildfire risk', () => {
    const links = landLinks({ kids: 1 }, county({ hazards: 'Wildfire', lat: 32.5, lng: -86.6 }));
    expect(links.map((l) => l.label)).toEqual([
      'NOAA Climate Explorer: temperature and rain to 2100 for this county',
      'NCES public school search',
      'USFS Wildfire Risk to Communities',
    ]);
    expect(links[0].url).toContain('fips=01001');
    expect(landLinks({ families: [{ kids: 2 }] }, null).map((l) => l.label)).toEqual([
      'NCES public school search',
    ]);
  });
});

describe('landscaping', () => {
  it('no county is the Southeast; Hawaii gets California and no windbreak', () => {
    expect(landscapingItems(null).map((i) => i.name)).toEqual([
      'American beautyberry (native shrub, Southeast)',
      'Southern red oak (shade tree, Southeast)',
      'Eastern red cedar (windbreak, Southeast)',
    ]);
    expect(landscapingItems({ state: 'HI' }).map((i) => i.id)).toEqual(['ls:shrub', 'ls:shade']);
  });

  it('a change of county renames the plants, keeps their prices and reprices the family homes', () => {
    const catalog = createCatalog();
    placeCatalog(catalog, { state: 'AL' });
    const shade = catalog.byId.get('ls:shade');
    if (shade) shade.price = 50;
    placeCatalog(catalog, { state: 'WA' });
    expect(catalog.byId.get('ls:shade')).toMatchObject({
      name: 'Bigleaf maple (shade tree, Pacific Northwest)',
      price: 50,
    });
    expect(catalog.byId.get('ls:windbreak')?.builder).toBe('vegFir');
    expect(catalog.byId.get('family:3')?.priceHigh).toBe(familyItem(3, 'WA').priceHigh);
  });
});
