import { describe, expect, it } from 'vitest';
import { matchRoute, routeTable, visibleRoutes } from './routes';
import { namedViews } from './testing';
import { visibleRailItems } from './rail';

const on = visibleRoutes(routeTable(namedViews()), { velko: true });
const off = visibleRoutes(routeTable(namedViews()), { velko: false });

describe('route table', () => {
  it.each([
    ['', 'Plan', 'plan', []],
    ['#', 'Plan', 'plan', []],
    ['#/', 'Plan', 'plan', []],
    ['#plan', 'Plan', 'plan', []],
    ['#/plan', 'Plan', 'plan', []],
    ['#/journey', 'Plan', 'plan', []],
    ['#/stories', 'Plan', 'plan', []],
    ['#/stories/abc', 'Plan', 'plan', []],
    ['#/game', 'Plan', 'plan', []],
    ['#/nope', 'Plan', 'plan', []],
    ['#/state/tn', 'Plan', 'plan', []],
    ['#/state/TN', 'StatePage', 'explore', ['TN']],
    ['#/thinkers', 'Thinkers', 'brain-trust', []],
    ['#/brain-trust', 'BrainTrust', 'brain-trust', []],
    ['#/brain-trust/ada_l-2', 'BrainTrust', 'brain-trust', ['ada_l-2']],
    ['#/brain-trust/a.b', 'Plan', 'plan', []],
    ['#/map', 'SolvaneMap', 'map', []],
    ['#/sim?county=47001', 'Simulator', 'sim', []],
    ['#/places', 'Places', 'listings', []],
    ['#/listings/stays', 'Places', 'listings', ['stays']],
    ['#/places/c/oak-hollow', 'CommunityPage', 'listings', ['oak-hollow']],
    ['#/listings/land/123', 'Listings', 'listings', ['land', '123']],
    // Service and preview ids carry dashes ("mock-" + time); links encode the rest.
    ['#/listings/mock-1765900000000', 'Listings', 'listings', ['mock-1765900000000']],
    ['#/listings/wanted/wnt-201', 'Listings', 'listings', ['wanted', 'wnt-201']],
    ['#/places/lst%20102', 'Listings', 'listings', ['lst%20102']],
    ['#/listings/a/b/c', 'Plan', 'plan', []],
    ['#/connect', 'Connect', 'connect', []],
    ['#/connect/chat/42', 'Connect', 'connect', ['chat', '42']],
    ['#/connect/7', 'Connect', 'connect', ['7']],
    ['#/community/anything/below', 'Connect', 'connect', []],
    ['#/guides', 'Guides', 'guides', []],
    ['#/library', 'Library', 'library', []],
    ['#/account', 'Account', 'account', []],
    ['#/help', 'Help', 'help', []],
    ['#/quilo', 'Guide', 'velko', []],
    ['#/velko', 'Guide', 'velko', []],
  ])('%s renders %s', (hash, view, section, params) => {
    const m = matchRoute(on, hash);
    expect(m.route.view.name).toBe(view);
    expect(m.route.section).toBe(section);
    expect(m.params).toEqual(params);
  });

  it('parses the hash query and keeps it out of the path', () => {
    const m = matchRoute(on, '#/guides?sku=guide%3Astate%3ATN&x=1');
    expect(m.route.section).toBe('guides');
    expect(m.query).toEqual({ sku: 'guide:state:TN', x: '1' });
  });

  it('drops the AI guide when its feature is off', () => {
    expect(matchRoute(off, '#/quilo').route.view.name).toBe('Plan');
    expect(matchRoute(off, '#/velko').route.view.name).toBe('Plan');
  });

  it('shows only the rail items the visible routes reach', () => {
    expect(visibleRailItems(on).map((i) => i.label)).toEqual([
      'Plan',
      'Simulator',
      'Explore',
      'Solvane Map',
      'Guides',
      'Places',
      'Connect',
      'Library',
      'Brain Trust',
    ]);
  });
});
