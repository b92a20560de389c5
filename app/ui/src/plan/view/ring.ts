// A progress ring: the share of required items done, as an arc around the count or percentage.
import { el, svgEl } from '../../lib/dom';

export interface ProgressRingOptions {
  /** The text inside; "<done>/<total>" when absent. */
  label?: string;
  sub?: string;
}

export function progressRing(
  done: number,
  total: number,
  size: number,
  options: ProgressRingOptions = {},
): HTMLDivElement {
  const share = total > 0 ? Math.min(1, done / total) : 0;
  const stroke = size >= 80 ? 8 : size >= 48 ? 5 : 3;
  const r = (size - stroke) / 2 - 1;
  const c = 2 * Math.PI * r;
  const mid = size / 2;
  const svg = svgEl('svg', {
    width: size,
    height: size,
    viewBox: `0 0 ${size} ${size}`,
    'aria-hidden': 'true',
  });
  svg.append(
    svgEl('circle', {
      class: 'pl-ring-track',
      cx: mid,
      cy: mid,
      r,
      fill: 'none',
      'stroke-width': stroke,
    }),
    svgEl('circle', {
      class: 'pl-ring-arc' + (share >= 1 ? ' full' : ''),
      cx: mid,
      cy: mid,
      r,
      fill: 'none',
      'stroke-width': stroke,
      'stroke-linecap': 'round',
      'stroke-dasharray': `${(c * share).toFixed(2)} ${c.toFixed(2)}`,
      transform: `rotate(-90 ${mid} ${mid})`,
    }),
  );
  const label = options.label ?? `${done}/${total}`;
  return el(
    'div',
    {
      class: 'pl-ring',
      role: 'img',
      'aria-label': `${done} of ${total} done`,
      style: `width:${size}px;height:${size}px;--ring-size:${size}px`,
    },
    svg,
    el(
      'div',
      { class: 'pl-ring-text' },
      el('span', { class: 'pl-ring-val' }, label),
      options.sub ? el('span', { class: 'pl-ring-sub' }, options.sub) : null,
    ),
  );
}
