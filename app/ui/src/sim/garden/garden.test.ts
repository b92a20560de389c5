import { describe, expect, it } from 'vitest';
import { GARDEN_CROPS, cropById } from './crops';
import { CROP_SOURCES } from './sources';
import { householdNeeds, personMaker, type Person } from './needs';
import { frostDates, planGarden, plantingDates, type Planting } from './plan';
import { gardenCalendar, nextDateOf } from './calendar';
import { growthStage } from './growth';

const crop = (id: string) => {
  const c = cropById(id);
  if (!c) throw new Error(id);
  return c;
};

describe('crop table', () => {
  it('holds 32 crops whose sources all have labels and https links', () => {
    expect(GARDEN_CROPS).toHaveLength(32);
    expect(Object.keys(CROP_SOURCES)).toHaveLength(26);
    for (const c of GARDEN_CROPS)
      for (const key of c.src)
        expect(CROP_SOURCES[key]?.url, `${c.id} ${key}`).toMatch(/^https:\/\//);
    expect(cropById('nope')).toBeUndefined();
  });
});

describe('householdNeeds', () => {
  const make = personMaker(() => 0);
  const person = (over: Partial<Person>): Person => ({ ...make('adult', 0), ...over });
  it.each([
    // Each row: who, kcal, protein g; checked against the reference equations by hand.
    ['man 35, 175 cm, 91 kg, active', person({ sex: 'm', cm: 175, kg: 91 }), 3215, 73],
    ['woman 35, 161 cm, 77 kg, active', person({ sex: 'f', cm: 161, kg: 77 }), 2468, 62],
    ['boy 10, 138 cm, 32 kg: growth 25 kcal', person({ age: 10, cm: 138, kg: 32 }), 2075, 30],
  ])('%s', (_why, p, kcal, protein) => {
    const n = householdNeeds(0, 0, [p]);
    expect(n.people[0]).toMatchObject({ kcal, proteinG: protein });
    expect(n.advanced).toBe(true);
  });

  it('without a list uses fixed adult and child figures', () => {
    const n = householdNeeds(2, 1);
    expect(n.people.map((r) => [r.label, r.proteinG, r.vitA, r.vitC])).toEqual([
      ['Adult 1', 51, 800, 83],
      ['Adult 2', 51, 800, 83],
      ['Child 1', 34, 600, 45],
    ]);
    expect(n.advanced).toBe(false);
  });

  it('new people alternate sex from "m", children too, with ids from the clock', () => {
    const mk = personMaker(() => 36 * 36);
    const a = [mk('adult', 0), mk('adult', 1), mk('child', 0), mk('child', 1)];
    expect(a.map((p) => [p.sex, p.cm, p.kg])).toEqual([
      ['m', 175, 91],
      ['f', 161, 77],
      ['m', 138, 32],
      ['f', 138, 32],
    ]);
    expect(a.map((p) => p.id)).toEqual(['p1000', 'p1001', 'p1002', 'p1003']);
  });
});

describe('frost and planting dates', () => {
  it.each([
    [{ frost_free_days: 120 }, { last: 133, first: 253, ffd: 120 }],
    [{ frost_free_days: 180 }, { last: 103, first: 283, ffd: 180 }],
    [{ frost_free_days: 360 }, { last: 1, first: 365, ffd: 365 }],
    [{ frost_free_days: 400 }, { last: 1, first: 365, ffd: 365 }],
    [{ freeze_months: 4 }, { last: 72, first: 315, ffd: 243 }],
    [{}, null],
  ])('frostDates(%o)', (county, want) => {
    expect(frostDates(county)).toEqual(want);
  });

  it('sweet potatoes fit 120 frost-free days; watermelon does not fit 60', () => {
    const sweet = plantingDates(crop('sweetpotato'), frostDates({ frost_free_days: 120 }));
    expect(sweet).toMatchObject({ sow: 147, harvest: [237, 267] });
    expect(sweet.no).toBeUndefined();
    expect(plantingDates(crop('watermelon'), frostDates({ frost_free_days: 60 })).no).toBe(
      'Season too short: it needs about 94 frost-free days after the last frost, and this place has about 60.',
    );
  });

  it('garlic has no spring sowing and is lifted its days after the fall planting', () => {
    const d = plantingDates(crop('garlic'), frostDates({ frost_free_days: 180 }));
    expect(d.sow).toBeNull();
    expect(d.fallSow).toBe(Math.round(283 + 10.5));
    expect(d.harvest).toEqual([(d.fallSow ?? 0) + 270, (d.fallSow ?? 0) + 300]);
  });
});

describe('planGarden', () => {
  const county = { frost_free_days: 180 };
  it('two people at a quarter plan 8 tomato plants on 36 sq ft', () => {
    const plan = planGarden({ adults: 2, foodShare: 0.25 }, county);
    const tomato = plan.plantings.find((p) => p.crop.id === 'tomato');
    expect(tomato).toMatchObject({ plants: 8, ft2: 36, where: 'bed' });
    expect(plan.warnings).toEqual([]);
    expect(plan.note).toMatch(
      /^25% of the household's calories from \d+ raised beds \(4×8 ft\)( and \d+ ft of market rows)?: \d+% of that goal, \d+% of the protein\.$/,
    );
  });

  it('staples past ten beds go into rows under "auto", and stay in beds otherwise', () => {
    const auto = planGarden({ adults: 4, foodShare: 0.25 }, county);
    const staples = auto.plantings.filter((p) => p.why === 'staple');
    expect(staples.reduce((s, p) => s + p.ft2, 0)).toBeGreaterThan(320);
    expect(staples.every((p) => p.where === 'row')).toBe(true);
    expect(auto.rowFt).toBeGreaterThan(0);
    const beds = planGarden({ adults: 4, foodShare: 0.25, growMethod: 'beds' }, county);
    expect(beds.plantings.every((p) => p.where === 'bed')).toBe(true);
    expect(beds.rowFt).toBe(0);
  });

  it('past a quarter share warns, naming the space', () => {
    const plan = planGarden({ adults: 1, foodShare: 0.6 }, county);
    expect(plan.warnings.find((w) => w.startsWith('Past 25 percent: '))).toContain('raised bed');
  });

  it('grow bags leave out crops that do not suit pots, with the reason and a warning', () => {
    const plan = planGarden({ adults: 1, foodShare: 0.25, growMethod: 'bags' }, county);
    expect(plan.skipped).toContainEqual({
      crop: crop('sweetpotato'),
      why: 'Not suited to grow bags or pots.',
    });
    expect(plan.plantings.every((p) => p.where === 'bag' && (p.bags ?? 0) >= 1)).toBe(true);
    expect(plan.warnings.at(-1)).toMatch(/^Left out here: .*sweet potatoes.*\.$/);
  });

  it('crops the user leaves out go silently; added ones get a bed', () => {
    const plan = planGarden(
      { adults: 1, cropsSkip: ['tomato'], cropsAdd: ['okra', 'kale', 'nope'] },
      county,
    );
    expect(plan.plantings.some((p) => p.crop.id === 'tomato')).toBe(false);
    expect(plan.skipped).toEqual([]);
    expect(plan.plantings.filter((p) => p.why === 'added').map((p) => [p.crop.id, p.ft2])).toEqual([
      ['okra', 32],
    ]);
  });

  it('without frost data the crops are sized but undated', () => {
    const plan = planGarden({ adults: 2 }, null);
    expect(plan.frost).toBeNull();
    expect(plan.plantings.length).toBeGreaterThan(10);
    expect(plan.plantings.every((p) => p.sow === null && p.harvest === null)).toBe(true);
  });
});

describe('gardenCalendar', () => {
  const plan = planGarden({ adults: 2, foodShare: 0.25 }, { frost_free_days: 180 });
  const text = gardenCalendar(plan, new Date(2026, 11, 1, 9, 30));
  const lines = text.split('\r\n');

  it('is a calendar with CRLF ends, folded lines and the garden header', () => {
    expect(text.endsWith('END:VCALENDAR\r\n')).toBe(true);
    expect(text.replace(/\r\n/g, '')).not.toMatch(/[\r\n]/);
    expect(lines.slice(0, 5)).toEqual([
      'BEGIN:VCALENDAR',
      'VERSION:2.0',
      'PRODID:-//Tarnwick//Garden calendar//EN',
      'CALSCALE:GREGORIAN',
      'X-WR-CALNAME:Garden calendar',
    ]);
    for (const l of lines) expect(new TextEncoder().encode(l).length).toBeLessThanOrEqual(75);
    expect(lines).toContain('UID:tarnwick-garden-tomato-plant@tarnwick');
  });

  it('made on 1 December puts spring events in the next year', () => {
    const i = lines.indexOf('UID:tarnwick-garden-tomato-plant@tarnwick');
    expect(lines[i + 2]).toBe('DTSTART;VALUE=DATE:20270413');
    expect(lines[i + 3]).toBe('DTEND;VALUE=DATE:20270414');
    expect(lines[i + 5]).toBe('SUMMARY:Set out tomatoes');
    expect(lines[i + 6]).toBe('DESCRIPTION:36 sq ft of bed\\, 8 plants\\, 18-36 in apart.');
  });

  it.each([
    [103, new Date(2026, 3, 13), '2026-04-13'],
    [103, new Date(2026, 3, 14), '2027-04-13'],
    [365 + 40, new Date(2026, 0, 1), '2026-02-09'],
    [0, new Date(2026, 0, 1), '2026-12-31'],
  ])('day %i seen on %s falls on %s', (day, now, want) => {
    const d = nextDateOf(day, now);
    const iso = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    expect(iso).toBe(want);
  });
});

describe('growthStage', () => {
  const frost = frostDates({ frost_free_days: 180 });
  const plan = planGarden({ adults: 2 }, { frost_free_days: 180 });
  const of = (id: string): Planting => {
    const p = plan.plantings.find((q) => q.crop.id === id);
    if (!p) throw new Error(id);
    return p;
  };

  it('a set-out crop starts at a quarter size and bears only late', () => {
    const t = of('tomato');
    expect(growthStage(t, t.sow ?? 0, frost)).toEqual({ s: 0.25, fruit: false, dead: false });
    const m = 80;
    expect(growthStage(t, (t.sow ?? 0) + Math.floor(0.78 * m), frost)?.fruit).toBe(false);
    expect(growthStage(t, (t.sow ?? 0) + Math.ceil(0.79 * m), frost)?.fruit).toBe(true);
    expect(growthStage(t, (t.sow ?? 0) - 1, frost)).toBeNull();
  });

  it('a tender crop dies at the first frost, stands brown 12 days, then is gone', () => {
    const t = of('tomato');
    const first = frost?.first ?? 0;
    expect(growthStage(t, first - 1, frost)?.dead).toBe(false);
    expect(growthStage(t, first, frost)).toEqual({ s: 0.8, fruit: false, dead: true });
    expect(growthStage(t, first + 11, frost)?.dead).toBe(true);
    expect(growthStage(t, first + 12, frost)).toBeNull();
  });

  it.each(['kale', 'spinach', 'garlic'])('%s stands past 45 days after the first frost', (id) => {
    expect(growthStage(of(id), (frost?.first ?? 0) + 60, frost)).not.toBeNull();
  });

  it('other crops are gone 45 days after the first frost', () => {
    const carrot = of('carrot');
    expect(growthStage(carrot, (frost?.first ?? 0) + 46, frost)).toBeNull();
  });
});
