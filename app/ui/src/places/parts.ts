// Pieces the marketplace pages share: the tab strip, the note panel, the report dialog, the
// land-scam checklist, member lines, preview banners, the place card and its heart.
import { requireSignIn } from '../account/dialog';
import {
  appendChildren,
  el,
  htmlToElement,
  iconElement,
  imageOrFigure,
  communityImageUrl,
  isBrowser,
  modal,
  navigate,
  storage,
  toast,
  type Child,
  type StoredList,
} from '../lib';
import * as v from 'valibot';
import type { PlaceCard } from './cards';
import { gradeChip, gradeLetter } from './helpers';
import { NOTE_MAX, NOTE_MIN, SHORT_NOTE_TEXT } from './preview';
import { REPORT_REASONS, statusChipText, type Member, type MyInquiry } from './records';
import { report, type ReportSubject } from './service';

export const SAVED_KEY = 'tarnwick.places.saved';
const DETAILS_MAX = 2000;
const SAVE_TOAST_MS = 1800;
const memberSince = new Intl.DateTimeFormat('en-US', {
  month: 'short',
  year: 'numeric',
  timeZone: 'UTC',
});

/** The date a member joined, as "Apr 2025"; the text as given when it is not a date. */
export function sinceText(date: string | null | undefined): string {
  if (!date) return '';
  const t = Date.parse(date);
  return Number.isFinite(t) ? memberSince.format(new Date(t)) : date;
}

/** "Listed by" + name + " · member since " + date. */
export function memberLine(label: string, member: Member | null | undefined): HTMLElement {
  return el(
    'p',
    { class: 'mk-member' },
    el('span', { class: 'muted' }, label + ' '),
    el('strong', null, member?.name || 'A member'),
    member?.member_since
      ? el('span', { class: 'muted' }, ' · member since ' + sinceText(member.member_since))
      : null,
  );
}

/** Text with its line breaks kept (never markup). */
export function paragraphText(text: string, cls = 'mk-text'): HTMLElement {
  return el('div', { class: cls }, text);
}

/** A path segment as links write it (ids are URI-encoded there); a malformed one as it stands. */
export function decodedSegment(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

export function routeLink(href: string, label: Child, cls = ''): HTMLAnchorElement {
  return el('a', { href: '#' + href, class: cls || null }, label);
}

export function backLink(href: string, label: string): HTMLAnchorElement {
  return el('a', { href: '#' + href, class: 'mk-back' }, iconElement('back', 14), label);
}

export type MarketTab = 'communities' | 'homes' | 'wanted' | 'mine' | '';

/** "Communities", "Homes and land", "Looking for" and the "Your listings and notes" button. */
export function marketTabs(current: MarketTab): HTMLElement {
  const tab = (id: MarketTab, label: string, href: string) =>
    el(
      'a',
      { href: '#' + href, class: 'mk-tab', 'aria-current': current === id ? 'page' : null },
      label,
    );
  return el(
    'nav',
    { class: 'mk-tabs', 'aria-label': 'Marketplace' },
    tab('communities', 'Communities', '/places/communities'),
    tab('homes', 'Homes and land', '/places/homes'),
    tab('wanted', 'Looking for', '/listings/wanted'),
    el(
      'button',
      {
        type: 'button',
        class: 'btn btn-sm mk-mine' + (current === 'mine' ? ' is-current' : ''),
        'aria-pressed': current === 'mine' ? 'true' : 'false',
        onclick: () =>
          void requireSignIn('Sign in to see your listings and notes.', () =>
            navigate('/listings/mine'),
          ),
      },
      'Your listings and notes',
    ),
  );
}

/** The status chip of a note, listing or post; pending listings and posts read "In review". */
export function statusChip(status: string | null | undefined, review = false): HTMLSpanElement {
  const s = status || 'active';
  if (review && s === 'pending') return el('span', { class: 'chip chip-sometimes' }, 'In review');
  const cls = ['accepted', 'active'].includes(s)
    ? 'chip-allowed'
    : ['declined', 'rejected'].includes(s)
      ? 'chip-prohibited'
      : s === 'pending'
        ? 'chip-sometimes'
        : 'chip-soft';
  return el('span', { class: 'chip ' + cls }, statusChipText(s));
}

/** The preview's banner above sample pages. */
export function previewBanner(text: string): HTMLElement | null {
  if (!isBrowser) return null;
  return el(
    'p',
    { class: 'desktop-note mk-banner', role: 'note' },
    iconElement('info', 16),
    el('span', null, text),
  );
}

/** The land-scam checklist. */
export function scamChecklist(): HTMLElement {
  return el(
    'section',
    { class: 'mk-scam panel' },
    el('h3', null, iconElement('shield', 16), 'Land-scam checklist'),
    el(
      'ul',
      null,
      el('li', null, 'Visit in person before you pay anything.'),
      el('li', null, 'Never send a deposit by wire, gift card, Zelle, Cash App or crypto.'),
      el('li', null, 'Check the deed at the county recorder and the zoning with the county.'),
      el('li', null, 'If the owner is "overseas" or can\'t meet, walk away and report it.'),
    ),
  );
}

export interface NotePanelOptions {
  title: string;
  existing: MyInquiry | null;
  placeholder: string;
  send: (note: string) => Promise<void>;
}

function sentState(existing: MyInquiry): HTMLElement {
  const head =
    existing.status === 'accepted'
      ? 'They accepted your note'
      : existing.status === 'declined'
        ? 'They passed this time'
        : 'Note sent. Waiting for a reply.';
  return el(
    'section',
    { class: 'mk-note panel is-sent', dataset: { status: existing.status } },
    el('h3', null, head),
    existing.reply ? el('blockquote', { class: 'mk-reply' }, existing.reply) : null,
    existing.status === 'accepted'
      ? el(
          'p',
          { class: 'mk-fine muted' },
          "Keep talking in your Tarnwick messages. Share a phone number only when you're ready.",
        )
      : null,
  );
}

/** The private-note panel: the sent note's state, or the box that sends one. */
export function notePanel(options: NotePanelOptions): HTMLElement {
  if (options.existing) return sentState(options.existing);
  const box = el('textarea', {
    class: 'mk-textarea',
    rows: 4,
    maxlength: NOTE_MAX,
    placeholder: options.placeholder,
    'aria-label': options.title,
  });
  const counter = el('span', { class: 'mk-counter muted' }, `0 / ${NOTE_MAX}`);
  const error = el('p', { class: 'mk-error', role: 'alert' });
  const button = el('button', { type: 'button', class: 'btn btn-primary' }, 'Send note');
  const panel = el(
    'section',
    { class: 'mk-note panel' },
    el('h3', null, options.title),
    el(
      'p',
      { class: 'mk-fine muted' },
      'A private note, not an email. They choose whether to answer. No links or phone numbers in a first note.',
    ),
    box,
    el('div', { class: 'mk-note-foot' }, counter, button),
    error,
  );
  box.addEventListener('input', () => {
    counter.textContent = `${box.value.length} / ${NOTE_MAX}`;
  });
  button.addEventListener('click', () => {
    void requireSignIn('Sign in to send a note.', async () => {
      const note = box.value.trim();
      if (note.length < NOTE_MIN) {
        error.textContent = SHORT_NOTE_TEXT;
        return;
      }
      error.textContent = '';
      button.disabled = true;
      try {
        await options.send(note);
        toast("Note sent. You'll see their answer under Your listings and notes.", 'ok');
        panel.replaceWith(sentState({ status: 'pending', reply: null }));
      } catch (e) {
        error.textContent = e instanceof Error ? e.message : String(e);
        button.disabled = false;
      }
    });
  });
  return panel;
}

/** A "Report" button that asks for sign-in and opens the report dialog. */
export function reportButton(
  subject: ReportSubject,
  id: string,
  label = 'Report',
  onSent?: () => void,
): HTMLButtonElement {
  return el(
    'button',
    {
      type: 'button',
      class: 'btn btn-sm btn-ghost mk-report',
      onclick: () =>
        void requireSignIn('Sign in to report.', () => openReport(subject, id, onSent)),
    },
    iconElement('flag', 14),
    label,
  );
}

function openReport(subject: ReportSubject, id: string, onSent?: () => void): void {
  const group = 'report-' + Math.random().toString(36).slice(2);
  const radios = REPORT_REASONS.map((r, i) =>
    el(
      'label',
      { class: 'mk-radio' },
      el('input', { type: 'radio', name: group, value: r.id, checked: i === 0 }),
      el('span', null, r.label),
    ),
  );
  const details = el('textarea', {
    class: 'mk-textarea',
    rows: 3,
    maxlength: DETAILS_MAX,
    'aria-label': 'What happened? (optional)',
  });
  const send = el('button', { type: 'button', class: 'btn btn-primary' }, 'Send report');
  const close = modal(
    el(
      'div',
      { class: 'mk-report-dialog' },
      el('h2', null, 'Report this'),
      el(
        'p',
        { class: 'muted' },
        "People at Tarnwick read every report. The other person isn't told who reported them.",
      ),
      el(
        'fieldset',
        { class: 'mk-reasons' },
        el('legend', { class: 'mk-label' }, 'Reason'),
        radios,
      ),
      el('label', { class: 'mk-label' }, 'What happened? (optional)', details),
      el('div', { class: 'mk-actions' }, send),
    ),
    { label: 'Report this' },
  );
  send.addEventListener('click', () => {
    const picked =
      radios.map((r) => r.querySelector('input')).find((i) => i?.checked)?.value ??
      REPORT_REASONS[0].id;
    send.disabled = true;
    report(subject, id, picked, details.value)
      .then(() => {
        close();
        toast("Thanks. We'll take a look.", 'ok');
        onSent?.();
      })
      .catch((e: unknown) => {
        toast(e instanceof Error ? e.message : String(e), 'error');
        send.disabled = false;
      });
  });
}

// ---- saved places ----

const SAVED_LIST: StoredList<v.StringSchema<undefined>> & { shape: 'array' } = {
  key: SAVED_KEY,
  entry: v.string(),
  shape: 'array',
  unreadable:
    "Your saved places couldn't be read. They are kept aside; hearts you tap start a new list.",
};

/** The saved card keys that read; the rest are kept aside. */
export function savedKeys(): Set<string> {
  return new Set(storage.readList(SAVED_LIST));
}

/** Saves or removes a key; answers whether it is saved now. */
export function toggleSaved(key: string): boolean {
  const keys = savedKeys();
  const now = !keys.has(key);
  if (now) keys.add(key);
  else keys.delete(key);
  storage.set(SAVED_KEY, Array.from(keys));
  return now;
}

const HEART =
  '<svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true" focusable="false">' +
  '<path d="M12 20s-7-4.4-7-10a4 4 0 0 1 7-2.6A4 4 0 0 1 19 10c0 5.6-7 10-7 10z" stroke="currentColor" stroke-width="1.8" stroke-linejoin="round"/></svg>';

/** The heart that saves a place on this device. */
export function heartButton(
  key: string,
  title: string,
  onChange?: (saved: boolean) => void,
): HTMLButtonElement {
  const button = el(
    'button',
    { type: 'button', class: 'heart' },
    htmlToElement<SVGSVGElement>(HEART),
  );
  const show = (saved: boolean) => {
    button.classList.toggle('is-saved', saved);
    button.setAttribute('aria-pressed', saved ? 'true' : 'false');
    button.title = saved ? 'Saved. Remove ' + title : 'Save ' + title;
    button.setAttribute('aria-label', button.title);
  };
  show(savedKeys().has(key));
  button.addEventListener('click', (e) => {
    e.preventDefault();
    e.stopPropagation();
    const saved = toggleSaved(key);
    show(saved);
    toast(
      saved ? 'Saved. Find it under Saved in Places.' : 'Removed from Saved.',
      'ok',
      SAVE_TOAST_MS,
    );
    onChange?.(saved);
  });
  return button;
}

/** The card's picture: the community's drawn scene (removed when it fails) or the listing's photo. */
export function cardArt(card: PlaceCard): HTMLElement {
  const frame = el('div', { class: 'pc-art' });
  if ('community' in card.art) {
    const img = el('img', {
      src: communityImageUrl(card.art.community),
      alt: '',
      loading: 'lazy',
      draggable: 'false',
    });
    img.addEventListener('error', () => {
      img.remove();
      frame.classList.add('no-art');
    });
    frame.append(img);
  } else {
    frame.append(htmlToElement(imageOrFigure(card.art.photo, card.art.alt)));
  }
  return frame;
}

export interface CardOptions {
  medians: ReadonlyMap<string, number>;
  onHeart?: (saved: boolean) => void;
  onHover?: (key: string | null) => void;
}

/** One place card: a link to its page with art, heart, kind, fit badge, price, title and facts. */
export function placeCardElement(card: PlaceCard, options: CardOptions): HTMLAnchorElement {
  const art = cardArt(card);
  appendChildren(art, [
    heartButton(card.key, card.title, options.onHeart),
    el('span', { class: 'pc-kind' }, card.kindLabel),
    card.fit.length
      ? el('span', { class: 'pc-fit', title: card.fit.join(' · ') }, 'Fits your plan')
      : null,
  ]);
  const median = options.medians.get(card.state);
  const letter = gradeLetter(median);
  const link = el(
    'a',
    { class: 'pc', href: '#' + card.href, dataset: { key: card.key, type: card.type } },
    art,
    el(
      'div',
      { class: 'pc-body' },
      el(
        'div',
        { class: 'pc-price' },
        el('strong', null, card.priceMain),
        card.type === 'home' && card.priceSub ? el('small', null, ' ' + card.priceSub) : null,
      ),
      el('h3', { class: 'pc-title' }, card.title),
      el(
        'div',
        { class: 'pc-place muted' },
        card.place ? `${card.place}, ${card.state}` : card.state,
      ),
      card.facts.length ? el('div', { class: 'pc-facts' }, card.facts.join(' · ')) : null,
      letter
        ? el(
            'div',
            { class: 'pc-grade' },
            gradeChip(letter, 'State Solvane Score'),
            el('span', { class: 'muted' }, card.state + ' Solvane Score'),
          )
        : null,
    ),
  );
  if (options.onHover) {
    const hover = options.onHover;
    link.addEventListener('mouseenter', () => hover(card.key));
    link.addEventListener('mouseleave', () => hover(null));
  }
  return link;
}
