// The Guides view: pick a state or a county, preview what its printed guide holds, export it as a
// PDF through the native typesetter with a progress line, and read the off-grid systems guides.
import { miniOutline } from '../geo/pictures';
import { geoReady } from '../geo/geo';
import {
  accentText,
  chooseExportPath,
  coverImageUrl,
  debounce,
  DESKTOP_ONLY_TEXT,
  el,
  errorText,
  exportGuide,
  figureHtml,
  figureLabel,
  getCounty,
  getState,
  guideProgress,
  homeState,
  iconElement,
  isDesktop,
  listStates,
  notInPack,
  offlineText,
  openFile,
  openSystemsGuide,
  packNotes,
  searchPlaces,
  SITE_URL,
  spinnerToast,
  toast,
  type GuideProgress,
  type StateRow,
} from '../lib';
import type { Cleanup, RouteArgs } from '../lib/view';
import type { ThumbnailCallback } from '../sim/thumbs';
import { SYSTEMS_GUIDES, type SystemsGuide } from './systems-guides';
import './views.css';
import './guides.css';

/** The edition year in file names and on drawn covers. */
export const EDITION_YEAR = 2026;
export const SEARCH_DEBOUNCE_MS = 120;
export const PROGRESS_POLL_MS = 500;
const RESULT_TOAST_MS = 5000;
const MIN_COUNTY_QUERY = 2;
const LIST_COVER_WIDTH = 96;
const PREVIEW_COVER_WIDTH = 480;
const LIST_OUTLINE_PX = 26;
const THUMB_PX = 112;

const FALLBACK_STATE = { id: 'TN', label: 'Tennessee' };
const STATE_SUB = 'State guide';
const COUNTY_SUB = 'County guide';
const COUNTY_SUB_SUFFIX = ' · county guide';
export const COUNTY_HINT = 'Type a county name, e.g. “Ozark”.';

// The state guide's county maps, each with the pack column it is drawn from.
const STATE_MAPS: ReadonlyArray<readonly [string, string]> = [
  ['land cost', 'land_cost_per_acre'],
  ['rainfall', 'rainfall_in'],
  ['winter lows', 'temp_min_f'],
  ['disaster declarations', 'disasters_10y'],
  ['PFAS in public water', 'pfas_sites'],
  ['Solvane Score', 'score_overall'],
];
const COUNT_WORDS = ['No', 'One', 'Two', 'Three', 'Four', 'Five', 'Six'];

/** "Four maps: land cost, …": the maps the open pack can fill (`isEmpty`: it holds no figure). */
export function stateMapsLine(isEmpty: (column: string) => boolean): string | null {
  const maps = STATE_MAPS.filter(([, column]) => !isEmpty(column)).map(([label]) => label);
  if (maps.length === 0) return null;
  return `${COUNT_WORDS[maps.length]} map${maps.length === 1 ? '' : 's'}: ${maps.join(', ')}`;
}

/** What a state guide holds, naming only the maps and notes the open pack can fill. */
export function stateIncludes(isEmpty: (column: string) => boolean = () => false): string[] {
  const pfas = isEmpty('pfas_sites') ? '' : ', PFAS';
  return [
    'Cover map: Solvane Score by county',
    'How to read it, with the confidence legend',
    'State at a glance + state-wide rules checklist',
    stateMapsLine(isEmpty),
    'Every county ranked (clickable)',
    'A page per county: “Can I live here?” (14 rules with status, confidence and source links)',
    `Per county: key stats, plain-language water, climate, land, risk${pfas} and politics notes, towns`,
    'Korvath Plan stages with local land math',
    'Sources & method',
  ].filter((line): line is string => line !== null);
}

/** What a county guide holds. */
export function countyIncludes(isEmpty: (column: string) => boolean = () => false): string[] {
  const pfas = isEmpty('pfas_sites') ? '' : ', PFAS';
  return [
    '“Can I live here?” checklist: 14 rules with status, confidence and source links',
    'Key stats',
    `Plain-language notes on water, climate, land, risk${pfas} and politics`,
    'Towns in the county',
    'Korvath Plan stages with local land math',
    'How to read it, with the confidence legend',
    'Sources & method',
  ];
}

export type GuideKind = 'state' | 'county';

export interface Selection {
  kind: GuideKind;
  /** A state's postal code or a county code. */
  id: string;
  label: string;
  sub: string;
}

// ---- Codes, names and texts ----

/** The code `export_guide` takes. */
export function guideCode(s: Pick<Selection, 'kind' | 'id'>): string {
  return `guide:${s.kind}:${s.id}`;
}

/** The display code that names a guide's cover image. */
export function displayCode(s: Pick<Selection, 'kind' | 'id'>): string {
  return (s.kind === 'state' ? 'TW26-S-' : 'TW26-C-') + s.id;
}

/** The file name offered for a guide: every run of other characters than ASCII letters, digits and "_" becomes "-". */
export function exportFileName(label: string, year = EDITION_YEAR): string {
  return `Tarnwick-${label.replace(/[^A-Za-z0-9_]+/g, '-')}-${year}.pdf`;
}

// Page counts from the template's layout, fitted to the guides measured in guide-pages.json: a
// state guide's front and back matter, and the pages of each county in it; a county guide.
const STATE_FRONT_PAGES = 16;
const PAGES_PER_COUNTY = 2;
const COUNTY_GUIDE_PAGES = 11;

/** The pages of a state guide of that many counties. */
export function statePages(counties: number): number {
  return STATE_FRONT_PAGES + PAGES_PER_COUNTY * counties;
}

/** The page-count line before the state's counties are known, and for a county. */
export function firstPageLine(kind: GuideKind): string {
  return kind === 'state'
    ? `About ${STATE_FRONT_PAGES} pages plus ${PAGES_PER_COUNTY} per county.`
    : `About ${COUNTY_GUIDE_PAGES} pages, focused on one county.`;
}

export function statePageLine(counties: number): string {
  return `About ${statePages(counties)} pages (${counties} counties). Prints well on Letter or A4.`;
}

/** The progress line of one running export. */
export function progressText(p: Pick<GuideProgress, 'stage' | 'done' | 'total'>): string {
  switch (p.stage) {
    case 'waiting':
      return 'Waiting for another export…';
    case 'composing':
      return p.total > 0 ? `Drawing maps: ${p.done} of ${p.total} counties` : 'Drawing maps…';
    case 'typesetting':
      return 'Typesetting…';
    case 'writing':
      return 'Saving the PDF…';
    default:
      return 'Working…';
  }
}

export function elapsedText(ms: number): string {
  return `${Math.max(0, Math.floor(ms / 1000))} s`;
}

// ---- Start ----

/** The state list sorted by name in the locale's order; empty when the list cannot be read. */
export async function loadStates(): Promise<StateRow[]> {
  try {
    const rows = await listStates();
    return [...rows].sort((a, b) => String(a.name).localeCompare(String(b.name)));
  } catch {
    return [];
  }
}

export function stateSelection(code: string, label: string): Selection {
  return { kind: 'state', id: code, label, sub: STATE_SUB };
}

/** The user's home state when it is listed, else the first state, else Tennessee. */
export function initialSelection(states: readonly StateRow[], home: string | null): Selection {
  const row = states.find((s) => s.abbr === home) ?? states[0];
  return row
    ? stateSelection(row.abbr, String(row.name))
    : stateSelection(FALLBACK_STATE.id, FALLBACK_STATE.label);
}

const STATE_SKU = /^guide:state:(.+)$/;
const COUNTY_SKU = /^guide:county:(.+)$/;

/** The selection a route's `sku` names, or `fallback` for any other value. */
export async function selectionFromSku(
  sku: string | undefined,
  states: readonly StateRow[],
  fallback: Selection,
): Promise<Selection> {
  if (!sku) return fallback;
  const nameOf = (code: string) => states.find((s) => s.abbr === code)?.name ?? code;
  const state = STATE_SKU.exec(sku);
  if (state) return stateSelection(state[1], String(nameOf(state[1])));
  const county = COUNTY_SKU.exec(sku);
  if (!county) return fallback;
  const code = county[1];
  try {
    const row = await getCounty(code);
    return {
      kind: 'county',
      id: code,
      label: String(row.full_name),
      sub: String(nameOf(String(row.state))) + COUNTY_SUB_SUFFIX,
    };
  } catch {
    return { kind: 'county', id: code, label: code, sub: COUNTY_SUB };
  }
}

// ---- Small pieces ----

/** A note for a feature the browser preview lacks, with a link to the desktop app. */
export function desktopOnlyNote(feature: string): HTMLParagraphElement {
  return el(
    'p',
    { class: 'desktop-note' },
    iconElement('download', 16),
    el(
      'span',
      null,
      `${feature}: ${DESKTOP_ONLY_TEXT.toLowerCase()}. `,
      el('a', { href: SITE_URL, target: '_blank', rel: 'noopener' }, 'Get Tarnwick'),
    ),
  );
}

/** The list thumbnail: the cover image, or on failure a county's outline (a state shows nothing). */
export function listThumb(s: Pick<Selection, 'kind' | 'id'>): HTMLElement {
  const box = el('span', { class: 'gd-thumb' });
  const fallback = () => {
    box.classList.add('gd-thumb-none');
    if (s.kind === 'county') box.replaceChildren(miniOutline(s.id, LIST_OUTLINE_PX));
    else box.replaceChildren();
  };
  const url = coverImageUrl(displayCode(s), LIST_COVER_WIDTH);
  if (!url) {
    fallback();
    return box;
  }
  box.append(
    el('img', {
      src: url,
      alt: '',
      width: '28',
      height: '36',
      loading: 'lazy',
      draggable: 'false',
      onerror: fallback,
    }),
  );
  return box;
}

/** The drawn cover shown when the guide has no cover image. */
export function drawnCover(s: Selection, year = EDITION_YEAR): HTMLElement {
  return el(
    'div',
    { class: 'gd-cover gd-cover-drawn on-paper', dataset: { kind: s.kind } },
    figureLabel(s.id, 'Field guide'),
    el('h3', { class: 'gd-cover-title' }, s.label),
    el('div', { class: 'gd-cover-art', html: figureHtml(s.kind === 'state' ? 'land' : 'cabin') }),
    el('div', { class: 'gd-cover-foot' }, `TARNWICK · ${year} EDITION`),
  );
}

/** The cover image, eagerly loaded, giving way to the drawn cover when it is missing or fails. */
export function coverFor(s: Selection): HTMLElement {
  const url = coverImageUrl(displayCode(s), PREVIEW_COVER_WIDTH);
  if (!url) return drawnCover(s);
  const box = el('div', { class: 'gd-cover gd-cover-image' });
  box.append(
    el('img', {
      src: url,
      alt: `Cover of the ${s.label} guide`,
      loading: 'eager',
      draggable: 'false',
      onerror: () => box.replaceWith(drawnCover(s)),
    }),
  );
  return box;
}

// ---- Export progress ----

interface RunningExport {
  sku: string;
  row: HTMLElement;
  text: HTMLElement;
  time: HTMLElement;
  bar: HTMLElement;
}

export interface ProgressPoller {
  /** The element holding one line per running export (moved into each new export card). */
  element: HTMLElement;
  begin(s: Selection): RunningExport;
  end(job: RunningExport): void;
  /** Stops polling (the exports themselves run on). */
  stop(): void;
}

/** Polls `guide_progress` every 500 ms while an export of this view runs; feeds its lines. */
export function progressPoller(
  poll: () => Promise<GuideProgress[]> = guideProgress,
  every = PROGRESS_POLL_MS,
): ProgressPoller {
  const element = el('div', { class: 'gd-progress', 'aria-live': 'polite' });
  const jobs: RunningExport[] = [];
  let timer: ReturnType<typeof setTimeout> | undefined;
  let stopped = false;

  // Each of our exports takes the first unclaimed entry of its code, both in the order they began.
  function apply(entries: readonly GuideProgress[]): void {
    const claimed = new Set<number>();
    for (const job of jobs) {
      const i = entries.findIndex((e, k) => !claimed.has(k) && e.sku === job.sku);
      if (i < 0) continue;
      claimed.add(i);
      const e = entries[i];
      job.text.textContent = progressText(e);
      job.time.textContent = elapsedText(e.elapsed_ms);
      // The bar measures the maps; the later stages show it as busy without a share.
      job.row.dataset.stage = e.stage;
      job.bar.style.width =
        e.stage === 'composing' && e.total > 0 ? `${Math.round((e.done / e.total) * 100)}%` : '';
    }
  }

  function schedule(): void {
    if (stopped || timer !== undefined || jobs.length === 0) return;
    timer = setTimeout(() => {
      poll()
        .then((entries) => {
          if (Array.isArray(entries)) apply(entries);
        })
        .catch(() => undefined)
        .finally(() => {
          timer = undefined;
          schedule();
        });
    }, every);
  }

  return {
    element,
    begin(s) {
      const text = el('span', { class: 'gd-progress-text' }, 'Starting…');
      const time = el('span', { class: 'gd-progress-time' }, elapsedText(0));
      const bar = el('span', { class: 'gd-progress-fill' });
      const row = el(
        'div',
        { class: 'gd-progress-row', dataset: { stage: 'starting' } },
        el(
          'div',
          { class: 'gd-progress-head' },
          el('span', { class: 'gd-progress-label' }, s.label),
          time,
        ),
        text,
        el('span', { class: 'gd-progress-bar' }, bar),
      );
      const job = { sku: guideCode(s), row, text, time, bar };
      jobs.push(job);
      element.append(row);
      schedule();
      return job;
    },
    end(job) {
      const i = jobs.indexOf(job);
      if (i >= 0) jobs.splice(i, 1);
      job.row.remove();
      if (jobs.length === 0 && timer !== undefined) {
        clearTimeout(timer);
        timer = undefined;
      }
    },
    stop() {
      stopped = true;
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
    },
  };
}

/**
 * Exports the selected guide: asks for a path (a cancelled dialog ends it quietly), shows a
 * spinner toast and a progress line while the native export runs, then the result as a toast
 * that names the path written.
 */
export async function exportGuidePdf(s: Selection, progress: ProgressPoller): Promise<void> {
  let path: string | null;
  try {
    path = await chooseExportPath(exportFileName(s.label));
  } catch (e) {
    toast(errorText(e), 'error', RESULT_TOAST_MS);
    return;
  }
  if (!path) return;
  const removeSpinner = spinnerToast(`Rendering ${s.label}…`);
  const job = progress.begin(s);
  try {
    const result = await exportGuide(guideCode(s), path);
    removeSpinner();
    toast(`Saved ${result.pages} pages to ${result.path || path}`, 'ok', RESULT_TOAST_MS);
  } catch (e) {
    removeSpinner();
    toast(errorText(e), 'error', RESULT_TOAST_MS);
  } finally {
    progress.end(job);
  }
}

// ---- Systems guides ----

export function tierLabel(tier: string): string {
  return tier === 'B' ? 'Build guide' : tier === 'F' ? 'Field guide' : 'Primer';
}

export type RenderThumbnails = (
  models: readonly string[],
  size: number,
  onPicture: ThumbnailCallback,
) => () => void;

export interface SystemsSectionOptions {
  /** Loads the 3D thumbnail module (on demand, after the cards are drawn). */
  loadThumbnails?: () => Promise<{ renderThumbnails: RenderThumbnails }>;
  rows?: readonly SystemsGuide[];
}

export interface SystemsSection {
  element: HTMLElement;
  /** Cancels the pictures still being drawn. */
  cancel(): void;
}

async function readSystemsGuide(g: SystemsGuide, button: HTMLButtonElement): Promise<void> {
  button.disabled = true;
  button.setAttribute('aria-busy', 'true');
  try {
    const { path } = await openSystemsGuide(g.slug);
    await openFile(path);
  } catch (e) {
    toast(offlineText(e), 'error', RESULT_TOAST_MS);
  } finally {
    button.disabled = false;
    button.removeAttribute('aria-busy');
  }
}

function systemsCard(g: SystemsGuide): { card: HTMLElement; picture: HTMLElement } {
  const picture = el('div', { class: 'sg-pic', html: figureHtml(g.fit ?? 'default') });
  const read = isDesktop
    ? el(
        'button',
        { type: 'button', class: 'btn btn-sm sg-read' },
        iconElement('guides', 14),
        el('span', null, 'Read'),
      )
    : null;
  if (read) read.addEventListener('click', () => void readSystemsGuide(g, read));
  const card = el(
    'article',
    { class: 'sg-card', dataset: { slug: g.slug, tier: g.tier } },
    picture,
    el(
      'div',
      { class: 'sg-body' },
      el('div', { class: 'sg-tier' }, tierLabel(g.tier)),
      el('div', { class: 'sg-title' }, g.title),
      el('div', { class: 'sg-sub' }, g.subtitle),
    ),
    read,
  );
  return { card, picture };
}

/** The panel of off-grid systems guides; its pictures turn into 3D thumbnails as they are drawn. */
export function SystemsGuidesSection(options: SystemsSectionOptions = {}): SystemsSection {
  const rows = options.rows ?? SYSTEMS_GUIDES;
  const load = options.loadThumbnails ?? (() => import('../sim/thumbs'));
  const waiting = new Map<string, HTMLElement[]>();
  const grid = el('div', { class: 'sg-grid' });
  for (const g of rows) {
    const { card, picture } = systemsCard(g);
    grid.append(card);
    const model = g.models[0];
    if (model === undefined) continue;
    const boxes = waiting.get(model) ?? [];
    boxes.push(picture);
    waiting.set(model, boxes);
  }
  const element = el(
    'section',
    { class: 'panel sg-section' },
    figureLabel('8b', 'Off-grid systems guides'),
    el('h2', { class: 'sg-heading' }, 'How to build each system'),
    el(
      'p',
      { class: 'sg-lede' },
      'Step-by-step guides with the same low-poly drawings: sizing, parts lists, builds and costs.',
    ),
    grid,
  );

  let cancelled = false;
  let cancelRender: () => void = () => undefined;
  const onPicture: ThumbnailCallback = (model, dataUrl) => {
    for (const box of waiting.get(model) ?? []) {
      box.classList.add('sg-pic-3d');
      box.replaceChildren(
        el('img', {
          src: dataUrl,
          alt: '',
          draggable: 'false',
          width: String(THUMB_PX),
          height: String(THUMB_PX),
        }),
      );
    }
    waiting.delete(model);
  };
  if (waiting.size > 0) {
    load()
      .then((m) => {
        if (!cancelled) cancelRender = m.renderThumbnails([...waiting.keys()], THUMB_PX, onPicture);
      })
      .catch(() => undefined);
  }
  return {
    element,
    cancel() {
      cancelled = true;
      cancelRender();
    },
  };
}

// ---- The view ----

interface PickerItem {
  kind: GuideKind;
  id: string;
  label: string;
  sub: string;
}

export interface GuidesOptions {
  loadThumbnails?: SystemsSectionOptions['loadThumbnails'];
  poll?: () => Promise<GuideProgress[]>;
}

/** The guide's preview: cover, kind, title, page count and what it holds. */
function drawGuidePreview(preview: HTMLElement, s: Selection, current: () => Selection): void {
  const pageLine = el('p', { class: 'gd-pages' }, firstPageLine(s.kind));
  if (s.kind === 'state') {
    getState(s.id)
      .then((profile) => {
        if (current() !== s) return;
        pageLine.textContent = statePageLine(
          Array.isArray(profile.counties) ? profile.counties.length : 0,
        );
      })
      .catch(() => undefined);
  }
  const includes = s.kind === 'state' ? stateIncludes(notInPack) : countyIncludes(notInPack);
  preview.replaceChildren(
    coverFor(s),
    el(
      'div',
      { class: 'gd-preview-body' },
      el(
        'span',
        { class: 'gd-tag' },
        s.kind === 'state' ? 'State guide · PDF' : 'County guide · PDF',
      ),
      el('h2', { class: 'gd-title' }, s.label),
      pageLine,
      el(
        'ul',
        { class: 'gd-includes' },
        includes.map((text) => el('li', null, iconElement('check', 14), el('span', null, text))),
      ),
    ),
  );
}

/** The export card: the guide's name and file, the export button and the running exports. */
function drawExportCard(card: HTMLElement, s: Selection, progress: ProgressPoller): void {
  const action = isDesktop
    ? el(
        'button',
        {
          type: 'button',
          class: 'btn btn-primary gd-export-btn',
          onclick: () => void exportGuidePdf(s, progress),
        },
        iconElement('download', 16),
        el('span', null, 'Export PDF'),
      )
    : desktopOnlyNote('PDF export');
  card.replaceChildren(
    figureLabel('8a', 'Export'),
    el('h3', { class: 'gd-export-title' }, s.label),
    el('p', { class: 'gd-export-sub' }, s.sub),
    el('p', { class: 'gd-export-file' }, exportFileName(s.label)),
    action,
    progress.element,
  );
}

/** The picker: States or Counties, a search field and the list of matching guides. */
class GuidePicker {
  readonly element: HTMLElement;
  private mode: GuideKind = 'state';
  private listRun = 0;
  private readonly list = el('div', { class: 'gd-list', role: 'listbox', 'aria-label': 'Guides' });
  private readonly search = el('input', {
    type: 'search',
    class: 'gd-search',
    placeholder: 'Search…',
    'aria-label': 'Search guides',
    autocomplete: 'off',
  });
  private readonly segButtons: HTMLButtonElement[];

  constructor(
    private readonly states: readonly StateRow[],
    private readonly selected: () => Selection,
    private readonly onChoose: (s: Selection) => void,
  ) {
    this.segButtons = (['state', 'county'] as const).map((kind) =>
      el(
        'button',
        {
          type: 'button',
          class: 'gd-seg-btn',
          role: 'radio',
          dataset: { kind },
          onclick: () => this.setMode(kind),
        },
        kind === 'state' ? 'States' : 'Counties',
      ),
    );
    const seg = el(
      'div',
      { class: 'gd-seg', role: 'radiogroup', 'aria-label': 'Guide kind' },
      this.segButtons,
    );
    seg.addEventListener('keydown', (e) => this.onSegKey(e));
    const typed = debounce(() => void this.refreshList(), SEARCH_DEBOUNCE_MS);
    this.search.addEventListener('input', typed);
    this.element = el(
      'section',
      { class: 'panel gd-picker', 'aria-label': 'Choose a guide' },
      el(
        'div',
        { class: 'gd-picker-head' },
        seg,
        el('label', { class: 'gd-search-wrap' }, iconElement('search', 15), this.search),
      ),
      this.list,
    );
  }

  // As in any radio group, the arrow keys move the choice and the focus.
  private onSegKey(e: KeyboardEvent): void {
    if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;
    e.preventDefault();
    const next: GuideKind = this.mode === 'state' ? 'county' : 'state';
    this.setMode(next);
    this.segButtons.find((b) => b.dataset.kind === next)?.focus();
  }

  private item(it: PickerItem): HTMLButtonElement {
    const selection = this.selected();
    const chosen = it.kind === selection.kind && it.id === selection.id;
    return el(
      'button',
      {
        type: 'button',
        class: chosen ? 'gd-item chosen' : 'gd-item',
        role: 'option',
        'aria-selected': chosen ? 'true' : 'false',
        dataset: { kind: it.kind, id: it.id },
        onclick: () => this.choose(it),
      },
      listThumb(it),
      el(
        'span',
        { class: 'gd-item-text' },
        el('span', { class: 'gd-item-label' }, it.label),
        el('span', { class: 'gd-item-sub' }, it.sub),
      ),
    );
  }

  private showItems(items: readonly PickerItem[], empty: string): void {
    this.list.replaceChildren(
      ...(items.length
        ? items.map((it) => this.item(it))
        : [el('p', { class: 'gd-list-note' }, empty)]),
    );
  }

  private async refreshList(): Promise<void> {
    const run = ++this.listRun;
    const q = this.search.value.trim().toLowerCase();
    if (this.mode === 'state') {
      this.showStates(q);
      return;
    }
    if (q.length < MIN_COUNTY_QUERY) {
      this.showItems([], COUNTY_HINT);
      return;
    }
    const hits = await searchPlaces(q).catch(() => []);
    await geoReady();
    if (run !== this.listRun) return;
    this.showItems(
      hits
        .filter((h) => h.kind === 'county')
        .map((h) => ({ kind: 'county', id: h.id, label: h.label, sub: h.sub + COUNTY_SUB_SUFFIX })),
      'No county matches.',
    );
  }

  private showStates(q: string): void {
    const hits = this.states.filter(
      (s) => String(s.name).toLowerCase().includes(q) || String(s.abbr).toLowerCase() === q,
    );
    this.showItems(
      hits.map((s) => ({ kind: 'state', id: s.abbr, label: String(s.name), sub: STATE_SUB })),
      'No state matches.',
    );
  }

  setMode(kind: GuideKind): void {
    this.mode = kind;
    for (const b of this.segButtons) {
      const on = b.dataset.kind === kind;
      b.setAttribute('aria-checked', on ? 'true' : 'false');
      b.tabIndex = on ? 0 : -1;
    }
    this.search.value = '';
    void this.refreshList();
  }

  private choose(it: PickerItem): void {
    for (const b of this.list.querySelectorAll<HTMLElement>('.gd-item')) {
      const on = b.dataset.kind === it.kind && b.dataset.id === it.id;
      b.classList.toggle('chosen', on);
      b.setAttribute('aria-selected', on ? 'true' : 'false');
    }
    this.onChoose({ kind: it.kind, id: it.id, label: it.label, sub: it.sub });
  }
}

/** The page around its parts: the head, the preview and card beside the picker, the systems. */
function guidesPage(
  preview: HTMLElement,
  card: HTMLElement,
  picker: HTMLElement,
  systems: HTMLElement,
): HTMLElement {
  return el(
    'div',
    { class: 'page guides-page' },
    el(
      'header',
      { class: 'page-head' },
      figureLabel(8, 'Guides'),
      el('h1', { class: 'page-title' }, accentText('Field guides, *ready to print.*')),
      el(
        'p',
        { class: 'page-lede' },
        'Pick a state or a county and take its rules, maps and numbers with you on paper.',
      ),
    ),
    // The export card follows the preview it acts on, before the long list: beside the preview
    // on a wide page, under it on a narrow one, and next in Tab order either way.
    el('div', { class: 'guides-grid' }, preview, el('div', { class: 'guides-side' }, card), picker),
    systems,
  );
}

/** Builds the Guides page into `container`; answers the cleanup that stops its background work. */
export async function Guides(
  container: HTMLElement,
  route: RouteArgs,
  options: GuidesOptions = {},
): Promise<Cleanup> {
  // The notes say which maps the open pack can fill; without them every map is named.
  const [states] = await Promise.all([loadStates(), packNotes().catch(() => null)]);
  let selection = await selectionFromSku(
    route.query.sku,
    states,
    initialSelection(states, homeState()),
  );
  const progress = progressPoller(options.poll);
  const systems = SystemsGuidesSection({ loadThumbnails: options.loadThumbnails });
  const preview = el('section', { class: 'panel gd-preview', 'aria-label': 'Guide preview' });
  const card = el('aside', { class: 'panel gd-export' });
  const current = () => selection;
  const draw = () => {
    drawGuidePreview(preview, selection, current);
    drawExportCard(card, selection, progress);
  };
  const picker = new GuidePicker(states, current, (chosen) => {
    selection = chosen;
    draw();
  });
  container.append(guidesPage(preview, card, picker.element, systems.element));
  draw();
  picker.setMode('state');

  return () => {
    progress.stop();
    systems.cancel();
  };
}
