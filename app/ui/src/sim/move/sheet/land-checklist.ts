// "Before you buy: the land checklist" of a new homestead: each line of the checklist for the
// answers and the county with the user's mark (kept in the answers' `land`) or the county data's
// answer, the place's links, and defensible space with the lot's fire-zone issues when wildfire
// is a concern here.
import { html, type Html } from '../../panels/html';
import {
  CHECKLIST_SOURCE,
  landChecklist,
  landLinks,
  type ChecklistItem,
} from '../../land/checklist';
import { NO_RADON, type RadonTable } from '../../land/radon';
import { SEASON_SOURCES } from '../../chores/season-table';
import { layoutFromInputs } from '../site';
import { dotMark } from './check-rows';
import { link, source } from './links';
import type { Section } from './organise';
import type { SheetCore } from './core';

export const CHECKLIST_TITLE = 'Before you buy: the land checklist';
type LandMark = 'pass' | 'check' | 'fail';

const MARKS: readonly { id: LandMark; label: string }[] = [
  { id: 'pass', label: 'Checked, fine' },
  { id: 'check', label: 'Still checking' },
  { id: 'fail', label: 'Problem' },
];
const ANIMAL_BUILDERS = new Set(['coop', 'goats', 'pigs']);
const EARTH_HOME_BUILDER = 'hobbit';

/**
 * The radon zones once they are in (empty until then); the first ask starts the load, and the
 * card is repainted when they come.
 */
function radonZones(s: SheetCore): RadonTable {
  const ui = s.ui;
  if (ui.radon) return ui.radon === 'loading' ? NO_RADON : ui.radon;
  const load = s.host.radon?.bind(s.host);
  if (!load) return NO_RADON;
  ui.radon = 'loading';
  load().then(
    (table) => {
      ui.radon = table;
      if (table.size > 0) s.refresh();
    },
    () => (ui.radon = NO_RADON),
  );
  return NO_RADON;
}

/** The checklist's lines for the plan on the lot. */
export function checklistOf(s: SheetCore): ChecklistItem[] {
  const builders = new Set(s.host.scene().map((p) => p.item.builder));
  const county = s.host.county();
  const rainShort = layoutFromInputs(s.inputs, county).water.status === 'fail';
  return landChecklist(
    s.inputs,
    county,
    {
      animals: [...builders].some((b) => ANIMAL_BUILDERS.has(b)),
      rainShort,
      earthHome: builders.has(EARTH_HOME_BUILDER),
    },
    radonZones(s),
  );
}

function line(item: ChecklistItem, mark: LandMark | undefined): Html {
  const level = mark ?? item.auto?.level ?? 'unknown';
  return html`<div class="dp-lc">${dotMark(level)}<b>${item.title}</b> <span>${item.what}</span>
${!mark && item.auto ? html`<p class="dp-note">${item.auto.text}</p>` : ''}
${(item.links ?? []).map((l) => html`<span class="dp-src">${link(l.label, l.url)}</span> `)}
<div class="dp-marks">${MARKS.map((m) => html`<button type="button" class="dp-mark${mark === m.id ? ' is-on' : ''}" aria-pressed="${String(mark === m.id)}" data-a="landMark" data-v="${item.id}:${m.id}">${m.label}</button>`)}</div></div>`;
}

function wildfire(s: SheetCore): Html | string {
  const county = s.host.county();
  const listed = /fire/i.test(county?.hazards ?? '');
  const issues = s.host.fireIssues?.() ?? [];
  if (!listed && issues.length === 0) return '';
  const on = s.ui.fireZones ?? false;
  return html`<h4>Wildfire: defensible space</h4>
<p>${listed ? 'This county lists wildfire as a hazard. ' : ''}Zone 0 (0–5 ft from each home) stays ember-resistant, Zone 1 (to 30 ft) lean and green, Zone 2 (to 100 ft) low on fuel. ${source(SEASON_SOURCES.fire)}</p>
${issues.length ? issues.map((i) => html`<div class="dp-check">${dotMark(i.level)}<span>${i.text}</span></div>`) : html`<p>Nothing in the wrong zone right now.</p>`}
${s.host.fireZones ? html`<button type="button" data-a="fireZones">${on ? 'Hide fire zones' : 'Show fire zones on the lot'}</button>` : ''}`;
}

export function checklistSection(s: SheetCore): Section | null {
  if (s.inputs.mode === 'retrofit') return null;
  const items = checklistOf(s);
  const marks = s.inputs.land ?? {};
  const done = items.filter((i) => marks[i.id] === 'pass').length;
  const counted = `${done} of ${items.length} checked`;
  const links = landLinks(s.inputs, s.host.county());
  return {
    title: CHECKLIST_TITLE,
    summary: counted,
    body: html`<p>${counted}. Some lines are filled in from county data; mark the rest as you check them. After ${source(CHECKLIST_SOURCE)}. Planning help, not legal advice.</p>
${items.map((i) => line(i, marks[i.id]))}
${links.length ? html`<h4>This place</h4><ul class="dp-links">${links.map((l) => html`<li>${link(l.label, l.url)}</li>`)}</ul>` : ''}
${wildfire(s)}`,
  };
}

/** A checklist mark ("<line>:<mark>"): pressing the current mark clears it. */
export function landMark(s: SheetCore, value: string): void {
  const i = value.lastIndexOf(':');
  const id = value.slice(0, i);
  const mark = value.slice(i + 1);
  if (i <= 0 || !MARKS.some((m) => m.id === mark)) return;
  const land = { ...(s.inputs.land ?? {}) };
  if (land[id] === mark) delete land[id];
  else land[id] = mark as LandMark;
  s.inputs.land = land;
}
