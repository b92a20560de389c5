// The command palette: one search box over places, systems guides, pioneers and the main
// sections, with a county preview on a small state map. One palette at a time; typing is
// debounced and every search carries a number, so a late answer never replaces a newer list.
import { geoReady } from '../geo/geo';
import { holdFocus } from '../lib/focus';
import { miniOutline } from '../geo/pictures';
import {
  bus,
  el,
  figureLabel,
  iconElement,
  isTouchLayout,
  navigate,
  openCounty,
  searchPlaces,
  type SearchHit,
} from '../lib';
import {
  settlementBadge,
  settlementTypeOf,
  loadSettlementTypes,
  type SettlementId,
} from '../map/settlement';
import { PIONEERS, type Pioneer } from '../views/pioneers';
import { SYSTEMS_GUIDES, type SystemsGuide } from '../views/systems-guides';
import { SECTIONS, type Section } from './sections';
import './palette.css';

export const SEARCH_DEBOUNCE_MS = 90;
export const CLOSE_MS = 180;
export const MAX_SYSTEMS = 5;
export const MAX_THINKERS = 4;
const OUTLINE_PX = 26;
const ICON_PX = 16;
const LOCATOR_PX = 90;

export const PLACEHOLDER = 'Search places, systems, thinkers, or jump to…';
/** The field's placeholder in the touch layout, where no key hints show. */
export const TOUCH_PLACEHOLDER = 'Search counties, states, sections';
export const NO_MATCHES =
  'No matches. Try a place like “Ozark” or “TN”, a system like “solar”, or a thinker.';
export const PREVIEW_HINT = 'Highlight a county to see where it is.';
export const SYSTEM_SUB = 'System · design it in the Simulator';

/** One line of the list. Only county entries carry a code (outline, badge, preview). */
export interface Entry {
  icon: string;
  label: string;
  sub: string;
  run: () => void;
  code?: string;
}

/** What running an entry can do; the real navigation, drawer and map by default. */
export interface PaletteActions {
  navigate: (path: string) => void;
  openCounty: (code: string) => void;
  toggleTheme: () => void;
  /**
   * A button with the county's state locator that shows the county on the map when pressed, then
   * calls `shown`.
   */
  locator: (state: string, code: string, width: number, shown: () => void) => HTMLElement;
}

/** Where the palette's entries come from; tests hand in their own. */
export interface PaletteSources {
  search: (q: string) => Promise<SearchHit[]>;
  systems: readonly Pick<SystemsGuide, 'title' | 'subtitle' | 'pillar'>[];
  thinkers: readonly Pick<Pioneer, 'name' | 'role'>[];
  /** Every county's settlement class. */
  settlements: () => Promise<ReadonlyMap<string, SettlementId>>;
  /** Resolves once the county geometry has arrived (or failed). */
  geometry: () => Promise<unknown>;
}

export interface PaletteTimers {
  set: (fn: () => void, ms: number) => unknown;
  clear: (handle: unknown) => void;
}

export interface PaletteOptions {
  sources?: Partial<PaletteSources>;
  actions?: Partial<PaletteActions>;
  timers?: PaletteTimers;
  /** Where the overlay goes (the document's body by default). */
  host?: HTMLElement;
}

export interface Palette {
  overlay: HTMLElement;
  input: HTMLInputElement;
  close(): void;
}

interface QuickAction {
  icon: string;
  label: string;
  sub: string;
  path: string | null;
}

const GO_TO = 'Go to';

const THEME_ACTION: QuickAction = {
  icon: 'sun',
  label: 'Toggle light / dark',
  sub: 'Appearance',
  path: null,
};

/** The sections the palette offers, in its order, then the theme toggle (a null path). */
function quickActions(sections: readonly Section[]): QuickAction[] {
  const offered = sections.flatMap((s) =>
    s.palette ? [{ rank: s.palette.rank, icon: s.icon, label: s.palette.label, path: s.path }] : [],
  );
  offered.sort((a, b) => a.rank - b.rank);
  return [
    ...offered.map(({ icon, label, path }) => ({ icon, label, sub: GO_TO, path })),
    THEME_ACTION,
  ];
}

/** The main sections, in the order an empty query lists them; a null path toggles the theme. */
export const QUICK_ACTIONS: readonly QuickAction[] = quickActions(SECTIONS);

function defaultLocator(
  state: string,
  code: string,
  width: number,
  shown: () => void,
): HTMLElement {
  // The map view's own locator button; its module loads on first use.
  const holder = el('div', { class: 'palette-locator-slot', style: { width: `${width}px` } });
  import('../map/view')
    .then(({ locatorButton }) => {
      const button = locatorButton(state, code, { width });
      button.addEventListener('click', shown);
      holder.replaceChildren(button);
    })
    // A module that fails to load leaves the preview without its map.
    .catch(() => undefined);
  return holder;
}

function defaultActions(): PaletteActions {
  return {
    navigate,
    openCounty,
    toggleTheme: () => bus.emit('theme:toggle'),
    locator: defaultLocator,
  };
}

function defaultSources(): PaletteSources {
  return {
    search: searchPlaces,
    systems: SYSTEMS_GUIDES,
    thinkers: PIONEERS,
    settlements: loadSettlementTypes,
    geometry: geoReady,
  };
}

const realTimers: PaletteTimers = {
  set: (fn, ms) => setTimeout(fn, ms),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export function quickEntries(actions: PaletteActions): Entry[] {
  return QUICK_ACTIONS.map((a) => ({
    icon: a.icon,
    label: a.label,
    sub: a.sub,
    run:
      a.path === null
        ? () => actions.toggleTheme()
        : (
            (path: string) => () =>
              actions.navigate(path)
          )(a.path),
  }));
}

function hitEntry(hit: SearchHit, actions: PaletteActions): Entry {
  if (hit.kind === 'state') {
    return {
      icon: 'flag',
      label: hit.label,
      sub: hit.sub,
      run: () => actions.navigate('/state/' + hit.id),
    };
  }
  const entry: Entry = {
    icon: hit.kind === 'city' ? 'pin' : 'map',
    label: hit.label,
    sub: hit.sub,
    run: () => actions.openCounty(hit.id),
  };
  if (hit.kind === 'county') entry.code = hit.id;
  return entry;
}

/**
 * The list for a query that is not blank, from the native search's hits (already answered):
 * hits, then systems, then thinkers, then the quick actions whose label holds the query.
 */
export function matchEntries(
  query: string,
  hits: readonly SearchHit[],
  sources: Pick<PaletteSources, 'systems' | 'thinkers'>,
  actions: PaletteActions,
): Entry[] {
  const q = query.trim().toLowerCase();
  const typed = query.toLowerCase();
  const systems = sources.systems
    .filter((g) => [g.title, g.subtitle, g.pillar].join(' ').toLowerCase().includes(q))
    .slice(0, MAX_SYSTEMS)
    .map((g): Entry => ({
      icon: 'sim',
      label: g.title,
      sub: SYSTEM_SUB,
      run: () => actions.navigate('/sim'),
    }));
  const thinkers = sources.thinkers
    .filter((p) => (p.name + ' ' + p.role).toLowerCase().includes(q))
    .slice(0, MAX_THINKERS)
    .map((p): Entry => ({
      icon: 'journey',
      label: p.name,
      sub: 'Thinker · ' + p.role,
      run: () => actions.navigate('/plan'),
    }));
  const quick = quickEntries(actions).filter((e) => e.label.toLowerCase().includes(typed));
  return [...hits.map((h) => hitEntry(h, actions)), ...systems, ...thinkers, ...quick];
}

let current: Palette | null = null;

/** Opens the palette; while one is open, further calls do nothing and answer the open one. */
export function openPalette(options: PaletteOptions = {}): Palette {
  if (current) return current;
  const palette = buildPalette(options);
  current = palette;
  return palette;
}

/** The open palette, or null. */
export function openedPalette(): Palette | null {
  return current;
}

function buildPalette(options: PaletteOptions): Palette {
  const view = new PaletteView(
    { ...defaultSources(), ...options.sources },
    { ...defaultActions(), ...options.actions },
    options.timers ?? realTimers,
  );
  view.open(options.host ?? document.body);
  return view;
}

/** The palette's elements: the field, the list, the county preview and the box around them. */
interface PaletteLayout {
  input: HTMLInputElement;
  list: HTMLElement;
  preview: HTMLElement;
  body: HTMLElement;
  box: HTMLElement;
  overlay: HTMLElement;
}

function paletteInput(touch: boolean): HTMLInputElement {
  return el('input', {
    class: 'palette-input',
    type: 'text',
    placeholder: touch ? TOUCH_PLACEHOLDER : PLACEHOLDER,
    'aria-label': 'Search',
    autocomplete: 'off',
    autocapitalize: 'off',
    spellcheck: 'false',
    role: 'combobox',
    'aria-expanded': 'true',
    'aria-controls': 'palette-list',
    'aria-autocomplete': 'list',
  });
}

/** The overlay and its parts; the touch layout has a Cancel button where the Escape hint is. */
function paletteLayout(touch: boolean, cancel: () => void): PaletteLayout {
  const input = paletteInput(touch);
  const list = el('div', {
    class: 'palette-list',
    id: 'palette-list',
    role: 'listbox',
    'aria-label': 'Results',
  });
  const preview = el('div', { class: 'palette-preview', 'aria-live': 'polite' });
  const body = el('div', { class: 'palette-body' }, list);
  const box = el(
    'div',
    { class: 'palette-box', role: 'dialog', 'aria-modal': 'true', 'aria-label': 'Search' },
    el(
      'div',
      { class: 'palette-field' },
      iconElement('search', 18, 'palette-search-icon'),
      input,
      touch
        ? el('button', { type: 'button', class: 'palette-cancel', onclick: cancel }, 'Cancel')
        : el('kbd', { class: 'palette-esc' }, 'esc'),
    ),
    body,
    el(
      'div',
      { class: 'palette-foot' },
      el('span', null, el('kbd', null, '↑'), el('kbd', null, '↓'), ' move'),
      el('span', null, el('kbd', null, '↵'), ' open'),
    ),
  );
  const overlay = el('div', { class: 'palette' }, box);
  return { input, list, preview, body, box, overlay };
}

/** One open palette: its list, the selected line and the search under way. */
class PaletteView implements Palette {
  readonly overlay: HTMLElement;
  readonly input: HTMLInputElement;
  private readonly layout: PaletteLayout;
  private entries: Entry[];
  private selected = 0;
  private searchNo = 0;
  private debounce: unknown = null;
  private closed = false;
  private settlements: ReadonlyMap<string, SettlementId> | null = null;
  private focus: { release(): void } | null = null;

  constructor(
    private readonly sources: PaletteSources,
    private readonly actions: PaletteActions,
    private readonly timers: PaletteTimers,
  ) {
    this.entries = quickEntries(actions);
    this.layout = paletteLayout(isTouchLayout(), this.close);
    this.overlay = this.layout.overlay;
    this.input = this.layout.input;
  }

  /** Shows the palette in `host`, takes the focus and starts loading the county extras. */
  open(host: HTMLElement): void {
    const { input, box, overlay } = this.layout;
    input.addEventListener('input', () => this.onInput());
    input.addEventListener('keydown', (e) => this.onKey(e));
    overlay.addEventListener('mousedown', (e) => {
      if (!box.contains(e.target as Node)) this.close();
    });
    host.append(overlay);
    // Held before the field takes the focus, so that closing gives it back to the opener.
    this.focus = holdFocus(box, { initial: () => input, onEscape: this.close });
    input.focus();
    this.drawList();
    this.loadExtras();
  }

  /** Settlement badges and county outlines arrive later; the list is drawn again with them. */
  private loadExtras(): void {
    this.sources
      .settlements()
      .then((map) => {
        this.settlements = map;
        this.redrawWithCounties();
      })
      .catch(() => undefined);
    this.sources
      .geometry()
      .then(() => this.redrawWithCounties())
      .catch(() => undefined);
  }

  // Bound, as the Cancel button, the focus hold and callers hand it on.
  readonly close = (): void => {
    if (this.closed) return;
    this.closed = true;
    this.searchNo++;
    if (this.debounce !== null) this.timers.clear(this.debounce);
    if (current === this) current = null;
    this.overlay.classList.add('palette-closing');
    this.timers.set(() => this.overlay.remove(), CLOSE_MS);
    this.focus?.release();
  };

  private hasCounty(): boolean {
    return this.entries.some((e) => e.code !== undefined);
  }

  private badgeOf(code: string): HTMLElement | null {
    const id = this.settlements?.get(code);
    return id ? settlementBadge(id, { size: 'sm', title: false }) : null;
  }

  private drawPreview(): void {
    const { preview, body } = this.layout;
    if (!this.hasCounty()) {
      preview.remove();
      return;
    }
    if (!preview.isConnected) body.append(preview);
    const entry = this.entries[this.selected];
    if (entry?.code === undefined) {
      preview.replaceChildren(el('p', { class: 'palette-preview-hint' }, PREVIEW_HINT));
      return;
    }
    this.drawCounty(entry, entry.code);
  }

  private drawCounty(entry: Entry, code: string): void {
    const { preview } = this.layout;
    const type = settlementTypeOf(this.settlements?.get(code));
    // Showing the county on the map leaves the palette behind.
    const locator = this.actions.locator(code.slice(0, 2), code, LOCATOR_PX, this.close);
    preview.replaceChildren(
      figureLabel(code, 'Locator'),
      el('div', { class: 'palette-preview-map' }, locator),
      el('div', { class: 'palette-preview-label' }, entry.label),
      el('div', { class: 'palette-preview-sub' }, entry.sub),
    );
    if (type)
      preview.append(
        el(
          'div',
          { class: 'palette-preview-type' },
          settlementBadge(type.id, { title: false }),
          el('p', null, type.hint),
        ),
      );
  }

  private optionOf(entry: Entry, i: number): HTMLButtonElement {
    const badge = entry.code !== undefined ? this.badgeOf(entry.code) : null;
    return el(
      'button',
      {
        type: 'button',
        class: 'palette-option',
        id: 'palette-option-' + i,
        role: 'option',
        tabindex: '-1',
        'aria-selected': i === this.selected ? 'true' : 'false',
        // The field keeps the focus while the mouse picks.
        onmousedown: (e: MouseEvent) => e.preventDefault(),
        onmousemove: () => {
          if (this.selected !== i) this.select(i);
        },
        onclick: () => this.runEntry(entry),
      },
      el(
        'span',
        { class: 'palette-icon' },
        entry.code !== undefined
          ? miniOutline(entry.code, OUTLINE_PX)
          : iconElement(entry.icon, ICON_PX),
      ),
      el(
        'span',
        { class: 'palette-text' },
        el('span', { class: 'palette-label' }, entry.label, badge),
        el('span', { class: 'palette-sub' }, entry.sub),
      ),
    );
  }

  private drawList(): void {
    const { list, input } = this.layout;
    if (!this.entries.length) {
      list.replaceChildren(el('div', { class: 'palette-empty' }, NO_MATCHES));
      input.removeAttribute('aria-activedescendant');
    } else {
      list.replaceChildren(...this.entries.map((entry, i) => this.optionOf(entry, i)));
      this.markSelected();
    }
    this.drawPreview();
  }

  private markSelected(): void {
    const { list, input } = this.layout;
    const options = list.querySelectorAll<HTMLElement>('.palette-option');
    options.forEach((o, i) =>
      o.setAttribute('aria-selected', i === this.selected ? 'true' : 'false'),
    );
    const chosen = options[this.selected];
    if (chosen) {
      input.setAttribute('aria-activedescendant', chosen.id);
      // Scrolled with the next frame, whose layout is due anyway, instead of forcing one now.
      requestAnimationFrame(() => {
        if (chosen.isConnected) chosen.scrollIntoView?.({ block: 'nearest' });
      });
    }
  }

  private select(i: number): void {
    this.selected = Math.max(0, Math.min(this.entries.length - 1, i));
    this.markSelected();
    this.drawPreview();
  }

  private show(next: Entry[]): void {
    this.entries = next;
    this.selected = 0;
    this.drawList();
  }

  private async search(query: string): Promise<void> {
    const mine = ++this.searchNo;
    if (!query.trim()) {
      this.show(quickEntries(this.actions));
      return;
    }
    let hits: SearchHit[];
    try {
      hits = await this.sources.search(query);
    } catch {
      hits = [];
    }
    if (mine !== this.searchNo || this.closed) return;
    this.show(matchEntries(query, hits, this.sources, this.actions));
  }

  private onInput(): void {
    if (this.debounce !== null) this.timers.clear(this.debounce);
    this.debounce = this.timers.set(() => {
      this.debounce = null;
      void this.search(this.input.value);
    }, SEARCH_DEBOUNCE_MS);
  }

  private onKey(e: KeyboardEvent): void {
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      if (this.entries.length) this.select(this.selected + (e.key === 'ArrowDown' ? 1 : -1));
    } else if (e.key === 'Enter') {
      e.preventDefault();
      const entry = this.entries[this.selected];
      if (entry) this.runEntry(entry);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      this.close();
    }
  }

  private runEntry(entry: Entry): void {
    this.close();
    entry.run();
  }

  private redrawWithCounties(): void {
    if (!this.closed && this.hasCounty()) this.drawList();
  }
}
