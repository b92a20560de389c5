// The first screen: the plan in five sections, a name for the cover, and the two ways in.
import {
  accentText,
  currentSession,
  el,
  figureHtml,
  figureLabel,
  htmlToElement,
  iconElement,
  sceneArtHtml,
} from '../../lib';
import type { PlanCtx } from './context';
import { firstQuestionOf, PLAN_SECTIONS, type SectionId } from './data';

export const NAME_MAX = 60;
export const LOCAL_ONLY_TEXT =
  'Everything stays on this device. Take it in any order and come back any time.';
/** Signed in, the plan also goes to the account (plan sync), so "stays on this device" is untrue. */
export const SYNCED_TEXT =
  'Your plan is kept on this device and synced to your account. Take it in any order and come back any time.';

/** True when answers from the earlier journey screens are already in the plan. */
export function broughtOver(ctx: PlanCtx): boolean {
  const p = ctx.plan;
  return (
    p.why.motives.length > 0 ||
    p.what.dwelling !== '' ||
    p.how.tier !== '' ||
    p.who.household !== ''
  );
}

export function welcomeScreen(ctx: PlanCtx): HTMLElement {
  const plan = ctx.plan;
  const name = el('input', {
    type: 'text',
    class: 'pl-input pl-name',
    placeholder: 'Your name (for the cover)',
    'aria-label': 'Your name (for the cover)',
    maxlength: String(NAME_MAX),
    oninput: () => {
      plan.name = name.value;
      ctx.answered();
    },
    onkeydown: (e: KeyboardEvent) => {
      if (e.key === 'Enter') start();
    },
  });
  name.value = plan.name;
  const keep = () => {
    plan.started = true;
    plan.name = name.value;
    ctx.answered();
  };
  const begin = (dash: boolean) => {
    keep();
    ctx.go(dash ? { kind: 'dash' } : { kind: 'flow', index: 0 });
  };
  const start = () => begin(false);
  // Each section's row opens its first question.
  const openSection = (id: SectionId) => {
    keep();
    ctx.go({ kind: 'flow', index: firstQuestionOf(id) });
  };
  return el(
    'div',
    { class: 'pl-welcome' },
    el('div', { class: 'pl-welcome-art', html: sceneArtHtml('plan-hero') }),
    el(
      'div',
      { class: 'pl-welcome-body' },
      figureLabel(1, 'Your master plan'),
      el(
        'h1',
        { class: 'pl-display' },
        accentText("Let's sketch your *freer life,* one question at a time."),
      ),
      el(
        'p',
        { class: 'pl-lede' },
        'A few simple questions, one at a time, mostly tapping pictures. Not sure about something? Skip it, or let us choose for you. At the end you get a plan you can print.',
      ),
      el(
        'ol',
        { class: 'pl-welcome-list' },
        PLAN_SECTIONS.map((s, i) =>
          el(
            'li',
            null,
            el(
              'button',
              { type: 'button', class: 'pl-wl-row', onclick: () => openSection(s.id) },
              el('span', { class: 'pl-wl-n' }, String(i + 1).padStart(2, '0')),
              el('span', { class: 'pl-wl-icon' }, iconElement(s.icon, 18)),
              el(
                'span',
                { class: 'pl-wl-text' },
                el('span', { class: 'pl-wl-label' }, s.label.toUpperCase()),
                el('span', { class: 'pl-wl-q' }, s.question),
                el('span', { class: 'pl-wl-sub' }, s.sub),
              ),
              el('span', { class: 'pl-wl-fig' }, htmlToElement(figureHtml(s.figure))),
            ),
          ),
        ),
      ),
      broughtOver(ctx)
        ? el(
            'p',
            { class: 'pl-note' },
            iconElement('check', 14),
            'We brought over the answers you gave in the Journey.',
          )
        : null,
      el(
        'div',
        { class: 'pl-welcome-start' },
        name,
        el(
          'button',
          { type: 'button', class: 'btn btn-primary btn-lg', onclick: start },
          'Start',
          iconElement('chevron', 16),
        ),
        el(
          'button',
          { type: 'button', class: 'btn btn-lg btn-ghost', onclick: () => begin(true) },
          'Show me the dashboard',
        ),
      ),
      el('p', { class: 'pl-fine' }, currentSession() ? SYNCED_TEXT : LOCAL_ONLY_TEXT),
    ),
  );
}
