// The stored sign-in: restored when the frame starts, written whole on every change, and heard by
// every part of the page that follows it (the account button, plan sync, the account page).
import { pageStorage } from './storage';

export interface SessionUser {
  id: string | number;
  name: string;
  email?: string;
  avatar_url?: string | null;
}

export interface Session {
  token: string;
  user: SessionUser;
  /** Lifetime in seconds, as the service answers it. */
  expires_in?: number;
  /** Expiry in milliseconds since the epoch; filled in from `expires_in` when stored without it. */
  expires_at?: number;
}

export const SESSION_KEY = 'tarnwick.session';

type Listener = (s: Session | null) => void;
const listeners: Listener[] = [];
let current: Session | null = null;

function usable(s: unknown, now: number): s is Session {
  if (!s || typeof s !== 'object') return false;
  const v = s as Session;
  if (typeof v.token !== 'string' || !v.token || !v.user || typeof v.user !== 'object')
    return false;
  return typeof v.expires_at !== 'number' || v.expires_at > now;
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
  current = usable(stored, now) ? stored : null;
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
