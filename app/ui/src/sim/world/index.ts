// The designer's 3D world and the pure functions of its sky, season, dates and quality.
export {
  World,
  type Built,
  type GroundBuilt,
  type LawnPaint,
  type Look,
  type ModelLamp,
  type Terrain,
  type WorldBuilders,
} from './world';
export { skyAt, type SkyLight, type Triple } from './sky';
export {
  seasonAt,
  seasonUniforms,
  DEFAULT_DRY_COLOR,
  type SeasonClimate,
  type SeasonState,
  type SeasonUniforms,
} from './season';
export { clockLabel, dayLabel, dayOfYear } from './dates';
export { contourReference, contourStepFor } from './contours';
export {
  guessQuality,
  pickQuality,
  qualityForRenderer,
  qualityPreset,
  isQualityKey,
} from './quality';
export {
  QUALITY_PRESETS,
  QUALITY_STORAGE_KEY,
  type QualityKey,
  type QualityPreset,
} from './quality-presets';
export { BIOMES, biomeById, DEFAULT_BIOME, type Biome } from './biomes';
export { lotHalf } from './lot';
export { matchBiome, coastDistance, type BiomeCounty, type BiomeMatch } from './biome-match';
