// The scored map view on /map: every US county, or every area of another country, coloured by one
// metric of the catalogue, with its legend, tooltip, metric picker, scale control, region focus,
// zoom controls and (US) layer panel; the "world" country mounts the world view instead.
import {
  accentText,
  bus,
  el,
  estimateTag,
  figureLabel,
  iconElement,
  isBrowser,
  isDerived,
  isEstimate,
  isNoPackError,
  loadedNotes,
  loadingIndicator,
  openCounty,
  notInPack,
  packNotes,
} from '../lib';
import { holdFocus, type FocusHold } from '../lib/focus';
import type { CategoryValues, MetricValues } from '../lib/types';
import { APPROX_ALIAS, loadCountryGeo, loadGeo, type CountryArea, type GeoIndex } from '../geo/geo';
import { stateLocatorSvg } from '../geo/pictures';
import { floatingPanels, MapCanvas, type MapArea, type MapLayers } from './canvas';
import {
  MetricCatalog,
  METRIC_GROUPS,
  metricById,
  isFitMetric,
  type CategoricalMetric,
  type Metric,
  type NumericMetric,
} from './catalog';
import { AreaProfileDrawer, closeAreaDrawer } from './area-drawer';
import { categoricalValues, countyMetrics, fitLayersAvailable } from './fields';
import {
  countryCategories,
  countryMetric,
  formatCountryMoney,
  listCountries,
  loadCountry,
  type Country,
} from './intl';
import { countryFailure } from './country-failure';
import { MapLabelLayer, type LabelFont } from './labels';
import { layerPanel, type LayerPanel } from './layer-panel';
import { metricColumn, NOT_IN_PACK_REASON, packMetricView, pickerGroups } from './picker';
import { missingLines, unrankedReasons } from './unranked';
import { layerLoaders, type ParkShape } from './layers';
import {
  categoricalLegend,
  legendPanel,
  numericLegend,
  unavailableLegend,
  type EstimateKind,
} from './legend';
import { noPackState } from './nopack';
import { rankShares } from './ranks';
import { buildScale, categoryColorOf, categoryOf, type ColorScale } from './scale';
import {
  readMapSettings,
  showCountry,
  showOnMap,
  writeMapSettings,
  type MapMode,
  type MapSettings,
} from './settings';
import { loadSettlementTypes } from './settlement';
import { StageTooltip, TOOLTIP_GUESS, tooltipContent, tooltipSpeech } from './tooltip';
import { mountWorld } from './world';
import { mapIconButton, zoomPanel } from './zoom-panel';
import './map.css';

export { mapPreset, showCountry, showOnMap } from './settings';

const HEADING_US = 'Where could you *live freely?*';
const PREVIEW_NOTE = 'Sample data · preview of the 2026 pack';
const KEY_ZOOM_STEP = 1.6;
const LOADER_FADE_MS = 400;
const STORED_FOCUS_DELAY_MS = 60;
const WORDS = { region: 'state', regions: 'states', areas: 'counties' };
const WORLD = 'world';
// Above this scale the map runs under the heading, which then gets its backdrop.
const ZOOMED_FROM = 1.05;
const LABEL_PX = 11;

/** The labels' font: the page's sans-serif at the labels' size, as the stylesheet sets it. */
function labelFont(stage: HTMLElement): LabelFont {
  const family = getComputedStyle(stage).getPropertyValue('--font-sans').trim() || 'sans-serif';
  return { font: `600 ${LABEL_PX}px ${family}`, height: LABEL_PX + 3 };
}
// Money columns shown in a country's currency, and whether compact.
const COUNTRY_MONEY: Readonly<Record<string, boolean>> = {
  land_cost_per_acre: false,
  home_value: true,
  income_median: true,
  rent_median: false,
};

// ---- Field caches of the US view: one promise per field, dropped on failure and on a pack switch ----

function promiseCache<T>(load: (key: string) => Promise<T>) {
  const cache = new Map<string, Promise<T>>();
  return {
    get(key: string): Promise<T> {
      let p = cache.get(key);
      if (!p) {
        p = load(key);
        cache.set(key, p);
        p.catch(() => {
          if (cache.get(key) === p) cache.delete(key);
        });
      }
      return p;
    },
    clear: () => cache.clear(),
  };
}

let fieldCaches: {
  metrics: ReturnType<typeof promiseCache<MetricValues>>;
  categories: ReturnType<typeof promiseCache<CategoryValues>>;
} | null = null;

function caches() {
  if (!fieldCaches) {
    const made = {
      metrics: promiseCache(countyMetrics),
      categories: promiseCache(categoricalValues),
    };
    bus.on('library', () => {
      made.metrics.clear();
      made.categories.clear();
    });
    fieldCaches = made;
  }
  return fieldCaches;
}

// ---- Pieces other views use ----

/** A button with the state locator of a county that shows the county on the map. */
export function locatorButton(
  state: string,
  code: string,
  options: { width?: number; label?: string } = {},
): HTMLButtonElement {
  const width = options.width ?? 160;
  const svg = stateLocatorSvg(state, code, { width });
  const button = el('button', {
    type: 'button',
    class: 'locator-btn',
    title: options.label ?? 'Show on the Solvane Map',
    html: svg || null,
    onclick: (e: Event) => {
      e.stopPropagation();
      showOnMap(code);
    },
  });
  if (!svg)
    button.append(
      el('span', {
        class: 'locator-empty',
        style: { width: `${width}px`, height: `${Math.round(width * 0.7)}px` },
      }),
    );
  return button;
}

/** The country select: the US, the whole world and, once the index loads, the other countries. */
export function countrySelect(
  current: string,
  countries: () => Promise<readonly { code: string; name: string }[]> = listCountries,
): HTMLSelectElement {
  const select = el(
    'select',
    {
      class: 'select country-select',
      'aria-label': 'Country',
      onchange: (e: Event) => showCountry((e.target as HTMLSelectElement).value),
    },
    el('option', { value: 'us' }, 'United States'),
    el('option', { value: WORLD }, 'Whole world'),
  );
  select.value = current;
  countries().then(
    (list) => {
      if (list.length === 0) return;
      select.append(
        el(
          'optgroup',
          { label: 'More countries' },
          list.map((c) => el('option', { value: c.code }, c.name)),
        ),
      );
      select.value = current;
    },
    () => undefined,
  );
  return select;
}

/** The column of a country's data a metric reads. */
export function countryColumn(id: string): string {
  return metricColumn(id);
}

/** Whether a country's data hold a metric. */
export function countryHas(country: Pick<Country, 'cols'>, metric: Metric): boolean {
  return country.cols.has(countryColumn(metric.id));
}

/**
 * The metric as a country shows it: its money in the country's currency, and as its blurb the
 * country file's method for an estimated column (the catalogue's blurbs describe the US pack).
 */
export function countryMetricView(
  country: Pick<Country, 'currency' | 'estimates'>,
  metric: Metric,
): Metric {
  const blurb = Object.hasOwn(country.estimates, metric.id)
    ? country.estimates[metric.id]
    : undefined;
  if (metric.kind !== 'numeric' || !Object.hasOwn(COUNTRY_MONEY, metric.id))
    return { ...metric, blurb };
  const compact = COUNTRY_MONEY[metric.id];
  return { ...metric, blurb, fmt: (v) => formatCountryMoney(country, v, compact) };
}

/** "Where could you *live freely* in the United Kingdom?" */
export function countryHeading(name: string): string {
  return (
    'Where could you *live freely* in ' + (name === 'United Kingdom' ? 'the ' : '') + name + '?'
  );
}

/**
 * The settings a map mount starts from: a stored metric a country's data lack becomes the Solvane
 * Score; a country that failed to load falls back to the US without a focus.
 */
export function settingsForCountry(settings: MapSettings, country: Country | null): MapSettings {
  if (settings.country === 'us' || settings.country === WORLD) return settings;
  if (!country) return { ...settings, country: 'us', state: '' };
  const metric = MetricCatalog.find((m) => m.id === settings.metric);
  if (settings.metric !== 'score_overall' && (!metric || !countryHas(country, metric)))
    return { ...settings, metric: 'score_overall' };
  return settings;
}

// ---- Loaded metric ----

interface NumericLoaded {
  kind: 'numeric';
  metric: NumericMetric;
  scale: ColorScale;
  values: Map<string, number>;
  shares: Map<string, number>;
  /** Code → why it has no figure, where the pack says (unranked counties). */
  reasons: Map<string, string>;
}

interface CategoricalLoaded {
  kind: 'categorical';
  metric: CategoricalMetric;
  raw: Record<string, string | null>;
}

type Loaded = NumericLoaded | CategoricalLoaded;

/** Finite numbers of a metric answer by pack code. */
export function finiteValues(answer: MetricValues): Map<string, number> {
  const out = new Map<string, number>();
  for (const [code, v] of Object.entries(answer.values))
    if (typeof v === 'number' && Number.isFinite(v)) out.set(code, v);
  return out;
}

export interface NumericLayer {
  scale: ColorScale;
  fills: Map<string, string | null>;
  shares: Map<string, number>;
  /** Areas (geometries) without a colour. */
  missing: number;
}

/** The scale, the fill of every area, the rank shares and the missing count of a numeric metric. */
export function numericLayer(
  metric: NumericMetric,
  values: Map<string, number>,
  mode: MapMode,
  areas: readonly { id: string; fips: string }[],
): NumericLayer {
  const scale = buildScale(metric, Array.from(values.values()), mode);
  const fills = new Map<string, string | null>();
  let missing = 0;
  for (const area of areas) {
    const v = values.get(area.fips);
    const color = v === undefined ? null : scale.color(v);
    fills.set(area.id, color);
    if (!color) missing++;
  }
  return { scale, fills, shares: rankShares(values, metric.direction), missing };
}

export interface CategoricalLayer {
  fills: Map<string, string | null>;
  counts: Map<string, number>;
  missing: number;
  anyFound: boolean;
}

/** Fills and counts of a categorical metric: codes are counted once, whatever their geometries. */
export function categoricalLayer(
  metric: CategoricalMetric,
  raw: Record<string, string | null>,
  areas: readonly { id: string; fips: string }[],
): CategoricalLayer {
  const colorOf = categoryColorOf(metric);
  const fills = new Map<string, string | null>();
  const counts = new Map<string, number>();
  const seen = new Set<string>();
  let missing = 0;
  for (const area of areas) {
    const value = raw[area.fips] ?? null;
    fills.set(area.id, colorOf(value));
    if (seen.has(area.fips)) continue;
    seen.add(area.fips);
    const category = categoryOf(metric, value);
    if (category === null) missing++;
    else counts.set(category, (counts.get(category) ?? 0) + 1);
  }
  return { fills, counts, missing, anyFound: counts.size > 0 };
}

function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

function isTyping(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName);
}

/** Whether a metric's figures are modelled estimates, or built partly from them, by the pack's notes. */
export function estimateOf(metric: Metric): EstimateKind {
  if (isEstimate(metric.id)) return 'estimate';
  return isDerived(metric.id) ? 'derived' : null;
}

// ---- The view's parts ----

/** What the map page's controls ask of the view. */
interface MapPageActions {
  setMode(mode: MapMode): void;
  setFocus(code: string): void;
  zoomBy(factor: number): void;
}

/** The words a country's map uses for its regions and areas. */
type MapWords = typeof WORDS;

/** The map page: its stage with the head, metric picker, scale, focus, legend, zoom and note. */
function mapPage(
  country: Country | null,
  words: MapWords,
  countryCode: string,
  actions: MapPageActions,
) {
  const loader = loadingIndicator('Loading the map');
  const stage = el(
    'div',
    { class: 'map-stage is-loading', dataset: { view: 'SolvaneMap' } },
    loader,
  );
  const metricButton = el('button', {
    type: 'button',
    class: 'map-btn metric-btn',
    'aria-haspopup': 'listbox',
    'aria-expanded': 'false',
  });
  const metricList = el('div', {
    class: 'metric-list',
    role: 'listbox',
    'aria-label': 'Metric',
    hidden: true,
  });
  const picker = el('div', { class: 'metric-picker' }, metricButton, metricList);
  const modeButtons = (['linear', 'quantile'] as const).map((mode) =>
    el(
      'button',
      {
        type: 'button',
        role: 'radio',
        class: 'seg-btn',
        dataset: { mode },
        onclick: () => actions.setMode(mode),
      },
      mode === 'linear' ? 'Linear' : 'Quantile',
    ),
  );
  const scaleControl = el(
    'div',
    { class: 'seg scale-control', role: 'radiogroup', 'aria-label': 'Scale' },
    modeButtons,
  );
  const focusLabel = country ? 'Focus ' + words.region : 'Focus state';
  const focusSelect = el('select', {
    class: 'select focus-select',
    'aria-label': focusLabel,
    onchange: () => actions.setFocus(focusSelect.value),
  });
  const toolbar = el(
    'div',
    { class: 'map-toolbar' },
    countrySelect(countryCode),
    picker,
    scaleControl,
    focusSelect,
  );
  const header = el(
    'header',
    { class: 'map-head' },
    el(
      'div',
      { class: 'map-titles' },
      figureLabel(3, 'Solvane Map'),
      el(
        'h1',
        { class: 'map-title' },
        accentText(country ? countryHeading(country.name) : HEADING_US),
      ),
    ),
    toolbar,
  );
  const legendBox = legendPanel();
  const legend = legendBox.element;
  const tooltip = new StageTooltip(stage, TOOLTIP_GUESS);
  const zoom = zoomPanel(
    (factor) => actions.zoomBy(factor),
    () => actions.setFocus(''),
    mapIconButton('Zoom out to the world', 'globe', () => showCountry(WORLD)),
  );
  const credits = el('span', { class: 'map-credits' });
  const noteText = country
    ? country.name + ' · 2026 guide data · ' + words.region + ' averages'
    : isBrowser
      ? PREVIEW_NOTE
      : null;
  const note = el(
    'div',
    { class: 'map-note' },
    noteText ? el('span', { class: 'map-note-text' }, noteText) : null,
    credits,
  );
  // Says where the keyboard is on the map.
  const announcer = el('p', { class: 'sr-only', 'aria-live': 'polite' });
  stage.append(header, legend, zoom, note, tooltip.element, announcer);
  return {
    loader,
    stage,
    metricButton,
    metricList,
    picker,
    modeButtons,
    scaleControl,
    focusSelect,
    header,
    legend,
    showLegend: legendBox.show,
    tooltip,
    zoom,
    credits,
    note,
    announcer,
  };
}

/** The map's shapes: a country's areas and regions, or the US counties and states. */
function loadMapGeo(country: Country | null): Promise<GeoIndex> {
  return country
    ? loadCountryGeo(
        country.code,
        Object.fromEntries(
          country.areas.map((a): [string, CountryArea] => [
            a.fips,
            { name: a.full_name || a.name, state: a.state },
          ]),
        ),
        Object.fromEntries(country.states.map((r) => [r.fips, r.abbr])),
      )
    : loadGeo();
}

/** What a tooltip reads besides its area and metric. */
interface TooltipSeen {
  country: Country | null;
  /** The US counties' settlement classes, once loaded. */
  settlement: Map<string, string> | null;
  regionWord: string;
  estimate: (metric: Metric) => EstimateKind;
}

function tooltipBody(
  area: MapArea,
  current: Loaded,
  park: ParkShape | null,
  { country, settlement, regionWord, estimate }: TooltipSeen,
): HTMLElement {
  const common = {
    // A country's area shows its region's name, a US county its state's code.
    area: country
      ? { ...area, state: country.regionByAbbr.get(area.state)?.name ?? area.state }
      : area,
    metric: current.metric,
    settlement: settlement && !country ? (settlement.get(area.fips) ?? null) : undefined,
    park,
    approximate: !country && APPROX_ALIAS.has(area.id),
    regionWord,
  };
  if (current.kind === 'numeric') {
    const v = current.values.get(area.fips);
    const value = v === undefined ? null : v;
    return tooltipContent({
      ...common,
      value,
      color: value === null ? null : current.scale.color(value),
      share: value === null || country ? null : (current.shares.get(area.fips) ?? null),
      missing: current.reasons.get(area.fips),
      estimateTag: value !== null && estimate(current.metric) === 'estimate' ? estimateTag() : null,
    });
  }
  const raw = current.raw[area.fips] ?? null;
  return tooltipContent(
    { ...common, value: raw, color: null, share: null, estimateTag: null },
    categoryOf(current.metric, raw),
  );
}

/**
 * The picker's groups in two columns of whole groups, split where the two come closest to equal
 * height; `metric` is marked as chosen, and a click on another hands it to `pick`.
 */
function pickerColumns(
  groups: ReturnType<typeof pickerGroups>,
  metric: Metric,
  pick: (m: Metric) => void,
): HTMLElement[] {
  const rows = groups.map((g) => g.metrics.length + 1);
  const total = rows.reduce((a, b) => a + b, 0);
  let split = 0;
  let best = Infinity;
  let before = 0;
  for (let i = 0; i <= rows.length; i++) {
    const gap = Math.abs(2 * before - total);
    if (gap < best) {
      best = gap;
      split = i;
    }
    before += rows[i] ?? 0;
  }
  const columns: HTMLElement[] = [
    el('div', { class: 'metric-col' }),
    el('div', { class: 'metric-col' }),
  ];
  for (const [i, { group, metrics, disabled }] of groups.entries()) {
    const column = i < split ? columns[0] : columns[1];
    column.append(
      el(
        'div',
        { class: 'metric-group-list', role: 'group', 'aria-label': group },
        el('div', { class: 'metric-group-head' }, group),
        metrics.map((m) =>
          el(
            'button',
            {
              type: 'button',
              role: 'option',
              class: m.id === metric.id ? 'metric-opt on' : 'metric-opt',
              'aria-selected': String(m.id === metric.id),
              disabled,
              'aria-disabled': disabled ? 'true' : null,
              title: disabled ? NOT_IN_PACK_REASON : null,
              dataset: { metric: m.id },
              onclick: () => pick(m),
            },
            m.label,
          ),
        ),
      ),
    );
  }
  return columns;
}

/** Why US counties lack the overall score (too few people, too few parts); none otherwise. */
async function missingReasons(
  country: Country | null,
  metric: Metric,
  values: Map<string, number>,
): Promise<Map<string, string>> {
  if (country || metric.id !== 'score_overall') return new Map();
  return caches()
    .metrics.get('population')
    .then((answer) => unrankedReasons(values, finiteValues(answer)))
    .catch(() => new Map<string, string>());
}

/** What a loaded metric shows: the figures the view keeps, the areas' fills and the legend. */
interface MetricShown {
  loaded: Loaded;
  fills: Map<string, string | null>;
  legend: HTMLElement;
}

/** Where a metric's figures come from and how they are drawn; `stale` once a newer load began. */
interface MetricSource {
  country: Country | null;
  mode: MapMode;
  areas: GeoIndex['counties'];
  estimate(metric: Metric): EstimateKind;
  stale(): boolean;
}

/** A numeric metric fetched and drawn; null when a newer load began meanwhile. */
async function numericShown(metric: NumericMetric, src: MetricSource): Promise<MetricShown | null> {
  const { country } = src;
  const answer = country
    ? countryMetric(country, countryColumn(metric.id))
    : await caches().metrics.get(metric.id);
  if (src.stale()) return null;
  const values = finiteValues(answer);
  const reasons = await missingReasons(country, metric, values);
  if (src.stale()) return null;
  const layer = numericLayer(metric, values, src.mode, src.areas);
  return {
    loaded: { kind: 'numeric', metric, scale: layer.scale, values, shares: layer.shares, reasons },
    fills: layer.fills,
    legend: numericLegend({
      metric,
      scale: layer.scale,
      values: Array.from(values.values()),
      missing: layer.missing,
      missingBy: reasons.size ? missingLines(src.areas, layer.fills, reasons) : undefined,
      estimate: src.estimate(metric),
    }),
  };
}

/** A categorical metric fetched and drawn; null when a newer load began meanwhile. */
async function categoricalShown(
  metric: CategoricalMetric,
  src: MetricSource,
): Promise<MetricShown | null> {
  const answer = src.country
    ? countryCategories(src.country, countryColumn(metric.id))
    : await caches().categories.get(metric.id);
  if (src.stale()) return null;
  const layer = categoricalLayer(metric, answer.values, src.areas);
  return {
    loaded: { kind: 'categorical', metric, raw: answer.values },
    fills: layer.fills,
    legend: categoricalLegend({
      metric,
      counts: layer.counts,
      missing: layer.missing,
      anyFound: layer.anyFound,
      estimate: src.estimate(metric),
    }),
  };
}

// ---- The view ----

export function SolvaneMap(container: HTMLElement): Promise<() => void> {
  return mountMap(container);
}

async function mountMap(container: HTMLElement): Promise<() => void> {
  // The pack's notes say which figures are modelled; a pack without them (or no pack) marks none.
  const notesReady = packNotes().catch(() => null);
  let settings: MapSettings = readMapSettings();
  if (settings.country === WORLD) return mountWorld(container, countrySelect(WORLD));
  // Another country's data; when they fail to load the map says so and offers to try again.
  let country: Country | null = null;
  if (settings.country !== 'us') {
    try {
      country = await loadCountry(settings.country);
    } catch {
      container.classList.add('view-map');
      container.append(
        el(
          'div',
          { class: 'map-stage', dataset: { view: 'SolvaneMap' } },
          countryFailure(settings.country, listCountries),
        ),
      );
      return () => container.classList.remove('view-map');
    }
  }
  const adjusted = settingsForCountry(settings, country);
  if (adjusted !== settings) {
    settings = adjusted;
    writeMapSettings(settings);
  }
  const words = country
    ? {
        region: country.region.one.toLowerCase(),
        regions: country.region.many.toLowerCase(),
        areas: country.local.many.toLowerCase(),
      }
    : WORDS;
  const save = () => writeMapSettings(settings);
  const cleanups: (() => void)[] = [];
  container.classList.add('view-map');

  // ---- Page ----
  const page = mapPage(country, words, settings.country, {
    setMode: (mode) => setMode(mode),
    setFocus: (code) => setFocus(code),
    zoomBy: (factor) => canvas?.zoomBy(factor),
  });
  const { loader, stage, metricButton, metricList, picker, modeButtons, scaleControl } = page;
  const { focusSelect, header, legend, showLegend, tooltip, zoom, credits, note, announcer } = page;
  container.append(stage);

  let canvas: MapCanvas | null = null;
  let geo: GeoIndex;
  try {
    geo = await loadMapGeo(country);
  } catch (error) {
    loader.replaceWith(
      el('p', { class: 'map-error' }, "Couldn't load the map: " + errorText(error)),
    );
    stage.classList.remove('is-loading');
    return () => container.classList.remove('view-map');
  }
  if (!container.isConnected) return () => container.classList.remove('view-map');

  // ---- State ----
  let loaded: Loaded | null = null;
  let request = 0;
  let settlement: Map<string, string> | null = null;
  let parks: { layer: MapLayers['parks']; on: MapLayers['parkOn'] } = {
    layer: null,
    on: { np: false, nf: false, sp: false },
  };
  let nopack: HTMLElement | null = null;
  let panel: LayerPanel | null = null;

  // ---- Focus ----
  focusSelect.append(
    el('option', { value: '' }, 'All ' + words.regions),
    ...geo.states
      .filter((s) => country !== null || /^[A-Z]{2}$/.test(s.abbr))
      .map((s) => ({ abbr: s.abbr, name: country?.regionByAbbr.get(s.abbr)?.name ?? s.name }))
      .sort((a, b) => a.name.localeCompare(b.name))
      .map((s) => el('option', { value: s.abbr }, s.name)),
  );
  const regionOf = (code: string) => geo.states.find((s) => s.abbr === code) ?? null;
  function setFocus(code: string, animate = true) {
    const region = code ? regionOf(code) : null;
    settings.state = region ? region.abbr : '';
    save();
    focusSelect.value = settings.state;
    canvas?.focusState(region, animate);
    labels?.setFocus(settings.state);
  }

  /** Selects a county and frames its state, so that the county is seen where it lies. */
  function showCounty(code: string) {
    const area = geo.byFips[code]?.[0];
    if (!area) return;
    mapCanvas.setSelected(code);
    labels?.setSelected(code);
    setFocus(area.state);
  }
  let picked: string | null = null;
  let labels: MapLabelLayer | null = null;

  // ---- Canvas ----
  const openArea = (area: MapArea) => {
    picked = area.fips;
    canvas?.setSelected(area.fips);
    labels?.setSelected(area.fips);
    if (country) {
      // The drawer covers the map's right side: the tooltip would peek out beside it.
      tooltip.hide();
      AreaProfileDrawer(country, area.fips, () => canvas?.setSelected(null));
    } else openCounty(area.fips);
  };
  canvas = new MapCanvas(stage, geo, {
    onHover: (area, event) => showTooltip(area, event),
    onClick: openArea,
    onKeyOpen: openArea,
    onKeyArea: (area, at) => {
      // The tooltip shows the area's figure; the live region says it.
      const body = loaded ? tooltipBody(area, loaded, null, tooltipSeen()) : null;
      if (body) tooltip.show(`${area.id}|${loaded?.metric.id ?? ''}|key`, () => body, at);
      announcer.textContent = body ? tooltipSpeech(body) : area.name;
    },
    onDblClick: (area) => {
      if (!area) return;
      setFocus(settings.state === area.state ? '' : area.state);
    },
    onZoom: (k) => {
      panel?.onZoom();
      labels?.update(k);
      stage.classList.toggle('map-zoomed', k > ZOOMED_FROM);
    },
  });
  stage.insertBefore(canvas.element, header);
  canvas.keepClearOf(floatingPanels(header, legend, zoom, note));
  const mapCanvas = canvas;
  // Place names: the US states and counties (other countries' areas carry no label yet).
  labels = country ? null : new MapLabelLayer(geo, mapCanvas, labelFont(stage));
  if (labels) mapCanvas.element.after(labels.element);

  // ---- Tooltip ----
  function showTooltip(area: MapArea | null, event: PointerEvent | MouseEvent) {
    if (!area || !loaded || event.buttons !== 0) {
      tooltip.hide();
      return;
    }
    const current = loaded;
    const point = mapCanvas.mapPoint(event);
    const parkLayer = parks.layer;
    const park = parkLayer ? parkLayer.hitTest(point[0], point[1], (c) => parks.on[c]) : null;
    const key = `${area.id}|${current.metric.id}|${parkLayer && park ? parkLayer.shapes.indexOf(park) : -1}`;
    const seen = tooltipSeen();
    tooltip.show(key, () => tooltipBody(area, current, park, seen), event);
  }

  function tooltipSeen(): TooltipSeen {
    return { country, settlement, regionWord: words.region, estimate: metricEstimate };
  }

  // ---- Metric picker and scale ----
  function available(metric: Metric): boolean {
    if (country) return countryHas(country, metric);
    return !isFitMetric(metric) || fitLayersAvailable();
  }

  /** Whether the shown figures are estimates: by the country file's list, or by the pack's notes. */
  function metricEstimate(metric: Metric): EstimateKind {
    if (country) return Object.hasOwn(country.estimates, metric.id) ? 'estimate' : null;
    return estimateOf(metric);
  }

  function renderPicker(metric: Metric) {
    metricButton.replaceChildren(
      el('span', { class: 'metric-group' }, metric.group),
      el('span', { class: 'metric-label' }, metric.label),
      iconElement('chevronDown', 16),
    );
    const groups = pickerGroups(
      MetricCatalog.filter(available),
      METRIC_GROUPS,
      (m) => !country && notInPack(metricColumn(m.id)),
    );
    const columns = pickerColumns(groups, metric, (m) => {
      setPickerOpen(false);
      void loadMetric(m.id);
    });
    metricList.replaceChildren(...columns);
    scaleControl.hidden = metric.kind !== 'numeric';
    for (const b of modeButtons)
      b.setAttribute('aria-checked', String(b.dataset.mode === settings.mode));
  }

  let pickerFocus: FocusHold | null = null;
  function setPickerOpen(open: boolean) {
    metricList.hidden = !open;
    metricButton.setAttribute('aria-expanded', String(open));
    picker.classList.toggle('open', open);
    pickerFocus?.release();
    pickerFocus = open
      ? holdFocus(metricList, {
          initial: () => metricList.querySelector<HTMLElement>('.metric-opt.on'),
          onEscape: () => setPickerOpen(false),
          releaseOnOutsidePress: true,
        })
      : null;
  }
  metricButton.addEventListener('click', () => setPickerOpen(metricList.hidden));
  const outsidePress = (e: Event) => {
    if (!metricList.hidden && e.target instanceof Node && !picker.contains(e.target))
      setPickerOpen(false);
  };
  document.addEventListener('pointerdown', outsidePress, true);
  cleanups.push(() => {
    document.removeEventListener('pointerdown', outsidePress, true);
    pickerFocus?.release();
  });

  function setMode(mode: MapMode) {
    if (settings.mode === mode) return;
    settings.mode = mode;
    save();
    void loadMetric(settings.metric);
  }

  // ---- Loading a metric ----
  async function loadMetric(id: string, crossFade = true): Promise<void> {
    const metric = country
      ? countryMetricView(country, metricById(id))
      : packMetricView(metricById(id), loadedNotes());
    settings.metric = metric.id;
    save();
    renderPicker(metric);
    const mine = ++request;
    legend.classList.add('busy');
    try {
      const source: MetricSource = {
        country,
        mode: settings.mode,
        areas: geo.counties,
        estimate: metricEstimate,
        stale: () => mine !== request,
      };
      const shown =
        metric.kind === 'numeric'
          ? await numericShown(metric, source)
          : await categoricalShown(metric, source);
      if (!shown) return;
      loaded = shown.loaded;
      mapCanvas.setFills(shown.fills, crossFade);
      showLegend(shown.legend);
      nopack?.remove();
      nopack = null;
      tooltip.forget();
    } catch (error) {
      if (mine !== request) return;
      loaded = null;
      if (isNoPackError(error)) {
        if (!nopack) {
          nopack = el('div', { class: 'map-nopack' }, noPackState());
          stage.append(nopack);
        }
        mapCanvas.setFills(new Map(), false);
        showLegend(null);
      } else {
        mapCanvas.setFills(new Map(), crossFade);
        showLegend(unavailableLegend(metric.label, errorText(error)));
      }
    } finally {
      if (mine === request) legend.classList.remove('busy');
    }
  }

  // ---- Bus and keys ----
  cleanups.push(
    bus.on('theme', () => {
      mapCanvas.refreshTheme();
      void loadMetric(settings.metric, false);
    }),
    bus.on('county:closed', () => {
      mapCanvas.setSelected(null);
      labels?.setSelected(null);
    }),
    bus.on('map:focus-county', showCounty),
    // A county opened from elsewhere (a search pick) is shown where it lies; one clicked here is
    // where the user is looking already.
    bus.on('county:open', (code) => {
      if (!country && code !== picked) showCounty(code);
      picked = null;
    }),
  );
  const onKey = (e: KeyboardEvent) => {
    if (e.defaultPrevented || e.metaKey || e.ctrlKey || e.altKey || isTyping(e.target)) return;
    if (e.key === '+' || e.key === '=') mapCanvas.zoomBy(KEY_ZOOM_STEP);
    else if (e.key === '-') mapCanvas.zoomBy(1 / KEY_ZOOM_STEP);
    else if (e.key === '0') setFocus('');
  };
  window.addEventListener('keydown', onKey);
  cleanups.push(() => window.removeEventListener('keydown', onKey));

  // ---- Layers (US) ----
  const loaders = layerLoaders();
  void loaders.index().then((files) => {
    if (!container.isConnected || country) return;
    panel = layerPanel({
      target: {
        setLayers: (patch) => {
          if ('parks' in patch || patch.parkOn)
            parks = {
              layer: patch.parks === undefined ? parks.layer : patch.parks,
              on: { ...parks.on, ...(patch.parkOn ?? {}) },
            };
          mapCanvas.setLayers(patch);
        },
        get unitPx() {
          return mapCanvas.unitPx;
        },
      },
      loaders,
      files,
      onCredits: (line) => {
        credits.textContent = line;
      },
    });
    const made = panel;
    if (made) {
      zoom.after(made.element);
      made.apply();
      cleanups.push(() => made.destroy());
    }
  });

  // Settlement classes for the US tooltips' badges (absent when the pack has none).
  if (!country)
    loadSettlementTypes().then(
      (map) => {
        settlement = map;
      },
      () => undefined,
    );

  // ---- First paint ----
  // The canvas draws once the metric's fills arrive (or the failure's empty ones).
  await notesReady;
  await loadMetric(settings.metric, true);
  stage.classList.remove('is-loading');
  loader.classList.add('done');
  const fadeTimer = setTimeout(() => loader.remove(), LOADER_FADE_MS);
  let focusTimer: ReturnType<typeof setTimeout> | undefined;
  if (settings.state) {
    const stored = settings.state;
    focusTimer = setTimeout(() => setFocus(stored), STORED_FOCUS_DELAY_MS);
  }

  return () => {
    if (country) closeAreaDrawer();
    clearTimeout(fadeTimer);
    if (focusTimer !== undefined) clearTimeout(focusTimer);
    for (const c of cleanups) c();
    mapCanvas.destroy();
    container.classList.remove('view-map');
  };
}
