// The touch layout's router: a stack of pages, one kept page per tab for the routes that keep
// (the map, the finder, the More page), slide and fade transitions, and the same overtaking rule
// as the wide router: every render takes a number, and a view that settles after a later
// navigation has made another page current is cleaned up at once, unless its page is kept.
import { bus } from '../lib/bus';
import { el, loadingIndicator, viewFailure } from '../lib/dom';
import type { Cleanup } from '../lib/view';
import { matchRoute, type Match } from '../frame/routes';
import { isTabRoot, TABS, type TabId, type TouchRoute } from './routes';

/** How long a view may take to load before the page shows a spinner. */
export const SPINNER_MS = 120;

/** One page of the stack: the hash it was made for (path and query), its element and state. */
export interface PageRecord {
  key: string;
  element: HTMLElement;
  cleanup: Cleanup | null;
  scroll: number;
  tab: TabId;
}

/** How a page comes in: from the right or left (another tab), fading back to a tab's own path, or pushed. */
export type Transition = 'right' | 'left' | 'pop' | 'push';

/** The transition from the tab shown (null at start) to a route of `tab` at `path`. */
export function chooseTransition(from: TabId | null, tab: TabId, path: string): Transition | null {
  if (from === null) return null;
  if (from !== tab) {
    const order = (id: TabId) => TABS.findIndex((t) => t.id === id);
    return order(tab) > order(from) ? 'right' : 'left';
  }
  return isTabRoot(path) ? 'pop' : 'push';
}

/** The hash a page is kept for: its path with the query, "/plan" when empty. */
export function pageKey(hash: string): string {
  const h = hash.startsWith('#') ? hash.slice(1) : hash;
  return h === '' ? '/plan' : h;
}

export interface Timers {
  set: (fn: () => void, ms: number) => unknown;
  clear: (handle: unknown) => void;
}

const realTimers: Timers = {
  set: (fn, ms) => setTimeout(fn, ms),
  clear: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
};

export interface TouchRouterOptions {
  /** The block the pages stack in. */
  stack: HTMLElement;
  routes: readonly TouchRoute[];
  /** Called first in every render, with the route that matched (tabs, top bar, root classes). */
  onMatch?: (match: Match<TouchRoute>) => void;
  log?: (message: string, error: unknown) => void;
  hash?: () => string;
  /** Runs a function on the next animation frame. */
  nextFrame?: (fn: () => void) => void;
  timers?: Timers;
}

export interface TouchRouter {
  /** Renders the current hash (`forced`: never reuse a kept page); resolves when its view settled. */
  render(forced?: boolean): Promise<void>;
  /** The page shown, or null before the first render. */
  current(): PageRecord | null;
  dispose(): void;
}

function startTransition(page: PageRecord, transition: Transition | null): void {
  const node = page.element;
  delete node.dataset.enter;
  if (!transition) return;
  // A kept page shown again runs its animation anew: the attribute must be seen absent first.
  void node.offsetWidth;
  node.dataset.enter = transition;
}

export function createTouchRouter(opts: TouchRouterOptions): TouchRouter {
  const log = opts.log ?? ((m, e) => console.error(m, e));
  const hash = opts.hash ?? (() => location.hash);
  const nextFrame = opts.nextFrame ?? ((fn) => void requestAnimationFrame(() => fn()));
  const timers = opts.timers ?? realTimers;
  const kept = new Map<TabId, PageRecord>();
  let current: PageRecord | null = null;
  let currentTab: TabId | null = null;

  const isKept = (page: PageRecord) => kept.get(page.tab) === page;

  function runCleanup(cleanup: Cleanup | null): void {
    if (!cleanup) return;
    try {
      cleanup();
    } catch (e) {
      log('view cleanup failed', e);
    }
  }

  function discard(page: PageRecord): void {
    const cleanup = page.cleanup;
    page.cleanup = null;
    runCleanup(cleanup);
    page.element.remove();
  }

  /** Hides a kept page (with its scroll position) or ends any other. */
  function leave(page: PageRecord): void {
    page.scroll = page.element.scrollTop;
    if (isKept(page)) page.element.hidden = true;
    else discard(page);
  }

  function showKept(page: PageRecord, transition: Transition | null): void {
    page.element.hidden = false;
    page.element.scrollTop = page.scroll;
    current = page;
    startTransition(page, transition);
    // Maps and tables measure their boxes again once the page has its size back.
    nextFrame(() => window.dispatchEvent(new Event('resize')));
  }

  function failed(inner: HTMLElement, e: unknown): void {
    // Try again asks for the view's files anew.
    inner.replaceChildren(viewFailure(e, () => void render(true)));
  }

  async function render(forced = false): Promise<void> {
    const key = pageKey(hash());
    const match = matchRoute(opts.routes, key);
    const { route } = match;
    // A listener that throws must not keep the next page from showing.
    try {
      bus.emit('route');
    } catch (e) {
      log('route listener failed', e);
    }
    opts.onMatch?.(match);
    const transition = chooseTransition(currentTab, route.tab, match.path);
    currentTab = route.tab;

    if (current) leave(current);
    current = null;

    const keptPage = route.keep ? kept.get(route.tab) : undefined;
    if (keptPage && keptPage.key === key && !forced) {
      showKept(keptPage, transition);
      return;
    }
    if (keptPage) {
      kept.delete(route.tab);
      discard(keptPage);
    }

    const inner = el('div', { class: 'view-inner' });
    const page: PageRecord = {
      key,
      // "view": the box that scrolls, as the wide layout's view area is for the views that ask.
      element: el('div', { class: 'm-page view' }, inner),
      cleanup: null,
      scroll: 0,
      tab: route.tab,
    };
    opts.stack.append(page.element);
    current = page;
    if (route.keep) kept.set(route.tab, page);
    startTransition(page, transition);

    const spinner = el('div', { class: 'm-spinner' }, loadingIndicator());
    const slow = timers.set(() => page.element.append(spinner), SPINNER_MS);
    const settled = () => {
      timers.clear(slow);
      spinner.remove();
    };

    try {
      const result = await route.view(inner, { params: match.params, query: match.query });
      settled();
      const done = typeof result === 'function' ? result : null;
      if (current !== page && !isKept(page)) {
        runCleanup(done);
        return;
      }
      page.cleanup = done;
    } catch (e) {
      settled();
      log('view failed', e);
      if (current !== page && !isKept(page)) return;
      failed(inner, e);
    }
  }

  const onHash = () => void render();
  const offRefresh = bus.on('route:refresh', () => void render(true));
  window.addEventListener('hashchange', onHash);
  return {
    render,
    current: () => current,
    dispose() {
      window.removeEventListener('hashchange', onHash);
      offRefresh();
    },
  };
}
