// The wire form the map's worker posts: the areas in columns, read back field by field, and a
// form the page could misread refused on either side.
import { describe, expect, it } from 'vitest';
import {
  countryGeoOptions,
  decodeTopology,
  usGeoOptions,
  type AreaTopology,
  type GeoOptions,
} from './decode';
import { twoSquares } from './testing';
import {
  AreaTexts,
  areaNeighbours,
  areaOutline,
  toWire,
  wireColumns,
  type AreaColumns,
} from './wire';

const decoded = (options: GeoOptions = usGeoOptions()) =>
  decodeTopology(twoSquares() as unknown as AreaTopology, options);

describe('the wire form of a decoded boundary file', () => {
  it.each([
    ['US areas, each its own code', usGeoOptions()],
    // Two geometries showing one code, as the pack's merged counties do.
    ['an aliased area', { ...usGeoOptions(), alias: { '01003': '01001' } }],
    // The second square's area is in no region; the first's region code is not its id.
    [
      'an area in no region',
      countryGeoOptions({ '1001': { name: 'Ayr', state: 'X' } }, { 1: 'X' }),
    ],
  ])('carries every area text, outline and neighbour list: %s', (_, options) => {
    const geo = decoded(options);
    const wire = toWire(geo);
    const c = wire.areaColumns;
    const texts = new AreaTexts(c);
    expect(
      geo.areas.map((_, i) => ({
        id: texts.id(i),
        fips: texts.fips(i),
        name: texts.name(i),
        stateFips: texts.regionId(i),
        state: texts.regionCode(i),
      })),
    ).toEqual(
      geo.areas.map(({ id, fips, name, stateFips, state }) => ({
        id,
        fips,
        name,
        stateFips,
        state,
      })),
    );
    expect(geo.areas.map((_, i) => areaOutline(c, i))).toEqual(geo.areas.map((a) => a.outline));
    expect(geo.areas.map((_, i) => areaNeighbours(c, i))).toEqual(geo.neighbours);
    // The columns are new arrays (the worker keeps its points to paint); the points are shared.
    expect(wireColumns(wire)).not.toContain(geo.points.buffer);
    expect(wire.points).toBe(geo.points);
  });

  it('refuses texts holding its separator, and areas cut short or pointing past their lists', () => {
    const geo = decoded();
    geo.areas[0].name = 'Auta\u0000uga';
    expect(() => toWire(geo)).toThrow('NUL');
    const c = toWire(decoded({ ...usGeoOptions(), alias: { '01003': '01001' } })).areaColumns;
    const broken: Array<Partial<AreaColumns>> = [
      { texts: c.texts.split('\u0000', 3).join('\u0000') },
      { regionOf: Uint32Array.of(0, 1) },
      { regionOf: Uint32Array.of(0) },
      { aliasAt: Uint32Array.of(2) },
      { aliasCodes: [] },
    ];
    for (const change of broken)
      expect(() => new AreaTexts({ ...c, ...change }), Object.keys(change)[0]).toThrow('cut short');
  });
});
