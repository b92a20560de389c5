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
  MeshStandardMaterial,
  Shape,
  SphereGeometry,
  TubeGeometry,
  Vector3,
  type BufferGeometry,
  type Material,
  type Object3D,
} from 'three';
import { FLOWS } from '../flows';
import type { CatalogItem, FlowId } from '../types';
import { eavePoint, footprint, type XZ } from './geometry';
import { groundRoute, liftRoute } from './route';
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

export const JOIN_COLOURS = {
  vinyl: 0xedebe4,
  inner: 0x9d9a92,
  pvc: 0xe4e2da,
  cable: 0x1d1d1f,
  red: 0x8e2a22,
  cord: 0xd8d23a,
  hose: 0xf1f1ec,
  rubber: 0x2a2a2a,
  brass: 0xc79a3d,
  riser: 0xe1b52c,
  trench: 0x5e4a36,
  corrugated: 0x232323,
  cap: 0xb8b5ac,
  mesh: 0x2b2f2c,
  grey: 0x8d918c,
  wood: 0x9b7b55,
  woodEnd: 0x7d6142,
} as const;
type MaterialKey = keyof typeof JOIN_COLOURS;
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
const WIRE_GAP_M = 0.012;
const WIRE_R = 0.006;

interface Step {
  object: Object3D;
  axis: 'x' | 'y' | 'z';
  at: number;
  dur: number;
}
interface Tube {
  geometry: BufferGeometry;
  at: number;
  dur: number;
  quads: number;
  perQuad: number;
}
export interface Built {
  group: Group;
  steps: Step[];
  tubes: Tube[];
  path?: CatmullRomCurve3;
  end: number;
}
interface Live {
  sig: string;
  built: Built;
  t: number;
  playing: boolean;
  dot?: Mesh;
}

const ease = (n: number): number => 1 - (1 - Math.max(0, Math.min(1, n))) ** 3;
const pose = (e: { p: Placed; y: number } | undefined, digits: number): string =>
  e ? [e.p.x, e.p.z, e.p.rot, e.y].map((v) => v.toFixed(digits)).join(',') : '-';

/** The lot's signature: every unmounted thing's uid and pose to one decimal. */
export function lotSignature(ctx: LayerCtx): string {
  return ctx.all
    .filter((a) => !a.mounted)
    .map((a) => `${a.p.uid}@${pose({ p: a.p, y: 0 }, 1)}`)
    .join(';');
}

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
  private readonly mats = new Map<string, Material>();
  private readonly ghostMat = new MeshBasicMaterial({
    color: GHOST_COLOUR,
    transparent: true,
    opacity: 0.55,
    depthWrite: false,
  });
  private groups = new Map<string, Join[]>();

  constructor(private readonly shapeFor: (item: CatalogItem) => ItemShape) {
    this.group.name = 'joins';
    this.ghosts.name = 'join-ghosts';
    this.group.add(this.ghosts);
  }

  private mat(key: MaterialKey): Material {
    let m = this.mats.get(key);
    if (!m) {
      m = new MeshStandardMaterial({
        color: JOIN_COLOURS[key],
        roughness: 0.7,
        ...(key === 'trench' ? { transparent: true, opacity: 0.85, depthWrite: false } : {}),
      });
      this.mats.set(key, m);
    }
    return m;
  }

  private sigOf(j: Join, ctx: LayerCtx, lot: string): string {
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
    if (j.kind !== 'gutter' && j.kind !== 'link') parts.push(lot);
    return parts.join('|');
  }

  /** Brings the drawn joins in line; answers the joins newly built (not replacing one). */
  sync(joins: readonly Join[], ctx: LayerCtx, animate: boolean, delay = 0): Join[] {
    this.groups = solarGroups(joins, (u) => ctx.get(u)?.on);
    const lot = lotSignature(ctx);
    const fresh: Join[] = [];
    const seen = new Set<string>();
    for (const j of joins) {
      seen.add(j.id);
      const sig = this.sigOf(j, ctx, lot);
      const had = this.live.get(j.id);
      if (had && had.sig === sig) continue;
      const built = this.build(j, ctx);
      if (had) this.drop(had);
      const isNew = !had;
      const l: Live = {
        sig,
        built,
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
    const lot = lotSignature(ctx);
    for (const j of joins) {
      const live = this.live.get(j.id);
      if (live && live.built.group.visible && live.sig === this.sigOf(j, ctx, lot)) continue;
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
    for (const m of this.mats.values()) m.dispose();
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

  private tube(
    b: Built,
    pts: readonly Vector3[],
    r: number,
    key: MaterialKey,
    at: number,
    dur: number,
  ): Mesh {
    const curve = new CatmullRomCurve3(
      pts.map((p) => p.clone()),
      false,
      'catmullrom',
      0.1,
    );
    const segs = Math.max(2, pts.length * 4);
    const radial = 6;
    const g = new TubeGeometry(curve, segs, r, radial, false);
    const mesh = new Mesh(g, this.mat(key));
    mesh.castShadow = true;
    b.group.add(mesh);
    b.tubes.push({ geometry: g, at, dur, quads: segs, perQuad: radial * 6 });
    return mesh;
  }

  private piece(
    b: Built,
    geom: BufferGeometry,
    key: MaterialKey,
    at: Vector3,
    step?: Omit<Step, 'object'>,
  ): Mesh {
    const m = new Mesh(geom, this.mat(key));
    m.position.copy(at);
    m.castShadow = true;
    b.group.add(m);
    if (step) b.steps.push({ object: m, ...step });
    return m;
  }

  /** Where a run leaves or enters a thing: its footprint point nearest the other end, 8 % in. */
  private port(e: { p: Placed; y: number }, other: XZ, height: number): Vector3 {
    const shape = this.shapeFor(e.p.item);
    const fp = footprint(e.p, shape, scaleOf(e.p.item));
    let best = fp[0];
    let bd = Infinity;
    for (let i = 0; i < fp.length; i++) {
      const a = fp[i];
      const c = fp[(i + 1) % fp.length];
      for (let k = 0; k <= 8; k++) {
        const q = { x: a.x + ((c.x - a.x) * k) / 8, z: a.z + ((c.z - a.z) * k) / 8 };
        const d = Math.hypot(q.x - other.x, q.z - other.z);
        if (d < bd) {
          bd = d;
          best = q;
        }
      }
    }
    const x = best.x + (e.p.x - best.x) * 0.08;
    const z = best.z + (e.p.z - best.z) * 0.08;
    return new Vector3(x, e.y + height, z);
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
    const fps = ctx.all
      .filter(
        (x) =>
          !x.mounted &&
          x.p.uid !== j.from &&
          x.p.uid !== j.to &&
          !/^(man|woman|kid)$/.test(x.p.item.id),
      )
      .map((x) => footprint(x.p, this.shapeFor(x.p.item), scaleOf(x.p.item)));
    const r = groundRoute({ x: a.x, z: a.z }, { x: b.x, z: b.z }, fps, ctx.half);
    return liftRoute(r.points, ROUTE_STEP_M, (x, z) => ctx.ground(x, z), lift, {
      a: a.y,
      b: b.y,
    }).map(([x, y, z]) => new Vector3(x, y, z));
  }

  private run(
    b: Built,
    j: Join,
    from: { p: Placed; y: number },
    to: { p: Placed; y: number },
    ctx: LayerCtx,
  ): void {
    const r = TUBE_RADIUS[j.kind] ?? 0.012;
    const a = this.port(from, to.p, this.portHeight(j, from, true));
    const c = this.port(to, from.p, this.portHeight(j, to, false));
    const pts = this.route(a, c, j, ctx, r + 0.004);
    const dur = Math.min(1.1, 0.35 + 0.05 * j.lenM);
    this.tube(b, pts, r, TUBE_MATERIAL[j.kind] ?? 'rubber', 0, dur);
    if (j.kind === 'hose') this.piece(b, new CylinderGeometry(0.022, 0.022, 0.06, 8), 'brass', a);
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
    const width = j.kind === 'drain' ? 0.3 : 0.2;
    const strip = this.tube(b, pts, width / 2, 'trench', 0, Math.min(1.1, 0.35 + 0.05 * j.lenM));
    strip.scale.y = 0.05;
    strip.renderOrder = -1;
    strip.castShadow = false;
    const rr = j.kind === 'drain' ? 0.03 : 0.016;
    const key: MaterialKey = j.kind === 'drain' ? 'pvc' : 'riser';
    for (const [p, at] of [
      [a, 0],
      [c, 0.3],
    ] as const) {
      const riser = new CylinderGeometry(rr, rr, 0.18, 10);
      riser.translate(0, 0.09, 0);
      this.piece(b, riser, key, p, { axis: 'y', at, dur: 0.3 });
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
      this.tube(b, [a, mid, c], 0.014, 'rubber', 0, 0.5);
    } else {
      for (const [p, q] of [
        [a, c],
        [c, a],
      ]) {
        const stub = p.clone().lerp(q, Math.min(0.5, 0.16 / Math.max(0.01, p.distanceTo(q))));
        this.tube(b, [p, stub], 0.03, 'pvc', 0, 0.12);
        this.piece(b, new BoxGeometry(0.09, 0.09, 0.09), 'pvc', stub);
        this.piece(
          b,
          new CylinderGeometry(0.02, 0.02, 0.08, 8),
          'brass',
          stub.clone().setY(stub.y + 0.07),
        );
      }
      this.tube(b, [a, c], 0.03, 'pvc', 0.12, 0.4);
    }
    b.path = new CatmullRomCurve3([a, c]);
  }

  private solar(b: Built, j: Join, ctx: LayerCtx): void {
    const group = [...this.groups.values()].find((g) => g.includes(j)) ?? [j];
    const store = ctx.get(j.to)!;
    const panel = ctx.get(j.from)!;
    const owner = group[0] === j;
    // the group meets at a junction 0.6 m from the panel nearest the battery, toward it
    const panels = group.flatMap((m) => ctx.get(m.from) ?? []);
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
    const junction = new Vector3(jx, ctx.ground(jx, jz) + 0.02, jz);
    const start = this.port(panel, store.p, this.portHeight(j, panel, true));
    const own = this.route(start, junction, j, ctx, 0.02);
    this.pair(b, own, 0, 0.5);
    const path = [...own];
    if (owner) {
      const end = this.port(store, junction, 0.15);
      const trunk = this.route(junction, end, j, ctx, 0.02);
      const meshes = this.pair(b, trunk, 0.4, 0.6);
      for (const m of meshes) m.name = 'trunk';
      if (group.length > 2)
        this.piece(
          b,
          new BoxGeometry(0.2, 0.25, 0.1),
          'grey',
          junction.clone().setY(junction.y + 0.13),
        );
      for (let d = 1; d < trunk.length; d += 2)
        this.piece(b, new BoxGeometry(0.02, 0.12, 0.02), 'grey', trunk[d]);
      path.push(...trunk.slice(1));
    }
    b.path = new CatmullRomCurve3(path);
  }

  /** A red and black wire pair along points. */
  private pair(b: Built, pts: readonly Vector3[], at: number, dur: number): Mesh[] {
    const off = (k: number) =>
      pts.map((p) => p.clone().add(new Vector3(k * WIRE_GAP_M, 0, k * WIRE_GAP_M)));
    return [
      this.tube(b, off(1), WIRE_R, 'red', at, dur),
      this.tube(b, off(-1), WIRE_R, 'cable', at, dur),
    ];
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
      const m = this.piece(b, channel, 'vinyl', new Vector3(far.x, y, far.z).add(out), {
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
        this.piece(b, new BoxGeometry(0.02, 0.012, 0.14), 'inner', q, {
          axis: 'y',
          at: 0.3 + f * 0.3,
          dur: 0.2,
        });
      }
      for (const q of [far, near])
        this.piece(
          b,
          new BoxGeometry(0.14, 0.11, 0.012),
          'vinyl',
          new Vector3(q.x, y + 0.05, q.z).add(out),
        );
    }
    const outlet = new Vector3(at.x, y, at.z).add(out);
    this.piece(b, new BoxGeometry(0.12, 0.06, 0.12), 'vinyl', outlet);
    const tankTop = tank.y + this.top(tank);
    const via = j.via ? ctx.get(j.via) : undefined;
    const headY = Math.max(
      tankTop + 0.34,
      Math.min(HEAD_HEIGHT_M + ctx.ground(outlet.x, outlet.z), outlet.y - 0.2),
    );
    const head = outlet.clone().setY(headY);
    const spout = new BoxGeometry(0.06, Math.max(0.01, outlet.y - headY), 0.08);
    spout.translate(0, -(outlet.y - headY) / 2, 0);
    this.piece(b, spout, 'vinyl', outlet, { axis: 'y', at: 0.55, dur: 0.3 });
    this.piece(b, new CylinderGeometry(0.09, 0.05, 0.16, 10), 'vinyl', head, {
      axis: 'y',
      at: 0.85,
      dur: 0.15,
    });
    const tankAt = new Vector3(tank.p.x, tankTop + 0.02, tank.p.z);
    const path = [outlet, head];
    if (tank.p.item.builder === 'barrel') {
      const div = head.clone().setY(tankTop + 0.1);
      this.tube(b, [head, div], 0.03, 'vinyl', 1.0, 0.2);
      this.tube(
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
      this.tube(b, [head, inlet], 0.03, 'pvc', 1.0, 0.3);
      this.tube(b, [outl, tankAt.clone().setY(outl.y), tankAt], 0.03, 'pvc', 1.3, 0.3);
      path.push(inlet, tankAt);
    } else {
      const run = Math.hypot(head.x - tankAt.x, head.z - tankAt.z);
      const tee = head.clone().setY(Math.min(tankTop + 0.3 + 0.01 * run, outlet.y - 0.35));
      this.tube(b, [head, tee], 0.03, 'pvc', 1.0, 0.2);
      const capY = ctx.ground(tee.x, tee.z) + FLUSH_CAP_M;
      const stand = new CylinderGeometry(0.04, 0.04, Math.max(0.05, tee.y - capY), 10);
      stand.translate(0, -(tee.y - capY) / 2, 0);
      this.piece(b, stand, 'pvc', tee, { axis: 'y', at: 1.2, dur: 0.25 });
      const cap = this.piece(
        b,
        new CylinderGeometry(0.05, 0.05, 0.04, 10),
        'cap',
        new Vector3(tee.x, capY, tee.z),
      );
      cap.name = 'flush-cap';
      this.tube(b, [tee, tankAt.clone().setY(tee.y - 0.01 * run), tankAt], 0.03, 'pvc', 1.3, 0.35);
      path.push(tee, tankAt);
      for (let k = 1; k <= (j.posts ?? 0); k++) {
        const f = k / ((j.posts ?? 0) + 1);
        const q = tee.clone().lerp(tankAt, f);
        const post = new BoxGeometry(0.09, Math.max(0.1, q.y - 0.05), 0.09);
        post.translate(0, (q.y - 0.05) / 2, 0);
        const base = new Vector3(q.x, ctx.ground(q.x, q.z), q.z);
        this.piece(b, post, 'wood', base, { axis: 'y', at: 1.3 + 0.15 * k, dur: 0.25 });
        this.piece(b, new CylinderGeometry(0.1, 0.1, 0.05, 10), 'cap', base);
      }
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
