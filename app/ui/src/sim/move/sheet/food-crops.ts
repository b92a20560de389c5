// "What to grow, and where": the grow methods, the frost dates, the crop table (why, how much,
// when, the harvest, leave out), the crops left out with their reasons and adding a crop; and the
// edits these make to the answers.
import { html, type Html } from '../../panels/html';
import { GARDEN_CROPS, cropById, type CropRecord } from '../../garden/crops';
import { dayInYear, eventDays, plantVerb, type EventKind } from '../../garden/calendar';
import { PLAN_SOURCES } from '../../garden/sources';
import type { FrostDates, GardenPlan, Planting } from '../../garden/plan';
import { dayLabel } from '../../world/dates';
import type { MoveInputs } from '../types';
import { source } from './links';
import { FOOD_TEXT, GROW_METHODS, WHY_LABELS, type GrowMethod } from './food-table';
import { formatInt } from '../../../lib/format';

const QUARTERS = ['', '¼', '½', '¾'];
const num = (n: number) => formatInt(Math.round(n));

/** A bed count in quarters: "¾ bed", "1 bed", "2 beds". */
export function bedsText(beds: number): string {
  const q = Math.round(beds * 4);
  if (q < 4) return `${QUARTERS[Math.max(1, q)]} bed`;
  const n = Math.max(1, Math.round(beds));
  return `${n} bed${n === 1 ? '' : 's'}`;
}

/** How much: the beds, row feet or bags, and the plants, each on a line. */
function amount(p: Planting): Html {
  const where =
    p.where === 'bed'
      ? bedsText(p.beds)
      : p.bags !== null
        ? `${p.bags} bags`
        : `${num(p.rowFt)} ft of row`;
  return html`<span>${where}</span>${p.plants > 0 ? html`<span>${num(p.plants)} plants</span>` : ''}`;
}

/** The method the answers name; anything unknown grows in beds, as the plan does. */
export function methodOf(inputs: Pick<MoveInputs, 'growMethod'>): GrowMethod {
  const m = inputs.growMethod ?? 'auto';
  return GROW_METHODS.some((x) => x.id === m) ? (m as GrowMethod) : 'beds';
}

/** The short words of a crop's dates: "Indoors Feb 1", "Set out Apr 12", "Pick Jun 20". */
export function whenParts(
  crop: CropRecord,
  dates: Pick<Planting, 'sow' | 'harvest' | 'fallSow'>,
): string[] {
  const word: Record<EventKind, string> = {
    indoors: 'Indoors',
    plant: plantVerb(crop),
    pick: 'Pick',
    fall: crop.spring ? 'Sow again' : 'Plant',
  };
  return eventDays(crop, dates).map((e) => `${word[e.kind]} ${dayLabel(dayInYear(e.day))}`);
}

/** A crop's dates on one line, joined by " · ". */
export const whenText = (
  crop: CropRecord,
  dates: Pick<Planting, 'sow' | 'harvest' | 'fallSow'>,
): string => whenParts(crop, dates).join(' · ');

/** The frost dates line: the last and first frost and the days between, or why there are none. */
export function frostText(frost: FrostDates | null): string {
  if (!frost) return FOOD_TEXT.noFrost;
  if (frost.ffd >= 365) return FOOD_TEXT.frostFree;
  return `Last spring frost about ${dayLabel(frost.last)}, first fall frost about ${dayLabel(frost.first)}: about ${frost.ffd} frost-free days.`;
}

function methods(method: GrowMethod): Html {
  return html`<div class="dp-methods" role="group" aria-label="How to grow">${GROW_METHODS.map(
    (m) =>
      html`<button type="button" class="dp-method${m.id === method ? ' is-on' : ''}" aria-pressed="${String(m.id === method)}" data-a="growMethod" data-v="${m.id}">${m.label}</button>`,
  )}</div>
<p class="dp-note">${GROW_METHODS.find((m) => m.id === method)?.text}${method === 'bags' ? html` ${source(PLAN_SOURCES.pots)}` : ''}</p>`;
}

function whenCell(p: Planting): Html {
  const parts = whenParts(p.crop, p);
  return parts.length > 0 ? html`${parts.map((x) => html`<span>${x}</span>`)}` : html`—`;
}

function cropRow(p: Planting, dated: boolean): Html {
  return html`<tr><td>${p.crop.name}<small>${WHY_LABELS[p.why]}</small></td><td class="dp-lines">${amount(p)}</td>${dated ? html`<td class="dp-lines">${whenCell(p)}</td>` : ''}<td>${p.lb > 0 ? `${num(p.lb)} lb` : 'as needed'}</td><td><button type="button" class="dp-link dp-skip" data-a="cropSkip" data-v="${p.crop.id}" title="Leave out" aria-label="Leave out ${p.crop.name}">×</button></td></tr>`;
}

function cropTable(g: GardenPlan): Html {
  const dated = g.frost !== null;
  return html`<table class="dp-crops"><thead><tr><th>Crop, why</th><th>How much</th>${dated ? html`<th>When</th>` : ''}<th>Harvest</th><th></th></tr></thead>
<tbody>${g.plantings.map((p) => cropRow(p, dated))}</tbody></table>`;
}

/** The crops the plan leaves out for a reason, and the ones the user left out. */
function leftOut(g: GardenPlan, skip: readonly string[]): Html {
  const mine = skip.map(cropById).filter((c): c is CropRecord => c !== undefined);
  if (g.skipped.length === 0 && mine.length === 0) return html``;
  return html`<ul class="dp-left">${g.skipped.map((x) => html`<li><b>${x.crop.name}</b>: ${x.why}</li>`)}${mine.length > 0 ? html`<li>You left out ${mine.map((c) => c.name.toLowerCase()).join(', ')}. <button type="button" data-a="cropsBack">${FOOD_TEXT.putBack}</button></li>` : ''}</ul>`;
}

/** Crops that can be added: not in the plan and not left out by the plan for a reason. */
export function addable(g: GardenPlan): CropRecord[] {
  const taken = new Set([...g.plantings, ...g.skipped].map((x) => x.crop.id));
  return GARDEN_CROPS.filter((c) => !taken.has(c.id));
}

function addCrop(g: GardenPlan): Html {
  const crops = addable(g);
  if (crops.length === 0) return html``;
  return html`<label class="dp-add">${FOOD_TEXT.addCrop} <select data-f="cropAdd"><option value="">Pick a crop</option>${crops.map((c) => html`<option value="${c.id}">${c.name}</option>`)}</select></label>`;
}

/** "What to grow, and where". */
export function growBlock(inputs: MoveInputs, g: GardenPlan): Html {
  return html`<h4>What to grow, and where</h4>${methods(methodOf(inputs))}
<p class="dp-frost">${frostText(g.frost)} ${g.frost ? source(PLAN_SOURCES.frost) : ''}</p>
${cropTable(g)}${leftOut(g, inputs.cropsSkip ?? [])}${addCrop(g)}`;
}

// ---- edits

/** Leaves a crop out: into the skipped, out of the added. */
export function skipCrop(inputs: MoveInputs, id: string): void {
  if (!cropById(id)) return;
  inputs.cropsSkip = [...new Set([...(inputs.cropsSkip ?? []), id])];
  inputs.cropsAdd = (inputs.cropsAdd ?? []).filter((x) => x !== id);
}

/** Puts back every crop the user left out. */
export function putBack(inputs: MoveInputs): void {
  delete inputs.cropsSkip;
}

/** Adds a crop: out of the skipped, into the added. */
export function addCropTo(inputs: MoveInputs, id: string): void {
  if (!cropById(id)) return;
  inputs.cropsSkip = (inputs.cropsSkip ?? []).filter((x) => x !== id);
  inputs.cropsAdd = [...new Set([...(inputs.cropsAdd ?? []), id])];
}

/** Sets the grow method; "auto", the default, is not stored. */
export function setMethod(inputs: MoveInputs, id: string): void {
  if (!GROW_METHODS.some((m) => m.id === id)) return;
  if (id === 'auto') delete inputs.growMethod;
  else inputs.growMethod = id;
}
