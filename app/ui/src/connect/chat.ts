// One chat: the messages oldest first, earlier ones on request, the composer, the menu, and an
// 8-second poll that appends only what is not shown yet.
import { el } from '../lib/dom';
import { timeAgo } from '../lib/format';
import type { Id } from './api';
import { otherMember } from './chats';
import { circleModal } from './circle-dialog';
import { blockPerson, reportModal } from './dialogs';
import type { ChatMessage, Conversation, SharedSetup } from './records';
import { pickSetup, sharedSetupCard } from './setup';
import { avatar, button, errText, link, LONG_TOAST_MS, picture, type Cx } from './ui';

export const POLL_MS = 8000;
/** A reader this close to the end follows new messages; further up, they stay where they are. */
export const FOLLOW_PX = 80;
const MESSAGE_MAX = 2000;

/** True when the scroller shows its end, give or take `FOLLOW_PX`. */
export function nearEnd(scroller: HTMLElement): boolean {
  return scroller.scrollHeight - scroller.scrollTop - scroller.clientHeight <= FOLLOW_PX;
}

function scrollToEnd(scroller: HTMLElement): void {
  scroller.scrollTop = scroller.scrollHeight;
}

function messageNode(cx: Cx, c: Conversation, m: ChatMessage): HTMLElement {
  const meta = el(
    'span',
    { class: 'cx-msg-meta muted' },
    timeAgo(m.created_at, cx.env.now()),
    m.held ? ' · Waiting for a quick review' : '',
  );
  if (!m.mine) {
    meta.append(
      ' ',
      button(
        'Report',
        () => reportModal(cx, 'message', m.id, 'this message from ' + m.author.name),
        'link-button cx-msg-report',
      ),
    );
  }
  return el(
    'li',
    { class: 'cx-msg' + (m.mine ? ' is-mine' : ''), dataset: { message: String(m.id) } },
    m.mine ? null : avatar(cx.catalog, m.author.avatar_key, 28),
    el(
      'div',
      { class: 'cx-bubble' },
      !m.mine && c.kind === 'circle' ? el('span', { class: 'cx-msg-author' }, m.author.name) : null,
      m.body ? el('p', { class: 'cx-msg-body' }, m.body) : null,
      m.photo_urls.length
        ? el(
            'div',
            { class: 'cx-photos' },
            m.photo_urls.map((u) => picture(cx, u, 'Photo from ' + m.author.name, 'cx-photo')),
          )
        : null,
      m.design ? sharedSetupCard(cx.env, m.design, m.author.name, m.mine) : null,
      meta,
    ),
  );
}

/** The message list of one chat: appends and inserts by id, never drawing a message twice. */
export class MessageList {
  readonly node: HTMLUListElement;
  private readonly shown = new Set<string>();

  constructor(
    private readonly cx: Cx,
    private readonly chat: Conversation,
  ) {
    this.node = el('ul', { class: 'cx-messages', 'aria-live': 'polite' });
  }

  get size(): number {
    return this.shown.size;
  }

  /** The oldest message shown, for the page before it. */
  oldest(): string | null {
    const first = this.node.querySelector<HTMLElement>('[data-message]');
    return first?.dataset.message ?? null;
  }

  private fresh(messages: readonly ChatMessage[]): ChatMessage[] {
    const out: ChatMessage[] = [];
    for (const m of messages) {
      const key = String(m.id);
      if (this.shown.has(key)) continue;
      this.shown.add(key);
      out.push(m);
    }
    return out;
  }

  /** Appends the messages not shown yet; answers how many were new. */
  append(messages: readonly ChatMessage[]): number {
    const add = this.fresh(messages);
    if (add.length === 0) return 0;
    const frag = document.createDocumentFragment();
    for (const m of add) frag.append(messageNode(this.cx, this.chat, m));
    this.node.append(frag);
    return add.length;
  }

  /** Puts earlier messages not shown yet before the first one. */
  prepend(messages: readonly ChatMessage[]): number {
    const add = this.fresh(messages);
    if (add.length === 0) return 0;
    const frag = document.createDocumentFragment();
    for (const m of add) frag.append(messageNode(this.cx, this.chat, m));
    this.node.prepend(frag);
    return add.length;
  }
}

function emptyText(cx: Cx, c: Conversation): string {
  if (c.kind === 'circle') return 'This circle is new. Say hello! 👋';
  const name = otherMember(cx, c)?.name ?? 'they';
  return 'You and ' + name + ' are connected. Say hello, and share your setup if you like. 👋';
}

function memberStrip(cx: Cx, c: Conversation, reload: () => void): HTMLElement {
  return el(
    'ul',
    { class: 'cx-strip' },
    c.members.map((m) => {
      const me = String(m.id) === String(cx.me.id);
      const remove =
        c.starter && !me
          ? button(
              '×',
              () => {
                if (!cx.env.confirm('Remove ' + m.name + ' from ' + (c.name ?? '') + '?')) return;
                cx.env.api
                  .removeMember(c.id, m.id)
                  .then(reload)
                  .catch((err: unknown) => cx.env.toast(errText(err), 'error', LONG_TOAST_MS));
              },
              'link-button cx-strip-remove',
            )
          : null;
      remove?.setAttribute('aria-label', 'Remove ' + m.name);
      return el(
        'li',
        null,
        avatar(cx.catalog, m.avatar_key, 22),
        (me ? 'You' : m.name) + (m.status === 'invited' ? ' invited' : ''),
        remove,
      );
    }),
  );
}

function chatMenu(cx: Cx, c: Conversation): HTMLElement {
  const items: HTMLElement[] = [];
  if (c.kind === 'direct') {
    const other = otherMember(cx, c);
    if (other) {
      items.push(
        link('/connect/person/' + encodeURIComponent(String(other.id)), 'View card', 'btn btn-sm'),
        button('Report', () => reportModal(cx, 'person', other.id, other.name)),
        button('End connection', () => {
          if (
            !cx.env.confirm(
              'End your connection with ' +
                other.name +
                "? The chat closes for both of you. They aren't told.",
            )
          )
            return;
          cx.env.api
            .endConnection(other.id)
            .then(() => {
              cx.env.toast('Connection ended.', 'ok');
              cx.env.navigate('/connect/chats');
            })
            .catch((err: unknown) => cx.env.toast(errText(err), 'error', LONG_TOAST_MS));
        }),
        button('Block', () => {
          void blockPerson(
            cx,
            other,
            'Block ' +
              other.name +
              "? You'll stop seeing each other everywhere in Connect, and any chat between you closes. They aren't told.",
          ).then((done) => {
            if (done) cx.env.navigate('/connect/people');
          });
        }),
      );
    }
  } else if (!cx.env.touch) {
    const waiting = c.circle?.waiting ?? 0;
    items.push(
      link(
        '/connect/circle/' + encodeURIComponent(String(c.id)),
        'Circle page' + (waiting > 0 ? ' · ' + waiting + ' waiting' : ''),
        'btn btn-sm',
      ),
    );
    if (c.my_status === 'active')
      items.push(
        button(c.starter ? 'Invite' : 'Suggest someone', () =>
          circleModal(cx, c, () => cx.redraw()),
        ),
      );
    items.push(
      button('Leave circle', () => {
        if (!cx.env.confirm('Leave ' + (c.name ?? '') + '?')) return;
        cx.env.api
          .leave(c.id)
          .then(() => cx.env.navigate('/connect/chats'))
          .catch((err: unknown) => cx.env.toast(errText(err), 'error', LONG_TOAST_MS));
      }),
    );
  }
  return el(
    'div',
    { class: 'cx-actions cx-chat-menu', role: 'group', 'aria-label': 'Chat' },
    items,
  );
}

export async function chatPage(cx: Cx, host: HTMLElement, id: Id): Promise<void> {
  const first = await cx.env.api.conversation(id);
  if (!cx.alive()) return;
  const c = first.conversation;
  const list = new MessageList(cx, c);
  list.append(first.messages);
  const scroller = el('div', { class: 'cx-scroller' });
  const empty = el('p', { class: 'cx-empty muted' }, emptyText(cx, c));
  const earlier = button('Earlier messages', (b) => {
    const before = list.oldest();
    if (before === null) return;
    b.disabled = true;
    cx.env.api
      .conversation(id, before)
      .then((page) => {
        list.prepend(page.messages);
        b.disabled = false;
        if (!page.more) b.remove();
      })
      .catch((err: unknown) => {
        b.disabled = false;
        cx.env.toast(errText(err), 'error', LONG_TOAST_MS);
      });
  });
  const syncEmpty = () => {
    empty.hidden = list.size > 0;
  };
  syncEmpty();
  scroller.append(first.more ? earlier : '', empty, list.node);

  const head = el(
    'header',
    { class: 'cx-chat-head' },
    c.kind === 'direct'
      ? avatar(cx.catalog, otherMember(cx, c)?.avatar_key)
      : el('span', { class: 'cx-circle-icon', 'aria-hidden': 'true' }, c.circle?.icon || '◯'),
    el(
      'div',
      null,
      el(
        'h2',
        { class: 'cx-name' },
        c.kind === 'direct' ? (otherMember(cx, c)?.name ?? c.name ?? 'Chat') : (c.name ?? ''),
      ),
      c.kind === 'circle' ? memberStrip(cx, c, () => cx.redraw()) : null,
    ),
    chatMenu(cx, c),
  );

  host.replaceChildren(
    el('p', null, link('/connect/chats', '← Chats', 'cx-back')),
    el(
      'section',
      { class: 'cx-chat panel' },
      head,
      scroller,
      composer(cx, c, list, scroller, syncEmpty),
    ),
  );
  scrollToEnd(scroller);

  const poll = () => {
    if (!cx.env.visible() || !cx.alive()) return;
    cx.env.api
      .conversation(id)
      .then((page) => {
        if (!cx.alive()) return;
        const follow = nearEnd(scroller);
        if (list.append(page.messages) > 0) {
          syncEmpty();
          if (follow) scrollToEnd(scroller);
        }
      })
      .catch(() => undefined);
  };
  cx.onLeave(cx.env.every(POLL_MS, poll));
}

function composer(
  cx: Cx,
  c: Conversation,
  list: MessageList,
  scroller: HTMLElement,
  syncEmpty: () => void,
): HTMLElement {
  if (!c.open || c.my_status === 'invited') {
    return el(
      'p',
      { class: 'cx-closed muted' },
      c.my_status === 'invited'
        ? 'Join this circle to see and send messages.'
        : 'This chat is closed.',
    );
  }
  let setup: SharedSetup | null = null;
  const tray = el('div', { class: 'cx-tray' });
  const drawTray = () => {
    tray.replaceChildren(
      setup
        ? el(
            'span',
            { class: 'chip' },
            '🏡 ' + (setup.title ?? ''),
            button(
              '×',
              () => {
                setup = null;
                drawTray();
              },
              'link-button',
            ),
          )
        : '',
    );
  };
  const box = el('textarea', {
    class: 'cx-textarea cx-compose',
    rows: 2,
    maxlength: MESSAGE_MAX,
    placeholder: 'Write a message…',
    'aria-label': 'Message',
  });
  const send = el('button', { type: 'submit', class: 'btn btn-primary btn-sm' }, 'Send');
  const form = el(
    'form',
    { class: 'cx-composer' },
    tray,
    box,
    el(
      'div',
      { class: 'cx-actions' },
      button('Share my setup', () =>
        pickSetup(cx.env, (choice) => {
          setup = { title: choice.title, summary: choice.summary, plan: choice.plan };
          drawTray();
        }),
      ),
      send,
    ),
  );
  const submit = () => {
    const body = box.value.trim();
    if (body === '' && !setup) {
      box.focus();
      return;
    }
    send.disabled = true;
    cx.env.api
      .sendMessage(c.id, { body, design: setup })
      .then(({ message }) => {
        list.append([message]);
        syncEmpty();
        box.value = '';
        setup = null;
        drawTray();
        scrollToEnd(scroller);
      })
      .catch((err: unknown) => cx.env.toast(errText(err), 'error', LONG_TOAST_MS))
      .finally(() => {
        send.disabled = false;
      });
  };
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    submit();
  });
  box.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && !e.shiftKey && !e.isComposing) {
      e.preventDefault();
      submit();
    }
  });
  return form;
}
