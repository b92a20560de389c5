// The season of a day at a place: leaf-out, fall colour, dry grass, snow and bloom as shares
// from 0 to 1, and the shader values every seasonal material reads.
import { Color } from 'three';
import { SEASON_UNIFORMS } from '../models';
import { clamp } from './sky';

export type SeasonName = 'Spring' | 'Summer' | 'Fall' | 'Winter';

/** The shares of one day (0 to 1) and the dates (days of the year) they come from. */
export interface SeasonState {
  doy: number;
  name: SeasonName;
  leaf: number;
  fall: number;
  fresh: number;
  dry: number;
  snow: number;
  bloom: number;
  leafOut: number;
  fallPeak: number;
  lastFrost: number;
  firstFrost: number;
  snowy: boolean;
}

/** The fields of a county's climate record the season reads; any may be missing. */
export interface SeasonClimate {
  elevation_m?: number | null;
  frost_free_days?: number | null;
  snowfall_in?: number | null;
}

const FEET_PER_METRE = 3.281;
const YEAR_DAYS = 365;
/** Half a year, the shift of the seasons south of the equator. */
const SOUTH_SHIFT = 182;
/** Mid-January: the heart of the snow season. */
const SNOW_PEAK_DAY = 25;
/** Without a snowfall figure, places this far north or this high (ft) get a snowy winter. */
const SNOWY_LAT = 42;
const SNOWY_FEET = 5500;
const ASSUMED_SNOWFALL_IN = 30;
const DRY_BIOME = /desert|basin|canyon|chaparral/;

/** Smoothstep of x clamped to 0..1. */
export function smooth01(x: number): number {
  const c = clamp(x, 0, 1);
  return c * c * (3 - 2 * c);
}

const finite = (v: number | null | undefined): v is number =>
  typeof v === 'number' && Number.isFinite(v);

function seasonName(r: number): SeasonName {
  if (r >= 79 && r < 172) return 'Spring';
  if (r >= 172 && r < 265) return 'Summer';
  if (r >= 265 && r < 355) return 'Fall';
  return 'Winter';
}

/** The season on day `doy` at latitude `lat`, from the county's climate when one is given. */
export function seasonAt(
  doy: number,
  lat: number,
  county: SeasonClimate = {},
  biomeId = '',
): SeasonState {
  const r = lat < 0 ? (doy + SOUTH_SHIFT) % YEAR_DAYS : doy;
  const i = Math.abs(lat);
  const ft = finite(county.elevation_m) ? county.elevation_m * FEET_PER_METRE : 0;
  const l = Math.max(0, ft - 500) / 400;

  const leafOut = clamp(95 + 4 * (i - 35) + 4 * l, 40, 170);
  const fallPeak = clamp(305 - 3.5 * (i - 35) - 4 * l, 230, 345);
  const u = smooth01((r - (leafOut - 12)) / 30);
  const p = 1 - smooth01((r - (fallPeak + 4)) / 22);
  const fall = r > SOUTH_SHIFT ? smooth01((r - (fallPeak - 26)) / 22) : 0;
  const fresh = u * (1 - smooth01((r - leafOut) / 45));

  const f = clamp(
    finite(county.frost_free_days) ? county.frost_free_days : 300 - 8 * (i - 25) - ft / 100,
    40,
    365,
  );
  const lastFrost = 196 - f / 2;
  const firstFrost = 196 + f / 2;
  const y =
    f >= 365
      ? 0
      : smooth01((r - (firstFrost + 5)) / 25) + 1 - smooth01((r - (lastFrost - 15)) / 30);
  const v = i < 37 ? 1 : 0.55;
  const summerDry = DRY_BIOME.test(biomeId)
    ? smooth01((r - 160) / 30) * (1 - smooth01((r - 290) / 30))
    : 0;
  const dry = clamp(Math.min(1, y) * v + summerDry, 0, 1);

  const m = finite(county.snowfall_in)
    ? county.snowfall_in
    : i >= SNOWY_LAT || ft >= SNOWY_FEET
      ? ASSUMED_SNOWFALL_IN
      : 0;
  const snowy = m >= 5;
  let snow = 0;
  if (snowy) {
    const span = clamp(0.75 * m, 20, 75);
    const off = Math.abs(r - SNOW_PEAK_DAY) % YEAR_DAYS;
    const c = Math.min(off, YEAR_DAYS - off);
    snow = clamp(m / 30, 0.35, 1) * (1 - smooth01((c - (span - 18)) / 18));
  }

  return {
    doy,
    name: seasonName(r),
    leaf: Math.min(u, p),
    fall,
    fresh,
    dry,
    snow,
    bloom: Math.min(u, 1 - smooth01((r - 250) / 30)),
    leafOut,
    fallPeak,
    lastFrost,
    firstFrost,
    snowy,
  };
}

/** The dry-grass colour when the biome's ground cover names none. */
export const DEFAULT_DRY_COLOR = '#B9A273';

/** The shader values shared by every seasonal material. */
export interface SeasonUniforms {
  uLeaf: { value: number };
  uFall: { value: number };
  uFresh: { value: number };
  uDry: { value: number };
  uSnow: { value: number };
  uBloom: { value: number };
  uDryCol: { value: Color };
}

let shared: SeasonUniforms | null = null;

/**
 * The one set of season uniforms of the page, made on first use at full leaf and bloom. Leaf,
 * fall, fresh and snow are the model kit's own objects (its trees and snowed materials read
 * them); dry, bloom and the dry colour are added here for the ground and its grass.
 */
export function seasonUniforms(): SeasonUniforms {
  shared ??= {
    ...SEASON_UNIFORMS,
    uDry: { value: 0 },
    uBloom: { value: 1 },
    uDryCol: { value: new Color(DEFAULT_DRY_COLOR) },
  };
  return shared;
}

/** Writes a season's shares and the dry-grass colour into the shared uniforms. */
export function applySeasonUniforms(season: SeasonState, dryColor = DEFAULT_DRY_COLOR): void {
  const u = seasonUniforms();
  u.uLeaf.value = season.leaf;
  u.uFall.value = season.fall;
  u.uFresh.value = season.fresh;
  u.uDry.value = season.dry;
  u.uSnow.value = season.snow;
  u.uBloom.value = season.bloom;
  u.uDryCol.value.set(dryColor);
}
