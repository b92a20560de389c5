import { describe, expect, it } from 'vitest';
import {
  joinNames,
  placeText,
  planCard,
  planFigures,
  type FiguresRoad,
  type Piece,
} from './figures';
import { LAND_LOAN } from './testing';

const today = new Date(2026, 11, 17);

const road = (
  over: Partial<FiguresRoad> = {},
  steps = [{ id: 'home', title: 'The home', cost: 30000, critical: true }],
): FiguresRoad => ({
  before: 0,
  road: { steps, moveInMonth: null },
  loans: [],
  payoffMonth: null,
  payments: 0,
  ...over,
});
const words = (pieces: Piece[] | null) =>
  (pieces ?? [])
    .map((p) => ('text' in p ? p.text : 'em' in p ? `*${p.em}*` : p.count.toFixed(p.decimals)))
    .join('');

describe('planFigures', () => {
  it('upfront 30,000, savings 10,000, 1,000 a month: 609 days, 1.7 years', () => {
    const f = planFigures(road(), { savings: 10000, monthly: 1000 }, 'Anderson, TN', today);
    expect(f).toMatchObject({
      days: 609,
      moveYears: 1.7,
      upfront: 30000,
      saving: 1000,
      place: 'Anderson, TN',
    });
    expect(f.date).toBe(
      new Date(today.getTime() + 609 * 86400000).toLocaleDateString('en-US', {
        month: 'long',
        year: 'numeric',
      }),
    );
    expect(f.paidYears).toBe(1.7);
  });

  it('a road move-in of month 25 moves the date to 761 days', () => {
    const f = planFigures(
      road({ road: { steps: road().road.steps, moveInMonth: 25 } }),
      { savings: 10000, monthly: 1000 },
      '',
      today,
    );
    expect(f.days).toBe(761);
    expect(f.place).toBe('Your plan');
  });

  it.each([
    // month counts whose products with 30.44 fall either side of a whole number in floating point
    [25, 761],
    [50, 1522],
    [100, 3044],
    [3, 92],
  ])('move-in month %i is %i days, counted in hundredths of a day', (n, days) => {
    const f = planFigures(
      road({ road: { steps: road().road.steps, moveInMonth: n } }),
      { savings: 29999, monthly: 1000 },
      '',
      today,
    );
    expect(f.days).toBe(days);
  });

  it('savings covering the upfront: days 0 and no date years', () => {
    const f = planFigures(road(), { savings: 40000, monthly: 0 }, '', today);
    expect(f).toMatchObject({ days: 0, moveYears: 0, paidYears: 0 });
  });

  it('nothing left a month: no date', () => {
    const f = planFigures(
      road({ before: 1000, loans: [LAND_LOAN], payments: 443.37, payoffMonth: 120 }),
      { savings: 0, monthly: 1000 },
      '',
      today,
    );
    expect(f).toMatchObject({
      days: null,
      date: null,
      moveYears: null,
      paidYears: null,
      saving: 0,
    });
  });

  it('financed rows, paying names, must-haves without the financed and marked steps', () => {
    const steps = [
      { id: 'land', title: 'Land: down payment', cost: 15000, critical: true },
      { id: 'power', title: 'Power', cost: 4000, critical: true },
      { id: 'grid', title: 'Grid hookup', cost: 5000, critical: true },
      { id: 'toilet', title: 'Toilet', cost: 900, critical: true, mark: 'have' },
      { id: 'sleep', title: 'Bed', cost: 0, critical: true },
      { id: 'garden', title: 'Starter garden', cost: 700, critical: false },
    ];
    const loans = [
      LAND_LOAN,
      { ...LAND_LOAN, stepId: 'power', def: { title: 'Solar or personal loan' } },
      { ...LAND_LOAN, stepId: 's-grid', def: { title: 'x' } },
      { ...LAND_LOAN, stepId: 'kitchen', def: { title: 'Some loan' } },
    ];
    const f = planFigures(
      {
        before: 443.37,
        road: { steps, moveInMonth: 3 },
        loans,
        payoffMonth: 123,
        payments: 1773.48,
      },
      { savings: 5000, monthly: 3000 },
      'X',
      today,
    );
    expect(f.financed.map((r) => r.what)).toEqual([
      'The land',
      'Solar and batteries',
      'Grid hookup',
      'Some loan',
    ]);
    expect(f.paying).toEqual(['the land', 'solar and batteries', 'grid hookup', 'Some loan']);
    expect(f.mustHaves).toEqual([{ what: 'Grid hookup', cost: 5000 }]);
    expect(f.upfront).toBe(24000);
    expect(f.saving).toBeCloseTo(2556.63, 6);
    expect(f.paidYears).toBe(10.3);
  });

  it('place text', () => {
    expect(placeText({ name: 'Anderson', state: 'TN' })).toBe('Anderson, TN');
    expect(placeText(null)).toBe('Your plan');
  });
});

describe('planCard', () => {
  const fig = (over = {}) => ({
    ...planFigures(road(), { savings: 10000, monthly: 1000 }, 'Anderson, TN', today),
    ...over,
  });

  it('could move in now, with and without a name; no date line', () => {
    const f = planFigures(road(), { savings: 40000, monthly: 500 }, '', today);
    expect(words(planCard(f).headline)).toBe('You could move in *now*.');
    const card = planCard(f, 'Ana');
    expect(words(card.headline)).toBe('Ana, you could move in *now*.');
    expect(card.text).toEqual([
      'Your $40,000 already covers the $30,000 it takes to move in: the down payments and the things you need to live there. The rest gets paid off while you live on your land.',
    ]);
    expect(card.rows).toEqual([
      { label: 'Paid up front', text: 'the home: $30,000' },
      {
        label: "Once you're there",
        text: 'no loans: your $500 a month goes to the rest of the plan',
      },
    ]);
    expect(card.fine).toBe('A planning estimate, not financial advice.');
    expect(card.sources).toEqual([]);
  });

  it('years from move-in count with one decimal; exactly one year is singular', () => {
    expect(words(planCard(fig()).headline)).toBe('You are 1.7 years from move-in.');
    expect(planCard(fig()).headline[1]).toEqual({ count: 1.7, decimals: 1 });
    expect(words(planCard(fig({ moveYears: 1 }), 'Ana').headline)).toBe(
      'Ana, you are 1.0 year from move-in.',
    );
    expect(words(planCard(fig({ days: null, moveYears: null })).headline)).toBe(
      'Add a monthly amount to see your date.',
    );
  });

  it('loans: the paid-off headline, the payments text and the rate sources', () => {
    const f = planFigures(
      road(
        {
          before: 443.37,
          loans: [LAND_LOAN, { ...LAND_LOAN, stepId: 'power' }, { ...LAND_LOAN, stepId: 'grid' }],
          payments: 1330.11,
          payoffMonth: 120,
        },
        [{ id: 'land', title: 'Land: down payment', cost: 15000, critical: true }],
      ),
      { savings: 5000, monthly: 2000 },
      'Anderson, TN',
      today,
    );
    const card = planCard(f);
    expect(words(card.second)).toBe('And 10 years from paid off.');
    expect(card.second?.[1]).toEqual({ count: 10, decimals: 0 });
    expect(card.text[0]).toBe(
      'An average of $1,330 a month pays off the land, solar and batteries and grid hookup (not including property tax, insurance, food, fuel or the things you add later).',
    );
    expect(card.text[1]).toBe(
      `Around ${f.date}: that's when $5,000 saved plus the $1,557 a month left after $443 goes to loans covers $15,000, the down payments and the things you need to live there. The rest gets paid off while you live on your land.`,
    );
    expect(card.rows[0]).toEqual({
      label: 'The land',
      text: '$15,000 down on $50,000, then $443 a month for 10 years at 9%',
    });
    expect(card.fine).toBe(
      'A planning estimate, not financial advice. Rates are typical published figures for your credit range: ',
    );
    expect(card.sources.length).toBe(6);
    expect(words(planCard({ ...f, paidYears: 8.25 }).second)).toBe('And 8.3 years from paid off.');
  });

  it('a down payment a hair under zero reads $0, not $-0', () => {
    const f = fig({
      financed: [
        { what: 'Solar and batteries', cost: 2227, down: -0.2, rate: 9, years: 5, payment: 46 },
      ],
    });
    expect(planCard(f).rows[0].text).toBe('$0 down on $2,227, then $46 a month for 5 years at 9%');
  });

  it('payments equal to the monthly amount are over budget', () => {
    const f = fig({
      payments: 1000,
      financed: [{ what: 'The land', cost: 50000, down: 15000, rate: 9, years: 1, payment: 1000 }],
    });
    const card = planCard(f, 'Ana');
    expect(card.overBudget).toBe(true);
    expect(words(card.headline)).toBe(
      'Ana, the loan payments come to more than you can set aside.',
    );
    expect(card.text[0]).toBe(
      "They'd be $1,000 a month against your $1,000. Fewer acres, a county where land costs less, a smaller home or more saved first brings them within reach. You can change any of it in your plan.",
    );
    expect(card.rows).toEqual([
      { label: 'The land', text: '$15,000 down on $50,000, then $1,000 a month for 1 year at 9%' },
    ]);
    expect(planCard({ ...f, days: null }).text[0]).toContain('brings your date back');
    expect(words(planCard(f).headline)).toBe(
      'The loan payments come to more than you can set aside.',
    );
  });

  it.each([
    [['The land'], 'The land'],
    [['a', 'b'], 'a and b'],
    [
      ['the land', 'solar and batteries', 'grid hookup'],
      'the land, solar and batteries and grid hookup',
    ],
    [[], ''],
  ])('joinNames(%o)', (names, want) => {
    expect(joinNames(names)).toBe(want);
  });
});
