// The "looking for" posts: the list of them and one post's page.
import {
  el,
  figureLabel,
  iconElement,
  isBrowser,
  loadingIndicator,
  offlineState,
  offlineText,
  timeAgo,
} from '../lib';
import type { StateRow } from '../lib/types';
import { isSampleTitle, statesList } from './helpers';
import {
  backLink,
  marketTabs,
  memberLine,
  paragraphText,
  previewBanner,
  reportButton,
  scamChecklist,
} from './parts';
import { GOALS, LISTING_KINDS, singularKind, type WantedPost } from './records';
import * as api from './service';
import { postFacts, postChips, pageHead } from './market-parts';
import { ownerOrNote, pageFoot } from './listing-page';

const POSTS_LEDE =
  "Members post the place they're hoping to find. If you have land, a cabin to rent or room in your community, send them a note. Only members can see these posts.";

function postCard(p: WantedPost): HTMLElement {
  return el(
    'a',
    { class: 'mk-post panel', href: '#/listings/wanted/' + encodeURIComponent(p.id) },
    postChips(p),
    el('h3', null, p.title),
    el('p', { class: 'mk-post-facts' }, postFacts(p)),
    el('p', { class: 'mk-post-text' }, p.description),
    memberLine('Posted by', p.member),
  );
}

export function postsPage(container: HTMLElement, alive: () => boolean): void {
  const stateSel = el(
    'select',
    { class: 'pl-select', 'aria-label': 'State' },
    el('option', { value: '' }, 'Any state'),
  );
  const kindSel = el(
    'select',
    { class: 'pl-select', 'aria-label': 'Kind' },
    el('option', { value: '' }, 'Any kind'),
    LISTING_KINDS.map((k) => el('option', { value: k.id }, singularKind(k.id))),
  );
  const goalSel = el(
    'select',
    { class: 'pl-select', 'aria-label': 'Goal' },
    el('option', { value: '' }, 'Any goal'),
    GOALS.map((g) => el('option', { value: g.id }, g.label)),
  );
  const countLine = el('p', { class: 'pl-count' });
  const list = el('div', { class: 'mk-posts' }, loadingIndicator('Loading posts'));
  let token = 0;
  const load = () => {
    const mine = ++token;
    list.classList.add('is-loading');
    api
      .getPosts({ state: stateSel.value, kind: kindSel.value, seeking: goalSel.value })
      .then(({ posts }) => {
        if (!alive() || mine !== token) return;
        countLine.textContent = posts.length === 1 ? '1 post' : `${posts.length} posts`;
        list.replaceChildren(
          ...(posts.length
            ? posts.map(postCard)
            : [el('p', { class: 'empty-hatch' }, 'No posts match yet.')]),
        );
      })
      .catch((e: unknown) => {
        if (!alive() || mine !== token) return;
        countLine.textContent = '';
        list.replaceChildren(offlineState("Couldn't load posts. " + offlineText(e), load));
      })
      .finally(() => {
        if (mine === token) list.classList.remove('is-loading');
      });
  };
  for (const s of [stateSel, kindSel, goalSel]) s.addEventListener('change', load);
  container.replaceChildren(
    el(
      'div',
      { class: 'page mk-page' },
      previewBanner('Preview mode: these are fictional sample posts.'),
      el(
        'div',
        { class: 'mk-headrow' },
        pageHead(6, 'Places', 'Looking for: *say what you need.*', POSTS_LEDE),
        el(
          'a',
          { class: 'btn btn-primary', href: '#/listings/wanted/new' },
          iconElement('plus', 14),
          "Post what you're looking for",
        ),
      ),
      marketTabs('wanted'),
      el('div', { class: 'pl-filters' }, stateSel, kindSel, goalSel),
      countLine,
      list,
    ),
  );
  void statesList().then((rows: StateRow[]) =>
    stateSel.append(...rows.map((s) => el('option', { value: s.abbr }, s.name))),
  );
  load();
}

export function postPage(p: WantedPost): HTMLElement {
  const sample = isBrowser && isSampleTitle(p.title);
  const own = ownerOrNote({
    mine: p.mine,
    sample,
    ownTitle: 'This is your post' + (p.status === 'pending' ? ' (in review)' : ''),
    manageText: 'Read notes and manage it',
    sampleText: 'Notes work on live posts.',
    note: {
      title: "I might have what you're looking for",
      existing: p.my_inquiry,
      placeholder:
        "Tell them about your place: where it is, what it has, and why it might fit. They'll decide whether to reply.",
      send: (note) => api.inquirePost(p.id, note),
    },
  });
  return el(
    'div',
    { class: 'page mk-page mk-narrow' },
    previewBanner('Preview mode: these are fictional sample posts.'),
    backLink('/listings/wanted', 'Looking for'),
    figureLabel('6d', 'Looking for'),
    el('h1', { class: 'page-title' }, p.title),
    el('p', { class: 'mk-post-facts' }, postFacts(p)),
    el(
      'section',
      { class: 'panel mk-postpanel' },
      postChips(p),
      paragraphText(p.description),
      p.place_note ? el('p', null, el('strong', null, 'Area: '), p.place_note) : null,
      memberLine('Posted by', p.member),
    ),
    own,
    scamChecklist(),
    pageFoot(
      'Posted ' + timeAgo(p.created_at) + '. Posts close after 90 days.',
      p.mine || sample ? null : reportButton('wanted', p.id),
    ),
  );
}
