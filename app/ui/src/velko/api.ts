// The AI guide's service calls. The chat list, chats and allowance use the common request rules;
// sending a message builds its own request and reads its own statuses.
import * as v from 'valibot';
import {
  API_PREFIX,
  apiRequest,
  parseReply,
  serviceBase,
  serviceErrorText,
  SIGNED_OUT_TEXT,
} from '../lib/api';
import { currentSession, signOut } from '../lib/session';
import { ALLOWANCE } from '../account/types';

export type VelkoUsage = v.InferOutput<typeof ALLOWANCE>;

const SOURCE = v.object({ title: v.string(), url: v.string() });
export type VelkoSource = v.InferOutput<typeof SOURCE>;

const MEDIA = v.union([
  v.object({ type: v.literal('model'), id: v.string(), title: v.string() }),
  v.object({
    type: v.optional(v.undefined()),
    url: v.string(),
    title: v.string(),
    guide: v.optional(v.string()),
  }),
]);
export type VelkoMedia = v.InferOutput<typeof MEDIA>;

const MESSAGE = v.object({
  id: v.union([v.number(), v.string()]),
  role: v.picklist(['user', 'assistant']),
  content: v.string(),
  sources: v.optional(v.array(SOURCE)),
  media: v.optional(v.array(MEDIA)),
  created_at: v.string(),
});
export type VelkoMessage = v.InferOutput<typeof MESSAGE>;

const CHAT_ENTRY = v.object({
  id: v.union([v.number(), v.string()]),
  title: v.string(),
  updated_at: v.string(),
});
export type VelkoChatEntry = v.InferOutput<typeof CHAT_ENTRY>;

const CHAT = v.object({ ...CHAT_ENTRY.entries, messages: v.array(MESSAGE) });
export type VelkoChat = v.InferOutput<typeof CHAT>;

const CHAT_LIST = v.object({ conversations: v.array(CHAT_ENTRY) });

const REPLY = v.object({
  conversation_id: v.union([v.number(), v.string()]),
  reply: MESSAGE,
  usage: ALLOWANCE,
});
export type VelkoReply = v.InferOutput<typeof REPLY>;

/** What a 402 names: the usage and the chat, each when it reads. */
const OUT_OF_MESSAGES = v.object({
  usage: v.fallback(v.nullable(ALLOWANCE), null),
  conversation_id: v.fallback(v.nullable(v.union([v.number(), v.string()])), null),
});

/** Statuses from here on are the service's own failures. */
const SERVER_FAILURE = 500;

export const UNREACHABLE_TEXT = "Can't reach Quilo right now. Check your connection and try again.";
export const BUSY_TEXT = "Quilo couldn't answer just then. Please try again in a moment.";
export const OFF_TEXT = "Quilo isn't switched on yet. He's coming soon.";
export const TOO_MANY_TEXT = "That's a lot of questions at once. Give Quilo a minute.";

/** The allowance is used up: carries the usage and the chat the service named. */
export class OutOfMessages extends Error {
  constructor(
    readonly usage: VelkoUsage | null,
    readonly conversationId: number | string | null,
  ) {
    super("You've used this month's messages.");
    this.name = 'OutOfMessages';
  }
}

export interface VelkoClient {
  getVelkoUsage(): Promise<VelkoUsage>;
  listVelkoChats(): Promise<VelkoChatEntry[]>;
  getVelkoChat(id: number | string): Promise<VelkoChat>;
  deleteVelkoChat(id: number | string): Promise<void>;
  sendVelkoMessage(
    text: string,
    chatId: number | string | null,
    platform: string,
  ): Promise<VelkoReply>;
}

function objectOf(text: string): Record<string, unknown> {
  try {
    const v = JSON.parse(text) as unknown;
    return v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

type Fetch = (url: string, init: RequestInit) => Promise<Response>;

/** POST /velko/messages with the statuses of its own table. */
export async function sendVelkoMessage(
  text: string,
  chatId: number | string | null,
  platform: string,
  base: () => string | null = serviceBase,
  doFetch: Fetch = (url, init) => fetch(url, init),
): Promise<VelkoReply> {
  const session = currentSession();
  const headers: Record<string, string> = {
    Accept: 'application/json',
    'Content-Type': 'application/json',
  };
  if (session) headers.Authorization = 'Bearer ' + session.token;
  const body: Record<string, unknown> = { message: text, platform };
  if (chatId !== null) body.conversation_id = chatId;
  const root = base();
  if (root === null) throw new Error(UNREACHABLE_TEXT);
  let res: Response;
  try {
    res = await doFetch(root + API_PREFIX + '/velko/messages', {
      method: 'POST',
      headers,
      body: JSON.stringify(body),
      credentials: 'omit',
      cache: 'no-store',
    });
  } catch {
    throw new Error(UNREACHABLE_TEXT);
  }
  const raw = await res.text().catch(() => '');
  if (res.ok) return parseReply(REPLY, raw);
  const parsed = objectOf(raw);
  switch (res.status) {
    case 402: {
      const out = v.parse(OUT_OF_MESSAGES, parsed);
      throw new OutOfMessages(out.usage, out.conversation_id);
    }
    case 401:
      if (session && currentSession()?.token === session.token) signOut();
      throw new Error(SIGNED_OUT_TEXT);
    case 503:
      throw new Error(parsed.error === 'velko_busy' ? BUSY_TEXT : OFF_TEXT);
    case 429:
      throw new Error(TOO_MANY_TEXT);
    default:
      throw new Error(
        serviceErrorText(raw) ||
          (res.status >= SERVER_FAILURE ? UNREACHABLE_TEXT : `Request failed (${res.status})`),
      );
  }
}

/** The page's client over the common request function. */
export const serviceVelkoClient: VelkoClient = {
  getVelkoUsage: () => apiRequest('GET', '/velko/usage', undefined, ALLOWANCE),
  listVelkoChats: async () =>
    (await apiRequest('GET', '/velko/conversations', undefined, CHAT_LIST)).conversations,
  getVelkoChat: (id) =>
    apiRequest('GET', `/velko/conversations/${encodeURIComponent(String(id))}`, undefined, CHAT),
  deleteVelkoChat: async (id) => {
    await apiRequest('DELETE', `/velko/conversations/${encodeURIComponent(String(id))}`);
  },
  sendVelkoMessage: (text, chatId, platform) => sendVelkoMessage(text, chatId, platform),
};
