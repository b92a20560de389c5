// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { LibraryStatus } from '../lib';
import type { TarnwickShell, UpdateDownloadEvent, UpdateOffer } from '../shell';
import { FREE_PACK_TOOLTIP, packLabel } from './topbar';
import { shortcutHandler } from './shortcuts';
import { RAIL_ITEMS } from './rail';
import { CHECK_EVERY_MS, FIRST_CHECK_MS, initUpdater } from './updater';

const status = (active_year: number | null, free: boolean, installed: boolean): LibraryStatus => ({
  active_year,
  free,
  packs: [{ installed, pack_id: 'us-2026', year: 2026 }],
  server: 'https://x',
});

describe('pack indicator', () => {
  it.each([
    [status(null, true, false), true, 'Free 2026 data', 'sun', FREE_PACK_TOOLTIP],
    [status(2026, false, true), true, '2026 pack', 'leaf', null],
    [status(2025, false, false), true, 'No pack installed', 'sun', null],
    [status(null, false, false), true, 'No pack installed', 'sun', null],
    [status(null, false, false), false, 'Sample data', 'sun', null],
    [null, true, 'Offline', 'plain', null],
  ])('%j (desktop %s) reads %s', (s, desktop, text, dot, tooltip) => {
    expect(packLabel(s, desktop)).toEqual({ text, dot, tooltip });
  });
});

describe('shortcuts', () => {
  const items = RAIL_ITEMS.slice(0, 9);
  const key = (k: string, mods: Partial<KeyboardEventInit>) =>
    new KeyboardEvent('keydown', { key: k, cancelable: true, ...mods });

  it('opens search on Cmd/Ctrl+K in either case and goes to rail items by digit', () => {
    const openPalette = vi.fn();
    const go = vi.fn();
    const h = shortcutHandler({ items, openPalette, go });
    for (const e of [key('k', { metaKey: true }), key('K', { ctrlKey: true })]) {
      h(e);
      expect(e.defaultPrevented).toBe(true);
    }
    expect(openPalette).toHaveBeenCalledTimes(2);
    h(key('9', { ctrlKey: true }));
    h(key('1', { metaKey: true }));
    expect(go.mock.calls).toEqual([['/brain-trust'], ['/plan']]);
    const plain = key('k', {});
    h(plain);
    h(key('0', { ctrlKey: true }));
    expect(plain.defaultPrevented).toBe(false);
    expect(openPalette).toHaveBeenCalledTimes(2);
    expect(go).toHaveBeenCalledTimes(2);
  });

  it('ignores digits beyond the visible items', () => {
    const go = vi.fn();
    const h = shortcutHandler({ items: items.slice(0, 3), openPalette: vi.fn(), go });
    const e = key('7', { ctrlKey: true });
    h(e);
    expect(go).not.toHaveBeenCalled();
    expect(e.defaultPrevented).toBe(false);
  });
});

describe('update check', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    document.body.replaceChildren();
  });

  function fakeShell(offer: () => Promise<UpdateOffer | null>) {
    const relaunch = vi.fn(async () => undefined);
    const check = vi.fn(offer);
    const shell = { updater: { check }, process: { relaunch } } as unknown as TarnwickShell;
    return { shell, check, relaunch };
  }

  function offer(events: UpdateDownloadEvent[], fail?: string): UpdateOffer {
    return {
      version: '0.1.9',
      date: null,
      body: 'Faster maps',
      async downloadAndInstall(on) {
        for (const e of events) on?.(e);
        if (fail) throw fail;
      },
    };
  }

  const card = () => document.querySelector('.update-card');
  const buttons = () =>
    Array.from(document.querySelectorAll<HTMLButtonElement>('.update-card button'));

  it('checks after 8 s and then every 6 hours, silently on failure', async () => {
    const { shell, check } = fakeShell(() => Promise.reject('offline'));
    const stop = initUpdater(shell);
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS - 1);
    expect(check).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(check).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS);
    expect(check).toHaveBeenCalledTimes(2);
    expect(card()).toBeNull();
    stop();
  });

  it('shows one card, reports progress, installs and relaunches', async () => {
    const steps: string[] = [];
    const o = offer([]);
    const spy = vi.spyOn(o, 'downloadAndInstall').mockImplementation(async (on) => {
      on?.({ event: 'Started', data: { contentLength: 200 } });
      on?.({ event: 'Progress', data: { chunkLength: 100 } });
      steps.push(buttons()[1].textContent);
      on?.({ event: 'Finished' });
      steps.push(buttons()[1].textContent);
    });
    const { shell, check, relaunch } = fakeShell(async () => o);
    initUpdater(shell);
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS);
    expect(card()!.getAttribute('role')).toBe('status');
    expect(card()!.querySelector('h3')!.textContent).toBe('A new version of Tarnwick is ready');
    expect(card()!.querySelector('p')!.textContent).toBe('Version 0.1.9: Faster maps');
    expect(buttons().map((b) => b.textContent)).toEqual(['Later', 'Restart to update']);
    // A shown card stops further checks.
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS);
    expect(check).toHaveBeenCalledTimes(1);
    buttons()[1].click();
    await vi.waitFor(() => expect(spy).toHaveBeenCalled());
    expect(steps).toEqual(['Downloading 50%', 'Installing…']);
    await vi.waitFor(() => expect(relaunch).toHaveBeenCalled());
  });

  it('says Downloading… without a size, and offers a retry on failure', async () => {
    const o = offer(
      [
        { event: 'Started', data: { contentLength: null } },
        { event: 'Progress', data: { chunkLength: 5 } },
      ],
      'x'.repeat(150),
    );
    const { shell } = fakeShell(async () => o);
    initUpdater(shell);
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS);
    buttons()[1].click();
    await vi.waitFor(() => expect(buttons()[1].textContent).toBe('Try again'));
    expect(buttons().every((b) => !b.disabled)).toBe(true);
    expect(card()!.querySelector('p')!.textContent).toBe(
      "The update didn't finish (" +
        'x'.repeat(120) +
        '). You can also download it from tarnwick.app.',
    );
  });

  it('Later removes the card and the next check may show it again', async () => {
    const { shell, check } = fakeShell(async () => offer([]));
    initUpdater(shell);
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS);
    buttons()[0].click();
    expect(card()).toBeNull();
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS);
    expect(check).toHaveBeenCalledTimes(2);
    expect(card()).not.toBeNull();
  });
});
