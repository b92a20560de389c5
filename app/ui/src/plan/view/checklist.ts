// A section's checklist: tick boxes that tick themselves as answers arrive, and the two items
// ticked by hand (click, Space or Enter). On the dashboard the other items open their editor.
import { el, iconElement } from '../../lib';
import type { ChecklistItem, PlanRecord } from '../model';

/** The items ticked by hand and the plan field each flips. */
const MANUAL_FIELDS: Readonly<Record<string, (plan: PlanRecord) => void>> = {
  rules: (plan) => {
    plan.where.checkedRules = !plan.where.checkedRules;
  },
  intro: (plan) => {
    plan.who.introduced = !plan.who.introduced;
  },
};

export function itemTooltip(item: ChecklistItem): string {
  if (item.hint) return item.hint;
  return item.manual ? 'Tick when done' : 'Ticks itself when you fill this in';
}

/** Flips a hand-ticked item; false for any other item. */
export function toggleManual(plan: PlanRecord, id: string): boolean {
  if (!Object.hasOwn(MANUAL_FIELDS, id)) return false;
  MANUAL_FIELDS[id](plan);
  return true;
}

export interface ChecklistOptions {
  compact?: boolean;
  /** Called after a hand-ticked item flipped. */
  onToggle: (id: string) => void;
  /** When given, automatic items become links that call it. */
  onOpen?: (id: string) => void;
}

function tickBox(done: boolean): HTMLSpanElement {
  return el(
    'span',
    { class: 'pl-tick' + (done ? ' on' : ''), 'aria-hidden': 'true' },
    done ? iconElement('check', 14) : null,
  );
}

export function checklist(
  plan: PlanRecord,
  items: readonly ChecklistItem[],
  options: ChecklistOptions,
): HTMLUListElement {
  const list = el('ul', { class: 'pl-check' + (options.compact ? ' compact' : '') });
  for (const item of items) {
    const body = [
      tickBox(item.done),
      el('span', { class: 'pl-check-text' }, item.text),
      item.extra && !item.done ? el('span', { class: 'pl-optional' }, 'Optional') : null,
    ];
    const title = itemTooltip(item);
    let row: HTMLElement;
    if (item.manual && Object.hasOwn(MANUAL_FIELDS, item.id)) {
      const flip = () => {
        if (toggleManual(plan, item.id)) options.onToggle(item.id);
      };
      row = el(
        'div',
        {
          class: 'pl-check-row manual',
          role: 'checkbox',
          tabindex: '0',
          'aria-checked': String(item.done),
          title,
          onclick: flip,
          onkeydown: (e: KeyboardEvent) => {
            if (e.key === ' ' || e.key === 'Enter') {
              e.preventDefault();
              flip();
            }
          },
        },
        body,
      );
    } else if (options.onOpen) {
      const open = options.onOpen;
      row = el(
        'button',
        {
          type: 'button',
          class: 'pl-check-row link',
          title,
          'aria-label': `${item.text}${item.done ? ' (done)' : ''}`,
          onclick: () => open(item.id),
        },
        body,
      );
    } else {
      row = el(
        'div',
        {
          class: 'pl-check-row',
          title,
          role: 'checkbox',
          'aria-checked': String(item.done),
          'aria-readonly': 'true',
        },
        body,
      );
    }
    list.append(el('li', { class: item.done ? 'done' : null }, row));
  }
  return list;
}
