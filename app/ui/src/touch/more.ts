// The More page: the sections without a tab, then the data pack, the account and the theme, then
// Feedback. Its rows draw anew on session changes, on `theme` and on `library`.
import { signInDialog } from '../account/dialog';
import { openFeedback, onFeedbackUnread } from '../help';
import { bus } from '../lib/bus';
import { accentText, el, figureLabel } from '../lib/dom';
import { iconElement } from '../lib/icons';
import { isDesktop, libraryStatus } from '../lib/bridge';
import { currentSession, onSession, signOut } from '../lib/session';
import { currentTheme } from '../lib/theme';
import type { LibraryStatus } from '../lib/types';
import type { Cleanup, RouteArgs } from '../lib/view';

export interface SectionRow {
  path: string;
  icon: string;
  label: string;
  sub: string;
}

export const SECTION_ROWS: readonly SectionRow[] = [
  {
    path: '/brain-trust',
    icon: 'people',
    label: 'Brain Trust',
    sub: 'The thinkers behind Tarnwick, their claims in their own words',
  },
  {
    path: '/thinkers',
    icon: 'library',
    label: 'Thinkers',
    sub: 'The people behind simple living, tiny homes and permaculture',
  },
  {
    path: '/places',
    icon: 'listings',
    label: 'Places',
    sub: 'Communities, stays, homes and land, and what people are looking for',
  },
  { path: '/sim', icon: 'sim', label: 'Simulator', sub: 'Design your shelter and systems in 3D' },
  {
    path: '/guides',
    icon: 'guides',
    label: 'Guides',
    sub: 'State and county PDF guides, the yearly data pack',
  },
  {
    path: '/library',
    icon: 'library',
    label: 'Library',
    sub: 'Your packs, guides and this device',
  },
];

export const CHECKING = 'Checking…';
export const FOOTNOTE = 'Tarnwick · the platform for alternative living';
const ROW_ICON_PX = 20;

/** The data pack row's second line for a status (null: the call failed). */
export function packLine(status: LibraryStatus | null, desktop: boolean): string {
  if (!status) return 'Offline';
  const year = status.active_year;
  if (year !== null && status.packs.some((p) => p.year === year && p.installed))
    return `${year} pack active · works offline`;
  return desktop ? 'No pack installed' : 'Sample data preview';
}

/** The Feedback row's second line for a count of conversations with unread replies. */
export function feedbackLine(unread: number): string {
  if (unread <= 0) return 'Report a bug, suggest a feature, ask us anything';
  return `${unread} new ${unread === 1 ? 'reply' : 'replies'} from Brannoc and Orlan`;
}

interface RowParts {
  icon: string;
  label: string;
  sub: string;
  /** What stands at the row's end: a chevron unless given. */
  end?: HTMLElement;
}

function rowBody(parts: RowParts): Element[] {
  return [
    el('span', { class: 'm-row-icon' }, iconElement(parts.icon, ROW_ICON_PX)),
    el(
      'span',
      { class: 'm-row-text' },
      el('span', { class: 'm-row-label' }, parts.label),
      el('span', { class: 'm-row-sub' }, parts.sub),
    ),
    parts.end ?? iconElement('chevron', 16, 'm-row-end'),
  ];
}

function linkRow(path: string, parts: RowParts): HTMLElement {
  return el('a', { class: 'm-row', href: '#' + path }, ...rowBody(parts));
}

function buttonRow(run: () => void, parts: RowParts): HTMLElement {
  return el('button', { type: 'button', class: 'm-row', onclick: run }, ...rowBody(parts));
}

function accountRow(): HTMLElement {
  const session = currentSession();
  if (session)
    return buttonRow(() => signOut(), {
      icon: 'user',
      label: session.user.name || 'Account',
      sub: 'Signed in · tap to sign out',
    });
  return buttonRow(() => void signInDialog(), {
    icon: 'user',
    label: 'Sign in',
    sub: 'For Listings & Community. Packs work without it.',
  });
}

function themeRow(): HTMLElement {
  const dark = currentTheme() === 'dark';
  return buttonRow(() => bus.emit('theme:toggle'), {
    icon: dark ? 'sun' : 'moon',
    label: dark ? 'Ivory paper' : 'Dark forest',
    sub: 'Switch theme',
  });
}

function feedbackRow(unread: number): HTMLElement {
  return buttonRow(() => openFeedback(), {
    icon: 'thread',
    label: 'Feedback',
    sub: feedbackLine(unread),
    end:
      unread > 0
        ? el('span', { class: 'm-count', 'aria-hidden': 'true' }, String(unread))
        : undefined,
  });
}

/** The More page's view. */
export function MorePage(container: HTMLElement, _args?: RouteArgs): Cleanup {
  const sections = el('div', { class: 'm-group' });
  const settings = el('div', { class: 'm-group' });
  const help = el('div', { class: 'm-group' });
  container.append(
    el(
      'section',
      { class: 'm-more', dataset: { view: 'More' } },
      figureLabel(10, 'Field kit'),
      el('h1', { class: 'm-more-title' }, accentText('Everything *else.*')),
      sections,
      settings,
      help,
      el('p', { class: 'm-foot' }, FOOTNOTE),
    ),
  );
  sections.append(...SECTION_ROWS.map((r) => linkRow(r.path, r)));

  let status: LibraryStatus | null | undefined;
  let ask = 0;
  let unread = 0;
  const drawSettings = () => {
    const pack = status === undefined ? CHECKING : packLine(status, isDesktop);
    settings.replaceChildren(
      linkRow('/library', { icon: 'layers', label: 'Data pack', sub: pack }),
      accountRow(),
      themeRow(),
    );
  };
  const checkPack = () => {
    const mine = ++ask;
    libraryStatus().then(
      (s) => {
        if (mine !== ask) return;
        status = s;
        drawSettings();
      },
      () => {
        if (mine !== ask) return;
        status = null;
        drawSettings();
      },
    );
  };
  const drawHelp = () => help.replaceChildren(feedbackRow(unread));
  drawSettings();
  checkPack();
  const offs = [
    onSession(drawSettings),
    bus.on('theme', drawSettings),
    bus.on('library', checkPack),
    onFeedbackUnread((n) => {
      unread = n;
      drawHelp();
    }),
  ];
  drawHelp();
  return () => {
    ask++;
    offs.forEach((off) => off());
  };
}
