// The Brain Trust's index page: the thinkers as cards under a search, the All/Mapped tabs and
// theme chips (the filter is stored), with banners to the profile and the pioneers.
import { accentText, el, figureLabel, storage } from '../lib';
import { routeLink } from './links';
import { PIONEERS } from '../views/pioneers';
import { thinkerThumb } from './thumb';
import { pioneerPortrait } from '../views/pioneers';
import { BRAIN_TRUST_THEMES, themeClass } from './themes';
import type { BrainTrustIndex, ThinkerRow } from './types';

export const FILTER_KEY = 'tarnwick.braintrust.filter.v1';
export const NOBODY_TEXT = 'Nobody matches. Try another theme or word.';
export const INDEX_LEDE =
  'Farmers, economists, reformers and writers who saw where things are heading. Each one is mapped as a tree of claims, and every claim is backed by their own words, quoted straight from their books and essays and checked word for word against the public-domain text.';
export const INDEX_FINE_PRINT =
  'Portraits are drawn by Tarnwick: illustrations, not photographs or likenesses. Claims and summaries are written by Tarnwick; every quotation links to the edition it was taken from.';
const RESEARCHED = 'researched';
const PROFILE_FACES = 7;
const PIONEER_FACES = 6;
const PIONEERS_NAMED = 4;

export interface IndexFilter {
  q: string;
  theme: string;
  only: boolean;
}

const NO_FILTER: IndexFilter = { q: '', theme: '', only: false };

export function isMapped(row: Pick<ThinkerRow, 'status'>): boolean {
  return row.status === RESEARCHED;
}

/** The stored filter laid over the defaults; a field of the wrong type keeps its default. */
export function readFilter(): IndexFilter {
  const raw = storage.get<unknown>(FILTER_KEY, null);
  const rec = raw && typeof raw === 'object' ? (raw as Record<string, unknown>) : {};
  return {
    q: typeof rec.q === 'string' ? rec.q : NO_FILTER.q,
    theme: typeof rec.theme === 'string' ? rec.theme : NO_FILTER.theme,
    only: typeof rec.only === 'boolean' ? rec.only : NO_FILTER.only,
  };
}

function searchText(row: ThinkerRow): string {
  return [row.name, row.work, row.root, ...row.category, row.role].join(' ').toLowerCase();
}

/** The rows the filter shows, in index order. */
export function filterRows(rows: readonly ThinkerRow[], f: IndexFilter): ThinkerRow[] {
  const q = f.q.trim().toLowerCase();
  return rows.filter(
    (r) =>
      (!f.only || isMapped(r)) &&
      (!f.theme || r.themes.includes(f.theme)) &&
      (!q || searchText(r).includes(q)),
  );
}

const two = (n: number) => String(n).padStart(2, '0');

function themeDot(id: string): HTMLElement {
  return el('span', { class: 'bt-dot ' + themeClass(id), 'aria-hidden': 'true' });
}

function card(row: ThinkerRow): HTMLElement {
  const mapped = isMapped(row);
  return routeLink(
    '/brain-trust/' + row.id,
    { class: 'bt-card panel' + (mapped ? '' : ' pending'), dataset: { id: row.id } },
    el(
      'div',
      { class: 'bt-card-face' },
      thinkerThumb(row, 320),
      el('span', { class: 'bt-rank' }, two(row.rank)),
    ),
    el('h2', { class: 'bt-card-name' }, row.name),
    el('div', { class: 'bt-card-work' }, row.work),
    el('p', { class: 'bt-card-root' }, row.root),
    el(
      'div',
      { class: 'bt-card-foot' },
      mapped
        ? [
            el('span', { class: 'bt-dots' }, row.themes.map(themeDot)),
            `${row.claims} claims · ${row.quotes} quotes`,
          ]
        : 'In the research queue',
    ),
  );
}

function profileBanner(rows: readonly ThinkerRow[]): HTMLElement {
  const mapped = rows.filter(isMapped);
  const claims = mapped.reduce((n, r) => n + r.claims, 0);
  const quotes = mapped.reduce((n, r) => n + r.quotes, 0);
  const soFar = mapped.length < rows.length ? ' so far' : '';
  return routeLink(
    '/brain-trust/tarnwick',
    { class: 'bt-banner panel bt-banner-profile' },
    el(
      'div',
      { class: 'bt-faces' },
      mapped.slice(0, PROFILE_FACES).map((r) => thinkerThumb(r, 56)),
    ),
    el(
      'div',
      { class: 'bt-banner-text' },
      el('div', { class: 'bt-kicker' }, 'The Tarnwick profile'),
      el(
        'h2',
        null,
        accentText("What it all adds up to: *today, and the future we're moving into.*"),
      ),
      el(
        'p',
        null,
        `Our positions, each built from the thinkers' own claims. ${mapped.length} thinkers mapped${soFar} · ${claims} primary claims · ${quotes} verified quotes.`,
      ),
    ),
    el('span', { class: 'btn btn-primary' }, 'Read the profile'),
  );
}

function pioneersBanner(): HTMLElement {
  const named = PIONEERS.slice(0, PIONEERS_NAMED).map((p) => p.name);
  return routeLink(
    '/thinkers',
    { class: 'bt-banner panel bt-banner-pioneers' },
    el(
      'div',
      { class: 'bt-faces' },
      PIONEERS.slice(0, PIONEER_FACES).map((p) => pioneerPortrait(p, 40)),
    ),
    el(
      'div',
      { class: 'bt-banner-text' },
      el('b', null, 'The pioneers: people who lived it first'),
      el(
        'p',
        { class: 'bt-small' },
        `${named.join(', ')} and ${PIONEERS.length - PIONEERS_NAMED} more, with a short piece on each.`,
      ),
    ),
    el('span', { class: 'btn' }, 'Meet them'),
  );
}

/** The index page over a loaded index; `withProfile` adds the profile's banner. */
export function indexPage(index: BrainTrustIndex, withProfile: boolean): HTMLElement {
  const rows = index.thinkers;
  let filter = readFilter();
  const grid = el('div', { class: 'bt-grid' });
  const count = el('span', { class: 'bt-count', 'aria-live': 'polite' });
  const search = el('input', {
    type: 'search',
    class: 'bt-search',
    placeholder: 'Search names, books and ideas',
    'aria-label': 'Search the Brain Trust',
    value: filter.q,
  });
  const tab = (label: string, only: boolean) =>
    el(
      'button',
      {
        type: 'button',
        role: 'tab',
        class: 'bt-tab',
        dataset: { only: String(only) },
        onclick: () => update({ only }),
      },
      label,
    );
  const tabs = [tab('All', false), tab('Mapped', true)];
  const chip = (id: string, label: string) =>
    el(
      'button',
      {
        type: 'button',
        class: 'bt-chip',
        dataset: { theme: id },
        // the selected chip chosen again clears the theme
        onclick: () => update({ theme: id && filter.theme === id ? '' : id }),
      },
      id ? themeDot(id) : null,
      label,
    );
  const chips = [chip('', 'Every theme'), ...BRAIN_TRUST_THEMES.map((t) => chip(t.id, t.short))];
  search.addEventListener('input', () => update({ q: search.value }));

  function update(change: Partial<IndexFilter>): void {
    filter = { ...filter, ...change };
    storage.set(FILTER_KEY, filter);
    draw();
  }

  // Every card is made once, in index order (the order the filter keeps); a keystroke only
  // filters the rows and shows or hides the cards whose state changed.
  const cards = rows.map((row) => card(row));
  const nobody = el('p', { class: 'bt-none', hidden: true }, NOBODY_TEXT);
  grid.append(...cards, nobody);

  function draw(): void {
    const shown = new Set(filterRows(rows, filter));
    for (const t of tabs)
      t.setAttribute('aria-selected', String(t.dataset.only === String(filter.only)));
    for (const c of chips) c.setAttribute('aria-pressed', String(c.dataset.theme === filter.theme));
    count.textContent = `${shown.size} of ${rows.length}`;
    rows.forEach((row, i) => {
      const hide = !shown.has(row);
      if (cards[i].hidden !== hide) cards[i].hidden = hide;
    });
    nobody.hidden = shown.size > 0;
  }

  const page = el(
    'div',
    { class: 'page bt-page bt-index' },
    el(
      'header',
      { class: 'page-head' },
      figureLabel('❦', 'The Tarnwick Brain Trust'),
      el('h1', { class: 'page-title' }, accentText('The people we *think with.*')),
      el('p', { class: 'page-lede' }, INDEX_LEDE),
    ),
    withProfile ? profileBanner(rows) : null,
    pioneersBanner(),
    el(
      'div',
      { class: 'bt-bar' },
      el(
        'div',
        { class: 'bt-bar-row' },
        search,
        el('div', { class: 'bt-tabs', role: 'tablist', 'aria-label': 'Which thinkers' }, tabs),
        count,
      ),
      el('div', { class: 'bt-chips', role: 'group', 'aria-label': 'Theme' }, chips),
    ),
    grid,
    el('p', { class: 'bt-fine' }, INDEX_FINE_PRINT),
  );
  draw();
  return page;
}
