// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import type { Schedule } from '../money/schedule';
import type { VillageMoney } from '../money/village';
import { moneyMapSection } from './money-map';

const road = (moveInMonth: number | null): Schedule => ({
  steps: [],
  upfront: 0,
  moveInMonth,
  doneMonth: null,
  shortBy: 0,
});
const fam = (id: string, name: string, savings: number, monthly: number) => ({
  id,
  name,
  adults: 2,
  kids: 0,
  savings,
  monthly,
});
const FAMILIES: VillageMoney['families'] = [
  {
    fam: fam('a', '<i>Ash</i>', 20000, 1000),
    people: 2,
    own: 30000,
    shared: 6000,
    total: 36000,
    pct: 0.75,
    road: road(4),
  },
  {
    fam: fam('b', 'Birch', 5000, 500),
    people: 1,
    own: 10000,
    shared: 4000,
    total: 14000,
    pct: 0.25,
    road: road(null),
  },
];

function rows(vm: VillageMoney) {
  const el = document.createElement('div');
  el.innerHTML = moneyMapSection(vm).text;
  return {
    el,
    rows: [...el.querySelectorAll('tr')].map((r) =>
      [...r.children].map((c) => (c.textContent ?? '').trim()),
    ),
  };
}

describe('the money map section', () => {
  it('lists each family in the pot with its share, and the village as 100%', () => {
    const { rows: r, el } = rows({
      style: 'pooled',
      shared: [],
      families: FAMILIES,
      pot: road(3),
      total: 48000,
    });
    expect(r.slice(1)).toEqual([
      ['<i>Ash</i>', '$20,000', '$1,000', '75%', '$36,000'],
      ['Birch', '$5,000', '$500', '25%', '$14,000'],
      ['Village', '$25,000', '$1,500', '100%', '$48,000'],
    ]);
    expect(el.querySelector('.dp-money-map i[title="<i>Ash</i>: 75%"]')).not.toBeNull();
  });

  it('shows who pays what, when each moves in, and how a percent split is scaled', () => {
    const shared: VillageMoney['shared'] = [
      {
        id: 'land',
        title: 'Land',
        cost: 10000,
        rule: { kind: 'percent', pct: { a: 60, b: 30 } },
        split: { a: 6667, b: 3333 },
      },
    ];
    const { rows: r, el } = rows({
      style: 'clan',
      shared,
      families: FAMILIES,
      pot: null,
      total: 50000,
    });
    expect(r.slice(1)).toEqual([
      ['<i>Ash</i> 2 people', '$30,000', '$6,000', '$36,000', 'Month 4'],
      ['Birch 1 person', '$10,000', '$4,000', '$14,000', 'Not yet'],
      ['Village', '$40,000', '$10,000', '$50,000', 'Not yet'],
    ]);
    expect(el.querySelector('svg.dp-map')).not.toBeNull();
    expect((el.querySelector('select') as HTMLSelectElement).value).toBe('percent');
    expect(el.querySelector('.dp-split .dp-note')?.textContent).toBe(
      'These add up to 90%, so each share is scaled to make 100%.',
    );
    expect(el.querySelector('i i, td i')).toBeNull();
    const none = rows({ style: 'clan', shared: [], families: FAMILIES, pot: null, total: 0 });
    expect(none.el.textContent).toContain('Nothing shared yet.');
  });
});
