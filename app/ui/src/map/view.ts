// The scored map view on /map: every US county, or every area of another country, coloured by one
// metric of the catalogue, with its legend, tooltip, metric picker, scale control, region focus,
// zoom controls and (US) layer panel; the "world" country mounts the world view instead.
import {
  bus,
  el,
  estimateTag,
  iconElement,
  isDerived,
  isEstimate,
  isNoPackError,
  loadedNotes,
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
import { categoricalLegend, numericLegend, unavailableLegend, type EstimateKind } from './legend';
import { noPackState } from './nopack';
import { rankShares } from './ranks';
import { buildScale, categoryColorOf, categoryOf, type ColorScale } from './scale';
import {
  readMapSettings,
  showOnMap,
  writeMapSettings,
  type MapMode,
  type MapSettings,
} from './settings';
import { loadSettlementTypes } from './settlement';
import { tooltipContent, tooltipSpeech } from './tooltip';
import { countrySelect, mapPage, WORDS, WORLD, type MapPage, type MapWords } from './page';
import { mountWorld } from './world';
import './map.css';

export { mapPreset, showCountry, showOnMap } from './settings';
export { countryHeading, countrySelect } from './page';

const KEY_ZOOM_STEP = 1.6;
const LOADER_FADE_MS = 400;
const STORED_FOCUS_DELAY_MS = 60;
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

/** What the map view is shown with: the country (null for the US), its words and its settings. */
interface MapViewSetup {
  container: HTMLElement;
  page: MapPage;
  country: Country | null;
  words: MapWords;
  settings: MapSettings;
  geo: GeoIndex;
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
  container.classList.add('view-map');

  // The page's controls act on the view once the shapes are in.
  let view: MapView | null = null;
  const page = mapPage(country, words, settings.country, {
    setMode: (mode) => view?.setMode(mode),
    setFocus: (code) => view?.setFocus(code),
    zoomBy: (factor) => view?.zoomBy(factor),
  });
  container.append(page.stage);

  let geo: GeoIndex;
  try {
    geo = await loadMapGeo(country);
  } catch (error) {
    page.loader.replaceWith(
      el('p', { class: 'map-error' }, "Couldn't load the map: " + errorText(error)),
    );
    page.stage.classList.remove('is-loading');
    return () => container.classList.remove('view-map');
  }
  if (!container.isConnected) return () => container.classList.remove('view-map');

  const shown = new MapView({ container, page, country, words, settings, geo });
  view = shown;
  await notesReady;
  await shown.firstPaint();
  return () => shown.destroy();
}

/** The map once its shapes are in: the canvas, labels, tooltip, picker, metric and layers. */
class MapView {
  private readonly container: HTMLElement;
  private readonly page: MapPage;
  private readonly country: Country | null;
  private readonly words: MapWords;
  private readonly settings: MapSettings;
  private readonly geo: GeoIndex;
  private readonly canvas: MapCanvas;
  private readonly labels: MapLabelLayer | null;
  private readonly cleanups: (() => void)[] = [];
  private loaded: Loaded | null = null;
  private request = 0;
  private settlement: Map<string, string> | null = null;
  private parks: { layer: MapLayers['parks']; on: MapLayers['parkOn'] } = {
    layer: null,
    on: { np: false, nf: false, sp: false },
  };
  private nopack: HTMLElement | null = null;
  private panel: LayerPanel | null = null;
  private picked: string | null = null;
  private pickerFocus: FocusHold | null = null;
  private fadeTimer: ReturnType<typeof setTimeout> | undefined;
  private focusTimer: ReturnType<typeof setTimeout> | undefined;

  constructor(setup: MapViewSetup) {
    this.container = setup.container;
    this.page = setup.page;
    this.country = setup.country;
    this.words = setup.words;
    this.settings = setup.settings;
    this.geo = setup.geo;
    this.fillFocusOptions();
    this.canvas = this.createCanvas();
    // Place names: the US states and counties (other countries' areas carry no label yet).
    this.labels = this.country
      ? null
      : new MapLabelLayer(this.geo, this.canvas, labelFont(this.page.stage));
    if (this.labels) this.canvas.element.after(this.labels.element);
    this.wirePicker();
    this.wireBusAndKeys();
    this.loadLayerPanel();
    // Settlement classes for the US tooltips' badges (absent when the pack has none).
    if (!this.country)
      loadSettlementTypes().then(
        (map) => {
          this.settlement = map;
        },
        () => undefined,
      );
  }

  private save(): void {
    writeMapSettings(this.settings);
  }

  // ---- Focus ----
  private fillFocusOptions(): void {
    const { country, geo, words } = this;
    this.page.focusSelect.append(
      el('option', { value: '' }, 'All ' + words.regions),
      ...geo.states
        .filter((s) => country !== null || /^[A-Z]{2}$/.test(s.abbr))
        .map((s) => ({ abbr: s.abbr, name: country?.regionByAbbr.get(s.abbr)?.name ?? s.name }))
        .sort((a, b) => a.name.localeCompare(b.name))
        .map((s) => el('option', { value: s.abbr }, s.name)),
    );
  }

  private regionOf(code: string) {
    return this.geo.states.find((s) => s.abbr === code) ?? null;
  }

  setFocus(code: string, animate = true): void {
    const region = code ? this.regionOf(code) : null;
    this.settings.state = region ? region.abbr : '';
    this.save();
    this.page.focusSelect.value = this.settings.state;
    this.canvas.focusState(region, animate);
    this.labels?.setFocus(this.settings.state);
  }

  zoomBy(factor: number): void {
    this.canvas.zoomBy(factor);
  }

  /** Selects a county and frames its state, so that the county is seen where it lies. */
  private showCounty(code: string): void {
    const area = this.geo.byFips[code]?.[0];
    if (!area) return;
    this.canvas.setSelected(code);
    this.labels?.setSelected(code);
    this.setFocus(area.state);
  }

  // ---- Canvas ----
  private openArea(area: MapArea): void {
    this.picked = area.fips;
    this.canvas.setSelected(area.fips);
    this.labels?.setSelected(area.fips);
    if (this.country) {
      // The drawer covers the map's right side: the tooltip would peek out beside it.
      this.page.tooltip.hide();
      AreaProfileDrawer(this.country, area.fips, () => this.canvas.setSelected(null));
    } else openCounty(area.fips);
  }

  private createCanvas(): MapCanvas {
    const { stage, header, legend, zoom, note, tooltip, announcer } = this.page;
    const canvas = new MapCanvas(stage, this.geo, {
      onHover: (area, event) => this.showTooltip(area, event),
      onClick: (area) => this.openArea(area),
      onKeyOpen: (area) => this.openArea(area),
      onKeyArea: (area, at) => {
        // The tooltip shows the area's figure; the live region says it.
        const loaded = this.loaded;
        const body = loaded ? tooltipBody(area, loaded, null, this.tooltipSeen()) : null;
        if (body) tooltip.show(`${area.id}|${loaded?.metric.id ?? ''}|key`, () => body, at);
        announcer.textContent = body ? tooltipSpeech(body) : area.name;
      },
      onDblClick: (area) => {
        if (!area) return;
        this.setFocus(this.settings.state === area.state ? '' : area.state);
      },
      onZoom: (k) => {
        this.panel?.onZoom();
        this.labels?.update(k);
        stage.classList.toggle('map-zoomed', k > ZOOMED_FROM);
      },
    });
    stage.insertBefore(canvas.element, header);
    canvas.keepClearOf(floatingPanels(header, legend, zoom, note));
    return canvas;
  }

  // ---- Tooltip ----
  private showTooltip(area: MapArea | null, event: PointerEvent | MouseEvent): void {
    const { tooltip } = this.page;
    if (!area || !this.loaded || event.buttons !== 0) {
      tooltip.hide();
      return;
    }
    const current = this.loaded;
    const point = this.canvas.mapPoint(event);
    const parks = this.parks;
    const parkLayer = parks.layer;
    const park = parkLayer ? parkLayer.hitTest(point[0], point[1], (c) => parks.on[c]) : null;
    const key = `${area.id}|${current.metric.id}|${parkLayer && park ? parkLayer.shapes.indexOf(park) : -1}`;
    const seen = this.tooltipSeen();
    tooltip.show(key, () => tooltipBody(area, current, park, seen), event);
  }

  private tooltipSeen(): TooltipSeen {
    return {
      country: this.country,
      settlement: this.settlement,
      regionWord: this.words.region,
      estimate: (metric) => this.metricEstimate(metric),
    };
  }

  // ---- Metric picker and scale ----
  private available(metric: Metric): boolean {
    if (this.country) return countryHas(this.country, metric);
    return !isFitMetric(metric) || fitLayersAvailable();
  }

  /** Whether the shown figures are estimates: by the country file's list, or by the pack's notes. */
  private metricEstimate(metric: Metric): EstimateKind {
    if (this.country) return Object.hasOwn(this.country.estimates, metric.id) ? 'estimate' : null;
    return estimateOf(metric);
  }

  private renderPicker(metric: Metric): void {
    const { metricButton, metricList, scaleControl, modeButtons } = this.page;
    metricButton.replaceChildren(
      el('span', { class: 'metric-group' }, metric.group),
      el('span', { class: 'metric-label' }, metric.label),
      iconElement('chevronDown', 16),
    );
    const groups = pickerGroups(
      MetricCatalog.filter((m) => this.available(m)),
      METRIC_GROUPS,
      (m) => !this.country && notInPack(metricColumn(m.id)),
    );
    const columns = pickerColumns(groups, metric, (m) => {
      this.setPickerOpen(false);
      void this.loadMetric(m.id);
    });
    metricList.replaceChildren(...columns);
    scaleControl.hidden = metric.kind !== 'numeric';
    for (const b of modeButtons)
      b.setAttribute('aria-checked', String(b.dataset.mode === this.settings.mode));
  }

  private setPickerOpen(open: boolean): void {
    const { metricList, metricButton, picker } = this.page;
    metricList.hidden = !open;
    metricButton.setAttribute('aria-expanded', String(open));
    picker.classList.toggle('open', open);
    this.pickerFocus?.release();
    this.pickerFocus = open
      ? holdFocus(metricList, {
          initial: () => metricList.querySelector<HTMLElement>('.metric-opt.on'),
          onEscape: () => this.setPickerOpen(false),
          releaseOnOutsidePress: true,
        })
      : null;
  }

  private wirePicker(): void {
    const { metricButton, metricList, picker } = this.page;
    metricButton.addEventListener('click', () => this.setPickerOpen(metricList.hidden));
    const outsidePress = (e: Event) => {
      if (!metricList.hidden && e.target instanceof Node && !picker.contains(e.target))
        this.setPickerOpen(false);
    };
    document.addEventListener('pointerdown', outsidePress, true);
    this.cleanups.push(() => {
      document.removeEventListener('pointerdown', outsidePress, true);
      this.pickerFocus?.release();
    });
  }

  setMode(mode: MapMode): void {
    if (this.settings.mode === mode) return;
    this.settings.mode = mode;
    this.save();
    void this.loadMetric(this.settings.metric);
  }

  // ---- Loading a metric ----
  private async loadMetric(id: string, crossFade = true): Promise<void> {
    const { country, settings } = this;
    const { legend } = this.page;
    const metric = country
      ? countryMetricView(country, metricById(id))
      : packMetricView(metricById(id), loadedNotes());
    settings.metric = metric.id;
    this.save();
    this.renderPicker(metric);
    const mine = ++this.request;
    legend.classList.add('busy');
    try {
      const source: MetricSource = {
        country,
        mode: settings.mode,
        areas: this.geo.counties,
        estimate: (m) => this.metricEstimate(m),
        stale: () => mine !== this.request,
      };
      const shown =
        metric.kind === 'numeric'
          ? await numericShown(metric, source)
          : await categoricalShown(metric, source);
      if (!shown) return;
      this.loaded = shown.loaded;
      this.canvas.setFills(shown.fills, crossFade);
      this.page.showLegend(shown.legend);
      this.nopack?.remove();
      this.nopack = null;
      this.page.tooltip.forget();
    } catch (error) {
      if (mine !== this.request) return;
      this.showLoadFailure(metric, error, crossFade);
    } finally {
      if (mine === this.request) legend.classList.remove('busy');
    }
  }

  /** No pack: the map says how to get one; any other failure: the legend says why. */
  private showLoadFailure(metric: Metric, error: unknown, crossFade: boolean): void {
    const { stage } = this.page;
    this.loaded = null;
    if (isNoPackError(error)) {
      if (!this.nopack) {
        this.nopack = el('div', { class: 'map-nopack' }, noPackState());
        stage.append(this.nopack);
      }
      this.canvas.setFills(new Map(), false);
      this.page.showLegend(null);
    } else {
      this.canvas.setFills(new Map(), crossFade);
      this.page.showLegend(unavailableLegend(metric.label, errorText(error)));
    }
  }

  // ---- Bus and keys ----
  private wireBusAndKeys(): void {
    const canvas = this.canvas;
    this.cleanups.push(
      bus.on('theme', () => {
        canvas.refreshTheme();
        void this.loadMetric(this.settings.metric, false);
      }),
      bus.on('county:closed', () => {
        canvas.setSelected(null);
        this.labels?.setSelected(null);
      }),
      bus.on('map:focus-county', (code) => this.showCounty(code)),
      // A county opened from elsewhere (a search pick) is shown where it lies; one clicked here is
      // where the user is looking already.
      bus.on('county:open', (code) => {
        if (!this.country && code !== this.picked) this.showCounty(code);
        this.picked = null;
      }),
    );
    const onKey = (e: KeyboardEvent) => {
      if (e.defaultPrevented || e.metaKey || e.ctrlKey || e.altKey || isTyping(e.target)) return;
      if (e.key === '+' || e.key === '=') canvas.zoomBy(KEY_ZOOM_STEP);
      else if (e.key === '-') canvas.zoomBy(1 / KEY_ZOOM_STEP);
      else if (e.key === '0') this.setFocus('');
    };
    window.addEventListener('keydown', onKey);
    this.cleanups.push(() => window.removeEventListener('keydown', onKey));
  }

  // ---- Layers (US) ----
  private setLayers(patch: Partial<MapLayers>): void {
    const parks = this.parks;
    if ('parks' in patch || patch.parkOn)
      this.parks = {
        layer: patch.parks === undefined ? parks.layer : patch.parks,
        on: { ...parks.on, ...(patch.parkOn ?? {}) },
      };
    this.canvas.setLayers(patch);
  }

  private loadLayerPanel(): void {
    const loaders = layerLoaders();
    const canvas = this.canvas;
    void loaders.index().then((files) => {
      if (!this.container.isConnected || this.country) return;
      this.panel = layerPanel({
        target: {
          setLayers: (patch) => this.setLayers(patch),
          get unitPx() {
            return canvas.unitPx;
          },
        },
        loaders,
        files,
        onCredits: (line) => {
          this.page.credits.textContent = line;
        },
      });
      const made = this.panel;
      if (made) {
        this.page.zoom.after(made.element);
        made.apply();
        this.cleanups.push(() => made.destroy());
      }
    });
  }

  // ---- First paint ----
  /** The canvas draws once the metric's fills arrive (or the failure's empty ones). */
  async firstPaint(): Promise<void> {
    const { stage, loader } = this.page;
    await this.loadMetric(this.settings.metric, true);
    stage.classList.remove('is-loading');
    loader.classList.add('done');
    this.fadeTimer = setTimeout(() => loader.remove(), LOADER_FADE_MS);
    if (this.settings.state) {
      const stored = this.settings.state;
      this.focusTimer = setTimeout(() => this.setFocus(stored), STORED_FOCUS_DELAY_MS);
    }
  }

  destroy(): void {
    if (this.country) closeAreaDrawer();
    clearTimeout(this.fadeTimer);
    if (this.focusTimer !== undefined) clearTimeout(this.focusTimer);
    for (const c of this.cleanups) c();
    this.canvas.destroy();
    this.container.classList.remove('view-map');
  }
}
