// Small score pictures and tiles: the score ring, the score bar, a stat tile, the temperature
// range and a list of soft chips.
import { el, svgEl } from '../lib/dom';
import { formatInt, formatScore, NO_VALUE } from '../lib/format';
import { scoreColor } from './scale';
import './vocab.css';

const RING_STROKE = 4;
// The ring's radius leaves this much of the box around it for the stroke and its round caps.
const RING_INSET = 6;
const RING_OF_MIN_SIZE = 80;

function isNumber(v: unknown): v is number {
  return typeof v === 'number' && Number.isFinite(v);
}

/** Runs fn two animation frames from now, so that a transition starts from the first paint. */
function afterTwoFrames(fn: () => void): void {
  if (typeof requestAnimationFrame !== 'function') return;
  requestAnimationFrame(() => requestAnimationFrame(fn));
}

/** The score as a ring that fills to score / 10 in the score's colour, with the number inside. */
export function ScoreRing(
  score: number | null | undefined,
  size = 84,
  title = 'Solvane Score',
  /** What the ring says under "—" when there is no score ("not ranked"). */
  missing = '',
): HTMLDivElement {
  const r = size / 2 - RING_INSET;
  const c = 2 * Math.PI * r;
  const share = isNumber(score) ? Math.min(1, Math.max(0, score / 10)) : 0;
  const mid = size / 2;
  const svg = svgEl('svg', {
    width: size,
    height: size,
    viewBox: `0 0 ${size} ${size}`,
    'aria-hidden': 'true',
  });
  svg.appendChild(
    svgEl('circle', {
      class: 'ring-track',
      cx: mid,
      cy: mid,
      r,
      fill: 'none',
      stroke: 'var(--line)',
      'stroke-width': RING_STROKE,
    }),
  );
  svg.appendChild(
    svgEl('circle', {
      class: 'ring-arc',
      cx: mid,
      cy: mid,
      r,
      fill: 'none',
      stroke: scoreColor(score),
      'stroke-width': RING_STROKE,
      'stroke-linecap': 'round',
      'stroke-dasharray': c,
      'stroke-dashoffset': c,
      transform: `rotate(-90 ${mid} ${mid})`,
      style: `--to:${c * (1 - share)}`,
    }),
  );
  const ring = el(
    'div',
    { class: 'ring', title, style: { width: size + 'px', height: size + 'px' } },
    svg,
    el(
      'div',
      { class: 'ring-text' },
      el(
        'span',
        { class: 'ring-val', style: { fontSize: Math.round(size * 0.28) + 'px' } },
        formatScore(score),
      ),
      el(
        'span',
        { class: 'ring-of' },
        size < RING_OF_MIN_SIZE ? '' : !isNumber(score) && missing ? missing : 'of 10',
      ),
    ),
  );
  afterTwoFrames(() => ring.classList.add('in'));
  return ring;
}

/** A labelled bar filled to score × 10 % in the score's colour. */
export function scoreBar(
  label: string,
  score: number | null | undefined,
  /** What the bar says instead of "—" when there is no score. */
  missing: string = NO_VALUE,
): HTMLDivElement {
  const width = isNumber(score) ? Math.min(100, Math.max(0, score * 10)) : 0;
  const none = !isNumber(score) && missing !== NO_VALUE;
  return el(
    'div',
    { class: none ? 'sbar sbar-none' : 'sbar' },
    el('span', { class: 'sbar-label' }, label),
    el(
      'span',
      { class: 'sbar-track' },
      el('span', {
        class: 'sbar-fill',
        style: { width: width + '%', background: scoreColor(score) },
      }),
    ),
    el('span', { class: 'sbar-val' }, isNumber(score) ? formatScore(score) : missing),
  );
}

export function statTile(label: string, value: string): HTMLDivElement {
  return el(
    'div',
    { class: 'stat' },
    el('div', { class: 'stat-label' }, label),
    el('div', { class: 'stat-value' }, value),
  );
}

const TEMP_LOW_F = -30;
const TEMP_SPAN_F = 150;

function tempPercent(f: number): number {
  return Math.min(100, Math.max(0, ((f - TEMP_LOW_F) / TEMP_SPAN_F) * 100));
}

/** Winter low to summer high (°F) on a −30 … 120 scale; null when either is missing. */
export function tempRange(
  low: number | null | undefined,
  high: number | null | undefined,
): HTMLDivElement | null {
  if (!isNumber(low) || !isNumber(high)) return null;
  const a = tempPercent(low);
  const b = tempPercent(high);
  return el(
    'div',
    { class: 'trange' },
    el(
      'div',
      { class: 'trange-track' },
      el('div', { class: 'trange-bar', style: { left: a + '%', width: Math.max(0, b - a) + '%' } }),
    ),
    el('span', { class: 'trange-lo', style: { left: a + '%' } }, formatInt(low) + '°'),
    el('span', { class: 'trange-hi', style: { left: b + '%' } }, formatInt(high) + '°'),
  );
}

/** One soft chip per comma-separated part; a muted "—" when there is no text. */
export function chipList(text: string | null | undefined): HTMLSpanElement {
  const parts = (text ?? '')
    .split(',')
    .map((s) => s.trim())
    .filter((s) => s !== '');
  if (parts.length === 0) return el('span', { class: 'muted' }, NO_VALUE);
  return el(
    'span',
    { class: 'chips' },
    parts.map((p) => el('span', { class: 'chip chip-soft' }, p)),
  );
}
