// The county profile inside the drawer: hero, place, actions, links, figures, rules, fits,
// scores, climate, risks, people, safety, politics and towns, all from one `get_county` answer.
import { fitPanel } from '../fit/panel';
import { estimateTag, isEstimate, notInPack } from '../lib/notes';
import { el, figureLabel } from '../lib/dom';
import { iconElement } from '../lib/icons';
import {
  formatCompact,
  formatInt,
  formatMoney,
  formatNumber,
  formatPercent,
  formatRain,
  formatTemperature,
  NO_VALUE,
} from '../lib/format';
import { isDesktop, openExternal } from '../lib/bridge';
import { navigate } from '../lib/bus';
import { toast } from '../lib/feedback';
import { politicalBucket } from '../lib/politics';
import { LINK_HOSTS } from '../lib/config';
import type { CountyProfile, PackNotes, Row, ZoningRule } from '../lib/types';
import { ruccLabel } from '../map/rucc';
import { settlementBadge, settlementTypeOf } from '../map/settlement';
import { chipList, ScoreRing, scoreBar, statTile, tempRange } from '../map/visuals';
import { pickZoningRows, isVerifiedStatus, zoningRuleRow } from '../map/zoning';
import { locatorButton, showOnMap } from '../map/view';
import { addToCompare } from './compare';
import { missingPartText, scoreParts, scoreSummary, unrankedText, weightText } from '../lib/score';
import { countyLinks } from './links';
import { NOT_IN_PACK, sourceCaption } from './sources';
import { finiteOrNull as num, textOrNull as str } from '../lib/values';

export interface ProfileInput {
  county: CountyProfile;
  stateName: string;
  notes: PackNotes | null;
}

const SETTLEMENT_PENDING = 'Settlement type arrives with the 2026 data pack.';
const RUCC_TITLE = 'USDA Rural-Urban Continuum Code (1 = big metro, 9 = remote rural)';
const RULES_FINE =
  'Rules are extracted from county codes with a quoted source. Always confirm with the planning office before you buy.';
const NO_RULES = "Zoning research for this county hasn't started yet.";
const DERIVED_NOTE = 'Built partly from modelled estimates.';
const CLIMATE_CAPTION = 'NOAA 1995–2024 averages';
const NO_ACS = 'No ACS breakdown in this data pack.';
const RACE_NOTE = '. Race groups are non-Hispanic; Hispanic/Latino people can be of any race.';
const NO_CRIME =
  'No violent crime figure for this county in the source data (too few agencies reported to the FBI, or the county is newer than the data).';
const NO_CITIES = 'City profiles arrive with the 2026 data pack.';
const MAX_CITIES = 12;
const MAX_DECLARATIONS = 6;
const ACS_SPAN = 4;
// Lean to spectrum: points × 1.2 away from the middle, at most 45 points of the 100.
const LEAN_SCALE = 1.2;
const LEAN_REACH = 45;
const BUCKET_SPOT: Readonly<Record<string, number>> = {
  Liberal: 18,
  Moderate: 50,
  Conservative: 82,
};
const LEAN = /^\s*([RD])\s*\+\s*(\d+(?:\.\d+)?)\s*$/i;
// Legend entries of a share bar: from half a percent; one decimal under ten.
const LEGEND_FROM = 0.5;
const LEGEND_WHOLE_FROM = 10;

// The pack columns each section cites its sources for (checked against the pack column list).
export const CLIMATE_COLUMNS = [
  'temp_max_f',
  'temp_min_f',
  'temp_mean_f',
  'rainfall_in',
  'snowfall_in',
  'freeze_months',
  'disasters_10y',
  'soil_type',
];
const RACE = [
  ['Hispanic/Latino', 'race_hispanic'],
  ['White', 'race_white'],
  ['Black', 'race_black'],
  ['Asian', 'race_asian'],
  ['Native American', 'race_native'],
  ['Pacific Islander', 'race_pacific'],
  ['Two+ / other', 'race_other'],
] as const;
const AGE = [
  ['Under 18', 'age_under18'],
  ['18–64', 'age_18_64'],
  ['65+', 'age_65plus'],
] as const;
export const PEOPLE_COLUMNS = [
  ...RACE.map((r) => r[1]),
  ...AGE.map((a) => a[1]),
  'age_median',
  'demo_year',
];
export const SAFETY_COLUMNS = [
  'crime_violent',
  'crime_violent_pctile',
  'crime_violent_state',
  'crime_violent_us',
  'crime_homicide',
  'crime_homicide_state',
  'crime_homicide_us',
];

function muted(text: string): HTMLElement {
  return el('span', { class: 'muted' }, text);
}

function section(
  title: string,
  ...children: Array<Node | string | null | Array<Node | null>>
): HTMLElement {
  return el('section', { class: 'dr-section' }, el('h3', { class: 'dr-head' }, title), ...children);
}

function iconHead(icon: string, title: string, aside: string | null): HTMLElement {
  return el(
    'h3',
    { class: 'dr-head' },
    iconElement(icon, 18),
    el('span', null, title),
    aside ? el('span', { class: 'dr-aside' }, aside) : null,
  );
}

function fullNameOf(county: Row): string {
  return str(county.full_name) ?? str(county.name) ?? String(county.fips);
}

// ---- 1. Hero ----

function hero(county: CountyProfile, stateName: string): HTMLElement {
  const code = String(county.fips);
  const state = String(county.state);
  const chips: Array<Node | null> = [settlementBadge(county.settlement, { size: 'sm' })];
  if (num(county.population) !== null)
    chips.push(
      el('span', { class: 'chip chip-soft' }, formatCompact(num(county.population)) + ' people'),
    );
  if (num(county.area_sq_mi) !== null)
    chips.push(
      el('span', { class: 'chip chip-soft' }, formatInt(num(county.area_sq_mi)) + ' sq mi'),
    );
  if (str(county.terrain))
    chips.push(el('span', { class: 'chip chip-soft' }, String(county.terrain)));
  if (num(county.rank) !== null)
    chips.push(
      el('span', { class: 'chip chip-allowed' }, '#' + String(county.rank) + ' in ' + state),
    );
  const unranked = unrankedText(num(county.score_overall), num(county.population));
  if (unranked) chips.push(el('span', { class: 'chip chip-soft dr-unranked' }, unranked));
  return el(
    'header',
    { class: 'dr-hero' },
    el(
      'div',
      { class: 'dr-hero-text' },
      figureLabel(code, 'County profile'),
      el('h2', { class: 'dr-title' }, fullNameOf(county)),
      el(
        'a',
        { class: 'dr-state-link', href: '#/state/' + state },
        stateName,
        iconElement('chevron', 14),
      ),
      el('div', { class: 'chips dr-chips' }, chips),
    ),
    ScoreRing(
      num(county.score_overall),
      undefined,
      unranked ?? undefined,
      unranked ? 'not ranked' : '',
    ),
  );
}

// ---- 2. Place ----

function place(county: CountyProfile, stateName: string): HTMLElement {
  const code = String(county.fips);
  const full = fullNameOf(county);
  const type = settlementTypeOf(county.settlement);
  const rucc = num(county.rucc);
  const label = rucc === null ? null : ruccLabel(rucc);
  return el(
    'section',
    { class: 'dr-section dr-place' },
    locatorButton(String(county.state), code, {
      width: 160,
      label: 'Show ' + full + ' on the Solvane Map',
    }),
    el(
      'div',
      { class: 'dr-place-text' },
      el('div', { class: 'dr-kicker' }, 'Locator · ' + stateName),
      type
        ? el('p', { class: 'dr-place-hint' }, type.hint)
        : el('p', { class: 'muted' }, SETTLEMENT_PENDING),
      rucc === null
        ? null
        : el(
            'p',
            { class: 'dr-rucc', title: RUCC_TITLE },
            'RUCC ' + String(rucc) + (label ? ' · ' + label : ''),
          ),
      el(
        'button',
        { type: 'button', class: 'link-btn', onclick: () => showOnMap(code) },
        'Show on Solvane Map',
        iconElement('chevron', 14),
      ),
    ),
  );
}

// ---- 3. Actions ----

function actions(county: CountyProfile): HTMLElement {
  const code = String(county.fips);
  const full = fullNameOf(county);
  return el(
    'div',
    { class: 'dr-actions' },
    el(
      'button',
      { type: 'button', class: 'btn btn-primary', onclick: () => navigate('/sim?county=' + code) },
      iconElement('sim', 16),
      'Open in Simulator',
    ),
    isDesktop
      ? el(
          'button',
          {
            type: 'button',
            class: 'btn',
            onclick: () => navigate('/guides?sku=guide:county:' + code),
          },
          iconElement('download', 16),
          'Export PDF',
        )
      : null,
    el(
      'button',
      {
        type: 'button',
        class: 'icon-btn',
        title: 'Show on map',
        'aria-label': 'Show on map',
        onclick: () => showOnMap(code),
      },
      iconElement('map', 18),
    ),
    el(
      'button',
      {
        type: 'button',
        class: 'icon-btn',
        title: 'Add to compare',
        'aria-label': 'Add to compare',
        onclick: () => {
          addToCompare(code);
          toast(full + ' added to Compare', 'ok');
        },
      },
      iconElement('compare', 18),
    ),
  );
}

// ---- 4. Research links ----

function links(county: CountyProfile, stateName: string): HTMLElement | null {
  const list = countyLinks(county, stateName);
  if (list.length === 0) return null;
  return el(
    'section',
    { class: 'dr-section dr-links', 'aria-label': 'Explore this county online' },
    el('h3', { class: 'dr-head' }, 'Explore this county'),
    el(
      'div',
      { class: 'dr-link-list' },
      list.map((link) =>
        el(
          'a',
          {
            class: 'dr-link',
            href: link.url,
            title: link.label + ': ' + link.url,
            dataset: { link: link.id },
            onclick: (e: Event) => {
              e.preventDefault();
              void openExternal(link.url);
            },
          },
          iconElement(link.id, 16),
          link.label,
        ),
      ),
    ),
  );
}

// ---- 5. Stats ----

function tile(label: string, value: string, column: string): HTMLElement {
  const empty = notInPack(column);
  const t = statTile(label, empty ? NOT_IN_PACK : value);
  if (empty) t.classList.add('stat-none');
  if (isEstimate(column)) t.querySelector('.stat-label')?.append(estimateTag());
  return t;
}

function stats(county: CountyProfile): HTMLElement {
  const c = county;
  return el(
    'div',
    { class: 'dr-stats' },
    tile('Land / acre', formatMoney(num(c.land_cost_per_acre)), 'land_cost_per_acre'),
    tile('Home value', formatMoney(num(c.home_value), { compact: true }), 'home_value'),
    tile(
      'Median rent',
      num(c.rent_median) === null ? NO_VALUE : formatMoney(num(c.rent_median)) + '/mo',
      'rent_median',
    ),
    tile('Household income', formatMoney(num(c.income_median), { compact: true }), 'income_median'),
    tile(
      'Density',
      num(c.pop_density) === null ? NO_VALUE : formatCompact(num(c.pop_density)) + '/mi²',
      'pop_density',
    ),
    tile('Median age', formatNumber(num(c.age_median)), 'age_median'),
    tile('Poverty', formatPercent(num(c.poverty)), 'poverty'),
    tile('Unemployment', formatPercent(num(c.unemployment)), 'unemployment'),
  );
}

// ---- 6. Rules ----

/** The one line that stands for a list of rules none of which has been researched. */
export function noRulesResearched(count: number, fullName: string): string {
  return `None of the ${count} rules has been researched for ${fullName} yet: check with the planning office before you buy.`;
}

export function rulesNote(unverified: number, fullName: string): string {
  return `${unverified} of these rules haven't been verified for ${fullName} yet. We're researching the county code; until then, check with the planning office.`;
}

function rules(county: CountyProfile): HTMLElement {
  const rows: ZoningRule[] = pickZoningRows(county.zoning ?? []);
  const n = rows.length;
  const v = rows.filter((r) => isVerifiedStatus(r.status)).length;
  return el(
    'section',
    { class: 'dr-section dr-rules' },
    el(
      'h3',
      { class: 'dr-head' },
      el('span', null, 'Can I live here?'),
      el('span', { class: 'dr-aside' }, `${v} of ${n} verified`),
    ),
    n > 0 && v === 0
      ? [
          el('p', { class: 'note-hatch' }, noRulesResearched(n, fullNameOf(county))),
          el(
            'details',
            { class: 'dr-rule-more' },
            el('summary', null, `Show the ${n} rules`),
            el('div', { class: 'dr-rule-list' }, rows.map(zoningRuleRow)),
          ),
        ]
      : null,
    v > 0 && v < n ? el('p', { class: 'note-hatch' }, rulesNote(n - v, fullNameOf(county))) : null,
    v > 0 ? el('div', { class: 'dr-rule-list' }, rows.map(zoningRuleRow)) : null,
    n === 0 ? el('p', { class: 'muted' }, NO_RULES) : null,
    el('p', { class: 'fine' }, RULES_FINE),
  );
}

// ---- 8. Score breakdown ----

/** One bar per part of the pack's blend, with its weight; a part without a figure says why. */
export function scoreBreakdown(county: Row, notes: PackNotes | null): HTMLElement {
  const parts = notes ? scoreParts(notes.score, notes.filled) : [];
  const derived = (notes?.derived ?? []).some((column) => column.startsWith('score_'));
  const bars = parts.map((part) => {
    const bar = scoreBar(part.label, num(county[part.column]), missingPartText(part, NO_VALUE));
    bar.dataset.part = part.column;
    bar
      .querySelector('.sbar-label')
      ?.append(el('span', { class: 'sbar-weight muted' }, weightText(part.weight)));
    return bar;
  });
  const method = notes?.score.method ?? null;
  return section(
    'Score breakdown',
    el('p', { class: 'dr-caption' }, scoreSummary(notes)),
    bars.length ? el('div', { class: 'dr-bars' }, bars) : null,
    derived ? el('p', { class: 'fine dr-derived' }, DERIVED_NOTE) : null,
    method
      ? el(
          'details',
          { class: 'dr-method fine' },
          el('summary', null, 'How the score is built'),
          el('p', null, method),
        )
      : null,
  );
}

// ---- 9. Climate ----

function caption(
  notes: PackNotes | null,
  columns: readonly string[],
  fallback: string,
): HTMLElement {
  const sources = sourceCaption(notes, columns);
  if (sources === null) return el('p', { class: 'dr-caption' }, fallback);
  if (sources === '') return el('p', { class: 'dr-caption muted' }, NOT_IN_PACK);
  return el('p', { class: 'dr-caption' }, sources);
}

function weatherTile(
  icon: string,
  label: string,
  value: string,
  hint: string,
  column: string,
): HTMLElement {
  const empty = notInPack(column);
  return el(
    'div',
    { class: empty ? 'wx wx-none' : 'wx' },
    iconElement(icon, 18, 'wx-icon'),
    el(
      'div',
      { class: 'wx-body' },
      el('div', { class: 'wx-label' }, label),
      el('div', { class: 'wx-value' }, empty ? NOT_IN_PACK : value),
      el('div', { class: 'wx-hint' }, hint),
    ),
  );
}

function degrees(v: unknown): string {
  return formatTemperature(num(v));
}

function climate(county: CountyProfile, notes: PackNotes | null): HTMLElement {
  const c = county;
  const snow = num(c.snowfall_in);
  const rain = num(c.rainfall_in);
  const tiles = [
    weatherTile('sun', 'Summer high', degrees(c.temp_max_f), 'warmest month, avg', 'temp_max_f'),
    weatherTile(
      'thermoLow',
      'Winter low',
      degrees(c.temp_min_f),
      'coldest month, avg',
      'temp_min_f',
    ),
    weatherTile('thermo', 'Year mean', degrees(c.temp_mean_f), 'annual average', 'temp_mean_f'),
    weatherTile('drop', 'Precipitation', formatRain(rain), 'rain + snowmelt / yr', 'rainfall_in'),
    snow === null
      ? null
      : weatherTile('cloudSnow', 'Snowfall', formatNumber(snow) + ' in', 'per year', 'snowfall_in'),
    weatherTile(
      'snow',
      'Freezing months',
      formatNumber(num(c.freeze_months)),
      'avg low below 32°F',
      'freeze_months',
    ),
    weatherTile(
      'alert',
      'Disasters',
      formatInt(num(c.disasters_10y)),
      'FEMA declarations, 10 yrs',
      'disasters_10y',
    ),
  ];
  return el(
    'section',
    { class: 'dr-section dr-climate' },
    el('h3', { class: 'dr-head' }, 'Climate & weather'),
    caption(notes, CLIMATE_COLUMNS, CLIMATE_CAPTION),
    el('div', { class: 'wx-grid' }, tiles),
    tempRange(num(c.temp_min_f), num(c.temp_max_f)),
    el(
      'div',
      { class: 'dr-row' },
      el('span', { class: 'dr-row-label' }, 'Soil'),
      chipList(str(c.soil_type)),
    ),
  );
}

// ---- 10. Risk ----

export function disasterTotal(county: Row, declarations: readonly Row[]): number | null {
  const stated = num(county.disasters_10y);
  if (declarations.length === 0) return stated;
  return stated ?? declarations.reduce((sum, d) => sum + (num(d.count) ?? 1), 0);
}

function risk(county: CountyProfile): HTMLElement {
  const sites = county.pfas ?? [];
  const declarations = county.disasters ?? [];
  let pfas: Node;
  if (sites.length > 0) {
    const top = num(sites[0].max_ppt);
    pfas = el(
      'span',
      null,
      formatInt(sites.length) + (top === null ? '' : ' · max ' + formatNumber(top) + ' ppt'),
    );
  } else if (num(county.pfas_sites) !== null) {
    pfas = el('span', null, formatInt(num(county.pfas_sites)));
  } else pfas = muted(NOT_IN_PACK);
  const total = disasterTotal(county, declarations);
  const disasters = total === null ? muted(NOT_IN_PACK) : el('span', null, formatInt(total));
  return section(
    'Risk',
    el(
      'div',
      { class: 'dr-row' },
      el('span', { class: 'dr-row-label' }, 'Natural hazards'),
      chipList(str(county.hazards)),
    ),
    el('div', { class: 'dr-row' }, el('span', { class: 'dr-row-label' }, 'PFAS sites'), pfas),
    el(
      'div',
      { class: 'dr-row' },
      el('span', { class: 'dr-row-label' }, 'Disasters, last 10 yrs'),
      disasters,
    ),
    declarations.length === 0
      ? null
      : el(
          'ul',
          { class: 'dr-decl' },
          declarations.slice(0, MAX_DECLARATIONS).map((d) => {
            const count = num(d.count);
            return el(
              'li',
              null,
              `${String(d.kind ?? '')} ${String(d.year ?? '')}${count !== null && count > 1 ? ' ×' + String(count) : ''}`,
            );
          }),
        ),
  );
}

// ---- 11. People ----

function legendValue(v: number): string {
  return (v < LEGEND_WHOLE_FROM ? v.toFixed(1) : String(Math.round(v))) + '%';
}

function shareBar(
  title: string,
  parts: ReadonlyArray<readonly [string, string]>,
  county: Row,
): HTMLElement {
  const known = parts
    .map(([label, column]) => [label, num(county[column])] as const)
    .filter((p): p is readonly [string, number] => p[1] !== null);
  const aria = title + ': ' + known.map(([label, v]) => `${label} ${formatPercent(v)}`).join(', ');
  return el(
    'div',
    { class: 'share' },
    el('div', { class: 'share-title' }, title),
    el(
      'div',
      { class: 'share-bar', role: 'img', 'aria-label': aria },
      known
        .filter(([, v]) => v > 0)
        .map(([label, v], i) =>
          el('span', {
            class: 'share-seg share-' + String(i),
            style: { width: String(v) + '%' },
            title: `${label} ${formatPercent(v)}`,
          }),
        ),
    ),
    el(
      'div',
      { class: 'share-legend' },
      known
        .map(([label, v], i) => [label, v, i] as const)
        .filter(([, v]) => v >= LEGEND_FROM)
        .map(([label, v, i]) =>
          el(
            'span',
            { class: 'share-key' },
            el('i', { class: 'share-dot share-' + String(i) }),
            `${label} ${legendValue(v)}`,
          ),
        ),
    ),
  );
}

function people(county: CountyProfile, notes: PackNotes | null): HTMLElement {
  const age = num(county.age_median);
  const head = iconHead(
    'people',
    'Who lives here',
    age === null ? null : 'Median age ' + formatNumber(age),
  );
  const sources = sourceCaption(notes, PEOPLE_COLUMNS);
  const body: Array<Node | null> = [];
  if (num(county.race_white) !== null || num(county.race_hispanic) !== null) {
    body.push(shareBar('Race & ethnicity', RACE, county), shareBar('Age', AGE, county));
    const year = num(county.demo_year);
    const source =
      sources ??
      'Census ACS 5-year estimates' +
        (year === null ? '' : ` ${String(year - ACS_SPAN)}–${String(year)}`);
    body.push(el('p', { class: 'fine' }, (source || NOT_IN_PACK) + RACE_NOTE));
  } else {
    body.push(el('p', { class: 'muted' }, sources === '' ? NOT_IN_PACK : NO_ACS));
  }
  return el('section', { class: 'dr-section dr-people' }, head, body);
}

// ---- 12. Safety ----

function healthLink(): HTMLElement {
  const url = 'https://' + LINK_HOSTS.healthRankings + '/';
  return el(
    'a',
    {
      href: url,
      onclick: (e: Event) => {
        e.preventDefault();
        void openExternal(url);
      },
    },
    'County Health Rankings & Roadmaps',
  );
}

function safety(county: CountyProfile, notes: PackNotes | null): HTMLElement {
  const c = county;
  const years = str(c.crime_violent_years);
  const head = iconHead('shield', 'Safety', years);
  const sources = sourceCaption(notes, SAFETY_COLUMNS);
  if (sources === '')
    return el(
      'section',
      { class: 'dr-section dr-safety' },
      head,
      el('p', { class: 'muted' }, NOT_IN_PACK),
    );
  const body: Array<Node | null> = [];
  const violent = num(c.crime_violent);
  if (violent !== null) {
    body.push(
      el(
        'p',
        { class: 'dr-crime' },
        el('strong', null, formatInt(violent)),
        ' violent crimes per 100,000 people a year',
      ),
    );
    const p = num(c.crime_violent_pctile);
    if (p !== null) {
      body.push(
        el(
          'p',
          null,
          p < 50
            ? `Lower than ${String(Math.round(100 - p))}% of US counties`
            : `Higher than ${String(Math.round(p))}% of US counties`,
        ),
      );
      const at = Math.min(99, Math.max(1, p));
      body.push(
        el(
          'div',
          { class: 'gauge', title: `${String(Math.round(p))}% of US counties have a lower rate` },
          el('span', { class: 'gauge-mark', style: { left: String(at) + '%' } }),
        ),
      );
    }
    body.push(
      el(
        'p',
        { class: 'muted' },
        `State ${formatInt(num(c.crime_violent_state))} · US ${formatInt(num(c.crime_violent_us))}`,
      ),
    );
  } else body.push(el('p', { class: 'muted' }, NO_CRIME));
  const homicide = num(c.crime_homicide);
  body.push(
    el(
      'div',
      { class: 'dr-row' },
      el('span', { class: 'dr-row-label' }, 'Homicides per 100,000'),
      homicide === null
        ? muted('Too few to report')
        : el(
            'span',
            null,
            formatNumber(homicide) +
              ' · state ' +
              formatNumber(num(c.crime_homicide_state)) +
              ' · US ' +
              formatNumber(num(c.crime_homicide_us)),
          ),
    ),
  );
  if (sources !== null) body.push(el('p', { class: 'fine' }, 'Source: ' + sources));
  else {
    const homicideYears = str(c.crime_homicide_years);
    body.push(
      el(
        'p',
        { class: 'fine' },
        'Source: ',
        healthLink(),
        ` (FBI Uniform Crime Reporting violent crime${years ? ', ' + years : ''}; CDC NCHS homicides${homicideYears ? ', ' + homicideYears : ''}). No county-level property crime series is available.`,
      ),
    );
  }
  return el('section', { class: 'dr-section dr-safety' }, head, body);
}

// ---- 13. Politics ----

function share(v: unknown): number | null {
  const n = num(v);
  if (n === null) return null;
  return n <= 1 ? n * 100 : n;
}

/** The dot's place on the liberal–conservative spectrum, in percent; null when nothing is known. */
export function leanSpot(lean: string | null): number | null {
  if (lean === null) return null;
  const m = LEAN.exec(lean);
  if (m) {
    const shift = Math.min(LEAN_REACH, Number(m[2]) * LEAN_SCALE);
    return m[1].toUpperCase() === 'R' ? 50 + shift : 50 - shift;
  }
  const bucket = politicalBucket(lean);
  return bucket === null ? null : BUCKET_SPOT[bucket];
}

function newestElection(rows: readonly Row[]): Row | null {
  let best: Row | null = null;
  for (const r of rows)
    if (best === null || (num(r.year) ?? -Infinity) > (num(best.year) ?? -Infinity)) best = r;
  return best;
}

function politics(county: CountyProfile): HTMLElement {
  const row = newestElection(county.elections ?? []);
  const lean = str(county.lean);
  const r = share(row?.rep) ?? share(county.pres_rep_pct);
  if (r !== null) {
    const d = share(row?.dem) ?? share(county.pres_dem_pct) ?? 100 - r;
    const year = num(row?.year) ?? num(county.pres_year);
    return section(
      'Politics',
      el(
        'div',
        { class: 'vote-bar' },
        el('span', { class: 'vote-d', style: { width: String(d) + '%' } }),
        el('span', { class: 'vote-r', style: { width: String(r) + '%' } }),
      ),
      el(
        'div',
        { class: 'vote-legend' },
        el('span', { class: 'vote-key-d' }, 'D ' + String(Math.round(d)) + '%'),
        el(
          'span',
          { class: 'muted' },
          (year === null ? '' : String(year) + ' ') + 'presidential' + (lean ? ' · ' + lean : ''),
        ),
        el('span', { class: 'vote-key-r' }, 'R ' + String(Math.round(r)) + '%'),
      ),
    );
  }
  const spot = leanSpot(lean);
  const bucket = politicalBucket(lean);
  const label =
    lean && LEAN.test(lean) ? lean : bucket ? 'Leans ' + bucket.toLowerCase() : 'Unknown';
  return section(
    'Politics',
    el(
      'div',
      { class: 'spectrum' },
      spot === null
        ? null
        : el('span', { class: 'spectrum-dot', style: { left: String(spot) + '%' } }),
    ),
    el(
      'div',
      { class: 'vote-legend' },
      el('span', null, 'Liberal'),
      el('span', { class: 'muted' }, label),
      el('span', null, 'Conservative'),
    ),
  );
}

// ---- 14. Towns ----

function towns(county: CountyProfile): HTMLElement {
  const cities = [...(county.cities ?? [])]
    .sort((a, b) => (num(b.population) ?? 0) - (num(a.population) ?? 0))
    .slice(0, MAX_CITIES);
  return section(
    'Cities & towns',
    cities.length === 0
      ? el('p', { class: 'muted' }, NO_CITIES)
      : el(
          'ul',
          { class: 'dr-towns' },
          cities.map((c) =>
            el(
              'li',
              null,
              el('span', null, String(c.name ?? '')),
              el('span', { class: 'muted' }, formatCompact(num(c.population))),
            ),
          ),
        ),
  );
}

/** The whole profile, in reading order. */
export function countyProfile({ county, stateName, notes }: ProfileInput): HTMLElement[] {
  return [
    hero(county, stateName),
    place(county, stateName),
    actions(county),
    links(county, stateName),
    stats(county),
    rules(county),
    ...fitPanel(county),
    scoreBreakdown(county, notes),
    climate(county, notes),
    risk(county),
    people(county, notes),
    safety(county, notes),
    politics(county),
    towns(county),
  ].filter((x): x is HTMLElement => x !== null);
}
