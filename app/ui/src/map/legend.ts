// The scored map's legend: for a numeric metric the histogram of values over the colour ramp, the
// ends, quantile breaks and the missing line; for a categorical one a row per category with its
// count; and the panel shown when the pack lacks the field.
import { el, formatInt, htmlToElement, NOT_IN_PACK } from '../lib';
import type { CategoricalMetric, NumericMetric } from './catalog';
import { resolveCssColor, type ColorScale } from './scale';
import { settlementIconSvg } from './settlement';

export const HISTOGRAM_BINS = 40;
/** An area without a figure while others have one. */
export const NO_DATA = 'No data';
// Drawn at twice the shown size so the bars stay sharp on HiDPI screens.
const HIST_W = 496;
const HIST_H = 76;
const HIST_PX = 2;
const BAR_MAX = 36;
const BAR_MIN = 1.5;
const RAMP_SAMPLES = 9;
const QUANTILE_CLASSES = 7;

/** Whether a metric's figures are modelled ("estimate") or built partly from modelled ones. */
export type EstimateKind = 'estimate' | 'derived' | null;

const ESTIMATE_TEXT: Record<Exclude<EstimateKind, null>, string> = {
  estimate: 'Modelled estimate, not a measurement.',
  derived: 'Built partly from modelled estimates.',
};

/** The button that opens what a compact legend leaves out, and closes it again. */
export const DETAILS_SHOW = 'Details';
export const DETAILS_HIDE = 'Fewer details';

/** The legend's panel and what it shows. */
export interface LegendPanel {
  element: HTMLElement;
  /** Shows a legend (null: an empty panel, hidden). */
  show: (content: HTMLElement | null) => void;
}

/**
 * The legend's panel. Beside a narrow map (map.css) it lies short and wide along the foot of the
 * stage and leaves out the histogram, the estimate note and the blurb; its "Details" button opens
 * them there, and the map moves clear of the taller panel as of any other.
 */
export function legendPanel(): LegendPanel {
  const element = el('aside', { class: 'map-legend', 'aria-live': 'polite' });
  const more = el(
    'button',
    { class: 'legend-more', type: 'button', 'aria-expanded': 'false' },
    DETAILS_SHOW,
  );
  more.addEventListener('click', () => {
    const open = element.classList.toggle('is-open');
    more.setAttribute('aria-expanded', String(open));
    more.textContent = open ? DETAILS_HIDE : DETAILS_SHOW;
  });
  return {
    element,
    show: (content) =>
      content ? element.replaceChildren(content, more) : element.replaceChildren(),
  };
}

export function directionText(metric: NumericMetric): string {
  if (metric.diverging) return '← more Democratic · more Republican →';
  if (metric.direction === 'neutral') return 'Low → high';
  if (metric.direction === 'lower') return 'Lower is better →';
  return 'Higher is better →';
}

/** Counts of the scale positions of the values in 40 equal bins. */
export function histogramBins(positions: Iterable<number>): number[] {
  const bins = new Array<number>(HISTOGRAM_BINS).fill(0);
  for (const p of positions)
    bins[Math.min(HISTOGRAM_BINS - 1, Math.max(0, Math.floor(p * HISTOGRAM_BINS)))]++;
  return bins;
}

/** Bar heights (shown pixels): √ of the share of the largest bin, at least 1.5 for a non-empty bin. */
export function barHeights(bins: readonly number[]): number[] {
  const largest = Math.max(0, ...bins);
  return bins.map((n) =>
    n === 0 || largest === 0 ? 0 : Math.max(BAR_MIN, Math.sqrt(n / largest) * BAR_MAX),
  );
}

function drawHistogram(
  canvas: HTMLCanvasElement,
  bins: readonly number[],
  scale: ColorScale,
): void {
  const ctx = canvas.getContext('2d');
  if (!ctx) return;
  const heights = barHeights(bins);
  const slot = HIST_W / HISTOGRAM_BINS;
  const gap = 2;
  for (let i = 0; i < HISTOGRAM_BINS; i++) {
    const h = heights[i] * HIST_PX;
    if (h <= 0) continue;
    ctx.fillStyle = scale.colorAt((i + 0.5) / HISTOGRAM_BINS);
    const x = i * slot + gap / 2;
    const w = slot - gap;
    const r = Math.min(3, w / 2, h / 2);
    ctx.beginPath();
    ctx.roundRect(x, HIST_H - h, w, h, [r, r, 0, 0]);
    ctx.fill();
  }
}

function rampStrip(scale: ColorScale): HTMLElement {
  if (scale.mode === 'quantile') {
    return el(
      'div',
      { class: 'legend-ramp legend-classes' },
      Array.from({ length: QUANTILE_CLASSES }, (_, k) =>
        el('span', { style: { background: scale.colorAt((k + 0.5) / QUANTILE_CLASSES) } }),
      ),
    );
  }
  const stops = Array.from({ length: RAMP_SAMPLES }, (_, i) =>
    scale.colorAt(i / (RAMP_SAMPLES - 1)),
  );
  return el('div', {
    class: 'legend-ramp',
    style: { background: `linear-gradient(to right, ${stops.join(', ')})` },
  });
}

function missingLine(text: string, count: number): HTMLElement {
  return el(
    'div',
    { class: 'legend-missing' },
    el('span', { class: 'swatch hatch' }),
    el('span', { class: 'legend-missing-text' }, text),
    el('span', { class: 'legend-count' }, formatInt(count)),
  );
}

function estimateLine(kind: EstimateKind): HTMLElement | null {
  return kind
    ? el(
        'p',
        { class: 'legend-est' },
        el('span', { class: 'est' }, 'est.'),
        ' ',
        ESTIMATE_TEXT[kind],
      )
    : null;
}

function head(label: string, sub: string): HTMLElement {
  return el(
    'div',
    { class: 'legend-head' },
    el('h3', { class: 'legend-title' }, label),
    el('span', { class: 'legend-sub' }, sub),
  );
}

export interface NumericLegendInput {
  metric: NumericMetric;
  scale: ColorScale;
  /** The values shown (finite numbers). */
  values: readonly number[];
  /** Areas without a colour. */
  missing: number;
  /** The missing areas by reason, when there is more than one ("Not ranked: …", "No data"). */
  missingBy?: readonly { text: string; count: number }[];
  estimate: EstimateKind;
}

export function numericLegend({
  metric,
  scale,
  values,
  missing,
  missingBy,
  estimate,
}: NumericLegendInput): HTMLElement {
  const canvas = el('canvas', {
    class: 'legend-hist',
    width: HIST_W,
    height: HIST_H,
    'aria-hidden': 'true',
  });
  drawHistogram(canvas, histogramBins(values.map(scale.t)), scale);
  const lo = metric.fmt(scale.min);
  const hi = metric.fmt(scale.max);
  const [left, right] = scale.reversed ? [hi, lo] : [lo, hi];
  const breaks =
    scale.mode === 'quantile'
      ? scale.reversed
        ? scale.breaks.slice().reverse()
        : scale.breaks
      : [];
  // Without a single value the scale's ends are placeholders (0 and 1): the ramp would print them.
  const shown = values.length > 0;
  return el(
    'div',
    { class: 'legend legend-numeric' },
    head(metric.label, directionText(metric)),
    shown ? canvas : null,
    shown ? rampStrip(scale) : null,
    shown
      ? el('div', { class: 'legend-ends' }, el('span', null, left), el('span', null, right))
      : null,
    shown && breaks.length
      ? el(
          'div',
          { class: 'legend-breaks' },
          // Each break sits on the boundary between two class swatches.
          breaks.map((b, k) =>
            el(
              'span',
              { style: { left: `${((k + 1) / QUANTILE_CLASSES) * 100}%` } },
              metric.fmt(b),
            ),
          ),
        )
      : null,
    missing > 0 && values.length > 0 && missingBy
      ? missingBy.map((m) => missingLine(m.text, m.count))
      : missing > 0
        ? missingLine(values.length === 0 ? NOT_IN_PACK : NO_DATA, missing)
        : null,
    estimateLine(estimate),
    metric.blurb ? el('p', { class: 'legend-blurb' }, metric.blurb) : null,
  );
}

export interface CategoricalLegendInput {
  metric: CategoricalMetric;
  /** Category value → number of codes with it. */
  counts: ReadonlyMap<string, number>;
  /** Codes without a category. */
  missing: number;
  /** Whether any code had a category at all. */
  anyFound: boolean;
  estimate: EstimateKind;
}

export function categoricalLegend({
  metric,
  counts,
  missing,
  anyFound,
  estimate,
}: CategoricalLegendInput): HTMLElement {
  const rows = metric.categories.map((c) =>
    el(
      'li',
      { class: 'legend-cat', title: c.hint ?? null },
      el('span', { class: 'swatch', style: { background: resolveCssColor(c.color) } }),
      c.icon
        ? htmlToElement(`<span class="legend-icon">${settlementIconSvg(c.value, 14)}</span>`)
        : null,
      el('span', { class: 'legend-cat-label' }, c.label),
      el('span', { class: 'legend-count' }, formatInt(counts.get(c.value) ?? 0)),
    ),
  );
  const missingText = anyFound ? metric.missingLabel : NOT_IN_PACK;
  return el(
    'div',
    { class: 'legend legend-categorical' },
    head(metric.label, 'Counties'),
    el('ul', { class: 'legend-cats' }, rows),
    missing > 0 ? missingLine(missingText, missing) : null,
    estimateLine(estimate),
    metric.blurb ? el('p', { class: 'legend-blurb' }, metric.blurb) : null,
  );
}

/** The legend of a field the pack cannot answer: the label, a hatched line and the error text. */
export function unavailableLegend(label: string, error: string): HTMLElement {
  return el(
    'div',
    { class: 'legend legend-unavailable' },
    head(label, ''),
    el(
      'div',
      { class: 'legend-missing' },
      el('span', { class: 'swatch hatch' }),
      el('span', null, 'Not available in this pack'),
    ),
    el('p', { class: 'legend-error' }, error),
  );
}
