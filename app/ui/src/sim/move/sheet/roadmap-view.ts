// The roadmap view: the helpers' roadmap graphic over the road shown, with the bank (the viewed
// family's in a village), the monthly saving less loans due before the move, the open stop's
// details, then the shortfall, the season notes and the footer.
import { html, type Html } from '../../panels/html';
import { DISCLAIMER_HTML } from '../../panels/disclaimer';
import { roadmapGraphic } from '../helpers/roadmap-graphic';
import type { MoveInputs, RoadmapStep } from '../types';
import { usedLine } from './used-section';
import { bankOf } from './ledger';
import { shiftedRoad } from './road';
import { stopPictures } from './stop-pictures';
import { FOOTER } from './footer';
import { usd } from './plan-view';
import type { SheetCore } from './core';

/** The bank's figures: money, the monthly saving (less loans before the move) and the ledger shown. */
function bankFigures(s: SheetCore) {
  const inputs = s.inputs;
  const village = inputs.household === 'village' && !!inputs.families?.length;
  const fam = village ? inputs.families?.find((f) => f.id === inputs.viewFamily) : undefined;
  const who = fam?.id;
  let monthly = fam ? fam.monthly : inputs.monthly;
  let notes: { step: string; text: string }[] = [];
  if (!village && inputs.mode !== 'retrofit') {
    const fin = shiftedRoad(s.host.scene(), inputs, s.host.county(), s.state.marks, s.today());
    monthly = Math.max(0, monthly - fin.before);
    notes = fin.notes;
  }
  const log = who ? s.state.funds.filter((e) => e.who === who) : s.state.funds;
  return { funds: bankOf(inputs, who), monthly, log, notes, name: fam?.name ?? null };
}

/** The open stop: why, the cost lines, and undoing a mark or saying it was had. */
function details(step: RoadmapStep, used: MoveInputs['used']): Html {
  const mark = step.mark;
  return html`<p>${step.why}</p>${step.lines.map((l) => html`<div class="rg-line"><span>${l.name}</span><b>${l.price > 0 ? usd(l.price) : '—'}</b></div>${usedLine(l, step.id, used)}`)}
${mark === 'done' ? html`<button type="button" data-a="buy" data-v="${step.id}">Undo “bought”</button>` : mark === 'have' ? html`<button type="button" data-a="mark" data-v="${step.id}" data-m="have">Undo “had it”</button>` : html`<button type="button" data-a="mark" data-v="${step.id}" data-m="have">I already have it</button>`}`;
}

export function roadmapView(s: SheetCore): Html {
  const road = s.roadFor();
  const b = bankFigures(s);
  const graphic = roadmapGraphic({
    rm: road,
    funds: b.funds,
    monthly: b.monthly,
    log: b.log,
    details: (step) => details(step, s.inputs.used),
    open: s.ui.openStop,
    fresh: new Set(s.ui.fresh),
    pop: s.ui.pop,
    setting: s.ui.setting,
    who: b.name,
    today: s.today(),
    pics: s.host.thumb ? stopPictures(s.host.scene(), s.inputs, s.host.thumb.bind(s.host)) : {},
  });
  return html`${graphic}
${road.shortBy > 0 ? html`<p>You're ${usd(road.shortBy)} short with no monthly savings.</p>` : ''}
${b.notes.map((n) => html`<p class="dp-note">☂ ${n.text}</p>`)}
<p class="dp-disclaimer">${DISCLAIMER_HTML}</p>${FOOTER}`;
}
