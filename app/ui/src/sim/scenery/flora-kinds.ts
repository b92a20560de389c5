// Which real plant models the flora kinds become near the lot (ids picked at random, scale and
// height factors), and the tints of kinds whose entries give none.

export interface PlantMapping {
  ids: readonly string[];
  s: number;
  sy: number;
}

const m = (ids: string[], s = 1, sy = 1): PlantMapping => ({ ids, s, sy });

export const KIND_PLANTS: Readonly<Record<string, PlantMapping>> = {
  fir: m(['vegFir']),
  spruce: m(['vegSpruce']),
  redwood: m(['vegSpruce'], 1.6),
  hardwood: m(['vegOak', 'vegMaple']),
  maple: m(['vegMaple']),
  birch: m(['vegBirch']),
  aspen: m(['vegAspen']),
  oak: m(['vegOak']),
  liveoak: m(['vegOak'], 1.1, 0.7),
  cypress: m(['vegSpruce'], 0.8),
  palm: m(['vegPalm']),
  palmetto: m(['vegShrub'], 0.8),
  saguaro: m(['vegSaguaro']),
  sage: m(['vegSage']),
  juniper: m(['vegJuniper']),
  shrub: m(['vegShrub']),
  rock: m(['vegBoulders'], 0.8),
  redrock: m(['vegBoulders'], 1.2),
  boulder: m(['vegBoulders'], 1.4),
  loblolly: m(['vegPonderosa'], 1.05),
};

export const DEFAULT_TINTS: Readonly<Record<string, readonly string[]>> = {
  maple: ['#C8502E', '#E07A34', '#E2A83E', '#B83A2A', '#6E9A4C'],
  shrub: ['#7A8A56', '#6E8250', '#86905E'],
  house: ['#FFFFFF', '#F4E4C8', '#D8E4EE'],
};
export const WHITE = '#FFFFFF';

/** Kinds kept out of a loaded neighbourhood (its radius + 250 m). */
export const BUILT_KINDS: ReadonlySet<string> = new Set(['house', 'fence', 'haybale', 'stonewall']);
/** Kinds whose height is not varied per instance. */
export const FIXED_HEIGHT: ReadonlySet<string> = new Set(['house', 'fence', 'stonewall']);
