// One circle's page: its card, the actions of my status, the host's waiting list and members,
// and open circles nearby when it is full.
import { accentText, el } from '../lib/dom';
import { modal } from '../lib/feedback';
import { circleModal, iconPicker } from './circle-dialog';
import { circleMeta, circleRow, statusPill } from './circles';
import type { Circle, CircleWaiting, Conversation } from './records';
import {
  avatar,
  button,
  chip,
  errText,
  link,
  LONG_TOAST_MS,
  placeLine,
  quoted,
  section,
  fill,
  type Cx,
} from './ui';

const NOTE_MAX = 280;
const NAME_MAX = 60;
const ABOUT_MAX = 200;
const WAITING_CHIPS = 6;
const CIRCLES = '/connect/circles';

const personPath = (id: string | number) => '/connect/person/' + encodeURIComponent(String(id));

/** The circle as a conversation, for the invite dialog. */
function asConversation(c: Circle): Conversation {
  return {
    id: c.id,
    kind: 'circle',
    name: c.name,
    members: c.members ?? [],
    last_message: null,
    unread: 0,
    my_status: c.my_status,
    open: true,
    starter: c.host,
    circle: { icon: c.icon, capacity: c.capacity, waiting: c.waiting.length },
  };
}

export async function circlePage(cx: Cx, host: HTMLElement, id: string): Promise<void> {
  const { circle } = await cx.env.api.circle(id);
  if (!cx.alive()) return;
  drawCircle(cx, host, circle);
}

function drawCircle(cx: Cx, host: HTMLElement, c: Circle): void {
  /** Runs an action, then draws the circle it answers, else the circle loaded again. */
  const act = (run: () => Promise<unknown>, ok?: string, after?: () => void) => {
    run()
      .then(async (answer) => {
        if (ok) cx.env.toast(ok, 'ok');
        if (after) {
          after();
          return;
        }
        const carried = (answer as { circle?: Circle } | null | undefined)?.circle;
        const next = carried ?? (await cx.env.api.circle(c.id)).circle;
        if (cx.alive()) drawCircle(cx, host, next);
      })
      .catch((err: unknown) => cx.env.toast(errText(err), 'error', LONG_TOAST_MS));
  };
  const meta = [circleMeta(c), c.listed ? null : 'Not on the map']
    .filter((t): t is string => !!t)
    .join(' · ');
  fill(
    host,
    el('p', null, link(CIRCLES, '← Circles', 'cx-back')),
    el(
      'article',
      { class: 'cx-circle panel' },
      el(
        'header',
        { class: 'cx-card-head' },
        el(
          'span',
          { class: 'cx-circle-icon cx-circle-icon-big', 'aria-hidden': 'true' },
          c.icon || '◯',
        ),
        el(
          'div',
          null,
          el('h2', { class: 'cx-name' }, c.name),
          c.summary ? el('p', { class: 'muted' }, c.summary) : null,
          el('p', { class: 'muted cx-meta' }, meta),
        ),
        el('span', { class: 'cx-pill' }, statusPill(c)),
      ),
      c.about ? el('p', { class: 'cx-about' }, c.about) : null,
      c.area
        ? section(
            'About the area · ' + c.area.name,
            el(
              'dl',
              { class: 'cx-facts' },
              c.area.facts.map((f) => [el('dt', null, f.label), el('dd', null, f.value)]),
            ),
            button('See this county', () => cx.env.openCounty(c.area?.fips ?? '')),
          )
        : null,
      c.items.length
        ? section(
            'Offers and needs in this circle',
            el(
              'p',
              { class: 'cx-chips' },
              c.items.map((i) => chip(i)),
            ),
          )
        : null,
      c.interests.length
        ? section(
            'Shared interests',
            el(
              'p',
              { class: 'cx-chips' },
              c.interests.map((i) => chip(i)),
            ),
          )
        : null,
      el('div', { class: 'cx-actions' }, actions(cx, c, act)),
      c.my_status === 'active'
        ? null
        : el(
            'p',
            { class: 'muted' },
            "Members' names and places stay private until you're in the circle.",
          ),
    ),
    c.full ? nearby(cx, c) : null,
    c.host && c.waiting.length ? waitingList(cx, c, act) : null,
    c.members ? memberList(cx, c, act) : null,
  );
}

type Act = (run: () => Promise<unknown>, ok?: string, after?: () => void) => void;

function actions(cx: Cx, c: Circle, act: Act): (HTMLElement | null)[] {
  const toCircles = () => cx.env.navigate(CIRCLES);
  switch (c.my_status) {
    case 'active':
      return [
        link(
          '/connect/chat/' + encodeURIComponent(String(c.id)),
          'Open the chat',
          'btn btn-sm btn-primary',
        ),
        button(c.host ? 'Invite someone' : 'Suggest someone', () =>
          circleModal(cx, asConversation(c), () => act(() => Promise.resolve())),
        ),
        c.host ? button('Settings', () => settingsDialog(cx, c, act)) : null,
        button('Leave', () => {
          const q = c.host
            ? 'Leave ' + c.name + '? The longest-standing member becomes the host.'
            : 'Leave ' + c.name + '?';
          if (cx.env.confirm(q))
            act(() => cx.env.api.leave(c.id), 'You left the circle.', toCircles);
        }),
      ];
    case 'invited':
      return [
        button(
          'Join this circle',
          () => act(() => cx.env.api.join(c.id), 'Welcome to the circle.'),
          'btn btn-sm btn-primary',
        ),
        button('No thanks', () => act(() => cx.env.api.leave(c.id), undefined, toCircles)),
      ];
    case 'requested':
      return [
        el('button', { type: 'button', class: 'btn btn-sm', disabled: true }, 'Request sent'),
        button('Take it back', () => act(() => cx.env.api.takeBack(c.id), 'Request taken back.')),
      ];
    case 'suggested':
      return [
        el(
          'p',
          { class: 'muted' },
          "A member suggested you. The host will send an invite if it's a fit.",
        ),
      ];
    default:
      if (c.full) return [el('p', { class: 'muted' }, 'This circle is full')];
      if (cx.me.new_account)
        return [
          el(
            'p',
            { class: 'muted' },
            'You can ask to join circles once your account is two weeks old.',
          ),
        ];
      return [button('Ask to join', () => askDialog(cx, c, act), 'btn btn-sm btn-primary')];
  }
}

function askDialog(cx: Cx, c: Circle, act: Act): void {
  const note = el('textarea', {
    class: 'cx-textarea',
    rows: 3,
    maxlength: NOTE_MAX,
    placeholder: 'Optional. A line about you and why this circle fits.',
    'aria-label': 'Note to the host',
  });
  const form = el(
    'form',
    { class: 'cx-dialog' },
    el(
      'h2',
      { class: 'cx-dialog-title' },
      'Ask to join ',
      el('em', { class: 'accent' }, c.name + '.'),
    ),
    el(
      'p',
      { class: 'muted' },
      "The host sees your card and this note, then says yes or not now. If it's a yes, the circle's chat opens for you.",
    ),
    el('label', { class: 'cx-field' }, el('span', { class: 'cx-label' }, 'Note to the host'), note),
    el('button', { type: 'submit', class: 'btn btn-primary' }, 'Send request'),
  );
  const close = modal(form, { label: 'Ask to join ' + c.name });
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    close();
    act(() => cx.env.api.askToJoin(c.id, note.value), 'Request sent to the host.');
  });
}

function settingsDialog(cx: Cx, c: Circle, act: Act): void {
  const name = el('input', {
    type: 'text',
    required: true,
    maxlength: NAME_MAX,
    'aria-label': 'Name',
  });
  name.value = c.name;
  const about = el('textarea', {
    class: 'cx-textarea',
    rows: 2,
    maxlength: ABOUT_MAX,
    placeholder: 'Optional. One or two lines in your own words.',
    'aria-label': 'Short description',
  });
  about.value = c.about ?? '';
  let icon = c.icon ?? cx.catalog.circle_icons[0] ?? '🌱';
  const listed = el('input', { type: 'checkbox', checked: c.listed });
  const form = el(
    'form',
    { class: 'cx-dialog' },
    el('h2', { class: 'cx-dialog-title' }, accentText('Circle *settings.*')),
    el('label', { class: 'cx-field' }, el('span', { class: 'cx-label' }, 'Name'), name),
    el(
      'label',
      { class: 'cx-field' },
      el('span', { class: 'cx-label' }, 'Short description'),
      about,
    ),
    el(
      'div',
      { class: 'cx-field' },
      el('span', { class: 'cx-label' }, 'Icon'),
      iconPicker(cx.catalog.circle_icons, icon, (i) => (icon = i)),
    ),
    el(
      'label',
      { class: 'cx-check' },
      listed,
      ' Show this circle on the map so neighbors can ask to join',
    ),
    el(
      'p',
      { class: 'muted cx-hint' },
      "The summary line is written automatically from members' cards. Circles hold up to " +
        c.capacity +
        ' people.',
    ),
    el('button', { type: 'submit', class: 'btn btn-primary' }, 'Save'),
  );
  const close = modal(form, { label: 'Circle settings' });
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    if (name.value.trim() === '') return;
    close();
    act(
      () =>
        cx.env.api.circleSettings(c.id, {
          name: name.value.trim(),
          about: about.value.trim(),
          icon,
          listed: listed.checked,
        }),
      'Saved.',
    );
  });
}

function waitingRow(cx: Cx, c: Circle, w: CircleWaiting, act: Act): HTMLElement {
  const p = w.person;
  const chips = [...p.offers, ...p.needs].slice(0, WAITING_CHIPS).map((i) => chip(i));
  return el(
    'li',
    { class: 'cx-waiting-row panel', dataset: { person: String(p.id) } },
    el(
      'header',
      { class: 'cx-card-head' },
      avatar(cx.catalog, p.avatar_key, 40),
      el(
        'div',
        null,
        link(personPath(p.id), p.name, 'cx-name'),
        placeLine(p),
        el(
          'p',
          { class: 'muted' },
          w.kind === 'requested'
            ? 'Asked to join'
            : 'Suggested by ' + (w.suggested_by || 'a member'),
        ),
      ),
    ),
    quoted(w.note),
    chips.length ? el('p', { class: 'cx-chips' }, chips) : null,
    el(
      'div',
      { class: 'cx-actions' },
      button(
        w.kind === 'requested' ? 'Approve' : 'Send invite',
        () =>
          act(
            () => cx.env.api.decide(c.id, p.id, 'approve'),
            w.kind === 'requested' ? p.name + ' is in.' : 'Invite sent to ' + p.name + '.',
          ),
        'btn btn-sm btn-primary',
      ),
      button('Not now', () => act(() => cx.env.api.decide(c.id, p.id, 'decline'))),
    ),
  );
}

function waitingList(cx: Cx, c: Circle, act: Act): HTMLElement {
  return section(
    'Waiting on you · ' + c.waiting.length,
    el(
      'ul',
      { class: 'cx-waiting' },
      c.waiting.map((w) => waitingRow(cx, c, w, act)),
    ),
  );
}

function memberList(cx: Cx, c: Circle, act: Act): HTMLElement {
  const members = c.members ?? [];
  return section(
    'Members · ' + members.length,
    el(
      'ul',
      { class: 'cx-members' },
      members.map((m) => {
        const me = String(m.id) === String(cx.me.id);
        return el(
          'li',
          { class: 'cx-member', dataset: { person: String(m.id) } },
          avatar(cx.catalog, m.avatar_key, 34),
          me ? el('span', null, 'You') : link(personPath(m.id), m.name),
          el(
            'span',
            { class: 'muted' },
            m.role === 'starter'
              ? 'Host'
              : m.status === 'invited'
                ? "Invited, hasn't joined yet"
                : 'Member',
          ),
          c.host && !me && m.status === 'active' && m.role !== 'starter'
            ? button('Make host', () => {
                if (
                  cx.env.confirm(
                    'Make ' + m.name + ' the host of ' + c.name + "? You'll stay as a member.",
                  )
                )
                  act(() => cx.env.api.makeHost(c.id, m.id), m.name + ' is now the host.');
              })
            : null,
          c.host && !me
            ? button('Remove', () => {
                if (cx.env.confirm('Remove ' + m.name + ' from ' + c.name + '?'))
                  act(() => cx.env.api.removeMember(c.id, m.id), m.name + ' was removed.');
              })
            : null,
        );
      }),
    ),
  );
}

function nearby(cx: Cx, c: Circle): HTMLElement {
  return section(
    'Open circles nearby',
    c.nearby.length
      ? el('div', { class: 'cx-circle-list' }, c.nearby.map(circleRow))
      : el('p', { class: 'muted' }, 'No open circles within 100 miles yet.'),
    button('Start a circle near here', () => circleModal(cx, null, () => undefined)),
  );
}
