// The plan view of a new homestead: who and what the plan is for, the three money figures, the
// village's money map and the sections, grouped under tabs.
import { html, Html, type HtmlValue } from '../../panels/html';
import { DISCLAIMER_HTML } from '../../panels/disclaimer';
import { moneyMapSvg } from '../money/village';
import type { MoveInputs } from '../types';
import { tabbedBlocks, type PlanTab, type Section } from './organise';
import type { PlanModel } from './plan-model';

export const usd = (n: number) => '$' + Math.round(n).toLocaleString('en-US');
const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

/** "<who> · <off-grid or hybrid> · <own land, or the acres to buy>". */
export function headerLine(inputs: MoveInputs): string {
  const fams = inputs.families ?? [];
  const who =
    inputs.household === 'village'
      ? `${fams.length} families, ${inputs.adults + inputs.kids} people · ${inputs.money === 'pooled' ? 'one money pot' : 'each family pays its own way'}`
      : inputs.household === 'single'
        ? 'Just you'
        : inputs.household === 'couple'
          ? 'Two of you'
          : `${plural(inputs.adults, 'adult')}, ${plural(inputs.kids, 'kid')}`;
  const grid = inputs.grid === 'hybrid' ? 'hybrid' : 'off-grid';
  const land = inputs.haveLand ? 'own land' : `${plural(inputs.acres, 'acre')} to buy`;
  return `${who} · ${grid} · ${land}`;
}

interface Stat {
  label: string;
  value: string;
  under: string;
}

function firstStat(m: PlanModel): Stat {
  const { inputs, village, fin, figures } = m;
  if (village && village.style === 'clan') {
    const fam = village.families.find((f) => f.fam.id === inputs.viewFamily) ?? village.families[0];
    if (fam)
      return {
        label: fam.fam.name,
        value: usd(fam.total),
        under: `own ${usd(fam.own)} + shared ${usd(fam.shared)}`,
      };
  }
  const amount = figures ? figures.upfront : (village?.pot ?? fin.road).upfront;
  const everything = (village?.pot ?? fin.road).upfront;
  const short = amount - inputs.savings;
  let under = short > 0 ? `${usd(short)} more than saved` : 'covered by savings';
  if (figures && everything > amount) under += ` · ${usd(everything)} for everything`;
  return { label: figures ? 'Cash to move in' : 'Upfront', value: usd(amount), under };
}

function moveStat(m: PlanModel): Stat {
  const y = m.moveIn;
  const monthly = m.inputs.monthly;
  if (y === null)
    return {
      label: 'Move in',
      value: monthly > 0 ? 'Not yet' : 'Add a monthly amount',
      under: 'change the money answers',
    };
  if (y === 0) return { label: 'Move in', value: 'Now', under: "with what's saved" };
  const saving = Math.max(0, monthly - m.fin.before);
  const loans = monthly - saving;
  return {
    label: 'Move in',
    value: `Month ${y}`,
    under:
      `saving ${usd(saving)} of your ${usd(monthly)} a month` +
      (loans > 0 ? `; ${usd(loans)} goes to loans` : ''),
  };
}

function monthlyStat(m: PlanModel): Stat {
  const payments = m.village ? 0 : m.fin.payments;
  const payoff = m.fin.payoffMonth;
  if (payments > 0) {
    const under =
      m.bills > 0
        ? `while paying off, then ${usd(m.bills)}` +
          (payoff !== null ? ` from month ${payoff}` : '')
        : 'loan payments' +
          (payoff !== null ? ` until month ${payoff}` : '') +
          '; add your bills below';
    return { label: 'Monthly', value: usd(m.bills + payments), under };
  }
  return {
    label: 'Monthly after',
    value: m.bills > 0 ? usd(m.bills) : '—',
    under: m.bills > 0 ? 'running costs' : 'add your bills below to see it',
  };
}

const statHtml = (s: Stat) =>
  html`<div class="dp-stat"><span>${s.label}</span><b>${s.value}</b><small>${s.under}</small></div>`;

/** The village's money map: pooled shares, or the clan's map and table. */
export function moneyMapSection(m: PlanModel): Section | null {
  const vm = m.village;
  if (!vm) return null;
  if (vm.style === 'pooled')
    return {
      title: 'Money map',
      body: html`<p>One pot: everyone pays in and the village builds one plan. Each family's share is what it puts in over the first year (savings plus 12 months).</p>
<table class="dp-table"><tr><th>Family</th><th>Puts in now</th><th>A month</th><th>Share</th><th>Of the cost</th></tr>${vm.families.map(
        (f) =>
          html`<tr><td>${f.fam.name}</td><td>${usd(f.fam.savings)}</td><td>${usd(f.fam.monthly)}</td><td>${Math.round(f.pct * 100)}%</td><td>${usd(f.total)}</td></tr>`,
      )}<tr><td>Village</td><td>${usd(m.inputs.savings)}</td><td>${usd(m.inputs.monthly)}</td><td>100%</td><td>${usd(vm.total)}</td></tr></table>`,
    };
  // The map is drawn by this code base with every name escaped inside it.
  const map = new Html(moneyMapSvg(vm));
  return {
    title: 'Money map',
    body: html`<p>Each family pays for its own home and gear. Shared costs (land, water, garden, tools) are split by the rule you pick for each one. Line thickness shows who pays most.</p>${map}
<table class="dp-table"><tr><th>Family</th><th>Own</th><th>Shared</th><th>Total</th><th>Move in</th></tr>${vm.families.map(
      (f) =>
        html`<tr><td>${f.fam.name} <small>${plural(f.people, 'person').replace(/persons$/, 'people')}</small></td><td>${usd(f.own)}</td><td>${usd(f.shared)}</td><td>${usd(f.total)}</td><td>${f.road.moveInMonth === null ? 'Not yet' : f.road.moveInMonth === 0 ? 'Now' : `Month ${f.road.moveInMonth}`}</td></tr>`,
    )}</table>`,
  };
}

export interface PlanViewParts {
  model: PlanModel;
  sections: Section[];
  tab: PlanTab;
  open: ReadonlySet<string>;
  footer: HtmlValue;
}

/** The whole plan view of a new homestead. */
export function planView(p: PlanViewParts): Html {
  const { model } = p;
  const fams = model.inputs.families ?? [];
  const famTabs =
    model.village?.style === 'clan'
      ? html`<div class="dp-famtabs" role="tablist" aria-label="Whose plan">${fams.map(
          (f) =>
            html`<button type="button" role="tab" class="dp-ptab${f.id === (model.inputs.viewFamily ?? fams[0]?.id) ? ' is-on' : ''}" data-a="family" data-v="${f.id}">${f.name}</button>`,
        )}</div>`
      : '';
  const map = moneyMapSection(model);
  const sections = map ? [map, ...p.sections] : p.sections;
  return html`<div class="dp-head"><p class="dp-who">${headerLine(model.inputs)}</p><button type="button" class="dp-link" data-a="edit">Edit answers</button></div>
${famTabs}
<div class="dp-stats">${statHtml(firstStat(model))}${statHtml(moveStat(model))}${statHtml(monthlyStat(model))}</div>
<p class="dp-disclaimer">${DISCLAIMER_HTML}</p>
${tabbedBlocks(sections, p.tab, p.open)}
${p.footer}`;
}
