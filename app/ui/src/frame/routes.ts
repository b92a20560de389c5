// The route table of the wide layout and the matching rules shared with the touch layout.
import type { View } from '../lib/view';

export const PRODUCT_NAME = 'Tarnwick';

/** The window's and tab's title while a section's view is shown: "Explore · Tarnwick". */
export function documentTitle(heading: string): string {
  return `${heading} · ${PRODUCT_NAME}`;
}

export interface Route {
  pattern: RegExp;
  view: View;
  section: string;
  title: string;
  /** True when the route is dropped from the table for the given features. */
  hidden?: (features: Features) => boolean;
}

export interface Features {
  velko: boolean;
}

/** The views the table points at, by name; the frame supplies them. */
export interface Views {
  Plan: View;
  Thinkers: View;
  BrainTrust: View;
  SolvaneMap: View;
  Explore: View;
  StatePage: View;
  Simulator: View;
  Empty: View;
  Places: View;
  CommunityPage: View;
  Listings: View;
  Connect: View;
  Guides: View;
  Library: View;
  Account: View;
  Help: View;
  Guide: View;
}

export function routeTable(v: Views): Route[] {
  const always = () => true;
  return [
    { pattern: /^(?:|\/|plan|\/plan)$/, view: v.Plan, section: 'plan', title: 'Plan' },
    { pattern: /^\/thinkers$/, view: v.Thinkers, section: 'brain-trust', title: 'Pioneers' },
    { pattern: /^\/journey$/, view: v.Plan, section: 'plan', title: 'Plan' },
    {
      pattern: /^\/brain-trust(?:\/([A-Za-z0-9_-]+))?$/,
      view: v.BrainTrust,
      section: 'brain-trust',
      title: 'Brain Trust',
    },
    { pattern: /^\/map$/, view: v.SolvaneMap, section: 'map', title: 'Solvane Map' },
    { pattern: /^\/explore$/, view: v.Explore, section: 'explore', title: 'Explore' },
    { pattern: /^\/state\/([A-Z]{2})$/, view: v.StatePage, section: 'explore', title: 'State' },
    { pattern: /^\/sim$/, view: v.Simulator, section: 'sim', title: 'Simulator' },
    {
      pattern: /^\/stories(?:\/([^/]+))?$/,
      view: v.Empty,
      section: 'stories',
      title: 'Stories',
      hidden: always,
    },
    { pattern: /^\/game$/, view: v.Empty, section: 'game', title: 'Play', hidden: always },
    {
      pattern: /^\/(?:places|listings)(?:\/(communities|homes|agrihoods|stays|saved))?$/,
      view: v.Places,
      section: 'listings',
      title: 'Places',
    },
    {
      pattern: /^\/(?:places|listings)\/c\/([^/]+)$/,
      view: v.CommunityPage,
      section: 'listings',
      title: 'Places',
    },
    {
      pattern: /^\/(?:listings|places)(?:\/([^/?]+))?(?:\/([^/?]+))?$/,
      view: v.Listings,
      section: 'listings',
      title: 'Places',
    },
    {
      pattern:
        /^\/connect(?:\/(people|chats|requests|profile|safety|person|chat|market|circles|circle))?(?:\/(\d+))?$/,
      view: v.Connect,
      section: 'connect',
      title: 'Connect',
    },
    { pattern: /^\/community(?:\/.*)?$/, view: v.Connect, section: 'connect', title: 'Connect' },
    { pattern: /^\/guides$/, view: v.Guides, section: 'guides', title: 'Guides' },
    { pattern: /^\/library$/, view: v.Library, section: 'library', title: 'Library' },
    { pattern: /^\/account$/, view: v.Account, section: 'account', title: 'Account' },
    { pattern: /^\/help$/, view: v.Help, section: 'help', title: 'Help' },
    {
      pattern: /^\/(?:quilo|velko)$/,
      view: v.Guide,
      section: 'velko',
      title: 'Ask Quilo',
      hidden: (f) => !f.velko,
    },
  ];
}

/** The table without the routes hidden for these features. */
export function visibleRoutes(routes: Route[], features: Features): Route[] {
  return routes.filter((r) => !r.hidden?.(features));
}

export interface Match<R extends Route = Route> {
  route: R;
  params: string[];
  query: Record<string, string>;
  path: string;
}

/** Splits a location hash into its path (default "/plan") and parsed query. */
export function parseHash(hash: string): { path: string; query: Record<string, string> } {
  let h = hash.startsWith('#') ? hash.slice(1) : hash;
  if (h === '') h = '/plan';
  const q = h.indexOf('?');
  const path = q >= 0 ? h.slice(0, q) : h;
  const query: Record<string, string> = {};
  if (q >= 0) {
    for (const [k, val] of new URLSearchParams(h.slice(q + 1))) query[k] = val;
  }
  return { path, query };
}

/** The first route whose pattern matches; a path that matches none gets the first route. */
export function matchRoute<R extends Route>(routes: readonly R[], hash: string): Match<R> {
  const { path, query } = parseHash(hash);
  for (const route of routes) {
    const m = route.pattern.exec(path);
    if (m)
      return {
        route,
        params: m.slice(1).filter((p): p is string => p !== undefined && p !== ''),
        query,
        path,
      };
  }
  return { route: routes[0], params: [], query, path };
}
