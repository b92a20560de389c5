// Places suggested while the survey's address and area fields are typed in: counties, states and
// regions from the county table at once, then, after a pause, towns and addresses from the outside
// place geocoder (a source that is off unless a developer turns it on; without it the open pack's
// own place search stands in) and streets from the page host's street geocoder. Each keystroke
// starts a round that voids the one before, so a late answer never overwrites a newer list.
import { SourceStatusError, type SourceFetch } from '../geo/sources';
import type { PlaceHit } from '../app/options';
import { countyLabel } from './links';
import { REGIONS } from './regions';
import { num, type CountyRow } from './score';
import { FIFTY_STATES, STATES, stateName } from './states';

export type SuggestionKind = 'county' | 'state' | 'region' | 'town' | 'address';

/** A county as the survey keeps it: FIPS code, full name, state code. */
export interface CountyRef {
  id: string;
  label: string;
  sub: string;
}

export interface Suggestion {
  kind: SuggestionKind;
  /** Unique within one list. */
  key: string;
  label: string;
  sub: string;
  county?: CountyRef | null;
  state?: string;
  region?: string;
  lat?: number;
  lon?: number;
}

/** Which survey field is typed in. */
export type PlaceStep = 'address' | 'area';
/** How the outside geocoder is asked: anything, or settlements only. */
export type GeoMode = 'address' | 'place';

/** Quiet time after a keystroke before the remote searches start. */
export const REMOTE_DELAY_MS = 320;
/** The outside results wait this long at most for the street search. */
export const STREET_WAIT_MS = 2500;
/** Entries in one list. */
export const MAX_SUGGESTIONS = 8;
/** Characters before anything is suggested, and before the remote searches run. */
export const MIN_LOCAL_CHARS = 2;
export const MIN_REMOTE_CHARS = 3;
export const COUNTY_LIMIT: Readonly<Record<PlaceStep, number>> = { area: 4, address: 2 };
export const STATE_LIMIT = 2;
export const REGION_LIMIT = 2;

// ---- names

/** A name as matched: lower case, no points, "saint" as "st", other marks as blanks. */
export function normalise(s: string): string {
  return s
    .toLowerCase()
    .replace(/\./g, '')
    .replace(/\bsaint\b/g, 'st')
    .replace(/[^\p{L}\p{N}\s]/gu, ' ')
    .replace(/\s+/g, ' ')
    .trim();
}

const COUNTY_SUFFIX =
  /\s+(county|parish|city and borough|borough|census area|municipality|municipio)$/i;

/** A county row's name without its "County", "Parish", … word, normalised. */
export function bareName(row: CountyRow): string {
  const full = String(row.full_name ?? row.name ?? '').trim();
  return normalise(full.replace(COUNTY_SUFFIX, ''));
}

const fullName = (row: CountyRow) => String(row.full_name ?? row.name ?? '');

/** The survey's record of a county row. */
export function countyRef(row: CountyRow): CountyRef {
  return { id: String(row.fips), label: fullName(row), sub: String(row.state ?? '') };
}

// ---- the state a query names

/** Two-letter words that read as words, not states, at the end of a query. */
const NOT_STATE_WORDS = new Set(['co', 'ct']);

function stateByName(words: string): string | null {
  const w = words.trim().toLowerCase();
  return STATES.find((s) => s.name.toLowerCase() === w)?.code ?? null;
}

function stateByCodeOrName(text: string): string | null {
  const t = text.trim();
  if (t.length === 2) {
    const code = t.toUpperCase();
    return STATES.some((s) => s.code === code) ? code : null;
  }
  return stateByName(t);
}

/** The state a query names ("Sevier, TN", "Sevier Tennessee") and the rest of it. */
export function stateOf(text: string): { state: string | null; name: string } {
  const comma = text.lastIndexOf(',');
  if (comma > 0) {
    const state = stateByCodeOrName(text.slice(comma + 1));
    if (state) return { state, name: text.slice(0, comma).trim() };
  }
  const words = text.trim().split(/\s+/).filter(Boolean);
  for (const n of [3, 2, 1]) {
    if (words.length <= n) continue;
    const tail = words.slice(-n);
    let state: string | null = null;
    if (n > 1) state = stateByName(tail.join(' '));
    else if (tail[0].length === 2) {
      if (!NOT_STATE_WORDS.has(tail[0].toLowerCase())) state = stateByCodeOrName(tail[0]);
    } else state = stateByName(tail[0]);
    if (state) return { state, name: words.slice(0, -n).join(' ') };
  }
  return { state: null, name: text.trim() };
}

// ---- local suggestions

const COUNTY_WORDS = new Set(['county', 'parish', 'borough', 'co']);

/** The words of a county query, without the county words. */
export function countyTokens(name: string): string[] {
  return normalise(name)
    .split(' ')
    .filter((w) => w && !COUNTY_WORDS.has(w));
}

/** Counties from the table whose name words start with every typed word, best first. */
export function countySuggestions(
  text: string,
  rows: readonly CountyRow[],
  limit: number,
): Suggestion[] {
  const { state, name } = stateOf(text);
  const tokens = countyTokens(name);
  if (tokens.length === 0) return [];
  const joined = tokens.join(' ');
  const found: { row: CountyRow; rank: number; i: number }[] = [];
  rows.forEach((row, i) => {
    if (state && String(row.state ?? '').toUpperCase() !== state) return;
    const bare = bareName(row);
    const words = bare.split(' ');
    if (!tokens.every((t) => words.some((w) => w.startsWith(t)))) return;
    const base = bare === joined ? 4 : bare.startsWith(joined) ? 2 : 1;
    const pop = Math.max(1, num(row.population) ?? 1);
    found.push({ row, rank: base + Math.min(1, Math.log10(pop) / 7), i });
  });
  found.sort((a, b) => b.rank - a.rank || a.i - b.i);
  return found.slice(0, limit).map(({ row }) => {
    const county = countyRef(row);
    return {
      kind: 'county',
      key: `county:${county.id}`,
      label: county.label,
      sub: stateName(county.sub) ?? county.sub,
      county,
    };
  });
}

/** "Anywhere in" a state whose code is the query, or whose name starts with it. */
export function stateSuggestions(text: string): Suggestion[] {
  const q = text.trim().toLowerCase();
  if (q.length < MIN_LOCAL_CHARS) return [];
  const exact = FIFTY_STATES.filter((s) => s.code.toLowerCase() === q);
  const named =
    q.length >= 3
      ? FIFTY_STATES.filter((s) => s.name.toLowerCase().startsWith(q) && !exact.includes(s)).sort(
          (a, b) => a.name.localeCompare(b.name),
        )
      : [];
  return [...exact, ...named].slice(0, STATE_LIMIT).map((s) => ({
    kind: 'state',
    key: `state:${s.code}`,
    label: `Anywhere in ${s.name}`,
    sub: "we'll find the best county",
    state: s.code,
  }));
}

/** Words a region also answers to beyond its label. */
const REGION_ALIASES: Readonly<Record<string, readonly string[]>> = { pacific: ['pacific'] };

/** "Anywhere in the" region whose label, or a word of it, starts with the query. */
export function regionSuggestions(text: string): Suggestion[] {
  const q = normalise(text).replace(/^the /, '');
  if (q.length < 3) return [];
  return REGIONS.filter((r) => {
    const label = normalise(r.label);
    const words = [...label.split(' '), ...(REGION_ALIASES[r.id] ?? [])];
    return label.startsWith(q) || words.some((w) => w.startsWith(q));
  })
    .slice(0, REGION_LIMIT)
    .map((r) => ({
      kind: 'region',
      key: `region:${r.id}`,
      label: `Anywhere in the ${r.label}`,
      sub: r.sub,
      region: r.id,
    }));
}

/** The local suggestions of a step, each kind apart. */
export interface LocalSuggestions {
  regions: Suggestion[];
  states: Suggestion[];
  counties: Suggestion[];
}

export function localSuggestions(
  text: string,
  step: PlaceStep,
  rows: readonly CountyRow[],
): LocalSuggestions {
  const area = step === 'area';
  return {
    regions: area ? regionSuggestions(text) : [],
    states: area ? stateSuggestions(text) : [],
    counties: countySuggestions(text, rows, COUNTY_LIMIT[step]),
  };
}

// ---- matching a place's county

/** The county row a named county in a state is, else the one whose centre is nearest the point. */
export function matchCounty(
  rows: readonly CountyRow[],
  state: string,
  countyName: string | null,
  at: { lat: number; lon: number } | null,
): CountyRow | null {
  const inState = rows.filter((r) => String(r.state ?? '').toUpperCase() === state);
  if (countyName) {
    const bare = bareName({ full_name: countyName });
    const asCity = normalise(`${countyName} city`);
    const named = inState.find((r) => bareName(r) === bare || normalise(fullName(r)) === asCity);
    if (named) return named;
  }
  if (!at) return null;
  const cos = Math.cos((at.lat * Math.PI) / 180);
  let best: CountyRow | null = null;
  let bestD = Infinity;
  for (const r of inState) {
    const lat = num(r.lat);
    const lon = num(r.lng ?? r.lon);
    if (lat === null || lon === null) continue;
    const d = (lat - at.lat) ** 2 + ((lon - at.lon) * cos) ** 2;
    if (d < bestD) {
      bestD = d;
      best = r;
    }
  }
  return best;
}

// ---- the outside place geocoder

export const GEOCODER_PATH = '/api/';
export const GEOCODER_LIMIT = 12;
export const GEOCODER_TIMEOUT_MS = 10_000;
export const US_BBOX = '-179.9,17.5,-64.5,71.6';
export const PLACE_TAGS = [
  'place:city',
  'place:town',
  'place:village',
  'place:hamlet',
  'place:suburb',
] as const;

/** One feature of the geocoder's GeoJSON answer, as far as it is read. */
interface GeoFeature {
  geometry?: { coordinates?: unknown };
  properties?: Record<string, unknown>;
}

const prop = (f: GeoFeature, k: string): string => {
  const v = f.properties?.[k];
  return typeof v === 'string' ? v.trim() : typeof v === 'number' ? String(v) : '';
};

/** The geocoder's request path and query for a text in a mode. */
export function geocoderPath(text: string, mode: GeoMode): string {
  const q = new URLSearchParams({ q: text, limit: String(GEOCODER_LIMIT), lang: 'en' });
  if (mode === 'place') for (const tag of PLACE_TAGS) q.append('osm_tag', tag);
  q.set('bbox', US_BBOX);
  return `${GEOCODER_PATH}?${q.toString()}`;
}

function isStreetLevel(f: GeoFeature): boolean {
  const type = prop(f, 'type');
  return (
    Boolean(prop(f, 'housenumber')) ||
    prop(f, 'osm_key') === 'highway' ||
    type === 'street' ||
    type === 'house'
  );
}

function pointOf(f: GeoFeature): { lat: number; lon: number } | null {
  const c = f.geometry?.coordinates;
  if (!Array.isArray(c)) return null;
  const lon = num(c[0]);
  const lat = num(c[1]);
  return lat === null || lon === null ? null : { lat, lon };
}

const joinParts = (parts: readonly string[]) => parts.filter(Boolean).join(', ');

/**
 * The suggestions of a geocoder answer: US features whose state is known (and, when the query
 * names a state, in it); streets and houses only in "address" mode; each with its county.
 */
export function featureSuggestions(
  features: readonly GeoFeature[],
  mode: GeoMode,
  rows: readonly CountyRow[],
  queryState: string | null,
): Suggestion[] {
  const out: Suggestion[] = [];
  const seen = new Set<string>();
  for (const f of features) {
    if (prop(f, 'countrycode').toUpperCase() !== 'US') continue;
    const state = stateByCodeOrName(prop(f, 'state'));
    if (!state) continue;
    if (queryState && state !== queryState) continue;
    const street = isStreetLevel(f);
    if (street && mode === 'place') continue;
    const at = pointOf(f);
    const countyName = prop(f, 'county');
    const countyText = countyName ? countyLabel(countyName) : '';
    const row = matchCounty(rows, state, countyName || null, at);
    const label = street
      ? [prop(f, 'housenumber'), prop(f, 'street') || prop(f, 'name')].filter(Boolean).join(' ')
      : prop(f, 'name') || prop(f, 'city');
    const postcode = prop(f, 'postcode');
    const sub = street
      ? joinParts([prop(f, 'city'), countyText, postcode ? `${state} ${postcode}` : state])
      : joinParts([countyText, stateName(state) ?? state]);
    if (!label) continue;
    const kind: SuggestionKind = street ? 'address' : 'town';
    const key = `${kind}:${label}\n${sub}`;
    if (seen.has(key)) continue;
    seen.add(key);
    out.push({ kind, key, label, sub, county: row ? countyRef(row) : null, ...(at ?? {}) });
  }
  return out;
}

/** Addresses whose label starts with a digit first when the query does, then addresses, then towns. */
export function addressOrder(list: readonly Suggestion[], text: string): Suggestion[] {
  const digit = /^\d/.test(text.trim());
  const rank = (s: Suggestion) => (s.kind !== 'address' ? 2 : digit && /^\d/.test(s.label) ? 0 : 1);
  return list
    .map((s, i) => ({ s, i }))
    .sort((a, b) => rank(a.s) - rank(b.s) || a.i - b.i)
    .map(({ s }) => s);
}

/** Asks the outside place geocoder: one request in flight per mode, answers kept per mode and text. */
export class PlaceGeocoder {
  private readonly inFlight = new Map<GeoMode, { key: string; ctl: AbortController }>();

  constructor(
    private readonly sources: SourceFetch,
    private readonly log: (message: string) => void = () => {},
  ) {}

  /** Whether the geocoder has an address; off, it is never asked. */
  on(): boolean {
    return this.sources.on('placeGeocoder');
  }

  /** Suggestions for a text; failures (and a source that is off) give none. */
  async search(text: string, mode: GeoMode, rows: readonly CountyRow[]): Promise<Suggestion[]> {
    if (!this.on()) return [];
    const key = `${mode}\n${text.trim().toLowerCase()}`;
    const prev = this.inFlight.get(mode);
    if (prev && prev.key !== key) prev.ctl.abort();
    const ctl = prev?.key === key ? prev.ctl : new AbortController();
    this.inFlight.set(mode, { key, ctl });
    try {
      const features = await this.sources.get('placeGeocoder', key, {
        path: geocoderPath(text.trim(), mode),
        timeoutMs: GEOCODER_TIMEOUT_MS,
        headers: { Accept: 'application/json' },
        signal: ctl.signal,
        read: async (res) => {
          const body = (await res.json()) as { features?: unknown };
          return Array.isArray(body?.features) ? (body.features as GeoFeature[]) : [];
        },
      });
      return featureSuggestions(features, mode, rows, stateOf(text).state);
    } catch (e) {
      if (!ctl.signal.aborted && !(e instanceof SourceStatusError))
        this.log(`[sim] place search failed: ${e instanceof Error ? e.message : String(e)}`);
      return [];
    } finally {
      if (this.inFlight.get(mode)?.ctl === ctl) this.inFlight.delete(mode);
    }
  }
}

/**
 * The open pack's places standing in for the outside geocoder: its counties, and its towns (whose
 * id is their county's code, marked "(town)"), without coordinates; streets find nothing.
 */
export function packPlaceSuggestions(hits: readonly PlaceHit[], rows: readonly CountyRow[]) {
  const byFips = new Map(rows.map((r) => [String(r.fips), r]));
  const out: Suggestion[] = [];
  for (const h of hits) {
    const row = byFips.get(h.id);
    const county = row ? countyRef(row) : null;
    const town = / \(town\)$/.exec(h.label);
    if (town) {
      const label = h.label.slice(0, town.index);
      const sub = county ? joinParts([county.label, stateName(county.sub) ?? county.sub]) : h.sub;
      out.push({ kind: 'town', key: `town:${label}\n${sub}`, label, sub, county });
    } else if (county) {
      const sub = stateName(county.sub) ?? county.sub;
      out.push({ kind: 'county', key: `county:${county.id}`, label: county.label, sub, county });
    }
  }
  return out;
}

/**
 * The place search a round asks: the outside geocoder when it is on, else the open pack's places
 * through the designer's `findPlace` (none without it).
 */
export function placeSource(
  geocoder: PlaceGeocoder,
  findPlace?: (q: string) => Promise<PlaceHit[]>,
): RoundSources['places'] {
  return async (text, mode, rows) => {
    if (geocoder.on()) return geocoder.search(text, mode, rows);
    if (!findPlace) return [];
    const hits = await findPlace(text).catch((): PlaceHit[] => []);
    return packPlaceSuggestions(hits, rows);
  };
}

// ---- the street search on the page's own host

/** A house number (digits, an optional letter), a blank and at least two more words. */
const STREET_QUERY = /^\d+[a-z]?\s+\S+\s+\S+/i;

export function isStreetQuery(text: string): boolean {
  return STREET_QUERY.test(text.trim());
}

export const STREET_PATH = '/api/geocode';

/** A street or city in title case: "NE" and its kin in capitals, "McDowell" kept. */
export function titleCase(s: string): string {
  return s.toLowerCase().replace(/\p{L}[\p{L}']*/gu, (w) => {
    if (/^(ne|nw|se|sw)$/.test(w)) return w.toUpperCase();
    const t = w[0].toUpperCase() + w.slice(1);
    return t.replace(/^Mc(\p{L})/u, (_, c: string) => `Mc${c.toUpperCase()}`);
  });
}

interface StreetItem {
  address?: unknown;
  fips?: unknown;
  county?: unknown;
  lat?: unknown;
  lon?: unknown;
}

/** The street search's items as suggestions, each with its county. */
export function streetSuggestions(items: readonly StreetItem[], rows: readonly CountyRow[]) {
  const out: Suggestion[] = [];
  for (const item of items) {
    const parts = String(item.address ?? '')
      .split(',')
      .map((p) => p.trim());
    const [street = '', city = '', st = '', zip = ''] = parts;
    const lat = num(item.lat);
    const lon = num(item.lon);
    if (!street || lat === null || lon === null) continue;
    const state = st.toUpperCase();
    const countyName = typeof item.county === 'string' ? item.county : '';
    const row =
      rows.find((r) => item.fips && String(r.fips) === String(item.fips)) ??
      matchCounty(rows, state, countyName || null, { lat, lon });
    const label = titleCase(street);
    const sub = joinParts([
      titleCase(city),
      countyName || (row ? fullName(row) : ''),
      [state, zip].filter(Boolean).join(' '),
    ]);
    out.push({
      kind: 'address',
      key: `address:${label}\n${sub}`,
      label,
      sub,
      county: row ? countyRef(row) : null,
      lat,
      lon,
    });
  }
  return out;
}

export interface StreetSearchDeps {
  fetch: typeof fetch;
}

/** Streets from the page host's geocoder, kept per text; no answer, a failure or not JSON gives none. */
export class StreetSearch {
  private readonly kept = new Map<string, StreetItem[]>();

  constructor(private readonly deps: StreetSearchDeps) {}

  async search(text: string, rows: readonly CountyRow[]): Promise<Suggestion[]> {
    const t = text.trim();
    if (!isStreetQuery(t)) return [];
    const key = t.toLowerCase();
    let items = this.kept.get(key);
    if (!items) {
      try {
        const res = await this.deps.fetch(`${STREET_PATH}?address=${encodeURIComponent(t)}`);
        if (!res.ok || !/json/i.test(res.headers.get('content-type') ?? '')) return [];
        const body = (await res.json()) as unknown;
        items = Array.isArray(body) ? (body as StreetItem[]) : [];
      } catch {
        return [];
      }
      this.kept.set(key, items);
    }
    return streetSuggestions(items, rows);
  }
}

// ---- suggestion rounds

export interface RoundClock {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(id: unknown): void;
}

/** What a round asks beyond the county rows. */
export interface RoundSources {
  /** The outside place search (or the pack's stand-in) in a mode. */
  places(text: string, mode: GeoMode, rows: readonly CountyRow[]): Promise<Suggestion[]>;
  /** The page host's street search. */
  streets(text: string, rows: readonly CountyRow[]): Promise<Suggestion[]>;
}

const COUNTY_WORD_IN_QUERY = /\b(county|parish|borough)\b/i;

/** What one round has heard so far. */
interface Heard {
  local: LocalSuggestions;
  streets: Suggestion[] | null;
  places: Suggestion[] | null;
  outside: Suggestion[] | null;
  /** The street search is done or no longer waited for. */
  streetsSettled: boolean;
}

function uniqueCapped(list: readonly (Suggestion | undefined)[]): Suggestion[] {
  const seen = new Set<string>();
  const out: Suggestion[] = [];
  for (const s of list) {
    if (!s || seen.has(s.key)) continue;
    seen.add(s.key);
    out.push(s);
    if (out.length >= MAX_SUGGESTIONS) break;
  }
  return out;
}

/** The list shown for what a round has heard. */
export function composeSuggestions(text: string, step: PlaceStep, heard: Heard): Suggestion[] {
  const { local } = heard;
  const outsideIn = heard.streetsSettled;
  if (step === 'address') {
    const streets = heard.streets ?? [];
    const labels = new Set(streets.map((s) => s.label));
    const places = outsideIn ? (heard.places ?? []).slice(0, 3) : [];
    const listed = new Set(places.map((s) => s.key));
    const outside = outsideIn
      ? addressOrder(heard.outside ?? [], text)
          .filter((s) => !labels.has(s.label) && !listed.has(s.key))
          .slice(0, Math.max(2, 5 - streets.length))
      : [];
    return uniqueCapped([...streets, ...places, ...outside, local.counties[0]]);
  }
  const outside = outsideIn ? (heard.outside ?? []) : [];
  if (COUNTY_WORD_IN_QUERY.test(text))
    return uniqueCapped([
      ...local.regions,
      ...local.states,
      ...local.counties,
      ...outside.slice(0, 3),
    ]);
  return uniqueCapped([
    ...local.states,
    ...local.regions,
    ...outside.slice(0, 4),
    ...local.counties,
  ]);
}

/**
 * The survey's suggestion rounds: `suggestPlaces` on each keystroke voids the round before (its
 * timers cleared, its answers dropped) and hands every list of the new round to `show`.
 */
export class SuggestionRounds {
  private round = 0;
  private timers: unknown[] = [];

  constructor(
    private readonly clock: RoundClock,
    private readonly sources: RoundSources,
  ) {}

  /** Voids the current round. */
  cancel(): void {
    this.round++;
    for (const t of this.timers) this.clock.clearTimeout(t);
    this.timers = [];
  }

  suggestPlaces(
    text: string,
    step: PlaceStep,
    rows: readonly CountyRow[] | Promise<readonly CountyRow[]>,
    show: (list: Suggestion[]) => void,
  ): void {
    this.cancel();
    const round = this.round;
    const live = () => round === this.round;
    const t = text.trim();
    if (t.length < MIN_LOCAL_CHARS) {
      show([]);
      return;
    }
    void Promise.resolve(rows)
      .catch((): readonly CountyRow[] => [])
      .then((loaded) => {
        if (!live()) return;
        const heard: Heard = {
          local: localSuggestions(t, step, loaded),
          streets: null,
          places: null,
          outside: null,
          streetsSettled: true,
        };
        const recompose = () => {
          if (live()) show(composeSuggestions(t, step, heard));
        };
        recompose();
        if (t.length < MIN_REMOTE_CHARS) return;
        this.timers.push(
          this.clock.setTimeout(() => {
            if (live()) this.remote(t, step, loaded, heard, recompose);
          }, REMOTE_DELAY_MS),
        );
      });
  }

  private remote(
    t: string,
    step: PlaceStep,
    rows: readonly CountyRow[],
    heard: Heard,
    recompose: () => void,
  ): void {
    const digit = /^\d/.test(t);
    if (step === 'address' && digit) {
      heard.streetsSettled = false;
      this.timers.push(
        this.clock.setTimeout(() => {
          heard.streetsSettled = true;
          recompose();
        }, STREET_WAIT_MS),
      );
      void this.sources.streets(t, rows).then(
        (list) => {
          heard.streets = list;
          heard.streetsSettled = true;
          recompose();
        },
        () => {
          heard.streetsSettled = true;
          recompose();
        },
      );
    }
    const mode: GeoMode = step === 'address' ? 'address' : 'place';
    void this.sources.places(t, mode, rows).then(
      (list) => {
        heard.outside = list;
        recompose();
      },
      () => {},
    );
    if (step === 'address' && !digit)
      void this.sources.places(t, 'place', rows).then(
        (list) => {
          heard.places = list;
          recompose();
        },
        () => {},
      );
  }
}
