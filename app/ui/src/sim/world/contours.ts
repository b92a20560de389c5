// Contour lines of the ground shader: the reference elevation and the step for a lot.

/** Contour lines every fifth step are drawn heavier. */
const MAJOR_EVERY = 5;
/** The steps a lot's contours may use, finest first. */
export const CONTOUR_STEPS = [0.1, 0.2, 0.25, 0.5, 1, 2, 5] as const;
/** At most this many contour intervals across a lot's relief. */
const MAX_INTERVALS = 14;
/** Relief assumed without a terrain, metres. */
const FLAT_RANGE = 3;

/**
 * The reference elevation the ground shader draws contours from: with contours on, `elev0`
 * modulo five steps (never negative), so heavy lines fall on multiples of five steps; else elev0.
 */
export function contourReference(elev0: number, step: number): number {
  if (!(step > 0)) return elev0;
  const major = MAJOR_EVERY * step;
  return ((elev0 % major) + major) % major;
}

/** The contour step for a lot whose samples span `range` metres (null: no terrain). */
export function contourStepFor(range: number | null): number {
  const r = range ?? FLAT_RANGE;
  return (
    CONTOUR_STEPS.find((s) => r / s <= MAX_INTERVALS) ?? CONTOUR_STEPS[CONTOUR_STEPS.length - 1]
  );
}
