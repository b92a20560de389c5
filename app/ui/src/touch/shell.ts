// The touch layout: a top bar, a stack of pages and five bottom tabs around the same route views
// as the wide layout, with the county drawer, dialogs and the map's metric pop-over as sheets that
// can be dragged away.
import { signInDialog } from '../account/dialog';
import { mountCountyDrawer, type CountyDrawer } from '../county/drawer';
import { registerFitModel } from '../fit/register';
import { documentTitle } from '../frame/routes';
import { defaultViews, idlePreloads } from '../frame/views';
import { bus, navigate } from '../lib/bus';
import { el, TOUCH_CLASS } from '../lib/dom';
import { onModalShown, toast } from '../lib/feedback';
import { iconElement } from '../lib/icons';
import { currentSession, onSession, restoreSession } from '../lib/session';
import { onUnreadable, UNREADABLE_TOAST_MS } from '../lib/storage';
import { applyStoredTheme, wireThemeToggle } from '../lib/theme';
import { loadView } from '../lib/view';
import { preloadWhenIdle, type IdleHost } from './preload';
import { createTouchRouter, type TouchRouter } from './router';
import { touchRouteTable, type TabId, type TouchViews } from './routes';
import { sheetDrag } from './sheet';
import { backTarget, buildTabBar, tabTap, type TabBar } from './tabs';
import './touch.css';

const ICON_PX = 20;

export function touchViews(): TouchViews {
  return {
    ...defaultViews(),
    More: (container, args) =>
      loadView(() => import('./more')).then((m) => m.MorePage(container, args)),
  };
}

interface TopBar {
  element: HTMLElement;
  back: HTMLButtonElement;
  title: HTMLElement;
}

function openSearch(): void {
  import('../frame/palette')
    .then((m) => m.openPalette())
    .catch((e: unknown) => console.error('palette failed to load', e));
}

/** The account button: the first letter of the name when signed in (to the Library), else a sign-in. */
function drawAccount(button: HTMLButtonElement): void {
  const session = currentSession();
  if (!session) {
    button.onclick = () => void signInDialog();
    button.replaceChildren(iconElement('user', ICON_PX));
    return;
  }
  const letter = (session.user.name.trim()[0] ?? '?').toUpperCase();
  button.onclick = () => navigate('/library');
  button.replaceChildren(el('span', { class: 'm-avatar', 'aria-hidden': 'true' }, letter));
}

function buildTopBar(onBack: () => void): TopBar {
  const back = el(
    'button',
    {
      type: 'button',
      class: 'm-bar-btn m-back',
      'aria-label': 'Back',
      hidden: true,
      onclick: onBack,
    },
    iconElement('back', ICON_PX),
  );
  const title = el('h1', { class: 'm-title' });
  const account = el('button', {
    type: 'button',
    class: 'm-bar-btn m-account',
    'aria-label': 'Account',
  });
  drawAccount(account);
  onSession(() => drawAccount(account));
  const element = el(
    'header',
    { class: 'm-bar' },
    back,
    title,
    el(
      'button',
      { type: 'button', class: 'm-bar-btn m-search', 'aria-label': 'Search', onclick: openSearch },
      iconElement('search', ICON_PX),
    ),
    account,
  );
  return { element, back, title };
}

/** The drawer as a sheet: a shade behind it closes it, the root says while it is open. */
function wireDrawerSheet(drawer: CountyDrawer, host: HTMLElement): void {
  const root = document.documentElement;
  const shade = el('div', { class: 'm-shade', hidden: true, onclick: () => drawer.close() });
  host.prepend(shade);
  const sync = () => {
    const open = drawer.isOpen();
    root.classList.toggle('m-sheet-open', open);
    shade.hidden = !open;
  };
  bus.on('county:open', sync);
  bus.on('county:closed', sync);
  const close = drawer.element.querySelector<HTMLElement>('.drawer-close');
  sheetDrag({
    sheet: drawer.element,
    scroller: drawer.element.querySelector<HTMLElement>('.drawer-body'),
    dismiss: () => close?.click(),
  });
}

/** Dialogs become sheets as they are shown; dragging one away presses its close button. */
function wireModalSheets(): void {
  onModalShown((dialog) =>
    sheetDrag({
      sheet: dialog,
      dismiss: () => dialog.querySelector<HTMLElement>('.modal-close')?.click(),
    }),
  );
}

/**
 * The map's metric pop-over becomes a sheet the first time it opens, with a scrim behind it that
 * closes it on a tap and goes away with it.
 */
function wireMetricSheets(): void {
  document.addEventListener('click', (e) => {
    const button =
      e.target instanceof Element ? e.target.closest<HTMLElement>('.metric-btn') : null;
    const list = button?.closest('.metric-picker')?.querySelector<HTMLElement>('.metric-list');
    if (!button || !list || list.dataset.sheet) return;
    sheetDrag({ sheet: list, dismiss: () => button.click() });
    const scrim = el('div', {
      class: 'm-scrim',
      hidden: list.hidden,
      onclick: () => button.click(),
    });
    list.before(scrim);
    new MutationObserver(() => (scrim.hidden = list.hidden)).observe(list, {
      attributes: true,
      attributeFilter: ['hidden'],
    });
  });
}

export interface TouchOptions {
  views?: TouchViews;
  /** Starts plan sync once the first route is drawn. */
  startPlanSync?: () => void;
  /** Where the idle preloads are scheduled (the window unless a test holds the time). */
  idle?: IdleHost;
  /** The preloads themselves. */
  preloads?: ReadonlyArray<() => Promise<unknown>>;
}

export interface TouchShell {
  router: TouchRouter;
  tabs: TabBar;
}

/** Builds the touch layout into `app` and renders the current route. */
export async function startTouch(
  app: HTMLElement,
  options: TouchOptions = {},
): Promise<TouchShell> {
  const root = document.documentElement;
  root.classList.add(TOUCH_CLASS);
  restoreSession();
  applyStoredTheme();
  wireThemeToggle();
  onUnreadable((_key, text) => toast(text, 'info', UNREADABLE_TOAST_MS));
  registerFitModel();

  let currentTab: TabId | null = null;
  let currentPath = '/plan';
  const bar = buildTopBar(() => {
    const to = backTarget(currentPath, currentTab, history.length > 1);
    if (to === 'history') history.back();
    else if (to) navigate(to);
  });
  const stack = el('main', { class: 'm-stack' });
  const sheets = el('div', { class: 'm-sheets' });
  const tabs = buildTabBar((tab, e) => {
    const tap = tabTap(tab, currentTab, currentPath);
    if (tap === 'link') return;
    e.preventDefault();
    if (tap === 'top') router.current()?.element.scrollTo({ top: 0, behavior: 'smooth' });
    else navigate(tap.go);
  });
  app.replaceChildren(el('div', { class: 'm-frame' }, bar.element, stack, sheets, tabs.element));
  import('../help')
    .then((help) => help.attachFeedbackBadge(tabs.link('more')))
    .catch((e: unknown) => console.error('feedback failed to load', e));
  wireDrawerSheet(mountCountyDrawer(sheets), sheets);
  wireModalSheets();
  wireMetricSheets();

  const router = createTouchRouter({
    stack,
    routes: touchRouteTable(options.views ?? touchViews()),
    onMatch: ({ route, path }) => {
      currentTab = route.tab;
      currentPath = path;
      tabs.setCurrent(route.tab);
      bar.title.textContent = route.title;
      document.title = documentTitle(route.title);
      bar.back.hidden = backTarget(path, route.tab, true) === null;
      root.classList.toggle('m-full', route.full === true);
    },
  });
  const first = router.render();
  options.startPlanSync?.();
  preloadWhenIdle(options.preloads ?? idlePreloads(), options.idle ?? window);
  await first;
  return { router, tabs };
}
