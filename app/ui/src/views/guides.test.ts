// @vitest-environment jsdom
// The Guides view against a fake shell: selection from the route, picker, preview, export with its
// progress line and toasts, the browser form, cover images, and the systems-guides section.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TarnwickShell } from '../shell';
import { fakeShell as fakeShellOf, handlerInvoke, type Handler } from '../../tests/fake-shell';
import type { GuideProgress } from '../lib/types';
import { shellError } from '../lib/errors';
import measured from './guide-pages.json';

type GuidesModule = typeof import('./guides');

const STATES = [
  { abbr: 'TN', fips: '47', name: 'Tennessee' },
  { abbr: 'DE', fips: '10', name: 'Delaware' },
  { abbr: 'MO', fips: '29', name: 'Missouri' },
];

interface Fake {
  shell: TarnwickShell;
  calls: Array<[string, Record<string, unknown>]>;
  save: ReturnType<typeof vi.fn>;
  openPath: ReturnType<typeof vi.fn>;
}

function fakeShell(
  handlers: Record<string, Handler>,
  savePath: string | null = '/tmp/out/guide.pdf',
): Fake {
  const calls: Fake['calls'] = [];
  const save = vi.fn(() => Promise.resolve(savePath));
  const openPath = vi.fn(() => Promise.resolve(null));
  const shell = fakeShellOf(handlerInvoke(handlers, calls), {
    dialog: { save, open: vi.fn() },
    opener: { openUrl: vi.fn(), openPath },
  });
  return { shell, calls, save, openPath };
}

const baseHandlers = (): Record<string, Handler> => ({
  list_states: () => STATES,
  get_state: (a) => ({
    ...STATES[0],
    abbr: a.abbr,
    counties: Array.from({ length: 95 }, (_, i) => ({ fips: String(47001 + i) })),
    zoning: [],
  }),
  guide_progress: () => [],
});

async function load(shell: TarnwickShell | null): Promise<GuidesModule> {
  vi.resetModules();
  if (shell) window.__TARNWICK__ = shell;
  else delete window.__TARNWICK__;
  return await import('./guides');
}

const noThumbs = () => Promise.reject(new Error('no 3D here'));

async function mount(m: GuidesModule, query: Record<string, string> = {}) {
  const container = document.createElement('div');
  document.body.append(container);
  const cleanup = await m.Guides(container, { params: [], query }, { loadThumbnails: noThumbs });
  return { container, cleanup };
}

const text = (root: ParentNode, selector: string) =>
  root.querySelector(selector)?.textContent ?? null;
const toasts = () =>
  Array.from(document.querySelectorAll('.toast'), (t) => ({
    text: t.textContent,
    kind: t.className,
  }));
const settle = () => new Promise((r) => setTimeout(r, 0));

beforeEach(() => {
  document.body.innerHTML = '';
  localStorage.clear();
  delete window.__TARNWICK__;
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete window.__TARNWICK__;
});

describe('guide codes and names', () => {
  it.each([
    ['Tennessee', 'Tarnwick-Tennessee-2026.pdf'],
    ['St. Louis County', 'Tarnwick-St-Louis-County-2026.pdf'],
    // Letters outside ASCII and apostrophes are runs of other characters too.
    ['Doña Ana County', 'Tarnwick-Do-a-Ana-County-2026.pdf'],
    ["Prince George's County", 'Tarnwick-Prince-George-s-County-2026.pdf'],
    ['Lewis_and_Clark  County', 'Tarnwick-Lewis_and_Clark-County-2026.pdf'],
  ])('offers %j as %j', async (label, name) => {
    const m = await load(null);
    expect(m.exportFileName(label)).toBe(name);
  });

  it('maps display codes to cover images only for the country, a state or a five-digit county', async () => {
    const { coverImageUrl } = await import('../lib/covers');
    const base = 'https://img.test/c/';
    expect(coverImageUrl('TW26-USA', 480, base)).toBe('https://img.test/c/TW26-USA.jpg?width=480');
    expect(coverImageUrl('TW26-S-TN', 96, base)).toBe('https://img.test/c/TW26-S-TN.jpg?width=96');
    expect(coverImageUrl('TW26-C-29189', 96, base)).toBe(
      'https://img.test/c/TW26-C-29189.jpg?width=96',
    );
    for (const code of [
      'TW26-C-E06000001',
      'TW26-S-tn',
      'TW26-S-TNX',
      'TW26-C-2918',
      'TW25-S-TN',
      'TW26-C-29189 ',
      'x TW26-USA',
    ]) {
      expect(coverImageUrl(code, 96, base), code).toBeNull();
    }
  });

  it('turns each progress stage into its line', async () => {
    const m = await load(null);
    expect(m.progressText({ stage: 'waiting', done: 0, total: 0 })).toBe(
      'Waiting for another export…',
    );
    expect(m.progressText({ stage: 'composing', done: 40, total: 95 })).toBe(
      'Drawing maps: 40 of 95 counties',
    );
    expect(m.progressText({ stage: 'typesetting', done: 95, total: 95 })).toBe('Typesetting…');
    expect(m.progressText({ stage: 'writing', done: 95, total: 95 })).toBe('Saving the PDF…');
    expect(m.elapsedText(12_999)).toBe('12 s');
  });
});

describe('start', () => {
  it('selects a county named by the route with its full name and its state', async () => {
    const fake = fakeShell({
      ...baseHandlers(),
      get_county: (a) => ({
        fips: a.fips,
        state: 'MO',
        name: 'St. Louis',
        full_name: 'St. Louis County',
      }),
    });
    const m = await load(fake.shell);
    const { container } = await mount(m, { sku: 'guide:county:29189' });
    expect(text(container, '.gd-title')).toBe('St. Louis County');
    expect(text(container, '.gd-export-sub')).toBe('Missouri · county guide');
    expect(text(container, '.gd-pages')).toBe('About 11 pages, focused on one county.');
    expect(text(container, '.gd-export-file')).toBe('Tarnwick-St-Louis-County-2026.pdf');
    expect(fake.calls).toContainEqual(['get_county', { fips: '29189' }]);
  });

  it.each([
    // [home state, sku, get_county answers, label, sub]
    [null, undefined, true, 'Delaware', 'State guide'],
    ['TN', undefined, true, 'Tennessee', 'State guide'],
    ['MO', 'guide:state:DE', true, 'Delaware', 'State guide'],
    [null, 'guide:state:ZZ', true, 'ZZ', 'State guide'],
    [null, 'guide:county:99999', false, '99999', 'County guide'],
    ['TN', 'guide:usa', true, 'Tennessee', 'State guide'],
  ])('home %j, sku %j → %j / %j', async (home, sku, countyOk, label, sub) => {
    if (home) localStorage.setItem('tarnwick.journey', JSON.stringify({ state: home }));
    const fake = fakeShell({
      ...baseHandlers(),
      get_county: () => {
        if (!countyOk) throw 'No county 99999';
        return { fips: '99999', state: 'TN', name: 'X', full_name: 'X County' };
      },
    });
    const m = await load(fake.shell);
    const { container } = await mount(m, sku ? { sku } : {});
    expect(text(container, '.gd-title')).toBe(label);
    expect(text(container, '.gd-export-sub')).toBe(sub);
  });

  it('falls back to Tennessee when the state list fails, with an empty list', async () => {
    const fake = fakeShell({ ...baseHandlers(), list_states: () => Promise.reject('bridge down') });
    const m = await load(fake.shell);
    const { container } = await mount(m);
    expect(text(container, '.gd-title')).toBe('Tennessee');
    expect(container.querySelectorAll('.gd-item').length).toBe(0);
    expect(fake.calls.find(([c]) => c === 'export_guide')).toBeUndefined();
  });
});

describe('preview', () => {
  it('counts a state’s pages once get_state answers, and keeps a county’s line when it answers late', async () => {
    let answer: (v: unknown) => void = () => undefined;
    const fake = fakeShell({
      ...baseHandlers(),
      get_state: (a) =>
        new Promise((r) => {
          answer = () =>
            r({
              abbr: a.abbr,
              name: 'Tennessee',
              counties: Array.from({ length: 95 }, () => ({})),
              zoning: [],
            });
        }),
      search: () => [{ id: '47155', kind: 'county', label: 'Sevier County', sub: 'Tennessee' }],
    });
    const m = await load(fake.shell);
    const { container } = await mount(m);
    expect(text(container, '.gd-pages')).toBe('About 16 pages plus 2 per county.');
    // Counties segment, a search, and the county chosen while get_state is still out.
    container.querySelector<HTMLButtonElement>('.gd-seg-btn[data-kind="county"]')!.click();
    const input = container.querySelector<HTMLInputElement>('.gd-search')!;
    input.value = 'sev';
    input.dispatchEvent(new Event('input'));
    await vi.waitFor(() =>
      expect(container.querySelector('.gd-item[data-id="47155"]')).not.toBeNull(),
    );
    container.querySelector<HTMLButtonElement>('.gd-item[data-id="47155"]')!.click();
    answer(null);
    await settle();
    expect(text(container, '.gd-title')).toBe('Sevier County');
    expect(text(container, '.gd-pages')).toBe('About 11 pages, focused on one county.');
    expect(
      container.querySelector('.gd-item[data-id="47155"]')!.getAttribute('aria-selected'),
    ).toBe('true');

    // Back to a state: its own answer fills the line.
    container.querySelector<HTMLButtonElement>('.gd-seg-btn[data-kind="state"]')!.click();
    container.querySelector<HTMLButtonElement>('.gd-item[data-id="TN"]')!.click();
    answer(null);
    await vi.waitFor(() =>
      expect(text(container, '.gd-pages')).toBe(
        'About 206 pages (95 counties). Prints well on Letter or A4.',
      ),
    );
  });

  it('draws the cover when the image fails, and lists every included item with a check', async () => {
    const fake = fakeShell(baseHandlers());
    const m = await load(fake.shell);
    const { container } = await mount(m);
    const img = container.querySelector<HTMLImageElement>('.gd-cover-image img')!;
    expect(img.getAttribute('alt')).toBe('Cover of the Delaware guide');
    expect(img.getAttribute('src')).toMatch(/TW26-S-DE\.jpg\?width=480$/);
    img.dispatchEvent(new Event('error'));
    expect(container.querySelector('.gd-cover-image')).toBeNull();
    expect(text(container, '.gd-cover-drawn .gd-cover-title')).toBe('Delaware');
    expect(text(container, '.gd-cover-drawn .fig-n')).toBe('DE');
    expect(text(container, '.gd-cover-foot')).toBe('TARNWICK · 2026 EDITION');
    expect(container.querySelector('.gd-cover-art img')!.getAttribute('src')).toMatch(
      /fig\/land\.webp$/,
    );
    const items = container.querySelectorAll('.gd-includes li');
    expect(Array.from(items, (li) => li.textContent)).toEqual(m.stateIncludes());
    expect(Array.from(items).every((li) => li.querySelector('svg'))).toBe(true);
  });
});

describe('page counts', () => {
  it.each(measured.guides)(
    '$sku: the estimate is within 15% of the $pages pages measured',
    async (g) => {
      const m = await load(null);
      const line = g.sku.startsWith('guide:state:')
        ? m.statePageLine(g.counties)
        : m.firstPageLine('county');
      const estimate = Number(/About (\d+) pages/.exec(line)?.[1]);
      expect(Math.abs(estimate - g.pages) / g.pages).toBeLessThanOrEqual(0.15);
    },
  );
});

describe('what a guide holds', () => {
  it.each([
    [
      'a pack with every column',
      [],
      'Six maps: land cost, rainfall, winter lows, disaster declarations, PFAS in public water, Solvane Score',
    ],
    [
      'the free pack (no disasters, no PFAS)',
      ['disasters_10y', 'pfas_sites'],
      'Four maps: land cost, rainfall, winter lows, Solvane Score',
    ],
    [
      'a pack with the score alone',
      ['land_cost_per_acre', 'rainfall_in', 'temp_min_f', 'disasters_10y', 'pfas_sites'],
      'One map: Solvane Score',
    ],
  ])('names only the maps %s can fill', async (_, empty, line) => {
    const m = await load(null);
    const isEmpty = (c: string) => empty.includes(c);
    expect(m.stateMapsLine(isEmpty)).toBe(line);
    const notes = [...m.stateIncludes(isEmpty), ...m.countyIncludes(isEmpty)].join(' ');
    expect(notes.includes('PFAS')).toBe(!empty.includes('pfas_sites'));
  });
});

describe('picker', () => {
  it('asks for two letters before searching counties and searches once per pause', async () => {
    const fake = fakeShell({
      ...baseHandlers(),
      search: (a) => [
        { id: '29153', kind: 'county', label: 'Ozark County', sub: 'Missouri' },
        { id: 'MO', kind: 'state', label: 'Missouri', sub: 'State' },
        { id: 'x', kind: 'city', label: 'Ozark', sub: String(a.q) },
      ],
    });
    const m = await load(fake.shell);
    const { container } = await mount(m);
    vi.useFakeTimers();
    container.querySelector<HTMLButtonElement>('.gd-seg-btn[data-kind="county"]')!.click();
    expect(text(container, '.gd-list-note')).toBe('Type a county name, e.g. “Ozark”.');
    const input = container.querySelector<HTMLInputElement>('.gd-search')!;
    const type = (v: string) => {
      input.value = v;
      input.dispatchEvent(new Event('input'));
    };
    type('o');
    await vi.advanceTimersByTimeAsync(500);
    expect(text(container, '.gd-list-note')).toBe('Type a county name, e.g. “Ozark”.');
    expect(fake.calls.filter(([c]) => c === 'search')).toEqual([]);
    type('oz');
    await vi.advanceTimersByTimeAsync(60);
    type('oza');
    await vi.advanceTimersByTimeAsync(119);
    expect(fake.calls.filter(([c]) => c === 'search')).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    vi.useRealTimers();
    await vi.waitFor(() => expect(container.querySelectorAll('.gd-item').length).toBe(1));
    expect(fake.calls.filter(([c]) => c === 'search')).toEqual([['search', { q: 'oza' }]]);
    expect(text(container, '.gd-item-sub')).toBe('Missouri · county guide');
  });

  it('filters states by name or exact code, and an empty search list on failure', async () => {
    const fake = fakeShell({ ...baseHandlers(), search: () => Promise.reject('no pack') });
    const m = await load(fake.shell);
    const { container } = await mount(m);
    const ids = () =>
      Array.from(container.querySelectorAll<HTMLElement>('.gd-item'), (b) => b.dataset.id);
    expect(ids()).toEqual(['DE', 'MO', 'TN']);
    const input = container.querySelector<HTMLInputElement>('.gd-search')!;
    for (const [q, want] of [
      ['ss', ['MO', 'TN']],
      ['de', ['DE']],
      ['t', ['TN']],
      ['mo', ['MO']],
    ] as const) {
      input.value = q;
      input.dispatchEvent(new Event('input'));
      await vi.waitFor(() => expect(ids(), q).toEqual(want));
    }
    // The segment is a radio group: the arrow keys move the choice.
    const seg = container.querySelector<HTMLElement>('.gd-seg')!;
    seg.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
    const checked = () =>
      Array.from(container.querySelectorAll<HTMLButtonElement>('.gd-seg-btn'), (b) => [
        b.dataset.kind,
        b.getAttribute('aria-checked'),
        b.tabIndex,
      ]);
    expect(checked()).toEqual([
      ['state', 'false', -1],
      ['county', 'true', 0],
    ]);
    expect(document.activeElement).toBe(container.querySelector('.gd-seg-btn[data-kind="county"]'));
    seg.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowLeft', bubbles: true }));
    expect(checked()).toEqual([
      ['state', 'true', 0],
      ['county', 'false', -1],
    ]);
    container.querySelector<HTMLButtonElement>('.gd-seg-btn[data-kind="county"]')!.click();
    expect(input.value).toBe('');
    input.value = 'oz';
    input.dispatchEvent(new Event('input'));
    await vi.waitFor(() => expect(text(container, '.gd-list-note')).toBe('No county matches.'));
  });

  it('shows a county of another country by its outline, having no cover image', async () => {
    const m = await load(null);
    const foreign = m.listThumb({ kind: 'county', id: 'E06000001' });
    expect(foreign.querySelector('img')).toBeNull();
    expect(foreign.querySelector('svg.mini-outline')).not.toBeNull();
    // A US county's image that fails gives way to the outline; a state's to nothing.
    const county = m.listThumb({ kind: 'county', id: '29153' });
    county.querySelector('img')!.dispatchEvent(new Event('error'));
    expect(county.querySelector('svg.mini-outline')).not.toBeNull();
    const state = m.listThumb({ kind: 'state', id: 'MO' });
    expect(state.querySelector('img')!.getAttribute('loading')).toBe('lazy');
    state.querySelector('img')!.dispatchEvent(new Event('error'));
    expect(state.childNodes.length).toBe(0);
  });
});

describe('export', () => {
  it('sends nothing when the save dialog is cancelled', async () => {
    const fake = fakeShell(
      { ...baseHandlers(), export_guide: () => ({ pages: 1, path: 'x' }) },
      null,
    );
    localStorage.setItem('tarnwick.journey', JSON.stringify({ state: 'TN' }));
    const m = await load(fake.shell);
    const { container } = await mount(m);
    container.querySelector<HTMLButtonElement>('.gd-export-btn')!.click();
    await settle();
    expect(fake.save).toHaveBeenCalledWith({
      defaultPath: 'Tarnwick-Tennessee-2026.pdf',
      filters: [{ name: 'PDF', extensions: ['pdf'] }],
    });
    expect(fake.calls.find(([c]) => c === 'export_guide')).toBeUndefined();
    expect(toasts()).toEqual([]);
  });

  it('exports with a spinner and a polled progress line, then toasts the pages and path for 5 s', async () => {
    localStorage.setItem('tarnwick.journey', JSON.stringify({ state: 'TN' }));
    let finish: (v: unknown) => void = () => undefined;
    let progress: GuideProgress[] = [];
    const fake = fakeShell(
      {
        ...baseHandlers(),
        export_guide: () => new Promise((r) => (finish = r)),
        guide_progress: () => progress,
      },
      '/home/u/Tarnwick-Tennessee-2026.pdf',
    );
    const m = await load(fake.shell);
    const { container } = await mount(m);
    vi.useFakeTimers();
    container.querySelector<HTMLButtonElement>('.gd-export-btn')!.click();
    await vi.advanceTimersByTimeAsync(20);
    expect(fake.calls.filter(([c]) => c === 'export_guide')).toEqual([
      ['export_guide', { sku: 'guide:state:TN', path: '/home/u/Tarnwick-Tennessee-2026.pdf' }],
    ]);
    expect(text(document, '.toast-busy')).toBe('Rendering Tennessee…');

    const polls = () => fake.calls.filter(([c]) => c === 'guide_progress').length;
    expect(polls()).toBe(0);
    progress = [
      { sku: 'guide:state:DE', stage: 'typesetting', done: 3, total: 3, elapsed_ms: 9000 },
      { sku: 'guide:state:TN', stage: 'composing', done: 40, total: 95, elapsed_ms: 4200 },
    ];
    await vi.advanceTimersByTimeAsync(500);
    expect(polls()).toBe(1);
    expect(text(container, '.gd-progress-text')).toBe('Drawing maps: 40 of 95 counties');
    expect(text(container, '.gd-progress-time')).toBe('4 s');
    progress = [
      { sku: 'guide:state:TN', stage: 'typesetting', done: 95, total: 95, elapsed_ms: 12_100 },
    ];
    await vi.advanceTimersByTimeAsync(500);
    expect(polls()).toBe(2);
    expect(text(container, '.gd-progress-text')).toBe('Typesetting…');
    expect(text(container, '.gd-progress-time')).toBe('12 s');

    finish({ pages: 58, path: '/home/u/Tarnwick-Tennessee-2026.pdf' });
    await vi.advanceTimersByTimeAsync(20);
    expect(container.querySelector('.gd-progress-row')).toBeNull();
    const ok = document.querySelector('.toast-ok')!;
    expect(ok.textContent).toBe('Saved 58 pages to /home/u/Tarnwick-Tennessee-2026.pdf');
    await vi.advanceTimersByTimeAsync(4900);
    expect(ok.classList.contains('in')).toBe(true);
    // Polling stopped with the export.
    expect(polls()).toBe(2);
    await vi.advanceTimersByTimeAsync(500);
    expect(ok.isConnected).toBe(false);
    expect(document.querySelector('.toast-busy')).toBeNull();
    expect(polls()).toBe(2);
  });

  it('runs each export to its end when the selection changes; each toast names its own path', async () => {
    localStorage.setItem('tarnwick.journey', JSON.stringify({ state: 'TN' }));
    const finishes: Array<(v: unknown) => void> = [];
    const fake = fakeShell({
      ...baseHandlers(),
      export_guide: (a) => new Promise((r) => finishes.push(() => r({ pages: 3, path: a.path }))),
    });
    const m = await load(fake.shell);
    const { container } = await mount(m);
    fake.save.mockResolvedValueOnce('/a/tn.pdf').mockResolvedValueOnce('/a/de.pdf');
    container.querySelector<HTMLButtonElement>('.gd-export-btn')!.click();
    await settle();
    container.querySelector<HTMLButtonElement>('.gd-item[data-id="DE"]')!.click();
    container.querySelector<HTMLButtonElement>('.gd-export-btn')!.click();
    await settle();
    expect(container.querySelectorAll('.gd-progress-row').length).toBe(2);
    expect(
      Array.from(container.querySelectorAll('.gd-progress-label'), (n) => n.textContent),
    ).toEqual(['Tennessee', 'Delaware']);
    finishes[1](null);
    finishes[0](null);
    await settle();
    expect(
      toasts()
        .filter((t) => t.kind.includes('toast-ok'))
        .map((t) => t.text),
    ).toEqual(['Saved 3 pages to /a/de.pdf', 'Saved 3 pages to /a/tn.pdf']);
    expect(fake.calls.filter(([c]) => c === 'export_guide').map(([, a]) => a.sku)).toEqual([
      'guide:state:TN',
      'guide:state:DE',
    ]);
  });

  it('shows an export failure as an error toast for 5 s', async () => {
    const fake = fakeShell({
      ...baseHandlers(),
      export_guide: () => Promise.reject('No data pack is open'),
    });
    const m = await load(fake.shell);
    const { container } = await mount(m);
    vi.useFakeTimers();
    container.querySelector<HTMLButtonElement>('.gd-export-btn')!.click();
    await vi.advanceTimersByTimeAsync(20);
    const err = document.querySelector('.toast-error')!;
    expect(err.textContent).toBe('No data pack is open');
    await vi.advanceTimersByTimeAsync(300);
    expect(document.querySelector('.toast-busy')).toBeNull();
    await vi.advanceTimersByTimeAsync(4600);
    expect(err.classList.contains('in')).toBe(true);
    await vi.advanceTimersByTimeAsync(400);
    expect(err.isConnected).toBe(false);
  });
});

describe('in a browser', () => {
  it('offers the desktop app instead of the export, and no Read buttons', async () => {
    const fetchMock = vi.fn((url: string) => {
      if (url.endsWith('states.json')) return Promise.resolve(new Response(JSON.stringify(STATES)));
      return Promise.resolve(new Response('missing', { status: 404 }));
    });
    vi.stubGlobal('fetch', fetchMock);
    const m = await load(null);
    const { container } = await mount(m);
    const note = container.querySelector('.gd-export .desktop-note')!;
    expect(note.textContent).toBe('PDF export: available in the desktop app. Get Tarnwick');
    const link = note.querySelector('a')!;
    expect(link.textContent).toBe('Get Tarnwick');
    expect(link.getAttribute('href')).toMatch(/^https:\/\//);
    expect(container.querySelector('.gd-export-btn')).toBeNull();
    expect(container.querySelectorAll('.sg-card').length).toBe(50);
    expect(
      Array.from(container.querySelectorAll('button')).some((b) => b.textContent === 'Read'),
    ).toBe(false);
    vi.unstubAllGlobals();
  });
});

describe('systems guides', () => {
  it('holds 50 rows in order with 8 build guides, 35 field guides and 7 primers', async () => {
    const { SYSTEMS_GUIDES } = await import('./systems-guides');
    expect(SYSTEMS_GUIDES.map((g) => g.slug).join(' ')).toBe(
      'solar-power rainwater-catchment backyard-chickens vegetable-garden off-grid-land wells-hand-pumps composting-toilets ' +
        'wood-stoves food-preservation drinking-water micro-cabin portable-power composting septic-alternatives tiny-home-wheels ' +
        'hoop-greenhouse beekeeping container-homes water-plumbing generators-propane food-forest firewood root-cellar ' +
        'solar-hot-water yurts foundations insulation fencing bathhouse internet-comms rocket-mass-heater goats solar-ovens ' +
        'earthships natural-building ponds biochar worm-farming black-soldier-fly rabbits pigs micro-hydro greywater biogas ' +
        'refrigeration staple-crops small-wind ram-pump ducks site-planning',
    );
    const count = (t: string) => SYSTEMS_GUIDES.filter((g) => g.tier === t).length;
    expect([count('B'), count('F'), count('P')]).toEqual([8, 35, 7]);
    const names = { B: 'Build Guide', F: 'Field Guide', P: 'Primer' };
    for (const g of SYSTEMS_GUIDES) expect(g.tier_name, g.slug).toBe(names[g.tier]);
  });

  it('keeps the telling rows as given', async () => {
    const { SYSTEMS_GUIDES } = await import('./systems-guides');
    const row = (slug: string) => {
      const g = SYSTEMS_GUIDES.find((r) => r.slug === slug)!;
      return [g.title, g.subtitle, g.pillar, g.tier, g.fit, g.models];
    };
    expect(row('solar-power')).toEqual([
      'Off-grid solar',
      'Panels, batteries and inverters',
      'Energy',
      'B',
      'solar_panels',
      ['solar400', 'array', 'powerwall', 'delta3plus'],
    ]);
    expect(row('rainwater-catchment')).toEqual([
      'Roof rainwater catchment',
      'Gutters, first flush and cisterns',
      'Water',
      'B',
      'rain_catchment',
      ['cistern', 'ibc', 'firstflush', 'barrel'],
    ]);
    expect(row('off-grid-land')).toEqual([
      'Finding off-grid land',
      'Where to look, what to check, how to buy',
      'All',
      'F',
      null,
      ['cabin', 'pinetall'],
    ]);
    expect(row('composting-toilets')).toEqual([
      'Composting toilets',
      'Dry toilets that make soil, not sewage',
      'Sanitation',
      'F',
      null,
      ['natureshead', 'luggableloo', 'outhouse', 'compostbays'],
    ]);
    expect(row('firewood')).toEqual([
      'Firewood',
      'Cutting, seasoning and storing',
      'Energy',
      'P',
      null,
      ['firewood'],
    ]);
    expect(row('ram-pump')).toEqual([
      'Hydraulic ram pumps',
      'Lift creek water with no power',
      'Water',
      'B',
      'ram_pump',
      ['rampump'],
    ]);
    expect(row('site-planning')).toEqual([
      'Off-grid site planning',
      'Putting all the systems together',
      'All',
      'B',
      null,
      ['cabin', 'cistern', 'array', 'bed'],
    ]);
  });

  it('names only fit rules of the rule set and, beyond the given rows, only models the designer has', async () => {
    const { SYSTEMS_GUIDES } = await import('./systems-guides');
    const rules = (await import('../../../../tw-guides/templates/systems-fit.json'))
      .default as Record<string, unknown>;
    const ruleIds = new Set(
      (['systems', 'crops', 'livestock'] as const).flatMap((k) =>
        (rules[k] as Array<{ id: string }>).map((r) => r.id),
      ),
    );
    const { BUILTIN_ITEMS } = await import('../sim/content/builtins');
    const known = new Set(BUILTIN_ITEMS.map((i) => i.id));
    const given = new Set([
      'solar-power',
      'rainwater-catchment',
      'off-grid-land',
      'composting-toilets',
      'firewood',
      'ram-pump',
      'site-planning',
    ]);
    for (const g of SYSTEMS_GUIDES) {
      if (g.fit !== null) expect(ruleIds.has(g.fit), `${g.slug}: ${g.fit}`).toBe(true);
      expect(g.models.length, g.slug).toBeGreaterThan(0);
      if (!given.has(g.slug))
        for (const id of g.models) expect(known.has(id), `${g.slug}: ${id}`).toBe(true);
    }
  });

  it('replaces every waiting picture of a model with its thumbnail and cancels on cleanup', async () => {
    const m = await load(fakeShell(baseHandlers()).shell);
    const cancel = vi.fn();
    let asked: { models: readonly string[]; size: number } | null = null;
    let deliver: (model: string, url: string) => void = () => undefined;
    const section = m.SystemsGuidesSection({
      loadThumbnails: () =>
        Promise.resolve({
          renderThumbnails: (
            models: readonly string[],
            size: number,
            cb: (model: string, url: string) => void,
          ) => {
            asked = { models, size };
            deliver = cb;
            return cancel;
          },
        }),
    });
    const cards = section.element.querySelectorAll<HTMLElement>('.sg-card');
    expect(cards.length).toBe(50);
    expect(cards[0].querySelector('.sg-pic img')!.getAttribute('src')).toMatch(
      /fig\/default\.webp$/,
    );
    expect(
      section.element.querySelector('.sg-card[data-slug="yurts"] .sg-pic img')!.getAttribute('src'),
    ).toMatch(/fig\/yurt\.webp$/);
    expect(
      Array.from(cards)
        .slice(0, 3)
        .map((c) => c.querySelector('.sg-tier')!.textContent),
    ).toEqual(['Build guide', 'Build guide', 'Field guide']);
    expect(text(section.element, '.sg-card[data-slug="firewood"] .sg-tier')).toBe('Primer');
    await settle();
    expect(asked!.size).toBe(112);
    // One entry per first model: "cabin" heads three cards, "coop" three.
    expect(new Set(asked!.models).size).toBe(asked!.models.length);
    expect(asked!.models).toContain('cabin');
    deliver('cabin', 'data:image/png;base64,AAAA');
    const cabinCards = [
      'off-grid-land',
      'micro-cabin',
      'insulation',
      'internet-comms',
      'site-planning',
    ];
    for (const slug of cabinCards) {
      const img = section.element.querySelector(`.sg-card[data-slug="${slug}"] .sg-pic img`)!;
      expect(img.getAttribute('src'), slug).toBe('data:image/png;base64,AAAA');
      expect(img.getAttribute('draggable')).toBe('false');
    }
    expect(
      section.element.querySelector('.sg-card[data-slug="yurts"] .sg-pic img')!.getAttribute('src'),
    ).toMatch(/yurt\.webp$/);
    section.cancel();
    expect(cancel).toHaveBeenCalledOnce();
  });

  it('reads a guide through the download and the opener; a failure is an error toast', async () => {
    const fake = fakeShell({
      ...baseHandlers(),
      systems_guide: (a) =>
        a.slug === 'solar-power'
          ? { path: '/data/guides/solar-power.pdf' }
          : a.slug === 'ram-pump'
            ? Promise.reject('download failed (HTTP 404 Not Found)')
            : Promise.reject(shellError('Could not resolve host: tarnwick.app', 'unreachable')),
    });
    const m = await load(fake.shell);
    const { container } = await mount(m);
    const read = (slug: string) =>
      container.querySelector<HTMLButtonElement>(`.sg-card[data-slug="${slug}"] .sg-read`)!;
    expect(read('solar-power').textContent).toBe('Read');
    read('solar-power').click();
    await vi.waitFor(() =>
      expect(fake.openPath).toHaveBeenCalledWith('/data/guides/solar-power.pdf'),
    );
    read('ram-pump').click();
    await vi.waitFor(() =>
      expect(text(document, '.toast-error')).toBe('download failed (HTTP 404 Not Found)'),
    );
    expect(read('ram-pump').disabled).toBe(false);
    // The HTTP client's own words never reach the page: out of reach reads as everywhere else.
    document.querySelectorAll('.toast').forEach((t) => t.remove());
    read('rainwater-catchment').click();
    await vi.waitFor(() =>
      expect(text(document, '.toast-error')).toBe(
        "Can't reach Tarnwick right now. Check your connection and try again.",
      ),
    );
    expect(fake.openPath).toHaveBeenCalledOnce();
  });
});
