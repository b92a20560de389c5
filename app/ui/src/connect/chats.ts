// The chats tab: circle invitations, then one row per conversation.
import { el } from '../lib/dom';
import { timeAgo } from '../lib/format';
import { circleModal } from './circle-dialog';
import type { Conversation } from './records';
import { avatar, button, link, peopleText, fill, type Cx } from './ui';

const chatPath = (id: string | number) => '/connect/chat/' + encodeURIComponent(String(id));
export const NEW_ACCOUNT_CIRCLES = 'Circles open up once your account is two weeks old.';

/** The last line of a conversation's row. */
export function lastLine(c: Conversation): string {
  const m = c.last_message;
  if (!m) return 'Say hello';
  const photos = typeof m.photos === 'number' ? m.photos : m.photos.length;
  const text = m.design ? '🏡 Shared a setup' : !m.body && photos > 0 ? '📷 Photo' : (m.body ?? '');
  return (m.mine ? 'You: ' : '') + text;
}

function activeMembers(c: Conversation): number {
  return c.members.filter((m) => m.status === 'active').length;
}

/** The other member of a direct chat (the first member who is not me). */
export function otherMember(cx: Cx, c: Conversation) {
  const me = String(cx.me.id);
  // Never oneself: a member who blocked me is left out of the list, and the chat is then "Chat".
  return c.members.find((m) => String(m.id) !== me) ?? null;
}

function invitation(cx: Cx, c: Conversation): HTMLElement {
  const host = c.members.find((m) => m.role === 'starter');
  const card: HTMLElement = el(
    'article',
    { class: 'cx-invite panel', dataset: { chat: String(c.id) } },
    el('span', { class: 'cx-circle-icon', 'aria-hidden': 'true' }, '◯'),
    el(
      'div',
      null,
      el('strong', null, c.name ?? ''),
      el(
        'p',
        { class: 'muted' },
        (host?.name ?? 'Someone') + ' invited you to this circle · ' + peopleText(c.members.length),
      ),
    ),
    el(
      'div',
      { class: 'cx-actions' },
      button('No thanks', () => {
        cx.env.api.leave(c.id).catch(() => undefined);
        card.remove();
      }),
      button(
        'Join circle',
        (b) => {
          b.disabled = true;
          cx.env.api
            .join(c.id)
            .then(() => cx.env.navigate(chatPath(c.id)))
            .catch(() => {
              b.disabled = false;
            });
        },
        'btn btn-sm btn-primary',
      ),
    ),
  );
  return card;
}

function row(cx: Cx, c: Conversation): HTMLElement {
  const others = c.members.filter((m) => String(m.id) !== String(cx.me.id));
  const faces =
    c.kind === 'circle'
      ? others.slice(0, 3).map((m) => avatar(cx.catalog, m.avatar_key, 26))
      : [avatar(cx.catalog, otherMember(cx, c)?.avatar_key, 40)];
  const name =
    c.kind === 'circle'
      ? '◯ ' + (c.name ?? '') + ' · ' + peopleText(activeMembers(c))
      : (otherMember(cx, c)?.name ?? c.name ?? 'Chat');
  return link(
    chatPath(c.id),
    [
      el('span', { class: 'cx-faces' }, faces),
      el(
        'span',
        { class: 'cx-chat-text' },
        el('strong', null, name),
        el('span', { class: 'muted cx-last' }, lastLine(c)),
      ),
      el(
        'span',
        { class: 'muted' },
        c.last_message?.at ? timeAgo(c.last_message.at, cx.env.now()) : '',
      ),
      c.unread > 0 ? el('span', { class: 'cx-unread', 'aria-label': 'Unread' }) : null,
    ],
    'cx-chat-row panel',
  );
}

export async function chatsTab(cx: Cx, host: HTMLElement): Promise<void> {
  const { conversations } = await cx.env.api.conversations();
  if (!cx.alive()) return;
  const invites = conversations.filter((c) => c.kind === 'circle' && c.my_status === 'invited');
  const active = conversations.filter((c) => c.my_status !== 'invited');
  const start = cx.env.touch
    ? null
    : el(
        'button',
        {
          type: 'button',
          class: 'btn btn-sm',
          disabled: cx.me.new_account,
          title: cx.me.new_account ? NEW_ACCOUNT_CIRCLES : null,
          onclick: () => circleModal(cx, null, () => undefined),
        },
        'Start a circle',
      );
  fill(
    host,
    el(
      'div',
      { class: 'cx-row-head' },
      el(
        'p',
        { class: 'muted' },
        "One-on-one chats with people you've connected with, and circles: small invited group chats of 3 to 8.",
      ),
      start,
    ),
    invites.map((c) => invitation(cx, c)),
    active.length
      ? el(
          'div',
          { class: 'cx-list' },
          active.map((c) => row(cx, c)),
        )
      : el(
          'div',
          { class: 'cx-empty' },
          el(
            'p',
            { class: 'muted' },
            'No chats yet. When someone accepts your request (or you accept theirs), your chat shows up here.',
          ),
          button('See people like you', () => cx.env.navigate('/connect/people')),
        ),
    el('p', null, link('/connect/safety', 'Blocked people and safety')),
  );
}
