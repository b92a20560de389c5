// @vitest-environment jsdom
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { bus } from '../lib/bus';
import { modal } from '../lib/feedback';
import { setSession } from '../lib/session';
import type { View } from '../lib/view';
import { IDLE_TIMEOUT_MS, NO_IDLE_DELAY_MS, preloadWhenIdle } from './preload';
import type { TouchViews } from './routes';
import { SLIDE_MS } from './sheet';
import { startTouch, type TouchShell } from './shell';

/** Every view draws its name; none loads anything. */
function fakeViews(): TouchViews {
  return new Proxy({} as TouchViews, {
    get:
      (_t, name): View =>
      (c) => {
        c.textContent = String(name);
      },
  });
}

function swipeDown(target: Element, px: number): void {
  const fire = (type: string, y: number) => {
    const e = new Event(type, { bubbles: true, cancelable: true });
    const points = type === 'touchend' ? [] : [{ clientX: 10, clientY: y }];
    Object.defineProperty(e, 'touches', { value: points });
    target.dispatchEvent(e);
  };
  fire('touchstart', 100);
  for (let y = 110; y <= 100 + px; y += 10) fire('touchmove', y);
  fire('touchend', 0);
}

let shell: TouchShell;
const startPlanSync = vi.fn();
const idle = { requestIdleCallback: vi.fn(), setTimeout: vi.fn() };

beforeAll(async () => {
  location.hash = '#/journey';
  const app = document.createElement('div');
  document.body.append(app);
  shell = await startTouch(app, { views: fakeViews(), startPlanSync, idle, preloads: [] });
});
afterAll(() => shell.router.dispose());

const go = async (hash: string) => {
  location.hash = hash;
  await vi.waitFor(() => expect(shell.router.current()?.key).toBe(hash.slice(1)));
};

describe('touch shell', () => {
  it('marks the root, draws the bar and five named tabs, starts plan sync and schedules the preloads', () => {
    expect(document.documentElement.classList.contains('m')).toBe(true);
    const tabs = Array.from(document.querySelectorAll<HTMLAnchorElement>('.m-tab'));
    expect(tabs.map((t) => t.textContent)).toEqual(['Plan', 'Map', 'Explore', 'Connect', 'More']);
    expect(tabs[0].getAttribute('aria-current')).toBe('page');
    expect(document.querySelector('.m-title')!.textContent).toBe('Plan');
    expect(document.title).toBe('Plan · Tarnwick');
    const names = Array.from(document.querySelectorAll('.m-bar button')).map((b) =>
      b.getAttribute('aria-label'),
    );
    expect(names).toEqual(['Back', 'Search', 'Account']);
    expect(startPlanSync).toHaveBeenCalledTimes(1);
    expect(idle.requestIdleCallback).toHaveBeenCalledTimes(1);
  });

  it('takes the Plan tab from the journey to /plan, then scrolls to the top; Back only off the tab paths', async () => {
    await go('#/journey');
    const back = document.querySelector<HTMLButtonElement>('.m-back')!;
    expect(back.hidden).toBe(false);
    const plan = document.querySelector<HTMLAnchorElement>('.m-tab[data-tab="plan"]')!;
    plan.click();
    await vi.waitFor(() => expect(location.hash).toBe('#/plan'));
    await go('#/plan');
    expect(back.hidden).toBe(true);
    const page = shell.router.current()!.element;
    const scrollTo = vi.fn();
    page.scrollTo = scrollTo as never;
    plan.click();
    expect(scrollTo).toHaveBeenCalledWith({ top: 0, behavior: 'smooth' });
    expect(location.hash).toBe('#/plan');
  });

  it('marks full-screen routes', async () => {
    await go('#/map');
    expect(document.documentElement.classList.contains('m-full')).toBe(true);
    expect(document.querySelector('.m-tab[aria-current]')!.textContent).toBe('Map');
    await go('#/more');
    expect(document.documentElement.classList.contains('m-full')).toBe(false);
  });

  it('lets the county drawer be dragged away: closed, the root mark gone, county:closed once', async () => {
    const drawer = document.querySelector<HTMLElement>('.drawer')!;
    Object.defineProperty(drawer, 'offsetHeight', { value: 700, configurable: true });
    bus.emit('county:open', '47155');
    expect(document.documentElement.classList.contains('m-sheet-open')).toBe(true);
    expect(document.querySelector<HTMLElement>('.m-shade')!.hidden).toBe(false);
    expect(drawer.querySelector('.m-grab')).not.toBeNull();
    const closed = vi.fn();
    const off = bus.on('county:closed', closed);
    // Past the share of its height that sends it away at any speed: a short flick would depend on
    // how quickly this machine fires the touch events.
    swipeDown(drawer.querySelector('.drawer-body')!, 220);
    await vi.waitFor(() => expect(closed).toHaveBeenCalledTimes(1), { timeout: SLIDE_MS * 10 });
    expect(drawer.hidden).toBe(true);
    expect(document.documentElement.classList.contains('m-sheet-open')).toBe(false);
    expect(document.querySelector<HTMLElement>('.m-shade')!.hidden).toBe(true);
    expect(drawer.style.transform).toBe('');
    // The shade closes a drawer on a tap.
    bus.emit('county:open', '47155');
    document.querySelector<HTMLElement>('.m-shade')!.click();
    expect(drawer.hidden).toBe(true);
    expect(closed).toHaveBeenCalledTimes(2);
    off();
  });

  it('makes every dialog a sheet that a drag closes', async () => {
    const onClose = vi.fn();
    modal('Hello', { label: 'Hello', onClose });
    const dialog = document.querySelector<HTMLElement>('.modal')!;
    expect(dialog.querySelector('.m-grab')).not.toBeNull();
    Object.defineProperty(dialog, 'offsetHeight', { value: 300 });
    swipeDown(dialog, 100);
    await vi.waitFor(() => expect(onClose).toHaveBeenCalledTimes(1), { timeout: SLIDE_MS * 10 });
  });

  it('draws the account button from the session: an icon signed out, the first letter signed in', () => {
    const account = document.querySelector<HTMLButtonElement>('.m-account')!;
    expect(account.querySelector('svg')).not.toBeNull();
    setSession({ token: 't', user: { id: 1, name: 'orlan', email: 'o@x.test' } });
    expect(account.querySelector('.m-avatar')!.textContent).toBe('O');
    account.click();
    expect(location.hash).toBe('#/library');
    setSession(null);
    expect(account.querySelector('.m-avatar')).toBeNull();
  });
});

describe('idle preload', () => {
  it('waits for an idle moment (2.5 s at most), else 1.2 s, and swallows failures', async () => {
    const loads = [
      vi.fn().mockRejectedValue(new Error('offline')),
      vi.fn(() => {
        throw new Error('broken import');
      }),
      vi.fn().mockResolvedValue('finder'),
    ];
    let idleRun: (() => void) | null = null;
    preloadWhenIdle(loads, {
      requestIdleCallback: (fn, o) => {
        expect(o.timeout).toBe(IDLE_TIMEOUT_MS);
        idleRun = fn;
      },
      setTimeout: () => {
        throw new Error('not without idle callbacks');
      },
    });
    expect(loads[0]).not.toHaveBeenCalled();
    idleRun!();
    for (const l of loads) expect(l).toHaveBeenCalledTimes(1);

    vi.useFakeTimers();
    try {
      const later = vi.fn().mockResolvedValue(null);
      preloadWhenIdle([later], { setTimeout: (fn, ms) => setTimeout(fn, ms) });
      vi.advanceTimersByTime(NO_IDLE_DELAY_MS - 1);
      expect(later).not.toHaveBeenCalled();
      vi.advanceTimersByTime(1);
      expect(later).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });
});
