// The designer's mode for fitting out one placed home: it looks down into the home over a
// measured floor grid, offers the needs with their products on the left and the power sizing on
// the right, lets the user place, drag, turn and remove things, auto-fill the rest and set the
// place the sun data is for, and saves every change into the home as one undoable step.
import { listen } from '../../lib/dom';
import { Plane, Raycaster, Vector2, Vector3, type Object3D, type PerspectiveCamera } from 'three';
import type { DetailRecord } from '../models/detailed';
import type { FitItem, FitOut, RackSpot } from '../types';
import type { Html } from '../panels/html';
import { marketSearchUrl } from '../content/links';
import { fitIssues, type FitIssue } from './fit';
import { findSpot } from './findspot';
import {
  criticalNeeds,
  panelParts,
  patchPanels,
  productCard,
  type LocationPick,
  type PanelParts,
  type PanelView,
} from './panel';
import {
  autoFill,
  interiorPower,
  POWER_DEFAULTS,
  type PowerSizing,
  type SolarClimate,
} from './power';
import { emptyFitOut, needById, productById } from './products';
import { roofSlotCount } from './meshslots';
import { stoveFlues } from './roofslots';
import {
  drawFitZones,
  fitOverlay,
  OVERLAY_GROUP,
  renderFitOut,
  replaceChild,
  ZONES_GROUP,
} from './render';
import { allowedIn, clampToFloor, halfExtents, parseInteriorSpec } from './spec';
import type { InteriorProduct, InteriorSpec, NeedId } from './types';

export { SHELTER_WORDS, type LocationPick } from './panel';

/** Needs of which a home holds one item, replaced when another product is chosen. */
export const SWAP_NEEDS: ReadonlySet<NeedId> = new Set([
  'sleep',
  'cold',
  'kitchen',
  'cook',
  'heat',
  'toilet',
  'hotwater',
  'inverter',
]);
export const LOADING_TOAST = "It's still loading. Try again in a moment.";
const DEFAULT_PANEL = 'renogy-200w';
const DEFAULT_BATTERY = 'litime-12v200';
const CHARGER = 'victron-mppt-100-50';
const DRAG_START_PX = 4;
const DRAG_SNAP = 0.05;
const WALL_SNAP = 0.08;
const NARROW_PX = 1100;
const PANELS_NARROW = 520;
const PANELS_WIDE = 640;
const MIN_DISTANCE = 9;
const MAX_DISTANCE = 40;
const FORWARD_SHARE = 0.22;

/** What the editor asks of the designer. */
export interface InteriorFillHost {
  root: HTMLElement;
  world: {
    readonly renderer: { readonly domElement: HTMLCanvasElement };
    readonly camera: PerspectiveCamera;
    readonly controls: { enabled: boolean; readonly target: Vector3; update(): unknown };
  };
  county():
    | { name?: string | null; state?: string | null; lat?: number | null; lng?: number | null }
    | undefined;
  house(uid: string): { object: Object3D; interior: FitOut | undefined; name: string } | null;
  /** The home's detail record: its loaded model's, or the built-in interior of a procedural one. */
  detail(object: Object3D): DetailRecord | undefined;
  save(uid: string, interior: FitOut): void;
  lotToilet(): string | null;
  rackSpot(uid: string, count: number, product: InteriorProduct): RackSpot | null;
  loadSun(lat: number, lon: number): Promise<SolarClimate>;
  placeSearch(text: string): Promise<LocationPick | null>;
  render(): void;
  inside(on: boolean): void;
  toast(text: string): void;
  open(url: string): void;
}

interface Drag {
  index: number;
  dx: number;
  dy: number;
  moved: boolean;
  x: number;
  y: number;
  id: number;
}

const clone = <T>(v: T): T => structuredClone(v);
const nameOf = (p: InteriorProduct): string => `${p.brand} ${p.model}`;

export class InteriorFill {
  uid: string | null = null;
  fill: FitOut = emptyFitOut();
  d: DetailRecord | undefined;
  spec: InteriorSpec | undefined;
  obj: Object3D | undefined;
  name = 'home';
  sel = -1;
  issues: FitIssue[] = [];
  sun: SolarClimate | undefined;
  sunMsg = '';
  sizing: PowerSizing | undefined;
  ui: HTMLElement | null = null;
  /** What the panels show now. */
  private shown: PanelParts | undefined;
  /** The product cards drawn for the home being edited (they depend on its space alone). */
  private cards = new Map<string, Html>();
  cam: { pos: Vector3; target: Vector3 } | null = null;
  drag: Drag | null = null;
  private readonly cleanup: (() => void)[] = [];
  private readonly raycaster = new Raycaster();

  constructor(private readonly host: InteriorFillHost) {
    const c = host.world.renderer.domElement;
    listen(this.cleanup, c, 'pointerdown', (e) => this.down(e), true);
    listen(this.cleanup, c, 'pointermove', (e) => this.move(e));
    listen(this.cleanup, c, 'pointerup', (e) => this.up(e));
    listen(this.cleanup, window, 'keydown', (e) => this.key(e));
  }

  get active(): boolean {
    return this.uid !== null;
  }

  dispose(): void {
    if (this.active) this.exit();
    for (const f of this.cleanup.splice(0)) f();
  }

  // ---- entering and leaving

  enter(uid: string): void {
    const h = this.host.house(uid);
    if (!h) return;
    const d = this.host.detail(h.object);
    const spec = parseInteriorSpec(d?.interior);
    if (!d || !spec) {
      this.host.toast(LOADING_TOAST);
      return;
    }
    if (this.active) this.exit();
    this.uid = uid;
    this.obj = h.object;
    this.d = d;
    this.spec = spec;
    this.name = h.name;
    this.fill = clone(h.interior ?? emptyFitOut());
    this.sel = -1;
    for (const r of d.roof) r.visible = false;
    const overlay = fitOverlay(spec);
    overlay.scale.set(
      1 / (h.object.scale.x || 1),
      1 / (h.object.scale.y || 1),
      1 / (h.object.scale.z || 1),
    );
    replaceChild(h.object, OVERLAY_GROUP, overlay);
    this.aim(h.object, spec);
    this.host.root.classList.add('is-filling');
    const ui = document.createElement('div');
    ui.className = 'fill-ui';
    ui.addEventListener('click', (e) => this.click(e));
    ui.addEventListener('change', (e) => this.change(e));
    ui.addEventListener('submit', (e) => this.submit(e));
    this.host.root.appendChild(ui);
    this.ui = ui;
    this.shown = undefined;
    this.cards = new Map();
    this.loadSun();
    this.refresh();
    // With its panels drawn: the view centres between them.
    this.host.inside(true);
  }

  private aim(obj: Object3D, spec: InteriorSpec): void {
    const { camera, controls, renderer } = this.host.world;
    this.cam = { pos: camera.position.clone(), target: controls.target.clone() };
    obj.updateMatrixWorld(true);
    const target = obj.localToWorld(new Vector3(0, spec.floor.z / (obj.scale.y || 1), 0));
    const cw = renderer.domElement.clientWidth || 1200;
    const ch = renderer.domElement.clientHeight || 800;
    const panels = cw <= NARROW_PX ? PANELS_NARROW : PANELS_WIDE;
    const share = Math.max(0.25, (cw - panels) / cw);
    const half = Math.tan(((camera.fov ?? 45) * Math.PI) / 360);
    const width = spec.floor.x1 - spec.floor.x0;
    const m = Math.min(
      MAX_DISTANCE,
      Math.max(MIN_DISTANCE, (width + 1.2) / (2 * half * (cw / ch) * share)),
    );
    const forward = new Vector3(0, 0, 1).applyQuaternion(
      obj.getWorldQuaternion(obj.quaternion.clone()),
    );
    controls.target.copy(target);
    camera.position
      .copy(target)
      .add(new Vector3(0, m, 0))
      .addScaledVector(forward, FORWARD_SHARE * m);
    controls.update();
  }

  exit(): void {
    if (!this.active) return;
    const { obj, d } = this;
    for (const r of d?.roof ?? []) r.visible = true;
    if (obj) {
      renderFitOut(obj, d, this.fill, true);
      replaceChild(obj, OVERLAY_GROUP, null);
      replaceChild(obj, ZONES_GROUP, null);
    }
    if (this.cam) {
      this.host.world.camera.position.copy(this.cam.pos);
      this.host.world.controls.target.copy(this.cam.target);
      this.host.world.controls.update();
    }
    this.ui?.remove();
    this.ui = null;
    this.host.root.classList.remove('is-filling');
    this.host.inside(false);
    this.uid = null;
    this.obj = undefined;
    this.drag = null;
    this.host.render();
  }

  // ---- checking, sizing, saving and drawing

  refresh(save = false): void {
    const spec = this.spec;
    if (!this.active || !spec || !this.obj || !this.uid) return;
    this.issues = fitIssues(spec, this.fill.items, this.fill.fixtures);
    this.sizing = interiorPower(this.fill, this.sun, {
      ...POWER_DEFAULTS,
      roofMaxW: this.roofMaxW(),
    });
    if (save) {
      this.placeRack();
      this.host.save(this.uid, clone(this.fill));
    }
    renderFitOut(this.obj, this.d, this.fill, false);
    drawFitZones(this.obj, spec, this.fill, this.sel, this.issues);
    this.renderUi();
    this.host.render();
  }

  /** How many panels of a product the home's roof takes. */
  roofSlots(product: InteriorProduct): number {
    if (!this.spec || !product.pvW) return 0;
    if (!this.obj) return 0;
    const flues = stoveFlues(this.spec, this.fill.items, this.d?.roofPlan !== undefined);
    return roofSlotCount(this.obj, this.d, product, flues);
  }

  roofMaxW(): number {
    const p = productById(this.fill.solar?.pid ?? DEFAULT_PANEL) ?? productById(DEFAULT_PANEL)!;
    return this.roofSlots(p) * (p.pvW ?? 0);
  }

  placeRack(): void {
    const solar = this.fill.solar;
    const p = solar ? productById(solar.pid) : undefined;
    if (!solar || !p || !this.uid) return;
    const n = solar.count - this.roofSlots(p);
    if (n <= 0) {
      delete solar.ground;
      return;
    }
    if (solar.ground?.n === n) return;
    const spot = this.host.rackSpot(this.uid, n, p);
    if (spot) solar.ground = spot;
    else delete solar.ground;
  }

  // ---- the sun data and the place it is for

  location(): LocationPick | null {
    if (this.fill.loc) return this.fill.loc;
    const c = this.host.county();
    if (c && typeof c.lat === 'number' && typeof c.lng === 'number')
      return { name: `${c.name ?? ''}, ${c.state ?? ''}`, lat: c.lat, lon: c.lng };
    return null;
  }

  loadSun(): void {
    const loc = this.location();
    if (!loc) {
      this.sun = undefined;
      this.sunMsg = 'Enter where the home will be to size the solar.';
      return;
    }
    this.sunMsg = 'Loading sun data from NASA…';
    this.host.loadSun(loc.lat, loc.lon).then(
      (sun) => {
        this.sun = sun;
        this.sunMsg = '';
        this.refresh();
      },
      (e: unknown) => {
        this.sun = undefined;
        this.sunMsg = `Couldn't load sun data (${e instanceof Error ? e.message : String(e)}).`;
        this.refresh();
      },
    );
  }

  // ---- changes

  add(pid: string): void {
    const p = productById(pid);
    const spec = this.spec;
    if (!p || !spec) return;
    if (!allowedIn(p, spec)) {
      this.host.toast(p.notFor ?? "That doesn't go in this kind of shelter");
      return;
    }
    const need = needById(p.need);
    if (!need?.placed) {
      if (p.need === 'solar')
        this.fill.solar = { pid: p.id, count: Math.max(1, this.sizing?.solar.recommend || 1) };
      else if (p.need === 'charger') this.fill.fixtures.push(p.id);
      else {
        this.fill.fixtures = this.fill.fixtures.filter((f) => productById(f)?.need !== p.need);
        this.fill.fixtures.push(p.id);
      }
      this.refresh(true);
      return;
    }
    const items = this.fill.items;
    const present = items.findIndex((i) => productById(i.pid)?.need === p.need);
    if (SWAP_NEEDS.has(p.need) && present >= 0) {
      const others = items.filter((_, i) => i !== present);
      const old = items[present];
      const inPlace: FitItem = { pid: p.id, x: old.x, y: old.y, rot: old.rot };
      const at = others.length;
      const fails = fitIssues(spec, [...others, inPlace]).some(
        (x) => x.index === at && x.level === 'fail',
      );
      const spot = fails ? findSpot(spec, others, p) : inPlace;
      if (!spot) {
        this.host.toast(`No room for the ${nameOf(p)}`);
        return;
      }
      this.fill.items = [...others, spot];
      this.sel = this.fill.items.length - 1;
    } else {
      const spot = findSpot(spec, items, p);
      if (!spot) {
        this.host.toast(`No room left for the ${nameOf(p)}. Move something or pick a smaller one.`);
        return;
      }
      items.push(spot);
      this.sel = items.length - 1;
    }
    this.reseat();
    this.refresh(true);
  }

  /**
   * Moves each item that must sit in another and no longer does to a new spot, if one is free.
   * A moved item goes to the end of the list: the selection follows the thing it was on.
   */
  reseat(): void {
    const spec = this.spec;
    if (!spec) return;
    const issues = fitIssues(spec, this.fill.items, this.fill.fixtures);
    const loose = this.fill.items.filter(
      (item, i) =>
        productById(item.pid)?.on !== undefined &&
        issues.some((x) => x.index === i && x.level === 'fail' && x.msg.includes('sit in')),
    );
    let chosen: FitItem | undefined = this.fill.items[this.sel];
    for (const item of loose) {
      const others = this.fill.items.filter((x) => x !== item);
      const spot = findSpot(spec, others, productById(item.pid)!);
      if (!spot) continue;
      this.fill.items = [...others, spot];
      if (item === chosen) chosen = spot;
    }
    this.sel = chosen ? this.fill.items.indexOf(chosen) : -1;
  }

  remove(i: number): void {
    if (!this.fill.items[i]) return;
    this.fill.items.splice(i, 1);
    this.sel = -1;
    this.reseat();
    this.refresh(true);
  }

  rotate(i: number): void {
    const item = this.fill.items[i];
    const p = item ? productById(item.pid) : undefined;
    if (!item || !p || !this.spec) return;
    item.rot = (item.rot + 90) % 360;
    clampToFloor(this.spec, item, p);
    this.refresh(true);
  }

  auto(): void {
    if (!this.spec) return;
    const r = autoFill(this.spec, this.fill, this.sun, this.roofMaxW());
    this.fill = r.fill;
    this.sel = -1;
    this.refresh(true);
    if (r.couldNotFit.length > 0) this.host.toast(`Couldn't fit: ${r.couldNotFit.join(', ')}`);
    else if (r.placed.length > 0)
      this.host.toast(`Added ${r.placed.length} item${r.placed.length === 1 ? '' : 's'}`);
    else this.host.toast("Everything's already covered");
  }

  private panels(delta: number): void {
    const s = this.fill.solar;
    if (!s) return;
    s.count += delta;
    if (s.count <= 0) delete this.fill.solar;
    this.refresh(true);
  }

  private batteryProduct(): InteriorProduct {
    const inUse = this.fill.items.map((i) => productById(i.pid)).find((p) => p?.need === 'battery');
    return inUse ?? productById(DEFAULT_BATTERY)!;
  }

  private addBattery(): boolean {
    const p = this.batteryProduct();
    const spot = this.spec ? findSpot(this.spec, this.fill.items, p) : undefined;
    if (!spot) {
      this.host.toast('No floor space for another battery');
      return false;
    }
    this.fill.items.push(spot);
    return true;
  }

  private act(act: string, v: string): void {
    switch (act) {
      case 'done':
        this.exit();
        return;
      case 'auto':
        this.auto();
        return;
      case 'clear':
        this.fill = { ...emptyFitOut(), ...(this.fill.loc ? { loc: this.fill.loc } : {}) };
        this.sel = -1;
        break;
      case 'add':
        this.add(v);
        return;
      case 'sel':
        this.sel = Number(v);
        this.refresh();
        return;
      case 'rm':
        this.remove(Number(v));
        return;
      case 'rot':
        this.rotate(Number(v));
        return;
      case 'rmfix': {
        const at = this.fill.fixtures.indexOf(v);
        if (at >= 0) this.fill.fixtures.splice(at, 1);
        break;
      }
      case 'buy': {
        const p = productById(v);
        if (p) this.host.open(p.url || marketSearchUrl(`${p.brand} ${p.model}`));
        return;
      }
      case 'panels':
        this.panels(Number(v));
        return;
      case 'panelsrec':
        if (this.fill.solar && this.sizing?.solar.recommend)
          this.fill.solar.count = this.sizing.solar.recommend;
        break;
      case 'batt':
        if (Number(v) > 0) {
          if (!this.addBattery()) return;
        } else {
          const pid = this.batteryProduct().id;
          const last = this.fill.items.map((i) => i.pid).lastIndexOf(pid);
          if (last >= 0) this.fill.items.splice(last, 1);
        }
        break;
      case 'battrec': {
        const want = this.sizing?.battery.recommend ?? 0;
        let have = this.fill.items.filter((i) => i.pid === this.batteryProduct().id).length;
        while (have < want && this.addBattery()) have++;
        break;
      }
      case 'chg':
        if (Number(v) > 0) this.fill.fixtures.push(CHARGER);
        else {
          const at = this.fill.fixtures.lastIndexOf(CHARGER);
          if (at >= 0) this.fill.fixtures.splice(at, 1);
        }
        break;
      case 'loc-reset':
        delete this.fill.loc;
        this.refresh(true);
        this.loadSun();
        return;
      default:
        return;
    }
    this.refresh(true);
  }

  private click(e: Event): void {
    const b = (e.target as Element).closest<HTMLElement>('[data-act]');
    if (!b || !this.active) return;
    this.act(b.dataset.act ?? '', b.dataset.v ?? '');
  }

  private change(e: Event): void {
    const t = e.target as HTMLSelectElement;
    if (t.dataset.act !== 'panel' || !productById(t.value)) return;
    this.fill.solar = { pid: t.value, count: this.fill.solar?.count ?? 1 };
    this.refresh(true);
  }

  private submit(e: Event): void {
    e.preventDefault();
    const input = (e.target as HTMLElement).querySelector<HTMLInputElement>('input[name="where"]');
    const text = input?.value.trim() ?? '';
    if (!text) return;
    this.sunMsg = 'Looking up the location…';
    this.renderUi();
    this.host.placeSearch(text).then(
      (hit) => {
        if (!hit) {
          this.sunMsg = `Couldn't find "${text}". Try a town and state, or a ZIP code.`;
          this.refresh();
          return;
        }
        this.fill.loc = hit;
        this.refresh(true);
        this.loadSun();
        this.refresh();
      },
      () => {
        this.sunMsg = 'Location lookup failed (offline?).';
        this.refresh();
      },
    );
  }

  // ---- pointer and keys

  /** The floor point under a screen point, in floor coordinates. */
  private floorAt(x: number, y: number): { x: number; y: number } | null {
    const { obj, spec } = this;
    if (!obj || !spec) return null;
    const c = this.host.world.renderer.domElement;
    const r = c.getBoundingClientRect();
    if (r.width === 0 || r.height === 0) return null;
    const ndc = new Vector2(((x - r.left) / r.width) * 2 - 1, -((y - r.top) / r.height) * 2 + 1);
    this.raycaster.setFromCamera(ndc, this.host.world.camera);
    obj.updateMatrixWorld(true);
    const floorY = obj.localToWorld(new Vector3(0, spec.floor.z / (obj.scale.y || 1), 0)).y;
    const hit = this.raycaster.ray.intersectPlane(
      new Plane(new Vector3(0, 1, 0), -floorY),
      new Vector3(),
    );
    if (!hit) return null;
    const local = obj.worldToLocal(hit);
    return { x: local.x * obj.scale.x, y: -local.z * obj.scale.z };
  }

  private pickItem(x: number, y: number): number {
    const group = this.obj?.getObjectByName('fitout');
    if (!group) return -1;
    const c = this.host.world.renderer.domElement.getBoundingClientRect();
    if (c.width === 0) return -1;
    const ndc = new Vector2(((x - c.left) / c.width) * 2 - 1, -((y - c.top) / c.height) * 2 + 1);
    this.raycaster.setFromCamera(ndc, this.host.world.camera);
    for (const h of this.raycaster.intersectObject(group, true)) {
      for (let o: Object3D | null = h.object; o; o = o.parent) {
        const i = (o.userData as { fitIndex?: number }).fitIndex;
        if (typeof i === 'number') return i;
      }
    }
    return -1;
  }

  private down(e: PointerEvent): void {
    if (!this.active || e.button !== 0) return;
    const i = this.pickItem(e.clientX, e.clientY);
    const at = i >= 0 ? this.floorAt(e.clientX, e.clientY) : null;
    if (i < 0 || !at) return;
    const item = this.fill.items[i];
    this.drag = {
      index: i,
      dx: item.x - at.x,
      dy: item.y - at.y,
      moved: false,
      x: e.clientX,
      y: e.clientY,
      id: e.pointerId,
    };
    this.host.world.controls.enabled = false;
    try {
      this.host.world.renderer.domElement.setPointerCapture(e.pointerId);
    } catch {
      /* a synthetic pointer cannot be captured */
    }
    this.sel = i;
    this.refresh();
  }

  private move(e: PointerEvent): void {
    const drag = this.drag;
    const spec = this.spec;
    if (!drag || !spec || !this.active) return;
    if (!drag.moved && Math.hypot(e.clientX - drag.x, e.clientY - drag.y) < DRAG_START_PX) return;
    const at = this.floorAt(e.clientX, e.clientY);
    const item = this.fill.items[drag.index];
    const p = item ? productById(item.pid) : undefined;
    if (!at || !item || !p) return;
    drag.moved = true;
    const snap = (v: number) => Math.round(v / DRAG_SNAP) * DRAG_SNAP;
    const [hx, hy] = halfExtents(p, item.rot);
    const f = spec.floor;
    item.x = Math.min(Math.max(snap(at.x + drag.dx), f.x0 + hx), f.x1 - hx);
    item.y = Math.min(Math.max(snap(at.y + drag.dy), f.y0 + hy), f.y1 - hy);
    if (spec.round !== undefined) clampToFloor(spec, item, p);
    else {
      if (item.x - hx - f.x0 < WALL_SNAP) item.x = f.x0 + hx;
      if (f.x1 - (item.x + hx) < WALL_SNAP) item.x = f.x1 - hx;
      if (item.y - hy - f.y0 < WALL_SNAP) item.y = f.y0 + hy;
      if (f.y1 - (item.y + hy) < WALL_SNAP) item.y = f.y1 - hy;
      item.x = Math.round(item.x * 1000) / 1000;
      item.y = Math.round(item.y * 1000) / 1000;
    }
    this.refresh();
  }

  private up(e: PointerEvent): void {
    const drag = this.drag;
    if (!drag) return;
    this.drag = null;
    this.host.world.controls.enabled = true;
    try {
      this.host.world.renderer.domElement.releasePointerCapture(e.pointerId);
    } catch {
      /* not captured */
    }
    if (drag.moved) {
      this.reseat();
      this.refresh(true);
    }
  }

  private key(e: KeyboardEvent): void {
    if (!this.active) return;
    const t = e.target as HTMLElement | null;
    if (t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.tagName === 'SELECT')) return;
    if (e.key === 'Escape') this.exit();
    else if ((e.key === 'r' || e.key === 'R') && this.sel >= 0) this.rotate(this.sel);
    else if ((e.key === 'Delete' || e.key === 'Backspace') && this.sel >= 0) this.remove(this.sel);
    else return;
    e.preventDefault();
    e.stopPropagation();
  }

  // ---- the panel

  productCard(p: InteriorProduct, chosen: boolean): Html {
    return productCard(this.view(), p, chosen);
  }

  criticalNeeds(): { total: NeedId[]; met: Set<NeedId> } {
    return criticalNeeds(this.view());
  }

  private view(): PanelView {
    return {
      spec: this.spec!,
      fill: this.fill,
      issues: this.issues,
      sizing: this.sizing!,
      sel: this.sel,
      sun: this.sun,
      sunMsg: this.sunMsg,
      name: this.name,
      lotToilet: () => this.host.lotToilet(),
      location: () => this.location(),
      roofSlots: (p) => this.roofSlots(p),
      cards: this.cards,
    };
  }

  /**
   * Draws again the pieces of the panels whose markup changed: most drag steps change only the
   * drawing, and a step that changes one item's fit changes only its need's section; rebuilding
   * the whole markup each step cost more than a frame.
   */
  renderUi(): void {
    if (!this.ui || !this.spec || !this.sizing) return;
    const parts = panelParts(this.view());
    patchPanels(this.ui, this.shown, parts);
    this.shown = parts;
  }
}
