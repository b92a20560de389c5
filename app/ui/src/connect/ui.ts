// The pieces every Connect page builds with: what a page is given, avatars, chips, the place
// line, member pictures, and the small texts the pages share. Member text always goes in as text.
import { appendChildren, el, type Child } from '../lib/dom';
import type { ToastKind } from '../lib/feedback';
import type { ConnectApi } from './api';
import type { ConnectCatalog, ConnectMe, ConnectPerson, Keyed } from './records';

/** The emoji shown for an avatar key the catalog does not know. */
export const UNKNOWN_AVATAR = '🌱';
export const LOADING_TEXT = 'Loading…';
/** How long the toasts of refusals and failures stay. */
export const LONG_TOAST_MS = 4200;

/** What the pages need from the page around them; tests give their own. */
export interface ConnectEnv {
  api: ConnectApi;
  /** The service's address (pictures on its origin are shown), null without one. */
  base: () => string | null;
  hasServer: () => boolean;
  signedIn: () => boolean;
  /** The signed-in account's name, the card's name until one is typed. */
  accountName: () => string;
  signIn: (message: string) => Promise<boolean>;
  navigate: (path: string) => void;
  back: () => void;
  openExternal: (url: string) => void;
  openCounty: (code: string) => void;
  confirm: (text: string) => boolean;
  toast: (text: string, kind?: ToastKind, ms?: number) => void;
  now: () => number;
  /** Runs `run` every `ms` until the answered function is called. */
  every: (ms: number, run: () => void) => () => void;
  visible: () => boolean;
  /** The page's local storage, or null where it is blocked. */
  storage: () => Storage | null;
  /** The touch layout: no market or circles there. */
  touch: boolean;
}

/** One Connect view's state: its environment, the catalog and the member, and whether it is still shown. */
export interface Cx {
  env: ConnectEnv;
  catalog: ConnectCatalog;
  me: ConnectMe;
  alive: () => boolean;
  /** Registers work to stop when the view is left (the chat's polling). */
  onLeave: (stop: () => void) => void;
  /** Draws the route again (after an answer that changes the member's counts or card). */
  redraw: () => void;
}

/** The text of a failure as the service or the client words it. */
export function errText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function loadingRow(): HTMLElement {
  return el('p', { class: 'cx-loading is-loading muted', role: 'status' }, LOADING_TEXT);
}

/** An emoji avatar of `size` px, its emoji at half the size. */
export function avatar(
  catalog: ConnectCatalog,
  key: string | null | undefined,
  size = 44,
): HTMLElement {
  const emoji = catalog.avatars.find((a) => a.key === key)?.emoji ?? UNKNOWN_AVATAR;
  return el(
    'span',
    {
      class: 'cx-avatar',
      'aria-hidden': 'true',
      style: { width: `${size}px`, height: `${size}px`, fontSize: `${Math.round(size / 2)}px` },
    },
    emoji,
  );
}

/** An emoji and label chip. */
export function chip(item: Pick<Keyed, 'label'> & { emoji?: string }, extra = ''): HTMLElement {
  return el(
    'span',
    { class: 'chip cx-chip' + (extra ? ' ' + extra : '') },
    item.emoji ? el('span', { 'aria-hidden': 'true' }, item.emoji + ' ') : null,
    item.label,
  );
}

/** "🏔️ Asheville, Southern Appalachia · under 25 mi", or null when the person gave no home. */
export function placeLine(person: Pick<ConnectPerson, 'home' | 'distance'>): HTMLElement | null {
  const home = person.home;
  if (!home) return null;
  const words = [home.town, home.region?.label].filter((w): w is string => !!w).join(', ');
  const emoji = home.country?.emoji || home.region?.emoji || '';
  const text = words + (person.distance ? ' · ' + person.distance : '');
  if (text === '') return null;
  return el('span', { class: 'cx-place muted' }, emoji ? emoji + ' ' : '', text);
}

/**
 * A member picture's address when it may be shown: an https address, or one on the service's
 * own origin (the loopback stand-in is plain http). Anything else (other schemes, other plain
 * http hosts) is not drawn.
 */
export function pictureUrl(url: string | null | undefined, base: string | null): string | null {
  if (typeof url !== 'string' || url === '') return null;
  let parsed: URL;
  try {
    parsed = base === null ? new URL(url) : new URL(url, base + '/');
  } catch {
    return null;
  }
  if (parsed.protocol === 'https:') return parsed.href;
  if (base === null) return null;
  try {
    return parsed.origin === new URL(base).origin ? parsed.href : null;
  } catch {
    return null;
  }
}

/** A member picture that opens outside the window when tapped; null when it may not be shown. */
export function picture(
  env: ConnectEnv,
  url: string | null | undefined,
  alt: string,
  cls: string,
): HTMLElement | null {
  const src = pictureUrl(url, env.base());
  if (src === null) return null;
  return el(
    'button',
    {
      type: 'button',
      class: 'cx-picture ' + cls,
      onclick: () => env.openExternal(src),
      title: alt,
    },
    el('img', { src, alt, loading: 'lazy', decoding: 'async' }),
  );
}

/** The banner of a person's card: their design's picture, or nothing. */
export function banner(env: ConnectEnv, person: ConnectPerson, big = false): HTMLElement | null {
  const alt =
    person.name + "'s homestead design" + (person.setup?.title ? ': ' + person.setup.title : '');
  return picture(env, person.banner_url, alt, big ? 'cx-banner cx-banner-big' : 'cx-banner');
}

/** "1 person", "3 people". */
export function peopleText(n: number): string {
  return n === 1 ? '1 person' : `${n} people`;
}

/** A button; `run` gets the button so it can disable itself. */
export function button(
  label: Child,
  run: (b: HTMLButtonElement) => void,
  cls = 'btn btn-sm',
): HTMLButtonElement {
  const b: HTMLButtonElement = el('button', { type: 'button', class: cls }, label);
  b.addEventListener('click', () => run(b));
  return b;
}

/** A link to a Connect route. */
export function link(path: string, label: Child, cls = ''): HTMLAnchorElement {
  return el('a', { href: '#' + path, class: cls || null }, label);
}

/** A quoted member note as text. */
export function quoted(text: string | null | undefined): HTMLElement | null {
  if (!text) return null;
  return el('blockquote', { class: 'cx-note' }, text);
}

/** A page section with its heading. */
export function section(title: Child, ...children: Child[]): HTMLElement {
  return el('section', { class: 'cx-section' }, el('h2', { class: 'cx-h2' }, title), ...children);
}

/** Replaces a node's children (nulls and nested lists allowed, as `el` takes them). */
export function fill(node: Node, ...children: Child[]): void {
  while (node.firstChild) node.removeChild(node.firstChild);
  appendChildren(node, children);
}
