// The places view: one searchable list and pin map of communities and of homes and land, with
// its filters in the route's query, a sort that favours the plan, and hearts kept on the device.
import { geoReady } from '../geo/geo';
import type { RouteArgs } from '../lib/view';
import {
  el,
  formatInt,
  htmlToElement,
  loadingIndicator,
  offlineState,
  offlineText,
  sceneArtHtml,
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
import { filtersFromRoute, routeOf, TABS, type QuickPick } from './filters';
import { planPreferences, stateMedians, statesList, type PlanPreferences } from './helpers';
import { createPlacesMap, type PlacesMap } from './pinmap';
import { placeCardElement, savedKeys } from './parts';
import { placesControls, placesPage, type PlacesControls } from './places-layout';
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

/** The view's hash written in place, without a history entry. */
function replaceHash(hash: string): void {
  if (location.hash !== hash) history.replaceState(history.state, '', hash);
}

/** What the list says when nothing matches, by tab. */
function emptyText(mode: Tab): string {
  if (mode === 'saved')
    return 'Tap the heart on any place to keep it here. Saved places stay on this device.';
  if (mode === 'homes')
    return "Members are only starting to list homes and land. Post what you're looking for and sellers can reach you, or list your own.";
  return 'Try another state, fewer filters or a broader search.';
}

function emptyState(mode: Tab, clearFilters: () => void): HTMLElement {
  return el(
    'div',
    { class: 'pl-empty' },
    htmlToElement(sceneArtHtml('explore')),
    el('h3', null, 'Nothing matches yet'),
    el('p', { class: 'muted' }, emptyText(mode)),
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

/** The count's second part on the Everything tab: communities and stays against homes and land. */
function mixText(kept: readonly PlaceCard[]): string {
  const c = kept.filter((k) => k.type === 'community').length;
  const h = kept.length - c;
  return (
    ' · ' +
    countText(c, 'community or stay', 'communities and stays') +
    ', ' +
    countText(h, 'home or piece of land', 'homes and land')
  );
}

/** One places view: its filters, the loaded communities and homes, and what it shows of them. */
class PlacesView {
  private readonly plan: PlanPreferences;
  private readonly f: PlaceFilters;
  private readonly replaceRoute: (hash: string) => void;
  private readonly c: PlacesControls;
  private readonly map: PlacesMap;
  private readonly page: HTMLElement;
  private communities: PlaceCard[] = [];
  private homes: PlaceCard[] = [];
  // A failed load is kept to say why, never shown as an empty list.
  private communitiesError: unknown = null;
  private homesError: unknown = null;
  private nextPage: number | null = null;
  private lastHomeQuery: string | null = null;
  private homesToken = 0;
  private medians: ReadonlyMap<string, number> = new Map();
  private states: StateName[] = [];
  private shown = PAGE_SIZE;
  private zoomedState: string | null = null;
  private searchTimer: ReturnType<typeof setTimeout> | undefined;
  private highlightTimer: ReturnType<typeof setTimeout> | undefined;
  private alive = true;
  private kept: PlaceCard[] = [];

  constructor(
    container: HTMLElement,
    private readonly route: RouteArgs,
    deps: PlacesDeps,
  ) {
    document.title = 'Places · Tarnwick';
    this.plan = planPreferences();
    this.f = filtersFromRoute(route.params[0], route.query, this.plan);
    this.replaceRoute = deps.replaceRoute ?? replaceHash;
    this.c = placesControls(this.f, (p) => this.pick(p));
    this.map = createPlacesMap();
    this.page = placesPage(this.c, this.map.element, this.plan);
    container.replaceChildren(this.page);
    this.wireSearch();
    this.wireFilters();
    this.setControls();
    this.c.list.replaceChildren(loadingIndicator('Loading places'));
    void this.start();
    window.addEventListener('resize', this.onResize);
  }

  destroy(): void {
    this.alive = false;
    clearTimeout(this.searchTimer);
    clearTimeout(this.highlightTimer);
    window.removeEventListener('resize', this.onResize);
  }

  private readonly onResize = (): void => {
    if (window.innerWidth >= NARROW_PX && this.page.classList.contains('show-map'))
      this.c.toggle.click();
  };

  // ---- state changes ----
  private pick(p: QuickPick): void {
    if (p.how) {
      this.f.how = p.how;
      this.f.mode = '';
    }
    if (p.type) {
      this.f.type = p.type;
      this.moveTabForType();
    }
    this.shown = PAGE_SIZE;
    this.apply();
  }

  private moveTabForType(): void {
    const f = this.f;
    if (f.type.startsWith('h:') && HOMES_ONLY_TABS.has(f.mode)) f.mode = '';
    if (f.type.startsWith('c:') && f.mode === 'homes') f.mode = '';
  }

  private wireSearch(): void {
    const { search, searchForm } = this.c;
    searchForm.addEventListener('submit', (e) => {
      e.preventDefault();
      clearTimeout(this.searchTimer);
      this.runSearch(search.value);
    });
    search.addEventListener('input', () => {
      clearTimeout(this.searchTimer);
      this.searchTimer = setTimeout(() => {
        const target = searchTarget(search.value, this.states);
        // A state's name waits for submit.
        if ('state' in target && normalise(search.value).length > 2) return;
        this.f.text = search.value.trim();
        this.shown = PAGE_SIZE;
        this.apply();
      }, TYPING_WAIT_MS);
    });
  }

  private runSearch(input: string): void {
    const target = searchTarget(input, this.states);
    if ('state' in target) {
      this.f.state = target.state;
      this.f.text = '';
      this.c.search.value = '';
    } else this.f.text = target.text;
    this.shown = PAGE_SIZE;
    this.apply();
  }

  /** Each filter's change: those that narrow what loads show the first page again. */
  private wireFilters(): void {
    const { f, c } = this;
    const restart = () => {
      this.shown = PAGE_SIZE;
      this.apply();
    };
    c.stateSelect.addEventListener('change', () => {
      f.state = c.stateSelect.value;
      restart();
    });
    c.howSelect.addEventListener('change', () => {
      f.how = c.howSelect.value as PlaceFilters['how'];
      if (f.mode === 'homes' && (f.how === 'join' || f.how === 'stay' || f.how === 'split'))
        f.mode = '';
      restart();
    });
    c.typeSelect.addEventListener('change', () => {
      f.type = c.typeSelect.value;
      this.moveTabForType();
      restart();
    });
    c.powerSelect.addEventListener('change', () => {
      f.power = c.powerSelect.value;
      this.apply();
    });
    c.maxInput.addEventListener('change', () => {
      f.maxPrice = numberOf(c.maxInput);
      this.apply();
    });
    c.acresInput.addEventListener('change', () => {
      f.minAcres = numberOf(c.acresInput);
      this.apply();
    });
    c.sortSelect.addEventListener('change', () => {
      f.sort = c.sortSelect.value as PlaceFilters['sort'];
      this.writeRoute();
      this.render();
    });
    c.toggle.addEventListener('click', () => this.toggleMap());
  }

  private toggleMap(): void {
    const on = !this.page.classList.contains('show-map');
    this.page.classList.toggle('show-map', on);
    this.c.toggle.textContent = on ? 'List' : 'Map';
    this.c.toggle.setAttribute('aria-pressed', on ? 'true' : 'false');
  }

  private readonly clearFilters = (): void => {
    Object.assign(this.f, {
      text: '',
      state: '',
      how: '',
      type: '',
      power: '',
      maxPrice: null,
      minAcres: null,
    });
    this.c.search.value = '';
    this.shown = PAGE_SIZE;
    this.apply();
  };

  // ---- apply and render ----
  private setControls(): void {
    const { f, c } = this;
    c.stateSelect.value = f.state;
    if (c.stateSelect.value !== f.state && f.state) {
      c.stateSelect.append(el('option', { value: f.state }, f.state));
      c.stateSelect.value = f.state;
    }
    c.howSelect.value = f.how;
    c.typeSelect.value = f.type;
    c.powerSelect.value = f.power;
    c.maxInput.value = f.maxPrice === null ? '' : String(f.maxPrice);
    c.acresInput.value = f.minAcres === null ? '' : String(f.minAcres);
    c.sortSelect.value = f.sort;
    c.tabs.replaceChildren(...TABS.map((t) => this.tabButton(t)));
    this.page.classList.toggle('homes-dim', HOMES_ONLY_TABS.has(f.mode));
  }

  private tabButton(t: (typeof TABS)[number]): HTMLElement {
    return el(
      'button',
      {
        type: 'button',
        class: 'pl-tab',
        'aria-current': this.f.mode === t.id ? 'page' : null,
        onclick: () => {
          this.f.mode = t.id;
          this.shown = PAGE_SIZE;
          this.apply();
        },
      },
      t.label,
    );
  }

  private writeRoute(): void {
    this.replaceRoute('#' + routeOf(this.f));
  }

  private loadHomes(): void {
    if (this.f.mode === 'communities' || this.f.mode === 'stays') return;
    const query = homeQuery(this.f);
    const key = JSON.stringify(query);
    if (key === this.lastHomeQuery) return;
    this.lastHomeQuery = key;
    const token = ++this.homesToken;
    const current = () => this.alive && token === this.homesToken;
    this.c.list.classList.add('is-loading');
    getListings(query)
      .then((answer) => {
        if (!current()) return;
        this.homes = answer.listings.map((l) => listingCard(l, this.plan));
        this.nextPage = answer.next_page ?? null;
        this.homesError = null;
      })
      .catch((e: unknown) => {
        if (!current()) return;
        this.homes = [];
        this.nextPage = null;
        this.homesError = e;
        // A failed load is tried again by the next apply.
        this.lastHomeQuery = null;
      })
      .finally(() => {
        if (!current()) return;
        this.c.list.classList.remove('is-loading');
        this.render();
      });
  }

  private loadMoreHomes(button: HTMLButtonElement): void {
    if (this.nextPage === null) return;
    button.disabled = true;
    const token = this.homesToken;
    getListings({ ...homeQuery(this.f), page: this.nextPage })
      .then((answer) => {
        if (!this.alive || token !== this.homesToken) return;
        this.homes = this.homes.concat(answer.listings.map((l) => listingCard(l, this.plan)));
        this.nextPage = answer.next_page ?? null;
        this.render();
      })
      .catch((e: unknown) => {
        button.disabled = false;
        this.c.more.append(
          el('p', { class: 'mk-error' }, e instanceof Error ? e.message : String(e)),
        );
      });
  }

  private apply(): void {
    this.setControls();
    this.writeRoute();
    this.loadHomes();
    this.render();
    if (this.f.state !== (this.zoomedState ?? '')) {
      this.zoomedState = this.f.state || null;
      this.map.zoomToState(this.zoomedState);
    }
  }

  private highlight(key: string): void {
    const node = this.c.list.querySelector<HTMLElement>(`[data-key="${CSS.escape(key)}"]`);
    if (!node) return;
    node.scrollIntoView({ block: 'nearest', behavior: 'smooth' });
    node.classList.add('is-highlighted');
    clearTimeout(this.highlightTimer);
    this.highlightTimer = setTimeout(() => node.classList.remove('is-highlighted'), HIGHLIGHT_MS);
  }

  private stateName(code: string): string {
    return this.states.find((s) => s.abbr === code)?.name ?? code;
  }

  /**
   * Why the tab's data could not be loaded; null when it came. Communities feed every tab but
   * homes, homes every tab but communities and stays, and saved places come from both.
   */
  private loadFailure(): string | null {
    const usesCommunities = this.f.mode !== 'homes';
    const usesHomes = this.f.mode !== 'communities' && this.f.mode !== 'stays';
    if (usesCommunities && this.communitiesError !== null)
      return offlineText(this.communitiesError);
    if (usesHomes && this.homesError !== null)
      return "Couldn't load homes and land. " + offlineText(this.homesError);
    return null;
  }

  private readonly retryLoads = (): void => {
    this.c.list.replaceChildren(loadingIndicator('Loading places'));
    this.c.count.replaceChildren();
    void this.loadCommunities().then(() => {
      if (this.alive) this.apply();
    });
  };

  private async loadCommunities(): Promise<void> {
    try {
      this.communities = (await getCommunities()).agrihoods.map((c) => communityCard(c, this.plan));
      this.communitiesError = null;
    } catch (e) {
      this.communities = [];
      this.communitiesError = e;
    }
  }

  private renderCount(): void {
    const { kept, f } = this;
    if (kept.length === 0 && this.loadFailure() !== null) {
      // Nothing came: no "0 places" over a list that could not be fetched.
      this.c.count.replaceChildren();
      return;
    }
    const parts: Array<Node | string> = [
      el('strong', null, countText(kept.length, 'place', 'places')),
    ];
    if (f.mode === '' && kept.length) parts.push(el('span', { class: 'muted' }, mixText(kept)));
    if (f.state) parts.push(this.stateChip());
    this.c.count.replaceChildren(...parts);
  }

  /** The chosen state beside the count; clicking it widens to any state. */
  private stateChip(): HTMLElement {
    return el(
      'button',
      {
        type: 'button',
        class: 'pl-state-chip',
        title: 'Any state',
        onclick: () => {
          this.f.state = '';
          this.shown = PAGE_SIZE;
          this.apply();
        },
      },
      this.stateName(this.f.state),
      el('span', { 'aria-hidden': 'true' }, ' ×'),
    );
  }

  private render(): void {
    this.kept = applyFilters(this.f, this.homes, this.communities, savedKeys(), this.medians);
    this.renderCount();
    this.map.draw(this.kept, (card) => {
      this.map.mark(card.key);
      this.map.select(card);
      this.highlight(card.key);
    });
    this.renderList();
    this.renderMore();
  }

  private renderList(): void {
    const cardOptions = {
      medians: this.medians,
      onHover: (key: string | null) => this.map.mark(key),
      onHeart: () => {
        if (this.f.mode === 'saved') this.render();
      },
    };
    const nodes: Node[] = [];
    const failure = this.loadFailure();
    if (failure !== null) nodes.push(offlineState(failure, this.retryLoads));
    if (this.kept.length === 0) {
      if (failure === null) nodes.push(emptyState(this.f.mode, this.clearFilters));
    } else
      nodes.push(
        el(
          'div',
          { class: 'pl-grid' },
          this.kept.slice(0, this.shown).map((c) => placeCardElement(c, cardOptions)),
        ),
      );
    this.c.list.replaceChildren(...nodes);
  }

  /** The buttons under the list: more of what is kept, and the next page of homes. */
  private renderMore(): void {
    const extra: Node[] = [];
    const left = this.kept.length - this.shown;
    if (left > 0) {
      extra.push(
        el(
          'button',
          {
            type: 'button',
            class: 'btn',
            onclick: () => {
              this.shown += PAGE_SIZE;
              this.render();
            },
          },
          `Show more (${formatInt(left)} left)`,
        ),
      );
    }
    if (this.nextPage !== null && this.f.mode !== 'communities' && this.f.mode !== 'stays') {
      const button = el('button', { type: 'button', class: 'btn' }, 'Load more homes and land');
      button.addEventListener('click', () => this.loadMoreHomes(button));
      extra.push(button);
    }
    this.c.more.replaceChildren(...extra);
  }

  // ---- start ----
  private async start(): Promise<void> {
    const [rows, m] = await Promise.all([statesList(), stateMedians()]);
    if (!this.alive) return;
    this.medians = m;
    this.states = rows.map((s) => ({ abbr: s.abbr, name: s.name }));
    // The map's outlines name every state, so a search for one outside the pack still finds it.
    const geo = await geoReady();
    for (const s of geo?.states ?? [])
      if (!this.states.some((x) => x.abbr === s.abbr))
        this.states.push({ abbr: s.abbr, name: s.name });
    this.c.stateSelect.append(...rows.map((s) => el('option', { value: s.abbr }, s.name)));
    await this.loadCommunities();
    if (!this.alive) return;
    if (this.f.text && this.route.query.q) this.runSearch(this.f.text);
    else this.apply();
  }
}

/** A number field's value: empty, negative or not a number is no bound. */
function numberOf(input: HTMLInputElement): number | null {
  const n = input.value.trim() === '' ? NaN : Number(input.value);
  return Number.isFinite(n) && n >= 0 ? n : null;
}

export function Places(
  container: HTMLElement,
  route: RouteArgs,
  deps: PlacesDeps = {},
): () => void {
  const view = new PlacesView(container, route, deps);
  return () => view.destroy();
}
