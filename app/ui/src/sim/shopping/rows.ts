// The shopping list of a design: rows grouped by system in a fixed group order, their totals,
// the plain text for the clipboard and the CSV file.
import type { CatalogItem } from '../types';
import { CATEGORIES } from '../catalog';
import { fmtRange } from '../solvane';

export interface ShoppingRow {
  name: string;
  vendor: string;
  qty: number;
  /** Low unit price. */
  unit: number;
  /** High unit price. */
  unitHigh: number;
  url: string;
  links: { label: string; url: string }[];
}

export type ShoppingGroup = [name: string, rows: ShoppingRow[]];

/** An extra cost line of the design, at the current price mode. */
export interface ShoppingExtra {
  name: string;
  price: number;
  priceHigh?: number;
  vendor?: string;
  affiliate_url?: string;
  system?: string;
}

/** A joining part: bought as `qty` pieces for `price` (low) to `priceHigh` in all. */
export interface ShoppingJoinPart {
  name: string;
  store: string;
  qty: number;
  price: number;
  priceHigh: number;
  url: string;
}

export interface ShoppingInput<T extends { id: string } = { id: string }> {
  /** The placed things, in lot order. */
  things: readonly T[];
  /** The effective catalog item of a placed thing at the current price mode, or undefined. */
  itemOf: (thing: T) => CatalogItem | undefined;
  /** The item's shop link, or "". */
  shopUrl: (item: CatalogItem) => string;
  extras: readonly ShoppingExtra[];
  joinParts?: readonly ShoppingJoinPart[];
}

export const BUILD_PREFIX = 'Build: ';
export const JOINING_GROUP = 'Joining parts';
const OTHER = 'Other';
const TAIL_GROUPS = [JOINING_GROUP, 'Camping', 'Land'];

/** A group's place in the list: categories, the fixed tail, any other name, "Other", then builds. */
export function groupRank(name: string): number {
  const cat = (CATEGORIES as readonly string[]).indexOf(name);
  if (cat >= 0) return cat;
  const tail = TAIL_GROUPS.indexOf(name);
  if (tail >= 0) return CATEGORIES.length + tail;
  const other = CATEGORIES.length + TAIL_GROUPS.length + 1;
  if (name === OTHER) return other;
  if (name.startsWith(BUILD_PREFIX)) return other + 1;
  return other - 0.5;
}

class Groups {
  private readonly map = new Map<string, ShoppingRow[]>();

  add(group: string, row: ShoppingRow): void {
    let rows = this.map.get(group);
    if (!rows) this.map.set(group, (rows = []));
    rows.push(row);
  }

  /** Adds a build part, folding it into a like part of the same group (two builds of one kind). */
  addPart(group: string, row: ShoppingRow): void {
    const like = this.map
      .get(group)
      ?.find(
        (r) =>
          r.name === row.name &&
          r.vendor === row.vendor &&
          r.unit === row.unit &&
          r.url === row.url,
      );
    if (like) like.qty += row.qty;
    else this.add(group, row);
  }

  ordered(): ShoppingGroup[] {
    // Array.prototype.sort is stable: equal ranks keep their order of creation
    return [...this.map.entries()].sort((a, b) => groupRank(a[0]) - groupRank(b[0]));
  }
}

const counted = (p: number | undefined): boolean =>
  typeof p === 'number' && Number.isFinite(p) && p !== 0;

/** The rows of the shopping list, grouped and ordered. */
export function shoppingRows<T extends { id: string }>(input: ShoppingInput<T>): ShoppingGroup[] {
  // Things of one id count together while they cost the same (a fitted home costs more).
  const counts = new Map<string, { item: CatalogItem | undefined; count: number }>();
  for (const t of input.things) {
    const item = input.itemOf(t);
    const key = `${t.id}\u0000${item?.price}\u0000${item?.priceHigh}`;
    const known = counts.get(key);
    if (known) known.count++;
    else counts.set(key, { item, count: 1 });
  }
  const groups = new Groups();
  for (const { item, count } of counts.values()) {
    if (!item || item.owned || (!counted(item.price) && !counted(item.priceHigh))) continue;
    const parts = item.custom?.parts;
    if (parts) {
      for (const p of parts) {
        groups.addPart(BUILD_PREFIX + item.name, {
          name: p.name,
          vendor: p.store ?? '',
          qty: p.qty * count,
          unit: p.each,
          unitHigh: p.each,
          url: p.url ?? '',
          links: [],
        });
      }
      continue;
    }
    groups.add(item.category, {
      name: item.name,
      vendor: item.vendor ?? '',
      qty: count,
      unit: item.price ?? 0,
      unitHigh: item.priceHigh ?? item.price ?? 0,
      url: input.shopUrl(item),
      links: (item.links ?? []).map((l) => ({ ...l })),
    });
  }
  for (const x of input.extras) {
    groups.add(x.system || OTHER, {
      name: x.name,
      vendor: x.vendor ?? '',
      qty: 1,
      unit: x.price,
      unitHigh: x.priceHigh ?? x.price,
      url: x.affiliate_url ?? '',
      links: [],
    });
  }
  for (const j of input.joinParts ?? []) {
    const n = j.qty > 0 ? j.qty : 1;
    groups.add(JOINING_GROUP, {
      name: j.name,
      vendor: j.store,
      qty: j.qty,
      unit: j.price / n,
      unitHigh: j.priceHigh / n,
      url: j.url,
      links: [],
    });
  }
  return groups.ordered();
}

/** A row's line total range: quantity × the unit prices. */
export function rowRange(row: ShoppingRow): string {
  return fmtRange(row.unit * row.qty, row.unitHigh * row.qty);
}

export interface Totals {
  low: number;
  high: number;
}

export function totalsOf(groups: readonly ShoppingGroup[]): Totals {
  let low = 0;
  let high = 0;
  for (const [, rows] of groups) {
    for (const r of rows) {
      low += r.unit * r.qty;
      high += r.unitHigh * r.qty;
    }
  }
  return { low, high };
}

export const LIST_TITLE = 'Tarnwick — homestead shopping list';

/** The list as plain text; links go through `link` (referral parameters). */
export function shoppingText(
  groups: readonly ShoppingGroup[],
  link: (url: string) => string,
  disclosure: string,
): string {
  const lines = [LIST_TITLE, ''];
  for (const [name, rows] of groups) {
    lines.push(name.toUpperCase());
    for (const r of rows) {
      lines.push(
        `  ${r.qty > 1 ? `${r.qty}× ` : ''}${r.name} — ${rowRange(r)}${r.url ? `  ${link(r.url)}` : ''}`,
      );
    }
    lines.push('');
  }
  const t = totalsOf(groups);
  lines.push(`TOTAL ${fmtRange(t.low, t.high)}`, '', disclosure);
  return lines.join('\n');
}

export const CSV_HEADER = [
  'System',
  'Item',
  'Vendor',
  'Qty',
  'Unit price (low)',
  'Unit price (high)',
  'Line total (low)',
  'Line total (high)',
  'Link',
] as const;

/** Text a spreadsheet would read as a formula starts with one of these. */
const FORMULA_START = /^[=+\-@\t\r]/;

/** One quoted CSV field: inner quotes doubled; text that could start a formula gets a leading "'". */
export function csvField(value: string | number | null | undefined): string {
  let text = value === null || value === undefined ? '' : String(value);
  if (typeof value === 'string' && FORMULA_START.test(text)) text = "'" + text;
  return '"' + text.replace(/"/g, '""') + '"';
}

/** The CSV text: header, one line per row, a blank line and the disclosure, with no final line feed. */
export function shoppingCsv(
  groups: readonly ShoppingGroup[],
  link: (url: string) => string,
  disclosure: string,
): string {
  const lines = [CSV_HEADER.map(csvField).join(',')];
  for (const [name, rows] of groups) {
    for (const r of rows) {
      lines.push(
        [
          name,
          r.name,
          r.vendor,
          r.qty,
          r.unit,
          r.unitHigh,
          r.unit * r.qty,
          r.unitHigh * r.qty,
          r.url ? link(r.url) : '',
        ]
          .map(csvField)
          .join(','),
      );
    }
  }
  lines.push('', csvField(disclosure));
  return lines.join('\n');
}
