// A sortable table that draws only the rows in view (and a few either side), and the score chip.
// Scrolling keeps the rows that stay in view and builds only those that come into it. When rows
// open something, they take the keyboard: one row holds the table's Tab stop, the arrow keys,
// Home, End and the page keys move it, Enter opens the row and Space toggles it; the row that
// holds the stop stays drawn wherever the table scrolls, so the focus (or the overlay it opened)
// never loses its row.
import { el } from '../lib/dom';
import { formatScore } from '../lib/format';
import { iconElement } from '../lib/icons';
import { estimateTag } from '../lib/notes';
import { scoreColor, scoreInk } from '../map/scale';

export const OVERSCAN = 8;
export const ROW_HEIGHT = 44;
export const COLUMN_GAP = 12;
export const TABLE_PADDING = 32;
// The body's inset from the table's left edge (half the padding): where the first column starts.
const TABLE_INSET = TABLE_PADDING / 2;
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
  /** A leading column that stays in place while the table scrolls sideways. */
  sticky?: boolean;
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
  /** A click on a row, or Enter on it. */
  onRow?: (row: R) => void;
  /** Space on a row. */
  onRowToggle?: (row: R) => void;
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

/**
 * Where each leading sticky column stays while the table scrolls sideways: the left edge of its
 * cell, which takes in the gap before it (the table's inset for the first), so the columns
 * scrolling beneath are covered up to the column before. Earlier columns count at their minimum
 * widths; null for a column that scrolls. Only the leading run sticks: a sticky column after one
 * that scrolls would cover it.
 */
export function stickyOffsets(columns: ReadonlyArray<Pick<Column<never>, 'width' | 'sticky'>>) {
  const offsets: Array<number | null> = [];
  let left = 0;
  let leading = true;
  columns.forEach((c, i) => {
    leading = leading && c.sticky === true;
    offsets.push(leading ? left : null);
    left += (i === 0 ? TABLE_INSET : COLUMN_GAP) + trackMinimum(c.width);
  });
  return offsets;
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

/** Keys that move the row holding the Tab stop, as a new position from the current one. */
export function movedRow(key: string, at: number, count: number, page: number): number | null {
  const last = count - 1;
  const to: Record<string, number> = {
    ArrowDown: at + 1,
    ArrowUp: at - 1,
    PageDown: at + page,
    PageUp: at - page,
    Home: 0,
    End: last,
  };
  if (!(key in to) || count === 0) return null;
  return Math.max(0, Math.min(last, to[key]));
}

/** The least scroll that shows the row whole below the sticky header. */
export function revealedTop(
  position: number,
  rowHeight: number,
  headHeight: number,
  view: { scrollTop: number; clientHeight: number },
): number {
  const top = position * rowHeight;
  if (top < view.scrollTop) return top;
  const bottom = headHeight + top + rowHeight;
  return bottom > view.scrollTop + view.clientHeight ? bottom - view.clientHeight : view.scrollTop;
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
  const stuck = stickyOffsets(columns);
  // The sticky columns are a leading run: the last of them draws the edge the others scroll under.
  const scrolling = stuck.indexOf(null);
  const lastStuck = (scrolling < 0 ? stuck.length : scrolling) - 1;
  let sortKey = options.sortKey ?? null;
  let sortDesc = options.sortDesc ?? true;
  let source: readonly R[] = options.rows;
  let rows: R[] = [];
  let drawnFirst = -1;
  // The row elements in the body by row position: a contiguous run while rows are shown, and the
  // row holding the Tab stop wherever it is.
  const drawn = new Map<number, HTMLElement>();
  let frame = 0;
  const keyboard = options.onRow !== undefined;
  // The row holding the Tab stop. Until the keyboard has been in the table it follows the top of
  // the view, so that Tab lands where the user is looking.
  let active = 0;
  let chosen = false;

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

  function stickClass(i: number): string {
    if (stuck[i] === null) return '';
    return (
      ' vt-stick' + (i === 0 ? ' vt-stick-first' : '') + (i === lastStuck ? ' vt-stick-end' : '')
    );
  }

  function stickStyle(i: number): Record<string, string> | null {
    const left = stuck[i];
    return left === null ? null : { left: left + 'px' };
  }

  function buildHead(): void {
    head.replaceChildren(
      ...columns.map((c, i) => {
        const cls = 'vt-h' + (c.align === 'right' ? ' vt-right' : '') + stickClass(i);
        const tag = c.estimate ? estimateTag() : null;
        if (!c.sort)
          return el(
            'div',
            { class: cls, role: 'columnheader', style: stickStyle(i) },
            c.label,
            tag,
          );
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
            style: stickStyle(i),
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
    active = 0;
    chosen = false;
    draw(true);
  }

  /** Puts a row's cells, place and Tab stop into a row element (new or drawn before). */
  function fill(line: HTMLElement, position: number): HTMLElement {
    line.dataset.index = String(position);
    line.style.top = position * rowHeight + 'px';
    if (keyboard) line.tabIndex = position === active ? 0 : -1;
    line.replaceChildren(
      ...columns.map((c, i) =>
        el(
          'div',
          {
            class: 'vt-cell' + (c.align === 'right' ? ' vt-right' : '') + stickClass(i),
            role: 'cell',
            style: stickStyle(i),
          },
          c.render(rows[position], position),
        ),
      ),
    );
    return line;
  }

  function rowElement(position: number): HTMLElement {
    const line = el('div', {
      class: 'vt-row' + (keyboard ? ' vt-click' : ''),
      role: 'row',
      style: { gridTemplateColumns: template, height: rowHeight + 'px' },
    });
    return fill(line, position);
  }

  function setActive(position: number): void {
    if (position === active) return;
    const before = drawn.get(active);
    if (before) before.tabIndex = -1;
    active = position;
    const now = drawn.get(active);
    if (now) now.tabIndex = 0;
  }

  function draw(force: boolean): void {
    if (rows.length === 0) {
      body.style.height = EMPTY_HEIGHT + 'px';
      body.replaceChildren(el('div', { class: 'vt-empty' }, options.empty ?? 'Nothing matches.'));
      drawn.clear();
      drawnFirst = -1;
      return;
    }
    const headHeight = head.offsetHeight;
    const [first, end] = visibleRange(
      root.scrollTop,
      headHeight,
      root.clientHeight,
      rowHeight,
      rows.length,
    );
    if (!force && first === drawnFirst && drawn.has(active)) return;
    drawnFirst = first;
    body.style.height = rows.length * rowHeight + 'px';
    const hadFocus = body.contains(document.activeElement);
    if (drawn.size === 0) body.replaceChildren();
    if (!chosen) {
      const top = Math.floor(Math.max(0, root.scrollTop - headHeight) / rowHeight);
      setActive(Math.min(rows.length - 1, top));
    }
    const shown = (i: number) => i >= first && i < end;
    for (const [i, line] of drawn) {
      if (i < rows.length && (shown(i) || (keyboard && i === active))) {
        // Drawn anew in place: the element, and a focus on it, stay.
        if (force) fill(line, i);
        continue;
      }
      line.remove();
      drawn.delete(i);
    }
    // Rows coming in above the kept ones go before them, the rest after: the body keeps the
    // rows in table order for assistive technology.
    const keptShown = [...drawn.keys()].filter(shown);
    const kept = keptShown.length > 0 ? Math.min(...keptShown) : end;
    const above = document.createDocumentFragment();
    const below = document.createDocumentFragment();
    for (let i = first; i < end; i++) {
      if (drawn.has(i)) continue;
      const line = rowElement(i);
      drawn.set(i, line);
      (i < kept ? above : below).append(line);
    }
    body.prepend(above);
    body.append(below);
    if (keyboard && !shown(active)) {
      // The row holding the Tab stop, out of view: at the end of the body it lies beyond.
      const line = drawn.get(active) ?? rowElement(active);
      drawn.set(active, line);
      if (active < first) body.prepend(line);
      else body.append(line);
    }
    if (hadFocus && !body.contains(document.activeElement))
      drawn.get(active)?.focus({ preventScroll: true });
  }

  const rowAt = (target: EventTarget | null): number | null => {
    const line = target instanceof Element ? target.closest<HTMLElement>('.vt-row') : null;
    return line && body.contains(line) ? Number(line.dataset.index) : null;
  };

  if (keyboard) {
    body.addEventListener('click', (e) => {
      const at = rowAt(e.target);
      if (at !== null) options.onRow?.(rows[at]);
    });
    body.addEventListener('focusin', (e) => {
      const at = rowAt(e.target);
      if (at === null) return;
      chosen = true;
      setActive(at);
    });
    body.addEventListener('keydown', (e) => {
      const at = rowAt(e.target);
      // Keys on a control inside a row are the control's own.
      if (at === null || e.target !== drawn.get(at) || e.altKey || e.ctrlKey || e.metaKey) return;
      if (e.key === 'Enter') {
        e.preventDefault();
        options.onRow?.(rows[at]);
        return;
      }
      if (e.key === ' ') {
        e.preventDefault();
        options.onRowToggle?.(rows[at]);
        return;
      }
      const page = Math.max(1, Math.floor((root.clientHeight - head.offsetHeight) / rowHeight));
      const to = movedRow(e.key, at, rows.length, page);
      if (to === null) return;
      e.preventDefault();
      setActive(to);
      root.scrollTop = revealedTop(to, rowHeight, head.offsetHeight, root);
      draw(false);
      drawn.get(to)?.focus({ preventScroll: true });
    });
  }

  root.addEventListener(
    'scroll',
    () => {
      root.classList.toggle('vt-scrolled', root.scrollLeft > 0);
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

/** A column header's label and its left and right edges on the page. */
export interface HeaderBox {
  label: string;
  left: number;
  right: number;
}

// A column counts as cut when more than this much of it lies beyond the visible edge.
const CUT_SLACK_PX = 2;

/** The labels of the columns cut off at the right edge of the visible area. */
export function cutColumns(headers: readonly HeaderBox[], visibleRight: number): string[] {
  return headers.filter((h) => h.right > visibleRight + CUT_SLACK_PX).map((h) => h.label);
}

/** "1 more column", "4 more columns". */
export function moreColumnsText(count: number): string {
  return `${count} more column${count === 1 ? '' : 's'}`;
}

/**
 * Wraps a table in a frame that shows, while columns are cut off at its right edge, how many and
 * which (a fade over the edge and a button that scrolls to them).
 */
export function withScrollCue(table: HTMLElement): HTMLElement {
  const label = el('span', null);
  const button = el(
    'button',
    {
      type: 'button',
      class: 'vt-more',
      hidden: true,
      onclick: () => {
        const stuck = [...table.querySelectorAll<HTMLElement>('.vt-head .vt-stick')];
        const edge = Math.max(0, ...stuck.map((h) => h.offsetLeft + h.offsetWidth));
        table.scrollBy({ left: Math.max(40, table.clientWidth - edge), behavior: 'smooth' });
      },
    },
    label,
    iconElement('chevron', 12),
  );
  const frame = el('div', { class: 'vt-frame' }, table, button);
  const update = () => {
    const view = table.getBoundingClientRect();
    const headers = [...table.querySelectorAll<HTMLElement>('.vt-head .vt-h')].map((h) => {
      const box = h.getBoundingClientRect();
      // The label is the header's first text; an estimate tag or chevron may follow it.
      return { label: h.firstChild?.textContent?.trim() ?? '', left: box.left, right: box.right };
    });
    const cut = cutColumns(headers, view.left + table.clientWidth);
    button.hidden = cut.length === 0;
    frame.classList.toggle('vt-cut', cut.length > 0);
    label.textContent = moreColumnsText(cut.length);
    button.title = 'Scroll sideways for ' + cut.join(', ');
    button.setAttribute('aria-label', 'Show more columns: ' + cut.join(', '));
  };
  table.addEventListener('scroll', update, { passive: true });
  if (typeof ResizeObserver === 'function') new ResizeObserver(update).observe(table);
  return frame;
}
