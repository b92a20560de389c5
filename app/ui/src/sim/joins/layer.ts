// The join layer: every join drawn on the lot as its hardware (gutters with their downspouts,
// tank links, solar wire pairs, cords and hoses routed round the things, buried lines in their
// trench). A new join assembles itself piece by piece and a glowing dot runs along it once;
// proposed joins show as ghosts. A join is rebuilt only when its signature changes.
import {
  AdditiveBlending,
  BoxGeometry,
  CatmullRomCurve3,
  CylinderGeometry,
  ExtrudeGeometry,
  Group,
  Mesh,
  MeshBasicMaterial,
  Shape,
  SphereGeometry,
  Vector3,
  type Material,
} from 'three';
import { FLOWS } from '../flows';
import type { CatalogItem, FlowId } from '../types';
import { eavePoint, footprint, nearestOnOutline, type XZ } from './geometry';
import {
  clipGeometry,
  conduitGeometry,
  diverterGeometry,
  glandGeometry,
  hopperGeometry,
  lbGeometry,
  runnerGeometry,
  screenGeometry,
  strapGeometry,
  teeGeometry,
  weatherheadGeometry,
} from './hardware';
import {
  dropPoint,
  offRoof,
  surfacePath,
  trunkEnd,
  under,
  type Point3,
  type Roof,
} from './roofrun';
import { JoinKit, TRENCH_W, type Built, type MaterialKey } from './kit';
import { groundRoute, liftRoute, NEAR_M } from './route';
import type { ItemShape } from './shapes';
import { scaleOf, type Placed } from './snap';
import type { Join, JoinKind } from './types';

/** What the layer reads of the lot: each thing with its base height, the ground, the lot's half side. */
export interface LayerCtx {
  /** A thing, its base height and the thing it is mounted on. */
  get(uid: string): { p: Placed; y: number; on?: string } | undefined;
  ground(x: number, z: number): number;
  all: readonly { p: Placed; mounted: boolean }[];
  half: number;
}

const GHOST_COLOUR = 0xc8553d;
const KIND_FLOW: Record<JoinKind, FlowId> = {
  gutter: 'water',
  link: 'water',
  hose: 'water',
  overflow: 'water',
  pv: 'electricity',
  cord: 'electricity',
  gas: 'gas',
  gasline: 'gas',
  drain: 'greywater',
};
const TUBE_RADIUS: Partial<Record<JoinKind, number>> = {
  cord: 0.009,
  gas: 0.012,
  hose: 0.014,
  overflow: 0.05,
};
const TUBE_MATERIAL: Partial<Record<JoinKind, MaterialKey>> = {
  cord: 'cord',
  gas: 'rubber',
  hose: 'hose',
  overflow: 'corrugated',
};
const MIN_END_S = 0.6;
const DOT_RADIUS = 0.06;
const DOT_RUN_S = 0.9;
const DOT_AFTER = 0.6;
const ROUTE_STEP_M = 0.5;
const HEAD_HEIGHT_M = 1.8;
/** The first-flush standpipe ends this far above the ground, capped. */
const FLUSH_CAP_M = 0.28;
/** Clips hold a bundle of four wires or more this often. */
const CLIP_EVERY_M = 0.4;
const STRAP_EVERY_M = 0.85;
/** A weatherhead hangs this far below the eave; the LB body sits this far above the ground. */
const WEATHERHEAD_DROP_M = 0.32;
const LB_HEIGHT_M = 0.3;
const OVER_EAVE_M = 0.08;
const WIRE_LIFT_M = 0.02;

type Thing = { p: Placed; y: number; on?: string };
const v3 = ([x, y, z]: Point3): Vector3 => new Vector3(x, y, z);

/** A ground route a join was built along: its ends, the footprints it went round, its points. */
interface RouteMemo {
  a: XZ;
  b: XZ;
  from: string;
  to: string;
  /** The poses of the footprints near enough to bend it. */
  key: string;
  points: XZ[];
}

interface Live {
  sig: string;
  built: Built;
  /** The ground routes it was built along. */
  routes: RouteMemo[];
  t: number;
  playing: boolean;
  dot?: Mesh;
}

const ease = (n: number): number => 1 - (1 - Math.max(0, Math.min(1, n))) ** 3;
const pose = (e: { p: Placed; y: number } | undefined, digits: number): string =>
  e ? [e.p.x, e.p.z, e.p.rot, e.y].map((v) => v.toFixed(digits)).join(',') : '-';

/** People stand aside: no run goes round them. */
const PERSON = /^(man|woman|kid)$/;
type Box = { x0: number; x1: number; z0: number; z1: number };
const boxOf = (pts: readonly XZ[]): Box => ({
  x0: Math.min(...pts.map((q) => q.x)),
  x1: Math.max(...pts.map((q) => q.x)),
  z0: Math.min(...pts.map((q) => q.z)),
  z1: Math.max(...pts.map((q) => q.z)),
});

/** Solar joins grouped by battery and by where the panel stands; the first by id owns the shared run. */
export function solarGroups(
  joins: readonly Join[],
  mountOf: (uid: string) => string | undefined,
): Map<string, Join[]> {
  const groups = new Map<string, Join[]>();
  for (const j of joins) {
    if (j.kind !== 'pv') continue;
    const key = `${j.to}|${mountOf(j.from) ?? ''}`;
    groups.set(key, [...(groups.get(key) ?? []), j]);
  }
  for (const g of groups.values()) g.sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  return groups;
}

export class JoinLayer {
  readonly group = new Group();
  readonly ghosts = new Group();
  readonly live = new Map<string, Live>();
  private readonly kit = new JoinKit();
  private readonly ghostMat = new MeshBasicMaterial({
    color: GHOST_COLOUR,
    transparent: true,
    opacity: 0.55,
    depthWrite: false,
  });
  private groups = new Map<string, Join[]>();
  /** The footprints of the lot's unmounted things (people aside), worked out once a sync. */
  private fps: Map<string, { fp: XZ[]; box: Box }> | null = null;
  /** The route memos of the join being built, while one is. */
  private routes: RouteMemo[] | null = null;

  constructor(private readonly shapeFor: (item: CatalogItem) => ItemShape) {
    this.group.name = 'joins';
    this.ghosts.name = 'join-ghosts';
    this.group.add(this.ghosts);
  }

  private footprints(ctx: LayerCtx): Map<string, { fp: XZ[]; box: Box }> {
    if (!this.fps) {
      this.fps = new Map();
      for (const x of ctx.all) {
        if (x.mounted || PERSON.test(x.p.item.id)) continue;
        const fp = footprint(x.p, this.shapeFor(x.p.item), scaleOf(x.p.item));
        this.fps.set(x.p.uid, { fp, box: boxOf(fp) });
      }
    }
    return this.fps;
  }

  /** The footprints a route from a to b goes round (all but its own things'), with their poses. */
  private nearRoute(
    a: XZ,
    b: XZ,
    skip: readonly string[],
    ctx: LayerCtx,
  ): { fps: XZ[][]; key: string } {
    const x0 = Math.min(a.x, b.x) - NEAR_M;
    const x1 = Math.max(a.x, b.x) + NEAR_M;
    const z0 = Math.min(a.z, b.z) - NEAR_M;
    const z1 = Math.max(a.z, b.z) + NEAR_M;
    const fps: XZ[][] = [];
    const key: string[] = [];
    for (const [uid, f] of this.footprints(ctx)) {
      if (skip.includes(uid)) continue;
      if (f.box.x1 <= x0 || f.box.x0 >= x1 || f.box.z1 <= z0 || f.box.z0 >= z1) continue;
      fps.push(f.fp);
      key.push(`${uid}@${pose(ctx.get(uid), 2)}`);
    }
    return { fps, key: key.join(';') };
  }

  /**
   * Whether a join's ground routes still run where they did: each one's nearby footprints stand
   * as they stood, or, worked out again, it keeps its points (the memos then take the new poses).
   */
  private sameRoutes(routes: RouteMemo[], ctx: LayerCtx): boolean {
    const fresh: string[] = [];
    for (const m of routes) {
      const near = this.nearRoute(m.a, m.b, [m.from, m.to], ctx);
      fresh.push(near.key);
      if (near.key === m.key) continue;
      const r = groundRoute(m.a, m.b, near.fps, ctx.half).points;
      const same =
        r.length === m.points.length &&
        r.every((q, i) => q.x === m.points[i].x && q.z === m.points[i].z);
      if (!same) return false;
    }
    routes.forEach((m, i) => (m.key = fresh[i]));
    return true;
  }

  private sigOf(j: Join, ctx: LayerCtx): string {
    const parts = [
      j.id,
      pose(ctx.get(j.from), 2),
      pose(ctx.get(j.to), 2),
      j.via ? pose(ctx.get(j.via), 2) : '',
      String(j.at ?? ''),
      String(j.hang ?? ''),
      String(j.eave ?? ''),
      String(j.buried ?? ''),
    ];
    if (j.kind === 'pv') {
      const g = [...this.groups.values()].find((x) => x.includes(j)) ?? [j];
      parts.push(g[0].id, ...g.map((m) => `${m.id}:${pose(ctx.get(m.from), 2)}`));
    }
    // what the join's things are mounted on carries their runs across its roof
    for (const u of [j.from, j.to]) {
      const on = ctx.get(u)?.on;
      if (on) parts.push(`${on}@${pose(ctx.get(on), 2)}`);
    }
    return parts.join('|');
  }

  /** Brings the drawn joins in line; answers the joins newly built (not replacing one). */
  sync(joins: readonly Join[], ctx: LayerCtx, animate: boolean, delay = 0): Join[] {
    this.groups = solarGroups(joins, (u) => ctx.get(u)?.on);
    this.fps = null;
    const fresh: Join[] = [];
    const seen = new Set<string>();
    for (const j of joins) {
      seen.add(j.id);
      const sig = this.sigOf(j, ctx);
      const had = this.live.get(j.id);
      if (had && had.sig === sig && this.sameRoutes(had.routes, ctx)) continue;
      const routes: RouteMemo[] = [];
      this.routes = routes;
      const built = this.build(j, ctx);
      this.routes = null;
      if (had) this.drop(had);
      const isNew = !had;
      const l: Live = {
        sig,
        built,
        routes,
        t: isNew && animate ? -delay : built.end + DOT_AFTER + 2,
        playing: isNew && animate,
      };
      this.group.add(built.group);
      if (l.playing && built.path) {
        l.dot = new Mesh(
          new SphereGeometry(DOT_RADIUS, 10, 8),
          new MeshBasicMaterial({
            color: FLOWS[KIND_FLOW[j.kind]].color,
            transparent: true,
            opacity: 0,
            blending: AdditiveBlending,
            depthWrite: false,
          }),
        );
        built.group.add(l.dot);
      }
      this.pose(l);
      this.live.set(j.id, l);
      if (isNew) fresh.push(j);
    }
    for (const [id, l] of this.live) {
      if (seen.has(id)) continue;
      this.drop(l);
      this.live.delete(id);
    }
    this.fps = null;
    return fresh;
  }

  private drop(l: Live): void {
    l.built.group.removeFromParent();
    l.built.group.traverse((o) => {
      const m = o as Mesh;
      if (m.isMesh) m.geometry.dispose();
    });
    if (l.dot) (l.dot.material as Material).dispose();
  }

  /** Steps the assembly and the running dots; true when anything moved. */
  tick(dt: number): boolean {
    let moved = false;
    for (const l of this.live.values()) {
      if (!l.playing) continue;
      l.t += dt;
      this.pose(l);
      moved = true;
      if (l.t > DOT_AFTER * l.built.end + 1) {
        l.playing = false;
        if (l.dot) {
          l.dot.removeFromParent();
          l.dot.geometry.dispose();
          (l.dot.material as Material).dispose();
          l.dot = undefined;
        }
      }
    }
    return moved;
  }

  private pose(l: Live): void {
    const { built, t } = l;
    const done = t >= built.end;
    for (const s of built.steps) {
      const f = done ? 1 : Math.max(0.001, ease((t - s.at) / s.dur));
      s.object.visible = done || t >= s.at;
      s.object.scale[s.axis] = f;
    }
    for (const tube of built.tubes) {
      const f = done ? 1 : Math.max(0, Math.min(1, (t - tube.at) / tube.dur));
      tube.geometry.setDrawRange(0, Math.floor(f * tube.quads) * tube.perQuad);
    }
    if (l.dot && built.path) {
      const a = (t - DOT_AFTER * built.end) / DOT_RUN_S;
      const m = l.dot.material as MeshBasicMaterial;
      if (a < 0 || a > 1) m.opacity = 0;
      else {
        l.dot.position.copy(built.path.getPointAt(a));
        m.opacity = 0.9 * Math.sin(Math.PI * a);
      }
    }
  }

  /** Shows proposed joins as ghosts, leaving out those already shown alike. */
  preview(joins: readonly Join[], ctx: LayerCtx): void {
    this.clearGhosts();
    this.fps = null;
    for (const j of joins) {
      const live = this.live.get(j.id);
      const same = live && live.sig === this.sigOf(j, ctx) && this.sameRoutes(live.routes, ctx);
      if (live && live.built.group.visible && same) continue;
      const built = this.build(j, ctx);
      built.group.traverse((o) => {
        const m = o as Mesh;
        if (!m.isMesh) return;
        m.material = this.ghostMat;
        m.castShadow = false;
        m.receiveShadow = false;
      });
      this.ghosts.add(built.group);
    }
    this.fps = null;
  }

  clearGhosts(): void {
    for (const g of [...this.ghosts.children]) {
      g.removeFromParent();
      g.traverse((o) => {
        const m = o as Mesh;
        if (m.isMesh) m.geometry.dispose();
      });
    }
  }

  /** Hides the joins touching these things, or shows all for null. */
  hideFor(uids: ReadonlySet<string> | null, joins: readonly Join[]): void {
    for (const j of joins) {
      const l = this.live.get(j.id);
      if (!l) continue;
      l.built.group.visible =
        !uids || ![j.from, j.to, j.via].some((u) => u !== undefined && uids.has(u));
    }
  }

  dispose(): void {
    for (const l of this.live.values()) this.drop(l);
    this.live.clear();
    this.clearGhosts();
    this.kit.dispose();
    this.ghostMat.dispose();
    this.group.removeFromParent();
  }

  // ---- building

  private build(j: Join, ctx: LayerCtx): Built {
    const b: Built = { group: new Group(), steps: [], tubes: [], end: MIN_END_S };
    b.group.name = 'join:' + j.id;
    const from = ctx.get(j.from);
    const to = ctx.get(j.to);
    if (!from || !to) return b;
    if (j.kind === 'gutter') this.gutter(b, j, from, to, ctx);
    else if (j.kind === 'link') this.link(b, from, to);
    else if (j.kind === 'pv') this.solar(b, j, ctx);
    else if (j.kind === 'gasline' || j.kind === 'drain') this.trench(b, j, from, to, ctx);
    else this.run(b, j, from, to, ctx);
    b.end = Math.max(
      MIN_END_S,
      ...b.steps.map((s) => s.at + s.dur),
      ...b.tubes.map((t) => t.at + t.dur),
    );
    return b;
  }

  /** Where a run leaves or enters a thing: its footprint point nearest the other end, 8 % in. */
  private port(e: { p: Placed; y: number }, other: XZ, height: number): Vector3 {
    const fp = footprint(e.p, this.shapeFor(e.p.item), scaleOf(e.p.item));
    const best = nearestOnOutline(fp, other);
    const x = best.x + (e.p.x - best.x) * 0.08;
    const z = best.z + (e.p.z - best.z) * 0.08;
    return new Vector3(x, e.y + height, z);
  }

  /** The roof a thing is mounted on, when that thing has a roof. */
  private roofOf(e: Thing, ctx: LayerCtx): Roof | null {
    const on = e.on ? ctx.get(e.on) : undefined;
    if (!on) return null;
    const shape = this.shapeFor(on.p.item);
    return shape.eaves.length > 0 || shape.ridge ? { p: on.p, y: on.y, shape } : null;
  }

  /** A run's first points from a thing: its port, and from a roof across it and down the wall. */
  private leave(e: Thing, other: XZ, height: number, lift: number, ctx: LayerCtx): Vector3[] {
    const port = this.port(e, other, height);
    const roof = this.roofOf(e, ctx);
    if (!roof) return [port];
    const { pts, foot } = offRoof(roof, port, other, lift);
    return [port, ...pts.map(v3), new Vector3(foot.x, ctx.ground(foot.x, foot.z) + lift, foot.z)];
  }

  private top(e: { p: Placed }): number {
    return this.shapeFor(e.p.item).maxY * scaleOf(e.p.item);
  }

  private portHeight(j: Join, e: { p: Placed }, source: boolean): number {
    const top = this.top(e);
    if (j.kind === 'hose' && source) return e.p.item.builder === 'wellpump' ? 0.55 : 0.14;
    if ((j.kind === 'gas' || j.kind === 'gasline') && source) return 0.93 * top;
    if (j.kind === 'pv' && source) return Math.min(0.5, 0.35 * top);
    if (j.kind === 'drain') return 0.05;
    return Math.max(0.15, Math.min(0.6, 0.3 * top));
  }

  private route(a: Vector3, b: Vector3, j: Join, ctx: LayerCtx, lift: number): Vector3[] {
    const ends = [
      { x: a.x, z: a.z },
      { x: b.x, z: b.z },
    ];
    const near = this.nearRoute(ends[0], ends[1], [j.from, j.to], ctx);
    const r = groundRoute(ends[0], ends[1], near.fps, ctx.half);
    this.routes?.push({
      a: ends[0],
      b: ends[1],
      from: j.from,
      to: j.to,
      key: near.key,
      points: r.points,
    });
    return liftRoute(r.points, ROUTE_STEP_M, (x, z) => ctx.ground(x, z), lift, {
      a: a.y,
      b: b.y,
    }).map(([x, y, z]) => new Vector3(x, y, z));
  }

  private run(b: Built, j: Join, from: Thing, to: Thing, ctx: LayerCtx): void {
    const r = TUBE_RADIUS[j.kind] ?? 0.012;
    const lift = r + 0.004;
    const a = this.leave(from, to.p, this.portHeight(j, from, true), lift, ctx);
    const c = this.leave(to, from.p, this.portHeight(j, to, false), lift, ctx).reverse();
    const mid = this.route(a[a.length - 1], c[0], j, ctx, lift);
    const pts = [...a.slice(0, -1), ...mid, ...c.slice(1)];
    const dur = Math.min(1.1, 0.35 + 0.05 * j.lenM);
    this.kit.tube(b, pts, r, TUBE_MATERIAL[j.kind] ?? 'rubber', 0, dur);
    if (j.kind === 'hose')
      this.kit.piece(b, new CylinderGeometry(0.022, 0.022, 0.06, 8), 'brass', a[0]);
    b.path = new CatmullRomCurve3(pts);
  }

  private trench(
    b: Built,
    j: Join,
    from: { p: Placed; y: number },
    to: { p: Placed; y: number },
    ctx: LayerCtx,
  ): void {
    const a = this.port(from, to.p, 0);
    const c = this.port(to, from.p, 0);
    const pts = this.route(a, c, j, ctx, 0.01);
    this.kit.strip(b, pts, j.kind === 'drain' ? TRENCH_W.drain : TRENCH_W.gasline, j.lenM);
    const rr = j.kind === 'drain' ? 0.03 : 0.016;
    const key: MaterialKey = j.kind === 'drain' ? 'pvc' : 'riser';
    for (const [p, at] of [
      [a, 0],
      [c, 0.3],
    ] as const) {
      const riser = new CylinderGeometry(rr, rr, 0.18, 10);
      riser.translate(0, 0.09, 0);
      this.kit.piece(b, riser, key, p, { axis: 'y', at, dur: 0.3 });
    }
    b.path = new CatmullRomCurve3(pts);
  }

  private link(b: Built, from: { p: Placed; y: number }, to: { p: Placed; y: number }): void {
    const valve = (e: { p: Placed; y: number }): Vector3 => {
      const s = scaleOf(e.p.item);
      const vx = { ibc: 0.745, barrel: 0.35, cistern: 1.09 }[e.p.item.builder] ?? 0.5;
      const r = (e.p.rot * Math.PI) / 180;
      return new Vector3(e.p.x + s * vx * Math.cos(r), e.y + 0.14, e.p.z - s * vx * Math.sin(r));
    };
    const a = valve(from);
    const c = valve(to);
    if (from.p.item.builder === 'barrel') {
      const mid = a.clone().lerp(c, 0.5);
      mid.y -= 0.08;
      this.kit.tube(b, [a, mid, c], 0.014, 'rubber', 0, 0.5);
    } else {
      for (const [p, q] of [
        [a, c],
        [c, a],
      ]) {
        const stub = p.clone().lerp(q, Math.min(0.5, 0.16 / Math.max(0.01, p.distanceTo(q))));
        this.kit.tube(b, [p, stub], 0.03, 'pvc', 0, 0.12);
        this.kit.piece(b, new BoxGeometry(0.09, 0.09, 0.09), 'pvc', stub);
        this.kit.piece(
          b,
          new CylinderGeometry(0.02, 0.02, 0.08, 8),
          'brass',
          stub.clone().setY(stub.y + 0.07),
        );
      }
      this.kit.tube(b, [a, c], 0.03, 'pvc', 0.12, 0.4);
    }
    b.path = new CatmullRomCurve3([a, c]);
  }

  private solar(b: Built, j: Join, ctx: LayerCtx): void {
    const group = [...this.groups.values()].find((g) => g.includes(j)) ?? [j];
    const store = ctx.get(j.to)!;
    const panel = ctx.get(j.from)!;
    const panels = group.flatMap((m) => ctx.get(m.from) ?? []);
    const roof = this.roofOf(panel, ctx);
    const owner = group[0] === j;
    if (roof) this.roofSolar(b, j, { roof, panel, panels, store, owner }, ctx);
    else this.groundSolar(b, j, { panel, panels, store, owner }, ctx);
  }

  /** Ground panels meet at a junction 0.6 m from the nearest one toward the battery; one run goes on. */
  private groundSolar(
    b: Built,
    j: Join,
    g: { panel: Thing; panels: Thing[]; store: Thing; owner: boolean },
    ctx: LayerCtx,
  ): void {
    const { panel, panels, store } = g;
    const nearest = panels.reduce((best, p) =>
      Math.hypot(p.p.x - store.p.x, p.p.z - store.p.z) <
      Math.hypot(best.p.x - store.p.x, best.p.z - store.p.z)
        ? p
        : best,
    );
    const toward = { x: store.p.x - nearest.p.x, z: store.p.z - nearest.p.z };
    const len = Math.hypot(toward.x, toward.z) || 1;
    const jx = nearest.p.x + (toward.x / len) * 0.6;
    const jz = nearest.p.z + (toward.z / len) * 0.6;
    const junction = new Vector3(jx, ctx.ground(jx, jz) + WIRE_LIFT_M, jz);
    const start = this.port(panel, store.p, this.portHeight(j, panel, true));
    const own = this.route(start, junction, j, ctx, WIRE_LIFT_M);
    this.kit.pair(b, own, 0, 0.5);
    this.kit.stakes(b, own.slice(1), 0.2);
    const path = [...own];
    if (g.owner) {
      const end = this.port(store, junction, 0.15);
      const trunk = this.route(junction, end, j, ctx, WIRE_LIFT_M);
      for (const m of this.kit.pair(b, trunk, 0.4, 0.6)) m.name = 'trunk';
      if (panels.length > 2) this.kit.combiner(b, junction);
      if (j.buried) this.kit.buried(b, trunk, j.lenM, [trunk[0], trunk[trunk.length - 1]]);
      else this.kit.stakes(b, trunk, 0.6);
      path.push(...trunk.slice(1));
    }
    b.path = new CatmullRomCurve3(path);
  }

  /**
   * Roof panels: each cable leaves 0.45 m down the roof; the owner's trunk picks them up one by
   * one (two wires a panel, clipped from four) to the eave end nearest the battery, then through
   * a gland into the building, or over the eave into a weatherhead, down conduit to an LB body and
   * along the ground (staked, or buried with a riser at the battery).
   */
  private roofSolar(
    b: Built,
    j: Join,
    g: { roof: Roof; panel: Thing; panels: Thing[]; store: Thing; owner: boolean },
    ctx: LayerCtx,
  ): void {
    const { roof, panel, store } = g;
    const indoors = under(roof, store.p);
    const end = trunkEnd(roof, store.p, indoors);
    const drop = dropPoint(roof, panel.p);
    const start = this.port(panel, drop, this.portHeight(j, panel, true));
    const lead = [start, ...surfacePath(roof, drop, drop, WIRE_LIFT_M).map(v3)];
    this.kit.pair(b, lead, 0, 0.3);
    const path = [...lead];
    if (!g.owner || !end) {
      b.path = new CatmullRomCurve3(path);
      return;
    }
    const dist = (q: XZ): number => Math.hypot(q.x - end.x, q.z - end.z);
    const drops = g.panels.map((p) => dropPoint(roof, p.p)).sort((x, y) => dist(y) - dist(x));
    drops.forEach((d, k) => {
      const seg = surfacePath(roof, d, drops[k + 1] ?? end, WIRE_LIFT_M).map(v3);
      for (let w = 0; w <= k; w++)
        for (const m of this.kit.pair(b, seg, 0.3 + 0.2 * k, 0.2, w)) m.name = 'trunk';
      if (k >= 1)
        this.kit.along(seg, CLIP_EVERY_M, 0.2, (at, dir) => {
          this.kit.turned(b, clipGeometry(), 'grey', at, dir).name = 'clip';
        });
      path.push(...seg.slice(1));
    });
    const top = path[path.length - 1];
    if (drops.length > 2) this.kit.combiner(b, top);
    const at = 0.3 + 0.2 * drops.length;
    const battery = this.port(store, end, 0.15);
    if (indoors) {
      this.kit.piece(b, glandGeometry(), 'rubber', top).name = 'gland';
      this.kit.pair(b, [top, top.clone().setY(battery.y + 0.3), battery], at, 0.4);
      path.push(battery);
      b.path = new CatmullRomCurve3(path);
      return;
    }
    this.descend(b, j, { top, end, battery, at, path }, ctx);
    b.path = new CatmullRomCurve3(path);
  }

  /** Over the eave into a weatherhead, down conduit with straps to an LB body, then to the battery. */
  private descend(
    b: Built,
    j: Join,
    d: {
      top: Vector3;
      end: { x: number; z: number; y: number; out: XZ };
      battery: Vector3;
      at: number;
      path: Vector3[];
    },
    ctx: LayerCtx,
  ): void {
    const { end, at } = d;
    const x = end.x + end.out.x * OVER_EAVE_M;
    const z = end.z + end.out.z * OVER_EAVE_M;
    const head = new Vector3(x, end.y - WEATHERHEAD_DROP_M, z);
    this.kit.pair(
      b,
      [d.top, new Vector3(x, end.y + 0.03, z), head.clone().setY(head.y + 0.02)],
      at,
      0.2,
    );
    this.kit.piece(b, weatherheadGeometry(), 'cap', head, { axis: 'y', at, dur: 0.15 }).name =
      'weatherhead';
    const ground = ctx.ground(x, z);
    const lb = new Vector3(x, ground + LB_HEIGHT_M, z);
    const length = Math.max(0.05, head.y - 0.08 - lb.y);
    this.kit.piece(b, conduitGeometry(length), 'cap', head.clone().setY(head.y - 0.08), {
      axis: 'y',
      at: at + 0.15,
      dur: 0.3,
    });
    for (let y = head.y - 0.3; y > lb.y + 0.1; y -= STRAP_EVERY_M) {
      const strap = this.kit.piece(b, strapGeometry(0.021), 'grey', new Vector3(x, y, z));
      strap.rotation.set(Math.PI / 2, 0, Math.atan2(end.out.x, end.out.z));
    }
    this.kit.piece(b, lbGeometry(), 'grey', lb).name = 'lb';
    const foot = new Vector3(x, ground + WIRE_LIFT_M, z);
    const run = this.route(foot, d.battery, j, ctx, WIRE_LIFT_M);
    for (const m of this.kit.pair(b, run, at + 0.45, 0.5)) m.name = 'trunk';
    if (j.buried) this.kit.buried(b, run, j.lenM, [run[run.length - 1]]);
    else this.kit.stakes(b, run, at + 0.45);
    d.path.push(head, lb, ...run.slice(1));
  }

  /** A pipe on posts: a runner board under it on 4 × 4 posts with collars, a strap at each post. */
  private posts(b: Built, count: number, from: Vector3, to: Vector3, ctx: LayerCtx): void {
    if (count <= 0) return;
    const length = Math.hypot(to.x - from.x, to.z - from.z);
    const turn = Math.atan2(to.x - from.x, to.z - from.z);
    const mid = from
      .clone()
      .lerp(to, 0.5)
      .setY((from.y + to.y) / 2 - 0.035);
    const runner = this.kit.piece(b, runnerGeometry(length), 'wood', mid, {
      axis: 'z',
      at: 1.3,
      dur: 0.3,
    });
    runner.rotation.set(Math.atan2(from.y - to.y, length), turn, 0, 'YXZ');
    for (let k = 1; k <= count; k++) {
      const q = from.clone().lerp(to, k / (count + 1));
      const top = q.y - 0.035 - 0.038;
      const base = new Vector3(q.x, ctx.ground(q.x, q.z), q.z);
      const post = new BoxGeometry(0.089, Math.max(0.1, top - base.y), 0.089);
      post.translate(0, Math.max(0.1, top - base.y) / 2, 0);
      const p = this.kit.piece(b, post, 'wood', base, { axis: 'y', at: 1.3 + 0.15 * k, dur: 0.25 });
      p.rotation.y = turn;
      this.kit.piece(b, new CylinderGeometry(0.1, 0.1, 0.05, 10), 'cap', base);
      const strap = this.kit.piece(b, strapGeometry(0.03), 'grey', q);
      strap.rotation.set(0, turn + Math.PI / 2, 0);
    }
  }

  private gutter(
    b: Built,
    j: Join,
    roof: { p: Placed; y: number },
    tank: { p: Placed; y: number },
    ctx: LayerCtx,
  ): void {
    const shape = this.shapeFor(roof.p.item);
    const e = shape.eaves[j.eave ?? 0];
    if (!e) return;
    const s = scaleOf(roof.p.item);
    const p0 = eavePoint(roof.p, e, e.a0, s);
    const p1 = eavePoint(roof.p, e, e.a1, s);
    const at = eavePoint(roof.p, e, j.at ?? (e.a0 + e.a1) / 2, s);
    const y = roof.y + at.y - 0.11;
    const out = new Vector3(at.out.x, 0, at.out.z).multiplyScalar(0.07);
    if (j.hang) {
      const far =
        Math.hypot(p0.x - at.x, p0.z - at.z) > Math.hypot(p1.x - at.x, p1.z - at.z) ? p0 : p1;
      const near = far === p0 ? p1 : p0;
      const length = Math.hypot(near.x - far.x, near.z - far.z);
      const channel = new ExtrudeGeometry(kProfile(), { depth: length, bevelEnabled: false });
      const m = this.kit.piece(b, channel, 'vinyl', new Vector3(far.x, y, far.z).add(out), {
        axis: 'z',
        at: 0,
        dur: 0.55,
      });
      m.lookAt(new Vector3(near.x, y, near.z).add(out));
      for (let d = 0.4; d < length - 0.2; d += 0.75) {
        const f = d / length;
        const q = new Vector3(
          far.x + (near.x - far.x) * f,
          y + 0.09,
          far.z + (near.z - far.z) * f,
        ).add(out);
        this.kit.piece(b, new BoxGeometry(0.02, 0.012, 0.14), 'inner', q, {
          axis: 'y',
          at: 0.3 + f * 0.3,
          dur: 0.2,
        });
      }
      for (const q of [far, near])
        this.kit.piece(
          b,
          new BoxGeometry(0.14, 0.11, 0.012),
          'vinyl',
          new Vector3(q.x, y + 0.05, q.z).add(out),
        );
    }
    const outlet = new Vector3(at.x, y, at.z).add(out);
    this.kit.piece(b, new BoxGeometry(0.12, 0.06, 0.12), 'vinyl', outlet);
    const tankTop = tank.y + this.top(tank);
    const via = j.via ? ctx.get(j.via) : undefined;
    const headY = Math.max(
      tankTop + 0.34,
      Math.min(HEAD_HEIGHT_M + ctx.ground(outlet.x, outlet.z), outlet.y - 0.2),
    );
    const head = outlet.clone().setY(headY);
    const spout = new BoxGeometry(0.06, Math.max(0.01, outlet.y - headY), 0.08);
    spout.translate(0, -(outlet.y - headY) / 2, 0);
    this.kit.piece(b, spout, 'vinyl', outlet, { axis: 'y', at: 0.55, dur: 0.3 });
    this.kit.piece(b, hopperGeometry(), 'vinyl', head, { axis: 'y', at: 0.85, dur: 0.15 });
    this.kit.piece(b, screenGeometry(), 'mesh', head, { axis: 'y', at: 0.9, dur: 0.15 });
    const tankAt = new Vector3(tank.p.x, tankTop + 0.02, tank.p.z);
    const path = [outlet, head];
    if (tank.p.item.builder === 'barrel') {
      // the diverter sits in the downspout just above the barrel; the spout goes on to the ground
      const div = head.clone().setY(tankTop + 0.1);
      const foot = div.clone().setY(ctx.ground(div.x, div.z) + 0.05);
      this.kit.tube(b, [head, div, foot], 0.03, 'vinyl', 1.0, 0.2);
      this.kit.piece(b, diverterGeometry(), 'vinyl', div).rotation.y =
        Math.atan2(tankAt.z - div.z, div.x - tankAt.x) + Math.PI;
      this.kit.tube(
        b,
        [div, new Vector3((div.x + tankAt.x) / 2, tankTop + 0.15, (div.z + tankAt.z) / 2), tankAt],
        0.014,
        'rubber',
        1.2,
        0.3,
      );
      path.push(div, tankAt);
    } else if (via) {
      const vs = scaleOf(via.p.item);
      const vtop = this.shapeFor(via.p.item).maxY * vs;
      const inlet = new Vector3(via.p.x, via.y + 1.44 * vtop * 0.7, via.p.z);
      const outl = new Vector3(via.p.x, via.y + 1.37 * vtop * 0.7, via.p.z);
      this.kit.tube(b, [head, inlet], 0.03, 'pvc', 1.0, 0.3);
      this.kit.tube(b, [outl, tankAt.clone().setY(outl.y), tankAt], 0.03, 'pvc', 1.3, 0.3);
      path.push(inlet, tankAt);
    } else {
      const run = Math.hypot(head.x - tankAt.x, head.z - tankAt.z);
      const tee = head.clone().setY(Math.min(tankTop + 0.3 + 0.01 * run, outlet.y - 0.35));
      this.kit.tube(b, [head, tee], 0.03, 'pvc', 1.0, 0.2);
      this.kit.piece(b, teeGeometry(), 'pvc', tee).rotation.y = Math.atan2(
        -(tankAt.z - tee.z),
        tankAt.x - tee.x,
      );
      const capY = ctx.ground(tee.x, tee.z) + FLUSH_CAP_M;
      const stand = new CylinderGeometry(0.04, 0.04, Math.max(0.05, tee.y - capY), 10);
      stand.translate(0, -(tee.y - capY) / 2, 0);
      this.kit.piece(b, stand, 'pvc', tee, { axis: 'y', at: 1.2, dur: 0.25 });
      const cap = this.kit.piece(
        b,
        new CylinderGeometry(0.05, 0.05, 0.04, 10),
        'cap',
        new Vector3(tee.x, capY, tee.z),
      );
      cap.name = 'flush-cap';
      this.kit.tube(
        b,
        [tee, tankAt.clone().setY(tee.y - 0.01 * run), tankAt],
        0.03,
        'pvc',
        1.3,
        0.35,
      );
      path.push(tee, tankAt);
      this.posts(b, j.posts ?? 0, tee, tankAt.clone().setY(tee.y - 0.01 * run), ctx);
    }
    b.path = new CatmullRomCurve3([new Vector3(p0.x, y, p0.z).add(out), ...path]);
  }
}

/** The K-style gutter's cross-section: 0.128 across the bottom, the outer face rising 0.1 and flaring out. */
function kProfile(): Shape {
  const t = 0.01;
  const s = new Shape();
  s.moveTo(-0.064, 0.08);
  s.lineTo(-0.064, 0);
  s.lineTo(0.064, 0);
  s.lineTo(0.072, 0.1);
  s.lineTo(0.072 - t, 0.1);
  s.lineTo(0.064 - t, t);
  s.lineTo(-0.064 + t, t);
  s.lineTo(-0.064 + t, 0.08);
  s.closePath();
  return s;
}
