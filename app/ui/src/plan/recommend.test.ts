// The dwelling suggestion, rule by rule, and the budget level each dwelling gets.
import { describe, expect, it } from 'vitest';
import { recommendDwelling, tierForDwelling, type DwellingAnswers } from './recommend';

interface Given {
  motives?: string[];
  wishes?: string[];
  move?: string;
  adults?: number;
  children?: number;
  savings?: number;
}

function answers(g: Given): DwellingAnswers {
  return {
    why: { motives: g.motives ?? [] },
    where: { mustHaves: g.wishes ?? [] },
    what: { move: g.move },
    who: { adults: g.adults ?? 1, children: g.children ?? 0 },
    how: { savings: g.savings ?? 0 },
  };
}

describe('recommendDwelling', () => {
  const rows: [string, Given, string, string][] = [
    [
      'road with a family of three',
      { move: 'road', adults: 2, children: 1 },
      'rv',
      'A camper sleeps a family on the road and tows behind the car you have.',
    ],
    [
      'road on a tight budget',
      { move: 'road', motives: ['Spend less'] },
      'rv',
      'A used teardrop camper is the cheapest way to live on the road, and it tows behind most cars.',
    ],
    [
      'road otherwise',
      { move: 'road', savings: 20000 },
      'van',
      'A van is home and car in one, so you can go anywhere and park almost anywhere.',
    ],
    [
      'a family that wants to build',
      { move: 'stay', adults: 2, children: 2, motives: ['Build something real'] },
      'cabin',
      'A cabin gives a family real rooms, and you can build it yourselves over a season.',
    ],
    [
      'a family',
      { adults: 4 },
      'house',
      'A small kit or modular house gives a family room to grow without a big mortgage.',
    ],
    [
      'warm, frugal, under 3000 saved',
      { wishes: ['mild'], savings: 2500 },
      'tent',
      'In a warm place a canvas bell tent is the lowest-cost way to start living on your land while you save.',
    ],
    [
      'frugal',
      { motives: ['Get out of debt'] },
      'yurt',
      'A yurt is cheap, quick to put up and warm in winter: a good first home on new land.',
    ],
    [
      'a builder',
      { motives: ['Build something real'] },
      'cabin',
      'You want to build something real: a small timber cabin is the classic first build.',
    ],
    [
      'nothing answered',
      {},
      'tiny_home',
      'A tiny home on wheels fits most budgets, can move with you, and is allowed in more and more places.',
    ],
  ];
  it.each(rows)('%s', (_name, given, dwelling, reason) => {
    expect(recommendDwelling(answers(given))).toEqual({ dwelling, reason });
  });

  it('takes the road from the wish to travel unless the answer is to stay put', () => {
    expect(recommendDwelling(answers({ motives: ['Travel slowly'] })).dwelling).toBe('van');
    expect(
      recommendDwelling(answers({ motives: ['Travel slowly'], move: 'unsure' })).dwelling,
    ).toBe('van');
    expect(recommendDwelling(answers({ motives: ['Travel slowly'], move: 'stay' })).dwelling).toBe(
      'tiny_home',
    );
  });

  it('reads savings as a budget only above 0 and below the limits', () => {
    // 6000 saved is no longer tight; 3000 in a warm place is a yurt, not a tent.
    expect(recommendDwelling(answers({ savings: 6000 })).dwelling).toBe('tiny_home');
    expect(recommendDwelling(answers({ savings: 5999 })).dwelling).toBe('yurt');
    expect(recommendDwelling(answers({ wishes: ['warm'], savings: 3000 })).dwelling).toBe('yurt');
    // Frugal by motive with nothing saved never starts in the tent.
    expect(recommendDwelling(answers({ wishes: ['warm'], motives: ['Spend less'] })).dwelling).toBe(
      'yurt',
    );
  });
});

describe('tierForDwelling', () => {
  it.each([
    ['tent', 'bare'],
    ['rv', 'standard'],
    ['van', 'standard'],
    ['yurt', 'comfort'],
    ['tiny_home', 'comfort'],
    ['cabin', 'stage5'],
    ['hobbit', 'stage5'],
    ['house', 'stage5'],
    ['boat', null],
  ])('%s → %s', (dwelling, tier) => {
    expect(tierForDwelling(dwelling)).toBe(tier);
  });
});
