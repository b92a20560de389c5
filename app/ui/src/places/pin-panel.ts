// "Under this pin": what the county under a place allows and what it is like, filled in after
// the section is shown; a pin outside every county, or any failure, removes the section.
import { geoReady, type GeoIndex } from '../geo/geo';
import {
  el,
  estimateTag,
  formatMoney,
  formatRain,
  formatTemperature,
  isEstimate,
  openCounty,
  packNotes,
  temperatureNumber,
} from '../lib';
import { getCounty } from '../lib/bridge';
import type { CountyProfile } from '../lib/types';
import { zoningChipClass } from '../map/zoning';
import { GRADE_TITLE, gradeChip, gradeLetter, pinProjection } from './helpers';
import { finiteOrNull as num } from '../lib/values';

export interface PinPlace {
  fips?: string | null;
  lat?: number | null;
  lng?: number | null;
  state?: string | null;
}

export interface PinPanelDeps {
  geo: () => Promise<GeoIndex | null>;
  county: (fips: string) => Promise<CountyProfile>;
  project: (lng: number, lat: number) => [number, number] | null;
  open: (fips: string) => void;
  /** True for a column the pack models rather than measures (its figure is marked). */
  estimate: (column: string) => Promise<boolean>;
}

const RULE_TEXTS: Readonly<Record<string, string>> = {
  allowed: 'Allowed',
  conditional: 'With conditions',
  sometimes: 'With conditions',
  prohibited: 'Not allowed',
  no_regulation: 'No rules found',
};
const UNCONFIRMED = 'Not confirmed yet';

/** The chip text of a county rule status. */
export function ruleText(status: unknown): string {
  return typeof status === 'string' && Object.hasOwn(RULE_TEXTS, status)
    ? RULE_TEXTS[status]
    : UNCONFIRMED;
}

function ruleChip(status: unknown): HTMLSpanElement {
  const known = typeof status === 'string' ? status : null;
  return el('span', { class: 'chip chip-' + zoningChipClass(known) }, ruleText(status));
}

/** The rows of the panel that have a value: [label, value, the columns it is made of]. */
export function pinRows(county: CountyProfile): Array<[string, Node | string, string[]]> {
  const rows: Array<[string, Node | string, string[]]> = [];
  // A rule without a settled status still shows, as "Not confirmed yet".
  rows.push(['Tiny homes on wheels', ruleChip(county.thow_status), []]);
  rows.push(['Composting toilets', ruleChip(county.composting_status), []]);
  const land = num(county.land_cost_per_acre);
  if (land !== null)
    rows.push(['Land cost', formatMoney(land) + ' an acre', ['land_cost_per_acre']]);
  const rain = num(county.rainfall_in);
  if (rain !== null) rows.push(['Rain a year', formatRain(rain), ['rainfall_in']]);
  const low = num(county.temp_min_f);
  const high = num(county.temp_max_f);
  if (low !== null && high !== null)
    rows.push([
      'Temperatures',
      `${temperatureNumber(low)}° to ${formatTemperature(high)}`,
      ['temp_min_f', 'temp_max_f'],
    ]);
  if (typeof county.lean === 'string' && county.lean !== '')
    rows.push(['Politics', county.lean, ['lean']]);
  return rows;
}

function defaultDeps(): PinPanelDeps {
  const projection = pinProjection();
  return {
    geo: geoReady,
    county: getCounty,
    project: (lng, lat) => projection([lng, lat]),
    open: openCounty,
    estimate: (column) =>
      packNotes()
        .then(() => isEstimate(column))
        .catch(() => false),
  };
}

/** The section, shown at once with "Reading the county…" and filled (or removed) when read. */
export function underThisPin(place: PinPlace, deps: PinPanelDeps = defaultDeps()): HTMLElement {
  const body = el('p', { class: 'pin-reading muted' }, 'Reading the county…');
  const section = el(
    'section',
    { class: 'pin-panel panel' },
    el('h3', { class: 'pin-title' }, 'Under this pin'),
    body,
  );
  void fill(section, place, deps).catch(() => section.remove());
  return section;
}

async function fill(section: HTMLElement, place: PinPlace, deps: PinPanelDeps): Promise<void> {
  let fips = place.fips ?? null;
  let hitName: string | null = null;
  if (!fips) {
    if (typeof place.lat !== 'number' || typeof place.lng !== 'number')
      throw new Error('no position');
    const geo = await deps.geo();
    const point = deps.project(place.lng, place.lat);
    const hit = geo && point ? geo.hitTest(point[0], point[1]) : null;
    if (!hit) throw new Error('no county under the pin');
    fips = hit.fips;
    hitName = hit.name;
  }
  const county = await deps.county(fips);
  const rows = pinRows(county);
  const marked = await Promise.all(
    rows.map(([, , columns]) =>
      Promise.all(columns.map(deps.estimate)).then((e) => e.some(Boolean)),
    ),
  );
  const letter = gradeLetter(num(county.score_overall));
  const name = county.full_name || hitName || county.name;
  const code = fips;
  section.replaceChildren(
    el('h3', { class: 'pin-title' }, 'Under this pin'),
    el(
      'div',
      { class: 'pin-top' },
      gradeChip(letter),
      el(
        'div',
        null,
        el('strong', { class: 'pin-county' }, name),
        el(
          'div',
          { class: 'pin-grade muted' },
          letter ? `${GRADE_TITLE} ${letter}` : `${GRADE_TITLE} not rated yet`,
        ),
      ),
    ),
    el(
      'dl',
      { class: 'pin-rows' },
      rows.map(([label, value], i) =>
        el(
          'div',
          { class: 'pin-row' },
          el('dt', null, label),
          el('dd', null, value, marked[i] ? [' ', estimateTag()] : null),
        ),
      ),
    ),
    el(
      'button',
      { type: 'button', class: 'btn btn-sm', onclick: () => deps.open(code) },
      'Open the county profile',
    ),
  );
}
