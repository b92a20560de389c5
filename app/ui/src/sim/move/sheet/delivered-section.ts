// "Delivered to your door": what the plan's delivered prices are made of, summed over the cost
// lines that carry a landed-cost breakdown (a village's every line, else the unmarked steps').
import { html } from '../../panels/html';
import { COST_SOURCES, taxContext, type LandedCost } from '../../landed';
import { placeText } from '../figures';
import { roadmapSteps, type PlacedForRoad } from '../roadmap';
import type { SiteCounty } from '../site';
import type { MoveInputs, RoadmapStep } from '../types';
import { link, source } from './links';
import type { Section } from './organise';
import { usd } from './plan-view';

/** The tow source has no page of its own on file: its name shows as text. */
const TOW_SOURCE = 'Angi';
const TAX_STATE_TX = 'TX';

export interface DeliveredSum {
  items: number;
  ship: number;
  tax: number;
  fees: number;
  delivered: number;
  freight: number;
  towed: number;
  flags: string[];
  /** A land step is in the plan (and not in the totals). */
  land: boolean;
}

/** The sums of the breakdowns of the lines counted. */
export function deliveredSum(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  marks: Readonly<Record<string, string>>,
  all: readonly RoadmapStep[] = roadmapSteps(placed, inputs, county),
): DeliveredSum {
  const village = inputs.household === 'village';
  const steps = all.filter((s) => village || !marks[s.id]);
  const parts = steps.flatMap((s) => s.lines.flatMap((l) => (l.parts ? [l.parts] : [])));
  const sum = (f: (p: LandedCost) => number) => parts.reduce((t, p) => t + f(p), 0);
  return {
    items: sum((p) => p.sticker),
    ship: sum((p) => p.ship),
    tax: sum((p) => p.tax),
    fees: sum((p) => p.fee),
    delivered: sum((p) => p.sticker + p.ship + p.tax + p.fee),
    freight: parts.filter((p) => p.kind === 'freight').length,
    towed: parts.filter((p) => p.kind === 'tow').length,
    flags: [...new Set(parts.flatMap((p) => p.flags))],
    land: steps.some((s) => s.id === 'land'),
  };
}

/** "Sales tax" with the rate and state, and what the state leaves untaxed. */
export function salesTaxLabel(
  inputs: Pick<MoveInputs, 'place'>,
  county: SiteCounty | null | undefined,
): string {
  const ctx = taxContext({ place: inputs.place }, county);
  if (!ctx.st) return 'Sales tax';
  const notes =
    (ctx.solarExempt ? '; no state tax on solar gear' : '') +
    (ctx.st === TAX_STATE_TX ? '; rain catchment gear exempt' : '');
  return `Sales tax (${(ctx.rate * 100).toFixed(2)}% state and average local in ${ctx.st}${notes})`;
}

export function deliveredSection(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  county: SiteCounty | null | undefined,
  marks: Readonly<Record<string, string>>,
  steps?: readonly RoadmapStep[],
): Section {
  const d = deliveredSum(placed, inputs, county, marks, steps);
  const how = [
    d.freight > 0 ? `${d.freight} by freight truck` : '',
    d.towed > 0 ? `${d.towed} towed in` : '',
  ].filter(Boolean);
  const row = (label: string, amount: number, total = false) =>
    html`<div class="dp-bill${total ? ' is-total' : ''}"><span>${label}</span><b>${usd(amount)}</b></div>`;
  const place = inputs.place ? placeText(inputs.place) : 'your place';
  return {
    title: 'Delivered to your door',
    body: html`<p>${inputs.household === 'village' ? 'For the whole village. ' : ''}Every total in the plan is the delivered price: the item, shipping to ${place}, sales tax and required fees. The seller's checkout sets the final price.</p>
${row('Items', d.items)}${row('Shipping, estimate' + (how.length ? ` (${how.join(', ')})` : ''), d.ship)}${row(salesTaxLabel(inputs, county), d.tax)}${d.fees > 0 ? row('Required fees', d.fees) : ''}${row('Delivered' + (d.land ? ', not counting land' : ''), d.delivered, true)}
${d.flags.map((f) => html`<p class="dp-flag">${f}</p>`)}
<p class="dp-note">Shipping: free over about $35 for parcels at most big retailers; freight with residential delivery and a liftgate; towed homes from ${link(TOW_SOURCE, COST_SOURCES.tow.url)}. Your exact local tax can differ from the state average. ${source(COST_SOURCES.tax)} · ${source(COST_SOURCES.freight)}</p>`,
  };
}
