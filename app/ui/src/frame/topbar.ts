// The top bar: title, search, Feedback, the pack indicator and the account button.
import { avatarBadge, cachedAccount, onAccount } from '../account';
import {
  bus,
  currentSession,
  el,
  iconElement,
  isDesktop,
  libraryStatus,
  navigate,
  onSession,
  type LibraryStatus,
} from '../lib';
import { shortcutText } from '../lib/shortcuts';

export const FREE_PACK_TOOLTIP =
  'The free 2026 data holds county-level figures from public tables, with modelled estimates marked “est.” Zoning rules aren’t researched yet.';

export interface PackLabel {
  text: string;
  dot: 'sun' | 'leaf' | 'plain';
  tooltip: string | null;
}

/** What the pack indicator shows for a status (or null when the status call failed). */
export function packLabel(status: LibraryStatus | null, desktop: boolean): PackLabel {
  if (!status) return { text: 'Offline', dot: 'plain', tooltip: null };
  const activeInstalled =
    status.active_year !== null &&
    status.packs.some((p) => p.year === status.active_year && p.installed);
  if (activeInstalled) return { text: `${status.active_year} pack`, dot: 'leaf', tooltip: null };
  if (status.free) return { text: 'Free 2026 data', dot: 'sun', tooltip: FREE_PACK_TOOLTIP };
  return { text: desktop ? 'No pack installed' : 'Sample data', dot: 'sun', tooltip: null };
}

const PACK_NOTE_ID = 'pack-note';

/**
 * The pack indicator and the note that explains it. The note shows on hover, on keyboard focus
 * and, on a touch screen, at the first tap (the next tap goes to the Library), so its meaning
 * never hangs on a hover title alone.
 */
export function packIndicator(): HTMLElement {
  const note = el('span', { class: 'pack-note', id: PACK_NOTE_ID, role: 'tooltip' });
  let touchShown = false;
  const button = el('button', {
    class: 'pack-indicator',
    type: 'button',
    onclick: () => {
      if (touchShown || !note.textContent || !wrap.classList.contains('pack-touch')) {
        navigate('/library');
        return;
      }
      touchShown = true;
      wrap.classList.add('pack-note-open');
    },
    onpointerdown: (e: PointerEvent) => {
      wrap.classList.toggle('pack-touch', e.pointerType === 'touch');
    },
    onblur: () => {
      touchShown = false;
      wrap.classList.remove('pack-note-open');
    },
  });
  const wrap = el('span', { class: 'pack-wrap' }, button, note);
  let ask = 0;
  const fill = async () => {
    const mine = ++ask;
    let status: LibraryStatus | null;
    try {
      status = await libraryStatus();
    } catch {
      status = null;
    }
    if (mine !== ask) return;
    const label = packLabel(status, isDesktop);
    button.replaceChildren(
      el('span', { class: `pack-dot pack-dot-${label.dot}` }),
      el('span', null, label.text),
    );
    note.textContent = label.tooltip ?? '';
    if (label.tooltip) button.setAttribute('aria-describedby', PACK_NOTE_ID);
    else button.removeAttribute('aria-describedby');
  };
  void fill();
  bus.on('library', () => void fill());
  return wrap;
}

const AVATAR_PX = 30;

export interface AccountButtonOptions {
  /** Opens the sign-in dialog. */
  signIn: () => void;
}

/** The account button: "Sign in" signed out, the avatar signed in; redraws on session changes. */
export function accountButton(opts: AccountButtonOptions): HTMLButtonElement {
  const button = el('button', { class: 'account-button', type: 'button' });
  const draw = () => {
    const session = currentSession();
    if (!session) {
      button.title = 'Sign in for Ask Quilo, Places and Connect';
      button.removeAttribute('aria-label');
      button.onclick = () => opts.signIn();
      button.classList.remove('account-button-avatar');
      button.replaceChildren(iconElement('user', 16), el('span', null, 'Sign in'));
      return;
    }
    const account = cachedAccount();
    const name = account?.name || session.user.name || 'Account';
    button.title = `${name}: your account`;
    button.setAttribute('aria-label', 'Your account');
    button.onclick = () => navigate('/account');
    button.classList.add('account-button-avatar');
    button.replaceChildren(avatarBadge(account ?? { name: session.user.name }, AVATAR_PX));
  };
  draw();
  onSession(draw);
  onAccount(draw);
  return button;
}

export interface TopBar {
  element: HTMLElement;
  setTitle(text: string): void;
}

export interface TopBarOptions {
  openSearch: () => void;
  openFeedback: () => void;
  signIn: () => void;
  mac: boolean;
}

const SEARCH_LABEL = 'Search states and counties';

export function buildTopBar(opts: TopBarOptions): TopBar {
  const title = el('h1', { class: 'topbar-title' });
  const searchKey = shortcutText('K', opts.mac);
  const element = el(
    'header',
    { class: 'topbar', 'data-drag-region': true },
    title,
    el(
      'button',
      {
        class: 'topbar-search',
        type: 'button',
        // The key hint is drawn for the eye; the name says it in words a screen reader speaks.
        'aria-label': `${SEARCH_LABEL}, ${searchKey.spoken}`,
        'aria-keyshortcuts': searchKey.keys,
        onclick: () => opts.openSearch(),
      },
      iconElement('search', 16),
      el('span', { class: 'topbar-search-label' }, SEARCH_LABEL),
      el('kbd', { 'aria-hidden': 'true' }, searchKey.shown),
    ),
    el(
      'div',
      { class: 'topbar-right' },
      el(
        'button',
        {
          class: 'topbar-feedback',
          type: 'button',
          // Narrow windows show only the icon; the name stays.
          'aria-label': 'Feedback',
          title: 'Report a bug, suggest a feature or ask us a question',
          onclick: () => opts.openFeedback(),
        },
        iconElement('thread', 16),
        el('span', null, 'Feedback'),
      ),
      packIndicator(),
      accountButton({ signIn: opts.signIn }),
    ),
  );
  return {
    element,
    setTitle(text: string) {
      title.textContent = text;
    },
  };
}
