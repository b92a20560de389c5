// The toolbox of the Systems tab: which catalog items show (category marks, search, the maker
// lineup) and the marks, heading and tiles drawn from them.
import type { CatalogItem } from '../types';
import { CATEGORIES, inLibrary, ioOf } from '../catalog';
import { VENDOR_GROUPS } from '../vendors/data';
import { priceInMode } from '../pricemode';
import { fmtRange } from '../solvane';
import { html, iconMarkup, type Html } from './html';
import { categoryIconName, simIcon } from './icons';

export const ALL = 'All';
export const BRANDS = 'Brands';
const MARK_ICON_PX = 20;
const LINEUP_SOURCE = 'vendor';

/** Lineup items that repeat an ordinary item: hidden under "All" and the categories. */
export const LINEUP_DUPLICATES: ReadonlySet<string> = new Set([
  'v-nature-s-head',
  'v-honda-eu2200i-super-quiet',
]);

const SHORT_LABEL: Record<string, string> = { 'Heat & Cooking': 'Heat', Landscape: 'Land' };

export interface ToolboxFilter {
  /** "All", a catalog category or "Brands". */
  category: string;
  query: string;
}

const isLineup = (item: CatalogItem): boolean => item.source === LINEUP_SOURCE;

/** A lineup item whose rank is told as a revenue rank: only with the sources it is cited from. */
const rankCited = (item: CatalogItem): boolean => (item.rankSources?.length ?? 0) > 0;

/** True when there are lineup items and every one of them is cited. */
function allCited(items: readonly CatalogItem[]): boolean {
  const lineup = items.filter(isLineup);
  return lineup.length > 0 && lineup.every(rankCited);
}

function groupIndex(group: string | undefined): number {
  const i = VENDOR_GROUPS.findIndex((g) => g.key === group);
  return i < 0 ? VENDOR_GROUPS.length : i;
}

function searchText(item: CatalogItem): string {
  const outs = ioOf(item).outputs.map((o) => o.label ?? o.flow);
  return [item.name, item.vendor ?? '', item.category, item.group ?? '', ...item.outputs, ...outs]
    .join(' ')
    .toLowerCase();
}

/** The items the tiles show, in order: ordinary items in catalog order, then the lineup by group and rank. */
export function visibleCatalog(
  filter: ToolboxFilter,
  catalog: readonly CatalogItem[],
): CatalogItem[] {
  const q = filter.query.trim().toLowerCase();
  let shown = catalog.filter(inLibrary);
  if (q) shown = shown.filter((i) => searchText(i).includes(q));
  else if (filter.category === BRANDS) shown = shown.filter(isLineup);
  else {
    shown = shown.filter((i) => !LINEUP_DUPLICATES.has(i.id));
    if (filter.category !== ALL) shown = shown.filter((i) => i.category === filter.category);
  }
  const plain = shown.filter((i) => !isLineup(i));
  const lineup = shown.filter(isLineup).map((item, at) => ({ item, at }));
  lineup.sort(
    (a, b) =>
      groupIndex(a.item.group) - groupIndex(b.item.group) ||
      (a.item.rank ?? Infinity) - (b.item.rank ?? Infinity) ||
      a.at - b.at,
  );
  return [...plain, ...lineup.map((l) => l.item)];
}

function markCount(mark: string, catalog: readonly CatalogItem[]): number {
  const shown = catalog.filter(inLibrary);
  if (mark === BRANDS) return shown.filter(isLineup).length;
  return shown.filter((i) => i.category === mark && !LINEUP_DUPLICATES.has(i.id)).length;
}

function markHtml(mark: string, filter: ToolboxFilter, catalog: readonly CatalogItem[]): Html {
  const icon = mark === BRANDS ? 'trophy' : categoryIconName(mark);
  const label = Object.hasOwn(SHORT_LABEL, mark) ? SHORT_LABEL[mark] : mark;
  const name =
    mark !== BRANDS
      ? mark
      : allCited(catalog.filter(inLibrary))
        ? 'Top 10 brands in 10 off-grid categories'
        : 'Ten makers in 10 off-grid categories';
  const title = mark === ALL ? name : `${name} · ${markCount(mark, catalog)}`;
  const pressed = !filter.query.trim() && filter.category === mark;
  return html`<button type="button" class="sim-cat" data-cat="${mark}" title="${title}" aria-pressed="${pressed ? 'true' : 'false'}">${iconMarkup(
    simIcon(icon, MARK_ICON_PX),
  )}<span>${label}</span></button>`;
}

/** The category marks: All, the eight categories, Brands. */
export function marksHtml(filter: ToolboxFilter, catalog: readonly CatalogItem[]): Html {
  return html`${[ALL, ...CATEGORIES, BRANDS].map((m) => markHtml(m, filter, catalog))}`;
}

/** The list heading and the number of items shown ("Top 10 brands" only when every maker shown is cited). */
export function headingHtml(filter: ToolboxFilter, items: readonly CatalogItem[]): Html {
  const count = items.length;
  const text = filter.query.trim()
    ? 'Results'
    : filter.category === ALL
      ? 'All systems'
      : filter.category === BRANDS
        ? allCited(items)
          ? 'Top 10 brands'
          : 'Brands'
        : filter.category;
  return html`<span class="sim-list-h">${text}</span> <span class="sim-list-n">${count}</span>`;
}

function tagOf(item: CatalogItem): string {
  if (item.source === 'custom') return 'build · est.';
  if (item.source === 'pack') return 'pack';
  if (item.source === 'kvth') return 'KVTH';
  if (isLineup(item) && item.rank !== undefined && rankCited(item)) return '#' + String(item.rank);
  return '';
}

function priceText(item: CatalogItem): string {
  if (item.owned) return 'owned';
  const p = priceInMode(item);
  return fmtRange(p.price, p.priceHigh);
}

export interface TileContext {
  /** Model builder id → thumbnail address. */
  thumbs: ReadonlyMap<string, string>;
  /** The catalog id being placed, or null. */
  placing: string | null;
}

function tileHtml(item: CatalogItem, ctx: TileContext): Html {
  const title = item.note ? `${item.name} — ${item.note}` : item.name;
  const thumb = ctx.thumbs.get(item.builder);
  const tag = tagOf(item);
  return html`<button type="button" class="sim-tile${ctx.placing === item.id ? ' is-placing' : ''}" data-id="${item.id}" title="${title}"><span class="sim-thumb">${
    thumb && html`<img src="${thumb}" alt="" draggable="false">`
  }</span><span class="sim-tile-name">${item.name}</span><span class="sim-tile-price">${priceText(item)}${tag && html` <i>${tag}</i>`}</span></button>`;
}

function groupLabel(key: string | undefined): string {
  return VENDOR_GROUPS.find((g) => g.key === key)?.label ?? key ?? '';
}

/** The tiles, with a heading before each lineup group ("top 10 makers by revenue" only when every rank in it is cited). */
export function tilesHtml(
  items: readonly CatalogItem[],
  filter: ToolboxFilter,
  ctx: TileContext,
): Html {
  if (items.length === 0)
    return html`<p class="sim-empty">Nothing matches “${filter.query.trim()}”.</p>`;
  const out: Html[] = [];
  let group: string | undefined;
  let inLineup = false;
  items.forEach((item, i) => {
    if (isLineup(item) && (!inLineup || item.group !== group)) {
      inLineup = true;
      group = item.group;
      const members = items.slice(i).filter((x) => isLineup(x) && x.group === group);
      out.push(
        allCited(members)
          ? html`<h4 class="sim-lineup-h"><span>${groupLabel(group)}</span> <small>top 10 makers by revenue</small></h4>`
          : html`<h4 class="sim-lineup-h"><span>${groupLabel(group)} · ten makers</span></h4>`,
      );
    }
    out.push(tileHtml(item, ctx));
  });
  return html`${out}`;
}

export interface ToolboxParts {
  marks: Element;
  heading: Element;
  tiles: Element;
}

/** Draws the marks, the heading and the tiles; answers the items shown. */
export function renderToolbox(
  parts: ToolboxParts,
  filter: ToolboxFilter,
  ctx: TileContext,
  catalog: readonly CatalogItem[],
): CatalogItem[] {
  const items = visibleCatalog(filter, catalog);
  parts.marks.innerHTML = marksHtml(filter, catalog).text;
  parts.heading.innerHTML = headingHtml(filter, items).text;
  parts.tiles.innerHTML = tilesHtml(items, filter, ctx).text;
  return items;
}
