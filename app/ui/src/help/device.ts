// What the help desk is told about the asker: an anonymous device id, the platform, the version.
import { APP_VERSION } from '../lib/config';
import { pageStorage } from '../lib/storage';

export const DEVICE_KEY = 'tw.feedback.device';
const DEVICE_ID = /^[A-Za-z0-9_-]{32,128}$/;
const DEVICE_BYTES = 32;

/** The raw-text store the id lives in (the page's local storage). */
export interface TextStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** Base64url without padding. */
export function base64url(bytes: Uint8Array): string {
  let text = '';
  for (const b of bytes) text += String.fromCharCode(b);
  return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

/**
 * The stored device id when it is a well-formed one; otherwise 32 secure random bytes as
 * base64url (43 characters), stored. Empty when storage is unavailable (no header is then sent).
 */
export function feedbackDeviceId(
  store: TextStore | null = pageStorage(),
  random: (bytes: Uint8Array) => Uint8Array = (b) => crypto.getRandomValues(b),
): string {
  if (!store) return '';
  try {
    const stored = store.getItem(DEVICE_KEY);
    if (stored !== null && DEVICE_ID.test(stored)) return stored;
    const id = base64url(random(new Uint8Array(DEVICE_BYTES)));
    store.setItem(DEVICE_KEY, id);
    return id;
  } catch {
    return '';
  }
}

/** "web" in a browser; in the shell the user agent's system: windows, mac, mobile, else linux. */
export function feedbackPlatform(desktop: boolean, userAgent: string): string {
  if (!desktop) return 'web';
  if (/Windows/.test(userAgent)) return 'windows';
  if (/Mac OS X|Macintosh/.test(userAgent)) return 'mac';
  if (/Android|iPhone|iPad/.test(userAgent)) return 'mobile';
  return 'linux';
}

let version: Promise<string> | null = null;

/** The shell's version, asked once; the build's own version in a browser or when it cannot be read. */
export function appVersion(ask: (() => Promise<string>) | null): Promise<string> {
  version ??= (
    ask
      ? ask().then((v) => (typeof v === 'string' && v !== '' ? v : APP_VERSION))
      : Promise.resolve(APP_VERSION)
  ).catch(() => APP_VERSION);
  return version;
}
