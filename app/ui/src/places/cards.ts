// Place cards (one per community or listing), their fit reasons, and the filter and sort of the
// places view. Pure: no DOM, no service.
import { formatInt } from '../lib/format';
import { cleanTitle, priceText, safePhoto, type PlanPreferences } from './helpers';
import { DWELLINGS, OFFERS, powerLabel, type Community, type Listing } from './records';

export type How = 'buy' | 'rent' | 'split' | 'join' | 'stay';
export type Tab = '' | 'communities' | 'homes' | 'stays' | 'saved';
export type SortId = 'fit' | 'newest' | 'price_asc' | 'price_desc';

export interface PlaceCard {
  key: string;
  type: 'community' | 'home';
  title: string;
  place: string;
  state: string;
  lat: number | null;
  lng: number | null;
  /** A community's slug (its picture) or a listing's first usable photo ("fig:" or https). */
  art: { community: string } | { photo: string | null; alt: string };
  price: number | null;
  priceMain: string;
  priceSub: string | null;
  kindLabel: string;
  facts: string[];
  how: Set<How>;
  href: string;
  created: string | null;
  text: string;
  fit: string[];
  types: Set<string>;
  power: string | null;
  acres: number | null;
}

/** Lower case, accents removed, every other run than a–z and 0–9 one blank, trimmed. */
export function normalise(text: string): string {
  return text
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, ' ')
    .trim();
}

interface PlanDwelling {
  dwelling: string;
  kind: string;
  word: string;
}

const PLAN_DWELLINGS: Readonly<Record<string, PlanDwelling>> = {
  tiny_home: { dwelling: 'tiny_home', kind: 'tiny_home', word: 'tiny home' },
  yurt: { dwelling: 'yurt', kind: 'yurt', word: 'yurt' },
  cabin: { dwelling: 'cabin', kind: 'cabin', word: 'cabin' },
  house: { dwelling: 'house', kind: 'land', word: 'small house' },
  rv: { dwelling: 'rv', kind: 'rv', word: 'camper' },
  van: { dwelling: 'rv', kind: 'rv', word: 'van' },
  dome: { dwelling: 'dome', kind: 'yurt', word: 'dome' },
  earthship: { dwelling: 'earthbuilt', kind: 'land', word: 'earth-built home' },
};

export const IN_STATE_REASON = "In your plan's state";

/** Why a place fits the plan: its state, and room for the plan's kind of home. */
export function fitReasons(
  place: { state: string; dwellings?: Community['dwellings']; kind?: string },
  plan: PlanPreferences,
): string[] {
  const reasons: string[] = [];
  if (plan.state && plan.state === place.state) reasons.push(IN_STATE_REASON);
  const mapped =
    plan.dwelling && Object.hasOwn(PLAN_DWELLINGS, plan.dwelling)
      ? PLAN_DWELLINGS[plan.dwelling]
      : null;
  if (mapped) {
    const d = place.dwellings;
    const allows =
      d === 'any' || (Array.isArray(d) && (d.includes(mapped.dwelling) || d.includes('any')));
    if (allows || (place.kind !== undefined && place.kind === mapped.kind))
      reasons.push('Room for your ' + mapped.word);
  }
  return reasons;
}

const HOME_KIND_LABELS: Readonly<Record<string, string>> = {
  land: 'Land',
  cabin: 'Cabin',
  tiny_home: 'Tiny home',
  yurt: 'Yurt',
  rv: 'RV',
  community: 'Community',
};
const MAX_DWELLING_FACTS = 3;
const MAX_WAY_LABELS = 2;

function dwellingList(c: Community): string[] {
  if (c.dwellings === 'any' || !Array.isArray(c.dwellings)) return [];
  return c.dwellings;
}

function allowsAny(c: Community): boolean {
  return c.dwellings === 'any' || (Array.isArray(c.dwellings) && c.dwellings.includes('any'));
}

/** The community's ways to live there. */
export function communityHow(c: Community): Set<How> {
  const how = new Set<How>();
  if (c.sells_land) how.add('buy');
  if (c.rents_land || c.rents_homes) how.add('rent');
  if (c.membership) how.add('join');
  if (c.short_stays || c.kind === 'stay') how.add('stay');
  return how;
}

export function communityCard(c: Community, plan: PlanPreferences): PlaceCard {
  const ways = OFFERS.filter((o) => c[o.id] === true);
  const facts: string[] = [];
  if (typeof c.homes === 'number') facts.push(formatInt(c.homes) + ' homes');
  if (typeof c.opened === 'number') facts.push('since ' + c.opened);
  if (!allowsAny(c)) {
    const labels = dwellingList(c)
      .slice(0, MAX_DWELLING_FACTS)
      .map((d) => DWELLINGS.find((x) => x.id === d)?.label ?? d);
    if (labels.length) facts.push(labels.join(', '));
  }
  const types = new Set<string>(['c:' + c.kind]);
  if (c.dwellings === 'any') types.add('d:any');
  for (const d of dwellingList(c)) types.add('d:' + d);
  return {
    key: 'c-' + c.slug,
    type: 'community',
    title: c.name,
    place: c.place,
    state: c.state,
    lat: c.lat,
    lng: c.lng,
    art: { community: c.slug },
    price: null,
    priceMain:
      c.kind === 'stay'
        ? 'Book a stay'
        : ways.length
          ? ways
              .slice(0, MAX_WAY_LABELS)
              .map((w) => w.short)
              .join(' · ')
          : 'Ask about joining',
    priceSub: c.price_note ?? null,
    kindLabel: c.kind_label,
    facts,
    how: communityHow(c),
    href: '/places/c/' + encodeURIComponent(c.slug),
    created: null,
    text: normalise(
      [c.name, c.place, c.city ?? '', c.farm ?? '', c.kind_label, c.developer ?? ''].join(' '),
    ),
    fit: fitReasons({ state: c.state, dwellings: c.dwellings }, plan),
    types,
    power: null,
    acres: null,
  };
}

export function listingCard(l: Listing, plan: PlanPreferences): PlaceCard {
  const title = cleanTitle(l.title);
  const facts: string[] = [];
  if (typeof l.acres === 'number') facts.push(l.acres + ' acres');
  const power = powerLabel(l.power);
  if (power) facts.push(power);
  const how = new Set<How>();
  if (l.offer === 'rent') how.add('rent');
  else if (l.listing_type === 'subdivide') {
    how.add('buy');
    how.add('split');
  } else how.add('buy');
  return {
    key: 'l-' + l.id,
    type: 'home',
    title,
    place: l.place,
    state: l.state,
    lat: l.lat,
    lng: l.lng,
    art: { photo: safePhoto(l.photos?.[0]), alt: title },
    price: l.price_usd,
    priceMain: priceText(l),
    priceSub: l.offer === 'rent' && typeof l.price_usd === 'number' ? '/ month' : null,
    kindLabel: Object.hasOwn(HOME_KIND_LABELS, l.kind) ? HOME_KIND_LABELS[l.kind] : l.kind,
    facts,
    how,
    href: '/listings/' + encodeURIComponent(l.id),
    created: l.created_at ?? null,
    text: normalise([title, l.place, l.description].join(' ')),
    fit: fitReasons({ state: l.state, kind: l.kind }, plan),
    types: new Set([l.kind === 'community' ? 'c:intentional' : 'h:' + l.kind]),
    power: l.power,
    acres: l.acres,
  };
}

export interface PlaceFilters {
  text: string;
  mode: Tab;
  state: string;
  how: How | '';
  type: string;
  power: string;
  maxPrice: number | null;
  minAcres: number | null;
  sort: SortId;
}

/** The cards a tab starts from. */
export function baseList(
  mode: Tab,
  homes: readonly PlaceCard[],
  communities: readonly PlaceCard[],
  saved: ReadonlySet<string>,
): PlaceCard[] {
  switch (mode) {
    case 'saved':
      return [...homes, ...communities].filter((c) => saved.has(c.key));
    case 'communities':
      return communities.filter((c) => !c.types.has('c:stay'));
    case 'stays':
      return communities.filter((c) => c.types.has('c:stay') || c.how.has('stay'));
    case 'homes':
      return homes.slice();
    default:
      return [...homes, ...communities];
  }
}

/** True when a card passes the filters (the tab's base list already chosen). */
export function keeps(card: PlaceCard, f: PlaceFilters, words: readonly string[]): boolean {
  if (f.state && card.state !== f.state) return false;
  if (f.how && !card.how.has(f.how)) return false;
  if (f.type && !card.types.has(f.type) && !(f.type.startsWith('d:') && card.types.has('d:any')))
    return false;
  for (const w of words) if (!card.text.includes(w)) return false;
  if (f.mode === '' || f.mode === 'homes') {
    const homeFilters = f.power !== '' || f.maxPrice !== null || f.minAcres !== null;
    if (card.type === 'community') return !homeFilters;
    if (f.power && card.power !== f.power) return false;
    if (f.maxPrice !== null && (card.price === null || card.price > f.maxPrice)) return false;
    if (f.minAcres !== null && (card.acres ?? 0) < f.minAcres) return false;
  }
  return true;
}

const collator = new Intl.Collator(undefined, { sensitivity: 'base' });

/** A sorted copy (stable): the chosen order, ties by state median and title. */
export function sortCards(
  cards: readonly PlaceCard[],
  sort: SortId,
  medians: ReadonlyMap<string, number>,
): PlaceCard[] {
  const med = (c: PlaceCard) => medians.get(c.state) ?? 0;
  const byTitle = (a: PlaceCard, b: PlaceCard) => collator.compare(a.title, b.title);
  const price = (dir: 1 | -1) => (a: PlaceCard, b: PlaceCard) => {
    if (a.price === null || b.price === null)
      return (a.price === null ? 1 : 0) - (b.price === null ? 1 : 0);
    return dir * (a.price - b.price);
  };
  const orders: Record<SortId, (a: PlaceCard, b: PlaceCard) => number> = {
    fit: (a, b) =>
      b.fit.length - a.fit.length ||
      (a.type === 'home' ? 0 : 1) - (b.type === 'home' ? 0 : 1) ||
      med(b) - med(a) ||
      byTitle(a, b),
    newest: (a, b) => {
      if (a.created !== b.created) {
        if (a.created === null) return 1;
        if (b.created === null) return -1;
        return a.created < b.created ? 1 : -1;
      }
      return med(b) - med(a) || byTitle(a, b);
    },
    price_asc: price(1),
    price_desc: price(-1),
  };
  return cards.slice().sort(orders[sort]);
}

/** The kept cards of a tab, sorted. */
export function applyFilters(
  f: PlaceFilters,
  homes: readonly PlaceCard[],
  communities: readonly PlaceCard[],
  saved: ReadonlySet<string>,
  medians: ReadonlyMap<string, number>,
): PlaceCard[] {
  const words = normalise(f.text).split(' ').filter(Boolean);
  const kept = baseList(f.mode, homes, communities, saved).filter((c) => keeps(c, f, words));
  return sortCards(kept, f.sort, medians);
}
