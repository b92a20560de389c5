// Routing paths and drip lines between things on the lot: which pairs to link (a spanning tree,
// or a ring with spokes to a hub), a search per pair over the grid with the ends' own cells
// opened at their doors, lines cleaned into straight or flowing runs, and door tails.
import type { Bounds } from './fence';
import { inRect, lineLength } from './geom';
import { CLEAR_M, Grid, type Footprint } from './grid';
import { searchGrid, searchNatural } from './search';
import type { Line, PathStyle, Pt } from './types';

export interface Stop extends Footprint {
  /** The doorstep, when the thing has a door. */
  door?: Pt;
  /** A point just inside the door. */
  doorIn?: Pt;
}

export interface RouteOptions {
  bounds: Bounds;
  /** Line width in metres. */
  w: number;
  cell: number;
  tails: boolean;
  style: PathStyle;
  net?: 'simple' | 'plentiful' | 'pair';
  cut?: readonly (readonly [string, string])[];
  /** The last routing of the same network and what moved since: only links it touches route again. */
  reuse?: Reuse;
}

export interface Reuse {
  last: Routed;
  /** The ids of the things that moved, came or went. */
  ids: ReadonlySet<string>;
  /** Their footprints as they were and as they are: a kept line stays clear of all of them. */
  feet: readonly Footprint[];
}

export interface Routed {
  lines: Line[];
  failed: number;
  /** Per line: whether its start and its end fade. */
  soft: [boolean, boolean][];
  /** Per line: the ids at its two ends. */
  ends: [string, string][];
  /** A plentiful network's hub. */
  hub?: Pt;
}

/** The id a plentiful network's hub goes by at a spoke's end. */
export const HUB = '#hub';
/** Ring links longer than this many median links are left out. */
const RING_KEEP = 2.2;
/** Without an inside point, a door opens the cells this many cells round its doorstep. */
const DOOR_NEAR_CELLS = 1.5;
const DOOR_BEHIND_CELLS = 1;
const DOOR_SIDE_CELLS = 1.2;
/** A line stops this far outside a footprint it ends on, found by this many halvings. */
const FOOT_MARGIN_M = 0.1;
const HALVINGS = 20;
const MIN_LINE_M = 0.05;
/** Natural lines are cut down then smoothed this many rounds. */
const SMOOTH_ROUNDS = 2;
/** A re-route keeps the hub while the middle of the stops stays this close to it (m). */
const HUB_KEEP_M = 1.5;

/** The grid cell size: 0.5 m, coarser for the grid style on big lots. */
export function cellFor(style: PathStyle, b: Bounds): number {
  const side = Math.max(b.maxX - b.minX, b.maxZ - b.minZ);
  return style === 'grid' ? Math.max(0.5, side / 220) : 0.5;
}

const pointOf = (s: Stop): Pt => s.door ?? [s.x, s.z];
const dist = (a: Pt, b: Pt): number => Math.hypot(b[0] - a[0], b[1] - a[1]);

/** A minimum spanning tree over the points, grown from the first, its pairs shortest first. */
export function spanningPairs(pts: readonly Pt[]): [number, number][] {
  const n = pts.length;
  if (n < 2) return [];
  const inTree = new Uint8Array(n);
  const best = new Float64Array(n).fill(Infinity);
  const link = new Int32Array(n).fill(0);
  inTree[0] = 1;
  for (let i = 1; i < n; i++) best[i] = dist(pts[0], pts[i]);
  const pairs: [number, number, number][] = [];
  for (let added = 1; added < n; added++) {
    let m = -1;
    for (let i = 0; i < n; i++) if (!inTree[i] && (m < 0 || best[i] < best[m])) m = i;
    inTree[m] = 1;
    pairs.push([link[m], m, best[m]]);
    for (let i = 0; i < n; i++) {
      const d = dist(pts[m], pts[i]);
      if (!inTree[i] && d < best[i]) {
        best[i] = d;
        link[i] = m;
      }
    }
  }
  return pairs.sort((a, b) => a[2] - b[2]).map(([a, b]) => [a, b]);
}

/** A ring round the hub through neighbouring stops (overlong links left out), then a spoke from each stop. */
export function ringPairs(pts: readonly Pt[], hub: Pt): [number, number][] {
  const order = pts
    .map((_, i) => i)
    .sort(
      (a, b) =>
        Math.atan2(pts[a][1] - hub[1], pts[a][0] - hub[0]) -
        Math.atan2(pts[b][1] - hub[1], pts[b][0] - hub[0]),
    );
  const ring = order.map((a, i): [number, number, number] => {
    const b = order[(i + 1) % order.length];
    return [a, b, dist(pts[a], pts[b])];
  });
  const lens = ring.map((r) => r[2]).sort((a, b) => a - b);
  const mid =
    lens.length % 2
      ? lens[(lens.length - 1) / 2]
      : (lens[lens.length / 2 - 1] + lens[lens.length / 2]) / 2;
  const kept = ring.filter((r) => r[2] <= RING_KEEP * mid).sort((a, b) => a[2] - b[2]);
  return [
    ...kept.map(([a, b]): [number, number] => [a, b]),
    ...pts.map((_, i): [number, number] => [i, -1]),
  ];
}

/** The cells of a stop opened for its search: near its door only, or all of them without one. */
function doorCells(g: Grid, s: Stop): number[] {
  const own = g.cellsOf.get(s.id) ?? [];
  if (!s.door) return own;
  const [dx, dz] = s.door;
  if (!s.doorIn) return own.filter((k) => dist(g.centre(k), s.door!) <= DOOR_NEAR_CELLS * g.cell);
  const l = dist(s.door, s.doorIn) || 1;
  const out: Pt = [(dx - s.doorIn[0]) / l, (dz - s.doorIn[1]) / l];
  return own.filter((k) => {
    const [x, z] = g.centre(k);
    const along = (x - dx) * out[0] + (z - dz) * out[1];
    const across = -(x - dx) * out[1] + (z - dz) * out[0];
    return along >= -DOOR_BEHIND_CELLS * g.cell && Math.abs(across) <= DOOR_SIDE_CELLS * g.cell;
  });
}

/** Natural lines: jump to the farthest point in clear sight, then cut the corners. */
export function cleanNatural(g: Grid, pts: readonly Pt[]): Line {
  const out: Pt[] = [pts[0]];
  let i = 0;
  while (i < pts.length - 1) {
    let j = pts.length - 1;
    while (j > i + 1 && !g.clear(pts[i], pts[j])) j--;
    out.push(pts[j]);
    i = j;
  }
  return chaikin(out, SMOOTH_ROUNDS);
}

/** Corner cutting: each segment becomes its points at 1/4 and 3/4, the ends kept. */
export function chaikin(line: readonly Pt[], rounds: number): Line {
  let cur = line.map((p): Pt => [p[0], p[1]]);
  for (let r = 0; r < rounds && cur.length > 2; r++) {
    const next: Pt[] = [cur[0]];
    for (let i = 0; i < cur.length - 1; i++) {
      const a = cur[i];
      const b = cur[i + 1];
      next.push([a[0] * 0.75 + b[0] * 0.25, a[1] * 0.75 + b[1] * 0.25]);
      next.push([a[0] * 0.25 + b[0] * 0.75, a[1] * 0.25 + b[1] * 0.75]);
    }
    next.push(cur[cur.length - 1]);
    cur = next;
  }
  return cur;
}

/** The corner of an L from a to b that keeps to free cells (either corner), or null. */
function lCorner(g: Grid, a: Pt, b: Pt): Pt | null | 'straight' {
  if ((Math.abs(a[0] - b[0]) < 1e-9 || Math.abs(a[1] - b[1]) < 1e-9) && g.clear(a, b))
    return 'straight';
  for (const c of [[b[0], a[1]] as Pt, [a[0], b[1]] as Pt])
    if (g.clear(a, c) && g.clear(c, b)) return c;
  return null;
}

/** Grid lines: runs to the farthest point one straight run or one L away, collinear points dropped. */
export function cleanGrid(g: Grid, pts: readonly Pt[]): Line {
  const out: Pt[] = [pts[0]];
  let i = 0;
  while (i < pts.length - 1) {
    let j = pts.length - 1;
    let how: Pt | null | 'straight' = null;
    for (; j > i; j--) {
      how = lCorner(g, pts[i], pts[j]);
      if (how) break;
    }
    if (j === i) {
      j = i + 1;
      how = [pts[j][0], pts[i][1]];
    }
    if (how && how !== 'straight') out.push(how);
    out.push(pts[j]);
    i = j;
  }
  return dropCollinear(out);
}

function dropCollinear(line: readonly Pt[]): Line {
  const out: Pt[] = [];
  for (const p of line) {
    if (out.length > 0 && dist(out[out.length - 1], p) < 1e-9) continue;
    if (out.length >= 2) {
      const a = out[out.length - 2];
      const b = out[out.length - 1];
      const cross = (b[0] - a[0]) * (p[1] - b[1]) - (b[1] - a[1]) * (p[0] - b[0]);
      if (Math.abs(cross) < 1e-9) out.pop();
    }
    out.push(p);
  }
  return out;
}

function inFoot(s: Stop, p: Pt, m: number): boolean {
  if (s.hw !== undefined && s.hd !== undefined)
    return inRect(p[0], p[1], { x: s.x, z: s.z, rot: s.rot, hw: s.hw, hd: s.hd }, m);
  return dist(p, [s.x, s.z]) <= s.r + m;
}

/** Cuts the end of a line (its last point inside) where it enters the stop's footprint. */
function cutAtFoot(line: Line, s: Stop): Line {
  let k = line.length - 1;
  while (k > 0 && inFoot(s, line[k - 1], FOOT_MARGIN_M)) k--;
  if (k === 0) return line;
  let out = line[k - 1];
  let inn = line[k];
  for (let h = 0; h < HALVINGS; h++) {
    const mid: Pt = [(out[0] + inn[0]) / 2, (out[1] + inn[1]) / 2];
    if (inFoot(s, mid, FOOT_MARGIN_M)) inn = mid;
    else out = mid;
  }
  return [...line.slice(0, k), out];
}

/** Adds a door tail or cuts a soft end at the line's last point; true when the end is soft. */
function tail(line: Line, s: Stop | null): boolean {
  if (!s) return false;
  if (s.door) {
    if (s.doorIn) line.push(s.doorIn);
    return false;
  }
  const cut = cutAtFoot(line, s);
  line.length = 0;
  line.push(...cut);
  return true;
}

/** The hub: the middle of the stops (the nearest free cell when blocked), or the last one kept. */
function hubOf(g: Grid, pts: readonly Pt[], reuse: Reuse | undefined): Pt {
  const c: Pt = [
    pts.reduce((s, p) => s + p[0], 0) / pts.length,
    pts.reduce((s, p) => s + p[1], 0) / pts.length,
  ];
  const last = reuse?.last.hub;
  if (last && dist(last, c) <= HUB_KEEP_M && g.blocked[g.at(last[0], last[1])] === 0) return last;
  const k = g.nearestFree(g.at(c[0], c[1]));
  return g.blocked[g.at(c[0], c[1])] > 0 ? g.centre(k) : c;
}

/** True when a line passes within `m` of a footprint. */
function nears(line: Line, f: Footprint, m: number, step: number): boolean {
  for (let i = 1; i < line.length; i++) {
    const [ax, az] = line[i - 1];
    const len = dist(line[i - 1], line[i]);
    const n = Math.max(1, Math.ceil(len / step));
    for (let k = 0; k <= n; k++) {
      const t = k / n;
      const p: Pt = [ax + (line[i][0] - ax) * t, az + (line[i][1] - az) * t];
      if (inFoot(f, p, m)) return true;
    }
  }
  return false;
}

/**
 * The lines of the last routing that stand as they are, by their ends' ids: neither end moved,
 * and the line keeps clear of every footprint that moved (where it was and where it is).
 */
function keptLines(reuse: Reuse | undefined, grow: number, step: number): Map<string, number> {
  const kept = new Map<string, number>();
  if (!reuse) return kept;
  reuse.last.ends.forEach(([a, b], i) => {
    if (reuse.ids.has(a) || reuse.ids.has(b)) return;
    const line = reuse.last.lines[i];
    if (reuse.feet.some((f) => nears(line, f, grow, step))) return;
    kept.set(`${a}|${b}`, i);
    kept.set(`${b}|${a}`, i);
  });
  return kept;
}

/** Marks the cells under a kept line as used, so new lines share it as they would have. */
function markUsed(g: Grid, line: Line): void {
  for (let i = 1; i < line.length; i++) {
    const n = Math.max(1, Math.ceil(dist(line[i - 1], line[i]) / (g.cell / 2)));
    for (let k = 0; k <= n; k++) {
      const t = k / n;
      const [ax, az] = line[i - 1];
      g.used[g.at(ax + (line[i][0] - ax) * t, az + (line[i][1] - az) * t)] = 1;
    }
  }
}

/**
 * Routes lines linking the stops round the obstacles. Given the last routing of the same
 * network (`reuse`), a link whose ends did not move and whose line stays clear of what moved
 * keeps its line, and only the others are searched again.
 */
export function routePaths(
  stops: readonly Stop[],
  obstacles: readonly Footprint[],
  o: RouteOptions,
): Routed {
  const g = new Grid(o.bounds, o.cell);
  const grow = o.w / 2 + CLEAR_M;
  for (const f of obstacles) g.block(f, grow);
  const pts = stops.map(pointOf);
  let hub: Pt | null = null;
  let pairs: [number, number][];
  if (o.net === 'plentiful' && stops.length >= 3) {
    hub = hubOf(g, pts, o.reuse);
    pairs = ringPairs(pts, hub);
  } else pairs = spanningPairs(pts);
  const cut = new Set((o.cut ?? []).flatMap(([a, b]) => [`${a}|${b}`, `${b}|${a}`]));
  const idOf = (i: number): string => (i < 0 ? HUB : stops[i].id);
  const out: Routed = { lines: [], failed: 0, soft: [], ends: [] };
  if (hub) out.hub = hub;
  const last = o.reuse?.last;
  const kept = keptLines(o.reuse, grow, g.cell / 2);
  // a spoke keeps its line only while the hub stays where it was
  const keep = (a: number, b: number): number | undefined =>
    (a < 0 || b < 0) && last?.hub !== hub ? undefined : kept.get(`${idOf(a)}|${idOf(b)}`);
  for (const [a, b] of pairs) {
    const i = keep(a, b);
    if (i !== undefined) markUsed(g, last!.lines[i]);
  }
  for (const [a, b] of pairs) {
    if (cut.has(`${idOf(a)}|${idOf(b)}`)) continue;
    const i = keep(a, b);
    if (i !== undefined) {
      out.lines.push(last!.lines[i]);
      out.soft.push(last!.soft[i]);
      out.ends.push(last!.ends[i]);
      continue;
    }
    const sa = a < 0 ? null : stops[a];
    const sb = b < 0 ? null : stops[b];
    const opened = [...(sa ? doorCells(g, sa) : []), ...(sb ? doorCells(g, sb) : [])];
    for (const k of opened) g.blocked[k]--;
    const pa = a < 0 ? hub! : pts[a];
    const pb = b < 0 ? hub! : pts[b];
    const search = o.style === 'grid' ? searchGrid : searchNatural;
    const found = search(g, g.at(pa[0], pa[1]), g.at(pb[0], pb[1]));
    let line: Line;
    if (found.through) out.failed++;
    else {
      for (const k of found.cells) g.used[k] = 1;
      const raw: Pt[] = [pa, ...found.cells.slice(1, -1).map((k) => g.centre(k)), pb];
      line = o.style === 'grid' ? cleanGrid(g, raw) : cleanNatural(g, raw);
    }
    for (const k of opened) g.blocked[k]++;
    if (found.through) continue;
    const soft: [boolean, boolean] = [false, false];
    if (o.tails) {
      soft[1] = tail(line!, sb);
      line!.reverse();
      soft[0] = tail(line!, sa);
      line!.reverse();
    }
    if (lineLength(line!) < MIN_LINE_M) continue;
    out.lines.push(line!);
    out.soft.push(soft);
    out.ends.push([idOf(a), idOf(b)]);
  }
  return out;
}
