// The left rail: brand, section items, and at its foot Help and the theme switch.
import { brainTrustIcon } from '../braintrust/icon';
import { el, htmlToElement, iconElement } from '../lib';
import type { Route } from './routes';
import { SECTIONS, type Section } from './sections';
import { themeSwitch } from './theme-switch';

export type RailItem = Omit<Section, 'palette'>;

/** The rail's items: every section, in rail order. */
export const RAIL_ITEMS: readonly RailItem[] = SECTIONS;

const BRAND_MARK =
  '<svg class="brand-mark" width="28" height="28" viewBox="0 0 32 32" aria-hidden="true" focusable="false">' +
  '<rect x="1" y="1" width="30" height="30" rx="4" fill="#efe9dc"/>' +
  '<path d="M1 22c8-5 16-4 30-1v6a4 4 0 0 1-4 4H5a4 4 0 0 1-4-4z" fill="#2f5d3a"/>' +
  '<path d="M9 21l5-5 5 5v5H9z" fill="#7a4a2a"/><circle cx="23" cy="9" r="3.5" fill="#d9822b"/></svg>';

/** The items whose paths the visible routes still reach, in rail order. */
export function visibleRailItems(routes: Route[]): RailItem[] {
  return RAIL_ITEMS.filter((item) => routes.some((r) => r.pattern.test(item.path)));
}

export interface Rail {
  element: HTMLElement;
  /** Marks the item of a section as current (none when the section has no item). */
  setCurrent(section: string): void;
}

export function buildRail(items: RailItem[]): Rail {
  const links = new Map<string, HTMLAnchorElement>();
  const nav = el('nav', { class: 'rail-items', 'aria-label': 'Sections' });
  for (const item of items) {
    const icon =
      item.id === 'brain-trust' ? htmlToElement(brainTrustIcon) : iconElement(item.icon, 20);
    const a = el(
      'a',
      {
        class: 'rail-item',
        href: '#' + item.path,
        dataset: { section: item.id },
        title: item.label,
      },
      icon,
      el('span', { class: 'rail-label' }, item.label),
      item.online ? el('span', { class: 'rail-online', title: 'Online' }, 'Online') : null,
    );
    links.set(item.id, a);
    nav.append(a);
  }
  const element = el(
    'aside',
    { class: 'rail' },
    el(
      'a',
      { class: 'rail-brand', href: '#/plan', title: 'Tarnwick' },
      htmlToElement(BRAND_MARK),
      el('span', { class: 'brand-word' }, 'Tarnwick'),
    ),
    nav,
    el(
      'div',
      { class: 'rail-foot' },
      el(
        'a',
        {
          class: 'rail-item rail-help',
          href: '#/help',
          title: 'Help, report a bug, suggest a feature',
          dataset: { section: 'help' },
        },
        iconElement('info', 20),
        el('span', { class: 'rail-label' }, 'Help'),
      ),
      themeSwitch(),
    ),
  );
  return {
    element,
    setCurrent(section: string) {
      for (const [id, a] of links) {
        if (id === section) a.setAttribute('aria-current', 'page');
        else a.removeAttribute('aria-current');
      }
    },
  };
}
