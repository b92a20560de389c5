// The plan view of a new homestead: who and what the plan is for, the three money figures, the
// village's money map and the sections, grouped under tabs.
import { html, type HtmlValue } from '../../panels/html';
import { DISCLAIMER_HTML } from '../../panels/disclaimer';
import { moneyMapSection } from '../helpers/money-map';
import type { MoveInputs } from '../types';
import { block, planTabButtons, type ShownTab, type Section } from './organise';
import type { Part } from './parts';
import type { PlanModel } from './plan-model';
import { formatMoney } from '../../../lib/format';

/** Whole dollars, the card's one money form. */
export const usd = (n: number): string => formatMoney(n);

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

/** The village's money map (the helpers draw it). */
export function moneyMap(m: PlanModel): Section | null {
  return m.village ? { title: 'Money map', body: moneyMapSection(m.village) } : null;
}

export interface PlanViewParts {
  model: PlanModel;
  /** The tabs there, the one shown and its sections. */
  tabs: ShownTab;
  open: ReadonlySet<string>;
  footer: HtmlValue;
}

/** The plan view of a new homestead in parts: above the blocks, each block, and the foot. */
export interface PlanViewOut {
  /** The head and the tab buttons. */
  top: Part[];
  blocks: Part[];
  foot: Part;
}

/** The whole plan view of a new homestead, in parts: the head, the tabs, each block, the foot. */
export function planView(p: PlanViewParts): PlanViewOut {
  const { model } = p;
  const fams = model.inputs.families ?? [];
  const famTabs =
    model.village?.style === 'clan'
      ? html`<div class="dp-famtabs" role="tablist" aria-label="Whose plan">${fams.map(
          (f) =>
            html`<button type="button" role="tab" class="dp-ptab${f.id === (model.inputs.viewFamily ?? fams[0]?.id) ? ' is-on' : ''}" data-a="family" data-v="${f.id}">${f.name}</button>`,
        )}</div>`
      : '';
  const head = html`<div class="dp-head"><p class="dp-who">${headerLine(model.inputs)}</p><button type="button" class="dp-link" data-a="edit">Edit answers</button></div>
${famTabs}
<div class="dp-stats">${statHtml(firstStat(model))}${statHtml(moveStat(model))}${statHtml(monthlyStat(model))}</div>
<p class="dp-disclaimer">${DISCLAIMER_HTML}</p>
`;
  return {
    top: [
      { key: 'head', markup: head },
      { key: 'tabs', markup: planTabButtons(p.tabs) },
    ],
    blocks: p.tabs.sections.map((s) => ({ key: `block:${s.title}`, markup: block(s, p.open) })),
    foot: {
      key: 'foot',
      markup: html`
${p.footer}`,
    },
  };
}
