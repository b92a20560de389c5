// The stored sign-in as far as the frame reads it: restored at start, dropped once expired.
import { storage } from '../lib';

export interface SessionUser {
  id: string | number;
  name: string;
  email?: string;
  avatar_url?: string | null;
}

export interface Session {
  token: string;
  user: SessionUser;
  expires_in?: number;
  expires_at?: number;
}

const KEY = 'tarnwick.session';
type Listener = (s: Session | null) => void;
const listeners: Listener[] = [];
let current: Session | null = null;

function valid(s: unknown, now: number): s is Session {
  if (!s || typeof s !== 'object') return false;
  const v = s as Session;
  if (typeof v.token !== 'string' || !v.token || !v.user || typeof v.user !== 'object') return false;
  return typeof v.expires_at !== 'number' || v.expires_at > now;
}

/** Reads the stored session; an expired or unreadable one is removed. */
export function restoreSession(now = Date.now()): Session | null {
  const stored = storage.get<unknown>(KEY, null);
  current = valid(stored, now) ? stored : null;
  if (stored !== null && current === null) {
    try {
      localStorage.removeItem(KEY);
    } catch {
      // storage blocked: nothing to remove
    }
  }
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

export function setSession(session: Session | null): void {
  if (session && session.expires_at === undefined && typeof session.expires_in === 'number') {
    session = { ...session, expires_at: Date.now() + session.expires_in * 1000 };
  }
  current = session;
  try {
    if (session) localStorage.setItem(KEY, JSON.stringify(session));
    else localStorage.removeItem(KEY);
  } catch {
    // storage errors are ignored
  }
  for (const l of listeners.slice()) l(session);
}
