// A community's page: its picture, what it is built around, the ways to live there, the county
// under its pin, a side panel with its own website, and more communities of its state.
import { geoReady, MAP_H, MAP_W } from '../geo/geo';
import type { RouteArgs } from '../lib/view';
import {
  el,
  iconElement,
  loadingIndicator,
  offlineState,
  offlineText,
  openExternal,
  svgEl,
  toast,
} from '../lib';
import { communityCard, fitReasons } from './cards';
import {
  pinProjection,
  planPreferences,
  shareLink,
  stateMedians,
  statesList,
  webAddress,
  type PlanPreferences,
} from './helpers';
import {
  backLink,
  cardArt,
  decodedSegment,
  heartButton,
  placeCardElement,
  previewBanner,
} from './parts';
import { underThisPin } from './pin-panel';
import { dwellingLabel, OFFERS, type Community } from './records';
import { getCommunities } from './service';
import '../views/views.css';
import './places.css';

const MORE_IN_STATE = 6;
const COUNTRY_NAMES: Readonly<Record<string, string>> = { CA: 'Canada' };

/** The community a route names: by slug, by id, or by "ah-" + slug. */
export function findCommunity(all: readonly Community[], ref: string): Community | null {
  return all.find((c) => c.slug === ref || c.id === ref || 'ah-' + c.slug === ref) ?? null;
}

/** "How to live there": the labels of its ways, else "Ask the community". */
export function waysText(c: Community): string {
  const ways = OFFERS.filter((o) => c[o.id] === true).map((o) => o.label);
  return ways.length ? ways.join(' · ') : 'Ask the community';
}

/** "Homes allowed": the dwelling labels, else "Not stated". */
export function dwellingsText(c: Community): string {
  if (c.dwellings === 'any') return dwellingLabel('any');
  return Array.isArray(c.dwellings) && c.dwellings.length
    ? c.dwellings.map(dwellingLabel).join(' · ')
    : 'Not stated';
}

function placeText(c: Community): string {
  const country = c.country && c.country !== 'US' ? (COUNTRY_NAMES[c.country] ?? c.country) : null;
  return [c.place, country].filter(Boolean).join(', ');
}

function smallMap(c: Community, card: HTMLElement): void {
  void geoReady().then((geo) => {
    // Without the geometry the card keeps only its link.
    if (!geo) return;
    const svg = svgEl('svg', {
      viewBox: `0 0 ${MAP_W} ${MAP_H}`,
      class: 'cp-map',
      'aria-hidden': 'true',
    });
    for (const [code, d] of Object.entries(geo.statePaths))
      svg.append(svgEl('path', code === c.state ? { d, class: 'is-current' } : { d }));
    const at =
      typeof c.lat === 'number' && typeof c.lng === 'number'
        ? pinProjection()([c.lng, c.lat])
        : null;
    if (at) {
      svg.append(svgEl('circle', { cx: at[0], cy: at[1], r: '11', class: 'cp-pin' }));
    }
    card.prepend(svg);
  });
}

/** The community's facts that it has, as term and text. */
function communityFacts(c: Community): Array<[string, string]> {
  const facts: Array<[string, string | null]> = [
    ['How to live there', waysText(c)],
    ['Homes allowed', dwellingsText(c)],
    ['Homes', typeof c.homes === 'number' ? String(c.homes) : null],
    ['Since', typeof c.opened === 'number' ? String(c.opened) : null],
    ['Built by', c.developer ?? null],
    ['Prices', c.price_note ?? null],
    ['Status', c.status_label || null],
  ];
  return facts.filter((f): f is [string, string] => Boolean(f[1]));
}

function statusChipClass(c: Community): string {
  if (c.status === 'selling') return 'chip-allowed';
  if (c.status === 'planned') return 'chip-sometimes';
  return 'chip-soft';
}

function crumbs(c: Community, stateName: string): HTMLElement {
  return el(
    'nav',
    { class: 'cp-crumbs', 'aria-label': 'Breadcrumbs' },
    el('a', { href: '#/places' }, 'Places'),
    el('span', { 'aria-hidden': 'true' }, ' / '),
    el('a', { href: '#/places?state=' + c.state }, stateName),
    el('span', { 'aria-hidden': 'true' }, ' / '),
    el('span', { 'aria-current': 'page' }, c.name),
  );
}

/** The main column: kind and status, the plan fit, name, place, farm, summary, facts and pin. */
function mainColumn(c: Community, plan: PlanPreferences): HTMLElement {
  const fit = fitReasons({ state: c.state, dwellings: c.dwellings }, plan);
  return el(
    'article',
    { class: 'cp-main' },
    el(
      'div',
      { class: 'chips' },
      el('span', { class: 'chip chip-soft' }, c.kind_label),
      el(
        'span',
        { class: 'chip ' + statusChipClass(c) },
        c.kind === 'stay' ? 'Book a stay' : c.status_label,
      ),
    ),
    fit.length
      ? el('p', { class: 'cp-fit' }, 'Fits your plan: ' + fit.join(', ').toLowerCase())
      : null,
    el('h1', { class: 'page-title' }, c.name),
    el('p', { class: 'cp-place muted' }, placeText(c)),
    c.farm ? el('p', { class: 'cp-farm' }, c.farm) : null,
    c.summary ? el('div', { class: 'mk-text' }, c.summary) : null,
    el(
      'dl',
      { class: 'mk-facts' },
      communityFacts(c).map(([k, v]) => el('div', null, el('dt', null, k), el('dd', null, v))),
    ),
    underThisPin({ lat: c.lat, lng: c.lng, state: c.state }),
  );
}

function shareButton(c: Community): HTMLButtonElement {
  const share = el('button', { type: 'button', class: 'btn' }, iconElement('send', 14), 'Share');
  share.addEventListener('click', () => {
    void shareLink(c.name, '/places/c/' + c.slug).then((result) => {
      if (result === 'copied') toast('Link copied. Paste it anywhere.', 'ok');
      else if (result === 'failed') toast("Couldn't copy the link.", 'error');
    });
  });
  return share;
}

/** Where the community's own source is named: a link when its address is a web address. */
function sourceLine(c: Community): HTMLElement | null {
  if (!c.source_name) return null;
  const source = webAddress(c.source_url);
  if (!source) return el('p', { class: 'cp-source' }, 'Source: ' + c.source_name);
  return el(
    'button',
    { type: 'button', class: 'cp-source', onclick: () => void openExternal(source) },
    'Source: ' + c.source_name,
  );
}

/** The side panel: how to get in touch (on the community's own website), share, save, source. */
function contactPanel(c: Community): HTMLElement {
  const hasWays = OFFERS.some((o) => c[o.id] === true);
  const website = webAddress(c.website);
  return el(
    'div',
    { class: 'panel cp-panel' },
    el(
      'h2',
      null,
      c.kind === 'stay' ? 'Book a few nights' : hasWays ? 'Ask about living there' : 'Learn more',
    ),
    el(
      'p',
      { class: 'muted' },
      "Tarnwick doesn't take bookings or deposits. You deal with the community directly, on its own website.",
    ),
    website
      ? el(
          'button',
          { type: 'button', class: 'btn btn-primary', onclick: () => void openExternal(website) },
          iconElement('external', 14),
          'Visit their website',
        )
      : null,
    el('div', { class: 'cp-row' }, shareButton(c), heartButton('c-' + c.slug, c.name)),
    sourceLine(c),
    el(
      'p',
      { class: 'mk-fine muted' },
      c.verified_on
        ? `Checked ${c.verified_on}. Nobody pays to be listed.`
        : 'Nobody pays to be listed.',
    ),
  );
}

function mapCardOf(c: Community, stateName: string): HTMLElement {
  const mapCard = el(
    'div',
    { class: 'cp-mapcard' },
    el(
      'a',
      { href: '#/places?state=' + c.state, class: 'cp-maplink' },
      'Everything in ' + stateName + ' on the map',
    ),
  );
  smallMap(c, mapCard);
  return mapCard;
}

/** The whole page of one community; `more` is filled with others in its state afterwards. */
function communityPage(
  c: Community,
  stateName: string,
  plan: PlanPreferences,
  more: HTMLElement,
): HTMLElement {
  const hero = cardArt(communityCard(c, plan));
  hero.classList.add('cp-hero');
  return el(
    'div',
    { class: 'page cp' },
    previewBanner('Preview mode: a fictional sample community.'),
    crumbs(c, stateName),
    hero,
    el(
      'div',
      { class: 'cp-grid' },
      mainColumn(c, plan),
      el('aside', { class: 'cp-side' }, contactPanel(c), mapCardOf(c, stateName)),
    ),
    more,
  );
}

function missingPage(): HTMLElement {
  return el(
    'div',
    { class: 'page cp cp-missing' },
    el('h1', { class: 'page-title' }, "We couldn't find that community"),
    el('p', { class: 'page-lede' }, 'It may have moved or closed.'),
    el('a', { href: '#/places', class: 'btn btn-primary' }, 'Browse Places'),
  );
}

/** Others in the community's state under its page; the section goes when there are none. */
async function fillMore(
  c: Community,
  stateName: string,
  more: HTMLElement,
  context: { plan: PlanPreferences; medians: ReadonlyMap<string, number>; alive: () => boolean },
): Promise<void> {
  try {
    const others = (await getCommunities({ state: c.state })).agrihoods
      .filter((o) => o.slug !== c.slug)
      .slice(0, MORE_IN_STATE);
    if (!context.alive()) return;
    if (others.length === 0) {
      more.remove();
      return;
    }
    more.append(
      el('h2', null, 'More in ' + stateName),
      el(
        'div',
        { class: 'pl-grid' },
        others.map((o) =>
          placeCardElement(communityCard(o, context.plan), { medians: context.medians }),
        ),
      ),
    );
  } catch {
    more.remove();
  }
}

export function CommunityPage(container: HTMLElement, route: RouteArgs): () => void {
  let alive = true;
  const ref = decodedSegment(route.params[0] ?? '');
  const show = async () => {
    container.replaceChildren(
      el('div', { class: 'page cp' }, loadingIndicator('Loading the community')),
    );
    let all: Community[];
    try {
      all = (await getCommunities()).agrihoods;
    } catch (e) {
      // Not fetched is not "not found": the reason, with Try again.
      if (alive)
        container.replaceChildren(
          el(
            'div',
            { class: 'page cp' },
            backLink('/places', 'Places'),
            offlineState(offlineText(e), () => void show()),
          ),
        );
      return;
    }
    if (!alive) return;
    const c = findCommunity(all, ref);
    if (!c) {
      container.replaceChildren(missingPage());
      return;
    }
    const [states, medians] = await Promise.all([statesList(), stateMedians()]);
    if (!alive) return;
    const stateName = states.find((s) => s.abbr === c.state)?.name ?? c.state;
    document.title = `${c.name}, ${c.place} · Places · Tarnwick`;
    const plan = planPreferences();
    const more = el('section', { class: 'cp-more' });
    container.replaceChildren(communityPage(c, stateName, plan, more));
    await fillMore(c, stateName, more, { plan, medians, alive: () => alive });
  };
  void show();
  return () => {
    alive = false;
  };
}
