// A member's card as the people tab and the matches show it, the button that reaches out to
// them, and opening the direct chat with someone.
import { el } from '../lib/dom';
import type { Id } from './api';
import { requestModal } from './dialogs';
import type { ConnectPerson, Keyed, MarketItem } from './records';
import {
  avatar,
  banner,
  button,
  chip,
  errText,
  link,
  LONG_TOAST_MS,
  placeLine,
  type Cx,
} from './ui';

const MAX_CARD_INTERESTS = 8;
const MAX_CARD_ITEMS = 5;

/** Opens the direct chat with a member, found among the member's conversations. */
export async function openDirect(cx: Cx, personId: Id): Promise<void> {
  try {
    const { conversations } = await cx.env.api.conversations();
    const chat = conversations.find(
      (c) => c.kind === 'direct' && c.members.some((m) => String(m.id) === String(personId)),
    );
    if (chat) cx.env.navigate('/connect/chat/' + encodeURIComponent(String(chat.id)));
    else cx.env.toast('Chat not found.', 'error');
  } catch (err) {
    cx.env.toast(errText(err), 'error', LONG_TOAST_MS);
  }
}

/** "Request sent", disabled. */
function sentButton(): HTMLButtonElement {
  return el('button', { type: 'button', class: 'btn btn-sm', disabled: true }, 'Request sent');
}

/**
 * The button by the connection: "Message", a disabled "Request sent", "Answer their request",
 * or `label` that opens the request dialog (prefilled with `prefill`) and then reads "Request sent".
 */
export function connectButton(
  cx: Cx,
  person: ConnectPerson,
  label = 'Connect',
  prefill = '',
): HTMLElement | null {
  switch (person.connection) {
    case 'self':
      return null;
    case 'connected':
      return button('Message', () => void openDirect(cx, person.id), 'btn btn-sm btn-primary');
    case 'requested':
      return sentButton();
    case 'incoming':
      return button('Answer their request', () => cx.env.navigate('/connect/requests'));
    default: {
      const b = button(
        label,
        () =>
          requestModal(
            cx,
            person,
            () => {
              person.connection = 'requested';
              b.replaceWith(sentButton());
            },
            prefill,
          ),
        'btn btn-sm btn-primary',
      );
      return b;
    }
  }
}

/** The interest chips: first those on my card (marked), then the others. */
export function interestChips(cx: Cx, interests: Keyed[], max = MAX_CARD_INTERESTS): HTMLElement[] {
  const mine = new Set(cx.me.profile?.interest_keys ?? []);
  const shared = interests.filter((i) => mine.has(i.key));
  const others = interests.filter((i) => !mine.has(i.key));
  return [...shared.map((i) => chip(i, 'cx-shared')), ...others.map((i) => chip(i))].slice(0, max);
}

/** Terms as the page reads them: "rent · barter". */
export function termsText(cx: Cx, keys: string[], side: 'offer' | 'need' = 'offer'): string {
  return keys
    .map((k) => {
      const term = cx.catalog.market.terms.find((t) => t.key === k);
      if (!term) return k;
      return side === 'need' ? (term.need_label ?? term.label) : term.label;
    })
    .join(' · ');
}

function itemChip(cx: Cx, item: MarketItem): HTMLElement {
  const c = chip(item, item.side === 'need' ? 'cx-need' : 'cx-offer');
  c.title = termsText(cx, item.terms, item.side) + (item.note ? ' — ' + item.note : '');
  return c;
}

export interface CardSuggestion {
  kind: 'near' | 'heading';
  reasons: string[];
}

/** A member's card for the people tab. */
export function personCard(
  cx: Cx,
  person: ConnectPerson,
  suggestion?: CardSuggestion,
): HTMLElement {
  const items = [...person.offers, ...person.needs].slice(0, MAX_CARD_ITEMS);
  return el(
    'article',
    { class: 'cx-card panel', dataset: { person: String(person.id) } },
    banner(cx, person),
    suggestion
      ? el(
          'p',
          { class: 'cx-kind' },
          suggestion.kind === 'heading' ? '🧭 Heading your way' : '📍 Near you now',
        )
      : null,
    el(
      'header',
      { class: 'cx-card-head' },
      avatar(cx.catalog, person.avatar_key),
      el('div', null, el('h3', { class: 'cx-name' }, person.name), placeLine(person)),
    ),
    person.stage ? el('p', { class: 'cx-stage' }, chip(person.stage)) : null,
    suggestion && suggestion.reasons.length
      ? el(
          'ul',
          { class: 'cx-reasons' },
          suggestion.reasons.map((r) => el('li', null, r)),
        )
      : null,
    person.about ? el('p', { class: 'cx-about' }, person.about) : null,
    person.heading_to.length
      ? el(
          'p',
          { class: 'cx-chips' },
          el('span', { class: 'muted' }, 'Heading to '),
          person.heading_to.map((h) => chip(h)),
        )
      : null,
    person.interests.length
      ? el('p', { class: 'cx-chips' }, interestChips(cx, person.interests))
      : null,
    items.length
      ? el(
          'p',
          { class: 'cx-chips' },
          items.map((i) => itemChip(cx, i)),
        )
      : null,
    el(
      'div',
      { class: 'cx-actions' },
      link('/connect/person/' + encodeURIComponent(String(person.id)), 'View card', 'btn btn-sm'),
      connectButton(cx, person),
    ),
  );
}
