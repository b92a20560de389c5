// Mounts the view of the current hash into the view area and cleans up the previous one.
import { bus, el } from '../lib';
import { viewFailure } from '../lib/dom';
import type { Cleanup } from '../lib/view';
import { matchRoute, type Match, type Route } from './routes';

export interface RouterOptions {
  viewArea: HTMLElement;
  routes: Route[];
  /** Called before the view mounts, with the route that matched (rail, top bar title). */
  onMatch?: (match: Match) => void;
  /** Where errors of views and cleanups are logged. */
  log?: (message: string, error: unknown) => void;
  hash?: () => string;
}

export interface Router {
  /** Renders the current hash; resolves when its view has settled. */
  render(): Promise<void>;
  dispose(): void;
}

export function createRouter(opts: RouterOptions): Router {
  const log = opts.log ?? ((m, e) => console.error(m, e));
  const hash = opts.hash ?? (() => location.hash);
  const loadTitle = typeof document !== 'undefined' ? document.title : '';
  let cleanup: Cleanup | null = null;
  let seq = 0;

  async function render(): Promise<void> {
    const match = matchRoute(opts.routes, hash());
    const mine = ++seq;
    // A listener that throws must not keep the next view from mounting.
    try {
      bus.emit('route');
    } catch (e) {
      log('route listener failed', e);
    }
    if (cleanup) {
      const previous = cleanup;
      cleanup = null;
      try {
        previous();
      } catch (e) {
        log('view cleanup failed', e);
      }
    }
    document.title = loadTitle;
    opts.onMatch?.(match);
    const area = opts.viewArea;
    area.className = 'view';
    area.replaceChildren();
    const inner = el('div', { class: 'view-inner' });
    area.append(inner);
    try {
      const result = await match.route.view(inner, { params: match.params, query: match.query });
      const done = typeof result === 'function' ? result : null;
      if (mine !== seq) {
        if (done) {
          try {
            done();
          } catch (e) {
            log('view cleanup failed', e);
          }
        }
        return;
      }
      cleanup = done;
    } catch (e) {
      log('view failed', e);
      if (mine !== seq) return;
      // Try again asks for the view's files anew.
      inner.replaceChildren(viewFailure(e, () => void render()));
    }
  }

  const onHash = () => void render();
  const offRefresh = bus.on('route:refresh', onHash);
  window.addEventListener('hashchange', onHash);
  return {
    render,
    dispose() {
      window.removeEventListener('hashchange', onHash);
      offRefresh();
    },
  };
}
