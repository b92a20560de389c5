// The start sheet's markup: six questions for a new homestead, or the house checklist for an
// upgrade. Every inserted value goes through the escaping template. Actions carry `data-a`, fields
// `data-w` (the working copy) with `data-fam` for a village family's field.
import { html, type Html } from '../../panels/html';
import { DISCLAIMER_HTML } from '../../panels/disclaimer';
import { HOME_KINDS } from '../../land/homes';
import type { PlaceHit } from '../../app/options';
import type { Family, MoveInputs } from '../types';
import {
  FOOD_SHARE,
  GOAL_TILES,
  GRID_TILES,
  HOUSEHOLD_TILES,
  MAX_FAMILIES,
  MAX_PEOPLE_EACH,
  MODE_TILES,
  MONEY_TILES,
  NAME_MAX,
  OWN_TILES,
  RETRO_CHOICES,
  RETRO_TODAY,
  SPOT_MAX,
  START_TEXT,
} from './start-table';
import type { RetrofitAnswers } from '../retrofit/types';
import { formatMoney as usd } from '../../../lib/format';

export interface StartView {
  work: MoveInputs;
  hits: readonly PlaceHit[];
  canSearch: boolean;
  canSurvey: boolean;
  deploying: boolean;
}

function tile(action: string, value: string, on: boolean, title: string, sub: string): Html {
  return html`<button type="button" class="dp-tile${on ? ' is-on' : ''}" data-a="${action}" data-v="${value}" aria-pressed="${String(on)}"><b>${title}</b><span>${sub}</span></button>`;
}

function stepper(field: string, label: string, value: number, min: number, fam?: string): Html {
  return html`<label class="dp-step"><span>${label}</span><input type="number" min="${min}" max="${MAX_PEOPLE_EACH}" value="${value}" data-w="${field}"${fam ? html` data-fam="${fam}"` : ''}></label>`;
}

function moneyField(field: string, label: string, value: number, fam?: string): Html {
  return html`<label class="dp-money"><span>${label}</span><input type="text" inputmode="numeric" value="${Math.round(value)}" data-w="${field}"${fam ? html` data-fam="${fam}"` : ''}></label>`;
}

function placeBlock(v: StartView, retro: boolean): Html {
  const p = v.work.place;
  const where = p ? `${p.name}, ${p.state}` : '';
  const line = retro
    ? p
      ? `Planning for ${where}. The town or county is enough for the rules, climate and sun; the address isn't stored.`
      : START_TEXT.retroNoPlace
    : p
      ? `Planning for ${where}`
      : START_TEXT.noPlace;
  const search = v.canSearch
    ? html`<input type="search" class="dp-search" placeholder="Type a county or town" aria-label="Type a county or town" data-a="search">
<ul class="dp-hits">${v.hits.map((h) => html`<li><button type="button" data-a="pick" data-v="${h.id}" data-label="${h.label}"><b>${h.label}</b> <span>${h.sub}</span></button></li>`)}</ul>`
    : '';
  return html`<section class="dp-q"><h3>1, Where?</h3>${search}<p class="dp-note">${line}</p></section>`;
}

function familyBlock(f: Family, i: number, count: number): Html {
  return html`<div class="dp-fam">
<input type="text" maxlength="${NAME_MAX}" value="${f.name}" aria-label="Family name" data-w="famName" data-fam="${f.id}">
${stepper('famAdults', 'Adults', f.adults, 1, f.id)}${stepper('famKids', 'Kids', f.kids, 0, f.id)}
${moneyField('famSavings', 'Saved now', f.savings, f.id)}${moneyField('famMonthly', 'Each month', f.monthly, f.id)}
${count > 2 ? html`<button type="button" class="dp-link" data-a="removeFamily" data-v="${f.id}" aria-label="${`Remove family ${i + 1}`}">Remove</button>` : ''}
</div>`;
}

function householdBlock(w: MoveInputs): Html {
  const tiles = HOUSEHOLD_TILES.map((t) =>
    tile('household', t.id, w.household === t.id, t.title, t.sub),
  );
  let more: Html | string = '';
  if (w.household === 'family')
    more = html`<div class="dp-row">${stepper('adults', 'Adults', w.adults, 1)}${stepper('kids', 'Kids', w.kids, 0)}</div>`;
  else if (w.household === 'village') {
    const fams = w.families ?? [];
    more = html`${fams.map((f, i) => familyBlock(f, i, fams.length))}
${fams.length < MAX_FAMILIES ? html`<button type="button" class="dp-link" data-a="addFamily">+ Add a family</button>` : ''}
<h4>How will the money work?</h4><div class="dp-tiles">${MONEY_TILES.map((t) => tile('money', t.id, (w.money ?? 'clan') === t.id, t.title, t.sub))}</div>`;
  }
  return html`<section class="dp-q"><h3>2, Who's living there?</h3><div class="dp-tiles">${tiles}</div>${more}</section>`;
}

function moneyBlock(w: MoveInputs, n: number): Html {
  const body =
    w.household === 'village'
      ? html`<p class="dp-note">Each family's money is set above. Together: ${usd(w.savings)} saved and ${usd(w.monthly)} a month.</p>`
      : html`<div class="dp-row">${moneyField('savings', 'Saved now', w.savings)}${moneyField('monthly', 'Can put aside each month', w.monthly)}</div>`;
  return html`<section class="dp-q"><h3>${n}, Money</h3>${body}</section>`;
}

function newQuestions(v: StartView): Html {
  const w = v.work;
  const acres = `priced from the county average, ${w.acres} acre${w.acres === 1 ? '' : 's'}`;
  const pct = Math.round(w.foodShare * 100);
  return html`<label class="dp-name"><span>What do you call your place? <i>optional</i></span><input type="text" maxlength="${SPOT_MAX}" placeholder="e.g. Cedar Hollow" value="${w.spot ?? ''}" data-w="spot"></label>
${placeBlock(v, false)}${householdBlock(w)}${moneyBlock(w, 3)}
<section class="dp-q"><h3>4, Power and land</h3><div class="dp-tiles">${GRID_TILES.map((t) => tile('grid', t.id, w.grid === t.id, t.title, t.sub))}</div>
<div class="dp-tiles">${tile('land', 'buy', !w.haveLand, 'I need land', acres)}${tile('land', 'have', w.haveLand, 'I already have land', "land isn't priced")}</div></section>
<section class="dp-q"><h3>5, What kind of home?</h3><div class="dp-tiles">${HOME_KINDS.map((k) => tile('home', k.type, (w.home ?? 'shell') === k.type, k.title, k.sub))}</div><p class="dp-note">${START_TEXT.homeNote}</p></section>
<section class="dp-q"><h3>6, How much of your food to grow?</h3><label class="dp-slider"><input type="range" min="${FOOD_SHARE.min}" max="${FOOD_SHARE.max}" step="${FOOD_SHARE.step}" value="${w.foodShare}" data-w="foodShare" aria-label="Share of food to grow"><b>${pct}%</b></label><p class="dp-note">${START_TEXT.foodNote}</p></section>
<p class="dp-disclaimer">${DISCLAIMER_HTML}</p>
<button type="button" class="dp-go" data-a="deploy"${v.deploying ? html` disabled` : ''}>${v.deploying ? START_TEXT.building : START_TEXT.deploy}</button>`;
}

function select(
  field: keyof RetrofitAnswers,
  label: string,
  options: readonly (readonly [string, string])[],
  value: unknown,
): Html {
  return html`<label class="dp-field"><span>${label}</span><select data-w="retro.${field}">${options.map(([v, t]) => html`<option value="${v}"${String(value) === v ? html` selected` : ''}>${t}</option>`)}</select></label>`;
}

function retroNumber(field: keyof RetrofitAnswers, label: string, value: number): Html {
  return html`<label class="dp-field"><span>${label}</span><input type="text" inputmode="numeric" value="${value}" data-w="retro.${field}"></label>`;
}

function retroQuestions(v: StartView): Html {
  const r = v.work.retro;
  if (!r) return html``;
  return html`${placeBlock(v, true)}
<section class="dp-q"><h3>2, The home</h3><div class="dp-tiles">${OWN_TILES.map((t) => tile('own', t.id, r.own === t.id, t.title, t.sub))}</div>
${select('home', RETRO_CHOICES[0].label, RETRO_CHOICES[0].options, r.home)}${retroNumber('sqft', 'Square feet', r.sqft)}
${select('roof', RETRO_CHOICES[1].label, RETRO_CHOICES[1].options, r.roof)}${retroNumber('roofAge', 'Roof age (years)', r.roofAge)}
${RETRO_CHOICES.slice(2).map((c) => select(c.field, c.label, c.options, r[c.field]))}</section>
<section class="dp-q"><h3>3, What it runs on today</h3>${RETRO_TODAY.slice(0, 5).map((c) => select(c.field, c.label, c.options, r[c.field]))}
${retroNumber('bill', 'Electric bill a month ($)', r.bill)}${RETRO_TODAY.slice(5).map((c) => select(c.field, c.label, c.options, r[c.field]))}</section>
<section class="dp-q"><h3>4, The goal</h3><div class="dp-tiles">${GOAL_TILES.map((t) => tile('goal', t.id, r.goal === t.id, t.title, t.sub))}</div></section>
${moneyBlock(v.work, 5)}
<p class="dp-disclaimer">${DISCLAIMER_HTML}</p>
<button type="button" class="dp-go" data-a="retroDeploy">${START_TEXT.retroDeploy}</button>`;
}

/** The whole start sheet. */
export function startSheet(v: StartView): Html {
  const retro = v.work.mode === 'retrofit';
  return html`<div class="dp-dialog" role="dialog" aria-modal="true" aria-label="${START_TEXT.title}">
<button type="button" class="dp-x" data-a="closeSheet" aria-label="Close">×</button>
<div class="dp-kicker">${START_TEXT.kicker}</div>
<h2>${retro ? START_TEXT.retroTitle : START_TEXT.title}</h2>
<p class="dp-lead">${retro ? START_TEXT.retroLead : START_TEXT.lead}</p>
${v.canSurvey ? html`<button type="button" class="dp-link" data-a="survey">${START_TEXT.survey}</button>` : ''}
<div class="dp-tiles">${MODE_TILES.map((t) => tile('mode', t.id, (v.work.mode ?? 'new') === t.id, t.title, t.sub))}</div>
${retro ? retroQuestions(v) : newQuestions(v)}
</div>`;
}
