// The plants drawn with real models: their ids, their size at scale 1, how tall each species can
// grow, and which species grow in each landscape (weights of a weighted pick).

/** Every plant model id; the first eleven are trees. */
export const PLANT_IDS = [
  'vegPonderosa',
  'vegSpruce',
  'vegFir',
  'vegPinyon',
  'vegJuniper',
  'vegOak',
  'vegMaple',
  'vegCottonwood',
  'vegBirch',
  'vegAspen',
  'vegPalm',
  'vegSaguaro',
  'vegShrub',
  'vegSage',
  'vegBoulders',
  'vegLog',
] as const;

export type PlantId = (typeof PLANT_IDS)[number];

/** Size at scale 1 (m): crown radius, height, crown base as a share of the height. */
export interface PlantSize {
  radius?: number;
  height?: number;
  base?: number;
}

export const PLANT_SIZES: Readonly<Record<string, PlantSize>> = {
  vegPonderosa: { radius: 3.2, height: 14, base: 0.4 },
  vegSpruce: { radius: 2.6, height: 12.5, base: 0.12 },
  vegFir: { radius: 2.8, height: 12.5, base: 0.12 },
  vegPinyon: { radius: 2, height: 5, base: 0.2 },
  vegJuniper: { radius: 1.7, height: 3.2, base: 0.1 },
  vegOak: { radius: 4.6, height: 9.7, base: 0.3 },
  vegMaple: { radius: 3.8, height: 11.3, base: 0.3 },
  vegCottonwood: { radius: 5.2, height: 14.2, base: 0.35 },
  vegBirch: { radius: 2.3, height: 10.2, base: 0.3 },
  vegAspen: { radius: 2.1, height: 11.1, base: 0.35 },
  vegPalm: { radius: 2.4, height: 9, base: 0.75 },
  vegSaguaro: { height: 6, base: 0 },
  vegShrub: { radius: 1, height: 1.5, base: 0 },
  vegSage: { radius: 0.7, height: 0.8, base: 0 },
};

/** Crown radius of a plant missing from the size table, for the size rule and for crowns. */
export const DEFAULT_SIZE_RADIUS = 1.5;
export const DEFAULT_CROWN_RADIUS = 1;
export const DEFAULT_CROWN_BASE = 0.3;

/** The tallest a species grows (m); others up to `DEFAULT_MAX_HEIGHT`. */
export const MAX_HEIGHTS: Readonly<Record<string, number>> = {
  vegJuniper: 15,
  vegPinyon: 10,
  vegSaguaro: 15,
  vegPalm: 25,
  vegSage: 2,
  vegShrub: 5,
  vegBirch: 25,
  vegAspen: 25,
};
export const DEFAULT_MAX_HEIGHT = 40;

export interface MixEntry {
  id: string;
  w: number;
}

const mix = (...pairs: [string, number][]): MixEntry[] => pairs.map(([id, w]) => ({ id, w }));

/** Landscapes whose trees change with elevation. */
export const MOUNTAIN_BIOMES: ReadonlySet<string> = new Set([
  'canyon',
  'desert',
  'basin',
  'chaparral',
  'rocky',
]);

/** The elevation bands (m at latitude 35, lowest limit first matched from the top). */
export const ELEVATION_BANDS: readonly { above: number; mix: MixEntry[] }[] = [
  { above: 2900, mix: mix(['vegSpruce', 3], ['vegFir', 2], ['vegAspen', 2]) },
  { above: 2550, mix: mix(['vegFir', 2], ['vegAspen', 2], ['vegPonderosa', 2]) },
  { above: 1950, mix: mix(['vegPonderosa', 6], ['vegOak', 1], ['vegJuniper', 1]) },
  { above: 1350, mix: mix(['vegJuniper', 3], ['vegPinyon', 3]) },
];
/** Below the bands: the desert's mix and the others'. */
export const LOWLAND_DESERT = mix(['vegSaguaro', 1], ['vegJuniper', 1]);
export const LOWLAND = mix(['vegJuniper', 2], ['vegCottonwood', 1]);
/** The bands move down by this much per degree of latitude north of 35°. */
export const BAND_SHIFT_M_PER_DEG = 110;
export const BAND_LATITUDE = 35;

export const TREE_MIX: Readonly<Record<string, readonly MixEntry[]>> = {
  pnw: mix(['vegFir', 4], ['vegSpruce', 2], ['vegMaple', 1]),
  prairie: mix(['vegCottonwood', 2], ['vegOak', 1]),
  northwoods: mix(['vegSpruce', 2], ['vegBirch', 2], ['vegAspen', 1], ['vegFir', 1]),
  appalachian: mix(['vegOak', 3], ['vegMaple', 3], ['vegFir', 1]),
  piedmont: mix(['vegPonderosa', 3], ['vegOak', 2]),
  newengland: mix(['vegMaple', 3], ['vegBirch', 2], ['vegFir', 2], ['vegOak', 1]),
  atlantic: mix(['vegPonderosa', 2], ['vegOak', 2]),
  gulf: mix(['vegOak', 3], ['vegPalm', 1]),
  florida: mix(['vegPalm', 3], ['vegOak', 2]),
  boreal: mix(['vegSpruce', 4], ['vegBirch', 2], ['vegAspen', 1]),
  tundra: mix(['vegSpruce', 1]),
  hawaii: mix(['vegPalm', 3], ['vegOak', 1]),
  smalltown: mix(['vegMaple', 3], ['vegOak', 2]),
  urban: mix(['vegMaple', 2], ['vegOak', 1]),
};
export const OTHER_MIX = mix(['vegOak', 1], ['vegMaple', 1]);
