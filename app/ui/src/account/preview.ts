// The browser preview's stand-in for the service's sign-in and account calls: fixed answers after
// short waits, so the dialog and the account page can be tried without an account.
import { sleep } from '../lib/util';
import type { Session } from '../lib/session';
import type { Account, AccountChanges } from './types';
import { PREVIEW_AVATARS } from './avatars';

export const PREVIEW_TOKEN = 'preview-token';
export const PREVIEW_SIGN_IN_MS = 500;
export const PREVIEW_REGISTER_MS = 500;
export const PREVIEW_RESET_MS = 400;
export const PREVIEW_MEMBER_SINCE = '2026-10-21';
const PREVIEW_MESSAGE_LIMIT = 2000;
const PREVIEW_MESSAGES_USED = 12;
const PREVIEW_RESET_DAYS = 18;
const DAY_MS = 86_400_000;
const MIN_SIGN_IN_PASSWORD = 4;
const MIN_NEW_PASSWORD = 8;
const UNNAMED_MEMBER = 'Member 1';

export const WRONG_PASSWORD_TEXT = 'Email or password is incorrect.';
export const BAD_REGISTRATION_TEXT = 'Use a real email and a password of 8 or more characters.';

/** "jane.doe_smith@x.org" → "Jane Doe Smith": runs of ".", "_" and "-" become one blank. */
export function nameFromEmail(email: string): string {
  const local = email.split('@')[0] ?? '';
  return local
    .split(/[._-]+/)
    .filter(Boolean)
    .map((w) => w.charAt(0).toUpperCase() + w.slice(1))
    .join(' ');
}

export interface PreviewService {
  signIn(email: string, password: string): Promise<Session>;
  register(name: string, email: string, password: string): Promise<Session>;
  requestPasswordReset(): Promise<void>;
  account(session: Session | null): Promise<Account>;
  update(session: Session | null, changes: AccountChanges): Promise<Account>;
}

function previewSession(name: string, email: string): Session {
  return { token: PREVIEW_TOKEN, user: { id: 'me', name, email, avatar_url: null } };
}

/** A fresh preview service; `now` dates the allowance's reset. */
export function createPreviewService(now: () => number = Date.now): PreviewService {
  // What the user saved on the account page during this page's life.
  let saved: { display_name: string | null; avatar_key: string } | null = null;

  const record = (session: Session | null): Account => {
    const sessionName = session?.user.name || 'You';
    const avatarKey = saved?.avatar_key ?? 'owl';
    const displayName = saved ? saved.display_name : sessionName;
    return {
      id: 'me',
      name: saved ? (saved.display_name ?? UNNAMED_MEMBER) : sessionName,
      display_name: displayName,
      email: session?.user.email ?? '',
      member_since: PREVIEW_MEMBER_SINCE,
      avatar_key: avatarKey,
      avatar_emoji: PREVIEW_AVATARS.find((a) => a.key === avatarKey)?.emoji ?? null,
      avatars: PREVIEW_AVATARS.map((a) => ({ ...a })),
      velko: {
        plan_label: 'Preview allowance',
        used: PREVIEW_MESSAGES_USED,
        monthly_limit: PREVIEW_MESSAGE_LIMIT,
        bonus_messages: 0,
        remaining: PREVIEW_MESSAGE_LIMIT - PREVIEW_MESSAGES_USED,
        resets_at: new Date(now() + PREVIEW_RESET_DAYS * DAY_MS).toISOString(),
      },
    };
  };

  return {
    async signIn(email, password) {
      await sleep(PREVIEW_SIGN_IN_MS);
      if (!email.includes('@') || password.length < MIN_SIGN_IN_PASSWORD)
        throw new Error(WRONG_PASSWORD_TEXT);
      return previewSession(nameFromEmail(email), email);
    },
    async register(name, email, password) {
      await sleep(PREVIEW_REGISTER_MS);
      if (!email.includes('@') || password.length < MIN_NEW_PASSWORD)
        throw new Error(BAD_REGISTRATION_TEXT);
      return previewSession(name || (email.split('@')[0] ?? ''), email);
    },
    async requestPasswordReset() {
      await sleep(PREVIEW_RESET_MS);
    },
    account(session) {
      return Promise.resolve(record(session));
    },
    update(session, changes) {
      const trimmed = changes.display_name.trim();
      const known = PREVIEW_AVATARS.some((a) => a.key === changes.avatar_key);
      saved = {
        display_name: trimmed === '' ? null : trimmed,
        avatar_key: known && changes.avatar_key ? changes.avatar_key : (saved?.avatar_key ?? 'owl'),
      };
      return Promise.resolve(record(session));
    },
  };
}

let shared: PreviewService | null = null;

/** The page's one preview service, made on first use. */
export function previewService(): PreviewService {
  shared ??= createPreviewService();
  return shared;
}
