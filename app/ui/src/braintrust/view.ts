// The Brain Trust's route view: the index with no id, the product's profile for "tarnwick", a
// thinker's page for any other id. Each page loads its files first; a failure shows what failed.
// Leaving the page stops the profile's web (its frames, timers and size watch).
import { el } from '../lib';
import type { RouteArgs } from '../lib/view';
import { indexPage, isMapped } from './listing';
import { profilePage } from './profile';
import { loadBrainTrustFile, loadSources, thinkerPath } from './load';
import { thinkerPage } from './thinker';
import type { BrainTrustIndex, Profile, ThinkerFile } from './types';
import '../views/views.css';
import './braintrust.css';

export const LOADING_TEXT = 'Opening the Brain Trust…';
const INDEX_FILE = 'index.json';
const PROFILE_FILE = 'tarnwick.json';
export const PROFILE_ID = 'tarnwick';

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

/**
 * The profile, the index and the sources together, then every mapped thinker's file at once; a
 * thinker file that fails is left out.
 */
async function loadProfile() {
  const [profile, index, sources] = await Promise.all([
    loadBrainTrustFile<Profile>(PROFILE_FILE),
    loadBrainTrustFile<BrainTrustIndex>(INDEX_FILE),
    loadSources(),
  ]);
  const mapped = index.thinkers.filter(isMapped);
  const settled = await Promise.allSettled(
    mapped.map((r) => loadBrainTrustFile<ThinkerFile>(thinkerPath(r.id))),
  );
  const files = new Map<string, ThinkerFile>();
  settled.forEach((s, i) => {
    if (s.status === 'fulfilled') files.set(mapped[i].id, s.value);
  });
  return { profile, index, sources, files };
}

function replaceAddress(path: string): void {
  history.replaceState(history.state, '', path);
}

export function BrainTrust(container: HTMLElement, args: RouteArgs): () => void {
  let live = true;
  // Every page of the view carries its name, as the frame's other views do.
  const show = (node: HTMLElement) => {
    node.dataset.view = 'BrainTrust';
    if (live) container.replaceChildren(node);
  };
  show(
    el('div', { class: 'page bt-page' }, el('p', { class: 'bt-muted bt-loading' }, LOADING_TEXT)),
  );
  const id = args.params[0];
  let stopWeb: (() => void) | null = null;
  if (!id) {
    loadBrainTrustFile<BrainTrustIndex>(INDEX_FILE).then(
      (index) => show(indexPage(index, true)),
      (e: unknown) => show(failurePanel('the Brain Trust', e)),
    );
  } else if (id === PROFILE_ID) {
    loadProfile().then(
      ({ profile, index, sources, files }) => {
        if (!live) return;
        const page = profilePage(profile, index, sources, files);
        stopWeb = page.destroy;
        show(page.element);
      },
      (e: unknown) => show(failurePanel('the Tarnwick profile', e)),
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
    stopWeb?.();
  };
}
