// The budget card and the timeline, drawn from the plan's finance summary and its phases.
import { el, estimateTag } from '../../lib';
import { isRoadPlan, planFinance, planPhases, tierById, type PlanFinance } from '../model';
import { budgetStats } from './budget-texts';
import type { PlanCtx } from './context';
import { timelineBars } from './timeline-bars';

export const TIMELINE_KEY =
  'Your road from today to your first season there, in steps. The number is the order you do them in, and each step has its own colour so you can follow it along. The bar shows when that step happens, from now (left) to your first season (right), and the list beside it says what to do.';

export function financeOf(ctx: PlanCtx): PlanFinance {
  return planFinance(ctx.plan, ctx.design, ctx.county);
}

export function budgetCard(ctx: PlanCtx, finance: PlanFinance = financeOf(ctx)): HTMLElement {
  const plan = ctx.plan;
  const landPerAcre =
    ctx.county && typeof ctx.county.land_cost_per_acre === 'number'
      ? ctx.county.land_cost_per_acre
      : null;
  const stats = budgetStats({
    finance,
    tierLabel: tierById(plan.how.tier)?.label ?? null,
    savings: plan.how.savings,
    monthly: plan.how.monthly,
    wage: plan.how.wage,
    roadPlan: isRoadPlan(plan),
    landPerAcre,
    countyKnown: ctx.county !== null,
  });
  return el(
    'dl',
    { class: 'pl-budget' },
    stats.map((s) =>
      el(
        'div',
        { class: 'pl-budget-stat', dataset: { stat: s.key } },
        el('dt', null, s.label),
        el('dd', { class: 'pl-budget-val' }, s.value, s.estimate ? estimateTag() : null),
        el('dd', { class: 'pl-budget-note' }, s.note),
      ),
    ),
  );
}

export function timeline(ctx: PlanCtx, finance: PlanFinance = financeOf(ctx)): HTMLElement {
  const phases = planPhases(ctx.plan, finance, ctx.county);
  const bars = timelineBars(phases);
  return el(
    'div',
    { class: 'pl-timeline' },
    el('p', { class: 'pl-timeline-key' }, TIMELINE_KEY),
    el(
      'ol',
      { class: 'pl-phases' },
      phases.map((p, i) =>
        el(
          'li',
          { class: 'pl-phase', dataset: { phase: p.id }, style: `--phase:${bars[i].colour}` },
          el('span', { class: 'pl-phase-n' }, String(i + 1)),
          el(
            'div',
            { class: 'pl-phase-head' },
            el('strong', null, p.name),
            el('span', { class: 'pl-phase-when' }, p.when),
          ),
          el(
            'div',
            { class: 'pl-phase-track', 'aria-hidden': 'true' },
            el('span', {
              class: 'pl-phase-bar',
              style: {
                left: `${(bars[i].left * 100).toFixed(2)}%`,
                width: `${(bars[i].width * 100).toFixed(2)}%`,
              },
            }),
          ),
          el(
            'ul',
            { class: 'pl-phase-items' },
            p.items.map((t) => el('li', null, t)),
          ),
        ),
      ),
    ),
  );
}
