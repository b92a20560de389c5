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
/** The custom property holding a sticky cell's left edge (explore.css). */
export const STICK_LEFT = '--vt-stick-left';
/** The custom properties holding the rows' grid columns and height (explore.css). */
const ROW_COLUMNS = '--vt-columns';
const ROW_HEIGHT_PROPERTY = '--vt-row-height';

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

/**
 * Puts a column's rendering into a cell in place of what it held. Text goes into the cell's one
 * text node when it has one, so a row shown again for another county keeps its nodes.
 */
export function setCellContent(cell: Element, content: Node | string): void {
  if (typeof content !== 'string') {
    cell.replaceChildren(content);
    return;
  }
  const only = cell.firstChild;
  if (only instanceof Text && only.nextSibling === null) {
    if (only.data !== content) only.data = content;
  } else cell.textContent = content;
}

export function VirtualTable<R>(options: TableOptions<R>): VirtualTableHandle<R> {
  return new VirtualTableView(options);
}

/** The table's state: its sorted rows, the rows drawn and the row holding the Tab stop. */
class VirtualTableView<R> implements VirtualTableHandle<R> {
  readonly el: HTMLElement;
  private readonly columns: ReadonlyArray<Column<R>>;
  private readonly rowHeight: number;
  private readonly template: string;
  private readonly stuck: Array<number | null>;
  private readonly lastStuck: number;
  private sortKey: string | null;
  private sortDesc: boolean;
  private source: readonly R[];
  private rows: R[] = [];
  private drawnFirst = -1;
  // The row elements in the body by row position: a contiguous run while rows are shown, and the
  // row holding the Tab stop wherever it is.
  private readonly drawn = new Map<number, HTMLElement>();
  private frame = 0;
  private readonly keyboard: boolean;
  // The row holding the Tab stop. Until the keyboard has been in the table it follows the top of
  // the view, so that Tab lands where the user is looking.
  private active = 0;
  private chosen = false;
  private readonly head: HTMLElement;
  private readonly body: HTMLElement;

  constructor(private readonly options: TableOptions<R>) {
    this.columns = options.columns;
    this.rowHeight = options.rowHeight ?? ROW_HEIGHT;
    this.template = this.columns.map((c) => c.width).join(' ');
    this.stuck = stickyOffsets(this.columns);
    // The sticky columns are a leading run: the last of them draws the edge the others scroll under.
    const scrolling = this.stuck.indexOf(null);
    this.lastStuck = (scrolling < 0 ? this.stuck.length : scrolling) - 1;
    this.sortKey = options.sortKey ?? null;
    this.sortDesc = options.sortDesc ?? true;
    this.source = options.rows;
    this.keyboard = options.onRow !== undefined;
    this.head = el('div', {
      class: 'vt-head',
      role: 'row',
      style: { gridTemplateColumns: this.template },
    });
    this.body = el('div', { class: 'vt-body', role: 'rowgroup' });
    // Every row takes its columns and height from the body, set once here.
    this.body.style.setProperty(ROW_COLUMNS, this.template);
    this.body.style.setProperty(ROW_HEIGHT_PROPERTY, this.rowHeight + 'px');
    this.el = this.layout();
    if (this.keyboard) this.listenToRows();
    this.el.addEventListener('scroll', () => this.onScroll(), { passive: true });
    this.sortAndDraw();
  }

  // Bound, so that callers may hand them on.
  readonly setRows = (next: readonly R[]): void => {
    this.source = next;
    this.sortAndDraw();
  };

  readonly refresh = (): void => {
    this.draw(true);
  };

  private layout(): HTMLElement {
    const minWidth = tableMinWidth(this.columns.map((c) => c.width));
    const height = this.options.height;
    const inner = el(
      'div',
      { class: 'vt-inner', style: { minWidth: minWidth + 'px' } },
      this.head,
      this.body,
    );
    return el(
      'div',
      {
        class: 'vt',
        role: 'table',
        style: { height: typeof height === 'number' ? height + 'px' : (height ?? '70vh') },
      },
      inner,
    );
  }

  private stickClass(i: number): string {
    if (this.stuck[i] === null) return '';
    return (
      ' vt-stick' +
      (i === 0 ? ' vt-stick-first' : '') +
      (i === this.lastStuck ? ' vt-stick-end' : '')
    );
  }

  /** Where a sticky cell stays, as the property the stylesheet reads once the table scrolls sideways. */
  private stickStyle(i: number): string | null {
    const left = this.stuck[i];
    return left === null ? null : `${STICK_LEFT}:${left}px`;
  }

  private headerCell(c: Column<R>, i: number): HTMLElement {
    const cls = 'vt-h' + (c.align === 'right' ? ' vt-right' : '') + this.stickClass(i);
    const tag = c.estimate ? estimateTag() : null;
    if (!c.sort)
      return el(
        'div',
        { class: cls, role: 'columnheader', style: this.stickStyle(i) },
        c.label,
        tag,
      );
    const active = c.key === this.sortKey;
    const desc = this.sortDesc;
    return el(
      'button',
      {
        type: 'button',
        role: 'columnheader',
        class: cls + ' vt-sort' + (active ? ' vt-active' : '') + (active && !desc ? ' vt-asc' : ''),
        'aria-sort': active ? (desc ? 'descending' : 'ascending') : 'none',
        style: this.stickStyle(i),
        onclick: () => this.chooseSort(c),
      },
      c.label,
      tag,
      active ? iconElement('chevronDown', 12, 'vt-chev') : null,
    );
  }

  private chooseSort(c: Column<R>): void {
    if (c.key === this.sortKey) this.sortDesc = !this.sortDesc;
    else {
      this.sortKey = c.key;
      this.sortDesc = c.desc ?? true;
    }
    this.sortAndDraw();
  }

  private sortAndDraw(): void {
    const column = this.columns.find((c) => c.key === this.sortKey);
    this.rows = column?.sort ? sortRows(this.source, column.sort, this.sortDesc) : [...this.source];
    this.head.replaceChildren(...this.columns.map((c, i) => this.headerCell(c, i)));
    this.el.scrollTop = 0;
    this.active = 0;
    this.chosen = false;
    this.draw(true);
  }

  /** Puts a row's place, Tab stop and cell contents into a row element (new or drawn before). */
  private fill(line: HTMLElement, position: number): HTMLElement {
    line.dataset.index = String(position);
    line.style.top = position * this.rowHeight + 'px';
    if (this.keyboard) line.tabIndex = position === this.active ? 0 : -1;
    const row = this.rows[position];
    const cells = line.children;
    this.columns.forEach((c, i) => setCellContent(cells[i], c.render(row, position)));
    return line;
  }

  /** An empty row element with its cells; the cells stay while the row shows other rows. */
  private emptyRow(): HTMLElement {
    return el(
      'div',
      { class: 'vt-row' + (this.keyboard ? ' vt-click' : ''), role: 'row' },
      this.columns.map((c, i) =>
        el('div', {
          class: 'vt-cell' + (c.align === 'right' ? ' vt-right' : '') + this.stickClass(i),
          role: 'cell',
          style: this.stickStyle(i),
        }),
      ),
    );
  }

  /** A row element for a position: one gone out of view when there is one, else a new one. */
  private rowElement(position: number, spare: HTMLElement[] = []): HTMLElement {
    return this.fill(spare.pop() ?? this.emptyRow(), position);
  }

  private setActive(position: number): void {
    if (position === this.active) return;
    const before = this.drawn.get(this.active);
    if (before) before.tabIndex = -1;
    this.active = position;
    const now = this.drawn.get(this.active);
    if (now) now.tabIndex = 0;
  }

  private drawEmpty(): void {
    this.body.style.height = EMPTY_HEIGHT + 'px';
    this.body.replaceChildren(
      el('div', { class: 'vt-empty' }, this.options.empty ?? 'Nothing matches.'),
    );
    this.drawn.clear();
    this.drawnFirst = -1;
  }

  private draw(force: boolean): void {
    if (this.rows.length === 0) {
      this.drawEmpty();
      return;
    }
    const { body, rows, rowHeight } = this;
    const headHeight = this.head.offsetHeight;
    const [first, end] = visibleRange(
      this.el.scrollTop,
      headHeight,
      this.el.clientHeight,
      rowHeight,
      rows.length,
    );
    if (!force && first === this.drawnFirst && this.drawn.has(this.active)) return;
    this.drawnFirst = first;
    body.style.height = rows.length * rowHeight + 'px';
    const hadFocus = body.contains(document.activeElement);
    if (this.drawn.size === 0) body.replaceChildren();
    if (!this.chosen) {
      const top = Math.floor(Math.max(0, this.el.scrollTop - headHeight) / rowHeight);
      this.setActive(Math.min(rows.length - 1, top));
    }
    const shown = (i: number) => i >= first && i < end;
    const spare = this.dropRows(shown, force);
    this.addRows(first, end, shown, spare);
    if (this.keyboard && !shown(this.active)) this.keepActive(first, spare);
    if (hadFocus && !body.contains(document.activeElement))
      this.drawn.get(this.active)?.focus({ preventScroll: true });
  }

  /**
   * Takes out the drawn rows gone out of view, for the rows coming in to take over; with `force`
   * those kept are drawn anew.
   */
  private dropRows(shown: (i: number) => boolean, force: boolean): HTMLElement[] {
    const spare: HTMLElement[] = [];
    for (const [i, line] of this.drawn) {
      if (i < this.rows.length && (shown(i) || (this.keyboard && i === this.active))) {
        // Drawn anew in place: the element, and a focus on it, stay.
        if (force) this.fill(line, i);
        continue;
      }
      line.remove();
      this.drawn.delete(i);
      spare.push(line);
    }
    return spare;
  }

  /** Draws the rows come into view, in the elements of those gone out of it while they last. */
  private addRows(
    first: number,
    end: number,
    shown: (i: number) => boolean,
    spare: HTMLElement[],
  ): void {
    // Rows coming in above the kept ones go before them, the rest after: the body keeps the
    // rows in table order for assistive technology.
    const keptShown = [...this.drawn.keys()].filter(shown);
    const kept = keptShown.length > 0 ? Math.min(...keptShown) : end;
    const above = document.createDocumentFragment();
    const below = document.createDocumentFragment();
    for (let i = first; i < end; i++) {
      if (this.drawn.has(i)) continue;
      const line = this.rowElement(i, spare);
      this.drawn.set(i, line);
      (i < kept ? above : below).append(line);
    }
    this.body.prepend(above);
    this.body.append(below);
  }

  /** The row holding the Tab stop, out of view: at the end of the body it lies beyond. */
  private keepActive(first: number, spare: HTMLElement[]): void {
    const line = this.drawn.get(this.active) ?? this.rowElement(this.active, spare);
    this.drawn.set(this.active, line);
    if (this.active < first) this.body.prepend(line);
    else this.body.append(line);
  }

  private rowAt(target: EventTarget | null): number | null {
    const line = target instanceof Element ? target.closest<HTMLElement>('.vt-row') : null;
    return line && this.body.contains(line) ? Number(line.dataset.index) : null;
  }

  private listenToRows(): void {
    this.body.addEventListener('click', (e) => {
      const at = this.rowAt(e.target);
      if (at !== null) this.options.onRow?.(this.rows[at]);
    });
    this.body.addEventListener('focusin', (e) => {
      const at = this.rowAt(e.target);
      if (at === null) return;
      this.chosen = true;
      this.setActive(at);
    });
    this.body.addEventListener('keydown', (e) => this.onRowKey(e));
  }

  private onRowKey(e: KeyboardEvent): void {
    const at = this.rowAt(e.target);
    // Keys on a control inside a row are the control's own.
    if (at === null || e.target !== this.drawn.get(at) || e.altKey || e.ctrlKey || e.metaKey)
      return;
    if (e.key === 'Enter') {
      e.preventDefault();
      this.options.onRow?.(this.rows[at]);
      return;
    }
    if (e.key === ' ') {
      e.preventDefault();
      this.options.onRowToggle?.(this.rows[at]);
      return;
    }
    const root = this.el;
    const headHeight = this.head.offsetHeight;
    const page = Math.max(1, Math.floor((root.clientHeight - headHeight) / this.rowHeight));
    const to = movedRow(e.key, at, this.rows.length, page);
    if (to === null) return;
    e.preventDefault();
    this.setActive(to);
    root.scrollTop = revealedTop(to, this.rowHeight, headHeight, root);
    this.draw(false);
    this.drawn.get(to)?.focus({ preventScroll: true });
  }

  private onScroll(): void {
    this.el.classList.toggle('vt-scrolled', this.el.scrollLeft > 0);
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.draw(false);
    });
  }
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
  // Only a sideways scroll changes what is cut off: a scroll down the rows leaves the cue alone.
  let seenLeft = table.scrollLeft;
  const onScroll = () => {
    if (table.scrollLeft === seenLeft) return;
    seenLeft = table.scrollLeft;
    update();
  };
  table.addEventListener('scroll', onScroll, { passive: true });
  if (typeof ResizeObserver === 'function') new ResizeObserver(update).observe(table);
  return frame;
}
