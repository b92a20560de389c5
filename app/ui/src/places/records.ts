// The marketplace's records as the page reads and sends them (one schema each, the type inferred
// from it), and their vocabularies.
import * as v from 'valibot';

const str = v.string();
const optStr = v.nullable(v.string());
const optNum = v.nullable(v.number());
const maybe = <S extends v.GenericSchema>(schema: S) => v.optional(v.nullable(schema));

const MEMBER = v.object({ name: str, member_since: maybe(str) });
export type Member = v.InferOutput<typeof MEMBER>;

const MY_INQUIRY = v.object({ status: str, reply: optStr });
export type MyInquiry = v.InferOutput<typeof MY_INQUIRY>;

export const LISTING = v.object({
  id: str,
  kind: str,
  title: str,
  price_usd: optNum,
  offer: str,
  listing_type: maybe(str),
  acres: optNum,
  state: str,
  county_fips: optStr,
  place: str,
  lat: optNum,
  lng: optNum,
  photos: v.array(str),
  power: optStr,
  water: optStr,
  road: optStr,
  zoning: optStr,
  dwelling_type: optStr,
  description: str,
  website: optStr,
  status: str,
  created_at: str,
  seller: v.nullable(MEMBER),
  mine: v.boolean(),
  my_inquiry: v.nullable(MY_INQUIRY),
  inquiry_count: v.number(),
});
export type Listing = v.InferOutput<typeof LISTING>;

export const WANTED_POST = v.object({
  id: str,
  title: str,
  description: str,
  seeking: str,
  seeking_label: v.optional(str),
  timeline: str,
  timeline_label: v.optional(str),
  kinds: v.array(str),
  states: v.array(str),
  place_note: optStr,
  budget_max: optNum,
  min_acres: optNum,
  status: str,
  member: v.nullable(MEMBER),
  mine: v.boolean(),
  my_inquiry: v.nullable(MY_INQUIRY),
  inquiry_count: v.number(),
  created_at: str,
});
export type WantedPost = v.InferOutput<typeof WANTED_POST>;

export const INQUIRY = v.object({
  id: str,
  subject_kind: v.picklist(['listing', 'wanted']),
  subject_id: str,
  subject_title: str,
  note: str,
  reply: optStr,
  status: str,
  member: v.nullable(v.object({ name: str })),
  conversation_id: v.nullable(v.union([str, v.number()])),
  sent: v.boolean(),
  created_at: optStr,
  responded_at: optStr,
});
export type Inquiry = v.InferOutput<typeof INQUIRY>;

export const COMMUNITY = v.object({
  id: str,
  slug: str,
  name: str,
  place: str,
  city: maybe(str),
  state: str,
  country: maybe(str),
  lat: optNum,
  lng: optNum,
  kind: str,
  kind_label: str,
  status: str,
  status_label: str,
  farm: maybe(str),
  summary: maybe(str),
  developer: maybe(str),
  homes: maybe(v.number()),
  opened: maybe(v.number()),
  dwellings: v.nullable(v.union([v.array(str), v.literal('any')])),
  sells_land: v.optional(v.boolean()),
  rents_land: v.optional(v.boolean()),
  rents_homes: v.optional(v.boolean()),
  membership: v.optional(v.boolean()),
  short_stays: v.optional(v.boolean()),
  price_note: maybe(str),
  website: maybe(str),
  source_url: maybe(str),
  source_name: maybe(str),
  verified_on: maybe(str),
});
export type Community = v.InferOutput<typeof COMMUNITY>;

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
