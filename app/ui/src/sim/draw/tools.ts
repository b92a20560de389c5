// The Draw panel's tool: paths between things (a network, all buildings, two picked ones, or
// tapped stops), fences post by post or fitted by Smart fill, and drip lines from the rain tank
// to the beds. Builds live in the design document; every new or edited build is one save.
import type { DrawnBuild } from '../design/types';
import { fmtUsd } from '../solvane';
import { AreaCache } from './area';
import {
  placeGates,
  POST_MIN_M,
  runsCross,
  runsOf,
  snapPost,
  squareUp,
  type Bounds,
} from './fence';
import { inRect, lineDist } from './geom';
import { FT_TO_M, M2_TO_FT2, M_TO_FT } from '../units';
import { fenceGuide, type GuideShape } from './guide';
import { PATH_WIDTHS } from './materials';
import { smartOutline } from './outline';
import { readBuild } from './read';
import type { Footprint } from './grid';
import { RouteMemo } from './memo';
import { cellFor, chaikin, routePaths, type RouteOptions, type Routed, type Stop } from './route';
import { takeoff, type Takeoff } from './takeoff';
import {
  BED,
  defaultStops,
  footprintOf,
  HOMES,
  isBuilding,
  isScenery,
  stopOf,
  TANKS,
  type ToolItem,
} from './things';
import {
  buildId,
  type Build,
  type DripBuild,
  type FenceBuild,
  type FenceKey,
  type Line,
  type PathBuild,
  type PathStyle,
  type Pt,
  type SurfaceKey,
  type WidthKey,
} from './types';

export interface ToolsHost {
  items(): ToolItem[];
  bounds(): Bounds;
  groundAt(x: number, y: number): { x: number; z: number } | null;
  pick(x: number, y: number): string | null;
  builds(): DrawnBuild[];
  /** Stores the builds: one history step unless the designer is re-routing. */
  save(builds: DrawnBuild[]): void;
  toast(text: string): void;
  now(): number;
  random(): number;
}

export type Tab = 'path' | 'fence' | 'drip';

export interface Pair {
  a: string | null;
  b: string | null;
  /** Bends clicked on the ground. */
  pts: Pt[];
}

const DRIP_W = 0.1;
/** A drawn path piece is picked within this of its edge. */
const PICK_M = 0.3;
/** Bends of a drawn pair path are simplified at these tolerances, and smoothed this often. */
const PAIR_SIMPLIFY_GRID = 1.2;
const PAIR_SIMPLIFY_NATURAL = 0.7;
const PAIR_ROUNDS = 3;
/** A drawn line crossing a building is checked every 0.3 m, 0.15 m inside its footprint. */
const CROSS_STEP_M = 0.3;
const CROSS_INSET_M = 0.15;
/** A press that moves less than this (px) adds a bend; further, it sketches the path. */
const SKETCH_PX = 6;
/** A sketched stroke keeps a point every this far along the ground. */
const SKETCH_STEP_M = 0.25;
const ACRE_M2 = 4046.86;

const s = (n: number): string => (n === 1 ? '' : 's');
const same = (a: unknown, b: unknown): boolean => JSON.stringify(a) === JSON.stringify(b);
const asDrawn = (b: Build): DrawnBuild => b as unknown as DrawnBuild;

export class BuildTools {
  tab: Tab = 'path';
  stops: string[] = [];
  ptype: SurfaceKey = 'chips';
  pwidth: WidthKey = 'barrow';
  pstyle: PathStyle = 'natural';
  pair: Pair | null = null;
  /** A press while both ends of a pair are set: the stroke dragged on the ground so far. */
  sketch: { x: number; y: number; pts: Pt[]; moved: boolean } | null = null;
  ftype: FenceKey = 'garden';
  gates = 1;
  drawing: Pt[] | null = null;
  editing: string | null = null;
  lift = 0;
  readonly open = new Set<string>();
  seg: { id: string; line: number } | null = null;
  alt = false;
  active = false;
  readonly areas = new AreaCache();
  private readonly memo = new RouteMemo();

  constructor(private readonly host: ToolsHost) {}

  // ---- builds

  builds(): Build[] {
    return this.host.builds().flatMap((d) => {
      const b = readBuild(d);
      return b ? [b] : [];
    });
  }

  private store(builds: Build[]): void {
    this.host.save(builds.map(asDrawn));
  }

  private newId(): string {
    return buildId(this.host.now(), () => this.host.random());
  }

  takeoff(b: Build): Takeoff {
    return takeoff(b, { area: this.areas.area });
  }

  // ---- routing

  private bounds(): Bounds {
    return this.host.bounds();
  }

  /**
   * Routes stops round obstacles; a re-route after a change (`again`) searches only the links
   * that touch what moved since this build's last routing.
   */
  private route(
    id: string,
    stops: Stop[],
    obstacles: Footprint[],
    o: RouteOptions,
    again: boolean,
  ): Routed {
    if (!again) return routePaths(stops, obstacles, o);
    const key = JSON.stringify([o, stops.map((s) => s.id)]);
    return this.memo.route(id, key, obstacles, (reuse) =>
      routePaths(stops, obstacles, reuse ? { ...o, reuse } : o),
    );
  }

  /** Routes a path through its stops round everything else (people aside). */
  routePath(b: PathBuild, items = this.host.items(), again = false): Routed {
    const byUid = new Map(items.map((t) => [t.uid, t]));
    const stops = b.stops.flatMap((u) => (byUid.has(u) ? [stopOf(byUid.get(u)!)] : []));
    const b0 = this.bounds();
    const o: RouteOptions = {
      bounds: b0,
      w: PATH_WIDTHS[b.width].m,
      cell: cellFor(b.style, b0),
      tails: true,
      style: b.style,
      net: b.net,
      cut: b.cut,
    };
    return this.route(b.id, stops, items.filter((t) => !t.person).map(footprintOf), o, again);
  }

  /** Routes drip lines from the tank to every bed, beds not in the way. */
  routeDrip(b: DripBuild, items = this.host.items(), again = false): Routed {
    const byUid = new Map(items.map((t) => [t.uid, t]));
    const stops = [b.source, ...b.beds].flatMap((u) =>
      byUid.has(u) ? [stopOf(byUid.get(u)!)] : [],
    );
    const beds = new Set(b.beds);
    const b0 = this.bounds();
    const o: RouteOptions = {
      bounds: b0,
      w: DRIP_W,
      cell: cellFor('natural', b0),
      tails: false,
      style: 'natural',
    };
    const obstacles = items.filter((t) => !t.person && !beds.has(t.uid)).map(footprintOf);
    return this.route(b.id, stops, obstacles, o, again);
  }

  /** A pair path's line: doorstep, the bends, doorstep; without bends it is routed. */
  private pairLines(
    b: PathBuild,
    items: ToolItem[],
  ): { lines: Line[]; soft?: [boolean, boolean][] } | null {
    const [a, z] = b.stops.map((u) => items.find((t) => t.uid === u));
    if (!a || !z) return null;
    if (!b.sketch || b.sketch.length === 0) {
      const r = this.routePath(b, items);
      return r.lines.length > 0 ? { lines: r.lines, soft: r.soft } : null;
    }
    const ends = (t: ToolItem): Pt => t.door ?? [t.x, t.z];
    const inner = b.sketch.filter(([x, zz]) => !inFoot(a, x, zz, 0.4) && !inFoot(z, x, zz, 0.4));
    let line: Line = simplify(
      [ends(a), ...inner, ends(z)],
      b.style === 'grid' ? PAIR_SIMPLIFY_GRID : PAIR_SIMPLIFY_NATURAL,
    );
    line = b.style === 'grid' ? squareLine(line, b.sketch) : chaikin(line, PAIR_ROUNDS);
    if (a.doorIn) line.unshift(a.doorIn);
    if (z.doorIn) line.push(z.doorIn);
    return { lines: [line] };
  }

  /** Re-routes every path and drip line; saves when any line changed. */
  refresh(): void {
    const items = this.host.items();
    const uids = new Set(items.map((t) => t.uid));
    let changed = false;
    const next: Build[] = [];
    const builds = this.builds();
    this.memo.keepOnly(new Set(builds.map((b) => b.id)));
    for (const b of builds) {
      if (b.kind === 'fence') {
        next.push(b);
        continue;
      }
      if (b.kind === 'drip') {
        if (!uids.has(b.source)) {
          changed = true;
          continue;
        }
        const beds = b.beds.filter((u) => uids.has(u));
        const lines = this.routeDrip({ ...b, beds }, items, true).lines;
        if (!same(lines, b.lines) || beds.length !== b.beds.length) changed = true;
        next.push({ ...b, beds, lines });
        continue;
      }
      const stops = b.stops.filter((u) => uids.has(u));
      if (stops.length < 2) {
        changed = true;
        continue;
      }
      const nb = { ...b, stops };
      const got = b.net === 'pair' ? this.pairLines(nb, items) : this.routePath(nb, items, true);
      if (!got) {
        next.push(nb);
        continue;
      }
      if (!same(got.lines, b.lines) || stops.length !== b.stops.length) changed = true;
      next.push({ ...nb, lines: got.lines, soft: got.soft });
    }
    if (changed) this.store(next);
  }

  // ---- paths

  /** Routes the tapped stops as one network path. */
  drawTapped(): void {
    if (this.stops.length < 2) {
      this.host.toast('Tap at least two things to connect');
      return;
    }
    this.addNetwork(this.stops, undefined);
  }

  /** Links every building, the shortest way or the plentiful way. */
  connectAll(net: 'simple' | 'plentiful'): void {
    const buildings = this.host.items().filter(isBuilding);
    if (buildings.length < 2) {
      this.host.toast('Place at least two buildings first');
      return;
    }
    const b = this.newPath(
      buildings.map((t) => t.uid),
      net,
    );
    const r = this.routePath(b);
    if (r.lines.length === 0) {
      this.host.toast("Couldn't find a way through. Move things apart a little.");
      return;
    }
    const kept = this.builds().filter(
      (x) => !(x.kind === 'path' && (x.net === 'simple' || x.net === 'plentiful')),
    );
    this.store([...kept, { ...b, lines: r.lines, soft: r.soft }]);
    const kind = net === 'plentiful' ? 'Plentiful paths' : 'Paths';
    const failed = r.failed > 0 ? ` · ${r.failed} link${s(r.failed)} couldn't get through` : '';
    this.host.toast(`${kind} between ${buildings.length} buildings${failed}`);
  }

  private newPath(stops: string[], net: PathBuild['net']): PathBuild {
    const b: PathBuild = {
      kind: 'path',
      id: this.newId(),
      type: this.ptype,
      width: this.pwidth,
      stops,
      lines: [],
      style: this.pstyle,
    };
    if (net) b.net = net;
    return b;
  }

  private addNetwork(stops: string[], net: PathBuild['net']): boolean {
    const b = this.newPath(stops, net);
    const r = this.routePath(b);
    if (r.lines.length === 0) {
      this.host.toast("Couldn't find a way through. Move things apart a little.");
      return false;
    }
    this.store([...this.builds(), { ...b, lines: r.lines, soft: r.soft }]);
    if (r.failed > 0)
      this.host.toast(
        `${r.failed} link${s(r.failed)} couldn't get through and ${r.failed === 1 ? 'was' : 'were'} left out`,
      );
    else this.host.toast('Path drawn. Draw another, or move things: it follows them.');
    return true;
  }

  /** Adds a thing to the tapped stops, or takes it off. */
  tapStop(uid: string): void {
    const t = this.host.items().find((x) => x.uid === uid);
    if (!t || t.person) return;
    this.stops = this.stops.includes(uid)
      ? this.stops.filter((u) => u !== uid)
      : [...this.stops, uid];
  }

  /** Drops stops of things that are gone; with none left, takes the default stops. */
  freshStops(): void {
    const items = this.host.items();
    const uids = new Set(items.map((t) => t.uid));
    this.stops = this.stops.filter((u) => uids.has(u));
    if (this.stops.length === 0) this.stops = defaultStops(items);
  }

  startPair(): void {
    this.pair = { a: null, b: null, pts: [] };
  }

  /** A click while picking two buildings: the ends, then bends on the ground. */
  private pairClick(uid: string | null, ground: Pt | null): void {
    const p = this.pair!;
    const t = uid ? this.host.items().find((x) => x.uid === uid && !x.person) : undefined;
    if (!p.a) {
      if (t) p.a = t.uid;
      else this.host.toast('Tap the building the path starts from');
      return;
    }
    if (!p.b) {
      if (t && t.uid === p.a)
        this.host.toast("That's where it starts. Tap the building it goes to");
      else if (t) p.b = t.uid;
      else this.host.toast('Tap the building the path goes to');
      return;
    }
    if (ground) p.pts.push(ground);
  }

  /** A press on the lot while capturing: a pair with both ends set takes it as a sketch. */
  pressSketch(x: number, y: number): boolean {
    if (!this.active || this.tab !== 'path' || !this.pair?.a || !this.pair.b) return false;
    this.sketch = { x, y, pts: [], moved: false };
    return true;
  }

  /** The pointer dragged while sketching: a point on the ground every 0.25 m. */
  dragSketch(x: number, y: number): void {
    const s = this.sketch;
    if (!s) return;
    if (!s.moved) {
      if (Math.hypot(x - s.x, y - s.y) < SKETCH_PX) return;
      s.moved = true;
      const from = this.host.groundAt(s.x, s.y);
      if (from) s.pts.push([from.x, from.z]);
    }
    const g = this.host.groundAt(x, y);
    const last = s.pts[s.pts.length - 1];
    if (g && (!last || Math.hypot(g.x - last[0], g.z - last[1]) >= SKETCH_STEP_M))
      s.pts.push([g.x, g.z]);
  }

  /** The release: a press that hardly moved adds a bend; a drag finishes the path along it. */
  releaseSketch(x: number, y: number): void {
    const s = this.sketch;
    this.sketch = null;
    if (!s || !this.pair) return;
    if (!s.moved) {
      this.click(x, y);
      return;
    }
    this.pair.pts.push(...s.pts);
    this.finishPair();
  }

  /** The fence guide for the pointer at a screen point, while a fence is being drawn. */
  guideAt(x: number, y: number): GuideShape | null {
    if (!this.active || this.tab !== 'fence' || !this.drawing) return null;
    const g = this.host.groundAt(x, y);
    return g ? fenceGuide(this.drawing, [g.x, g.z], this.bounds(), this.alt) : null;
  }

  /** Takes back the last bend, else the second end, else the first. */
  pairBack(): void {
    const p = this.pair;
    if (!p) return;
    if (p.pts.length > 0) p.pts.pop();
    else if (p.b) p.b = null;
    else if (p.a) p.a = null;
  }

  finishPair(): void {
    const p = this.pair;
    if (!p?.a || !p.b) return;
    const items = this.host.items();
    const b = this.newPath([p.a, p.b], 'pair');
    if (p.pts.length > 0) b.sketch = p.pts.map((q): Pt => [q[0], q[1]]);
    const got = this.pairLines(b, items);
    this.pair = null;
    if (!got || got.lines.length === 0) {
      this.host.toast("Couldn't draw that path. Try again.");
      return;
    }
    this.store([...this.builds(), { ...b, lines: got.lines, soft: got.soft }]);
    const through = items.find(
      (t) =>
        isBuilding(t) && t.uid !== p.a && t.uid !== p.b && got.lines.some((l) => crossesFoot(l, t)),
    );
    this.host.toast(
      through
        ? `Path drawn, but it runs through the ${through.name}. Undo and draw it round, or move the ${through.name}.`
        : 'Path drawn. Draw another, or move things: it follows them.',
    );
  }

  /** True when the thing is a stop of any path. */
  onPath(uid: string): boolean {
    return this.builds().some((b) => b.kind === 'path' && b.stops.includes(uid));
  }

  /** The inspector's path toggle: takes the thing off every path, or joins the nearest path to it. */
  togglePathStop(uid: string): void {
    const builds = this.builds();
    if (this.onPath(uid)) {
      const next = builds.flatMap((b): Build[] => {
        if (b.kind !== 'path' || !b.stops.includes(uid)) return [b];
        const stops = b.stops.filter((u) => u !== uid);
        if (b.net === 'pair' || stops.length < 2) return [];
        const nb: PathBuild = { ...b, stops };
        if (b.cut) nb.cut = b.cut.filter((c) => !c.includes(uid));
        const r = this.routePath(nb);
        return [{ ...nb, lines: r.lines, soft: r.soft }];
      });
      this.store(next);
      this.host.toast('Took the path off it');
      return;
    }
    const items = this.host.items();
    const t = items.find((x) => x.uid === uid);
    if (!t) return;
    const nets = builds.filter((b): b is PathBuild => b.kind === 'path' && b.net !== 'pair');
    const near = nets
      .map((b) => ({ b, d: Math.min(...b.lines.map((l) => lineDist(t.x, t.z, l))) }))
      .sort((x, y) => x.d - y.d)[0];
    let nb: PathBuild;
    if (near) nb = { ...near.b, stops: [...near.b.stops, uid] };
    else {
      const others = items.filter((x) => x.uid !== uid && !x.person && !isScenery(x.builder));
      const homes = others.filter((x) => HOMES.has(x.builder));
      const pool = homes.length > 0 ? homes : others;
      if (pool.length === 0) {
        this.host.toast('Nothing to run a path from yet');
        return;
      }
      const from = pool.reduce((a, c) =>
        Math.hypot(a.x - t.x, a.z - t.z) <= Math.hypot(c.x - t.x, c.z - t.z) ? a : c,
      );
      nb = this.newPath([from.uid, uid], undefined);
    }
    const r = this.routePath(nb, items);
    if (r.lines.length === 0 || r.ends.every((e) => !e.includes(uid))) {
      this.host.toast("Couldn't route a path to it from here");
      return;
    }
    const line = { ...nb, lines: r.lines, soft: r.soft };
    this.store(near ? builds.map((b) => (b.id === nb.id ? line : b)) : [...builds, line]);
    this.host.toast('Joined the path to it · ⌘Z undoes it');
  }

  // ---- path pieces

  /** Selects the path piece under a ground point; true when one was hit. */
  pickSegmentAt(x: number, z: number): boolean {
    let best: { id: string; line: number; d: number } | null = null;
    for (const b of this.builds()) {
      if (b.kind !== 'path') continue;
      const half = PATH_WIDTHS[b.width].m / 2 + PICK_M;
      b.lines.forEach((l, i) => {
        const d = lineDist(x, z, l);
        if (d <= half && (!best || d < best.d)) best = { id: b.id, line: i, d };
      });
    }
    const hit = best as { id: string; line: number } | null;
    this.seg = hit ? { id: hit.id, line: hit.line } : null;
    if (this.seg) this.host.toast('Path piece selected · Delete removes it, Esc lets go');
    return this.seg !== null;
  }

  /** Removes the selected piece: the whole path when it is a pair or has one line, else cuts its link. */
  deleteSegment(): boolean {
    const sel = this.seg;
    if (!sel) return false;
    this.seg = null;
    const builds = this.builds();
    const b = builds.find((x): x is PathBuild => x.kind === 'path' && x.id === sel.id);
    if (!b) return false;
    let next: Build[];
    if (b.net === 'pair' || b.lines.length <= 1) next = builds.filter((x) => x !== b);
    else {
      const ends = this.routePath(b).ends[sel.line];
      const nb: PathBuild = { ...b, cut: [...(b.cut ?? []), ...(ends ? [ends] : [])] };
      const r = this.routePath(nb);
      next = builds.map((x) => (x === b ? { ...nb, lines: r.lines, soft: r.soft } : x));
    }
    this.store(next);
    this.host.toast('Took that piece of path out · ⌘Z puts it back');
    return true;
  }

  // ---- fences

  startFence(): void {
    this.drawing = [];
    this.editing = null;
  }

  editCorners(id: string): void {
    const f = this.builds().find((b): b is FenceBuild => b.kind === 'fence' && b.id === id);
    if (!f) return;
    this.tab = 'fence';
    this.pair = null;
    this.drawing = f.pts.map((p): Pt => [p[0], p[1]]);
    this.editing = id;
    this.ftype = f.type;
    this.gates = f.gates;
  }

  /** Drops a post at the snapped point under the pointer (closing when it snaps to the first). */
  dropPost(ground: Pt): void {
    const posts = this.drawing;
    if (!posts) return;
    const snap = snapPost(posts, ground, this.bounds(), this.alt);
    if (snap.closes) {
      this.closeFence();
      return;
    }
    const last = posts[posts.length - 1];
    if (last && Math.hypot(snap.pt[0] - last[0], snap.pt[1] - last[1]) < POST_MIN_M) return;
    posts.push(snap.pt);
  }

  undoPost(): void {
    this.drawing?.pop();
  }

  cancelFence(): void {
    this.drawing = null;
    this.editing = null;
  }

  closeFence(): void {
    const posts = this.drawing;
    if (!posts) return;
    if (posts.length < 3) {
      this.host.toast('Drop at least three corner posts');
      return;
    }
    const pts = squareUp(posts, this.alt);
    const old = this.builds().find((b) => b.id === this.editing);
    const f: FenceBuild = {
      kind: 'fence',
      id: old?.id ?? this.newId(),
      type: this.ftype,
      pts,
      gates: this.gates,
    };
    if (old?.kind === 'fence' && old.auto) f.auto = true;
    const builds = this.builds();
    this.store(old ? builds.map((b) => (b === old ? f : b)) : [...builds, f]);
    this.drawing = null;
    this.editing = null;
    if (runsCross(pts))
      this.host.toast('Fence closed, but two of its runs cross. Use Edit corners to fix it.');
  }

  /** The door the first gate goes by: a home's, else any thing's. */
  door(items = this.host.items()): Pt | null {
    return (
      (items.find((t) => HOMES.has(t.builder) && t.door) ?? items.find((t) => t.door))?.door ?? null
    );
  }

  /** Smart fill: fences in everything on the lot. */
  fenceIn(): void {
    const items = this.host.items().filter((t) => !t.person && !isScenery(t.builder));
    if (items.length === 0) {
      this.host.toast('Put a few things on the lot first');
      return;
    }
    const o = smartOutline(
      items.map((t) => ({ ...footprintOf(t), home: HOMES.has(t.builder) })),
      this.bounds(),
    );
    if (!o || o.pts.length < 4) {
      this.host.toast('Not enough room on the lot for a fence');
      return;
    }
    const f: FenceBuild = {
      kind: 'fence',
      id: this.newId(),
      type: this.ftype,
      pts: o.pts,
      gates: Math.max(1, this.gates),
      auto: true,
    };
    this.store([...this.builds().filter((b) => !(b.kind === 'fence' && b.auto)), f]);
    const g = placeGates(f.pts, f.gates, this.door()).length;
    const t = this.takeoff(f);
    const lenFt = Math.round(perimeter(f.pts) * M_TO_FT);
    const shape = o.plain
      ? ''
      : ` · ${o.pts.length} corners, ${areaText(o.leftOutM2)} of empty ground left out`;
    const left =
      o.leftOut > 0 ? ` · ${o.leftOut} thing${s(o.leftOut)} far from the rest left outside` : '';
    this.host.toast(
      `Fenced in your area: ${lenFt.toLocaleString('en-US')} ft${shape}, ${g} gate${s(g)} · ${fmtUsd(t.total)}${left}`,
    );
  }

  // ---- drip

  waterAll(): void {
    const items = this.host.items();
    const beds = items.filter((t) => t.builder === BED);
    if (beds.length === 0) {
      this.host.toast('Place some raised beds first');
      return;
    }
    const tanks = items.filter((t) => TANKS.has(t.builder));
    if (tanks.length === 0) {
      this.host.toast('Place a rain tank (IBC, barrel or cistern) first');
      return;
    }
    const cx = beds.reduce((a, t) => a + t.x, 0) / beds.length;
    const cz = beds.reduce((a, t) => a + t.z, 0) / beds.length;
    const tank = tanks.reduce((a, t) =>
      Math.hypot(a.x - cx, a.z - cz) <= Math.hypot(t.x - cx, t.z - cz) ? a : t,
    );
    const b: DripBuild = {
      kind: 'drip',
      id: this.newId(),
      source: tank.uid,
      beds: beds.map((t) => t.uid),
      lines: [],
      lift: this.lift,
    };
    b.lines = this.routeDrip(b, items).lines;
    this.store([...this.builds().filter((x) => x.kind !== 'drip'), b]);
  }

  // ---- the list

  remove(id: string): void {
    this.store(this.builds().filter((b) => b.id !== id));
    this.open.delete(id);
  }

  // ---- clicks and keys

  /** The tool takes left clicks on the lot: the path tab, or the fence tab while drawing. */
  capturing(): boolean {
    return this.active && (this.tab === 'path' || (this.tab === 'fence' && this.drawing !== null));
  }

  /** A left click on the lot while capturing. */
  click(x: number, y: number): void {
    const g = this.host.groundAt(x, y);
    const ground: Pt | null = g ? [g.x, g.z] : null;
    if (this.tab === 'fence' && this.drawing) {
      if (ground) this.dropPost(ground);
      return;
    }
    if (this.tab !== 'path') return;
    const uid = this.host.pick(x, y);
    if (this.pair) this.pairClick(uid, ground);
    else if (uid) this.tapStop(uid);
  }

  /** True while the tool holds the keys: a fence or a pair being drawn. */
  holdsKeys(): boolean {
    return this.active && (this.drawing !== null || this.pair !== null);
  }

  /** Enter, Esc, Backspace, Delete and ⌘Z while drawing; true when the key was used. */
  key(e: { key: string; metaKey: boolean; ctrlKey: boolean }): boolean {
    const undo = (e.metaKey || e.ctrlKey) && e.key.toLowerCase() === 'z';
    const back = undo || e.key === 'Backspace' || e.key === 'Delete';
    if (this.drawing) {
      if (e.key === 'Enter') this.closeFence();
      else if (e.key === 'Escape') this.cancelFence();
      else if (back) this.undoPost();
      else return false;
      return true;
    }
    if (this.pair) {
      if (e.key === 'Enter') this.finishPair();
      else if (e.key === 'Escape') this.pair = null;
      else if (back) this.pairBack();
      else return false;
      return true;
    }
    return false;
  }

  setTab(tab: Tab): void {
    if (tab === this.tab) return;
    this.tab = tab;
    this.pair = null;
    this.sketch = null;
    this.drawing = null;
    this.editing = null;
  }

  show(): void {
    this.active = true;
    this.freshStops();
  }

  hide(): void {
    this.active = false;
    this.pair = null;
    this.sketch = null;
    this.drawing = null;
    this.editing = null;
  }
}

const perimeter = (pts: readonly Pt[]): number =>
  runsOf(pts).reduce((a, [p, q]) => a + Math.hypot(q[0] - p[0], q[1] - p[1]), 0);

function inFoot(t: ToolItem, x: number, z: number, m: number): boolean {
  if (t.hw !== undefined && t.hd !== undefined)
    return inRect(x, z, { x: t.x, z: t.z, rot: t.rot, hw: t.hw, hd: t.hd }, m);
  return Math.hypot(x - t.x, z - t.z) <= t.r + m;
}

/** True when a line passes 0.15 m or more inside a thing's footprint (checked every 0.3 m). */
function crossesFoot(line: Line, t: ToolItem): boolean {
  for (let i = 1; i < line.length; i++) {
    const [a, b] = [line[i - 1], line[i]];
    const n = Math.max(1, Math.ceil(Math.hypot(b[0] - a[0], b[1] - a[1]) / CROSS_STEP_M));
    for (let k = 0; k <= n; k++) {
      const x = a[0] + ((b[0] - a[0]) * k) / n;
      const z = a[1] + ((b[1] - a[1]) * k) / n;
      if (inFoot(t, x, z, -CROSS_INSET_M)) return true;
    }
  }
  return false;
}

/** Douglas–Peucker simplification. */
export function simplify(line: readonly Pt[], tol: number): Line {
  if (line.length <= 2) return line.map((p): Pt => [p[0], p[1]]);
  let far = 0;
  let at = 0;
  const a = line[0];
  const b = line[line.length - 1];
  for (let i = 1; i < line.length - 1; i++) {
    const d = lineDist(line[i][0], line[i][1], [a, b]);
    if (d > far) {
      far = d;
      at = i;
    }
  }
  if (far <= tol)
    return [
      [a[0], a[1]],
      [b[0], b[1]],
    ];
  return [...simplify(line.slice(0, at + 1), tol).slice(0, -1), ...simplify(line.slice(at), tol)];
}

/** Grid style: inner points on whole feet, each slanted run an L whose corner lies nearer the stroke. */
function squareLine(line: Line, stroke: readonly Pt[]): Line {
  const ft = (v: number): number => Math.round(v * M_TO_FT) * FT_TO_M;
  const pts = line.map((p, i): Pt => (i === 0 || i === line.length - 1 ? p : [ft(p[0]), ft(p[1])]));
  const out: Line = [pts[0]];
  for (let i = 1; i < pts.length; i++) {
    const [a, b] = [pts[i - 1], pts[i]];
    if (Math.abs(a[0] - b[0]) > 1e-6 && Math.abs(a[1] - b[1]) > 1e-6) {
      const c1: Pt = [b[0], a[1]];
      const c2: Pt = [a[0], b[1]];
      out.push(lineDist(c1[0], c1[1], stroke) <= lineDist(c2[0], c2[1], stroke) ? c1 : c2);
    }
    out.push(b);
  }
  return out;
}

/** Empty ground in acres from 0.01 acre (to two decimals), else whole square feet. */
export function areaText(m2: number): string {
  const acres = m2 / ACRE_M2;
  if (acres >= 0.01) return `${acres.toFixed(2)} ${acres >= 1.005 ? 'acres' : 'acre'}`;
  return `${Math.round(m2 * M2_TO_FT2).toLocaleString('en-US')} ft²`;
}
