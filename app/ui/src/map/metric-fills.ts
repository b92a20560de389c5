// A metric's figures as the map draws them: the field caches of the US view, a country's view of
// the catalogue, and each metric loaded into its fills, rank shares and legend.
import { bus, isDerived, isEstimate } from '../lib';
import type { CategoryValues, MetricValues } from '../lib/types';
import type { GeoIndex } from '../geo/geo';
import { MetricCatalog, type CategoricalMetric, type Metric, type NumericMetric } from './catalog';
import { categoricalValues, countyMetrics } from './fields';
import { countryCategories, countryMetric, formatCountryMoney, type Country } from './intl';
import { metricColumn } from './picker';
import { missingLines, unrankedReasons } from './unranked';
import { categoricalLegend, numericLegend, type EstimateKind } from './legend';
import { rankShares } from './ranks';
import { buildScale, categoryColorOf, categoryOf, type ColorScale } from './scale';
import type { MapMode, MapSettings } from './settings';
import { WORLD } from './page';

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

export interface NumericLoaded {
  kind: 'numeric';
  metric: NumericMetric;
  scale: ColorScale;
  values: Map<string, number>;
  shares: Map<string, number>;
  /** Code → why it has no figure, where the pack says (unranked counties). */
  reasons: Map<string, string>;
}

export interface CategoricalLoaded {
  kind: 'categorical';
  metric: CategoricalMetric;
  raw: Record<string, string | null>;
}

export type Loaded = NumericLoaded | CategoricalLoaded;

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

/** Whether a metric's figures are modelled estimates, or built partly from them, by the pack's notes. */
export function estimateOf(metric: Metric): EstimateKind {
  if (isEstimate(metric.id)) return 'estimate';
  return isDerived(metric.id) ? 'derived' : null;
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
export interface MetricShown {
  loaded: Loaded;
  fills: Map<string, string | null>;
  legend: HTMLElement;
}

/** Where a metric's figures come from and how they are drawn; `stale` once a newer load began. */
export interface MetricSource {
  country: Country | null;
  mode: MapMode;
  areas: GeoIndex['counties'];
  estimate(metric: Metric): EstimateKind;
  stale(): boolean;
}

/** A numeric metric fetched and drawn; null when a newer load began meanwhile. */
export async function numericShown(
  metric: NumericMetric,
  src: MetricSource,
): Promise<MetricShown | null> {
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
export async function categoricalShown(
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
