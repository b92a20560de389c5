// The survey's cards as markup: the kicker, the guide on the first card, the question, the body of
// the step's kind and the foot. Every text that comes from outside (a typed name, a geocoder's or
// the county table's labels) goes in through the escaping `html` template.
import { html, type Html } from '../panels/html';
import type { PlaceHit } from '../app/options';
import { canLeave, summaryRows, type CurrentCounty } from './answers';
import type { LandLink } from './links';
import type { Suggestion } from './places';
import { REGIONS, regionById } from './regions';
import type { SpotHit } from './score';
import { FIFTY_STATES, stateName } from './states';
import {
  amountText,
  chipLabel,
  FOOD_MAX,
  FOOD_MIN,
  MONEY_MAX,
  NAME_MAX,
  type AnimalOption,
} from './steps';
import type { SurveyAnswers, SurveyStep } from './types';

/** The guide's portrait on the first card. */
export const GUIDE_PORTRAIT = '/img/quilo.jpg';
/** Option rows come in one after another: the first after this long, then one per step. */
export const ROW_FIRST_MS = 140;
export const ROW_STEP_MS = 70;
/** Summary rows likewise. */
export const SUMMARY_FIRST_MS = 120;
export const SUMMARY_STEP_MS = 60;
export const FOOD_STEP = 0.05;
export const LOOKUP_NO_COUNTY = "Found it, but couldn't match a county. Try the town and state.";
export const PHOTON_CREDIT = 'Search by Photon · © OpenStreetMap contributors';
export const HYBRID_NOTE =
  'You want the grid as a backup, so these lean to counties where power lines reach most land. Still check each listing has power at the road.';

const TAGS: Readonly<Record<Suggestion['kind'], string>> = {
  county: 'County',
  town: 'Town',
  address: 'Address',
  state: 'State',
  region: 'Region',
};

/** What a card shows beyond the step and the answers. */
export interface CardView {
  step: SurveyStep;
  a: SurveyAnswers;
  canBack: boolean;
  busy: boolean;
  err: string;
  suggestions: readonly Suggestion[];
  /** The outside geocoder answers the lists (its credit line is shown under towns and addresses). */
  credit: boolean;
  /** The designer's place hits, when there is no county list. */
  placeHits: readonly PlaceHit[];
  hasCounties: boolean;
  current: CurrentCounty | undefined;
  animals: readonly AnimalOption[];
  links(hit: SpotHit): LandLink[];
}

const delay = (first: number, step: number, i: number) => `animation-delay:${first + step * i}ms`;

/** The card's inner parts: title, sub-line, body and foot (a repaint replaces just these). */
export function cardParts(v: CardView): { title: string; sub: string; body: Html; foot: Html } {
  return {
    title: v.step.title(v.a),
    sub: v.step.sub(v.a) ?? '',
    body: body(v),
    foot: foot(v),
  };
}

/** A whole card. */
export function cardMarkup(v: CardView): Html {
  const p = cardParts(v);
  const guide =
    v.step.kind === 'intro'
      ? html`<div class="sv-guide">
          <img src="${GUIDE_PORTRAIT}" alt="" width="56" height="56" />
          <div><b>Quilo</b><span>Your AI guide</span></div>
        </div>`
      : '';
  return html`<div class="sv-kicker">${v.step.part}</div>
    ${guide}
    <h2 class="sv-title">${p.title}</h2>
    <p class="sv-sub"${p.sub ? '' : html` hidden`}>${p.sub}</p>
    <div class="sv-body">${p.body}</div>
    <div class="sv-foot">${p.foot}</div>`;
}

function body(v: CardView): Html {
  switch (v.step.kind) {
    case 'intro':
      return html`<label class="sv-field">
        <span>First, what should we call you?</span>
        <input data-field="name" data-focus maxlength="${NAME_MAX}" autocomplete="given-name"
          placeholder="Your first name" value="${v.a.who}" />
      </label>`;
    case 'choice':
    case 'multi':
      return optionList(v);
    case 'people':
      return peopleBody(v.a);
    case 'money':
      return moneyBody(v);
    case 'slider':
      return sliderBody(v.a);
    case 'address':
      return addressBody(v);
    case 'area':
      return areaBody(v);
    case 'results':
      return resultsBody(v);
    case 'ready':
      return readyBody(v);
  }
}

function optionList(v: CardView): Html {
  const { step, a } = v;
  const got = step.get?.(a) ?? null;
  const chosen = new Set(Array.isArray(got) ? got : got === null ? [] : [got]);
  const mark = step.kind === 'multi' ? 'sv-mark-square' : 'sv-mark-round';
  const rows = (step.opts?.(a) ?? []).map(
    (o, i) => html`<li>
      <button type="button" class="sv-opt${chosen.has(o.v) ? ' is-on' : ''}" data-act="opt"
        data-v="${o.v}" aria-pressed="${chosen.has(o.v)}" style="${delay(ROW_FIRST_MS, ROW_STEP_MS, i)}">
        <span class="sv-num">${i + 1}</span>
        <span class="sv-txt"><b>${o.label}</b>${o.sub ? html`<small>${o.sub}</small>` : ''}</span>
        <span class="sv-mark ${mark}" aria-hidden="true"></span>
      </button>
    </li>`,
  );
  return html`<ol class="sv-opts">${rows}</ol>`;
}

function countRow(which: 'adults' | 'kids', label: string, sub: string, n: number, lo: number) {
  const word = label.toLowerCase();
  return html`<div class="sv-count">
    <span class="sv-txt"><b>${label}</b><small>${sub}</small></span>
    <button type="button" class="sv-step" data-act="count" data-which="${which}" data-d="-1"
      aria-label="Fewer ${word}"${n <= lo ? html` disabled` : ''}>−</button>
    <output class="sv-n" data-count="${which}">${n}</output>
    <button type="button" class="sv-step" data-act="count" data-which="${which}" data-d="1"
      aria-label="More ${word}">+</button>
  </div>`;
}

function peopleBody(a: SurveyAnswers): Html {
  const minAdults = a.group ? 2 : 1;
  return html`${countRow('adults', 'Adults', 'you included', a.adults, minAdults)}
    ${countRow('kids', 'Kids', 'under 18', a.kids, 0)}
    <button type="button" class="sv-toggle${a.group ? ' is-on' : ''}" data-act="group"
      aria-pressed="${a.group}">
      <span class="sv-mark sv-mark-square" aria-hidden="true"></span>We're a few families sharing land
    </button>`;
}

function moneyBody(v: CardView): Html {
  const { step, a } = v;
  const value = Number(step.get?.(a) ?? 0);
  const chips = (step.chips ?? []).map(
    (c) =>
      html`<button type="button" class="sv-chip${c === value ? ' is-on' : ''}" data-act="chip"
        data-v="${c}">${chipLabel(c, step.unit)}</button>`,
  );
  return html`<div class="sv-money">
      ${step.unit ? '' : html`<span class="sv-cur">$</span>`}
      <input data-field="amount" data-focus inputmode="decimal" placeholder="0"
        aria-label="${step.title(a)}" data-max="${step.max ?? MONEY_MAX}" value="${amountText(value)}" />
      ${step.unit ? html`<span class="sv-unit">${step.unit}</span>` : ''}
    </div>
    <div class="sv-chips">${chips}</div>`;
}

/** The note under the food slider. */
export function foodNote(share: number): string {
  if (share <= 0.25) return 'A good start: a kitchen garden and the keeping crops.';
  if (share <= 0.35) return 'A big garden and long rows. Real work in summer.';
  return "That's farming. It takes more land, time and skill.";
}

function sliderBody(a: SurveyAnswers): Html {
  return html`<label class="sv-field sv-slider">
      <span>Share of food to grow</span>
      <input type="range" data-field="food" min="${FOOD_MIN}" max="${FOOD_MAX}" step="${FOOD_STEP}"
        value="${a.food}" />
    </label>
    <output class="sv-pct">${Math.round(a.food * 100)}%</output>
    <p class="sv-note">${foodNote(a.food)}</p>`;
}

/** The suggestion list under a place field. */
export function suggestionList(v: Pick<CardView, 'a' | 'suggestions' | 'credit'>): Html {
  if (!v.suggestions.length) return html``;
  const { a } = v;
  const current = (s: Suggestion) =>
    s.kind === 'address' || s.kind === 'town'
      ? `${s.label}, ${s.sub}` === a.found?.name ||
        (s.kind === 'town' && s.label === a.town && s.county?.id === a.place?.id)
      : s.kind === 'county' && !!s.county && s.county.id === a.place?.id;
  const rows = v.suggestions.map(
    (s, i) => html`<li>
      <button type="button" class="sv-sug${current(s) ? ' is-on' : ''}" data-act="sugg" data-i="${i}">
        <b>${s.label}</b><span>${s.sub}</span><em>${TAGS[s.kind]}</em>
      </button>
    </li>`,
  );
  const credited = v.credit && v.suggestions.some((s) => s.kind === 'town' || s.kind === 'address');
  return html`<ul class="sv-suggs">${rows}</ul>${credited ? html`<p class="sv-credit">${PHOTON_CREDIT}</p>` : ''}`;
}

function foundCard(a: SurveyAnswers): Html {
  const f = a.found;
  if (!f) return html``;
  const county = f.county ? `${f.county.label}, ${f.county.sub}` : "We couldn't match the county.";
  let parcel = '';
  if (f.parcel) {
    parcel = ` · parcel ${f.parcel.id ?? ''}`;
    if (typeof f.parcel.acres === 'number') parcel += `, ${f.parcel.acres} acres`;
  }
  return html`<div class="sv-found"><b>${f.name}</b><span>${county}${parcel}</span></div>`;
}

function addressBody(v: CardView): Html {
  const placeholder =
    v.a.mode === 'retrofit' ? 'e.g. Asheville, NC' : 'Start typing: 1234 Ridge Rd, Sevierville, TN';
  return html`<div class="sv-search">
      <input data-field="address" data-focus autocomplete="off" placeholder="${placeholder}"
        aria-label="${v.step.title(v.a)}" value="${v.a.address}" />
      <button type="button" class="sv-find" data-act="find">Find</button>
    </div>
    <div class="sv-sugg-box">${suggestionList(v)}</div>
    <p class="sv-status" role="status">${v.a.finding}</p>
    ${foundCard(v.a)}`;
}

/** "Building in <b>town, county, state</b>." once a county is set. */
function buildingIn(a: SurveyAnswers): Html {
  if (!a.place) return html``;
  const where =
    (a.town ? `${a.town}, ` : '') + `${a.place.label}, ${stateName(a.place.sub) ?? a.place.sub}`;
  return html`<p class="sv-building">Building in <b>${where}</b>.</p>`;
}

function areaBody(v: CardView): Html {
  const { a } = v;
  const field = html`<div class="sv-search">
    <input data-field="area" data-focus autocomplete="off" placeholder="A city, a county or a state"
      aria-label="${v.step.title(a)}" value="${a.q}" />
  </div>`;
  if (!v.hasCounties) {
    const rows = v.placeHits.map(
      (h, i) => html`<li>
        <button type="button" class="sv-sug${h.id === a.place?.id ? ' is-on' : ''}" data-act="hit"
          data-i="${i}"><b>${h.label}</b><span>${h.sub}</span></button>
      </li>`,
    );
    return html`${field}<ul class="sv-suggs">${rows}</ul>`;
  }
  const states = FIFTY_STATES.map(
    (s) =>
      html`<option value="${s.code}"${s.code === a.inState ? html` selected` : ''}>${s.name}</option>`,
  );
  const regions = REGIONS.map(
    (r) =>
      html`<button type="button" class="sv-chip${r.id === a.region ? ' is-on' : ''}" data-act="region"
        data-v="${r.id}" title="${r.sub}">${r.label}</button>`,
  );
  return html`${field}
    <div class="sv-sugg-box">${suggestionList(v)}</div>
    ${buildingIn(a)}
    <div class="sv-or">
      <label>Or anywhere in
        <select data-field="state"><option value="">a state…</option>${states}</select>
      </label>
    </div>
    <div class="sv-or"><span>Or a region</span><div class="sv-chips">${regions}</div></div>`;
}

/** "the country", a state's name or "the <region>": where the scoring looks. */
export function scoringWhere(a: SurveyAnswers): string {
  if (a.inState) return stateName(a.inState) ?? a.inState;
  const r = regionById(a.region);
  return r ? `the ${r.label}` : 'the country';
}

function resultsBody(v: CardView): Html {
  const { a } = v;
  if (a.hits === null)
    return html`<p class="sv-scoring" role="status"><span class="sv-spin" aria-hidden="true"></span
      >Scoring every county in ${scoringWhere(a)} against your answers…</p>`;
  if (!a.hits.length)
    return html`<p class="sv-note">Nothing matched. Go back and widen the search.</p>`;
  const rows = a.hits.map((hit, i) => {
    const c = hit.county;
    const name = `${String(c.full_name ?? c.name ?? '')}, ${String(c.state ?? '')}`;
    const chosen = a.pick?.county.fips === c.fips;
    const links = v
      .links(hit)
      .map(
        (l) =>
          html`<a href="${l.url}" data-act="link" target="_blank" rel="noopener noreferrer">${l.site}</a>`,
      );
    return html`<li class="sv-hit${chosen ? ' is-on' : ''}" style="${delay(ROW_FIRST_MS, ROW_STEP_MS, i)}">
      <div class="sv-hit-head">
        <span class="sv-num">${i + 1}</span><b>${name}</b>
        <span class="sv-score">${hit.score}% match</span>
      </div>
      ${hit.reasons.length ? html`<p class="sv-reasons">${hit.reasons.join(' · ')}</p>` : ''}
      ${hit.caution ? html`<p class="sv-caution">${hit.caution}</p>` : ''}
      <p class="sv-links">Land for sale: ${links}</p>
      <button type="button" class="sv-choose" data-act="choose" data-i="${i}"
        aria-pressed="${chosen}">${chosen ? 'Chosen' : 'Choose'}</button>
    </li>`;
  });
  return html`${a.grid === 'hybrid' ? html`<p class="sv-note">${HYBRID_NOTE}</p>` : ''}
    <ol class="sv-hits">${rows}</ol>`;
}

function readyBody(v: CardView): Html {
  const rows = summaryRows(v.a, v.current, v.animals).map(
    (r, i) =>
      html`<div class="sv-row" style="${delay(SUMMARY_FIRST_MS, SUMMARY_STEP_MS, i)}">
        <dt>${r.label}</dt><dd>${r.text}</dd>
      </div>`,
  );
  return html`<dl class="sv-summary">${rows}</dl>
    ${v.err ? html`<p class="sv-err" role="alert">${v.err}</p>` : ''}`;
}

/** The main button's text, or null when the step shows none (an auto step not answered yet). */
export function mainLabel(v: Pick<CardView, 'step' | 'a' | 'busy'>): string | null {
  const { step, a } = v;
  if (step.kind === 'ready')
    return v.busy
      ? 'Building…'
      : a.mode === 'retrofit'
        ? 'Make my upgrade plan'
        : 'Build my homestead';
  if (step.kind === 'intro') return 'Begin';
  if (step.auto) return canLeave(step, a) ? 'Continue' : null;
  if (step.kind === 'multi' && !(step.get?.(a) ?? []).length)
    return step.id === 'r-want' ? 'Pick at least one' : 'None of these';
  return 'Continue';
}

function foot(v: CardView): Html {
  const label = mainLabel(v);
  const disabled =
    v.step.kind === 'ready' ? v.busy : v.step.kind !== 'intro' && !canLeave(v.step, v.a);
  const act = v.step.kind === 'ready' ? 'finish' : 'next';
  return html`${v.canBack ? html`<button type="button" class="sv-back" data-act="back">Back</button>` : ''}
    ${v.step.skip ? html`<button type="button" class="sv-skip" data-act="skip">Skip this</button>` : ''}
    ${
      label === null
        ? ''
        : html`<button type="button" class="sv-main" data-act="${act}"${disabled ? html` disabled` : ''}>${label}</button>`
    }`;
}
