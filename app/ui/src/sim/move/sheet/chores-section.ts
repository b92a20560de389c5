// "Chores and roles": the lot's chore plan shared out over the household, each person's name
// editable (kept in the answers' names), hours this month and roles, and the calendar file.
import { html, type Html } from '../../panels/html';
import { planChores, type ChorePlan } from '../../chores/plan';
import { MONTHS } from '../../world/dates';
import { ROLES } from '../../chores/table';
import { weekdays } from '../../chores/calendar';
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

const WEEKDAY_NAMES = [
  'Monday',
  'Tuesday',
  'Wednesday',
  'Thursday',
  'Friday',
  'Saturday',
  'Sunday',
];

/** Each role, its keeper and what it covers; in a village, whose it is. */
function rolesHtml(plan: ChorePlan, families: readonly { id: string; name: string }[]): Html {
  const nameOf = (id: string) => plan.people.find((p) => p.id === id)?.name ?? id;
  const village = families.length > 0;
  return html`<h4>Roles</h4>${plan.keepers.map((k) => {
    const role = ROLES.find((r) => r.id === k.role);
    const whose = village
      ? ` (${k.owner === null ? 'shared' : (families.find((f) => f.id === k.owner)?.name ?? k.owner)})`
      : '';
    return html`<p class="dp-role"><b>${role?.name ?? k.role}${whose}</b> ${nameOf(k.who)} <small>${role?.about ?? ''} · ${k.hours.toFixed(1)} h/wk</small></p>`;
  })}`;
}

/** "A week in <month>": the daily jobs, each weekday's weekly jobs, and the month's one-offs. */
export function weekHtml(plan: ChorePlan, today: Date): Html {
  const month = today.getMonth() + 1;
  const now = plan.tasks.filter((t) => t.months.includes(month));
  const nameOf = (id: string) => plan.people.find((p) => p.id === id)?.name ?? id;
  const line = (t: ChorePlan['tasks'][number]) =>
    html`<li>${t.title} <small>${nameOf(t.who)}</small></li>`;
  const days = weekdays(plan);
  const weekly = WEEKDAY_NAMES.map((day, i) => ({
    day,
    list: now.filter((t) => t.every === 'week' && days.get(t) === i),
  })).filter((d) => d.list.length > 0);
  const daily = now.filter((t) => t.every === 'day');
  const once = now.filter((t) => t.every === 'month' || t.every === 'year');
  const monthName = today.toLocaleString('en-US', { month: 'long' });
  return html`<h4>A week in ${monthName}</h4>
${daily.length ? html`<h5>Every day</h5><ul class="dp-week">${daily.map(line)}</ul>` : ''}
${weekly.map((d) => html`<h5>${d.day}</h5><ul class="dp-week">${d.list.map(line)}</ul>`)}
${once.length ? html`<h5>Once this month</h5><ul class="dp-week">${once.map(line)}</ul>` : ''}`;
}

/** "Chores and roles" from the chore plan (worked out here unless the caller has it). */
export function choresSection(s: SheetCore, plan = chorePlanOf(s)): Section | null {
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
${rolesHtml(plan, s.inputs.household === 'village' ? (s.inputs.families ?? []) : [])}
${weekHtml(plan, s.today())}
<p class="dp-note">${cold.length ? `Cold months here: ${cold.join(', ')}. Stove and firewood jobs follow them; garden jobs follow the growing months.` : 'No freezing months here, so the garden runs all year.'}</p>
<button type="button" data-a="choresCalendar">Add to my calendar (.ics)</button> <small>Works with Google, Apple and Outlook calendars.</small>`,
  };
}
