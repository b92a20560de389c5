// Placement warnings on the lot: a check 750 ms after a thing is placed, moved or turned, the card
// with the first problem and its ring on the ground, and the remedies the card offers (move it,
// keep it, silence the rule, a foundation or levelled ground, a toilet in an enclosure or the home
// with a septic system, a pump and hose, predator guards, a fence round everything).
import {
  Box3,
  CircleGeometry,
  DoubleSide,
  Group,
  Mesh,
  MeshBasicMaterial,
  RingGeometry,
  Vector3,
  type Camera,
  type Object3D,
} from 'three';
import type { Catalog } from '../catalog';
import type { DesignLayout, ExtraLine, PlacedItem } from '../design/types';
import { footprint, gap } from '../joins/geometry';
import type { ItemShape } from '../joins/shapes';
import { setHtml } from '../panels/html';
import { placementIssues, thingGap } from '../rules/check';
import {
  disposeGroup,
  fireItems,
  fireZoneGroup,
  fireZoneIssues,
  type FireItem,
} from '../rules/fire';
import { GUARD_KITS, kitCost, type GuardKind } from '../rules/guards';
import { HOSE_FT, HOSE_LINE, hoseLengths, PUMP_LINE, pumpKitCost } from '../rules/hose';
import { landIssuesFor, NO_LAND_DATA, type LandData } from '../rules/land';
import { M_PER_FT, shortName } from '../rules/names';
import { foundationKind, groundSpread, slopeIssueFor } from '../rules/slope';
import type { PlacementIssue, RuleJoin, RuleThing } from '../rules/types';
import type { ShadeSampler } from '../rules/shade';
import { fmtUsd } from '../solvane';
import type { CatalogItem } from '../types';
import { warnCardHtml } from './card';
import {
  makeShadeSampler,
  placementContext,
  ruleThings,
  type ContextSource,
  type GardenSunProvider,
} from './context';
import { feedMonth, feedOf } from './feed';
import { needsSeptic, toiletInHomePlan, type HomeFloor } from './inhome';
import { SEPTIC_SHAPE, septicSpot } from './septic';
import {
  ENCLOSURES,
  FLUSH_ID,
  privyId,
  registerToilets,
  SEPTIC_ID,
  type EnclosureKind,
} from './toilets';
import type { Footprint } from '../terrain/foundations';
import { drape, flatOf } from '../interact/selection';

export const CHECK_DELAY_MS = 750;
export const MOVE_BUDGET_MS = 1500;
const RING_Y_M = 0.12;
const RING_SEGMENTS = 144;
const RING_COLOURS = { warn: '#D0643A', reach: '#3B8FCB' } as const;
const CARD_GAP_PX = 16;
const CARD_TOP_PX = 84;
const SUN_RULES = new Set(['solar-shade', 'garden-sun']);
const LOT_EDGE_M = 0.6;
const OVERLAP_M = 0.02;
const CLEAR_M = 0.3;

/** What the warnings use of the designer. */
export interface WarnHost {
  readonly catalog: Catalog;
  state(): DesignLayout;
  mutate(change: (s: DesignLayout) => void): boolean;
  undo(): void;
  newUid(): string;
  lat(): number;
  half(): number;
  shapeOf(item: CatalogItem): ItemShape;
  joins(): readonly RuleJoin[];
  objects(): ReadonlyMap<string, Object3D>;
  scenery(): Object3D[];
  /** The natural ground, or null on a flat lot. */
  natural(): ((x: number, z: number) => number) | null;
  groundAt(x: number, z: number): number;
  footOf(p: PlacedItem): Footprint | null;
  land(): LandData;
  garden(): GardenSunProvider;
  predators(): readonly string[];
  /** True while checks wait: a review lot, the flow view, a bulk change. */
  quiet(): boolean;
  headOf(p: PlacedItem): number | undefined;
  /** The homes on the lot other than the given thing, each with its floor plan as drawn. */
  homeFloors(except: string): HomeFloor[];
  /** The inspector's livestock facts of a placed thing. */
  herdFacts?(p: PlacedItem): { livestock?: boolean; fenced?: boolean; poultry?: boolean };
  select(uid: string | null): void;
  toast(text: string): void;
  open(url: string): void;
  later(ms: number, fn: () => void): void;
  now(): number;
  random(): number;
  camera(): Camera;
  stageSize(): { width: number; height: number };
  render(): void;
  /** "⌘Z" on a Mac, "Ctrl Z" elsewhere. */
  undoKey(): string;
  /** Draws a fence round everything placed. */
  fenceIn?(): void;
  /** Starts a gutter connection from a thing. */
  connectFrom?(uid: string): void;
  /** Eases moved things from where they stood to where they stand now. */
  animateMove?(moves: readonly { uid: string; fromX: number; fromZ: number }[]): void;
  /** Plays the warning sound (when sounds are on). */
  sound?(): void;
  readonly store: { get(k: string): string | null; set(k: string, v: string): void };
  readonly offKey: string;
  readonly card: HTMLElement;
  readonly scene: Group;
}

export interface WarnOpen {
  uid: string;
  issue: PlacementIssue;
  all: PlacementIssue[];
}

/** The rule ids switched off for good, read from storage; unreadable means none. */
export function loadWarnOff(store: { get(k: string): string | null }, key: string): Set<string> {
  try {
    const v: unknown = JSON.parse(store.get(key) ?? '[]');
    return new Set(Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : []);
  } catch {
    return new Set();
  }
}

export class Warnings {
  warnOpen: WarnOpen | null = null;
  warnRing: Group | null = null;
  readonly warnSkip = new Set<string>();
  readonly warnOff: Set<string>;
  warnT = 0;
  fireZones: Group | null = null;
  private ticket = 0;
  private readonly shade: ShadeSampler;
  private readonly source: ContextSource;

  constructor(private readonly host: WarnHost) {
    this.warnOff = loadWarnOff(host.store, host.offKey);
    registerToilets(host.catalog);
    this.source = {
      catalog: host.catalog,
      state: () => host.state(),
      lat: () => host.lat(),
      shapeOf: (item) => this.shapeOf(item),
      joins: () => host.joins(),
      predators: () => host.predators(),
      garden: () => host.garden(),
      objects: () => host.objects(),
      scenery: () => host.scenery(),
      groundAt: (x, z) => host.groundAt(x, z),
    };
    this.shade = makeShadeSampler(this.source);
    host.card.addEventListener('click', this.onWarnClick);
  }

  get shadeStats(): { rays: number } {
    return this.shade.stats;
  }

  shapeOf(item: CatalogItem): ItemShape {
    return item.builder === 'septic' ? SEPTIC_SHAPE : this.host.shapeOf(item);
  }

  pctx(coarse = false, noShade = false) {
    return placementContext(this.source, this.shade, coarse, noShade);
  }

  // ---- checks

  /** Checks a thing 750 ms from now, forgetting what the user kept for it; one check waits at a time. */
  checkSoon(uid: string | null | undefined): void {
    if (!uid || this.host.quiet()) return;
    for (const k of [...this.warnSkip]) if (k.startsWith(uid + '|')) this.warnSkip.delete(k);
    const ticket = ++this.ticket;
    this.host.later(CHECK_DELAY_MS, () => {
      if (ticket === this.ticket && !this.host.quiet()) this.checkPlacement(uid);
    });
  }

  cancelCheck(): void {
    this.ticket++;
  }

  /** Land issues, then the slope, then the rules: the first is shown, or the card goes. */
  checkPlacement(uid: string): void {
    this.shade.clear();
    const issues = [...this.landIssues(uid)];
    const slope = this.slopeIssue(uid);
    if (slope) issues.push(slope);
    issues.push(...this.issuesFor(uid));
    const kept = issues.filter((i) => !this.dropped(i));
    if (kept.length) this.showWarn(uid, kept);
    else if (this.warnOpen?.uid === uid) this.hideWarn();
  }

  private dropped(i: PlacementIssue): boolean {
    return this.warnOff.has(i.rule) || this.warnSkip.has(`${i.uid}|${i.rule}`);
  }

  /** The rules' issues of a thing; without `all`, less the rules switched off or kept. */
  issuesFor(uid: string, all = false): PlacementIssue[] {
    const issues = placementIssues(uid, this.pctx());
    return all ? issues : issues.filter((i) => !this.dropped(i));
  }

  private placed(uid: string): PlacedItem | undefined {
    return this.host.state().items.find((p) => p.uid === uid);
  }

  private itemOf(p: PlacedItem): CatalogItem | undefined {
    return this.host.catalog.byId.get(p.id);
  }

  /** The "not-flat" issue of a thing, when the ground under it is real and not flat. */
  slopeIssue(uid: string): PlacementIssue | null {
    const p = this.placed(uid);
    const natural = this.host.natural();
    if (!p || !natural || p.found || p.mount) return null;
    if (this.warnOff.has('not-flat') || this.warnSkip.has(`${uid}|not-flat`)) return null;
    const item = this.itemOf(p);
    const f = this.host.footOf(p);
    if (!item || !f || !foundationKind(item.builder)) return null;
    return slopeIssueFor(uid, item.builder, groundSpread(f, natural));
  }

  /** A thing on a mapped building or past the parcel line. */
  landIssues(uid: string): PlacementIssue[] {
    const p = this.placed(uid);
    const item = p && this.itemOf(p);
    if (!p || !item || p.mount || ['man', 'woman', 'kid'].includes(item.builder)) return [];
    const data = this.host.land();
    if (data === NO_LAND_DATA || (!data.buildings && !data.parcel)) return [];
    const corners = footprint(p, this.shapeOf(item), item.scale ?? 1);
    return landIssuesFor(uid, corners, data);
  }

  // ---- the card and its ring

  showWarn(uid: string, issues: PlacementIssue[]): void {
    const issue = issues[0];
    this.warnOpen = { uid, issue, all: issues };
    const p = this.placed(uid);
    setHtml(this.host.card, warnCardHtml(issue, issues.length - 1, !!p?.mount));
    this.host.card.hidden = false;
    this.drawRing(issue);
    this.placeWarn();
    this.host.sound?.();
    this.host.render();
  }

  hideWarn(): void {
    this.warnOpen = null;
    this.host.card.hidden = true;
    this.host.card.replaceChildren();
    this.dropRing();
    this.host.render();
  }

  private dropRing(): void {
    if (this.warnRing) disposeGroup(this.warnRing);
    this.warnRing = null;
  }

  /** The pulsing ring round the issue's thing at its distance, draped on the ground. */
  drawRing(issue: PlacementIssue): void {
    this.dropRing();
    const ring = issue.ring;
    const p = ring && this.placed(ring.uid);
    const item = p && this.itemOf(p);
    if (!ring || !p || !item) return;
    const shape = this.shapeOf(item);
    const s = item.scale ?? 1;
    const foot = footprint(p, shape, s);
    const cx = foot.reduce((a, q) => a + q.x / 4, 0);
    const cz = foot.reduce((a, q) => a + q.z / 4, 0);
    const radius = (Math.max(shape.maxX - shape.minX, shape.maxZ - shape.minZ) * s) / 2 + ring.r;
    const width = Math.min(0.35, Math.max(0.12, 0.016 * radius));
    const colour = RING_COLOURS[ring.tone];
    const group = new Group();
    group.name = 'warn-ring';
    const band = new Mesh(
      new RingGeometry(radius - width / 2, radius + width / 2, RING_SEGMENTS).rotateX(-Math.PI / 2),
      new MeshBasicMaterial({
        color: colour,
        transparent: true,
        opacity: 0.7,
        side: DoubleSide,
        depthWrite: false,
      }),
    );
    const disc = new Mesh(
      new CircleGeometry(radius, RING_SEGMENTS).rotateX(-Math.PI / 2),
      new MeshBasicMaterial({
        color: colour,
        transparent: true,
        opacity: 0.13,
        side: DoubleSide,
        depthWrite: false,
      }),
    );
    band.name = 'band';
    disc.name = 'disc';
    // Laid on the ground vertex by vertex, so on a slope no part floats or sinks.
    const at = { x: cx, z: cz, yaw: 0, s: 1 };
    const ground = (x: number, z: number) => this.host.groundAt(x, z);
    for (const m of [band, disc]) drape(m, flatOf(m), at, ground, RING_Y_M);
    group.add(band, disc);
    group.position.set(cx, 0, cz);
    this.host.scene.add(group);
    this.warnRing = group;
    this.warnT = 0;
  }

  /** Pulses the ring; true when anything changed. */
  tick(dt: number): boolean {
    if (!this.warnRing) return false;
    this.warnT += dt;
    const k = Math.sin(3.2 * this.warnT);
    for (const m of this.warnRing.children as Mesh[]) {
      const mat = m.material as MeshBasicMaterial;
      mat.opacity = m.name === 'band' ? 0.7 + 0.25 * k : 0.13 + 0.05 * k;
    }
    this.placeWarn();
    return true;
  }

  /** Sets the card 16 px above the on-screen box of its thing (and the other one). */
  placeWarn(): void {
    const open = this.warnOpen;
    if (!open) return;
    const card = this.host.card;
    const { width, height } = this.host.stageSize();
    const box = new Box3();
    for (const uid of [open.uid, open.issue.other]) {
      const o = uid ? this.host.objects().get(uid) : undefined;
      if (o) box.union(new Box3().setFromObject(o));
    }
    let left = width / 2;
    let bottom = CARD_TOP_PX + card.offsetHeight;
    if (!box.isEmpty()) {
      let minX = Infinity;
      let maxX = -Infinity;
      let minY = Infinity;
      const v = new Vector3();
      for (let i = 0; i < 8; i++) {
        v.set(
          i & 1 ? box.max.x : box.min.x,
          i & 2 ? box.max.y : box.min.y,
          i & 4 ? box.max.z : box.min.z,
        );
        v.project(this.host.camera());
        const sx = ((v.x + 1) / 2) * width;
        const sy = ((1 - v.y) / 2) * height;
        minX = Math.min(minX, sx);
        maxX = Math.max(maxX, sx);
        minY = Math.min(minY, sy);
      }
      if (Number.isFinite(minY)) {
        left = (minX + maxX) / 2;
        bottom = minY - CARD_GAP_PX;
      }
    }
    const w = card.offsetWidth;
    const x = Math.min(Math.max(12, left - w / 2), Math.max(12, width - w - 12));
    const y = Math.max(12, bottom - card.offsetHeight);
    card.style.left = `${Math.round(x)}px`;
    card.style.top = `${Math.round(y)}px`;
  }

  // ---- actions

  readonly onWarnClick = (e: Event): void => {
    const el = (e.target as Element).closest<HTMLElement>('[data-warn]');
    const act = el?.dataset.warn;
    const open = this.warnOpen;
    if (!act || !open) return;
    e.preventDefault();
    this.act(act, open);
  };

  act(act: string, open: WarnOpen): void {
    const { uid, issue } = open;
    switch (act) {
      case 'source':
        this.host.open(issue.src.url);
        return;
      case 'keep':
        return this.keep(open);
      case 'off':
        this.warnOff.add(issue.rule);
        this.host.store.set(this.host.offKey, JSON.stringify([...this.warnOff]));
        this.hideWarn();
        this.host.toast("Won't warn about that again");
        return;
      case 'connect':
        this.hideWarn();
        this.host.select(uid);
        this.host.connectFrom?.(uid);
        return;
      case 'fence':
        this.hideWarn();
        this.host.fenceIn?.();
        return;
      case 'found':
      case 'grade':
        return this.found(uid, act === 'grade');
      case 'cancel':
        this.hideWarn();
        this.host.undo();
        return;
      case 'privywood':
      case 'privycanvas':
        return this.encloseToilet(uid, act === 'privywood' ? 'wood' : 'canvas');
      case 'inhome':
        return this.toiletInHome(uid);
      case 'pump':
        return this.addPump(open);
      case 'coopdoor':
      case 'hcloth':
      case 'netting':
        return this.addGuard(open, act);
      case 'move':
        return this.warnMove(open);
      default:
        return;
    }
  }

  private keep(open: WarnOpen): void {
    for (const i of open.all)
      if (i.rule !== 'not-flat' || i === open.issue) this.warnSkip.add(`${i.uid}|${i.rule}`);
    this.hideWarn();
    if (open.issue.rule !== 'not-flat') {
      const slope = this.slopeIssue(open.uid);
      if (slope) this.showWarn(open.uid, [slope]);
    }
  }

  private found(uid: string, grade: boolean): void {
    this.hideWarn();
    const p = this.placed(uid);
    const item = p && this.itemOf(p);
    if (!p || !item) return;
    const kind = grade ? 'grade' : (foundationKind(item.builder) ?? 'piers');
    this.host.mutate((s) => {
      const t = s.items.find((x) => x.uid === uid);
      if (t) t.found = kind;
    });
    this.host.toast(
      grade
        ? 'Leveled the ground under it (cut and fill)'
        : `Built on its foundation · the parts are on the shopping list · ${this.host.undoKey()} undoes it`,
    );
    this.checkSoon(uid);
  }

  encloseToilet(uid: string, kind: EnclosureKind): void {
    const p = this.placed(uid);
    const item = p && this.itemOf(p);
    const id = item ? privyId(kind, item.id) : '';
    if (!p || !item || !this.host.catalog.byId.has(id)) {
      this.host.toast("That toilet can't go in an enclosure");
      return;
    }
    this.hideWarn();
    this.host.mutate((s) => {
      const t = s.items.find((x) => x.uid === uid);
      if (t) t.id = id;
    });
    this.host.select(uid);
    const e = ENCLOSURES[kind];
    this.host.toast(
      `${item.name} is in ${e.called} now · +$${e.price.toLocaleString('en-US')} · ${this.host.undoKey()} undoes it`,
    );
    this.checkSoon(uid);
  }

  /** Moves a lot toilet into the nearest home whose floor plan takes it, with a septic system when it needs one. */
  toiletInHome(uid: string): void {
    const p = this.placed(uid);
    const item = p && this.itemOf(p);
    if (!p || !item) return;
    const plan = toiletInHomePlan(p.id, p, this.host.homeFloors(uid));
    if (plan.kind === 'no-part') {
      this.host.toast(
        `The ${item.name} doesn't go in a home's floor plan: put it in an enclosure instead`,
      );
      return;
    }
    if (plan.kind === 'no-home') {
      this.host.toast(
        p.id === FLUSH_ID
          ? 'A flush toilet needs a hard-walled home or a bathhouse on the lot'
          : 'No home on the lot can take it (in a tent, a toilet goes in its own enclosure)',
      );
      return;
    }
    const home = plan.home;
    if (plan.kind === 'no-room') {
      this.host.toast(`No room left for it in the ${home.name}: open its interior and make room`);
      return;
    }
    this.hideWarn();
    this.host.mutate((s) => {
      const h = s.items.find((t) => t.uid === home.uid);
      if (h) h.interior = plan.interior;
      s.items = s.items.filter((t) => t.uid !== uid);
    });
    this.host.select(home.uid);
    this.host.toast(
      `${item.name} is in the ${home.name} now (open its interior to move it) · ${this.host.undoKey()} undoes it`,
    );
    this.ensureSeptic(home.uid);
  }

  /** Adds a septic system when a floor plan or the lot holds a flush toilet and the lot has none. */
  ensureSeptic(uid?: string): void {
    const state = this.host.state();
    if (state.items.some((p) => p.id === SEPTIC_ID)) return;
    const flush = state.items.find((p) => p.id === FLUSH_ID);
    const home = state.items.find((p) => needsSeptic(p.interior));
    if (!flush && !home) return;
    const anchorUid = uid ?? home?.uid ?? flush?.uid;
    const ctx = this.pctx(true, true);
    const anchor = ctx.list.find((t) => t.uid === anchorUid);
    const septic = this.host.catalog.byId.get(SEPTIC_ID);
    if (!anchor || !septic) return;
    const spot = septicSpot({
      ctx,
      anchor,
      septic,
      half: this.host.half(),
      groundAt: (x, z) => this.host.groundAt(x, z),
      random: () => this.host.random(),
    });
    if (!spot) {
      this.host.toast(
        "A flush toilet needs a septic system, but there's no room on the lot for its drain field (about 72 × 15 ft)",
      );
      return;
    }
    this.host.mutate((s) => {
      s.items.push({ uid: this.host.newUid(), id: SEPTIC_ID, x: spot.x, z: spot.z, rot: spot.rot });
    });
    this.host.toast(
      "Added a septic system for the flush toilet: a 1,000 gal tank and drain field, downhill of the home · select it to see what's buried",
    );
  }

  addPump(open: WarnOpen): void {
    const ctx = this.pctx(true, true);
    const garden = ctx.list.find((t) => t.uid === open.uid);
    const store = ctx.list.find((t) => t.uid === open.issue.other);
    const d = garden && store ? thingGap(ctx, garden, store) : 20;
    const n = hoseLengths(d / M_PER_FT);
    const system = `Watering: ${garden ? shortName(garden.item.name) : 'the garden'}`;
    const line = (name: string, price: number, store: string, url: string): ExtraLine => ({
      name,
      price,
      priceHigh: price,
      vendor: store,
      affiliate_url: url,
      system,
      for: open.uid,
    });
    this.hideWarn();
    this.host.mutate((s) => {
      s.extras.push(
        line(PUMP_LINE.name, PUMP_LINE.price, PUMP_LINE.store, PUMP_LINE.url),
        line(
          n > 1 ? `${HOSE_LINE.name} × ${n}` : HOSE_LINE.name,
          Math.round(HOSE_LINE.price * n * 100) / 100,
          HOSE_LINE.store,
          HOSE_LINE.url,
        ),
      );
    });
    this.host.toast(
      `Added a 12 V pump and ${n * HOSE_FT} ft of hose · ${fmtUsd(pumpKitCost(n))} · ${this.host.undoKey()} undoes it`,
    );
  }

  addGuard(open: WarnOpen, kind: GuardKind): void {
    const kit = GUARD_KITS[kind];
    const p = this.placed(open.uid);
    const item = p && this.itemOf(p);
    this.hideWarn();
    this.host.mutate((s) => {
      for (const part of kit.parts)
        s.extras.push({
          name: part.name,
          price: part.price,
          priceHigh: part.price,
          vendor: part.store,
          affiliate_url: part.url,
          system: `Predators: ${item?.name ?? 'the animals'}`,
          for: open.uid,
          guard: kind,
        });
    });
    this.host.toast(
      `Added ${kit.label.toLowerCase()} · ${fmtUsd(kitCost(kit))} · ${this.host.undoKey()} undoes it`,
    );
  }

  /** Moves the thing to the nearest spot where the rules it breaks (those offering a move) pass. */
  warnMove(open: WarnOpen): void {
    const rules = new Set(
      open.all.filter((i) => i.acts.some((a) => a.id === 'move')).map((i) => i.rule),
    );
    const sun = [...rules].some((r) => SUN_RULES.has(r));
    const step = sun ? 1 : 0.5;
    const reach = sun ? 24 : 40;
    const dirs = sun ? 16 : 32;
    const ctx = this.pctx(sun);
    const me = ctx.list.find((t) => t.uid === open.uid);
    if (!me) return;
    const start = this.host.now();
    const shape = this.shapeOf(me.item);
    const s = me.item.scale ?? 1;
    const others = ctx.list.filter((t) => t.uid !== me.uid && !t.mount);
    const feet = others.map((t) => footprint(t, this.shapeOf(t.item), t.item.scale ?? 1));
    const limit = this.host.half() - LOT_EDGE_M;
    let found: { x: number; z: number } | null = null;
    search: for (let v = step; v <= reach + 1e-9; v += step) {
      for (let j = 0; j < dirs; j++) {
        if (this.host.now() - start > MOVE_BUDGET_MS) break search;
        const a = (2 * Math.PI * j) / dirs + 0.21 * v;
        const x = me.x + v * Math.cos(a);
        const z = me.z + v * Math.sin(a);
        const foot = footprint({ x, z, rot: me.rot }, shape, s);
        if (foot.some((q) => Math.abs(q.x) > limit || Math.abs(q.z) > limit)) continue;
        if (feet.some((f) => overlapDepth(foot, f) > OVERLAP_M || gap(foot, f) < CLEAR_M)) continue;
        const moved: RuleThing = { ...me, x, z };
        const trial = { ...ctx, list: ctx.list.map((t) => (t.uid === me.uid ? moved : t)) };
        if (placementIssues(me.uid, trial, rules).length === 0) {
          found = { x, z };
          break search;
        }
      }
    }
    if (!found) {
      this.host.toast('No clear spot nearby passes: drag it yourself, or keep it here');
      return;
    }
    const dx = found.x - me.x;
    const dz = found.z - me.z;
    this.hideWarn();
    const from = this.host
      .state()
      .items.filter((t) => t.uid === me.uid || t.mount?.on === me.uid)
      .map((t) => ({ uid: t.uid, fromX: t.x, fromZ: t.z }));
    this.host.mutate((st) => {
      for (const t of st.items) {
        if (t.uid === me.uid || t.mount?.on === me.uid) {
          t.x += dx;
          t.z += dz;
        }
      }
    });
    this.host.animateMove?.(from);
    const ft = Math.round(Math.hypot(dx, dz) / M_PER_FT);
    this.host.toast(`Moved ${ft} ft · ${this.host.undoKey()} puts it back`);
    this.checkSoon(me.uid);
  }

  // ---- fire zones

  fireItems(): FireItem[] {
    const things = ruleThings(this.source).map((t) => ({
      uid: t.uid,
      item: t.item,
      x: t.x,
      z: t.z,
      rot: t.rot,
      fitted: !!this.placed(t.uid)?.interior,
    }));
    return fireItems(
      things,
      (i) => this.shapeOf(i),
      () => null,
    );
  }

  setFireZones(on: boolean): void {
    if (this.fireZones) disposeGroup(this.fireZones);
    this.fireZones = null;
    if (on) {
      this.fireZones = fireZoneGroup(this.fireItems(), (x, z) => this.host.groundAt(x, z));
      this.host.scene.add(this.fireZones);
    }
    this.host.render();
  }

  fireZoneIssues() {
    return fireZoneIssues(this.fireItems());
  }

  // ---- feed

  feedMonth(): { month: number; what: string } | null {
    return feedMonth(
      this.host.state().items.flatMap((p) => {
        const item = this.itemOf(p);
        return item ? [{ builder: item.builder, head: this.host.headOf(p) }] : [];
      }),
    );
  }

  /** The inspector's lines for a thing: every issue with its source, its feed and its herd's chips. */
  inspectorFacts(uid: string): {
    warnings: {
      level: string;
      title: string;
      text: string;
      source: { label: string; url: string };
    }[];
    animal?: {
      livestock?: boolean;
      fenced?: boolean;
      poultry?: boolean;
      feed?: { monthly: number; text: string; source: { label: string; url: string } };
    };
  } {
    const issues = [...this.landIssues(uid), ...this.issuesFor(uid, true)];
    const p = this.placed(uid);
    const item = p && this.itemOf(p);
    const feed = item && p ? feedOf(item.builder, this.host.headOf(p)) : null;
    const animal = {
      ...(p ? this.host.herdFacts?.(p) : {}),
      ...(feed ? { feed: { monthly: feed.month, text: feed.text, source: feed.src } } : {}),
    };
    return {
      warnings: issues.map((i) => ({
        level: i.level === 'fail' ? 'fail' : 'warn',
        title: i.title,
        text: i.text,
        source: i.src,
      })),
      ...(Object.keys(animal).length ? { animal } : {}),
    };
  }

  dispose(): void {
    this.cancelCheck();
    this.host.card.removeEventListener('click', this.onWarnClick);
    this.hideWarn();
    if (this.fireZones) disposeGroup(this.fireZones);
    this.fireZones = null;
  }
}

/** The separating-axis overlap of two convex footprints: the least overlap over every edge normal. */
export function overlapDepth(
  a: readonly { x: number; z: number }[],
  b: readonly { x: number; z: number }[],
): number {
  let least = Infinity;
  for (const poly of [a, b]) {
    for (let i = 0; i < poly.length; i++) {
      const p = poly[i];
      const q = poly[(i + 1) % poly.length];
      const nx = q.z - p.z;
      const nz = p.x - q.x;
      const len = Math.hypot(nx, nz) || 1;
      const proj = (pts: readonly { x: number; z: number }[]) => {
        let lo = Infinity;
        let hi = -Infinity;
        for (const r of pts) {
          const d = (r.x * nx + r.z * nz) / len;
          lo = Math.min(lo, d);
          hi = Math.max(hi, d);
        }
        return [lo, hi];
      };
      const [a0, a1] = proj(a);
      const [b0, b1] = proj(b);
      const o = Math.min(a1, b1) - Math.max(a0, b0);
      if (o <= 0) return 0;
      least = Math.min(least, o);
    }
  }
  return least;
}
