// "Food plan": how much of the household's food the garden grows, what everyone needs, what the
// garden covers against the goal, the hens that would make up short protein, what to grow and
// where, the garden growing on the lot, and the crop library.
import { html, type Html } from '../../panels/html';
import type { GardenPlan } from '../../garden/plan';
import { PLAN_SOURCES } from '../../garden/sources';
import { source } from './links';
import { needsBlock, foodUi } from './food-people';
import { growBlock } from './food-crops';
import { watchBlock } from './food-grow';
import { cropLibrary } from './crop-library';
import { gardenPlanOf } from './garden-actions';
import type { Section } from './organise';
import type { SheetCore } from './core';
import './food.css';
import { formatInt } from '../../../lib/format';

export const FOOD_TITLE = 'Food plan';
export const FOOD_SHARE = { min: 0.05, max: 0.6, step: 0.05, unreadable: 0.2 } as const;
/** Bars stop growing here. */
const BAR_CAP_PCT = 200;
/** Goal and harvest are kept per year in kcal, g, µg RAE and mg; shown in kcal, kg, mg and g. */
const COVERS: readonly {
  key: 'kcal' | 'protein' | 'vitA' | 'vitC';
  label: string;
  unit: string;
  div: number;
}[] = [
  { key: 'kcal', label: 'Calories', unit: 'kcal a year', div: 1 },
  { key: 'protein', label: 'Protein', unit: 'kg a year', div: 1000 },
  { key: 'vitA', label: 'Vitamin A', unit: 'mg RAE a year', div: 1000 },
  { key: 'vitC', label: 'Vitamin C', unit: 'g a year', div: 1000 },
];

const num = (n: number) => formatInt(Math.round(n));

function covers(g: GardenPlan): Html[] {
  return COVERS.map((c) => {
    const goal = g.target[c.key];
    const pct = goal > 0 ? Math.round((g.got[c.key] / goal) * 100) : 0;
    const full = pct >= 100 ? ' is-full' : '';
    return html`<div class="dp-cover"><b>${c.label}</b><span class="dp-bar${full}"><i style="width:${Math.min(100, pct / 2)}%"></i></span><span class="dp-pct">${pct > BAR_CAP_PCT ? '200%+' : `${pct}%`}</span>
<small>${num(g.got[c.key] / c.div)} of ${num(goal / c.div)} ${c.unit}</small></div>`;
  });
}

function hens(g: GardenPlan): Html {
  if (g.hens <= 0) return html``;
  return html`<p class="dp-hens"><b>Protein short</b> ${g.hens} laying hen${g.hens === 1 ? '' : 's'} would cover the rest: about ${g.eggsWeek} eggs a week while they lay. ${source(PLAN_SOURCES.hens)} <button type="button" data-a="addCoop">Add a chicken coop</button></p>`;
}

export function foodSection(s: SheetCore): Section | null {
  if (s.inputs.mode === 'retrofit') return null;
  const g = gardenPlanOf(s);
  const p = Math.round(s.inputs.foodShare * 100);
  return {
    title: FOOD_TITLE,
    summary: `Grow ${p}% of your food`,
    body: html`<p>Grow ${p}% of the household's food. Start by aiming for 20 to 25 percent: growing everything takes far more land, hours, skill and storage than most people expect, and one bad season shouldn't leave a family short.</p>
<input type="range" min="${FOOD_SHARE.min}" max="${FOOD_SHARE.max}" step="${FOOD_SHARE.step}" value="${s.inputs.foodShare}" data-f="food" aria-label="Share of food to grow">
${g.warnings.map((w) => html`<p class="dp-note">${w}</p>`)}
${needsBlock(s, g.needs)}
<h4>What the garden covers</h4><div class="dp-covers">${covers(g)}</div>
${hens(g)}
${growBlock(s.inputs, g)}
${watchBlock(s)}
${cropLibrary(foodUi(s), g.frost)}`,
  };
}

/** The food share typed or slid: 0.05 to 0.6; unreadable gives 0.2. */
export function foodShareOf(value: string): number {
  const n = Number(value);
  if (!value.trim() || !Number.isFinite(n)) return FOOD_SHARE.unreadable;
  return Math.min(FOOD_SHARE.max, Math.max(FOOD_SHARE.min, n));
}
