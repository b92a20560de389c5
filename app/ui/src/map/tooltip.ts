// The scored map's tooltip: what it says about the area under the pointer, and where it sits.
import { el, htmlToElement } from '../lib';
import type { CategoricalMetric, Metric, NumericMetric } from './catalog';
import type { MapArea } from './canvas';
import { PARK_LABELS, type ParkShape } from './layers';
import { NO_DATA } from './legend';
import { resolveCssColor } from './scale';
import { settlementBadgeHtml, settlementIconSvg } from './settlement';

export const TOOLTIP_OFFSET = 16;
export const TOOLTIP_EDGE = 8;
/** The size assumed before the first measurement. */
export const TOOLTIP_GUESS = { w: 220, h: 100 };
export const APPROX_NOTE = 'Shown with the planning region that covers most of this old county.';

/**
 * The tooltip's top-left corner: 16 px right of and below the pointer, flipped to the left or
 * above where it would pass the container's edge less 8 px.
 */
export function placeTooltip(
  pointer: { x: number; y: number },
  size: { w: number; h: number },
  container: { w: number; h: number },
): { x: number; y: number } {
  let x = pointer.x + TOOLTIP_OFFSET;
  let y = pointer.y + TOOLTIP_OFFSET;
  if (x + size.w > container.w - TOOLTIP_EDGE) x = pointer.x - TOOLTIP_OFFSET - size.w;
  if (y + size.h > container.h - TOOLTIP_EDGE) y = pointer.y - TOOLTIP_OFFSET - size.h;
  return { x, y };
}

/**
 * A map stage's hover tooltip: its content is built and measured once per key (the area and what
 * it shows), and it follows the pointer inside the stage, placed by `placeTooltip`.
 */
export class StageTooltip {
  readonly element = el('div', { class: 'map-tooltip', role: 'tooltip', hidden: true });
  private key: string | null = null;
  private size: { w: number; h: number };

  /** `guess` is the size assumed until the first content has been measured. */
  constructor(
    private readonly stage: HTMLElement,
    guess: { w: number; h: number },
  ) {
    this.size = { ...guess };
  }

  /** Shows the content of `key` beside the pointer; `body` runs only when the key changes. */
  show(key: string, body: () => HTMLElement, pointer: { clientX: number; clientY: number }): void {
    const tip = this.element;
    if (key !== this.key) {
      this.key = key;
      tip.replaceChildren(body());
      tip.hidden = false;
      const box = tip.getBoundingClientRect();
      if (box.width > 0) this.size = { w: box.width, h: box.height };
    }
    const rect = this.stage.getBoundingClientRect();
    const at = placeTooltip(
      { x: pointer.clientX - rect.left, y: pointer.clientY - rect.top },
      this.size,
      { w: rect.width, h: rect.height },
    );
    tip.style.transform = `translate(${Math.round(at.x)}px, ${Math.round(at.y)}px)`;
  }

  /** Hides the tooltip; the next `show` builds its content anew. */
  hide(): void {
    this.element.hidden = true;
    this.key = null;
  }

  /** Makes the next `show` build its content anew (what it shows has changed). */
  forget(): void {
    this.key = null;
  }
}

/** The figure beside a numeric value: "Better than 62% of counties" (or "Higher than", neutral). */
export function shareText(metric: NumericMetric, share: number, areas = 'counties'): string {
  const lead = metric.direction === 'neutral' ? 'Higher than ' : 'Better than ';
  return `${lead}${Math.round(share * 100)}% of ${areas}`;
}

export interface TooltipInput {
  area: MapArea;
  metric: Metric;
  /** Numeric: the county's value, its colour and rank share (US counties); categorical: the raw value. */
  value: number | string | null;
  color: string | null;
  share: number | null;
  /** The county's settlement class (US, when known), shown unless the metric is the class itself. */
  settlement: string | null | undefined;
  park: ParkShape | null;
  /** What a numeric area without a figure says (default "No data"). */
  missing?: string;
  /** The "est." tag after a modelled value. */
  estimateTag: HTMLElement | null;
  approximate: boolean;
  regionWord: string;
}

function hatched(text: string): HTMLElement {
  return el(
    'div',
    { class: 'tt-value tt-missing' },
    el('span', { class: 'swatch hatch' }),
    el('span', null, text),
  );
}

function numericValue(input: TooltipInput, metric: NumericMetric): HTMLElement[] {
  if (typeof input.value !== 'number' || !input.color) return [hatched(input.missing ?? NO_DATA)];
  const out = [
    el(
      'div',
      { class: 'tt-value' },
      el('span', { class: 'swatch', style: { background: input.color } }),
      el('strong', null, metric.fmt(input.value)),
      input.estimateTag,
    ),
  ];
  if (input.share !== null)
    out.push(el('div', { class: 'tt-rank' }, shareText(metric, input.share)));
  return out;
}

function categoricalValue(
  input: TooltipInput,
  metric: CategoricalMetric,
  category: string | null,
): HTMLElement {
  const cat = category === null ? undefined : metric.categories.find((c) => c.value === category);
  if (!cat) return hatched(metric.missingLabel);
  const raw = input.value === null ? '' : String(input.value);
  const extra = raw !== '' && raw !== cat.value && !cat.icon ? ' · ' + raw : '';
  return el(
    'div',
    { class: 'tt-value' },
    el('span', { class: 'swatch', style: { background: resolveCssColor(cat.color) } }),
    cat.icon
      ? htmlToElement(`<span class="tt-icon">${settlementIconSvg(cat.value, 14)}</span>`)
      : null,
    el('strong', null, cat.label + extra),
  );
}

/** The tooltip as one spoken line: "Sevier, TN: Solvane Score 6.2" (the hint left out). */
export function tooltipSpeech(body: HTMLElement): string {
  // Each child its own word: the value and its "est." mark sit side by side with no space between.
  const text = (selector: string) =>
    Array.from(body.querySelector(selector)?.childNodes ?? [], (n) => n.textContent ?? '')
      .join(' ')
      .replace(/\s+/g, ' ')
      .trim();
  const place = [text('.tt-name'), text('.tt-region')].filter(Boolean).join(', ');
  return `${place}: ${text('.tt-metric')} ${text('.tt-value')}`.trim();
}

/** The tooltip's content; `category` is the categorical value after normalising (null: missing). */
export function tooltipContent(input: TooltipInput, category: string | null = null): HTMLElement {
  const { area, metric, park } = input;
  const rows: (HTMLElement | null)[] = [
    el(
      'div',
      { class: 'tt-head' },
      el('span', { class: 'tt-name' }, area.name),
      area.state ? el('span', { class: 'tt-region' }, area.state) : null,
    ),
    el('div', { class: 'tt-metric' }, metric.label),
    ...(metric.kind === 'numeric'
      ? numericValue(input, metric)
      : [categoricalValue(input, metric, category)]),
  ];
  if (input.settlement !== undefined && metric.id !== 'settlement') {
    rows.push(
      el(
        'div',
        { class: 'tt-settlement' },
        htmlToElement(settlementBadgeHtml(input.settlement, { size: 'sm', title: false })),
      ),
    );
  }
  if (park) {
    rows.push(
      el(
        'div',
        { class: 'tt-park' },
        el('span', { class: `swatch park-${park.c}` }),
        el('span', null, park.n || PARK_LABELS[park.c]),
        park.n ? el('small', null, PARK_LABELS[park.c]) : null,
      ),
    );
  }
  if (input.approximate) rows.push(el('p', { class: 'tt-note' }, APPROX_NOTE));
  rows.push(
    el(
      'div',
      { class: 'tt-hint' },
      `Click for profile · double-click to focus ${input.regionWord}`,
    ),
  );
  return el('div', { class: 'tt-body' }, rows);
}
