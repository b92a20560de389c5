// The question flow: one question of thirteen at a time, with the sections as a trail, a
// progress bar and Back, Skip and Next.
import { accentText, el, iconElement, toast } from '../../lib';
import type { PlanCtx } from './context';
import { PLAN_QUESTIONS, PLAN_SECTIONS, QUESTION_COUNT, sectionById } from './data';
import { sectionParts } from './sections';

export const DONE_TOAST = "Here's your plan. Your next step is always at the top.";
const DONE_TOAST_MS = 4200;

export function flowScreen(ctx: PlanCtx, index: number): HTMLElement {
  const question = PLAN_QUESTIONS[index];
  const section = sectionById(question.section);
  const sectionIndex = PLAN_SECTIONS.indexOf(section);
  const last = index === QUESTION_COUNT - 1;
  const part = sectionParts(ctx, question.section).find((p) => p.key === question.key);
  const next = () => {
    if (last) {
      ctx.go({ kind: 'dash' });
      toast(DONE_TOAST, 'ok', DONE_TOAST_MS);
    } else {
      ctx.go({ kind: 'flow', index: index + 1 });
    }
  };
  const back = () => ctx.go(index === 0 ? { kind: 'welcome' } : { kind: 'flow', index: index - 1 });
  const share = (index + 1) / QUESTION_COUNT;
  return el(
    'div',
    { class: 'pl-flow', dataset: { question: question.key } },
    el(
      'header',
      { class: 'pl-flow-head' },
      el(
        'button',
        { type: 'button', class: 'pl-back', onclick: () => ctx.go({ kind: 'dash' }) },
        iconElement('back', 16),
        'See my plan',
      ),
      el(
        'ol',
        { class: 'pl-trail' },
        PLAN_SECTIONS.map((s, i) =>
          el(
            'li',
            {
              class: i === sectionIndex ? 'current' : i < sectionIndex ? 'done' : null,
              'aria-current': i === sectionIndex ? 'step' : null,
            },
            i < sectionIndex ? iconElement('check', 12) : null,
            s.label,
          ),
        ),
      ),
      el(
        'div',
        {
          class: 'pl-progress',
          role: 'progressbar',
          'aria-valuemin': '1',
          'aria-valuemax': String(QUESTION_COUNT),
          'aria-valuenow': String(index + 1),
        },
        el('span', { class: 'pl-progress-bar', style: { width: `${(share * 100).toFixed(2)}%` } }),
      ),
      el('p', { class: 'pl-count' }, `Question ${index + 1} of ${QUESTION_COUNT}`),
    ),
    el(
      'section',
      { class: 'pl-panel pl-question' },
      el(
        'div',
        { class: 'pl-q-kicker' },
        iconElement(section.icon, 16),
        section.label.toUpperCase(),
      ),
      el('h1', { class: 'pl-q-title' }, accentText(question.title)),
      el('p', { class: 'pl-q-hint' }, question.hint),
      part ? part.build() : null,
    ),
    el(
      'footer',
      { class: 'pl-flow-foot' },
      el(
        'button',
        { type: 'button', class: 'btn btn-lg btn-ghost', onclick: back },
        iconElement('back', 16),
        'Back',
      ),
      el('span', { class: 'pl-grow' }),
      last ? null : el('button', { type: 'button', class: 'btn btn-lg', onclick: next }, 'Skip'),
      el(
        'button',
        { type: 'button', class: 'btn btn-lg btn-primary', onclick: next },
        last ? 'See my plan' : 'Next',
        iconElement('chevron', 16),
      ),
    ),
  );
}
