// One listing's page: its photos, facts, owner or note panel and footer.
import {
  el,
  figureLabel,
  htmlToElement,
  iconElement,
  imageOrFigure,
  isBrowser,
  openCounty,
  openExternal,
  sceneLabel,
  timeAgo,
} from '../lib';
import {
  cleanTitle,
  isMonthly,
  isSampleTitle,
  MONTH_SUFFIX,
  priceText,
  safePhoto,
  webAddress,
} from './helpers';
import {
  backLink,
  memberLine,
  notePanel,
  type NotePanelOptions,
  paragraphText,
  previewBanner,
  reportButton,
  routeLink,
  scamChecklist,
} from './parts';
import { underThisPin } from './pin-panel';
import { powerLabel, singularKind, type Listing } from './records';
import * as api from './service';
import { listingChip } from './market-parts';

const MAX_THUMBS = 8;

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
export function ownerOrNote(o: OwnerOrNote): HTMLElement {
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
export function pageFoot(text: string, report: HTMLElement | null): HTMLElement {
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
