// What the marketplace pages share: the chips of a post and a listing, a page's head, the
// members' gate and a failure page.
import { requireSignIn } from '../account/dialog';
import {
  accentText,
  appendChildren,
  el,
  figureLabel,
  formatMoney,
  htmlToElement,
  isNotFound,
  offlineState,
  offlineText,
  sceneArtHtml,
  type Child,
} from '../lib';
import { marketTabs } from './parts';
import { goalLabel, singularKind, timelineLabel, type Listing, type WantedPost } from './records';

/** Replaces a node's children (nulls skipped). */
export function refill(node: HTMLElement, ...children: Child[]): void {
  node.replaceChildren();
  appendChildren(node, children);
}

export const errorMessage = (e: unknown) => (e instanceof Error ? e.message : String(e));

/** The "looking for" facts line: states, kinds, budget and acres joined by " · ". */
export function postFacts(
  p: Pick<WantedPost, 'states' | 'kinds' | 'budget_max' | 'min_acres' | 'seeking'>,
): string {
  const parts = [
    p.states.length ? p.states.join(', ') : 'Anywhere',
    p.kinds.length ? p.kinds.map(singularKind).join(', ') : 'Any kind of place',
  ];
  if (typeof p.budget_max === 'number')
    parts.push('up to ' + formatMoney(p.budget_max) + (p.seeking === 'rent' ? '/mo' : ''));
  if (typeof p.min_acres === 'number') parts.push(p.min_acres + '+ acres');
  return parts.join(' · ');
}

export function postChips(p: WantedPost): HTMLElement {
  return el(
    'div',
    { class: 'chips' },
    el(
      'span',
      { class: 'chip chip-allowed' },
      goalLabel(p.seeking) ?? p.seeking_label ?? p.seeking,
    ),
    el(
      'span',
      { class: 'chip chip-soft' },
      timelineLabel(p.timeline) ?? p.timeline_label ?? p.timeline,
    ),
  );
}

export function listingChip(l: Listing): HTMLElement {
  const text =
    l.status === 'sold'
      ? 'Sold'
      : l.status === 'rented'
        ? 'Rented'
        : l.status === 'pending'
          ? 'In review'
          : l.offer === 'rent'
            ? 'For rent'
            : 'For sale';
  return el(
    'span',
    {
      class:
        'chip ' +
        (l.status === 'pending'
          ? 'chip-sometimes'
          : l.status === 'active'
            ? 'chip-allowed'
            : 'chip-soft'),
    },
    text,
  );
}

export function pageHead(
  n: string | number,
  label: string,
  title: string,
  lede: string | null,
): HTMLElement {
  return el(
    'header',
    { class: 'page-head mk-head' },
    figureLabel(n, label),
    el('h1', { class: 'page-title' }, accentText(title)),
    lede ? el('p', { class: 'page-lede' }, lede) : null,
  );
}

/** "Sign in": the sign-in dialog with `message`, and `reopen` once signed in. */
export function signInButton(message: string, reopen: () => void): HTMLElement {
  return el(
    'button',
    {
      type: 'button',
      class: 'btn btn-primary',
      onclick: () => void requireSignIn(message, reopen),
    },
    'Sign in',
  );
}

/** The members gate shown to signed-out people on the posts' pages. */
export function membersGate(message: string, reopen: () => void): HTMLElement {
  return el(
    'div',
    { class: 'page mk-page' },
    marketTabs('wanted'),
    el(
      'section',
      { class: 'mk-gate panel' },
      htmlToElement(sceneArtHtml('journey')),
      el('h2', null, 'Members only'),
      el(
        'p',
        { class: 'muted' },
        '"Looking for" posts are only visible to signed-in members, so people\'s plans aren\'t on the open web.',
      ),
      signInButton(message, reopen),
    ),
  );
}

/**
 * A page that failed to load: "not found" with the service's text only on a real 404, otherwise
 * the reason it could not be fetched and Try again.
 */
export function failure(
  title: string,
  error: unknown,
  back: HTMLElement,
  retry: () => void,
): HTMLElement {
  return el(
    'div',
    { class: 'page mk-page mk-narrow' },
    back,
    isNotFound(error)
      ? [
          el('h1', { class: 'page-title' }, title),
          el('p', { class: 'mk-error' }, errorMessage(error)),
        ]
      : offlineState(offlineText(error), retry),
  );
}
