// @vitest-environment jsdom
// The food plan on a deployed plan: what everyone needs and the person rows, leaving out, putting
// back and adding crops, the grow methods and frost dates, the garden on the lot, rebuilding
// around the garden, the crop library, and the stored shape of the food answers.
import { afterEach, describe, expect, it } from 'vitest';
import { DeploySheet } from './sheet';
import {
  clickAt,
  deployHousehold,
  type FakeHost,
  OpenSheets,
  settle,
  SEVIER,
  testCounty,
} from './testing';
import type { DeployHost } from './host';
import { layoutFromInputs } from '../site';
import { cropById } from '../../garden/crops';
import { energy, householdNeeds, type Person } from '../../garden/needs';
import { frostDates, plantingDates, type GardenPlan } from '../../garden/plan';
import { frostText, whenText } from './food-crops';
import { feetInches, peopleFit, personWith } from './food-people';
import { FOOD_TEXT } from './food-table';
import { DEPLOY_KEY, loadDeploy } from './state';
import { MemoryStore } from '../../design/testing';
import type { MoveInputs } from '../types';

const TITLE = 'Food plan';
/** A county with 100 frost-free days. */
const SHORT_SEASON = testCounty({ freeze_months: 265 / 30.4 });
const sheets = new OpenSheets();
afterEach(() => sheets.closeAll());

async function deployed(
  household: MoveInputs['household'] = 'single',
  over: Partial<DeployHost> = {},
): Promise<{ s: DeploySheet; host: FakeHost }> {
  const { s, host } = sheets.open(over);
  await deployHousehold(s, household);
  return { s, host };
}

/** The food plan's block, opened on the Food tab. */
function food(s: DeploySheet): HTMLElement {
  s.ui.cardTab = 'food';
  s.ui.open.add(TITLE);
  s.showView('plan');
  const el = s.card.querySelector<HTMLElement>(`details[data-block="${TITLE}"]`);
  if (!el) throw new Error('no food plan');
  return el;
}

const press = (s: DeploySheet, a: string, v?: string) =>
  clickAt(food(s), v === undefined ? `[data-a="${a}"]` : `[data-a="${a}"][data-v="${v}"]`);

function change(s: DeploySheet, selector: string, value: string): void {
  const el = food(s).querySelector<HTMLInputElement | HTMLSelectElement>(selector);
  if (!el) throw new Error(`nothing at ${selector}`);
  el.value = value;
  el.dispatchEvent(new Event('change', { bubbles: true }));
}

const planOf = (s: DeploySheet): GardenPlan => layoutFromInputs(s.inputs, SEVIER).garden;
/** The crop table's rows: the crop's name, why, how much. */
const cropRows = (s: DeploySheet) =>
  [...food(s).querySelectorAll('.dp-crops tbody tr')].map((r) => ({
    name: r.firstElementChild?.firstChild?.textContent,
    why: r.querySelector('td small')?.textContent,
    amount: r.children[1].textContent,
  }));
const cropNames = (s: DeploySheet) => cropRows(s).map((r) => r.name);
const needsRows = (s: DeploySheet) =>
  [...food(s).querySelectorAll('.dp-needs tbody tr')].map((r) =>
    [...r.querySelectorAll('td')].map((c) => c.textContent),
  );

describe('what everyone needs', () => {
  it('typical needs: one row a person and the household, as the needs model gives them', async () => {
    const { s } = await deployed('family');
    const n = householdNeeds(s.inputs.adults, s.inputs.kids);
    const rows = needsRows(s);
    expect(rows.map((r) => r[0])).toEqual([...n.people.map((p) => p.label), 'Household']);
    expect(rows.at(-1)).toEqual([
      'Household',
      `${n.kcal.toLocaleString('en-US')} kcal`,
      `${n.proteinG} g`,
      // adults 20–35 % and children 25–35 % share a table at 25–35 %
      '25–35%',
    ]);
    expect(food(s).querySelector('.dp-eater')).toBeNull();
  });

  it('entering each person makes the list from the counts; a person typed in moves the needs and the garden', async () => {
    const { s } = await deployed('family');
    const before = planOf(s).target.kcal;
    press(s, 'foodDetails');
    const people = s.inputs.people ?? [];
    expect(people.map((p) => [p.age, p.sex])).toEqual([
      [35, 'm'],
      [35, 'f'],
      [10, 'm'],
    ]);
    expect(new Set(people.map((p) => p.id)).size).toBe(3);
    expect(food(s).querySelectorAll('.dp-eater')).toHaveLength(3);
    const id = people[0].id;
    change(s, `[data-f="person-lb"][data-v="${id}"]`, '250');
    const heavy = s.inputs.people![0];
    expect(heavy.kg).toBeCloseTo(250 * 0.45359237, 6);
    const rows = needsRows(s);
    expect(rows[0][1]).toBe(`${Math.round(energy(heavy)).toLocaleString('en-US')} kcal`);
    expect(planOf(s).target.kcal).toBeGreaterThan(before);
    // hiding keeps the list; back to typical needs removes it
    press(s, 'foodDetails');
    expect(food(s).querySelector('.dp-eater')).toBeNull();
    expect(s.inputs.people).toHaveLength(3);
    press(s, 'foodTypical');
    expect(s.inputs.people).toBeUndefined();
    expect(needsRows(s)[0][0]).toBe('Adult 1');
  });

  it('adding and removing people keeps the counts and the household in step with the list', async () => {
    const { s } = await deployed('single');
    press(s, 'foodDetails');
    press(s, 'personAdd', 'adult');
    expect([s.inputs.adults, s.inputs.kids, s.inputs.household]).toEqual([2, 0, 'couple']);
    press(s, 'personAdd', 'child');
    expect([s.inputs.adults, s.inputs.kids, s.inputs.household]).toEqual([2, 1, 'family']);
    const child = s.inputs.people![2];
    change(s, `[data-f="person-age"][data-v="${child.id}"]`, '19');
    expect([s.inputs.adults, s.inputs.kids]).toEqual([3, 0]);
    press(s, 'personRemove', child.id);
    press(s, 'personRemove', s.inputs.people![1].id);
    expect([s.inputs.adults, s.inputs.kids, s.inputs.household]).toEqual([1, 0, 'single']);
    // the last person stays
    expect(food(s).querySelector('[data-a="personRemove"]')).toBeNull();
    expect(peopleFit(s.inputs)).toBe(true);
  });

  it.each([
    // [families' adults and kids, person, new age, families after, the list still fits]
    [
      [
        [2, 1],
        [1, 0],
      ],
      3,
      '18',
      [
        [3, 0],
        [1, 0],
      ],
      true,
    ],
    [
      [
        [1, 0],
        [2, 0],
      ],
      0,
      '10',
      [
        [1, 0],
        [1, 1],
      ],
      true,
    ],
    [
      [
        [1, 1],
        [1, 0],
      ],
      0,
      '10',
      [
        [1, 1],
        [1, 0],
      ],
      false,
    ],
  ])(
    'in a village of %j, person %i turning %s moves a family count: %j',
    async (fams, who, age, after, fits) => {
      const { s } = await deployed('single');
      const families = fams.map(([adults, kids], n) => ({
        id: `f${n}`,
        name: `Family ${n + 1}`,
        adults,
        kids,
        savings: 0,
        monthly: 0,
      }));
      Object.assign(s.inputs, {
        household: 'village',
        money: 'clan',
        families,
        adults: families.reduce((n, x) => n + x.adults, 0),
        kids: families.reduce((n, x) => n + x.kids, 0),
      });
      press(s, 'foodDetails');
      change(s, `[data-f="person-age"][data-v="${s.inputs.people![who].id}"]`, age);
      expect(s.inputs.families!.map((x) => [x.adults, x.kids])).toEqual(after);
      expect([s.inputs.adults, s.inputs.kids]).toEqual([
        after.reduce((n, x) => n + x[0], 0),
        after.reduce((n, x) => n + x[1], 0),
      ]);
      expect(peopleFit(s.inputs)).toBe(fits);
    },
  );

  it('a list dropped by a new household opens again with one press', async () => {
    const { s } = await deployed('single');
    press(s, 'foodDetails');
    s.showStart();
    clickAt(s.sheet, '[data-a="household"][data-v="couple"]');
    clickAt(s.sheet, '[data-a="deploy"]');
    await settle();
    expect(s.inputs.people).toBeUndefined();
    press(s, 'foodDetails');
    expect(food(s).querySelectorAll('.dp-eater')).toHaveLength(2);
  });

  it('a name from outside shows as text', async () => {
    const { s } = await deployed('single');
    press(s, 'foodDetails');
    const id = s.inputs.people![0].id;
    change(s, `[data-f="person-name"][data-v="${id}"]`, '<img src=x onerror=alert(1)>');
    expect(food(s).querySelector('img')).toBeNull();
    expect(needsRows(s)[0][0]).toBe('<img src=x onerror=alert(1)>');
  });

  const WOMAN: Person = {
    id: 'p1',
    name: 'Ann',
    age: 30,
    sex: 'f',
    cm: 161,
    kg: 77,
    activity: 'active',
    preg: 2,
  };
  it.each<[string, string, string, Partial<Person> | null]>([
    ['name', 'x'.repeat(50), 'cut to 40', { name: 'x'.repeat(40) }],
    ['age', '200', 'at most 110', { age: 110 }],
    ['age', 'abc', 'unreadable: as was', null],
    ['age', '12', 'under 14: no pregnancy', { age: 12, preg: undefined }],
    ['sex', 'm', 'a man loses pregnancy', { sex: 'm', preg: undefined }],
    ['stage', 'nurse9', 'nursing 7–12 months is 9', { preg: undefined, lactMonths: 9 }],
    ['stage', '', 'neither', { preg: undefined, lactMonths: undefined }],
    ['activity', 'sleepy', 'unknown activity: as was', null],
    ['activity', 'toString', 'a name every object inherits: as was', null],
    ['lb', '1', 'at least 2 kg', { kg: 2 }],
    ['ft', '6', 'feet keep the inches', { cm: (6 * 12 + 3) * 2.54 }],
    ['in', '0', 'inches keep the feet', { cm: 5 * 12 * 2.54 }],
    ['in', '-200', 'at least 40 cm', { cm: 40 }],
  ])('%s "%s": %s', (field, value, _, changed) => {
    // sizes to the micrometre and milligram; toEqual takes a property set to undefined as absent
    const norm = (p: Person) => ({ ...p, cm: +p.cm.toFixed(3), kg: +p.kg.toFixed(3) });
    expect(norm(personWith(WOMAN, field, value))).toEqual(norm({ ...WOMAN, ...changed }));
  });

  it('reads 161 cm as 5 ft 3 in', () => {
    expect(feetInches(161)).toEqual([5, 3]);
  });

  it.each([
    ['counts agree by age', [35, 33, 10], 2, 1, true],
    ['as many people, a child counted as adult', [35, 17, 10], 2, 1, false],
  ])('a stored list %s: kept %s', (_, ages, adults, kids, kept) => {
    const people = ages.map((age, n) => ({ ...WOMAN, id: `p${n}`, age }));
    expect(peopleFit({ people, adults, kids })).toBe(kept);
  });
});

describe('crops: leaving out, putting back, adding', () => {
  it('leaving potatoes out moves the calories onto the other staples; putting back restores them', async () => {
    const { s } = await deployed('single');
    const before = planOf(s);
    expect(cropNames(s)).toContain('Potatoes');
    press(s, 'cropSkip', 'potato');
    expect(s.inputs.cropsSkip).toEqual(['potato']);
    expect(cropNames(s)).not.toContain('Potatoes');
    const after = planOf(s);
    const staple = (g: GardenPlan, id: string) =>
      g.plantings.find((p) => p.crop.id === id && p.why === 'staple')?.ft2 ?? 0;
    expect(staple(after, 'wsquash')).toBeGreaterThan(staple(before, 'wsquash'));
    // the staples still fill the calorie goal (beans for protein come on top)
    expect(after.got.kcal).toBeGreaterThanOrEqual(after.target.kcal * 0.999);
    expect(food(s).querySelector('.dp-left')?.textContent).toContain('You left out potatoes.');
    press(s, 'cropsBack');
    expect(s.inputs.cropsSkip).toBeUndefined();
    expect(cropNames(s)).toEqual(before.plantings.map((p) => p.crop.name));
  });

  it('adding a crop plants it as added; leaving it out takes it off the added list', async () => {
    const { s } = await deployed('single');
    change(s, '[data-f="cropAdd"]', 'okra');
    expect(s.inputs.cropsAdd).toEqual(['okra']);
    expect(cropRows(s).find((r) => r.name === 'Okra')?.why).toBe('Added');
    expect(food(s).querySelector('[data-f="cropAdd"] option[value="okra"]')).toBeNull();
    press(s, 'cropSkip', 'okra');
    expect([s.inputs.cropsAdd, s.inputs.cropsSkip]).toEqual([[], ['okra']]);
    // adding a crop left out puts it back
    change(s, '[data-f="cropAdd"]', 'okra');
    expect([s.inputs.cropsAdd, s.inputs.cropsSkip]).toEqual([['okra'], []]);
    change(s, '[data-f="cropAdd"]', 'nope');
    expect(s.inputs.cropsAdd).toEqual(['okra']);
  });

  it('a crop the season is too short for is listed with its reason and cannot be added', async () => {
    const { s, host } = await deployed('single');
    host.current = SHORT_SEASON;
    const left = food(s).querySelector('.dp-left')?.textContent ?? '';
    // 90 days from two weeks after the last frost don't fit in 100; watermelon's 80 do
    expect(left).toContain('Sweet potatoes: Season too short');
    expect(left).not.toContain('Watermelon');
    expect(food(s).querySelector('[data-f="cropAdd"] option[value="sweetpotato"]')).toBeNull();
    expect(food(s).querySelector('[data-f="cropAdd"] option[value="watermelon"]')).not.toBeNull();
  });
});

describe('grow methods and frost dates', () => {
  it.each([
    ['rows', 'rows', /ft of row/, /ft of row/],
    ['bags', 'bags', /bags/, /bags/],
    ['beds', 'beds', /bed/, /bed/],
    // a single person's staples pass ten beds' worth, so auto puts them in rows
    ['auto', undefined, /bed/, /ft of row/],
  ])('%s: stored as %s, the amounts follow', async (id, stored, fresh, staple) => {
    const { s } = await deployed('single');
    press(s, 'growMethod', id);
    expect(s.inputs.growMethod).toBe(stored);
    const on = food(s).querySelector('.dp-method.is-on');
    expect(on?.getAttribute('data-v')).toBe(id);
    const amountOf = (crop: string) => cropRows(s).find((r) => r.name === crop)?.amount;
    expect(amountOf('Tomatoes')).toMatch(fresh);
    expect(amountOf('Potatoes')).toMatch(staple);
    const srcs = food(s).querySelector('.dp-methods + .dp-note')?.textContent ?? '';
    expect(srcs.includes('Growing vegetables in containers')).toBe(id === 'bags');
  });

  it('grow bags leave out the crops that do not suit a pot, with the reason', async () => {
    const { s } = await deployed('single');
    press(s, 'growMethod', 'bags');
    expect(food(s).querySelector('.dp-left')?.textContent).toContain(
      'Sweet potatoes: Not suited to grow bags or pots.',
    );
  });

  it.each([
    ['no data', testCounty(), FOOD_TEXT.noFrost],
    ['no frost', testCounty({ freeze_months: 0 }), FOOD_TEXT.frostFree],
    [
      'Sevier (three freezing months)',
      SEVIER,
      'Last spring frost about Feb 25, first fall frost about Nov 26: about 274 frost-free days.',
    ],
  ])('frost dates for %s', (_, county, text) => {
    expect(frostText(frostDates(county))).toBe(text);
  });

  it.each([
    ['tomato', 'Indoors Jan 7 · Set out Feb 25 · Pick May 6'],
    ['kale', 'Sow Jan 14 · Pick Mar 5 · Sow again Oct 15'],
    ['garlic', 'Plant Dec 7'],
  ])('when %s goes in and comes out in Sevier', (id, text) => {
    const crop = cropById(id)!;
    expect(whenText(crop, plantingDates(crop, frostDates(SEVIER)))).toBe(text);
  });

  it('the crop table dates crops only where there are frost dates', async () => {
    const { s, host } = await deployed('single');
    const heads = () => [...food(s).querySelectorAll('.dp-crops th')].map((x) => x.textContent);
    expect(heads()).toContain('When');
    host.current = testCounty();
    expect(heads()).not.toContain('When');
  });
});

describe('watch it grow', () => {
  function withGarden() {
    const shown: (number | null)[] = [];
    return { shown, over: { garden: (_: unknown, day: number | null) => shown.push(day) } };
  }

  it('the day slider shows the garden on that day; play moves the slider', async () => {
    const { shown, over } = withGarden();
    const { s, host } = await deployed('single', over);
    change(s, '[data-f="gardenDay"]', '200');
    expect(shown.at(-1)).toBe(200);
    expect(food(s).querySelector('.dp-day')?.textContent).toBe('Day 200: Jul 19');
    expect(food(s).querySelector('[data-a="preview"]')?.textContent).toBe(FOOD_TEXT.unshow);
    press(s, 'play');
    expect(food(s).querySelector('[data-a="play"]')?.textContent).toBe(FOOD_TEXT.pause);
    host.timers.advance(90);
    host.timers.advance(90);
    expect(food(s).querySelector<HTMLInputElement>('[data-f="gardenDay"]')?.value).toBe('204');
    expect(food(s).querySelector('.dp-day')?.textContent).toBe('Day 204: Jul 23');
    press(s, 'play');
    press(s, 'preview');
    expect(shown.at(-1)).toBeNull();
    expect(food(s).querySelector('[data-a="preview"]')?.textContent).toBe(FOOD_TEXT.show);
  });

  it('rebuilding lays the lot out again with the garden as planned now', async () => {
    let finish = () => undefined as void;
    const { s, host } = await deployed('single');
    const first = host.deployed.length;
    host.deploy = (inputs) => {
      host.deployed.push(structuredClone(inputs));
      return new Promise<void>((r) => (finish = r));
    };
    press(s, 'growMethod', 'rows');
    press(s, 'rebuildGarden');
    const busy = food(s).querySelector<HTMLButtonElement>('[data-a="rebuildGarden"]');
    expect([busy?.textContent, busy?.disabled]).toEqual([FOOD_TEXT.rebuilding, true]);
    expect(host.deployed.slice(first).map((x) => x.growMethod)).toEqual(['rows']);
    finish();
    await settle();
    expect(food(s).querySelector('[data-a="rebuildGarden"]')?.textContent).toBe(FOOD_TEXT.rebuild);
    host.deploy = () => Promise.reject(new Error('down'));
    press(s, 'rebuildGarden');
    await settle();
    expect(host.toasts.at(-1)).toBe("Couldn't rebuild the plan");
  });
});

describe('crop library', () => {
  it('lists every crop; a crop opens to its page for this county', async () => {
    const { s, host } = await deployed('single');
    expect(food(s).textContent).toContain('32 crops so far');
    expect(food(s).querySelector('.dp-library')).toBeNull();
    press(s, 'library');
    expect(food(s).querySelectorAll('.dp-library > li')).toHaveLength(32);
    press(s, 'crop', 'tomato');
    const page = () => food(s).querySelector('.dp-crop-page')?.textContent ?? '';
    expect(page()).toContain('Solanum lycopersicum · Vitamins');
    expect(page()).toContain('Set out Feb 25');
    expect(page()).toContain('18–36 in apart, rows 36–50 in apart');
    expect(page()).toContain('FoodData Central 170457');
    host.current = SHORT_SEASON;
    press(s, 'crop', 'tomato');
    press(s, 'crop', 'sweetpotato');
    expect(page()).toContain('Season too short');
    press(s, 'library');
    expect(food(s).querySelector('.dp-library')).toBeNull();
  });
});

describe('stored food answers', () => {
  const person = { id: 'p1', name: 'Al', age: 40, sex: 'm', cm: 170, kg: 70, activity: 'low' };
  it.each([
    [
      'a person with an unknown activity',
      { people: [{ ...person, activity: 'sleepy' }] },
      'people',
    ],
    [
      'a person whose activity is a name every object inherits',
      { people: [{ ...person, activity: 'constructor' }] },
      'people',
    ],
    ['a person without a weight', { people: [{ ...person, kg: null }] }, 'people'],
    ['a grow method that is a number', { growMethod: 3 }, 'growMethod'],
    ['crops left out as text', { cropsSkip: 'potato' }, 'cropsSkip'],
    ['crops added holding a number', { cropsAdd: ['okra', 2] }, 'cropsAdd'],
  ])('%s: dropped, the rest kept, the stored text kept aside', (_, bad, key) => {
    const store = new MemoryStore();
    const text = JSON.stringify({ inputs: { v: 1, savings: 5, ...bad } });
    store.set(DEPLOY_KEY, text);
    const s = loadDeploy(store);
    expect(s.inputs).not.toHaveProperty(key);
    expect(s.inputs.savings).toBe(5);
    expect(store.get(`${DEPLOY_KEY}.unreadable`)).toBe(text);
  });

  it('well-shaped food answers stay', () => {
    const store = new MemoryStore();
    const answers = {
      people: [person, { ...person, id: 'p2', sex: 'f', preg: 3 }],
      growMethod: 'rows',
      cropsSkip: ['potato'],
      cropsAdd: ['okra'],
    };
    store.set(DEPLOY_KEY, JSON.stringify({ inputs: { v: 1, ...answers } }));
    expect(loadDeploy(store).inputs).toMatchObject(answers);
    expect(store.get(`${DEPLOY_KEY}.unreadable`)).toBeNull();
  });
});
