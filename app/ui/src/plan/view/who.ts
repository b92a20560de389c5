// The who editor: the household and its counts, skills, the community path and a note of people
// to stay close to.
import { el, iconElement, navigate } from '../../lib';
import { COMMUNITY_PATHS, HOUSEHOLDS, SKILLS } from '../vocab';
import type { PlanRecord } from '../model';
import type { EditorPart, PlanCtx } from './context';
import { choiceCard, partFrame, savedTextBox, toggleChips } from './parts';

export const MAX_COUNT = 12;

/** Choosing a household sets the counts it implies; the others leave them as they are. */
export function chooseHousehold(plan: PlanRecord, id: string): void {
  plan.who.household = id;
  if (id === 'solo') {
    plan.who.adults = 1;
    plan.who.children = 0;
  } else if (id === 'couple') {
    plan.who.adults = 2;
    plan.who.children = 0;
  } else if (id === 'family' && plan.who.children === 0) {
    plan.who.adults = Math.max(2, plan.who.adults);
    plan.who.children = 1;
  }
}

function counter(
  ctx: PlanCtx,
  label: string,
  min: number,
  get: () => number,
  set: (n: number) => void,
): HTMLElement {
  const value = el('output', { class: 'pl-count-val', 'aria-live': 'polite' }, String(get()));
  const step = (d: number) => {
    const next = Math.min(MAX_COUNT, Math.max(min, get() + d));
    if (next === get()) return;
    set(next);
    value.textContent = String(next);
    ctx.answered();
  };
  const name = label.toLowerCase();
  return el(
    'div',
    { class: 'pl-counter' },
    el('span', { class: 'pl-count-label' }, label),
    el(
      'button',
      {
        type: 'button',
        class: 'pl-count-btn',
        'aria-label': `Fewer ${name}`,
        onclick: () => step(-1),
      },
      iconElement('minus', 14),
    ),
    value,
    el(
      'button',
      {
        type: 'button',
        class: 'pl-count-btn',
        'aria-label': `More ${name}`,
        onclick: () => step(1),
      },
      iconElement('plus', 14),
    ),
  );
}

function householdPart(ctx: PlanCtx): HTMLElement {
  const box = el('div');
  const draw = () => {
    const who = ctx.plan.who;
    box.replaceChildren(
      el(
        'div',
        { class: 'pl-chips', role: 'group' },
        HOUSEHOLDS.map((h) =>
          el(
            'button',
            {
              type: 'button',
              class: 'pl-chip' + (who.household === h.id ? ' on' : ''),
              'aria-pressed': String(who.household === h.id),
              dataset: { household: h.id },
              onclick: () => {
                chooseHousehold(ctx.plan, h.id);
                ctx.answered();
                draw();
              },
            },
            h.label,
          ),
        ),
      ),
      el(
        'div',
        { class: 'pl-counters' },
        counter(
          ctx,
          'Adults',
          1,
          () => ctx.plan.who.adults,
          (n) => (ctx.plan.who.adults = n),
        ),
        counter(
          ctx,
          'Children',
          0,
          () => ctx.plan.who.children,
          (n) => (ctx.plan.who.children = n),
        ),
      ),
    );
  };
  draw();
  return partFrame('household', "Who's coming?", null, box);
}

function communityPart(ctx: PlanCtx): HTMLElement {
  const grid = el('div', { class: 'pl-choices paths', role: 'radiogroup' });
  const draw = () =>
    grid.replaceChildren(
      ...COMMUNITY_PATHS.map((p) => {
        const card = choiceCard(
          null,
          p.label,
          p.sub,
          ctx.plan.who.community === p.id,
          () => {
            ctx.plan.who.community = p.id;
            ctx.answered();
            draw();
          },
          'path',
        );
        card.setAttribute('role', 'radio');
        card.setAttribute('aria-checked', String(ctx.plan.who.community === p.id));
        const link = p.link;
        if (!link) return card;
        return el(
          'div',
          { class: 'pl-path' },
          card,
          el(
            'button',
            {
              type: 'button',
              class: 'btn btn-sm btn-ghost pl-path-link',
              onclick: () => navigate(link.route),
            },
            link.label,
            iconElement('chevron', 14),
          ),
        );
      }),
    );
  draw();
  return partFrame('community', 'Where will your people come from?', null, grid);
}

function notePart(ctx: PlanCtx): HTMLElement {
  return partFrame(
    'note',
    'Anyone in particular you want nearby? (optional)',
    "Write down people, groups or events you'd like to be close to or get in touch with. It goes in your plan as a reminder.",
    savedTextBox(ctx, ctx.plan.who.note, (text) => (ctx.plan.who.note = text), {
      rows: 3,
      label: 'People to stay close to',
      placeholder:
        "For example: my brother who wants to come later, the permaculture group in town, a homestead fair we'd like to visit",
    }),
    el(
      'div',
      { class: 'pl-sim-note' },
      el(
        'div',
        null,
        el('h4', null, 'Meet people at the same stage'),
        el(
          'p',
          null,
          "Find people near you, or heading where you're heading, and talk one-on-one or in small circles.",
        ),
      ),
      el(
        'button',
        { type: 'button', class: 'btn', onclick: () => navigate('/connect') },
        'Connect',
      ),
    ),
  );
}

export function whoParts(ctx: PlanCtx): EditorPart[] {
  const plan = ctx.plan;
  return [
    { key: 'household', build: () => householdPart(ctx) },
    {
      key: 'skills',
      build: () =>
        partFrame(
          'skills',
          'What can your household already do?',
          null,
          toggleChips(
            ctx,
            SKILLS,
            () => plan.who.skills,
            (next) => (plan.who.skills = next),
          ),
        ),
    },
    { key: 'community', build: () => communityPart(ctx) },
    { key: 'note', build: () => notePart(ctx) },
  ];
}
