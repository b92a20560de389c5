// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { LibraryStatus } from '../lib/types';

const unread = vi.hoisted(() => ({ count: 0, listeners: new Set<(n: number) => void>() }));
vi.mock('../help', () => ({
  openFeedback: vi.fn(),
  onFeedbackUnread: (fn: (n: number) => void) => {
    unread.listeners.add(fn);
    fn(unread.count);
    return () => unread.listeners.delete(fn);
  },
}));

const { bus } = await import('../lib/bus');
const bridge = await import('../lib/bridge');
const { setSession } = await import('../lib/session');
const { applyStoredTheme, wireThemeToggle } = await import('../lib/theme');
const { CHECKING, FOOTNOTE, MorePage, packLine, SECTION_ROWS } = await import('./more');

function status(active: number | null, installed: boolean): LibraryStatus {
  return {
    active_year: active,
    free: false,
    packs: [{ installed, pack_id: 'us-2026', year: 2026 }],
    server: 'https://example.test',
  };
}

const rowSub = (page: HTMLElement, label: string) =>
  Array.from(page.querySelectorAll('.m-row'))
    .find((r) => r.querySelector('.m-row-label')!.textContent === label)
    ?.querySelector('.m-row-sub')?.textContent;

afterEach(() => {
  vi.restoreAllMocks();
  setSession(null);
  unread.count = 0;
  unread.listeners.clear();
});

describe('More page', () => {
  it.each([
    [status(2026, true), true, '2026 pack active · works offline'],
    [status(2026, false), true, 'No pack installed'],
    [status(null, false), false, 'Sample data preview'],
    [null, true, 'Offline'],
  ])('data pack line for %o (desktop %s): %s', (s, desktop, want) => {
    expect(packLine(s, desktop)).toBe(want);
  });

  it('draws the kicker, heading, section rows and footnote; the pack row checks, then says what the status says', async () => {
    let answer!: (s: LibraryStatus) => void;
    vi.spyOn(bridge, 'libraryStatus').mockReturnValue(new Promise((res) => (answer = res)));
    const page = document.createElement('div');
    const cleanup = MorePage(page);
    expect(page.querySelector('.fig')!.textContent).toBe('10FIELD KIT');
    expect(page.querySelector('h1')!.textContent).toBe('Everything else.');
    const links = Array.from(page.querySelectorAll<HTMLAnchorElement>('a.m-row'));
    expect(links.slice(0, 6).map((a) => a.getAttribute('href'))).toEqual(
      SECTION_ROWS.map((r) => '#' + r.path),
    );
    expect(page.querySelector('.m-foot')!.textContent).toBe(FOOTNOTE);
    expect(rowSub(page, 'Data pack')).toBe(CHECKING);
    answer(status(null, false));
    await vi.waitFor(() => expect(rowSub(page, 'Data pack')).toBe('Sample data preview'));
    // A new pack asks again; a failed call reads Offline.
    vi.mocked(bridge.libraryStatus).mockRejectedValue(new Error('gone'));
    bus.emit('library');
    await vi.waitFor(() => expect(rowSub(page, 'Data pack')).toBe('Offline'));
    cleanup();
  });

  it('redraws the account and theme rows; the theme colour follows', async () => {
    vi.spyOn(bridge, 'libraryStatus').mockResolvedValue(status(null, false));
    document.head.innerHTML = '<meta name="theme-color" content="#efe9dc">';
    document.documentElement.dataset.theme = 'light';
    const offToggle = wireThemeToggle();
    applyStoredTheme();
    const page = document.createElement('div');
    const cleanup = MorePage(page);
    expect(rowSub(page, 'Sign in')).toBe('For Listings & Community. Packs work without it.');
    setSession({ token: 't', user: { id: 1, name: 'Ada', email: 'a@x.test' } });
    expect(rowSub(page, 'Ada')).toBe('Signed in · tap to sign out');
    expect(rowSub(page, 'Dark forest')).toBe('Switch theme');
    const button = (label: string) =>
      Array.from(page.querySelectorAll<HTMLButtonElement>('button.m-row')).find(
        (b) => b.querySelector('.m-row-label')!.textContent === label,
      )!;
    button('Dark forest').click();
    expect(rowSub(page, 'Ivory paper')).toBe('Switch theme');
    expect(document.querySelector('meta[name="theme-color"]')!.getAttribute('content')).toBe(
      '#18231c',
    );
    button('Ivory paper').click();
    expect(document.querySelector('meta[name="theme-color"]')!.getAttribute('content')).toBe(
      '#efe9dc',
    );
    // Signing out from the row.
    button('Ada').click();
    expect(rowSub(page, 'Sign in')).toBeDefined();
    cleanup();
    offToggle();
  });

  it.each([
    [0, 'Report a bug, suggest a feature, ask us anything', null],
    [1, '1 new reply from Brannoc and Orlan', '1'],
    [3, '3 new replies from Brannoc and Orlan', '3'],
  ])('feedback row with %i unread: %s', (count, line, badge) => {
    vi.spyOn(bridge, 'libraryStatus').mockResolvedValue(status(null, false));
    const page = document.createElement('div');
    const cleanup = MorePage(page);
    for (const fn of unread.listeners) fn(count);
    expect(rowSub(page, 'Feedback')).toBe(line);
    expect(page.querySelector('.m-count')?.textContent ?? null).toBe(badge);
    cleanup();
    expect(unread.listeners.size).toBe(0);
  });
});
