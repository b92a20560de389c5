import { describe, expect, it } from 'vitest';
import { BIOMES, biomeById, treeMixFor } from './biomes';

describe('biomes', () => {
  it('lists the 19 landscapes once each, grouped by region in first-seen order', () => {
    expect(BIOMES).toHaveLength(19);
    expect(new Set(BIOMES.map((b) => b.id)).size).toBe(19);
    const regions = [...new Set(BIOMES.map((b) => b.region))];
    expect(regions).toEqual([
      'Mountain West',
      'Southwest',
      'Pacific',
      'Plains & Midwest',
      'East',
      'South & Gulf',
      'Alaska & Hawaii',
      'Settled',
    ]);
    // Each region's rows stand together.
    const order = BIOMES.map((b) => regions.indexOf(b.region));
    expect([...order].sort((a, b) => a - b)).toEqual(order);
  });

  it('answers the default for unknown ids and fills missing colours', () => {
    expect(biomeById('atlantis').id).toBe('appalachian');
    expect(biomeById(null).id).toBe('appalachian');
    expect(biomeById('prairie').hue2).toBe('#8E9A6A');
    expect(biomeById('prairie').rock).toBe('#8E8D86');
    expect(biomeById('desert').hazeMix).toBeUndefined();
    expect(biomeById('atlantic').water).toEqual({
      kind: 'ocean',
      color: '#3E78A0',
      deep: '#2A5C84',
    });
  });

  it('gives every landscape its flora, 67 entries in all', () => {
    expect(BIOMES.reduce((n, b) => n + b.flora.length, 0)).toBe(67);
    expect(biomeById('gulf').flora.map((f) => [f.kind, f.zone ?? 'land'])).toEqual([
      ['liveoak', 'land'],
      ['cypress', 'water'],
      ['reeds', 'shore'],
      ['palmetto', 'land'],
    ]);
    expect(biomeById('smalltown').flora[0]).toMatchObject({ kind: 'house', near: 10, minGap: 14 });
  });
});

describe('treeMixFor', () => {
  const mountain = [
    { id: 'vegSpruce', w: 3 },
    { id: 'vegFir', w: 2 },
    { id: 'vegAspen', w: 2 },
  ];
  it.each<[string, string, number, number, { id: string; w: number }[]]>([
    ['high basin', 'basin', 3000, 35, mountain],
    ['the bands lower to the north', 'rocky', 2000, 45, mountain],
    [
      'band edges are exclusive',
      'rocky',
      2900,
      35,
      [
        { id: 'vegFir', w: 2 },
        { id: 'vegAspen', w: 2 },
        { id: 'vegPonderosa', w: 2 },
      ],
    ],
    [
      'low desert',
      'desert',
      500,
      35,
      [
        { id: 'vegSaguaro', w: 1 },
        { id: 'vegJuniper', w: 1 },
      ],
    ],
    [
      'low canyon',
      'canyon',
      500,
      35,
      [
        { id: 'vegJuniper', w: 2 },
        { id: 'vegCottonwood', w: 1 },
      ],
    ],
    [
      'elevation ignored elsewhere',
      'gulf',
      3000,
      35,
      [
        { id: 'vegOak', w: 3 },
        { id: 'vegPalm', w: 1 },
      ],
    ],
    [
      'an unknown id',
      'moon',
      0,
      35,
      [
        { id: 'vegOak', w: 1 },
        { id: 'vegMaple', w: 1 },
      ],
    ],
  ])('%s', (_why, id, elevation, lat, want) => {
    expect(treeMixFor(id, elevation, lat)).toEqual(want);
  });
});
