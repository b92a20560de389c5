// The marketplace pages: one listing, the "looking for" posts and one post, the two forms, and
// "Your listings and notes".
import { requireSignIn } from '../account/dialog';
import type { RouteArgs } from '../lib/view';
import {
  accentText,
  appendChildren,
  bus,
  currentSession,
  el,
  figureLabel,
  formatMoney,
  htmlToElement,
  iconElement,
  imageOrFigure,
  isBrowser,
  isNotFound,
  loadingIndicator,
  navigate,
  offlineState,
  offlineText,
  onSession,
  openCounty,
  openExternal,
  sceneArtHtml,
  sceneLabel,
  timeAgo,
  toast,
  type Child,
} from '../lib';
import type { StateRow } from '../lib/types';
import {
  cleanTitle,
  isMonthly,
  isSampleTitle,
  MONTH_SUFFIX,
  priceText,
  safePhoto,
  statesList,
  webAddress,
} from './helpers';
import {
  backLink,
  decodedSegment,
  marketTabs,
  memberLine,
  notePanel,
  type NotePanelOptions,
  paragraphText,
  previewBanner,
  reportButton,
  routeLink,
  scamChecklist,
  statusChip,
} from './parts';
import { underThisPin } from './pin-panel';
import { NOTE_MAX } from './preview';
import {
  GOALS,
  goalLabel,
  LISTING_KINDS,
  POWER,
  powerLabel,
  singularKind,
  TIMELINES,
  timelineLabel,
  type Inquiry,
  type Listing,
  type WantedPost,
} from './records';
import * as api from './service';
import '../views/views.css';
import './places.css';

export const MAX_POST_STATES = 5;
const MAX_THUMBS = 8;
const TITLE_MAX = 120;
const WATER_MAX = 120;
const LISTING_TEXT_MAX = 4000;
const POST_TEXT_MAX = 2000;
const POSTS_LEDE =
  "Members post the place they're hoping to find. If you have land, a cabin to rent or room in your community, send them a note. Only members can see these posts.";

/** Replaces a node's children (nulls skipped). */
function refill(node: HTMLElement, ...children: Child[]): void {
  node.replaceChildren();
  appendChildren(node, children);
}

const errorMessage = (e: unknown) => (e instanceof Error ? e.message : String(e));

// ---- shared bits ----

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

function postChips(p: WantedPost): HTMLElement {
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

function listingChip(l: Listing): HTMLElement {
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

function pageHead(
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
      el(
        'button',
        {
          type: 'button',
          class: 'btn btn-primary',
          onclick: () => void requireSignIn(message, reopen),
        },
        'Sign in',
      ),
    ),
  );
}

/**
 * A page that failed to load: "not found" with the service's text only on a real 404, otherwise
 * the reason it could not be fetched and Try again.
 */
function failure(title: string, error: unknown, back: HTMLElement, retry: () => void): HTMLElement {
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

// ---- one listing ----

/** What a listing or post page shows under it: the owner's panel, or the private-note form. */
interface OwnerOrNote {
  mine: boolean;
  /** A preview's sample, where notes cannot be sent. */
  sample: boolean;
  ownTitle: string;
  manageText: string;
  sampleText: string;
  note: NotePanelOptions;
}

/**
 * The owner's panel on their own listing or post (with the link to manage it); on anyone else's,
 * the note form, or a line saying notes work on live pages when it is a sample.
 */
function ownerOrNote(o: OwnerOrNote): HTMLElement {
  if (o.mine)
    return el(
      'section',
      { class: 'mk-own panel' },
      el('h3', null, o.ownTitle),
      routeLink('/listings/mine', o.manageText, 'btn btn-sm'),
    );
  if (o.sample) return el('p', { class: 'mk-own panel muted' }, o.sampleText);
  return notePanel(o.note);
}

/** A listing or post page's footer line, with its report button where there is one. */
function pageFoot(text: string, report: HTMLElement | null): HTMLElement {
  return el('footer', { class: 'mk-foot muted' }, el('span', null, text), report);
}

function listingFacts(l: Listing): Array<[string, string]> {
  const rows: Array<[string, string | null]> = [
    ['Type', singularKind(l.kind)],
    ['Acres', typeof l.acres === 'number' ? String(l.acres) : null],
    ['Power', l.power ? (powerLabel(l.power) ?? l.power) : null],
    ['Water', l.water],
    ['Road', l.road],
    ['Zoning (seller)', l.zoning],
    [
      'Dwelling',
      l.dwelling_type && l.dwelling_type !== 'vacant_land' && l.dwelling_type !== 'any'
        ? l.dwelling_type.replace(/_/g, ' ')
        : null,
    ],
  ];
  return rows.filter((r): r is [string, string] => r[1] !== null && r[1] !== '');
}

export function listingPage(l: Listing): HTMLElement {
  const title = cleanTitle(l.title);
  const photos = l.photos.map(safePhoto);
  const first = photos[0] ?? null;
  const figName = first?.startsWith('fig:') ? first.slice(4) : l.kind;
  const sample = isBrowser && isSampleTitle(l.title);
  const website = webAddress(l.website);
  const thumbs = photos
    .slice(1, MAX_THUMBS)
    .map((p) => el('div', { class: 'mk-thumb' }, htmlToElement(imageOrFigure(p, title))));
  const side = el(
    'div',
    { class: 'mk-side' },
    listingChip(l),
    el('h1', { class: 'mk-title' }, title),
    el(
      'div',
      { class: 'mk-price' },
      priceText(l),
      isMonthly(l) ? el('small', null, MONTH_SUFFIX) : null,
    ),
    el('p', { class: 'mk-place muted' }, [l.place, l.state].filter(Boolean).join(', ')),
    memberLine('Listed by', l.seller),
    el(
      'dl',
      { class: 'mk-facts panel' },
      listingFacts(l).map(([k, v]) => el('div', null, el('dt', null, k), el('dd', null, v))),
    ),
    el(
      'div',
      { class: 'mk-actions' },
      l.county_fips
        ? el(
            'button',
            { type: 'button', class: 'btn', onclick: () => openCounty(String(l.county_fips)) },
            iconElement('map', 14),
            'County profile',
          )
        : null,
      website
        ? el(
            'button',
            { type: 'button', class: 'btn', onclick: () => void openExternal(website) },
            iconElement('external', 14),
            "Seller's website",
          )
        : null,
    ),
  );
  const own = ownerOrNote({
    mine: l.mine,
    sample,
    ownTitle: 'This is your listing',
    manageText: 'Manage it and read notes',
    sampleText: 'Notes to sellers work on live listings.',
    note: {
      title: 'Ask the seller',
      existing: l.my_inquiry,
      placeholder:
        "Introduce yourself: who you are, what you'd like to do with the land, and when you could visit.",
      send: (note) => api.inquireListing(l.id, note),
    },
  });
  return el(
    'div',
    { class: 'page mk-page' },
    previewBanner('Preview mode: a fictional sample listing.'),
    backLink('/places/homes', 'Homes and land'),
    el(
      'div',
      { class: 'mk-cols' },
      el(
        'div',
        { class: 'mk-main' },
        el(
          'figure',
          { class: 'mk-photo' },
          htmlToElement(imageOrFigure(first, title)),
          el('figcaption', null, figureLabel(l.id.toUpperCase(), sceneLabel(figName))),
        ),
        thumbs.length ? el('div', { class: 'mk-thumbs' }, thumbs) : null,
        paragraphText(l.description),
      ),
      side,
    ),
    el(
      'div',
      { class: 'mk-cols mk-lower' },
      el('div', null, own, scamChecklist()),
      underThisPin({ fips: l.county_fips, lat: l.lat, lng: l.lng, state: l.state }),
    ),
    pageFoot(
      'Listed ' +
        timeAgo(l.created_at) +
        ". Reviewed by a person, but Tarnwick doesn't verify ownership.",
      l.mine || sample ? null : reportButton('listings', l.id),
    ),
  );
}

// ---- "looking for" posts ----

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

function postsPage(container: HTMLElement, alive: () => boolean): void {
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

// ---- forms ----

function field(label: string, control: HTMLElement, note?: string): HTMLElement {
  return el(
    'label',
    { class: 'mk-field' },
    el(
      'span',
      { class: 'mk-label' },
      label,
      note ? el('small', { class: 'muted' }, ' ' + note) : null,
    ),
    control,
  );
}

/** A form's buttons: Cancel back to `href`, and its submit button. */
function formActions(href: string, submit: HTMLElement): HTMLElement {
  return el('div', { class: 'mk-actions' }, el('a', { class: 'btn', href }, 'Cancel'), submit);
}

/**
 * Sends a form for review with its submit button held: once sent, a thanks toast and the member's
 * listings and notes; a failure shows its text in `error` and frees the button.
 */
function sendForReview(
  send: () => Promise<unknown>,
  thanks: string,
  submit: HTMLButtonElement,
  error: HTMLElement,
): void {
  submit.disabled = true;
  send()
    .then(() => {
      toast(thanks, 'ok');
      navigate('/listings/mine');
    })
    .catch((err: unknown) => {
      error.textContent = errorMessage(err);
      submit.disabled = false;
    });
}

function stateSelect(required: boolean, first: string): HTMLSelectElement {
  const select = el('select', { class: 'pl-select', required }, el('option', { value: '' }, first));
  void statesList().then((rows) =>
    select.append(...rows.map((s) => el('option', { value: s.abbr }, s.name))),
  );
  return select;
}

/** The new listing form's error for a website that is not an https address; null when fine. */
export function websiteProblem(text: string): string | null {
  const t = text.trim();
  return t === '' || t.startsWith('https://') ? null : 'Use an address that starts with https://';
}

export function newListingForm(): HTMLElement {
  const title = el('input', {
    name: 'title',
    required: true,
    maxlength: TITLE_MAX,
    placeholder: 'e.g. 10 wooded acres with a spring',
  });
  const kind = el(
    'select',
    { name: 'kind', class: 'pl-select' },
    LISTING_KINDS.map((k) => el('option', { value: k.id }, singularKind(k.id))),
  );
  const offer = el(
    'select',
    { name: 'offer', class: 'pl-select' },
    el('option', { value: 'sale' }, 'For sale'),
    el('option', { value: 'rent' }, 'For rent'),
  );
  const price = el('input', { name: 'price_usd', type: 'number', min: 0, step: 100 });
  const acres = el('input', { name: 'acres', type: 'number', min: 0, step: 0.1 });
  const state = stateSelect(true, 'State…');
  state.name = 'state';
  const place = el('input', { name: 'place', required: true });
  const power = el(
    'select',
    { name: 'power_status', class: 'pl-select' },
    POWER.map((p) => el('option', { value: p.id }, p.label)),
  );
  const water = el('input', {
    name: 'water_source',
    maxlength: WATER_MAX,
    placeholder: 'Well, spring, creek, catchment…',
  });
  const description = el('textarea', {
    name: 'description',
    required: true,
    rows: 6,
    maxlength: LISTING_TEXT_MAX,
    placeholder:
      "Road access, soil, what's built, what the neighbours are like… (no phone numbers or emails: buyers reach you with a private note)",
  });
  const website = el('input', {
    name: 'website',
    type: 'text',
    inputmode: 'url',
    placeholder: 'https://',
  });
  const websiteError = el('p', { class: 'mk-error', role: 'alert' });
  const error = el('p', { class: 'mk-error', role: 'alert' });
  const submit = el('button', { type: 'submit', class: 'btn btn-primary' }, 'Submit for review');
  const form = el(
    'form',
    { class: 'mk-form panel', novalidate: true },
    field('Title', title),
    el('div', { class: 'mk-row' }, field('Type', kind), field('Offer', offer)),
    el(
      'div',
      { class: 'mk-row' },
      field('Price (USD, monthly if renting)', price),
      field('Acres', acres),
    ),
    el('div', { class: 'mk-row' }, field('State', state), field('Town or county', place)),
    el('div', { class: 'mk-row' }, field('Power', power), field('Water', water)),
    field('Description', description),
    field('Website (optional, https only)', website),
    websiteError,
    error,
    formActions('#/listings/homes', submit),
  );
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    error.textContent = '';
    const problem = websiteProblem(website.value);
    websiteError.textContent = problem ?? '';
    if (problem) return;
    const missing = [title, state, place, description].find((c) => c.value.trim() === '');
    if (missing) {
      error.textContent = 'Fill in the title, state, town or county and description.';
      missing.focus();
      return;
    }
    const data = new FormData();
    for (const c of [
      title,
      kind,
      offer,
      price,
      acres,
      state,
      place,
      power,
      water,
      description,
      website,
    ])
      data.append(c.name, c.value.trim());
    sendForReview(
      () => api.createListing(data),
      'Thanks! Your listing is in review.',
      submit,
      error,
    );
  });
  return el(
    'div',
    { class: 'page mk-page mk-narrow' },
    backLink('/places/homes', 'Homes and land'),
    pageHead(
      '6b',
      'New listing',
      'List your *place.*',
      'A person reviews every listing before it goes live, usually within a day. Buyers reach you with a private note; your email stays hidden.',
    ),
    form,
  );
}

/** The states picked for a post, in order: a repeat and a sixth are ignored. */
export function addState(picked: readonly string[], code: string): string[] {
  if (code === '' || picked.includes(code) || picked.length >= MAX_POST_STATES)
    return picked.slice();
  return [...picked, code];
}

export function newPostForm(): HTMLElement {
  const title = el('input', {
    required: true,
    maxlength: TITLE_MAX,
    placeholder: 'e.g. 5-20 acres with water, East Tennessee',
  });
  const goal = el(
    'select',
    { class: 'pl-select' },
    GOALS.map((g) => el('option', { value: g.id }, g.label)),
  );
  const when = el(
    'select',
    { class: 'pl-select' },
    TIMELINES.map((t) => el('option', { value: t.id, selected: t.id === 'year' }, t.label)),
  );
  const kinds = new Set<string>();
  const kindChips = el(
    'div',
    { class: 'mk-chips', role: 'group', 'aria-label': 'Kind of place (pick any)' },
    LISTING_KINDS.map((k) => {
      const chip = el(
        'button',
        { type: 'button', class: 'mk-toggle', 'aria-pressed': 'false', dataset: { kind: k.id } },
        singularKind(k.id),
      );
      chip.addEventListener('click', () => {
        if (kinds.has(k.id)) kinds.delete(k.id);
        else kinds.add(k.id);
        chip.setAttribute('aria-pressed', kinds.has(k.id) ? 'true' : 'false');
      });
      return chip;
    }),
  );
  let states: string[] = [];
  const stateChips = el('div', { class: 'mk-chips mk-state-chips' });
  const adder = stateSelect(false, 'Add a state…');
  const drawStates = () => {
    stateChips.replaceChildren(
      ...states.map((s) =>
        el(
          'button',
          {
            type: 'button',
            class: 'mk-toggle is-on',
            title: 'Remove ' + s,
            onclick: () => {
              states = states.filter((x) => x !== s);
              drawStates();
            },
          },
          s,
          el('span', { 'aria-hidden': 'true' }, ' ×'),
        ),
      ),
    );
  };
  adder.addEventListener('change', () => {
    states = addState(states, adder.value);
    adder.value = '';
    drawStates();
  });
  const area = el('input', {
    maxlength: TITLE_MAX,
    placeholder: 'e.g. within an hour of Chattanooga',
  });
  const budget = el('input', { type: 'number', min: 0, step: 1000 });
  const acres = el('input', { type: 'number', min: 0, step: 0.5 });
  const more = el('textarea', { rows: 5, maxlength: POST_TEXT_MAX });
  const error = el('p', { class: 'mk-error', role: 'alert' });
  const submit = el('button', { type: 'submit', class: 'btn btn-primary' }, 'Post for review');
  const num = (input: HTMLInputElement) =>
    input.value.trim() === '' || !Number.isFinite(Number(input.value)) ? null : Number(input.value);
  const form = el(
    'form',
    { class: 'mk-form panel', novalidate: true },
    field('In one line, what are you looking for?', title),
    el('div', { class: 'mk-row' }, field("I'm looking for a place", goal), field('When', when)),
    el(
      'div',
      { class: 'mk-field' },
      el('span', { class: 'mk-label' }, 'Kind of place (pick any)'),
      kindChips,
    ),
    el(
      'div',
      { class: 'mk-field' },
      el('span', { class: 'mk-label' }, 'Where (up to 5 states)'),
      el('div', { class: 'mk-row mk-row-tight' }, adder, stateChips),
    ),
    field('Area, in your words', area),
    el(
      'div',
      { class: 'mk-row' },
      field('Budget up to (USD, monthly if renting)', budget, 'Optional'),
      field('At least this many acres', acres, 'Optional'),
    ),
    field('More about what you need', more),
    error,
    formActions('#/listings/wanted', submit),
  );
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    error.textContent = '';
    if (title.value.trim() === '') {
      error.textContent = 'Say in one line what you are looking for.';
      title.focus();
      return;
    }
    sendForReview(
      () =>
        api.createPost({
          title: title.value.trim(),
          description: more.value.trim(),
          seeking: goal.value,
          timeline: when.value,
          kinds: LISTING_KINDS.map((k) => k.id).filter((k) => kinds.has(k)),
          states: states.slice(),
          place_note: area.value.trim(),
          budget_max: num(budget),
          min_acres: num(acres),
        }),
      'Thanks! Your post is in review and usually goes live within a day.',
      submit,
      error,
    );
  });
  return el(
    'div',
    { class: 'page mk-page mk-narrow' },
    backLink('/listings/wanted', 'Looking for'),
    pageHead(
      '6e',
      'Looking for',
      "Tell people *what you're hoping to find.*",
      'Members who have a fitting place can send you a private note. You choose who to answer. Posts are reviewed first and close after 90 days.',
    ),
    form,
  );
}

// ---- your listings and notes ----

function subjectHref(n: Inquiry): string {
  return n.subject_kind === 'wanted'
    ? '/listings/wanted/' + encodeURIComponent(n.subject_id)
    : '/listings/' + encodeURIComponent(n.subject_id);
}

function section(title: string, count: number, body: Node[], empty: Node): HTMLElement {
  return el(
    'section',
    { class: 'mk-section' },
    el('h2', null, title, count ? el('span', { class: 'tab-count' }, String(count)) : null),
    body.length ? body : empty,
  );
}

function receivedRow(n: Inquiry): HTMLElement {
  const row = el('article', { class: 'mk-inq panel', dataset: { id: n.id } });
  const draw = (x: Inquiry) => {
    const reply = el('textarea', {
      class: 'mk-textarea',
      rows: 2,
      maxlength: NOTE_MAX,
      placeholder: 'Optional reply, e.g. "Happy to show you around on a Saturday."',
      'aria-label': 'Reply',
    });
    const accept = el('button', { type: 'button', class: 'btn btn-primary btn-sm' }, 'Accept');
    const decline = el('button', { type: 'button', class: 'btn btn-sm' }, 'Decline');
    const answer = (run: () => Promise<Inquiry>, ok?: string) => {
      accept.disabled = decline.disabled = true;
      run()
        .then((updated) => {
          draw({ ...x, ...updated });
          if (ok) toast(ok, 'ok');
        })
        .catch((e: unknown) => {
          toast(errorMessage(e), 'error');
          accept.disabled = decline.disabled = false;
        });
    };
    accept.addEventListener('click', () =>
      answer(() => api.acceptInquiry(x.id, reply.value), 'Accepted.'),
    );
    decline.addEventListener('click', () => answer(() => api.declineInquiry(x.id)));
    refill(
      row,
      el(
        'header',
        { class: 'mk-inq-head' },
        el(
          'span',
          null,
          el('strong', null, x.member?.name || 'A member'),
          ' about ',
          routeLink(subjectHref(x), x.subject_title),
        ),
        el(
          'span',
          { class: 'mk-inq-meta' },
          statusChip(x.status),
          el('span', { class: 'muted' }, timeAgo(x.created_at)),
        ),
      ),
      paragraphText(x.note, 'mk-text mk-inq-note'),
      x.reply ? el('p', { class: 'mk-reply' }, 'You: ' + x.reply) : null,
      x.status === 'pending'
        ? el(
            'div',
            { class: 'mk-inq-answer' },
            reply,
            el(
              'div',
              { class: 'mk-actions' },
              accept,
              decline,
              reportButton('inquiries', x.id, 'Report and decline', () =>
                draw({ ...x, status: 'declined' }),
              ),
            ),
          )
        : null,
      x.status === 'accepted'
        ? el('p', { class: 'mk-fine muted' }, 'Accepted. Carry on in your Tarnwick messages.')
        : null,
    );
  };
  draw(n);
  return row;
}

function sentRow(n: Inquiry): HTMLElement {
  return el(
    'article',
    { class: 'mk-inq panel' },
    el(
      'header',
      { class: 'mk-inq-head' },
      el(
        'span',
        null,
        'To ',
        el('strong', null, n.member?.name || 'a member'),
        ' about ',
        routeLink(subjectHref(n), n.subject_title),
      ),
      el(
        'span',
        { class: 'mk-inq-meta' },
        statusChip(n.status),
        el('span', { class: 'muted' }, timeAgo(n.created_at)),
      ),
    ),
    paragraphText(n.note, 'mk-text mk-inq-note'),
    n.reply ? el('blockquote', { class: 'mk-reply' }, n.reply) : null,
  );
}

function notesCount(n: number): string {
  return n === 1 ? '1 note' : `${n} notes`;
}

function myListingRow(l: Listing, onDelete: (row: HTMLElement) => void): HTMLElement {
  const row = el('article', { class: 'mk-mine-row panel', dataset: { id: l.id } });
  const draw = (x: Listing) => {
    const status = x.status || 'active';
    const act = (label: string, next: 'sold' | 'rented' | 'active') =>
      el(
        'button',
        {
          type: 'button',
          class: 'btn btn-sm',
          onclick: (e: Event) => {
            (e.currentTarget as HTMLButtonElement).disabled = true;
            api
              .setListingStatus(x.id, next)
              .then((updated) => draw({ ...x, ...updated }))
              .catch((err: unknown) => {
                toast(errorMessage(err), 'error');
                draw(x);
              });
          },
        },
        label,
      );
    const remove = el('button', { type: 'button', class: 'btn btn-sm btn-ghost' }, 'Delete');
    remove.addEventListener('click', () => {
      if (!window.confirm('Delete this listing? Notes about it are deleted too.')) return;
      remove.disabled = true;
      api
        .deleteListing(x.id)
        .then(() => {
          onDelete(row);
          toast('Deleted.', 'ok');
        })
        .catch((err: unknown) => {
          toast(errorMessage(err), 'error');
          remove.disabled = false;
        });
    });
    refill(
      row,
      el(
        'header',
        { class: 'mk-inq-head' },
        routeLink('/listings/' + encodeURIComponent(x.id), cleanTitle(x.title), 'mk-row-title'),
        status === 'pending' ? statusChip('pending', true) : statusChip(status),
      ),
      el(
        'p',
        { class: 'muted' },
        [priceText(x), x.place, notesCount(x.inquiry_count ?? 0)].filter(Boolean).join(' · '),
      ),
      el(
        'div',
        { class: 'mk-actions' },
        status === 'active'
          ? act(
              x.offer === 'rent' ? 'Mark rented' : 'Mark sold',
              x.offer === 'rent' ? 'rented' : 'sold',
            )
          : null,
        status === 'sold' || status === 'rented' ? act('Relist', 'active') : null,
        remove,
      ),
    );
  };
  draw(l);
  return row;
}

function myPostRow(p: WantedPost): HTMLElement {
  const row = el('article', { class: 'mk-mine-row panel' });
  const draw = (x: WantedPost) => {
    const close = el(
      'button',
      { type: 'button', class: 'btn btn-sm' },
      'I found a place, close it',
    );
    close.addEventListener('click', () => {
      close.disabled = true;
      api
        .closePost(x.id)
        .then((updated) => {
          draw({ ...x, ...updated });
          toast('Closed. Congratulations!', 'ok');
        })
        .catch((err: unknown) => {
          toast(errorMessage(err), 'error');
          close.disabled = false;
        });
    });
    refill(
      row,
      el(
        'header',
        { class: 'mk-inq-head' },
        routeLink('/listings/wanted/' + encodeURIComponent(x.id), x.title, 'mk-row-title'),
        x.status === 'pending' ? statusChip('pending', true) : statusChip(x.status),
      ),
      el('p', { class: 'muted' }, postFacts(x) + ' · ' + notesCount(x.inquiry_count ?? 0)),
      x.status === 'active' || x.status === 'pending'
        ? el('div', { class: 'mk-actions' }, close)
        : null,
    );
  };
  draw(p);
  return row;
}

function minePage(container: HTMLElement, alive: () => boolean): void {
  const body = el('div', { class: 'mk-mine' }, el('p', { class: 'muted' }, 'Loading…'));
  container.replaceChildren(
    el(
      'div',
      { class: 'page mk-page' },
      pageHead(
        6,
        'Places',
        'Your listings *and notes.*',
        "Notes people sent you, notes you sent, and everything you've posted. Accepting a note opens a private conversation; declining is quiet.",
      ),
      marketTabs('mine'),
      body,
    ),
  );
  Promise.all([api.getInquiries(), api.myListings(), api.myPosts()])
    .then(([notes, listings, posts]) => {
      if (!alive()) return;
      const listingRows: HTMLElement[] = [];
      const listingsEmpty = el(
        'p',
        { class: 'empty-hatch' },
        'Nothing listed. ',
        routeLink('/listings/new', 'List your property'),
      );
      const onDelete = (row: HTMLElement) => {
        row.remove();
        if (!listingSection.querySelector('.mk-mine-row')) listingSection.append(listingsEmpty);
      };
      for (const l of listings.listings) listingRows.push(myListingRow(l, onDelete));
      const listingSection = section(
        'Your listings',
        listingRows.length,
        listingRows,
        listingsEmpty,
      );
      body.replaceChildren(
        section(
          'Notes for you',
          notes.received.length,
          notes.received.map(receivedRow),
          el(
            'p',
            { class: 'empty-hatch' },
            'No notes yet. When someone asks about your listing or answers your post, it lands here.',
          ),
        ),
        section(
          'Notes you sent',
          notes.sent.length,
          notes.sent.map(sentRow),
          el('p', { class: 'empty-hatch' }, "You haven't sent any notes yet."),
        ),
        listingSection,
        section(
          'Your "looking for" posts',
          posts.posts.length,
          posts.posts.map(myPostRow),
          el(
            'p',
            { class: 'empty-hatch' },
            'No posts. ',
            routeLink('/listings/wanted/new', "Post what you're looking for"),
          ),
        ),
      );
    })
    .catch((e: unknown) => {
      if (alive())
        body.replaceChildren(
          offlineState("Couldn't load. " + offlineText(e), () => minePage(container, alive)),
        );
    });
}

function signedInGate(message: string, reopen: () => void): HTMLElement {
  return el(
    'div',
    { class: 'page mk-page' },
    marketTabs('mine'),
    el(
      'section',
      { class: 'mk-gate panel' },
      el('h2', null, 'Sign in'),
      el('p', { class: 'muted' }, message),
      el(
        'button',
        {
          type: 'button',
          class: 'btn btn-primary',
          onclick: () => void requireSignIn(message, reopen),
        },
        'Sign in',
      ),
    ),
  );
}

// ---- the route view ----

export function Listings(container: HTMLElement, route: RouteArgs): () => void {
  let on = true;
  const alive = () => on;
  const [first, second] = route.params.map(decodedSegment);
  const signedIn = currentSession() !== null;
  const load = <T>(
    fetch: () => Promise<T>,
    page: (value: T) => HTMLElement,
    failed: (e: unknown, retry: () => void) => HTMLElement,
  ) => {
    const run = () => {
      container.replaceChildren(el('div', { class: 'page mk-page' }, loadingIndicator()));
      fetch()
        .then((value) => {
          if (on) container.replaceChildren(page(value));
        })
        .catch((e: unknown) => {
          if (on) container.replaceChildren(failed(e, run));
        });
    };
    run();
  };
  // A gate re-opens the route once the member signs in, through its own button or the top bar's.
  let reopened = false;
  const reopen = () => {
    if (reopened || !on) return;
    reopened = true;
    bus.emit('route:refresh');
  };
  let offSession = () => undefined as void;
  const gate = (page: HTMLElement) => {
    container.replaceChildren(page);
    offSession = onSession((s) => {
      if (s) reopen();
    });
  };
  if (first === 'new') container.replaceChildren(newListingForm());
  else if (first === 'mine') {
    if (signedIn) minePage(container, alive);
    else gate(signedInGate('Sign in to see your listings and notes.', reopen));
  } else if (first === 'wanted') {
    if (second === 'new') {
      if (signedIn) container.replaceChildren(newPostForm());
      else gate(membersGate("Sign in to post what you're looking for.", reopen));
    } else if (!signedIn) gate(membersGate('Sign in to read "looking for" posts.', reopen));
    else if (second)
      load(
        () => api.getPost(second),
        postPage,
        (e, retry) =>
          failure('Post not found', e, backLink('/listings/wanted', 'Looking for'), retry),
      );
    else postsPage(container, alive);
  } else if (first) {
    load(
      () => api.getListing(first),
      listingPage,
      (e, retry) =>
        failure('Listing not found', e, backLink('/places/homes', 'Homes and land'), retry),
    );
  } else navigate('/places');
  return () => {
    on = false;
    offSession();
  };
}
