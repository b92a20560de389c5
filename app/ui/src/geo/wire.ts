// A decoded boundary file as the map's worker posts it to the page: the areas' numbers, outline
// references and neighbours in flat typed arrays (handed over, not copied) and their texts in one
// string. The page's thread reads a posted message's copy object by object, and thousands of
// small records cost it far more than a few arrays; the page's index reads its records from these.
import type { DecodedGeo, ShapeRef } from './decode';

/** Per area: id, pack code, name, region id and region code, joined by TEXT_SEPARATOR. */
export const TEXTS_PER_AREA = 5;
// Ids, codes and display names never hold it (a file whose texts do is refused).
const TEXT_SEPARATOR = '\u0000';
/** Per area: the box (4), the centroid (2) and the area. */
export const NUMBERS_PER_AREA = 7;

/** The areas of a decoded file, column by column. */
export interface AreaColumns {
  count: number;
  texts: string;
  numbers: Float64Array;
  /** Per area, its outline's first line and its number of lines. */
  outlines: Uint32Array;
  /** Area i's neighbours are `neighbourItems[neighbourStarts[i]]` up to the next start. */
  neighbourStarts: Uint32Array;
  neighbourItems: Uint32Array;
}

/** A decoded file with its areas and neighbours in columns: what the page's index is built from. */
export type GeoWire = Omit<DecodedGeo, 'areas' | 'neighbours'> & { areaColumns: AreaColumns };

/** The wire form of a decoded file; its point arrays are the file's own. */
export function toWire(geo: DecodedGeo): GeoWire {
  const { areas, neighbours, ...rest } = geo;
  const numbers = new Float64Array(areas.length * NUMBERS_PER_AREA);
  const outlines = new Uint32Array(areas.length * 2);
  const neighbourStarts = new Uint32Array(areas.length + 1);
  const texts: string[] = [];
  areas.forEach((a, i) => {
    texts.push(a.id, a.fips, a.name, a.stateFips, a.state);
    numbers.set([...a.bbox, ...a.centroid, a.area], i * NUMBERS_PER_AREA);
    outlines[2 * i] = a.outline.first;
    outlines[2 * i + 1] = a.outline.count;
    neighbourStarts[i + 1] = neighbourStarts[i] + neighbours[i].length;
  });
  if (texts.some((t) => t.includes(TEXT_SEPARATOR))) throw new Error('boundary texts hold NUL');
  return {
    ...rest,
    areaColumns: {
      count: areas.length,
      texts: texts.join(TEXT_SEPARATOR),
      numbers,
      outlines,
      neighbourStarts,
      neighbourItems: Uint32Array.from(neighbours.flat()),
    },
  };
}

/** Where each of an area's texts sits among its TEXTS_PER_AREA. */
export const AREA_TEXT = { id: 0, fips: 1, name: 2, stateFips: 3, state: 4 } as const;
/** Where each of an area's numbers sits among its NUMBERS_PER_AREA: box, centroid, area. */
export const AREA_NUMBER = { x0: 0, y0: 1, x1: 2, y1: 3, cx: 4, cy: 5, area: 6 } as const;

/** Every area's texts, TEXTS_PER_AREA per area; throws when they are cut short. */
export function areaTexts(c: AreaColumns): string[] {
  const texts = c.count > 0 ? c.texts.split(TEXT_SEPARATOR) : [];
  if (texts.length !== c.count * TEXTS_PER_AREA) throw new Error('boundary areas cut short');
  return texts;
}

/** Area `i`'s outline. */
export function areaOutline(c: AreaColumns, i: number): ShapeRef {
  return { first: c.outlines[2 * i], count: c.outlines[2 * i + 1] };
}

/** The areas sharing a border with area `i`, by index. */
export function areaNeighbours(c: AreaColumns, i: number): number[] {
  const near: number[] = [];
  for (let j = c.neighbourStarts[i]; j < c.neighbourStarts[i + 1]; j++)
    near.push(c.neighbourItems[j]);
  return near;
}

/** The arrays of a wire form that are its own, to hand over rather than copy. */
export function wireColumns(wire: GeoWire): ArrayBuffer[] {
  const c = wire.areaColumns;
  return [c.numbers, c.outlines, c.neighbourStarts, c.neighbourItems].map(
    (a) => a.buffer as ArrayBuffer,
  );
}
