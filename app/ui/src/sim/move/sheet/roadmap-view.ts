// The roadmap view: the bank, the stops in order with how far the bank fills each, buying and
// marking, the season notes and the shortfall.
import { html, type Html } from '../../panels/html';
import { DISCLAIMER_HTML } from '../../panels/disclaimer';
import {
  loggedToday,
  loggingStreak,
  stepStates,
  timeToSave,
  type StepState,
} from '../helpers/roadmap-state';
import type { RoadmapStep } from '../types';
import { bankOf } from './ledger';
import { shiftedRoad } from './road';
import { FOOTER } from './footer';
import { usd } from './plan-view';
import type { SheetCore } from './core';

export const FUND_STEPS = [25, 100, 500] as const;

/** The bank's figures: money, the monthly saving (less loans before the move) and the ledger shown. */
function bankFigures(s: SheetCore) {
  const inputs = s.inputs;
  const village = inputs.household === 'village' && !!inputs.families?.length;
  const fam = village ? inputs.families?.find((f) => f.id === inputs.viewFamily) : undefined;
  const who = fam?.id;
  const funds = bankOf(inputs, who);
  let monthly = fam ? fam.monthly : inputs.monthly;
  let notes: { step: string; text: string }[] = [];
  if (!village && inputs.mode !== 'retrofit') {
    const fin = shiftedRoad(s.host.scene(), inputs, s.host.county(), s.state.marks, s.today());
    monthly = Math.max(0, monthly - fin.before);
    notes = fin.notes;
  }
  const log = who ? s.state.funds.filter((e) => e.who === who) : s.state.funds;
  return { funds, monthly, log, notes, name: fam?.name ?? null };
}

function stateLine(x: StepState<RoadmapStep>, monthly: number): string {
  if (x.state === 'done') return 'Bought';
  if (x.state === 'have') return 'Had it';
  if (x.state === 'ready') return 'Ready to buy';
  if (x.state === 'next') return `${Math.floor(x.fill * 100)}% · ${timeToSave(x.need, monthly)}`;
  return timeToSave(x.need, monthly);
}

function stop(s: SheetCore, x: StepState<RoadmapStep>, monthly: number): Html {
  const open = s.ui.openStop === x.s.id;
  const marked = x.state === 'done' || x.state === 'have';
  const fresh = s.ui.fresh.includes(x.s.id);
  const detail = open
    ? html`<div class="rg-detail"><p>${x.s.why}</p>${x.s.lines.map((l) => html`<div class="rg-line"><span>${l.name}</span><b>${l.price > 0 ? usd(l.price) : '—'}</b></div>`)}
${x.state === 'done' ? html`<button type="button" data-a="buy" data-v="${x.s.id}">Undo “bought”</button>` : x.state === 'have' ? html`<button type="button" data-a="mark" data-v="${x.s.id}" data-m="have">Undo “had it”</button>` : html`<button type="button" data-a="mark" data-v="${x.s.id}" data-m="have">I already have it</button>`}</div>`
    : '';
  return html`<li class="rg-stop is-${x.state}${fresh ? ' is-fresh' : ''}" style="--fill:${x.fill.toFixed(3)}"><button type="button" class="rg-node" data-a="stop" data-v="${x.s.id}" aria-expanded="${String(open)}"><b>${x.s.title}</b>${marked ? '' : html` <span>${usd(x.s.cost)}</span>`}</button>
<small>${stateLine(x, monthly)}</small>
${x.state === 'ready' ? html`<button type="button" class="rg-buy" data-a="buy" data-v="${x.s.id}">I bought it</button><button type="button" data-a="mark" data-v="${x.s.id}" data-m="have">I already had it</button>` : ''}${detail}</li>`;
}

function bank(s: SheetCore, funds: number, logged: boolean): Html {
  const ui = s.ui;
  const controls = ui.setting
    ? html`<label>What's in the bank now <input type="text" inputmode="numeric" class="rg-set" data-f="balance"></label><button type="button" data-a="fund" data-v="setSave">Save</button><button type="button" data-a="fund" data-v="setCancel">Cancel</button>`
    : html`${FUND_STEPS.map((n) => html`<button type="button" data-a="fund" data-v="${n}">+$${n}</button>`)}<input type="text" inputmode="numeric" class="rg-other" data-f="amount" placeholder="other" aria-label="Other amount"><button type="button" data-a="fund" data-v="other" aria-label="Add">+</button>
<p class="rg-hint">${logged ? 'Logged today. ' : 'Put money aside today? Log it to keep your streak. '}<button type="button" class="dp-link" data-a="fund" data-v="set">Set my balance</button></p>`;
  return html`<div class="rg-bank"><span>In the bank</span><b>${usd(funds)}</b>${ui.pop !== null ? html`<em class="rg-pop">+${usd(ui.pop)}</em>` : ''}${controls}</div>`;
}

export function roadmapView(s: SheetCore): Html {
  const road = s.roadFor();
  const b = bankFigures(s);
  const states = stepStates(road.steps, b.funds);
  const done = states.filter((x) => x.state === 'done' || x.state === 'have').length;
  const streak = loggingStreak(b.log, s.today());
  const logged = loggedToday(b.log, s.today());
  const focus = states.find((x) => x.state === 'ready') ?? states.find((x) => x.state === 'next');
  const focusCard =
    states.length === 0
      ? html`<div class="rg-focus"><b>Nothing to buy yet</b><span>The road starts on the lot</span><small>Add systems to the lot and each one becomes a stop here.</small></div>`
      : !focus
        ? html`<div class="rg-focus"><b>All done</b><span>Everything on the list is yours</span><small>Add more to the lot and the road grows.</small></div>`
        : focus.state === 'ready'
          ? html`<div class="rg-focus"><b>Ready to buy</b><span>${focus.s.title}</span><small>${usd(focus.s.cost)} · it's in the bank</small></div>`
          : html`<div class="rg-focus"><b>Next up</b><span>${focus.s.title}</span><small>${usd(focus.s.cost * focus.fill)} of ${usd(focus.s.cost)} · ${timeToSave(focus.need, b.monthly)}</small></div>`;
  return html`<div class="rg-top"><span class="rg-level" title="Stops you've finished, plus one">Level ${done + 1} / ${states.length + 1}</span>
<span class="rg-streak${logged ? ' is-lit' : ''}" title="Days in a row you logged money">${streak} day${streak === 1 ? '' : 's'}</span>${b.name ? html`<span>${b.name}</span>` : ''}
<button type="button" class="dp-link" data-a="edit">Edit answers (money, people, place)</button></div>
${focusCard}${bank(s, b.funds, logged)}
<ol class="rg-path">${states.map((x) => stop(s, x, b.monthly))}</ol>
${road.shortBy > 0 ? html`<p>You're ${usd(road.shortBy)} short with no monthly savings.</p>` : ''}
${b.notes.map((n) => html`<p class="dp-note">☂ ${n.text}</p>`)}
<p class="dp-disclaimer">${DISCLAIMER_HTML}</p>${FOOTER}`;
}
