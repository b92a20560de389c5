// The pieces every Connect page builds with: what a page is given, avatars, chips, the place
// line, member pictures, and the small texts the pages share. Member text always goes in as text.
import { appendChildren, el, type Child } from '../lib/dom';
import { onServiceOrigin } from '../lib/api';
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
  /** A picture on the service's origin, fetched with the session's token. */
  fetchPicture: (url: string) => Promise<Blob>;
  /** Object URLs for fetched pictures (the page's `URL` functions). */
  objectUrls: { create: (blob: Blob) => string; revoke: (url: string) => void };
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
  /** The view's pictures fetched from the service, let go when it is left. */
  pictures: ServicePictures;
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
  return onServiceOrigin(parsed.href, base) ? parsed.href : null;
}

/**
 * The pictures one view fetched from the service: each address fetched once, shown from an
 * object URL, and every object URL revoked when the view is left. A failed fetch answers null
 * (and is tried again by the next view). After `release` nothing more is fetched or kept.
 */
export class ServicePictures {
  private readonly loads = new Map<string, Promise<string | null>>();
  private readonly made: string[] = [];
  private released = false;

  constructor(private readonly env: Pick<ConnectEnv, 'fetchPicture' | 'objectUrls'>) {}

  /** The object URL of the picture at `url`, or null when it could not be fetched. */
  get(url: string): Promise<string | null> {
    let load = this.loads.get(url);
    if (!load) {
      load = this.fetch(url);
      this.loads.set(url, load);
    }
    return load;
  }

  private async fetch(url: string): Promise<string | null> {
    if (this.released) return null;
    let blob: Blob;
    try {
      blob = await this.env.fetchPicture(url);
    } catch {
      return null;
    }
    if (this.released) return null;
    const objectUrl = this.env.objectUrls.create(blob);
    this.made.push(objectUrl);
    return objectUrl;
  }

  /** Revokes every object URL made; later calls fetch nothing. */
  release(): void {
    this.released = true;
    for (const url of this.made.splice(0)) this.env.objectUrls.revoke(url);
    this.loads.clear();
  }
}

/**
 * A member picture that opens outside the window when tapped; null when it may not be shown.
 * One on the service's own origin is fetched with the session's token and drawn from an object
 * URL once it arrives (one that fails to arrive goes away); an https one elsewhere is drawn
 * from its address, no token sent.
 */
export function picture(
  cx: Pick<Cx, 'env' | 'pictures'>,
  url: string | null | undefined,
  alt: string,
  cls: string,
): HTMLElement | null {
  const base = cx.env.base();
  const src = pictureUrl(url, base);
  if (src === null) return null;
  const fromService = onServiceOrigin(src, base);
  const img: HTMLImageElement = el('img', {
    src: fromService ? null : src,
    alt,
    loading: 'lazy',
    decoding: 'async',
  });
  const node = el(
    'button',
    {
      type: 'button',
      class: 'cx-picture ' + cls + (fromService ? ' is-loading' : ''),
      onclick: () => cx.env.openExternal(src),
      title: alt,
    },
    img,
  );
  if (fromService) {
    void cx.pictures.get(src).then((objectUrl) => {
      if (objectUrl === null) node.remove();
      else {
        img.src = objectUrl;
        node.classList.remove('is-loading');
      }
    });
  }
  return node;
}

/** The banner of a person's card: their design's picture, or nothing. */
export function banner(
  cx: Pick<Cx, 'env' | 'pictures'>,
  person: ConnectPerson,
  big = false,
): HTMLElement | null {
  const alt =
    person.name + "'s homestead design" + (person.setup?.title ? ': ' + person.setup.title : '');
  return picture(cx, person.banner_url, alt, big ? 'cx-banner cx-banner-big' : 'cx-banner');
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
