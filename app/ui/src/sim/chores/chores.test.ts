import { describe, expect, it } from 'vitest';
import { choreCalendar, firstChoreDay, weekdays } from './calendar';
import { choreMonths, coldMonths, planChores, weeklyMinutes, type PlacedChoreThing } from './plan';
import { CHORES_BY_BUILDER } from './table';

const thing = (builder: string, owner?: string): PlacedChoreThing => ({
  item: { id: builder, builder },
  owner,
});
const many = (builder: string, n: number) => Array.from({ length: n }, () => thing(builder));

describe('months', () => {
  it.each([
    ['three freezing months', { freeze_months: 3 }, [1, 2, 12]],
    ['no data: four', {}, [1, 2, 11, 12]],
    ['a 40 °F winter: none', { temp_min_f: 40 }, []],
    ['a 5 °F winter: five', { temp_min_f: 5 }, [1, 2, 3, 11, 12]],
  ])('coldMonths: %s', (_why, county, cold) => {
    expect(coldMonths(county).cold).toEqual(cold);
  });

  it.each([
    ['spring', [], [3]],
    ['fall', [], [10]],
    ['cold', [], [1, 12]],
    ['spring', [1, 2, 12], [3]],
    ['fall', [1, 2, 12], [11]],
    ['late-winter', [1, 2, 12], [2]],
    ['spring', [8], [1]],
    ['fall', [2], [12]],
  ] as const)('choreMonths(%s) with cold months %o', (when, cold, want) => {
    const warm = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12].filter(
      (m) => !(cold as readonly number[]).includes(m),
    );
    expect(choreMonths(when, { cold: [...cold], warm })).toEqual(want);
  });
});

describe('planChores', () => {
  it('two rain barrels make one weekly tank check of 12 minutes', () => {
    const plan = planChores(many('barrel', 2), { adults: 1 }, {});
    const tanks = plan.tasks.filter((t) => t.id === 'tanks');
    expect(tanks.map((t) => [t.title, t.every, t.min])).toEqual([
      ['Check tank levels and lids', 'week', 12],
    ]);
  });

  it('forty beds split the watering into two runs of twenty', () => {
    const plan = planChores(many('bed', 40), { adults: 2 }, { freeze_months: 0 });
    const water = plan.tasks.filter((t) => t.id === 'water-beds');
    expect(water.map((t) => t.title)).toEqual([
      'Water the garden, beds 1–20',
      'Water the garden, beds 21–40',
    ]);
    expect(water.map((t) => t.min)).toEqual([34.25, 34.25]);
    // 10 + 1.5 × 39 = 68.5 minutes a day, 479.5 a week.
    expect(water.reduce((s, t) => s + weeklyMinutes(t), 0)).toBe(479.5);
    expect(new Set(water.map((t) => t.key)).size).toBe(2);
  });

  it('never gives a kid more than 180 minutes a week on random lots', () => {
    let seed = 7;
    const rnd = () => (seed = (seed * 16807) % 2147483647) / 2147483647;
    const builders = Object.keys(CHORES_BY_BUILDER);
    for (let lot = 0; lot < 60; lot++) {
      const placed = Array.from({ length: 5 + Math.floor(rnd() * 40) }, () =>
        thing(builders[Math.floor(rnd() * builders.length)]),
      );
      const plan = planChores(
        placed,
        { adults: 1 + Math.floor(rnd() * 3), kids: Math.floor(rnd() * 4) },
        {},
      );
      for (const kid of plan.people.filter((p) => p.kid)) {
        const minutes = plan.tasks
          .filter((t) => t.who === kid.id)
          .reduce((s, t) => s + weeklyMinutes(t), 0);
        expect(minutes).toBeLessThanOrEqual(180);
      }
      expect(
        plan.tasks
          .filter((t) => !t.kid)
          .every((t) => !plan.people.find((p) => p.id === t.who)?.kid),
      ).toBe(true);
    }
  });

  it('a village shares household chores per family and names people by family', () => {
    const plan = planChores(
      [thing('coop', 'f1'), thing('coop', 'f2')],
      {
        household: 'village',
        families: [
          { id: 'f1', name: 'Ames', adults: 2, kids: 1 },
          { id: 'f2', name: 'Bell', adults: 1 },
        ],
      },
      {},
      { 'f2-a1': 'Cora' },
    );
    expect(plan.people.map((p) => p.name)).toEqual([
      'Ames · Adult 1',
      'Ames · Adult 2',
      'Ames · Kid 1',
      'Cora',
    ]);
    expect(plan.tasks.filter((t) => t.id === 'cook').map((t) => t.owner)).toEqual(['f1', 'f2']);
    expect(plan.tasks.filter((t) => t.id === 'meet').map((t) => t.owner)).toEqual([null]);
    const hens = plan.tasks.filter((t) => t.id === 'hens');
    expect(hens.map((t) => [t.owner, t.who.split('-')[0]])).toEqual([
      ['f1', 'f1'],
      ['f2', 'f2'],
    ]);
    expect(plan.keepers.at(-1)?.owner).toBeNull();
  });

  it('weekly tasks fall on (2 × index + person) mod 7', () => {
    const plan = planChores(
      [...many('coop', 1), ...many('compostbays', 1), thing('outhouse')],
      { adults: 2 },
      {},
    );
    const days = weekdays(plan);
    plan.people.forEach((person, pi) => {
      const weekly = plan.tasks.filter((t) => t.who === person.id && t.every === 'week');
      weekly.forEach((t, i) => expect(days.get(t)).toBe((2 * i + pi) % 7));
    });
  });
});

describe('choreCalendar', () => {
  const plan = planChores([thing('coop'), ...many('bed', 3)], { adults: 1 }, { freeze_months: 3 });

  it.each([
    ['a Wednesday: the coming Monday', new Date(2026, 11, 16), '2026-12-21'],
    ['a Monday: a week on', new Date(2026, 11, 14), '2026-12-21'],
    ['a Sunday: the next day', new Date(2026, 11, 20), '2026-12-21'],
  ])('starts on %s', (_why, now, want) => {
    const d = firstChoreDay(now);
    expect(`${d.getFullYear()}-${d.getMonth() + 1}-${d.getDate()}`).toBe(
      want.replace(/-0?/g, '-').replace(/^(\d+)-/, '$1-'),
    );
  });

  it('writes local start times, durations, weekly days and month limits', () => {
    const text = choreCalendar(plan, new Date(2026, 11, 16, 10));
    const raw = text.split('\r\n');
    const lines = text.replace(/\r\n /g, '').split('\r\n');
    expect(lines.slice(0, 5)).toEqual([
      'BEGIN:VCALENDAR',
      'VERSION:2.0',
      'PRODID:-//Tarnwick//Homestead chores//EN',
      'CALSCALE:GREGORIAN',
      'X-WR-CALNAME:Homestead chores',
    ]);
    expect(text.endsWith('END:VCALENDAR\r\n')).toBe(true);
    const event = (summary: string) => {
      const i = lines.indexOf(summary);
      expect(i, summary).toBeGreaterThan(0);
      return lines.slice(i - 5, i + 2);
    };
    const hens = event('SUMMARY:Feed and water the hens\\, collect eggs (Adult 1)');
    expect(hens[0]).toMatch(/^UID:tarnwick-hens-\d+@tarnwick$/);
    expect(hens[2]).toMatch(/^DTSTART:20261221T\d{4}00$/);
    expect(hens[4]).toBe('RRULE:FREQ=DAILY');
    expect(hens[6]).toBe(
      'DESCRIPTION:Animal keeper. About 15 minutes. From your Tarnwick homestead plan.',
    );
    const coop = event('SUMMARY:Clean out the coop (Adult 1)');
    expect(coop[4]).toMatch(/^RRULE:FREQ=WEEKLY;BYDAY=(MO|TU|WE|TH|FR|SA|SU)$/);
    // Watering runs in the warm months only: it starts in the first of them.
    const water = event('SUMMARY:Water the garden (Adult 1)');
    expect(water[4]).toBe('RRULE:FREQ=DAILY;BYMONTH=3,4,5,6,7,8,9,10,11');
    expect(water[2]).toMatch(/^DTSTART:20270301T/);
    for (const l of raw) expect(new TextEncoder().encode(l).length).toBeLessThanOrEqual(75);
    for (const l of lines.filter((x) => x.startsWith('DURATION:')))
      expect(Number(/PT(\d+)M/.exec(l)?.[1])).toBeGreaterThanOrEqual(5);
  });
});
