// A state's page: its counties on a small map and ranked in a table, with the state's figures.
import { geoReady, type GeoIndex } from '../geo/geo';
import { miniOutline } from '../geo/pictures';
import { getState, isNoPackError } from '../lib/bridge';
import { errorText } from '../lib/errors';
import { navigate, openCounty } from '../lib/bus';
import { el, figureLabel, loadingIndicator } from '../lib/dom';
import { formatCompact, formatInt, formatMoney, formatRain, formatScore } from '../lib/format';
import { iconElement } from '../lib/icons';
import { estimateTag, isEstimate, loadedNotes, packNotes } from '../lib/notes';
import { scoreSummary, unrankedText } from '../lib/score';
import type { Row, StateProfile } from '../lib/types';
import type { RouteArgs } from '../lib/view';
import { noPackState } from '../map/nopack';
import { scoreColor } from '../map/scale';
import { mapPreset } from '../map/settings';
import { settlementBadge } from '../map/settlement';
import { ScoreRing, statTile } from '../map/visuals';
import { zoningChip } from '../map/zoning';
import { mean, median, settlementOrder, verifiedStatus } from './filters';
import { scoreChip, VirtualTable } from './table';
import './explore.css';
import { finiteOrNull as num } from '../lib/values';

export const STATE_NOT_FOUND = 'State not found';
const MAP_PAD = 0.04;
const SHOWN_PARAGRAPHS = 2;
const SVG_NS = 'http://www.w3.org/2000/svg';

function text(v: unknown): string | null {
  return typeof v === 'string' && v !== '' ? v : null;
}

export interface StateFigures {
  count: number;
  average: number | null;
  land: number | null;
  population: number;
  verified: number;
}

export function stateFigures(counties: readonly Row[]): StateFigures {
  return {
    count: counties.length,
    average: mean(counties.map((c) => num(c.score_overall))),
    land: median(counties.map((c) => num(c.land_cost_per_acre))),
    population: counties.reduce((sum, c) => sum + (num(c.population) ?? 0), 0),
    verified: counties.filter((c) => verifiedStatus(text(c.thow_status))).length,
  };
}

/** The description's paragraphs, split at blank lines. */
export function paragraphs(description: unknown): string[] {
  return (typeof description === 'string' ? description : '')
    .split(/\n\s*\n/)
    .map((p) => p.trim())
    .filter((p) => p !== '');
}

function stateMap(
  abbr: string,
  counties: readonly Row[],
  geo: GeoIndex | null,
): SVGSVGElement | null {
  const region = geo?.states.find((s) => s.abbr === abbr);
  if (!geo || !region) return null;
  const [x0, y0, x1, y1] = region.bbox;
  const pad = Math.max(x1 - x0, y1 - y0) * MAP_PAD;
  const svg = document.createElementNS(SVG_NS, 'svg');
  svg.setAttribute('class', 'st-map');
  svg.setAttribute(
    'viewBox',
    `${String(x0 - pad)} ${String(y0 - pad)} ${String(x1 - x0 + 2 * pad)} ${String(y1 - y0 + 2 * pad)}`,
  );
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', 'Counties of the state by Solvane Score');
  const scores = new Map(counties.map((c) => [String(c.fips), num(c.score_overall)]));
  for (const area of geo.counties) {
    if (area.state !== abbr) continue;
    const score = scores.get(area.fips) ?? null;
    const path = document.createElementNS(SVG_NS, 'path');
    path.setAttribute('d', geo.svgPaths[area.id] ?? '');
    path.setAttribute('class', score === null ? 'st-county st-missing' : 'st-county');
    if (score !== null) path.setAttribute('fill', scoreColor(score));
    const title = document.createElementNS(SVG_NS, 'title');
    title.textContent = area.name + ' · ' + formatScore(score);
    path.append(title);
    path.addEventListener('click', () => openCounty(area.fips));
    svg.append(path);
  }
  return svg;
}

function description(value: unknown): HTMLElement | null {
  const all = paragraphs(value);
  if (all.length === 0) return null;
  const box = el(
    'div',
    { class: 'st-desc' },
    all.slice(0, SHOWN_PARAGRAPHS).map((p) => el('p', null, p)),
  );
  if (all.length > SHOWN_PARAGRAPHS) {
    const more = el('button', { type: 'button', class: 'link-btn' }, 'Read more');
    more.addEventListener('click', () => {
      box.replaceChildren(...all.map((p) => el('p', null, p)));
    });
    box.append(more);
  }
  return box;
}

function back(): void {
  if (history.length > 1) history.back();
  else navigate('/explore');
}

function countyTable(counties: readonly Row[]): HTMLElement {
  const name = (c: Row) => text(c.full_name) ?? text(c.name) ?? String(c.fips);
  return VirtualTable<Row>({
    rows: counties,
    sortKey: 'score',
    sortDesc: true,
    height: '64vh',
    onRow: (c) => openCounty(String(c.fips)),
    columns: [
      { key: 'rank', label: '#', width: '40px', render: (_c, i) => String(i + 1) },
      {
        key: 'thumb',
        label: '',
        width: '34px',
        render: (c) => miniOutline(String(c.fips), 32, { score: num(c.score_overall) }),
      },
      {
        key: 'name',
        label: 'County',
        width: 'minmax(160px,1.4fr)',
        sort: name,
        desc: false,
        render: (c) => el('strong', null, name(c)),
      },
      {
        key: 'settlement',
        label: 'Place',
        width: '112px',
        sort: (c) => settlementOrder(c.settlement),
        desc: false,
        render: (c) => settlementBadge(c.settlement, { size: 'sm' }),
      },
      {
        key: 'score',
        label: 'Solvane',
        width: '84px',
        align: 'right',
        sort: (c) => num(c.score_overall),
        render: (c) =>
          scoreChip(num(c.score_overall), unrankedText(num(c.score_overall), num(c.population))),
      },
      {
        key: 'land',
        label: 'Land / acre',
        estimate: isEstimate('land_cost_per_acre'),
        width: '120px',
        align: 'right',
        sort: (c) => num(c.land_cost_per_acre),
        desc: false,
        render: (c) => formatMoney(num(c.land_cost_per_acre)),
      },
      {
        key: 'pop',
        label: 'Population',
        width: '100px',
        align: 'right',
        sort: (c) => num(c.population),
        render: (c) => formatCompact(num(c.population)),
      },
      {
        key: 'rain',
        label: 'Rain',
        width: '72px',
        align: 'right',
        sort: (c) => num(c.rainfall_in),
        render: (c) => formatRain(num(c.rainfall_in)),
      },
      {
        key: 'thow',
        label: 'Tiny home',
        width: '140px',
        render: (c) => zoningChip(text(c.thow_status), 'thow'),
      },
    ],
  }).el;
}

function tile(label: string, value: string, column?: string): HTMLElement {
  const t = statTile(label, value);
  if (column && isEstimate(column)) t.querySelector('.stat-label')?.append(estimateTag());
  return t;
}

export function statePage(state: StateProfile, geo: GeoIndex | null): HTMLElement {
  const counties = state.counties ?? [];
  const f = stateFigures(counties);
  const map = stateMap(state.abbr, counties, geo);
  return el(
    'div',
    { class: 'state-page' },
    el(
      'header',
      { class: 'st-hero' },
      el(
        'div',
        { class: 'st-hero-text' },
        el(
          'button',
          { type: 'button', class: 'link-btn st-back', onclick: back },
          iconElement('back', 14),
          'Back',
        ),
        figureLabel(state.abbr, 'State profile'),
        el(
          'div',
          { class: 'st-title-row' },
          el('h1', { class: 'st-title' }, state.name),
          ScoreRing(f.average, 76, 'Average Solvane Score'),
        ),
        description(state.description),
        el(
          'div',
          { class: 'st-actions' },
          el(
            'button',
            {
              type: 'button',
              class: 'btn btn-primary',
              onclick: () => {
                mapPreset({ state: state.abbr });
                navigate('/map');
              },
            },
            iconElement('map', 16),
            'Open on Solvane Map',
          ),
          el(
            'button',
            {
              type: 'button',
              class: 'btn',
              onclick: () => navigate('/guides?sku=guide:state:' + state.abbr),
            },
            iconElement('guides', 16),
            'State PDF guide',
          ),
        ),
      ),
      map ? el('div', { class: 'st-map-box' }, map) : null,
    ),
    el(
      'div',
      { class: 'st-stats' },
      tile('Counties', formatCompact(f.count)),
      // The whole figure, as the pack's description beside it gives it.
      tile('Population', formatInt(f.population)),
      tile('Median land / acre', formatMoney(f.land), 'land_cost_per_acre'),
      tile('THOW rules verified', `${String(f.verified)} of ${String(f.count)}`),
    ),
    el(
      'section',
      { class: 'st-ranked' },
      el(
        'div',
        { class: 'st-ranked-head' },
        el('h2', null, 'Counties, ranked'),
        el('span', { class: 'muted' }, 'Average score ' + formatScore(f.average)),
      ),
      el('p', { class: 'st-method muted' }, scoreSummary(loadedNotes())),
      countyTable(counties),
    ),
  );
}

/** The /state/XX view. */
export async function StatePage(container: HTMLElement, route: RouteArgs): Promise<void> {
  const abbr = route.params[0] ?? '';
  const box = el(
    'div',
    { class: 'state-host', dataset: { view: 'StatePage' } },
    loadingIndicator('Loading state'),
  );
  container.append(box);
  let state: StateProfile;
  try {
    state = await getState(abbr);
  } catch (error) {
    box.replaceChildren(
      isNoPackError(error)
        ? noPackState()
        : el(
            'div',
            { class: 'empty-state' },
            el('h2', null, STATE_NOT_FOUND),
            el('p', { class: 'muted' }, errorText(error)),
            el('a', { href: '#/explore?tab=states', class: 'btn' }, 'Back to the states'),
          ),
    );
    return;
  }
  const [geo] = await Promise.all([geoReady(), packNotes().catch(() => null)]);
  box.replaceChildren(statePage(state, geo));
}
