// Two small SVG pictures drawn from the US geometry: a county's outline and a state locator with
// the county pinned. Both are the empty placeholder until the geometry has arrived.
import { escapeHtml, htmlToElement } from '../lib/dom';
import '../map/vocab.css';
import { scoreColor } from '../map/scale';
import { ABBR_TO_FIPS, geoNow, type AreaRecord, type Box, type GeoIndex } from './geo';

/** Where the placed coordinates of a path go: ((x − x0) · s + dx, (y − y0) · s + dy). */
interface Placement {
  x0: number;
  y0: number;
  s: number;
  dx: number;
  dy: number;
}

const round1 = (v: number) => Math.round(v * 10) / 10;
const round2 = (v: number) => Math.round(v * 100) / 100;

const COMMAND = /([MLZmlz])([^MLZmlz]*)/g;

/**
 * Path data with every point of its M and L commands placed and rounded to one decimal; an L
 * that lands where the previous command did is dropped. Other commands pass through.
 */
export function placePath(d: string, p: Placement): string {
  let out = '';
  let lastX = NaN;
  let lastY = NaN;
  for (const [, cmd, args] of d.matchAll(COMMAND)) {
    if (cmd !== 'M' && cmd !== 'L') {
      out += cmd + args;
      continue;
    }
    const nums = args
      .split(/[\s,]+/)
      .filter((s) => s !== '')
      .map(Number);
    for (let i = 0; i + 1 < nums.length; i += 2) {
      const x = round1((nums[i] - p.x0) * p.s + p.dx);
      const y = round1((nums[i + 1] - p.y0) * p.s + p.dy);
      const first = i === 0 && cmd === 'M';
      if (!first && x === lastX && y === lastY) continue;
      out += (first ? 'M' : 'L') + x + ',' + y;
      lastX = x;
      lastY = y;
    }
  }
  return out;
}

function unionBox(records: readonly AreaRecord[]): Box {
  let [x0, y0, x1, y1] = records[0].bbox;
  for (const r of records) {
    x0 = Math.min(x0, r.bbox[0]);
    y0 = Math.min(y0, r.bbox[1]);
    x1 = Math.max(x1, r.bbox[2]);
    y1 = Math.max(y1, r.bbox[3]);
  }
  return [x0, y0, x1, y1];
}

// ---- County outline ----

const MINI_VIEW = 100;
const MINI_MARGIN = 7;

export interface MiniOutlineOptions {
  title?: string;
  score?: number | null;
}

// Placed path data per pack code, per index (a new index starts a new cache).
const outlines = new WeakMap<GeoIndex, Map<string, string>>();

function outlinePath(geo: GeoIndex, code: string): string {
  let cache = outlines.get(geo);
  if (!cache) {
    cache = new Map();
    outlines.set(geo, cache);
  }
  let d = cache.get(code);
  if (d === undefined) {
    const records = geo.byFips[code] ?? [];
    d = '';
    if (records.length) {
      const [x0, y0, x1, y1] = unionBox(records);
      const w = x1 - x0;
      const h = y1 - y0;
      const s = (MINI_VIEW - 2 * MINI_MARGIN) / (Math.max(w, h) || 1);
      const placement = { x0, y0, s, dx: (MINI_VIEW - w * s) / 2, dy: (MINI_VIEW - h * s) / 2 };
      d = records.map((r) => placePath(geo.svgPaths[r.id] ?? '', placement)).join('');
    }
    cache.set(code, d);
  }
  return d;
}

/** A county's outline in a 100-unit box, tinted by its score when one is given. */
export function miniOutlineSvg(
  code: string,
  size = 36,
  options: MiniOutlineOptions = {},
  geo: GeoIndex | null = geoNow(),
): string {
  const d = geo ? outlinePath(geo, code) : '';
  const scored = typeof options.score === 'number' && Number.isFinite(options.score);
  const cls = d ? (scored ? 'mini-outline scored' : 'mini-outline') : 'mini-outline mini-empty';
  const style = d && scored ? ` style="--mo-fill:${escapeHtml(scoreColor(options.score))}"` : '';
  const title = options.title ? `<title>${escapeHtml(options.title)}</title>` : '';
  const px = Number(size) || 36;
  const body = d ? `<path d="${d}"/>` : '<rect x="14" y="14" width="72" height="72" rx="14"/>';
  return (
    `<svg class="${cls}"${style} width="${px}" height="${px}" viewBox="0 0 ${MINI_VIEW} ${MINI_VIEW}" ` +
    `aria-hidden="${title ? 'false' : 'true'}">${title}${body}</svg>`
  );
}

// Parsed outline elements per index, by county code, size, tint and title: a table scrolling
// through counties clones them instead of writing and parsing the SVG text again.
const outlineNodes = new WeakMap<GeoIndex, Map<string, HTMLSpanElement>>();

/** The outline in a span of class "mini-wrap". */
export function miniOutline(
  code: string,
  size = 36,
  options: MiniOutlineOptions = {},
): HTMLSpanElement {
  const geo = geoNow();
  const markup = () => `<span class="mini-wrap">${miniOutlineSvg(code, size, options, geo)}</span>`;
  if (!geo) return htmlToElement<HTMLSpanElement>(markup());
  let nodes = outlineNodes.get(geo);
  if (!nodes) {
    nodes = new Map();
    outlineNodes.set(geo, nodes);
  }
  const key = JSON.stringify([code, size, options.score ?? null, options.title ?? null]);
  let node = nodes.get(key);
  if (!node) {
    node = htmlToElement<HTMLSpanElement>(markup());
    nodes.set(key, node);
  }
  return node.cloneNode(true) as HTMLSpanElement;
}

// ---- State locator ----

export interface LocatorOptions {
  width?: number;
  maxAspect?: number;
  /** The pin's halo pulses unless this is false. */
  pulse?: boolean;
}

interface StateFrame {
  abbr: string;
  fips: string;
  view: { w: number; h: number };
  placement: Placement;
  outline: string;
  mesh: string;
}

interface CountyPin {
  d: string;
  /** Placed centroid, or null when the county has no geometry in the state. */
  at: [number, number] | null;
}

const PAD_SHARE = 0.06;
const DOT_PX = 3.6;
const HALO_SCALE = 2.4;

const stateFrames = new WeakMap<GeoIndex, Map<string, StateFrame | null>>();
const countyPins = new WeakMap<GeoIndex, Map<string, CountyPin>>();

/** The state's 2-digit FIPS code from a FIPS code (padded) or a postal abbreviation. */
function stateFipsOf(state: string): string {
  const t = String(state).trim();
  return /^\d{1,2}$/.test(t) ? t.padStart(2, '0') : (ABBR_TO_FIPS[t.toUpperCase()] ?? '');
}

function stateFrame(geo: GeoIndex, fips: string): StateFrame | null {
  let cache = stateFrames.get(geo);
  if (!cache) {
    cache = new Map();
    stateFrames.set(geo, cache);
  }
  let frame = cache.get(fips);
  if (frame === undefined) {
    const region = geo.states.find((s) => s.fips === fips);
    frame = null;
    if (region) {
      const [x0, y0, x1, y1] = region.bbox;
      const pad = PAD_SHARE * Math.max(x1 - x0, y1 - y0);
      const placement = { x0: x0 - pad, y0: y0 - pad, s: 1, dx: 0, dy: 0 };
      frame = {
        abbr: region.abbr,
        fips,
        view: { w: x1 - x0 + 2 * pad, h: y1 - y0 + 2 * pad },
        placement,
        outline: placePath(geo.statePaths[region.abbr] ?? '', placement),
        mesh: placePath(geo.stateCountyMesh(fips), placement),
      };
    }
    cache.set(fips, frame);
  }
  return frame;
}

function countyPin(geo: GeoIndex, frame: StateFrame, code: string): CountyPin {
  let cache = countyPins.get(geo);
  if (!cache) {
    cache = new Map();
    countyPins.set(geo, cache);
  }
  const key = frame.fips + ':' + code;
  let pin = cache.get(key);
  if (!pin) {
    const records = (geo.byFips[code] ?? []).filter((r) => r.stateFips === frame.fips);
    const d = records.map((r) => placePath(geo.svgPaths[r.id] ?? '', frame.placement)).join('');
    let at: [number, number] | null = null;
    if (records.length) {
      const total = records.reduce((sum, r) => sum + r.area, 0);
      const weight = (r: AreaRecord) => (total > 0 ? r.area / total : 1 / records.length);
      const cx = records.reduce((sum, r) => sum + r.centroid[0] * weight(r), 0);
      const cy = records.reduce((sum, r) => sum + r.centroid[1] * weight(r), 0);
      at = [cx - frame.placement.x0, cy - frame.placement.y0];
    }
    pin = { d, at };
    cache.set(key, pin);
  }
  return pin;
}

/**
 * A state's outline and county borders with one county filled and pinned. The state is a FIPS
 * code or a postal abbreviation; the empty text while the geometry has not arrived or when the
 * state has none.
 */
export function stateLocatorSvg(
  state: string,
  code: string,
  options: LocatorOptions = {},
  geo: GeoIndex | null = geoNow(),
): string {
  if (!geo) return '';
  const frame = stateFrame(geo, stateFipsOf(state));
  if (!frame) return '';
  const width = options.width ?? 160;
  const maxAspect = options.maxAspect ?? 1.1;
  const { w, h } = frame.view;
  const height = Math.round(Math.min(width * maxAspect, (width * h) / w));
  const unitsPerPx = Math.max(w / width, h / height);
  const pin = countyPin(geo, frame, code);
  const label = escapeHtml('Location in ' + frame.abbr);
  let svg =
    `<svg class="locator" role="img" aria-label="${label}" width="${width}" height="${height}" ` +
    `viewBox="0 0 ${round2(w)} ${round2(h)}">` +
    `<path class="loc-state" d="${frame.outline}"/>` +
    `<path class="loc-mesh" d="${frame.mesh}"/>` +
    (pin.d ? `<path class="loc-county" d="${pin.d}"/>` : '') +
    `<path class="loc-edge" d="${frame.outline}"/>`;
  if (pin.at) {
    const r = DOT_PX * unitsPerPx;
    const [x, y] = pin.at.map(round2);
    const halo = options.pulse === false ? 'loc-halo still' : 'loc-halo';
    svg +=
      `<circle class="${halo}" cx="${x}" cy="${y}" r="${round2(r * HALO_SCALE)}"/>` +
      `<circle class="loc-dot" cx="${x}" cy="${y}" r="${round2(r)}"/>`;
  }
  return svg + '</svg>';
}
