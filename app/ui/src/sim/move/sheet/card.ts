// Painting the plan card: the view tabs, the body of the shown view and the footer. A repaint
// keeps the focus and selection of a field being typed in and each view's scroll position; the
// plan view of a household's new homestead writes the money summary.
import { html, type Html } from '../../panels/html';
import type { CardView } from './host';
import { moneyOfModel, planModel, type PlanModel } from './plan-model';
import { writeMoveMoney } from './money';
import { planView } from './plan-view';
import { loansSection, monthlySection, savingsSection, vehiclesSection } from './sections';
import { LOCATION_SECTIONS, type Section } from './organise';
import { locationView, rulesSection, worksSection } from './location-view';
import { countyCard } from './county-card';
import { soilBlock } from './soil-block';
import { foodSection } from './food-section';
import { designSection } from './design-section';
import { homeTypesSection } from './home-types';
import { wasteSection } from './waste-section';
import { checklistSection } from './land-checklist';
import { wildlifeSection } from './wildlife-section';
import { retrofitCard } from './retrofit-card';
import { roadmapView } from './roadmap-view';
import { FOOTER } from './footer';
import { choresSection, chorePlanOf } from './chores-section';
import { deliveredSection } from './delivered-section';
import { usedSection } from './used-section';
import { pickupsHtml } from './pickups';
import { securitySection } from './security-section';
import { incomeSection } from './income-section';
import { toolsSection } from './tools-section';
import { kitsOf } from './plan-extras';
import { gardenPlanOf } from './garden-actions';
import type { SheetCore } from './core';

const VIEWS: readonly { id: CardView; label: string }[] = [
  { id: 'roadmap', label: 'Roadmap' },
  { id: 'location', label: 'Location' },
  { id: 'plan', label: 'Plan' },
];

/** A field's place to come back to after a repaint. */
interface Focus {
  selector: string;
  start: number | null;
  end: number | null;
}

function focusOf(card: HTMLElement): Focus | null {
  const el = document.activeElement;
  if (!(el instanceof HTMLInputElement) || !card.contains(el)) return null;
  const f = el.dataset.f;
  const field = el.dataset.field;
  const selector = f
    ? `[data-f="${f}"]${el.dataset.v ? `[data-v="${el.dataset.v}"]` : ''}`
    : field
      ? `[data-field="${field}"]`
      : el.className
        ? `.${el.className.split(' ')[0]}`
        : '';
  if (!selector) return null;
  let start: number | null = null;
  let end: number | null = null;
  try {
    start = el.selectionStart;
    end = el.selectionEnd;
  } catch {
    // number fields have no selection
  }
  return { selector, start, end };
}

function restoreFocus(card: HTMLElement, f: Focus | null): void {
  if (!f) return;
  const el = card.querySelector<HTMLInputElement>(f.selector);
  if (!el) return;
  el.focus();
  try {
    if (f.start !== null && f.end !== null) el.setSelectionRange(f.start, f.end);
  } catch {
    // not every field takes a selection
  }
}

export class CardPainter {
  constructor(private readonly s: SheetCore) {}

  model(): PlanModel {
    const h = this.s.host;
    return planModel(
      h.scene(),
      this.s.inputs,
      h.county(),
      this.s.state.marks,
      h.feed(),
      this.s.today(),
    );
  }

  /** The sections of the plan view the sheet draws. */
  planSections(m: PlanModel): Section[] {
    const h = this.s.host;
    const placed = h.scene();
    const marks = this.s.state.marks;
    const lines = h.buildMaterials?.() ?? [];
    const out: (Section | null)[] = [
      foodSection(this.s),
      soilBlock(this.s),
      homeTypesSection(this.s),
      designSection(this.s),
      wasteSection(this.s),
      loansSection(m, marks),
      deliveredSection(placed, m.inputs, h.county(), marks),
      usedSection(m.inputs),
      vehiclesSection(m.inputs, pickupsHtml(m.inputs, lines)),
      securitySection(this.s.roadFor().steps, placed),
      savingsSection(placed, m.inputs, h.county()),
      choresSection(this.s),
      incomeSection(m.inputs, h.county(), chorePlanOf(this.s), this.s.ui.incomeUnits),
      toolsSection(kitsOf(placed, h.fenceDrawn?.() ?? false), m.inputs),
      monthlySection(m),
    ];
    return out.filter((x): x is Section => x !== null);
  }

  locationSections(): Section[] {
    const s = this.s;
    const c = s.host.county();
    const sections = [
      worksSection(s.inputs, c, s.host.checks()),
      rulesSection(s.inputs, c),
      checklistSection(s),
      wildlifeSection(s),
    ].filter((x): x is Section => x !== null);
    return sections.sort(
      (a, b) => LOCATION_SECTIONS.indexOf(a.title) - LOCATION_SECTIONS.indexOf(b.title),
    );
  }

  body(): Html {
    const s = this.s;
    const ui = s.ui;
    if (s.view === 'location')
      return html`${countyCard(s)}${locationView(
        {
          inputs: s.inputs,
          county: s.host.county(),
          pinText: ui.pinText,
          pinMsg: ui.pinMsg,
          instead: ui.instead,
          ground: s.host.ground?.() ?? null,
          neighbourhood: s.host.neighbourhood?.() ?? null,
          contours: s.host.contours?.() ?? false,
        },
        this.locationSections(),
        ui.open,
      )}`;
    if (s.view === 'roadmap') return roadmapView(s);
    if (s.inputs.mode === 'retrofit') return retrofitCard(s);
    const m = this.model();
    const money = moneyOfModel(m, s.host.now());
    if (money) writeMoveMoney(money);
    return planView({
      model: m,
      sections: this.planSections(m),
      tab: ui.cardTab,
      open: ui.open,
      footer: FOOTER,
    });
  }

  paint(): void {
    const s = this.s;
    const focus = focusOf(s.card);
    const tabs = html`<div class="dp-top"><div class="dp-views" role="tablist" aria-label="Move plan">${VIEWS.map(
      (v) =>
        html`<button type="button" role="tab" class="dp-view${s.view === v.id ? ' is-on' : ''}" aria-selected="${String(s.view === v.id)}" data-a="view" data-v="${v.id}">${v.label}</button>`,
    )}</div><button type="button" class="dp-x" data-a="close" aria-label="Close">×</button></div>`;
    s.paintHtml(s.card, html`${tabs}<div class="dp-body">${this.body()}</div>`);
    const body = s.card.querySelector('.dp-body');
    if (body) body.scrollTop = s.ui.scroll[s.view];
    restoreFocus(s.card, focus);
    if (s.ui.previewDay !== null && s.ui.playTimer === null)
      s.host.garden?.(gardenPlanOf(s), s.ui.previewDay);
  }
}
