// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { onUnreadable } from '../../lib/storage';
import { AUTOSAVE_KEY, AUTOSAVE_RECORD } from '../design/types';
import { mountWith } from './mount';
import { clearPage, mountOnPage, pageHost, WITHOUT_WALK } from './mount-testing';
import { COMPONENTS, type ComponentEntry, type ComponentId, type SimComponent } from './components';
import { fakeDeps, type FakeDeps } from './testing';
import type { SimApp } from './app';
import type { CountyClimate, SimOptions } from './options';

afterEach(clearPage);

function mount(
  deps: FakeDeps = fakeDeps(),
  opts: SimOptions = {},
  parts: Partial<Record<ComponentId, SimComponent>> = {},
) {
  const table: ComponentEntry[] = WITHOUT_WALK.map((e) =>
    parts[e.id] ? { id: e.id, create: () => parts[e.id]! } : e,
  );
  return mountOnPage(deps, opts, table);
}

const key = (k: string, more: KeyboardEventInit = {}, target: EventTarget = window) =>
  target.dispatchEvent(
    new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true, ...more }),
  );

describe('mount and dispose', () => {
  it('disposes once: no frame callback after, window listeners gone, the world and caches freed once', () => {
    const added: string[] = [];
    const removed: string[] = [];
    const add = vi.spyOn(window, 'addEventListener').mockImplementation(function (
      this: Window,
      type: string,
    ) {
      added.push(type);
    });
    const rem = vi.spyOn(window, 'removeEventListener').mockImplementation(function (
      this: Window,
      type: string,
    ) {
      removed.push(type);
    });
    const { dispose, deps, host } = mount();
    expect(deps.clock.queue.size).toBe(1);
    dispose();
    dispose();
    add.mockRestore();
    rem.mockRestore();
    expect(deps.worlds[0].disposed).toBe(1);
    expect(deps.released).toBe(1);
    expect(deps.clock.queue.size).toBe(0);
    expect(deps.clock.advance(16)).toBe(0);
    expect(removed.sort()).toEqual(added.sort());
    expect(added.length).toBeGreaterThan(0);
    expect(host.querySelector('canvas')).toBeNull();
    expect(host.children).toHaveLength(0);
  });

  it('five mounts with disposal between leave one canvas', () => {
    const host = pageHost();
    let last = () => undefined as void;
    for (let i = 0; i < 5; i++) {
      last();
      last = mountWith(host, {}, fakeDeps()).dispose;
    }
    expect(host.querySelectorAll('canvas')).toHaveLength(1);
    last();
    // Five whole designers in jsdom: the limit is there for a hang, far above what a loaded
    // machine takes (the file's default is set for one mount).
  }, 90_000);

  it('starts from the stage 5 preset with empty storage, and switches custom builds off', () => {
    const deps = fakeDeps();
    localStorage.setItem('tarnwick.sim.showCustom', '1');
    const { app, dispose } = mount(deps);
    expect([app.state.items.length, app.state.acres, app.state.people]).toEqual([13, 1, 2]);
    expect(app.state.extras.map((e) => e.name)).toEqual(['Raw land (owner-financed)']);
    expect(localStorage.getItem('tarnwick.sim.showCustom')).toBe('0');
    expect(app.objects.size).toBe(13);
    expect(app.doc.history.canUndo).toBe(false);
    expect(JSON.parse(deps.store.get(AUTOSAVE_KEY)!)).toMatchObject({
      preset: 'kvth-stage5',
      time: 12.5,
    });
    dispose();
  });

  it.each(['vendor=x', 'vendors', 'props', 'showcase'])(
    'never writes the autosave under ?%s',
    (flag) => {
      const deps = fakeDeps({ search: '?' + flag });
      const { app, dispose } = mount(deps);
      app.doc.mutate((s) => (s.people = 4));
      app.setAcres(5);
      expect(deps.store.get(AUTOSAVE_KEY)).toBeNull();
      expect(app.q('.sim-review').hidden).toBe(false);
      dispose();
    },
  );

  it('opens the review view its flag names: all hundred makers, or one product after a moment', () => {
    const rows = mount(fakeDeps({ search: '?vendors' }));
    expect([rows.app.state.acres, rows.app.state.people, rows.app.state.items.length]).toEqual([
      1, 1, 100,
    ]);
    expect(rows.app.state.unjoined).toHaveLength(100);
    rows.dispose();
    const deps = fakeDeps({ search: '?vendor=delta%20pro' });
    const one = mount(deps);
    expect(one.app.state.items.some((t) => t.id === 'v-ecoflow-delta-pro-3')).toBe(false);
    deps.timers.advance(900);
    const placed = one.app.state.items.find((t) => t.id === 'v-ecoflow-delta-pro-3');
    expect(placed).toMatchObject({ x: 2.6, z: -3.4, rot: 130 });
    one.dispose();
  });

  it('loads a stored autosave with its time, and shows the world time at mount', () => {
    const deps = fakeDeps();
    const first = mount(deps);
    expect(first.app.q('.sim-time-btn').textContent).toBe('12:30 PM');
    first.dispose();
    deps.store.set(
      AUTOSAVE_KEY,
      JSON.stringify({
        v: 1,
        acres: 5,
        people: 3,
        items: [{ id: 'cabin', x: 2, z: 2 }],
        time: 6.5,
      }),
    );
    const { app, dispose } = mount(deps);
    expect([app.state.acres, app.state.people, app.state.items.length]).toEqual([5, 3, 1]);
    expect(app.q('.sim-time-btn').textContent).toBe('6:30 AM');
    expect(app.q<HTMLSelectElement>('.sim-acres').value).toBe('5');
    dispose();
  });
});

describe('an unreadable autosave', () => {
  const good = JSON.stringify({ v: 1, acres: 5, people: 3, items: [{ id: 'cabin', x: 2, z: 2 }] });
  it.each([
    ['truncated JSON', good.slice(0, 30)],
    ['null', 'null'],
    ['an array for an object', '[{"id":"cabin"}]'],
    ['things of the wrong type', '{"v":1,"items":"cabin"}'],
    ['an unknown future version', '{"v":2,"acres":5,"items":[]}'],
  ])('%s: kept aside, an empty lot (not the preset), the user told', (_why, text) => {
    const deps = fakeDeps();
    deps.store.set(AUTOSAVE_KEY, text);
    const heard: string[] = [];
    const off = onUnreadable((key, words) => heard.push(`${key}: ${words}`));
    const { app, dispose } = mount(deps);
    off();
    expect(app.state.items).toEqual([]);
    expect(app.state.preset).toBeUndefined();
    expect(deps.store.get(AUTOSAVE_KEY + '.unreadable')).toBe(text);
    expect(heard).toEqual([`${AUTOSAVE_KEY}: ${AUTOSAVE_RECORD.unreadable}`]);
    // The empty lot is autosaved beside the kept copy, never over it.
    app.doc.mutate((s) => (s.people = 4));
    expect(deps.store.get(AUTOSAVE_KEY + '.unreadable')).toBe(text);
    dispose();
  });
});

describe('pack systems', () => {
  it('leaves everything as it was when the loader rejects', async () => {
    const { app, deps, dispose } = mount();
    const before = app.catalog.byId.size;
    await app.mergeSystems(() => Promise.reject(new Error('no pack')));
    expect(app.catalog.byId.size).toBe(before);
    expect(deps.logs).toContain('[sim] loadSystems failed');
    dispose();
  });

  it('registers a new pack system once and redraws the toolbox', async () => {
    let drawn = 0;
    const { app, dispose } = mount(
      fakeDeps(),
      {},
      { panels: { panels: { drawToolbox: () => void drawn++ } } as SimComponent },
    );
    const row = { id: 'dome', name: 'Dome home', category: 'Dwellings', price_usd: 13500 };
    await app.mergeSystems(() => Promise.resolve([row, { ...row }]));
    await app.mergeSystems(() => Promise.resolve([row]));
    expect([...app.catalog.byId.keys()].filter((k) => k === 'pack:dome')).toHaveLength(1);
    const tipi = { id: 'tipi', name: 'Canvas tipi', category: 'Dwellings', price_usd: 3000 };
    drawn = 0;
    await app.mergeSystems(() => Promise.resolve([tipi]));
    await app.mergeSystems(() => Promise.resolve([tipi]));
    expect(drawn).toBe(1);
    dispose();
  });
});

describe('thumbnails on demand', () => {
  /** An IntersectionObserver the test moves: `show` reports tiles as in view. */
  class FakeWatch {
    static all: FakeWatch[] = [];
    readonly seen = new Set<Element>();
    constructor(private readonly cb: IntersectionObserverCallback) {
      FakeWatch.all.push(this);
    }
    observe(el: Element): void {
      this.seen.add(el);
    }
    unobserve(el: Element): void {
      this.seen.delete(el);
    }
    disconnect(): void {
      this.seen.clear();
    }
    show(els: Element[]): void {
      const entries = els
        .filter((e) => this.seen.has(e))
        .map((target) => ({ target, isIntersecting: true }) as IntersectionObserverEntry);
      this.cb(entries, this as unknown as IntersectionObserver);
    }
  }

  it("asks for the placed models' pictures at open and a tile's only once it comes into view", () => {
    vi.stubGlobal('IntersectionObserver', FakeWatch);
    FakeWatch.all = [];
    const deps = fakeDeps();
    const asked: string[][] = [];
    deps.thumbs = (models) => {
      asked.push([...models]);
      return () => undefined;
    };
    const { app, dispose } = mount(deps);
    const placed = new Set(app.state.items.map((t) => app.catalog.byId.get(t.id)!.builder));
    expect(placed.size).toBeGreaterThan(0);
    // Sprite figures have their pictures already; every other placed model is asked for, alone.
    expect(asked).toHaveLength(1);
    expect(new Set(asked[0])).toEqual(new Set([...placed].filter((m) => !app.thumbs.has(m))));

    const tiles = [...app.root.querySelectorAll<HTMLElement>('.sim-tile[data-id]')];
    const fresh = tiles.find((t) => !placed.has(app.catalog.byId.get(t.dataset.id!)!.builder))!;
    const model = app.catalog.byId.get(fresh.dataset.id!)!.builder;
    expect(asked.flat()).not.toContain(model);
    FakeWatch.all.at(-1)!.show([fresh]);
    // The placed ones still missing stay ahead of the tile's.
    expect(asked.at(-1)).toEqual([...asked[0], model]);
    // A tile seen again asks nothing more.
    FakeWatch.all.at(-1)!.show([fresh]);
    expect(asked).toHaveLength(2);
    dispose();
    vi.unstubAllGlobals();
  });
});

describe('views, panels and messages', () => {
  const fakeFlow = (): SimComponent => ({});

  it('opens a stored flow view narrow: the drawer hides, and 3D brings its tab back', () => {
    const deps = fakeDeps();
    deps.store.set('tarnwick.sim.view', 'flow');
    Object.defineProperty(HTMLElement.prototype, 'clientWidth', {
      configurable: true,
      get: () => 1400,
    });
    try {
      const { app, dispose } = mount(deps, {}, { flowView: fakeFlow(), panels: {} });
      expect(app.root.classList.contains('is-flow')).toBe(true);
      expect(app.root.classList.contains('hide-left')).toBe(true);
      expect(app.root.classList.contains('hide-right')).toBe(false);
      app.q<HTMLButtonElement>('[data-view="3d"]').click();
      expect(app.root.classList.contains('is-flow')).toBe(false);
      expect(app.root.classList.contains('hide-left')).toBe(false);
      expect(app.tab).toBe('systems');
      expect(deps.store.get('tarnwick.sim.view')).toBe('3d');
      dispose();
    } finally {
      delete (HTMLElement.prototype as { clientWidth?: number }).clientWidth;
    }
  });

  it('hides the controls of absent parts', () => {
    const without = mountOnPage(
      fakeDeps(),
      {},
      COMPONENTS.map((e) => (e.id === 'deploy' ? { id: e.id } : e)),
    );
    for (const sel of ['[data-tab="roadmap"]', '[data-tab="plan"]']) {
      expect([sel, without.app.q(sel).hidden]).toEqual([sel, true]);
    }
    without.dispose();
    const { app, dispose } = mount();
    for (const sel of ['[data-tab="roadmap"]', '[data-tab="plan"]']) {
      expect([sel, app.q(sel).hidden]).toEqual([sel, false]);
    }
    expect(app.q('.sim-layouts').hidden).toBe(false);
    expect(app.q('.sim-season').hidden).toBe(false);
    expect(app.q('.sim-draw').hidden).toBe(false);
    expect(app.q('.sim-smartfill').hidden).toBe(false);
    expect(app.q('[data-view="flow"]').hidden).toBe(false);
    dispose();
  });

  it('hides the toast 2.6 s after the last one', () => {
    const { app, deps, dispose } = mount();
    const t = app.q('.sim-toast');
    app.toast('one');
    deps.timers.advance(1000);
    app.toast('two');
    deps.timers.advance(2599);
    expect([t.hidden, t.textContent]).toEqual([false, 'two']);
    deps.timers.advance(1);
    expect(t.hidden).toBe(true);
    dispose();
  });

  it('opens only web links', () => {
    const opened: string[] = [];
    const { app, deps, dispose } = mount(fakeDeps(), { openExternal: (u) => opened.push(u) });
    for (const u of [
      'https://example.com/a',
      'http://example.com/',
      'javascript:alert(1)',
      'file:///etc/passwd',
      'data:text/html,x',
      'nope',
    ])
      app.open(u);
    expect(opened).toEqual(['https://example.com/a', 'http://example.com/']);
    expect(deps.opened).toEqual([]);
    dispose();
  });
});

describe('keys and controls', () => {
  function selectFirst(app: SimApp): string {
    const uid = app.state.items[0].uid;
    app.select(uid);
    return uid;
  }

  it('keeps a Landscape choice for its county across undo and reload, and drops it for another', () => {
    const county = (name: string) =>
      ({ name, state: 'TN', lat: 35.8, lng: -83.5 }) as unknown as CountyClimate;
    const deps = fakeDeps();
    const first = mount(deps, { county: county('Sevier') });
    const select = first.app.q<HTMLSelectElement>('.sim-biome');
    expect([deps.worlds[0].biome.id, select.value]).toEqual(['appalachian', 'appalachian']);
    select.value = 'desert';
    select.dispatchEvent(new Event('change'));
    expect([deps.worlds[0].biome.id, select.title]).toEqual([
      'desert',
      'Sonoran / Mojave desert: Sand.',
    ]);
    key('z', { metaKey: true });
    expect([deps.worlds[0].biome.id, select.value]).toEqual(['appalachian', 'appalachian']);
    key('z', { metaKey: true, shiftKey: true });
    expect(deps.worlds[0].biome.id).toBe('desert');
    first.dispose();

    const again = mount(deps, { county: county('Sevier') });
    expect([deps.worlds[1].biome.id, again.app.q<HTMLSelectElement>('.sim-biome').value]).toEqual([
      'desert',
      'desert',
    ]);
    again.dispose();
    const other = mount(deps, { county: county('Knox') });
    expect(deps.worlds[2].biome.id).toBe('appalachian');
    expect(other.app.state.biome).toBeUndefined();
    other.dispose();
  });

  it('turns the selection by 45°, back with Shift, as one step each', () => {
    const { app, dispose } = mount();
    const uid = selectFirst(app);
    key('r');
    expect(app.state.items.find((p) => p.uid === uid)?.rot).toBe(45);
    key('R', { shiftKey: true });
    key('R', { shiftKey: true });
    expect(app.state.items.find((p) => p.uid === uid)?.rot).toBe(315);
    expect(app.doc.history.undoStack).toHaveLength(3);
    dispose();
  });

  it('undoes with ⌘Z and Ctrl+Z, redoes with Shift or Y, but not while typing in the name field', () => {
    const { app, dispose } = mount();
    app.doc.mutate((s) => (s.people = 5));
    const name = app.q<HTMLInputElement>('.sim-name');
    name.focus();
    key('z', { metaKey: true }, name);
    expect(app.state.people).toBe(5);
    name.blur();
    key('z', { metaKey: true });
    expect(app.state.people).toBe(2);
    key('z', { ctrlKey: true, shiftKey: true });
    expect(app.state.people).toBe(5);
    key('z', { ctrlKey: true });
    key('y', { ctrlKey: true });
    expect(app.state.people).toBe(5);
    dispose();
  });

  it('keeps a homestead name on Enter, puts it back on Escape, and leaves the field either way', () => {
    const { app, dispose } = mount();
    const name = app.q<HTMLInputElement>('.sim-name');
    name.focus();
    name.value = 'Hollow Creek';
    key('Enter', {}, name);
    expect([name.value, document.activeElement === name]).toEqual(['Hollow Creek', false]);
    name.focus();
    name.value = 'Typo';
    key('Escape', {}, name);
    expect([name.value, document.activeElement === name]).toEqual(['Hollow Creek', false]);
    dispose();
  });

  it('lets only Escape act while the modal is open', () => {
    const { app, dispose } = mount();
    selectFirst(app);
    app.openModal('<p>hi</p>', 'Test');
    key('r');
    key('Delete');
    key('z', { metaKey: true });
    expect(app.state.items[0].rot).toBe(0);
    expect(app.state.items).toHaveLength(13);
    key('Escape');
    expect(app.modal.open).toBe(false);
    expect(app.selected).not.toBeNull();
    dispose();
  });

  it('walks the Escape order: the parts first, then the selection', () => {
    const order: string[] = [];
    const part = (id: string, holds: { n: number }): SimComponent => ({
      escape: () => {
        order.push(id);
        return holds.n-- > 0;
      },
    });
    const segment = { n: 1 };
    const placing = { n: 1 };
    const { app, dispose } = mount(
      fakeDeps(),
      {},
      { buildTools: part('segment', segment), interact: part('placing', placing) },
    );
    selectFirst(app);
    key('Escape');
    expect(order).toEqual(['segment']);
    key('Escape');
    expect(order).toEqual(['segment', 'segment', 'placing']);
    expect(app.selected).not.toBeNull();
    key('Escape');
    expect(app.selected).toBeNull();
    dispose();
  });

  it('Delete removes the selection with the extras that belong to it', () => {
    const { app, dispose } = mount();
    const uid = selectFirst(app);
    app.doc.mutate((s) =>
      s.extras.push({ name: 'Guard', price: 10, system: 'Predators: x', for: uid }),
    );
    key('Delete');
    expect(app.state.items.some((p) => p.uid === uid)).toBe(false);
    expect(app.state.extras.map((e) => e.name)).toEqual(['Raw land (owner-financed)']);
    dispose();
  });

  it('grows the lot in one undo step and frames it; shrinking pulls things inside', () => {
    const { app, deps, dispose } = mount();
    app.doc.mutate((s) => (s.items[0].x = 31));
    const undoDepth = app.doc.history.undoStack.length;
    const acres = app.q<HTMLSelectElement>('.sim-acres');
    acres.value = '5';
    acres.dispatchEvent(new Event('change'));
    expect(app.state.acres).toBe(5);
    expect(app.state.items[0].x).toBe(31);
    expect(app.doc.history.undoStack.length).toBe(undoDepth + 1);
    // the camera eases to the lot over 700 ms: from above its centre, 2.1 half sides away
    deps.clock.advance(16);
    deps.clock.advance(800);
    expect(app.world.controls.target.toArray()).toEqual([0, 0, 0]);
    expect(app.world.camera.position.length()).toBeCloseTo(2.1 * deps.worlds[0].half, 6);
    acres.value = '0.25';
    acres.dispatchEvent(new Event('change'));
    expect(app.state.items[0].x).toBeCloseTo(15.4, 2);
    app.doc.undo();
    expect([app.state.acres, app.state.items[0].x, deps.worlds[0].acres]).toEqual([5, 31, 5]);
    dispose();
  });

  it('empties the lot from "Empty lot" and shows "Pick a plan…" again', () => {
    const { app, dispose } = mount();
    const select = app.q<HTMLSelectElement>('.sim-preset');
    select.value = '__clear';
    select.dispatchEvent(new Event('change'));
    expect(app.state.items).toEqual([]);
    expect(select.value).toBe('');
    expect(select.selectedOptions[0].textContent).toBe('Pick a plan…');
    dispose();
  });

  it('opening one popover closes the other; a press outside closes both', () => {
    const { app, dispose } = mount();
    const time = app.q<HTMLDetailsElement>('.sim-time-pop');
    const settings = app.q<HTMLDetailsElement>('.sim-settings-pop');
    time.open = true;
    time.dispatchEvent(new Event('toggle'));
    settings.open = true;
    settings.dispatchEvent(new Event('toggle'));
    expect([time.open, settings.open]).toEqual([false, true]);
    document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
    expect(settings.open).toBe(false);
    dispose();
  });
});

describe('people', () => {
  it('a figure takes the clip its design names at once: the inspector, undo, standing; a new one starts with its own', () => {
    const { app, deps, dispose } = mount();
    app.doc.mutate((s) => void s.items.push({ ...s.items[0], uid: 'p1', id: 'man', clip: 'Wave' }));
    const ofP1 = () => deps.clips.filter(([uid]) => uid === 'p1').map(([, clip]) => clip);
    expect(ofP1()).toEqual(['Wave']);
    expect(app.objects.get('p1')!.userData.clip).toBe('Wave');

    app.select('p1');
    const choose = (value: string) => {
      const select = app.q<HTMLSelectElement>('.sim-insp select[data-act="clip"]');
      select.value = value;
      select.dispatchEvent(new Event('change', { bubbles: true }));
    };
    choose('Walk');
    expect(app.state.items.find((p) => p.uid === 'p1')?.clip).toBe('Walk');
    app.doc.undo();
    choose(''); // chores: no clip of its own, so the figure stands
    expect(ofP1()).toEqual(['Wave', 'Walk', 'Wave', undefined]);
    expect(app.objects.get('p1')!.userData.clip).toBeUndefined();

    // Changes that leave the clip alone do not touch it.
    app.doc.mutate((s) => void (s.items.find((p) => p.uid === 'p1')!.x += 1));
    expect(ofP1()).toHaveLength(4);
    dispose();
  });
});
