// Finding joins: which placed things join up, with what parts, sized to the real distance.
// Things within a kind's automatic reach join by themselves; the user may join them by hand at a
// longer reach (the design's joined list), detach a join (unjoined) or decline a moved thing's
// joins ("item:" + uid in unjoined).
import { clampOnEave, eavePoint, gap, toLot, type XZ } from './geometry';
import { footprints, partLine } from './parts';
import { M_TO_FT } from '../units';
import { joinRoles, roleId, type JoinRoles } from './roles';
import type { ItemShape } from './shapes';
import { scaleOf, type Placed, type ShapeOf } from './snap';
import { joinId, type Join, type JoinKind, type JoinPart } from './types';

/** Automatic and hand-made reaches of each kind: the gap between footprints (m). */
export const REACH: Record<JoinKind, { auto: number; manual: number | null }> = {
  gutter: { auto: 4, manual: 40 },
  link: { auto: 0.9, manual: null },
  pv: { auto: 10, manual: 60 },
  cord: { auto: 15, manual: 30 },
  gas: { auto: 4, manual: null },
  gasline: { auto: 20, manual: 60 },
  hose: { auto: 15, manual: 30 },
  overflow: { auto: 8, manual: 40 },
  drain: { auto: 8, manual: 40 },
};

export const DECLINED = 'item:';
/** A tank's valve stands at this model x. */
const VALVE_X: Record<string, number> = { ibc: 0.745, barrel: 0.35, cistern: 1.09 };
const VALVE_X_OTHER = 0.5;
const LINK_SPARE_M = 0.35;
const FLUSH_REACH_M = 1.2;
/** The downspout drops at least this far; pipe beyond this from the eave point runs to the tank. */
const MIN_DROP_M = 0.5;
const SPOUT_REACH_M = 0.9;
/** Up to this far the pipe needs no posts; beyond, a post every 2.4 m. */
const NO_POSTS_M = 1.8;
const POST_SPACING_M = 2.4;
const POST_LENGTH_M = 3.05;
const RUNNER_LENGTH_M = 2.44;
const BURIED_CABLE_M = 6;
const CORD50_MAX_FT = 46;
const HOSE25_MAX_FT = 23;
const HOSE50_FT = 48;

/** The join two placed things could have: a's role toward b's, tried both ways. */
export function joinRule(
  a: Placed,
  b: Placed,
): { kind: JoinKind; from: string; to: string; id: string } | null {
  return ruleOne(a, b) ?? ruleOne(b, a);
}

function ruleOne(
  a: Placed,
  b: Placed,
): { kind: JoinKind; from: string; to: string; id: string } | null {
  const ra = joinRoles(a.item);
  const rb = joinRoles(b.item);
  const kind: JoinKind | null =
    ra.roof && rb.tank
      ? 'gutter'
      : ra.pv && rb.store
        ? 'pv'
        : ra.store && rb.load
          ? 'cord'
          : a.item.builder === 'propane' && rb.gasUse
            ? 'gasline'
            : ra.waterSrc && rb.waterUse
              ? 'hose'
              : (a.item.builder === 'cistern' || a.item.builder === 'ibc') && rb.pond
                ? 'overflow'
                : ra.grey && !ra.greySink && rb.greySink
                  ? 'drain'
                  : null;
  return kind ? { kind, from: a.uid, to: b.uid, id: joinId(kind, a.uid, b.uid) } : null;
}

interface Thing extends Placed {
  roles: JoinRoles;
  shape: ItemShape;
  s: number;
  top: number;
}

class Finder {
  readonly things: Thing[];
  readonly joins: Join[] = [];
  private readonly fp: Map<string, XZ[]>;
  private readonly gaps = new Map<string, number>();

  constructor(
    placed: readonly Placed[],
    shapeOf: ShapeOf,
    readonly unjoined: ReadonlySet<string>,
    readonly joined: ReadonlySet<string>,
  ) {
    this.things = placed.map((p) => {
      const shape = shapeOf(p.item);
      const s = scaleOf(p.item);
      return { ...p, roles: joinRoles(p.item), shape, s, top: shape.maxY * s };
    });
    this.fp = footprints(placed, shapeOf);
  }

  gap(a: string, b: string): number {
    const key = a < b ? `${a}|${b}` : `${b}|${a}`;
    let g = this.gaps.get(key);
    if (g === undefined) {
      g = gap(this.fp.get(a)!, this.fp.get(b)!);
      this.gaps.set(key, g);
    }
    return g;
  }

  declined(uid: string): boolean {
    return this.unjoined.has(DECLINED + uid);
  }

  /**
   * The partner of `d` among `cands` for a kind: a hand-made one within the manual reach first,
   * else the nearest within the automatic reach (strictly nearer wins, so the earlier wins a tie).
   */
  search(
    d: Thing,
    cands: readonly Thing[],
    kind: JoinKind,
    idOf: (c: Thing) => string,
  ): { c: Thing; gap: number; manual: boolean } | null {
    const reach = REACH[kind];
    if (this.joined.size > 0 && reach.manual !== null) {
      const hand = this.nearest(d, cands, reach.manual, (c) => this.joined.has(idOf(c)));
      if (hand) return { ...hand, manual: true };
    }
    const auto = this.nearest(d, cands, reach.auto, () => true);
    return auto ? { ...auto, manual: false } : null;
  }

  private nearest(d: Thing, cands: readonly Thing[], reach: number, ok: (c: Thing) => boolean) {
    let best: { c: Thing; gap: number } | null = null;
    for (const c of cands) {
      if (c.uid === d.uid || !ok(c)) continue;
      const g = this.gap(d.uid, c.uid);
      if (g <= reach && (!best || g < best.gap)) best = { c, gap: g };
    }
    return best;
  }

  /** Keeps a join when made by hand, or when not detached and none of its things is declined. */
  add(j: Join): boolean {
    const hand = this.joined.has(j.id);
    if (!hand && this.unjoined.has(j.id)) return false;
    if ([j.from, j.to, j.via].some((u) => u !== undefined && this.declined(u))) return false;
    if (hand) j.manual = true;
    this.joins.push(j);
    return true;
  }
}

// ---- 1-3: banks, gutters and links

function banks(f: Finder): Thing[][] {
  const tanks = f.things.filter((t) => t.roles.tank && !f.declined(t.uid));
  const linked = (a: Thing, b: Thing): boolean =>
    a.item.builder === b.item.builder &&
    f.gap(a.uid, b.uid) <= REACH.link.auto &&
    !f.unjoined.has(joinId('link', a.uid, b.uid)) &&
    !f.unjoined.has(joinId('link', b.uid, a.uid));
  const seen = new Set<string>();
  const out: Thing[][] = [];
  for (const start of tanks) {
    if (seen.has(start.uid)) continue;
    seen.add(start.uid);
    const bank = [start];
    for (let i = 0; i < bank.length; i++) {
      for (const t of tanks) {
        if (seen.has(t.uid) || !linked(bank[i], t)) continue;
        seen.add(t.uid);
        bank.push(t);
      }
    }
    out.push(bank);
  }
  return out;
}

interface GutterPick {
  roof: Thing;
  eave: number;
  tank: Thing;
  at: number;
  d: number;
}

function pickGutter(f: Finder, bank: readonly Thing[], roofs: readonly Thing[]): GutterPick | null {
  const handRoof = (t: Thing): Thing | undefined =>
    roofs.find(
      (r) =>
        f.joined.has(joinId('gutter', r.uid, t.uid)) && f.gap(r.uid, t.uid) <= REACH.gutter.manual!,
    );
  const manual = bank.map(handRoof).find((r) => r !== undefined);
  let best: GutterPick | null = null;
  for (const tank of bank) {
    if (f.declined(tank.uid)) continue;
    for (const roof of roofs) {
      if (manual ? roof !== manual : f.gap(roof.uid, tank.uid) > REACH.gutter.auto) continue;
      roof.shape.eaves.forEach((e, i) => {
        const at = clampOnEave(roof, e, tank.x, tank.z, roof.s);
        const p = eavePoint(roof, e, at, roof.s);
        const d = Math.hypot(p.x - tank.x, p.z - tank.z);
        if (!best || d < best.d) best = { roof, eave: i, tank, at, d };
      });
    }
  }
  return best;
}

const eaveKey = (g: GutterPick): string => {
  const e = g.roof.shape.eaves[g.eave];
  return `${g.roof.uid}|${e.axis}|${e.side}`;
};

function gutterJoin(
  f: Finder,
  g: GutterPick,
  hung: ReadonlySet<string>,
  flushTaken: Set<string>,
): Join {
  const e = g.roof.shape.eaves[g.eave];
  const eaveM = (e.a1 - e.a0) * g.roof.s;
  const eaveFt = eaveM * M_TO_FT;
  const hang = !hung.has(eaveKey(g));
  const parts: JoinPart[] = [];
  if (hang)
    parts.push(
      partLine('gutter', eaveFt / 10),
      partLine('endcaps', 1),
      partLine('hanger', eaveFt / 2),
    );
  const drop = Math.max(MIN_DROP_M, e.y * g.roof.s - g.tank.top);
  const pipe = Math.max(0, g.d - SPOUT_REACH_M);
  const posts = g.d <= NO_POSTS_M ? 0 : Math.max(1, Math.ceil(g.d / POST_SPACING_M) - 1);
  if (posts > 0) {
    const perPost = Math.max(
      1,
      Math.floor(POST_LENGTH_M / (Math.max(0.5, g.tank.top + 0.25) + 0.6)),
    );
    parts.push(
      partLine('outlet', 1),
      partLine('downspout', (drop * M_TO_FT) / 10),
      partLine('elbow', 2),
      partLine('leafEater', 1),
      partLine('pvc2', (pipe * M_TO_FT) / 10),
      partLine('post4x4', posts / perPost),
      partLine('runner2x4', pipe / RUNNER_LENGTH_M),
      partLine('concrete80', posts),
    );
  } else {
    parts.push(
      partLine('outlet', 1),
      partLine('downspout', ((drop + pipe) * M_TO_FT) / 10),
      partLine('elbow', pipe > 0.5 ? 3 : 2),
      partLine('leafEater', 1),
    );
  }
  const barrel = g.tank.item.builder === 'barrel';
  let via: Thing | undefined;
  if (barrel) parts.push(partLine('diverter', 1));
  else {
    via = f.things
      .filter(
        (t) => t.roles.flush && !flushTaken.has(t.uid) && f.gap(t.uid, g.tank.uid) <= FLUSH_REACH_M,
      )
      .sort((a, b) => f.gap(a.uid, g.tank.uid) - f.gap(b.uid, g.tank.uid))[0];
    if (via) flushTaken.add(via.uid);
    parts.push(partLine('strainer', 1));
    if (!via) parts.push(partLine('firstflush', 1));
  }
  let label = barrel
    ? 'Gutter + leaf eater + barrel diverter'
    : via
      ? 'Gutter + leaf eater, through the first-flush diverter'
      : 'Gutter + leaf eater + first flush';
  if (posts > 0)
    label += `, ${Math.round(pipe * M_TO_FT)} ft of pipe on ${posts} post${posts === 1 ? '' : 's'}`;
  const join: Join = {
    id: joinId('gutter', g.roof.uid, g.tank.uid),
    kind: 'gutter',
    from: g.roof.uid,
    to: g.tank.uid,
    lenM: eaveM,
    parts,
    label,
    hours: (hang ? 2 + eaveFt / 12 : 0) + 1 + 0.6 * posts,
    eave: g.eave,
    at: g.at,
    hang,
    posts,
  };
  if (via) join.via = via.uid;
  return join;
}

/** A tank's valve point on the lot. */
function valve(t: Thing): XZ {
  return toLot(t, t.s, VALVE_X[t.item.builder] ?? VALVE_X_OTHER, 0);
}

function linkJoins(f: Finder, bank: readonly Thing[], first: Thing): Join[] {
  const pairs: [Thing, Thing, number][] = [];
  const seen = new Set([first.uid]);
  const queue = [first];
  for (let i = 0; i < queue.length; i++) {
    for (const t of bank) {
      if (seen.has(t.uid) || f.gap(queue[i].uid, t.uid) > REACH.link.auto) continue;
      seen.add(t.uid);
      queue.push(t);
      const a = valve(queue[i]);
      const b = valve(t);
      pairs.push([queue[i], t, Math.hypot(a.x - b.x, a.z - b.z) + LINK_SPARE_M]);
    }
  }
  const totalFt = pairs.reduce((s, [, , len]) => s + len, 0) * M_TO_FT;
  return pairs.map(([a, b, len], i) => {
    const builder = a.item.builder;
    const n = i === 0 ? 2 : 1;
    const parts: JoinPart[] =
      builder === 'barrel'
        ? [partLine('barrelLink', 1)]
        : [
            ...(builder === 'ibc' ? [partLine('ibcLink', n)] : []),
            partLine('fem2', n),
            partLine('tee2', n),
            ...(i === 0 ? [partLine('pvc2', totalFt / 10)] : []),
          ];
    return {
      id: joinId('link', a.uid, b.uid),
      kind: 'link' as const,
      from: a.uid,
      to: b.uid,
      lenM: len,
      parts,
      label:
        builder === 'barrel'
          ? 'Barrel link hose (fill together)'
          : builder === 'ibc'
            ? 'Tote link pipe, valve to valve (fill together)'
            : 'Tank link pipe (fill together)',
      hours: 0.5,
    };
  });
}

function findWater(f: Finder): void {
  const roofs = f.things.filter((t) => t.roles.roof && !f.declined(t.uid));
  const hung = new Set<string>();
  const flushTaken = new Set<string>();
  for (const bank of banks(f)) {
    const g = pickGutter(f, bank, roofs);
    if (g) {
      const taken = new Set(flushTaken);
      const gutter = gutterJoin(f, g, hung, taken);
      if (f.add(gutter)) {
        hung.add(eaveKey(g));
        if (gutter.via) flushTaken.add(gutter.via);
      }
    }
    if (bank.length > 1) for (const l of linkJoins(f, bank, g ? g.tank : bank[0])) f.add(l);
  }
}

// ---- 4-10: runs from one thing to its nearest partner

function cableParts(
  lenM: number,
  store: Thing,
  nth: number,
): { parts: JoinPart[]; buried: boolean } {
  const ft = lenM * M_TO_FT;
  const buried = lenM > BURIED_CABLE_M;
  const parts: JoinPart[] = [
    ft <= 10
      ? partLine('pv10', 1)
      : ft <= 20
        ? partLine('pv20', 1)
        : ft <= 30
          ? partLine('pv30', 1)
          : partLine('pv50', ft <= 50 ? 1 : Math.ceil(ft / 50)),
  ];
  if (/^(delta|river)/.test(store.item.id)) parts.push(partLine('xt60', 1));
  if (buried) parts.push(partLine('conduit', ft / 10));
  if (nth > 0) parts.push(partLine('ybranch', 1));
  return { parts, buried };
}

function findPower(f: Finder): void {
  const stores = f.things.filter((t) => t.roles.store);
  const onStore = new Map<string, number>();
  for (const pv of f.things.filter((t) => t.roles.pv)) {
    const hit = f.search(pv, stores, 'pv', (c) => joinId('pv', pv.uid, c.uid));
    if (!hit) continue;
    const lenM = hit.gap + 1.2;
    const nth = onStore.get(hit.c.uid) ?? 0;
    onStore.set(hit.c.uid, nth + 1);
    const { parts, buried } = cableParts(lenM, hit.c, nth);
    f.add({
      id: joinId('pv', pv.uid, hit.c.uid),
      kind: 'pv',
      from: pv.uid,
      to: hit.c.uid,
      lenM,
      parts,
      label: buried ? 'Solar cable in buried conduit' : 'Solar cable',
      hours: buried ? 1 + lenM / 6 : 0.3,
      buried,
    });
  }
  for (const load of f.things.filter((t) => t.roles.load)) {
    const hit = f.search(load, stores, 'cord', (c) => joinId('cord', c.uid, load.uid));
    if (!hit) continue;
    const lenM = hit.gap + 1;
    f.add({
      id: joinId('cord', hit.c.uid, load.uid),
      kind: 'cord',
      from: hit.c.uid,
      to: load.uid,
      lenM,
      parts: [partLine(lenM * M_TO_FT <= CORD50_MAX_FT ? 'cord50' : 'cord100', 1)],
      label: 'Outdoor power cord',
      hours: 0.1,
    });
  }
}

const GAS_LINE_ROLES = new Set(['camplux', 'camplux-pump']);

function findGas(f: Finder): void {
  const cylinders = f.things.filter((t) => t.item.builder === 'propane20');
  const tanks = f.things.filter((t) => t.item.builder === 'propane');
  for (const user of f.things.filter((t) => t.roles.gasUse)) {
    const hose = f.search(user, cylinders, 'gas', (c) => joinId('gas', c.uid, user.uid));
    if (hose) {
      f.add({
        id: joinId('gas', hose.c.uid, user.uid),
        kind: 'gas',
        from: hose.c.uid,
        to: user.uid,
        lenM: hose.gap + 0.8,
        parts: [partLine('gashose', 1)],
        label: 'Propane hose',
        hours: 0.2,
      });
      continue;
    }
    if (user.item.category !== 'Shelter' && !GAS_LINE_ROLES.has(roleId(user.item))) continue;
    const line = f.search(user, tanks, 'gasline', (c) => joinId('gasline', c.uid, user.uid));
    if (!line) continue;
    const lenM = line.gap + 1;
    f.add({
      id: joinId('gasline', line.c.uid, user.uid),
      kind: 'gasline',
      from: line.c.uid,
      to: user.uid,
      lenM,
      parts: [partLine('gasline', lenM * M_TO_FT)],
      label: 'Buried propane line (installer)',
      hours: 0,
      buried: true,
    });
  }
}

function findPipes(f: Finder): void {
  const sources = f.things.filter((t) => t.roles.waterSrc);
  const hoses = new Map<string, number>();
  for (const user of f.things.filter((t) => t.roles.waterUse)) {
    const hit = f.search(user, sources, 'hose', (c) => joinId('hose', c.uid, user.uid));
    if (!hit) continue;
    const lenM = hit.gap + 1;
    const ft = lenM * M_TO_FT;
    const nth = hoses.get(hit.c.uid) ?? 0;
    hoses.set(hit.c.uid, nth + 1);
    const parts = [
      ft <= HOSE25_MAX_FT ? partLine('hose25', 1) : partLine('hose50', ft / HOSE50_FT),
    ];
    if (nth === 0 && hit.c.item.builder === 'ibc') parts.push(partLine('ibcAdapter', 1));
    if (nth === 1) parts.push(partLine('yvalve', 1));
    f.add({
      id: joinId('hose', hit.c.uid, user.uid),
      kind: 'hose',
      from: hit.c.uid,
      to: user.uid,
      lenM,
      parts,
      label: 'Drinking-water hose',
      hours: 0.1,
    });
  }
  const overflowTanks = f.things.filter(
    (t) => t.item.builder === 'cistern' || t.item.builder === 'ibc',
  );
  for (const pond of f.things.filter((t) => t.roles.pond)) {
    const hit = f.search(pond, overflowTanks, 'overflow', (c) =>
      joinId('overflow', c.uid, pond.uid),
    );
    if (!hit) continue;
    const lenM = hit.gap + 1;
    f.add({
      id: joinId('overflow', hit.c.uid, pond.uid),
      kind: 'overflow',
      from: hit.c.uid,
      to: pond.uid,
      lenM,
      parts: [partLine('corrugated', (lenM * M_TO_FT) / 10)],
      label: 'Tank overflow to the pond',
      hours: 0.5 + lenM / 10,
    });
  }
  const sinks = f.things.filter((t) => t.roles.greySink);
  for (const src of f.things.filter((t) => t.roles.grey && !t.roles.greySink)) {
    const hit = f.search(src, sinks, 'drain', (c) => joinId('drain', src.uid, c.uid));
    if (!hit) continue;
    const lenM = hit.gap + 1;
    f.add({
      id: joinId('drain', src.uid, hit.c.uid),
      kind: 'drain',
      from: src.uid,
      to: hit.c.uid,
      lenM,
      parts: [partLine('drain', (lenM * M_TO_FT) / 10)],
      label: 'Greywater drain',
      hours: 1 + lenM / 5,
      buried: true,
    });
  }
}

/** Every join of the placed things, in the finder's order. */
export function findJoins(
  placed: readonly Placed[],
  shapeOf: ShapeOf,
  unjoined: readonly string[] = [],
  joined: readonly string[] = [],
): Join[] {
  const f = new Finder(placed, shapeOf, new Set(unjoined), new Set(joined));
  findWater(f);
  findPower(f);
  findGas(f);
  findPipes(f);
  return f.joins;
}

// ---- riders and the connection lists

/** The things that move with a carried thing: its gutter tanks and diverters, its cylinder, what rides on it, and their linked tanks. */
export function riders(
  uid: string,
  joins: readonly Join[],
  mounted: ReadonlyMap<string, string>,
): string[] {
  const out = new Set<string>();
  for (const j of joins) {
    if (j.kind === 'gutter' && j.from === uid && !j.manual) {
      out.add(j.to);
      if (j.via) out.add(j.via);
    }
    if (j.kind === 'gutter' && j.to === uid && j.via) out.add(j.via);
    if (j.kind === 'gas' && j.to === uid) out.add(j.from);
  }
  for (const [rider, on] of mounted) if (on === uid) out.add(rider);
  const tanks = [...out];
  for (let i = 0; i < tanks.length; i++) {
    for (const j of joins) {
      if (j.kind !== 'link') continue;
      const other = j.from === tanks[i] ? j.to : j.to === tanks[i] ? j.from : null;
      if (other && other !== uid && !out.has(other)) {
        out.add(other);
        tanks.push(other);
      }
    }
  }
  out.delete(uid);
  return [...out];
}

export interface ConnectLists {
  joined: string[];
  unjoined: string[];
}

/** The end a kind keeps one hand-made join at. */
const HAND_END: Record<JoinKind, 'from' | 'to'> = {
  gutter: 'to',
  cord: 'to',
  gasline: 'to',
  hose: 'to',
  overflow: 'to',
  pv: 'from',
  drain: 'from',
  link: 'to',
  gas: 'to',
};

const parseId = (id: string): { kind: string; from: string; to: string } => {
  const colon = id.indexOf(':');
  const arrow = id.indexOf('>', colon);
  return { kind: id.slice(0, colon), from: id.slice(colon + 1, arrow), to: id.slice(arrow + 1) };
};

/** The lists after a hand-made join: one per kind at its end, and the join and both things no longer declined. */
export function connectLists(
  lists: ConnectLists,
  j: { id: string; kind: JoinKind; from: string; to: string },
): ConnectLists {
  const end = HAND_END[j.kind];
  const joined = lists.joined.filter((id) => {
    const p = parseId(id);
    return !(p.kind === j.kind && p[end] === j[end]);
  });
  joined.push(j.id);
  const drop = new Set([j.id, DECLINED + j.from, DECLINED + j.to]);
  return { joined, unjoined: lists.unjoined.filter((id) => !drop.has(id)) };
}

/** The lists after detaching a join. */
export function detachLists(lists: ConnectLists, id: string): ConnectLists {
  return {
    joined: lists.joined.filter((x) => x !== id),
    unjoined: lists.unjoined.includes(id) ? [...lists.unjoined] : [...lists.unjoined, id],
  };
}

/** The unjoined entries a declined prompt adds: each moved thing of a join, or the join itself. */
export function declineEntries(joins: readonly Join[], moved: readonly string[]): string[] {
  const out = new Set<string>();
  const m = new Set(moved);
  for (const j of joins) {
    const ends = [j.from, j.to, j.via].filter((u): u is string => u !== undefined && m.has(u));
    if (ends.length === 0) out.add(j.id);
    for (const u of ends) out.add(DECLINED + u);
  }
  return [...out];
}
