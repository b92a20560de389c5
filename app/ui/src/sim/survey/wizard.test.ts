// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PlaceHit } from '../app/options';
import { testInputs } from '../move/testing';
import type { MoveInputs } from '../move/types';
import { PICK_FAILED } from './answers';
import type { Suggestion } from './places';
import type { CountyRow } from './score';
import { AUTO_MS, SCORE_WAIT_MS, SURVEYING, SurveyWizard, type SurveyHost } from './wizard';

const ROWS: CountyRow[] = [
  {
    fips: '47155',
    name: 'Sevier',
    full_name: 'Sevier County',
    state: 'TN',
    lat: 35.8,
    population: 98000,
    land_cost_per_acre: 9000,
    score_solar: 9,
  },
  {
    fips: '48001',
    name: 'Anderson',
    full_name: '<img src=x onerror=alert(1)> County',
    state: 'TX',
    lat: 31.8,
    population: 58000,
    land_cost_per_acre: 4000,
    score_solar: 9,
  },
  {
    fips: '08013',
    name: 'Boulder',
    full_name: 'Boulder County',
    state: 'CO',
    lat: 40,
    population: 330000,
    land_cost_per_acre: 30000,
    score_solar: 2,
  },
];

interface Fake {
  host: SurveyHost;
  wizard: SurveyWizard;
  finish: ReturnType<typeof vi.fn>;
  pickPlace: ReturnType<typeof vi.fn>;
  open: ReturnType<typeof vi.fn>;
  cancel: ReturnType<typeof vi.fn>;
  locate: ReturnType<typeof vi.fn>;
  findPlace: ReturnType<typeof vi.fn>;
  saved: MoveInputs;
}

function fake(
  opts: { counties?: boolean; suggest?: Suggestion[]; hits?: PlaceHit[]; current?: string } = {},
): Fake {
  const root = document.createElement('div');
  document.body.append(root);
  const saved = testInputs();
  const finish = vi.fn(() => Promise.resolve());
  const pickPlace = vi.fn(() => Promise.resolve(true));
  const open = vi.fn();
  const cancel = vi.fn();
  const locate = vi.fn(() => Promise.resolve({ error: 'That is outside the US.' }));
  const findPlace = vi.fn(() => Promise.resolve(opts.hits ?? []));
  const host: SurveyHost = {
    root,
    county: () => ({ fips: opts.current ?? '01001', name: 'Autauga County', state: 'AL' }),
    findPlace,
    pickPlace,
    locate,
    saved: () => saved,
    finish,
    cancel,
    open,
  };
  if (opts.counties !== false) host.counties = () => Promise.resolve(ROWS);
  const wizard = new SurveyWizard(host, {
    clock: {
      setTimeout: (fn, ms) => setTimeout(fn, ms),
      clearTimeout: (id) => clearTimeout(id as number),
    },
    sources: {
      places: () => Promise.resolve(opts.suggest ?? []),
      streets: () => Promise.resolve([]),
    },
    geocoderOn: () => false,
    animals: [],
  });
  return { host, wizard, finish, pickPlace, open, cancel, locate, findPlace, saved };
}

/** The card on screen (not one sliding out). */
const card = () => document.querySelector<HTMLElement>('.sv-card:not(.is-out)')!;
const title = () => card().querySelector('.sv-title')!.textContent;
const buttons = () => [...card().querySelectorAll<HTMLButtonElement>('button')];
const button = (text: string) => {
  const b = buttons().find((x) => (x.querySelector('.sv-txt b') ?? x).textContent.trim() === text);
  if (!b) throw new Error(`no button "${text}" on "${title()}"`);
  return b;
};
const key = (k: string, target: Element = document.body) =>
  target.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true }));
const type = (field: string, text: string) => {
  const input = card().querySelector<HTMLInputElement>(`[data-field="${field}"]`)!;
  input.value = text;
  input.dispatchEvent(new Event('input', { bubbles: true }));
  return input;
};
/** Picks an option row by its label and lets the auto step move on. */
async function pick(label: string) {
  button(label).click();
  await vi.advanceTimersByTimeAsync(AUTO_MS);
}
const progress = () => document.querySelector<HTMLElement>('.sv-progress i')!.style.width;

/** From "Begin" through a new homestead, the people and money cards and off grid, to where the land is. */
async function toLand() {
  button('Begin').click();
  await pick('A new homestead');
  button('Continue').click(); // people
  button('Continue').click(); // cash
  button('Continue').click(); // monthly
  await pick('Fully off grid');
}

/** From the first card to the results of "Find me the best spot", every spot question answered. */
async function toResults(f: Fake, name = 'Ana') {
  f.wizard.start();
  type('name', name);
  await toLand();
  await pick('Find me the best spot');
  await pick('Anywhere');
  await pick('Four real seasons');
  await pick('A little is nice');
  await pick('Somewhere in between');
  await pick('Mountains');
  await pick('Near a small town');
  await pick('A few around');
  await pick('Yes');
  await pick('Some rules are fine');
  button('None of these').click(); // hazards
  await pick('A kitchen garden');
  await pick('The usual amount');
  await pick("It doesn't matter");
  await pick('About an acre');
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  document.body.replaceChildren();
  localStorage.clear();
});

describe('the best-spot road', () => {
  it('scores every county after its wait, shows matches as text and links out through the host', async () => {
    const f = fake();
    await toResults(f, 'Zoë<b>');
    expect(title()).toBe('Scoring every county…');
    expect(card().textContent).toContain(
      'Scoring every county in the country against your answers…',
    );
    await vi.advanceTimersByTimeAsync(SCORE_WAIT_MS);
    expect(title()).toBe("Here's where we'd look.");
    const hits = [...card().querySelectorAll('.sv-hit b')].map((b) => b.textContent);
    // strong sun and cheap land first; the county name with markup is shown as its text
    expect(hits[0]).toBe('<img src=x onerror=alert(1)> County, TX');
    expect(card().querySelector('img')).toBeNull();
    expect(card().textContent).toContain('% match');
    const link = card().querySelector<HTMLAnchorElement>('.sv-links a')!;
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    link.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    expect(f.open).toHaveBeenCalledWith(
      expect.stringMatching(/^https:\/\/www\.landwatch\.com\/texas-land-for-sale\//),
    );
  });

  it('going back from the results and on again scores anew and forgets the chosen county', async () => {
    const f = fake();
    await toResults(f);
    await vi.advanceTimersByTimeAsync(SCORE_WAIT_MS);
    button('Choose').click();
    expect(f.wizard.answers!.pick).not.toBeNull();
    key('Escape');
    expect(f.wizard.stepId).toBe('acres');
    await pick('About 5 acres');
    expect(f.wizard.stepId).toBe('results');
    expect(f.wizard.answers!.pick).toBeNull();
    expect(f.wizard.answers!.hits).toBeNull();
    expect(button('Continue').disabled).toBe(true);
    await vi.advanceTimersByTimeAsync(SCORE_WAIT_MS);
    expect(f.wizard.answers!.hits!.length).toBe(3);
  });

  it('"Cold and snowy" drops the snow answer and its card, and the progress total shrinks', async () => {
    const f = fake();
    await toResults(f);
    for (let i = 0; i < 13; i++) key('Escape');
    expect(f.wizard.stepId).toBe('seasons');
    const before = progress();
    expect(f.wizard.answers!.spot.snow).toBe('some');
    button('Cold and snowy').click();
    expect(f.wizard.answers!.spot.snow).toBeUndefined();
    expect(progress()).not.toBe(before);
    await vi.advanceTimersByTimeAsync(AUTO_MS);
    expect(f.wizard.stepId).toBe('rain');
  });
});

describe('the finish', () => {
  async function toReady(f: Fake) {
    await toResults(f);
    await vi.advanceTimersByTimeAsync(SCORE_WAIT_MS);
    button('Choose').click();
    button('Continue').click();
    button('Skip this').click(); // credit
    await pick('Not sure');
    await pick('Not yet');
    button('Continue').click(); // food
    await pick('A mix');
    expect(f.wizard.stepId).toBe('ready');
  }

  it('Enter loads the chosen county and hands the inputs over once; a second Enter does nothing', async () => {
    const f = fake();
    await toReady(f);
    let handOver = () => {};
    f.finish.mockReturnValueOnce(
      new Promise<void>((r) => {
        handOver = r;
      }),
    );
    key('Enter');
    key('Enter');
    await vi.advanceTimersByTimeAsync(0);
    expect(button('Building…').disabled).toBe(true);
    key('Enter');
    expect(f.pickPlace).toHaveBeenCalledTimes(1);
    expect(f.pickPlace).toHaveBeenCalledWith('48001');
    expect(f.finish).toHaveBeenCalledTimes(1);
    const inputs = f.finish.mock.calls[0][0] as MoveInputs;
    expect(inputs.who).toBe('Ana');
    expect(inputs.why?.length).toBeGreaterThan(0);
    handOver();
    await vi.advanceTimersByTimeAsync(0);
    expect(button('Build my homestead').disabled).toBe(false);
  });

  it('a county that cannot be loaded keeps the ready card with the error and hands nothing over', async () => {
    const f = fake();
    await toReady(f);
    f.pickPlace.mockResolvedValueOnce(false);
    button('Build my homestead').click();
    await vi.advanceTimersByTimeAsync(0);
    expect(f.wizard.stepId).toBe('ready');
    expect(card().querySelector('.sv-err')!.textContent).toBe(PICK_FAILED);
    expect(f.finish).not.toHaveBeenCalled();
    button('Build my homestead').click();
    await vi.advanceTimersByTimeAsync(0);
    expect(f.finish).toHaveBeenCalledTimes(1);
  });

  it('"Skip to simulator" closes, calls cancel and stores nothing', async () => {
    const f = fake();
    const before = structuredClone(f.saved);
    f.wizard.start();
    expect(f.host.root.classList.contains(SURVEYING)).toBe(true);
    type('name', 'Ana');
    button('Begin').click();
    await pick('Upgrade the home I have');
    document.querySelector<HTMLButtonElement>('.sv-leave')!.click();
    expect(f.cancel).toHaveBeenCalledTimes(1);
    expect(f.wizard.open).toBe(false);
    expect(f.host.root.classList.contains(SURVEYING)).toBe(false);
    expect(f.finish).not.toHaveBeenCalled();
    expect(localStorage.length).toBe(0);
    expect(f.saved).toEqual(before);
    key('Enter');
    expect(f.wizard.stepId).toBe('people');
  });
});

describe('cards and keys', () => {
  it('digits press option rows but not while typing; money typed with a dollar sign and commas', async () => {
    const f = fake();
    f.wizard.start();
    const name = type('name', 'Bo');
    key('2', name);
    expect(f.wizard.stepId).toBe('hello');
    key('Enter', name);
    key('2');
    await vi.advanceTimersByTimeAsync(AUTO_MS);
    expect(f.wizard.answers!.mode).toBe('retrofit');
    button('Continue').click();
    const field = type('amount', '$12,500.4');
    expect(field.value).toBe('12,500');
    expect(f.wizard.answers!.savings).toBe(12500);
    button('$10k').click();
    expect(f.wizard.answers!.savings).toBe(10000);
    expect(card().querySelector('.sv-chip.is-on')!.textContent).toBe('$10k');
  });

  it('the people card: the families toggle raises adults to 4, minus disabled at the least, counts stop at 12', async () => {
    const f = fake();
    f.wizard.start();
    button('Begin').click();
    await pick('A new homestead');
    const fewer = () => card().querySelector<HTMLButtonElement>('[aria-label="Fewer adults"]')!;
    while (!fewer().disabled) fewer().click();
    expect(f.wizard.answers!.adults).toBe(1);
    button("We're a few families sharing land").click();
    expect(f.wizard.answers!.adults).toBe(4);
    for (let i = 0; i < 15; i++)
      card().querySelector<HTMLButtonElement>('[aria-label="More kids"]')!.click();
    expect(f.wizard.answers!.kids).toBe(12);
  });

  it('a lookup error shows in the status line and the address step cannot be left', async () => {
    const f = fake();
    f.wizard.start();
    await toLand();
    await pick('I already have land');
    const field = type('address', 'Paris, France');
    key('Enter', field);
    await vi.advanceTimersByTimeAsync(0);
    expect(f.locate).toHaveBeenCalledWith('Paris, France', undefined);
    expect(card().querySelector('.sv-status')!.textContent).toBe('That is outside the US.');
    expect(button('Continue').disabled).toBe(true);
  });
});

describe('without the county list', () => {
  it("offers two places to be and asks the designer's place search for the area", async () => {
    const hits = ['a', 'b', 'c', 'd', 'e'].map((x, i) => ({
      id: `4700${i}`,
      label: `<i>${x}</i> County`,
      sub: 'TN',
    }));
    const f = fake({ counties: false, hits });
    f.wizard.start();
    await toLand();
    expect(card().querySelectorAll('.sv-opt').length).toBe(2);
    await pick('I know the area');
    type('area', 's');
    await vi.advanceTimersByTimeAsync(500);
    expect(f.findPlace).not.toHaveBeenCalled();
    type('area', 'se');
    await vi.advanceTimersByTimeAsync(219);
    expect(f.findPlace).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(f.findPlace).toHaveBeenCalledWith('se');
    const shown = [...card().querySelectorAll('.sv-sug b')].map((b) => b.textContent);
    expect(shown).toEqual(hits.slice(0, 4).map((h) => h.label));
    card().querySelector<HTMLButtonElement>('.sv-sug')!.click();
    await vi.advanceTimersByTimeAsync(350);
    expect(f.wizard.answers!.place?.id).toBe('47000');
    expect(f.wizard.stepId).toBe('acres');
  });
});
