// The places pin map: the state outlines in the 975 × 610 frame, a pin per place, pan and zoom,
// zoom buttons, a legend and a popup card.
import { easeQuadInOut, pointer, select, zoom, zoomIdentity, type ZoomTransform } from 'd3';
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
// Room round the frame, in frame units, so that no land starts under the zoom buttons (top
// right) or the legend (bottom left) at rest; equal on both sides, so the frame stays centred.
const SIDE_ROOM = 72;
const TOP_ROOM = 12;
const BOTTOM_ROOM = 48;
const VIEW_BOX = `${-SIDE_ROOM} ${-TOP_ROOM} ${MAP_W + 2 * SIDE_ROOM} ${MAP_H + TOP_ROOM + BOTTOM_ROOM}`;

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
}

function svgNode<K extends keyof SVGElementTagNameMap>(
  tag: K,
  attrs: Record<string, string | number> = {},
): SVGElementTagNameMap[K] {
  const node = document.createElementNS(SVG_NS, tag);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, String(v));
  return node;
}

interface Pin {
  card: PlaceCard;
  kind: PinKind;
  x: number;
  y: number;
}

const round1 = (v: number) => Math.round(v * 10) / 10;

/** One path of circles: every pin of a kind in a single element, so a zoom step rewrites three. */
export function circlesPath(pins: ReadonlyArray<{ x: number; y: number }>, r: number): string {
  // Two half circles whose ends sit exactly one rounded diameter apart: any other gap would let
  // the arcs bulge into an oval.
  const rr = Math.max(0.1, round1(r));
  const d = round1(2 * rr);
  const parts: string[] = [];
  for (const p of pins)
    parts.push(
      `M${round1(round1(p.x) - rr)} ${round1(p.y)}a${rr} ${rr} 0 1 0 ${d} 0a${rr} ${rr} 0 1 0 ${-d} 0`,
    );
  return parts.join('');
}

/** The pin nearest a point of the frame within a radius, or null. */
export function nearestPin<T extends { x: number; y: number }>(
  pins: readonly T[],
  x: number,
  y: number,
  radius: number,
): T | null {
  let best: T | null = null;
  let bestD = radius * radius;
  // The last drawn is on top: a later pin wins a tie.
  for (const p of pins) {
    const d = (p.x - x) ** 2 + (p.y - y) ** 2;
    if (d <= bestD) {
      best = p;
      bestD = d;
    }
  }
  return best;
}

export interface PlacesMapOptions {
  geo?: () => Promise<GeoIndex | null>;
}

const PIN_KINDS: readonly PinKind[] = ['community', 'stay', 'home'];

/** Builds the pin map into a new element. */
export function createPlacesMap(options: PlacesMapOptions = {}): PlacesMap {
  const projection = pinProjection();
  const svg = svgNode('svg', {
    viewBox: VIEW_BOX,
    class: 'pm-svg',
    role: 'img',
    'aria-label': 'Map of places',
  });
  const world = svgNode('g', { class: 'pm-world' });
  const states = svgNode('g', { class: 'pm-states' });
  const outline = svgNode('path', { class: 'pm-outline', d: '' });
  const pinLayer = svgNode('g', { class: 'pm-pins' });
  const paths = new Map(
    PIN_KINDS.map((k) => [k, svgNode('path', { class: 'pm-pin pm-' + k, d: '' })]),
  );
  for (const k of PIN_KINDS) pinLayer.append(paths.get(k)!);
  const marker = svgNode('circle', { class: 'pm-marked', r: 0, cx: -100, cy: -100 });
  const hoverTitle = svgNode('title');
  const hover = svgNode('circle', { class: 'pm-hover', r: 0, cx: -100, cy: -100 });
  hover.append(hoverTitle);
  pinLayer.append(marker, hover);
  world.append(states, outline, pinLayer);
  svg.append(world);
  const popup = el('div', { class: 'pm-popup', hidden: true });
  const zoomButton = (label: string, icon: string, run: () => void) =>
    el(
      'button',
      { type: 'button', class: 'pm-zoom-btn', title: label, 'aria-label': label, onclick: run },
      iconElement(icon, 16),
    );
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
  let pins: Pin[] = [];
  let marked: Pin | null = null;
  let onPinClick: (card: PlaceCard) => void = () => undefined;
  let shownKey: string | null = null;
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
        drawPins();
      }
    });
  svgSel.call(behavior).on('dblclick.zoom', null);

  function drawPins(): void {
    const { r, stroke } = pinSize(k, false);
    pinLayer.setAttribute('stroke-width', String(stroke));
    for (const kind of PIN_KINDS) {
      paths.get(kind)!.setAttribute(
        'd',
        circlesPath(
          pins.filter((p) => p.kind === kind),
          r,
        ),
      );
    }
    drawMarker();
    hover.setAttribute('r', '0');
  }

  function drawMarker(): void {
    if (!marked) {
      marker.setAttribute('r', '0');
      return;
    }
    marker.setAttribute('class', 'pm-marked pm-' + marked.kind);
    marker.setAttribute('cx', String(marked.x));
    marker.setAttribute('cy', String(marked.y));
    marker.setAttribute('r', String(pinSize(k, true).r));
  }

  /** The pin under a pointer event, in frame units through the current zoom. */
  function pinAt(event: MouseEvent): Pin | null {
    const [x, y] = pointer(event, world);
    return nearestPin(pins, x, y, pinSize(k, true).r);
  }

  svg.addEventListener('click', (event) => {
    const pin = pinAt(event);
    if (pin) onPinClick(pin.card);
  });
  svg.addEventListener('mousemove', (event) => {
    const pin = pinAt(event);
    svg.classList.toggle('on-pin', pin !== null);
    if (!pin) {
      hover.setAttribute('r', '0');
      return;
    }
    // A transparent circle over the pin carries its title as the pointer's tooltip.
    hover.setAttribute('cx', String(pin.x));
    hover.setAttribute('cy', String(pin.y));
    hover.setAttribute('r', String(pinSize(k, true).r));
    hoverTitle.textContent = pin.card.title + ' · ' + pin.card.place;
  });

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
    for (const [code, d] of Object.entries(g.statePaths))
      states.append(svgNode('path', { d, 'data-state': code }));
  });

  function showPopup(card: PlaceCard | null): void {
    shownKey = card?.key ?? null;
    if (!card) {
      popup.hidden = true;
      popup.replaceChildren();
      return;
    }
    const close = el(
      'button',
      { type: 'button', class: 'pm-popup-close', 'aria-label': 'Close' },
      iconElement('close', 14),
    );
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
    draw(cards, onClick) {
      onPinClick = onClick;
      const next: Pin[] = [];
      // Communities first and homes last, so that homes are drawn (and hit) on top.
      for (const type of ['community', 'home'] as const) {
        for (const card of cards) {
          if (card.type !== type || typeof card.lat !== 'number' || typeof card.lng !== 'number')
            continue;
          const p = projection([card.lng, card.lat]);
          if (p) next.push({ card, kind: pinKind(card), x: p[0], y: p[1] });
        }
      }
      pins = next;
      pinLayer.dataset.count = String(pins.length);
      // A popup of a place the filters no longer keep closes.
      if (shownKey && !pins.some((p) => p.card.key === shownKey)) showPopup(null);
      const markedKey = marked?.card.key ?? null;
      marked = markedKey ? (pins.find((p) => p.card.key === markedKey) ?? null) : null;
      drawPins();
    },
    mark(key) {
      marked = key ? (pins.find((p) => p.card.key === key) ?? null) : null;
      pinLayer.dataset.marked = marked?.card.key ?? '';
      drawMarker();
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
