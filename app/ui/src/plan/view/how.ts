// The how editor: the budget level, money and timing with the budget card and the timeline, and
// the 60-day launch list.
import { el, formatMoney, iconElement } from '../../lib';
import { launchList, planDwellingLabel, type PlanRecord } from '../model';
import { PLAN_TIERS } from '../vocab';
import { tierForDwelling } from '../recommend';
import { budgetCard, financeOf, timeline } from './budget';
import { TEXT_SAVE_MS, type EditorPart, type PlanCtx } from './context';
import { TIER_CARDS, UNPRICED_TIER_LINE } from './data';
import { partFrame } from './parts';

export const DISCLAIMER =
  'Tarnwick is not a financial advisor. Figures are planning estimates; check live prices, card terms and local rules before you commit.';

/** With a dwelling and no tier, the tier that fits the dwelling is chosen; true when it changed. */
export function pickTierForDwelling(plan: PlanRecord): boolean {
  if (plan.how.tier || !plan.what.dwelling) return false;
  const tier = tierForDwelling(plan.what.dwelling);
  if (!tier) return false;
  plan.how.tier = tier;
  return true;
}

/** A typed amount as stored: a number of at least 0, 0 for anything else. */
export function amountOf(text: string): number {
  const n = Number(text);
  return Number.isFinite(n) && text.trim() !== '' ? Math.max(0, n) : 0;
}

function tierPart(ctx: PlanCtx): HTMLElement {
  const plan = ctx.plan;
  const dwelling = planDwellingLabel(plan.what.dwelling);
  const fitting = tierForDwelling(plan.what.dwelling);
  const grid = el('div', { class: 'pl-tiers', role: 'radiogroup' });
  const draw = () =>
    grid.replaceChildren(
      ...PLAN_TIERS.map((t) => {
        const text = TIER_CARDS[t.id];
        const on = plan.how.tier === t.id;
        const items = dwelling ? t.items.slice(1) : t.items;
        return el(
          'button',
          {
            type: 'button',
            role: 'radio',
            'aria-checked': String(on),
            class: 'pl-tier' + (on ? ' on' : ''),
            dataset: { tier: t.id },
            onclick: () => {
              plan.how.tier = t.id;
              ctx.answered();
              draw();
            },
          },
          dwelling && fitting === t.id
            ? el('span', { class: 'pl-tier-tag' }, `Fits your ${dwelling.toLowerCase()}`)
            : null,
          el('span', { class: 'pl-tier-title' }, text?.short ?? t.label),
          el(
            'span',
            { class: 'pl-tier-price' },
            t.price === null ? UNPRICED_TIER_LINE : `about ${formatMoney(t.price)}`,
          ),
          el('span', { class: 'pl-tier-blurb' }, text?.blurb ?? ''),
          el(
            'ul',
            { class: 'pl-tier-items' },
            items.map((i) => el('li', null, i)),
          ),
        );
      }),
    );
  draw();
  const hint = dwelling
    ? `This doesn't change your ${dwelling.toLowerCase()}. These are the four budget levels from our Korvath Plan: they set how much you spend on power, water, heat and the rest. We've marked the one that fits.`
    : 'These are the four budget levels from our Korvath Plan, from a bare-bones start to land and a cabin. Each one lists what the money buys.';
  return partFrame('tier', 'How much do you want to spend getting set up?', hint, grid);
}

type MoneyField = 'savings' | 'monthly' | 'wage';

function moneyField(
  ctx: PlanCtx,
  field: MoneyField,
  label: string,
  unit: string | null,
  step: number,
  redraw: () => void,
): HTMLElement {
  const save = ctx.later((text: string) => {
    ctx.plan.how[field] = amountOf(text);
    ctx.answered();
    redraw();
  }, TEXT_SAVE_MS);
  const input = el('input', {
    type: 'number',
    class: 'pl-input',
    min: '0',
    step: String(step),
    inputmode: 'decimal',
    placeholder: '0',
    'aria-label': label,
    oninput: () => save(input.value),
  });
  const value = ctx.plan.how[field];
  input.value = value > 0 ? String(value) : '';
  return el(
    'label',
    { class: 'pl-field' },
    el('span', { class: 'pl-field-label' }, label),
    el(
      'span',
      { class: 'pl-money' },
      el('span', { class: 'pl-unit' }, '$'),
      input,
      unit ? el('span', { class: 'pl-unit' }, unit) : null,
    ),
  );
}

function moneyPart(ctx: PlanCtx): HTMLElement {
  const figures = el('div', { class: 'pl-figures' });
  const redraw = () => {
    const finance = financeOf(ctx);
    figures.replaceChildren(budgetCard(ctx, finance), timeline(ctx, finance));
  };
  const target = el('input', {
    type: 'month',
    class: 'pl-input',
    'aria-label': 'Target move',
    onchange: () => {
      ctx.plan.how.target = target.value;
      ctx.answered();
      redraw();
    },
  });
  target.value = ctx.plan.how.target;
  redraw();
  return partFrame(
    'money',
    'Money and timing',
    "Rough numbers are fine. They work out when you could move and what life costs once you're there.",
    el(
      'div',
      { class: 'pl-fields' },
      moneyField(ctx, 'savings', 'Saved so far', null, 50, redraw),
      moneyField(ctx, 'monthly', 'Can save each month', '/mo', 50, redraw),
      moneyField(ctx, 'wage', 'Your hourly wage', '/h', 1, redraw),
      el(
        'label',
        { class: 'pl-field' },
        el('span', { class: 'pl-field-label' }, 'Target move'),
        target,
      ),
    ),
    figures,
  );
}

function launchPart(ctx: PlanCtx): HTMLElement {
  const list = el('ul', { class: 'pl-launch' });
  const draw = () =>
    list.replaceChildren(
      ...launchList(ctx.plan).map((item) => {
        const done = ctx.plan.how.launch[item.id] === true;
        const flip = () => {
          ctx.plan.how.launch = { ...ctx.plan.how.launch, [item.id]: !done };
          ctx.answered();
          draw();
        };
        return el(
          'li',
          {
            class: 'pl-launch-row' + (done ? ' done' : ''),
            role: 'checkbox',
            tabindex: '0',
            'aria-checked': String(done),
            dataset: { id: item.id },
            onclick: flip,
            onkeydown: (e: KeyboardEvent) => {
              if (e.key === ' ' || e.key === 'Enter') {
                e.preventDefault();
                flip();
              }
            },
          },
          el(
            'span',
            { class: 'pl-tick' + (done ? ' on' : ''), 'aria-hidden': 'true' },
            done ? iconElement('check', 14) : null,
          ),
          el('span', { class: 'pl-launch-day' }, `DAY ${item.day}`),
          el('span', { class: 'pl-launch-text' }, item.text),
        );
      }),
    );
  draw();
  return partFrame(
    'launch',
    'The 60-day launch',
    null,
    list,
    el('p', { class: 'pl-fine' }, DISCLAIMER),
  );
}

export function howParts(ctx: PlanCtx): EditorPart[] {
  if (pickTierForDwelling(ctx.plan)) ctx.answered();
  return [
    { key: 'tier', build: () => tierPart(ctx) },
    { key: 'money', build: () => moneyPart(ctx) },
    { key: 'launch', build: () => launchPart(ctx) },
  ];
}
