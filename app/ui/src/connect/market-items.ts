// A member's offers and needs as rows, and asking another member about one of theirs.
import { el } from '../lib/dom';
import { requestModal } from './dialogs';
import { openDirect, termsText } from './person-card';
import type { ConnectPerson, MarketItem } from './records';
import { button, type Cx } from './ui';

/** The note a request about an item starts with. */
export function askNote(item: Pick<MarketItem, 'label' | 'side'>): string {
  const label = item.label.toLowerCase();
  return item.side === 'offer'
    ? `Hi! I saw on your card that you offer ${label}. I'm looking for that and would love to talk about how it could work. `
    : `Hi! I saw on your card that you're looking for ${label}. I may be able to help and would love to talk about it. `;
}

/** Asks a member about one of their items: the chat, the request waiting, or a new request. */
export function askAbout(
  cx: Cx,
  person: ConnectPerson,
  item: Pick<MarketItem, 'label' | 'side'>,
  onSent?: () => void,
): void {
  switch (person.connection) {
    case 'connected':
      void openDirect(cx, person.id);
      return;
    case 'requested':
      cx.env.toast('Your request is waiting on their answer.', 'info');
      return;
    case 'incoming':
      cx.env.navigate('/connect/requests');
      return;
    case 'self':
      return;
    default:
      requestModal(
        cx,
        person,
        () => {
          person.connection = 'requested';
          onSent?.();
        },
        askNote(item),
      );
  }
}

/** One item: emoji, label, terms, note and its paused mark. */
export function itemLine(
  cx: Cx,
  item: MarketItem,
  ...actions: (HTMLElement | null)[]
): HTMLElement {
  return el(
    'li',
    { class: 'cx-item' + (item.active ? '' : ' is-paused'), dataset: { item: String(item.id) } },
    el('span', { class: 'cx-item-emoji', 'aria-hidden': 'true' }, item.emoji),
    el(
      'span',
      { class: 'cx-item-text' },
      el('strong', null, item.label),
      item.terms.length
        ? el('span', { class: 'muted' }, ' · ' + termsText(cx, item.terms, item.side))
        : null,
      item.note ? el('span', { class: 'cx-item-note' }, item.note) : null,
      item.active
        ? null
        : el('span', { class: 'muted' }, 'Paused: hidden from your card and matches'),
    ),
    ...actions,
  );
}

/** A person's offers and needs; on another's card each asks about itself. */
export function itemRows(cx: Cx, person: ConnectPerson, own: boolean): HTMLElement {
  const row = (item: MarketItem) =>
    itemLine(cx, item, own ? null : button('Ask about this', () => askAbout(cx, person, item)));
  return el(
    'div',
    { class: 'cx-items' },
    person.offers.length ? el('h3', { class: 'cx-h3' }, 'Offers') : null,
    person.offers.length ? el('ul', { class: 'cx-item-list' }, person.offers.map(row)) : null,
    person.needs.length ? el('h3', { class: 'cx-h3' }, 'Looking for') : null,
    person.needs.length ? el('ul', { class: 'cx-item-list' }, person.needs.map(row)) : null,
  );
}
