// The dashboard: the plan's title and progress, the next step, and a card per section with its
// checklist, the budget and the timeline.
import {
  appendChildren,
  el,
  figureHtml,
  figureLabel,
  formatMoney,
  formatMoneyRange,
  htmlToElement,
  iconElement,
  navigate,
  openCounty,
} from '../../lib';
import { estimateTag } from '../../lib/notes';
import type { CountyProfile } from '../../lib/types';
import { stateLocatorSvg } from '../../geo/pictures';
import { scoreColor, scoreInk } from '../../map/scale';
import { zoningChip } from '../../map/zoning';
import { PIONEERS, pioneerPortrait } from '../../views/pioneers';
import type { SolvaneCheck } from '../../sim/solvane';
import {
  launchList,
  lookupCounty,
  planDwellingLabel,
  planZoning,
  requiredItems,
  type PlanChecklist,
} from '../model';
import { COMMUNITY_PATHS } from '../vocab';
import { earlierVersionRow, syncStatusLine } from '../sync-status';
import { budgetCard, financeOf, timeline } from './budget';
import { checklist } from './checklist';
import { TEXT_SAVE_MS, type PlanCtx } from './context';
import { PLAN_SECTIONS, type SectionId } from './data';
import { DEFAULT_PLAN_TITLE } from '../vocab';
import { exportMasterPlan } from './export';
import { nextStep, progressOf, questionForItem, walkStart } from './next-step';
import { progressRing } from './ring';
import { checklistOf, sectionProgress } from './sections';
import { DESIGNED_ITEMS } from './what';

const BIG_RING = 112;
const CARD_RING = 52;
const LOCATOR_WIDTH = 84;
const PORTRAIT = 28;
const MAX_PEOPLE_ICONS = 6;
const TEXT_MAX = 60;

export const COMPLETE_LEDE =
  'Every key item is in place. Export it, print it, stick it on the fridge.';

export function dashboardLede(done: number, total: number): string {
  return done >= total
    ? COMPLETE_LEDE
    : `${done} of ${total} key items done. Each card ticks itself as you fill it in; open any card to work on it.`;
}

const CHECK_WORDS = ['Too small', 'No toilet', 'Hauled', 'Short', 'Greywater', 'Tight'];
const STATUS_WORDS: Readonly<Record<string, string>> = {
  pass: 'Covered',
  warn: 'Tight',
  fail: 'Missing',
  na: '—',
};
const STATUS_CHIP: Readonly<Record<string, string>> = {
  pass: 'allowed',
  warn: 'sometimes',
  fail: 'prohibited',
};

/** The short word on a math check's chip: the detail's own lead words when not passed, else the status's. */
export function checkWord(check: Pick<SolvaneCheck, 'status' | 'detail'>): string {
  if (check.status !== 'pass') {
    const lead = CHECK_WORDS.find((w) => check.detail.startsWith(w + ':'));
    if (lead) return lead;
  }
  return STATUS_WORDS[check.status] ?? '—';
}

function checkChip(check: SolvaneCheck): HTMLElement {
  const kind = STATUS_CHIP[check.status] ?? 'unknown';
  const icon = check.status === 'pass' ? 'check' : check.status === 'fail' ? 'close' : 'info';
  return el(
    'span',
    { class: `chip chip-${kind} pl-math-chip`, title: check.detail },
    iconElement(icon, 12),
    check.label,
    el('b', null, checkWord(check)),
  );
}

function emptyButton(ctx: PlanCtx, section: SectionId, text: string): HTMLElement {
  return el(
    'button',
    { type: 'button', class: 'pl-empty-btn', onclick: () => ctx.go({ kind: 'edit', section }) },
    iconElement('plus', 16),
    text,
  );
}

function chips(texts: readonly string[]): HTMLElement | null {
  return texts.length > 0
    ? el(
        'div',
        { class: 'pl-chips static' },
        texts.map((t) => el('span', { class: 'pl-chip on' }, t)),
      )
    : null;
}

/** A face beside the name it shows: the button's name is the text alone. */
function decorative(face: HTMLElement): HTMLElement {
  face.setAttribute('aria-hidden', 'true');
  return face;
}

function whyBody(ctx: PlanCtx): (Node | null)[] {
  const why = ctx.plan.why;
  const statement = why.statement.trim();
  const pioneers = why.thinkers
    .map((id) => PIONEERS.find((p) => p.id === id))
    .filter((p) => p !== undefined);
  return [
    statement
      ? el('blockquote', { class: 'pl-quote' }, statement)
      : emptyButton(ctx, 'why', 'Write your reasons, in your own words'),
    chips(why.motives),
    pioneers.length > 0
      ? el(
          'div',
          { class: 'pl-pioneers' },
          pioneers.map((p) =>
            el(
              'button',
              {
                type: 'button',
                class: 'pl-pioneer',
                onclick: () => navigate(`/thinkers?focus=${encodeURIComponent(p.id)}`),
              },
              decorative(pioneerPortrait(p, PORTRAIT, 'pl-portrait')),
              p.name,
            ),
          ),
        )
      : null,
  ];
}

function countyRow(code: string, first: boolean, ctx: PlanCtx): HTMLElement {
  const row = el(
    'button',
    {
      type: 'button',
      class: 'pl-where-row',
      dataset: { fips: code },
      onclick: () => openCounty(code),
    },
    el('span', { class: 'pl-muted' }, code),
  );
  const fill = (county: CountyProfile) => {
    const score = typeof county.score_overall === 'number' ? county.score_overall : null;
    const land = typeof county.land_cost_per_acre === 'number' ? county.land_cost_per_acre : null;
    const rain =
      typeof county.rainfall_in === 'number'
        ? `${Math.round(county.rainfall_in)} in rain`
        : 'rain n/a';
    const thow = planZoning(county).find((z) => z.topic === 'thow');
    const locator = first
      ? stateLocatorSvg(county.state, code, { width: LOCATOR_WIDTH, pulse: false })
      : '';
    row.replaceChildren();
    appendChildren(row, [
      el(
        'span',
        {
          class: 'pl-suggest-score',
          style: { background: scoreColor(score), color: scoreInk(score) },
        },
        score === null ? '—' : score.toFixed(1),
      ),
      el(
        'span',
        { class: 'pl-where-text' },
        el('span', { class: 'pl-where-name' }, county.full_name),
        el(
          'span',
          { class: 'pl-where-sub' },
          `${county.state} · `,
          formatMoney(land, { compact: true }),
          '/acre',
          land !== null ? estimateTag() : null,
          ` · ${rain}`,
        ),
        thow ? zoningChip(thow.status, 'thow') : null,
      ),
      locator ? el('span', { class: 'pl-where-loc', html: locator }) : null,
    ]);
  };
  lookupCounty(code).then(
    (county) => {
      if (ctx.alive()) fill(county);
    },
    () => {
      if (ctx.alive())
        row.replaceChildren(el('span', { class: 'pl-muted' }, `${code} (not in this pack)`));
    },
  );
  return row;
}

function whereBody(ctx: PlanCtx): (Node | null)[] {
  const list = ctx.plan.where.shortlist;
  if (list.length === 0)
    return [
      emptyButton(
        ctx,
        'where',
        "Pick what you'd like in a place, and we'll suggest counties that fit",
      ),
    ];
  return [
    el(
      'div',
      { class: 'pl-where-rows' },
      list.map((code, i) => countyRow(code, i === 0, ctx)),
    ),
  ];
}

function whatBody(ctx: PlanCtx): (Node | null)[] {
  const dwelling = ctx.plan.what.dwelling;
  const design = ctx.design;
  const head = dwelling
    ? el(
        'div',
        { class: 'pl-what-head' },
        el('span', { class: 'pl-what-fig' }, htmlToElement(figureHtml(dwelling))),
        el('strong', null, planDwellingLabel(dwelling)),
      )
    : null;
  if (!design || design.itemCount < DESIGNED_ITEMS) {
    return [
      head,
      el(
        'div',
        { class: 'pl-sim-note' },
        el(
          'div',
          null,
          el('h4', null, "Not designed yet, and that's fine."),
          el(
            'p',
            null,
            "When you're ready, the Simulator lays out your home in 3D with power, water, heat and a toilet, and adds up the cost.",
          ),
        ),
        el(
          'button',
          { type: 'button', class: 'btn', onclick: () => ctx.openSim() },
          'Open the Simulator',
        ),
      ),
    ];
  }
  const math = design.math;
  const cost = math ? formatMoneyRange(math.costLow, math.costHigh) : '—';
  return [
    head,
    el(
      'div',
      { class: 'pl-stat big' },
      el('span', { class: 'pl-stat-label' }, 'Gear cost'),
      el('span', { class: 'pl-stat-val' }, cost),
      el('span', { class: 'pl-stat-note' }, design.preset ?? `${design.itemCount} items placed`),
    ),
    math ? el('div', { class: 'pl-math-chips' }, math.checks.map(checkChip)) : null,
  ];
}

function personIcon(child: boolean): HTMLElement {
  return el(
    'span',
    { class: 'pl-person' + (child ? ' child' : ''), 'aria-hidden': 'true' },
    iconElement('user', child ? 16 : 22),
  );
}

function whoBody(ctx: PlanCtx): (Node | null)[] {
  const who = ctx.plan.who;
  if (!who.household && !who.community && who.skills.length === 0) {
    return [
      emptyButton(
        ctx,
        'who',
        "Add who's coming, what they can do, and where your community will come from",
      ),
    ];
  }
  const icons: HTMLElement[] = [];
  for (let i = 0; i < who.adults && icons.length < MAX_PEOPLE_ICONS; i++)
    icons.push(personIcon(false));
  for (let i = 0; i < who.children && icons.length < MAX_PEOPLE_ICONS; i++)
    icons.push(personIcon(true));
  let count = `${who.adults} ${who.adults === 1 ? 'adult' : 'adults'}`;
  if (who.children > 0) count += ` · ${who.children} ${who.children === 1 ? 'child' : 'children'}`;
  const path = COMMUNITY_PATHS.find((p) => p.id === who.community);
  return [
    el(
      'div',
      { class: 'pl-household' },
      el('span', { class: 'pl-people' }, icons),
      el('span', null, count),
    ),
    path
      ? el(
          'div',
          { class: 'pl-path-line' },
          el('strong', null, path.label),
          el('span', { class: 'pl-muted' }, path.sub),
        )
      : null,
    chips(who.skills),
  ];
}

interface Shortcut {
  label: string;
  run: (ctx: PlanCtx) => void;
}

const SHORTCUTS: Readonly<Record<Exclude<SectionId, 'how'>, Shortcut>> = {
  why: { label: 'Brain Trust', run: () => navigate('/brain-trust') },
  where: { label: 'Map', run: () => navigate('/map') },
  what: { label: 'Simulator', run: (ctx) => ctx.openSim() },
  who: { label: 'Connect', run: () => navigate('/connect') },
};

function sectionCard(
  ctx: PlanCtx,
  lists: PlanChecklist,
  section: SectionId,
  body: (Node | null)[],
): HTMLElement {
  const info = PLAN_SECTIONS.find((s) => s.id === section) ?? PLAN_SECTIONS[0];
  const { done, total } = sectionProgress(lists, section);
  const shortcut = section === 'how' ? null : SHORTCUTS[section];
  const verb = done === 0 ? 'Start' : 'Edit';
  return el(
    'article',
    { class: `pl-card pl-card-${section}`, dataset: { section } },
    el(
      'header',
      { class: 'pl-card-head' },
      el(
        'div',
        null,
        el('div', { class: 'pl-q-kicker' }, iconElement(info.icon, 16), info.label.toUpperCase()),
        el('h2', { class: 'pl-card-q' }, info.question),
      ),
      progressRing(done, total, CARD_RING),
    ),
    el('div', { class: 'pl-card-body' }, body),
    section === 'how' ? null : cardChecklist(ctx, lists, section),
    el(
      'footer',
      { class: 'pl-card-foot' },
      el(
        'button',
        { type: 'button', class: 'btn btn-sm', onclick: () => ctx.go({ kind: 'edit', section }) },
        `${verb} ${info.label.toLowerCase()}`,
      ),
      shortcut
        ? el(
            'button',
            { type: 'button', class: 'btn btn-sm btn-ghost', onclick: () => shortcut.run(ctx) },
            shortcut.label,
            iconElement('chevron', 14),
          )
        : null,
    ),
  );
}

function cardChecklist(ctx: PlanCtx, lists: PlanChecklist, section: SectionId): HTMLElement {
  return checklist(ctx.plan, lists[section], {
    onToggle: () => {
      ctx.answered();
      ctx.refresh();
    },
    onOpen: () => ctx.go({ kind: 'edit', section }),
  });
}

function howCardBody(ctx: PlanCtx, lists: PlanChecklist): (Node | null)[] {
  const anyDone = requiredItems(lists.how).some((i) => i.done);
  const launch = launchList(ctx.plan);
  const ticked = launch.filter((l) => ctx.plan.how.launch[l.id] === true).length;
  const side = el(
    'aside',
    { class: 'pl-how-side' },
    cardChecklist(ctx, lists, 'how'),
    el(
      'div',
      { class: 'pl-launch-bar' },
      el(
        'div',
        { class: 'pl-launch-bar-head' },
        el('span', null, '60-day launch'),
        el('span', null, `${ticked}/${launch.length}`),
      ),
      el(
        'div',
        { class: 'pl-progress' },
        el('span', {
          class: 'pl-progress-bar',
          style: { width: `${launch.length ? (100 * ticked) / launch.length : 0}%` },
        }),
      ),
    ),
  );
  if (!anyDone)
    return [
      el(
        'div',
        { class: 'pl-how-grid' },
        emptyButton(
          ctx,
          'how',
          "Pick a budget and a rough move date, and we'll lay out the money and the steps",
        ),
        side,
      ),
    ];
  const finance = financeOf(ctx);
  return [
    el(
      'div',
      { class: 'pl-how-grid' },
      el('div', { class: 'pl-how-main' }, budgetCard(ctx, finance), timeline(ctx, finance)),
      side,
    ),
  ];
}

export function nextPanel(ctx: PlanCtx, lists: PlanChecklist): HTMLElement {
  const step = nextStep(lists);
  if (!step) {
    return el(
      'section',
      { class: 'pl-next done' },
      el(
        'div',
        null,
        el('div', { class: 'pl-next-kicker' }, "You're done"),
        el('h2', null, 'Your plan is complete. Export it and print it.'),
      ),
    );
  }
  const index = PLAN_SECTIONS.findIndex((s) => s.id === step.section);
  const info = PLAN_SECTIONS[index];
  return el(
    'section',
    { class: 'pl-next' },
    el(
      'div',
      null,
      el(
        'div',
        { class: 'pl-next-kicker' },
        `${step.item.extra ? 'Optional next step' : 'Your next step'} · ${info.label} (${index + 1} of 5)`,
      ),
      el('h2', null, step.item.text),
      el('p', null, step.item.hint ?? `${info.sub}.`),
    ),
    el(
      'button',
      {
        type: 'button',
        class: 'btn btn-primary btn-lg',
        onclick: () => ctx.openQuestion(questionForItem(step.section, step.item.id)),
      },
      'Next',
      iconElement('chevron', 16),
    ),
  );
}

function headText(
  ctx: PlanCtx,
  field: 'title' | 'name',
  placeholder: string,
  cls: string,
): HTMLInputElement {
  const save = ctx.later((text: string) => {
    ctx.plan[field] = text;
    ctx.answered();
  }, TEXT_SAVE_MS);
  const input = el('input', {
    type: 'text',
    class: `pl-input ${cls}`,
    placeholder,
    'aria-label': placeholder,
    maxlength: String(TEXT_MAX),
    oninput: () => save(input.value),
  });
  input.value = ctx.plan[field];
  return input;
}

export function dashboardScreen(ctx: PlanCtx): HTMLElement {
  const lists = checklistOf(ctx);
  const { done, total } = progressOf(lists);
  const percent = total > 0 ? Math.round((100 * done) / total) : 0;
  const exportButton = el(
    'button',
    {
      type: 'button',
      class: 'btn btn-primary btn-lg',
      onclick: () => void exportMasterPlan(ctx.plan, exportButton),
    },
    iconElement('download', 16),
    'Export master plan',
  );
  return el(
    'div',
    { class: 'pl-dash' },
    el(
      'header',
      { class: 'pl-dash-head' },
      el(
        'div',
        { class: 'pl-dash-title' },
        figureLabel('✦', 'Master plan'),
        headText(ctx, 'title', DEFAULT_PLAN_TITLE, 'pl-title-input'),
        el(
          'div',
          { class: 'pl-by' },
          el('span', null, 'by'),
          headText(ctx, 'name', 'Your name', 'pl-by-input'),
        ),
        el('p', { class: 'pl-lede' }, dashboardLede(done, total)),
        syncStatusLine(),
        earlierVersionRow(),
      ),
      el(
        'div',
        { class: 'pl-dash-side' },
        progressRing(done, total, BIG_RING, { label: `${percent}%`, sub: 'complete' }),
        el(
          'div',
          { class: 'pl-dash-actions' },
          exportButton,
          el(
            'button',
            {
              type: 'button',
              class: 'btn btn-lg',
              onclick: () => ctx.openQuestion(walkStart(lists)),
            },
            'Walk me through it',
          ),
        ),
      ),
    ),
    nextPanel(ctx, lists),
    el(
      'div',
      { class: 'pl-cards' },
      sectionCard(ctx, lists, 'why', whyBody(ctx)),
      sectionCard(ctx, lists, 'where', whereBody(ctx)),
      sectionCard(ctx, lists, 'what', whatBody(ctx)),
      sectionCard(ctx, lists, 'who', whoBody(ctx)),
    ),
    el('div', { class: 'pl-cards-how' }, sectionCard(ctx, lists, 'how', howCardBody(ctx, lists))),
  );
}
