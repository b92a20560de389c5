// The three graphics presets of the 3D view, in the order the quality select lists them.

export type QualityKey = 'low' | 'medium' | 'high';

export interface QualityPreset {
  key: QualityKey;
  label: string;
  /** Cap on the device pixel ratio. */
  pixelRatio: number;
  antialias: boolean;
  shadows: boolean;
  /** Soft percentage-closer filtering instead of the plain kind. */
  softShadows: boolean;
  /** Shadow map side in texels (0 with shadows off). */
  shadowSize: number;
  /** How many of the six pooled lamps may light. */
  lamps: number;
  /** Whether model textures are applied. */
  textures: boolean;
  /** Factors on the number of scenery plants near and far. */
  sceneryNear: number;
  sceneryFar: number;
  /** Distance (m) and on-screen size (px) at which a model switches to its detailed version. */
  lodFar: number;
  lodPx: number;
  /** Whether the sky draws its sun on a cap of its own and the rest by day per vertex (cheaper). */
  skySunApart: boolean;
}

export const QUALITY_PRESETS: readonly QualityPreset[] = [
  {
    key: 'low',
    label: 'Low',
    pixelRatio: 1,
    antialias: false,
    shadows: false,
    softShadows: false,
    shadowSize: 0,
    lamps: 0,
    textures: false,
    sceneryNear: 0.45,
    sceneryFar: 0,
    lodFar: 30,
    lodPx: 60,
    skySunApart: true,
  },
  {
    key: 'medium',
    label: 'Medium',
    pixelRatio: 1.5,
    antialias: true,
    shadows: true,
    softShadows: false,
    shadowSize: 1024,
    lamps: 2,
    textures: true,
    sceneryNear: 0.8,
    sceneryFar: 0.5,
    lodFar: 45,
    lodPx: 40,
    skySunApart: false,
  },
  {
    key: 'high',
    label: 'High',
    pixelRatio: 2,
    antialias: true,
    shadows: true,
    softShadows: true,
    shadowSize: 2048,
    lamps: 6,
    textures: true,
    sceneryNear: 1,
    sceneryFar: 1,
    lodFar: 60,
    lodPx: 26,
    skySunApart: false,
  },
];

/** The storage key of the chosen preset. */
export const QUALITY_STORAGE_KEY = 'tarnwick.sim.quality';
