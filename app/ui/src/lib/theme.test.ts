// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { bus } from './bus';
import { applyStoredTheme, preferredTheme, THEME_KEY, wireThemeToggle } from './theme';

/** A stand-in for the system's colour-scheme query that the test can flip. */
function systemScheme(dark: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    get matches() {
      return dark;
    },
    addEventListener: (_: string, f: () => void) => listeners.add(f),
    removeEventListener: (_: string, f: () => void) => listeners.delete(f),
  };
  vi.stubGlobal('matchMedia', () => query);
  return {
    set(next: boolean) {
      dark = next;
      for (const f of listeners) f();
    },
    listeners,
  };
}

describe('theme', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    localStorage.clear();
    document.head.replaceChildren();
    document.documentElement.removeAttribute('data-theme');
  });

  it.each([
    // stored value, system dark, theme shown
    [null, false, 'light'],
    [null, true, 'dark'],
    ['"light"', true, 'light'],
    ['"dark"', false, 'dark'],
    // A value that is no theme counts as no choice; so does unreadable JSON.
    ['"sepia"', true, 'dark'],
    ['{oops', true, 'dark'],
  ])('stored %s with a dark system %s shows %s', (stored, dark, theme) => {
    systemScheme(dark);
    if (stored !== null) localStorage.setItem(THEME_KEY, stored);
    expect(preferredTheme()).toBe(theme);
  });

  it('sets the theme colour meta to the ground of the theme shown', () => {
    systemScheme(true);
    const meta = document.createElement('meta');
    meta.name = 'theme-color';
    meta.content = '#efe9dc';
    document.head.append(meta);
    applyStoredTheme();
    expect([document.documentElement.dataset.theme, meta.content]).toEqual(['dark', '#18231c']);
    localStorage.setItem(THEME_KEY, '"light"');
    applyStoredTheme();
    expect([document.documentElement.dataset.theme, meta.content]).toEqual(['light', '#efe9dc']);
  });

  it('follows system changes only until the user chooses, and stops when unwired', () => {
    const system = systemScheme(false);
    const seen: unknown[] = [];
    const offTheme = bus.on('theme', (t) => seen.push(t));
    const off = wireThemeToggle();
    applyStoredTheme();
    system.set(true);
    expect(document.documentElement.dataset.theme).toBe('dark');
    expect(localStorage.getItem(THEME_KEY)).toBeNull();
    bus.emit('theme:toggle');
    expect(localStorage.getItem(THEME_KEY)).toBe('"light"');
    // The stored choice now wins over the system.
    system.set(false);
    system.set(true);
    expect(document.documentElement.dataset.theme).toBe('light');
    expect(seen).toEqual(['dark', 'light']);
    off();
    offTheme();
    expect(system.listeners.size).toBe(0);
  });
});
