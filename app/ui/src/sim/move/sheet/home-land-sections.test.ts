// @vitest-environment jsdom
// The card's home, food and land sections on a deployed plan: where each shows, what it says
// for the lot and the county, and what its buttons and fields change.
import { afterEach, describe, expect, it } from 'vitest';
import { DeploySheet } from './sheet';
import { clickAt, deployHousehold, type FakeHost, OpenSheets, settle, typeAt } from './testing';
import type { DeployHost } from './host';
import type { PlanTab } from './organise';
import { createCatalog } from '../../catalog';
import { usd } from './plan-view';
import { foodShareOf } from './food-section';
import { bedsText } from './food-crops';
import { layoutFromInputs } from '../site';
import type { WildlifeReport } from '../../geodata/wildlife';
import type { AnimalGroup } from '../../geodata/wildlife-taxa';

const sheets = new OpenSheets();
afterEach(() => sheets.closeAll());

/** A single person's plan deployed in the host's county. */
async function deployed(
  over: Partial<DeployHost> = {},
): Promise<{ s: DeploySheet; host: FakeHost }> {
  const { s, host } = sheets.open(over);
  await deployHousehold(s);
  return { s, host };
}

/** The block of a section in a plan tab, opened. */
function blockIn(s: DeploySheet, tab: PlanTab, title: string): HTMLDetailsElement {
  s.ui.cardTab = tab;
  s.ui.open.add(title);
  s.showView('plan');
  const el = s.card.querySelector<HTMLDetailsElement>(`details[data-block="${title}"]`);
  if (!el) throw new Error(`no block ${title}`);
  return el;
}

describe('design that heats and cools itself', () => {
  it.each([
    ['long side east-west', 5, 2, '1 to check, 2 fine', false],
    ['long side north-south', 2, 5, '2 to check, 1 fine', true],
  ])('%s', async (_, halfW, halfD, summary, turn) => {
    const turned: [string, number][] = [];
    const { s } = await deployed({
      mainHome: () => ({ uid: 'h1', halfW, halfD, rot: 0 }),
      turnHome: (uid, rot) => turned.push([uid, rot]),
    });
    const b = blockIn(s, 'home', 'Design that heats and cools itself');
    expect(b.querySelector('.dp-sum')?.textContent).toBe(summary);
    const button = b.querySelector<HTMLElement>('[data-a="turn"]');
    expect(!!button).toBe(turn);
    button?.click();
    expect(turned).toEqual(turn ? [['h1', 270]] : []);
  });
});

describe('soil', () => {
  const SOIL_ROW = {
    muname: 'Dandridge silt loam',
    compname: 'Dandridge',
    pct: 80,
    drainage: 'Poorly drained',
    ph: 5.4,
    om: 2,
    sand: null,
    silt: null,
    clay: null,
    texture: 'silt loam',
  };

  it.each([
    ['no pin', undefined, undefined, 'Pin your land in the land checklist above'],
    [
      'the survey answers',
      () => Promise.resolve([SOIL_ROW]),
      1,
      'Silt loam, poorly drained, pH about 5.4, 2% organic matter',
    ],
    [
      'the survey is down',
      () => Promise.reject(new Error('Soil Data Access 503')),
      1,
      "Couldn't reach USDA's soil survey just now.",
    ],
    ['no survey here', () => Promise.resolve([]), 1, 'The soil survey has no data at that pin.'],
  ])('%s', async (_, soil, asked, text) => {
    let calls = 0;
    const { s } = await deployed(soil ? { soil: () => (calls++, soil()) } : {});
    if (soil) s.inputs.pin = { lat: 35.8, lon: -83.5 };
    blockIn(s, 'food', 'Soil: know it, then fix it');
    await settle();
    s.refresh();
    expect(
      s.card.querySelector('[data-block="Soil: know it, then fix it"]')?.textContent,
    ).toContain(text);
    expect(calls).toBe(asked ?? 0);
  });

  it('drops an answer for a pin moved since, and asks again for the new pin', async () => {
    const answers: ((rows: (typeof SOIL_ROW)[]) => void)[] = [];
    const { s } = await deployed({ soil: () => new Promise((resolve) => answers.push(resolve)) });
    s.inputs.pin = { lat: 35.8, lon: -83.5 };
    blockIn(s, 'food', 'Soil: know it, then fix it');
    s.inputs.pin = { lat: 36, lon: -84 };
    s.refresh();
    expect(answers).toHaveLength(2);
    answers[0]([SOIL_ROW]);
    await settle();
    expect(s.card.textContent).toContain('Looking up the soil at your pin…');
    answers[1]([{ ...SOIL_ROW, texture: 'clay', drainage: 'Well drained' }]);
    await settle();
    expect(s.card.textContent).toContain('Clay, well drained');
    expect(answers).toHaveLength(2);
  });

  it.each([
    ['5.5', { ph: 5.5 }, 'pH 5.5: on the acid side'],
    ['7,4', { ph: 7.4 }, 'pH 7.4: on the alkaline side'],
    ['abc', {}, 'pH: test first'],
  ])('keeps the soil test pH %s', async (typed, stored, title) => {
    const { s } = await deployed();
    s.inputs.soilTest = { ph: 6.5 };
    const b = blockIn(s, 'food', 'Soil: know it, then fix it');
    typeAt(b, '[data-f="soil"][data-v="ph"]', typed);
    expect(s.inputs.soilTest).toEqual(stored);
    expect(s.card.textContent).toContain(title);
  });
});

describe('the county card', () => {
  it.each([
    ['from the county record', 4.5, () => Promise.resolve(9), '4.5 h', 0],
    ['looked up for the place', null, () => Promise.resolve(4.84), '4.8 h', 1],
    ['lookup failing', null, () => Promise.reject(new Error('off')), null, 1],
    ['no lookup', null, undefined, null, 0],
  ])('sun hours %s', async (_, solar, sunHours, shown, asked) => {
    let calls = 0;
    const { s, host } = await deployed(sunHours ? { sunHours: () => (calls++, sunHours()) } : {});
    host.current = { ...host.current!, solar_kwh_m2_day: solar };
    s.showView('location');
    await settle();
    s.showView('plan');
    s.showView('location');
    const card = s.card.querySelector('.lc')!;
    expect(card.textContent).toContain('Sevier');
    const sun = [...card.querySelectorAll('.lc-tile')].find((t) =>
      t.textContent?.includes('full sun a day'),
    );
    expect(sun?.querySelector('b')?.textContent ?? null).toBe(shown);
    expect(calls).toBe(asked);
  });
});

describe('the land checklist', () => {
  const TITLE = 'Before you buy: the land checklist';
  const summary = (s: DeploySheet) =>
    s.card.querySelector(`[data-block="${TITLE}"] .dp-sum`)?.textContent ?? '';

  it('counts lines marked fine, and a second press on the same mark clears it', async () => {
    const { s } = await deployed();
    s.ui.open.add(TITLE);
    s.showView('location');
    const n = s.card.querySelectorAll('[data-a="landMark"][data-v$=":pass"]').length;
    expect(n).toBeGreaterThan(10);
    expect(summary(s)).toBe(`0 of ${n} checked`);
    const zoning = () => s.card.querySelector('[data-v="zoning:pass"]')!.closest('.dp-lc')!;
    const auto = zoning().querySelector('.dp-note')?.textContent;
    expect(auto).toBeTruthy();
    for (const [m, stored, count] of [
      ['pass', 'pass', 1],
      ['fail', 'fail', 0],
      ['fail', undefined, 0],
    ] as const) {
      clickAt(s.card, `[data-a="landMark"][data-v="zoning:${m}"]`);
      expect(s.inputs.land?.zoning).toBe(stored);
      expect(summary(s)).toBe(`${count} of ${n} checked`);
      expect(zoning().querySelector('.dp-note')?.textContent).toBe(stored ? undefined : auto);
    }
  });

  it.each([
    ['no wildfire', null, [], null],
    ['the county lists wildfire', 'Wildfire, Flood', [], 'Nothing in the wrong zone right now.'],
    [
      'a woodpile too close',
      null,
      [{ level: 'fail' as const, text: 'Firewood is 4 ft from the cabin.' }],
      'Firewood is 4 ft from the cabin.',
    ],
  ])('defensible space: %s', async (_, hazards, issues, text) => {
    const shown: boolean[] = [];
    const { s, host } = await deployed({
      fireIssues: () => issues,
      fireZones: () => {
        shown.push(!(shown.at(-1) ?? false));
        return shown.at(-1)!;
      },
    });
    host.current = { ...host.current!, hazards };
    s.ui.open.add(TITLE);
    s.showView('location');
    const block = s.card.querySelector(`[data-block="${TITLE}"]`)!;
    expect(block.textContent?.includes('Wildfire: defensible space')).toBe(text !== null);
    if (text === null) return;
    expect(block.textContent).toContain(text);
    expect(block.textContent?.includes('This county lists wildfire as a hazard.')).toBe(!!hazards);
    clickAt(s.card, '[data-a="fireZones"]');
    clickAt(s.card, '[data-a="fireZones"]');
    expect(shown).toEqual([true, false]);
    expect(s.card.querySelector('[data-a="fireZones"]')?.textContent).toBe(
      'Show fire zones on the lot',
    );
  });
});

describe('wildlife seen nearby', () => {
  const TITLE = 'Wildlife seen nearby';
  const animal = (key: number, name: string, records: number, group: AnimalGroup = 'mammals') => ({
    key,
    name,
    sci: name,
    group,
    records,
  });
  const predators = Array.from({ length: 10 }, (_, i) => ({
    ...animal(100 + i, `Predator ${i}`, 10 + i),
    flag: 'predator' as const,
  }));
  const REPORT: WildlifeReport = {
    radiusKm: 40,
    years: [2016, 2026],
    total: 12345,
    flagged: [...predators, { ...animal(7, 'Copperhead', 3, 'reptiles'), flag: 'venom' }],
    top: {
      mammals: [animal(1, 'White-tailed deer', 900)],
      birds: [],
      reptiles: [],
      amphibians: [],
    },
  };

  const body = (s: DeploySheet) => s.card.querySelector(`[data-block="${TITLE}"]`)!;

  it('tells the records, the flagged species most recorded first, and the most recorded', async () => {
    let calls = 0;
    const { s } = await deployed({ wildlife: () => (calls++, Promise.resolve(REPORT)) });
    s.ui.open.add(TITLE);
    s.showView('location');
    expect(body(s).textContent).toContain('Looking up what people have recorded around Sevier…');
    await settle();
    s.refresh();
    const text = body(s).textContent ?? '';
    expect(text).toContain(
      '12,345 records of mammals, birds, reptiles and amphibians within 40 km (25 miles) of the middle of Sevier since 2016.',
    );
    const names = [...body(s).querySelectorAll('.dp-wild li a')].map((a) => a.textContent);
    expect(names).toEqual(
      [9, 8, 7, 6, 5, 4, 3, 2].map((i) => `Predator ${i}`).concat('Copperhead'),
    );
    expect(text.indexOf('Predators of poultry')).toBeLessThan(text.indexOf('Venomous'));
    expect(body(s).querySelector('a[data-v="https://www.gbif.org/species/1"]')?.textContent).toBe(
      'White-tailed deer',
    );
    expect(text).toContain('Mammals:');
    expect(text).not.toContain('Birds:');
    expect(calls).toBe(1);
  });

  it.each([
    [
      'a failed lookup',
      () => Promise.reject(new Error('down')),
      "Couldn't reach GBIF for wildlife records just now.",
    ],
    [
      'no answer',
      () => Promise.resolve(null),
      "Couldn't reach GBIF for wildlife records just now.",
    ],
    [
      'nothing flagged',
      () => Promise.resolve({ ...REPORT, flagged: [] }),
      'No predators, garden raiders or venomous species among the records.',
    ],
  ])('%s', async (_, wildlife, text) => {
    const { s } = await deployed({ wildlife });
    s.ui.open.add(TITLE);
    s.showView('location');
    await settle();
    s.refresh();
    expect(body(s).textContent).toContain(text);
  });
});

describe('home types side by side', () => {
  const TITLE = 'Home types side by side';
  const catalog = createCatalog();
  const card = (s: DeploySheet, type: string) =>
    s.card.querySelector(`[data-block="${TITLE}"] [data-v="${type}"]`)?.closest('.dp-home') ??
    [...s.card.querySelectorAll(`[data-block="${TITLE}"] .dp-home.is-on`)][0];

  it('prices and times each home as the plan would with it, and switching rebuilds around it', async () => {
    const { s, host } = await deployed({ catalogItem: (id) => catalog.byId.get(id) });
    blockIn(s, 'home', TITLE);
    expect(s.card.querySelector(`[data-block="${TITLE}"] .is-on em`)?.textContent).toBe(
      'In your plan',
    );
    const cabin = card(s, 'cabin');
    const [price, , , , moveIn] = [...cabin.querySelectorAll('.dp-facts > span')].map((x) =>
      x.childNodes[0].textContent?.trim(),
    );
    clickAt(cabin, '[data-a="home"]');
    expect(card(s, 'cabin')?.querySelector('em')?.textContent).toBe('Rebuilding…');
    expect(
      s.card.querySelector('[data-a="home"][data-v="modular"]')?.hasAttribute('disabled'),
    ).toBe(true);
    await settle();
    expect(host.deployed.at(-1)?.home).toBe('cabin');
    expect(host.toasts.at(-1)).toBe('Now planned around the cabin kit');
    const home = s.roadFor().steps.find((x) => x.id === 'home')!;
    expect(usd(home.lines[0].price)).toBe(price);
    const m = s.roadFor().moveInMonth;
    expect(moveIn).toBe(m === null ? 'Not yet' : m === 0 ? 'Now' : `Month ${m}`);
    expect(card(s, 'cabin')?.querySelector('em')?.textContent).toBe('In your plan');
  });

  it('says so when the rebuild fails', async () => {
    const { s, host } = await deployed({ catalogItem: (id) => catalog.byId.get(id) });
    host.deploy = () => Promise.reject(new Error('no'));
    blockIn(s, 'home', TITLE);
    clickAt(s.card, '[data-a="home"][data-v="cabin"]');
    await settle();
    expect(host.toasts.at(-1)).toBe("Couldn't rebuild the plan");
  });
});

describe('food plan', () => {
  const TITLE = 'Food plan';

  it.each([
    ['0.35', 0.35, 'Grow 35% of your food'],
    ['0.9', 0.6, 'Grow 60% of your food'],
  ])('keeps the share %s as %s', async (typed, stored, summary) => {
    const { s } = await deployed();
    const b = blockIn(s, 'food', TITLE);
    typeAt(b, '[data-f="food"]', typed);
    expect(s.inputs.foodShare).toBe(stored);
    expect(s.card.querySelector(`[data-block="${TITLE}"] .dp-sum`)?.textContent).toBe(summary);
  });

  it('shows what the garden covers against the goal, in the goal units', async () => {
    const { s, host } = await deployed();
    const g = layoutFromInputs(s.inputs, host.current).garden;
    const b = blockIn(s, 'food', TITLE);
    const rows = [...b.querySelectorAll('.dp-cover small')].map((x) => x.textContent);
    expect(rows[0]).toBe(
      `${Math.round(g.got.kcal).toLocaleString('en-US')} of ${Math.round(g.target.kcal).toLocaleString('en-US')} kcal a year`,
    );
    expect(rows[1]).toBe(
      `${Math.round(g.got.protein / 1000).toLocaleString('en-US')} of ${Math.round(g.target.protein / 1000).toLocaleString('en-US')} kg a year`,
    );
    expect(b.querySelectorAll('.dp-crops tbody tr')).toHaveLength(g.plantings.length);
  });

  it.each([
    [0.25, '¼ bed'],
    [0.5, '½ bed'],
    [1, '1 bed'],
    [2.4, '2 beds'],
  ])('writes %s beds as "%s"', (beds, text) => {
    expect(bedsText(beds)).toBe(text);
  });

  it.each([
    ['', 0.2],
    ['abc', 0.2],
    ['0.01', 0.05],
    ['0.45', 0.45],
  ])('reads a typed share %s as %s', (typed, share) => {
    expect(foodShareOf(typed)).toBe(share);
  });
});
