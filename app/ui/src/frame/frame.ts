// The wide layout: rail, top bar, view area, dock and drawer mount points, router, shortcuts.
import { getAccount, signInDialog } from '../account';
import {
  currentSession,
  el,
  hasServer,
  isTouchLayout,
  isDesktop,
  navigate,
  onSession,
  onUnreadable,
  restoreSession,
  shell,
  toast,
  UNREADABLE_TOAST_MS,
} from '../lib';
import { sleep } from '../lib/util';
import { FEATURES } from './features';
import { buildRail, RAIL_ITEMS, visibleRailItems } from './rail';
import { createRouter, type Router } from './router';
import { documentTitle, routeTable, visibleRoutes, type Views } from './routes';
import { defaultViews } from './views';
import { isMacPlatform } from '../lib/shortcuts';
import { shortcutHandler } from './shortcuts';
import { applyStoredTheme, wireThemeToggle } from '../lib/theme';
import { buildTopBar } from './topbar';
import { mountCountyDrawer } from '../county/drawer';
import { registerFitModel } from '../fit/register';

/** How long the frame's own services wait for a first view that is still loading. */
const FIRST_ROUTE_WAIT_MS = 1500;

/**
 * Keeps the current account fresh for the frame: fetched after every sign-in outside the browser
 * preview; a failure leaves the frame as it is (a 401 has already signed the user out). Answers
 * the start-up fetch for a restored session, which the frame runs once the first route is drawn
 * so that a slow service never holds it back.
 */
function wireAccountRefresh(): () => void {
  if (!hasServer()) return () => undefined;
  const refresh = () => {
    getAccount().catch(() => undefined);
  };
  // A new token is a new sign-in; a session stored again with a new name is not.
  let token = currentSession()?.token ?? null;
  onSession((s) => {
    if (s && s.token !== token) refresh();
    token = s?.token ?? null;
  });
  return () => {
    if (currentSession()) refresh();
  };
}

/** The Feedback button's unread badge, the help dock, and the dialog when the page was opened with feedback=open. */
function wireFeedback(topbar: HTMLElement, dock: HTMLElement): void {
  const button = topbar.querySelector<HTMLElement>('.topbar-feedback');
  Promise.all([import('../help'), import('../velko/dock')])
    .then(([help, d]) => {
      if (button) help.attachFeedbackBadge(button);
      d.mountHelpDock(dock, {
        velko: FEATURES.velko,
        openFeedback: () => help.openFeedback(),
        attachBadge: help.attachFeedbackBadge,
      });
      help.openFeedbackFromHash();
    })
    .catch((e: unknown) => console.error('feedback failed to load', e));
}

export interface Frame {
  router: Router;
  root: HTMLElement;
}

export interface FrameOptions {
  views?: Views;
  /** Starts plan sync once the first route has rendered. */
  startPlanSync?: () => void;
  /** Resolves after `ms` (a timer unless a test holds the time). */
  sleep?: (ms: number) => Promise<void>;
}

/** Builds the frame into `app` and renders the current route. */
export async function startFrame(app: HTMLElement, options: FrameOptions = {}): Promise<Frame> {
  const views = options.views ?? defaultViews();
  restoreSession();
  const fetchAccount = wireAccountRefresh();
  const mac = isMacPlatform();
  if (isDesktop && mac) document.documentElement.classList.add('mac');
  applyStoredTheme();
  wireThemeToggle();

  const routes = visibleRoutes(routeTable(views), FEATURES);
  const items = visibleRailItems(routes);
  const rail = buildRail(items);
  const openSearch = () => {
    import('./palette')
      .then((m) => m.openPalette())
      .catch((e: unknown) => console.error('palette failed to load', e));
  };
  const topbar = buildTopBar({
    mac,
    openSearch,
    openFeedback: () => {
      import('../help')
        .then((m) => m.openFeedback())
        .catch((e: unknown) => console.error('feedback failed to load', e));
    },
    signIn: () => void signInDialog(),
  });
  // The view area takes the focus from the skip link (tabindex -1: not a Tab stop of its own), so
  // the next Tab reaches the view's first control.
  const viewArea = el('main', { class: 'view', tabindex: -1 });
  const skip = el(
    'a',
    {
      class: 'skip-link',
      href: '#',
      onclick: (e: Event) => {
        e.preventDefault();
        viewArea.focus();
      },
    },
    'Skip to content',
  );
  const dock = el('div', { class: 'dock-root' });
  const drawer = el('div', { class: 'drawer-root' });
  const root = el(
    'div',
    { class: 'frame' },
    skip,
    rail.element,
    el(
      'div',
      { class: 'frame-main' },
      topbar.element,
      el('div', { class: 'frame-body' }, viewArea, drawer),
    ),
    dock,
  );
  app.replaceChildren(root);
  onUnreadable((_key, text) => toast(text, 'info', UNREADABLE_TOAST_MS));
  mountCountyDrawer(drawer);
  registerFitModel();

  const labels = new Map(RAIL_ITEMS.map((i) => [i.id, i.label]));
  const router = createRouter({
    viewArea,
    routes,
    onMatch: (m) => {
      rail.setCurrent(m.route.section);
      const heading = labels.get(m.route.section) ?? m.route.title;
      topbar.setTitle(heading);
      document.title = documentTitle(heading);
    },
  });
  window.addEventListener(
    'keydown',
    shortcutHandler({ items, openPalette: openSearch, go: navigate }),
  );
  // The account, the help desk and plan sync start once the first route has drawn, or after
  // FIRST_ROUTE_WAIT_MS when its view is still loading (the plan view waits for the map's
  // geometry): a slow first view must not hold a sign-in's plan back.
  const firstRoute = router.render();
  await Promise.race([firstRoute, (options.sleep ?? sleep)(FIRST_ROUTE_WAIT_MS)]);
  fetchAccount();
  wireFeedback(topbar.element, dock);
  options.startPlanSync?.();
  await firstRoute;

  if (shell && !isTouchLayout()) {
    const { initUpdater } = await import('./updater');
    initUpdater(shell);
  }
  return { router, root };
}
