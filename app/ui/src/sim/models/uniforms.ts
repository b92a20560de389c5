// Uniforms shared by every patched material: the season (set by the world's season clock) and
// the wind clock that sways trees. Materials hold these objects, so a change reaches all of them.

export interface SeasonUniforms {
  /** Leaves on the deciduous trees, 0..1. */
  uLeaf: { value: number };
  /** Autumn colour, 0..1. */
  uFall: { value: number };
  /** Spring freshness, 0..1. */
  uFresh: { value: number };
  /** Snow cover, 0..1. */
  uSnow: { value: number };
}

export const SEASON_UNIFORMS: SeasonUniforms = {
  uLeaf: { value: 1 },
  uFall: { value: 0 },
  uFresh: { value: 0 },
  uSnow: { value: 0 },
};

/** Seconds of the wind clock. */
export const WIND_TIME = { value: 0 };
