// The designer: one object mounted into a host element. It builds the skeleton, the 3D world,
// the design document and the parts of the component table, runs the on-demand render loop and
// takes everything down again in order.
import { Box3, Sphere, Vector3, type Object3D } from 'three';
import { placeCatalog } from '../land/landscaping';
import { createCatalog, PRESETS, setShowCustom, taxContext, type Catalog } from '../catalog';
import { applyPriceMode, loadPriceMode, repriceCustom } from '../pricemode';
import { cfgId, type BuildConfig as EngineConfig, type ConfigurableBuild } from '../builds/engine';
import { buildById } from '../builds/table';
import { configuredItem } from '../builds/register';
import type { BuilderPanel } from '../builds/panel';
import { builderHooks } from './builder-hooks';
import { buildToolsHooks, type BuildToolsHooks } from './draw-hooks';
import type { CatalogItem, SystemRow, CountyClimate as MathCounty } from '../types';
import { panelMount } from '../interior/mounts';
import { mountedY, mountLook, refreshedMount } from '../interior/roofmount';
import { roofPoint } from '../joins/geometry';
import { joinsOf } from '../joins/ops';
import { scaleOf } from '../joins/snap';
import type { Mount, PlacedItem } from '../design/types';
import { lotContext } from '../models/detailed';
import { CLEAR_PRESET, DesignDocument } from '../design/document';
import { withAffiliate } from '../shoplinks';
import { registerMakerProducts } from '../vendors/items';
import { installBrandPlates } from '../vendors/plates';
import { openReview, reviewViews, type ReviewViews } from './review-hooks';
import type { DesignMath, MathInputs } from '../design/math';
import type { LotInteraction } from '../interact/controller';
import type { LoadResult } from '../design/normalise';
import { readRecord } from '../../lib/storage';
import {
  AUTOSAVE_KEY,
  AUTOSAVE_RECORD,
  type BuildConfig,
  type DesignLayout,
} from '../design/types';
import { isMacPlatform } from '../../lib/shortcuts';
import { countyLine, template, type TabId } from '../ui/template';
import { bindUi } from '../ui/bind';
import { bindKeys } from '../ui/keys';
import {
  COMPONENTS,
  hideAbsentControls,
  type ComponentEntry,
  type ComponentId,
  type SimComponent,
} from './components';
import { RenderLoop } from './loop';
import { SimModal } from './modal';
import { observeSizes, viewClearRect } from './clear-view';
import { countyKeyOf, type CountyClimate, type SimOptions } from './options';
import type { SimDeps, WorldPort } from './ports';
import { choresOn, SETTINGS, storedView, type SimView } from './settings';
import { SimToast } from './toast';
import { SimTime } from './time';
import { setTabUi, setView, syncViewButtons } from './views';
import type { SourceFetch } from '../geo/sources';
import type { GroundLayer } from '../terrain/layer';
import type { createGroundCover } from '../terrain/component';
import { aerialOf, groundLayerOf, lotChanged, sourcesOf } from './ground-hooks';
import type { AerialPhoto } from '../geodata/aerial-photo';
import { PlaceData, type NeighbourhoodInfo } from '../geodata/place-data';
import { pushHooksOf, type PushHooks } from './push-hooks';

export const REVIEW_FLAGS = ['vendor', 'vendors', 'props', 'showcase'] as const;
export const START_PRESET = 'kvth-stage5';
export const SHOWCASE_PRESET = 'showcase';
const SPRITE_MODELS: Record<string, string> = {
  man: '/sim/sprites/man.png',
  woman: '/sim/sprites/woman.png',
};
export const THUMB_PX = 84;
const DEG = Math.PI / 180;
/** The landscape without a county to match. */
const DEFAULT_LANDSCAPE = 'appalachian';
/** How far inside the lot's edge a thing is kept. */
export const LOT_EDGE_M = 0.5;
const EDITABLE_INPUTS = new Set([
  'range',
  'checkbox',
  'radio',
  'button',
  'submit',
  'color',
  'file',
]);

/** True when key strokes in the element type text rather than drive the designer. */
export function isEditable(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable || target.tagName === 'TEXTAREA') return true;
  if (target.tagName === 'INPUT') return !EDITABLE_INPUTS.has((target as HTMLInputElement).type);
  return false;
}

/** The county as Solvane Math reads it. */
export function mathCounty(c: CountyClimate | undefined | null): MathCounty | null {
  if (!c) return null;
  const v = (n: number | null): number | undefined => (n === null ? undefined : n);
  return {
    name: c.name ?? undefined,
    state: c.state ?? undefined,
    solar_kwh_m2_day: v(c.solar_kwh_m2_day),
    rainfall_in: v(c.rainfall_in),
    temp_min_f: v(c.temp_min_f),
    temp_max_f: v(c.temp_max_f),
    temp_mean_f: v(c.temp_mean_f),
    lat: v(c.lat),
  };
}

export class SimApp {
  readonly opts: SimOptions;
  /** This designer's items: the built-ins, its parts-list builds and the pack's systems. */
  readonly catalog: Catalog = createCatalog();
  readonly root: HTMLElement;
  readonly stage: HTMLElement;
  readonly world: WorldPort;
  readonly doc: DesignDocument;
  readonly loop: RenderLoop;
  readonly toaster: SimToast;
  readonly modal: SimModal;
  readonly time: SimTime;
  view: SimView = '3d';
  readonly objects = new Map<string, Object3D>();
  readonly thumbs = new Map<string, string>();
  tab: TabId | null = null;
  readonly cleanup: (() => void)[] = [];
  countyKey = '';
  biomeMatch: string | null = null;
  readonly mathOpen = new Set<string>();
  autoHidLeft = false;
  autoHidRight = false;
  autoTab: TabId | null = null;
  /** Nothing is autosaved while a review lot is shown. */
  review = false;
  /** The review views: one maker product, all hundred, the style lab. */
  readonly reviews: ReviewViews = reviewViews(this);
  /** True while a bulk change runs (smart fill): undo, redo, keys and automatic warnings wait. */
  bulk = false;
  /** The selected thing's uid. */
  selected: string | null = null;
  chores = true;
  /** True while the interior editor shows a home from inside: the selection ring and vegetation hide. */
  insideHome = false;
  /** Where the tour and the reel capture keep vegetation off: a disc and the sight lines' bands. */
  readonly marks: import('../tour/types').ClearMarks = { tourClear: null, sightClear: [] };
  /** True while the designer itself re-routes the drawings: their saves record no history. */
  rerouting = false;
  /** Parts present in this mount, by id. */
  readonly parts = new Map<ComponentId, SimComponent>();
  /** Functions told after every change, with the math of the change (the math panel draws it). */
  readonly mathListeners = new Set<(math: DesignMath) => void>();
  /** Functions told when the selection changes. */
  readonly selectListeners = new Set<(uid: string | null) => void>();
  /** Functions told when a placed model's detailed form arrives, with its model id. */
  readonly detailListeners = new Set<(model: string) => void>();
  /** Functions told when a thumbnail arrives. */
  readonly thumbListeners = new Set<(model: string, url: string) => void>();
  readonly configs = new Map<string, BuildConfig>();
  private disposed = false;
  private readonly timers = new Set<number>();
  private cancelThumbs: (() => void) | null = null;
  /**
   * Models whose pictures were asked for, in the order asked: what is placed first, then the
   * tiles as they come into view. Each picture reads its model's file, so none is drawn unasked.
   */
  private readonly thumbsWanted = new Set<string>();
  /** The outside sources this mount may read (all off unless the developer setting turns one on). */
  readonly sources: SourceFetch;
  /** The real ground under the lot, when a source answers. */
  readonly ground: GroundLayer;
  /** The aerial pin and the photo on the ground round it. */
  readonly aerial: AerialPhoto;
  /** The lot's hooks for putting things down on the ground and pushing others aside. */
  readonly push: PushHooks;

  constructor(
    host: HTMLElement,
    opts: SimOptions | undefined,
    readonly deps: SimDeps,
    components: readonly ComponentEntry[] = COMPONENTS,
  ) {
    // 1. options, catalog for the place, price mode, custom builds off.
    this.opts = opts ?? {};
    this.catalog.registerCustomBuilds(this.opts.county ? taxContext({}, this.opts.county) : null);
    registerMakerProducts(this.catalog);
    this.cleanup.push(
      installBrandPlates({
        fetch: deps.fetch ?? ((...a) => fetch(...a)),
        search: deps.search(),
        loaded: () => this.requestRender(),
      }),
    );
    placeCatalog(this.catalog, this.opts.county);
    this.countyKey = countyKeyOf(this.opts.county);
    this.biomeMatch = this.opts.county ? deps.world.matchLandscape({ ...this.opts.county }) : null;
    setShowCustom(false);

    // 2. skeleton and world.
    this.root = document.createElement('div');
    this.root.className = 'sim-root hide-left hide-right';
    const quality = deps.world.pickQuality(deps.store.get(SETTINGS.quality));
    this.root.innerHTML = template({
      county: this.opts.county,
      presets: PRESETS,
      landscapes: deps.world.landscapes,
      matched: this.biomeMatch,
      profileBanner: this.opts.profileBanner !== undefined,
      clock: deps.world.clockLabel(12.5),
      hour: 12.5,
      doy: 172,
      mac: isMacPlatform(),
    });
    host.appendChild(this.root);
    this.stage = this.q('.sim-stage');
    this.world = deps.world.createWorld(this.stage, this.biomeMatch ?? DEFAULT_LANDSCAPE, quality);
    this.loop = new RenderLoop(
      {
        controls: () => this.world.controls.update(),
        busy: () => [...this.parts.values()].some((p) => p.busy?.() === true),
        step: (dt) => this.step(dt),
        drawing: () => this.view === '3d',
        render: () => this.renderNow(),
      },
      deps.clock,
    );
    this.chores = choresOn(deps.store);
    this.toaster = new SimToast(this.q('.sim-toast'), deps.timers);
    this.modal = new SimModal(this.q('.sim-modal'), this.q('.sim-modal-card'));
    this.time = new SimTime(this);
    this.q<HTMLSelectElement>('.sim-quality').value = this.world.quality;
    this.time.applySeason();
    this.sources = sourcesOf(deps);
    this.aerial = aerialOf(this, deps, this.sources);
    this.ground = groundLayerOf(this, deps, this.sources);
    this.push = pushHooksOf(this);

    this.doc = new DesignDocument(
      {
        store: deps.store,
        review: () => this.review,
        viewSave: () => this.time.viewSave(),
        configOf: (id) => this.configs.get(id),
        registerConfig: (id, c) => {
          if (!this.registerCfg(c as EngineConfig, id))
            throw new Error(`unknown build ${String(c.b)}`);
        },
        knownBiome: (id) => deps.world.landscapes.some((l) => l.id === id),
        countyKey: () => this.countyKey,
        math: () => this.mathInputs(),
        busy: () => this.bulk,
        sync: () => this.sync(),
        loaded: (r) => this.loaded(r),
        restored: (acresChanged) => this.restored(acresChanged),
        changed: (m) => this.changed(m),
        historyChanged: (u, r) => {
          this.q<HTMLButtonElement>('.sim-undo').disabled = !u;
          this.q<HTMLButtonElement>('.sim-redo').disabled = !r;
        },
        toast: (t) => this.toast(t),
        later: (ms, fn) => this.later(ms, fn),
        log: (m, d) => deps.log(m, d),
        now: () => deps.now(),
        random: () => deps.random(),
      },
      this.catalog,
    );

    // 3-4. the parts, in table order; absent ones leave their controls hidden.
    for (const entry of components) {
      if (!entry.create) continue;
      this.parts.set(entry.id, entry.create(this));
    }
    hideAbsentControls(this.root, new Set(this.parts.keys()));

    // 5. sizes and input.
    this.cleanup.push(observeSizes(this));
    this.markInput();

    // 6. bind the controls and keys.
    this.world.resize();
    this.root.scrollTop = 0;
    this.cleanup.push(bindUi(this), bindKeys(this));

    // 7-8. autosave, review flags, or the start preset.
    this.loadStart();

    // 9. frame the design at once, then load the ground (the lot stays flat until it comes).
    this.frameAll(true);
    this.world.onLot = lotChanged(this);
    this.loadGround();

    // 10. the parts that start once the design is in and framed (the walk).
    for (const p of this.parts.values()) p.opened?.();

    // 13. pack systems, render loop and the stored view (the tiles ask for their pictures as
    // they come into view, the placed things' were asked for when they were placed).
    if (this.opts.loadSystems) void this.mergeSystems(this.opts.loadSystems);
    this.loop.start();
    if (this.parts.has('panels')) {
      setTabUi(this, 'systems');
      this.togglePanel('right', true);
      // The panels now cover part of the stage: frame the design again in the part left clear.
      this.placeView();
      this.frameAll(true);
    }
    if (storedView(deps.store) === 'flow' && this.parts.has('flowView')) setView(this, 'flow');
    else syncViewButtons(this);
  }

  q<T extends HTMLElement = HTMLElement>(selector: string): T {
    const node = this.root.querySelector<T>(selector);
    if (!node) throw new Error(`designer skeleton lacks ${selector}`);
    return node;
  }

  get state(): DesignLayout {
    return this.doc.state;
  }

  /** The page address's flags. */
  flags(): URLSearchParams {
    return new URLSearchParams(this.deps.search());
  }

  private loadStart(): void {
    const flags = this.flags();
    this.review = REVIEW_FLAGS.some((f) => flags.has(f));
    if (this.review) {
      this.doc.applyPreset(flags.has('showcase') ? SHOWCASE_PRESET : START_PRESET, false);
      this.q('.sim-review').hidden = false;
      openReview(this.reviews, flags, (ms, fn) => this.later(ms, fn));
      return;
    }
    const stored = this.deps.store.get(AUTOSAVE_KEY) !== null;
    // An unreadable autosave is kept aside (and the user told) by the read itself.
    const saved = readRecord(this.deps.store, AUTOSAVE_RECORD);
    if (saved) {
      const doc: Record<string, unknown> = { ...saved };
      if (doc.biome && this.opts.county && doc.biomeFor !== this.countyKey) {
        delete doc.biome;
        delete doc.biomeFor;
      }
      this.doc.applyLayout(doc, false);
      return;
    }
    // The start preset only when there was no autosave at all; after an unreadable one, an empty lot.
    this.doc.applyPreset(stored ? CLEAR_PRESET : START_PRESET, false);
  }

  // ---- the document's hooks

  private loaded(r: LoadResult): void {
    this.syncBiome();
    if (this.world.acres !== r.layout.acres) this.world.setAcres(r.layout.acres);
    this.q<HTMLSelectElement>('.sim-acres').value = String(r.layout.acres);
    if (r.time !== undefined) this.time.setTime(r.time);
    this.time.fixedDoy = r.doy ?? null;
    this.time.applySeason();
    this.select(null);
  }

  private restored(acresChanged: boolean): void {
    for (const p of this.parts.values()) p.restored?.();
    if (acresChanged) {
      this.world.setAcres(this.state.acres);
      this.q<HTMLSelectElement>('.sim-acres').value = String(this.state.acres);
    }
    this.syncBiome();
    if (this.selected && !this.state.items.some((p) => p.uid === this.selected)) this.select(null);
  }

  /** The county and what the parts add (the joins' roof area and parts). */
  mathInputs(): MathInputs {
    const inputs: MathInputs = { county: mathCounty(this.opts.county) };
    for (const p of this.parts.values()) Object.assign(inputs, p.mathInputs?.());
    return inputs;
  }

  private changed(math: DesignMath): void {
    for (const p of this.parts.values()) p.changed?.();
    for (const l of this.mathListeners) l(math);
    this.requestRender();
  }

  /** Brings the 3D scene in line with the design. */
  sync(): void {
    const seen = new Set<string>();
    const placed: string[] = [];
    for (const p of this.state.items) {
      seen.add(p.uid);
      const item = this.catalog.byId.get(p.id);
      const model = item?.builder ?? 'crate';
      const key = item?.stretch
        ? `${item.stretch[0]}x${item.stretch[1]}`
        : String(item?.scale ?? 1);
      let obj = this.objects.get(p.uid);
      const data = obj?.userData as { simModel?: string; simKey?: string } | undefined;
      if (obj && (data?.simModel !== model || data.simKey !== key)) {
        this.world.items.remove(obj);
        this.objects.delete(p.uid);
        obj = undefined;
      }
      const fresh = !obj;
      if (!obj) {
        const opts: { scale?: number; stretch?: [number, number] } = {};
        if (item?.stretch) opts.stretch = item.stretch;
        else if (item?.scale !== undefined) opts.scale = item.scale;
        obj = this.deps.models.makeObject(model, this.world.material, opts);
        Object.assign(obj.userData, { uid: p.uid, simModel: model, simKey: key });
        this.world.items.add(obj);
        this.objects.set(p.uid, obj);
      }
      // Before the detail loads, so a new figure starts with its clip; a kept one switches at once.
      if ((obj.userData as { clip?: string }).clip !== p.clip)
        this.deps.models.setClip(obj, p.clip);
      if (fresh) {
        this.loadDetailed(obj, model);
        placed.push(model);
      }
      obj.position.set(p.x, 0, p.z);
      obj.rotation.set(0, p.rot * DEG, 0);
    }
    // The pads follow the things' new footprints; every thing on the ground stands on it.
    this.ground.updatePads();
    for (const p of this.state.items)
      if (!p.mount) this.objects.get(p.uid)?.position.setY(this.baseY(p));
    // Mounted things after every host is in place.
    for (const p of this.state.items) this.placeMounted(p);
    for (const [uid, obj] of this.objects) {
      if (seen.has(uid)) continue;
      this.world.items.remove(obj);
      this.objects.delete(uid);
    }
    if (this.selected && !seen.has(this.selected)) this.select(null);
    this.wantThumbs(placed);
    this.world.items.updateMatrixWorld(true);
    this.fitShadow();
    this.requestRender();
  }

  /** The height a placed thing stands at: its mount, its foundation's floor, or the ground. */
  baseY(p: PlacedItem): number {
    return p.mount ? this.mountY(p.mount) : this.ground.baseY(p);
  }

  /** Loads the real ground for the county and lot (nothing when it is already loaded). */
  loadGround(): void {
    void this.ground.loadGround();
  }

  /** Stores the aerial pin (null: none), reloads the ground for it and shows its photo. */
  showAerial(pin: AerialPhoto['pin']): Promise<boolean> {
    this.aerial.pin = pin;
    this.loadGround();
    return this.refreshAerial();
  }

  /** Loads the neighbourhood round (lat, lon) through the place data (nothing without it). */
  loadNeighbourhood(lat: number, lon: number): Promise<void> {
    const place = this.ground.place;
    return place instanceof PlaceData ? place.loadNeighbourhood(lat, lon) : Promise.resolve();
  }

  /** What the location card shows of the neighbourhood and the scan, once a load began. */
  neighbourhoodInfo(): NeighbourhoodInfo | null {
    const place = this.ground.place;
    return place instanceof PlaceData ? place.neighbourhoodInfo() : null;
  }

  /** Calls `fn` whenever what `neighbourhoodInfo` answers changes. */
  watchNeighbourhood(fn: () => void): void {
    const place = this.ground.place;
    if (place instanceof PlaceData) place.onInfo.push(fn);
  }

  /** The photo for the aerial pin and the lot's size (none without a pin); false when it failed. */
  refreshAerial(): Promise<boolean> {
    return this.aerial.refresh();
  }

  /** Fits the sun's shadow to the placed things (none: around the lot's centre). */
  fitShadow(): void {
    this.world.fitShadow(this.objects.size > 0 ? new Box3().setFromObject(this.world.items) : null);
  }

  /** The landscape in use: the design's when it is a known one, else the county's match. */
  get biomeId(): string {
    const chosen = this.state.biome;
    if (chosen && this.deps.world.landscapes.some((l) => l.id === chosen)) return chosen;
    return this.biomeMatch ?? DEFAULT_LANDSCAPE;
  }

  /** Brings the world's landscape and the Landscape select in line with `biomeId`. */
  syncBiome(): void {
    const id = this.biomeId;
    if (this.world.biome.id !== id) {
      this.world.setBiome(id);
      this.fitShadow();
      this.requestRender();
    }
    this.groundCover()?.rebuildCover();
    const select = this.q<HTMLSelectElement>('.sim-biome');
    select.value = this.world.biome.id;
    const land = this.deps.world.landscapes.find((l) => l.id === this.world.biome.id);
    if (land) select.title = `${land.name}: ${land.blurb}`;
  }

  /** The ground cover part, when present. */
  groundCover(): ReturnType<typeof createGroundCover> | undefined {
    return this.parts.get('groundCover') as ReturnType<typeof createGroundCover> | undefined;
  }

  /** Loads the detailed version of a placed model in the background and draws it when it arrives. */
  private loadDetailed(obj: Object3D, model: string): void {
    const quality =
      this.world.quality === 'low' || this.world.quality === 'high' ? this.world.quality : 'medium';
    this.deps.models.attachDetailed(obj, model, quality).then(
      (arrived) => {
        if (!arrived || this.disposed || !obj.parent) return;
        for (const l of this.detailListeners) l(model);
        const uid = (obj.userData as { uid?: string }).uid;
        for (const p of this.state.items)
          if (p.uid === uid || (p.mount && p.mount.on === uid)) this.placeMounted(p);
        this.requestRender();
      },
      (e: unknown) => this.deps.log('[sim] detailed model failed to load', e),
    );
  }

  // ---- selection (placing and carrying build on these)

  select(uid: string | null): void {
    if (this.selected === uid) return;
    this.selected = uid;
    for (const l of this.selectListeners) l(uid);
    this.requestRender();
  }

  /** Turns the selection by `deg` degrees as one history step, kept within 0..360. */
  rotateSelection(deg: number): void {
    const uid = this.selected;
    if (!uid) return;
    const lot = this.lot();
    if (lot) {
      lot.rotateSelected(deg);
      return;
    }
    this.doc.mutate((s) => {
      const p = s.items.find((x) => x.uid === uid);
      if (p) p.rot = (((p.rot + deg) % 360) + 360) % 360;
    });
  }

  /** Removes the selection and the extras that belong to it, as one history step. */
  removeSelection(): void {
    const uid = this.selected;
    if (!uid) return;
    const lot = this.lot();
    if (lot) {
      lot.deleteSelected();
      return;
    }
    this.doc.mutate((s) => {
      s.items = s.items.filter((p) => p.uid !== uid && p.mount?.on !== uid);
      s.extras = s.extras.filter((x) => x.for !== uid);
    });
    this.select(null);
  }

  /** The lot interaction (placing, selecting, carrying), when that part is present. */
  lot(): LotInteraction | undefined {
    return (this.parts.get('interact') as { lot?: LotInteraction } | undefined)?.lot;
  }

  /** Keeps a point inside the lot. */
  clampToLot(v: number): number {
    const lim = Math.max(0, this.world.half - LOT_EDGE_M);
    return Math.min(lim, Math.max(-lim, v));
  }

  /** Lot size: one history step resizing the lot and pulling every thing inside it. */
  setAcres(acres: number): void {
    this.doc.mutate((s) => {
      s.acres = acres;
      this.world.setAcres(acres);
      for (const p of s.items) {
        p.x = this.clampToLot(p.x);
        p.z = this.clampToLot(p.z);
      }
    });
    this.q<HTMLSelectElement>('.sim-acres').value = String(this.state.acres);
    if (acres >= 5) this.frameLot();
  }

  // ---- camera

  private aim(center: Vector3, radius: number): void {
    const dir = new Vector3(22, 17, 26).normalize();
    const dist = Math.max(12, radius * 2.4) * this.world.viewFit;
    this.world.controls.target.copy(center);
    this.world.camera.position.copy(center).addScaledVector(dir, dist);
    this.world.controls.update();
    this.requestRender();
  }

  /** Frames every placed thing (over 700 ms unless `instant`); the lot when nothing is placed. */
  frameAll(instant = false): void {
    const lot = this.lot();
    if (lot) {
      lot.frameAll(instant);
      return;
    }
    if (this.objects.size === 0) {
      this.frameLot();
      return;
    }
    const box = new Box3().setFromObject(this.world.items);
    const sphere = box.getBoundingSphere(new Sphere());
    this.aim(sphere.center.setY(0.5), sphere.radius);
  }

  frameSelection(): void {
    const lot = this.lot();
    if (lot) {
      lot.frameSelected();
      return;
    }
    const obj = this.selected ? this.objects.get(this.selected) : undefined;
    if (!obj) return;
    const sphere = new Box3().setFromObject(obj).getBoundingSphere(new Sphere());
    this.aim(sphere.center, Math.max(2, sphere.radius));
  }

  frameLot(): void {
    const lot = this.lot();
    if (lot) {
      lot.frameLot();
      return;
    }
    this.aim(new Vector3(0, 0.5, 0), this.world.half * 1.15);
  }

  // ---- rendering

  /** A catalog panel's footprint and facing on a roof, for the roof snapping; none for a stand-only one. */
  roofPanel(item: CatalogItem): { w: number; d: number; face: string } | null {
    const mount = panelMount(item.builder);
    return mount?.roof ? { w: mount.roof.w, d: mount.roof.d, face: mount.face } : null;
  }

  /** A mounted thing's height and tilt again from the roof under it; no host or roof point keeps them. */
  refreshMount(placed: PlacedItem): void {
    const m = placed.mount;
    const host = m ? this.state.items.find((h) => h.uid === m.on) : undefined;
    const item = host ? this.catalog.byId.get(host.id) : undefined;
    const shapes = joinsOf(this)?.shapes;
    if (!m || !host || !item || !shapes) return;
    const at = roofPoint(host, shapes.shapeOf(item), placed.x, placed.z, scaleOf(item));
    placed.mount = refreshedMount(m, at);
  }

  /** A mounted thing's base height: its host's height (the ground's at the host without one) plus its own. */
  mountY(mount: Mount): number {
    const host = this.objects.get(mount.on);
    const at = this.state.items.find((h) => h.uid === mount.on);
    return mountedY(mount, host ? host.position.y : at ? lotContext.ground(at.x, at.z) : 0);
  }

  /** A roof-mounted panel lies flat at its roof's tilt; off a roof it stands on its own stand. */
  mountLook(placed: PlacedItem, obj: Object3D): void {
    const item = this.catalog.byId.get(placed.id);
    mountLook(placed, obj, item ? this.roofPanel(item) : null);
  }

  private placeMounted(p: PlacedItem): void {
    const obj = this.objects.get(p.uid);
    if (!obj) return;
    if (p.mount) {
      this.refreshMount(p);
      obj.position.y = this.mountY(p.mount);
    }
    this.mountLook(p, obj);
  }

  requestRender(): void {
    this.loop.request();
  }

  renderNow(): void {
    for (const obj of this.objects.values()) this.deps.models.pose(obj);
    this.world.updateLamps([...this.objects.values()]);
    this.world.render();
  }

  private step(dt: number): boolean {
    let changed = false;
    for (const obj of this.objects.values()) if (this.deps.models.tick(obj, dt)) changed = true;
    for (const p of this.parts.values()) if (p.tick?.(dt) === true) changed = true;
    return changed;
  }

  // ---- messages and links

  toast(text: string): void {
    this.toaster.show(text);
  }

  openModal(content: Node | string, label = 'Dialog', onClose?: () => void): void {
    this.modal.show(content, label, onClose);
  }

  closeModal(): void {
    this.modal.close();
  }

  /** Opens an outside link; only http(s) addresses go out (pack links and shared designs are data). */
  open(url: string): void {
    let parsed: URL;
    try {
      parsed = new URL(url);
    } catch {
      return;
    }
    if (parsed.protocol !== 'https:' && parsed.protocol !== 'http:') return;
    const link = withAffiliate(parsed.href);
    if (this.opts.openExternal) this.opts.openExternal(link);
    else this.deps.openWindow(link);
  }

  /** Runs `fn` after `ms` unless the designer is disposed first. */
  later(ms: number, fn: () => void): number {
    const id = this.deps.timers.set(() => {
      this.timers.delete(id);
      if (!this.disposed) fn();
    }, ms);
    this.timers.add(id);
    return id;
  }

  // ---- county, systems, thumbnails

  setCounty(county: CountyClimate): void {
    this.opts.county = county;
    const key = countyKeyOf(county);
    this.countyKey = key;
    this.biomeMatch = this.deps.world.matchLandscape({ ...county });
    if (this.state.biome && this.state.biomeFor !== undefined && this.state.biomeFor !== key) {
      delete this.state.biome;
      delete this.state.biomeFor;
    }
    this.syncBiome();
    this.q('.sim-county').textContent = countyLine(county);
    placeCatalog(this.catalog, county);
    this.repriceConfigured();
    this.doc.renderMath();
    this.loadGround();
  }

  // ---- configured builds

  /** The Build tab's panel, when that part is present. */
  builderPanel(): BuilderPanel | undefined {
    return (this.parts.get('builder') as { builder?: BuilderPanel } | undefined)?.builder;
  }

  builderHost(): ReturnType<typeof builderHooks> {
    return builderHooks(this);
  }

  showView(view: SimView): void {
    setView(this, view);
  }

  buildToolsHost(): BuildToolsHooks {
    return buildToolsHooks(this);
  }

  /** Makes a configuration a placeable catalog item under `id`; undefined for an unknown build. */
  registerCfg(cfg: EngineConfig, id: string = cfgId(cfg)): string | undefined {
    const build = buildById(cfg.b);
    if (!build) return undefined;
    this.configs.set(id, cfg);
    if (this.catalog.byId.has(id)) return id;
    const place = this.opts.county ? taxContext({}, this.opts.county) : null;
    this.catalog.register(configuredItem(build, cfg, id, this.catalog, place));
    applyPriceMode(this.catalog, loadPriceMode());
    return id;
  }

  /** Places a configuration, or gives the placed item being edited the new configuration. */
  placeConfig(build: ConfigurableBuild, cfg: EngineConfig): void {
    const id = this.registerCfg(cfg);
    if (!id) return;
    const panel = this.builderPanel();
    const uid = panel?.editing ?? null;
    if (panel && uid) {
      if (this.state.items.some((p) => p.uid === uid)) {
        this.doc.mutate((s) => {
          const thing = s.items.find((p) => p.uid === uid);
          if (thing) thing.id = id;
        });
        const lot = this.lot();
        if (lot) lot.select(uid);
        else this.select(uid);
        this.toast(`${build.name} updated`);
        return;
      }
      panel.editing = null;
      panel.render();
    }
    const interact = this.parts.get('interact');
    if (!interact?.startPlacing) return;
    interact.startPlacing(id);
    this.toast(`Click the lot to place the ${build.name.toLowerCase()}`);
  }

  /** Opens the Build tab on a placed configured build. */
  editConfigured(uid: string): void {
    const thing = this.state.items.find((p) => p.uid === uid);
    const cfg = thing ? this.configs.get(thing.id) : undefined;
    const panel = this.builderPanel();
    if (!cfg || !panel) return;
    this.openTab('build', false);
    panel.edit(cfg, uid);
  }

  /** The county or price mode changed: recipes, placed configured builds and the Build tab reprice. */
  repriceConfigured(): void {
    const placed = [...new Set(this.state.items.map((p) => p.id))]
      .filter((id) => this.configs.has(id))
      .flatMap((id) => this.catalog.byId.get(id) ?? []);
    repriceCustom(this.catalog, this.opts.county, placed, {
      repriceBuilder: () => this.builderPanel()?.repriced(),
    });
  }

  async mergeSystems(load: () => Promise<SystemRow[]>): Promise<void> {
    let rows: unknown;
    try {
      rows = await load();
    } catch (e) {
      this.deps.log('[sim] loadSystems failed', e);
      return;
    }
    if (this.disposed || !Array.isArray(rows)) return;
    const added = this.catalog.registerPackSystems(rows as SystemRow[]);
    if (added.length === 0) return;
    applyPriceMode(this.catalog, loadPriceMode());
    this.renderToolbox();
  }

  /** Redraws the toolbox's tiles (the panels part draws them). */
  renderToolbox(): void {
    (
      this.parts.get('panels') as { panels?: { drawToolbox(): void } } | undefined
    )?.panels?.drawToolbox();
  }

  /** Asks for the pictures of `models` (those not drawn or asked for yet), after those asked before. */
  wantThumbs(models: Iterable<string>): void {
    let added = false;
    for (const model of models) {
      if (this.thumbs.has(model) || this.thumbsWanted.has(model)) continue;
      this.thumbsWanted.add(model);
      added = true;
    }
    if (added) this.loadThumbs();
  }

  /** Draws the pictures asked for and still missing, in the order asked (one queue at a time). */
  private loadThumbs(): void {
    if (this.disposed) return;
    const models: string[] = [];
    for (const model of this.thumbsWanted) {
      if (this.thumbs.has(model)) continue;
      if (Object.hasOwn(SPRITE_MODELS, model)) this.thumbArrived(model, SPRITE_MODELS[model]);
      else models.push(model);
    }
    this.cancelThumbs?.();
    this.cancelThumbs = null;
    if (models.length === 0) return;
    this.cancelThumbs = this.deps.thumbs(models, THUMB_PX, (model, url) =>
      this.thumbArrived(model, url),
    );
  }

  private thumbArrived(model: string, url: string): void {
    if (this.disposed) return;
    this.thumbs.set(model, url);
    for (const l of this.thumbListeners) l(model, url);
  }

  // ---- sizes and input

  /** Centres the 3D view on the part of the stage the panels leave clear. */
  placeView(): void {
    this.world.setClearRect(viewClearRect(this.root, this.stage));
    this.requestRender();
  }

  private markInput(): void {
    const mark = () => this.loop.input(performance.now());
    for (const type of ['pointermove', 'pointerdown', 'wheel', 'keydown']) {
      this.stage.addEventListener(type, mark, { passive: true });
    }
    const onKey = (e: KeyboardEvent) => {
      if (!isEditable(e.target)) mark();
    };
    window.addEventListener('keydown', onKey);
    this.cleanup.push(() => window.removeEventListener('keydown', onKey));
  }

  // ---- views and panels

  openTab(tab: TabId, toggle = true): void {
    if (toggle && this.tab === tab && !this.root.classList.contains('hide-left')) {
      this.togglePanel('left', false);
      return;
    }
    setTabUi(this, tab);
  }

  togglePanel(side: 'left' | 'right', show: boolean): void {
    if (side === 'left') {
      if (show) setTabUi(this, this.tab ?? 'systems');
      else {
        this.root.classList.add('hide-left');
        for (const b of this.root.querySelectorAll<HTMLElement>('.sim-tab')) {
          b.classList.remove('is-on');
          b.setAttribute('aria-selected', 'false');
        }
      }
      return;
    }
    this.root.classList.toggle('hide-right', !show);
    this.q('.sim-reopen-math').hidden = show;
  }

  // ---- disposal

  get isDisposed(): boolean {
    return this.disposed;
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.loop.stop();
    this.time.stop();
    for (const id of this.timers) this.deps.timers.clear(id);
    this.timers.clear();
    this.toaster.dispose();
    this.push.dispose();
    this.cancelThumbs?.();
    for (const part of this.parts.values()) part.dispose?.();
    for (const fn of this.cleanup.splice(0)) fn();
    this.mathListeners.clear();
    this.selectListeners.clear();
    this.thumbListeners.clear();
    this.detailListeners.clear();
    this.world.dispose();
    this.deps.models.releaseCaches();
    this.root.remove();
  }
}
