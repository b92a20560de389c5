// Joins as a part of the designer: the shapes of the placed things' models, the snap spots
// offered while placing or carrying, the joins found after every change with the "Auto connect?"
// prompt, connecting by hand and detaching, and what the math panel and the lists read of them.
import './joins.css';
import { Color, type Material, type Mesh, type Object3D } from 'three';
import type { DesignLayout, ExtraLine, PlacedItem } from '../design/types';
import type { Catalog } from '../catalog';
import { effectiveIn } from '../interior/effective';
import { itemInMode } from '../pricemode';
import { fmtUsd } from '../solvane';
import type { CatalogItem } from '../types';
import type { LotInteraction } from '../interact/controller';
import { networkBalance, type NetBalance } from './balance';
import { joinExtraLines, joinedRoofM2, joinRows, type JoinRow } from './extras';
import {
  connectLists,
  declineEntries,
  detachLists,
  findJoins,
  joinRule,
  REACH,
  riders,
} from './finder';
import { footprint, gap } from './geometry';
import { mergeJoinParts, pvExtraParts } from './parts';
import { joinRoles } from './roles';
import { JoinLayer, type LayerCtx } from './layer';
import { ShapeCache } from './shapes';
import {
  scaleOf,
  snapSpot,
  SNAP_REACH_M,
  type PanelSize,
  type Placed,
  type SnapSpot,
} from './snap';
import type { Join, JoinContext, JoinKind, JoinPart } from './types';

/** The label follows the pointer this far right of and below it (px). */
const DOCK_DX = 16;
const DOCK_DY = 18;
export const CONNECT_GREEN = 0x46b45e;
/** The prompt answers yes by itself after this many seconds. */
const ASK_SECONDS = 5;
const SECOND_MS = 1000;
/** A glowing thing's emissive share of the glow colour, or its colour's blend toward it. */
const GLOW_EMISSIVE = 0.38;
const GLOW_BLEND = 0.5;
const FEED_PART = /_feed(_\d+)?$/;
const TANK_PART = /_tank(_\d+)?$/;
/** Sun hours and rain when the county gives none. */
const DEFAULT_PSH = 4.5;
const DEFAULT_RAIN_IN = 30;

/** What the joins use of the designer. */
export interface JoinsApp {
  readonly catalog: Catalog;
  readonly root: HTMLElement;
  readonly doc: {
    state: DesignLayout;
    mutate(change: (s: DesignLayout) => void): boolean;
    /** Works the math out again and redraws what shows it. */
    renderMath?(): unknown;
  };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly thumbs: ReadonlyMap<string, string>;
  readonly parts: ReadonlyMap<string, unknown>;
  readonly opts: {
    county?: {
      lat?: number | null;
      solar_kwh_m2_day?: number | null;
      rainfall_in?: number | null;
    } | null;
  };
  /** The lot's scene: the join layer draws into the parent of its things; the ground's height. */
  readonly world: {
    readonly items: Object3D;
    readonly half: number;
    heightAt?(x: number, z: number): number;
  };
  /** Models whose detailed form has just arrived are told here. */
  readonly detailListeners: Set<(model: string) => void>;
  /** A roof-mounted panel's size on a roof, when the item mounts on roofs. */
  roofPanel?(item: CatalogItem): PanelSize | null | undefined;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  toast(text: string): void;
  later(ms: number, fn: () => void): number;
  requestRender(): void;
}

/** What a refresh of the joins changed. */
export interface JoinChange {
  /** The joins newly built. */
  built: readonly Join[];
  /** The join animation's delay asked for (s); 0 for a quiet refresh. */
  delay: number;
  /** True when the refresh let a prompt's joins form. */
  accepted: boolean;
  /** The network balance before and after. */
  before: ReadonlyMap<string, NetBalance>;
  after: ReadonlyMap<string, NetBalance>;
  ctx: JoinContext;
}

interface Ask {
  joins: Join[];
  moved: string[];
  /** Bumped by every new prompt and answer: a stale countdown tick does nothing. */
  token: number;
  left: number;
}

interface Connecting {
  uid: string;
  targets: Map<string, { id: string; kind: JoinKind; from: string; to: string; d: number }>;
}

const lotOf = (app: { parts: ReadonlyMap<string, unknown> }): LotInteraction | undefined =>
  (app.parts.get('interact') as { lot?: LotInteraction } | undefined)?.lot;

/** Distinct labels in lower case, joined. */
const labelsOf = (joins: readonly Join[], sep: string): string =>
  [...new Set(joins.map((j) => j.label.toLowerCase()))].join(sep);

const priceOf = (joins: readonly Join[]): number =>
  joins.reduce((s, j) => s + j.parts.reduce((t, p) => t + p.price, 0), 0);

export class Joins {
  readonly shapes = new ShapeCache();
  readonly layer = new JoinLayer(this.shapes.shapeOf);
  /** The current joins. */
  joins: Join[] = [];
  balance = new Map<string, NetBalance>();
  connecting: Connecting | null = null;
  ask: Ask | null = null;
  /** The flow tab chosen on the connection card. */
  fcTab: string | null = null;
  /** Told after every refresh with what it changed (the flow pulses play it). */
  readonly listeners = new Set<(change: JoinChange) => void>();
  private readonly dock: HTMLElement;
  private readonly askBox: HTMLElement;
  private readonly bar: HTMLElement;
  private token = 0;
  private readonly glowing = new Map<string, Map<Mesh, Material | Material[]>>();
  /**
   * A model's detail arrived: its shape (eaves, footprint, door) may differ from the stand-in's,
   * so the joins are found again, and when their parts or the guttered roof changed the math is
   * worked out again (no other change would redraw it).
   */
  private readonly onDetail = (model: string): void => {
    this.shapes.drop(model);
    const before = this.costSig();
    this.refresh(false);
    this.looks();
    if (this.costSig() !== before) this.app.doc.renderMath?.();
  };

  constructor(private readonly app: JoinsApp) {
    this.dock = app.q('.sim-dock-label');
    this.askBox = app.q('.sim-ask');
    this.bar = app.q('.sim-connect');
    app.detailListeners.add(this.onDetail);
    this.askBox.addEventListener('click', this.onAskClick);
    (app.world.items.parent ?? app.world.items).add(this.layer.group);
    this.bar.addEventListener('click', this.onBarClick);
  }

  // ---- what joins read of the design

  private itemOf(): (p: DesignLayout['items'][number]) => CatalogItem | undefined {
    return effectiveIn(this.app.catalog, this.app.doc.state, this.app.opts.county?.lat);
  }

  /** The placed things (or the given records) with their effective catalog items. */
  jplaced(items: readonly PlacedItem[] = this.app.doc.state.items): Placed[] {
    const itemOf = this.itemOf();
    return items.flatMap((p) => {
      const item = itemOf(p);
      return item ? [{ uid: p.uid, item, x: p.x, z: p.z, rot: p.rot }] : [];
    });
  }

  /** The context the cards and the balance read. */
  sysCtx(): JoinContext {
    const c = this.app.opts.county;
    const items = new Map(this.jplaced().map((p) => [p.uid, p.item]));
    const rated = new Map<string, number>();
    for (const p of this.app.doc.state.items)
      rated.set(p.uid, itemInMode(this.app.catalog, p.id)?.specs.watts ?? 0);
    return {
      items,
      joins: this.joins,
      psh: c?.solar_kwh_m2_day ?? DEFAULT_PSH,
      rainIn: c?.rainfall_in ?? DEFAULT_RAIN_IN,
      thumb: (item) => this.app.thumbs.get(item.builder),
      rated,
    };
  }

  /** The ground's height at (x, z): the world's, else flat at 0. */
  groundAt(x: number, z: number): number {
    return this.app.world.heightAt?.(x, z) ?? 0;
  }

  /**
   * The lot as the join layer reads it: a thing stands on the ground under it; a mounted thing
   * its mount's height above the ground under the thing it is mounted on.
   */
  joinCtx(items: readonly PlacedItem[] = this.app.doc.state.items): LayerCtx {
    const placed = this.jplaced(items);
    const byUid = new Map(placed.map((p) => [p.uid, p]));
    const mounts = new Map(items.flatMap((p) => (p.mount ? [[p.uid, p.mount] as const] : [])));
    const ground = (x: number, z: number): number => this.groundAt(x, z);
    return {
      get: (uid) => {
        const p = byUid.get(uid);
        if (!p) return undefined;
        const m = mounts.get(uid);
        if (!m) return { p, y: ground(p.x, p.z) };
        const host = byUid.get(m.on) ?? p;
        return { p, y: ground(host.x, host.z) + m.y, on: m.on };
      },
      ground,
      all: placed.map((p) => ({ p, mounted: mounts.has(p.uid) })),
      half: this.app.world.half,
    };
  }

  private mounts(): Map<string, string> {
    return new Map(
      this.app.doc.state.items.flatMap((p) => (p.mount ? [[p.uid, p.mount.on] as const] : [])),
    );
  }

  // ---- snapping

  /** Where a thing being placed (uid null) or carried would join a neighbour near (x, z). */
  snap(moving: { uid: string | null; id: string }, x: number, z: number): SnapSpot | null {
    const item = itemInMode(this.app.catalog, moving.id);
    if (!item) return null;
    const carried = new Set<string>(moving.uid ? [moving.uid, ...this.riders(moving.uid)] : []);
    const others = this.jplaced().filter((p) => !carried.has(p.uid));
    return snapSpot(
      { uid: moving.uid, item },
      others,
      this.shapes.shapeOf,
      x,
      z,
      SNAP_REACH_M,
      (it) => this.app.roofPanel?.(it),
    );
  }

  /** Shows a label by the pointer; an empty text hides it. */
  showDock(text: string, x = 0, y = 0): void {
    if (!text) {
      this.dock.hidden = true;
      return;
    }
    const r = this.app.root.getBoundingClientRect();
    this.dock.textContent = text;
    this.dock.style.left = `${x - r.left + DOCK_DX}px`;
    this.dock.style.top = `${y - r.top + DOCK_DY}px`;
    this.dock.hidden = false;
  }

  /**
   * Shows as ghosts the joins the moving things would make where they are now (declined and
   * detached joins are ignored: a move lets them form again); built again only when those joins
   * or the moving things' spots change. A record whose uid is not placed (the placing ghost) is
   * added to the lot for it.
   */
  previewJoins(moving: readonly PlacedItem[]): void {
    const s = this.app.doc.state;
    const mine = new Map(moving.map((m) => [m.uid, m]));
    const items = [
      ...s.items.map((p) => mine.get(p.uid) ?? p),
      ...moving.filter((m) => !s.items.some((p) => p.uid === m.uid)),
    ];
    const found = findJoins(this.jplaced(items), this.shapes.shapeOf, [], s.joined ?? []).filter(
      (j) => [j.from, j.to, j.via].some((u) => u !== undefined && mine.has(u)),
    );
    const sig = JSON.stringify([
      found.map((j) => j.id),
      moving.map((m) => [m.uid, m.x.toFixed(2), m.z.toFixed(2), m.rot, m.mount?.on ?? '']),
    ]);
    if (sig === this.previewSig) return;
    this.previewSig = sig;
    this.layer.preview(found, this.joinCtx(items));
    this.app.requestRender();
  }

  /** Takes the preview's ghosts away (not a prompt's), shows every join and hides the label. */
  clearPreview(): void {
    this.showDock('');
    if (this.previewSig === null) return;
    this.previewSig = null;
    if (!this.ask) this.layer.clearGhosts();
    this.layer.hideFor(null, this.joins);
    this.app.requestRender();
  }

  /** The things that move with a carried thing. */
  riders(uid: string): string[] {
    return riders(uid, this.joins, this.mounts());
  }

  /** A carry starts: an open prompt is answered yes, and the things that move with `uid` are told. */
  carryRiders(uid: string): string[] {
    if (this.ask) this.answerAsk(true);
    const riders = this.riders(uid);
    this.layer.hideFor(new Set([uid, ...riders]), this.joins);
    return riders;
  }

  /** Every thing reachable from `uid` through joins, itself left out. */
  system(uid: string): string[] {
    const seen = [uid];
    for (let i = 0; i < seen.length; i++) {
      for (const j of this.joins) {
        for (const [a, b] of [
          [j.from, j.to],
          [j.to, j.from],
        ]) {
          if (a === seen[i] && !seen.includes(b)) seen.push(b);
        }
        if (j.via && (j.from === seen[i] || j.to === seen[i]) && !seen.includes(j.via))
          seen.push(j.via);
      }
    }
    return seen.slice(1);
  }

  // ---- refreshing

  private seen = '';
  /** What the join preview shows now, or null when it shows nothing. */
  private previewSig: string | null = null;

  /** Refreshes the joins when the placed things or the lists changed since the last refresh. */
  ensure(): void {
    const s = this.app.doc.state;
    const sig = JSON.stringify([
      s.items.map((p) => [p.uid, p.id, p.x, p.z, p.rot, p.mount?.on]),
      s.joined ?? [],
      s.unjoined ?? [],
    ]);
    if (sig === this.seen) {
      const lot = lotOf(this.app);
      if (lot) {
        lot.joinAnimate = 0;
        lot.moved = [];
      }
      this.balance = networkBalance(this.sysCtx());
      return;
    }
    this.seen = sig;
    this.refresh();
  }

  /**
   * Finds the joins again; after a placing or a carry, new joins wait for the prompt. A prompt
   * still open when the next placing or carry ends is answered yes: its joins form with this
   * refresh rather than being asked about again.
   */
  refresh(ask = true, accepted = false): void {
    const lot = lotOf(this.app);
    const delay = lot?.joinAnimate ?? 0;
    const moved = lot?.moved ?? [];
    if (lot) {
      lot.joinAnimate = 0;
      lot.moved = [];
    }
    const taken = new Set(delay > 0 && this.ask ? this.ask.joins.map((j) => j.id) : []);
    if (taken.size > 0) this.answerAsk(true, false);
    const s = this.app.doc.state;
    const found = findJoins(this.jplaced(), this.shapes.shapeOf, s.unjoined ?? [], s.joined ?? []);
    const before = new Set(this.joins.map((j) => j.id));
    const pending = new Set(this.ask?.joins.map((j) => j.id) ?? []);
    const fresh = found.filter((j) => !before.has(j.id) && !pending.has(j.id) && !taken.has(j.id));
    const holding = ask && delay > 0 && fresh.length > 0;
    const held = new Set([...(holding ? fresh.map((j) => j.id) : []), ...pending]);
    this.joins = found.filter((j) => !held.has(j.id));
    const balanceBefore = this.balance;
    const ctx = this.sysCtx();
    this.balance = networkBalance(ctx);
    this.looks();
    const built = this.joins.filter((j) => !before.has(j.id));
    this.layer.hideFor(null, this.joins);
    this.layer.sync(this.joins, this.joinCtx(), delay > 0, delay);
    this.app.requestRender();
    const change = { built, delay, before: balanceBefore, after: this.balance, ctx };
    for (const l of this.listeners) l({ ...change, accepted: accepted || taken.size > 0 });
    if (holding)
      this.startAsk(
        found.filter((j) => held.has(j.id)),
        moved,
      );
    else if (delay > 0 && built.length > 0) {
      const price = priceOf(built);
      this.app.toast(`Joined: ${labelsOf(built, ', ')}${price > 0 ? ` · +${fmtUsd(price)}` : ''}`);
    }
  }

  // ---- the prompt

  startAsk(joins: Join[], moved: string[]): void {
    const token = ++this.token;
    this.ask = { joins, moved, token, left: ASK_SECONDS };
    const price = priceOf(joins);
    const box = this.askBox;
    box.replaceChildren();
    const head = Object.assign(document.createElement('b'), { textContent: 'Auto connect?' });
    const what = Object.assign(document.createElement('span'), {
      className: 'sim-ask-what',
      textContent: `${[...new Set(joins.map((j) => j.label))].join(' · ')}${price > 0 ? ` · +${fmtUsd(price)}` : ''}`,
    });
    const no = Object.assign(document.createElement('button'), {
      type: 'button',
      textContent: 'No',
    });
    no.dataset.ask = 'no';
    const yes = Object.assign(document.createElement('button'), {
      type: 'button',
      textContent: 'Yes ',
    });
    yes.dataset.ask = 'yes';
    yes.append(
      Object.assign(document.createElement('span'), {
        className: 'sim-ask-n',
        textContent: String(ASK_SECONDS),
      }),
    );
    const bar = Object.assign(document.createElement('i'), { className: 'sim-ask-bar' });
    const row = Object.assign(document.createElement('span'), { className: 'sim-ask-row' });
    row.append(no, yes);
    box.append(head, what, row, bar);
    box.hidden = false;
    this.previewSig = null;
    this.layer.preview(joins, this.joinCtx());
    this.app.later(SECOND_MS, () => this.countdown(token));
  }

  private countdown(token: number): void {
    const a = this.ask;
    if (!a || a.token !== token) return;
    a.left -= 1;
    if (a.left <= 0) {
      this.answerAsk(true);
      return;
    }
    const n = this.askBox.querySelector('.sim-ask-n');
    if (n) n.textContent = String(a.left);
    this.askBox
      .querySelector<HTMLElement>('.sim-ask-bar')
      ?.style.setProperty('--left', String(a.left / ASK_SECONDS));
    this.app.later(SECOND_MS, () => this.countdown(token));
  }

  /** Answers the prompt: yes lets its joins form; no keeps them off until the moved things move again. */
  answerAsk(yes: boolean, refresh = true): void {
    const a = this.ask;
    if (!a) return;
    this.ask = null;
    this.token++;
    this.askBox.hidden = true;
    this.askBox.replaceChildren();
    this.layer.clearGhosts();
    if (yes) {
      if (refresh) this.refreshNow();
      return;
    }
    const entries = declineEntries(a.joins, a.moved);
    this.app.doc.mutate((s) => {
      const u = new Set(s.unjoined ?? []);
      for (const e of entries) u.add(e);
      s.unjoined = [...u];
    });
    this.app.toast('Left unconnected · move it again to connect');
  }

  /** Lets held joins form at once; the math, the lists and the cards count them from now. */
  private refreshNow(): void {
    const lot = lotOf(this.app);
    if (lot) lot.joinAnimate = 0;
    this.refresh(false, true);
    this.app.doc.renderMath?.();
    this.app.requestRender();
  }

  private readonly onAskClick = (e: Event): void => {
    const act = (e.target as Element).closest<HTMLElement>('[data-ask]')?.dataset.ask;
    if (act) this.answerAsk(act === 'yes');
  };

  // ---- connecting by hand

  startConnect(uid: string): void {
    this.cancelConnect();
    if (this.ask) this.answerAsk(true);
    const placed = this.jplaced();
    const me = placed.find((p) => p.uid === uid);
    if (!me) return;
    const fp = (p: Placed) => footprint(p, this.shapes.shapeOf(p.item), scaleOf(p.item));
    const mine = fp(me);
    const targets: Connecting['targets'] = new Map();
    let far = false;
    for (const o of placed) {
      if (o.uid === uid) continue;
      const rule = joinRule(me, o);
      const reach = rule ? REACH[rule.kind].manual : null;
      if (!rule || reach === null) continue;
      const d = gap(mine, fp(o));
      if (d <= reach) targets.set(o.uid, { ...rule, d });
      else far = true;
    }
    if (targets.size === 0) {
      this.app.toast(
        far
          ? 'Everything it could connect to is too far for one run'
          : `Nothing on the lot connects to the ${me.item.name}`,
      );
      return;
    }
    this.connecting = { uid, targets };
    for (const t of targets.keys()) this.glow(t, CONNECT_GREEN);
    const gutter = [...targets.values()].some((t) => t.kind === 'gutter');
    const what = joinRoles(me.item).tank && gutter ? 'a roof' : 'what to connect it to';
    this.bar.replaceChildren(
      `Connect ${me.item.name} · pick ${what} (green)`,
      Object.assign(document.createElement('button'), { type: 'button', textContent: 'Cancel' }),
    );
    this.bar.hidden = false;
    this.app.requestRender();
  }

  cancelConnect(): boolean {
    const c = this.connecting;
    if (!c) return false;
    this.connecting = null;
    for (const t of c.targets.keys()) this.glow(t, null);
    this.bar.hidden = true;
    this.app.root.style.cursor = '';
    this.app.requestRender();
    return true;
  }

  private readonly onBarClick = (e: Event): void => {
    if ((e.target as Element).closest('button')) this.cancelConnect();
  };

  /** A click on a thing while connecting: true when it was taken. */
  clickWhileConnecting(uid: string): boolean {
    const c = this.connecting;
    if (!c) return false;
    if (c.targets.has(uid)) this.finishConnect(uid);
    else this.app.toast("That one can't connect to it — pick a green one, or Esc");
    return true;
  }

  finishConnect(uid: string): void {
    const c = this.connecting;
    const t = c?.targets.get(uid);
    this.cancelConnect();
    if (!t) return;
    const lot = lotOf(this.app);
    if (lot) lot.joinAnimate = 0;
    this.app.doc.mutate((s) => {
      const lists = connectLists({ joined: s.joined ?? [], unjoined: s.unjoined ?? [] }, t);
      setLists(s, lists);
    });
    const j = this.joins.find((x) => x.id === t.id);
    if (!j) {
      this.app.toast("Couldn't run that one: something else is in the way of it");
      return;
    }
    const price = priceOf([j]);
    this.app.toast(`Connected: ${j.label}${price > 0 ? ` · +${fmtUsd(price)}` : ''}`);
  }

  disconnect(id: string): void {
    const j = this.joins.find((x) => x.id === id);
    this.app.doc.mutate((s) =>
      setLists(s, detachLists({ joined: s.joined ?? [], unjoined: s.unjoined ?? [] }, id)),
    );
    const label = j ? j.label.split(',')[0].toLowerCase() : '';
    this.app.toast(label ? `Disconnected: ${label} · Connect… joins it again` : 'Disconnected');
  }

  // ---- looks

  /** Tints a thing (emissive, else its colour blended half way), or restores it for null. */
  glow(uid: string, colour: number | null): void {
    const obj = this.app.objects.get(uid);
    const had = this.glowing.get(uid);
    if (had) {
      for (const [mesh, mat] of had) {
        for (const m of [mesh.material].flat()) m.dispose();
        mesh.material = mat;
      }
      this.glowing.delete(uid);
    }
    if (!obj || colour === null) return;
    const c = new Color(colour);
    const kept = new Map<Mesh, Material | Material[]>();
    obj.traverse((o) => {
      const mesh = o as Mesh;
      if (!mesh.isMesh || (mesh.userData as { groundShadow?: boolean }).groundShadow) return;
      kept.set(mesh, mesh.material);
      const tint = (m: Material): Material => {
        const t = m.clone() as Material & { emissive?: Color; color?: Color };
        if (t.emissive) t.emissive.copy(c).multiplyScalar(GLOW_EMISSIVE);
        else if (t.color) t.color.lerp(c, GLOW_BLEND);
        return t;
      };
      mesh.material = Array.isArray(mesh.material) ? mesh.material.map(tint) : tint(mesh.material);
    });
    this.glowing.set(uid, kept);
  }

  /** Hides feed parts, and tank parts of a thing a gutter runs through. */
  joinLook(uid: string, obj: Object3D): void {
    const through = this.joins.some((j) => j.kind === 'gutter' && j.via === uid);
    obj.traverse((o) => {
      if (FEED_PART.test(o.name)) o.visible = false;
      else if (TANK_PART.test(o.name)) o.visible = !through;
    });
  }

  private looks(): void {
    for (const [uid, obj] of this.app.objects) this.joinLook(uid, obj);
  }

  // ---- what the lists and the math read

  allJoinParts(): JoinPart[] {
    const placed = this.jplaced();
    const mounts = this.mounts();
    const extra = pvExtraParts(this.joins, {
      mountOf: (u) => mounts.get(u),
      placed,
      shapeOf: this.shapes.shapeOf,
      door: this.shapes.doorOf,
    });
    return mergeJoinParts(this.joins, extra);
  }

  joinExtras(): ExtraLine[] {
    return joinExtraLines(this.allJoinParts());
  }

  /** What the math reads of the joins: their parts and the roof area they drain. */
  private costSig(): string {
    return JSON.stringify([
      this.joins.map((j) => [j.id, j.parts.map((p) => [p.key, p.qty, p.price])]),
      this.joinedRoofM2().toFixed(3),
    ]);
  }

  joinedRoofM2(): number {
    return joinedRoofM2(this.joins, this.jplaced(), this.shapes.shapeOf);
  }

  /** Rows of the math panel's "Joining parts". */
  rows(): JoinRow[] {
    const names = new Map(this.jplaced().map((p) => [p.uid, p.item.name]));
    return joinRows(this.joins, (u) => names.get(u) ?? u);
  }

  escape(): boolean {
    return this.cancelConnect();
  }

  dispose(): void {
    this.cancelConnect();
    this.token++;
    this.ask = null;
    this.askBox.hidden = true;
    for (const uid of [...this.glowing.keys()]) this.glow(uid, null);
    this.app.detailListeners.delete(this.onDetail);
    this.askBox.removeEventListener('click', this.onAskClick);
    this.bar.removeEventListener('click', this.onBarClick);
    this.dock.hidden = true;
    this.listeners.clear();
    this.layer.dispose();
  }
}

function setLists(s: DesignLayout, lists: { joined: string[]; unjoined: string[] }): void {
  if (lists.joined.length > 0) s.joined = lists.joined;
  else delete s.joined;
  if (lists.unjoined.length > 0) s.unjoined = lists.unjoined;
  else delete s.unjoined;
}

/** The joins part of a designer. */
export function createJoins(app: JoinsApp): {
  joins: Joins;
  tick(dt: number): boolean;
  mathInputs(): { roofM2: number; moreExtras: ExtraLine[] };
  escape(): boolean;
  dispose(): void;
} {
  const joins = new Joins(app);
  return {
    joins,
    tick: (dt: number) => joins.layer.tick(dt),
    mathInputs: () => {
      joins.ensure();
      return { roofM2: joins.joinedRoofM2(), moreExtras: joins.joinExtras() };
    },
    escape: () => joins.escape(),
    dispose: () => joins.dispose(),
  };
}

/** The joins of a designer, when that part is present. */
export function joinsOf(app: { parts: ReadonlyMap<string, unknown> }): Joins | undefined {
  return (app.parts.get('joins') as { joins?: Joins } | undefined)?.joins;
}
