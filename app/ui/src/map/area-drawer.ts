// The area drawer: the profile of one area of another country, from its loaded data file. Each
// figure the file lists under its estimates carries the estimate mark; the sources close it.
import { el, figureLabel } from '../lib/dom';
import { holdFocus, type FocusHold } from '../lib/focus';
import { iconElement } from '../lib/icons';
import {
  formatCompact,
  formatInt,
  formatNumber,
  formatRain,
  formatScore,
  NO_VALUE,
} from '../lib/format';
import { estimateTag } from '../lib/notes';
import { partLabel } from '../lib/score';
import { formatCountryMoney, type AreaRecord, type Country, type RegionRecord } from './intl';
import { ScoreRing, scoreBar, statTile, tempRange } from './visuals';
import { zoningRuleRow } from './zoning';
import '../county/drawer.css';
import './world.css';
import { finiteOrNull as num, textOrNull as str } from '../lib/values';

const LABEL = 'Area profile';
const CLOSE = 'Close profile';
// Open dialogs and the command palette take Escape first.
const OVERLAYS = '.modal-backdrop, .palette, [data-palette]';
/** The score's parts an area file may hold, named as the county drawer and legend name them. */
const SCORE_BARS = ['score_zoning', 'score_water', 'score_solar', 'score_community'] as const;

/** The estimate mark (after a blank) when the country's file lists the column as estimated and there is a value. */
function mark(country: Country, column: string, value: unknown): HTMLElement | null {
  if (!Object.hasOwn(country.estimates, column) || value === null || value === undefined)
    return null;
  return el('span', { class: 'est-mark' }, ' ', estimateTag());
}

function section(
  title: string,
  aside: string | null,
  ...children: Array<Node | null>
): HTMLElement {
  return el(
    'section',
    { class: 'dr-section' },
    el(
      'h3',
      { class: 'dr-head' },
      el('span', null, title),
      aside ? el('span', { class: 'dr-aside' }, aside) : null,
    ),
    ...children,
  );
}

/** One decimal, kept when zero ("5.0"), as the drawer's measured figures read. */
function oneDecimal(v: number | null): string {
  return v === null ? NO_VALUE : v.toFixed(1);
}

function row(label: string, value: string, tag: HTMLElement | null = null): HTMLElement {
  return el(
    'div',
    { class: 'dr-row' },
    el('span', { class: 'dr-row-label' }, label),
    el('span', null, value, tag),
  );
}

/** A stat tile; a long unit is set smaller after the figure (it would wrap in the narrow tile). */
function tile(
  label: string,
  value: string,
  tag: HTMLElement | null = null,
  unit: string | null = null,
): HTMLElement {
  const t = statTile(label, value);
  const shown = t.querySelector('.stat-value');
  if (unit && value !== NO_VALUE) shown?.append(el('span', { class: 'stat-unit' }, ' ' + unit));
  if (tag) shown?.append(tag);
  return t;
}

function hero(country: Country, area: AreaRecord, region: RegionRecord | undefined): HTMLElement {
  const chips: Array<Node | null> = [];
  // A class drawn from an estimated population would name a size the file doesn't hold
  // ("megacity" for a lower bound): only a measured class is shown.
  const settlement = Object.hasOwn(country.estimates, 'settlement') ? null : str(area.settlement);
  if (settlement)
    chips.push(
      el(
        'span',
        { class: 'chip chip-soft' },
        settlement.replace(/_/g, ' '),
        mark(country, 'settlement', settlement),
      ),
    );
  const population = num(area.population);
  if (population !== null) {
    const year = country.pop_year ? ' (' + country.pop_year + ')' : '';
    chips.push(
      el(
        'span',
        { class: 'chip chip-soft' },
        formatCompact(population) + ' people' + year,
        mark(country, 'population', population),
      ),
    );
  }
  const sqMi = num(area.area_sq_mi);
  if (sqMi !== null)
    chips.push(el('span', { class: 'chip chip-soft' }, formatInt(sqMi) + ' sq mi'));
  const score = num(area.score_overall);
  return el(
    'header',
    { class: 'dr-hero' },
    el(
      'div',
      { class: 'dr-hero-text' },
      figureLabel(area.fips, country.local.one + ' profile'),
      el('h2', { class: 'dr-title' }, str(area.full_name) ?? area.name),
      el('p', { class: 'dr-place-line' }, (region?.name ?? area.state) + ', ' + country.name),
      el('div', { class: 'chips dr-chips' }, chips),
    ),
    el('div', { class: 'dr-ring' }, ScoreRing(score), mark(country, 'score_overall', score)),
  );
}

/** One stat of the area: its label, column and how its figure reads. */
interface AreaStat {
  label: string;
  column: string;
  show: (value: number) => string;
  unit?: string;
}

function areaStats(country: Country): AreaStat[] {
  const money = (compact: boolean) => (v: number) => formatCountryMoney(country, v, compact);
  return [
    { label: 'Land / acre', column: 'land_cost_per_acre', show: money(false) },
    { label: 'Home value', column: 'home_value', show: money(true) },
    { label: 'Median rent', column: 'rent_median', show: (v) => money(false)(v) + '/mo' },
    { label: 'Household income', column: 'income_median', show: money(true) },
    { label: 'Density', column: 'pop_density', show: (v) => formatCompact(v) + '/mi²' },
    { label: 'Median age', column: 'age_median', show: formatNumber },
    { label: 'Rainfall', column: 'rainfall_in', show: formatRain },
    { label: 'Sun', column: 'solar_kwh_m2_day', show: oneDecimal, unit: 'kWh/m²/day' },
  ];
}

/** The stat tiles of the figures the file holds for this area; a missing one is left out. */
function stats(country: Country, area: AreaRecord): HTMLElement | null {
  const tiles = areaStats(country).flatMap((s) => {
    const value = num(area[s.column]);
    if (value === null) return [];
    return [tile(s.label, s.show(value), mark(country, s.column, value), s.unit ?? null)];
  });
  return tiles.length ? el('div', { class: 'dr-stats' }, tiles) : null;
}

/** The bars of the scores the file holds for this area; none held, no section. */
function scores(country: Country, area: AreaRecord): HTMLElement | null {
  const bars = SCORE_BARS.flatMap((column) => {
    const value = num(area[column]);
    if (value === null) return [];
    const bar = scoreBar(partLabel(column), value);
    const tag = mark(country, column, value);
    if (tag) bar.querySelector('.sbar-label')?.append(tag);
    return [bar];
  });
  return bars.length
    ? section('Score breakdown', null, el('div', { class: 'dr-bars' }, bars))
    : null;
}

function rules(country: Country, area: AreaRecord, region: RegionRecord | undefined): HTMLElement {
  const regionName = region?.name ?? area.state;
  const list = country.zoning[area.state] ?? [];
  const regionWord = country.region.one.toLowerCase();
  return section(
    'Can I live here?',
    null,
    el('p', { class: 'dr-sub' }, el('strong', null, 'Rules across ' + regionName)),
    str(region?.summary) ? el('p', { class: 'dr-summary' }, String(region?.summary)) : null,
    list.length
      ? el('div', { class: 'dr-rule-list' }, list.map(zoningRuleRow))
      : el('p', { class: 'note-hatch' }, 'No ' + regionWord + '-wide rules in the guide data.'),
    str(region?.local_note) ? el('p', { class: 'fine' }, String(region?.local_note)) : null,
    el(
      'p',
      { class: 'fine' },
      'Each ' +
        country.local.one.toLowerCase() +
        "'s own rules, with the number to call, are in its PDF guide. Always confirm with the council before you buy.",
    ),
  );
}

/** The temperature range and the freezing months, each only when the file holds it. */
function climate(area: AreaRecord): HTMLElement | null {
  const low = num(area.temp_min_f);
  const high = num(area.temp_max_f);
  const range = tempRange(
    low === null ? null : Math.round(low),
    high === null ? null : Math.round(high),
  );
  const freeze = num(area.freeze_months);
  const months = freeze === null ? null : row('Months below freezing', oneDecimal(freeze));
  return range || months ? section('Climate', null, range, months) : null;
}

function towns(country: Country, area: AreaRecord): HTMLElement | null {
  const mine = (country.towns[area.state] ?? []).filter((t) => t[1] === area.fips);
  if (mine.length === 0) return null;
  return section(
    'Towns',
    null,
    el(
      'ul',
      { class: 'dr-towns' },
      mine.map(([name, , population]) =>
        el(
          'li',
          null,
          el('span', null, name),
          el('span', { class: 'muted' }, formatCompact(population)),
        ),
      ),
    ),
  );
}

function regionSection(country: Country, region: RegionRecord | undefined): HTMLElement | null {
  if (!region) return null;
  const checked = str(region.rules_checked_at);
  return section(
    region.name,
    'Solvane Score ' + formatScore(num(region.solvane_score)),
    num(region.population) === null
      ? null
      : row(
          'People',
          formatCompact(num(region.population)),
          mark(country, 'population', num(region.population)),
        ),
    str(region.capital) ? row('Main town', String(region.capital)) : null,
    checked ? el('p', { class: 'fine' }, 'Rules checked ' + checked + '.') : null,
  );
}

function sourcesLine(country: Country): HTMLElement | null {
  if (country.sources.length === 0) return null;
  return el(
    'p',
    { class: 'fine dr-sources' },
    'Sources: ' + country.sources.map((s) => s.name.replace(/\.$/, '')).join('; ') + '.',
  );
}

/** The drawer's body for one area: every section in order. */
export function areaProfile(country: Country, area: AreaRecord): HTMLElement {
  const region = country.regionByAbbr.get(area.state);
  return el(
    'div',
    { class: 'county-profile intl-profile' },
    hero(country, area, region),
    stats(country, area),
    scores(country, area),
    rules(country, area, region),
    climate(area),
    towns(country, area),
    regionSection(country, region),
    sourcesLine(country),
  );
}

// ---- The drawer ----

interface DrawerState {
  aside: HTMLElement;
  body: HTMLElement;
  onClose: (() => void) | null;
  focus: FocusHold | null;
}

let drawer: DrawerState | null = null;

function host(): HTMLElement {
  return (
    document.querySelector<HTMLElement>('.drawer-root') ??
    document.querySelector<HTMLElement>('main') ??
    document.body
  );
}

function isOpen(state: DrawerState): boolean {
  return state.aside.classList.contains('open');
}

/** Runs a pending close callback once. */
function flushOnClose(state: DrawerState): void {
  const pending = state.onClose;
  state.onClose = null;
  pending?.();
}

/** Closes the area drawer when it is open. */
export function closeAreaDrawer(): void {
  if (!drawer || !isOpen(drawer)) return;
  drawer.aside.classList.remove('open');
  drawer.aside.hidden = true;
  drawer.focus?.release();
  drawer.focus = null;
  flushOnClose(drawer);
}

function create(): DrawerState {
  const body = el('div', { class: 'drawer-body' });
  const closeButton = el(
    'button',
    {
      type: 'button',
      class: 'icon-btn drawer-close',
      title: CLOSE,
      'aria-label': CLOSE,
      onclick: () => closeAreaDrawer(),
    },
    iconElement('close', 18),
  );
  const aside = el(
    'aside',
    { class: 'drawer intl-drawer', 'aria-label': LABEL, hidden: true },
    closeButton,
    body,
  );
  host().append(aside);
  document.addEventListener('keydown', (e: KeyboardEvent) => {
    if (e.key !== 'Escape' || !drawer || !isOpen(drawer) || document.querySelector(OVERLAYS))
      return;
    closeAreaDrawer();
  });
  return { aside, body, onClose: null, focus: null };
}

/**
 * Opens the profile of one area of a country; nothing happens for an unknown code. A close
 * callback of the previous opening that has not run yet runs first.
 */
export function AreaProfileDrawer(
  country: Country,
  code: string,
  onClose: (() => void) | null = null,
): void {
  const area = country.byFips.get(code);
  if (!area) return;
  drawer ??= create();
  if (!drawer.aside.isConnected) host().append(drawer.aside);
  flushOnClose(drawer);
  drawer.onClose = onClose;
  drawer.body.replaceChildren(areaProfile(country, area));
  drawer.body.scrollTop = 0;
  drawer.aside.hidden = false;
  drawer.aside.classList.add('open');
  // The map beside stays in use: a press there lets the focus go and keeps the profile open.
  if (!drawer.focus?.held) {
    drawer.focus?.release();
    drawer.focus = holdFocus(drawer.aside, { releaseOnOutsidePress: true });
  }
}

/** The drawer's element, once created (tests and the map's cleanup). */
export function areaDrawerElement(): HTMLElement | null {
  return drawer?.aside ?? null;
}
