// Place names over the map: the states' names at rest, the focused state's county names once the
// map is zoomed in on it, and always the selected county's. Each name sits at a point inside its
// shape, is measured, and is left out where it would not fit its shape or would collide with a
// larger place's name (a small state falls back to its postal code first).
import type { AreaRecord, GeoIndex } from '../geo/geo';

/** What the labels need of the map: where a frame point shows, and how far in it is zoomed. */
export interface LabelView {
  toScreen(fx: number, fy: number): [number, number];
}

export interface LabelFont {
  /** The CSS font the labels are drawn with, for measuring. */
  font: string;
  /** Line height in pixels. */
  height: number;
}

export interface PlaceLabel {
  /** A state's code or a county's code. */
  key: string;
  text: string;
  /** Shorter text tried when `text` does not fit (a state's postal code). */
  short?: string;
  /** The label's point, in frame units. */
  x: number;
  y: number;
  /** The shape's box in frame units: the label must fit its width on screen. */
  w: number;
  h: number;
  /** Larger places are placed first. */
  area: number;
}

export interface PlacedLabel {
  key: string;
  text: string;
  x: number;
  y: number;
  width: number;
}

/** Screen zoom (pixels per frame unit, relative to rest) from which a focused state's counties are named. */
export const COUNTY_LABEL_ZOOM = 2.2;
const PAD_PX = 3;
// A name may run a little past its shape's box; beyond that it would read as the neighbour's.
const FIT_SLACK = 1.15;

/**
 * The label of every state: at the area-weighted centre of its counties when that point lies in
 * the state, else at the centre of its county nearest that point.
 */
export function stateLabels(geo: Pick<GeoIndex, 'counties' | 'states' | 'hitTest'>): PlaceLabel[] {
  const byState = new Map<string, AreaRecord[]>();
  for (const c of geo.counties) {
    if (!c.state) continue;
    const list = byState.get(c.state) ?? [];
    list.push(c);
    byState.set(c.state, list);
  }
  const out: PlaceLabel[] = [];
  for (const s of geo.states) {
    const counties = byState.get(s.abbr);
    if (!counties?.length) continue;
    let total = 0;
    let sx = 0;
    let sy = 0;
    for (const c of counties) {
      total += c.area;
      sx += c.centroid[0] * c.area;
      sy += c.centroid[1] * c.area;
    }
    if (total <= 0) continue;
    let x = sx / total;
    let y = sy / total;
    if (geo.hitTest(x, y)?.state !== s.abbr) {
      const near = nearest(counties, x, y);
      [x, y] = near.centroid;
    }
    const [x0, y0, x1, y1] = s.bbox;
    out.push({
      key: s.abbr,
      text: s.name,
      short: s.abbr,
      x,
      y,
      w: x1 - x0,
      h: y1 - y0,
      area: total,
    });
  }
  return out;
}

function nearest(counties: readonly AreaRecord[], x: number, y: number): AreaRecord {
  let best = counties[0];
  let bestD = Infinity;
  for (const c of counties) {
    const d = (c.centroid[0] - x) ** 2 + (c.centroid[1] - y) ** 2;
    if (d < bestD) {
      bestD = d;
      best = c;
    }
  }
  return best;
}

/** The labels of one state's counties, each at its county's centre. */
export function countyLabels(counties: readonly AreaRecord[], state: string): PlaceLabel[] {
  const seen = new Set<string>();
  const out: PlaceLabel[] = [];
  for (const c of counties) {
    if (c.state !== state || seen.has(c.fips)) continue;
    seen.add(c.fips);
    const [x0, y0, x1, y1] = c.bbox;
    out.push({
      key: c.fips,
      text: c.name.replace(/ (County|Parish|Borough|Census Area|Municipality)$/, ''),
      x: c.centroid[0],
      y: c.centroid[1],
      w: x1 - x0,
      h: y1 - y0,
      area: c.area,
    });
  }
  return out;
}

interface Box {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

function overlaps(a: Box, b: Box): boolean {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

/**
 * The labels that can be shown: larger places first, each in its full text or else its short
 * one when that fits its shape on screen, none overlapping another. `forced` labels (the
 * selected county) are placed first whatever their fit.
 */
export function placeLabels(
  labels: readonly PlaceLabel[],
  view: LabelView,
  measure: (text: string) => number,
  lineHeight: number,
  forced: readonly PlaceLabel[] = [],
): PlacedLabel[] {
  const placed: PlacedLabel[] = [];
  const boxes: Box[] = [];
  const put = (l: PlaceLabel, text: string, width: number, x: number, y: number) => {
    placed.push({ key: l.key, text, x, y, width });
    boxes.push({
      x0: x - width / 2 - PAD_PX,
      x1: x + width / 2 + PAD_PX,
      y0: y - lineHeight / 2 - PAD_PX,
      y1: y + lineHeight / 2 + PAD_PX,
    });
  };
  for (const l of forced) {
    const [x, y] = view.toScreen(l.x, l.y);
    put(l, l.text, measure(l.text), x, y);
  }
  const taken = new Set(forced.map((l) => l.key));
  const order = labels.filter((l) => !taken.has(l.key)).sort((a, b) => b.area - a.area);
  // Screen pixels per frame unit.
  const scale = view.toScreen(1, 0)[0] - view.toScreen(0, 0)[0];
  for (const l of order) {
    const [x, y] = view.toScreen(l.x, l.y);
    const room = l.w * scale * FIT_SLACK;
    if (l.h * scale < lineHeight) continue;
    for (const text of l.short ? [l.text, l.short] : [l.text]) {
      const width = measure(text);
      if (width > room) continue;
      const box = {
        x0: x - width / 2 - PAD_PX,
        x1: x + width / 2 + PAD_PX,
        y0: y - lineHeight / 2 - PAD_PX,
        y1: y + lineHeight / 2 + PAD_PX,
      };
      if (boxes.some((b) => overlaps(b, box))) break;
      put(l, text, width, x, y);
      break;
    }
  }
  return placed;
}

/** A measure of text widths in a font, each text measured once; a rough one without a canvas. */
export function textMeasure(font: string): (text: string) => number {
  const cache = new Map<string, number>();
  const ctx =
    typeof document === 'undefined' ? null : document.createElement('canvas').getContext('2d');
  if (ctx) ctx.font = font;
  const size = Number(/(\d+(?:\.\d+)?)px/.exec(font)?.[1] ?? 11);
  return (text) => {
    let w = cache.get(text);
    if (w === undefined) {
      w = ctx ? ctx.measureText(text).width : text.length * size * 0.6;
      cache.set(text, w);
    }
    return w;
  };
}

/** The label layer over a map: a box of positioned names, redrawn on every move of the map. */
export class MapLabelLayer {
  readonly element: HTMLElement;
  private states: PlaceLabel[] | null = null;
  private readonly countyCache = new Map<string, PlaceLabel[]>();
  private focus = '';
  private selected: string | null = null;
  private zoom = 1;
  private measure: ((text: string) => number) | null = null;

  constructor(
    private readonly geo: GeoIndex,
    private readonly view: LabelView,
    private readonly font: LabelFont,
  ) {
    this.element = document.createElement('div');
    this.element.className = 'map-labels';
    this.element.setAttribute('aria-hidden', 'true');
  }

  setFocus(state: string): void {
    this.focus = state;
    this.update();
  }

  setSelected(code: string | null): void {
    this.selected = code;
    this.update();
  }

  /** Places the names for the map as it is now; `zoom` is its scale relative to rest. */
  update(zoom = this.zoom): void {
    this.zoom = zoom;
    if (!this.element.isConnected) return;
    this.measure ??= textMeasure(this.font.font);
    const counties = this.focus && zoom >= COUNTY_LABEL_ZOOM;
    const labels = counties ? this.countiesOf(this.focus) : (this.states ??= stateLabels(this.geo));
    const forced = this.selectedLabel();
    const placed = placeLabels(labels, this.view, this.measure, this.font.height, forced);
    this.element.replaceChildren(
      ...placed.map((p) => {
        const span = document.createElement('span');
        span.className =
          p.key === this.selected
            ? 'map-label map-label-selected'
            : counties
              ? 'map-label'
              : 'map-label map-label-state';
        span.dataset.key = p.key;
        span.textContent = p.text;
        span.style.transform = `translate(${Math.round(p.x - p.width / 2)}px, ${Math.round(p.y - this.font.height / 2)}px)`;
        return span;
      }),
    );
  }

  private countiesOf(state: string): PlaceLabel[] {
    let list = this.countyCache.get(state);
    if (!list) {
      list = countyLabels(this.geo.counties, state);
      this.countyCache.set(state, list);
    }
    return list;
  }

  private selectedLabel(): PlaceLabel[] {
    if (!this.selected) return [];
    const area = this.geo.byFips[this.selected]?.[0];
    if (!area) return [];
    return this.countiesOf(area.state).filter((l) => l.key === this.selected);
  }
}
