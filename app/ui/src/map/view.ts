// The scored map view on /map: every US county, or every area of another country, coloured by one
// metric of the catalogue, with its legend, tooltip, metric picker, scale control, region focus,
// zoom controls and (US) layer panel; the "world" country mounts the world view instead.
import {
  bus,
  el,
  estimateTag,
  iconElement,
  isNoPackError,
  loadedNotes,
  openCounty,
  notInPack,
  packNotes,
} from '../lib';
import { holdFocus, type FocusHold } from '../lib/focus';
import { APPROX_ALIAS, loadCountryGeo, loadGeo, type CountryArea, type GeoIndex } from '../geo/geo';
import { stateLocatorSvg } from '../geo/pictures';
import { floatingPanels, MapCanvas, type MapArea, type MapLayers } from './canvas';
import { MetricCatalog, METRIC_GROUPS, metricById, isFitMetric, type Metric } from './catalog';
import { AreaProfileDrawer, closeAreaDrawer } from './area-drawer';
import { fitLayersAvailable } from './fields';
import { listCountries, loadCountry, type Country } from './intl';
import { countryFailure } from './country-failure';
import { MapLabelLayer, type LabelFont } from './labels';
import { layerPanel, type LayerPanel } from './layer-panel';
import { metricColumn, packMetricView, pickerColumns, pickerGroups } from './picker';
import { layerLoaders, type ParkShape } from './layers';
import { unavailableLegend, type EstimateKind } from './legend';
import { noPackState } from './nopack';
import { categoryOf } from './scale';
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
import {
  categoricalShown,
  countryHas,
  countryMetricView,
  estimateOf,
  numericShown,
  settingsForCountry,
  type Loaded,
  type MetricSource,
} from './metric-fills';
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

function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

function isTyping(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(target.tagName);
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
