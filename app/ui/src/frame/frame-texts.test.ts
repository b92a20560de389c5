// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { bus } from '../lib';
import { buildRail, RAIL_ITEMS } from './rail';
import { setSession } from '../lib';
import { buildTopBar } from './topbar';
import { wireThemeToggle } from '../lib/theme';

const noop = () => undefined;

describe('frame texts', () => {
  afterEach(() => {
    setSession(null);
    localStorage.clear();
    document.documentElement.removeAttribute('data-theme');
  });

  it('top bar: search with its key hint, Feedback, the pack indicator and the account button', async () => {
    const bar = buildTopBar({
      mac: false,
      openSearch: noop,
      openFeedback: noop,
      signIn: noop,
    }).element;
    const search = bar.querySelector('.topbar-search')!;
    expect(search.textContent).toBe('Search states and countiesCtrl K');
    const feedback = bar.querySelector<HTMLButtonElement>('.topbar-feedback')!;
    expect(feedback.textContent).toBe('Feedback');
    expect(feedback.title).toBe('Report a bug, suggest a feature or ask us a question');
    // In a browser the indicator reads the sample state.
    await expect.poll(() => bar.querySelector('.pack-indicator')!.textContent).toBe('Sample data');
  });

  it.each([
    [false, 'Ctrl K', 'Search states and counties, Control K', 'Control+K'],
    [true, '⌘K', 'Search states and counties, Command K', 'Meta+K'],
  ])('search key hint on a Mac %s: %s shown, %s spoken', (mac, shown, name, keys) => {
    const search = buildTopBar({
      mac,
      openSearch: noop,
      openFeedback: noop,
      signIn: noop,
    }).element.querySelector('.topbar-search')!;
    const kbd = search.querySelector('kbd')!;
    expect(kbd.textContent).toBe(shown);
    // The drawn hint stays out of the spoken name, which says the key in words instead.
    expect(kbd.getAttribute('aria-hidden')).toBe('true');
    expect(search.getAttribute('aria-label')).toBe(name);
    expect(search.getAttribute('aria-keyshortcuts')).toBe(keys);
  });

  it('account button: signed out, then signed in, then signed out again', () => {
    const bar = buildTopBar({
      mac: false,
      openSearch: noop,
      openFeedback: noop,
      signIn: noop,
    }).element;
    const button = () => bar.querySelector<HTMLButtonElement>('.account-button')!;
    expect(button().textContent).toBe('Sign in');
    expect(button().title).toBe('Sign in for Ask Quilo, Places and Connect');
    setSession({ token: 't', user: { id: 1, name: 'Ada Quell' } });
    expect(button().title).toBe('Ada Quell: your account');
    expect(button().getAttribute('aria-label')).toBe('Your account');
    setSession(null);
    expect(button().textContent).toBe('Sign in');
    expect(button().hasAttribute('aria-label')).toBe(false);
  });

  it('rail: brand, items, Help and the theme switch that follows the theme', () => {
    const off = wireThemeToggle();
    const rail = buildRail(RAIL_ITEMS.slice(0, 9)).element;
    const brand = rail.querySelector<HTMLAnchorElement>('.rail-brand')!;
    expect([brand.getAttribute('href'), brand.title]).toEqual(['#/plan', 'Tarnwick']);
    const help = rail.querySelector<HTMLAnchorElement>('.rail-help')!;
    expect([help.getAttribute('href'), help.title]).toEqual([
      '#/help',
      'Help, report a bug, suggest a feature',
    ]);
    expect(
      Array.from(rail.querySelectorAll('.rail-online'), (e) => e.parentElement!.dataset.section),
    ).toEqual(['listings', 'connect']);
    const sw = rail.querySelector<HTMLButtonElement>('.theme-switch')!;
    // The switch's name stays put; only aria-checked says which theme is on.
    const state = () => [
      sw.getAttribute('role'),
      sw.getAttribute('aria-label'),
      sw.getAttribute('aria-checked'),
      sw.title,
      sw.textContent,
    ];
    expect(state()).toEqual(['switch', 'Dark theme', 'false', 'Switch to dark', 'Light']);
    sw.click();
    expect(document.documentElement.dataset.theme).toBe('dark');
    expect(localStorage.getItem('tarnwick.theme.v2')).toBe('"dark"');
    expect(state()).toEqual(['switch', 'Dark theme', 'true', 'Switch to light', 'Dark']);
    bus.emit('theme:toggle');
    expect(state()).toEqual(['switch', 'Dark theme', 'false', 'Switch to dark', 'Light']);
    off();
  });
});
