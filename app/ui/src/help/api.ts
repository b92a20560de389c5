// The help desk's six calls. They share the service's address and session with every other call,
// with their own rules: the device header, no 401 rule, a 429 text, and a failure's `details`.
import * as v from 'valibot';
import { API_PREFIX, failureText, parseReply, serviceBase, ServiceUnreachable } from '../lib/api';
import { currentSession } from '../lib/session';
import { FEEDBACK_KIND_IDS, type FeedbackKind } from './kinds';

export const TOO_FAST_TEXT =
  "You're sending faster than we allow for now. Wait a minute, then press Send again: your message is still here.";
export const SCREENSHOT_FAILED_TEXT = "Couldn't load that screenshot.";
const TOO_MANY_REQUESTS = 429;

const MESSAGE_AUTHORS = ['user', 'team', 'status', 'tavry'] as const;
export type MessageAuthor = (typeof MESSAGE_AUTHORS)[number];

const FEEDBACK_MESSAGE = v.object({
  id: v.union([v.number(), v.string()]),
  author: v.picklist(MESSAGE_AUTHORS),
  author_name: v.optional(v.nullable(v.string())),
  body: v.string(),
  created_at: v.string(),
  screenshot: v.optional(v.nullable(v.string())),
  /** The data URL the user attached, shown instead of fetching the image. */
  local_screenshot: v.optional(v.nullable(v.string())),
  tavry_pending: v.optional(v.boolean()),
});
export type FeedbackMessage = v.InferOutput<typeof FEEDBACK_MESSAGE>;

const FEEDBACK_THREAD = v.object({
  id: v.number(),
  reference: v.string(),
  kind: v.picklist(FEEDBACK_KIND_IDS),
  title: v.string(),
  status: v.string(),
  status_label: v.string(),
  open: v.boolean(),
  last_author: v.picklist(['user', 'team', 'tavry']),
  unread: v.boolean(),
  created_at: v.string(),
  last_message_at: v.string(),
  messages: v.optional(v.array(FEEDBACK_MESSAGE)),
  tavry_pending: v.optional(v.boolean()),
});
export type FeedbackThread = v.InferOutput<typeof FEEDBACK_THREAD>;

const FEEDBACK_LIST = v.object({ unread: v.number(), threads: v.array(FEEDBACK_THREAD) });
export type FeedbackList = v.InferOutput<typeof FEEDBACK_LIST>;

const STAFF_PRESENCE = v.object({
  team: v.array(v.object({ name: v.string(), online: v.boolean() })),
  tavry: v.boolean(),
});
export type StaffPresence = v.InferOutput<typeof STAFF_PRESENCE>;

export interface NewFeedback {
  kind: FeedbackKind;
  title: string;
  body: string;
  email?: string;
  screenshot?: string | null;
  platform: string;
  app_version: string;
  page: string;
  context: { screen: string; theme: string };
}

export interface FeedbackClient {
  listFeedback(): Promise<FeedbackList>;
  getFeedbackThread(id: number): Promise<FeedbackThread>;
  sendFeedback(message: NewFeedback): Promise<FeedbackThread>;
  replyFeedback(id: number, body: string, screenshot?: string | null): Promise<FeedbackMessage>;
  getFeedbackTeam(): Promise<StaffPresence>;
  /** The screenshot as a local object URL; only paths on the service's own origin are fetched. */
  loadFeedbackScreenshot(path: string): Promise<string>;
}

export interface FeedbackClientOptions {
  base: () => string | null;
  deviceId: () => string;
  token?: () => string | null;
  fetch?: (url: string, init: RequestInit) => Promise<Response>;
  objectUrl?: (blob: Blob) => string;
}

/** A failure's text: the body's `details` joined by blanks, else the service's error text, else the status. */
export function feedbackErrorText(status: number, body: string): string {
  if (status === TOO_MANY_REQUESTS) return TOO_FAST_TEXT;
  try {
    const parsed = JSON.parse(body) as unknown;
    const details =
      parsed && typeof parsed === 'object' ? (parsed as { details?: unknown }).details : undefined;
    if (Array.isArray(details) && details.length > 0) return details.map(String).join(' ');
  } catch {
    // not JSON: the service's error text rules below
  }
  return failureText(status, body);
}

/**
 * The address of a screenshot path on the service's own origin, or null for anything that would
 * leave it (another host, a protocol-relative path, another scheme): the device id and the token
 * go to no other host.
 */
export function screenshotUrl(base: string | null, path: string): string | null {
  if (base === null || typeof path !== 'string' || path === '') return null;
  let url: URL;
  let origin: URL;
  try {
    origin = new URL(base);
    url = new URL(path, origin.href + '/');
  } catch {
    return null;
  }
  return url.origin === origin.origin ? url.href : null;
}

export function createFeedbackClient(options: FeedbackClientOptions): FeedbackClient {
  const doFetch = options.fetch ?? ((url: string, init: RequestInit) => fetch(url, init));
  const token = options.token ?? (() => currentSession()?.token ?? null);
  const headers = (json: boolean): Record<string, string> => {
    const h: Record<string, string> = { Accept: 'application/json' };
    const t = token();
    if (t) h.Authorization = 'Bearer ' + t;
    const device = options.deviceId();
    if (device !== '') h['X-Feedback-Device'] = device;
    if (json) h['Content-Type'] = 'application/json';
    return h;
  };
  const send = async (url: string, init: RequestInit): Promise<Response> => {
    try {
      return await doFetch(url, { credentials: 'omit', cache: 'no-store', ...init });
    } catch {
      throw new ServiceUnreachable();
    }
  };
  async function call<S extends v.GenericSchema>(
    method: 'GET' | 'POST',
    path: string,
    schema: S,
    body?: unknown,
  ): Promise<v.InferOutput<S>> {
    const root = options.base();
    if (root === null) throw new ServiceUnreachable();
    const res = await send(root + API_PREFIX + path, {
      method,
      headers: headers(body !== undefined),
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await res.text().catch(() => '');
    if (res.status < 200 || res.status > 299) throw new Error(feedbackErrorText(res.status, text));
    return parseReply(schema, text);
  }
  return {
    listFeedback: () => call('GET', '/feedback', FEEDBACK_LIST),
    getFeedbackThread: (id) =>
      call('GET', `/feedback/${encodeURIComponent(String(id))}`, FEEDBACK_THREAD),
    sendFeedback: (message) => {
      const feedback: Record<string, unknown> = { ...message };
      if (!message.email) delete feedback.email;
      if (!message.screenshot) delete feedback.screenshot;
      return call('POST', '/feedback', FEEDBACK_THREAD, { feedback });
    },
    replyFeedback: (id, body, screenshot) =>
      call('POST', `/feedback/${encodeURIComponent(String(id))}/messages`, FEEDBACK_MESSAGE, {
        message: screenshot ? { body, screenshot } : { body },
      }),
    getFeedbackTeam: () => call('GET', '/feedback/team', STAFF_PRESENCE),
    loadFeedbackScreenshot: async (path) => {
      const url = screenshotUrl(options.base(), path);
      if (url === null) throw new Error(SCREENSHOT_FAILED_TEXT);
      let res: Response;
      try {
        res = await send(url, { method: 'GET', headers: headers(false) });
      } catch {
        throw new Error(SCREENSHOT_FAILED_TEXT);
      }
      if (!res.ok) throw new Error(SCREENSHOT_FAILED_TEXT);
      const blob = await res.blob().catch(() => null);
      if (!blob) throw new Error(SCREENSHOT_FAILED_TEXT);
      return (options.objectUrl ?? ((b: Blob) => URL.createObjectURL(b)))(blob);
    },
  };
}

/** The page's client: the service's address and session, this device's id. */
export function pageFeedbackClient(deviceId: () => string): FeedbackClient {
  return createFeedbackClient({ base: serviceBase, deviceId });
}
