// The Brain Trust's route view: the index with no id, the product's profile for "tarnwick", a
// thinker's page for any other id. Each page loads its files first; a failure shows what failed.
import { el } from '../lib';
import type { RouteArgs } from '../lib/view';
import { indexPage } from './listing';
import { loadBrainTrustFile, loadSources, thinkerPath } from './load';
import { thinkerPage } from './thinker';
import type { BrainTrustIndex, ThinkerFile } from './types';
import '../views/views.css';
import './braintrust.css';

export const LOADING_TEXT = 'Opening the Brain Trust…';
const INDEX_FILE = 'index.json';

/** The panel that replaces a page whose files could not be loaded. */
export function failurePanel(what: string, error: unknown): HTMLElement {
  console.error(error);
  return el(
    'div',
    { class: 'page bt-page' },
    el(
      'div',
      { class: 'panel bt-failed', role: 'alert' },
      el('h2', null, "Couldn't load " + what),
      el('p', null, error instanceof Error ? error.message : String(error)),
    ),
  );
}

function replaceAddress(path: string): void {
  history.replaceState(history.state, '', path);
}

export function BrainTrust(container: HTMLElement, args: RouteArgs): () => void {
  let live = true;
  const show = (node: HTMLElement) => {
    if (live) container.replaceChildren(node);
  };
  container.replaceChildren(
    el('div', { class: 'page bt-page' }, el('p', { class: 'bt-muted bt-loading' }, LOADING_TEXT)),
  );
  const id = args.params[0];
  if (!id) {
    loadBrainTrustFile<BrainTrustIndex>(INDEX_FILE).then(
      (index) => show(indexPage(index, false)),
      (e: unknown) => show(failurePanel('the Brain Trust', e)),
    );
  } else {
    Promise.all([
      loadBrainTrustFile<ThinkerFile>(thinkerPath(id)),
      loadSources(),
      loadBrainTrustFile<BrainTrustIndex>(INDEX_FILE),
    ]).then(
      ([file, sources, index]) =>
        show(
          thinkerPage(file, sources, index, args.query.claim, {
            windowWidth: window.innerWidth,
            replaceAddress,
          }),
        ),
      (e: unknown) => show(failurePanel('this thinker', e)),
    );
  }
  return () => {
    live = false;
  };
}
