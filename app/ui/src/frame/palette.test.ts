// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { SearchHit } from '../lib';
import type { SettlementId } from '../map/settlement';
import {
  CLOSE_MS,
  NO_MATCHES,
  openedPalette,
  openPalette,
  PREVIEW_HINT,
  QUICK_ACTIONS,
  SEARCH_DEBOUNCE_MS,
  SYSTEM_SUB,
  type PaletteOptions,
  type PaletteSources,
  type PaletteTimers,
} from './palette';

/** Timers that run only when the test moves the clock. */
function fakeClock(): PaletteTimers & { advance(ms: number): void } {
  let now = 0;
  let next = 1;
  const due = new Map<number, { at: number; fn: () => void }>();
  return {
    set(fn, ms) {
      const id = next++;
      due.set(id, { at: now + ms, fn });
      return id;
    },
    clear(handle) {
      due.delete(handle as number);
    },
    advance(ms) {
      now += ms;
      for (const [id, t] of [...due].sort((a, b) => a[1].at - b[1].at)) {
        if (t.at > now) continue;
        due.delete(id);
        t.fn();
      }
    },
  };
}

/** A native search whose answers the test hands out one query at a time. */
function pendingSearch() {
  const waiting = new Map<
    string,
    { resolve: (h: SearchHit[]) => void; reject: (e: Error) => void }
  >();
  const search = vi.fn(
    (q: string) =>
      new Promise<SearchHit[]>((resolve, reject) => {
        waiting.set(q, { resolve, reject });
      }),
  );
  return {
    search,
    answer: async (q: string, hits: SearchHit[]) => {
      waiting.get(q)?.resolve(hits);
      await settle();
    },
  };
}

const settle = () => new Promise<void>((r) => setTimeout(r, 0));

const OZARK: SearchHit[] = [
  { kind: 'county', id: '29153', label: 'Ozark County', sub: 'Missouri' },
  { kind: 'city', id: '29043', label: 'Ozark', sub: 'Town · Christian County, MO' },
  { kind: 'state', id: 'TN', label: 'Tennessee', sub: 'State' },
];

const SYSTEMS: PaletteSources['systems'] = [
  { title: 'Off-grid solar', subtitle: 'Panels and batteries', pillar: 'Energy' },
  { title: 'Solar water heating', subtitle: 'Collectors', pillar: 'Water' },
  { title: 'Solar cooking', subtitle: 'Box ovens', pillar: 'Food' },
  { title: 'Solar drying', subtitle: 'Fruit racks', pillar: 'Food' },
  { title: 'Passive solar cabin', subtitle: 'Glazing and mass', pillar: 'Shelter' },
  { title: 'Solar pumps', subtitle: 'Lifting water by day', pillar: 'Water' },
  { title: 'Fence building', subtitle: 'Posts and wire', pillar: 'Food' },
];
const THINKERS: PaletteSources['thinkers'] = [
  { name: 'Grace Holm', role: 'builder of small houses' },
];

function setup(
  overrides: Partial<PaletteSources> = {},
  settlements = new Map<string, SettlementId>(),
) {
  const clock = fakeClock();
  const actions = {
    navigate: vi.fn<(path: string) => void>(),
    openCounty: vi.fn<(code: string) => void>(),
    toggleTheme: vi.fn<() => void>(),
    locator: vi.fn((state: string, code: string, _width: number, shown: () => void) =>
      Object.assign(document.createElement('button'), {
        className: 'fake-locator',
        textContent: state + ':' + code,
        onclick: shown,
      }),
    ),
  };
  const native = pendingSearch();
  const sources: Partial<PaletteSources> = {
    search: native.search,
    systems: SYSTEMS,
    thinkers: THINKERS,
    settlements: () => Promise.resolve(settlements),
    geometry: () => Promise.resolve(null),
    ...overrides,
  };
  const options: PaletteOptions = { sources, actions, timers: clock };
  const palette = openPalette(options);
  const type = (text: string) => {
    palette.input.value = text;
    palette.input.dispatchEvent(new Event('input'));
  };
  const key = (k: string) =>
    palette.input.dispatchEvent(
      new KeyboardEvent('keydown', { key: k, cancelable: true, bubbles: true }),
    );
  /** Types a query, lets the debounce pass and answers the native search with `hits`. */
  const query = async (text: string, hits: SearchHit[] = []) => {
    type(text);
    clock.advance(SEARCH_DEBOUNCE_MS);
    await native.answer(text, hits);
  };
  return { palette, clock, actions, native, options, type, key, query };
}

// Only the open palette: a closed one stays in the page while it fades out.
const OPEN = '.palette:not(.palette-closing) ';
const labels = () =>
  [...document.querySelectorAll(OPEN + '.palette-option .palette-label')].map(
    (n) => n.firstChild?.textContent,
  );
const subs = () =>
  [...document.querySelectorAll(OPEN + '.palette-option .palette-sub')].map((n) => n.textContent);
const selectedLabel = () =>
  document.querySelector(OPEN + '.palette-option[aria-selected="true"] .palette-label')?.firstChild
    ?.textContent;
const preview = () => document.querySelector<HTMLElement>(OPEN + '.palette-preview');

afterEach(() => {
  openedPalette()?.close();
  document.body.replaceChildren();
});

describe('opening', () => {
  it('builds the field, lists the quick actions in order with the first selected, and focuses the input', () => {
    const { palette } = setup();
    expect(palette.input.placeholder).toBe('Search places, systems, thinkers, or jump to…');
    expect(palette.input.getAttribute('aria-label')).toBe('Search');
    expect(palette.input.getAttribute('autocomplete')).toBe('off');
    expect(palette.input.getAttribute('spellcheck')).toBe('false');
    expect(document.activeElement).toBe(palette.input);
    expect(document.querySelector('.palette-list')?.getAttribute('role')).toBe('listbox');
    expect(document.querySelector('.palette-foot')?.textContent).toBe('↑↓ move↵ open');
    // The palette's own order, not the rail's.
    expect(labels()).toEqual([
      'Solvane Map',
      'Explore counties',
      'Simulator',
      'Places',
      'Connect',
      'Guides',
      'Library',
      'Toggle light / dark',
    ]);
    expect(subs()).toEqual([
      'Go to',
      'Go to',
      'Go to',
      'Go to',
      'Go to',
      'Go to',
      'Go to',
      'Appearance',
    ]);
    expect(selectedLabel()).toBe('Solvane Map');
    expect(preview()).toBeNull();
  });

  it('gives the touch layout its placeholder and a Cancel button that closes it', () => {
    document.documentElement.classList.add('m');
    try {
      const { palette } = setup();
      expect(palette.input.placeholder).toBe('Search counties, states, sections');
      const cancel = document.querySelector<HTMLButtonElement>('.palette-cancel')!;
      expect(cancel.textContent).toBe('Cancel');
      cancel.click();
      expect(openedPalette()).toBeNull();
    } finally {
      document.documentElement.classList.remove('m');
    }
  });

  it('keeps one palette, its query and list when opened again while open', async () => {
    const first = setup();
    await first.query('ozark', OZARK);
    const again = openPalette(first.options);
    expect(again).toBe(first.palette);
    expect(document.querySelectorAll('.palette')).toHaveLength(1);
    expect(first.palette.input.value).toBe('ozark');
    expect(labels()[0]).toBe('Ozark County');
  });
});

describe('searching', () => {
  it.each([
    // [query, native hits, expected labels, why]
    [
      'solar',
      [],
      [
        'Off-grid solar',
        'Solar water heating',
        'Solar cooking',
        'Solar drying',
        'Passive solar cabin',
      ],
      'systems capped at five, no quick action holds it',
    ],
    ['ozark', OZARK, ['Ozark County', 'Ozark', 'Tennessee'], 'place hits in the native order'],
    [
      'ce',
      [],
      ['Fence building', 'Grace Holm', 'Places'],
      'systems, then thinkers, then quick actions',
    ],
    [' map', [], ['Solvane Map'], 'quick actions match the query as typed, leading blank included'],
    [
      'map ',
      [],
      [],
      'a trailing blank keeps the quick action out; the trimmed query finds no system',
    ],
    ['SOLVANE', [], ['Solvane Map'], 'matching ignores case'],
    ['houses', [], ['Grace Holm'], 'thinkers match their role too'],
    ['water', [], ['Solar water heating', 'Solar pumps'], 'systems match on subtitle and pillar'],
  ])('%j lists %j', async (q, hits, expected) => {
    const { query } = setup();
    await query(q, hits);
    expect(labels()).toEqual(expected);
  });

  it('lists place hits before systems and gives systems and thinkers their subs and routes', async () => {
    const { query, key, actions } = setup();
    await query('solar', [
      { kind: 'county', id: '06073', label: 'Solar County', sub: 'California' },
    ]);
    expect(labels()[0]).toBe('Solar County');
    expect(subs().slice(1)).toEqual(Array(5).fill(SYSTEM_SUB));
    key('ArrowDown');
    key('Enter');
    expect(actions.navigate).toHaveBeenCalledWith('/sim');
  });

  it('runs a thinker to the plan with the role in its sub', async () => {
    const { query, key, actions } = setup();
    await query('grace');
    expect(subs()).toEqual(['Thinker · builder of small houses']);
    key('Enter');
    expect(actions.navigate).toHaveBeenCalledWith('/plan');
  });

  it('shows the no-match text and no preview when nothing matches', async () => {
    const { query } = setup();
    await query('ozark', OZARK);
    expect(preview()).not.toBeNull();
    await query('zzqx');
    expect(document.querySelector('.palette-empty')?.textContent).toBe(NO_MATCHES);
    expect(document.querySelectorAll('.palette-option')).toHaveLength(0);
    expect(preview()).toBeNull();
  });

  it('still lists systems, thinkers and quick actions when the native search fails (no pack open)', async () => {
    const { type, clock } = setup({
      search: () => Promise.reject(new Error('No data pack is open')),
    });
    type('ce');
    clock.advance(SEARCH_DEBOUNCE_MS);
    await settle();
    expect(labels()).toEqual(['Fence building', 'Grace Holm', 'Places']);
  });

  it('a blank query shows the quick actions again', async () => {
    const { query, type, clock } = setup();
    await query('ozark', OZARK);
    type('   ');
    clock.advance(SEARCH_DEBOUNCE_MS);
    expect(labels()).toEqual(QUICK_ACTIONS.map((a) => a.label));
    expect(selectedLabel()).toBe('Solvane Map');
  });

  it('waits for a pause in typing before it searches', () => {
    const { type, clock, native } = setup();
    type('t');
    clock.advance(SEARCH_DEBOUNCE_MS - 1);
    type('te');
    clock.advance(SEARCH_DEBOUNCE_MS - 1);
    type('ten');
    expect(native.search).not.toHaveBeenCalled();
    clock.advance(SEARCH_DEBOUNCE_MS);
    expect(native.search.mock.calls).toEqual([['ten']]);
  });

  it('never lets a slow answer for an older query replace a newer list', async () => {
    const { type, clock, native } = setup();
    type('te');
    clock.advance(SEARCH_DEBOUNCE_MS);
    type('ten');
    clock.advance(SEARCH_DEBOUNCE_MS);
    await native.answer('ten', [{ kind: 'city', id: '47001', label: 'Tenville', sub: 'Town' }]);
    expect(labels()).toEqual(['Tenville']);
    await native.answer('te', [{ kind: 'state', id: 'TN', label: 'Tennessee', sub: 'State' }]);
    expect(labels()).toEqual(['Tenville']);
  });

  it('drops an answer that arrives after the query was cleared or the palette closed', async () => {
    const { type, clock, native, palette } = setup();
    type('oz');
    clock.advance(SEARCH_DEBOUNCE_MS);
    type('');
    clock.advance(SEARCH_DEBOUNCE_MS);
    await native.answer('oz', OZARK);
    expect(labels()).toEqual(QUICK_ACTIONS.map((a) => a.label));
    type('ozark');
    clock.advance(SEARCH_DEBOUNCE_MS);
    palette.close();
    await native.answer('ozark', OZARK);
    expect(labels()).not.toContain('Ozark County');
  });
});

describe('keys and mouse', () => {
  it('moves the selection with the arrows, clamped at both ends', async () => {
    const { query, key } = setup();
    await query('ozark', OZARK);
    key('ArrowUp');
    expect(selectedLabel()).toBe('Ozark County');
    key('ArrowDown');
    expect(selectedLabel()).toBe('Ozark');
    key('ArrowDown');
    key('ArrowDown');
    key('ArrowDown');
    expect(selectedLabel()).toBe('Tennessee');
    const selected = document.querySelector('.palette-option[aria-selected="true"]');
    expect(document.querySelector('.palette-input')?.getAttribute('aria-activedescendant')).toBe(
      selected?.id,
    );
    key('ArrowUp');
    expect(selectedLabel()).toBe('Ozark');
  });

  it.each([
    // [entries to skip, what runs]
    [0, 'openCounty', '29153'],
    [1, 'openCounty', '29043'],
    [2, 'navigate', '/state/TN'],
  ] as const)('Enter on hit %i runs %s(%s) after closing', async (down, action, arg) => {
    const { query, key, actions } = setup();
    await query('ozark', OZARK);
    for (let i = 0; i < down; i++) key('ArrowDown');
    let openWhenRun: unknown = 'not run';
    actions[action].mockImplementation(() => {
      openWhenRun = openedPalette();
    });
    key('Enter');
    expect(actions[action]).toHaveBeenCalledWith(arg);
    expect(openWhenRun).toBeNull();
  });

  it('runs the quick actions: each section and the theme toggle', () => {
    const { actions, options } = setup();
    for (let i = 0; i < QUICK_ACTIONS.length; i++) {
      const palette = openPalette(options);
      for (let d = 0; d < i; d++)
        palette.input.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowDown' }));
      palette.input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
    }
    expect(actions.navigate.mock.calls.map((c) => c[0])).toEqual([
      '/map',
      '/explore',
      '/sim',
      '/places',
      '/connect',
      '/guides',
      '/library',
    ]);
    expect(actions.toggleTheme).toHaveBeenCalledTimes(1);
  });

  it('Escape fades the palette out, removes it after the close time, and it opens again at once', () => {
    const { palette, key, clock, options } = setup();
    key('Escape');
    expect(openedPalette()).toBeNull();
    expect(palette.overlay.classList.contains('palette-closing')).toBe(true);
    clock.advance(CLOSE_MS - 1);
    expect(palette.overlay.isConnected).toBe(true);
    const again = openPalette(options);
    expect(again).not.toBe(palette);
    clock.advance(1);
    expect(palette.overlay.isConnected).toBe(false);
    expect(again.overlay.isConnected).toBe(true);
  });

  it('selects under the mouse, runs on click, and closes on a press outside the box', async () => {
    const { query, actions, palette, options } = setup();
    await query('ozark', OZARK);
    const options0 = document.querySelectorAll<HTMLElement>('.palette-option');
    options0[2].dispatchEvent(new MouseEvent('mousemove', { bubbles: true }));
    expect(selectedLabel()).toBe('Tennessee');
    options0[1].click();
    expect(actions.openCounty).toHaveBeenCalledWith('29043');
    expect(openedPalette()).toBeNull();

    const next = openPalette(options);
    expect(next).not.toBe(palette);
    next.overlay
      .querySelector('.palette-box')
      ?.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    expect(openedPalette()).toBe(next);
    next.overlay.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    expect(openedPalette()).toBeNull();
  });
});

describe('county entries and the preview', () => {
  it('shows the outline, badge and locator of a county and the hint for other entries', async () => {
    const settlements = new Map<string, SettlementId>([['29153', 'remote']]);
    const { query, key, actions } = setup({}, settlements);
    await query('ozark', OZARK);
    const [county, town] = document.querySelectorAll('.palette-option');
    expect(county.querySelector('.mini-outline')).not.toBeNull();
    expect(county.querySelector('.st-badge')?.textContent).toBe('Remote');
    expect(county.querySelector('.st-badge')?.hasAttribute('title')).toBe(false);
    expect(town.querySelector('.mini-outline')).toBeNull();
    expect(town.querySelector('.st-badge')).toBeNull();

    const pane = preview();
    expect(pane?.getAttribute('aria-live')).toBe('polite');
    expect(pane?.querySelector('.fig')?.textContent).toBe('29153LOCATOR');
    expect(pane?.querySelector('.fake-locator')?.textContent).toBe('29:29153');
    expect(pane?.querySelector('.palette-preview-label')?.textContent).toBe('Ozark County');
    expect(pane?.querySelector('.palette-preview-type p')?.textContent).toMatch(
      /^Under 6 people per sq mi/,
    );
    expect(actions.locator.mock.calls[0].slice(0, 3)).toEqual(['29', '29153', 90]);

    key('ArrowDown');
    expect(preview()?.textContent).toBe(PREVIEW_HINT);
  });

  it('closes when the locator shows the county on the map', async () => {
    const { query } = setup();
    await query('ozark', OZARK);
    document.querySelector<HTMLElement>('.fake-locator')?.click();
    expect(openedPalette()).toBeNull();
  });

  it('draws the badges once the settlement types arrive, and none when they fail', async () => {
    let arrive: (m: Map<string, SettlementId>) => void = () => undefined;
    const late = new Promise<Map<string, SettlementId>>((r) => (arrive = r));
    const { query } = setup({ settlements: () => late });
    await query('ozark', OZARK);
    expect(document.querySelector('.palette-option .st-badge')).toBeNull();
    arrive(new Map([['29153', 'rural']]));
    await settle();
    expect(document.querySelector('.palette-option .st-badge')?.textContent).toBe('Rural');
    expect(preview()?.querySelector('.st-badge')?.textContent).toBe('Rural');

    openedPalette()?.close();
    const failing = setup({ settlements: () => Promise.reject(new Error('no pack')) });
    await failing.query('ozark', OZARK);
    expect(labels()[0]).toBe('Ozark County');
    expect(document.querySelector(OPEN + '.st-badge')).toBeNull();
  });
});
