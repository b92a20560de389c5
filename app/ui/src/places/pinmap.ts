// The places pin map: the state outlines in the 975 × 610 frame, a pin per place, pan and zoom,
// zoom buttons, a legend and a popup card.
import { easeQuadInOut, select, zoom, zoomIdentity, type Selection, type ZoomBehavior, type ZoomTransform } from 'd3';
import { geoReady, MAP_H, MAP_W, type GeoIndex } from '../geo/geo';
import { el, iconElement, navigate } from '../lib';
import type { PlaceCard } from './cards';
import { pinProjection } from './helpers';
import { cardArt } from './parts';

const SVG_NS = 'http://www.w3.org/2000/svg';
export const MIN_SCALE = 1;
export const MAX_SCALE = 14;
const STATE_MAX_SCALE = 8;
const PAN_MARGIN = 100;
const STEP = 1.8;
const STEP_MS = 300;
const HOME_MS = 450;
const STATE_MS = 600;
const STATE_FILL = 0.85;
const PIN_R = 5.5;
const MARKED_R = 9;
const PIN_STROKE = 1.6;

/** Pin radius and stroke width at scale k. */
export function pinSize(k: number, marked: boolean): { r: number; stroke: number } {
  const root = Math.sqrt(k);
  return { r: (marked ? MARKED_R : PIN_R) / root, stroke: PIN_STROKE / root };
}

/** The scale that fits a state's box: 0.85 ÷ its larger share of the frame, within 1 to 8. */
export function stateScale(box: [number, number, number, number]): number {
  const share = Math.max((box[2] - box[0]) / MAP_W, (box[3] - box[1]) / MAP_H);
  const k = share > 0 ? STATE_FILL / share : STATE_MAX_SCALE;
  return Math.min(STATE_MAX_SCALE, Math.max(MIN_SCALE, k));
}

export type PinKind = 'home' | 'stay' | 'community';

export function pinKind(card: PlaceCard): PinKind {
  if (card.type === 'home') return 'home';
  return card.how.has('stay') && card.kindLabel.startsWith('Try') ? 'stay' : 'community';
}

export interface PlacesMap {
  element: HTMLElement;
  draw(cards: readonly PlaceCard[], onClick: (card: PlaceCard) => void): void;
  mark(key: string | null): void;
  zoomToState(code: string | null): void;
  select(card: PlaceCard | null): void;
  /** The SVG's zoom behaviour and selection (the benchmark drives them). */
  zoomer: { behavior: ZoomBehavior<SVGSVGElement, unknown>; svg: Selection<SVGSVGElement, unknown, null, undefined> };
}

function svgNode<K extends keyof SVGElementTagNameMap>(tag: K, attrs: Record<string, string | number> = {}): SVGElementTagNameMap[K] {
  const node = document.createElementNS(SVG_NS, tag);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, String(v));
  return node;
}

export interface PlacesMapOptions {
  geo?: () => Promise<GeoIndex | null>;
}

/** Builds the pin map into a new element. */
export function createPlacesMap(options: PlacesMapOptions = {}): PlacesMap {
  const projection = pinProjection();
  const svg = svgNode('svg', { viewBox: `0 0 ${MAP_W} ${MAP_H}`, class: 'pm-svg', role: 'img', 'aria-label': 'Map of places' });
  const world = svgNode('g', { class: 'pm-world' });
  const states = svgNode('g', { class: 'pm-states' });
  const outline = svgNode('path', { class: 'pm-outline', d: '' });
  const pins = svgNode('g', { class: 'pm-pins' });
  world.append(states, outline, pins);
  svg.append(world);
  const popup = el('div', { class: 'pm-popup', hidden: true });
  const zoomButton = (label: string, icon: string, run: () => void) =>
    el('button', { type: 'button', class: 'pm-zoom-btn', title: label, 'aria-label': label, onclick: run }, iconElement(icon, 16));
  const element = el(
    'div',
    { class: 'pm' },
    svg,
    el(
      'div',
      { class: 'pm-zoom' },
      zoomButton('Zoom in', 'plus', () => zoomBy(STEP)),
      zoomButton('Zoom out', 'minus', () => zoomBy(1 / STEP)),
      zoomButton('Whole country', 'reset', () => home(HOME_MS)),
    ),
    el(
      'div',
      { class: 'pm-legend' },
      el('span', null, el('i', { class: 'pm-dot pm-community' }), 'Community'),
      el('span', null, el('i', { class: 'pm-dot pm-stay' }), 'Stay'),
      el('span', null, el('i', { class: 'pm-dot pm-home' }), 'Home or land'),
    ),
    popup,
  );

  let k = 1;
  let marked: string | null = null;
  const pinByKey = new Map<string, SVGCircleElement>();
  let geo: GeoIndex | null = null;

  const svgSel = select(svg);
  const behavior = zoom<SVGSVGElement, unknown>()
    .scaleExtent([MIN_SCALE, MAX_SCALE])
    .translateExtent([
      [-PAN_MARGIN, -PAN_MARGIN],
      [MAP_W + PAN_MARGIN, MAP_H + PAN_MARGIN],
    ])
    .extent([
      [0, 0],
      [MAP_W, MAP_H],
    ])
    .on('zoom', (event: { transform: ZoomTransform }) => {
      const t = event.transform;
      world.setAttribute('transform', t.toString());
      if (t.k !== k) {
        k = t.k;
        sizePins();
      }
    });
  svgSel.call(behavior).on('dblclick.zoom', null);

  function sizePins(): void {
    const normal = pinSize(k, false);
    const big = pinSize(k, true);
    pins.setAttribute('stroke-width', String(normal.stroke));
    for (const [key, pin] of pinByKey) pin.setAttribute('r', String(key === marked ? big.r : normal.r));
  }

  // A new move interrupts the one running.
  function animated(ms: number) {
    return svgSel.interrupt().transition().duration(ms).ease(easeQuadInOut);
  }

  function move(transform: ZoomTransform, ms: number): void {
    animated(ms).call((t) => behavior.transform(t, transform));
  }

  function zoomBy(factor: number): void {
    const target = Math.min(MAX_SCALE, Math.max(MIN_SCALE, k * factor));
    animated(STEP_MS).call((t) => behavior.scaleTo(t, target, [MAP_W / 2, MAP_H / 2]));
  }

  function home(ms: number): void {
    move(zoomIdentity, ms);
  }

  const ready = (options.geo ?? geoReady)().then((g) => {
    geo = g;
    if (!g) return;
    for (const [code, d] of Object.entries(g.statePaths)) states.append(svgNode('path', { d, 'data-state': code }));
  });

  function showPopup(card: PlaceCard | null): void {
    if (!card) {
      popup.hidden = true;
      popup.replaceChildren();
      return;
    }
    const close = el('button', { type: 'button', class: 'pm-popup-close', 'aria-label': 'Close' }, iconElement('close', 14));
    close.addEventListener('click', (e) => {
      e.stopPropagation();
      showPopup(null);
    });
    popup.replaceChildren(
      cardArt(card),
      el(
        'div',
        { class: 'pm-popup-body' },
        el('span', { class: 'pm-popup-kind' }, card.kindLabel),
        el('strong', null, card.title),
        el('span', null, card.priceMain),
        el('span', { class: 'muted' }, card.place),
      ),
      close,
    );
    popup.hidden = false;
    popup.onclick = () => navigate(card.href);
  }

  return {
    element,
    zoomer: { behavior, svg: svgSel },
    draw(cards, onClick) {
      pins.replaceChildren();
      pinByKey.clear();
      const ordered = [...cards.filter((c) => c.type === 'community'), ...cards.filter((c) => c.type === 'home')];
      const { r } = pinSize(k, false);
      for (const card of ordered) {
        if (typeof card.lat !== 'number' || typeof card.lng !== 'number') continue;
        const p = projection([card.lng, card.lat]);
        if (!p) continue;
        const pin = svgNode('circle', { cx: p[0], cy: p[1], r, class: 'pm-pin pm-' + pinKind(card), 'data-key': card.key });
        const title = svgNode('title');
        title.textContent = card.title + ' · ' + card.place;
        pin.append(title);
        pin.addEventListener('click', (e) => {
          e.stopPropagation();
          onClick(card);
        });
        pins.append(pin);
        pinByKey.set(card.key, pin);
      }
      sizePins();
      if (marked && pinByKey.has(marked)) this.mark(marked);
    },
    mark(key) {
      const prev = marked ? pinByKey.get(marked) : undefined;
      prev?.classList.remove('is-marked');
      marked = key;
      const pin = key ? pinByKey.get(key) : undefined;
      if (pin) {
        pin.classList.add('is-marked');
        pins.append(pin);
      }
      sizePins();
    },
    zoomToState(code) {
      void ready.then(() => {
        const region = code && geo ? geo.states.find((s) => s.abbr === code) : undefined;
        if (!region || !geo) {
          outline.setAttribute('d', '');
          home(STATE_MS);
          return;
        }
        outline.setAttribute('d', geo.statePaths[code ?? ''] ?? '');
        const [x0, y0, x1, y1] = region.bbox;
        const scale = stateScale(region.bbox);
        const t = zoomIdentity
          .translate(MAP_W / 2, MAP_H / 2)
          .scale(scale)
          .translate(-(x0 + x1) / 2, -(y0 + y1) / 2);
        move(t, STATE_MS);
      });
    },
    select(card) {
      showPopup(card);
    },
  };
}
