import { describe, expect, it } from 'vitest';
import { matchRoute } from '../frame/routes';
import { namedViews } from '../frame/testing';
import { touchRouteTable, type TouchViews } from './routes';
import { backTarget, tabTap } from './tabs';
import { TABS } from './routes';

const routes = touchRouteTable(namedViews<TouchViews>(['More']));
const find = (hash: string) => {
  const m = matchRoute(routes, hash);
  const name = m.route.view.name;
  return {
    name,
    tab: m.route.tab,
    title: m.route.title,
    keep: !!m.route.keep,
    full: !!m.route.full,
  };
};

describe('touch route table', () => {
  it.each([
    // [hash, view, tab, title, keep, full]
    ['', 'Plan', 'plan', 'Plan', false, false],
    ['#/', 'Plan', 'plan', 'Plan', false, false],
    ['#plan', 'Plan', 'plan', 'Plan', false, false],
    ['#/plan', 'Plan', 'plan', 'Plan', false, false],
    ['#/journey', 'Plan', 'plan', 'Plan', false, false],
    // The pioneers sit under Plan here (the wide layout files them under the Brain Trust).
    ['#/thinkers', 'Thinkers', 'plan', 'Thinkers', false, false],
    ['#/brain-trust/x', 'BrainTrust', 'more', 'Brain Trust', false, false],
    ['#/map', 'SolvaneMap', 'map', 'Solvane Map', true, true],
    ['#/map?metric=score', 'SolvaneMap', 'map', 'Solvane Map', true, true],
    ['#/explore', 'Explore', 'explore', 'Explore', true, false],
    ['#/more', 'More', 'more', 'More', true, false],
    ['#/state/TN', 'StatePage', 'explore', 'State', false, false],
    ['#/sim', 'Simulator', 'more', 'Simulator', false, true],
    ['#/places/c/hollow-creek', 'CommunityPage', 'more', 'Places', false, false],
    ['#/listings/land/tn', 'Listings', 'more', 'Places', false, false],
    ['#/connect', 'Connect', 'connect', 'Connect', false, false],
    ['#/connect/chats', 'Connect', 'connect', 'Connect', false, false],
    ['#/connect/person/12', 'Connect', 'connect', 'Connect', false, false],
    ['#/community/anything/below', 'Connect', 'connect', 'Connect', false, false],
    // No such page in the touch layout: the first route.
    ['#/state/tn', 'Plan', 'plan', 'Plan', false, false],
    ['#/connect/market', 'Plan', 'plan', 'Plan', false, false],
    ['#/connect/circles', 'Plan', 'plan', 'Plan', false, false],
    ['#/connect/circle/3', 'Plan', 'plan', 'Plan', false, false],
    ['#/account', 'Plan', 'plan', 'Plan', false, false],
    ['#/help', 'Plan', 'plan', 'Plan', false, false],
    ['#/quilo', 'Plan', 'plan', 'Plan', false, false],
    ['#/velko', 'Plan', 'plan', 'Plan', false, false],
    ['#/game', 'Plan', 'plan', 'Plan', false, false],
  ])('%s → %s under %s', (hash, name, tab, title, keep, full) => {
    expect(find(hash)).toEqual({ name, tab, title, keep, full });
  });

  it('has the five tabs in order, each reaching its own route', () => {
    expect(TABS.map((t) => t.label)).toEqual(['Plan', 'Map', 'Explore', 'Connect', 'More']);
    for (const t of TABS) expect(find('#' + t.path).tab).toBe(t.id);
  });
});

describe('tab taps and Back', () => {
  const plan = TABS[0];
  const map = TABS[1];
  it.each([
    // A tab that is not current is a plain link.
    [map, 'plan', '/plan', 'link'],
    // The current tab away from its own path goes there; on it, it scrolls to the top.
    [plan, 'plan', '/journey', { go: '/plan' }],
    [plan, 'plan', '/plan', 'top'],
    [plan, 'plan', '/', 'top'],
    [map, 'map', '/map', 'top'],
  ] as const)('%o from %s at %s', (tab, current, path, want) => {
    expect(tabTap(tab, current, path)).toEqual(want);
  });

  it.each([
    ['/', 'plan', true, null],
    ['/map', 'map', true, null],
    ['/more', 'more', true, null],
    ['/journey', 'plan', true, 'history'],
    ['/state/TN', 'explore', false, '/explore'],
    ['/guides', 'more', false, '/more'],
    ['/nowhere', null, false, '/plan'],
  ] as const)('Back at %s (tab %s, history %s) → %s', (path, tab, history, want) => {
    expect(backTarget(path, tab, history)).toBe(want);
  });
});
