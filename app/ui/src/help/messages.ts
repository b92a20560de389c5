// What the feedback dialog draws from a conversation: the team's presence, the list of
// conversations, each message in its bubble, the typing dots and the kind chips. Every text from
// the service goes into the page as text.
import { el, iconElement } from '../lib';
import type { FeedbackMessage, FeedbackThread, StaffPresence } from './api';
import { FEEDBACK_KINDS, kindText } from './kinds';
import { dayLabel, messageTime, openingBody } from './texts';

const BRANNOC_PORTRAIT = '/img/brannoc-sm.jpg';
export const BRAND_MARK = '/icon.svg';

export function kindIcon(kind: string, size = 16): SVGSVGElement {
  return iconElement(kindText(kind).icon, size, 'fb-kind-icon');
}

export function statusPill(t: FeedbackThread): HTMLElement {
  return el('span', { class: t.open ? 'fb-pill' : 'fb-pill is-closed' }, t.status_label);
}

/** Who of the team is online, and Brannoc when the AI desk is on. */
export function presenceRow(p: StaffPresence): HTMLElement {
  const row = el('div', { class: 'fb-people' });
  for (const m of p.team) {
    row.appendChild(
      el(
        'span',
        {
          class: m.online ? 'fb-person is-online' : 'fb-person',
          title: `${m.name} is ${m.online ? 'online' : 'away'}`,
        },
        el('span', { class: 'fb-dot' }),
        m.name,
      ),
    );
  }
  if (p.tavry) {
    row.appendChild(
      el(
        'span',
        { class: 'fb-person is-ai', title: 'Brannoc, our AI help desk, is here' },
        el('img', { src: BRANNOC_PORTRAIT, alt: '', class: 'fb-face' }),
        'Brannoc',
      ),
    );
  }
  return row;
}

/** A conversation in the side list: its kind, reference, day, title, status and reply flag. */
export function threadItem(
  t: FeedbackThread,
  current: boolean,
  now: Date,
  open: (id: number) => void,
): HTMLElement {
  const flag = t.unread
    ? el('span', { class: 'fb-flag is-new' }, 'New reply')
    : t.last_author === 'team'
      ? el('span', { class: 'fb-flag' }, 'Replied')
      : null;
  return el(
    'li',
    null,
    el(
      'button',
      {
        type: 'button',
        class: current ? 'fb-thread is-current' : 'fb-thread',
        onclick: () => open(t.id),
      },
      el(
        'span',
        { class: 'fb-thread-head' },
        kindIcon(t.kind, 14),
        el('span', { class: 'fb-ref' }, t.reference),
        el('span', { class: 'fb-when' }, dayLabel(t.last_message_at, now)),
      ),
      el('span', { class: 'fb-thread-title' }, t.title),
      el('span', { class: 'fb-thread-foot' }, statusPill(t), flag),
    ),
  );
}

export function bubble(
  who: string,
  cls: string,
  when: string,
  face: HTMLElement | null,
  ...body: (Node | null)[]
): HTMLElement {
  return el(
    'div',
    { class: `fb-msg ${cls}` },
    face,
    el(
      'div',
      { class: 'fb-bubble' },
      el('div', { class: 'fb-who' }, when ? `${who} · ${when}` : who),
      ...body,
    ),
  );
}

/** One message of a conversation, with `shot` (its screenshot's node) under its text. */
export function messageNode(
  t: FeedbackThread,
  m: FeedbackMessage,
  now: Date,
  shot: HTMLElement | null,
): HTMLElement {
  const when = messageTime(m.created_at, now);
  if (m.author === 'status') {
    return el(
      'div',
      { class: 'fb-status-line' },
      iconElement('check', 14),
      el('strong', null, m.body),
      el('span', { class: 'fb-when' }, when),
    );
  }
  const opening = typeof m.id === 'string' && m.id.startsWith('r');
  const body = el(
    'div',
    { class: 'fb-body' },
    opening ? el('strong', { class: 'fb-opening-title' }, t.title) : null,
    el('p', null, opening ? openingBody(t.title, m.body) : m.body),
  );
  if (m.author === 'user') return bubble('You', 'is-user', when, null, body, shot);
  if (m.author === 'tavry')
    return bubble(
      'Brannoc · AI help',
      'is-ai',
      when,
      el('img', { class: 'fb-face', src: BRANNOC_PORTRAIT, alt: '' }),
      body,
      shot,
    );
  return bubble(
    `${m.author_name ?? 'Tarnwick'} · Tarnwick`,
    'is-team',
    when,
    el('img', { class: 'fb-face fb-mark', src: BRAND_MARK, alt: '' }),
    body,
    shot,
  );
}

export function typingNode(): HTMLElement {
  return el(
    'div',
    { class: 'fb-msg is-ai fb-typing', role: 'status', 'aria-label': 'Brannoc is typing' },
    el('img', { class: 'fb-face', src: BRANNOC_PORTRAIT, alt: '' }),
    el(
      'div',
      { class: 'fb-bubble' },
      el('div', { class: 'fb-who' }, 'Brannoc · AI help'),
      el('span', { class: 'typing-dots' }, el('span'), el('span'), el('span')),
    ),
  );
}

/** One choice of what a new message is about. */
export function kindChip(
  option: (typeof FEEDBACK_KINDS)[number],
  checked: boolean,
  pick: () => void,
): HTMLElement {
  return el(
    'button',
    {
      type: 'button',
      role: 'radio',
      class: checked ? 'fb-chip is-on' : 'fb-chip',
      'aria-checked': String(checked),
      onclick: pick,
    },
    iconElement(option.icon, 15),
    option.chip,
  );
}
