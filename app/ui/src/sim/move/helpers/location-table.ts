// The county card's words: settlement kinds, rule statuses and the score categories.
import type { Dot } from './dots';

export const SETTLEMENT_WORDS: Readonly<Record<string, string>> = {
  rural: 'Rural',
  remote: 'Remote',
  peri_urban: 'Edge of town',
  suburban: 'Suburban',
  urban: 'City',
  megacity: 'Big city',
};

/** A rule status's word and dot; other statuses are spelled out with an unknown dot. */
export const RULE_STATUS: Readonly<Record<string, { word: string; dot: Dot }>> = {
  allowed: { word: 'Allowed', dot: 'ok' },
  yes: { word: 'Allowed', dot: 'ok' },
  permitted: { word: 'Allowed', dot: 'ok' },
  no_regulation: { word: 'No rules', dot: 'ok' },
  conditional: { word: 'Conditional', dot: 'check' },
  restricted: { word: 'Restricted', dot: 'check' },
  banned: { word: 'Not allowed', dot: 'no' },
  no: { word: 'Not allowed', dot: 'no' },
  prohibited: { word: 'Not allowed', dot: 'no' },
  unknown: { word: 'Unknown', dot: 'unknown' },
};

/** The category scores, 0 to 10, in the card's order. */
export const SCORE_BARS: readonly (readonly [string, string])[] = [
  ['score_land', 'Land'],
  ['score_water', 'Water'],
  ['score_solar', 'Sun'],
  ['score_zoning', 'Rules'],
  ['score_tax', 'Taxes'],
  ['score_pollution', 'Clean air & water'],
  ['score_hazard', 'Hazards'],
  ['score_community', 'Community'],
];

export const SCORE_TIP = "Tarnwick's overall score for living off-grid here, 0 to 10";
export const SUN_TIP =
  "Peak sun hours: the day's sunlight as hours of full sun on a panel tilted at the latitude (NASA POWER)";
export const NO_PLACE = 'No place picked yet.';
export const PICK_COUNTY = 'Pick a county';
/** A property-tax rate above this is already a percent. */
export const RATE_IS_PERCENT_ABOVE = 0.2;
export const FT_PER_M = 3.281;
/** Violent crime up to this many times the US rate is "to check", above it a problem. */
export const CRIME_CHECK_TIMES = 1.5;
