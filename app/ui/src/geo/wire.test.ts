// The wire form the map's worker posts: the areas in columns, read back field by field, and a
// form the page could misread refused on either side.
import { describe, expect, it } from 'vitest';
import { decodeTopology, usGeoOptions, type AreaTopology } from './decode';
import { twoSquares } from './testing';
import { areaNeighbours, areaOutline, areaTexts, toWire, wireColumns } from './wire';

const decoded = () => decodeTopology(twoSquares() as unknown as AreaTopology, usGeoOptions());

describe('the wire form of a decoded boundary file', () => {
  it('carries every area text, outline and neighbour list, and hands over its own arrays', () => {
    const geo = decoded();
    const wire = toWire(geo);
    const c = wire.areaColumns;
    expect(areaTexts(c)).toEqual(
      geo.areas.flatMap((a) => [a.id, a.fips, a.name, a.stateFips, a.state]),
    );
    expect(geo.areas.map((_, i) => areaOutline(c, i))).toEqual(geo.areas.map((a) => a.outline));
    expect(geo.areas.map((_, i) => areaNeighbours(c, i))).toEqual(geo.neighbours);
    // The columns are new arrays (the worker keeps its points to paint); the points are shared.
    expect(wireColumns(wire)).not.toContain(geo.points.buffer);
    expect(wire.points).toBe(geo.points);
  });

  it('refuses texts holding its separator, and texts cut short', () => {
    const geo = decoded();
    geo.areas[0].name = 'Auta\u0000uga';
    expect(() => toWire(geo)).toThrow('NUL');
    const wire = toWire(decoded());
    const cut = {
      ...wire.areaColumns,
      texts: wire.areaColumns.texts.split('\u0000', 7).join('\u0000'),
    };
    expect(() => areaTexts(cut)).toThrow('cut short');
  });
});
