// Connect's records as the page reads them from the service: one schema each, the type inferred
// from it. Optional fields the service may leave out are read as null or empty lists, so the
// pages never test for both.
import * as v from 'valibot';

const str = v.string();
const num = v.number();
const id = v.union([v.number(), v.string()]);
const optStr = v.optional(v.nullable(v.string()), null);
const list = <S extends v.GenericSchema>(schema: S) => v.optional(v.array(schema), []);

const KEYED = v.object({ key: str, label: str, emoji: v.optional(str, '') });
export type Keyed = v.InferOutput<typeof KEYED>;
const AVATAR = v.object({ key: str, emoji: str });

const MARKET_TERM = v.object({ key: str, label: str, need_label: v.optional(str) });
export type MarketTerm = v.InferOutput<typeof MARKET_TERM>;
const MARKET_CATALOG_ITEM = v.object({
  key: str,
  label: str,
  emoji: v.optional(str, ''),
  terms: list(str),
});
export type MarketCatalogItem = v.InferOutput<typeof MARKET_CATALOG_ITEM>;
const MARKET_CATEGORY = v.object({
  key: str,
  label: str,
  emoji: v.optional(str, ''),
  items: list(MARKET_CATALOG_ITEM),
});
export type MarketCategory = v.InferOutput<typeof MARKET_CATEGORY>;

export const CATALOG = v.object({
  avatars: list(AVATAR),
  stages: list(KEYED),
  countries: list(KEYED),
  regions: list(KEYED),
  interest_groups: list(v.object({ label: str, items: list(KEYED) })),
  market: v.optional(
    v.object({ categories: list(MARKET_CATEGORY), terms: list(MARKET_TERM), max_items: num }),
    { categories: [], terms: [], max_items: 0 },
  ),
  radii: list(num),
  circle_icons: list(str),
  max_heading_to: num,
  max_interests: num,
});
export type ConnectCatalog = v.InferOutput<typeof CATALOG>;

const COUNTY = v.object({ fips: str, state: v.optional(str, ''), name: str });
export type CountyRef = v.InferOutput<typeof COUNTY>;
const SETUP_CARD = v.object({ title: optStr, summary: optStr });
export type SetupCard = v.InferOutput<typeof SETUP_CARD>;

export const PROFILE = v.object({
  avatar_key: optStr,
  stage: optStr,
  about: optStr,
  home_country: v.optional(str, 'US'),
  home_region: optStr,
  home_label: optStr,
  home_county: v.optional(v.nullable(COUNTY), null),
  show_town: v.optional(v.boolean(), false),
  suggest_me: v.optional(v.boolean(), true),
  heading_keys: list(str),
  interest_keys: list(str),
  setup: v.optional(v.nullable(SETUP_CARD), null),
  banner_url: optStr,
});
export type ConnectProfile = v.InferOutput<typeof PROFILE>;

export const ME = v.object({
  /** The member's own id, as members of conversations carry it. */
  id: v.optional(v.nullable(id), null),
  profile: v.nullable(PROFILE),
  counts: v.optional(v.object({ unread: num, requests: num }), { unread: 0, requests: 0 }),
  paused: v.optional(v.boolean(), false),
  new_account: v.optional(v.boolean(), false),
  limits: v.optional(v.object({ requests_per_day: num }), { requests_per_day: 10 }),
});
export type ConnectMe = v.InferOutput<typeof ME>;

export const MARKET_ITEM = v.object({
  id,
  side: v.picklist(['offer', 'need']),
  key: str,
  category: str,
  label: str,
  emoji: v.optional(str, ''),
  terms: list(str),
  note: optStr,
  active: v.optional(v.boolean(), true),
});
export type MarketItem = v.InferOutput<typeof MARKET_ITEM>;

export const CONNECTIONS = ['self', 'connected', 'requested', 'incoming', 'none'] as const;
export type Connection = (typeof CONNECTIONS)[number];

export const PERSON = v.object({
  id,
  name: str,
  avatar_key: optStr,
  stage: v.optional(v.nullable(KEYED), null),
  about: optStr,
  member_since: optStr,
  home: v.optional(
    v.nullable(
      v.object({
        town: optStr,
        region: v.optional(v.nullable(v.object({ label: str, emoji: v.optional(str, '') })), null),
        country: v.optional(v.nullable(v.object({ emoji: v.optional(str, '') })), null),
      }),
    ),
    null,
  ),
  distance: optStr,
  heading_to: list(KEYED),
  interests: list(KEYED),
  offers: list(MARKET_ITEM),
  needs: list(MARKET_ITEM),
  setup: v.optional(v.nullable(SETUP_CARD), null),
  banner_url: optStr,
  connection: v.optional(v.picklist(CONNECTIONS), 'none'),
});
export type ConnectPerson = v.InferOutput<typeof PERSON>;

export const SUGGESTIONS = v.union([
  v.object({ needs_profile: v.literal(true) }),
  v.object({
    suggestions: v.array(
      v.object({
        person: PERSON,
        kind: v.optional(v.picklist(['near', 'heading']), 'near'),
        reasons: list(str),
      }),
    ),
  }),
]);
export type Suggestions = v.InferOutput<typeof SUGGESTIONS>;

export const REQUEST_STATUSES = ['pending', 'accepted', 'expired', 'declined'] as const;
export const CONNECT_REQUEST = v.object({
  id,
  person: PERSON,
  note: v.optional(str, ''),
  created_at: optStr,
  status: v.optional(v.picklist(REQUEST_STATUSES), 'pending'),
});
export type ConnectRequest = v.InferOutput<typeof CONNECT_REQUEST>;
export const REQUESTS = v.object({ incoming: list(CONNECT_REQUEST), sent: list(CONNECT_REQUEST) });

/** A setup shared in a message: the design itself rides along when it was small enough. */
export const SHARED_SETUP = v.object({
  title: optStr,
  summary: optStr,
  plan: v.optional(v.unknown()),
});
export type SharedSetup = v.InferOutput<typeof SHARED_SETUP>;

const CHAT_MEMBER = v.object({
  id,
  name: str,
  avatar_key: optStr,
  role: optStr,
  status: v.optional(str, 'active'),
});
export type ChatMember = v.InferOutput<typeof CHAT_MEMBER>;

export const CONVERSATION = v.object({
  id,
  kind: v.picklist(['direct', 'circle']),
  name: optStr,
  members: list(CHAT_MEMBER),
  last_message: v.optional(
    v.nullable(
      v.object({
        mine: v.optional(v.boolean(), false),
        body: optStr,
        photos: v.optional(v.union([num, v.array(v.unknown())]), 0),
        design: v.optional(v.unknown()),
        at: optStr,
      }),
    ),
    null,
  ),
  unread: v.optional(num, 0),
  my_status: v.optional(str, 'active'),
  open: v.optional(v.boolean(), true),
  starter: v.optional(v.boolean(), false),
  circle: v.optional(
    v.nullable(
      v.object({
        icon: optStr,
        capacity: v.optional(num, 12),
        waiting: v.optional(num, 0),
      }),
    ),
    null,
  ),
});
export type Conversation = v.InferOutput<typeof CONVERSATION>;

export const CHAT_MESSAGE = v.object({
  id,
  mine: v.boolean(),
  author: v.optional(v.object({ name: str, avatar_key: optStr }), { name: '', avatar_key: null }),
  body: optStr,
  photo_urls: list(str),
  design: v.optional(v.nullable(SHARED_SETUP), null),
  created_at: optStr,
  held: v.optional(v.boolean(), false),
});
export type ChatMessage = v.InferOutput<typeof CHAT_MESSAGE>;

export const CONVERSATION_PAGE = v.object({
  conversation: CONVERSATION,
  messages: list(CHAT_MESSAGE),
  more: v.optional(v.boolean(), false),
});
export type ConversationPage = v.InferOutput<typeof CONVERSATION_PAGE>;

const PAIR = v.object({
  theirs: v.object({
    emoji: v.optional(str, ''),
    label: str,
    note: optStr,
    side: v.optional(str, 'offer'),
  }),
  terms: list(str),
});
export type MatchPair = v.InferOutput<typeof PAIR>;
export const MATCH = v.object({
  person: PERSON,
  distance: optStr,
  can_help_you: list(PAIR),
  you_can_help: list(PAIR),
});
export type MarketMatch = v.InferOutput<typeof MATCH>;
export const MATCHES = v.union([
  v.object({ needs_items: v.literal(true) }),
  v.object({ needs_location: v.literal(true) }),
  v.object({ matches: v.array(MATCH) }),
]);
export type Matches = v.InferOutput<typeof MATCHES>;

const CHIP = v.object({ key: v.optional(str, ''), label: str, emoji: v.optional(str, '') });
const WAITING = v.object({
  kind: v.picklist(['requested', 'suggested']),
  person: PERSON,
  note: optStr,
  suggested_by: optStr,
});
export type CircleWaiting = v.InferOutput<typeof WAITING>;

const CIRCLE_BASE = {
  id,
  name: str,
  icon: optStr,
  about: optStr,
  summary: optStr,
  member_count: num,
  capacity: v.optional(num, 12),
  full: v.optional(v.boolean(), false),
  listed: v.optional(v.boolean(), true),
  point: v.optional(v.nullable(v.object({ lat: num, lng: num })), null),
  area_name: optStr,
  region: v.optional(v.nullable(v.object({ label: str })), null),
  distance: optStr,
  area: v.optional(
    v.nullable(
      v.object({ name: str, fips: str, facts: list(v.object({ label: str, value: str })) }),
    ),
    null,
  ),
  items: list(CHIP),
  interests: list(CHIP),
  my_status: v.optional(str, 'none'),
  host: v.optional(v.boolean(), false),
  waiting: list(WAITING),
  members: v.optional(v.nullable(v.array(CHAT_MEMBER)), null),
};
const NEARBY = v.object({ ...CIRCLE_BASE });
export const CIRCLE = v.object({ ...CIRCLE_BASE, nearby: list(NEARBY) });
export type Circle = v.InferOutput<typeof CIRCLE>;
export type CircleRow = v.InferOutput<typeof NEARBY>;
