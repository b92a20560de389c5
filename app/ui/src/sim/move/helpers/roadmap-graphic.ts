// The roadmap as a game board: a hero block (level, streak, the step in focus, the bank) and a
// path of stops, each filled as far as the bank covers it, ending at the move-in stop. Markup only:
// every text goes through the escaping template; actions are `data-act` buttons the sheet wires.
import { html, iconMarkup, type Html } from '../../panels/html';
import { fmtUsd } from '../../solvane';
import type { Schedule } from '../money/schedule';
import type { RoadmapStep } from '../types';
import { moveIcon, stepIcon } from './icons';
import {
  loggedToday,
  loggingStreak,
  stepStates,
  timeToSave,
  type StepState,
} from './roadmap-state';
import type { LedgerEntry } from './types';

/** Quick amounts the bank offers. */
export const QUICK_ADDS = [25, 100, 500] as const;
/** Pictures a stop shows before "+<n>". */
const MAX_PICS = 4;
const RING_R = 20;
const RING = 2 * Math.PI * RING_R;

export interface RoadmapGraphicArgs {
  rm: Pick<Schedule, 'steps' | 'moveInMonth' | 'doneMonth'>;
  funds: number;
  monthly: number;
  log: readonly LedgerEntry[];
  /** Picture addresses of each step's items. */
  pics?: Readonly<Record<string, readonly string[]>>;
  /** The open stop's details. */
  details?: (step: RoadmapStep) => Html;
  /** The open stop's id. */
  open?: string | null;
  /** Steps that just became ready. */
  fresh?: ReadonlySet<string>;
  /** The amount just added. */
  pop?: number | null;
  /** The balance is being set. */
  setting?: boolean;
  /** The family's name, in a village. */
  who?: string | null;
  /** Play the entrance. */
  enter?: boolean;
  today?: Date;
}

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

function ring(fill: number, icon: string): Html {
  const off = (RING * (1 - Math.min(1, Math.max(0, fill)))).toFixed(2);
  return html`<span class="rg-ring"
    ><svg viewBox="0 0 48 48" aria-hidden="true"
      ><circle class="rg-ring-bg" cx="24" cy="24" r="${RING_R}" /><circle
        class="rg-ring-fg"
        cx="24"
        cy="24"
        r="${RING_R}"
        stroke-dasharray="${RING.toFixed(2)}"
        stroke-dashoffset="${off}" /></svg
    >${iconMarkup(moveIcon(icon, 20))}</span
  >`;
}

function topLine(a: RoadmapGraphicArgs, states: readonly StepState<RoadmapStep>[], today: Date) {
  const had = states.filter((x) => x.state === 'done' || x.state === 'have').length;
  const streak = loggingStreak(a.log, today);
  const lit = loggedToday(a.log, today);
  return html`<div class="rg-top">
    <span class="rg-level" title="Stops you've finished, plus one"
      >Level ${had + 1}<small> / ${states.length + 1}</small></span
    >
    <span class="rg-streak${lit ? ' is-lit' : ''}" title="Days in a row you logged money"
      >${plural(streak, 'day')}</span
    >
    ${a.who ? html`<span class="rg-who">${a.who}</span>` : ''}
    <button type="button" class="rg-edit" data-act="edit">Edit answers (money, people, place)</button>
  </div>`;
}

function focusCard(states: readonly StepState<RoadmapStep>[], monthly: number): Html {
  const card = (kicker: string, title: string, line: string, icon: Html | string = '') =>
    html`<div class="rg-focus">${icon}<div><small>${kicker}</small><b>${title}</b><span>${line}</span></div></div>`;
  if (states.length === 0)
    return card(
      'Nothing to buy yet',
      'The road starts on the lot',
      'Add systems to the lot and each one becomes a stop here.',
    );
  const ready = states.find((x) => x.state === 'ready');
  const next = states.find((x) => x.state === 'next');
  const f = ready ?? next;
  if (!f)
    return card(
      'All done',
      'Everything on the list is yours',
      'Add more to the lot and the road grows.',
    );
  const icon = ring(f.fill, stepIcon(f.s.id));
  if (f === ready)
    return card('Ready to buy', f.s.title, `${fmtUsd(f.s.cost)} · it's in the bank`, icon);
  return card(
    'Next up',
    f.s.title,
    `${fmtUsd(f.s.cost * f.fill)} of ${fmtUsd(f.s.cost)} · ${timeToSave(f.need, monthly)}`,
    icon,
  );
}

function bank(a: RoadmapGraphicArgs, today: Date): Html {
  const head = html`<div class="rg-bank-head">
    <small>In the bank</small><b>${fmtUsd(a.funds)}</b>${
      a.pop ? html`<span class="rg-pop">+${fmtUsd(a.pop)}</span>` : ''
    }
  </div>`;
  if (a.setting)
    return html`<div class="rg-bank">
      ${head}
      <label class="rg-set"
        >What's in the bank now
        <input type="text" inputmode="numeric" data-field="balance" autocomplete="off"
      /></label>
      <button type="button" data-act="set-save">Save</button>
      <button type="button" data-act="set-cancel">Cancel</button>
    </div>`;
  const hint = loggedToday(a.log, today)
    ? 'Logged today. '
    : 'Put money aside today? Log it to keep your streak. ';
  return html`<div class="rg-bank">
    ${head}
    <div class="rg-adds">
      ${QUICK_ADDS.map(
        (n) => html`<button type="button" data-act="add" data-amt="${n}">+$${n}</button>`,
      )}
      <input type="text" inputmode="numeric" placeholder="other" data-field="amount" autocomplete="off" />
      <button type="button" data-act="add-other">Add</button>
    </div>
    <p class="rg-hint">${hint}<button type="button" class="rg-link" data-act="set">Set my balance</button></p>
  </div>`;
}

function stateLine(x: StepState<RoadmapStep>, monthly: number): string {
  switch (x.state) {
    case 'done':
      return 'Bought';
    case 'have':
      return 'Had it';
    case 'ready':
      return 'Ready to buy';
    case 'next':
      return `${Math.floor(x.fill * 100)}% · ${timeToSave(x.need, monthly)}`;
    default:
      return timeToSave(x.need, monthly);
  }
}

function node(x: StepState<RoadmapStep>): Html {
  if (x.state === 'locked') return iconMarkup(moveIcon('lock', 18));
  if (x.state === 'done' || x.state === 'have') return iconMarkup(moveIcon('check', 18));
  if (x.state === 'next') return ring(x.fill, stepIcon(x.s.id));
  return iconMarkup(moveIcon(stepIcon(x.s.id), 18));
}

function pictures(list: readonly string[] | undefined): Html | string {
  if (!list || list.length === 0) return '';
  const more = list.length - MAX_PICS;
  return html`<span class="rg-pics"
    >${list.slice(0, MAX_PICS).map((src) => html`<img src="${src}" alt="" loading="lazy" />`)}${
      more > 0 ? html`<span class="rg-more">+${more}</span>` : ''
    }</span
  >`;
}

function stop(x: StepState<RoadmapStep>, a: RoadmapGraphicArgs): Html {
  const owned = x.state === 'done' || x.state === 'have';
  const open = a.open === x.s.id;
  const classes = [
    'rg-stop',
    `is-${x.state}`,
    a.fresh?.has(x.s.id) ? 'is-fresh' : '',
    open ? 'is-open' : '',
  ]
    .filter(Boolean)
    .join(' ');
  return html`<li class="${classes}" style="--fill:${x.fill.toFixed(3)}" data-step="${x.s.id}">
    <button type="button" class="rg-node" data-act="open" data-step="${x.s.id}" aria-expanded="${open}">
      ${node(x)}
    </button>
    <div class="rg-body">
      <div class="rg-title">
        <b>${x.s.title}</b>${owned ? '' : html`<span class="rg-cost">${fmtUsd(x.s.cost)}</span>`}
      </div>
      ${pictures(a.pics?.[x.s.id])}
      <div class="rg-state">${stateLine(x, a.monthly)}</div>
      ${
        x.state === 'ready'
          ? html`<div class="rg-acts">
            <button type="button" data-act="buy" data-step="${x.s.id}">I bought it</button>
            <button type="button" data-act="have" data-step="${x.s.id}">I already had it</button>
          </div>`
          : ''
      }
      ${open && a.details ? html`<div class="rg-details">${a.details(x.s)}</div>` : ''}
    </div>
  </li>`;
}

function goal(rm: RoadmapGraphicArgs['rm']): Html {
  const m = rm.moveInMonth;
  const title = m === 0 ? 'Move in now' : m === null ? 'Move in' : `Move in: month ${m}`;
  return html`<li class="rg-stop rg-goal">
    <span class="rg-node">${iconMarkup(moveIcon('shelter', 18))}</span>
    <div class="rg-body">
      <b>${title}</b>${
        rm.doneMonth !== null
          ? html`<div class="rg-state">everything paid by month ${rm.doneMonth}</div>`
          : ''
      }
    </div>
  </li>`;
}

/** The roadmap graphic's markup. */
export function roadmapGraphic(a: RoadmapGraphicArgs): Html {
  const today = a.today ?? new Date();
  const states = stepStates(a.rm.steps, a.funds);
  return html`<div class="rg${a.enter ? ' is-enter' : ''}">
    <div class="rg-hero">${topLine(a, states, today)} ${focusCard(states, a.monthly)} ${bank(a, today)}</div>
    <ol class="rg-path">
      ${states.map((x) => stop(x, a))} ${goal(a.rm)}
    </ol>
  </div>`;
}
