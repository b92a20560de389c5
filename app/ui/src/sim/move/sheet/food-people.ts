// "What everyone needs": the household's daily needs per person and together, typical or worked
// out from each person's age, sex, size, activity and life stage, and the edits of the person
// rows. The adult and child counts follow the people list (a village's through its families), so
// the list always describes the household it stands for.
import { html, type Html } from '../../panels/html';
import {
  ACTIVITY_LABELS,
  NURSING_EARLY_MONTHS,
  personMaker,
  type Activity,
  type HouseholdNeeds,
  type Person,
} from '../../garden/needs';
import { NEEDS_SOURCES } from '../../garden/sources';
import type { Household, MoveInputs } from '../types';
import { source } from './links';
import { FOOD_TEXT, LIFE_STAGES, PERSON_LIMITS } from './food-table';
import type { FoodUi } from './food-ui';
import type { SheetCore } from './core';
import { formatInt } from '../../../lib/format';

const KG_PER_LB = 0.45359237;
const CM_PER_IN = 2.54;
const IN_PER_FT = 12;

export function foodUi(s: SheetCore): FoodUi {
  s.ui.food ??= { details: false, library: false, crop: null };
  return s.ui.food;
}

const isAdult = (p: Person) => p.age >= PERSON_LIMITS.adultAge;

/** True when the people list has as many adults (18 and over) and children as the counts. */
export function peopleFit(inputs: Pick<MoveInputs, 'people' | 'adults' | 'kids'>): boolean {
  const people = inputs.people ?? [];
  const adults = people.filter(isAdult).length;
  return adults === inputs.adults && people.length - adults === inputs.kids;
}

/** The household word of a household that is not a village, for its counts. */
function householdOf(adults: number, kids: number): Household {
  if (kids === 0 && adults === 1) return 'single';
  if (kids === 0 && adults === 2) return 'couple';
  return 'family';
}

/**
 * In a village, a person who turned 18 (or went under it) moves between the adults and the
 * children of a family: the first with a child, or the first keeping an adult; the village's counts
 * are the families' sums again. With no such family the counts stay.
 */
function recountVillage(inputs: MoveInputs): void {
  const fams = inputs.families ?? [];
  if (!inputs.people || fams.length === 0) return;
  let change = inputs.people.filter(isAdult).length - inputs.adults;
  for (; change > 0; change--) {
    const f = fams.find((x) => x.kids > 0);
    if (!f) break;
    f.kids--;
    f.adults++;
  }
  for (; change < 0; change++) {
    const f = fams.find((x) => x.adults > 1);
    if (!f) break;
    f.adults--;
    f.kids++;
  }
  inputs.adults = fams.reduce((n, x) => n + x.adults, 0);
  inputs.kids = fams.reduce((n, x) => n + x.kids, 0);
}

/** The counts follow the people list: a village's through its families, else with the household word. */
function recount(inputs: MoveInputs): void {
  if (inputs.household === 'village') return recountVillage(inputs);
  if (!inputs.people) return;
  inputs.adults = inputs.people.filter(isAdult).length;
  inputs.kids = inputs.people.length - inputs.adults;
  inputs.household = householdOf(inputs.adults, inputs.kids);
}

function maker(s: SheetCore): NonNullable<FoodUi['make']> {
  const ui = foodUi(s);
  ui.make ??= personMaker(() => s.host.now());
  return ui.make;
}

/** True when each person's rows are shown: opened, with people to show. */
export const detailsOpen = (s: SheetCore): boolean =>
  foodUi(s).details && (s.inputs.people?.length ?? 0) > 0;

/** Opens or closes each person's rows; opening makes the list from the counts when empty. */
export function toggleDetails(s: SheetCore): void {
  const ui = foodUi(s);
  const i = s.inputs;
  if (detailsOpen(s)) {
    ui.details = false;
    return;
  }
  if (!i.people?.length) {
    const make = maker(s);
    const adults = Array.from({ length: Math.max(0, i.adults) }, (_, n) => make('adult', n));
    const kids = Array.from({ length: Math.max(0, i.kids) }, (_, n) => make('child', n));
    i.people = [...adults, ...kids];
  }
  ui.details = true;
}

/** Back to the typical needs: the people list goes. */
export function typicalNeeds(s: SheetCore): void {
  delete s.inputs.people;
  foodUi(s).details = false;
}

export function addPerson(s: SheetCore, kind: 'adult' | 'child'): void {
  const i = s.inputs;
  if (i.household === 'village' || !i.people) return;
  const position = i.people.filter((p) => isAdult(p) === (kind === 'adult')).length;
  i.people = [...i.people, maker(s)(kind, position)];
  recount(i);
}

/** Removes a person; the last one stays. */
export function removePerson(s: SheetCore, id: string): void {
  const i = s.inputs;
  if (i.household === 'village' || !i.people || i.people.length <= 1) return;
  i.people = i.people.filter((p) => p.id !== id);
  recount(i);
}

const number = (text: string): number | null => {
  const n = Number(text.trim().replace(',', '.'));
  return text.trim() && Number.isFinite(n) ? n : null;
};

const clamp = (n: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, n));

/** Height in whole feet and inches. */
export function feetInches(cm: number): [number, number] {
  const inches = Math.round(cm / CM_PER_IN);
  return [Math.floor(inches / IN_PER_FT), inches % IN_PER_FT];
}

function withoutStage(p: Person): Person {
  const { preg: _preg, lactMonths: _lact, ...rest } = p;
  return rest;
}

/**
 * A person with one typed field changed; an unreadable number leaves the person as they were.
 * Fields: name, age, sex, ft, in, lb, activity, stage.
 */
export function personWith(p: Person, field: string, value: string): Person {
  const n = number(value);
  const L = PERSON_LIMITS;
  if (field === 'name') return { ...p, name: value.slice(0, L.nameMax).trim() };
  if (field === 'sex') {
    if (value !== 'm' && value !== 'f') return p;
    return value === 'm' ? { ...withoutStage(p), sex: 'm' } : { ...p, sex: 'f' };
  }
  if (field === 'activity')
    return Object.hasOwn(ACTIVITY_LABELS, value) ? { ...p, activity: value as Activity } : p;
  if (field === 'stage') {
    const stage = LIFE_STAGES.find((x) => x.id === value);
    if (!stage || p.sex !== 'f') return p;
    const out = withoutStage(p);
    if (stage.preg) out.preg = stage.preg;
    if (stage.lactMonths) out.lactMonths = stage.lactMonths;
    return out;
  }
  if (n === null) return p;
  if (field === 'age') {
    const age = clamp(n, L.age[0], L.age[1]);
    return age < L.stageAge ? { ...withoutStage(p), age } : { ...p, age };
  }
  if (field === 'lb') return { ...p, kg: Math.max(L.minKg, n * KG_PER_LB) };
  if (field === 'ft' || field === 'in') {
    const [ft, inch] = feetInches(p.cm);
    const total = field === 'ft' ? n * IN_PER_FT + inch : ft * IN_PER_FT + n;
    return { ...p, cm: Math.max(L.minCm, total * CM_PER_IN) };
  }
  return p;
}

/** A person's field typed on the card (`data-f="person-<field>"`, `data-v` the person's id). */
export function personField(s: SheetCore, id: string, field: string, value: string): void {
  const i = s.inputs;
  if (!i.people) return;
  i.people = i.people.map((p) => (p.id === id ? personWith(p, field, value) : p));
  recount(i);
}

// ---- markup

const num = (n: number) => formatInt(Math.round(n));
const fat = ([lo, hi]: readonly [number, number]) => `${lo}–${hi}%`;

/** The fat share that suits everyone at one table: where all the people's ranges overlap. */
export function sharedFat(needs: HouseholdNeeds): [number, number] | null {
  if (needs.people.length === 0) return null;
  const lo = Math.max(...needs.people.map((r) => r.fatPct[0]));
  const hi = Math.min(...needs.people.map((r) => r.fatPct[1]));
  return lo <= hi ? [lo, hi] : null;
}

function needsTable(needs: HouseholdNeeds): Html {
  const both = sharedFat(needs);
  return html`<table class="dp-needs"><thead><tr><th></th><th>Calories a day</th><th>Protein a day</th><th>Fat share</th></tr></thead><tbody>
${needs.people.map((r) => html`<tr><td>${r.label}</td><td>${num(r.kcal)} kcal</td><td>${num(r.proteinG)} g</td><td>${fat(r.fatPct)}</td></tr>`)}
<tr class="dp-total"><td>Household</td><td>${num(needs.kcal)} kcal</td><td>${num(needs.proteinG)} g</td><td>${both ? fat(both) : '—'}</td></tr></tbody></table>`;
}

const option = (value: string, label: string, on: boolean) =>
  html`<option value="${value}"${on ? html` selected` : ''}>${label}</option>`;

/** The life stage shown for a person: the trimester, else nursing early or late, else none. */
function stageOf(p: Person): string {
  if (p.preg) return `preg${p.preg}`;
  if (p.lactMonths === undefined) return '';
  return p.lactMonths <= NURSING_EARLY_MONTHS ? 'nurse3' : 'nurse9';
}

function personRow(p: Person, n: number, removable: boolean): Html {
  const [ft, inch] = feetInches(p.cm);
  const f = (field: string) => html`data-f="person-${field}" data-v="${p.id}"`;
  const stage =
    p.sex === 'f' && p.age >= PERSON_LIMITS.stageAge
      ? html`<select ${f('stage')} aria-label="Pregnant or nursing">${LIFE_STAGES.map((x) => option(x.id, x.label, x.id === stageOf(p)))}</select>`
      : '';
  return html`<div class="dp-eater">
<input type="text" ${f('name')} value="${p.name}" placeholder="Person ${n + 1}" maxlength="${PERSON_LIMITS.nameMax}" aria-label="Name">
<label>Age <input type="number" ${f('age')} value="${Math.round(p.age * 10) / 10}" min="0" max="110"></label>
<select ${f('sex')} aria-label="Sex">${option('m', 'Male', p.sex === 'm')}${option('f', 'Female', p.sex === 'f')}</select>
<label>Height <input type="number" ${f('ft')} value="${ft}" min="0" aria-label="Feet"> ft <input type="number" ${f('in')} value="${inch}" min="0" max="11" aria-label="Inches"> in</label>
<label>Weight <input type="number" ${f('lb')} value="${Math.round(p.kg / KG_PER_LB)}" min="0"> lb</label>
<select ${f('activity')} aria-label="Activity">${Object.entries(ACTIVITY_LABELS).map(([id, label]) => option(id, label, p.activity === id))}</select>
${stage}${removable ? html`<button type="button" data-a="personRemove" data-v="${p.id}">${FOOD_TEXT.remove}</button>` : ''}</div>`;
}

/** "What everyone needs": the needs table, and each person's rows when opened. */
export function needsBlock(s: SheetCore, needs: HouseholdNeeds): Html {
  const people = s.inputs.people ?? [];
  const village = s.inputs.household === 'village';
  const open = detailsOpen(s);
  const rows = open
    ? html`<div class="dp-people">${people.map((p, n) => personRow(p, n, !village && people.length > 1))}</div>
${village ? '' : html`<p class="dp-acts"><button type="button" data-a="personAdd" data-v="adult">${FOOD_TEXT.addAdult}</button> <button type="button" data-a="personAdd" data-v="child">${FOOD_TEXT.addChild}</button></p>`}`
    : '';
  return html`<h4>What everyone needs</h4>${needsTable(needs)}
<p class="dp-acts"><button type="button" data-a="foodDetails" aria-expanded="${String(open)}">${open ? FOOD_TEXT.hide : FOOD_TEXT.advanced}</button>${people.length > 0 ? html` <button type="button" data-a="foodTypical">${FOOD_TEXT.typical}</button>` : ''}</p>
${rows}<p class="dp-srcs">${NEEDS_SOURCES.map(source)}</p>`;
}
