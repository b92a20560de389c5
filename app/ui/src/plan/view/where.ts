// The where editor: place wishes as picture cards, suggested counties, the shortlist as county
// cards, and a county search with the compare list's counties.
import {
  el,
  estimateTag,
  formatMoney,
  iconElement,
  navigate,
  searchPlaces,
  toast,
} from '../../lib';
import type { SearchHit } from '../../lib/types';
import type { CountyRow } from '../../explore/counties';
import { mapPreset } from '../../map/settings';
import { scoreColor, scoreInk } from '../../map/scale';
import { compareCandidates, lookupCounty } from '../model';
import { suggestCounties } from '../suggest';
import { MAX_SHORTLIST } from '../vocab';
import { SEARCH_DELAY_MS, type EditorPart, type PlanCtx } from './context';
import { countyCard } from './county-card';
import { PLACE_CARDS } from './data';
import { partFrame } from './parts';
import { placeArt } from './place-art';

const SUGGESTIONS = 4;
const SEARCH_HITS = 8;
const COMPARE_CHIPS = 4;
const MIN_QUERY = 2;

export const SHORTLIST_FULL_TEXT = `Your shortlist holds ${MAX_SHORTLIST}. Remove one first.`;

/** Appends a county to the shortlist: nothing when listed, a toast when full. */
export function addCounty(ctx: PlanCtx, code: string): void {
  const list = ctx.plan.where.shortlist;
  if (list.includes(code)) return;
  if (list.length >= MAX_SHORTLIST) {
    toast(SHORTLIST_FULL_TEXT, 'error');
    return;
  }
  ctx.plan.where.shortlist = [...list, code];
  ctx.shortlistChanged();
}

function placePart(ctx: PlanCtx): HTMLElement {
  const wishes = () => ctx.plan.where.mustHaves;
  const grid = el('div', { class: 'pl-places' });
  for (const card of PLACE_CARDS) {
    const on = wishes().includes(card.id);
    const button = el(
      'button',
      {
        type: 'button',
        class: 'pl-place' + (on ? ' on' : ''),
        'aria-pressed': String(on),
        dataset: { wish: card.id },
        onclick: () => {
          const now = !wishes().includes(card.id);
          ctx.plan.where.mustHaves = now
            ? [...wishes(), card.id]
            : wishes().filter((w) => w !== card.id);
          button.classList.toggle('on', now);
          button.setAttribute('aria-pressed', String(now));
          ctx.answered();
        },
      },
      el('span', { class: 'pl-place-art' }, placeArt(card.id)),
      el('span', { class: 'pl-place-tick', 'aria-hidden': 'true' }, iconElement('check', 14)),
      el('span', { class: 'pl-place-title' }, card.title),
      el('span', { class: 'pl-place-sub' }, card.sub),
    );
    grid.append(button);
  }
  return partFrame(
    'place',
    'What would you like in a place?',
    'Pick as many as you like, or none.',
    el(
      'p',
      { class: 'pl-lede-small' },
      "Every county in the US sets its own rules for tiny homes, composting toilets and building, and the weather and land prices change a lot from one to the next. So your plan picks a county. You don't need to know any yet: tell us what you'd like and we'll suggest some.",
    ),
    grid,
  );
}

function suggestionRow(ctx: PlanCtx, county: CountyRow): HTMLElement {
  const score = county.score_overall;
  const parts: (string | Node)[] = [county.state];
  if (typeof county.temp_min_f === 'number')
    parts.push(` · ${Math.round(county.temp_min_f)}°F winter low`);
  const land = county.land_cost_per_acre;
  return el(
    'button',
    {
      type: 'button',
      class: 'pl-suggest',
      dataset: { fips: county.fips },
      onclick: () => addCounty(ctx, county.fips),
    },
    el(
      'span',
      {
        class: 'pl-suggest-score',
        style: { background: scoreColor(score), color: scoreInk(score) },
      },
      typeof score === 'number' ? score.toFixed(1) : '—',
    ),
    el(
      'span',
      { class: 'pl-suggest-body' },
      el('span', { class: 'pl-suggest-name' }, county.full_name),
      el(
        'span',
        { class: 'pl-suggest-sub' },
        parts,
        ' · ',
        formatMoney(land, { compact: true }),
        '/acre',
        typeof land === 'number' ? estimateTag() : null,
      ),
    ),
    el('span', { class: 'pl-suggest-add' }, iconElement('plus', 14), 'Add'),
  );
}

function suggestionsBox(ctx: PlanCtx): HTMLElement {
  const box = el('div', { class: 'pl-suggestions', 'aria-live': 'polite' });
  let drawnFor = '';
  const draw = () => {
    const plan = ctx.plan;
    if (plan.where.shortlist.length >= MAX_SHORTLIST) {
      box.replaceChildren();
      drawnFor = '';
      return;
    }
    const key = plan.where.mustHaves.join(',') + '|' + plan.where.shortlist.join(',');
    if (key === drawnFor) return;
    drawnFor = key;
    if (box.childElementCount === 0)
      box.append(el('p', { class: 'pl-muted' }, 'Finding places that fit…'));
    ctx.counties().then(
      (rows) => {
        if (!ctx.alive() || drawnFor !== key) return;
        const wishes = plan.where.mustHaves;
        const picks = suggestCounties(rows, wishes, SUGGESTIONS, plan.where.shortlist);
        box.replaceChildren(
          el(
            'h4',
            { class: 'pl-sub-head' },
            wishes.length > 0 ? 'Places that fit what you picked' : 'Popular places to start',
          ),
          el(
            'p',
            { class: 'pl-part-hint' },
            'Tap one to add it to your plan. You can swap it any time.',
          ),
          el(
            'div',
            { class: 'pl-suggest-list' },
            picks.map((c) => suggestionRow(ctx, c)),
          ),
        );
      },
      () => {
        if (!ctx.alive() || drawnFor !== key) return;
        box.replaceChildren(
          el(
            'p',
            { class: 'pl-muted' },
            'Suggestions need the county data on this device. You can still type a county below.',
          ),
        );
      },
    );
  };
  draw();
  ctx.onAnswer(draw);
  return box;
}

function hitRow(ctx: PlanCtx, hit: SearchHit): HTMLElement {
  const list = ctx.plan.where.shortlist;
  const added = list.includes(hit.id);
  return el(
    'li',
    { class: 'pl-hit' },
    el(
      'span',
      { class: 'pl-hit-body' },
      el('span', { class: 'pl-hit-label' }, hit.label),
      el('span', { class: 'pl-hit-sub' }, hit.sub),
    ),
    el(
      'button',
      {
        type: 'button',
        class: 'btn btn-sm',
        // A full shortlist keeps Add: the press answers with the toast that says why.
        disabled: added,
        onclick: () => addCounty(ctx, hit.id),
      },
      added ? 'Added' : 'Add',
    ),
  );
}

function searchBox(ctx: PlanCtx): HTMLElement {
  const results = el('ul', { class: 'pl-hits', 'aria-live': 'polite' });
  let asked = 0;
  const run = ctx.later((q: string) => {
    const query = q.trim();
    const ticket = ++asked;
    if (query.length < MIN_QUERY) {
      results.replaceChildren();
      return;
    }
    searchPlaces(query).then(
      (hits) => {
        if (!ctx.alive() || ticket !== asked) return;
        const counties = hits.filter((h) => h.kind === 'county').slice(0, SEARCH_HITS);
        results.replaceChildren(
          ...(counties.length > 0
            ? counties.map((h) => hitRow(ctx, h))
            : [el('li', { class: 'pl-muted' }, 'No counties match.')]),
        );
      },
      () => {
        if (!ctx.alive() || ticket !== asked) return;
        results.replaceChildren(el('li', { class: 'pl-muted' }, 'No counties match.'));
      },
    );
  }, SEARCH_DELAY_MS);
  const input = el('input', {
    type: 'search',
    class: 'pl-input',
    placeholder: 'County name, e.g. Hardin',
    'aria-label': 'Search for a county',
    oninput: () => run(input.value),
  });
  return el(
    'div',
    { class: 'pl-search' },
    el('div', { class: 'pl-search-field' }, iconElement('search', 16), input),
    results,
  );
}

function compareChips(ctx: PlanCtx): HTMLElement | null {
  if (ctx.plan.where.shortlist.length >= MAX_SHORTLIST) return null;
  const codes = compareCandidates(ctx.plan).slice(0, COMPARE_CHIPS);
  if (codes.length === 0) return null;
  const chips = codes.map((code) => {
    const chip = el(
      'button',
      {
        type: 'button',
        class: 'pl-chip',
        dataset: { fips: code },
        onclick: () => addCounty(ctx, code),
      },
      iconElement('plus', 12),
      code,
    );
    lookupCounty(code).then(
      (county) => {
        if (!ctx.alive()) return;
        chip.replaceChildren(iconElement('plus', 12), `${county.full_name}, ${county.state}`);
      },
      () => undefined,
    );
    return chip;
  });
  return el(
    'div',
    { class: 'pl-compare' },
    el('span', { class: 'pl-muted' }, 'From your compare list:'),
    el('div', { class: 'pl-chips' }, chips),
  );
}

function shortlistCards(ctx: PlanCtx): HTMLElement {
  const list = ctx.plan.where.shortlist;
  if (list.length === 0) {
    return el(
      'p',
      { class: 'pl-empty-line' },
      el('strong', null, 'No counties yet.'),
      ' Tap a suggestion above, or type a county below. You can have up to three.',
    );
  }
  const actions = {
    makeFirst: (code: string) => {
      ctx.plan.where.shortlist = [code, ...ctx.plan.where.shortlist.filter((c) => c !== code)];
      ctx.shortlistChanged();
    },
    remove: (code: string) => {
      ctx.plan.where.shortlist = ctx.plan.where.shortlist.filter((c) => c !== code);
      ctx.shortlistChanged();
    },
  };
  return el(
    'div',
    { class: 'pl-county-cards' },
    list.map((code, i) => countyCard(ctx, code, i, actions)),
  );
}

function countyPart(ctx: PlanCtx): HTMLElement {
  const fold = el(
    'details',
    { class: 'pl-fold' },
    el('summary', null, 'Already know where you want to live? Type your county'),
    searchBox(ctx),
    compareChips(ctx),
  );
  return partFrame(
    'county',
    null,
    null,
    suggestionsBox(ctx),
    el(
      'div',
      { class: 'pl-shortlist-head' },
      el('h4', { class: 'pl-sub-head' }, `Your counties (up to ${MAX_SHORTLIST})`),
      el(
        'button',
        {
          type: 'button',
          class: 'btn btn-sm',
          onclick: () => {
            mapPreset({ metric: 'score_overall' });
            navigate('/map');
          },
        },
        iconElement('map', 14),
        'See them on the map',
      ),
    ),
    el(
      'p',
      { class: 'pl-part-hint' },
      'Your first choice is the one the rest of the plan uses for weather, sun and rules. Add one or two more to compare.',
    ),
    shortlistCards(ctx),
    fold,
  );
}

export function whereParts(ctx: PlanCtx): EditorPart[] {
  return [
    { key: 'place', build: () => placePart(ctx) },
    { key: 'county', build: () => countyPart(ctx) },
  ];
}
