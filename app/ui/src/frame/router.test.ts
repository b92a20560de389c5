// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { bus } from '../lib';
import { createRouter } from './router';
import { loadView, type View } from '../lib/view';
import type { Route } from './routes';

function setup(views: Record<string, View>) {
  const routes: Route[] = Object.entries(views).map(([path, view]) => ({
    pattern: new RegExp('^' + (path === 'plan' ? '(?:|/|/plan)' : path) + '$'),
    view,
    section: path,
    title: path,
  }));
  let hash = '';
  const area = document.createElement('main');
  const logged: unknown[] = [];
  const router = createRouter({
    viewArea: area,
    routes,
    hash: () => hash,
    log: (_m, e) => logged.push(e),
  });
  return {
    area,
    logged,
    go: (h: string) => {
      hash = h;
      return router.render();
    },
    router,
  };
}

describe('router', () => {
  it('mounts a fresh view-inner, resets classes and calls the previous cleanup', async () => {
    const cleanup = vi.fn();
    const r = setup({
      plan: (c) => {
        c.textContent = 'plan';
        c.parentElement!.classList.add('wide');
        return cleanup;
      },
      '/map': (c, args) => {
        c.textContent = 'map ' + JSON.stringify(args);
      },
    });
    await r.go('#/plan');
    expect(r.area.className).toBe('view wide');
    await r.go('#/map?metric=score_overall');
    expect(cleanup).toHaveBeenCalledTimes(1);
    expect(r.area.className).toBe('view');
    expect(r.area.children).toHaveLength(1);
    expect(r.area.firstElementChild!.className).toBe('view-inner');
    expect(r.area.textContent).toBe('map {"params":[],"query":{"metric":"score_overall"}}');
    r.router.dispose();
  });

  it('cleans up at once a view that settles after a newer navigation', async () => {
    let release!: (f: () => void) => void;
    const lateCleanup = vi.fn();
    const r = setup({
      plan: () => undefined,
      '/slow': () => new Promise<() => void>((res) => (release = res)),
      '/fast': (c) => {
        c.textContent = 'fast';
      },
    });
    const slow = r.go('#/slow');
    await r.go('#/fast');
    release(lateCleanup);
    await slow;
    expect(lateCleanup).toHaveBeenCalledTimes(1);
    expect(r.area.textContent).toBe('fast');
    r.router.dispose();
  });

  it('announces each navigation and mounts the view even when a listener throws', async () => {
    const seen: string[] = [];
    const offSeen = bus.on('route', () => seen.push('route'));
    const offBroken = bus.on('route', () => {
      throw new Error('listener broke');
    });
    const cleanup = vi.fn();
    const r = setup({ plan: () => cleanup, '/map': (c) => void (c.textContent = 'map') });
    try {
      await r.go('#/plan');
      await r.go('#/map');
      expect(seen).toEqual(['route', 'route']);
      expect(cleanup).toHaveBeenCalledTimes(1);
      expect(r.area.textContent).toBe('map');
      expect(r.logged.map(String)).toEqual(['Error: listener broke', 'Error: listener broke']);
    } finally {
      offSeen();
      offBroken();
      r.router.dispose();
    }
  });

  it('shows the error state for a failing view and survives a failing cleanup', async () => {
    const r = setup({
      plan: () => () => {
        throw new Error('cleanup broke');
      },
      '/bad': async () => {
        throw new Error('no county 99999');
      },
      '/text': () => Promise.reject('plain text error'),
    });
    await r.go('#/plan');
    await r.go('#/bad');
    expect(r.area.querySelector('h2')!.textContent).toBe('Something went wrong');
    expect(r.area.querySelector('p')!.textContent).toBe('no county 99999');
    await r.go('#/text');
    expect(r.area.querySelector('p')!.textContent).toBe('plain text error');
    expect(r.logged.map(String)).toEqual([
      'Error: cleanup broke',
      'Error: no county 99999',
      'plain text error',
    ]);
    r.router.dispose();
  });

  it('a view whose files fail to load says so, and Try again loads it anew', async () => {
    let failures = 1;
    const load = () =>
      failures-- > 0
        ? Promise.reject(new Error('Unable to preload CSS for http://127.0.0.1/assets/map.css'))
        : Promise.resolve({ Map: (c: HTMLElement) => void (c.textContent = 'the map') });
    const r = setup({ '/map': (c) => loadView(load).then((m) => m.Map(c)) });
    await r.go('#/map');
    expect(r.area.textContent).toBe("This part couldn't load.Try again");
    expect(r.area.textContent).not.toContain('preload');
    r.area.querySelector('button')!.click();
    await vi.waitFor(() => expect(r.area.textContent).toBe('the map'));
  });

  it("a view's own failure is not taken for a failed load", async () => {
    const r = setup({
      '/map': () => {
        throw new Error('boom');
      },
    });
    await r.go('#/map');
    expect(r.area.textContent).toContain('Something went wrong');
    expect(r.area.querySelector('button')).toBeNull();
  });
});
