// The Compare tab: up to four counties side by side, the best value of each row marked.
import { miniOutline } from '../geo/pictures';
import { getCounty } from '../lib/bridge';
import { bus, openCounty } from '../lib/bus';
import { el } from '../lib/dom';
import {
  formatCompact,
  formatMoney,
  formatPercent,
  formatRain,
  formatScore,
  formatTemperature,
  NO_VALUE,
} from '../lib/format';
import { estimateTag, isEstimate } from '../lib/notes';
import { politicalBucket } from '../lib/politics';
import type { CountyProfile } from '../lib/types';
import { settlementBadge } from '../map/settlement';
import { ScoreRing } from '../map/visuals';
import { zoningChip } from '../map/zoning';
import { getCompare, setCompare } from '../county/compare';
import { bestCells, type Better } from './filters';
import { finiteOrNull as numberOf } from '../lib/values';

const EMPTY_COMPARE =
  'Tick up to four counties in the Counties tab (or use the compare button on a profile) to see them side by side.';
const COMPARE_FINE =
  "Best value in each row is highlighted. Zoning rows marked “Not yet verified” haven't been researched yet.";

function labelWithTag(label: string, column: string): HTMLElement {
  return el('span', null, label, isEstimate(column) ? estimateTag() : null);
}

export function perSqMi(v: number | null): string {
  return v === null ? NO_VALUE : formatCompact(v) + '/mi²';
}

interface CompareMetric {
  label: string;
  column: string;
  format: (v: number | null) => string;
  better: Better;
}

const oneDecimal = (v: number | null) => formatScore(v);
const COMPARE_METRICS: readonly CompareMetric[] = [
  { label: 'Solvane Score', column: 'score_overall', format: oneDecimal, better: 'high' },
  {
    label: 'Land / acre',
    column: 'land_cost_per_acre',
    format: (v) => formatMoney(v),
    better: 'low',
  },
  {
    label: 'Home value',
    column: 'home_value',
    format: (v) => formatMoney(v, { compact: true }),
    better: 'low',
  },
  { label: 'Median rent', column: 'rent_median', format: (v) => formatMoney(v), better: 'low' },
  {
    label: 'Household income',
    column: 'income_median',
    format: (v) => formatMoney(v, { compact: true }),
    better: 'high',
  },
  {
    label: 'Rainfall',
    column: 'rainfall_in',
    format: formatRain,
    better: 'high',
  },
  { label: 'Winter low', column: 'temp_min_f', format: formatTemperature, better: 'high' },
  { label: 'Summer high', column: 'temp_max_f', format: formatTemperature, better: 'low' },
  { label: 'Solar', column: 'score_solar', format: oneDecimal, better: 'high' },
  { label: 'Zoning score', column: 'score_zoning', format: oneDecimal, better: 'high' },
  { label: 'Tax score', column: 'score_tax', format: oneDecimal, better: 'high' },
  { label: 'Clean environment', column: 'score_pollution', format: oneDecimal, better: 'high' },
  { label: 'Population', column: 'population', format: (v) => formatCompact(v), better: null },
  { label: 'Density', column: 'pop_density', format: perSqMi, better: 'low' },
  { label: 'Poverty', column: 'poverty', format: (v) => formatPercent(v), better: 'low' },
];

export function compareGrid(
  counties: readonly CountyProfile[],
  stateNames: ReadonlyMap<string, string>,
): HTMLElement {
  const grid = el('div', {
    class: 'cmp-grid',
    style: { gridTemplateColumns: `170px repeat(${String(counties.length)}, minmax(0, 1fr))` },
  });
  const cell = (content: Node | string | null, cls = '') =>
    el('div', { class: 'cmp-cell ' + cls }, content);
  grid.append(cell(null, 'cmp-corner'));
  for (const c of counties) {
    const score = numberOf(c.score_overall);
    grid.append(
      el(
        'div',
        { class: 'cmp-cell cmp-top' },
        miniOutline(c.fips, 44, { score }),
        el(
          'button',
          { type: 'button', class: 'link-btn cmp-name', onclick: () => openCounty(c.fips) },
          c.full_name || c.name,
        ),
        el('span', { class: 'muted' }, stateNames.get(c.state) ?? c.state),
        ScoreRing(score, 52),
        el(
          'button',
          {
            type: 'button',
            class: 'btn cmp-remove',
            onclick: () => {
              setCompare(getCompare().filter((x) => x !== c.fips));
              bus.emit('route:refresh');
            },
          },
          'Remove',
        ),
      ),
    );
  }
  const row = (
    label: Node | string,
    cells: Array<Node | string>,
    marks: readonly boolean[] = [],
  ) => {
    grid.append(cell(label, 'cmp-label'));
    cells.forEach((content, i) => grid.append(cell(content, marks[i] ? 'cmp-best' : '')));
  };
  row(
    'Settlement type',
    counties.map((c) => settlementBadge(c.settlement, { size: 'sm' })),
  );
  for (const m of COMPARE_METRICS) {
    const values = counties.map((c) => numberOf(c[m.column]));
    row(labelWithTag(m.label, m.column), values.map(m.format), bestCells(values, m.better));
  }
  row(
    'Tiny home on wheels',
    counties.map((c) => zoningChip(c.thow_status as string | null, 'thow')),
  );
  row(
    'Composting toilet',
    counties.map((c) => zoningChip(c.composting_status as string | null, 'composting')),
  );
  row(
    'Hazards',
    counties.map((c) => (typeof c.hazards === 'string' && c.hazards ? c.hazards : NO_VALUE)),
  );
  row(
    'Political lean',
    counties.map((c) => politicalBucket(typeof c.lean === 'string' ? c.lean : null) ?? NO_VALUE),
  );
  return el('div', { class: 'cmp-wrap' }, grid, el('p', { class: 'fine' }, COMPARE_FINE));
}

export async function compareTab(stateNames: ReadonlyMap<string, string>): Promise<HTMLElement> {
  const codes = getCompare();
  if (codes.length === 0) return el('p', { class: 'ex-empty muted' }, EMPTY_COMPARE);
  const answers = await Promise.allSettled(codes.map((c) => getCounty(c)));
  const counties = answers.flatMap((a) => (a.status === 'fulfilled' ? [a.value] : []));
  if (counties.length === 0) return el('p', { class: 'ex-empty muted' }, EMPTY_COMPARE);
  return compareGrid(counties, stateNames);
}
