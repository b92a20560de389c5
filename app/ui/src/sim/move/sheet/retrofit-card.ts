// The plan view of an upgrade: what it costs, saves and pays back, the notes, and each step in
// order with its month and the marks "I have it" and "Done".
import { html, type Html } from '../../panels/html';
import { RETROFIT_SOURCES } from '../retrofit/tables';
import { retrofitRoad } from '../retrofit/plan';
import { upgradeOf } from './road';
import { source } from './links';
import { usd } from './plan-view';
import { FOOTER } from './footer';
import { STATE_SALES_TAX, taxContext } from '../../landed';
import type { SiteCounty } from '../site';
import type { MoveInputs } from '../types';

/** "No state sales tax on the solar" when the state exempts it: the state tax the system skips. */
export function solarTaxNote(
  solarCost: number,
  inputs: Pick<MoveInputs, 'place'>,
  county: SiteCounty | null | undefined,
): Html | '' {
  const ctx = taxContext({ place: inputs.place }, county);
  if (!ctx.st || !ctx.solarExempt || !(solarCost > 0)) return '';
  const rate = STATE_SALES_TAX[ctx.st];
  return html`<h3>Savings finder</h3><div class="dp-inc"><b>No state sales tax on the solar</b><p>${ctx.st} exempts solar equipment from its ${rate}% state sales tax: about ${usd(solarCost * ctx.stateRate)} on this system. The 30% federal credit ended for anything installed after December 31, 2025. Not tax advice; check with a tax pro.</p></div>`;
}
import type { SheetCore } from './core';

const GOAL_TEXT = { backup: 'backup power', bills: 'lower bills', offgrid: 'fully off the grid' };

function monthLabel(mark: string | undefined, month: number | null, advice: boolean): string {
  if (mark === 'done') return 'Done';
  if (mark === 'have') return 'Have it';
  if (advice) return 'Check';
  if (month === null) return 'Not yet';
  return month === 0 ? 'Now' : `Month ${month}`;
}

export function retrofitCard(s: SheetCore): Html {
  const inputs = s.inputs;
  const c = s.host.county();
  const plan = upgradeOf(inputs, c);
  const r = inputs.retro;
  if (!plan || !r) return html`<p>Answer the house checklist to see the upgrade.</p>${FOOTER}`;
  const road = retrofitRoad(plan, inputs, s.state.marks);
  const month = new Map(road.steps.map((x) => [x.id, x.month]));
  const upfront = road.upfront;
  const saves = plan.steps.reduce((sum, x) => sum + x.saves, 0);
  const solar = plan.steps.find((x) => x.id === 'solar');
  const short = upfront - inputs.savings;
  const step = (x: (typeof plan.steps)[number]) => {
    const key = `r-${x.id}`;
    const mark = s.state.marks[key];
    return html`<div class="dp-rstep"><em>${monthLabel(mark, month.get(key) ?? null, x.level === 'check')}</em><b>${x.title}</b> <span>${x.cost > 0 ? usd(x.cost) : ''}</span>
<p>${x.why}${x.saves > 0 ? ` Saves about ${usd(x.saves)} a year.` : ''}${x.note ? ` (${x.note})` : ''}</p>
<button type="button" class="dp-mark${mark === 'have' ? ' is-on' : ''}" data-a="mark" data-v="${key}" data-m="have">I have it</button><button type="button" class="dp-mark${mark === 'done' ? ' is-on' : ''}" data-a="mark" data-v="${key}" data-m="done">Done</button></div>`;
  };
  return html`<div class="dp-kicker">Your upgrade plan</div><h2>${c?.name ? `${c.name}, ${c.state ?? ''}` : 'Your home'}</h2>
<p class="dp-who">${r.own === 'rent' ? 'Renting' : 'Own home'} · ${GOAL_TEXT[r.goal]} · about ${plan.kwhMonth.toLocaleString('en-US')} kWh a month at ${plan.centsKwh}¢</p>
<button type="button" class="dp-link" data-a="edit">Edit answers</button>
<div class="dp-stats"><div class="dp-stat"><span>Upfront</span><b>${usd(upfront)}</b><small>${short > 0 ? `${usd(short)} more than saved` : 'covered by savings'}</small></div>
<div class="dp-stat"><span>Saves</span><b>${saves > 0 ? `${usd(saves)}/yr` : '—'}</b><small>${saves > 0 ? 'on the electric bill' : 'resilience, not savings'}</small></div>
<div class="dp-stat"><span>Pays back</span><b>${solar && solar.saves > 0 ? `${(solar.cost / Math.max(1, solar.saves)).toFixed(1)} yrs` : '—'}</b><small>the solar, at today's rates</small></div></div>
${plan.notes.map((n) => html`<p class="dp-note">${n}</p>`)}
<h3>What fits, in order</h3>${plan.steps.map(step)}
${road.doneMonth !== null ? html`<p>Everything is paid for by month ${road.doneMonth}, saving ${usd(inputs.monthly)} a month.</p>` : ''}
${solar ? solarTaxNote(solar.cost, inputs, c) : ''}
<p class="dp-note">Prices: ${source(RETROFIT_SOURCES.solar)} · ${source(RETROFIT_SOURCES.elec)}. Planning math, not a quote; roof direction and shade change real output, so get two or three installer quotes.</p>${FOOTER}`;
}
