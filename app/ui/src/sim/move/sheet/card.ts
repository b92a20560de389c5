// Painting the plan card: the view tabs, the body of the shown view and the footer. A repaint
// keeps the focus and selection of a field being typed in and each view's scroll position; the
// plan view of a household's new homestead writes the money summary.
import { html, replaceHtml, type Html } from '../../panels/html';
import type { CardView } from './host';
import { moneyOfModel, planModel, roadOfModel, type PlanModel } from './plan-model';
import { writeMoveMoney } from './money';
import { moneyMap, planView } from './plan-view';
import { PartPainter, type Part, type PlacedPart } from './parts';
import { TabPanes } from './tab-panes';
import { loansSection, monthlySection, savingsSection, vehiclesSection } from './sections';
import {
  LOCATION_SECTIONS,
  maybe,
  shownTab,
  sure,
  type Section,
  type SectionMaker,
} from './organise';
import { locationView, rulesSection, worksSection } from './location-view';
import { countyCard } from './county-card';
import { soilBlock, SOIL_TITLE } from './soil-block';
import { foodSection, FOOD_TITLE } from './food-section';
import { designSection, DESIGN_TITLE } from './design-section';
import { homeTypesSection, HOME_TYPES_TITLE } from './home-types';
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
import type { ChorePlan } from '../../chores/plan';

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

/** A view's body made of one part. */
const whole = (key: string, markup: Html): Part[] => [{ key, markup }];

export class CardPainter {
  private readonly parts = new PartPainter();
  /** The plan view's blocks, a pane for each tab. */
  private readonly panes = new TabPanes();
  /** The body the parts are painted in. */
  private bodyEl: HTMLElement | null = null;
  /** The markup of the view tabs last painted. */
  private tabs = '';
  /** The view whose scroll position the body holds, null until one is put there. */
  private scrolledView: CardView | null = null;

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

  /** The sections of the plan view the sheet draws, each built only when its tab needs it. */
  planSections(m: PlanModel): SectionMaker[] {
    const s = this.s;
    const h = s.host;
    const placed = h.scene();
    const marks = s.state.marks;
    let chores: ChorePlan | undefined;
    const chorePlan = () => (chores ??= chorePlanOf(s));
    return [
      maybe('Money map', () => moneyMap(m)),
      maybe(FOOD_TITLE, () => foodSection(s)),
      sure(SOIL_TITLE, () => soilBlock(s)),
      maybe(HOME_TYPES_TITLE, () => homeTypesSection(s)),
      sure(DESIGN_TITLE, () => designSection(s)),
      sure('Waste and drinking water', () => wasteSection(s)),
      sure('Pay over time', () => loansSection(m, marks)),
      sure('Delivered to your door', () =>
        deliveredSection(placed, m.inputs, h.county(), marks, m.steps),
      ),
      sure('Buying used', () => usedSection(m.inputs)),
      sure('My vehicles', () =>
        vehiclesSection(m.inputs, pickupsHtml(m.inputs, h.buildMaterials?.() ?? [])),
      ),
      sure('Security during the build', () => securitySection(roadOfModel(m).steps, placed)),
      sure('Savings finder', () => savingsSection(placed, m.inputs, h.county())),
      maybe('Chores and roles', () => choresSection(s, chorePlan())),
      sure('Earn from the land', () =>
        incomeSection(m.inputs, h.county(), chorePlan(), s.ui.incomeUnits),
      ),
      maybe('Tools: buy, rent or borrow', () =>
        toolsSection(kitsOf(placed, h.fenceDrawn?.() ?? false), m.inputs),
      ),
      sure('Monthly costs after move-in', () => monthlySection(m)),
    ];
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

  /** The shown view's body in parts (the plan view's blocks in the panes of their tabs). */
  body(): (Part | PlacedPart)[] {
    const s = this.s;
    const ui = s.ui;
    if (s.view === 'location')
      return whole(
        'view:location',
        html`${countyCard(s)}${locationView(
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
        )}`,
      );
    if (s.view === 'roadmap') return whole('view:roadmap', roadmapView(s));
    if (s.inputs.mode === 'retrofit') return whole('view:retrofit', retrofitCard(s));
    const m = this.model();
    const money = moneyOfModel(m, s.host.now());
    if (money) writeMoveMoney(money);
    const tabs = shownTab(this.planSections(m), ui.cardTab);
    const v = planView({ model: m, tabs, open: ui.open, footer: FOOTER });
    return [...v.top, ...this.panes.paint(tabs, v.blocks), v.foot];
  }

  /**
   * Paints the shown view, making anew only the parts that changed, at the view's scroll position
   * (kept as the body scrolls). The position is put back only when the body comes to show another
   * view, or anew, or after the card was hidden: a repaint within a view leaves the scroll where
   * the user has it (also before its scroll event lands) and does not make the browser lay the
   * card out before the frame does.
   */
  paint(): void {
    const s = this.s;
    const focus = focusOf(s.card);
    const body = this.frame();
    this.parts.paint(body, this.body());
    if (this.scrolledView !== s.view) {
      body.scrollTop = s.ui.scroll[s.view];
      this.scrolledView = s.view;
    }
    restoreFocus(s.card, focus);
    if (s.ui.previewDay !== null && s.ui.playTimer === null)
      s.host.garden?.(gardenPlanOf(s), s.ui.previewDay);
  }

  /** The card was hidden: the next paint puts the view's scroll position back. */
  hidden(): void {
    this.scrolledView = null;
  }

  /** The view tabs, painted again when they change, and the body the parts go in. */
  private frame(): HTMLElement {
    const s = this.s;
    const tabs = html`<div class="dp-top"><div class="dp-views" role="tablist" aria-label="Move plan">${VIEWS.map(
      (v) =>
        html`<button type="button" role="tab" class="dp-view${s.view === v.id ? ' is-on' : ''}" aria-selected="${String(s.view === v.id)}" data-a="view" data-v="${v.id}">${v.label}</button>`,
    )}</div><button type="button" class="dp-x" data-a="close" aria-label="Close">×</button></div>`;
    const top = s.card.firstElementChild;
    const body = top?.nextElementSibling;
    if (top && body instanceof HTMLElement && body === this.bodyEl) {
      if (this.tabs !== tabs.text) replaceHtml(top, tabs);
      this.tabs = tabs.text;
      return body;
    }
    s.paintHtml(s.card, html`${tabs}<div class="dp-body"></div>`);
    this.tabs = tabs.text;
    this.parts.reset();
    this.panes.reset();
    this.scrolledView = null;
    const made = s.card.lastElementChild as HTMLElement;
    made.addEventListener('scroll', () => {
      s.ui.scroll[s.view] = made.scrollTop;
    });
    this.bodyEl = made;
    return made;
  }
}
