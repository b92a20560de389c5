// Which landscape a county gets: Alaska and Hawaii, dense places, then a regional rule by state,
// coast distance, elevation and climate. First match wins; the reason is kept with the match.
import { biomeById } from './biomes';
import { ATLANTIC, GULF, PACIFIC, PUGET_SOUND, type LatLng } from './coasts';

/** The fields of a county's climate record the match reads; any may be missing. */
export interface BiomeCounty {
  state?: string | null;
  lat?: number | null;
  lng?: number | null;
  terrain?: string | null;
  pop_density?: number | null;
  settlement?: string | null;
  rainfall_in?: number | null;
  temp_mean_f?: number | null;
  temp_min_f?: number | null;
  temp_max_f?: number | null;
  elevation_m?: number | null;
}

export interface BiomeMatch {
  id: string;
  /** A short English phrase, shown nowhere but kept with the match. */
  reason: string;
}

const KM_PER_DEG_LAT = 110.57;
const KM_PER_DEG_LNG_EQUATOR = 111.32;
/** Puget Sound counts as this much farther from the ocean than it is. */
const PUGET_PENALTY_KM = 15;
/** West of this longitude is the West. */
const WEST_LNG = -104.5;
/** Biomes a town's edge replaces with the small-town landscape. */
const TOWN_EDGE = new Set(['prairie', 'piedmont', 'gulf', 'northwoods', 'newengland']);
const PLAINS = new Set([
  'ND',
  'SD',
  'NE',
  'KS',
  'OK',
  'IA',
  'IL',
  'IN',
  'OH',
  'MO',
  'MN',
  'WI',
  'MI',
]);
const SOUTHERN_PINES = new Set(['NJ', 'DE', 'DC', 'MS', 'LA', 'FL']);
const NEW_ENGLAND = new Set(['ME', 'NH', 'VT', 'MA', 'CT', 'RI']);

const finite = (v: number | null | undefined): v is number =>
  typeof v === 'number' && Number.isFinite(v);
const m = (id: string, reason: string): BiomeMatch => ({ id, reason });

/** Kilometres from a point to a polyline on a local flat projection. */
export function coastDistance(lat: number, lng: number, line: readonly LatLng[]): number {
  const kx = KM_PER_DEG_LNG_EQUATOR * Math.cos((lat * Math.PI) / 180);
  const ky = KM_PER_DEG_LAT;
  let best = Infinity;
  for (let i = 0; i + 1 < line.length; i++) {
    const ax = (line[i][1] - lng) * kx;
    const ay = (line[i][0] - lat) * ky;
    const bx = (line[i + 1][1] - lng) * kx;
    const by = (line[i + 1][0] - lat) * ky;
    const dx = bx - ax;
    const dy = by - ay;
    const len2 = dx * dx + dy * dy;
    const t = len2 > 0 ? Math.min(1, Math.max(0, -(ax * dx + ay * dy) / len2)) : 0;
    best = Math.min(best, Math.hypot(ax + t * dx, ay + t * dy));
  }
  return best;
}

function meanTemp(c: BiomeCounty): number | undefined {
  if (finite(c.temp_mean_f)) return c.temp_mean_f;
  if (finite(c.temp_min_f) && finite(c.temp_max_f)) return (c.temp_min_f + c.temp_max_f) / 2;
  return undefined;
}

/** The climate fallbacks: dry and hot, dry, else null. */
function dryMatch(rain: number, temp: number | undefined): BiomeMatch | null {
  if (rain < 12 && (temp ?? 60) >= 58) return m('desert', 'dry and hot');
  if (rain < 16) return m('basin', 'dry');
  return null;
}

/** The regional rule for a county with a finite location. */
function regional(
  c: BiomeCounty,
  st: string,
  lat: number,
  lng: number,
  terrain: string,
): BiomeMatch {
  const rain = finite(c.rainfall_in) ? c.rainfall_in : NaN;
  const temp = meanTemp(c);
  const elev = finite(c.elevation_m) ? c.elevation_m : NaN;
  const coast = terrain.includes('coastal') ? 70 : 30;
  const west = lng < WEST_LNG;
  const gulf = coastDistance(lat, lng, GULF);
  const pacific = Math.min(
    coastDistance(lat, lng, PACIFIC),
    coastDistance(lat, lng, PUGET_SOUND) + PUGET_PENALTY_KM,
  );
  const atlantic = coastDistance(lat, lng, ATLANTIC);
  const km = (d: number): string => `${Math.round(d)} km`;

  if (st === 'FL' && lat < 29.4) return m('florida', 'peninsular Florida');
  if (gulf <= coast + 10 && lng < -81.5) return m('gulf', `Gulf shore (${km(gulf)})`);
  if (['LA', 'MS', 'AL', 'FL'].includes(st) && lat < 31.2) return m('gulf', 'Gulf coastal plain');
  if (st === 'TX' && lat < 30.6 && lng > -97.2) return m('gulf', 'Texas Gulf coastal plain');
  if (pacific <= coast)
    return lat >= 39
      ? m('pnw', `Pacific shore (${km(pacific)})`)
      : m('chaparral', `California coast (${km(pacific)})`);
  if (atlantic <= coast) return m('atlantic', `Atlantic shore (${km(atlantic)})`);
  if (west && elev >= 2000) return m('rocky', 'high elevation');
  if ((st === 'WA' || st === 'OR') && lng < -121.6) return m('pnw', 'west of the Cascade crest');

  switch (st) {
    case 'CA':
      if (lat >= 40 && lng < -122.4) return m('pnw', 'redwood coast');
      if (lat < 35.8 && lng > -118.4) return m('desert', 'Mojave / Colorado desert');
      if (lng > -121.2 && lat >= 36 && lat <= 40.5 && terrain.includes('mountain') && lng > -120.8)
        return m('rocky', 'High Sierra');
      return m('chaparral', 'California valleys and foothills');
    case 'AZ':
      if (lat >= 35 && lng > -112.2) return m('canyon', 'Colorado Plateau (northern AZ)');
      if (lat >= 34.3 && lng > -111.9) return m('rocky', 'Mogollon Rim / White Mountains');
      return m('desert', 'Sonoran desert');
    case 'NV':
      return lat < 37 ? m('desert', 'Mojave (southern NV)') : m('basin', 'Great Basin');
    case 'NM':
      if (lat >= 35 && lng < -107.4) return m('canyon', 'San Juan basin / plateau');
      if (lat >= 35 && lng <= -105) return m('rocky', 'Sangre de Cristo / Jemez');
      if (lat < 33.6 && lng < -103.5) return m('desert', 'Chihuahuan desert');
      if (lng < -105) return m('basin', 'New Mexico high desert');
      return m('prairie', 'eastern New Mexico plains');
    case 'TX':
      if (lng < -102.5) return m('desert', 'Trans-Pecos Chihuahuan desert');
      if (lat >= 29.3 && lat <= 31.4 && lng >= -100.5 && lng <= -97.5)
        return m('chaparral', 'Hill Country oak savanna');
      if (lng > -95.6 && lat > 30.4) return m('piedmont', 'east Texas piney woods');
      return m('prairie', 'Texas plains');
    case 'UT':
      if (lat < 38.6 && lng > -113) return m('canyon', 'Colorado Plateau (southern UT)');
      if (lng > -110.6 && lat < 39.6) return m('canyon', 'Canyonlands');
      if (lng >= -112.2 && lng <= -110 && lat >= 38.6) return m('rocky', 'Wasatch & Uintas');
      return m('basin', 'Great Basin (western UT)');
    case 'CO':
      if (lng < -107.6 && lat < 38.6) return m('canyon', 'Four Corners plateau');
      if (lng < -104.9) return m('rocky', 'Colorado Rockies');
      return m('prairie', 'Colorado high plains');
    case 'WY':
      if (
        lng < -109.2 ||
        (lat > 41 && lng > -106.6 && lng < -105.4) ||
        (lat > 43.5 && lng > -110 && lng < -107)
      )
        return m('rocky', 'Wyoming ranges');
      if (lng < -105.3) return m('basin', 'Wyoming basins');
      return m('prairie', 'eastern Wyoming plains');
    case 'MT':
      return lng < -110.8 ? m('rocky', 'Montana Rockies') : m('prairie', 'Montana plains');
    case 'ID':
      return lat >= 44 ? m('rocky', 'Idaho mountains') : m('basin', 'Snake River plain');
    case 'WA':
    case 'OR':
      if (lng < -120.9) return m('rocky', 'Cascades east slope');
      if (st === 'OR' && lat > 44 && lat < 45.3 && lng > -119.3)
        return m('rocky', 'Blue Mountains');
      if (st === 'WA' && lat > 48 && lng > -118.6) return m('rocky', 'Selkirks');
      return m('basin', 'Columbia plateau');
  }

  if (st === 'MN' && lat >= 46 && lng > -96) return m('northwoods', 'Minnesota Arrowhead');
  if (st === 'WI' && lat >= 44.9) return m('northwoods', 'northern Wisconsin');
  if (st === 'MI' && lat >= 44) return m('northwoods', 'northern Michigan');
  if (st === 'NY' && lat >= 43.2 && lng > -75.6 && lng < -73.5)
    return m('northwoods', 'Adirondacks');
  if (st === 'ME' && lat >= 45) return m('northwoods', 'Maine north woods');
  if (NEW_ENGLAND.has(st)) return m('newengland', 'New England');
  if (st === 'NY')
    return lat < 42.3 && lng > -76.2 && lng < -74.3
      ? m('appalachian', 'Catskills / Southern Tier')
      : m('newengland', 'upstate New York');

  if (st === 'MO' && lat < 38.3 && lng > -94.6 && lng < -90.4) return m('appalachian', 'Ozarks');
  if (st === 'AR')
    return lat > 35 || lng < -93
      ? m('appalachian', 'Ozarks / Ouachitas')
      : m('piedmont', 'Arkansas lowlands');
  if (st === 'OK' && lng > -95.6 && lat > 33.9)
    return m('appalachian', 'Ozark / Ouachita foothills');
  if (st === 'WV') return m('appalachian', 'Allegheny mountains');

  switch (st) {
    case 'PA':
      return lng > -77.4 && lat < 40.6
        ? m('piedmont', 'southeast Pennsylvania Piedmont')
        : m('appalachian', 'Pennsylvania ridges');
    case 'KY':
      return lng > -85
        ? m('appalachian', 'eastern Kentucky')
        : m('piedmont', 'Kentucky bluegrass & pennyroyal');
    case 'TN':
      return lng > -86
        ? m('appalachian', 'east Tennessee')
        : m('piedmont', 'middle/west Tennessee');
    case 'VA':
      return lng < -79
        ? m('appalachian', 'Blue Ridge / Valley')
        : m('piedmont', 'Virginia Piedmont');
    case 'NC':
      return lng < -81.3 ? m('appalachian', 'Blue Ridge') : m('piedmont', 'Carolina Piedmont');
    case 'SC':
      return lat > 34.8 && lng < -82.3
        ? m('appalachian', 'Upstate')
        : m('piedmont', 'Carolina Piedmont / sandhills');
    case 'GA':
      return lat > 34.3
        ? m('appalachian', 'north Georgia mountains')
        : m('piedmont', 'Georgia Piedmont / coastal plain');
    case 'AL':
      return lat > 33.8 && lng > -86.9
        ? m('appalachian', 'Alabama Appalachians')
        : m('piedmont', 'Alabama piney woods');
    case 'MD':
      return lng < -77.8
        ? m('appalachian', 'western Maryland')
        : m('piedmont', 'Maryland Piedmont');
  }
  if (st === 'OH' && lng > -83 && lat < 40.3) return m('appalachian', 'Appalachian Ohio');
  if (SOUTHERN_PINES.has(st)) return m('piedmont', 'southern pines / Piedmont');
  if (PLAINS.has(st)) return m('prairie', 'Plains / Corn Belt');

  const dry = dryMatch(rain, temp);
  if (dry) return dry;
  if (temp !== undefined && temp < 28) return m('boreal', 'very cold');
  return west ? m('basin', 'interior') : m('prairie', 'interior');
}

/** The landscape of a county (none: the default, "no county"). */
export function matchBiome(county: BiomeCounty | null | undefined): BiomeMatch {
  if (!county) return m('appalachian', 'no county');
  const st = (county.state ?? '').toUpperCase();
  const terrain = (county.terrain ?? '').toLowerCase();
  const settlement = (county.settlement ?? '').toLowerCase();
  const pop = finite(county.pop_density) ? county.pop_density : 0;
  const lat = county.lat;
  const lng = county.lng;

  if (st === 'HI') return m('hawaii', 'Hawaii');
  if (st === 'AK') {
    const arctic =
      (finite(lat) && lat >= 66) || (terrain.includes('tundra') && finite(lng) && lng < -157);
    return arctic ? m('tundra', 'Arctic Alaska') : m('boreal', 'interior/southern Alaska');
  }
  if (pop >= 1500 || (settlement === 'megacity' && pop >= 800))
    return m('urban', `dense ${settlement || 'city'} (${Math.round(pop)}/mi²)`);

  let match: BiomeMatch;
  if (!finite(lat) || !finite(lng)) {
    match =
      dryMatch(finite(county.rainfall_in) ? county.rainfall_in : NaN, meanTemp(county)) ??
      m('appalachian', 'no location');
  } else {
    match = regional(county, st, lat, lng, terrain);
  }
  const townEdge = settlement === 'urban' || (settlement === 'suburban' && pop >= 1000);
  if (townEdge && TOWN_EDGE.has(match.id))
    return m('smalltown', `${settlement} edge of town in ${biomeById(match.id).name}`);
  return match;
}
