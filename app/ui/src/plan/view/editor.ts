// A section's editor: the stepper of the five sections, the section's compact checklist and all
// of its parts, redrawn after each answer.
import { accentText, el, iconElement } from '../../lib';
import type { PlanCtx } from './context';
import { PLAN_SECTIONS, SECTION_HEADINGS, sectionById, type SectionId } from './data';
import { checklist } from './checklist';
import { progressRing } from './ring';
import { checklistOf, sectionParts, sectionProgress } from './sections';

const STEP_RING = 30;

function stepper(ctx: PlanCtx, current: SectionId): HTMLElement {
  const nav = el('nav', { class: 'pl-stepper', 'aria-label': 'Sections' });
  const draw = () => {
    const lists = checklistOf(ctx);
    nav.replaceChildren(
      ...PLAN_SECTIONS.map((s, i) => {
        const { done, total } = sectionProgress(lists, s.id);
        return el(
          'button',
          {
            type: 'button',
            class: 'pl-step' + (s.id === current ? ' current' : ''),
            'aria-current': s.id === current ? 'step' : null,
            onclick: () => ctx.go({ kind: 'edit', section: s.id }),
          },
          progressRing(done, total, STEP_RING, { label: done >= total ? '✓' : String(done) }),
          el(
            'span',
            { class: 'pl-step-text' },
            el('span', { class: 'pl-step-n' }, `Step ${i + 1}`),
            el('span', { class: 'pl-step-label' }, s.label),
          ),
        );
      }),
    );
  };
  draw();
  ctx.onAnswer(draw);
  return nav;
}

function sectionChecklist(ctx: PlanCtx, section: SectionId): HTMLElement {
  const box = el('div', { class: 'pl-editor-check' });
  const draw = () =>
    box.replaceChildren(
      checklist(ctx.plan, checklistOf(ctx)[section], {
        compact: true,
        onToggle: () => ctx.answered(),
      }),
    );
  draw();
  ctx.onAnswer(draw);
  return box;
}

export function editorScreen(ctx: PlanCtx, section: SectionId): HTMLElement {
  const info = sectionById(section);
  const number = PLAN_SECTIONS.indexOf(info) + 1;
  const parts = sectionParts(ctx, section);
  return el(
    'div',
    { class: 'pl-editor', dataset: { section } },
    el(
      'button',
      { type: 'button', class: 'pl-back', onclick: () => ctx.go({ kind: 'dash' }) },
      iconElement('back', 16),
      'Master plan',
    ),
    stepper(ctx, section),
    el(
      'section',
      { class: 'pl-panel' },
      el(
        'div',
        { class: 'pl-q-kicker' },
        el('span', { class: 'pl-sec-n' }, String(number).padStart(2, '0')),
        iconElement(info.icon, 16),
        info.label.toUpperCase(),
      ),
      el('h1', { class: 'pl-q-title' }, accentText(SECTION_HEADINGS[section])),
      el('p', { class: 'pl-q-hint' }, `${info.sub}.`),
      sectionChecklist(ctx, section),
      parts.map((p) => p.build()),
      el(
        'footer',
        { class: 'pl-flow-foot' },
        el('span', { class: 'pl-grow' }),
        el(
          'button',
          { type: 'button', class: 'btn btn-lg', onclick: () => ctx.go({ kind: 'dash' }) },
          'Dashboard',
        ),
        el(
          'button',
          {
            type: 'button',
            class: 'btn btn-lg btn-primary',
            onclick: () => ctx.go({ kind: 'dash' }),
          },
          'Done',
          iconElement('check', 16),
        ),
      ),
    ),
  );
}
