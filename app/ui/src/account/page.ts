// The account page ("/account"): the signed-out invitation, or the account's head and its three
// cards (the AI guide's allowance, the profile form, more links and "Sign out").
import type { Cleanup, View } from '../lib/view';
import { isDesktop } from '../lib/bridge';
import { errorText } from '../lib/errors';
import { accentText, el, figureLabel, loadingIndicator, offlineState } from '../lib/dom';
import { toast } from '../lib/feedback';
import { iconElement } from '../lib/icons';
import { currentSession, onSession, signOut } from '../lib/session';
import { cachedAccount, getAccount, updateAccount } from './account';
import type { Account, Allowance } from './types';
import { syncStatusLine } from '../plan/sync-status';
import { avatarBadge } from './avatar';
import { signInDialog } from './dialog';

export const PORTRAIT_QUILO = '/img/quilo-sm.jpg';
const DISPLAY_NAME_MAX = 40;
const HEAD_AVATAR_PX = 76;

export const PAGE_TEXTS = {
  signedOutLede: 'Sign in to see your access, talk with Quilo, and post in Listings and Connect.',
  loading: 'Loading your account…',
  profileNote:
    'Your avatar shows top right and on your Connect card. Your email is never shown to other members.',
  connectLink: "Connect profile: interests, stage, where you're heading",
  meterLabel: 'Quilo messages used this month',
} as const;

/** A date-only text ("2026-10-21") is a calendar day, not a UTC midnight. */
function parseDate(text: string): Date | null {
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  const date = day ? new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3])) : new Date(text);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** Long month, day and year in the user's locale; null for a missing or unreadable date. */
export function longDate(text: string | null | undefined): string | null {
  if (!text) return null;
  const date = parseDate(text);
  return date
    ? date.toLocaleDateString(undefined, { year: 'numeric', month: 'long', day: 'numeric' })
    : null;
}

const grouped = (n: number) => (Number.isFinite(n) ? n.toLocaleString() : '—');

/** The share of the allowance used, in whole percent, at most 100; 0 without a limit. */
export function usedPercent(allowance: Allowance): number {
  if (!(allowance.monthly_limit > 0)) return 0;
  return Math.min(100, Math.round((allowance.used / allowance.monthly_limit) * 100));
}

function row(label: string, value: string): HTMLElement {
  return el(
    'div',
    { class: 'acct-row' },
    el('span', { class: 'acct-row-label' }, label),
    el('span', { class: 'acct-row-value' }, value),
  );
}

function guideCard(allowance: Allowance | null): HTMLElement {
  const a = allowance;
  const children: HTMLElement[] = [
    el(
      'div',
      { class: 'acct-card-head' },
      el('img', {
        class: 'acct-portrait',
        src: PORTRAIT_QUILO,
        alt: '',
        width: '48',
        height: '48',
      }),
      el(
        'div',
        null,
        figureLabel('9b', 'Quilo, your AI guide'),
        el('h3', { class: 'acct-card-title' }, a?.plan_label ?? 'Quilo'),
      ),
    ),
  ];
  if (a) {
    const percent = usedPercent(a);
    children.push(
      el(
        'div',
        {
          class: 'acct-meter',
          role: 'meter',
          'aria-label': PAGE_TEXTS.meterLabel,
          'aria-valuemin': '0',
          'aria-valuemax': String(a.monthly_limit),
          'aria-valuenow': String(a.used),
        },
        el('span', { class: 'acct-meter-bar', style: { width: `${percent}%` } }),
      ),
      row(
        'Messages left this month',
        `${grouped(a.remaining)} of ${grouped(a.monthly_limit + a.bonus_messages)}`,
      ),
      row('Resets', longDate(a.resets_at) ?? '—'),
    );
  }
  children.push(el('a', { class: 'btn btn-primary', href: '#/quilo' }, 'Ask Quilo'));
  return el('section', { class: 'acct-card acct-card-guide' }, ...children);
}

function profileCard(account: Account, redraw: (a: Account) => void): HTMLElement {
  const nameInput = el('input', {
    type: 'text',
    name: 'display_name',
    maxLength: DISPLAY_NAME_MAX,
    placeholder: 'The name other members see',
    autocomplete: 'nickname',
    value: account.display_name ?? '',
  });
  let chosen = account.avatar_key;
  const choices = account.avatars.map((a) => {
    const button = el(
      'button',
      {
        type: 'button',
        class: 'avatar-choice',
        role: 'radio',
        title: a.key,
        'aria-label': a.key,
        'aria-checked': String(a.key === chosen),
        onclick: () => {
          chosen = a.key;
          for (const b of choices) b.setAttribute('aria-checked', String(b.title === chosen));
        },
      },
      a.emoji,
    );
    return button;
  });
  const error = el('p', { class: 'acct-error', role: 'alert' });
  const save = el('button', { type: 'submit', class: 'btn btn-primary' }, 'Save');
  const form = el(
    'form',
    { class: 'acct-card acct-card-profile' },
    figureLabel('9c', 'Profile'),
    el(
      'label',
      { class: 'acct-field' },
      el('span', { class: 'acct-field-label' }, 'Display name'),
      nameInput,
    ),
    el(
      'div',
      { class: 'acct-field' },
      el('span', { class: 'acct-field-label', id: 'acct-avatar-label' }, 'Avatar'),
      el(
        'div',
        { class: 'avatar-choices', role: 'radiogroup', 'aria-labelledby': 'acct-avatar-label' },
        ...choices,
      ),
    ),
    el('p', { class: 'acct-note' }, PAGE_TEXTS.profileNote),
    error,
    el('div', { class: 'acct-actions' }, save),
  );
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    error.textContent = '';
    save.disabled = true;
    updateAccount({ display_name: nameInput.value, avatar_key: chosen }).then(
      (updated) => {
        toast('Saved', 'ok');
        redraw(updated);
      },
      (err: unknown) => {
        error.textContent = errorText(err);
        save.disabled = false;
      },
    );
  });
  return form;
}

function moreCard(): HTMLElement {
  const links = el(
    'nav',
    { class: 'acct-links' },
    isDesktop
      ? el(
          'a',
          { class: 'acct-link', href: '#/library' },
          iconElement('library', 16),
          el('span', null, 'Library'),
        )
      : null,
    el(
      'a',
      { class: 'acct-link', href: '#/connect/profile' },
      iconElement('connect', 16),
      el('span', null, PAGE_TEXTS.connectLink),
    ),
  );
  return el(
    'section',
    { class: 'acct-card acct-card-more' },
    figureLabel('9d', 'More'),
    links,
    syncStatusLine(),
    el(
      'div',
      { class: 'acct-actions' },
      el(
        'button',
        { type: 'button', class: 'btn btn-quiet', onclick: () => signOut() },
        'Sign out',
      ),
    ),
  );
}

function accountHead(account: Account): HTMLElement {
  const since = longDate(account.member_since);
  return el(
    'header',
    { class: 'acct-head' },
    avatarBadge(account, HEAD_AVATAR_PX),
    el(
      'div',
      { class: 'acct-head-text' },
      figureLabel(9, 'Account'),
      el('h2', { class: 'acct-name' }, account.name),
      el('p', { class: 'acct-email' }, account.email),
      since ? el('p', { class: 'acct-since' }, `Member since ${since}`) : null,
    ),
  );
}

function signedOutPage(reload: () => void): HTMLElement {
  const open = (mode: 'signin' | 'signup') => () => {
    void signInDialog(null, mode).then(reload);
  };
  return el(
    'section',
    { class: 'acct-signed-out' },
    figureLabel(9, 'Account'),
    el('h2', { class: 'acct-title' }, accentText('Your *account.*')),
    el('p', { class: 'acct-lede' }, PAGE_TEXTS.signedOutLede),
    el(
      'div',
      { class: 'acct-actions' },
      el(
        'button',
        { type: 'button', class: 'btn btn-primary', onclick: open('signin') },
        'Sign in',
      ),
      el(
        'button',
        { type: 'button', class: 'btn btn-quiet', onclick: open('signup') },
        'Create an account',
      ),
    ),
  );
}

/** The route view of "/account". */
export const AccountPage: View = (container): Cleanup => {
  const page = el('div', { class: 'acct-page', dataset: { view: 'Account' } });
  container.append(page);
  let mounted = true;
  let asked = 0;

  const showAccount = (account: Account) => {
    page.replaceChildren(
      accountHead(account),
      el(
        'div',
        { class: 'acct-cards' },
        guideCard(account.velko),
        profileCard(account, showAccount),
        moreCard(),
      ),
    );
  };

  const load = () => {
    const mine = ++asked;
    if (!currentSession()) {
      page.replaceChildren(signedOutPage(load));
      return;
    }
    const cached = cachedAccount();
    if (cached) showAccount(cached);
    else page.replaceChildren(loadingIndicator(PAGE_TEXTS.loading));
    getAccount().then(
      (account) => {
        if (mounted && mine === asked) showAccount(account);
      },
      (err: unknown) => {
        if (!mounted || mine !== asked || cached) return;
        // Signing out needs no service: the local session goes, the token expires on its own.
        page.replaceChildren(
          offlineState(
            errorText(err),
            load,
            el(
              'button',
              { type: 'button', class: 'btn btn-quiet', onclick: () => signOut() },
              'Sign out',
            ),
          ),
        );
      },
    );
  };

  const off = onSession(() => load());
  load();
  return () => {
    mounted = false;
    off();
  };
};
