// The free pack's rules, as tools/freepack/build_freepack.py states them, for figures the country
// files estimate: settlement bands, the solar model, percentile scores and the score blend. Keep the
// two in step: a change there is a change here.

/** Rounds half away from zero, as the free pack does (Python's round() rounds half to even). */
export function roundHalfAway(x, digits = 1) {
  const f = 10 ** digits;
  return (Math.sign(x) * Math.floor(Math.abs(x) * f + 0.5)) / f;
}

/**
 * The settlement class from density (people per square mile) alone: the free pack's bands for a
 * county without a rural-urban continuum code (a US scheme the other countries do not have).
 */
export function settlementOf(density) {
  if (density === null || density === undefined) return null;
  if (density < 6) return 'remote';
  if (density >= 2500) return 'megacity';
  if (density >= 800) return 'urban';
  if (density >= 200) return 'suburban';
  if (density >= 40) return 'peri_urban';
  return 'rural';
}

/** The free pack's rainfall stand-in for its solar model when a place has no rainfall figure. */
export const SOLAR_DEFAULT_RAIN_IN = 40;

/** Daily sun on a tilted panel, kWh/m², from latitude (and rainfall, the model's default here). */
export function modelSolar(lat, rainIn = SOLAR_DEFAULT_RAIN_IN) {
  if (lat === null || lat === undefined) return null;
  const s = 8.2 - 0.07 * Math.abs(lat) - 0.018 * Math.min(rainIn, 80);
  return roundHalfAway(Math.min(7, Math.max(2, s)), 2);
}

/**
 * Scores 0 to 10 (one decimal) by percentile within the given set: ties share the middle rank, a
 * lone figure scores 5. values: key → number or null; null stays null.
 */
export function percentileScores(values, higherIsBetter) {
  const present = [...values.values()].filter((v) => v !== null).sort((a, b) => a - b);
  const n = present.length;
  const first = new Map();
  const count = new Map();
  present.forEach((v, i) => {
    if (!first.has(v)) first.set(v, i);
    count.set(v, (count.get(v) ?? 0) + 1);
  });
  const out = new Map();
  for (const [k, v] of values) {
    if (v === null) {
      out.set(k, null);
      continue;
    }
    const p = n === 1 ? 0.5 : (first.get(v) + (count.get(v) - 1) / 2) / (n - 1);
    out.set(k, roundHalfAway(higherIsBetter ? 10 * p : 10 * (1 - p), 1));
  }
  return out;
}

/** The Solvane Score's parts and their weights when every part can be scored (the free pack's). */
export const DESIGN_WEIGHTS = {
  score_land: 0.25,
  score_zoning: 0.2,
  score_water: 0.15,
  score_hazard: 0.1,
  score_pollution: 0.1,
  score_solar: 0.1,
  score_tax: 0.05,
  score_community: 0.05,
};
/** Parts that count a neutral 5 when unknown (no rule researched, water untested). */
export const NEUTRAL_WHEN_UNKNOWN = new Set(['score_zoning', 'score_pollution']);

/**
 * The weighted mean of the parts that are known (the neutral ones count 5 when unknown), to one
 * decimal; an unknown part leaves the mean and the others are scaled up. null when nothing is known.
 */
export function blend(parts) {
  let total = 0;
  let weight = 0;
  for (const [key, w] of Object.entries(DESIGN_WEIGHTS)) {
    let v = parts[key] ?? null;
    if (v === null && NEUTRAL_WHEN_UNKNOWN.has(key)) v = 5;
    if (v === null) continue;
    total += w * v;
    weight += w;
  }
  return weight === 0 ? null : roundHalfAway(total / weight, 1);
}

/** The value at index floor(n / 2) of the sorted numbers (the upper of two middles); null for none. */
export function upperMedian(values) {
  const sorted = values
    .filter((v) => typeof v === 'number' && Number.isFinite(v))
    .sort((a, b) => a - b);
  return sorted.length === 0 ? null : sorted[Math.floor(sorted.length / 2)];
}
