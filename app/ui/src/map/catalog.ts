// The catalogue of map metrics: what can colour the map, how each is labelled and formatted, and
// which way is better. The fit metrics are built from the fit rules in
// tw-guides/templates/systems-fit.json, the ones the printed guides use.
import fitRuleSet from '../../../../tw-guides/templates/systems-fit.json';
import { politicalBucket } from '../lib/politics';
import {
  formatCompact,
  formatInt,
  formatMoney,
  formatNumber,
  formatPercent,
  formatRain,
  formatScore,
  formatTemperature,
} from '../lib/format';
import { SETTLEMENT_TYPES, settlementCode } from './settlement';

export type Direction = 'higher' | 'lower' | 'neutral';

export interface Category {
  value: string;
  label: string;
  /** A colour or a custom-property reference ("var(--cat-good)"). */
  color: string;
  /** SVG markup of a small icon, when the category has one. */
  icon?: string;
  hint?: string;
}

/** The zoning statuses as map categories (the pack's "sometimes" is read as "conditional"). */
export const ZONING_MAP_STATUSES: readonly Category[] = [
  { value: 'allowed', label: 'Allowed', color: 'var(--cat-good)' },
  { value: 'no_regulation', label: 'No regulation', color: 'var(--leaf-soft)' },
  { value: 'conditional', label: 'Conditional', color: 'var(--cat-mid)' },
  { value: 'prohibited', label: 'Prohibited', color: 'var(--cat-bad)' },
];

interface MetricBase {
  id: string;
  label: string;
  short?: string;
  group: string;
  blurb?: string;
}

export interface NumericMetric extends MetricBase {
  kind: 'numeric';
  direction: Direction;
  unit?: string;
  fmt: (value: number | null | undefined) => string;
  skewed?: boolean;
  diverging?: { mid: number };
}

export interface CategoricalMetric extends MetricBase {
  kind: 'categorical';
  categories: readonly Category[];
  /** Lower-case values that count as missing. */
  unknown: readonly string[];
  /** What a county without a category reads as, in the legend and the tooltip. */
  missingLabel: string;
  normalize?: (raw: string) => string | null;
}

export type Metric = NumericMetric | CategoricalMetric;

const score = (v: number | null | undefined) => formatScore(v);
const compactMoney = (v: number | null | undefined) => formatMoney(v, { compact: true });
const withUnit =
  (fmt: (v: number | null | undefined) => string, unit: string) =>
  (v: number | null | undefined) => {
    const text = fmt(v);
    return typeof v === 'number' && Number.isFinite(v) ? text + unit : text;
  };

// A county whose rule nobody has researched yet.
const NOT_RESEARCHED = 'Not yet researched';
const ZONING_BLURB = 'Full-time living in a THOW. Most counties are still being researched.';
const normalizeStatus = (raw: string) => (raw === 'sometimes' ? 'conditional' : raw);

const BASE_CATALOG: readonly Metric[] = [
  {
    kind: 'numeric',
    id: 'score_overall',
    label: 'Solvane Score',
    group: 'Solvane',
    direction: 'higher',
    fmt: score,
  },
  {
    kind: 'numeric',
    id: 'land_cost_per_acre',
    label: 'Land cost / acre',
    short: 'Land / acre',
    group: 'Land & Money',
    direction: 'lower',
    fmt: compactMoney,
    skewed: true,
  },
  {
    kind: 'numeric',
    id: 'home_value',
    label: 'Median home value',
    short: 'Home value',
    group: 'Land & Money',
    direction: 'lower',
    fmt: compactMoney,
    skewed: true,
  },
  {
    kind: 'numeric',
    id: 'rent_median',
    label: 'Median rent',
    short: 'Rent',
    group: 'Land & Money',
    direction: 'lower',
    fmt: (v) => formatMoney(v),
  },
  {
    kind: 'numeric',
    id: 'income_median',
    label: 'Median household income',
    short: 'Income',
    group: 'Land & Money',
    direction: 'higher',
    fmt: compactMoney,
  },
  {
    kind: 'numeric',
    id: 'score_tax',
    label: 'Tax friendliness',
    short: 'Tax score',
    group: 'Land & Money',
    direction: 'higher',
    fmt: score,
  },
  {
    kind: 'numeric',
    id: 'score_land',
    label: 'Land score',
    group: 'Land & Money',
    direction: 'higher',
    fmt: score,
  },
  {
    kind: 'numeric',
    id: 'rainfall_in',
    label: 'Annual rainfall',
    short: 'Rainfall',
    group: 'Climate',
    direction: 'higher',
    unit: 'in',
    fmt: formatRain,
  },
  {
    kind: 'numeric',
    id: 'temp_min_f',
    label: 'Winter low',
    group: 'Climate',
    direction: 'higher',
    unit: '°F',
    fmt: formatTemperature,
  },
  {
    kind: 'numeric',
    id: 'temp_max_f',
    label: 'Summer high',
    group: 'Climate',
    direction: 'lower',
    unit: '°F',
    fmt: formatTemperature,
  },
  {
    kind: 'numeric',
    id: 'score_solar',
    label: 'Solar potential',
    short: 'Solar',
    group: 'Climate',
    direction: 'higher',
    fmt: score,
  },
  {
    kind: 'numeric',
    id: 'score_water',
    label: 'Water score',
    group: 'Climate',
    direction: 'higher',
    fmt: score,
  },
  {
    kind: 'numeric',
    id: 'population',
    label: 'Population',
    group: 'People',
    direction: 'neutral',
    fmt: (v) => formatCompact(v),
    skewed: true,
  },
  {
    kind: 'numeric',
    id: 'pop_density',
    label: 'Population density',
    short: 'Density',
    group: 'People',
    direction: 'lower',
    unit: '/sq mi',
    fmt: withUnit((v) => formatCompact(v), '/mi²'),
    skewed: true,
  },
  {
    kind: 'categorical',
    id: 'settlement',
    label: 'Settlement type',
    group: 'People',
    categories: SETTLEMENT_TYPES.map((t) => ({
      value: t.id,
      label: t.label,
      color: t.color,
      icon: t.icon,
      hint: t.hint,
    })),
    unknown: [''],
    missingLabel: 'No data',
    normalize: settlementCode,
    blurb:
      'From population density and the USDA rural-urban continuum: megacity cores out to remote, off-grid country.',
  },
  {
    kind: 'numeric',
    id: 'age_median',
    label: 'Median age',
    group: 'People',
    direction: 'neutral',
    fmt: (v) => formatNumber(v),
  },
  {
    kind: 'numeric',
    id: 'poverty',
    label: 'Poverty rate',
    short: 'Poverty',
    group: 'People',
    direction: 'lower',
    fmt: (v) => formatPercent(v),
  },
  {
    kind: 'numeric',
    id: 'unemployment',
    label: 'Unemployment',
    group: 'People',
    direction: 'lower',
    fmt: (v) => formatPercent(v),
  },
  {
    kind: 'numeric',
    id: 'score_pollution',
    label: 'Clean environment',
    short: 'Pollution score',
    group: 'Risk',
    direction: 'higher',
    fmt: score,
    blurb: 'Higher is cleaner.',
  },
  {
    kind: 'numeric',
    id: 'hazards_count',
    label: 'Natural hazards',
    short: 'Hazards',
    group: 'Risk',
    direction: 'lower',
    fmt: formatInt,
  },
  {
    kind: 'numeric',
    id: 'pfas_sites',
    label: 'PFAS sites',
    group: 'Risk',
    direction: 'lower',
    fmt: formatInt,
  },
  {
    kind: 'numeric',
    id: 'disasters_10y',
    label: 'Disasters (10 yr)',
    group: 'Risk',
    direction: 'lower',
    fmt: formatInt,
  },
  {
    kind: 'categorical',
    id: 'thow_status',
    label: 'Tiny home on wheels',
    group: 'Zoning',
    categories: ZONING_MAP_STATUSES,
    unknown: ['unknown', ''],
    missingLabel: NOT_RESEARCHED,
    normalize: normalizeStatus,
    blurb: ZONING_BLURB,
  },
  {
    kind: 'categorical',
    id: 'composting_status',
    label: 'Composting toilet',
    group: 'Zoning',
    categories: ZONING_MAP_STATUSES,
    unknown: ['unknown', ''],
    missingLabel: NOT_RESEARCHED,
    normalize: normalizeStatus,
  },
  {
    kind: 'numeric',
    id: 'min_sq_ft',
    label: 'Minimum dwelling size',
    short: 'Min sq ft',
    group: 'Zoning',
    direction: 'lower',
    fmt: withUnit(formatInt, ' ft²'),
  },
  {
    kind: 'numeric',
    id: 'score_zoning',
    label: 'Zoning solvane',
    short: 'Zoning score',
    group: 'Zoning',
    direction: 'higher',
    fmt: score,
  },
  {
    kind: 'numeric',
    id: 'pres_rep_pct',
    label: 'Presidential vote (R %)',
    short: 'R vote %',
    group: 'Politics',
    direction: 'neutral',
    fmt: (v) => formatPercent(v, 0),
    diverging: { mid: 50 },
  },
  {
    kind: 'categorical',
    id: 'politics',
    label: 'Political lean (bucketed)',
    group: 'Politics',
    categories: [
      { value: 'Liberal', label: 'Liberal', color: 'var(--pol-blue)' },
      { value: 'Moderate', label: 'Moderate', color: 'var(--pol-mid)' },
      { value: 'Conservative', label: 'Conservative', color: 'var(--pol-red)' },
    ],
    unknown: [''],
    missingLabel: 'No election data',
    normalize: politicalBucket,
    blurb: "From the county's partisan lean: within ±10 points counts as moderate.",
  },
];

/** The four fit levels as map categories, best first. */
export const FIT_CATEGORIES: readonly Category[] = [
  { value: 'great', label: 'Great fit', color: 'var(--cat-good)' },
  { value: 'good', label: 'Good fit', color: '#93a061' },
  { value: 'possible', label: 'Possible', color: 'var(--cat-mid)' },
  { value: 'poor', label: 'Poor fit', color: 'var(--cat-bad)' },
];

interface FitRule {
  id: string;
  label: string;
  what?: string;
}

const FIT_GROUPS = [
  ['systems', 'Off-grid systems'],
  ['crops', 'Crops'],
  ['livestock', 'Livestock'],
] as const;

function fitMetrics(rules: Record<(typeof FIT_GROUPS)[number][0], FitRule[]>): Metric[] {
  return FIT_GROUPS.flatMap(([key, group]) =>
    rules[key].map((rule): Metric => ({
      kind: 'categorical',
      id: 'fit:' + rule.id,
      label: rule.label + ': fit',
      group,
      categories: FIT_CATEGORIES,
      unknown: [''],
      missingLabel: 'No data',
      blurb: rule.what,
    })),
  );
}

/** Every metric the map can show, in the order it is offered. */
export const MetricCatalog: readonly Metric[] = [...BASE_CATALOG, ...fitMetrics(fitRuleSet)];

/** The headings under which metrics are offered, in order of first appearance. */
export const METRIC_GROUPS: readonly string[] = [...new Set(MetricCatalog.map((m) => m.group))];

/** The metric with that id, or the first (the Solvane Score) when there is none. */
export function metricById(id: string): Metric {
  return MetricCatalog.find((m) => m.id === id) ?? MetricCatalog[0];
}

/** True for the fit metrics, whose values come from the fit model rather than the pack. */
export function isFitMetric(metric: Metric): boolean {
  return metric.id.startsWith('fit:');
}
