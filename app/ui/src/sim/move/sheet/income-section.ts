// "Earn from the land": every way to earn here, scaled to the units chosen and grouped by how
// well it fits, with the time the adults have left after chores and the land the plan has.
import { html, type Html } from '../../panels/html';
import type { ChorePlan } from '../../chores/plan';
import { fmtUsd } from '../../solvane';
import { VIDEO_SEARCH } from '../roadmap-table';
import { adultChoreHours, DEFAULT_SPARE_HOURS, meter, spareHours } from '../helpers/chores';
import {
  grazingAcres,
  incomeOptions,
  milkRule,
  type Fit,
  type IncomeCounty,
  type IncomeOption,
} from '../helpers/income';
import { INCOME_OPTIONS } from '../helpers/income-table';
import type { MoveInputs } from '../types';
import { link, source } from './links';
import type { Section } from './organise';

/** Spare hours a week an adult may give, at most. */
export const SPARE_HOURS_MAX = 80;
/** Below this many acres an option's land reads "little". */
const LITTLE_LAND_AC = 0.05;

const FIT_GROUPS: readonly { fit: Fit; title: string }[] = [
  { fit: 'good', title: 'Works well here' },
  { fit: 'maybe', title: 'Could work' },
  { fit: 'no', title: "Won't work here" },
];

const oneDecimal = (x: number) => String(Math.round(x * 10) / 10);
/** Dollars with the sign before the "$": −$100. */
const signed = (n: number) => (Math.round(n) < 0 ? `−${fmtUsd(-n)}` : fmtUsd(n));
const range = ([lo, hi]: readonly [number, number]) =>
  hi > lo ? `${signed(lo)} to ${signed(hi)}` : signed(lo);

/** The picks with one income added (units chosen so far, else its default) or taken out. */
export function toggleIncome(
  picks: MoveInputs['income'],
  id: string,
  chosenUnits: number | undefined,
): NonNullable<MoveInputs['income']> {
  const list = picks ?? [];
  if (list.some((p) => p.id === id)) return list.filter((p) => p.id !== id);
  const def = INCOME_OPTIONS.find((d) => d.id === id);
  if (!def) return list;
  const units = chosenUnits && def.choices.includes(chosenUnits) ? chosenUnits : def.units;
  return [...list, { id, units }];
}

/** Every option's units: the picked ones', else the ones chosen on the card and not picked yet. */
function chosenOf(
  inputs: Pick<MoveInputs, 'income'>,
  units: Readonly<Record<string, number>>,
): { id: string; units: number }[] {
  const picked = inputs.income ?? [];
  const unpicked = Object.entries(units)
    .filter(([id]) => !picked.some((p) => p.id === id))
    .map(([id, n]) => ({ id, units: n }));
  return [...picked, ...unpicked];
}

function option(o: IncomeOption, picked: boolean): Html {
  const d = o.def;
  const fact = (label: string, value: string) =>
    html`<span><small>${label}</small> ${value}</span>`;
  const income = o.incomeYr[1] > 0 ? range(o.incomeYr) : 'ask locally';
  return html`<div class="dp-inc dp-fit-${o.fit}${picked ? ' is-picked' : ''}"><b>${d.name}</b>
<select data-f="incomeUnits" data-v="${d.id}" aria-label="${`How many ${d.unit}`}">${d.choices.map((n) => html`<option value="${n}"${n === o.units ? html` selected` : ''}>${n} ${d.unit}</option>`)}</select>
<button type="button" class="dp-mark${picked ? ' is-on' : ''}" aria-pressed="${String(picked)}" data-a="income" data-v="${d.id}">${picked ? 'Picked' : 'Pick'}</button>
<p>${o.why}</p>
<p class="dp-facts">${fact('Startup', fmtUsd(o.startup))}${fact('Costs a year', o.costYr > 0 ? fmtUsd(o.costYr) : '—')}${fact('Income a year', income)}${fact('Hours a week', oneDecimal(o.hoursWk))}${fact('Land', o.acres < LITTLE_LAND_AC ? 'little' : `${oneDecimal(o.acres)} ac`)}${fact('First money', `month ${d.firstMonth}`)}</p>
<p><b>Needs:</b> ${d.needs}. <b>Watch for:</b> ${d.watch}.${d.costsMissing ? " Some costs aren't in the source; a dash means price it locally." : ''}</p>
<p class="dp-note">${d.sources.map((s, i) => html`${i ? ' · ' : ''}${source(s)}`)} · ${link('YouTube how-tos', VIDEO_SEARCH + encodeURIComponent(d.video))}</p></div>`;
}

export function incomeSection(
  inputs: MoveInputs,
  county: IncomeCounty | null | undefined,
  plan: ChorePlan,
  units: Readonly<Record<string, number>>,
): Section {
  const options = incomeOptions(inputs, county, chosenOf(inputs, units));
  const pickedIds = new Set((inputs.income ?? []).map((p) => p.id));
  const picked = options.filter((o) => pickedIds.has(o.def.id));
  const sum = (f: (o: IncomeOption) => number) => picked.reduce((t, o) => t + f(o), 0);
  const time = meter(
    sum((o) => o.hoursWk),
    spareHours(plan, inputs.spareHours),
    'hours a week',
  );
  const land = meter(
    sum((o) => o.acres),
    inputs.acres,
    'acres',
  );
  const grazing = grazingAcres(county);
  const milk = milkRule(county);
  const bar = (label: string, m: ReturnType<typeof meter>) =>
    html`<div class="dp-meter${m.over ? ' is-over' : ''}"><span>${label}</span><span class="dp-bar"><i style="width:${Math.round(Math.min(1, m.have > 0 ? m.used / m.have : m.used > 0 ? 1 : 0) * 100)}%"></i></span><small>${m.text}</small></div>`;
  const cost = sum((o) => o.costYr);
  const low = sum((o) => o.incomeYr[0]);
  const high = sum((o) => o.incomeYr[1]);
  const totals = picked.length
    ? html`<div class="dp-stats"><div class="dp-stat"><span>Startup</span><b>${fmtUsd(sum((o) => o.startup))}</b></div><div class="dp-stat"><span>Costs a year</span><b>${fmtUsd(cost)}</b></div><div class="dp-stat"><span>Income a year</span><b>${range([low, high])}</b></div><div class="dp-stat"><span>Net a year</span><b>${range([low - cost, high - cost])}</b></div></div>`
    : '';
  return {
    title: 'Earn from the land',
    body: html`<p>Pick as many as you like. Numbers come from university extension budgets, scaled to how many you choose; what sells and for how much depends on buyers near you.</p>
${bar('Time', time)}<label class="dp-row">Spare hours a week, each adult <input type="number" min="0" max="${SPARE_HOURS_MAX}" value="${inputs.spareHours ?? ''}" placeholder="${DEFAULT_SPARE_HOURS}" data-f="spare"></label>
${bar('Land', land)}
<p class="dp-note">Chores already take about ${oneDecimal(adultChoreHours(plan))} hours a week. Grazing: about ${grazing.acres} acres per cow-calf pair here (${grazing.source}).</p>
${totals}
${FIT_GROUPS.map((g) => {
  const list = options.filter((o) => o.fit === g.fit);
  return list.length
    ? html`<h4>${g.title}</h4>${list.map((o) => option(o, pickedIds.has(o.def.id)))}`
    : '';
})}
<div class="dp-inc"><b>Milk (cow or goat)</b><p>${milk.text} Milking is twice a day. ${source(milk.source)}</p></div>`,
  };
}
