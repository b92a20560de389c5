// The one table of route views, by name, for both layouts: each view's module loads on its first use.
import { AccountPage } from '../account';
import { loadView } from '../lib/view';
import { emptyView } from './placeholder';
import type { Views } from './routes';

// Modules that are both views and idle preloads of the touch layout.
const mapModule = () => import('../map/view');
const finderModule = () => import('../explore/explore');
const thinkersModule = () => import('../views/thinkers');
const connectModule = () => import('../connect/view');

export function defaultViews(): Views {
  return {
    Plan: (container, route) =>
      loadView(() => import('../plan/view')).then((m) => m.Plan(container, route)),
    Thinkers: (container, route) =>
      loadView(thinkersModule).then((m) => m.Thinkers(container, route)),
    BrainTrust: (container, route) =>
      loadView(() => import('../braintrust/view')).then((m) => m.BrainTrust(container, route)),
    SolvaneMap: (container) => loadView(mapModule).then((m) => m.SolvaneMap(container)),
    Explore: (container, route) => loadView(finderModule).then((m) => m.Explore(container, route)),
    StatePage: (container, route) =>
      loadView(() => import('../explore/state')).then((m) => m.StatePage(container, route)),
    Simulator: (container, route) =>
      loadView(() => import('../views/simulator')).then((m) => m.Simulator(container, route)),
    Empty: emptyView,
    Places: (container, route) =>
      loadView(() => import('../places/places')).then((m) => m.Places(container, route)),
    CommunityPage: (container, route) =>
      loadView(() => import('../places/community')).then((m) => m.CommunityPage(container, route)),
    Listings: (container, route) =>
      loadView(() => import('../places/listings')).then((m) => m.Listings(container, route)),
    Connect: (container, route) => loadView(connectModule).then((m) => m.Connect(container, route)),
    Guides: (container, args) =>
      loadView(() => import('../views/guides')).then((m) => m.Guides(container, args)),
    Library: (container, args) =>
      loadView(() => import('../views/library')).then((m) => m.Library(container, args)),
    Account: AccountPage,
    Help: (container, args) =>
      loadView(() => import('../help/page')).then((m) => m.Help(container, args)),
    Guide: (container, args) =>
      loadView(() => import('../velko/page')).then((m) => m.Velko(container, args)),
  };
}

/**
 * What the touch layout loads while the browser is idle, so that the busiest tabs open quickly:
 * the map's module and then the county geometry, and the modules of the finder, the thinkers and
 * Connect.
 * Failures are the caller's to ignore.
 */
export function idlePreloads(): Array<() => Promise<unknown>> {
  return [
    () => mapModule().then(() => import('../geo/geo').then((g) => g.geoReady())),
    finderModule,
    thinkersModule,
    connectModule,
  ];
}
