// The location card of a county: its name and kind of place, the overall score with the category
// bars, then tiles grouped by climate, money, rules, safety, hazards and people. A tile, bar or
// group whose field the county record lacks is left out. All text is escaped.
import { html, iconMarkup, type Html } from '../../panels/html';
import { fmtInt, fmtUsd } from '../../solvane';
import type { Dot } from './dots';
import { hazardIcon, moveIcon } from './icons';
import {
  CRIME_CHECK_TIMES,
  FT_PER_M,
  NO_PLACE,
  PICK_COUNTY,
  RATE_IS_PERCENT_ABOVE,
  RULE_STATUS,
  SCORE_BARS,
  SCORE_TIP,
  SETTLEMENT_WORDS,
  SUN_TIP,
} from './location-table';

/** A county record: any field may be missing. */
export type LocationCounty = Readonly<Record<string, unknown>>;

export interface LocationOptions {
  /** Peak sun hours a day, when looked up apart from the record. */
  sunHours?: number | null;
  /** Play the entrance. */
  enter?: boolean;
}

interface Tile {
  value: string;
  label: string;
  dot?: Dot;
  tip?: string;
}

const num = (v: unknown): number | null => {
  const n = typeof v === 'number' ? v : typeof v === 'string' && v.trim() ? Number(v) : NaN;
  return Number.isFinite(n) ? n : null;
};
const str = (v: unknown): string => (typeof v === 'string' ? v.trim() : '');

/** A tile when its value is there. */
function tile(v: number | null, make: (x: number) => Tile): Tile[] {
  return v === null ? [] : [make(v)];
}

/** A rule status's word and dot. */
export function ruleStatus(status: string): { word: string; dot: Dot } {
  const key = status.trim().toLowerCase();
  if (Object.hasOwn(RULE_STATUS, key)) return RULE_STATUS[key];
  const spelled = key.replace(/_/g, ' ');
  return { word: spelled.charAt(0).toUpperCase() + spelled.slice(1), dot: 'unknown' };
}

/** The property-tax rate as a percent with two decimals. */
export function taxPercent(rate: number): string {
  return `${(rate > RATE_IS_PERCENT_ABOVE ? rate : rate * 100).toFixed(2)}%`;
}

function climate(c: LocationCounty, sun: number | null): Tile[] {
  const frost = num(c.frost_free_days);
  const freeze = num(c.freeze_months);
  const soil = str(c.soil_type);
  return [
    ...tile(sun, (x) => ({ value: `${x.toFixed(1)} h`, label: 'full sun a day', tip: SUN_TIP })),
    ...tile(num(c.rainfall_in), (x) => ({ value: `${fmtInt(x)} in`, label: 'rain a year' })),
    ...tile(num(c.snowfall_in), (x) => ({ value: `${fmtInt(x)} in`, label: 'snow a year' })),
    ...tile(num(c.temp_min_f), (x) => ({ value: `${fmtInt(x)}°F`, label: 'winter lows' })),
    ...tile(num(c.temp_max_f), (x) => ({ value: `${fmtInt(x)}°F`, label: 'summer highs' })),
    ...(frost !== null
      ? [{ value: fmtInt(frost), label: 'frost-free days' }]
      : tile(freeze, (x) => ({ value: fmtInt(x), label: 'months of frost' }))),
    ...tile(num(c.elevation_m), (x) => ({
      value: `${fmtInt(x * FT_PER_M)} ft`,
      label: 'elevation',
    })),
    ...(soil ? [{ value: soil, label: 'soil' }] : []),
  ];
}

function money(c: LocationCounty): Tile[] {
  return [
    ...tile(num(c.land_cost_per_acre), (x) => ({ value: fmtUsd(x), label: 'land, per acre' })),
    ...tile(num(c.property_tax_rate), (x) => ({ value: taxPercent(x), label: 'property tax' })),
    ...tile(num(c.home_value), (x) => ({ value: fmtUsd(x), label: 'typical home' })),
    ...tile(num(c.rent_median), (x) => ({ value: fmtUsd(x), label: 'typical rent' })),
    ...tile(num(c.income_median), (x) => ({ value: fmtUsd(x), label: 'household income' })),
    ...tile(num(c.unemployment), (x) => ({ value: `${x.toFixed(1)}%`, label: 'out of work' })),
  ];
}

function rules(c: LocationCounty): Tile[] {
  const status = (field: string, label: string): Tile[] => {
    const s = str(c[field]);
    if (!s) return [];
    const r = ruleStatus(s);
    return [{ value: r.word, label, dot: r.dot }];
  };
  return [
    ...status('thow_status', 'tiny house on wheels'),
    ...status('composting_status', 'composting toilet'),
    ...tile(num(c.min_sq_ft), (x) => ({
      value: `${fmtInt(x)} ft²`,
      label: 'smallest home allowed',
    })),
  ];
}

function safety(c: LocationCounty): Tile[] {
  const us = num(c.crime_violent_us);
  const crimeDot = (x: number): Dot | undefined =>
    us === null ? undefined : x <= us ? 'ok' : x <= CRIME_CHECK_TIMES * us ? 'check' : 'no';
  return [
    ...tile(num(c.disasters_10y), (x) => ({ value: fmtInt(x), label: 'disasters in 10 years' })),
    ...tile(num(c.crime_violent), (x) => ({
      value: fmtInt(x) + (us !== null ? ` (US ${fmtInt(us)})` : ''),
      label: 'violent crimes per 100k',
      dot: crimeDot(x),
    })),
    ...tile(num(c.pfas_sites), (x) => ({
      value: fmtInt(x),
      label: 'PFAS sites',
      dot: x > 0 ? 'check' : undefined,
    })),
  ];
}

function people(c: LocationCounty): Tile[] {
  return [
    ...tile(num(c.population), (x) => ({ value: fmtInt(x), label: 'population' })),
    ...tile(num(c.pop_density), (x) => ({ value: fmtInt(x), label: 'people per sq mi' })),
    ...tile(num(c.age_median), (x) => ({ value: x.toFixed(1), label: 'median age' })),
    ...tile(num(c.age_under18), (x) => ({ value: `${x.toFixed(1)}%`, label: 'under 18' })),
    ...voteLean(c),
  ];
}

/** The presidential vote's lean (as "R+58"), with its election year when known. */
function voteLean(c: LocationCounty): Tile[] {
  const lean = str(c.lean);
  if (!lean) return [];
  const year = num(c.pres_year);
  return [{ value: lean, label: `${year === null ? '' : `${year} `}vote lean` }];
}

function tileHtml(t: Tile): Html {
  return html`<div class="lc-tile" title="${t.tip ?? ''}">
    ${t.dot ? html`<span class="dp-dot is-${t.dot}"></span>` : ''}<b>${t.value}</b><small>${t.label}</small>
  </div>`;
}

function group(title: string, tiles: readonly Tile[]): Html | string {
  if (tiles.length === 0) return '';
  return html`<section class="lc-group"><h4>${title}</h4><div class="lc-tiles">${tiles.map(tileHtml)}</div></section>`;
}

function scores(c: LocationCounty): Html | string {
  const overall = num(c.score_overall);
  const bars = SCORE_BARS.flatMap(([field, name]) => {
    const s = num(c[field]);
    return s === null ? [] : [{ name, s }];
  });
  if (overall === null && bars.length === 0) return '';
  return html`<div class="lc-scores">
    ${
      overall !== null
        ? html`<div class="lc-score" title="${SCORE_TIP}" style="--score:${(overall / 10).toFixed(3)}">
          <small>Solvane Score</small><b>${overall.toFixed(1)}</b><small>of 10</small>
        </div>`
        : ''
    }
    <ul class="lc-bars">
      ${bars.map(
        (b) => html`<li title="${b.name}: ${b.s.toFixed(1)} of 10">
          <span>${b.name}</span><i style="width:${Math.max(4, 10 * b.s).toFixed(1)}%"></i>
        </li>`,
      )}
    </ul>
  </div>`;
}

function hazards(c: LocationCounty): Html | string {
  const list = str(c.hazards)
    .split(/[,;]/)
    .map((h) => h.trim())
    .filter(Boolean);
  if (list.length === 0) return '';
  return html`<div class="lc-hazards">
    ${list.map((h) => html`<span class="lc-chip">${iconMarkup(moveIcon(hazardIcon(h), 14))}${h}</span>`)}
  </div>`;
}

/** The location card's markup for a county, or the prompt to pick one. */
export function locationCard(
  county: LocationCounty | null | undefined,
  options: LocationOptions = {},
): Html {
  const enter = options.enter ? ' is-enter' : '';
  if (!county)
    return html`<div class="lc${enter}">
      <p>${NO_PLACE}</p>
      <button type="button" data-act="change-place">${PICK_COUNTY}</button>
    </div>`;
  const kind = [
    str(county.state),
    str(county.terrain),
    SETTLEMENT_WORDS[str(county.settlement)] ?? '',
  ].filter(Boolean);
  const sun = num(options.sunHours) ?? num(county.solar_kwh_m2_day);
  return html`<div class="lc${enter}">
    <header class="lc-head">
      <div><b>${str(county.name) || 'This county'}</b><small>${kind.join(' · ')}</small></div>
      <button type="button" data-act="change-place">Change</button>
    </header>
    ${scores(county)} ${group('Climate', climate(county, sun))} ${group('Money', money(county))}
    ${group('Rules', rules(county))} ${group('Safety', safety(county))} ${hazards(county)}
    ${group('People', people(county))}
  </div>`;
}
