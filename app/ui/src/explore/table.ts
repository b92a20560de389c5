// A sortable table that draws only the rows in view (and a few either side), and the score chip.
// Scrolling keeps the rows that stay in view and builds only those that come into it.
import { el } from '../lib/dom';
import { formatScore } from '../lib/format';
import { iconElement } from '../lib/icons';
import { estimateTag } from '../lib/notes';
import { scoreColor, scoreInk } from '../map/scale';

export const OVERSCAN = 8;
export const ROW_HEIGHT = 44;
export const COLUMN_GAP = 12;
export const TABLE_PADDING = 32;
const DEFAULT_TRACK = 40;
// A viewport that has not been laid out yet counts as this tall.
const FALLBACK_VIEWPORT = 600;
const EMPTY_HEIGHT = 80;

export type SortValue = number | string | null | undefined;

export interface Column<R> {
  key: string;
  label: string;
  /** A grid track: "76px", "minmax(160px,1.4fr)". */
  width: string;
  align?: 'right';
  /** The column shows a modelled estimate: its header carries the tag. */
  estimate?: boolean;
  sort?: (row: R) => SortValue;
  /** First direction when the column is chosen (default descending). */
  desc?: boolean;
  render: (row: R, position: number) => Node | string;
}

export interface TableOptions<R> {
  rows: readonly R[];
  columns: ReadonlyArray<Column<R>>;
  sortKey?: string;
  sortDesc?: boolean;
  rowHeight?: number;
  height?: number | string;
  onRow?: (row: R) => void;
  empty?: string;
}

export interface VirtualTableHandle<R> {
  el: HTMLElement;
  setRows(rows: readonly R[]): void;
  refresh(): void;
}

/** The pixel width at the start of a track ("minmax(160px,1.4fr)" gives 160), else 40. */
export function trackMinimum(width: string): number {
  const m = /^(?:minmax\()?\s*(\d+(?:\.\d+)?)px/.exec(width);
  return m ? Number(m[1]) : DEFAULT_TRACK;
}

export function tableMinWidth(widths: readonly string[]): number {
  return (
    widths.reduce((sum, w) => sum + trackMinimum(w), 0) +
    COLUMN_GAP * Math.max(0, widths.length - 1) +
    TABLE_PADDING
  );
}

// One collator for every text comparison: far cheaper than localeCompare per pair.
const collator = new Intl.Collator();

function missing(v: SortValue): boolean {
  return v === null || v === undefined || v === '' || (typeof v === 'number' && Number.isNaN(v));
}

/** A sorted copy: stable, missing values last either way, text by locale, numbers by difference. */
export function sortRows<R>(rows: readonly R[], value: (row: R) => SortValue, desc: boolean): R[] {
  const keyed = rows.map((row) => ({ row, v: value(row) }));
  keyed.sort((a, b) => {
    const am = missing(a.v);
    const bm = missing(b.v);
    if (am || bm) return am === bm ? 0 : am ? 1 : -1;
    const c =
      typeof a.v === 'number' && typeof b.v === 'number'
        ? a.v - b.v
        : collator.compare(String(a.v), String(b.v));
    return desc ? -c : c;
  });
  return keyed.map((k) => k.row);
}

/** The rows to draw for a scroll position: [first, end) with the overscan either side. */
export function visibleRange(
  scrollTop: number,
  headerHeight: number,
  viewport: number,
  rowHeight: number,
  count: number,
): [number, number] {
  const offset = Math.max(0, scrollTop - headerHeight);
  const first = Math.max(0, Math.floor(offset / rowHeight) - OVERSCAN);
  const end = Math.min(
    count,
    Math.ceil((offset + (viewport || FALLBACK_VIEWPORT)) / rowHeight) + OVERSCAN,
  );
  return [first, Math.max(first, end)];
}

export function VirtualTable<R>(options: TableOptions<R>): VirtualTableHandle<R> {
  const columns = options.columns;
  const rowHeight = options.rowHeight ?? ROW_HEIGHT;
  const template = columns.map((c) => c.width).join(' ');
  const minWidth = tableMinWidth(columns.map((c) => c.width));
  let sortKey = options.sortKey ?? null;
  let sortDesc = options.sortDesc ?? true;
  let source: readonly R[] = options.rows;
  let rows: R[] = [];
  let drawnFirst = -1;
  // The row elements in the body by row position, a contiguous run while rows are shown.
  const drawn = new Map<number, HTMLElement>();
  let frame = 0;

  const head = el('div', {
    class: 'vt-head',
    role: 'row',
    style: { gridTemplateColumns: template },
  });
  const body = el('div', { class: 'vt-body', role: 'rowgroup' });
  const inner = el('div', { class: 'vt-inner', style: { minWidth: minWidth + 'px' } }, head, body);
  const root = el(
    'div',
    {
      class: 'vt',
      role: 'table',
      style: {
        height:
          typeof options.height === 'number' ? options.height + 'px' : (options.height ?? '70vh'),
      },
    },
    inner,
  );

  function buildHead(): void {
    head.replaceChildren(
      ...columns.map((c) => {
        const cls = 'vt-h' + (c.align === 'right' ? ' vt-right' : '');
        const tag = c.estimate ? estimateTag() : null;
        if (!c.sort) return el('div', { class: cls, role: 'columnheader' }, c.label, tag);
        const active = c.key === sortKey;
        return el(
          'button',
          {
            type: 'button',
            role: 'columnheader',
            class:
              cls +
              ' vt-sort' +
              (active ? ' vt-active' : '') +
              (active && !sortDesc ? ' vt-asc' : ''),
            'aria-sort': active ? (sortDesc ? 'descending' : 'ascending') : 'none',
            onclick: () => chooseSort(c),
          },
          c.label,
          tag,
          active ? iconElement('chevronDown', 12, 'vt-chev') : null,
        );
      }),
    );
  }

  function chooseSort(c: Column<R>): void {
    if (c.key === sortKey) sortDesc = !sortDesc;
    else {
      sortKey = c.key;
      sortDesc = c.desc ?? true;
    }
    sortAndDraw();
  }

  function sortAndDraw(): void {
    const column = columns.find((c) => c.key === sortKey);
    rows = column?.sort ? sortRows(source, column.sort, sortDesc) : [...source];
    buildHead();
    root.scrollTop = 0;
    draw(true);
  }

  function rowElement(row: R, position: number): HTMLElement {
    const line = el(
      'div',
      {
        class: 'vt-row' + (options.onRow ? ' vt-click' : ''),
        role: 'row',
        style: {
          gridTemplateColumns: template,
          top: position * rowHeight + 'px',
          height: rowHeight + 'px',
        },
      },
      columns.map((c) =>
        el(
          'div',
          { class: 'vt-cell' + (c.align === 'right' ? ' vt-right' : ''), role: 'cell' },
          c.render(row, position),
        ),
      ),
    );
    if (options.onRow) {
      const onRow = options.onRow;
      line.addEventListener('click', () => onRow(row));
    }
    return line;
  }

  function draw(force: boolean): void {
    if (rows.length === 0) {
      body.style.height = EMPTY_HEIGHT + 'px';
      body.replaceChildren(el('div', { class: 'vt-empty' }, options.empty ?? 'Nothing matches.'));
      drawn.clear();
      drawnFirst = -1;
      return;
    }
    const [first, end] = visibleRange(
      root.scrollTop,
      head.offsetHeight,
      root.clientHeight,
      rowHeight,
      rows.length,
    );
    if (!force && first === drawnFirst) return;
    drawnFirst = first;
    body.style.height = rows.length * rowHeight + 'px';
    if (force || drawn.size === 0) {
      drawn.clear();
      body.replaceChildren();
    }
    for (const [i, line] of drawn) {
      if (i >= first && i < end) continue;
      line.remove();
      drawn.delete(i);
    }
    // Rows coming in above the kept ones go before them, the rest after: the body keeps the
    // rows in table order for assistive technology.
    const kept = drawn.size > 0 ? Math.min(...drawn.keys()) : end;
    const above = document.createDocumentFragment();
    const below = document.createDocumentFragment();
    for (let i = first; i < end; i++) {
      if (drawn.has(i)) continue;
      const line = rowElement(rows[i], i);
      drawn.set(i, line);
      (i < kept ? above : below).append(line);
    }
    body.prepend(above);
    body.append(below);
  }

  root.addEventListener(
    'scroll',
    () => {
      if (frame) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        draw(false);
      });
    },
    { passive: true },
  );

  sortAndDraw();
  return {
    el: root,
    setRows(next) {
      source = next;
      sortAndDraw();
    },
    refresh() {
      draw(true);
    },
  };
}

/** The score with one decimal on its colour, or "—". */
/** A score on its colour; without a score, "Not ranked" (the reason as its title) or "—". */
export function scoreChip(
  score: number | null | undefined,
  unranked: string | null = null,
): HTMLSpanElement {
  if ((score === null || score === undefined) && unranked)
    return el('span', { class: 'score-chip score-unranked', title: unranked }, 'Not ranked');
  return el(
    'span',
    { class: 'score-chip', style: { background: scoreColor(score), color: scoreInk(score) } },
    formatScore(score),
  );
}
