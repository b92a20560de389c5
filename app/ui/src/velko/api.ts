// The AI guide's service calls. The chat list, chats and allowance use the common request rules;
// sending a message builds its own request and reads its own statuses.
import { API_PREFIX, apiRequest, serviceBase, serviceErrorText, SIGNED_OUT_TEXT } from '../lib/api';
import { currentSession, signOut } from '../lib/session';

export interface VelkoUsage {
  plan_label: string;
  used: number;
  monthly_limit: number;
  bonus_messages: number;
  remaining: number;
  resets_at: string;
}

export interface VelkoSource {
  title: string;
  url: string;
}

export type VelkoMedia =
  | { type: 'model'; id: string; title: string }
  | { type?: undefined; url: string; title: string; guide?: string };

export interface VelkoMessage {
  id: number | string;
  role: 'user' | 'assistant';
  content: string;
  sources?: VelkoSource[];
  media?: VelkoMedia[];
  created_at: string;
}

export interface VelkoChatEntry {
  id: number | string;
  title: string;
  updated_at: string;
}

export interface VelkoChat extends VelkoChatEntry {
  messages: VelkoMessage[];
}

export interface VelkoReply {
  conversation_id: number | string;
  reply: VelkoMessage;
  usage: VelkoUsage;
}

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
  const parsed = objectOf(raw);
  if (res.ok) return parsed as unknown as VelkoReply;
  switch (res.status) {
    case 402:
      throw new OutOfMessages(
        (parsed.usage as VelkoUsage | undefined) ?? null,
        (parsed.conversation_id as number | string | undefined) ?? null,
      );
    case 401:
      if (session && currentSession()?.token === session.token) signOut();
      throw new Error(SIGNED_OUT_TEXT);
    case 503:
      throw new Error(parsed.error === 'velko_busy' ? BUSY_TEXT : OFF_TEXT);
    case 429:
      throw new Error(TOO_MANY_TEXT);
    default:
      throw new Error(serviceErrorText(raw) || `Request failed (${res.status})`);
  }
}

/** The page's client over the common request function. */
export const serviceVelkoClient: VelkoClient = {
  getVelkoUsage: async () => (await apiRequest<VelkoUsage>('GET', '/velko/usage')) as VelkoUsage,
  listVelkoChats: async () =>
    (await apiRequest<{ conversations: VelkoChatEntry[] }>('GET', '/velko/conversations'))
      ?.conversations ?? [],
  getVelkoChat: async (id) =>
    (await apiRequest<VelkoChat>(
      'GET',
      `/velko/conversations/${encodeURIComponent(String(id))}`,
    )) as VelkoChat,
  deleteVelkoChat: async (id) => {
    await apiRequest('DELETE', `/velko/conversations/${encodeURIComponent(String(id))}`);
  },
  sendVelkoMessage: (text, chatId, platform) => sendVelkoMessage(text, chatId, platform),
};
