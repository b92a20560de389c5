// Adding an offer or a need from the catalog (or one of my own words), and editing one.
import { accentText, el } from '../lib/dom';
import { modal } from '../lib/feedback';
import { hasContactDetails } from './filters';
import type { MarketCatalogItem, MarketCategory, MarketItem } from './records';
import { button, errText, LONG_TOAST_MS, type Cx } from './ui';

const LABEL_MAX = 40;
const NOTE_MAX = 280;
const OPEN_CATEGORIES = 2;
export const CONTACT_TEXT =
  'Leave out links, emails and phone numbers. People reach you through Tarnwick.';

export type Side = 'offer' | 'need';

/** What is picked: a catalog item, or one of my own words under a category. */
interface Pick {
  key: string;
  category: MarketCategory;
  label: string;
  emoji: string;
  allowed: string[];
  custom: boolean;
}

export function maxItemsText(n: number): string {
  return 'You can list up to ' + n + ' offers and needs. Remove one first.';
}

/** True when the catalog item is already on this side of my list (custom ones may repeat). */
export function alreadyListed(items: readonly MarketItem[], side: Side, key: string): boolean {
  return key !== 'custom' && items.some((i) => i.side === side && i.key === key);
}

/** The catalog items whose label or category label holds the search, by category. */
export function searchCatalog(
  categories: readonly MarketCategory[],
  search: string,
): [MarketCategory, MarketCatalogItem[]][] {
  const q = search.trim().toLowerCase();
  return categories
    .map((c): [MarketCategory, MarketCatalogItem[]] => [
      c,
      q === '' || c.label.toLowerCase().includes(q)
        ? c.items
        : c.items.filter((i) => i.label.toLowerCase().includes(q)),
    ])
    .filter(([, items]) => items.length > 0);
}

/** The item's note field. */
function noteBox(side: Side, value: string): HTMLTextAreaElement {
  const note = el('textarea', {
    class: 'cx-textarea',
    rows: 2,
    maxlength: NOTE_MAX,
    placeholder:
      side === 'offer'
        ? 'Optional. e.g. Kubota with a loader, weekends only.'
        : 'Optional. e.g. Buy land: 5+ acres within an hour of Asheville.',
    'aria-label': 'Note',
  });
  note.value = value;
  return note;
}

/** Remove, and Pause or Show again, for an item being edited. */
function editActions(
  cx: Cx,
  item: MarketItem,
  close: () => void,
  onDone: () => void,
): HTMLElement[] {
  const after = () => {
    close();
    onDone();
  };
  const failed = (err: unknown) => cx.env.toast(errText(err), 'error', LONG_TOAST_MS);
  return [
    button('Remove', () => {
      if (!cx.env.confirm('Remove ' + item.label + ' from your card?')) return;
      cx.env.api.removeItem(item.id).then(after, failed);
    }),
    button(item.active ? 'Pause' : 'Show again', () => {
      cx.env.api.changeItem(item.id, { active: !item.active }).then(after, failed);
    }),
  ];
}

/** The catalog search, its groups and "Or add your own"; `choose` takes the pick. */
function catalogPicker(
  cx: Cx,
  side: Side,
  items: readonly MarketItem[],
  getPicked: () => Pick | null,
  choose: (next: Pick) => void,
): HTMLElement {
  const categories = cx.catalog.market.categories;
  const allTerms = cx.catalog.market.terms;
  const search = el('input', {
    type: 'search',
    placeholder:
      side === 'offer'
        ? 'Search: tractor, eggs, carpentry…'
        : 'Search: land, tractor, electrical help…',
    'aria-label': 'Search',
  });
  const groups = el('div', { class: 'cx-catalog' });
  const drawGroups = () => {
    const hits = searchCatalog(categories, search.value);
    const searching = search.value.trim() !== '';
    groups.replaceChildren(
      ...(hits.length === 0
        ? [el('p', { class: 'muted' }, 'Nothing on the list matches. Add your own below.')]
        : hits.map(([c, list], i) =>
            el(
              'details',
              {
                class: 'cx-group',
                open: searching || i < OPEN_CATEGORIES || getPicked()?.category.key === c.key,
              },
              el('summary', null, (c.emoji ? c.emoji + ' ' : '') + c.label),
              el(
                'div',
                { class: 'cx-chips' },
                list.map((x) => {
                  const listed = alreadyListed(items, side, x.key);
                  return el(
                    'button',
                    {
                      type: 'button',
                      class: 'chip cx-toggle',
                      disabled: listed,
                      title: listed ? 'Already on your list' : null,
                      'aria-pressed': getPicked()?.key === x.key ? 'true' : 'false',
                      onclick: () => {
                        choose({
                          key: x.key,
                          category: c,
                          label: x.label,
                          emoji: x.emoji,
                          allowed: x.terms,
                          custom: false,
                        });
                        drawGroups();
                      },
                    },
                    (x.emoji ? x.emoji + ' ' : '') + x.label,
                  );
                }),
              ),
            ),
          )),
    );
  };
  search.addEventListener('input', drawGroups);
  drawGroups();
  const category = el(
    'select',
    { class: 'cx-select', 'aria-label': 'Category' },
    categories.map((c) => el('option', { value: c.key }, c.label)),
  );
  const own = el('input', {
    type: 'text',
    maxlength: LABEL_MAX,
    placeholder: 'Something not on the list, e.g. Portable chicken tractor',
    'aria-label': 'Your own',
  });
  return el(
    'div',
    null,
    search,
    groups,
    el(
      'div',
      { class: 'cx-own' },
      el('p', { class: 'cx-label' }, 'Or add your own'),
      el(
        'div',
        { class: 'cx-filters' },
        category,
        own,
        button('Use this', () => {
          const c = categories.find((x) => x.key === category.value);
          const label = own.value.trim();
          if (!c || label === '') return;
          choose({
            key: 'custom',
            category: c,
            label,
            emoji: c.emoji,
            allowed: allTerms.map((t) => t.key),
            custom: true,
          });
        }),
      ),
    ),
  );
}

/**
 * Opens the dialog: adding to `side` when `item` is null, else editing it. `items` is my list;
 * `onDone` reloads after a change.
 */
export function itemDialog(
  cx: Cx,
  side: Side,
  item: MarketItem | null,
  items: readonly MarketItem[],
  onDone: () => void,
): void {
  const max = cx.catalog.market.max_items;
  if (item === null && items.length >= max) {
    cx.env.toast(maxItemsText(max), 'info', LONG_TOAST_MS);
    return;
  }
  const categories = cx.catalog.market.categories;
  const allTerms = cx.catalog.market.terms;
  let picked: Pick | null = null;
  let chosen = new Set<string>(item?.terms ?? []);
  if (item) {
    const category = categories.find((c) => c.key === item.category) ?? categories[0];
    const entry = category?.items.find((i) => i.key === item.key);
    picked = {
      key: item.key,
      category,
      label: item.label,
      emoji: item.emoji,
      allowed: entry?.terms ?? allTerms.map((t) => t.key),
      custom: item.key === 'custom',
    };
  }
  const error = el('p', { class: 'cx-error', role: 'alert' });
  const note = noteBox(side, item?.note ?? '');
  const submit = el(
    'button',
    { type: 'submit', class: 'btn btn-primary' },
    item ? 'Save' : side === 'offer' ? 'Add to my offers' : "Add to what I'm looking for",
  );
  const chosenBox = el('div', { class: 'cx-picked' });
  const drawChosen = () => {
    submit.disabled = picked === null;
    if (!picked) {
      chosenBox.replaceChildren();
      return;
    }
    const p = picked;
    chosen = new Set([...chosen].filter((t) => p.allowed.includes(t)));
    chosenBox.replaceChildren(
      el(
        'p',
        { class: 'cx-picked-item' },
        p.emoji ? p.emoji + ' ' : '',
        el('strong', null, p.label),
      ),
      el('p', { class: 'cx-label' }, side === 'offer' ? "I'm willing to…" : "I'd be glad to…"),
      el(
        'div',
        { class: 'cx-terms' },
        allTerms
          .filter((t) => p.allowed.includes(t.key))
          .map((t) => {
            const box = el('input', { type: 'checkbox', value: t.key, checked: chosen.has(t.key) });
            box.addEventListener('change', () => {
              if (box.checked) chosen.add(t.key);
              else chosen.delete(t.key);
            });
            return el(
              'label',
              { class: 'cx-check' },
              box,
              ' ' + (side === 'need' ? (t.need_label ?? t.label) : t.label),
            );
          }),
      ),
    );
  };

  const choose = (next: Pick) => {
    picked = next;
    drawChosen();
  };

  const catalogPart = item ? null : catalogPicker(cx, side, items, () => picked, choose);

  const form = el(
    'form',
    { class: 'cx-dialog' },
    el(
      'h2',
      { class: 'cx-dialog-title' },
      accentText(
        item
          ? 'Edit *' + item.label + '.*'
          : side === 'offer'
            ? 'What can you *offer?*'
            : 'What are you *looking for?*',
      ),
    ),
    catalogPart,
    chosenBox,
    el('label', { class: 'cx-field' }, el('span', { class: 'cx-label' }, 'Note'), note),
    el(
      'p',
      { class: 'muted cx-hint' },
      'No prices, links, emails or phone numbers. Work out the details together in a chat.',
    ),
    error,
    el(
      'div',
      { class: 'cx-actions' },
      item ? editActions(cx, item, () => close(), onDone) : null,
      submit,
    ),
  );
  drawChosen();
  const close = modal(form, {
    wide: true,
    label: item ? 'Edit ' + item.label : side === 'offer' ? 'Add an offer' : 'Add a need',
  });
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    if (!picked) return;
    const text = note.value.trim();
    if (hasContactDetails(text) || (picked.custom && hasContactDetails(picked.label))) {
      error.textContent = CONTACT_TEXT;
      return;
    }
    submit.disabled = true;
    const terms = [...chosen];
    const run = item
      ? cx.env.api.changeItem(item.id, { terms, note: text === '' ? null : text })
      : cx.env.api.addItem({
          side,
          item_key: picked.key,
          category: picked.category.key,
          ...(picked.custom ? { custom_label: picked.label } : {}),
          terms,
          note: text === '' ? null : text,
        });
    run
      .then(() => {
        close();
        cx.env.toast(item ? 'Saved.' : 'Added to your card.', 'ok');
        onDone();
      })
      .catch((err: unknown) => {
        error.textContent = errText(err);
        submit.disabled = false;
      });
  });
}
