// The requests tab: requests waiting for me, and the ones I sent with how they stand.
import { el } from '../lib/dom';
import { timeAgo } from '../lib/format';
import { blockPerson, reportModal } from './dialogs';
import { interestChips } from './person-card';
import type { ConnectRequest } from './records';
import {
  avatar,
  button,
  errText,
  link,
  LONG_TOAST_MS,
  placeLine,
  quoted,
  section,
  type Cx,
} from './ui';

/** Requests last two weeks. */
export const REQUEST_DAYS = 14;
const DAY_MS = 86_400_000;

/** How a sent request reads to its sender; a declined one looks pending, an old one expired. */
export function sentStatus(
  request: Pick<ConnectRequest, 'status' | 'created_at'>,
  now: number,
): string {
  if (request.status === 'accepted') return 'Accepted';
  if (request.status === 'expired') return 'Expired';
  const at = request.created_at ? Date.parse(request.created_at) : NaN;
  if (Number.isFinite(at) && now - at > REQUEST_DAYS * DAY_MS) return 'Expired';
  return 'Waiting';
}

const personPath = (id: string | number) => '/connect/person/' + encodeURIComponent(String(id));

function incomingRow(cx: Cx, r: ConnectRequest, gone: () => void): HTMLElement {
  const p = r.person;
  const answer = async (b: HTMLButtonElement, choice: 'accept' | 'not_now') => {
    b.disabled = true;
    try {
      const result = await cx.env.api.answerRequest(r.id, choice);
      const chat = result?.conversation_id;
      if (choice === 'accept' && chat !== undefined && chat !== null) {
        cx.env.toast('You and ' + p.name + ' are connected.', 'ok');
        cx.env.navigate('/connect/chat/' + encodeURIComponent(String(chat)));
        return;
      }
      gone();
    } catch (err) {
      cx.env.toast(errText(err), 'error', LONG_TOAST_MS);
      b.disabled = false;
    }
  };
  return el(
    'article',
    { class: 'cx-request panel', dataset: { request: String(r.id) } },
    el(
      'header',
      { class: 'cx-card-head' },
      avatar(cx.catalog, p.avatar_key),
      el(
        'div',
        null,
        link(personPath(p.id), p.name, 'cx-name'),
        placeLine(p),
        el('span', { class: 'muted' }, ' ' + timeAgo(r.created_at, cx.env.now())),
      ),
    ),
    quoted(r.note),
    p.interests.length ? el('p', { class: 'cx-chips' }, interestChips(cx, p.interests)) : null,
    el(
      'div',
      { class: 'cx-actions' },
      button('Report', () => reportModal(cx, 'request', r.id, 'this request from ' + p.name)),
      button('Block', () => {
        void blockPerson(cx, p, 'Block ' + p.name + "? They won't be told.").then((done) => {
          if (done) gone();
        });
      }),
      button('Not now', (b) => void answer(b, 'not_now')),
      button('Accept', (b) => void answer(b, 'accept'), 'btn btn-sm btn-primary'),
    ),
  );
}

const NO_REQUESTS = 'No requests waiting. When someone reaches out, their note shows up here.';

export async function requestsTab(cx: Cx, host: HTMLElement): Promise<void> {
  const { incoming, sent } = await cx.env.api.requests();
  if (!cx.alive()) return;
  const waiting = el('div', { class: 'cx-list' });
  const empty = () => el('p', { class: 'cx-empty muted' }, NO_REQUESTS);
  const rows = incoming.map((r) => {
    const row = incomingRow(cx, r, () => {
      row.remove();
      if (waiting.childElementCount === 0) waiting.append(empty());
    });
    return row;
  });
  waiting.append(...(rows.length ? rows : [empty()]));
  const now = cx.env.now();
  host.replaceChildren(
    section('Waiting for you', waiting),
    section(
      'You sent',
      el(
        'p',
        { class: 'muted' },
        "Requests last two weeks. If someone doesn't answer, it simply expires.",
      ),
      sent.length
        ? el(
            'ul',
            { class: 'cx-sent' },
            sent.map((r) =>
              el(
                'li',
                { class: 'cx-sent-row', dataset: { request: String(r.id) } },
                avatar(cx.catalog, r.person.avatar_key, 30),
                link(personPath(r.person.id), r.person.name),
                el('span', { class: 'muted' }, timeAgo(r.created_at, now)),
                el('span', { class: 'cx-status' }, sentStatus(r, now)),
              ),
            ),
          )
        : el('p', { class: 'cx-empty muted' }, "You haven't sent any requests yet."),
    ),
  );
}
