// The area drawer: the profile of one area of another country, from its loaded data file. Each
// figure the file lists under its estimates carries the estimate mark; the sources close it.
import { el, figureLabel } from '../lib/dom';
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
const SCORE_BARS = [
  ['Rules', 'score_zoning'],
  ['Water', 'score_water'],
  ['Solar', 'score_solar'],
  ['Community', 'score_community'],
] as const;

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
  const settlement = str(area.settlement);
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

function stats(country: Country, area: AreaRecord): HTMLElement {
  const has = (c: string) => country.cols.has(c);
  const money = (c: string, compact: boolean) => formatCountryMoney(country, num(area[c]), compact);
  const tiles: Array<HTMLElement | null> = [
    has('land_cost_per_acre')
      ? tile(
          'Land / acre',
          money('land_cost_per_acre', false),
          mark(country, 'land_cost_per_acre', num(area.land_cost_per_acre)),
        )
      : null,
    has('home_value')
      ? tile(
          'Home value',
          money('home_value', true),
          mark(country, 'home_value', num(area.home_value)),
        )
      : null,
    has('rent_median')
      ? tile(
          'Median rent',
          num(area.rent_median) === null ? NO_VALUE : money('rent_median', false) + '/mo',
          mark(country, 'rent_median', num(area.rent_median)),
        )
      : null,
    has('income_median')
      ? tile(
          'Household income',
          money('income_median', true),
          mark(country, 'income_median', num(area.income_median)),
        )
      : null,
    tile(
      'Density',
      num(area.pop_density) === null ? NO_VALUE : formatCompact(num(area.pop_density)) + '/mi²',
      mark(country, 'pop_density', num(area.pop_density)),
    ),
    has('age_median')
      ? tile(
          'Median age',
          formatNumber(num(area.age_median)),
          mark(country, 'age_median', num(area.age_median)),
        )
      : null,
    tile(
      'Rainfall',
      formatRain(num(area.rainfall_in)),
      mark(country, 'rainfall_in', num(area.rainfall_in)),
    ),
    tile(
      'Sun',
      oneDecimal(num(area.solar_kwh_m2_day)),
      mark(country, 'solar_kwh_m2_day', num(area.solar_kwh_m2_day)),
      'kWh/m²/day',
    ),
  ];
  return el('div', { class: 'dr-stats' }, tiles);
}

function scores(country: Country, area: AreaRecord): HTMLElement {
  return section(
    'Score breakdown',
    null,
    el(
      'div',
      { class: 'dr-bars' },
      SCORE_BARS.map(([label, column]) => {
        const bar = scoreBar(label, num(area[column]));
        const tag = mark(country, column, num(area[column]));
        if (tag) bar.querySelector('.sbar-label')?.append(tag);
        return bar;
      }),
    ),
  );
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

function climate(area: AreaRecord): HTMLElement {
  const low = num(area.temp_min_f);
  const high = num(area.temp_max_f);
  const range = tempRange(
    low === null ? null : Math.round(low),
    high === null ? null : Math.round(high),
  );
  return section(
    'Climate',
    null,
    range ?? row('Winter low to summer high', NO_VALUE),
    row('Months below freezing', oneDecimal(num(area.freeze_months))),
  );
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
    row(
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
  return { aside, body, onClose: null };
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
}

/** The drawer's element, once created (tests and the map's cleanup). */
export function areaDrawerElement(): HTMLElement | null {
  return drawer?.aside ?? null;
}
