// The one request function every call of the Tarnwick service goes through, and the service's
// address. Inside the desktop shell the native side names the address (a field of the injected
// object in the window, a meta tag on pages served by the headless mode); in an ordinary browser
// there is no service and every call is answered by the in-page mocks.
//
// Every reply the page reads is parsed here by the caller's schema: a body that is not JSON or
// fails its schema becomes one error of ours (`UnreadableReply`), never a parser's or engine's
// text. A 401 signs out (except on sign-in, where it means a wrong password).
import * as v from 'valibot';
import { isDesktop, shell, UNREACHABLE_CODE } from './bridge';
import { errorCode, errorText } from './errors';
import { currentSession, signOut } from './session';

/** Appended to the service's address; every call path follows it. */
export const API_PREFIX = '/api/v1';
export const NETWORK_ERROR_TEXT =
  "Can't reach Tarnwick right now. Check your connection and try again.";
export const SIGNED_OUT_TEXT = 'Please sign in again.';
export const UNREADABLE_REPLY_TEXT =
  "Tarnwick's service sent an answer this version can't read. Try again later.";
/** Longest service text shown when a failure body is plain text. */
const RAW_ERROR_CHARS = 300;
/** How deep a wrapped failure is searched for the request's own. */
const MAX_CAUSES = 8;
/** The one path where a 401 means a wrong password rather than an ended session. */
const SIGN_IN_PATH = '/session';

/** A failed answer of the service: the text to show, with the status and the parsed body kept. */
export class ApiError extends Error {
  constructor(
    message: string,
    readonly status: number,
    readonly body: unknown,
  ) {
    super(message);
    this.name = 'ApiError';
  }
}

/** The service could not be reached: no address, no connection, or a gateway's failure. */
export class ServiceUnreachable extends Error {
  constructor(message: string = NETWORK_ERROR_TEXT) {
    super(message);
    this.name = 'ServiceUnreachable';
  }
}

/** A reply that is not JSON or not of the shape this version reads. */
export class UnreadableReply extends Error {
  constructor() {
    super(UNREADABLE_REPLY_TEXT);
    this.name = 'UnreadableReply';
  }
}

/**
 * True when a failure means the data could not be fetched (unreachable, a server-side failure, an
 * answer this version can't read, a native download the desktop marks as out of reach): views show
 * their "Can't reach" state with Try again, never an empty or not-found one.
 */
export function isUnreachable(error: unknown): boolean {
  const cause = serviceCause(error);
  return (
    cause instanceof ServiceUnreachable ||
    cause instanceof UnreadableReply ||
    (cause instanceof ApiError && cause.status >= 500) ||
    errorCode(cause) === UNREACHABLE_CODE
  );
}

/** True only for a real 404 of the service. */
export function isNotFound(error: unknown): boolean {
  const cause = serviceCause(error);
  return cause instanceof ApiError && cause.status === 404;
}

/**
 * The failure of the request itself, through errors that wrap it with words of their own: the
 * first of ours in the chain, else its innermost error (a shell's rejection with its code).
 */
function serviceCause(error: unknown): unknown {
  let e = error;
  for (let depth = 0; depth < MAX_CAUSES && e instanceof Error; depth++) {
    if (e instanceof ServiceUnreachable || e instanceof UnreadableReply || e instanceof ApiError)
      return e;
    if (!(e.cause instanceof Error)) return e;
    e = e.cause;
  }
  return e;
}

/** What a failed answer says when the service gave no words of its own. */
function statusText(status: number): string {
  return `Request failed (${status})`;
}

/** The text a failed answer shows: the body's own error text, else the status it failed with. */
export function failureText(status: number, body: string): string {
  const text = serviceErrorText(body);
  return text !== '' ? text : statusText(status);
}

/**
 * The reason a view's offline state gives for data it could not fetch: the service's own words
 * when it sent some, else that it can't be reached (a server-side failure without words reads as
 * the service being out of reach there, where a status number would tell the user nothing; a
 * native download out of reach reads the same, never in the HTTP client's words).
 */
export function offlineText(error: unknown): string {
  const cause = serviceCause(error);
  if (
    (cause instanceof ApiError &&
      cause.status >= 500 &&
      cause.message === statusText(cause.status)) ||
    errorCode(cause) === UNREACHABLE_CODE
  )
    return NETWORK_ERROR_TEXT;
  if (
    cause instanceof ApiError ||
    cause instanceof ServiceUnreachable ||
    cause instanceof UnreadableReply
  )
    return cause.message;
  return errorText(error);
}

/** A reply body read by its schema; an empty body is read as `undefined`. */
export function parseReply<S extends v.GenericSchema>(schema: S, text: string): v.InferOutput<S> {
  let value: unknown = undefined;
  if (text.trim() !== '') {
    try {
      value = JSON.parse(text) as unknown;
    } catch {
      throw new UnreadableReply();
    }
  }
  const parsed = v.safeParse(schema, value);
  if (!parsed.success) throw new UnreadableReply();
  return parsed.output;
}

function parsedBody(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return null;
  }
}

export type ApiMethod = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';
export type ApiFetch = (url: string, init: RequestInit) => Promise<Response>;

function metaContent(name: string): string | null {
  if (typeof document === 'undefined') return null;
  return document.querySelector(`meta[name="${name}"]`)?.getAttribute('content') ?? null;
}

/** An http(s) address without a trailing slash, or null for anything else. */
export function normaliseBase(text: unknown): string | null {
  if (typeof text !== 'string' || text.trim() === '') return null;
  let url: URL;
  try {
    url = new URL(text.trim());
  } catch {
    return null;
  }
  if (url.protocol !== 'https:' && url.protocol !== 'http:') return null;
  if (url.username || url.password || url.search || url.hash) return null;
  return url.href.replace(/\/+$/, '');
}

/** The service's address as the desktop shell gives it; null in a browser. */
export function detectServiceBase(): string | null {
  if (!isDesktop) return null;
  return normaliseBase(shell?.api) ?? normaliseBase(metaContent('tarnwick-api'));
}

let base: string | null | undefined;

/** The service's address (decided on first use), or null when there is none. */
export function serviceBase(): string | null {
  if (base === undefined) base = detectServiceBase();
  return base;
}

/** True outside the browser preview: calls go to the service. */
export function hasServer(): boolean {
  return isDesktop;
}

/** Runs the in-page mock in the browser preview and the real call otherwise. */
export function withSampleFallback<T>(real: () => Promise<T>, mock: () => Promise<T>): Promise<T> {
  return hasServer() ? real() : mock();
}

function textOf(value: unknown): string {
  if (typeof value === 'string') return value;
  if (Array.isArray(value)) return value.map(textOf).join(', ');
  if (value === null || value === undefined) return '';
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return JSON.stringify(value) ?? '';
}

function fieldText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (Array.isArray(value)) return value.map(textOf).join(' ');
  if (value && typeof value === 'object') {
    return Object.entries(value)
      .map(([key, v]) => `${key.replace(/_/g, ' ')} ${textOf(v)}`)
      .join('. ');
  }
  return '';
}

/**
 * The text a failed answer's body names: its error, message or errors field, or the start of a
 * plain-text body; '' for HTML and for JSON without those fields.
 */
export function serviceErrorText(body: string): string {
  const trimmed = body.trimStart();
  if (trimmed === '' || trimmed.startsWith('<')) return '';
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch {
    return body.slice(0, RAW_ERROR_CHARS);
  }
  if (parsed && typeof parsed === 'object' && !Array.isArray(parsed)) {
    const fields = parsed as Record<string, unknown>;
    for (const key of ['error', 'message', 'errors']) {
      if (fields[key] === undefined || fields[key] === null) continue;
      const text = fieldText(fields[key]);
      if (text !== '') return text;
    }
  }
  return '';
}

export interface ApiClientOptions {
  /** The service's address; null when there is none (every call then fails as unreachable). */
  base: () => string | null;
  fetch?: ApiFetch;
}

/**
 * A call of the service. With a schema, answers the reply read by it; without one the reply is
 * not read (a call made for its effect).
 */
export interface ApiRequest {
  <S extends v.GenericSchema>(
    method: ApiMethod,
    path: string,
    body: unknown,
    schema: S,
  ): Promise<v.InferOutput<S>>;
  (method: ApiMethod, path: string, body?: unknown): Promise<void>;
}

/**
 * A request function over an address and a fetch. Failures reject with an Error whose message
 * is the text to show. The session's token goes only to this address.
 */
export function createApiClient(options: ApiClientOptions): ApiRequest {
  const doFetch: ApiFetch = options.fetch ?? ((url, init) => fetch(url, init));
  return (async (
    method: ApiMethod,
    path: string,
    body?: unknown,
    schema?: v.GenericSchema,
  ): Promise<unknown> => {
    if (!path.startsWith('/') || path.startsWith('//')) throw new Error(`bad service path ${path}`);
    const session = currentSession();
    const headers: Record<string, string> = { Accept: 'application/json' };
    if (session) headers.Authorization = 'Bearer ' + session.token;
    const init: RequestInit = { method, headers, credentials: 'omit', cache: 'no-store' };
    if (body instanceof FormData) init.body = body;
    else if (body !== undefined) {
      headers['Content-Type'] = 'application/json';
      init.body = JSON.stringify(body);
    }
    const root = options.base();
    if (root === null) throw new ServiceUnreachable();
    let res: Response;
    try {
      res = await doFetch(root + API_PREFIX + path, init);
    } catch {
      throw new ServiceUnreachable();
    }
    let text: string;
    try {
      text = await res.text();
    } catch {
      text = '';
    }
    if (res.status === 401 && session && path !== SIGN_IN_PATH) {
      // Only the session that was refused is dropped: a sign-in made meanwhile stays.
      if (currentSession()?.token === session.token) signOut();
      throw new Error(SIGNED_OUT_TEXT);
    }
    if (res.status < 200 || res.status > 299) {
      throw new ApiError(failureText(res.status, text), res.status, parsedBody(text));
    }
    return schema === undefined ? undefined : parseReply(schema, text);
  }) as ApiRequest;
}

/** True when `url` is an address on the service's own origin (the only host the token goes to). */
export function onServiceOrigin(url: string, root: string | null): boolean {
  if (root === null) return false;
  try {
    return new URL(url).origin === new URL(root).origin;
  } catch {
    return false;
  }
}

/**
 * A picture fetcher over an address and a fetch: GETs an absolute address on the service's own
 * origin with the session's token (an image element can't send it, and the token never goes
 * into an address) and answers its bytes. Anything off that origin is refused before a request;
 * a failed answer rejects with its text. A 401 here does not sign out: a picture the session may
 * not see says nothing about the session.
 */
export function createPictureFetch(options: ApiClientOptions): (url: string) => Promise<Blob> {
  const doFetch: ApiFetch = options.fetch ?? ((url, init) => fetch(url, init));
  return async (url) => {
    if (!onServiceOrigin(url, options.base())) throw new Error(`not a service address ${url}`);
    const session = currentSession();
    const headers: Record<string, string> = { Accept: 'image/*' };
    if (session) headers.Authorization = 'Bearer ' + session.token;
    let res: Response;
    try {
      res = await doFetch(url, { method: 'GET', headers, credentials: 'omit', cache: 'no-store' });
    } catch {
      throw new ServiceUnreachable();
    }
    if (!res.ok) {
      const text = await res.text().catch(() => '');
      throw new ApiError(failureText(res.status, text), res.status, parsedBody(text));
    }
    return res.blob();
  };
}

/** "?a=1&b=x" of the filters that are neither missing nor empty text; "" for none. */
export function queryString(filters: object): string {
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(filters)) {
    if (value === null || value === undefined || value === '') continue;
    params.set(key, String(value));
  }
  const text = params.toString();
  return text === '' ? '' : '?' + text;
}

/** The page's request function: the service's address, the page's fetch. */
export const apiRequest: ApiRequest = createApiClient({ base: serviceBase });

/** The page's picture fetcher: the service's address, the page's fetch. */
export const apiPicture = createPictureFetch({ base: serviceBase });
