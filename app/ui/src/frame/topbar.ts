// The top bar: title, search, Feedback, the pack indicator and the account button.
import { bus, el, iconElement, isDesktop, libraryStatus, navigate, type LibraryStatus } from '../lib';
import { currentSession, onSession, type Session } from './session';

export const FREE_PACK_TOOLTIP =
  'The free 2026 data gives each county its state’s averages. Install a yearly pack for county-level numbers.';

export interface PackLabel {
  text: string;
  dot: 'sun' | 'leaf' | 'plain';
  tooltip: string | null;
}

/** What the pack indicator shows for a status (or null when the status call failed). */
export function packLabel(status: LibraryStatus | null, desktop: boolean): PackLabel {
  if (!status) return { text: 'Offline', dot: 'plain', tooltip: null };
  const activeInstalled =
    status.active_year !== null && status.packs.some((p) => p.year === status.active_year && p.installed);
  if (activeInstalled) return { text: `${status.active_year} pack`, dot: 'leaf', tooltip: null };
  if (status.free) return { text: 'Free 2026 data', dot: 'sun', tooltip: FREE_PACK_TOOLTIP };
  return { text: desktop ? 'No pack installed' : 'Sample data', dot: 'sun', tooltip: null };
}

export function packIndicator(): HTMLButtonElement {
  const button = el('button', { class: 'pack-indicator', type: 'button', onclick: () => navigate('/library') });
  let ask = 0;
  const fill = async () => {
    const mine = ++ask;
    let status: LibraryStatus | null = null;
    try {
      status = await libraryStatus();
    } catch {
      status = null;
    }
    if (mine !== ask) return;
    const label = packLabel(status, isDesktop);
    button.replaceChildren(el('span', { class: `pack-dot pack-dot-${label.dot}` }), el('span', null, label.text));
    if (label.tooltip) button.title = label.tooltip;
    else button.removeAttribute('title');
  };
  void fill();
  bus.on('library', () => void fill());
  return button;
}

function initials(name: string): string {
  return (
    name
      .split(/\s+/)
      .filter(Boolean)
      .slice(0, 2)
      .map((w) => w[0]!.toUpperCase())
      .join('') || '?'
  );
}

export interface AccountButtonOptions {
  /** Opens the sign-in dialog. */
  signIn: () => void;
}

/** The account button: "Sign in" signed out, the avatar signed in; redraws on session changes. */
export function accountButton(opts: AccountButtonOptions): HTMLButtonElement {
  const button = el('button', { class: 'account-button', type: 'button' });
  const draw = (session: Session | null) => {
    if (!session) {
      button.title = 'Sign in for Ask Quilo, Places and Connect';
      button.removeAttribute('aria-label');
      button.onclick = () => opts.signIn();
      button.replaceChildren(iconElement('user', 16), el('span', null, 'Sign in'));
      return;
    }
    const name = session.user.name || 'Account';
    button.title = `${name}: your account`;
    button.setAttribute('aria-label', 'Your account');
    button.onclick = () => navigate('/account');
    const url = session.user.avatar_url;
    const avatar =
      url && /^https:\/\//.test(url)
        ? el('img', { class: 'avatar', src: url, alt: '', width: '30', height: '30' })
        : el('span', { class: 'avatar avatar-initials' }, initials(name));
    button.replaceChildren(avatar);
  };
  draw(currentSession());
  onSession(draw);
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

export function buildTopBar(opts: TopBarOptions): TopBar {
  const title = el('h1', { class: 'topbar-title' });
  const element = el(
    'header',
    { class: 'topbar', 'data-drag-region': true },
    title,
    el(
      'button',
      { class: 'topbar-search', type: 'button', onclick: () => opts.openSearch() },
      iconElement('search', 16),
      el('span', null, 'Search states and counties'),
      el('kbd', null, opts.mac ? '⌘K' : '⌘K'),
    ),
    el(
      'div',
      { class: 'topbar-right' },
      el(
        'button',
        {
          class: 'topbar-feedback',
          type: 'button',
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
