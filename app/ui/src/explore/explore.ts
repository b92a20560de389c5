// The county finder: every county in one sortable, filterable table, the states ranked, and up
// to four counties side by side.
import { geoReady } from '../geo/geo';
import { miniOutline } from '../geo/pictures';
import { isNoPackError, listStates } from '../lib/bridge';
import { errorText } from '../lib/errors';
import { bus, navigate, openCounty } from '../lib/bus';
import { accentText, el, figureLabel, isTouchLayout, loadingIndicator } from '../lib/dom';
import { toast } from '../lib/feedback';
import { formatCompact, formatMoney, formatRain, formatTemperature, NO_VALUE } from '../lib/format';
import { iconElement } from '../lib/icons';
import { isEstimate, packNotes } from '../lib/notes';
import { unrankedText } from '../lib/score';
import type { StateRow } from '../lib/types';
import type { RouteArgs } from '../lib/view';
import { noPackState } from '../map/nopack';
import { settlementBadge, SETTLEMENT_TYPES, settlementCode } from '../map/settlement';
import { zoningChip } from '../map/zoning';
import { COMPARE_MAX, getCompare, setCompare } from '../county/compare';
import { loadAllCounties, type CountyRow } from './counties';
import {
  allowsStatus,
  DEFAULT_FILTERS,
  DENSITY_STEPS,
  filterOffer,
  LAND_STEPS,
  POLITICS,
  readFilters,
  rowFilter,
  settlementOrder,
  stateSummaries,
  thowOrder,
  writeFilters,
  type ExploreFilters,
  type FilterOffer,
} from './filters';
import { scoreChip, VirtualTable, withScrollCue, type Column } from './table';
import { compareTab, perSqMi } from './compare-tab';
import './explore.css';

export const TABS = [
  ['counties', 'Counties'],
  ['states', 'States'],
  ['compare', 'Compare'],
] as const;
type TabId = (typeof TABS)[number][0];

export const COMPARE_FULL = 'You can compare up to 4 counties.';
export const LOAD_FAILED = "Couldn't load counties: ";
const APPLY_DELAY_MS = 120;
const RAIN_MAX = 60;
const RAIN_STEP = 5;
const SCORE_MAX = 9;
const SCORE_STEP = 0.5;
const LEDE =
  'Every county in one list you can sort and filter. Tick what matters to you, like tiny homes allowed, mild winters or cheap land, and the counties that fit rise to the top. Add up to four to Compare to see them side by side, then put your favourite in your Plan.';
const NO_MATCH = 'No counties match all of these filters. Try loosening one.';
const grouped = new Intl.NumberFormat('en-US');

function tabOf(query: Record<string, string>): TabId {
  const t = query.tab;
  return TABS.some(([id]) => id === t) ? (t as TabId) : 'counties';
}

/** "N of M counties" with grouped numbers. */
export function resultCount(shown: number, total: number): string {
  return grouped.format(shown) + ' of ' + grouped.format(total) + ' counties';
}

// ---- Page ----

function pageHead(tab: TabId): { head: HTMLElement; setCount: () => void } {
  const countBadge = el('span', { class: 'tab-count' });
  const setCount = () => {
    const n = getCompare().length;
    countBadge.textContent = n > 0 ? String(n) : '';
  };
  setCount();
  const tabs = el(
    'div',
    { class: 'ex-tabs', role: 'tablist' },
    TABS.map(([id, label]) =>
      el(
        'button',
        {
          type: 'button',
          role: 'tab',
          class: 'ex-tab',
          'aria-selected': String(id === tab),
          dataset: { tab: id },
          onclick: () => navigate('/explore?tab=' + id),
        },
        label,
        id === 'compare' ? countBadge : null,
      ),
    ),
  );
  const head = el(
    'header',
    { class: 'ex-head' },
    figureLabel(4, 'Explore'),
    el('h1', { class: 'ex-title' }, accentText('Find counties that *fit you.*')),
    el('p', { class: 'ex-lede' }, LEDE),
    tabs,
  );
  return { head, setCount };
}

// ---- Counties tab ----

// Rows are redrawn on every scroll: a badge or chip is built once per value and cloned after.
function memoClone<T extends Node>(make: (key: string) => T): (key: string | null) => T {
  const made = new Map<string, T>();
  return (key) => {
    const k = key ?? '';
    let node = made.get(k);
    if (!node) {
      node = make(k);
      made.set(k, node);
    }
    return node.cloneNode(true) as T;
  };
}

/** The compare tick's name: "Compare Sevier County, TN". */
export function compareLabel(row: Pick<CountyRow, 'full_name' | 'state'>): string {
  return `Compare ${row.full_name}, ${row.state}`;
}

// The tick as it stands, on or off, built once and cloned for each row.
function compareTick(on: boolean): HTMLButtonElement {
  return el(
    'button',
    {
      type: 'button',
      class: 'cmp-check' + (on ? ' on' : ''),
      title: 'Compare',
      'aria-pressed': String(on),
      // The row takes the keyboard (Space ticks it); the tick is for the pointer.
      tabindex: '-1',
    },
    iconElement('check', 14),
  );
}

function compareCheck(
  row: CountyRow,
  onToggle: () => void,
  tick: (on: string) => HTMLButtonElement,
): HTMLElement {
  const button = tick(String(getCompare().includes(row.fips)));
  button.setAttribute('aria-label', compareLabel(row));
  button.addEventListener('click', (e) => {
    e.stopPropagation();
    onToggle();
  });
  return button;
}

/** Toggles a county in the compare list; answers false when the list is full. */
export function toggleCompare(code: string): boolean {
  const list = getCompare();
  if (list.includes(code)) {
    setCompare(list.filter((c) => c !== code));
    return true;
  }
  if (list.length >= COMPARE_MAX) {
    toast(COMPARE_FULL, 'info');
    return false;
  }
  setCompare([...list, code]);
  return true;
}

export function countyColumns(
  stateNames: ReadonlyMap<string, string>,
  onToggle: (row: CountyRow) => void,
): Column<CountyRow>[] {
  const badge = memoClone((raw) => settlementBadge(raw === '' ? null : raw, { size: 'sm' }));
  const thowChip = memoClone((status) => zoningChip(status === '' ? null : status, 'thow'));
  const tick = memoClone((on) => compareTick(on === 'true'));
  return [
    {
      key: 'cmp',
      label: '',
      width: '24px',
      sticky: true,
      render: (r) => compareCheck(r, () => onToggle(r), tick),
    },
    {
      key: 'thumb',
      label: '',
      width: '34px',
      sticky: true,
      render: (r) => miniOutline(r.fips, 32, { score: r.score_overall }),
    },
    {
      key: 'name',
      label: 'County',
      width: 'minmax(148px,1.4fr)',
      sticky: true,
      sort: (r) => r.full_name,
      desc: false,
      render: (r) =>
        el(
          'div',
          { class: 'cell-name' },
          el('strong', null, r.full_name),
          el('span', { class: 'muted' }, stateNames.get(r.state) ?? r.state),
        ),
    },
    {
      key: 'settlement',
      label: 'Place',
      width: '100px',
      sort: (r) => settlementOrder(r.settlement),
      desc: false,
      render: (r) => badge(r.settlement),
    },
    {
      key: 'score',
      label: 'Solvane',
      width: '76px',
      align: 'right',
      sort: (r) => r.score_overall,
      render: (r) => scoreChip(r.score_overall, unrankedText(r.score_overall, r.population)),
    },
    {
      key: 'land',
      label: 'Land / acre',
      estimate: isEstimate('land_cost_per_acre'),
      width: '120px',
      align: 'right',
      sort: (r) => r.land_cost_per_acre,
      desc: false,
      render: (r) => formatMoney(r.land_cost_per_acre, { compact: true }),
    },
    {
      key: 'rain',
      label: 'Rain',
      width: '64px',
      align: 'right',
      sort: (r) => r.rainfall_in,
      render: (r) => formatRain(r.rainfall_in),
    },
    {
      key: 'density',
      label: 'Density',
      width: '72px',
      align: 'right',
      sort: (r) => r.pop_density,
      desc: false,
      render: (r) => perSqMi(r.pop_density),
    },
    {
      key: 'winter',
      label: 'Winter low',
      width: '82px',
      align: 'right',
      sort: (r) => r.temp_min_f,
      render: (r) => formatTemperature(r.temp_min_f),
    },
    {
      key: 'thow',
      label: 'Tiny home',
      width: '116px',
      sort: (r) => thowOrder(r.thow_status),
      render: (r) => thowChip(r.thow_status),
    },
    {
      key: 'politics',
      label: 'Lean',
      width: '92px',
      sort: (r) => r.politics ?? '',
      desc: false,
      render: (r) => r.politics ?? NO_VALUE,
    },
  ];
}

interface Slider {
  el: HTMLElement;
}

function slider(
  label: string,
  min: number,
  max: number,
  step: number,
  value: number,
  show: (v: number) => string,
  change: (v: number) => void,
): Slider {
  const out = el('output', { class: 'fl-value' }, show(value));
  const input = el('input', {
    type: 'range',
    min,
    max,
    step,
    value: String(value),
    'aria-label': label,
  });
  input.addEventListener('input', () => {
    const v = Number(input.value);
    out.textContent = show(v);
    change(v);
  });
  return {
    el: el('label', { class: 'fl-slider' }, el('span', { class: 'fl-label' }, label, out), input),
  };
}

function toggle(
  label: string,
  on: boolean,
  change: (v: boolean) => void,
  note?: string,
): HTMLElement {
  const box = el('input', { type: 'checkbox', checked: on, onchange: () => change(box.checked) });
  return el(
    'label',
    { class: 'fl-toggle' },
    box,
    el('span', null, label),
    note ? el('span', { class: 'fl-note' }, note) : null,
  );
}

function chipButton(
  content: Array<Node | string>,
  pressed: boolean,
  click: (pressed: boolean) => void,
  extra: { title?: string; dim?: boolean; style?: Record<string, string> } = {},
): HTMLElement {
  const button = el(
    'button',
    {
      type: 'button',
      class: 'fl-chip' + (extra.dim ? ' dim' : ''),
      'aria-pressed': String(pressed),
      title: extra.title ?? null,
      style: extra.style ?? null,
    },
    ...content,
  );
  button.addEventListener('click', () => {
    const now = button.getAttribute('aria-pressed') !== 'true';
    button.setAttribute('aria-pressed', String(now));
    click(now);
  });
  return button;
}

function landText(index: number): string {
  const v = LAND_STEPS[index];
  return v === Infinity ? 'Any' : formatMoney(v, { compact: true }) + '/ac';
}

function densityText(index: number): string {
  const v = DENSITY_STEPS[index];
  return v === Infinity ? 'Any' : grouped.format(v) + '/mi²';
}

function filtersPanel(
  f: ExploreFilters,
  rows: readonly CountyRow[],
  states: readonly StateRow[],
  offer: FilterOffer,
  apply: () => void,
  applySoon: () => void,
): HTMLElement {
  const search = el('input', {
    type: 'search',
    class: 'fl-search',
    placeholder: 'Search counties…',
    value: f.q,
    'aria-label': 'Search counties',
  });
  search.addEventListener('input', () => {
    f.q = search.value;
    applySoon();
  });
  const select = el(
    'select',
    { class: 'select fl-state', 'aria-label': 'State' },
    el('option', { value: '' }, 'All states'),
    [...states]
      .sort((a, b) => a.name.localeCompare(b.name))
      .map((s) => el('option', { value: s.abbr }, s.name)),
  );
  select.value = f.state;
  select.addEventListener('change', () => {
    f.state = select.value;
    apply();
  });
  const allowing = rows.filter((r) => allowsStatus(r.thow_status)).length;
  const present = new Set(rows.map((r) => settlementCode(r.settlement)));
  const toggleList = (list: string[], value: string, on: boolean) => {
    const i = list.indexOf(value);
    if (on && i < 0) list.push(value);
    if (!on && i >= 0) list.splice(i, 1);
    apply();
  };
  const heading = el('h2', { class: 'fl-heading' }, iconElement('filter', 16), 'Filters');
  const panel = el(
    'aside',
    { class: 'ex-filters', 'aria-label': 'Filters' },
    heading,
    search,
    select,
    offer.thow
      ? toggle(
          'Tiny homes on wheels allowed',
          f.thow,
          (v) => {
            f.thow = v;
            apply();
          },
          grouped.format(allowing) +
            " counties verified so far, so this filter is strict. Unverified counties are hidden while it's on.",
        )
      : null,
    offer.composting
      ? toggle('Composting toilets allowed', f.composting, (v) => {
          f.composting = v;
          apply();
        })
      : null,
    slider(
      'Rainfall at least',
      0,
      RAIN_MAX,
      RAIN_STEP,
      f.minRain,
      (v) => (v > 0 ? String(v) + ' in' : 'Any'),
      (v) => {
        f.minRain = v;
        applySoon();
      },
    ).el,
    slider('Land under', 0, LAND_STEPS.length - 1, 1, f.maxLand, landText, (v) => {
      f.maxLand = v;
      applySoon();
    }).el,
    slider('Density under', 0, DENSITY_STEPS.length - 1, 1, f.maxDensity, densityText, (v) => {
      f.maxDensity = v;
      applySoon();
    }).el,
    slider(
      'Solvane Score at least',
      0,
      SCORE_MAX,
      SCORE_STEP,
      f.minScore,
      (v) => (v > 0 ? v.toFixed(1) : 'Any'),
      (v) => {
        f.minScore = v;
        applySoon();
      },
    ).el,
    el('div', { class: 'fl-label' }, 'Settlement type'),
    el(
      'div',
      { class: 'fl-chips' },
      SETTLEMENT_TYPES.map((t) =>
        chipButton(
          [el('span', { class: 'fl-swatch', style: { background: t.color } }), t.label],
          f.settlement.includes(t.id),
          (on) => toggleList(f.settlement, t.id, on),
          { title: t.label + ': ' + t.hint, dim: !present.has(t.id) },
        ),
      ),
    ),
    el('div', { class: 'fl-label' }, 'Political lean'),
    el(
      'div',
      { class: 'fl-chips' },
      POLITICS.map((p) =>
        chipButton([p], f.politics.includes(p), (on) => toggleList(f.politics, p, on)),
      ),
    ),
    el(
      'button',
      {
        type: 'button',
        class: 'btn fl-reset',
        onclick: () => {
          writeFilters({ ...DEFAULT_FILTERS, politics: [], settlement: [] });
          navigate('/explore?tab=counties');
          bus.emit('route:refresh');
        },
      },
      iconElement('reset', 14),
      'Reset filters',
    ),
  );
  heading.addEventListener('click', () => {
    if (isTouchLayout()) panel.classList.toggle('fl-open');
  });
  return panel;
}

function compareTray(rows: readonly CountyRow[], rebuild: () => void): HTMLElement {
  const list = getCompare();
  const byCode = new Map(rows.map((r) => [r.fips, r]));
  const tray = el('div', { class: 'cmp-tray', hidden: list.length === 0 });
  if (list.length === 0) return tray;
  tray.append(
    el('span', { class: 'cmp-tray-label' }, 'Compare'),
    el(
      'div',
      { class: 'cmp-tray-chips' },
      list.map((code) =>
        el(
          'span',
          { class: 'chip chip-soft cmp-chip' },
          byCode.get(code)?.full_name ?? code,
          el(
            'button',
            {
              type: 'button',
              class: 'cmp-chip-x',
              'aria-label': 'Remove',
              onclick: () => {
                setCompare(getCompare().filter((c) => c !== code));
                rebuild();
              },
            },
            iconElement('close', 12),
          ),
        ),
      ),
    ),
    el(
      'button',
      {
        type: 'button',
        class: 'btn',
        onclick: () => {
          setCompare([]);
          rebuild();
        },
      },
      'Clear',
    ),
    el(
      'button',
      { type: 'button', class: 'btn btn-primary', onclick: () => navigate('/explore?tab=compare') },
      'Compare ' + String(list.length),
    ),
  );
  return tray;
}

function countiesTab(
  rows: readonly CountyRow[],
  states: readonly StateRow[],
  stateNames: ReadonlyMap<string, string>,
): HTMLElement {
  const f = readFilters();
  const offer = filterOffer(rows);
  if (!offer.thow) f.thow = false;
  if (!offer.composting) f.composting = false;
  const count = el('span', { class: 'ex-count' });
  const trayHost = el('div', { class: 'cmp-tray-host' });
  const rebuildTray = () => {
    const shown = trayHost.querySelector('.cmp-tray:not([hidden])') !== null;
    const tray = compareTray(rows, rebuildAll);
    // The tray rises into view when the first county is ticked.
    if (!shown && !tray.hidden) tray.classList.add('cmp-rise');
    trayHost.replaceChildren(tray);
  };
  const onToggle = (row: CountyRow) => {
    if (toggleCompare(row.fips)) rebuildAll();
  };
  const table = VirtualTable<CountyRow>({
    rows,
    columns: countyColumns(stateNames, onToggle),
    sortKey: 'score',
    sortDesc: true,
    // Ends above the help dock's corner at rest, so no row sits under it.
    height: 'calc(100vh - 330px - var(--dock-room))',
    onRow: (r) => openCounty(r.fips),
    onRowToggle: onToggle,
    empty: NO_MATCH,
  });
  function rebuildAll(): void {
    table.refresh();
    rebuildTray();
  }
  const apply = () => {
    writeFilters(f);
    const kept = rows.filter(rowFilter(f, offer));
    count.textContent = resultCount(kept.length, rows.length);
    table.setRows(kept);
  };
  let timer: ReturnType<typeof setTimeout> | null = null;
  const applySoon = () => {
    if (timer !== null) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = null;
      apply();
    }, APPLY_DELAY_MS);
  };
  apply();
  rebuildTray();
  return el(
    'div',
    { class: 'ex-counties' },
    filtersPanel(f, rows, states, offer, apply, applySoon),
    el(
      'div',
      { class: 'ex-main' },
      el(
        'div',
        { class: 'ex-bar' },
        count,
        el('span', { class: 'muted ex-hint' }, 'Click a row for the full profile'),
      ),
      withScrollCue(table.el),
      trayHost,
    ),
  );
}

// ---- States tab ----

function statesTab(rows: readonly CountyRow[], states: readonly StateRow[]): HTMLElement {
  const summaries = stateSummaries(states, rows);
  const table = VirtualTable({
    rows: summaries,
    sortKey: 'avg',
    sortDesc: true,
    height: 'calc(100vh - 290px)',
    onRow: (s) => navigate('/state/' + s.abbr),
    columns: [
      { key: 'rank', label: '#', width: '40px', render: (_s, i) => String(i + 1) },
      {
        key: 'name',
        label: 'State',
        width: 'minmax(160px,1.4fr)',
        sort: (s) => s.name,
        desc: false,
        render: (s) =>
          el(
            'div',
            { class: 'cell-name' },
            el('strong', null, s.name),
            el('span', { class: 'muted' }, grouped.format(s.n) + ' counties'),
          ),
      },
      {
        key: 'avg',
        label: 'Avg Solvane',
        width: '96px',
        align: 'right',
        sort: (s) => s.avg,
        render: (s) => scoreChip(s.avg),
      },
      {
        key: 'land',
        label: 'Median land / ac',
        estimate: isEstimate('land_cost_per_acre'),
        width: '152px',
        align: 'right',
        sort: (s) => s.land,
        desc: false,
        render: (s) => formatMoney(s.land),
      },
      {
        key: 'rain',
        label: 'Median rain',
        width: '100px',
        align: 'right',
        sort: (s) => s.rain,
        render: (s) => formatRain(s.rain),
      },
      {
        key: 'pop',
        label: 'Population',
        width: '100px',
        align: 'right',
        sort: (s) => s.pop,
        render: (s) => formatCompact(s.pop),
      },
      {
        key: 'verified',
        label: 'THOW verified',
        width: '110px',
        align: 'right',
        sort: (s) => s.verified,
        render: (s) => (s.verified > 0 ? grouped.format(s.verified) : 'none yet'),
      },
    ],
  });
  return el('div', { class: 'ex-states' }, table.el);
}

// ---- View ----

function failurePanel(error: unknown): HTMLElement {
  if (isNoPackError(error)) return noPackState();
  return el(
    'div',
    { class: 'empty-state ex-error' },
    el('p', null, LOAD_FAILED + errorText(error)),
  );
}

/** The /explore view; answers the cleanup that drops its `compare` listener. */
export async function Explore(container: HTMLElement, route: RouteArgs): Promise<() => void> {
  const tab = tabOf(route.query);
  const { head, setCount } = pageHead(tab);
  const content = el('div', { class: 'ex-content' }, loadingIndicator('Loading counties'));
  container.append(el('div', { class: 'explore', dataset: { view: 'Explore' } }, head, content));
  const off = bus.on('compare', setCount);
  let rows: CountyRow[];
  try {
    rows = await loadAllCounties();
  } catch (error) {
    content.replaceChildren(failurePanel(error));
    return off;
  }
  const [states] = await Promise.all([
    listStates().catch((): StateRow[] => []),
    geoReady(),
    packNotes().catch(() => null),
  ]);
  const stateNames = new Map(states.map((s) => [s.abbr, s.name]));
  if (tab === 'states') content.replaceChildren(statesTab(rows, states));
  else if (tab === 'compare') content.replaceChildren(await compareTab(stateNames));
  else content.replaceChildren(countiesTab(rows, states, stateNames));
  return off;
}
