// One member's card in full: theirs with Report and Block, or my own with its edit links.
import { el } from '../lib/dom';
import { blockPerson, reportModal } from './dialogs';
import { connectButton, interestChips } from './person-card';
import { itemRows } from './market-items';
import type { ConnectPerson } from './records';
import { setupCard } from './setup';
import { avatar, banner, button, chip, placeLine, section, type Cx } from './ui';

function yearOf(date: string | null): string | null {
  const m = date ? /^(\d{4})/.exec(date) : null;
  return m ? m[1] : null;
}

/** The interest groups that hold any of the person's interests, each with its chips. */
function interestSections(cx: Cx, person: ConnectPerson): HTMLElement[] {
  const keys = new Set(person.interests.map((i) => i.key));
  return cx.catalog.interest_groups
    .filter((g) => g.items.some((i) => keys.has(i.key)))
    .map((g) =>
      section(
        g.label,
        el(
          'p',
          { class: 'cx-chips' },
          interestChips(
            cx,
            person.interests.filter((i) => g.items.some((x) => x.key === i.key)),
            Infinity,
          ),
        ),
      ),
    );
}

export async function personPage(cx: Cx, host: HTMLElement, id: string): Promise<void> {
  const person = await cx.env.api.person(id);
  if (!cx.alive()) return;
  const own = person.connection === 'self';
  const since = yearOf(person.member_since);
  const meta = [
    person.stage ? (person.stage.emoji ? person.stage.emoji + ' ' : '') + person.stage.label : null,
    since ? 'Member since ' + since : null,
  ].filter((t): t is string => t !== null);
  host.replaceChildren(
    el(
      'p',
      null,
      button('Back', () => cx.env.back(), 'btn btn-sm btn-ghost cx-back'),
    ),
    el(
      'article',
      { class: 'cx-person panel' },
      banner(cx, person, true),
      el(
        'header',
        { class: 'cx-card-head' },
        avatar(cx.catalog, person.avatar_key, 76),
        el(
          'div',
          null,
          el('h2', { class: 'cx-name' }, person.name),
          placeLine(person),
          meta.length ? el('p', { class: 'muted' }, meta.join(' · ')) : null,
        ),
        el(
          'div',
          { class: 'cx-actions' },
          own
            ? button('Edit my card', () => cx.env.navigate('/connect/profile'))
            : connectButton(cx, person),
        ),
      ),
      person.about ? el('p', { class: 'cx-about' }, person.about) : null,
      person.offers.length || person.needs.length || own
        ? section(
            'Offers and needs',
            itemRows(cx, person, own),
            own && !cx.env.touch
              ? button('Edit my offers and needs', () => cx.env.navigate('/connect/market'))
              : null,
          )
        : null,
      person.heading_to.length
        ? section(
            'Heading to',
            el(
              'p',
              { class: 'cx-chips' },
              person.heading_to.map((h) => chip(h)),
            ),
          )
        : null,
      person.setup ? section('Dream setup', setupCard(person.setup)) : null,
      interestSections(cx, person),
      own
        ? null
        : el(
            'div',
            { class: 'cx-actions cx-safety-actions' },
            button('Report', () => reportModal(cx, 'person', person.id, person.name)),
            button('Block', () => {
              void blockPerson(
                cx,
                person,
                'Block ' +
                  person.name +
                  "? You'll stop seeing each other everywhere in Connect, and any chat between you closes. They aren't told.",
              ).then((done) => {
                if (done) cx.env.navigate('/connect/people');
              });
            }),
          ),
    ),
  );
}
