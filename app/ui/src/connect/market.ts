// The offers-and-needs tab: my list in two columns, and the members nearby who fit.
import { el } from '../lib/dom';
import { itemDialog, type Side } from './item-dialog';
import { askAbout, itemLine } from './market-items';
import { avatar, button, errText, link, loadingRow, placeLine, section, type Cx } from './ui';
import { openDirect, termsText } from './person-card';
import type { MarketItem, MarketMatch, MatchPair } from './records';

export const RADIUS_KEY = 'tarnwick.connect.radius';
export const DEFAULT_RADIUS = 100;

/** The stored match distance in miles; 100 when unset or unreadable. */
export function storedRadius(storage: Storage | null): number {
  let text: string | null;
  try {
    text = storage?.getItem(RADIUS_KEY) ?? null;
  } catch {
    text = null;
  }
  const n = text === null ? NaN : Number(text);
  return Number.isFinite(n) && n > 0 ? n : DEFAULT_RADIUS;
}

function pairLine(cx: Cx, pair: MatchPair): HTMLElement {
  const side = pair.theirs.side === 'need' ? 'need' : 'offer';
  return el(
    'li',
    null,
    (side === 'offer' ? 'Offers ' : 'Looking for ') + pair.theirs.label.toLowerCase(),
    pair.terms.length
      ? el('span', { class: 'muted' }, ' · ' + termsText(cx, pair.terms, side))
      : null,
    pair.theirs.note ? el('span', { class: 'cx-item-note' }, ' ' + pair.theirs.note) : null,
  );
}

function matchCard(cx: Cx, m: MarketMatch, pairs: MatchPair[]): HTMLElement {
  const p = m.person;
  const first = pairs[0]?.theirs;
  const action = (): HTMLElement => {
    switch (p.connection) {
      case 'connected':
        return button('Message', () => void openDirect(cx, p.id), 'btn btn-sm btn-primary');
      case 'requested':
        return el(
          'button',
          { type: 'button', class: 'btn btn-sm', disabled: true },
          'Request sent',
        );
      case 'incoming':
        return button('Answer their request', () => cx.env.navigate('/connect/requests'));
      default: {
        const b = button(
          'Ask about this',
          () =>
            askAbout(
              cx,
              p,
              { label: first?.label ?? '', side: first?.side === 'need' ? 'need' : 'offer' },
              () =>
                b.replaceWith(
                  el(
                    'button',
                    { type: 'button', class: 'btn btn-sm', disabled: true },
                    'Request sent',
                  ),
                ),
            ),
          'btn btn-sm btn-primary',
        );
        return b;
      }
    }
  };
  return el(
    'article',
    { class: 'cx-card panel cx-match', dataset: { person: String(p.id) } },
    m.distance ? el('p', { class: 'cx-kind' }, '📍 ' + m.distance) : null,
    el(
      'header',
      { class: 'cx-card-head' },
      avatar(cx.catalog, p.avatar_key),
      el('div', null, el('h3', { class: 'cx-name' }, p.name), placeLine(p)),
    ),
    el(
      'ul',
      { class: 'cx-pairs' },
      pairs.map((pair) => pairLine(cx, pair)),
    ),
    el(
      'div',
      { class: 'cx-actions' },
      link('/connect/person/' + encodeURIComponent(String(p.id)), 'View card', 'btn btn-sm'),
      action(),
    ),
  );
}

async function drawMatches(cx: Cx, box: HTMLElement, radius: number): Promise<void> {
  box.replaceChildren(loadingRow());
  let answer;
  try {
    answer = await cx.env.api.matches(radius);
  } catch (err) {
    if (cx.alive()) box.replaceChildren(el('p', { class: 'cx-error' }, errText(err)));
    return;
  }
  if (!cx.alive()) return;
  if ('needs_items' in answer) {
    box.replaceChildren(
      el('p', { class: 'muted' }, 'Add an offer or a need above and matches will show up here.'),
    );
    return;
  }
  if ('needs_location' in answer) {
    box.replaceChildren(
      el(
        'p',
        { class: 'muted' },
        'Add your county to your card so we can find people near you. Only a distance band like "under 25 mi" is ever shown.',
      ),
      button('Add my county', () => cx.env.navigate('/connect/profile')),
    );
    return;
  }
  const helpMe = answer.matches.filter((m) => m.can_help_you.length > 0);
  const helpThem = answer.matches.filter((m) => m.you_can_help.length > 0);
  box.replaceChildren(
    cx.me.profile?.home_county
      ? ''
      : el(
          'p',
          { class: 'muted' },
          'Showing people in your region. ',
          link('/connect/profile', 'Add your county'),
          ' to rank by distance.',
        ),
    section(
      'Can help you · ' + helpMe.length,
      el('p', { class: 'muted' }, "People whose offers meet what you're looking for."),
      helpMe.length
        ? el(
            'div',
            { class: 'cx-list' },
            helpMe.map((m) => matchCard(cx, m, m.can_help_you)),
          )
        : el(
            'p',
            { class: 'cx-empty muted' },
            "No one nearby offers what you're looking for yet. Try a wider distance.",
          ),
    ),
    section(
      'You can help · ' + helpThem.length,
      el('p', { class: 'muted' }, 'People looking for what you offer.'),
      helpThem.length
        ? el(
            'div',
            { class: 'cx-list' },
            helpThem.map((m) => matchCard(cx, m, m.you_can_help)),
          )
        : el('p', { class: 'cx-empty muted' }, 'No one nearby is looking for what you offer yet.'),
    ),
  );
}

const COLUMNS: readonly [Side, string, string, string, string][] = [
  [
    'offer',
    'What I have or can offer',
    'Skills, tools, land, a place to park, eggs, a helping hand.',
    'Nothing yet. Add a skill, a tool or something you grow.',
    'Add an offer',
  ],
  [
    'need',
    "What I'm looking for",
    'Land to buy, a tractor to borrow, a CSA, help with wiring.',
    'Nothing yet. Add what would help you most right now.',
    'Add a need',
  ],
];

export async function marketTab(cx: Cx, host: HTMLElement): Promise<void> {
  const { items } = await cx.env.api.items();
  if (!cx.alive()) return;
  const max = cx.catalog.market.max_items;
  const reload = () => {
    void marketTab(cx, host).catch((err: unknown) =>
      host.replaceChildren(el('p', { class: 'cx-error', role: 'alert' }, errText(err))),
    );
  };
  const column = ([side, title, hint, empty, add]: (typeof COLUMNS)[number]) => {
    const mine: MarketItem[] = items.filter((i) => i.side === side);
    const addButton = button('Add', () => itemDialog(cx, side, null, items, reload));
    addButton.setAttribute('aria-label', add);
    return el(
      'section',
      { class: 'cx-column panel', dataset: { side } },
      el('header', { class: 'cx-row-head' }, el('h2', { class: 'cx-h2' }, title), addButton),
      el('p', { class: 'muted' }, hint),
      mine.length
        ? el(
            'ul',
            { class: 'cx-item-list' },
            mine.map((i) =>
              itemLine(
                cx,
                i,
                button('Edit', () => itemDialog(cx, side, i, items, reload)),
              ),
            ),
          )
        : el('p', { class: 'cx-empty muted' }, empty),
    );
  };
  const radius = storedRadius(cx.env.storage());
  const select = el(
    'select',
    { class: 'cx-select', 'aria-label': 'Distance' },
    cx.catalog.radii.map((r) => el('option', { value: String(r) }, 'Within ' + r + ' miles')),
  );
  select.value = String(radius);
  const matches = el('div', { class: 'cx-matches' });
  select.addEventListener('change', () => {
    try {
      cx.env.storage()?.setItem(RADIUS_KEY, select.value);
    } catch {
      // a blocked store: the choice holds for this page
    }
    void drawMatches(cx, matches, Number(select.value));
  });
  host.replaceChildren(
    el(
      'p',
      { class: 'muted' },
      "List what you have and what you need. We'll show neighbors who fit, closest first. You talk here first, then take it offline when you're both ready.",
    ),
    el('div', { class: 'cx-columns' }, COLUMNS.map(column)),
    el('p', { class: 'muted' }, items.length + ' of ' + max + ' listed. These show on your card.'),
    el(
      'header',
      { class: 'cx-row-head' },
      el('h2', { class: 'cx-h2' }, 'Matches near you'),
      select,
    ),
    matches,
  );
  await drawMatches(cx, matches, radius);
}
