// The plan view's sections that the sheet draws itself: monthly costs, loans, tax breaks and
// vehicles. Each answers its title and body; the card turns it into a block.
import { html, type Html } from '../../panels/html';
import { MONTHLY_BILLS } from '../answers';
import { homeKind } from '../../land/homes';
import { LOAN_LIMITS } from '../money/loan-table';
import { loansFor } from '../money/loans';
import { incentives, soonerText, type IncentiveCounty } from '../money/incentives';
import { INTERNET_PLANS, INTERNET_SOURCES } from '../retrofit/tables';
import type { PlacedForRoad } from '../roadmap';
import type { MoveInputs } from '../types';
import { link, source } from './links';
import type { Section } from './organise';
import type { PlanModel } from './plan-model';
import { usd } from './plan-view';

const monthText = (m: number | null) => (m === null ? 'Not yet' : m === 0 ? 'Now' : `Month ${m}`);

function netPicker(inputs: MoveInputs): Html {
  const group = (kind: 'satellite' | '5g', label: string) =>
    html`<optgroup label="${label}">${INTERNET_PLANS.filter((p) => p.kind === kind).map(
      (p) =>
        html`<option value="${p.id}"${inputs.net === p.id ? html` selected` : ''}>${p.provider} ${p.plan}, $${p.monthly}</option>`,
    )}</optgroup>`;
  const chosen = INTERNET_PLANS.find((p) => p.id === inputs.net);
  return html`<select data-f="net" aria-label="Internet plan"><option value="">Pick a plan, or type your bill</option>${group('satellite', 'Satellite (works almost anywhere)')}${group('5g', '5G home internet (where offered)')}</select>
${chosen ? html`<p class="dp-note">${chosen.note} ${link(INTERNET_SOURCES[0].label, INTERNET_SOURCES[0].url)}. Prices: ${INTERNET_SOURCES.slice(1).map((s, i) => html`${i ? ', ' : ''}${source(s)}`)}. Confirm on the provider's own address check.</p>` : ''}`;
}

/** "Monthly costs after move-in": a field a bill, the feed bill and the total. */
export function monthlySection(m: PlanModel): Section {
  const { inputs, feed } = m;
  const rows = MONTHLY_BILLS.map(
    (b) =>
      html`<label class="dp-bill"><span>${b.label} <small>${b.hint}</small></span><input type="text" inputmode="numeric" data-f="bill" data-v="${b.id}" value="${inputs.bills[b.id] ?? ''}"></label>${b.id === 'internet' ? netPicker(inputs) : ''}`,
  );
  return {
    title: 'Monthly costs after move-in',
    summary: `${usd(m.bills)} a month` + (m.bills === 0 ? ' so far: add your bills' : ''),
    body: html`<p>Type in your real numbers. They're saved on this device only.</p>${rows}
${feed ? html`<div class="dp-bill"><span>Animal feed <small>${feed.what}, from your lot</small></span><b>${usd(feed.month)}</b></div>` : ''}
<div class="dp-bill is-total"><span>Total a month</span><b>${usd(m.bills)}</b></div>`,
  };
}

/** "Pay over time": a loan choice for each unmarked step with a cost and loan kinds. */
export function loansSection(m: PlanModel, marks: Record<string, string>): Section {
  const { inputs, fin } = m;
  if (inputs.household === 'village')
    return {
      title: 'Pay over time',
      body: html`<p>Loans for a village are worked out per family and come in a later release. For now the village plan pays cash.</p>`,
    };
  const onWheels = homeKind(inputs).onWheels;
  const steps = fin.road.steps.filter((s) => !marks[s.id] && s.cost > 0);
  const rows = steps.flatMap((s) => {
    const kinds = loansFor(s.id, onWheels);
    if (kinds.length === 0) return [];
    const loan = fin.loans.find((l) => l.stepId === s.id);
    const cost = loan ? loan.cost : s.cost;
    const choice = html`<select data-f="loan" data-v="${s.id}" aria-label="${`How to pay for ${s.title}`}"><option value="">Pay cash</option>${kinds.map((k) => html`<option value="${k.id}"${loan?.def.id === k.id ? html` selected` : ''}>${k.title}</option>`)}</select>`;
    if (!loan)
      return [
        html`<div class="dp-loan"><b>${s.title}</b> <span>${usd(cost)}</span> ${choice}</div>`,
      ];
    const capped = loan.def.max !== undefined && loan.principal >= loan.def.max;
    return [
      html`<div class="dp-loan"><b>${s.title.replace(/: down payment$/, '')}</b> <span>${usd(cost)}</span> ${choice}
<div class="dp-row"><label>Rate <input type="number" step="0.125" min="${LOAN_LIMITS.rate[0]}" max="${LOAN_LIMITS.rate[1]}" value="${loan.rate}" data-f="rate" data-v="${s.id}">%</label>
<label>Years <input type="number" min="${LOAN_LIMITS.years[0]}" max="${LOAN_LIMITS.years[1]}" value="${loan.years}" data-f="years" data-v="${s.id}"></label>
<label>Down <input type="number" step="5" min="${LOAN_LIMITS.downPct[0]}" max="${LOAN_LIMITS.downPct[1]}" value="${loan.downPct}" data-f="down" data-v="${s.id}">%</label></div>
<p>${usd(loan.payment)} a month for ${loan.months} months · ${usd(loan.down)} down · ${usd(loan.interest)} interest${capped ? ` · capped at ${usd(loan.def.max ?? 0)}` : ''}</p>
<p class="dp-note">${loan.def.about} ${source(loan.def.source)}</p></div>`,
    ];
  });
  const compare =
    fin.loans.length > 0
      ? html`<div class="dp-compare"><div><b>Pay cash, start later</b><span>${monthText(m.cashMoveIn)}</span><small>${usd(fin.cashTotal)} in all</small></div>
<div><b>With these loans</b><span>${monthText(m.moveIn)}</span><small>${usd(fin.cashTotal + fin.interest)} in all · ${usd(fin.payments)} a month${fin.payoffMonth !== null ? ` until month ${fin.payoffMonth}` : ''}</small></div></div>`
      : '';
  return {
    title: 'Pay over time',
    body: html`<p>Big steps that can be paid monthly. Pick a loan to see the payment, the interest and how it changes the roadmap above.</p>${rows}${compare}
<p class="dp-note">Planning math, not financial advice. Loan payments come out of the monthly savings. Rates are typical published figures; yours depend on credit and the lender.</p>`,
  };
}

/** "Savings finder": the tax breaks and programmes for the plan. */
export function savingsSection(
  placed: readonly PlacedForRoad[],
  inputs: MoveInputs,
  county: IncentiveCounty | null | undefined,
): Section {
  const inc = incentives(placed, inputs, county);
  const sooner = soonerText(inc.once, inputs.monthly);
  const asks = inc.items.length;
  const summary =
    inc.once > 0
      ? `Could save about ${usd(inc.once)} up front` +
        (inc.yearly > 0 ? ` and ${usd(inc.yearly)} a year` : '') +
        (sooner ? `, finishing ${sooner}` : '') +
        '.'
      : asks > 0
        ? `${asks} possible saving${asks === 1 ? '' : 's'} to ask about. The amount depends on your situation.`
        : 'No tax breaks found for this plan' +
          (inc.state ? ` in ${inc.state}` : '') +
          '. Add solar, a greenhouse or animals, or pick a place, and check again.';
  const short =
    inc.once > 0
      ? `Could save about ${usd(inc.once)} up front`
      : asks > 0
        ? `${asks} to ask about`
        : 'No tax breaks found for this plan yet';
  const item = (i: (typeof inc.items)[number], ended: boolean) => {
    const own = i.per === 'once' && i.amount !== null ? soonerText(i.amount, inputs.monthly) : null;
    return html`<div class="dp-inc${ended ? ' is-ended' : ''}"><b>${i.title}</b> <span>${i.amount === null ? 'Ask' : usd(i.amount) + (i.per === 'year' ? '/yr' : '')}</span>
${ended ? html`<em>Ended</em>` : html`<em>${i.fit === 'likely' ? 'Plan qualifies' : 'Check if you qualify'}</em>`}
<p>${i.detail}${own ? ` Finishes ${own}.` : ''}</p>${source(i.source)}</div>`;
  };
  return {
    title: 'Savings finder',
    summary: short,
    body: html`<p>${summary}</p>${inc.items.map((i) => item(i, false))}${inc.gone.map((i) => item(i, true))}
<p class="dp-note">Not tax or legal advice. These rules change and have conditions, so check with a tax pro or your county assessor before you count on any of them.</p>`,
  };
}

/** "My vehicles": each vehicle's MPG and payload, and the add field. */
export function vehiclesSection(inputs: MoveInputs, extra: Html | string = ''): Section {
  const list = inputs.vehicles ?? [];
  return {
    title: 'My vehicles',
    body: html`<p>What you drive decides how many trips the pickups take. Add a vehicle by VIN or by name; the payload is on the sticker inside the driver's door.</p>
${list.map(
  (v) =>
    html`<div class="dp-veh"><b>${v.name}</b><label>MPG <input type="number" value="${v.mpg ?? ''}" data-f="mpg" data-v="${v.id}"></label><label>Payload lb <input type="number" value="${v.payloadLb ?? ''}" data-f="payload" data-v="${v.id}"></label><button type="button" class="dp-link" data-a="vehicleRemove" data-v="${v.id}">Remove</button></div>`,
)}
<div class="dp-row"><input type="text" class="dp-vin" placeholder="VIN, or year make model" aria-label="VIN, or year make model"><button type="button" data-a="vehicleAdd">Add</button></div>${extra}`,
  };
}
