// The places view's filter state and its mirror in the route: the tab in the path, the rest in
// the query, so that a filtered view can be linked.
import type { How, PlaceFilters, SortId, Tab } from './cards';
import type { PlanPreferences } from './helpers';

export const TABS: ReadonlyArray<{ id: Tab; label: string }> = [
  { id: '', label: 'Everything' },
  { id: 'communities', label: 'Communities' },
  { id: 'homes', label: 'Homes and land' },
  { id: 'stays', label: 'Try it out: stays' },
  { id: 'saved', label: 'Saved' },
];

export const HOWS: ReadonlyArray<{ id: How; label: string }> = [
  { id: 'buy', label: 'For sale' },
  { id: 'rent', label: 'For rent' },
  { id: 'split', label: 'Subdividing' },
  { id: 'join', label: 'Join a community' },
  { id: 'stay', label: 'Stay a few nights' },
];

export const SORTS: ReadonlyArray<{ id: SortId; label: string }> = [
  { id: 'fit', label: 'Best fit for my plan' },
  { id: 'newest', label: 'Newest' },
  { id: 'price_asc', label: 'Price, low to high' },
  { id: 'price_desc', label: 'Price, high to low' },
];

export const TYPE_GROUPS: ReadonlyArray<{
  label: string;
  types: ReadonlyArray<{ id: string; label: string }>;
}> = [
  {
    label: 'Communities',
    types: [
      { id: 'c:agrihood', label: 'Agrihoods' },
      { id: 'c:tiny_home', label: 'Tiny home villages' },
      { id: 'c:ecovillage', label: 'Ecovillages' },
      { id: 'c:earthship', label: 'Earthship communities' },
      { id: 'c:intentional', label: 'Intentional communities' },
      { id: 'c:cohousing', label: 'Cohousing' },
    ],
  },
  {
    label: 'Homes and land',
    types: [
      { id: 'h:land', label: 'Land' },
      { id: 'h:cabin', label: 'Cabins and A-frames' },
      { id: 'h:tiny_home', label: 'Tiny homes' },
      { id: 'h:yurt', label: 'Yurts and domes' },
      { id: 'h:rv', label: 'RVs, campers and skoolies' },
    ],
  },
];

export interface QuickPick {
  label: string;
  type?: string;
  how?: How;
}

export const QUICK_PICKS: readonly QuickPick[] = [
  { label: 'Tiny home villages', type: 'c:tiny_home' },
  { label: 'Agrihoods', type: 'c:agrihood' },
  { label: 'Ecovillages', type: 'c:ecovillage' },
  { label: 'Land', type: 'h:land' },
  { label: 'Yurts and domes', type: 'd:yurt' },
  { label: 'Stay a few nights', how: 'stay' },
];

const TAB_IDS: ReadonlySet<string> = new Set(['communities', 'homes', 'stays', 'saved']);
const HOW_IDS: ReadonlySet<string> = new Set(HOWS.map((h) => h.id));
const SORT_IDS: ReadonlySet<string> = new Set(SORTS.map((s) => s.id));
const POWER_IDS: ReadonlySet<string> = new Set(['off_grid', 'hybrid', 'on_grid']);

/** The tab a path segment names ("agrihoods" is the communities tab). */
export function tabOf(segment: string | undefined): Tab {
  if (segment === 'agrihoods') return 'communities';
  return segment && TAB_IDS.has(segment) ? (segment as Tab) : '';
}

function numberOrNull(text: string | undefined): number | null {
  if (text === undefined || text.trim() === '') return null;
  const n = Number(text);
  return Number.isFinite(n) && n >= 0 ? n : null;
}

/** The default sort: best fit when the plan names a state or a dwelling, else newest. */
export function defaultSort(plan: PlanPreferences): SortId {
  return plan.state || plan.dwelling ? 'fit' : 'newest';
}

/** The filter state a route names. */
export function filtersFromRoute(
  segment: string | undefined,
  query: Record<string, string>,
  plan: PlanPreferences,
): PlaceFilters {
  const sort = query.sort && SORT_IDS.has(query.sort) ? (query.sort as SortId) : defaultSort(plan);
  const kindType = query.kind ? 'h:' + query.kind : '';
  return {
    text: (query.q ?? '').trim(),
    mode: tabOf(segment),
    state: /^[A-Za-z]{2}$/.test(query.state ?? '') ? query.state.toUpperCase() : '',
    how: query.how && HOW_IDS.has(query.how) ? (query.how as How) : '',
    type: query.type ?? kindType,
    power: query.power && POWER_IDS.has(query.power) ? query.power : '',
    maxPrice: numberOrNull(query.max),
    minAcres: numberOrNull(query.acres),
    sort,
  };
}

/** The route of a filter state: "/places" or "/places/" + tab, then the query of set filters. */
export function routeOf(f: PlaceFilters): string {
  const params = new URLSearchParams();
  const put = (key: string, value: string | number | null) => {
    if (value !== null && value !== '') params.set(key, String(value));
  };
  put('q', f.text);
  put('state', f.state);
  put('how', f.how);
  put('type', f.type);
  put('power', f.power);
  put('max', f.maxPrice);
  put('acres', f.minAcres);
  if (f.sort === 'price_asc' || f.sort === 'price_desc') put('sort', f.sort);
  const query = params.toString();
  return (f.mode ? '/places/' + f.mode : '/places') + (query ? '?' + query : '');
}
