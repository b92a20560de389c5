// Ground measures shared by every part that turns places into the designer's world frame:
// metres, y up, the lot centred on the origin, +z north and +x west.

/** Square metres in an international acre. */
export const SQ_M_PER_ACRE = 4046.8564;

/** Metres in one degree of latitude (one value everywhere, so every layer lines up). */
export const M_PER_DEG_NORTH = 110_574;

/** Metres in one degree of longitude at the equator; × cos(latitude) elsewhere. */
export const M_PER_DEG_EAST = 111_320;

const DEG = Math.PI / 180;

/** Metres per degree of longitude at a latitude. */
export function mPerDegEast(lat: number): number {
  return M_PER_DEG_EAST * Math.cos(lat * DEG);
}

/** World x and z (m) of a place relative to a centre. */
export function worldXZ(
  lat: number,
  lon: number,
  lat0: number,
  lon0: number,
): { x: number; z: number } {
  return { x: -(lon - lon0) * mPerDegEast(lat0), z: (lat - lat0) * M_PER_DEG_NORTH };
}

/** The place at world x and z (m) relative to a centre. */
export function placeAt(
  x: number,
  z: number,
  lat0: number,
  lon0: number,
): { lat: number; lon: number } {
  return { lat: lat0 + z / M_PER_DEG_NORTH, lon: lon0 - x / mPerDegEast(lat0) };
}

/** The sphere Web Mercator (EPSG 3857) is drawn on (m). */
const MERCATOR_R = 6378137;

/** Web Mercator metres of a place. */
export function mercatorOf(lat: number, lon: number): { x: number; y: number } {
  return {
    x: MERCATOR_R * lon * DEG,
    y: MERCATOR_R * Math.log(Math.tan(Math.PI / 4 + (lat * DEG) / 2)),
  };
}

/** The place at Web Mercator metres. */
export function placeOfMercator(x: number, y: number): { lat: number; lon: number } {
  return {
    lat: (2 * Math.atan(Math.exp(y / MERCATOR_R)) - Math.PI / 2) / DEG,
    lon: x / MERCATOR_R / DEG,
  };
}
