// The fixed figures of a generated homestead: zoning status texts, tank sizes, the lot sizes, the
// half extents the lot size is measured with and the crown radii of the region's trees.
import type { ZoningLevel } from './types';

/** A county zoning status as a row level and its sentence. */
export const ZONING_STATUS: Readonly<Record<string, { level: ZoningLevel; text: string }>> = {
  allowed: { level: 'ok', text: 'Allowed in this county.' },
  no_regulation: {
    level: 'check',
    text: 'No countywide rule found. Check city limits, HOA rules and deed restrictions.',
  },
  conditional: {
    level: 'check',
    text: "Allowed with conditions. Check the county's rules before buying.",
  },
  prohibited: { level: 'no', text: 'Not allowed in this county.' },
  unknown: {
    level: 'unknown',
    text: "We don't have this county's rule yet. Verify with the county.",
  },
};

export const WHEELS_INSTEAD = ' A cabin kit or modular home may be allowed instead.';
export const SEPTIC_INSTEAD = ' Plan on a septic system instead.';
export const NO_MINIMUM = 'No minimum on file. Verify with the county.';
export const GRID_ASK = 'Ask the local utility about hookup costs and net metering.';

/** Days of water the tanks hold. */
export const STORAGE_DAYS = 30;
export const IBC_GAL = 275;
export const CISTERN_GAL = 1000;
/** More totes than this and the plan takes cisterns. */
export const MAX_TOTES = 4;
/** A kid uses this share of an adult's water. */
export const KID_WATER = 0.7;
/** A roof catch of at least this share of the need is a warning, below it a failure. */
export const CATCH_WARN_SHARE = 0.6;

/** Roof of each extra sleeping cabin, m², and how many one sleeps. */
export const CABIN_ROOF_M2 = 19;
export const CABIN_SLEEPS = 2;
export const CABIN_ID = 'cabin';

/** The lot sizes a generated layout takes, acres. */
export const LOT_SIZES = [1, 5, 10] as const;
export const MAX_LOT_ACRES = 10;

/** Half extents (x, z) of the things a layout places, m; anything not listed takes OTHER_HALF. */
export const HALF_EXTENTS: Readonly<Record<string, readonly [number, number]>> = {
  cabin: [3.9, 3.9],
  ibc: [0.75, 0.75],
  cistern: [1.7, 1.2],
  firstflush: [0.5, 1.8],
  gravityfilter: [0.3, 0.3],
  firewood: [1.9, 1.9],
  bed: [1.3, 0.7],
  compostbays: [1.8, 1.8],
  marketrow: [15.3, 0.5],
  shed: [2.7, 2.7],
  'pack:berrypatch': [2.1, 2.1],
  'ls:shrub': [1, 1],
  man: [0.5, 0.5],
  woman: [0.5, 0.5],
  kid: [0.5, 0.5],
};
export const OTHER_HALF = 2.7;

/** Crown radius of a region's tree by its model, m. */
export const CROWN_M: Readonly<Record<string, number>> = {
  vegOak: 4.9,
  vegMaple: 4.4,
  vegCottonwood: 6.1,
  vegJuniper: 1.4,
  vegPinyon: 1.9,
  pine: 1.5,
  vegFir: 3.8,
  vegPonderosa: 5,
};
export const SHADE_CROWN_OTHER = 5;
export const WINDBREAK_CROWN_OTHER = 3;
/** Small evergreens stand closer together in a windbreak. */
export const NARROW_WINDBREAK = new Set(['vegJuniper', 'vegPinyon']);
export const WINDBREAK_SPACING = { narrow: 3, wide: 4.5 };

/** Below this winter low (°F) the homestead needs heat. */
export const HEAT_BELOW_F = 55;
export const UNKNOWN_WINTER_LOW_F = 25;
export const UNKNOWN_LATITUDE = 40;
