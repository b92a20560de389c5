// The help desk's six calls. They share the service's address and session with every other call,
// with their own rules: the device header, no 401 rule, a 429 text, and a failure's `details`.
import { API_PREFIX, NETWORK_ERROR_TEXT, serviceBase, serviceErrorText } from '../lib/api';
import { currentSession } from '../lib/session';
import type { FeedbackKind } from './kinds';

export const TOO_FAST_TEXT =
  "You're sending faster than we allow for now. Wait a minute, then press Send again: your message is still here.";
export const SCREENSHOT_FAILED_TEXT = "Couldn't load that screenshot.";
const TOO_MANY_REQUESTS = 429;

export type MessageAuthor = 'user' | 'team' | 'status' | 'tavry';

export interface FeedbackMessage {
  id: number | string;
  author: MessageAuthor;
  author_name?: string | null;
  body: string;
  created_at: string;
  screenshot?: string | null;
  /** The data URL the user attached, shown instead of fetching the image. */
  local_screenshot?: string | null;
  tavry_pending?: boolean;
}

export interface FeedbackThread {
  id: number;
  reference: string;
  kind: FeedbackKind;
  title: string;
  status: string;
  status_label: string;
  open: boolean;
  last_author: 'user' | 'team' | 'tavry';
  unread: boolean;
  created_at: string;
  last_message_at: string;
  messages?: FeedbackMessage[];
  tavry_pending?: boolean;
}

export interface FeedbackList {
  unread: number;
  threads: FeedbackThread[];
}

export interface StaffPresence {
  team: { name: string; online: boolean }[];
  tavry: boolean;
}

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
  return serviceErrorText(body) || `Request failed (${status})`;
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
      throw new Error(NETWORK_ERROR_TEXT);
    }
  };
  async function call<T>(method: 'GET' | 'POST', path: string, body?: unknown): Promise<T> {
    const root = options.base();
    if (root === null) throw new Error(NETWORK_ERROR_TEXT);
    const res = await send(root + API_PREFIX + path, {
      method,
      headers: headers(body !== undefined),
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await res.text().catch(() => '');
    if (res.status < 200 || res.status > 299) throw new Error(feedbackErrorText(res.status, text));
    return JSON.parse(text) as T;
  }
  return {
    listFeedback: () => call<FeedbackList>('GET', '/feedback'),
    getFeedbackThread: (id) =>
      call<FeedbackThread>('GET', `/feedback/${encodeURIComponent(String(id))}`),
    sendFeedback: (message) => {
      const feedback: Record<string, unknown> = { ...message };
      if (!message.email) delete feedback.email;
      if (!message.screenshot) delete feedback.screenshot;
      return call<FeedbackThread>('POST', '/feedback', { feedback });
    },
    replyFeedback: (id, body, screenshot) =>
      call<FeedbackMessage>('POST', `/feedback/${encodeURIComponent(String(id))}/messages`, {
        message: screenshot ? { body, screenshot } : { body },
      }),
    getFeedbackTeam: () => call<StaffPresence>('GET', '/feedback/team'),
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
