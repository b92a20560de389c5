// @vitest-environment jsdom
// The plan view against a fake bridge and an injected clock: which screen a visit opens on, the
// where editor's shortlist rules, the household and tier answers, failed lookups, the budget card,
// the dashboard's lede and next step, late answers after leaving, and the export flow.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TarnwickShell } from '../../shell';
import { shellError } from '../../lib/errors';
import { fakeShell, handlerInvoke, type Handler } from '../../../tests/fake-shell';
import type { PlanDeps } from './context';
import type { ExportDeps } from './export';

const PLAN_KEY = 'tarnwick.plan';

function county(code: string, extra: Record<string, unknown> = {}) {
  return {
    fips: code,
    state: 'AL',
    name: 'Autauga',
    full_name: `County ${code}`,
    score_overall: 6.2,
    land_cost_per_acre: 4200,
    home_value: 180000,
    rent_median: 900,
    rainfall_in: 52,
    temp_min_f: 34,
    temp_max_f: 91,
    thow_status: 'allowed',
    zoning: [],
    cities: [],
    pfas: [],
    disasters: [],
    elections: [],
    rank: 3,
    ...extra,
  };
}

/** A clock whose timers run only when the test moves it on. */
function manualClock() {
  let now = 0;
  let timers: { at: number; fn: () => void; live: boolean }[] = [];
  const deps: PlanDeps = {
    schedule(fn, ms) {
      const t = { at: now + ms, fn, live: true };
      timers.push(t);
      return () => {
        t.live = false;
      };
    },
    now: () => now,
  };
  const advance = (ms: number) => {
    now += ms;
    const due = timers.filter((t) => t.live && t.at <= now);
    timers = timers.filter((t) => t.live && t.at > now);
    for (const t of due) t.fn();
  };
  return { deps, advance };
}

interface Setup {
  handlers?: Record<string, Handler>;
  plan?: Record<string, unknown>;
  query?: Record<string, string>;
  /** Signed in as this member for the page. */
  member?: string;
}

async function settle(): Promise<void> {
  for (let i = 0; i < 12; i++) await new Promise((r) => setTimeout(r, 0));
}

function text(node: Element | null | undefined): string {
  return (node?.textContent ?? '').replace(/\s+/g, ' ').trim();
}

function stored(): Record<string, Record<string, unknown>> {
  return JSON.parse(localStorage.getItem(PLAN_KEY) ?? '{}') as Record<
    string,
    Record<string, unknown>
  >;
}

function button(root: ParentNode, label: string): HTMLButtonElement {
  const found = [...root.querySelectorAll('button')].find((b) => text(b) === label);
  if (!found) throw new Error('no button ' + label);
  return found;
}

let calls: Array<[string, Record<string, unknown>]>;

async function open(setup: Setup = {}) {
  vi.resetModules();
  calls = [];
  const handlers: Record<string, Handler> = {
    get_county: (args) => {
      const code = String(args.fips);
      if (code === '99999') throw 'County 99999 not found';
      return county(code);
    },
    pack_notes: () => ({ columns: {}, derived: [], modelled: [], sources: [] }),
    ...setup.handlers,
  };
  const shell: TarnwickShell = fakeShell(handlerInvoke(handlers, calls));
  window.__TARNWICK__ = shell;
  if (setup.plan) localStorage.setItem(PLAN_KEY, JSON.stringify(setup.plan));
  if (setup.member) {
    const { setSession } = await import('../../lib/session');
    setSession({ token: 'tok', user: { id: 1, name: setup.member } });
  }
  const clock = manualClock();
  const view = await import('./index');
  const host = document.createElement('div');
  document.body.append(host);
  const cleanup = await view.Plan(host, { params: [], query: setup.query ?? {} }, clock.deps);
  await settle();
  return { host, cleanup, clock, shell };
}

beforeEach(() => {
  document.body.replaceChildren();
  localStorage.clear();
  vi.stubGlobal(
    'fetch',
    vi.fn(() => Promise.reject(new Error('offline'))),
  );
});
afterEach(() => {
  delete window.__TARNWICK__;
  vi.unstubAllGlobals();
});

describe('entry', () => {
  it.each([
    [
      'edit=where on a plan never started',
      { edit: 'where' },
      false,
      '.pl-editor[data-section="where"]',
    ],
    ['step=how', { step: 'how' }, false, '.pl-flow[data-question="tier"]'],
    ['an unknown section, never started', { edit: 'bogus', step: 'nope' }, false, '.pl-welcome'],
    ['an unknown section, started', { edit: 'bogus' }, true, '.pl-dash'],
    ['nothing, started', {}, true, '.pl-dash'],
  ])('%s', async (_name, query, started, selector) => {
    const { host } = await open({ query, plan: { started } });
    expect(host.querySelector(selector)).not.toBeNull();
  });

  it('counts the question of step=how as the eleventh of thirteen', async () => {
    const { host } = await open({ query: { step: 'how' } });
    expect(text(host.querySelector('.pl-count'))).toBe('Question 11 of 13');
  });

  it('starts from the welcome screen: the name is kept and Start opens question 1', async () => {
    const { host } = await open();
    const name = host.querySelector<HTMLInputElement>('.pl-name');
    name!.value = 'Ada';
    name!.dispatchEvent(new Event('input'));
    button(host, 'Start').click();
    expect(stored()).toMatchObject({ started: true, name: 'Ada' });
    expect(text(host.querySelector('.pl-count'))).toBe('Question 1 of 13');
  });

  it('the fine print says where the plan goes: this device, and the account only when signed in', async () => {
    const { LOCAL_ONLY_TEXT, SYNCED_TEXT } = await import('./welcome');
    const said: string[] = [];
    for (const member of [undefined, 'Ada']) {
      localStorage.clear();
      const { host } = await open({ member });
      said.push(text(host.querySelector('.pl-fine')));
    }
    expect(said).toEqual([LOCAL_ONLY_TEXT, SYNCED_TEXT]);
  });

  it('opens a section from its row on the welcome screen, keeping the name', async () => {
    const cases: Array<[number, string]> = [
      [0, 'Question 1 of 13'],
      [2, 'Question 5 of 13'],
      [4, 'Question 11 of 13'],
    ];
    for (const [row, count] of cases) {
      localStorage.clear();
      const { host } = await open();
      const name = host.querySelector<HTMLInputElement>('.pl-name')!;
      name.value = 'Ada';
      name.dispatchEvent(new Event('input'));
      const rows = host.querySelectorAll<HTMLButtonElement>('.pl-welcome-list li > button');
      rows[row].click();
      expect(stored(), `row ${row + 1}`).toMatchObject({ started: true, name: 'Ada' });
      expect(text(host.querySelector('.pl-count')), `row ${row + 1}`).toBe(count);
    }
  });
});

describe('ways out', () => {
  it('opens the Simulator with the county, dwelling and tier, each only when set', async () => {
    const { simRoute } = await import('./index');
    const model = await import('../model');
    const plan = model.loadPlan();
    expect(simRoute(plan)).toBe('/sim');
    plan.what.dwelling = 'cabin';
    expect(simRoute(plan)).toBe('/sim?dwelling=cabin');
    plan.where.shortlist = ['05101', '47001'];
    plan.how.tier = 'stage5';
    expect(simRoute(plan)).toBe('/sim?county=05101&dwelling=cabin&tier=stage5');
  });

  it('"See them on the map" sets the map to the overall score and goes to the map', async () => {
    localStorage.setItem(
      'tarnwick.map',
      JSON.stringify({ metric: 'rainfall_in', mode: 'quantile', state: 'TN', country: 'fr' }),
    );
    const { host } = await open({ query: { edit: 'where' } });
    button(host, 'See them on the map').click();
    expect(JSON.parse(localStorage.getItem('tarnwick.map') ?? '{}')).toMatchObject({
      metric: 'score_overall',
      country: 'us',
    });
    expect(location.hash).toBe('#/map');
  });
});

describe('where editor', () => {
  it('with three counties hides suggestions and compare chips and refuses a fourth', async () => {
    localStorage.setItem('tarnwick.compare', JSON.stringify(['13001']));
    const { host, clock } = await open({
      query: { edit: 'where' },
      plan: { where: { shortlist: ['01001', '01003', '01005'] } },
      handlers: {
        search: () => [
          { id: '47001', kind: 'county', label: 'Anderson County', sub: 'Tennessee' },
          { id: 'TN', kind: 'state', label: 'Tennessee', sub: 'State' },
        ],
      },
    });
    expect(host.querySelector('.pl-suggestions')?.childElementCount).toBe(0);
    expect(host.querySelector('.pl-compare')).toBeNull();
    expect(host.querySelectorAll('.pl-county-card')).toHaveLength(3);
    const search = host.querySelector<HTMLInputElement>('.pl-search input')!;
    search.value = 'Ande';
    search.dispatchEvent(new Event('input'));
    clock.advance(179);
    expect(calls.some(([c]) => c === 'search')).toBe(false);
    clock.advance(1);
    await settle();
    const hits = host.querySelectorAll('.pl-hit');
    expect(hits).toHaveLength(1);
    // The Add button of a full shortlist stays on and answers with the toast.
    const add = hits[0].querySelector('button')!;
    expect(add.disabled).toBe(false);
    add.click();
    expect(text(document.querySelector('.toast'))).toBe(
      'Your shortlist holds 3. Remove one first.',
    );
    const { addCounty } = await import('./where');
    const ctx = {
      plan: { where: { shortlist: ['01001', '01003', '01005'] } },
      shortlistChanged: vi.fn(),
    };
    addCounty(ctx as never, '47001');
    expect(text(document.querySelector('.toast'))).toBe(
      'Your shortlist holds 3. Remove one first.',
    );
    expect(ctx.shortlistChanged).not.toHaveBeenCalled();
    expect(stored().where.shortlist).toEqual(['01001', '01003', '01005']);
  });

  it('adds a county from the search, clears the search and reloads the first county', async () => {
    const { host, clock } = await open({
      query: { edit: 'where' },
      handlers: {
        search: () => [{ id: '47001', kind: 'county', label: 'Anderson County', sub: 'Tennessee' }],
      },
    });
    expect(text(host.querySelector('.pl-empty-line'))).toBe(
      'No counties yet. Tap a suggestion above, or type a county below. You can have up to three.',
    );
    const search = host.querySelector<HTMLInputElement>('.pl-search input')!;
    search.value = 'A';
    search.dispatchEvent(new Event('input'));
    clock.advance(180);
    await settle();
    expect(calls.some(([c]) => c === 'search')).toBe(false);
    search.value = 'Anderson';
    search.dispatchEvent(new Event('input'));
    clock.advance(180);
    await settle();
    button(host, 'Add').click();
    await settle();
    expect(stored().where.shortlist).toEqual(['47001']);
    expect(host.querySelector<HTMLInputElement>('.pl-search input')?.value).toBe('');
    expect(text(host.querySelector('.pl-county-card .pl-badge'))).toBe('First choice');
    expect(
      calls.filter(([c, a]) => c === 'get_county' && a.fips === '47001').length,
    ).toBeGreaterThan(0);
  });

  it('says why a card has no county: not in the pack, or no pack at all', async () => {
    const { host } = await open({
      query: { edit: 'where' },
      plan: { where: { shortlist: ['99999', '01001'] } },
      handlers: {
        get_county: (args) => {
          if (args.fips === '99999') throw shellError('County 99999 not found');
          throw shellError('No data pack is open', 'no_pack');
        },
      },
    });
    const cards = host.querySelectorAll('.pl-county-card');
    expect(text(cards[0].querySelector('.pl-cc-missing'))).toBe("County 99999 isn't in this pack.");
    expect(cards[1].querySelector('.nopack-compact')).not.toBeNull();
  });

  it('marks the modelled figures of a county card as estimates', async () => {
    const { host } = await open({
      query: { edit: 'where' },
      plan: { where: { shortlist: ['01001'] } },
    });
    const marked = [...host.querySelectorAll('.pl-cc-stats .pl-stat')]
      .filter((s) => s.querySelector('.est'))
      .map((s) => text(s.querySelector('dt')));
    expect(marked).toEqual(['Land / acre', 'Home value', 'Rent / mo']);
    // County text goes in as text.
    expect(text(host.querySelector('.pl-cc-name'))).toBe('County 01001, AL');
  });
});

describe('answers', () => {
  it('solo after family sets 1 adult and no children', async () => {
    const { host } = await open({ query: { edit: 'who' } });
    host.querySelector<HTMLButtonElement>('[data-household="family"]')!.click();
    expect(stored().who).toMatchObject({ household: 'family', adults: 2, children: 1 });
    host.querySelector<HTMLButtonElement>('[data-household="solo"]')!.click();
    expect(stored().who).toMatchObject({ household: 'solo', adults: 1, children: 0 });
    expect(text(host.querySelector('.pl-count-val'))).toBe('1');
  });

  it('a cabin and then the how editor pick and save the land-and-cabin tier', async () => {
    const { host } = await open({ query: { edit: 'what' } });
    button(host, 'CabinTimber, wood stove').click();
    expect(stored().what).toMatchObject({ dwelling: 'cabin' });
    button(host, 'Dashboard').click();
    button(host, 'Start how').click();
    expect(stored().how).toMatchObject({ tier: 'stage5' });
    expect(host.querySelector('.pl-tier.on')?.getAttribute('data-tier')).toBe('stage5');
    expect(text(host.querySelector('.pl-tier.on .pl-tier-tag'))).toBe('Fits your cabin');
  });

  it('chooses a dwelling for the user and says why', async () => {
    const { host } = await open({
      query: { edit: 'what' },
      plan: { what: { move: 'road' }, who: { adults: 2, children: 1 } },
    });
    host.querySelector<HTMLButtonElement>('.choose-for-me')!.click();
    expect(stored().what).toMatchObject({ dwelling: 'rv' });
    expect(text(host.querySelector('.pl-picked'))).toBe(
      'We picked: Camper / teardrop. A camper sleeps a family on the road and tows behind the car you have. Tap another one any time.',
    );
    // The road offers three dwellings after the choose-for-me card.
    expect(host.querySelectorAll('.pl-card-choice:not(.choose-for-me)').length).toBe(3 + 3);
  });

  it('saves the statement 250 ms after the last keystroke, and at once when the view is left', async () => {
    const { host, clock, cleanup } = await open({ query: { edit: 'why' } });
    const box = host.querySelector<HTMLTextAreaElement>('textarea')!;
    box.value = 'Slow mornings';
    box.dispatchEvent(new Event('input'));
    clock.advance(249);
    expect(stored().why).toBeUndefined();
    clock.advance(1);
    expect(stored().why).toMatchObject({ statement: 'Slow mornings' });
    box.value = 'Slow mornings and a garden';
    box.dispatchEvent(new Event('input'));
    cleanup();
    expect(stored().why).toMatchObject({ statement: 'Slow mornings and a garden' });
  });

  it('saves what was typed when the screen changes, before the next screen is drawn', async () => {
    const { host } = await open({ query: { step: 'how' }, plan: { started: true } });
    button(host, 'Next').click();
    const monthly = host.querySelector<HTMLInputElement>(
      'input[aria-label="Can save each month"]',
    )!;
    monthly.value = '-40';
    monthly.dispatchEvent(new Event('input'));
    const saved = host.querySelector<HTMLInputElement>('input[aria-label="Saved so far"]')!;
    saved.value = '1200';
    saved.dispatchEvent(new Event('input'));
    button(host, 'See my plan').click();
    expect(stored().how).toMatchObject({ monthly: 0, savings: 1200 });
    // The dashboard drawn next already has the amounts.
    expect(text(host.querySelector('.pl-card-how [data-stat="cash"] .pl-budget-note'))).toBe(
      '$1,200 saved',
    );
  });

  it('ticks a hand-ticked item with Space and Enter', async () => {
    const { host } = await open({ query: { edit: 'where' } });
    const row = () =>
      [...host.querySelectorAll<HTMLElement>('.pl-check-row.manual')].find((r) =>
        text(r).startsWith('Confirm the rules'),
      )!;
    row().dispatchEvent(new KeyboardEvent('keydown', { key: ' ' }));
    expect(stored().where).toMatchObject({ checkedRules: true });
    expect(row().getAttribute('aria-checked')).toBe('true');
    row().dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
    expect(stored().where).toMatchObject({ checkedRules: false });
  });

  it('shows the budget card with the hours of work at the wage', async () => {
    const { host } = await open({
      query: { edit: 'how' },
      plan: { how: { tier: 'standard', wage: 20 } },
    });
    const monthly = host.querySelector('[data-stat="monthly"] .pl-budget-note');
    expect(text(monthly)).toBe('≈11 h of work a week vs 44 renting');
  });
});

describe('leaving the view', () => {
  it('drops a first-county lookup that answers after the view was left', async () => {
    let release: (v: unknown) => void = () => undefined;
    vi.resetModules();
    calls = [];
    window.__TARNWICK__ = fakeShell(
      handlerInvoke({ get_county: () => new Promise((r) => (release = r)) }, calls),
    );
    localStorage.setItem(
      PLAN_KEY,
      JSON.stringify({ started: true, where: { shortlist: ['01001'] } }),
    );
    const view = await import('./index');
    const host = document.createElement('div');
    document.body.append(host);
    const pending = view.Plan(host, { params: [], query: {} }, manualClock().deps);
    await settle();
    // The router leaves the view: its area is emptied.
    host.remove();
    release(county('01001'));
    const cleanup = await pending;
    cleanup();
    expect(host.querySelector('.pl-dash')).toBeNull();
  });
});

describe('dashboard', () => {
  const complete = {
    started: true,
    why: { motives: ['Spend less'], statement: 'A quiet life with a garden' },
    where: { mustHaves: ['warm'], shortlist: ['01001'] },
    what: { dwelling: 'tiny_home' },
    who: { household: 'solo', skills: ['Gardening'], community: 'online' },
    how: { tier: 'comfort', savings: 1000, monthly: 200, target: '2030-04' },
  };

  it('says every key item is in place at 100 % and points to an optional step', async () => {
    const { host } = await open({ plan: complete });
    expect(text(host.querySelector('.pl-dash-title .pl-lede'))).toBe(
      'Every key item is in place. Export it, print it, stick it on the fridge.',
    );
    expect(text(host.querySelector('.pl-dash-side .pl-ring-val'))).toBe('100%');
    expect(text(host.querySelector('.pl-next-kicker'))).toBe('Optional next step · Where (2 of 5)');
    expect(text(host.querySelector('.pl-next h2'))).toBe('Add one or two more to compare');
  });

  it('counts the key items and opens the question of the next step', async () => {
    const { host } = await open({ plan: { started: true, why: { motives: ['Spend less'] } } });
    expect(text(host.querySelector('.pl-dash-title .pl-lede'))).toBe(
      '1 of 11 key items done. Each card ticks itself as you fill it in; open any card to work on it.',
    );
    expect(text(host.querySelector('.pl-next-kicker'))).toBe('Your next step · Why (1 of 5)');
    button(host.querySelector('.pl-next')!, 'Next').click();
    expect(host.querySelector('.pl-flow')?.getAttribute('data-question')).toBe('statement');
  });

  it('shows the land cost as an estimate and the empty states as buttons into the editors', async () => {
    const { host } = await open({ plan: { ...complete, who: {}, why: {} } });
    expect(host.querySelector('[data-stat="land"] .est')).not.toBeNull();
    button(
      host,
      "Add who's coming, what they can do, and where your community will come from",
    ).click();
    expect(host.querySelector('.pl-editor[data-section="who"]')).not.toBeNull();
  });

  it.each([
    ['pass', 'Too small: 90 sq ft for 2', 'Covered'],
    ['warn', 'Short: 2 days of storage', 'Short'],
    ['fail', 'No toilet: add one', 'No toilet'],
    ['fail', 'Greywater: no outlet', 'Greywater'],
    ['warn', 'Shorter than a week', 'Tight'],
    ['fail', 'Nothing heats the home', 'Missing'],
    ['na', 'Not checked', '—'],
  ])('a %s check reading "%s" is marked %s', async (status, detail, word) => {
    const { checkWord } = await import('./dashboard');
    expect(checkWord({ status: status as 'pass', detail })).toBe(word);
  });

  it('draws the household as people and counts', async () => {
    for (const [who, count, icons, children] of [
      [{ household: 'family', adults: 2, children: 1 }, '2 adults · 1 child', 3, 1],
      [{ household: 'solo', adults: 1, children: 0 }, '1 adult', 1, 0],
      [{ household: 'community', adults: 5, children: 4 }, '5 adults · 4 children', 6, 1],
    ] as const) {
      document.body.replaceChildren();
      const { host, cleanup } = await open({ plan: { started: true, who } });
      expect(text(host.querySelector('.pl-household'))).toBe(count);
      expect(host.querySelectorAll('.pl-person')).toHaveLength(icons);
      expect(host.querySelectorAll('.pl-person.child')).toHaveLength(children);
      cleanup();
    }
  });

  it('says you are done when nothing is left', async () => {
    const { nextPanel } = await import('./dashboard');
    const done = { id: 'x', text: 'x', done: true };
    const panel = nextPanel({} as never, { why: [done], where: [], what: [], who: [], how: [] });
    expect(text(panel.querySelector('.pl-next-kicker'))).toBe("You're done");
    expect(text(panel.querySelector('h2'))).toBe('Your plan is complete. Export it and print it.');
    expect(panel.querySelector('button')).toBeNull();
  });
});

describe('export', () => {
  function exportDeps(over: Partial<ExportDeps> = {}) {
    const toasts: [string, string, number, string | undefined][] = [];
    const deps: ExportDeps = {
      desktop: true,
      buildJson: () => Promise.resolve('{"title":"T"}'),
      choosePath: vi.fn(() => Promise.resolve('/home/u/Exports/Tarnwick-Our-Plan.pdf')),
      exportPdf: vi.fn(() =>
        Promise.resolve({ path: '/home/u/Exports/Tarnwick-Our-Plan.pdf', pages: 14 }),
      ),
      openExported: vi.fn(() => Promise.reject(new Error('No exported plan to open'))),
      save: vi.fn(),
      toast: (m, k, d, a) => {
        toasts.push([m, k, d, a?.label]);
        if (a) actions.push(a.run);
      },
      fallback: vi.fn(),
      now: () => 1_700_000_000_000,
      ...over,
    };
    const actions: (() => void)[] = [];
    return { deps, toasts, actions };
  }

  async function plan() {
    const model = await import('../model');
    return { ...model.loadPlan(), title: '  Our / Plan!  ' };
  }

  it('asks for a path named after the title and stops silently on cancel', async () => {
    const { exportMasterPlan } = await import('./export');
    const { deps, toasts } = exportDeps({ choosePath: vi.fn(() => Promise.resolve(null)) });
    const b = document.createElement('button');
    await exportMasterPlan(await plan(), b, deps);
    expect(deps.choosePath).toHaveBeenCalledWith('Tarnwick-Our-Plan.pdf');
    expect(deps.exportPdf).not.toHaveBeenCalled();
    expect(toasts).toEqual([]);
    expect(b.disabled).toBe(false);
  });

  it('saves the export time and offers to open the file; an opening error is a toast', async () => {
    const { exportMasterPlan } = await import('./export');
    const { deps, toasts, actions } = exportDeps();
    const p = await plan();
    const b = document.createElement('button');
    const running = exportMasterPlan(p, b, deps);
    expect(b.disabled).toBe(true);
    await running;
    expect(p.exportedAt).toBe(1_700_000_000_000);
    expect(deps.save).toHaveBeenCalledWith(p);
    expect(toasts).toEqual([
      ['Typesetting your master plan…', 'info', 2400, undefined],
      ['Saved your 14-page master plan as Tarnwick-Our-Plan.pdf', 'ok', 9000, 'Open'],
    ]);
    actions[0]();
    await settle();
    expect(toasts[2]).toEqual(['No exported plan to open', 'error', 6000, undefined]);
    expect(b.disabled).toBe(false);
  });

  it('shows a failure for 6 s and keeps the plan as it was', async () => {
    const { exportMasterPlan } = await import('./export');
    const { deps, toasts } = exportDeps({
      exportPdf: vi.fn(() => Promise.reject(new Error('Typesetting failed: font missing'))),
    });
    const p = await plan();
    await exportMasterPlan(p, null, deps);
    expect(p.exportedAt).toBeNull();
    expect(toasts.at(-1)).toEqual(['Typesetting failed: font missing', 'error', 6000, undefined]);
  });

  it('opens the fallback in the browser preview and never typesets there', async () => {
    const { exportMasterPlan } = await import('./export');
    const { deps } = exportDeps({ desktop: false });
    await exportMasterPlan(await plan(), null, deps);
    expect(deps.fallback).toHaveBeenCalled();
    expect(deps.choosePath).not.toHaveBeenCalled();
    expect(deps.exportPdf).not.toHaveBeenCalled();
  });

  it('the fallback downloads the plan data and releases its address 2 s later', async () => {
    const { browserFallback } = await import('./export');
    const created = vi.fn(() => 'blob:plan');
    const revoked = vi.fn();
    vi.stubGlobal(
      'URL',
      Object.assign(URL, { createObjectURL: created, revokeObjectURL: revoked }),
    );
    vi.useFakeTimers();
    try {
      browserFallback({ ...(await plan()) }, '{"a":1}');
      const dialog = document.querySelector('[role="dialog"]')!;
      expect(dialog.getAttribute('aria-label')).toBe('Export master plan');
      const clicked = vi
        .spyOn(HTMLAnchorElement.prototype, 'click')
        .mockImplementation(() => undefined);
      button(dialog, 'Download plan data (.json)').click();
      const link = clicked.mock.contexts[0] as HTMLAnchorElement;
      expect(link.download).toBe('Tarnwick-Our-Plan.json');
      const blob = (created.mock.calls[0] as unknown as [Blob])[0];
      expect(blob.type).toBe('application/json');
      vi.advanceTimersByTime(1999);
      expect(revoked).not.toHaveBeenCalled();
      vi.advanceTimersByTime(1);
      expect(revoked).toHaveBeenCalledWith('blob:plan');
    } finally {
      vi.useRealTimers();
    }
  });
});
