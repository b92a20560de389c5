// The places pin map: the state outlines in the 975 × 610 frame, a pin per place, pan and zoom,
// zoom buttons, a legend and a popup card.
import {
  easeQuadInOut,
  pointer,
  select,
  zoom,
  zoomIdentity,
  type GeoProjection,
  type ZoomTransform,
} from 'd3';
import { geoReady, MAP_H, MAP_W, type GeoIndex } from '../geo/geo';
import { el, iconElement, navigate, svgEl } from '../lib';
import type { PlaceCard } from './cards';
import { pinProjection } from './helpers';
import { cardArt } from './parts';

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

/** The map's drawing: the states under the pins, one path of circles per pin kind, the marked
 * pin's ring and the hover circle that carries a pin's title. */
function pinMapSvg() {
  const svg = svgEl('svg', {
    viewBox: VIEW_BOX,
    class: 'pm-svg',
    role: 'img',
    'aria-label': 'Map of places',
  });
  const world = svgEl('g', { class: 'pm-world' });
  const states = svgEl('g', { class: 'pm-states' });
  const outline = svgEl('path', { class: 'pm-outline', d: '' });
  const pinLayer = svgEl('g', { class: 'pm-pins' });
  const paths = new Map(
    PIN_KINDS.map((k) => [k, svgEl('path', { class: 'pm-pin pm-' + k, d: '' })]),
  );
  for (const k of PIN_KINDS) pinLayer.append(paths.get(k)!);
  const marker = svgEl('circle', { class: 'pm-marked', r: 0, cx: -100, cy: -100 });
  const hoverTitle = svgEl('title');
  const hover = svgEl('circle', { class: 'pm-hover', r: 0, cx: -100, cy: -100 });
  hover.append(hoverTitle);
  pinLayer.append(marker, hover);
  world.append(states, outline, pinLayer);
  svg.append(world);
  return { svg, world, states, outline, pinLayer, paths, marker, hoverTitle, hover };
}

/** The element around the drawing: zoom buttons, the pins' legend and the popup. */
function pinMapElement(
  svg: SVGSVGElement,
  popup: HTMLElement,
  actions: { zoomBy(factor: number): void; home(): void },
): HTMLElement {
  const zoomButton = (label: string, icon: string, run: () => void) =>
    el(
      'button',
      { type: 'button', class: 'pm-zoom-btn', title: label, 'aria-label': label, onclick: run },
      iconElement(icon, 16),
    );
  return el(
    'div',
    { class: 'pm' },
    svg,
    el(
      'div',
      { class: 'pm-zoom' },
      zoomButton('Zoom in', 'plus', () => actions.zoomBy(STEP)),
      zoomButton('Zoom out', 'minus', () => actions.zoomBy(1 / STEP)),
      zoomButton('Whole country', 'reset', () => actions.home()),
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
}

/** The pins of the kept cards that have a place, communities first so homes lie (and hit) on top. */
function pinsOf(cards: readonly PlaceCard[], projection: GeoProjection): Pin[] {
  const next: Pin[] = [];
  for (const type of ['community', 'home'] as const) {
    for (const card of cards) {
      if (card.type !== type || typeof card.lat !== 'number' || typeof card.lng !== 'number')
        continue;
      const p = projection([card.lng, card.lat]);
      if (p) next.push({ card, kind: pinKind(card), x: p[0], y: p[1] });
    }
  }
  return next;
}

/** The pin map: pins drawn by kind, zoom and pan, a marked pin and one place's popup. */
class PinMap implements PlacesMap {
  readonly element: HTMLElement;
  private readonly projection = pinProjection();
  private readonly d = pinMapSvg();
  private readonly popup = el('div', { class: 'pm-popup', hidden: true });
  private k = 1;
  private pins: Pin[] = [];
  private marked: Pin | null = null;
  private onPinClick: (card: PlaceCard) => void = () => undefined;
  private shownKey: string | null = null;
  private geo: GeoIndex | null = null;
  private readonly svgSel;
  private readonly behavior;
  private readonly ready: Promise<void>;

  constructor(options: PlacesMapOptions) {
    const { svg, world, states } = this.d;
    this.element = pinMapElement(svg, this.popup, {
      zoomBy: (factor) => this.zoomBy(factor),
      home: () => this.home(HOME_MS),
    });
    this.svgSel = select(svg);
    this.behavior = zoom<SVGSVGElement, unknown>()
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
        if (t.k !== this.k) {
          this.k = t.k;
          this.drawPins();
        }
      });
    this.svgSel.call(this.behavior).on('dblclick.zoom', null);
    svg.addEventListener('click', (event) => {
      const pin = this.pinAt(event);
      if (pin) this.onPinClick(pin.card);
    });
    svg.addEventListener('mousemove', (event) => this.hoverAt(event));
    this.ready = (options.geo ?? geoReady)().then((g) => {
      this.geo = g;
      if (!g) return;
      for (const [code, d] of Object.entries(g.statePaths))
        states.append(svgEl('path', { d, 'data-state': code }));
    });
  }

  private drawPins(): void {
    const { pinLayer, paths, hover } = this.d;
    const { r, stroke } = pinSize(this.k, false);
    pinLayer.setAttribute('stroke-width', String(stroke));
    for (const kind of PIN_KINDS) {
      paths.get(kind)!.setAttribute(
        'd',
        circlesPath(
          this.pins.filter((p) => p.kind === kind),
          r,
        ),
      );
    }
    this.drawMarker();
    hover.setAttribute('r', '0');
  }

  private drawMarker(): void {
    const { marker } = this.d;
    const marked = this.marked;
    if (!marked) {
      marker.setAttribute('r', '0');
      return;
    }
    marker.setAttribute('class', 'pm-marked pm-' + marked.kind);
    marker.setAttribute('cx', String(marked.x));
    marker.setAttribute('cy', String(marked.y));
    marker.setAttribute('r', String(pinSize(this.k, true).r));
  }

  /** The pin under a pointer event, in frame units through the current zoom. */
  private pinAt(event: MouseEvent): Pin | null {
    const [x, y] = pointer(event, this.d.world);
    return nearestPin(this.pins, x, y, pinSize(this.k, true).r);
  }

  private hoverAt(event: MouseEvent): void {
    const { svg, hover, hoverTitle } = this.d;
    const pin = this.pinAt(event);
    svg.classList.toggle('on-pin', pin !== null);
    if (!pin) {
      hover.setAttribute('r', '0');
      return;
    }
    // A transparent circle over the pin carries its title as the pointer's tooltip.
    hover.setAttribute('cx', String(pin.x));
    hover.setAttribute('cy', String(pin.y));
    hover.setAttribute('r', String(pinSize(this.k, true).r));
    hoverTitle.textContent = pin.card.title + ' · ' + pin.card.place;
  }

  // A new move interrupts the one running.
  private animated(ms: number) {
    return this.svgSel.interrupt().transition().duration(ms).ease(easeQuadInOut);
  }

  private move(transform: ZoomTransform, ms: number): void {
    this.animated(ms).call((t) => this.behavior.transform(t, transform));
  }

  private zoomBy(factor: number): void {
    const target = Math.min(MAX_SCALE, Math.max(MIN_SCALE, this.k * factor));
    this.animated(STEP_MS).call((t) => this.behavior.scaleTo(t, target, [MAP_W / 2, MAP_H / 2]));
  }

  private home(ms: number): void {
    this.move(zoomIdentity, ms);
  }

  private showPopup(card: PlaceCard | null): void {
    const popup = this.popup;
    this.shownKey = card?.key ?? null;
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
      this.showPopup(null);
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

  draw(cards: readonly PlaceCard[], onClick: (card: PlaceCard) => void): void {
    this.onPinClick = onClick;
    this.pins = pinsOf(cards, this.projection);
    this.d.pinLayer.dataset.count = String(this.pins.length);
    // A popup of a place the filters no longer keep closes.
    if (this.shownKey && !this.pins.some((p) => p.card.key === this.shownKey)) this.showPopup(null);
    const markedKey = this.marked?.card.key ?? null;
    this.marked = markedKey ? (this.pins.find((p) => p.card.key === markedKey) ?? null) : null;
    this.drawPins();
  }

  mark(key: string | null): void {
    this.marked = key ? (this.pins.find((p) => p.card.key === key) ?? null) : null;
    this.d.pinLayer.dataset.marked = this.marked?.card.key ?? '';
    this.drawMarker();
  }

  zoomToState(code: string | null): void {
    void this.ready.then(() => {
      const geo = this.geo;
      const { outline } = this.d;
      const region = code && geo ? geo.states.find((s) => s.abbr === code) : undefined;
      if (!region || !geo) {
        outline.setAttribute('d', '');
        this.home(STATE_MS);
        return;
      }
      outline.setAttribute('d', geo.statePaths[code ?? ''] ?? '');
      const [x0, y0, x1, y1] = region.bbox;
      const scale = stateScale(region.bbox);
      const t = zoomIdentity
        .translate(MAP_W / 2, MAP_H / 2)
        .scale(scale)
        .translate(-(x0 + x1) / 2, -(y0 + y1) / 2);
      this.move(t, STATE_MS);
    });
  }

  select(card: PlaceCard | null): void {
    this.showPopup(card);
  }
}

/** Builds the pin map into a new element. */
export function createPlacesMap(options: PlacesMapOptions = {}): PlacesMap {
  return new PinMap(options);
}
