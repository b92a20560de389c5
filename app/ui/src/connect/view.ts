// The Connect view: its states (no service, signed out, loading, failed), the tabs with their
// counts, the account banners, and the page of the route below them.
import { signInDialog } from '../account/dialog';
import { APP_URL } from '../lib/config';
import { accentText, el, figureLabel, isTouchLayout } from '../lib/dom';
import { toast } from '../lib/feedback';
import { openCounty, navigate } from '../lib/bus';
import { apiPicture, hasServer, offlineText, serviceBase } from '../lib/api';
import { openExternal } from '../lib/bridge';
import { currentSession } from '../lib/session';
import { pageStorage } from '../lib/storage';
import type { Cleanup, RouteArgs } from '../lib/view';
import { connectApi } from './api';
import { chatPage } from './chat';
import { chatsTab } from './chats';
import { circlePage } from './circle';
import { circlesTab } from './circles';
import { marketTab } from './market';
import { peopleTab } from './people';
import { personPage } from './person';
import { profileEditor } from './profile';
import { requestsTab } from './requests';
import { safetyPage } from './safety';
import { errText, loadingRow, ServicePictures, type ConnectEnv, type Cx } from './ui';
import './connect.css';

export const NO_SERVICE_TEXT = 'Connect needs the Tarnwick server.';
export const SIGN_IN_TEXT = 'Sign in to use Connect.';

type Tab = 'people' | 'market' | 'circles' | 'chats' | 'requests' | 'profile';
const TABS: readonly [Tab, string][] = [
  ['people', 'People like you'],
  ['market', 'Offers & needs'],
  ['circles', 'Circles'],
  ['chats', 'Chats'],
  ['requests', 'Requests'],
  ['profile', 'My card'],
];
/** The routes of market and circles, which the touch layout leaves out. */
const WIDE_ONLY = new Set(['market', 'circles', 'circle']);
/** The tab each page belongs to. */
const TAB_OF: Record<string, Tab> = {
  people: 'people',
  person: 'people',
  market: 'market',
  circles: 'circles',
  circle: 'circles',
  chats: 'chats',
  chat: 'chats',
  safety: 'chats',
  requests: 'requests',
  profile: 'profile',
};

/** The page a route's captures name: its tab or page, and an id when one is given. */
export function connectRoute(
  params: readonly string[],
  touch: boolean,
): { page: string; id: string | null } {
  const [first, second] = params;
  let page = first && first in TAB_OF ? first : 'people';
  if (touch && WIDE_ONLY.has(page)) page = 'people';
  const needsId = page === 'person' || page === 'chat' || page === 'circle';
  const id = second && /^\d+$/.test(second) ? second : null;
  if (needsId && id === null) return { page: TAB_OF[page], id: null };
  return { page, id: needsId ? id : null };
}

/** The environment of the page itself. */
export function pageEnv(touch: boolean): ConnectEnv {
  return {
    api: connectApi(),
    base: serviceBase,
    fetchPicture: apiPicture,
    objectUrls: {
      create: (blob) => URL.createObjectURL(blob),
      revoke: (url) => URL.revokeObjectURL(url),
    },
    hasServer,
    signedIn: () => currentSession() !== null,
    accountName: () => currentSession()?.user.name ?? '',
    signIn: (message) => signInDialog(message),
    navigate,
    back: () => history.back(),
    openExternal: (url) => void openExternal(url),
    openCounty,
    confirm: (text) => window.confirm(text),
    toast,
    now: () => Date.now(),
    every: (ms, run) => {
      const timer = setInterval(run, ms);
      return () => clearInterval(timer);
    },
    visible: () => document.visibilityState !== 'hidden',
    storage: pageStorage,
    touch,
  };
}

function head(): HTMLElement {
  return el(
    'header',
    { class: 'page-head' },
    figureLabel(7, 'Connect'),
    el('h1', { class: 'page-title' }, accentText('Find *your people.*')),
    el(
      'p',
      { class: 'page-lede' },
      "Near you now, or where you're heading. No public posts and no comment threads: every chat starts with the other person's yes.",
    ),
  );
}

function noService(): HTMLElement {
  return el(
    'div',
    { class: 'cx-state panel' },
    el('p', { class: 'cx-state-title' }, NO_SERVICE_TEXT),
    el(
      'p',
      { class: 'muted' },
      'It works in the Tarnwick desktop application and in the web application at ' + APP_URL + '.',
    ),
  );
}

function signedOut(env: ConnectEnv): HTMLElement {
  return el(
    'div',
    { class: 'cx-state cx-welcome panel' },
    el('p', { class: 'cx-emoji-row', 'aria-hidden': 'true' }, '🌧️ 🐐 ⛺ 📚 🌻'),
    el('h2', { class: 'cx-h2' }, accentText('Make a card, meet *like minds.*')),
    el(
      'p',
      { class: 'muted' },
      "Pick your interests and places, and we'll suggest a few people a week who live near you or are heading the same way. A free Tarnwick account is all you need.",
    ),
    el(
      'button',
      {
        type: 'button',
        class: 'btn btn-primary',
        onclick: () => {
          void env.signIn(SIGN_IN_TEXT).then((ok) => {
            if (ok) env.navigate('/connect');
          });
        },
      },
      'Sign in or create an account',
    ),
  );
}

function tabs(cx: Cx, current: Tab): HTMLElement {
  const counts: Partial<Record<Tab, number>> = {
    chats: cx.me.counts.unread,
    requests: cx.me.counts.requests,
  };
  return el(
    'nav',
    { class: 'cx-tabs', 'aria-label': 'Connect' },
    TABS.filter(([tab]) => !(cx.env.touch && WIDE_ONLY.has(tab))).map(([tab, label]) =>
      el(
        'a',
        {
          href: '#/connect/' + tab,
          class: 'cx-tab',
          'aria-current': tab === current ? 'page' : null,
        },
        label,
        counts[tab] ? el('span', { class: 'tab-count' }, String(counts[tab])) : null,
      ),
    ),
  );
}

function accountBanner(cx: Cx): HTMLElement | null {
  if (cx.me.paused)
    return el(
      'p',
      { class: 'cx-banner-note panel', role: 'status' },
      'Connecting is paused on your account while we look at a report. You can still read your chats.',
    );
  if (cx.me.new_account)
    return el(
      'p',
      { class: 'cx-banner-note panel', role: 'status' },
      'Welcome! For your first two weeks you can send ' +
        cx.me.limits.requests_per_day +
        ' requests a day, links wait, and circles open up after that.',
    );
  return null;
}

async function drawPage(cx: Cx, body: HTMLElement, page: string, id: string | null): Promise<void> {
  switch (page) {
    case 'profile':
      return profileEditor(cx, body);
    case 'person':
      return personPage(cx, body, id ?? '');
    case 'requests':
      return requestsTab(cx, body);
    case 'chats':
      return chatsTab(cx, body);
    case 'chat':
      return chatPage(cx, body, id ?? '');
    case 'safety':
      return safetyPage(cx, body);
    case 'market':
      return marketTab(cx, body);
    case 'circles':
      return circlesTab(cx, body);
    case 'circle':
      return circlePage(cx, body, id ?? '');
    default:
      return cx.me.profile === null ? profileEditor(cx, body) : peopleTab(cx, body);
  }
}

/** Mounts Connect into a container; answers the cleanup that stops its polling. */
export function mountConnect(container: HTMLElement, args: RouteArgs, env: ConnectEnv): Cleanup {
  let alive = true;
  const stops: (() => void)[] = [];
  const root = el('div', { class: 'page cx-page' });
  container.replaceChildren(root);
  const { page, id } = connectRoute(args.params, env.touch);

  const start = async () => {
    root.replaceChildren(head());
    if (!env.hasServer()) {
      root.append(noService());
      return;
    }
    if (!env.signedIn()) {
      root.append(signedOut(env));
      return;
    }
    const loading = loadingRow();
    root.append(loading);
    let catalog, me;
    try {
      [catalog, me] = await Promise.all([env.api.catalog(), env.api.me()]);
    } catch (err) {
      if (alive)
        loading.replaceWith(
          el(
            'p',
            { class: 'cx-error', role: 'alert' },
            'Connect needs an internet connection. ' + offlineText(err),
          ),
        );
      return;
    }
    if (!alive) return;
    const pictures = new ServicePictures(env);
    stops.push(() => pictures.release());
    const cx: Cx = {
      env,
      catalog,
      me,
      alive: () => alive,
      onLeave: (stop) => {
        if (alive) stops.push(stop);
        else stop();
      },
      redraw: () => {
        if (!alive) return;
        for (const stop of stops.splice(0)) stop();
        void start();
      },
      pictures,
    };
    const body = el('div', { class: 'cx-body' }, loadingRow());
    loading.replaceWith(tabs(cx, TAB_OF[page] ?? 'people'), accountBanner(cx) ?? '', body);
    try {
      await drawPage(cx, body, page, id);
    } catch (err) {
      if (alive) body.replaceChildren(el('p', { class: 'cx-error', role: 'alert' }, errText(err)));
    }
  };
  void start();
  return () => {
    alive = false;
    for (const stop of stops.splice(0)) stop();
  };
}

/** The route view of both layouts; the touch layout has no market or circles. */
export function Connect(container: HTMLElement, args: RouteArgs): Cleanup {
  return mountConnect(container, args, pageEnv(isTouchLayout()));
}
