// Every Connect call of the service, through one request function. Ids in paths are
// URI-component encoded, queries carry only the values that are set, and the catalog is one
// promise per client, dropped when it fails so that the next view asks again.
import * as v from 'valibot';
import { apiRequest, queryString, type ApiRequest } from '../lib/api';
import {
  CATALOG,
  CIRCLE,
  CONVERSATION,
  CONVERSATION_PAGE,
  CHAT_MESSAGE,
  MARKET_ITEM,
  MATCHES,
  ME,
  PERSON,
  PROFILE,
  REQUESTS,
  SUGGESTIONS,
  type ConnectCatalog,
  type SharedSetup,
} from './records';

export type Id = number | string;
const seg = (id: Id) => encodeURIComponent(String(id));

const PEOPLE = v.object({ people: v.array(PERSON) });
const CONVERSATIONS = v.object({ conversations: v.array(CONVERSATION) });
const COUNTIES = v.object({
  counties: v.array(v.object({ fips: v.string(), name: v.string() })),
});
const ANSWERED = v.optional(
  v.nullable(
    v.object({ conversation_id: v.optional(v.nullable(v.union([v.number(), v.string()]))) }),
  ),
);
const SENT_MESSAGE = v.object({ message: CHAT_MESSAGE });
const SAVED_CARD = v.object({ profile: PROFILE });
const ITEMS = v.object({ items: v.array(MARKET_ITEM) });
const ONE_ITEM = v.object({ item: MARKET_ITEM });
const CIRCLES = v.object({ circles: v.array(CIRCLE) });
const ONE_CIRCLE = v.object({ circle: CIRCLE });
const MAYBE_CIRCLE = v.optional(v.nullable(v.object({ circle: v.optional(CIRCLE) })));
const STARTED = v.object({ conversation: CONVERSATION });
const INVITED = v.optional(v.nullable(v.object({ suggested: v.optional(v.boolean(), false) })));

/** The card as the service takes it. */
export interface CardSave {
  avatar_key: string;
  stage: string | null;
  about: string | null;
  home_country: string;
  home_region: string;
  home_label: string | null;
  home_county_fips: string;
  show_town: boolean;
  suggest_me: boolean;
  heading_to: string[];
  interests: string[];
  setup: { title: string | null; summary: string | null } | null;
}

export type ReportKind = 'person' | 'request' | 'message';
export type RequestAnswer = 'accept' | 'not_now' | 'block';

export interface NewItem {
  side: 'offer' | 'need';
  item_key: string;
  category: string;
  custom_label?: string;
  terms: string[];
  note: string | null;
}

export interface CircleFilters {
  interest?: string;
  item?: string;
  open?: boolean;
  radius?: number;
  mine?: boolean;
}

export interface NewCircle {
  name: string;
  member_ids: Id[];
  about?: string;
  icon: string;
  listed: boolean;
}

export interface OutgoingMessage {
  body: string;
  photos?: File[];
  design?: SharedSetup | null;
}

/** Connect's calls over one request function (a test's fake, or the page's). */
export function createConnectApi(request: ApiRequest) {
  let catalog: Promise<ConnectCatalog> | null = null;
  return {
    catalog(): Promise<ConnectCatalog> {
      if (!catalog) {
        const pending = request('GET', '/connect/catalog', undefined, CATALOG);
        catalog = pending;
        pending.catch(() => {
          if (catalog === pending) catalog = null;
        });
      }
      return catalog;
    },
    me: () => request('GET', '/connect/me', undefined, ME),
    saveCard: (profile: CardSave, displayName: string) =>
      request(
        'PUT',
        '/connect/me',
        displayName.trim() === '' ? { profile } : { profile, display_name: displayName.trim() },
        SAVED_CARD,
      ),
    person: (id: Id) => request('GET', '/connect/people/' + seg(id), undefined, PERSON),
    suggestions: (filters: { region?: string; stage?: string }) =>
      request('GET', '/connect/suggestions' + queryString(filters), undefined, SUGGESTIONS),
    requests: () => request('GET', '/connect/requests', undefined, REQUESTS),
    sendRequest: (recipient: Id, note: string) =>
      request('POST', '/connect/requests', { recipient_id: recipient, note }),
    answerRequest: (id: Id, answer: RequestAnswer) =>
      request('POST', '/connect/requests/' + seg(id) + '/respond', { answer }, ANSWERED),
    connections: () => request('GET', '/connect/connections', undefined, PEOPLE),
    endConnection: (id: Id) => request('DELETE', '/connect/connections/' + seg(id)),
    conversations: () => request('GET', '/connect/conversations', undefined, CONVERSATIONS),
    conversation: (id: Id, before?: Id) =>
      request(
        'GET',
        '/connect/conversations/' + seg(id) + queryString({ before }),
        undefined,
        CONVERSATION_PAGE,
      ),
    sendMessage: (id: Id, message: OutgoingMessage) => {
      const form = new FormData();
      if (message.body !== '') form.append('body', message.body);
      for (const photo of message.photos ?? []) form.append('photos[]', photo);
      if (message.design) form.append('design', JSON.stringify(message.design));
      return request('POST', '/connect/conversations/' + seg(id) + '/messages', form, SENT_MESSAGE);
    },
    removeBanner: () => request('DELETE', '/connect/me/banner'),
    counties: (state: string) =>
      request('GET', '/connect/counties' + queryString({ state }), undefined, COUNTIES),
    blocks: () => request('GET', '/connect/blocks', undefined, PEOPLE),
    block: (userId: Id) => request('POST', '/connect/blocks', { user_id: userId }),
    unblock: (userId: Id) => request('DELETE', '/connect/blocks/' + seg(userId)),
    report: (kind: ReportKind, id: Id, reason: string, details: string) =>
      request(
        'POST',
        '/connect/reports',
        details.trim() === ''
          ? { kind, id, reason }
          : { kind, id, reason, details: details.trim() },
      ),

    items: () => request('GET', '/connect/items', undefined, ITEMS),
    addItem: (item: NewItem) => request('POST', '/connect/items', item, ONE_ITEM),
    changeItem: (id: Id, change: { terms: string[]; note: string | null } | { active: boolean }) =>
      request('PATCH', '/connect/items/' + seg(id), change, ONE_ITEM),
    removeItem: (id: Id) => request('DELETE', '/connect/items/' + seg(id)),
    matches: (radius: number) =>
      request('GET', '/connect/matches' + queryString({ radius }), undefined, MATCHES),

    circles: (filters: CircleFilters) =>
      request(
        'GET',
        '/connect/circles' +
          queryString({
            interest: filters.interest,
            item: filters.item,
            open: filters.open ? 1 : undefined,
            radius: filters.radius,
            mine: filters.mine ? 1 : undefined,
          }),
        undefined,
        CIRCLES,
      ),
    circle: (id: Id) => request('GET', '/connect/circles/' + seg(id), undefined, ONE_CIRCLE),
    circleSettings: (
      id: Id,
      settings: { name: string; about: string; icon: string; listed: boolean },
    ) => request('PATCH', '/connect/circles/' + seg(id), settings, ONE_CIRCLE),
    askToJoin: (id: Id, note: string) =>
      request(
        'POST',
        '/connect/circles/' + seg(id) + '/request',
        note.trim() === '' ? {} : { note: note.trim() },
      ),
    takeBack: (id: Id) => request('DELETE', '/connect/circles/' + seg(id) + '/request'),
    decide: (id: Id, userId: Id, answer: 'approve' | 'decline') =>
      request(
        'POST',
        '/connect/circles/' + seg(id) + '/members/' + seg(userId) + '/' + answer,
        undefined,
        MAYBE_CIRCLE,
      ),
    makeHost: (id: Id, userId: Id) =>
      request('POST', '/connect/circles/' + seg(id) + '/host', { user_id: userId }, MAYBE_CIRCLE),
    startCircle: (circle: NewCircle) => request('POST', '/connect/circles', circle, STARTED),
    invite: (conversation: Id, userIds: Id[]) =>
      request(
        'POST',
        '/connect/conversations/' + seg(conversation) + '/invite',
        { user_ids: userIds },
        INVITED,
      ),
    join: (conversation: Id) =>
      request('POST', '/connect/conversations/' + seg(conversation) + '/join'),
    leave: (conversation: Id) =>
      request('POST', '/connect/conversations/' + seg(conversation) + '/leave'),
    removeMember: (conversation: Id, userId: Id) =>
      request('POST', '/connect/conversations/' + seg(conversation) + '/remove', {
        user_id: userId,
      }),
  };
}

export type ConnectApi = ReturnType<typeof createConnectApi>;

let pageApi: ConnectApi | null = null;

/** The page's Connect client over the page's request function, made on first use. */
export function connectApi(): ConnectApi {
  pageApi ??= createConnectApi(apiRequest);
  return pageApi;
}
