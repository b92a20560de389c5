// The light and dark themes: stored under "tarnwick.theme.v2", applied as data-theme. Without a
// stored choice the page follows the system's preference (WebKitGTK passes GTK's dark setting).
import { bus } from './bus';
import * as v from 'valibot';
import { storage, UNREADABLE_TEXT, type StoredRecord } from './storage';

export type Theme = 'light' | 'dark';
export const THEME_KEY = 'tarnwick.theme.v2';
export const DARK_QUERY = '(prefers-color-scheme: dark)';

/** The page ground of each theme, for the browser's own chrome (`<meta name="theme-color">`). */
export const THEME_COLOR: Record<Theme, string> = { light: '#efe9dc', dark: '#18231c' };

const THEME: StoredRecord<v.PicklistSchema<Theme[], undefined>, null> = {
  key: THEME_KEY,
  schema: v.picklist(['light', 'dark']),
  fallback: () => null,
  unreadable: UNREADABLE_TEXT,
};

/** The user's own choice, or null when none is stored (an unreadable one is kept aside). */
export function storedTheme(): Theme | null {
  return storage.read(THEME);
}

function systemTheme(): Theme {
  return typeof matchMedia === 'function' && matchMedia(DARK_QUERY).matches ? 'dark' : 'light';
}

/** The theme to show: the stored choice, else the system's, else light. */
export function preferredTheme(): Theme {
  return storedTheme() ?? systemTheme();
}

export function currentTheme(): Theme {
  return document.documentElement.dataset.theme === 'dark' ? 'dark' : 'light';
}

/** The desktop window's message channel for its title bar; absent in a browser. */
interface ThemeChannel {
  webkit?: { messageHandlers?: { theme?: { postMessage(theme: Theme): void } } };
}

function applyTheme(theme: Theme): void {
  document.documentElement.dataset.theme = theme;
  document.querySelector('meta[name="theme-color"]')?.setAttribute('content', THEME_COLOR[theme]);
  (window as Window & ThemeChannel).webkit?.messageHandlers?.theme?.postMessage(theme);
}

/** Applies the preferred theme without writing it back or announcing it. */
export function applyStoredTheme(): void {
  applyTheme(preferredTheme());
}

/** Sets, stores and announces a theme. */
export function setTheme(theme: Theme): void {
  applyTheme(theme);
  storage.set(THEME_KEY, theme);
  bus.emit('theme', theme);
}

/**
 * Registers the toggle handler and, while the user has chosen no theme, follows the system's
 * changes; answers the function that removes both.
 */
export function wireThemeToggle(): () => void {
  const offToggle = bus.on('theme:toggle', () =>
    setTheme(currentTheme() === 'dark' ? 'light' : 'dark'),
  );
  if (typeof matchMedia !== 'function') return offToggle;
  const query = matchMedia(DARK_QUERY);
  const follow = () => {
    if (storedTheme() !== null) return;
    const theme = systemTheme();
    if (theme === currentTheme()) return;
    applyTheme(theme);
    bus.emit('theme', theme);
  };
  query.addEventListener('change', follow);
  return () => {
    offToggle();
    query.removeEventListener('change', follow);
  };
}
