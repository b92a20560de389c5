// The dwelling the plan suggests from the other answers, and the budget level that fits a dwelling.

/** The answers the suggestion reads; a plan record has them all. */
export interface DwellingAnswers {
  why: { motives: readonly string[] };
  where: { mustHaves: readonly string[] };
  what: { move?: string | null };
  who: { adults: number; children: number };
  how: { savings: number };
}

export interface DwellingPick {
  dwelling: string;
  reason: string;
}

/** Savings under this (and above 0) count as a tight budget. */
const FRUGAL_SAVINGS = 6000;
/** Savings under this (and above 0) in a warm place start in a tent. */
const TENT_SAVINGS = 3000;

function num(v: unknown, fallback: number): number {
  return typeof v === 'number' && Number.isFinite(v) ? v : fallback;
}

/** The first matching rule wins: the road first, then families, then budgets, then building. */
export function recommendDwelling(answers: DwellingAnswers): DwellingPick {
  const motives = answers.why.motives;
  const wishes = answers.where.mustHaves;
  const savings = num(answers.how.savings, 0);
  const people = Math.max(1, num(answers.who.adults, 1) + num(answers.who.children, 0));
  const children = num(answers.who.children, 0);
  const travel = motives.includes('Travel slowly');
  const build = motives.includes('Build something real');
  const frugal =
    motives.includes('Spend less') ||
    motives.includes('Get out of debt') ||
    (savings > 0 && savings < FRUGAL_SAVINGS);
  const warm = wishes.includes('warm') || wishes.includes('mild');
  const move = answers.what.move;
  const road = move === 'road' || (move !== 'stay' && travel);

  if (road && people >= 3)
    return {
      dwelling: 'rv',
      reason: 'A camper sleeps a family on the road and tows behind the car you have.',
    };
  if (road && frugal)
    return {
      dwelling: 'rv',
      reason:
        'A used teardrop camper is the cheapest way to live on the road, and it tows behind most cars.',
    };
  if (road)
    return {
      dwelling: 'van',
      reason: 'A van is home and car in one, so you can go anywhere and park almost anywhere.',
    };
  const family = people >= 4 || children > 0;
  if (family && build)
    return {
      dwelling: 'cabin',
      reason: 'A cabin gives a family real rooms, and you can build it yourselves over a season.',
    };
  if (family)
    return {
      dwelling: 'house',
      reason: 'A small kit or modular house gives a family room to grow without a big mortgage.',
    };
  if (frugal && warm && savings > 0 && savings < TENT_SAVINGS) {
    return {
      dwelling: 'tent',
      reason:
        'In a warm place a canvas bell tent is the lowest-cost way to start living on your land while you save.',
    };
  }
  if (frugal)
    return {
      dwelling: 'yurt',
      reason: 'A yurt is cheap, quick to put up and warm in winter: a good first home on new land.',
    };
  if (build)
    return {
      dwelling: 'cabin',
      reason: 'You want to build something real: a small timber cabin is the classic first build.',
    };
  return {
    dwelling: 'tiny_home',
    reason:
      'A tiny home on wheels fits most budgets, can move with you, and is allowed in more and more places.',
  };
}

const DWELLING_TIER: Readonly<Record<string, string>> = {
  tent: 'bare',
  rv: 'standard',
  van: 'standard',
  yurt: 'comfort',
  tiny_home: 'comfort',
  cabin: 'stage5',
  hobbit: 'stage5',
  house: 'stage5',
};

/** The budget level that fits a dwelling; null for an unknown dwelling. */
export function tierForDwelling(dwelling: string): string | null {
  return Object.hasOwn(DWELLING_TIER, dwelling) ? DWELLING_TIER[dwelling] : null;
}
