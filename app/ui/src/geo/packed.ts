// A decoded boundary file as the atlas build writes it beside the topology: points, line starts,
// records, border meshes, neighbours and the hit grid, read back as they are, so that a load
// skips stitching, measuring and meshing the topology. Layout, little-endian: the magic number,
// the format version and the header's length in bytes; the header (JSON: the counts and every
// record); zeros up to a multiple of 8 bytes; the points (Float64, x and y in turn); the line
// starts, the grid's cell starts and its items (Uint32).
import { decodeTopology, type AreaTopology, type DecodedGeo, type GeoOptions } from './decode';
import { GRID_COLS, GRID_ROWS, gridCells } from './grid';

const MAGIC = 0x49425754; // "TWBI"
const VERSION = 1;
const PREFIX_BYTES = 12;
const ALIGN = 8;
const GRID_STARTS = GRID_COLS * GRID_ROWS + 1;

type Header = Omit<DecodedGeo, 'points' | 'lineStarts' | 'grid'> & {
  pointValues: number;
  lines: number;
  gridItems: number;
  gridStarts: number;
};

/** The name of a boundary file's decoded form, beside it: `<module>.index.bin`. */
export function packedName(module: string): string {
  return module + '.index.bin';
}

const aligned = (n: number) => Math.ceil(n / ALIGN) * ALIGN;

/** The file's bytes for a decoded boundary file with its hit grid. */
export function encodePacked(geo: DecodedGeo & Required<Pick<DecodedGeo, 'grid'>>): Uint8Array {
  const { points, lineStarts, grid, ...records } = geo;
  const header: Header = {
    ...records,
    pointValues: points.length,
    lines: lineStarts.length,
    gridStarts: grid.starts.length,
    gridItems: grid.items.length,
  };
  const text = new TextEncoder().encode(JSON.stringify(header));
  const body = aligned(PREFIX_BYTES + text.length);
  const words = lineStarts.length + grid.starts.length + grid.items.length;
  const out = new Uint8Array(body + points.byteLength + 4 * words);
  const view = new DataView(out.buffer);
  view.setUint32(0, MAGIC, true);
  view.setUint32(4, VERSION, true);
  view.setUint32(8, text.length, true);
  out.set(text, PREFIX_BYTES);
  let at = body;
  for (const part of [points, lineStarts, grid.starts, grid.items]) {
    out.set(new Uint8Array(part.buffer, part.byteOffset, part.byteLength), at);
    at += part.byteLength;
  }
  return out;
}

/** Reads `count` values of `type` at `offset` into an array of their own (so each transfers alone). */
function take<T extends Float64Array | Uint32Array>(
  bytes: ArrayBuffer,
  offset: number,
  count: number,
  type: { BYTES_PER_ELEMENT: number; new (buffer: ArrayBuffer): T },
): T {
  const end = offset + count * type.BYTES_PER_ELEMENT;
  if (end > bytes.byteLength) throw new Error('boundary index cut short');
  return new type(bytes.slice(offset, end));
}

/** The decoded boundary file in `bytes`; throws when they are not one of this version. */
export function decodePacked(bytes: ArrayBuffer): DecodedGeo {
  if (bytes.byteLength < PREFIX_BYTES) throw new Error('not a boundary index');
  const view = new DataView(bytes);
  if (view.getUint32(0, true) !== MAGIC) throw new Error('not a boundary index');
  if (view.getUint32(4, true) !== VERSION) throw new Error('boundary index of another version');
  const textBytes = view.getUint32(8, true);
  if (PREFIX_BYTES + textBytes > bytes.byteLength) throw new Error('boundary index cut short');
  const text = new TextDecoder().decode(new Uint8Array(bytes, PREFIX_BYTES, textBytes));
  const { pointValues, lines, gridStarts, gridItems, ...records } = JSON.parse(text) as Header;
  if (gridStarts !== GRID_STARTS) throw new Error('boundary index of another grid');
  let at = aligned(PREFIX_BYTES + textBytes);
  const points = take(bytes, at, pointValues, Float64Array);
  at += points.byteLength;
  const lineStarts = take(bytes, at, lines, Uint32Array);
  at += lineStarts.byteLength;
  const starts = take(bytes, at, gridStarts, Uint32Array);
  at += starts.byteLength;
  const items = take(bytes, at, gridItems, Uint32Array);
  return { ...records, points, lineStarts, grid: { starts, items } };
}

/** The decoded form of a topology, hit grid included, as the atlas build writes it. */
export function packTopology(topology: AreaTopology, options: GeoOptions): Uint8Array {
  const geo = decodeTopology(topology, options);
  return encodePacked({ ...geo, grid: gridCells(geo.areas.map((a) => a.bbox)) });
}
