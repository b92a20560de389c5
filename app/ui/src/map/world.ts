// The map's "world" country: every country of the world, the ones with guides and map data in
// green with their scores in the legend; a click opens that country's map.
import { bus, el, loadingIndicator } from '../lib';
import { countyMetrics, listStates } from '../lib/bridge';
import { errorText } from '../lib/errors';
import { formatInt, formatScore } from '../lib/format';
import type { StateRow } from '../lib/types';
import { loadWorldGeo, type GeoIndex } from '../geo/geo';
import { floatingPanels, MapCanvas, type MapArea, type MapCallbacks, type MapGeo } from './canvas';
import { countryLine, listCountries, type CountryEntry } from './intl';
import { mapHead, mapStage } from './page';
import { scoreColor, resolveCssColor } from './scale';
import { showCountry } from './settings';
import { StageTooltip } from './tooltip';
import { zoomPanel } from './zoom-panel';
import './world.css';

export const WORLD_HEADING = 'Where in the world could you *live freely?*';
export const WORLD_NOTE = 'Borders: Natural Earth (public domain)';
export const LEGEND_TITLE = 'Countries with Tarnwick guides';
export const LEGEND_LINE =
  'Green: we have guides and map data. Click a country to open its map; the number is its median Solvane Score.';
export const NO_GUIDES = 'No guides yet';
export const OPEN_HINT = 'Click to open this country';
const US_LINE_LEAD = '50 states and DC';
const GUIDE_FILL = { name: '--cat-good', fallback: '#4f7a4a' };
const PLAIN_FILL = { name: '--line', fallback: '#d9d3c4' };
const WORLD_TOOLTIP_GUESS = { w: 220, h: 80 };
/** Short names the legend uses. */
const SHORT_NAMES: Readonly<Record<string, string>> = { 'United Kingdom': 'UK' };

/** A country the world view offers: the US or one of the index. */
export interface WorldEntry {
  code: string;
  name: string;
  iso: string;
  score: number | null;
  line: string;
}

/** The upper median of the states' scores (index floor(n / 2) of the sorted numbers); null for none. */
export function upperMedianScore(states: readonly StateRow[]): number | null {
  const scores = states
    .map((s) => s.solvane_score)
    .filter((v): v is number => typeof v === 'number' && Number.isFinite(v))
    .sort((a, b) => a - b);
  return scores.length ? scores[Math.floor(scores.length / 2)] : null;
}

/** "50 states and DC · 3,222 counties" with the open pack's count; the lead alone when unknown. */
export function usLine(countyCount: number | null): string {
  return countyCount === null
    ? US_LINE_LEAD
    : `${US_LINE_LEAD} · ${formatInt(countyCount)} counties`;
}

/** The US first, then the index's countries (already by name). */
export function worldEntries(
  usScore: number | null,
  countyCount: number | null,
  countries: readonly CountryEntry[],
): WorldEntry[] {
  return [
    { code: 'us', name: 'USA', iso: '840', score: usScore, line: usLine(countyCount) },
    ...countries.map((c) => ({
      code: c.code,
      name: c.name,
      iso: c.iso,
      score: c.score,
      line: countryLine(c),
    })),
  ];
}

/** Entries by ISO code. */
export function entriesByIso(entries: readonly WorldEntry[]): Map<string, WorldEntry> {
  return new Map(entries.map((e) => [e.iso, e]));
}

function cssColor(name: string, fallback: string): string {
  const value = getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  return value || fallback;
}

/** Every geometry's fill: green where its code has an entry, the plain line colour elsewhere. */
export function worldFills(
  areas: readonly { id: string; fips: string }[],
  byIso: ReadonlyMap<string, WorldEntry>,
): Map<string, string> {
  const green = cssColor(GUIDE_FILL.name, GUIDE_FILL.fallback);
  const plain = cssColor(PLAIN_FILL.name, PLAIN_FILL.fallback);
  const fills = new Map<string, string>();
  for (const a of areas) {
    // Geometries without a code share the empty id; one that has an entry is never among them.
    if (byIso.has(a.fips)) fills.set(a.id, green);
    else if (!fills.has(a.id)) fills.set(a.id, plain);
  }
  return fills;
}

/** The legend: title, count, the explaining line and one button per entry. */
export function worldLegend(
  entries: readonly WorldEntry[],
  pick: (code: string) => void,
): HTMLElement {
  return el(
    'div',
    { class: 'legend legend-world' },
    el(
      'div',
      { class: 'legend-head' },
      el('h3', { class: 'legend-title' }, LEGEND_TITLE),
      el('span', { class: 'legend-sub' }, String(entries.length)),
    ),
    el('p', { class: 'legend-blurb' }, LEGEND_LINE),
    el(
      'ul',
      { class: 'legend-cats world-list' },
      entries.map((e) =>
        el(
          'li',
          null,
          el(
            'button',
            {
              type: 'button',
              class: 'legend-cat world-entry',
              dataset: { country: e.code },
              title: e.line,
              onclick: () => pick(e.code),
            },
            el('span', {
              class: 'swatch',
              style: { background: cssColor(GUIDE_FILL.name, GUIDE_FILL.fallback) },
            }),
            el('span', { class: 'legend-cat-label' }, SHORT_NAMES[e.name] ?? e.name),
            el('span', { class: 'legend-count' }, formatScore(e.score)),
          ),
        ),
      ),
    ),
  );
}

/** The tooltip of a world geometry. */
export function worldTooltip(area: { name: string }, entry: WorldEntry | undefined): HTMLElement {
  if (!entry) {
    return el(
      'div',
      { class: 'tt-body' },
      el('div', { class: 'tt-head' }, el('span', { class: 'tt-name' }, area.name)),
      el('div', { class: 'tt-value tt-missing' }, el('span', { class: 'swatch hatch' }), NO_GUIDES),
    );
  }
  return el(
    'div',
    { class: 'tt-body' },
    el('div', { class: 'tt-head' }, el('span', { class: 'tt-name' }, entry.name)),
    el(
      'div',
      { class: 'tt-value' },
      el('span', {
        class: 'swatch',
        style: { background: resolveCssColor(scoreColor(entry.score)) },
      }),
      'Solvane Score ' + formatScore(entry.score),
    ),
    el('div', { class: 'tt-rank' }, entry.line),
    el('div', { class: 'tt-hint' }, OPEN_HINT),
  );
}

/** What the world view draws with; the page's own canvas unless injected. */
export interface WorldCanvas {
  element: HTMLElement;
  setFills(fills: Map<string, string | null>, crossFade?: boolean): void;
  refreshTheme(): void;
  zoomBy(factor: number): void;
  reset(): void;
  /** The panels the resting map keeps clear of. */
  keepClearOf(panels: readonly HTMLElement[]): void;
  destroy(): void;
}

export interface WorldDeps {
  listStates: () => Promise<StateRow[]>;
  /** The open pack's county count. */
  countyCount: () => Promise<number>;
  listCountries: () => Promise<CountryEntry[]>;
  loadWorldGeo: () => Promise<GeoIndex>;
  canvas: (stage: HTMLElement, geo: MapGeo, callbacks: MapCallbacks) => WorldCanvas;
  pick: (code: string) => void;
}

const pageDeps: WorldDeps = {
  listStates,
  countyCount: () =>
    countyMetrics('score_overall').then((answer) => Object.keys(answer.values).length),
  listCountries,
  loadWorldGeo,
  canvas: (stage, geo, callbacks) => new MapCanvas(stage, geo, callbacks),
  pick: showCountry,
};

/** Mounts the world view in the container; answers its cleanup. */
export async function mountWorld(
  container: HTMLElement,
  countrySelect: HTMLElement,
  given: Partial<WorldDeps> = {},
): Promise<() => void> {
  const deps: WorldDeps = { ...pageDeps, ...given };
  container.classList.add('view-map', 'view-world');
  const done = () => container.classList.remove('view-map', 'view-world');
  const loader = loadingIndicator('Loading the world');
  const stage = mapStage(loader);
  const header = mapHead(WORLD_HEADING, el('div', { class: 'map-toolbar' }, countrySelect));
  const legend = el('aside', { class: 'map-legend', 'aria-live': 'polite' });
  const tooltip = new StageTooltip(stage, WORLD_TOOLTIP_GUESS);
  let canvas: WorldCanvas | null = null;
  const zoom = zoomPanel(
    (factor) => canvas?.zoomBy(factor),
    () => canvas?.reset(),
  );
  const note = el('div', { class: 'map-note' }, el('span', { class: 'map-note-text' }, WORLD_NOTE));
  stage.append(header, legend, zoom, note, tooltip.element);
  container.append(stage);

  // The US score and count come from the open pack; a failing call counts as none.
  const usScore = deps.listStates().then(upperMedianScore, () => null);
  const count = deps.countyCount().then(
    (n) => n,
    () => null,
  );
  let geo: GeoIndex;
  let countries: CountryEntry[];
  try {
    [geo, countries] = await Promise.all([deps.loadWorldGeo(), deps.listCountries()]);
  } catch (error) {
    loader.replaceWith(
      el('p', { class: 'map-error' }, "Couldn't load the world map: " + errorText(error)),
    );
    stage.classList.remove('is-loading');
    return done;
  }
  const entries = worldEntries(await usScore, await count, countries);
  if (!container.isConnected) return done;
  const byIso = entriesByIso(entries);
  const entryOf = (area: MapArea | null) => (area && area.fips ? byIso.get(area.fips) : undefined);
  const open = (area: MapArea | null) => {
    const entry = entryOf(area);
    if (entry) deps.pick(entry.code);
  };

  const showTooltip = (area: MapArea | null, event: PointerEvent | MouseEvent) => {
    if (!area || event.buttons !== 0) tooltip.hide();
    else tooltip.show(area.id + '|' + area.name, () => worldTooltip(area, entryOf(area)), event);
  };

  const made = deps.canvas(stage, geo, {
    onHover: showTooltip,
    onClick: (area) => open(area),
    onDblClick: (area) => open(area),
  });
  canvas = made;
  stage.insertBefore(made.element, header);
  made.keepClearOf(floatingPanels(header, legend, zoom, note));
  const paint = (crossFade: boolean) => made.setFills(worldFills(geo.counties, byIso), crossFade);
  paint(true);
  legend.replaceChildren(worldLegend(entries, deps.pick));
  const offTheme = bus.on('theme', () => {
    made.refreshTheme();
    paint(false);
    legend.replaceChildren(worldLegend(entries, deps.pick));
  });
  stage.classList.remove('is-loading');
  loader.remove();
  return () => {
    offTheme();
    made.destroy();
    done();
  };
}
