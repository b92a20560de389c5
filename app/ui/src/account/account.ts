// Sign-in, registration, password reset and the account: the service's calls, with the preview's
// mocks standing in for them in a browser. The current account lives in memory only.
import { apiRequest, hasServer, withSampleFallback } from '../lib/api';
import { currentSession, SESSION_SCHEMA, setSession, type Session } from '../lib/session';
import { previewService } from './preview';
import { ACCOUNT, type Account, type AccountChanges } from './types';

type AccountListener = (account: Account | null) => void;
const accountListeners: AccountListener[] = [];
let current: Account | null = null;

function announce(account: Account | null): Account | null {
  current = account;
  for (const l of accountListeners.slice()) l(account);
  return account;
}

export async function signIn(email: string, password: string): Promise<Session> {
  const session = await withSampleFallback(
    async () => apiRequest('POST', '/session', { email, password }, SESSION_SCHEMA),
    () => previewService().signIn(email, password),
  );
  setSession(session);
  return currentSession() ?? session;
}

export async function register(name: string, email: string, password: string): Promise<Session> {
  const session = await withSampleFallback(
    async () => apiRequest('POST', '/registrations', { name, email, password }, SESSION_SCHEMA),
    () => previewService().register(name, email, password),
  );
  setSession(session);
  return currentSession() ?? session;
}

export async function requestPasswordReset(email: string): Promise<void> {
  await withSampleFallback(
    async () => {
      await apiRequest('POST', '/passwords', { email });
    },
    () => previewService().requestPasswordReset(),
  );
}

/** Fetches the account; it becomes the current one and every account listener hears of it. */
export async function getAccount(): Promise<Account> {
  const account = await withSampleFallback(
    async () => apiRequest('GET', '/account', undefined, ACCOUNT),
    () => previewService().account(currentSession()),
  );
  announce(account);
  return account;
}

/** Saves the display name and avatar; the session follows a changed name. */
export async function updateAccount(changes: AccountChanges): Promise<Account> {
  const body = { display_name: changes.display_name, avatar_key: changes.avatar_key };
  const account = await withSampleFallback(
    async () => apiRequest('PATCH', '/account', body, ACCOUNT),
    () => previewService().update(currentSession(), body),
  );
  announce(account);
  // The session carries the name the frame shows: it follows the account's.
  const session = currentSession();
  if (session && session.user.name !== account.name) {
    setSession({ ...session, user: { ...session.user, name: account.name } });
  }
  return account;
}

/** The current account while it belongs to the signed-in user (the preview compares no ids). */
export function cachedAccount(): Account | null {
  const session = currentSession();
  if (!session || !current) return null;
  if (hasServer() && String(current.id) !== String(session.user.id)) return null;
  return current;
}

export function onAccount(listener: AccountListener): () => void {
  accountListeners.push(listener);
  return () => {
    const i = accountListeners.indexOf(listener);
    if (i >= 0) accountListeners.splice(i, 1);
  };
}
