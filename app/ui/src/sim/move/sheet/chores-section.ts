// "Chores and roles": the lot's chore plan shared out over the household, each person's name
// editable (kept in the answers' names), hours this month and roles, and the calendar file.
import { html } from '../../panels/html';
import { planChores, type ChorePlan } from '../../chores/plan';
import { MONTHS } from '../../world/dates';
import { ROLES } from '../../chores/table';
import { personWeekHours } from '../helpers/chores';
import { NAME_MAX } from './start-table';
import type { Section } from './organise';
import type { SheetCore } from './core';

/** The chore plan of the placed things for the answers, the county and the names given. */
export function chorePlanOf(s: SheetCore): ChorePlan {
  const placed = s.host
    .scene()
    .map((p) => ({ item: p.item, ...(p.owner ? { owner: p.owner } : {}) }));
  return planChores(placed, s.inputs, s.host.county(), s.inputs.names ?? {});
}

export function choresSection(s: SheetCore): Section | null {
  const plan = chorePlanOf(s);
  if (plan.tasks.length === 0) return null;
  const month = s.today().getMonth() + 1;
  const hours = new Map(plan.people.map((p) => [p.id, personWeekHours(plan, p.id, month)]));
  const top = Math.max(0.1, ...hours.values());
  const person = (p: ChorePlan['people'][number]) => {
    const h = hours.get(p.id) ?? 0;
    const roles = plan.keepers
      .filter((k) => k.who === p.id)
      .map((k) => ROLES.find((r) => r.id === k.role)?.name ?? k.role);
    return html`<div class="dp-person"><input type="text" maxlength="${NAME_MAX}" value="${p.name}" aria-label="Name" data-f="chore" data-v="${p.id}">
<span class="dp-bar"><i style="width:${Math.round((h / top) * 100)}%"></i></span><b>${h.toFixed(1)} h/wk</b><small>${roles.length ? roles.join(', ') : p.kid ? 'Helper' : ''}</small></div>`;
  };
  const cold = plan.cold.map((m) => MONTHS[m - 1]);
  return {
    title: 'Chores and roles',
    body: html`<p>What keeps each system running, shared out so no one carries it all. Kids only get small, safe jobs (no stoves, axes, wiring or milking), up to about 3 hours a week. Times are estimates; swap jobs around as you learn what works.</p>
${plan.people.map(person)}
<p class="dp-note">${cold.length ? `Cold months here: ${cold.join(', ')}. Stove and firewood jobs follow them; garden jobs follow the growing months.` : 'No freezing months here, so the garden runs all year.'}</p>
<button type="button" data-a="choresCalendar">Add to my calendar (.ics)</button> <small>Works with Google, Apple and Outlook calendars.</small>`,
  };
}
