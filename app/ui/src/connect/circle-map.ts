// The circles map: the state outlines in the 975 × 610 frame and one pin per circle with a point,
// larger circles drawn first so that small ones stay on top.
import { geoReady, MAP_H, MAP_W, type GeoIndex } from '../geo/geo';
import { svgEl } from '../lib';
import { pinProjection } from '../places/helpers';
import type { CircleRow } from './records';
import { peopleText } from './ui';

const DOT_BASE = 7;
const DOT_PER_ROOT = 2.6;
const HALO = 7;

/** The dot's radius of a circle of n members: 7 + 2.6 √n. */
export function dotRadius(members: number): number {
  return DOT_BASE + DOT_PER_ROOT * Math.sqrt(Math.max(0, members));
}

export function haloRadius(members: number): number {
  return dotRadius(members) + HALO;
}

const round1 = (v: number) => Math.round(v * 10) / 10;

export interface PinPlace {
  circle: CircleRow;
  x: number;
  y: number;
}

/** The circles with a point inside the frame, projected, larger first. */
export function placePins(circles: readonly CircleRow[]): PinPlace[] {
  const project = pinProjection();
  const out: PinPlace[] = [];
  for (const c of circles) {
    if (!c.point) continue;
    const xy = project([c.point.lng, c.point.lat]);
    if (!xy) continue;
    out.push({ circle: c, x: xy[0], y: xy[1] });
  }
  return out.sort((a, b) => b.circle.member_count - a.circle.member_count);
}

export interface CircleMapHooks {
  /** Hover: the circle to mark in the list, or null. */
  mark: (id: string | null) => void;
  /** Focus or click: the row to bring into view. */
  reveal: (id: string) => void;
  /** Double-click or Enter. */
  open: (id: string) => void;
}

/** One pin: a halo, a dot and the member count, titled with the name and the people. */
function pinNode(p: PinPlace): SVGGElement {
  const c = p.circle;
  const r = dotRadius(c.member_count);
  const mine = c.my_status === 'active';
  const g = svgEl('g', {
    class: 'cx-pin' + (c.full ? ' is-full' : '') + (mine ? ' is-mine' : ''),
    transform: `translate(${round1(p.x)},${round1(p.y)})`,
    tabindex: 0,
    role: 'link',
    'data-circle': String(c.id),
  });
  const title = svgEl('title');
  title.textContent = c.name + ' · ' + peopleText(c.member_count);
  const text = svgEl('text', { 'text-anchor': 'middle', dy: '0.35em' });
  text.textContent = String(c.member_count);
  g.append(
    title,
    svgEl('circle', { class: 'cx-pin-halo', r: round1(r + HALO) }),
    svgEl('circle', { class: 'cx-pin-dot', r: round1(r) }),
    text,
  );
  return g;
}

/** Draws the pins into a layer, replacing what it held. */
export function drawPins(layer: SVGGElement, circles: readonly CircleRow[]): void {
  const frag = document.createDocumentFragment();
  for (const p of placePins(circles)) frag.append(pinNode(p));
  layer.replaceChildren(frag);
}

/** One set of listeners on the layer serves every pin in it. */
function listen(layer: SVGGElement, hooks: CircleMapHooks): void {
  const pinOf = (e: Event): string | null =>
    (e.target as Element | null)?.closest?.('[data-circle]')?.getAttribute('data-circle') ?? null;
  layer.addEventListener('mouseover', (e) => hooks.mark(pinOf(e)));
  layer.addEventListener('mouseleave', () => hooks.mark(null));
  const reveal = (e: Event) => {
    const id = pinOf(e);
    if (id !== null) hooks.reveal(id);
  };
  layer.addEventListener('focusin', reveal);
  layer.addEventListener('click', reveal);
  layer.addEventListener('dblclick', (e) => {
    const id = pinOf(e);
    if (id !== null) hooks.open(id);
  });
  layer.addEventListener('keydown', (e) => {
    const id = pinOf(e);
    if (id !== null && e.key === 'Enter') hooks.open(id);
  });
}

/** The map: outlines once the boundaries are ready, the pins at once. */
export function circleMap(
  circles: readonly CircleRow[],
  hooks: CircleMapHooks,
  geo: () => Promise<GeoIndex | null> = geoReady,
): SVGSVGElement {
  const root = svgEl('svg', {
    class: 'cx-map',
    viewBox: `0 0 ${MAP_W} ${MAP_H}`,
    role: 'img',
    'aria-label': 'Map of ' + circles.length + ' circles across the United States',
  });
  const title = svgEl('title');
  title.textContent = 'Map of ' + circles.length + ' circles across the United States';
  const states = svgEl('g', { class: 'cx-map-states' });
  const pins = svgEl('g', { class: 'cx-map-pins' });
  root.append(title, states, pins);
  drawPins(pins, circles);
  listen(pins, hooks);
  geo()
    .then((g) => {
      if (!g) return;
      for (const [code, d] of Object.entries(g.statePaths))
        states.append(svgEl('path', { d, 'data-state': code }));
    })
    .catch(() => undefined);
  return root;
}
