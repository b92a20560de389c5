// The marketplace's records as the page reads and sends them, and their vocabularies.

export interface Member {
  name: string;
  member_since?: string | null;
}

export interface MyInquiry {
  status: string;
  reply: string | null;
}

export interface Listing {
  id: string;
  kind: string;
  title: string;
  price_usd: number | null;
  offer: string;
  listing_type?: string | null;
  acres: number | null;
  state: string;
  county_fips: string | null;
  place: string;
  lat: number | null;
  lng: number | null;
  photos: string[];
  power: string | null;
  water: string | null;
  road: string | null;
  zoning: string | null;
  dwelling_type: string | null;
  description: string;
  website: string | null;
  status: string;
  created_at: string;
  seller: Member | null;
  mine: boolean;
  my_inquiry: MyInquiry | null;
  inquiry_count: number;
}

export interface WantedPost {
  id: string;
  title: string;
  description: string;
  seeking: string;
  seeking_label?: string;
  timeline: string;
  timeline_label?: string;
  kinds: string[];
  states: string[];
  place_note: string | null;
  budget_max: number | null;
  min_acres: number | null;
  status: string;
  member: Member | null;
  mine: boolean;
  my_inquiry: MyInquiry | null;
  inquiry_count: number;
  created_at: string;
}

export interface Inquiry {
  id: string;
  subject_kind: 'listing' | 'wanted';
  subject_id: string;
  subject_title: string;
  note: string;
  reply: string | null;
  status: string;
  member: { name: string } | null;
  conversation_id: string | number | null;
  sent: boolean;
  created_at: string | null;
  responded_at: string | null;
}

export interface Community {
  id: string;
  slug: string;
  name: string;
  place: string;
  city?: string | null;
  state: string;
  country?: string | null;
  lat: number | null;
  lng: number | null;
  kind: string;
  kind_label: string;
  status: string;
  status_label: string;
  farm?: string | null;
  summary?: string | null;
  developer?: string | null;
  homes?: number | null;
  opened?: number | null;
  dwellings: string[] | 'any' | null;
  sells_land?: boolean;
  rents_land?: boolean;
  rents_homes?: boolean;
  membership?: boolean;
  short_stays?: boolean;
  price_note?: string | null;
  website?: string | null;
  source_url?: string | null;
  source_name?: string | null;
  verified_on?: string | null;
}

/** A vocabulary entry: the id the service uses and the label people read. */
export interface Term {
  id: string;
  label: string;
}

export const KINDS: readonly Term[] = [
  { id: '', label: 'All' },
  { id: 'land', label: 'Land' },
  { id: 'cabin', label: 'Cabins' },
  { id: 'tiny_home', label: 'Tiny homes' },
  { id: 'yurt', label: 'Yurts' },
  { id: 'rv', label: 'RVs' },
  { id: 'community', label: 'Communities' },
];

/** The six kinds a listing or post can name (the list without "All"). */
export const LISTING_KINDS: readonly Term[] = KINDS.filter((k) => k.id !== '');

export const POWER: readonly Term[] = [
  { id: 'off_grid', label: 'Off-grid' },
  { id: 'hybrid', label: 'Hybrid' },
  { id: 'on_grid', label: 'On-grid' },
];

export const GOALS: readonly Term[] = [
  { id: 'buy', label: 'To buy' },
  { id: 'rent', label: 'To rent' },
  { id: 'caretake', label: 'Caretaking or work-trade' },
  { id: 'join', label: 'A community to join' },
  { id: 'partner', label: 'Land partners to buy with' },
];

export const TIMELINES: readonly Term[] = [
  { id: 'now', label: 'Ready now' },
  { id: 'months', label: 'In the next few months' },
  { id: 'year', label: 'Within a year' },
  { id: 'someday', label: 'Someday, just looking' },
];

export type OfferId = 'sells_land' | 'rents_land' | 'rents_homes' | 'membership' | 'short_stays';

export interface OfferTerm {
  id: OfferId;
  label: string;
  short: string;
}

/** The ways to live in a community. */
export const OFFERS: readonly OfferTerm[] = [
  { id: 'sells_land', label: 'Buy land or a home', short: 'Sells land/homes' },
  { id: 'rents_land', label: 'Rent a lot or pad', short: 'Rents lots' },
  { id: 'rents_homes', label: 'Rent a home', short: 'Rents homes' },
  { id: 'membership', label: 'Join as a member', short: 'Membership' },
  { id: 'short_stays', label: 'Stay a few nights to try it', short: 'Book a stay' },
];

export const DWELLINGS: readonly Term[] = [
  { id: 'tiny_home', label: 'Tiny homes' },
  { id: 'yurt', label: 'Yurts' },
  { id: 'house', label: 'Houses' },
  { id: 'cabin', label: 'Cabins' },
  { id: 'rv', label: 'RVs' },
  { id: 'earthbuilt', label: 'Earth-built' },
  { id: 'dome', label: 'Domes' },
];

export const REPORT_REASONS: readonly Term[] = [
  { id: 'scam', label: 'Looks like a scam (deposit, wire, gift cards, owner abroad)' },
  { id: 'spam', label: 'Spam or advertising' },
  { id: 'harassment', label: 'Rude or harassing' },
  { id: 'inappropriate', label: 'Not allowed here' },
  { id: 'other', label: 'Something else' },
];

const STATUS_CHIPS: Readonly<Record<string, string>> = {
  pending: 'Waiting',
  accepted: 'Accepted',
  declined: 'Passed',
  active: 'Live',
  sold: 'Sold',
  rented: 'Rented',
  closed: 'Closed',
  rejected: 'Not approved',
};

function labelIn(terms: readonly Term[], id: string | null | undefined): string | null {
  return terms.find((t) => t.id === id)?.label ?? null;
}

/** The label of a vocabulary id, or null when the id is not in it. */
export const kindLabel = (id: string | null | undefined) => labelIn(KINDS, id);
export const powerLabel = (id: string | null | undefined) => labelIn(POWER, id);
export const goalLabel = (id: string | null | undefined) => labelIn(GOALS, id);
export const timelineLabel = (id: string | null | undefined) => labelIn(TIMELINES, id);

/** "Cabins" → "Cabin", "Communities" → "Community", "RVs" → "RV"; an unknown kind stays as it is. */
export function singularKind(id: string): string {
  const label = kindLabel(id);
  if (label === null) return id;
  if (label.endsWith('ies')) return label.slice(0, -3) + 'y';
  if (label.endsWith('s')) return label.slice(0, -1);
  return label;
}

/** "Any home type" for any; the label of a known dwelling; else the id itself. */
export function dwellingLabel(id: string): string {
  if (id === 'any') return 'Any home type';
  return labelIn(DWELLINGS, id) ?? id;
}

/** The chip text of a record's status; any other status shows unchanged. */
export function statusChipText(status: string): string {
  return Object.hasOwn(STATUS_CHIPS, status) ? STATUS_CHIPS[status] : status;
}
