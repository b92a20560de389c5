// The places view: one searchable list and pin map of communities and of homes and land, with
// its filters in the route's query, a sort that favours the plan, and hearts kept on the device.
import { requireSignIn } from '../account/dialog';
import { geoReady } from '../geo/geo';
import type { RouteArgs } from '../lib/view';
import {
  accentText,
  el,
  formatInt,
  iconElement,
  loadingIndicator,
  navigate,
  offlineState,
  offlineText,
  sceneArtHtml,
  htmlToElement,
} from '../lib';
import {
  applyFilters,
  communityCard,
  listingCard,
  normalise,
  type PlaceCard,
  type PlaceFilters,
  type Tab,
} from './cards';
import { filtersFromRoute, HOWS, QUICK_PICKS, routeOf, SORTS, TABS, TYPE_GROUPS } from './filters';
import { planPreferences, stateMedians, statesList, type PlanPreferences } from './helpers';
import { createPlacesMap, type PlacesMap } from './pinmap';
import { placeCardElement, previewBanner, savedKeys } from './parts';
import { DWELLINGS, POWER } from './records';
import { getCommunities, getListings, type ListingFilters } from './service';
import '../views/views.css';
import './places.css';

export const PAGE_SIZE = 36;
export const TYPING_WAIT_MS = 220;
const HIGHLIGHT_MS = 1500;
const NARROW_PX = 1100;
const HOMES_ONLY_TABS: ReadonlySet<Tab> = new Set(['communities', 'stays', 'saved']);

export interface StateName {
  abbr: string;
  name: string;
}

/**
 * What a submitted search names: a state (its normalised name, or two letters naming a known
 * state) or words.
 */
export function searchTarget(
  input: string,
  states: readonly StateName[],
): { state: string } | { text: string } {
  const norm = normalise(input);
  const byName = states.find((s) => normalise(s.name) === norm);
  if (byName && norm !== '') return { state: byName.abbr };
  if (/^[a-z]{2}$/.test(norm)) {
    const byCode = states.find((s) => s.abbr.toLowerCase() === norm);
    if (byCode) return { state: byCode.abbr };
  }
  return { text: input.trim() };
}

/** The server-side filters of the first homes page a filter state asks for. */
export function homeQuery(f: PlaceFilters): ListingFilters {
  return {
    state: f.state || null,
    kind: f.type.startsWith('h:') ? f.type.slice(2) : null,
    max_price: f.maxPrice,
    min_acres: f.minAcres,
    power: f.power || null,
    page: 1,
  };
}

function countText(n: number, one: string, many: string): string {
  return `${formatInt(n)} ${n === 1 ? one : many}`;
}

export interface PlacesDeps {
  replaceRoute?: (hash: string) => void;
}

export function Places(
  container: HTMLElement,
  route: RouteArgs,
  deps: PlacesDeps = {},
): () => void {
  document.title = 'Places · Tarnwick';
  const plan: PlanPreferences = planPreferences();
  const f: PlaceFilters = filtersFromRoute(route.params[0], route.query, plan);
  const replaceRoute =
    deps.replaceRoute ??
    ((hash: string) => {
      if (location.hash !== hash) history.replaceState(history.state, '', hash);
    });

  let communities: PlaceCard[] = [];
  let homes: PlaceCard[] = [];
  // A failed load is kept to say why, never shown as an empty list.
  let communitiesError: unknown = null;
  let homesError: unknown = null;
  let nextPage: number | null = null;
  let lastHomeQuery: string | null = null;
  let homesToken = 0;
  let medians: ReadonlyMap<string, number> = new Map();
  let states: StateName[] = [];
  let shown = PAGE_SIZE;
  let zoomedState: string | null = null;
  let searchTimer: ReturnType<typeof setTimeout> | undefined;
  let highlightTimer: ReturnType<typeof setTimeout> | undefined;
  let alive = true;
  let kept: PlaceCard[] = [];

  // ---- controls ----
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
      el(
        'button',
        {
          type: 'button',
          class: 'pl-pick',
          onclick: () => {
            if (p.how) {
              f.how = p.how;
              f.mode = '';
            }
            if (p.type) {
              f.type = p.type;
              moveTabForType();
            }
            shown = PAGE_SIZE;
            apply();
          },
        },
        p.label,
      ),
    ),
  );
  const tabs = el('nav', { class: 'pl-tabs', 'aria-label': 'Places' });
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
  const typeSelect = el(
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
  const map: PlacesMap = createPlacesMap();
  const mapColumn = el('div', { class: 'pl-map' }, map.element);
  const planHint =
    plan.state || plan.dwelling
      ? null
      : el(
          'p',
          { class: 'pl-hint' },
          iconElement('seedling', 16),
          'Make a Plan and Places flags the ones that fit you: your state, your kind of home. ',
          el('a', { href: '#/plan' }, 'Start your Plan'),
        );
  const body = el(
    'div',
    { class: 'pl-body' },
    el('div', { class: 'pl-list-col' }, list, more),
    mapColumn,
  );

  const page = el(
    'div',
    { class: 'page pl page-wide' },
    previewBanner('Preview mode: these are fictional sample communities and listings.'),
    el(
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
        searchForm,
        picks,
      ),
      el(
        'div',
        { class: 'pl-hero-art', 'aria-hidden': 'true' },
        htmlToElement(sceneArtHtml('journey')),
      ),
    ),
    el(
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
    ),
    el(
      'div',
      { class: 'pl-filters' },
      stateSelect,
      howSelect,
      typeSelect,
      powerSelect,
      maxInput,
      acresInput,
    ),
    el(
      'div',
      { class: 'pl-countbar' },
      count,
      el('div', { class: 'pl-sortbox' }, sortSelect, toggle),
    ),
    planHint,
    body,
  );
  container.replaceChildren(page);

  // ---- state changes ----
  function moveTabForType(): void {
    if (f.type.startsWith('h:') && HOMES_ONLY_TABS.has(f.mode)) f.mode = '';
    if (f.type.startsWith('c:') && f.mode === 'homes') f.mode = '';
  }

  searchForm.addEventListener('submit', (e) => {
    e.preventDefault();
    clearTimeout(searchTimer);
    runSearch(search.value);
  });
  search.addEventListener('input', () => {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(() => {
      const target = searchTarget(search.value, states);
      // A state's name waits for submit.
      if ('state' in target && normalise(search.value).length > 2) return;
      f.text = search.value.trim();
      shown = PAGE_SIZE;
      apply();
    }, TYPING_WAIT_MS);
  });

  function runSearch(input: string): void {
    const target = searchTarget(input, states);
    if ('state' in target) {
      f.state = target.state;
      f.text = '';
      search.value = '';
    } else f.text = target.text;
    shown = PAGE_SIZE;
    apply();
  }

  stateSelect.addEventListener('change', () => {
    f.state = stateSelect.value;
    shown = PAGE_SIZE;
    apply();
  });
  howSelect.addEventListener('change', () => {
    f.how = howSelect.value as PlaceFilters['how'];
    if (f.mode === 'homes' && (f.how === 'join' || f.how === 'stay' || f.how === 'split'))
      f.mode = '';
    shown = PAGE_SIZE;
    apply();
  });
  typeSelect.addEventListener('change', () => {
    f.type = typeSelect.value;
    moveTabForType();
    shown = PAGE_SIZE;
    apply();
  });
  powerSelect.addEventListener('change', () => {
    f.power = powerSelect.value;
    apply();
  });
  const numberOf = (input: HTMLInputElement) => {
    const n = input.value.trim() === '' ? NaN : Number(input.value);
    return Number.isFinite(n) && n >= 0 ? n : null;
  };
  maxInput.addEventListener('change', () => {
    f.maxPrice = numberOf(maxInput);
    apply();
  });
  acresInput.addEventListener('change', () => {
    f.minAcres = numberOf(acresInput);
    apply();
  });
  sortSelect.addEventListener('change', () => {
    f.sort = sortSelect.value as PlaceFilters['sort'];
    writeRoute();
    render();
  });
  toggle.addEventListener('click', () => {
    const on = !page.classList.contains('show-map');
    page.classList.toggle('show-map', on);
    toggle.textContent = on ? 'List' : 'Map';
    toggle.setAttribute('aria-pressed', on ? 'true' : 'false');
  });

  function clearFilters(): void {
    Object.assign(f, {
      text: '',
      state: '',
      how: '',
      type: '',
      power: '',
      maxPrice: null,
      minAcres: null,
    });
    search.value = '';
    shown = PAGE_SIZE;
    apply();
  }

  // ---- apply and render ----
  function setControls(): void {
    stateSelect.value = f.state;
    if (stateSelect.value !== f.state && f.state) {
      stateSelect.append(el('option', { value: f.state }, f.state));
      stateSelect.value = f.state;
    }
    howSelect.value = f.how;
    typeSelect.value = f.type;
    powerSelect.value = f.power;
    maxInput.value = f.maxPrice === null ? '' : String(f.maxPrice);
    acresInput.value = f.minAcres === null ? '' : String(f.minAcres);
    sortSelect.value = f.sort;
    tabs.replaceChildren(
      ...TABS.map((t) =>
        el(
          'button',
          {
            type: 'button',
            class: 'pl-tab',
            'aria-current': f.mode === t.id ? 'page' : null,
            onclick: () => {
              f.mode = t.id;
              shown = PAGE_SIZE;
              apply();
            },
          },
          t.label,
        ),
      ),
    );
    page.classList.toggle('homes-dim', HOMES_ONLY_TABS.has(f.mode));
  }

  function writeRoute(): void {
    replaceRoute('#' + routeOf(f));
  }

  function loadHomes(): void {
    if (f.mode === 'communities' || f.mode === 'stays') return;
    const query = homeQuery(f);
    const key = JSON.stringify(query);
    if (key === lastHomeQuery) return;
    lastHomeQuery = key;
    const token = ++homesToken;
    list.classList.add('is-loading');
    getListings(query)
      .then((answer) => {
        if (!alive || token !== homesToken) return;
        homes = answer.listings.map((l) => listingCard(l, plan));
        nextPage = answer.next_page ?? null;
        homesError = null;
      })
      .catch((e: unknown) => {
        if (!alive || token !== homesToken) return;
        homes = [];
        nextPage = null;
        homesError = e;
        // A failed load is tried again by the next apply.
        lastHomeQuery = null;
      })
      .finally(() => {
        if (!alive || token !== homesToken) return;
        list.classList.remove('is-loading');
        render();
      });
  }

  function loadMoreHomes(button: HTMLButtonElement): void {
    if (nextPage === null) return;
    button.disabled = true;
    const token = homesToken;
    getListings({ ...homeQuery(f), page: nextPage })
      .then((answer) => {
        if (!alive || token !== homesToken) return;
        homes = homes.concat(answer.listings.map((l) => listingCard(l, plan)));
        nextPage = answer.next_page ?? null;
        render();
      })
      .catch((e: unknown) => {
        button.disabled = false;
        more.append(el('p', { class: 'mk-error' }, e instanceof Error ? e.message : String(e)));
      });
  }

  function apply(): void {
    setControls();
    writeRoute();
    loadHomes();
    render();
    if (f.state !== (zoomedState ?? '')) {
      zoomedState = f.state || null;
      map.zoomToState(zoomedState);
    }
  }

  function highlight(key: string): void {
    const node = list.querySelector<HTMLElement>(`[data-key="${CSS.escape(key)}"]`);
    if (!node) return;
    node.scrollIntoView({ block: 'nearest', behavior: 'smooth' });
    node.classList.add('is-highlighted');
    clearTimeout(highlightTimer);
    highlightTimer = setTimeout(() => node.classList.remove('is-highlighted'), HIGHLIGHT_MS);
  }

  function stateName(code: string): string {
    return states.find((s) => s.abbr === code)?.name ?? code;
  }

  /**
   * Why the tab's data could not be loaded; null when it came. Communities feed every tab but
   * homes, homes every tab but communities and stays, and saved places come from both.
   */
  function loadFailure(): string | null {
    const usesCommunities = f.mode !== 'homes';
    const usesHomes = f.mode !== 'communities' && f.mode !== 'stays';
    if (usesCommunities && communitiesError !== null) return offlineText(communitiesError);
    if (usesHomes && homesError !== null)
      return "Couldn't load homes and land. " + offlineText(homesError);
    return null;
  }

  function retryLoads(): void {
    list.replaceChildren(loadingIndicator('Loading places'));
    count.replaceChildren();
    void loadCommunities().then(() => {
      if (alive) apply();
    });
  }

  async function loadCommunities(): Promise<void> {
    try {
      communities = (await getCommunities()).agrihoods.map((c) => communityCard(c, plan));
      communitiesError = null;
    } catch (e) {
      communities = [];
      communitiesError = e;
    }
  }

  function renderCount(): void {
    if (kept.length === 0 && loadFailure() !== null) {
      // Nothing came: no "0 places" over a list that could not be fetched.
      count.replaceChildren();
      return;
    }
    const parts: Array<Node | string> = [
      el('strong', null, countText(kept.length, 'place', 'places')),
    ];
    if (f.mode === '' && kept.length) {
      const c = kept.filter((k) => k.type === 'community').length;
      const h = kept.length - c;
      parts.push(
        el(
          'span',
          { class: 'muted' },
          ' · ' +
            countText(c, 'community or stay', 'communities and stays') +
            ', ' +
            countText(h, 'home or piece of land', 'homes and land'),
        ),
      );
    }
    if (f.state) {
      parts.push(
        el(
          'button',
          {
            type: 'button',
            class: 'pl-state-chip',
            title: 'Any state',
            onclick: () => {
              f.state = '';
              shown = PAGE_SIZE;
              apply();
            },
          },
          stateName(f.state),
          el('span', { 'aria-hidden': 'true' }, ' ×'),
        ),
      );
    }
    count.replaceChildren(...parts);
  }

  function emptyState(): HTMLElement {
    const text =
      f.mode === 'saved'
        ? 'Tap the heart on any place to keep it here. Saved places stay on this device.'
        : f.mode === 'homes'
          ? "Members are only starting to list homes and land. Post what you're looking for and sellers can reach you, or list your own."
          : 'Try another state, fewer filters or a broader search.';
    return el(
      'div',
      { class: 'pl-empty' },
      htmlToElement(sceneArtHtml('explore')),
      el('h3', null, 'Nothing matches yet'),
      el('p', { class: 'muted' }, text),
      el(
        'div',
        { class: 'pl-empty-actions' },
        el('button', { type: 'button', class: 'btn', onclick: clearFilters }, 'Clear filters'),
        el(
          'a',
          { class: 'btn btn-primary', href: '#/listings/wanted/new' },
          "Post what you're looking for",
        ),
      ),
    );
  }

  function render(): void {
    kept = applyFilters(f, homes, communities, savedKeys(), medians);
    renderCount();
    map.draw(kept, (card) => {
      map.mark(card.key);
      map.select(card);
      highlight(card.key);
    });
    const cardOptions = {
      medians,
      onHover: (key: string | null) => map.mark(key),
      onHeart: () => {
        if (f.mode === 'saved') render();
      },
    };
    const nodes: Node[] = [];
    const failure = loadFailure();
    if (failure !== null) nodes.push(offlineState(failure, retryLoads));
    if (kept.length === 0) {
      if (failure === null) nodes.push(emptyState());
    } else
      nodes.push(
        el(
          'div',
          { class: 'pl-grid' },
          kept.slice(0, shown).map((c) => placeCardElement(c, cardOptions)),
        ),
      );
    list.replaceChildren(...nodes);
    const extra: Node[] = [];
    const left = kept.length - shown;
    if (left > 0) {
      extra.push(
        el(
          'button',
          {
            type: 'button',
            class: 'btn',
            onclick: () => {
              shown += PAGE_SIZE;
              render();
            },
          },
          `Show more (${formatInt(left)} left)`,
        ),
      );
    }
    if (nextPage !== null && f.mode !== 'communities' && f.mode !== 'stays') {
      const button = el('button', { type: 'button', class: 'btn' }, 'Load more homes and land');
      button.addEventListener('click', () => loadMoreHomes(button));
      extra.push(button);
    }
    more.replaceChildren(...extra);
  }

  // ---- start ----
  setControls();
  list.replaceChildren(loadingIndicator('Loading places'));
  const start = async () => {
    const [rows, m] = await Promise.all([statesList(), stateMedians()]);
    if (!alive) return;
    medians = m;
    states = rows.map((s) => ({ abbr: s.abbr, name: s.name }));
    // The map's outlines name every state, so a search for one outside the pack still finds it.
    const geo = await geoReady();
    for (const s of geo?.states ?? [])
      if (!states.some((x) => x.abbr === s.abbr)) states.push({ abbr: s.abbr, name: s.name });
    stateSelect.append(...rows.map((s) => el('option', { value: s.abbr }, s.name)));
    await loadCommunities();
    if (!alive) return;
    if (f.text && route.query.q) runSearch(f.text);
    else apply();
  };
  void start();

  const onResize = () => {
    if (window.innerWidth >= NARROW_PX && page.classList.contains('show-map')) toggle.click();
  };
  window.addEventListener('resize', onResize);
  return () => {
    alive = false;
    clearTimeout(searchTimer);
    clearTimeout(highlightTimer);
    window.removeEventListener('resize', onResize);
  };
}
