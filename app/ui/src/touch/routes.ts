// The touch layout's tabs and route table. Routes match as the wide layout's do (`matchRoute`):
// the first match wins and a path that matches none renders the first route. The touch layout has
// no account, help or AI guide page and no Connect market or circles: those paths fall to Plan.
import type { Route, Views } from '../frame/routes';
import type { View } from '../lib/view';

export type TabId = 'plan' | 'map' | 'explore' | 'connect' | 'more';

export interface Tab {
  id: TabId;
  label: string;
  icon: string;
  path: string;
}

/** The bottom tabs, left to right. */
export const TABS: readonly Tab[] = [
  { id: 'plan', label: 'Plan', icon: 'plan', path: '/plan' },
  { id: 'map', label: 'Map', icon: 'map', path: '/map' },
  { id: 'explore', label: 'Explore', icon: 'explore', path: '/explore' },
  { id: 'connect', label: 'Connect', icon: 'connect', path: '/connect' },
  { id: 'more', label: 'More', icon: 'grid', path: '/more' },
];

export interface TouchRoute extends Route {
  tab: TabId;
  /** The page stays alive while another tab shows (one kept page per tab). */
  keep?: boolean;
  /** The page takes the whole screen, under a transparent top bar. */
  full?: boolean;
}

/** The touch layout's views: the shared table and the More page of its own. */
export interface TouchViews extends Views {
  More: View;
}

function route(
  pattern: RegExp,
  view: View,
  tab: TabId,
  title: string,
  flags: { keep?: boolean; full?: boolean } = {},
): TouchRoute {
  return { pattern, view, tab, section: tab, title, ...flags };
}

export function touchRouteTable(v: TouchViews): TouchRoute[] {
  return [
    route(/^(?:|\/|plan|\/plan)$/, v.Plan, 'plan', 'Plan'),
    route(/^\/thinkers$/, v.Thinkers, 'plan', 'Thinkers'),
    route(/^\/brain-trust(?:\/([A-Za-z0-9_-]+))?$/, v.BrainTrust, 'more', 'Brain Trust'),
    route(/^\/journey$/, v.Plan, 'plan', 'Plan'),
    route(/^\/map$/, v.SolvaneMap, 'map', 'Solvane Map', { keep: true, full: true }),
    route(/^\/explore$/, v.Explore, 'explore', 'Explore', { keep: true }),
    route(/^\/state\/([A-Z]{2})$/, v.StatePage, 'explore', 'State'),
    route(
      /^\/connect(?:\/(people|chats|requests|profile|safety))?$/,
      v.Connect,
      'connect',
      'Connect',
    ),
    route(/^\/connect\/(person|chat)\/(\d+)$/, v.Connect, 'connect', 'Connect'),
    route(/^\/community(?:\/.*)?$/, v.Connect, 'connect', 'Connect'),
    route(
      /^\/(?:places|listings)(?:\/(communities|homes|agrihoods|stays|saved))?$/,
      v.Places,
      'more',
      'Places',
    ),
    route(/^\/(?:places|listings)\/c\/([^/]+)$/, v.CommunityPage, 'more', 'Places'),
    route(/^\/(?:listings|places)\/([^/?]+)(?:\/([^/?]+))?$/, v.Listings, 'more', 'Places'),
    route(/^\/sim$/, v.Simulator, 'more', 'Simulator', { full: true }),
    route(/^\/guides$/, v.Guides, 'more', 'Guides'),
    route(/^\/library$/, v.Library, 'more', 'Library'),
    route(/^\/more$/, v.More, 'more', 'More', { keep: true }),
  ];
}

/** Whether a path is "/" or one of the tabs' own paths (no Back button there). */
export function isTabRoot(path: string): boolean {
  return path === '/' || TABS.some((t) => t.path === path);
}

export function tabById(id: TabId): Tab {
  return TABS.find((t) => t.id === id) ?? TABS[0];
}
