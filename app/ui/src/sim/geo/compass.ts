// The eight compass words, clockwise from north, and the word nearest a bearing.

export const COMPASS = [
  'north',
  'north-east',
  'east',
  'south-east',
  'south',
  'south-west',
  'west',
  'north-west',
] as const;

export type CompassWord = (typeof COMPASS)[number];

/** The compass word nearest a bearing (degrees clockwise from north, any turn). */
export function compassWord(bearing: number): CompassWord {
  const a = ((bearing % 360) + 360) % 360;
  return COMPASS[Math.round(a / 45) % 8];
}
