// A shortlisted county as a card: score, place, zoning rows and six figures, with the buttons to
// open its profile, make it the first choice or remove it. A failed lookup says why.
import {
  el,
  estimateTag,
  isEstimate,
  isNoPackError,
  openCounty,
  formatInt,
  formatMoney,
  NO_VALUE,
} from '../../lib';
import type { CountyProfile } from '../../lib/types';
import { stateLocatorSvg } from '../../geo/pictures';
import { noPackState } from '../../map/nopack';
import { settlementBadge } from '../../map/settlement';
import { ScoreRing } from '../../map/visuals';
import { zoningChip } from '../../map/zoning';
import { lookupCounty, planZoning } from '../model';
import type { PlanCtx } from './context';
import { ZONING_SHORT_NAMES } from './data';
import { finiteOrNull as num } from '../../lib/values';

const CARD_RING = 62;
const CARD_LOCATOR = 120;
const ZONING_ROWS = 4;

function degrees(v: unknown): string {
  const n = num(v);
  return n === null ? NO_VALUE : `${Math.round(n)}°F`;
}

interface CardStat {
  label: string;
  value: string;
  /** The pack column behind the figure; modelled ones carry the estimate mark. */
  column: string;
  modelled?: boolean;
}

export function countyStats(county: CountyProfile): CardStat[] {
  const rain = num(county.rainfall_in);
  return [
    {
      label: 'Land / acre',
      value: formatMoney(num(county.land_cost_per_acre)),
      column: 'land_cost_per_acre',
      modelled: true,
    },
    {
      label: 'Home value',
      value: formatMoney(num(county.home_value), { compact: true }),
      column: 'home_value',
      modelled: true,
    },
    {
      label: 'Rent / mo',
      value: formatMoney(num(county.rent_median)),
      column: 'rent_median',
      modelled: true,
    },
    {
      label: 'Rain',
      value: rain === null ? NO_VALUE : `${formatInt(rain)} in`,
      column: 'rainfall_in',
    },
    { label: 'Winter low', value: degrees(county.temp_min_f), column: 'temp_min_f' },
    { label: 'Summer high', value: degrees(county.temp_max_f), column: 'temp_max_f' },
  ];
}

function rankLine(county: CountyProfile): string {
  if (typeof county.rank === 'number') return `#${county.rank} in the state by Solvane Score`;
  const score = num(county.score_overall);
  return `Solvane Score ${score === null ? NO_VALUE : score.toFixed(1)}`;
}

export interface CardActions {
  makeFirst(code: string): void;
  remove(code: string): void;
}

function filledCard(
  county: CountyProfile,
  code: string,
  index: number,
  actions: CardActions,
): HTMLElement[] {
  const locator = stateLocatorSvg(county.state, code, { width: CARD_LOCATOR, pulse: false });
  const zoning = planZoning(county).slice(0, ZONING_ROWS);
  return [
    el(
      'div',
      { class: 'pl-cc-head' },
      ScoreRing(num(county.score_overall), CARD_RING),
      el(
        'div',
        { class: 'pl-cc-title' },
        el(
          'div',
          { class: 'pl-cc-badges' },
          el(
            'span',
            { class: 'pl-badge' + (index === 0 ? ' first' : '') },
            index === 0 ? 'First choice' : `Option ${index + 1}`,
          ),
          settlementBadge(county.settlement, { size: 'sm' }),
        ),
        el(
          'h4',
          { class: 'pl-cc-name' },
          county.full_name,
          el('span', { class: 'pl-cc-state' }, `, ${county.state}`),
        ),
        el('p', { class: 'pl-cc-rank' }, rankLine(county)),
      ),
      locator ? el('div', { class: 'pl-cc-locator', html: locator }) : null,
    ),
    el(
      'ul',
      { class: 'pl-cc-zoning' },
      zoning.map((row) =>
        el(
          'li',
          null,
          el('span', { class: 'pl-cc-topic' }, ZONING_SHORT_NAMES[row.topic] ?? row.label),
          zoningChip(row.status, row.topic),
        ),
      ),
    ),
    el(
      'dl',
      { class: 'pl-cc-stats' },
      countyStats(county).map((s) =>
        el(
          'div',
          { class: 'pl-stat' },
          el('dt', null, s.label),
          el(
            'dd',
            null,
            s.value,
            s.value !== NO_VALUE && (s.modelled || isEstimate(s.column)) ? estimateTag() : null,
          ),
        ),
      ),
    ),
    el(
      'div',
      { class: 'pl-cc-actions' },
      el(
        'button',
        { type: 'button', class: 'btn btn-sm', onclick: () => openCounty(code) },
        'Full profile',
      ),
      index > 0
        ? el(
            'button',
            { type: 'button', class: 'btn btn-sm', onclick: () => actions.makeFirst(code) },
            'Make first choice',
          )
        : null,
      el(
        'button',
        { type: 'button', class: 'btn btn-sm btn-ghost', onclick: () => actions.remove(code) },
        'Remove',
      ),
    ),
  ];
}

function failedCard(error: unknown, code: string, actions: CardActions): HTMLElement[] {
  if (isNoPackError(error)) return [noPackState({ compact: true })];
  return [
    el('p', { class: 'pl-cc-missing' }, `County ${code} isn't in this pack.`),
    el(
      'div',
      { class: 'pl-cc-actions' },
      el(
        'button',
        { type: 'button', class: 'btn btn-sm btn-ghost', onclick: () => actions.remove(code) },
        'Remove',
      ),
    ),
  ];
}

/** The card shows a placeholder block until its lookup answers; a late answer after leaving is dropped. */
export function countyCard(
  ctx: PlanCtx,
  code: string,
  index: number,
  actions: CardActions,
): HTMLElement {
  const card = el(
    'article',
    { class: 'pl-county-card loading', dataset: { fips: code } },
    el('div', { class: 'pl-skeleton', 'aria-hidden': 'true' }),
  );
  lookupCounty(code).then(
    (county) => {
      if (!ctx.alive()) return;
      card.classList.remove('loading');
      card.replaceChildren(...filledCard(county, code, index, actions));
    },
    (error: unknown) => {
      if (!ctx.alive()) return;
      card.classList.remove('loading');
      card.classList.add('failed');
      card.replaceChildren(...failedCard(error, code, actions));
    },
  );
  return card;
}
