// Reading decompressed LAS point records: the header's point format, scales and offsets, and
// each point's position and class. The lidar result is cached under a key that names the place,
// the box and the neighbour buildings it was fitted to.
import { fnv1a } from '../models/palette';
import { ringCentre } from '../geodata/footprint';

/** A scan stops at this many points (the rest are logged and left). */
export const MAX_POINTS = 4_000_000;
/** Fewer points than this: no result. */
export const MIN_POINTS = 50;
export const LIDAR_STORE_PREFIX = 'tarnwick.sim.lidar.v3';

export interface LasHeader {
  format: number;
  scale: [number, number, number];
  offset: [number, number, number];
}

const FORMAT_AT = 104;
const SCALE_AT = 131;
const OFFSET_AT = 155;
/** Formats from 6 up keep the class in a whole byte. */
const WIDE_CLASS_FROM = 6;
const WIDE_CLASS_AT = 16;
const NARROW_CLASS_AT = 15;
const NARROW_CLASS_MASK = 31;

/** The header fields the reader needs. */
export function lasHeader(bytes: DataView): LasHeader {
  const f64 = (at: number) => bytes.getFloat64(at, true);
  return {
    format: bytes.getUint8(FORMAT_AT) & 63,
    scale: [f64(SCALE_AT), f64(SCALE_AT + 8), f64(SCALE_AT + 16)],
    offset: [f64(OFFSET_AT), f64(OFFSET_AT + 8), f64(OFFSET_AT + 16)],
  };
}

/** One point record's position (scaled and offset) and class. */
export function lasPoint(
  rec: DataView,
  h: LasHeader,
): { x: number; y: number; z: number; cls: number } {
  const at = (k: 0 | 1 | 2) => rec.getInt32(4 * k, true) * h.scale[k] + h.offset[k];
  const cls =
    h.format >= WIDE_CLASS_FROM
      ? rec.getUint8(WIDE_CLASS_AT)
      : rec.getUint8(NARROW_CLASS_AT) & NARROW_CLASS_MASK;
  return { x: at(0), y: at(1), z: at(2), cls };
}

/** FNV-1a of a text as base-36 digits. */
export const hash36 = (text: string): string => fnv1a(text).toString(36);

/** A neighbour building's centre key: the mean x and z of its ring, one decimal each. */
export function centreKey(ring: readonly (readonly [number, number])[]): string {
  const [x, z] = ringCentre(ring);
  return `${x.toFixed(1)},${z.toFixed(1)}`;
}

/** The stored lidar result's key: place, box, and the neighbour buildings it was fitted to. */
export function lidarKey(
  lat: number,
  lon: number,
  box: readonly [number, number, number, number],
  rings: readonly (readonly (readonly [number, number])[])[],
): string {
  const keys = rings.map(centreKey).sort().join(';');
  return `${LIDAR_STORE_PREFIX}:${lat.toFixed(5)},${lon.toFixed(5)}:${box.map((v) => Math.round(v)).join(',')}:${keys.length}:${hash36(keys)}`;
}
