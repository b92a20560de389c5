// The light and dark themes: stored under "tarnwick.theme.v2", applied as data-theme.
import { bus, el, iconElement, storage } from '../lib';

export type Theme = 'light' | 'dark';
export const THEME_KEY = 'tarnwick.theme.v2';

export function storedTheme(): Theme {
  return storage.get<unknown>(THEME_KEY, 'light') === 'dark' ? 'dark' : 'light';
}

export function currentTheme(): Theme {
  return document.documentElement.dataset.theme === 'dark' ? 'dark' : 'light';
}

/** Applies the stored theme without writing it back or announcing it. */
export function applyStoredTheme(): void {
  document.documentElement.dataset.theme = storedTheme();
}

/** Sets, stores and announces a theme. */
export function setTheme(theme: Theme): void {
  document.documentElement.dataset.theme = theme;
  storage.set(THEME_KEY, theme);
  bus.emit('theme', theme);
}

/** Registers the toggle handler; answers the function that removes it. */
export function wireThemeToggle(): () => void {
  return bus.on('theme:toggle', () => setTheme(currentTheme() === 'dark' ? 'light' : 'dark'));
}

/** The rail's theme switch; redraws on every theme change. */
export function themeSwitch(): HTMLButtonElement {
  const button = el('button', {
    class: 'theme-switch',
    type: 'button',
    role: 'switch',
    onclick: () => bus.emit('theme:toggle'),
  });
  const draw = () => {
    const dark = currentTheme() === 'dark';
    button.setAttribute('aria-checked', String(dark));
    button.title = dark ? 'Switch to light' : 'Switch to dark';
    button.replaceChildren(
      el('span', { class: 'theme-switch-track' }, el('span', { class: 'theme-switch-knob' }, iconElement(dark ? 'moon' : 'sun', 11))),
      el('span', { class: 'theme-switch-label' }, dark ? 'Dark' : 'Light'),
    );
  };
  draw();
  bus.on('theme', draw);
  return button;
}
