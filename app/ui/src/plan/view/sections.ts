// Each section's editor parts, and the checklist and progress every screen reads.
import { planChecklist, requiredItems, type PlanChecklist } from '../model';
import type { EditorPart, PlanCtx } from './context';
import type { SectionId } from './data';
import { howParts } from './how';
import { whatParts } from './what';
import { whereParts } from './where';
import { whoParts } from './who';
import { whyParts } from './why';

const EDITORS: Readonly<Record<SectionId, (ctx: PlanCtx) => EditorPart[]>> = {
  why: whyParts,
  where: whereParts,
  what: whatParts,
  who: whoParts,
  how: howParts,
};

export function sectionParts(ctx: PlanCtx, section: SectionId): EditorPart[] {
  return EDITORS[section](ctx);
}

export function checklistOf(ctx: PlanCtx): PlanChecklist {
  return planChecklist(ctx.plan, { sim: ctx.design });
}

/** Required items of a section: done and in all. */
export function sectionProgress(
  list: PlanChecklist,
  section: SectionId,
): { done: number; total: number } {
  const required = requiredItems(list[section]);
  return { done: required.filter((i) => i.done).length, total: required.length };
}
