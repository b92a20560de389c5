// The safety page: how Connect keeps things kind, and the people I blocked.
import { el } from '../lib/dom';
import { button, errText, LONG_TOAST_MS, section, type Cx } from './ui';

const RULES = [
  'No public posts, feeds or comment threads. Ever.',
  "Every chat starts with a request and a note, and the other person's yes.",
  'No profile photos, and your email is never shown.',
  "Links wait until you've both sent a few messages.",
  'New accounts get fewer requests for their first two weeks.',
];

export async function safetyPage(cx: Cx, host: HTMLElement): Promise<void> {
  const { people } = await cx.env.api.blocks();
  if (!cx.alive()) return;
  const list = el('ul', { class: 'cx-blocked' });
  const nobody = () => el('li', { class: 'muted' }, 'Nobody. Good.');
  for (const p of people) {
    const row: HTMLElement = el(
      'li',
      { class: 'cx-blocked-row', dataset: { person: String(p.id) } },
      el('span', null, p.name),
      button('Unblock', (b) => {
        b.disabled = true;
        cx.env.api
          .unblock(p.id)
          .then(() => {
            cx.env.toast(p.name + ' is unblocked.', 'ok');
            row.remove();
            if (list.childElementCount === 0) list.append(nobody());
          })
          .catch((err: unknown) => {
            cx.env.toast(errText(err), 'error', LONG_TOAST_MS);
            b.disabled = false;
          });
      }),
    );
    list.append(row);
  }
  if (people.length === 0) list.append(nobody());
  host.replaceChildren(
    el('p', null, el('a', { href: '#/connect/chats', class: 'cx-back' }, '← Chats')),
    section(
      'How Connect keeps things kind',
      el(
        'ul',
        { class: 'cx-rules' },
        RULES.map((r) => el('li', null, r)),
      ),
      el(
        'p',
        null,
        'Block and Report are always one tap away. The people who run Tarnwick read every report.',
      ),
    ),
    section("People you've blocked", list),
  );
}
