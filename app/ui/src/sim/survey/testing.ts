// Test and bench help for the survey: a best-spot search with every spot question answered.
import type { CountySearch } from './score';

/** Every spot answer given, hazards all chosen, across the country, 5 acres, the grid as backup. */
export const TWELVE_ANSWERS: CountySearch = {
  spot: {
    seasons: 'four',
    snow: 'some',
    rain: 'between',
    landscape: 'forest',
    town: 'town',
    neighbors: 'some',
    sun: 'important',
    rules: 'free',
    hazards: ['fire', 'flood', 'hurricane', 'tornado', 'winter'],
    growing: 'long',
    safety: 'top',
    politics: 'right',
  },
  where: { scope: 'us' },
  acres: 5,
  landBudget: 40_000,
  grid: 'hybrid',
};
