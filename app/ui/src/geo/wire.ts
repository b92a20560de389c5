// A decoded boundary file as the map's worker posts it to the page: the areas' numbers, outline
// references, regions and neighbours in flat typed arrays (handed over, not copied), their ids and
// names in one string, each region's id and code once in a short list, and a pack code only where
// it differs from the area's id. The page's thread reads a posted message's copy object by object
// and pays for every string it makes, and thousands of small records cost it far more than a few
// arrays; the page's index reads its records from these.
import type { DecodedArea, DecodedGeo, ShapeRef } from './decode';

/** Per area: its id and its name, joined by TEXT_SEPARATOR. */
export const TEXTS_PER_AREA = 2;
// Ids and display names never hold it (a file whose texts do is refused).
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
  /** Per area, the place of its region in `regions`. */
  regionOf: Uint32Array;
  /** The regions the areas belong to, each once: id and code in turn ("" and "" for none). */
  regions: string[];
  /** The areas whose pack code is not their id, by index, with those codes in the same order. */
  aliasAt: Uint32Array;
  aliasCodes: string[];
  /** Area i's neighbours are `neighbourItems[neighbourStarts[i]]` up to the next start. */
  neighbourStarts: Uint32Array;
  neighbourItems: Uint32Array;
}

/** A decoded file with its areas and neighbours in columns: what the page's index is built from. */
export type GeoWire = Omit<DecodedGeo, 'areas' | 'neighbours'> & { areaColumns: AreaColumns };

/** Each area's region as a place in a list of the areas' regions, each region listed once. */
function regionColumns(areas: readonly DecodedArea[]): Pick<AreaColumns, 'regionOf' | 'regions'> {
  const regionOf = new Uint32Array(areas.length);
  const regions: string[] = [];
  const places = new Map<string, number>();
  areas.forEach((a, i) => {
    const key = a.stateFips + TEXT_SEPARATOR + a.state;
    let place = places.get(key);
    if (place === undefined) {
      place = places.size;
      places.set(key, place);
      regions.push(a.stateFips, a.state);
    }
    regionOf[i] = place;
  });
  return { regionOf, regions };
}

/** The areas whose pack code differs from their id. */
function aliasColumns(areas: readonly DecodedArea[]): Pick<AreaColumns, 'aliasAt' | 'aliasCodes'> {
  const at: number[] = [];
  const aliasCodes: string[] = [];
  areas.forEach((a, i) => {
    if (a.fips === a.id) return;
    at.push(i);
    aliasCodes.push(a.fips);
  });
  return { aliasAt: Uint32Array.from(at), aliasCodes };
}

/** The wire form of a decoded file; its point arrays are the file's own. */
export function toWire(geo: DecodedGeo): GeoWire {
  const { areas, neighbours, ...rest } = geo;
  const numbers = new Float64Array(areas.length * NUMBERS_PER_AREA);
  const outlines = new Uint32Array(areas.length * 2);
  const neighbourStarts = new Uint32Array(areas.length + 1);
  const texts: string[] = [];
  areas.forEach((a, i) => {
    texts.push(a.id, a.name);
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
      ...regionColumns(areas),
      ...aliasColumns(areas),
      neighbourStarts,
      neighbourItems: Uint32Array.from(neighbours.flat()),
    },
  };
}

/** Where each of an area's numbers sits among its NUMBERS_PER_AREA: box, centroid, area. */
export const AREA_NUMBER = { x0: 0, y0: 1, x1: 2, y1: 3, cx: 4, cy: 5, area: 6 } as const;

/**
 * Reads the areas' texts back from their columns: split and checked once for all areas, then read
 * area by area. Throws when the texts are cut short or a region or alias points past its list.
 */
export class AreaTexts {
  readonly #texts: string[];
  readonly #regionOf: Uint32Array;
  readonly #regions: readonly string[];
  readonly #aliases = new Map<number, string>();

  constructor(c: AreaColumns) {
    this.#texts = c.count > 0 ? c.texts.split(TEXT_SEPARATOR) : [];
    const regionCount = c.regions.length / 2;
    if (
      this.#texts.length !== c.count * TEXTS_PER_AREA ||
      c.regionOf.length !== c.count ||
      c.regionOf.some((place) => place >= regionCount) ||
      c.aliasAt.length !== c.aliasCodes.length ||
      c.aliasAt.some((i) => i >= c.count)
    )
      throw new Error('boundary areas cut short');
    this.#regionOf = c.regionOf;
    this.#regions = c.regions;
    c.aliasAt.forEach((i, k) => this.#aliases.set(i, c.aliasCodes[k]));
  }

  id(i: number): string {
    return this.#texts[i * TEXTS_PER_AREA];
  }

  name(i: number): string {
    return this.#texts[i * TEXTS_PER_AREA + 1];
  }

  /** The pack code whose data area `i` shows. */
  fips(i: number): string {
    return this.#aliases.get(i) ?? this.id(i);
  }

  regionId(i: number): string {
    return this.#regions[2 * this.#regionOf[i]];
  }

  regionCode(i: number): string {
    return this.#regions[2 * this.#regionOf[i] + 1];
  }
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
  return [c.numbers, c.outlines, c.regionOf, c.aliasAt, c.neighbourStarts, c.neighbourItems].map(
    (a) => a.buffer as ArrayBuffer,
  );
}
