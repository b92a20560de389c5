// The dashboard's next step: the first open checklist item, preferring required items the page
// ticks by itself, then required ones ticked by hand, then optional ones, then any.
import {
  CHECK_TO_QUESTION,
  PLAN_QUESTIONS,
  PLAN_SECTIONS,
  firstQuestionOf,
  type SectionId,
} from './data';

/** The checklist item fields the choice reads (the plan model's checklist items have them). */
export interface StepItem {
  id: string;
  text: string;
  done: boolean;
  extra?: boolean;
  manual?: boolean;
  hint?: string;
}

export type SectionLists = Readonly<Record<SectionId, readonly StepItem[]>>;

export interface NextStep {
  section: SectionId;
  item: StepItem;
}

// The four passes, in order: each keeps an open item when its test holds.
const PASSES: readonly ((item: StepItem) => boolean)[] = [
  (i) => !i.extra && !i.manual,
  (i) => !i.extra,
  (i) => !i.manual,
  () => true,
];

/** The first open item of the first pass that finds one, sections in order; null when all are done. */
export function nextStep(lists: SectionLists): NextStep | null {
  for (const keep of PASSES) {
    for (const section of PLAN_SECTIONS) {
      const item = lists[section.id].find((i) => !i.done && keep(i));
      if (item) return { section: section.id, item };
    }
  }
  return null;
}

/** The question that answers an item: the one CHECK_TO_QUESTION names, else the section's first. */
export function questionForItem(section: SectionId, itemId: string): number {
  const key = Object.hasOwn(CHECK_TO_QUESTION, itemId) ? CHECK_TO_QUESTION[itemId] : null;
  const index = key === null ? -1 : PLAN_QUESTIONS.findIndex((q) => q.key === key);
  return index >= 0 ? index : firstQuestionOf(section);
}

/** "Walk me through it": the first question of the first section with an open required item, else of why. */
export function walkStart(lists: SectionLists): number {
  const open = PLAN_SECTIONS.find((s) => lists[s.id].some((i) => !i.extra && !i.done));
  return firstQuestionOf(open ? open.id : 'why');
}

/** Required items done and in all, over every section. */
export function progressOf(lists: SectionLists): { done: number; total: number } {
  let done = 0;
  let total = 0;
  for (const section of PLAN_SECTIONS) {
    for (const item of lists[section.id]) {
      if (item.extra) continue;
      total += 1;
      if (item.done) done += 1;
    }
  }
  return { done, total };
}
