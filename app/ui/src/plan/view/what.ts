// The what editor: moving around or staying put, the dwelling (or one chosen for the user), and
// the way to the Simulator.
import { el, figureHtml, htmlToElement } from '../../lib';
import { PLAN_DWELLINGS } from '../vocab';
import { recommendDwelling } from '../recommend';
import type { EditorPart, PlanCtx } from './context';
import { MOVE_CHOICES, MOVE_DWELLINGS } from './data';
import { choiceCard, partFrame } from './parts';

/** A design with at least this many placed items counts as designed. */
export const DESIGNED_ITEMS = 3;

function figure(name: string): Node {
  return htmlToElement(figureHtml(name));
}

/** The dwellings offered for the move answer, in the dwelling list's order. */
export function offeredDwellings(move: string | undefined): typeof PLAN_DWELLINGS {
  if (move === 'road' || move === 'stay') {
    const ids = MOVE_DWELLINGS[move];
    return PLAN_DWELLINGS.filter((d) => ids.includes(d.id));
  }
  return PLAN_DWELLINGS;
}

function movePart(ctx: PlanCtx): HTMLElement {
  const grid = el('div', { class: 'pl-choices three' });
  const draw = () =>
    grid.replaceChildren(
      ...MOVE_CHOICES.map((m) =>
        choiceCard(figure(m.figure), m.title, m.sub, ctx.plan.what.move === m.id, () => {
          ctx.plan.what.move = m.id;
          ctx.answered();
          draw();
        }),
      ),
    );
  draw();
  return partFrame('move', 'Do you want to move around, or stay in one place?', null, grid);
}

export function simulatorNote(ctx: PlanCtx): HTMLElement {
  const designed = (ctx.design?.itemCount ?? 0) >= DESIGNED_ITEMS;
  return el(
    'div',
    { class: 'pl-sim-note' },
    el(
      'div',
      null,
      el('h4', null, designed ? 'Your Simulator design' : 'Next, if you like: see it in 3D'),
      el(
        'p',
        null,
        designed
          ? 'Your power, water, heat and toilet are worked out in the Simulator. Open it to change anything.'
          : "The Simulator lays out your home with power, water, heat and a toilet, and adds up the cost. It's optional: your plan works without it.",
      ),
    ),
    el(
      'button',
      { type: 'button', class: 'btn', onclick: () => ctx.openSim() },
      designed ? 'Open my design' : 'Open the Simulator',
    ),
  );
}

function dwellingPart(ctx: PlanCtx): HTMLElement {
  const grid = el('div', { class: 'pl-choices' });
  const picked = el('p', { class: 'pl-picked', 'aria-live': 'polite' });
  const draw = () => {
    const current = ctx.plan.what.dwelling;
    const chooseForMe = choiceCard(
      el('span', { class: 'pl-choice-q', 'aria-hidden': 'true' }, '?'),
      "I don't know. Choose for me",
      "We'll pick one from your other answers and tell you why.",
      false,
      () => {
        const pick = recommendDwelling(ctx.plan);
        ctx.plan.what.dwelling = pick.dwelling;
        ctx.answered();
        draw();
        const label = PLAN_DWELLINGS.find((d) => d.id === pick.dwelling)?.label ?? pick.dwelling;
        picked.textContent = `We picked: ${label}. ${pick.reason} Tap another one any time.`;
      },
      'choose-for-me',
    );
    grid.replaceChildren(
      chooseForMe,
      ...offeredDwellings(ctx.plan.what.move).map((d) =>
        choiceCard(figure(d.id), d.label, d.sub, current === d.id, () => {
          ctx.plan.what.dwelling = d.id;
          picked.textContent = '';
          ctx.answered();
          draw();
        }),
      ),
    );
  };
  draw();
  return partFrame(
    'dwelling',
    'What would you like to live in?',
    'Every one of these has been lived in happily on very little. You can change your mind later.',
    grid,
    picked,
    simulatorNote(ctx),
  );
}

export function whatParts(ctx: PlanCtx): EditorPart[] {
  return [
    { key: 'move', build: () => movePart(ctx) },
    { key: 'dwelling', build: () => dwellingPart(ctx) },
  ];
}
