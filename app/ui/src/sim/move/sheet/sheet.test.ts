// @vitest-environment jsdom
// The move-plan sheet against a fake designer on a manual clock: the start sheet and Deploy, the
// plan record and money summary it writes, money and buying on the roadmap, vehicles, the pin,
// the chore calendar's names, and outside text shown as text.
import { afterEach, describe, expect, it } from 'vitest';
import { MONEY_KEY, planFinance, loadPlan } from '../../../plan/model';
import { PLAN_KEY } from '../../../plan/record';
import { DEPLOY_KEY } from './state';
import { DeploySheet } from './sheet';
import { clickAt, type FakeHost, OpenSheets, settle, typeAt } from './testing';
import { FUND_ADD_HELP, FUND_TAKE_OUT } from './ledger';
import { VEHICLE_EMPTY, VEHICLE_OFFLINE, VIN_UNDECODED } from './vehicles';
import { PIN_ABROAD, PIN_MIRRORED } from './land';

const sheets = new OpenSheets();
afterEach(() => sheets.closeAll());

/** Answers the start sheet: Sevier County, one person, and deploys. */
async function deploySolo(s: DeploySheet, host: FakeHost): Promise<void> {
  s.showStart();
  typeAt(s.sheet, '.dp-search', 'sevier');
  host.timers.advance(220);
  await settle();
  clickAt(s.sheet, '[data-a="pick"]');
  await settle();
  clickAt(s.sheet, '[data-a="household"][data-v="single"]');
  clickAt(s.sheet, '[data-a="deploy"]');
  await settle();
}

describe('the start sheet and Deploy', () => {
  it('deploys a single person in Sevier County and writes the plan record and money summary', async () => {
    const { s, host } = sheets.open();
    await deploySolo(s, host);
    expect(host.deployed).toHaveLength(1);
    expect(host.deployed[0]).toMatchObject({ household: 'single', place: { id: '47155' } });
    expect(s.deployed).toBe(true);
    expect(s.sheet.hidden).toBe(true);
    expect(s.card.hidden).toBe(false);
    const stored = JSON.parse(host.store.get(DEPLOY_KEY) ?? '{}') as { deployedAt: number };
    expect(stored.deployedAt).toBe(host.now());
    const plan = JSON.parse(localStorage.getItem(PLAN_KEY) ?? '{}') as {
      where: { shortlist: string[] };
    };
    expect(plan).toMatchObject({
      started: true,
      who: { household: 'solo' },
      how: { tier: 'stage5' },
    });
    expect(plan.where.shortlist[0]).toBe('47155');

    s.showView('plan');
    const money = JSON.parse(localStorage.getItem(MONEY_KEY) ?? 'null') as { cash: number };
    expect(money).toMatchObject({ v: 1, fips: '47155', home: 'shell', savings: 20000 });
    expect(money.cash).toBeGreaterThan(0);
    const design = {
      exists: true,
      available: true,
      acres: 1,
      people: 1,
      preset: null,
      lines: [],
      extras: [],
      itemCount: 4,
      math: null,
      tierGear: {},
      fips: '47155',
    };
    const finance = planFinance(loadPlan(), design, null);
    expect(finance.cashToMoveIn).toBe(money.cash);
  });

  it('writes no money summary for a village or while the location view is painted', async () => {
    const { s, host } = sheets.open();
    s.showStart();
    clickAt(s.sheet, '[data-a="household"][data-v="village"]');
    clickAt(s.sheet, '[data-a="deploy"]');
    await settle();
    s.showView('plan');
    expect(localStorage.getItem(MONEY_KEY)).toBeNull();
    expect(s.card.textContent).toContain('Loans for a village are worked out per family');

    const solo = sheets.open();
    await deploySolo(solo.s, solo.host);
    localStorage.removeItem(MONEY_KEY);
    solo.s.showView('location');
    expect(localStorage.getItem(MONEY_KEY)).toBeNull();
    void host;
  });

  it('lets a deploy go after 25 s, and toasts one that fails, marking the plan deployed either way', async () => {
    const slow = sheets.open({ deploy: () => new Promise(() => undefined) });
    slow.s.showStart();
    clickAt(slow.s.sheet, '[data-a="deploy"]');
    expect(slow.s.sheet.textContent).toContain('Building your plan…');
    slow.host.timers.advance(24_999);
    await settle();
    expect(slow.s.deployed).toBe(false);
    slow.host.timers.advance(1);
    await settle();
    expect(slow.s.deployed).toBe(true);
    expect(slow.s.card.hidden).toBe(false);

    const bad = sheets.open({ deploy: () => Promise.reject(new Error('no')) });
    bad.s.showStart();
    clickAt(bad.s.sheet, '[data-a="deploy"]');
    await settle();
    expect(bad.host.toasts).toContain('Something went wrong building the plan');
    expect(bad.s.deployed).toBe(true);
  });

  it('gives a new plan without loans the good-credit loans and keeps marks and ledger on a second deploy', async () => {
    const { s, host } = sheets.open();
    await deploySolo(s, host);
    expect(s.inputs.finance?.land?.loan).toBe('land-loan');
    s.state.marks.land = 'have';
    s.state.funds.push({ at: '2026-12-17', amt: 5, kind: 'add' });
    s.showStart();
    clickAt(s.sheet, '[data-a="deploy"]');
    await settle();
    expect(s.state.marks).toEqual({ land: 'have' });
    expect(s.state.funds).toHaveLength(1);
  });
});

describe('money on the roadmap', () => {
  it('logs "+$100", and says what to type for a bad amount', async () => {
    const { s, host } = sheets.open();
    await deploySolo(s, host);
    s.showView('roadmap');
    clickAt(s.card, '[data-act="add"][data-amt="100"]');
    expect(s.inputs.savings).toBe(20100);
    expect(s.state.funds.at(-1)).toMatchObject({ amt: 100, kind: 'add', at: '2026-12-17' });
    for (const [text, message] of [
      ['abc', FUND_ADD_HELP],
      ['-50', FUND_TAKE_OUT],
    ]) {
      typeAt(s.card, '[data-field="amount"]', text);
      clickAt(s.card, '[data-act="add-other"]');
      expect(host.toasts.at(-1)).toBe(message);
    }
    expect(s.state.funds).toHaveLength(1);
  });

  it('ignores a second "I bought it" within 450 ms', async () => {
    const { s, host } = sheets.open();
    await deploySolo(s, host);
    s.inputs.savings = 10_000_000;
    s.showView('roadmap');
    const first = s.card.querySelector<HTMLElement>('[data-act="buy"]')!;
    const id = first.dataset.step!;
    first.click();
    expect(s.state.marks[id]).toBe('done');
    host.timers.advance(449);
    clickAt(s.card, `[data-act="open"][data-step="${id}"]`);
    clickAt(s.card, `[data-a="buy"][data-v="${id}"]`);
    expect(s.state.marks[id]).toBe('done');
    host.timers.advance(1);
    clickAt(s.card, `[data-a="buy"][data-v="${id}"]`);
    expect(s.state.marks[id]).toBeUndefined();
    expect(s.inputs.savings).toBe(10_000_000);
  });
});

describe('vehicles', () => {
  const add = async (s: DeploySheet, text: string) => {
    const vin = s.card.querySelector<HTMLInputElement>('.dp-vin')!;
    vin.value = text;
    clickAt(s.card, '[data-a="vehicleAdd"]');
    await settle();
  };

  it('adds a vehicle every time, saying what could not be looked up', async () => {
    // the decoder answers null for a result without a make
    const { s, host } = sheets.open({
      decodeVin: () => Promise.resolve(null),
      fuelEconomy: () => Promise.reject(new Error('offline')),
    });
    await deploySolo(s, host);
    s.ui.cardTab = 'life';
    s.showView('plan');
    await add(s, '');
    expect(host.toasts.at(-1)).toBe(VEHICLE_EMPTY);
    await add(s, '1FTFW1E5 0NFA 00001');
    expect(host.toasts.at(-1)).toBe(VIN_UNDECODED);
    await add(s, '2019 Ford F-150');
    expect(host.toasts.at(-1)).toBe(VEHICLE_OFFLINE);
    expect(s.inputs.vehicles?.map((v) => v.name)).toEqual([
      '1FTFW1E5 0NFA 00001',
      '2019 Ford F-150',
    ]);
    expect(s.inputs.vehicles?.[1]).toMatchObject({ year: 2019, make: 'Ford', model: 'F-150' });
  });
});

describe('the pin', () => {
  it.each([
    ['35, 111', PIN_MIRRORED],
    ['48.85, 2.35', PIN_ABROAD],
  ])('%s says %s', async (text, message) => {
    const { s, host } = sheets.open();
    await deploySolo(s, host);
    s.showView('location');
    typeAt(s.card, '.dp-pin', text);
    clickAt(s.card, '[data-a="pin"]');
    await settle();
    expect(s.card.querySelector('.dp-pinmsg')?.textContent).toBe(message);
    expect(s.inputs.pin).toBeUndefined();
  });

  it('says how far a pin is from the middle of the county, and a later lookup voids an earlier', async () => {
    let answer: (v: { name: string; lat: number; lon: number } | null) => void = () => undefined;
    const { s, host } = sheets.open({
      placeSearch: () => new Promise((r) => (answer = r)),
    });
    await deploySolo(s, host);
    s.showView('location');
    typeAt(s.card, '.dp-pin', 'Knoxville');
    clickAt(s.card, '[data-a="pin"]');
    const stale = answer;
    typeAt(s.card, '.dp-pin', '36.6, -83.52');
    clickAt(s.card, '[data-a="pin"]');
    await settle();
    stale({ name: 'Far away', lat: 40, lon: -100 });
    await settle();
    expect(s.inputs.pin).toEqual({ lat: 36.6, lon: -83.52 });
    expect(s.card.querySelector('.dp-pinmsg')?.textContent).toBe(
      "That's 90 km from the middle of Sevier.",
    );
  });
});

describe('names and outside text on the card', () => {
  it('writes names typed on the card into the chore calendar escaped', async () => {
    const { s, host } = sheets.open();
    await deploySolo(s, host);
    s.ui.cardTab = 'life';
    s.showView('plan');
    const field = s.card.querySelector<HTMLInputElement>('[data-f="chore"]')!;
    field.value = 'Ann, Bo; C\\D';
    field.dispatchEvent(new Event('change', { bubbles: true }));
    clickAt(s.card, '[data-a="choresCalendar"]');
    await settle();
    expect(host.toasts.at(-1)).toBe(
      'Calendar file saved. Open it to add the chores to your calendar.',
    );
    const unfold = (t: string) => t.replace(/\r\n /g, '');
    expect(unfold(host.files[0].text)).toContain('(Ann\\, Bo\\; C\\\\D)');
    // A text field drops line breaks; a name kept from elsewhere may hold one.
    const id = field.dataset.v!;
    s.inputs.names = { [id]: 'Ann\nMarie' };
    clickAt(s.card, '[data-a="choresCalendar"]');
    await settle();
    expect(unfold(host.files[1].text)).toContain('(Ann\\nMarie)');
    expect(unfold(host.files[1].text)).not.toContain('Ann\nMarie');
  });

  it('shows outside strings as text', async () => {
    const evil = '<img src=x onerror=alert(1)>';
    const { s, host } = sheets.open({
      decodeVin: () =>
        Promise.resolve({ name: evil, make: evil, model: evil, body: evil, year: 2020 }),
    });
    host.current = { ...host.current!, name: evil, state: evil };
    await deploySolo(s, host);
    s.inputs.spot = evil;
    s.inputs.vehicles = [{ id: 'v1', name: evil }];
    s.ui.cardTab = 'life';
    for (const view of ['plan', 'roadmap', 'location'] as const) {
      s.showView(view);
      expect(s.card.querySelector('img')).toBeNull();
    }
    s.showStart();
    expect(s.sheet.querySelector('img')).toBeNull();
    expect(s.sheet.textContent).toContain(`Planning for ${evil}, ${evil}`);
  });
});
