// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { bus } from '../lib/bus';
import { ViewLoadError, type View } from '../lib/view';
import { chooseTransition, createTouchRouter, SPINNER_MS, type Timers } from './router';
import type { TabId, TouchRoute } from './routes';

interface Entry {
  view: View;
  tab: TabId;
  keep?: boolean;
}

/** A router over routes given by path; the frame callbacks run at once unless held. */
function setup(entries: Record<string, Entry>, timers?: Timers) {
  const routes: TouchRoute[] = Object.entries(entries).map(([path, e]) => ({
    pattern: new RegExp('^' + path.replace('?', '\\?') + '$'),
    view: e.view,
    tab: e.tab,
    section: e.tab,
    title: path,
    keep: e.keep,
  }));
  let hash = '';
  const frames: Array<() => void> = [];
  const stack = document.createElement('main');
  document.body.replaceChildren(stack);
  const logged: unknown[] = [];
  const router = createTouchRouter({
    stack,
    routes,
    hash: () => hash,
    log: (_m, e) => logged.push(e),
    nextFrame: (fn) => frames.push(fn),
    timers,
  });
  return {
    stack,
    logged,
    frames,
    router,
    go(h: string) {
      hash = h;
      return router.render();
    },
    shown: () => Array.from(stack.children).filter((n) => !(n as HTMLElement).hidden),
  };
}

const text =
  (t: string, cleanup?: () => void): View =>
  (c) => {
    c.textContent = t;
    return cleanup;
  };

let router: ReturnType<typeof setup>['router'] | null = null;
afterEach(() => {
  router?.dispose();
  router = null;
});

describe('touch router: kept pages', () => {
  it('shows the same map page again with its scroll and a resize on the next frame', async () => {
    const mapView = vi.fn(text('map'));
    const r = setup({
      '/map': { view: mapView, tab: 'map', keep: true },
      '/explore': { view: text('explore'), tab: 'explore', keep: true },
    });
    router = r.router;
    await r.go('#/map');
    const mapPage = r.router.current()!.element;
    mapPage.scrollTop = 140;
    await r.go('#/explore');
    expect(mapPage.hidden).toBe(true);
    // A browser drops the scroll position of a box that is not displayed.
    mapPage.scrollTop = 0;
    expect(r.shown().map((n) => n.textContent)).toEqual(['explore']);
    r.frames.length = 0;
    const resized = vi.fn();
    window.addEventListener('resize', resized);
    await r.go('#/map');
    expect(r.router.current()!.element).toBe(mapPage);
    expect(mapView).toHaveBeenCalledTimes(1);
    expect(mapPage.hidden).toBe(false);
    expect(mapPage.scrollTop).toBe(140);
    // The resize waits for the frame in which the page has its size back.
    expect(resized).not.toHaveBeenCalled();
    r.frames.forEach((f) => f());
    expect(resized).toHaveBeenCalledTimes(1);
    window.removeEventListener('resize', resized);
  });

  it('replaces a kept page for another query and on route:refresh, cleaning the old one once', async () => {
    const cleanups = [vi.fn(), vi.fn(), vi.fn()];
    let n = 0;
    const r = setup({
      '/map': { view: () => cleanups[n++], tab: 'map', keep: true },
      '/map?x=1': { view: () => cleanups[n++], tab: 'map', keep: true },
    });
    router = r.router;
    await r.go('#/map');
    const first = r.router.current()!.element;
    await r.go('#/map?x=1');
    expect(cleanups[0]).toHaveBeenCalledTimes(1);
    expect(first.isConnected).toBe(false);
    expect(r.stack.children).toHaveLength(1);
    const second = r.router.current()!.element;
    bus.emit('route:refresh');
    await vi.waitFor(() => expect(cleanups[1]).toHaveBeenCalledTimes(1));
    expect(r.router.current()!.element).not.toBe(second);
    expect(r.stack.children).toHaveLength(1);
    expect(cleanups[0]).toHaveBeenCalledTimes(1);
  });

  it('ends pages that do not keep when left, and keeps one page per tab', async () => {
    const stateCleanup = vi.fn();
    const r = setup({
      '/explore': { view: text('explore'), tab: 'explore', keep: true },
      '/state/TN': { view: text('state', stateCleanup), tab: 'explore' },
      '/plan': { view: text('plan'), tab: 'plan' },
    });
    router = r.router;
    await r.go('#/explore');
    await r.go('#/state/TN');
    await r.go('#/plan');
    expect(stateCleanup).toHaveBeenCalledTimes(1);
    // The explore page waits hidden; the state page is gone.
    expect(Array.from(r.stack.children).map((n) => n.textContent)).toEqual(['explore', 'plan']);
  });
});

describe('touch router: overtaken views', () => {
  it('removes a view that settles after a later navigation, and keeps the cleanup of a kept one', async () => {
    const releases: Array<(c: () => void) => void> = [];
    const slow: View = () => new Promise((res) => releases.push(res));
    const r = setup({
      '/state/TN': { view: slow, tab: 'explore' },
      '/map': { view: slow, tab: 'map', keep: true },
      '/plan': { view: text('plan'), tab: 'plan' },
    });
    router = r.router;
    const state = r.go('#/state/TN');
    const statePage = r.router.current()!.element;
    await r.go('#/plan');
    const stateCleanup = vi.fn();
    releases[0](stateCleanup);
    await state;
    expect(stateCleanup).toHaveBeenCalledTimes(1);
    expect(statePage.isConnected).toBe(false);

    const map = r.go('#/map');
    const mapRecord = r.router.current()!;
    await r.go('#/plan');
    const mapCleanup = vi.fn();
    releases[1](mapCleanup);
    await map;
    expect(mapCleanup).not.toHaveBeenCalled();
    expect(mapRecord.cleanup).toBe(mapCleanup);
    expect(mapRecord.element.isConnected).toBe(true);
  });

  it('logs a failing cleanup and goes on', async () => {
    const r = setup({
      '/a': {
        view: () => () => {
          throw new Error('cleanup broke');
        },
        tab: 'plan',
      },
      '/b': { view: text('b'), tab: 'plan' },
    });
    router = r.router;
    await r.go('#/a');
    await r.go('#/b');
    expect(String(r.logged[0])).toContain('cleanup broke');
    expect(r.shown().map((n) => n.textContent)).toEqual(['b']);
  });
});

describe('touch router: loading and failures', () => {
  function fakeTimers(): Timers & { advance(ms: number): void } {
    let now = 0;
    const due = new Map<number, { at: number; fn: () => void }>();
    let next = 1;
    return {
      set(fn, ms) {
        due.set(next, { at: now + ms, fn });
        return next++;
      },
      clear(h) {
        due.delete(h as number);
      },
      advance(ms) {
        now += ms;
        for (const [id, t] of Array.from(due)) {
          if (t.at > now) continue;
          due.delete(id);
          t.fn();
        }
      },
    };
  }

  it('shows a spinner only past 120 ms, until the view settles', async () => {
    const timers = fakeTimers();
    let release!: () => void;
    const r = setup(
      {
        '/slow': { view: () => new Promise<void>((res) => (release = res)), tab: 'plan' },
        '/quick': { view: () => new Promise<void>((res) => queueMicrotask(res)), tab: 'plan' },
      },
      timers,
    );
    router = r.router;
    await r.go('#/quick');
    timers.advance(SPINNER_MS);
    expect(r.stack.querySelector('.m-spinner')).toBeNull();
    const slow = r.go('#/slow');
    timers.advance(SPINNER_MS - 1);
    expect(r.stack.querySelector('.m-spinner')).toBeNull();
    timers.advance(1);
    expect(r.stack.querySelector('.m-spinner')).not.toBeNull();
    release();
    await slow;
    expect(r.stack.querySelector('.m-spinner')).toBeNull();
  });

  it('shows "Something went wrong" with the error, and Try again for a view that could not load', async () => {
    let loads = 0;
    const r = setup({
      '/broken': {
        view: () => {
          throw new Error('no county table');
        },
        tab: 'plan',
      },
      '/offline': {
        view: () => {
          loads++;
          if (loads === 1) throw new ViewLoadError(new Error('fetch failed'));
          return text('loaded')(document.createElement('div'), { params: [], query: {} });
        },
        tab: 'more',
      },
    });
    router = r.router;
    await r.go('#/broken');
    expect(r.shown()[0].querySelector('h2')!.textContent).toBe('Something went wrong');
    expect(r.shown()[0].textContent).toContain('no county table');
    await r.go('#/offline');
    const retry = r.shown()[0].querySelector<HTMLButtonElement>('.state-offline button')!;
    expect(retry.textContent).toBe('Try again');
    retry.click();
    await vi.waitFor(() => expect(loads).toBe(2));
    expect(r.stack.querySelector('.state-offline')).toBeNull();
  });
});

describe('transitions', () => {
  it.each([
    [null, 'plan', '/plan', null],
    ['plan', 'map', '/map', 'right'],
    ['more', 'explore', '/explore', 'left'],
    ['explore', 'explore', '/state/TN', 'push'],
    ['explore', 'explore', '/explore', 'pop'],
    ['plan', 'plan', '/', 'pop'],
  ] as const)('%s → %s at %s: %s', (from, to, path, want) => {
    expect(chooseTransition(from, to, path)).toBe(want);
  });
});
