// Working on the lot: placing from the toolbox (click or drag) with a ghost, picking and selecting
// (alone, Shift, box, whole system), carrying with riders, turning, removing, copying, the people
// stepper and the camera framings. Every change goes through the design document as one step.
import { listen } from '../../lib/dom';
import { Raycaster, Vector2, Vector3, type Mesh, type Object3D } from 'three';
import type { CatalogItem } from '../types';
import { isPerson } from '../solvane';
import { householdSize } from '../design/math';
import type { Mount, PlacedItem } from '../design/types';
import type { LotHost } from './host';
import { bindTileList, NO_ROOM_TEXT } from './tiles';
import { SelectionMarks } from './selection';
import {
  clampXZ,
  copySpot,
  DEFAULT_FOOTPRINT,
  freeSpot,
  normDeg,
  peopleStep,
  snap,
  spotToward,
} from './lot';
import {
  boxSelect,
  followerOf,
  followerSpot,
  pressThing,
  shiftClick,
  turnToward,
  BOX_MIN_PX,
  CLICK_PX,
  DESELECT_RESTORE_MS,
  QUIET_AFTER_PLACING_MS,
  type Follower,
  type Mode,
  type Pointer,
  type Selection,
} from './gestures';
import {
  FRAME_MS,
  frameAllView,
  frameLotView,
  frameSelectedView,
  boxesOf,
  viewAt,
  viewClearOf,
  type View,
} from './frame';

/** Join animation lengths the motion layer reads: after placing and after carrying. */
export const JOIN_AFTER_PLACE_S = 0.45;
export const JOIN_AFTER_CARRY_S = 0.35;
/** The ghost floats this high over its spot. */
const GHOST_LIFT_M = 0.18;
const BOX_PICK_Y = 0.5;
const ROTATE_STEP_DEG = 45;
const NONE: ReadonlySet<string> = new Set();
/** The uid the placing ghost goes by when the joins it would make are previewed. */
export const GHOST_UID = 'placing';

export type { LotHost } from './host';
export { NO_ROOM_TEXT } from './tiles';

export class LotInteraction {
  sel: Selection = { selected: null, group: [] };
  placing: { id: string; fromDrag: boolean } | null = null;
  ghost: Object3D | null = null;
  /** Where the ghost stands; `snapped` when a join's spot holds it there. */
  ghostAt: { x: number; z: number; rot: number; mount?: Mount; snapped?: boolean } | null = null;
  /** The thing being placed is held by a join's spot: it pushes nothing aside. */
  private heldBySpot = false;
  /** The pointer is over a placed thing with no free spot in front of it. */
  noRoom = false;
  followers: Follower[] = [];
  /** The records of the riders being carried, beside `followers` (the state is not replaced mid-drag). */
  private riders: PlacedItem[] = [];
  moved: string[] = [];
  joinAnimate = 0;
  /** The things being carried now (the primary and its riders). */
  readonly carrying = new Set<string>();
  /** A snap spot held the carried thing at the last step. */
  private caught = false;
  lastDesel: { uid: string; group: string[]; t: number } | null = null;
  quietDbl = -Infinity;
  readonly marks = new SelectionMarks();
  private pointer: Pointer = { mode: '', x: 0, y: 0, offX: 0, offZ: 0, before: '', id: -1 };
  private marquee: { x: number; y: number; box: HTMLElement } | null = null;
  private readonly raycaster = new Raycaster();
  private readonly cleanup: (() => void)[] = [];
  private cancelFrame: (() => void) | null = null;

  constructor(
    private readonly host: LotHost,
    private readonly ui: { bar: HTMLElement; box: HTMLElement },
  ) {
    this.marks.addTo(host.layer);
  }

  // ---- lookups
  private thing(uid: string | null): PlacedItem | undefined {
    return uid ? this.host.state().items.find((t) => t.uid === uid) : undefined;
  }

  private footprintOf(t: { id: string }): number {
    const item = this.host.itemOf(t.id);
    return item ? this.host.footprint(item) : DEFAULT_FOOTPRINT;
  }

  /** Effective items of the placed things that have one. */
  placedItems(): CatalogItem[] {
    return this.host.state().items.flatMap((t) => this.host.itemOf(t.id) ?? []);
  }

  placedPeople(): PlacedItem[] {
    return this.host.state().items.filter((t) => isPerson(t.id));
  }

  householdSize(): number {
    return householdSize(this.host.state());
  }

  // ---- pointer to world
  private ndc(x: number, y: number): Vector2 | null {
    const r = this.host.canvas.getBoundingClientRect();
    if (x < r.left || x > r.right || y < r.top || y > r.bottom || r.width === 0 || r.height === 0)
      return null;
    return new Vector2(((x - r.left) / r.width) * 2 - 1, -((y - r.top) / r.height) * 2 + 1);
  }

  /** The ground under a screen point; null off the canvas or, when strict, under a panel. */
  groundAt(x: number, y: number, strict = false): { x: number; z: number } | null {
    const p = this.ndc(x, y);
    if (!p) return null;
    if (strict && document.elementFromPoint(x, y) !== this.host.canvas) return null;
    this.raycaster.setFromCamera(p, this.host.camera);
    const g = this.host.rayGround(this.raycaster.ray);
    return g ? { x: g.x, z: g.z } : null;
  }

  /** The handle of the ring, a placed thing, or nothing under a screen point. */
  pick(x: number, y: number): { handle?: true; uid?: string } {
    const p = this.ndc(x, y);
    if (!p) return {};
    this.raycaster.setFromCamera(p, this.host.camera);
    if (
      this.marks.ring.visible &&
      this.raycaster.intersectObject(this.marks.handle, false).length > 0
    )
      return { handle: true };
    const hit = this.thingHit();
    return hit ? { uid: hit.uid } : {};
  }

  /**
   * The lot point a snap spot is sought near: where the pointer's ray first meets a placed thing
   * other than `skip` (a roof under the pointer), else the ground under it.
   */
  snapPoint(x: number, y: number, skip: ReadonlySet<string>): { x: number; z: number } | null {
    const g = this.groundAt(x, y);
    if (!g) return null;
    const hit = this.thingHit(skip);
    return hit ? { x: hit.point.x, z: hit.point.z } : g;
  }

  /** The first placed thing on the raycaster's ray, and where the ray meets it. */
  private thingHit(skip?: ReadonlySet<string>): { uid: string; point: Vector3 } | null {
    const targets: Object3D[] = [];
    for (const t of this.host.state().items) {
      const o = this.host.object(t.uid);
      if (o) targets.push(o);
    }
    for (const h of this.raycaster.intersectObjects(targets, true)) {
      if (isBlob(h.object)) continue;
      const uid = uidOf(h.object);
      if (uid && !skip?.has(uid)) return { uid, point: h.point };
    }
    return null;
  }

  /**
   * Where a thing being placed lands for a screen point: the ground under it, or, when the point
   * is over a placed thing, the nearest free spot in front of that thing, toward the camera along
   * the view ray (never behind it, out of sight); "none" when no spot is free within reach, null
   * off the ground.
   */
  landingAt(x: number, y: number, item: CatalogItem): { x: number; z: number } | 'none' | null {
    const g = this.groundAt(x, y, true);
    if (!g) return null;
    const hit = this.thingHit();
    const limit = this.host.limit();
    if (!hit) return { x: clampXZ(snap(g.x), limit), z: clampXZ(snap(g.z), limit) };
    const eye = this.raycaster.ray.origin;
    const placed = this.host.state().items.map((t) => ({ x: t.x, z: t.z, r: this.footprintOf(t) }));
    const from = { x: hit.point.x, z: hit.point.z };
    return (
      spotToward(from, { x: eye.x, z: eye.z }, this.host.footprint(item), placed, limit) ?? 'none'
    );
  }

  // ---- selection
  select(uid: string | null, keepGroup = false): void {
    const group = keepGroup ? this.sel.group.filter((g) => g !== uid) : [];
    this.sel = { selected: uid, group };
    this.updateSelectionVisual();
    this.host.selected();
  }

  setSelection(sel: Selection): void {
    this.sel = { selected: sel.selected, group: sel.group.filter((g) => g !== sel.selected) };
    this.updateSelectionVisual();
    this.host.selected();
  }

  updateSelectionVisual(): void {
    const spot = (t: PlacedItem | undefined) =>
      t ? { x: t.x, z: t.z, rot: t.rot, r: this.footprintOf(t) } : null;
    const members = this.sel.group.flatMap((u) => spot(this.thing(u)) ?? []);
    this.marks.update(spot(this.thing(this.sel.selected)), members);
    this.host.render();
  }

  /** Selects a thing's whole joined system; without joins, the thing alone. */
  selectSystem(uid: string): void {
    const t = this.thing(uid);
    if (!t) return;
    const rest = (this.host.joinedSystem?.(uid) ?? []).filter((u) => this.thing(u));
    if (rest.length > 0) {
      this.setSelection({ selected: uid, group: rest });
      this.host.toast(
        `Selected its whole system: ${rest.length + 1} parts · drag to move them together`,
      );
      return;
    }
    this.select(uid);
    this.frameSelected();
    this.host.toast(`${this.host.itemOf(t.id)?.name ?? 'This'} isn't joined to anything yet`);
  }

  // ---- placing
  /** Adds a thing in one step with what it pushes aside (none while a join's spot holds it). */
  addItem(id: string, x: number, z: number, rot = 0, exact = false, mount?: Mount): string | null {
    const item = this.host.itemOf(id);
    if (!item) return null;
    const limit = this.host.limit();
    const uid = this.host.newUid();
    const px = clampXZ(exact ? x : snap(x), limit);
    const pz = clampXZ(exact ? z : snap(z), limit);
    this.joinAnimate = JOIN_AFTER_PLACE_S;
    this.moved = [uid];
    let push: { toast: string; play(): void } | null = null;
    this.host.mutate((s) => {
      s.items.push({
        uid,
        id,
        x: px,
        z: pz,
        rot: normDeg(rot),
        ...(mount ? { mount: { ...mount } } : {}),
      });
      // one step: the thing and whatever it pushed aside
      if (!this.heldBySpot) push = this.host.applyPush?.([uid], NONE) ?? null;
    });
    this.select(uid);
    this.host.landed?.(uid);
    this.played(push);
    return uid;
  }

  /** Plays a push's shove and says what moved. */
  private played(push: { toast: string; play(): void } | null): void {
    if (!push) return;
    push.play();
    this.host.toast(push.toast);
  }

  placeAt(id: string, point: { x: number; z: number }, spot = this.ghostAt): string | null {
    this.heldBySpot = spot?.snapped === true;
    const uid = spot
      ? this.addItem(id, spot.x, spot.z, spot.rot, true, spot.mount)
      : this.addItem(id, point.x, point.z, 0, false);
    this.heldBySpot = false;
    return uid;
  }

  freeSpotFor(item: CatalogItem): { x: number; z: number } {
    const placed = this.host.state().items.map((t) => ({ x: t.x, z: t.z, r: this.footprintOf(t) }));
    return freeSpot(this.host.footprint(item), placed, this.host.limit());
  }

  addItemAuto(id: string): string | null {
    const item = this.host.itemOf(id);
    if (!item) return null;
    const spot = this.freeSpotFor(item);
    const uid = this.addItem(id, spot.x, spot.z);
    if (!uid) return null;
    if (this.host.view() === 'flow') {
      this.host.toast(`Added ${item.name} — it's on the lot in 3D too`);
      this.host.reveal?.(uid);
    } else {
      this.host.toast(`Added ${item.name}`);
    }
    return uid;
  }

  startPlacing(id: string, fromDrag: boolean): void {
    this.cancelPlacing();
    const item = this.host.itemOf(id);
    if (!item) return;
    this.placing = { id, fromDrag };
    const ghost = this.host.makeModel(item);
    ghost.traverse((o) => {
      const mesh = o as Mesh;
      if (!mesh.isMesh) return;
      if (isBlob(mesh)) mesh.visible = false;
      mesh.material = this.host.ghostMaterial;
      mesh.castShadow = false;
      mesh.receiveShadow = false;
    });
    ghost.visible = false;
    this.ghost = ghost;
    this.host.layer.add(ghost);
    const bar = this.ui.bar;
    bar.replaceChildren(
      'Placing ',
      Object.assign(document.createElement('b'), { textContent: item.name }),
      ' · click the lot',
    );
    if (!fromDrag) bar.append(' · Shift-click to place more · Esc to stop');
    bar.hidden = false;
    this.host.root.classList.add('is-placing');
    for (const tile of this.host.root.querySelectorAll<HTMLElement>('.sim-tile'))
      tile.classList.toggle('is-placing', tile.dataset.id === id);
  }

  cancelPlacing(): void {
    if (this.ghost) this.ghost.removeFromParent();
    this.ghost = null;
    this.ghostAt = null;
    this.noRoom = false;
    this.placing = null;
    this.host.groundHint?.(null, NONE);
    this.host.dock?.('', 0, 0);
    this.host.clearPreview?.();
    this.ui.bar.hidden = true;
    this.host.root.classList.remove('is-placing', 'is-dragging');
    for (const tile of this.host.root.querySelectorAll('.sim-tile.is-placing'))
      tile.classList.remove('is-placing');
    this.host.render();
  }

  moveGhost(x: number, y: number): void {
    const ghost = this.ghost;
    if (!ghost) return;
    const item = this.placing ? this.host.itemOf(this.placing.id) : undefined;
    const land = item ? this.landingAt(x, y, item) : null;
    this.noRoom = land === 'none';
    if (!land || land === 'none') {
      this.ghostAt = null;
      this.host.groundHint?.(null, NONE);
      this.host.dock?.('', 0, 0);
      this.host.clearPreview?.();
      ghost.visible = false;
      this.host.render();
      return;
    }
    const near = this.placing && this.host.snapSpot ? this.snapPoint(x, y, new Set()) : null;
    const spot =
      this.placing && near
        ? this.host.snapSpot?.({ uid: null, id: this.placing.id }, near.x, near.z)
        : null;
    const at = spot
      ? { x: spot.x, z: spot.z, rot: spot.rot, mount: spot.mount, snapped: true }
      : { ...land, rot: 0 };
    this.host.dock?.(spot?.label ?? '', x, y);
    let restY = 0;
    if (this.placing) {
      const { id } = this.placing;
      const moving: PlacedItem = {
        uid: GHOST_UID,
        id,
        x: at.x,
        z: at.z,
        rot: at.rot,
        ...(at.mount ? { mount: at.mount } : {}),
      };
      this.host.previewJoins?.([moving]);
      // a thing held by a join's spot sits against its neighbour on purpose: nothing to push
      this.host.groundHint?.(spot ? null : [moving], NONE);
      restY = this.host.restYFor?.(id, at.x, at.z, at.rot) ?? 0;
    }
    this.ghostAt = at;
    const mountY = at.mount ? (this.host.mountY?.(at.mount) ?? at.mount.y) : null;
    ghost.position.set(at.x, mountY ?? restY + GHOST_LIFT_M, at.z);
    ghost.rotation.y = (at.rot * Math.PI) / 180;
    ghost.visible = true;
    this.host.render();
  }

  // ---- edits
  rotateSelected(degrees = ROTATE_STEP_DEG): void {
    const uid = this.sel.selected;
    if (!this.thing(uid)) return;
    this.host.mutate((s) => {
      const p = s.items.find((t) => t.uid === uid)!;
      const riders = s.items
        .filter((t) => t.mount?.on === uid)
        .map((t) => ({ t, f: followerOf(p, t) }));
      p.rot = normDeg(p.rot + degrees);
      for (const { t, f } of riders) Object.assign(t, followerSpot(p, f));
    });
    this.updateSelectionVisual();
  }

  deleteSelected(): void {
    const gone = new Set(
      [this.sel.selected, ...this.sel.group].filter((u): u is string => !!u && !!this.thing(u)),
    );
    if (gone.size === 0) return;
    this.host.mutate((s) => {
      s.items = s.items.filter((t) => !gone.has(t.uid));
      for (const t of s.items) if (t.mount && gone.has(t.mount.on)) delete t.mount;
      s.extras = s.extras.filter((x) => !(x.for && gone.has(x.for)));
    });
    this.sel = { selected: null, group: [] };
    this.updateSelectionVisual();
    this.host.selected();
    if (gone.size > 1) this.host.toast(`Removed ${gone.size} things`);
  }

  duplicateSelected(): void {
    const t = this.thing(this.sel.selected);
    if (!t) return;
    const uid = this.host.newUid();
    const at = copySpot(t.x, t.z, this.footprintOf(t), this.host.limit());
    this.host.mutate((s) => {
      const copy: PlacedItem = { ...structuredClone(t), uid, x: at.x, z: at.z };
      delete copy.mount;
      s.items.push(copy);
    });
    this.select(uid);
  }

  changePeople(delta: 1 | -1): void {
    const s = this.host.state();
    const step = peopleStep(delta, s);
    if (!step) return;
    if ('add' in step) {
      const item = this.host.itemOf(step.add);
      const spot = item ? this.freeSpotFor(item) : { x: 0, z: 0 };
      const uid = this.host.newUid();
      this.host.mutate((st) => {
        st.people = step.people;
        if (item) st.items.push({ uid, id: step.add, x: spot.x, z: spot.z, rot: 0 });
      });
      return;
    }
    const removed = step.remove;
    this.host.mutate((st) => {
      st.people = step.people;
      if (removed) st.items = st.items.filter((t) => t.uid !== removed);
    });
    if (removed && (this.sel.selected === removed || this.sel.group.includes(removed))) {
      this.setSelection({
        selected: this.sel.selected === removed ? null : this.sel.selected,
        group: this.sel.group.filter((g) => g !== removed),
      });
    }
  }

  // ---- carrying
  beginCarry(): void {
    const primary = this.thing(this.sel.selected);
    if (!primary) return;
    const items = this.host.state().items;
    const movers = [
      primary,
      ...this.sel.group.flatMap((u) => this.thing(u) ?? []).filter((t) => !t.mount),
    ];
    const carried = new Set(movers.map((t) => t.uid));
    for (const m of movers) for (const r of this.host.carryRiders?.(m.uid) ?? []) carried.add(r);
    // whatever rides on a carried thing rides along, and what rides on that
    for (let grew = true; grew;) {
      grew = false;
      for (const t of items) {
        if (!carried.has(t.uid) && t.mount && carried.has(t.mount.on)) {
          carried.add(t.uid);
          grew = true;
        }
      }
    }
    this.riders = items.filter((t) => carried.has(t.uid) && t.uid !== primary.uid);
    this.caught = false;
    for (const u of carried) this.carrying.add(u);
    this.followers = this.riders.map((t) => followerOf(primary, t));
  }

  /** Moves the carried thing (and its riders) to a lot point, or onto the snap spot near it. */
  carryTo(
    primary: PlacedItem,
    x: number,
    z: number,
    screen?: { x: number; y: number; near: { x: number; z: number } | null },
  ): void {
    const limit = this.host.limit();
    const near = screen?.near ?? { x, z };
    const spot = this.host.snapSpot?.({ uid: primary.uid, id: primary.id }, near.x, near.z) ?? null;
    if (screen) this.host.dock?.(spot?.label ?? '', screen.x, screen.y);
    primary.x = clampXZ(spot ? spot.x : snap(x), limit);
    primary.z = clampXZ(spot ? spot.z : snap(z), limit);
    if (spot) primary.rot = normDeg(spot.rot);
    if (spot?.mount) primary.mount = { ...spot.mount };
    else if (primary.mount && this.host.snapSpot) delete primary.mount;
    this.host.seat(primary.uid);
    for (let i = 0; i < this.followers.length; i++) {
      const f = this.followers[i];
      const t = this.riders[i];
      const spot = followerSpot(primary, f);
      t.x = clampXZ(spot.x, limit);
      t.z = clampXZ(spot.z, limit);
      t.rot = spot.rot;
      this.host.seat(t.uid);
    }
    if (spot && !this.caught) this.host.snapped?.([primary.uid, ...this.riders.map((t) => t.uid)]);
    this.caught = spot !== null;
    this.host.previewJoins?.([primary, ...this.riders]);
    this.host.groundHint?.(spot ? null : [primary, ...this.riders], this.carrying);
    this.updateSelectionVisual();
  }

  /** Puts the carried things down (pushing aside what they land on); answers the push made. */
  endCarry(): { toast: string; play(): void } | null {
    const uids = [this.sel.selected, ...this.followers.map((f) => f.uid)].filter(
      (u): u is string => !!u,
    );
    this.host.groundHint?.(null, NONE);
    const push =
      this.carrying.size > 0 && !this.caught
        ? (this.host.applyPush?.([...this.carrying], NONE) ?? null)
        : null;
    if (push) this.host.sync();
    this.joinAnimate = JOIN_AFTER_CARRY_S;
    this.moved = uids;
    const s = this.host.state();
    if (s.unjoined) s.unjoined = s.unjoined.filter((key) => !uids.some((u) => key.includes(u)));
    this.followers = [];
    this.riders = [];
    this.caught = false;
    this.host.dock?.('', 0, 0);
    this.host.clearPreview?.();
    const carried = [...this.carrying];
    this.carrying.clear();
    this.host.dropped?.(carried);
    return push;
  }

  fitShadow(): void {
    this.host.fitShadow?.();
  }

  // ---- box selection
  private drawMarquee(x: number, y: number): void {
    const m = this.marquee;
    if (!m) return;
    const r = this.host.root.getBoundingClientRect();
    Object.assign(m.box.style, {
      left: `${Math.min(m.x, x) - r.left}px`,
      top: `${Math.min(m.y, y) - r.top}px`,
      width: `${Math.abs(x - m.x)}px`,
      height: `${Math.abs(y - m.y)}px`,
    });
    m.box.hidden = false;
  }

  private endMarquee(x: number, y: number): void {
    const m = this.marquee;
    this.marquee = null;
    if (!m) return;
    m.box.hidden = true;
    if (Math.abs(x - m.x) < BOX_MIN_PX && Math.abs(y - m.y) < BOX_MIN_PX) return;
    const [x0, x1] = [Math.min(m.x, x), Math.max(m.x, x)];
    const [y0, y1] = [Math.min(m.y, y), Math.max(m.y, y)];
    const c = this.host.canvas.getBoundingClientRect();
    const picked: string[] = [];
    const v = new Vector3();
    for (const t of this.host.state().items) {
      v.set(t.x, BOX_PICK_Y, t.z).project(this.host.camera);
      if (v.z > 1 || v.z < -1) continue;
      const sx = c.left + ((v.x + 1) / 2) * c.width;
      const sy = c.top + ((1 - v.y) / 2) * c.height;
      if (sx >= x0 && sx <= x1 && sy >= y0 && sy <= y1) picked.push(t.uid);
    }
    if (picked.length === 0) {
      this.host.toast('Nothing in that box');
      return;
    }
    this.setSelection(boxSelect(this.sel, picked));
    const n = 1 + this.sel.group.length;
    this.host.toast(`${n} selected · drag one to move them together · Del removes them`);
  }

  // ---- framing
  private currentView(): View {
    const c = this.host.camera.position;
    const t = this.host.controls.target;
    return { target: { x: t.x, y: t.y, z: t.z }, camera: { x: c.x, y: c.y, z: c.z } };
  }

  private setView(v: View): void {
    this.host.controls.target.set(v.target.x, v.target.y, v.target.z);
    this.host.camera.position.set(v.camera.x, v.camera.y, v.camera.z);
    this.host.controls.update();
    this.host.render();
  }

  /** Moves the camera to a view, at once or over 700 ms. */
  moveTo(to: View, instant = false): void {
    this.cancelFrame?.();
    this.cancelFrame = null;
    if (instant) {
      this.setView(to);
      return;
    }
    const from = this.currentView();
    let t0: number | null = null;
    const step = (ms: number): void => {
      t0 ??= ms;
      const dt = ms - t0;
      this.setView(viewAt(from, to, dt));
      this.cancelFrame = dt < FRAME_MS ? this.host.frame(step) : null;
    };
    this.cancelFrame = this.host.frame(step);
  }

  frameAll(instant = false): void {
    const boxes = boxesOf(this.host.state().items, (u) => this.host.object(u));
    this.moveTo(frameAllView(boxes, this.host.halfLot(), this.fit()), instant);
  }

  frameSelected(): void {
    const t = this.thing(this.sel.selected);
    if (t) this.moveTo(frameSelectedView(t, this.footprintOf(t), this.currentView(), this.fit()));
  }

  /** Eases the view so a selected thing the inspector covers stands just above it. */
  private clearOfPanel(): void {
    const o = this.host.object(this.sel.selected ?? '');
    const panel = this.host.selectionPanel?.();
    const to = o && panel && viewClearOf(o, panel, this.host, this.currentView(), this);
    if (to) this.moveTo(to);
  }

  frameLot(): void {
    this.moveTo(frameLotView(this.host.halfLot(), this.fit()));
  }

  private fit(): number {
    return this.host.viewFit?.() ?? 1;
  }

  // ---- gestures
  /** Attaches the canvas gestures; answers the function that detaches them. */
  bindCanvas(): () => void {
    const c = this.host.canvas;
    listen(this.cleanup, c, 'pointerdown', (e) => this.down(e), true);
    listen(this.cleanup, c, 'pointermove', (e) => this.move(e));
    listen(this.cleanup, c, 'pointerup', (e) => this.up(e));
    listen(this.cleanup, c, 'pointercancel', (e) => this.cancel(e));
    listen(this.cleanup, c, 'pointerleave', () => {
      if (this.placing && !this.placing.fromDrag && this.ghost) {
        this.ghost.visible = false;
        this.host.render();
      }
    });
    listen(this.cleanup, c, 'dblclick', (e) => this.dbl(e));
    listen(this.cleanup, c, 'contextmenu', (e) => e.preventDefault());
    return () => this.unbind();
  }

  unbind(): void {
    for (const f of this.cleanup.splice(0)) f();
    this.cancelFrame?.();
    this.cancelFrame = null;
  }

  private capture(e: PointerEvent): void {
    this.host.controls.enabled = false;
    try {
      this.host.canvas.setPointerCapture(e.pointerId);
    } catch {
      /* a synthetic pointer cannot be captured */
    }
  }

  private down(e: PointerEvent): void {
    if (e.button !== 0 || this.host.standAside?.()) return;
    const p: Pointer = {
      mode: '',
      x: e.clientX,
      y: e.clientY,
      offX: 0,
      offZ: 0,
      before: '',
      id: e.pointerId,
    };
    this.pointer = p;
    if (this.placing || this.host.toolCapturing?.()) {
      p.mode = this.placing ? 'place' : 'tool';
      if (p.mode === 'tool' && this.host.toolPointer?.('press', e.clientX, e.clientY)) {
        p.mode = 'sketch';
        this.capture(e);
      }
      return;
    }
    const hit = this.pick(e.clientX, e.clientY);
    if (hit.handle) {
      p.mode = 'rotate';
      p.before = this.host.snapshot();
      this.capture(e);
      return;
    }
    if (hit.uid && this.host.connectClick?.(hit.uid)) return;
    if (hit.uid) {
      if (e.shiftKey && this.sel.selected) {
        this.setSelection(shiftClick(this.sel, hit.uid));
        return;
      }
      this.setSelection(pressThing(this.sel, hit.uid));
      const t = this.thing(hit.uid)!;
      const g = this.groundAt(e.clientX, e.clientY);
      p.offX = g ? t.x - g.x : 0;
      p.offZ = g ? t.z - g.z : 0;
      p.mode = 'maybe-drag';
      p.before = this.host.snapshot();
      this.capture(e);
      return;
    }
    if (e.shiftKey) {
      p.mode = 'marquee';
      this.marquee = { x: e.clientX, y: e.clientY, box: this.ui.box };
      this.capture(e);
      return;
    }
    p.mode = 'maybe-deselect';
  }

  private move(e: PointerEvent): void {
    if (this.host.standAside?.()) return;
    const p = this.pointer;
    if (this.placing && !this.placing.fromDrag) this.moveGhost(e.clientX, e.clientY);
    if (p.mode === 'marquee') {
      this.drawMarquee(e.clientX, e.clientY);
      return;
    }
    if (p.mode === 'sketch' || (p.mode === '' && e.buttons === 0 && this.host.toolCapturing?.())) {
      this.host.toolPointer?.(p.mode === 'sketch' ? 'drag' : 'hover', e.clientX, e.clientY);
      return;
    }
    if (p.mode === 'maybe-drag' && Math.hypot(e.clientX - p.x, e.clientY - p.y) > CLICK_PX) {
      p.mode = 'drag';
      this.host.canvas.style.cursor = 'grabbing';
      this.beginCarry();
    }
    if (p.mode === 'drag') {
      const t = this.thing(this.sel.selected);
      const g = this.groundAt(e.clientX, e.clientY);
      if (t && g) {
        const carried = new Set([t.uid, ...this.riders.map((r) => r.uid)]);
        const over = this.snapPoint(e.clientX, e.clientY, carried);
        // over a roof the point under the pointer counts; on open ground the carried thing's spot
        const near = over && (over.x !== g.x || over.z !== g.z) ? over : null;
        this.carryTo(t, g.x + p.offX, g.z + p.offZ, { x: e.clientX, y: e.clientY, near });
      }
      return;
    }
    if (p.mode === 'rotate') {
      const t = this.thing(this.sel.selected);
      const g = this.groundAt(e.clientX, e.clientY);
      if (t && g) {
        t.rot = turnToward(t.x, t.z, g.x, g.z, e.altKey);
        this.host.seat(t.uid);
        this.updateSelectionVisual();
      }
      return;
    }
    if (p.mode === '' && !this.placing && e.buttons === 0) {
      const hit = this.pick(e.clientX, e.clientY);
      this.host.canvas.style.cursor = hit.handle ? 'ew-resize' : hit.uid ? 'grab' : '';
    }
  }

  private endGesture(e: PointerEvent): Mode {
    const mode = this.pointer.mode;
    this.pointer = { ...this.pointer, mode: '' };
    this.host.controls.enabled = true;
    this.host.canvas.style.cursor = '';
    try {
      if (this.host.canvas.hasPointerCapture(e.pointerId))
        this.host.canvas.releasePointerCapture(e.pointerId);
    } catch {
      /* nothing was captured */
    }
    return mode;
  }

  private up(e: PointerEvent): void {
    if (this.host.standAside?.()) return;
    const p = this.pointer;
    const click = Math.hypot(e.clientX - p.x, e.clientY - p.y) < CLICK_PX;
    const mode = this.endGesture(e);
    if (mode === 'tool' && click) this.host.toolClick?.(e.clientX, e.clientY);
    if (mode === 'sketch') this.host.toolPointer?.('release', e.clientX, e.clientY);
    if (mode === 'marquee') this.endMarquee(e.clientX, e.clientY);
    else if (mode === 'drag') {
      const push = this.endCarry();
      this.fitShadow();
      this.host.commit(p.before);
      this.played(push);
    } else if (mode === 'rotate') {
      this.fitShadow();
      this.host.commit(p.before);
    } else if (mode === 'maybe-deselect' && click) {
      this.host.groundClick?.(e.clientX, e.clientY);
      if (this.sel.selected)
        this.lastDesel = { uid: this.sel.selected, group: [...this.sel.group], t: this.host.now() };
      this.select(null);
    } else if (mode === 'maybe-drag' && click) {
      this.host.clickMover?.(e.clientX, e.clientY);
      this.clearOfPanel();
    } else if (mode === 'place' && click && this.placing && !this.placing.fromDrag) {
      const id = this.placing.id;
      this.moveGhost(e.clientX, e.clientY);
      if (this.noRoom) {
        this.host.toast(NO_ROOM_TEXT);
        return;
      }
      const point = this.groundAt(e.clientX, e.clientY, true);
      if (!point) return;
      const spot = this.ghostAt;
      if (!e.shiftKey) this.cancelPlacing();
      this.quietDbl = this.host.now();
      this.placeAt(id, point, spot);
    }
  }

  private cancel(e: PointerEvent): void {
    const mode = this.pointer.mode;
    if (mode === 'drag' || mode === 'rotate') {
      this.up(e);
      return;
    }
    this.endGesture(e);
    if (this.marquee) {
      this.marquee.box.hidden = true;
      this.marquee = null;
    }
  }

  private dbl(e: MouseEvent): void {
    if (this.host.standAside?.()) return;
    const now = this.host.now();
    if (this.placing || now - this.quietDbl < QUIET_AFTER_PLACING_MS) return;
    const hit = this.pick(e.clientX, e.clientY);
    if (hit.uid) {
      this.selectSystem(hit.uid);
      return;
    }
    const last = this.lastDesel;
    if (!this.sel.selected && last && now - last.t < DESELECT_RESTORE_MS && this.thing(last.uid)) {
      this.setSelection({ selected: last.uid, group: last.group.filter((u) => this.thing(u)) });
    }
    if (this.sel.selected) this.frameSelected();
  }

  // ---- toolbox tiles
  /** Press-and-drag from a tile places from a drag; a click starts (or stops) placing by click. */
  bindTiles(list: HTMLElement): () => void {
    const off = bindTileList(this, this.host, list);
    this.cleanup.push(off);
    return off;
  }

  dispose(): void {
    this.unbind();
    this.cancelPlacing();
    this.marks.dispose();
  }
}

/** The soft ground shadow under a model: never picked, hidden on the ghost. */
function isBlob(o: Object3D): boolean {
  return (o.userData as { groundShadow?: unknown }).groundShadow === true;
}

/** The uid of the placed thing a mesh belongs to (the nearest ancestor that carries one). */
function uidOf(o: Object3D | null): string | undefined {
  for (let at = o; at; at = at.parent) {
    const uid = (at.userData as { uid?: unknown }).uid;
    if (typeof uid === 'string') return uid;
  }
  return undefined;
}
