// The map canvas: one indexed geometry drawn on three stacked canvases (fills and layers; a copy
// for cross-fades; an overlay for hover, selection and focus), with pan, zoom, hover, click and
// double-click. Nothing is drawn until the first fills arrive, so a load draws the map once. While
// the map moves only the cached bitmap of the last full drawing is transformed; the full drawing
// follows 140 ms after the user's last movement, or at the end of the canvas's own animation.
// Where the geometry comes with a painter, the base map of a full drawing is painted in the map's
// worker: the last drawing, scaled, stands in until its pictures arrive, and pictures asked for a
// view or a state no longer shown are dropped.
import {
  select,
  zoom,
  zoomIdentity,
  type Selection,
  type ZoomBehavior,
  type ZoomTransform,
} from 'd3';
import { el } from '../lib';
import { boxCentre, MAP_KEY_HINT, wireMapKeys } from './canvas-keys';
import { clearRect, inflate, inView, shiftInto, type Rect } from '../lib/clear-rect';
import { helpDockElement } from '../velko/dock';
import { readColors, type MapColors } from './colors';
import {
  drawHatchTile,
  hatchAt,
  hatchTileSize,
  paintLower,
  paintUpper,
  setFrame,
  type BaseColors,
  type BaseJob,
  type BasePainter,
  type BasePicture,
  type BaseScene,
  type BaseShapes,
  type DeviceMatrix,
} from '../geo/base-paint';
import { closePicture } from '../geo/painter';
import { paintLayers, paintSatellite, showsLayers, type MapLayers } from './layer-paint';

export const FRAME_W = 975;
export const FRAME_H = 610;
/** The whole frame: what rests in view unless the geometry names its own extent. */
export const FRAME_BOX: Rect = [0, 0, FRAME_W, FRAME_H];
export const MIN_ZOOM = 1;
/** Space kept between the resting picture and the element's edges. */
export const REST_PAD = 28;
/** Space kept between the resting picture and a panel floating over the map. */
export const PANEL_GAP = 16;
/** Placements closer than this (CSS pixels, or scale) count as the same. */
const PLACE_EPSILON = 1e-3;
export const MAX_ZOOM = 48;
const SETTLE_MS = 140;
const CLICK_DELAY_MS = 230;
const CLICK_SLOP_PX = 4;
const ANIMATION_MS = 650;
const FADE_MS = 520;
const FADE_CURVE = 'cubic-bezier(.2,.7,.2,1)';
const HOVER_SHADOW = 'rgba(0,0,0,.35)';

/** An area of the drawn geometry, as the geo module indexes it. */
export interface MapArea {
  id: string;
  fips: string;
  name: string;
  stateFips: string;
  state: string;
  path: Path2D;
  bbox: [number, number, number, number];
}

export interface MapRegion {
  fips: string;
  abbr: string;
  name: string;
  path: Path2D;
  bbox: [number, number, number, number];
}

/** What the canvas draws: the fields of the geo module's index it reads. */
export interface MapGeo {
  counties: MapArea[];
  states: MapRegion[];
  stateMesh: Path2D;
  countyMesh: Path2D;
  nation: Path2D;
  byFips: Record<string, MapArea[]>;
  hitTest(x: number, y: number): MapArea | null;
  /** The bordering area lying most nearly in the direction (dx, dy) of the frame; null: none. */
  step?(area: MapArea, dx: number, dy: number): MapArea | null;
  /** The part of the frame the drawing fills, when it leaves much of the frame empty. */
  extent?: Rect;
  /** Paints the base map of full drawings off the page's thread; absent: the page draws it. */
  painter?: BasePainter | null;
}

export interface MapCallbacks {
  onHover?(area: MapArea | null, event: PointerEvent | MouseEvent): void;
  onClick?(area: MapArea, event: MouseEvent): void;
  onDblClick?(area: MapArea | null, event: MouseEvent): void;
  onZoom?(k: number): void;
  /** The keyboard moved to an area; `at` is where it is drawn on the page. */
  onKeyArea?(area: MapArea, at: { clientX: number; clientY: number }): void;
  /** Enter on the keyboard's area. */
  onKeyOpen?(area: MapArea): void;
}

export type { MapLayers };

/** The clock, frames and size observer the canvas runs on (the page's own unless injected). */
export interface CanvasHost {
  raf(fn: (time: number) => void): number;
  cancelRaf(id: number): void;
  setTimeout(fn: () => void, ms: number): number;
  clearTimeout(id: number): void;
  now(): number;
  dpr(): number;
  /** Calls back with the element's CSS size now and on every change; answers the stop function. */
  observeSize(element: HTMLElement, callback: (w: number, h: number) => void): () => void;
  /** Where `element` shows over `frame`, in `frame`'s CSS pixels; null while it shows nothing. */
  rectIn(element: HTMLElement, frame: HTMLElement): Rect | null;
  context(canvas: HTMLCanvasElement): CanvasRenderingContext2D | null;
}

function pageHost(): CanvasHost {
  return {
    raf: (fn) => requestAnimationFrame(fn),
    cancelRaf: (id) => cancelAnimationFrame(id),
    setTimeout: (fn, ms) => window.setTimeout(fn, ms),
    clearTimeout: (id) => window.clearTimeout(id),
    now: () => performance.now(),
    dpr: () => Math.max(1, window.devicePixelRatio || 1),
    observeSize(element, callback) {
      const observer = new ResizeObserver((entries) => {
        const box = entries[entries.length - 1].contentRect;
        callback(box.width, box.height);
      });
      observer.observe(element);
      return () => observer.disconnect();
    },
    rectIn(element, frame) {
      const r = element.getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) return null;
      const f = frame.getBoundingClientRect();
      return [r.left - f.left, r.top - f.top, r.right - f.left, r.bottom - f.top];
    },
    context: (canvas) => canvas.getContext('2d'),
  };
}

const easeOutCubic = (x: number) => 1 - (1 - x) ** 3;
const clampZoom = (k: number) => Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, k));

interface Placement {
  s: number;
  ox: number;
  oy: number;
}

/** The placement that shows `box` (frame units) as large as fits, centred in `rect` (CSS pixels). */
export function restingPlacement(rect: Rect, box: Rect): Placement {
  const bw = Math.max(1e-6, box[2] - box[0]);
  const bh = Math.max(1e-6, box[3] - box[1]);
  const s = Math.max(1e-6, Math.min((rect[2] - rect[0]) / bw, (rect[3] - rect[1]) / bh));
  return {
    s,
    ox: (rect[0] + rect[2]) / 2 - (s * (box[0] + box[2])) / 2,
    oy: (rect[1] + rect[3]) / 2 - (s * (box[1] + box[3])) / 2,
  };
}

/** A map view's own floating panels and the page's help dock: what its resting map keeps clear of. */
export function floatingPanels(...own: HTMLElement[]): HTMLElement[] {
  const dock = helpDockElement();
  return dock ? [...own, dock] : own;
}

export class MapCanvas {
  readonly element: HTMLDivElement;
  private readonly main: HTMLCanvasElement;
  private readonly snap: HTMLCanvasElement;
  private readonly over: HTMLCanvasElement;
  private readonly cache: HTMLCanvasElement;
  private readonly host: CanvasHost;
  private readonly zoomer: ZoomBehavior<HTMLCanvasElement, unknown>;
  private readonly selection: Selection<HTMLCanvasElement, unknown, null, undefined>;
  private colors: MapColors;
  private fills = new Map<string, string | null>();
  /** Whether fills were ever set: until then a full drawing would be thrown away. */
  private filled = false;
  private layers: MapLayers = {
    satellite: null,
    roads: null,
    parks: null,
    parkOn: { np: false, nf: false, sp: false },
  };
  private land: Path2D | null = null;
  private hatch: CanvasPattern | null = null;
  private dpr = 1;
  private w = 0;
  private h = 0;
  private s = 1;
  private ox = 0;
  private oy = 0;
  private t: { k: number; x: number; y: number } = { k: 1, x: 0, y: 0 };
  /** Where the last full drawing placed the frame (null: none since the canvases were sized). */
  private drawnAt: DeviceMatrix | null = null;
  /** Where the bitmap in the cache placed the frame (null: stale, copied when movement starts). */
  private cacheAt: DeviceMatrix | null = null;
  /** The painter of the base map; null once it failed (the canvas then draws it itself). */
  private painter: BasePainter | null;
  /** Counts the asks for pictures: a picture arriving after a later ask is dropped. */
  private paintSeq = 0;
  /** A cross-fade waiting for the painter's picture before it fades. */
  private fadeAfterPicture = false;
  /** Full drawings so far, published as data-draws. */
  private draws = 0;
  /** Set while the canvas moves the map itself: the zoom handler then leaves drawing to it. */
  private programmatic = false;
  private hovered: MapArea | null = null;
  /** The keyboard's area (the last clicked one too); ringed while the map has the focus. */
  private keyed: MapArea | null = null;
  private selected: string | null = null;
  private focus: MapRegion | null = null;
  private stopObserving: () => void;
  private panels: HTMLElement[] = [];
  private stopObservingPanels: (() => void)[] = [];
  private drawFrame = 0;
  private moveFrame = 0;
  private fadeFrame = 0;
  private animFrame = 0;
  private settleTimer = 0;
  private clickTimer = 0;
  private downAt: { x: number; y: number } | null = null;
  private dragging = false;
  private destroyed = false;

  constructor(
    hostElement: HTMLElement,
    readonly geo: MapGeo,
    private readonly callbacks: MapCallbacks = {},
    host: CanvasHost = pageHost(),
  ) {
    this.host = host;
    this.painter = geo.painter ?? null;
    this.main = el('canvas', { class: 'map-main' });
    this.snap = el('canvas', { class: 'map-snap', 'aria-hidden': 'true' });
    this.over = el('canvas', {
      class: 'map-over',
      tabindex: '0',
      role: 'application',
      'aria-label': MAP_KEY_HINT,
    });
    this.cache = document.createElement('canvas');
    this.element = el('div', { class: 'map-canvas' }, this.main, this.snap, this.over);
    hostElement.appendChild(this.element);
    this.colors = readColors(this.element);

    this.zoomer = zoom<HTMLCanvasElement, unknown>()
      .scaleExtent([MIN_ZOOM, MAX_ZOOM])
      .on('start', (event: { sourceEvent: Event | null }) => {
        if (event.sourceEvent?.type === 'mousedown') this.setDragging(true);
      })
      .on('zoom', (event: { transform: ZoomTransform }) => this.onZoomEvent(event.transform))
      .on('end', () => this.setDragging(false));
    this.selection = select(this.over);
    this.selection.call(this.zoomer).on('dblclick.zoom', null);
    this.wirePointer();
    wireMapKeys(this.over, {
      start: () => (this.keyed ? null : this.startArea()),
      step: (dx, dy) =>
        this.keyed ? (this.geo.step?.(this.keyed, dx, dy) ?? this.keyed) : this.startArea(),
      moveTo: (area) => this.keyTo(area),
      open: () => this.keyed && this.callbacks.onKeyOpen?.(this.keyed),
    });
    this.stopObserving = host.observeSize(this.element, (w, h) => this.resize(w, h));
  }

  // ---- Public interface ----

  /** Current zoom. */
  get zoomK(): number {
    return this.t.k;
  }

  /** Device pixels per frame unit at the current zoom. */
  get unitPx(): number {
    return this.t.k * this.s * this.dpr;
  }

  destroy(): void {
    this.destroyed = true;
    this.paintSeq++;
    this.stopObserving();
    for (const stop of this.stopObservingPanels) stop();
    for (const id of [this.drawFrame, this.moveFrame, this.fadeFrame, this.animFrame])
      if (id) this.host.cancelRaf(id);
    for (const id of [this.settleTimer, this.clickTimer]) if (id) this.host.clearTimeout(id);
    this.selection.on('.zoom', null);
    this.element.remove();
  }

  refreshTheme(): void {
    this.colors = readColors(this.element);
    this.hatch = null;
    this.scheduleDraw();
  }

  /** New fill colours by geometry id (absent or null: no data), cross-faded from the old picture. */
  setFills(
    fills: Map<string, string | null> | Record<string, string | null>,
    crossFade = true,
  ): void {
    this.fills = fills instanceof Map ? fills : new Map(Object.entries(fills));
    this.filled = true;
    if (crossFade && this.drawnAt) this.crossFade();
    this.scheduleDraw();
  }

  setSelected(code: string | null): void {
    this.selected = code;
    this.drawOverlay();
  }

  setLayers(patch: Partial<MapLayers>): void {
    this.layers = {
      ...this.layers,
      ...patch,
      parkOn: { ...this.layers.parkOn, ...(patch.parkOn ?? {}) },
    };
    this.scheduleDraw();
  }

  zoomBy(factor: number): void {
    this.animateTo(this.t.k * factor);
  }

  reset(): void {
    this.focus = null;
    this.animateTo(
      1,
      { x: this.w / 2, y: this.h / 2 },
      this.framePointAtRest(this.w / 2, this.h / 2),
    );
  }

  /** Fits a region and keeps it as the focus (others dimmed); null resets. */
  focusState(region: MapRegion | null, animate = true): void {
    if (!region) {
      this.reset();
      return;
    }
    this.focus = region;
    this.fitBox(region.bbox, 0.92, 24, animate);
    this.scheduleDraw();
  }

  /** The frame point under a pointer event. */
  mapPoint(event: { clientX: number; clientY: number }): [number, number] {
    const rect = this.element.getBoundingClientRect();
    return this.toFrame(event.clientX - rect.left, event.clientY - rect.top);
  }

  /** The frame point under a point of the element (CSS pixels). */
  toFrame(x: number, y: number): [number, number] {
    const { k, x: tx, y: ty } = this.t;
    return [((x - tx) / k - this.ox) / this.s, ((y - ty) / k - this.oy) / this.s];
  }

  /** The element point (CSS pixels) showing a frame point. */
  toScreen(fx: number, fy: number): [number, number] {
    const { k, x: tx, y: ty } = this.t;
    return [tx + k * (this.ox + fx * this.s), ty + k * (this.oy + fy * this.s)];
  }

  /**
   * The panels floating over the map: the resting picture and every fitted region keep clear of
   * them, and the map settles again whenever one of them changes size.
   */
  keepClearOf(panels: readonly HTMLElement[]): void {
    for (const stop of this.stopObservingPanels) stop();
    this.panels = [...panels];
    // Size observers report before the page paints, so a panel that grows never shows over the
    // map for a frame; reports that change nothing cost one comparison.
    this.stopObservingPanels = this.panels.map((panel) =>
      this.host.observeSize(panel, () => this.place(false)),
    );
    this.place(true);
  }

  /** Sizes the canvases and places the frame; run by the size observer. */
  resize(w: number, h: number): void {
    if (w < 2 || h < 2) return;
    this.w = w;
    this.h = h;
    this.dpr = this.host.dpr();
    const dw = Math.round(w * this.dpr);
    const dh = Math.round(h * this.dpr);
    // The last full drawing stands in while a painter draws the next: keep it before the main
    // canvas is cleared. The cache takes its size when it is copied to.
    if (this.painter && this.drawnAt && !this.cacheAt) this.copyToCache(this.drawnAt);
    for (const c of [this.main, this.snap, this.over]) {
      c.width = dw;
      c.height = dh;
    }
    this.zoomer
      .extent([
        [0, 0],
        [w, h],
      ])
      .translateExtent([
        [-w, -h],
        [2 * w, 2 * h],
      ]);
    if (!this.painter) this.cacheAt = null;
    this.drawnAt = null;
    this.place(true);
  }

  /** The part of the element clear of the panels where a box of the given shape shows biggest. */
  private clearFor(box: Rect): Rect {
    const obstacles = this.panelRects().map((r) => inflate(r, PANEL_GAP));
    const bounds: Rect = [REST_PAD, REST_PAD, this.w - REST_PAD, this.h - REST_PAD];
    return clearRect(bounds, obstacles, (box[2] - box[0]) / (box[3] - box[1]));
  }

  /**
   * Places the resting frame in the clear part of the element and draws when that moved it (or
   * when `force`d: the element's size changed and the canvases were cleared).
   */
  private place(force: boolean): void {
    if (this.w <= 0 || this.destroyed) return;
    if (this.applyPlacement(force) || force) this.draw();
  }

  /**
   * Sets the placement of the resting frame in the clear part of the element: at rest the map
   * shows it; a region in focus is fitted again; a map the user moved keeps what it shows, as
   * near as the zoom range allows. Answers whether it moved; unless `force`d an unchanged
   * placement leaves the transform alone.
   */
  private applyPlacement(force: boolean): boolean {
    if (this.w <= 0) return false;
    const before = { s: this.s, ox: this.ox, oy: this.oy };
    const rest = this.geo.extent ?? FRAME_BOX;
    const clear = this.clearFor(rest);
    const next = restingPlacement(clear, rest);
    const moved = [next.s - before.s, next.ox - before.ox, next.oy - before.oy].some(
      (d) => Math.abs(d) > PLACE_EPSILON,
    );
    if (!moved && !force) return false;
    ({ s: this.s, ox: this.ox, oy: this.oy } = next);
    const { k, x, y } = this.t;
    if (this.focus) this.fitBox(this.focus.bbox, 0.92, 24, false);
    else if (k === 1) this.setTransform({ k: 1, x: 0, y: 0 });
    else {
      // The frame point at the middle of the clear part stays there, at the same size on screen.
      const cx = (clear[0] + clear[2]) / 2;
      const cy = (clear[1] + clear[3]) / 2;
      const fx = ((cx - x) / k - before.ox) / before.s;
      const fy = ((cy - y) / k - before.oy) / before.s;
      const k1 = clampZoom((k * before.s) / this.s);
      this.setTransform({
        k: k1,
        x: cx - k1 * (this.ox + fx * this.s),
        y: cy - k1 * (this.oy + fy * this.s),
      });
      this.keepSelectedInView(); // a county's drawer narrows the map: keep the county in it
    }
    this.publishProjection();
    return moved;
  }

  /** The panels' rectangles in the element (hidden ones left out). */
  private panelRects(): Rect[] {
    return this.panels.map((panel) => this.host.rectIn(panel, this.element)).filter((r) => !!r);
  }

  /** Moves the map the least that shows the selected county clear of the panels. */
  private keepSelectedInView(): void {
    const box = this.selected ? this.geo.byFips[this.selected]?.[0]?.bbox : undefined;
    if (!box) return;
    const shown: Rect = [...this.toScreen(box[0], box[1]), ...this.toScreen(box[2], box[3])];
    if (inView(shown, [0, 0, this.w, this.h], this.panelRects())) return;
    const [dx, dy] = shiftInto(shown, this.clearFor(box));
    this.setTransform({ k: this.t.k, x: this.t.x + dx, y: this.t.y + dy });
  }

  /**
   * The element's data-projection: "scale x y", the CSS pixels per frame unit and the element
   * point of the frame's origin now (element point = origin + scale × frame point).
   */
  private publishProjection(): void {
    const { k, x, y } = this.t;
    const round = (v: number) => Math.round(v * 1e6) / 1e6;
    this.element.dataset.projection = [k * this.s, x + k * this.ox, y + k * this.oy]
      .map(round)
      .join(' ');
  }

  // ---- Transform and animation ----

  /** Moves the map from code: the caller draws what follows (no moving frame, no settle). */
  private setTransform(t: { k: number; x: number; y: number }): void {
    this.programmatic = true;
    try {
      this.zoomer.transform(this.selection, zoomIdentity.translate(t.x, t.y).scale(t.k));
    } finally {
      this.programmatic = false;
    }
  }

  private onZoomEvent(transform: ZoomTransform): void {
    this.t = { k: transform.k, x: transform.x, y: transform.y };
    this.publishProjection();
    this.callbacks.onZoom?.(this.t.k);
    if (this.programmatic) return;
    this.hideSnap();
    if (!this.moveFrame) {
      this.moveFrame = this.host.raf(() => {
        this.moveFrame = 0;
        this.drawMoving();
      });
    }
    if (this.settleTimer) this.host.clearTimeout(this.settleTimer);
    this.settleTimer = this.host.setTimeout(() => {
      this.settleTimer = 0;
      this.draw();
    }, SETTLE_MS);
  }

  /** A cross-fade in progress stops: the map is moving. */
  private hideSnap(): void {
    this.snap.style.opacity = '0';
    this.snap.style.transition = 'none';
  }

  /** The frame point at the element point (x, y) when the frame rests at zoom 1. */
  private framePointAtRest(x: number, y: number): [number, number] {
    return [(x - this.ox) / this.s, (y - this.oy) / this.s];
  }

  /**
   * Animates to zoom `target`: the frame point under `anchor` (the element centre unless given)
   * travels to `to` (unchanged unless given) while the zoom changes geometrically.
   */
  animateTo(target: number, anchor?: { x: number; y: number }, to?: [number, number]): void {
    const k1 = clampZoom(target);
    const a = anchor ?? { x: this.w / 2, y: this.h / 2 };
    const k0 = this.t.k;
    const from = this.toFrame(a.x, a.y);
    const dest = to ?? from;
    const start = this.host.now();
    if (this.animFrame) this.host.cancelRaf(this.animFrame);
    const step = () => {
      const e = easeOutCubic(Math.min(1, (this.host.now() - start) / ANIMATION_MS));
      const k = k0 * Math.pow(k1 / k0, e);
      const fx = from[0] + (dest[0] - from[0]) * e;
      const fy = from[1] + (dest[1] - from[1]) * e;
      this.setTransform({
        k,
        x: a.x - k * (this.ox + fx * this.s),
        y: a.y - k * (this.oy + fy * this.s),
      });
      this.animFrame = e < 1 && !this.destroyed ? this.host.raf(step) : 0;
      if (this.animFrame) {
        this.hideSnap();
        this.drawMoving();
      } else this.draw();
    };
    this.animFrame = this.host.raf(step);
  }

  private fitBox(
    box: [number, number, number, number],
    fill: number,
    maxZoom: number,
    animate: boolean,
  ): void {
    if (this.w <= 0) return;
    const [x0, y0, x1, y1] = this.clearFor(box);
    const bw = Math.max(1e-6, (box[2] - box[0]) * this.s);
    const bh = Math.max(1e-6, (box[3] - box[1]) * this.s);
    const k = Math.max(1, Math.min(maxZoom, fill * Math.min((x1 - x0) / bw, (y1 - y0) / bh)));
    const centre: [number, number] = [(box[0] + box[2]) / 2, (box[1] + box[3]) / 2];
    const anchor = { x: (x0 + x1) / 2, y: (y0 + y1) / 2 };
    if (animate) {
      this.animateTo(k, anchor, centre);
    } else {
      this.setTransform({
        k,
        x: anchor.x - k * (this.ox + centre[0] * this.s),
        y: anchor.y - k * (this.oy + centre[1] * this.s),
      });
    }
  }

  // ---- Pointer ----

  private wirePointer(): void {
    const over = this.over;
    over.style.cursor = 'grab';
    over.addEventListener('pointerdown', (e) => {
      this.downAt = { x: e.clientX, y: e.clientY };
    });
    over.addEventListener('pointermove', (e) => this.onPointerMove(e));
    over.addEventListener('pointerleave', (e) => {
      this.hovered = null;
      this.drawOverlay();
      this.callbacks.onHover?.(null, e);
    });
    over.addEventListener('click', (e) => this.onClickEvent(e));
    over.addEventListener('dblclick', (e) => {
      if (this.clickTimer) this.host.clearTimeout(this.clickTimer);
      this.clickTimer = 0;
      this.callbacks.onDblClick?.(this.areaAt(e), e);
    });
  }

  // ---- Keyboard ----

  /** Where the keyboard starts: the selected area, else the one mid-view. */
  private startArea(): MapArea | null {
    const [x, y] = this.toFrame(this.w / 2, this.h / 2);
    const chosen = this.selected ? this.geo.byFips[this.selected]?.[0] : undefined;
    return chosen ?? this.geo.hitTest(x, y) ?? this.geo.counties[0] ?? null;
  }
  private keyTo(area: MapArea | null): void {
    this.keyed = area ?? this.keyed;
    this.drawOverlay();
    if (!area) return;
    const [sx, sy] = this.toScreen(...boxCentre(area.bbox));
    const rect = this.element.getBoundingClientRect();
    this.callbacks.onKeyArea?.(area, { clientX: rect.left + sx, clientY: rect.top + sy });
  }

  private areaAt(event: { clientX: number; clientY: number }): MapArea | null {
    const [x, y] = this.mapPoint(event);
    return this.geo.hitTest(x, y);
  }

  private onPointerMove(e: PointerEvent): void {
    const area = this.areaAt(e);
    if (area !== this.hovered) {
      this.hovered = area;
      if (!this.dragging) this.over.style.cursor = area ? 'pointer' : 'grab';
      this.drawOverlay();
    }
    this.callbacks.onHover?.(area, e);
  }

  private setDragging(on: boolean): void {
    this.dragging = on;
    this.over.style.cursor = on ? 'grabbing' : this.hovered ? 'pointer' : 'grab';
  }

  private onClickEvent(e: MouseEvent): void {
    const down = this.downAt;
    this.downAt = null;
    if (down && Math.hypot(e.clientX - down.x, e.clientY - down.y) > CLICK_SLOP_PX) return;
    if (e.detail !== 1) return;
    const area = this.areaAt(e);
    if (!area) return;
    if (this.clickTimer) this.host.clearTimeout(this.clickTimer);
    this.clickTimer = this.host.setTimeout(() => {
      this.clickTimer = 0;
      this.keyed = area;
      this.callbacks.onClick?.(area, e);
    }, CLICK_DELAY_MS);
  }

  // ---- Drawing ----

  /** Asks for one full drawing on the next frame (several asks in one frame draw once). */
  scheduleDraw(): void {
    if (this.drawFrame || this.destroyed) return;
    this.drawFrame = this.host.raf(() => {
      this.drawFrame = 0;
      // Panels that changed since the ask are placed first, so their size reports find the
      // placement made and draw nothing more.
      this.applyPlacement(false);
      this.draw();
    });
  }

  /** Where the frame lands on the canvases now. */
  private matrix(): DeviceMatrix {
    const { k, x, y } = this.t;
    return {
      a: k * this.s * this.dpr,
      e: this.dpr * (x + k * this.ox),
      f: this.dpr * (y + k * this.oy),
    };
  }

  private applyTransform(ctx: CanvasRenderingContext2D): number {
    setFrame(ctx, this.matrix());
    return 1 / (this.t.k * this.s);
  }

  private hatchPattern(ctx: CanvasRenderingContext2D, a: number): CanvasPattern | string {
    if (!this.hatch) {
      const tile = document.createElement('canvas');
      tile.width = tile.height = hatchTileSize(this.dpr);
      const t = this.host.context(tile);
      if (!t) return this.colors.hatchBase;
      drawHatchTile(t, this.colors, this.dpr);
      this.hatch = ctx.createPattern(tile, 'repeat');
    }
    return hatchAt(this.hatch, this.colors.hatchBase, a);
  }

  private landPath(): Path2D {
    if (!this.land) {
      const land = new Path2D();
      for (const region of this.geo.states) land.addPath(region.path);
      this.land = land;
    }
    return this.land;
  }

  /** The geometry's paths as the base drawing reads them (built as it reads them). */
  private shapes(): BaseShapes {
    const { counties, states } = this.geo;
    const geo = this.geo;
    return {
      areaCount: counties.length,
      area: (i) => counties[i].path,
      regionCount: states.length,
      region: (i) => states[i].path,
      get countyMesh() {
        return geo.countyMesh;
      },
      get stateMesh() {
        return geo.stateMesh;
      },
      get nation() {
        return geo.nation;
      },
    };
  }

  /** The base drawing's scene now. */
  private scene(): BaseScene {
    const { county, state, nation, dim, hatchBase, hatchLine } = this.colors;
    const colors: BaseColors = { county, state, nation, dim, hatchBase, hatchLine };
    return {
      matrix: this.matrix(),
      px: 1 / (this.t.k * this.s),
      zoom: this.t.k,
      fills: this.geo.counties.map((area) => this.fills.get(area.id) ?? null),
      colors,
      halfFills: !!this.layers.satellite,
      focus: this.focus ? this.geo.states.indexOf(this.focus) : -1,
    };
  }

  /** The full drawing: fills, layers and borders (in the painter's pictures, where one runs). */
  draw(): void {
    const ctx = this.host.context(this.main);
    if (!ctx || this.w <= 0 || this.destroyed || !this.filled) return;
    if (this.painter) {
      this.askPicture(this.painter);
      return;
    }
    this.paintSeq++;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.main.width, this.main.height);
    const scene = this.scene();
    const shapes = this.shapes();
    setFrame(ctx, scene.matrix);
    paintSatellite(ctx, this.layers.satellite, () => this.landPath());
    paintLower(ctx, shapes, scene, this.hatchPattern(ctx, scene.matrix.a));
    paintLayers(ctx, this.layers, this.colors, this.t.k * this.s);
    paintUpper(ctx, shapes, scene);
    this.drawn(scene.matrix, 'page');
  }

  /** A full drawing is on the main canvas, the frame placed at `at`. */
  private drawn(at: DeviceMatrix, by: 'page' | 'worker'): void {
    this.drawOverlay();
    this.drawnAt = at;
    this.cacheAt = null;
    this.element.dataset.painter = by;
    this.element.dataset.draws = String(++this.draws);
    if (this.fadeAfterPicture) {
      this.fadeAfterPicture = false;
      this.startFade();
    }
  }

  /**
   * Asks the painter for the base map of the view now and, until it comes, shows the last full
   * drawing scaled to the view. A picture is put up only if nothing was asked after it and the
   * view is still the one it was painted for; a painter that fails leaves the drawing to the page.
   */
  private askPicture(painter: BasePainter): void {
    const mine = ++this.paintSeq;
    const layers = this.layers;
    const scale = this.t.k * this.s;
    const job: BaseJob = {
      ...this.scene(),
      width: this.main.width,
      height: this.main.height,
      dpr: this.dpr,
      split: showsLayers(layers),
    };
    this.showStandIn();
    painter.paint(job).then(
      (picture) => {
        if (!picture) return;
        if (mine !== this.paintSeq || this.destroyed || !this.showsJob(job)) closePicture(picture);
        else this.putUp(picture, job, layers, scale);
      },
      () => {
        if (this.painter === painter) this.painter = null;
        if (mine === this.paintSeq && !this.destroyed) this.draw();
      },
    );
  }

  /** Whether the canvas still shows the view a job was painted for. */
  private showsJob(job: BaseJob): boolean {
    const m = this.matrix();
    return (
      job.width === this.main.width &&
      job.height === this.main.height &&
      m.a === job.matrix.a &&
      m.e === job.matrix.e &&
      m.f === job.matrix.f
    );
  }

  /** The painter's pictures with the page's own layers between them, as one full drawing. */
  private putUp(picture: BasePicture, job: BaseJob, layers: MapLayers, scale: number): void {
    const ctx = this.host.context(this.main);
    if (!ctx) {
      closePicture(picture);
      return;
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.main.width, this.main.height);
    setFrame(ctx, job.matrix);
    paintSatellite(ctx, layers.satellite, () => this.landPath());
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(picture.lower, 0, 0);
    if (picture.upper) {
      setFrame(ctx, job.matrix);
      paintLayers(ctx, layers, this.colors, scale);
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.drawImage(picture.upper, 0, 0);
    }
    closePicture(picture);
    this.drawn(job.matrix, 'worker');
  }

  private drawOverlay(): void {
    const ctx = this.host.context(this.over);
    if (!ctx || this.w <= 0) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.over.width, this.over.height);
    const px = this.applyTransform(ctx);
    ctx.lineJoin = 'round';
    if (this.focus) {
      ctx.strokeStyle = this.colors.hover;
      ctx.lineWidth = px * 1.5;
      ctx.stroke(this.focus.path);
    }
    if (this.selected) {
      ctx.strokeStyle = this.colors.selected;
      ctx.lineWidth = px * 2.2;
      for (const area of this.geo.byFips[this.selected] ?? []) ctx.stroke(area.path);
    }
    if (this.keyed && document.activeElement === this.over) {
      ctx.strokeStyle = this.colors.focus;
      ctx.lineWidth = px * 2.6;
      ctx.stroke(this.keyed.path);
    }
    if (this.hovered) {
      ctx.save();
      ctx.shadowColor = HOVER_SHADOW;
      ctx.shadowBlur = 6 * this.dpr;
      ctx.strokeStyle = this.colors.hover;
      ctx.lineWidth = px * 1.8;
      ctx.stroke(this.hovered.path);
      ctx.restore();
    }
  }

  /**
   * The main canvas's full drawing into the cache. Run when movement starts, while the main
   * canvas still holds it: copying after every drawing would wait for its paths on every draw.
   */
  private copyToCache(drawn: DeviceMatrix): void {
    const ctx = this.host.context(this.cache);
    if (!ctx) return;
    if (this.cache.width !== this.main.width) this.cache.width = this.main.width;
    if (this.cache.height !== this.main.height) this.cache.height = this.main.height;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.cache.width, this.cache.height);
    ctx.drawImage(this.main, 0, 0);
    this.cacheAt = drawn;
  }

  /** One frame while moving: the cached bitmap scaled and shifted to the new transform. */
  private drawMoving(): void {
    if (!this.cacheAt) {
      if (!this.drawnAt) {
        this.draw();
        return;
      }
      this.copyToCache(this.drawnAt);
    }
    this.drawFromCache();
  }

  /** While a painter draws: the last full drawing, scaled to the view now, where there is one. */
  private showStandIn(): void {
    if (this.drawnAt && !this.cacheAt) this.copyToCache(this.drawnAt);
    this.drawFromCache();
  }

  /** The cached bitmap placed where its frame lands now, and the overlay over it. */
  private drawFromCache(): void {
    const ctx = this.host.context(this.main);
    const c = this.cacheAt;
    if (!ctx || this.w <= 0 || !c) return;
    const m = this.matrix();
    const r = m.a / c.a;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.main.width, this.main.height);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
    ctx.drawImage(
      this.cache,
      m.e - r * c.e,
      m.f - r * c.f,
      this.cache.width * r,
      this.cache.height * r,
    );
    this.drawOverlay();
  }

  /**
   * The picture now, copied over the main canvas to fade out. Drawn here, the next drawing
   * follows on the next frame and the fade starts with it; a painter's picture comes later, so
   * the fade waits for it.
   */
  private crossFade(): void {
    const ctx = this.host.context(this.snap);
    if (!ctx) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, this.snap.width, this.snap.height);
    ctx.drawImage(this.main, 0, 0);
    this.snap.style.transition = 'none';
    this.snap.style.opacity = '1';
    if (this.painter) this.fadeAfterPicture = true;
    else this.startFade();
  }

  private startFade(): void {
    if (this.fadeFrame) this.host.cancelRaf(this.fadeFrame);
    this.fadeFrame = this.host.raf(() => {
      this.fadeFrame = 0;
      this.snap.style.transition = `opacity ${FADE_MS}ms ${FADE_CURVE}`;
      this.snap.style.opacity = '0';
    });
  }
}
