import { describe, expect, it } from 'vitest';
import type { PlacedForRoad } from '../roadmap';
import { passiveChecks, wasteWaterChecks } from './checks';
import { retrofitDefaults, retrofitPlan, retrofitRoad, retrofitSteps } from './plan';
import type { RetrofitAnswers } from './types';

const ans = (over: Partial<RetrofitAnswers> = {}): RetrofitAnswers => ({
  ...retrofitDefaults(),
  ...over,
});
const ids = (plan: { steps: { id: string }[] }) => plan.steps.map((s) => s.id);
const step = (plan: { steps: { id: string }[] }, id: string) =>
  plan.steps.find((s) => s.id === id) as ReturnType<typeof retrofitPlan>['steps'][number];

describe('retrofitPlan', () => {
  it('a $150 bill at 18.16 ¢ is 826 kWh a month', () => {
    const plan = retrofitPlan(ans(), null);
    expect(plan).toMatchObject({ kwhMonth: 826, centsKwh: 18.16 });
  });

  it('owner defaults without county sun', () => {
    const plan = retrofitPlan(ans(), { state: 'ZZ' });
    expect(ids(plan)).toEqual(['solar', 'battery', 'minisplit', 'rain', 'garden']);
    const y = 4.5 * 365 * 0.8 * 0.85;
    expect(step(plan, 'solar')).toMatchObject({
      title: 'Rooftop solar, 8.9 kW',
      cost: 22873,
      saves: 1800,
      src: 'solar',
    });
    expect(step(plan, 'solar').why).toBe(
      `South-facing roof with some shade: about ${Math.round(8.9 * y).toLocaleString('en-US')} kWh a year against your 9,912.`,
    );
    expect(step(plan, 'battery')).toMatchObject({ title: 'Battery, 10 kWh', cost: 11300 });
    expect(step(plan, 'minisplit')).toMatchObject({ cost: 4250, src: 'minisplit' });
    expect(step(plan, 'garden')).toMatchObject({ title: 'Garden, 3 raised beds', cost: 360 });
    expect(step(plan, 'rain').cost).toBe(275 + 40);
    expect(plan).toMatchObject({ solarKw: 8.9, notes: [] });
  });

  it('"about <k × y> kWh" is a whole number with grouping', () => {
    const plan = retrofitPlan(ans({ bill: 250, facing: 'SE', shade: 'none', roof: 'metal' }), {
      state: 'TX',
      solar_kwh_m2_day: 5.3,
    });
    expect(step(plan, 'solar').why).toMatch(
      /^SE-facing roof: about \d{1,3}(,\d{3})* kWh a year against your [\d,]+\. Standing-seam metal takes clamps, no holes\.$/,
    );
  });

  it('a renter in Utah: power station, legal plug-in solar, barrels, composting; no roof steps', () => {
    const catalog = (id: string) =>
      ({
        delta3plus: { price: 649, name: 'EcoFlow Delta 3 Plus' },
        barrel: { price: 90, name: 'Barrel' },
      })[id];
    const plan = retrofitPlan(ans({ own: 'rent' }), { state: 'UT' }, catalog);
    expect(ids(plan)).toEqual(['station', 'plugin', 'barrels', 'compost']);
    expect(step(plan, 'station')).toMatchObject({ cost: 649, note: 'EcoFlow Delta 3 Plus' });
    const y = 4.5 * 365 * 0.8 * 0.85;
    expect(step(plan, 'plugin')).toMatchObject({
      cost: 0,
      saves: Math.round((0.8 * y * 13.31) / 100),
    });
    expect(step(plan, 'plugin').saves).toBe(119);
    expect(step(plan, 'plugin').why).toMatch(/^Legal in UT: up to 1,200 W \(since May 2025\)\./);
    expect(step(plan, 'barrels').cost).toBe(180);
    expect(plan).toMatchObject({
      solarKw: 0,
      notes: ['Renting: everything here is portable or removable.'],
    });
  });

  it('a renter where plug-in solar has no law gets an advice step; an apartment counts as renting', () => {
    const plan = retrofitPlan(ans({ home: 'apartment' }), { state: 'OH' });
    expect(step(plan, 'plugin')).toMatchObject({ level: 'check', saves: 0 });
    expect(step(plan, 'plugin').why).toBe(
      'No plug-in solar law in OH yet; ask the utility and the landlord.',
    );
    expect(step(plan, 'station').cost).toBe(1299);
  });

  it.each([
    ['a 15-year shingle roof', { roofAge: 15 }, 'roof', true],
    ['a 14-year shingle roof', { roofAge: 14 }, 'roof', false],
    ['a 20-year metal roof', { roofAge: 20, roof: 'metal' }, 'roof', false],
    ['100 A for bills', { panel: 100 }, 'panelup', true],
    ['100 A for backup', { panel: 100, goal: 'backup' }, 'panelup', false],
    ['a fireplace', { fireplace: true }, 'insert', true],
    ['septic', { waste: 'septic' }, 'toilet', true],
    ['wood heat', { heat: 'wood' }, 'minisplit', false],
    ['no yard', { yard: 'none' }, 'garden', false],
  ] as const)('%s → %s %s', (_why, over, id, present) => {
    expect(ids(retrofitPlan(ans(over), null)).includes(id)).toBe(present);
  });

  it('the array is capped by the roof and never below 1 kW', () => {
    const small = retrofitPlan(ans({ sqft: 200, bill: 500, roof: 'flat' }), null);
    // floor(200 × 0.45 ÷ 18) × 0.4 × 0.8 = 1.6 kW of roof.
    expect(small.solarKw).toBe(1.6);
    expect(step(small, 'solar').why).toContain("Limited by the roof's size");
    expect(retrofitPlan(ans({ bill: 5 }), null).solarKw).toBe(1);
    expect(retrofitPlan(ans({ sqft: 10 }), null).solarKw).toBe(1);
  });

  it('goals: backup 5 kW and 13.5 kWh; off-grid two days and its note; HOA and manufactured notes', () => {
    expect(step(retrofitPlan(ans({ goal: 'backup' }), null), 'battery').title).toBe(
      'Battery, 13.5 kWh',
    );
    expect(retrofitPlan(ans({ goal: 'backup' }), null).solarKw).toBe(5);
    const off = retrofitPlan(ans({ goal: 'offgrid', hoa: true, home: 'manufactured' }), null);
    expect(step(off, 'battery').title).toBe(`Battery, ${Math.ceil(((826 / 30) * 2) / 0.9)} kWh`);
    expect(off.notes).toHaveLength(3);
    expect(off.notes[0]).toMatch(/^Fully off grid/);
  });

  it('a want list keeps only its groups; without power no solar size', () => {
    const plan = retrofitPlan(ans({ want: ['heat', 'garden'], roofAge: 30 }), null);
    expect(ids(plan)).toEqual(['minisplit', 'garden']);
    expect(plan.solarKw).toBe(0);
    expect(ids(retrofitPlan(ans({ want: ['power'], panel: 100, roofAge: 30 }), null))).toEqual([
      'roof',
      'solar',
      'battery',
      'panelup',
    ]);
  });

  it('the steps with a cost become "r-" roadmap steps and are scheduled', () => {
    const plan = retrofitPlan(ans({ roofAge: 20 }), null);
    const steps = retrofitSteps(plan);
    expect(steps.map((s) => [s.id, s.critical])).toEqual([
      ['r-solar', true],
      ['r-battery', true],
      ['r-minisplit', false],
      ['r-rain', false],
      ['r-garden', false],
    ]);
    expect(steps[2].lines).toEqual([
      {
        name: 'Mini-split heat pump',
        price: 4250,
        note: '$2,500-6,000 installed for one zone (HomeGuide)',
      },
    ]);
    const road = retrofitRoad(plan, { savings: 0, monthly: 1000 }, { 'r-battery': 'have' });
    expect(road.steps.find((s) => s.id === 'r-battery')).toMatchObject({ month: 0, mark: 'have' });
    expect(road.moveInMonth).toBe(23);
  });
});

describe('passiveChecks', () => {
  const home = (rot: number, hw = 4, hd = 2) => ({ uid: 'h', hw, hd, rot });
  it.each([
    ['square to south', home(0), 'ok', 0, null],
    ['turned 45°', home(45), 'check', 45, 0],
    ['turned 160°', home(160), 'ok', 20, null],
    ['deep, unturned', home(0, 2, 4), 'check', 90, 270],
    ['deep, turned 90°', home(90, 2, 4), 'ok', 0, null],
    ['turned −30°', home(-30), 'ok', 30, null],
  ])('%s', (_why, h, level, d, turnTo) => {
    const got = passiveChecks({}, h);
    expect(got.checks[0]).toMatchObject({ title: 'Facing', level });
    expect(got.checks[0].text).toContain(`${d}°`);
    expect(got.turnTo).toBe(turnTo);
  });

  it('latitude 40: a 4-ft window under an overhang sized from the 73.44° and 26.56° noon sun', () => {
    const got = passiveChecks({ lat: 40 }, null);
    const t = (d: number) => Math.tan((d * Math.PI) / 180);
    const depth = 48 / (t(73.44) - t(26.56));
    expect(got.overhang).toEqual({
      depthIn: Math.round(depth),
      gapIn: Math.round(depth * t(26.56)),
      windowIn: 48,
    });
    expect(got.checks[0].text).toBe(
      `For a 4 ft tall south window: an overhang about ${Math.round(depth)} in deep, set ${Math.round(depth * t(26.56))} in above the window, shades it at noon in midsummer and lets the low winter sun in (noon sun 73.44° high in June, 26.56° in December).`,
    );
    expect(got.turnTo).toBeNull();
  });

  it('no overhang where the winter sun stays down or the summer sun passes overhead', () => {
    expect(passiveChecks({ lat: 70 }, null).overhang).toBeNull();
    expect(passiveChecks({ lat: 10 }, null).overhang).toBeNull();
  });

  it.each([
    [
      'cold by freeze months, sunny',
      { freeze_months: 3, solar_kwh_m2_day: 4 },
      ['Windows', 'Thermal mass'],
    ],
    ['cold by winter low, dim', { temp_min_f: 20, solar_kwh_m2_day: 3 }, ['Windows']],
    ['hot', { temp_max_f: 95 }, ['West sun']],
    ['mild, unknown', {}, []],
  ])('%s', (_why, county, titles) => {
    expect(passiveChecks(county, null).checks.map((c) => c.title)).toEqual(titles);
  });
});

describe('wasteWaterChecks', () => {
  const thing = (builder: string, over: Partial<PlacedForRoad> = {}): PlacedForRoad => ({
    item: {
      id: builder,
      builder,
      name: builder,
      category: 'Water',
      price: 1,
      specs: {},
      inputs: [],
      outputs: [],
      source: 'x',
    },
    ...over,
  });

  it('Texas greywater is ok; a county that prohibits composting toilets is a "no" septic row', () => {
    const rows = wasteWaterChecks([thing('naturesHead')], {
      state: 'TX',
      composting_status: 'prohibited',
    });
    expect(rows[0]).toMatchObject({ level: 'ok', title: 'Greywater' });
    expect(rows[0].text).toBe(
      'Texas: no permit under 400 gallons a day for domestic use on the same residence, with an overflow and labeled tanks. Cities and counties can add limits.',
    );
    expect(rows[1]).toMatchObject({ level: 'no', title: 'Septic' });
    expect(rows[1].text).toMatch(
      /^The county doesn't allow composting toilets, so plan a septic system\. A conventional/,
    );
    expect(rows.map((r) => r.title)).toEqual(['Greywater', 'Septic', 'Trash and recycling']);
  });

  it.each([
    [
      'allowed, placed',
      [thing('naturesHead')],
      'allowed',
      'ok',
      'Composting toilet in the plan and allowed here. Empty',
    ],
    [
      'conditional, a fit-out toilet',
      [thing('cabin', { interior: { items: [], fixtures: ['trelino-evo'] } })],
      'conditional',
      'ok',
      "Composting toilet in the plan; check the county's conditions. Empty",
    ],
    [
      'none placed',
      [thing('cabin')],
      'allowed',
      'check',
      'No composting toilet in the plan, so it needs a septic system. A conventional',
    ],
  ])('toilet: %s', (_why, placed, status, level, start) => {
    const row = wasteWaterChecks(placed, { state: 'OH', composting_status: status })[1];
    expect(row.level).toBe(level);
    expect(row.text.startsWith(start)).toBe(true);
  });

  it('well water and the rainwater drinking chain', () => {
    const rows = wasteWaterChecks([thing('wellpump'), thing('ibc'), thing('firstflush')], {
      state: 'OH',
    });
    expect(rows.map((r) => [r.title, r.level])).toEqual([
      ['Greywater', 'check'],
      ['Septic', 'check'],
      ['Well water', 'check'],
      ['Rainwater for drinking', 'check'],
      ['Trash and recycling', 'unknown'],
    ]);
    expect(rows[3].text).toBe(
      "Only where it's allowed, and always through the full chain: first flush ✓ → food-grade tanks → drinking-water filter (add one) → UV or boiling for anything not certified for bacteria. Test it yearly like a well.",
    );
    const full = wasteWaterChecks([thing('cistern'), thing('firstflush'), thing('waterkit')], {});
    expect(full.find((r) => r.title === 'Rainwater for drinking')?.level).toBe('ok');
  });
});
