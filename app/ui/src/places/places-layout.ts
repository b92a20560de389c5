// The places view's controls and the page that holds them: built once, wired and filled by the
// view (places.ts).
import { requireSignIn } from '../account/dialog';
import { accentText, el, htmlToElement, iconElement, navigate, sceneArtHtml } from '../lib';
import type { PlaceFilters } from './cards';
import { HOWS, QUICK_PICKS, SORTS, TYPE_GROUPS, type QuickPick } from './filters';
import type { PlanPreferences } from './helpers';
import { previewBanner } from './parts';
import { DWELLINGS, POWER } from './records';

/** The elements the view wires, fills and reads. */
export interface PlacesControls {
  search: HTMLInputElement;
  searchForm: HTMLFormElement;
  picks: HTMLElement;
  tabs: HTMLElement;
  stateSelect: HTMLSelectElement;
  howSelect: HTMLSelectElement;
  typeSelect: HTMLSelectElement;
  powerSelect: HTMLSelectElement;
  maxInput: HTMLInputElement;
  acresInput: HTMLInputElement;
  sortSelect: HTMLSelectElement;
  count: HTMLElement;
  toggle: HTMLButtonElement;
  list: HTMLElement;
  more: HTMLElement;
}

function searchControls(f: PlaceFilters, onPick: (pick: QuickPick) => void) {
  const search = el('input', {
    type: 'search',
    class: 'pl-search-input',
    placeholder: 'Town, county, state or community name',
    'aria-label': 'Town, county, state or community name',
    value: f.text,
  });
  const searchForm = el(
    'form',
    { class: 'pl-search', role: 'search' },
    iconElement('search', 18),
    search,
    el('button', { type: 'submit', class: 'btn btn-primary' }, 'Search'),
  );
  const picks = el(
    'div',
    { class: 'pl-picks' },
    QUICK_PICKS.map((p) =>
      el('button', { type: 'button', class: 'pl-pick', onclick: () => onPick(p) }, p.label),
    ),
  );
  return { search, searchForm, picks };
}

function typeSelectElement(): HTMLSelectElement {
  return el(
    'select',
    { class: 'pl-select', 'aria-label': 'Type' },
    el('option', { value: '' }, 'Any type'),
    TYPE_GROUPS.map((g) =>
      el(
        'optgroup',
        { label: g.label },
        g.types.map((t) => el('option', { value: t.id }, t.label)),
      ),
    ),
    el(
      'optgroup',
      { label: 'Homes allowed' },
      DWELLINGS.map((d) => el('option', { value: 'd:' + d.id }, d.label)),
    ),
  );
}

function filterControls() {
  const stateSelect = el(
    'select',
    { class: 'pl-select', 'aria-label': 'State' },
    el('option', { value: '' }, 'Any state'),
  );
  const howSelect = el(
    'select',
    { class: 'pl-select', 'aria-label': 'How' },
    el('option', { value: '' }, 'Buy, rent, join or stay'),
    HOWS.map((h) => el('option', { value: h.id }, h.label)),
  );
  const typeSelect = typeSelectElement();
  const powerSelect = el(
    'select',
    { class: 'pl-select pl-home-only', 'aria-label': 'Power' },
    el('option', { value: '' }, 'Any power'),
    POWER.map((p) => el('option', { value: p.id }, p.label)),
  );
  const maxInput = el('input', {
    type: 'number',
    min: 0,
    step: 1000,
    class: 'pl-num pl-home-only',
    placeholder: 'Max price',
    'aria-label': 'Max price',
  });
  const acresInput = el('input', {
    type: 'number',
    min: 0,
    step: 1,
    class: 'pl-num pl-home-only',
    placeholder: 'Min acres',
    'aria-label': 'Min acres',
  });
  return { stateSelect, howSelect, typeSelect, powerSelect, maxInput, acresInput };
}

/** Every control of the view, the search's quick picks calling `onPick`. */
export function placesControls(f: PlaceFilters, onPick: (pick: QuickPick) => void): PlacesControls {
  const searchParts = searchControls(f, onPick);
  const tabs = el('nav', { class: 'pl-tabs', 'aria-label': 'Places' });
  const filters = filterControls();
  const sortSelect = el(
    'select',
    { class: 'pl-select', 'aria-label': 'Sort' },
    SORTS.map((s) => el('option', { value: s.id }, s.label)),
  );
  const count = el('div', { class: 'pl-count', 'aria-live': 'polite' });
  const toggle = el(
    'button',
    { type: 'button', class: 'btn btn-sm pl-toggle', 'aria-pressed': 'false' },
    'Map',
  );
  const list = el('div', { class: 'pl-list' });
  const more = el('div', { class: 'pl-more' });
  return { ...searchParts, tabs, ...filters, sortSelect, count, toggle, list, more };
}

function hero(c: PlacesControls): HTMLElement {
  return el(
    'header',
    { class: 'pl-hero' },
    el(
      'div',
      { class: 'pl-hero-text' },
      el('div', { class: 'pl-kicker' }, 'Places'),
      el('h1', { class: 'pl-title' }, accentText('Find your *solvane.*')),
      el(
        'p',
        { class: 'pl-lede' },
        'Buy, rent or join land for cabins, yurts, tiny homes, domes and more, across the USA. Agrihoods, tiny home villages, ecovillages and stays where you can try the life first. Every pin shows what its county allows.',
      ),
      c.searchForm,
      c.picks,
    ),
    el(
      'div',
      { class: 'pl-hero-art', 'aria-hidden': 'true' },
      htmlToElement(sceneArtHtml('journey')),
    ),
  );
}

function actionBar(tabs: HTMLElement): HTMLElement {
  return el(
    'div',
    { class: 'pl-bar' },
    tabs,
    el(
      'div',
      { class: 'pl-actions' },
      el('a', { href: '#/listings/wanted', class: 'btn btn-sm' }, 'Looking for'),
      el(
        'button',
        {
          type: 'button',
          class: 'btn btn-sm',
          onclick: () =>
            void requireSignIn('Sign in to see your listings and notes.', () =>
              navigate('/listings/mine'),
            ),
        },
        'Your listings and notes',
      ),
      el(
        'button',
        {
          type: 'button',
          class: 'btn btn-sm btn-primary',
          onclick: () =>
            void requireSignIn('Sign in to list your property.', () => navigate('/listings/new')),
        },
        iconElement('plus', 14),
        'List your place',
      ),
    ),
  );
}

/** The line that asks for a plan, while the plan names neither a state nor a kind of home. */
function planHint(plan: PlanPreferences): HTMLElement | null {
  if (plan.state || plan.dwelling) return null;
  return el(
    'p',
    { class: 'pl-hint' },
    iconElement('seedling', 16),
    'Make a Plan and Places flags the ones that fit you: your state, your kind of home. ',
    el('a', { href: '#/plan' }, 'Start your Plan'),
  );
}

/** The whole page: hero and search, tabs and actions, filters, count, list and map. */
export function placesPage(
  c: PlacesControls,
  mapElement: HTMLElement,
  plan: PlanPreferences,
): HTMLElement {
  const body = el(
    'div',
    { class: 'pl-body' },
    el('div', { class: 'pl-list-col' }, c.list, c.more),
    el('div', { class: 'pl-map' }, mapElement),
  );
  return el(
    'div',
    { class: 'page pl page-wide' },
    previewBanner('Preview mode: these are fictional sample communities and listings.'),
    hero(c),
    actionBar(c.tabs),
    el(
      'div',
      { class: 'pl-filters' },
      c.stateSelect,
      c.howSelect,
      c.typeSelect,
      c.powerSelect,
      c.maxInput,
      c.acresInput,
    ),
    el(
      'div',
      { class: 'pl-countbar' },
      c.count,
      el('div', { class: 'pl-sortbox' }, c.sortSelect, c.toggle),
    ),
    planHint(plan),
    body,
  );
}
