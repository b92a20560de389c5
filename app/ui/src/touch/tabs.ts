// The bottom tab bar, what a tap on the current tab does, and where the Back button goes.
import { el } from '../lib/dom';
import { iconElement } from '../lib/icons';
import { isTabRoot, TABS, type Tab, type TabId } from './routes';

const TAB_ICON_PX = 22;

/** A tap on `tab`: navigate elsewhere, scroll the page shown to its top, or follow the link. */
export type TabTap = { go: string } | 'top' | 'link';

/** A tap on `tab` while `current` is shown at `path`. */
export function tabTap(tab: Tab, current: TabId | null, path: string): TabTap {
  if (tab.id !== current) return 'link';
  const own = path === tab.path || (tab.id === 'plan' && path === '/');
  return own ? 'top' : { go: tab.path };
}

/** Where Back goes from `path`: nowhere (hidden), back in history, or the tab's own path. */
export function backTarget(path: string, tab: TabId | null, hasHistory: boolean): string | null {
  if (isTabRoot(path)) return null;
  if (hasHistory) return 'history';
  return TABS.find((t) => t.id === tab)?.path ?? '/plan';
}

export interface TabBar {
  element: HTMLElement;
  /** The tab's link (the feedback badge sits on More's). */
  link(id: TabId): HTMLAnchorElement;
  setCurrent(id: TabId): void;
}

export function buildTabBar(onTap: (tab: Tab, e: MouseEvent) => void): TabBar {
  const links = new Map<TabId, HTMLAnchorElement>();
  const nav = el('nav', { class: 'm-tabs', 'aria-label': 'Sections' });
  for (const tab of TABS) {
    const a = el(
      'a',
      {
        class: 'm-tab',
        href: '#' + tab.path,
        dataset: { tab: tab.id },
        onclick: (e: MouseEvent) => onTap(tab, e),
      },
      iconElement(tab.icon, TAB_ICON_PX),
      el('span', { class: 'm-tab-label' }, tab.label),
    );
    links.set(tab.id, a);
    nav.append(a);
  }
  return {
    element: nav,
    link: (id) => links.get(id) as HTMLAnchorElement,
    setCurrent(id) {
      for (const [tabId, a] of links) {
        if (tabId === id) a.setAttribute('aria-current', 'page');
        else a.removeAttribute('aria-current');
      }
    },
  };
}
