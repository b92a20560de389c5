// Making room on the lot: the placed things as the push sees them (their models' turned boxes),
// the plan for things being put down, the plan applied to the design (the things pushed aside,
// what rides on them, or the movers' own slide off something big), its toast, and the hint the
// ground shader draws while a thing is carried or placed.
import type { PlacedItem } from '../design/types';
import type { CatalogItem } from '../types';
import type { Footprint } from './foundations';
import { planPush, pushToast, type PushPlan, type PushThing } from './push';

/** A model's box in its own turn: centre offset and half sizes (m). */
export interface ModelBox {
  cx: number;
  cz: number;
  hw: number;
  hd: number;
}

/** Ground hints mark at most this many things in the way. */
export const HINT_BLOCKS = 12;
/** The pointer spot reaches this far (m) beyond a carried thing's half diagonal. */
const SPOT_REACH_M = 7;

/** What making room reads of the design. */
export interface LotPushHost {
  items(): PlacedItem[];
  itemOf(id: string): CatalogItem | undefined;
  /** The unturned box of a thing's model (null: unknown). */
  boxOf(id: string): ModelBox | null;
  /** The lot's half side: things are kept within it. */
  half(): number;
  /** The placed things' centres stay within this (the half less the edge). */
  limit(): number;
}

/** What the ground shader draws while a thing is carried or placed. */
export interface GroundHint {
  /** Pointer spot centre and radius. */
  spot: { x: number; z: number; r: number };
  foot: Footprint;
  /** Nothing is in the way. */
  ok: boolean;
  /** The things in the way (at most 12). */
  blocks: Footprint[];
}

/** One thing moved by a push: from where to where (its riders' moves listed after it). */
export interface PushMove {
  uid: string;
  fromX: number;
  fromZ: number;
  x: number;
  z: number;
  /** The shove starts this many seconds after the drop. */
  delay: number;
}

/** The shove of the pushed things starts this long after the drop, each next one a little later. */
const SHOVE_DELAY_S = 0.12;
const SHOVE_STAGGER_S = 0.07;

/** A box turned by `rotDeg` and standing at (x, z): its footprint on the lot. */
export function footAt(box: ModelBox, x: number, z: number, rotDeg: number): Footprint {
  const yaw = (rotDeg * Math.PI) / 180;
  const c = Math.cos(yaw);
  const s = Math.sin(yaw);
  return {
    cx: x + box.cx * c + box.cz * s,
    cz: z - box.cx * s + box.cz * c,
    hw: box.hw,
    hd: box.hd,
    yaw,
  };
}

const clamp = (v: number, limit: number): number => Math.max(-limit, Math.min(limit, v));

/** Plans, applies and names the pushes of one lot. */
export class LotPush {
  constructor(private readonly host: LotPushHost) {}

  /** A placed thing as the push sees it, or null without a known model box. */
  thing(p: PlacedItem): PushThing | null {
    const box = this.host.boxOf(p.id);
    if (!box) return null;
    const f = footAt(box, p.x, p.z, p.rot);
    const item = this.host.itemOf(p.id);
    return {
      uid: p.uid,
      x: f.cx,
      z: f.cz,
      hw: f.hw,
      hd: f.hd,
      rot: f.yaw,
      // Mounted things ride on others; landscaping (trees with wide crowns, beds) is stood among.
      mounted: p.mount !== undefined || item?.category === 'Landscape',
      shelter: item?.category === 'Shelter',
      deck: item?.builder === 'deck',
    };
  }

  /** Where things go when `movers` are put down where they are; `ignore` neither moves nor blocks. */
  plan(movers: readonly PlacedItem[], ignore: ReadonlySet<string>): PushPlan {
    const moving = new Set(movers.map((m) => m.uid));
    const mine = movers.flatMap((m) => this.thing(m) ?? []);
    const others = this.host
      .items()
      .filter((p) => !moving.has(p.uid) && !ignore.has(p.uid))
      .flatMap((p) => this.thing(p) ?? []);
    return planPush(mine, others, this.host.half());
  }

  /** The shader's hint for `movers` (the first is the one under the pointer), or null for none. */
  hint(movers: readonly PlacedItem[], plan: PushPlan): GroundHint | null {
    const lead = movers[0];
    const box = lead && this.host.boxOf(lead.id);
    if (!lead || !box) return null;
    const foot = footAt(box, lead.x, lead.z, lead.rot);
    const blocks: Footprint[] = [];
    for (const uid of plan.under.slice(0, HINT_BLOCKS)) {
      const p = this.host.items().find((t) => t.uid === uid);
      const t = p && this.thing(p);
      if (t) blocks.push({ cx: t.x, cz: t.z, hw: t.hw, hd: t.hd, yaw: t.rot });
    }
    return {
      spot: { x: foot.cx, z: foot.cz, r: SPOT_REACH_M + Math.hypot(box.hw, box.hd) },
      foot,
      ok: plan.under.length === 0,
      blocks,
    };
  }

  /** The things that would be pushed: none when the movers themselves slide off. */
  static glowing(plan: PushPlan): string[] {
    return plan.self ? [] : plan.pushes.map((p) => p.uid);
  }

  /**
   * Puts `uids` down where they stand in `items` (the design being changed): the movers slide off
   * something big, or the things under them are pushed aside with whatever rides on them. Answers
   * the moves (movers first) and the toast, or null when nothing moved.
   */
  apply(
    items: PlacedItem[],
    uids: readonly string[],
    ignore: ReadonlySet<string>,
    undo: string,
  ): { moves: PushMove[]; toast: string } | null {
    const set = new Set(uids);
    const movers = items.filter((p) => set.has(p.uid));
    const plan = this.plan(movers, new Set([...ignore, ...uids]));
    const limit = this.host.limit();
    const moves: PushMove[] = [];
    const shift = (p: PlacedItem, dx: number, dz: number, delay: number): void => {
      const fromX = p.x;
      const fromZ = p.z;
      p.x = clamp(p.x + dx, limit);
      p.z = clamp(p.z + dz, limit);
      moves.push({ uid: p.uid, fromX, fromZ, x: p.x, z: p.z, delay });
    };
    if (plan.self) for (const m of movers) shift(m, plan.self.dx, plan.self.dz, 0);
    const names: string[] = [];
    plan.pushes.forEach((push, i) => {
      const p = items.find((t) => t.uid === push.uid);
      const t = p && this.thing(p);
      if (!p || !t) return;
      const dx = push.x - t.x;
      const dz = push.z - t.z;
      const delay = SHOVE_DELAY_S + SHOVE_STAGGER_S * i;
      shift(p, dx, dz, delay);
      for (const r of ridersOf(items, p.uid)) shift(r, dx, dz, delay);
      names.push(this.nameOf(p.id));
    });
    if (moves.length === 0) return null;
    const slid = plan.self
      ? (this.host.itemOf(items.find((t) => t.uid === plan.self!.onto)?.id ?? '')?.name ?? null)
      : undefined;
    return { moves, toast: pushToast(slid, names, undo) };
  }

  private nameOf(id: string): string {
    return this.host.itemOf(id)?.name ?? 'thing';
  }
}

/** Everything riding on `uid`, and what rides on that. */
export function ridersOf(items: readonly PlacedItem[], uid: string): PlacedItem[] {
  const out: PlacedItem[] = [];
  const hosts = new Set([uid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const t of items)
      if (t.mount && hosts.has(t.mount.on) && !hosts.has(t.uid)) {
        hosts.add(t.uid);
        out.push(t);
        grew = true;
      }
  }
  return out;
}

/** An easing for shoves: fast out, settling in. */
const easeOut = (x: number): number => 1 - (1 - x) ** 3;

/** A shove of 0.25 s. */
export const SHOVE_S = 0.25;

/** Where a shoved thing stands `t` seconds after the drop. */
export function shoveAt(m: PushMove, t: number): { x: number; z: number } {
  const k = easeOut(Math.max(0, Math.min(1, (t - m.delay) / SHOVE_S)));
  return { x: m.fromX + (m.x - m.fromX) * k, z: m.fromZ + (m.z - m.fromZ) * k };
}

/** How long a set of shoves lasts (s). */
export function shoveLength(moves: readonly PushMove[]): number {
  return moves.reduce((a, m) => Math.max(a, m.delay + SHOVE_S), 0);
}
