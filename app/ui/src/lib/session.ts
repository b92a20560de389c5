// The stored sign-in: restored when the frame starts, written whole on every change, and heard by
// every part of the page that follows it (the account button, plan sync, the account page).
//
// Unlike the user's own records, a session that fails its schema is removed rather than kept
// aside: it holds a token, and it is no work of the user's.
import * as v from 'valibot';
import { pageStorage } from './storage';

const SESSION_USER = v.object({
  id: v.union([v.string(), v.number()]),
  name: v.string(),
  email: v.optional(v.string()),
  avatar_url: v.optional(v.nullable(v.string())),
});
export type SessionUser = v.InferOutput<typeof SESSION_USER>;

/** A session as the service answers it and as it is stored. */
export const SESSION_SCHEMA = v.object({
  token: v.pipe(v.string(), v.minLength(1)),
  user: SESSION_USER,
  /** Lifetime in seconds, as the service answers it. */
  expires_in: v.optional(v.number()),
  /** Expiry in milliseconds since the epoch; filled in from `expires_in` when stored without it. */
  expires_at: v.optional(v.number()),
});
export type Session = v.InferOutput<typeof SESSION_SCHEMA>;

export const SESSION_KEY = 'tarnwick.session';

type Listener = (s: Session | null) => void;
const listeners: Listener[] = [];
let current: Session | null = null;

/** The stored session when it parses and has not expired, else null. */
function usable(stored: unknown, now: number): Session | null {
  const parsed = v.safeParse(SESSION_SCHEMA, stored);
  if (!parsed.success) return null;
  const s = parsed.output;
  return s.expires_at === undefined || s.expires_at > now ? s : null;
}

// The session key is read and written around `storage` so that no storage subscriber hears of the token.
function writeStored(session: Session | null): void {
  try {
    if (session) pageStorage()?.setItem(SESSION_KEY, JSON.stringify(session));
    else pageStorage()?.removeItem(SESSION_KEY);
  } catch {
    // storage blocked or full: the session still lives in memory for this page
  }
}

/**
 * Reads the stored session. An expired, unreadable or malformed record starts the page signed
 * out and is removed at once: its token can no longer sign anything in.
 */
export function restoreSession(now = Date.now()): Session | null {
  let text: string | null = null;
  try {
    text = pageStorage()?.getItem(SESSION_KEY) ?? null;
  } catch {
    // storage blocked: signed out
  }
  let stored: unknown;
  try {
    stored = text === null ? null : JSON.parse(text);
  } catch {
    stored = null;
  }
  current = usable(stored, now);
  if (text !== null && current === null) writeStored(null);
  return current;
}

export function currentSession(): Session | null {
  return current;
}

export function onSession(listener: Listener): () => void {
  listeners.push(listener);
  return () => {
    const i = listeners.indexOf(listener);
    if (i >= 0) listeners.splice(i, 1);
  };
}

/** Keeps, stores (null removes) and announces the session. */
export function setSession(session: Session | null, now = Date.now()): void {
  if (session && session.expires_at === undefined && typeof session.expires_in === 'number') {
    session = { ...session, expires_at: now + session.expires_in * 1000 };
  }
  current = session;
  writeStored(session);
  for (const l of listeners.slice()) l(session);
}

export function signOut(): void {
  setSession(null);
}
