// The warnings part of the designer: wires the placement warnings to the lot (a check after each
// single-thing change, the card closed when its thing goes or the layout is replaced, Escape, the
// ring's pulse) and gives the inspector its lines. The garden's sun, the neighbourhood and parcel,
// and the predators are read through providers that other parts set; until then they stay quiet.
import './warn.css';
import { Box3, Vector3, type Camera, type Group, type Object3D } from 'three';
import type { Sounds } from '../app/sound';
import { motionOf } from '../joins/motion';
import { fenceRings } from '../app/lot-context';
import { setLotContext } from '../models/detailed';
import { insidePolygon } from '../../lib/polygon';
import type { Catalog } from '../catalog';
import type { DesignLayout, PlacedItem } from '../design/types';
import { buildById } from '../builds/table';
import { fitValue } from '../builds/engine';
import { drawnPlan } from '../interior';
import { joinsOf } from '../joins/ops';
import { isClass } from '../rules/classes';
import { shortcutText, isMacPlatform } from '../../lib/shortcuts';
import { NO_LAND_DATA, type LandData } from '../rules/land';
import { SETTINGS } from '../app/settings';
import type { Footprint } from '../terrain/foundations';
import { NO_GARDEN_SUN, type GardenSunProvider } from './context';
import { needsSeptic, type HomeFloor } from './inhome';
import { herdChips, Ranch } from './ranch';
import { nearestHome } from './septic';
import { SepticDrawings } from './septic-draw';
import { FLUSH_ID, SEPTIC_ID } from './toilets';
import { Warnings } from './warnings';

export interface WarningsApp {
  readonly catalog: Catalog;
  readonly root: HTMLElement;
  readonly stage: HTMLElement;
  readonly world: { readonly items: Object3D; readonly camera: Camera; readonly half: number };
  readonly doc: {
    state: DesignLayout;
    mutate(change: (s: DesignLayout) => void): boolean;
    undo(): void;
    newUid(): string;
  };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly selectListeners: Set<(uid: string | null) => void>;
  readonly selected: string | null;
  readonly deps: {
    readonly store: { get(k: string): string | null; set(k: string, v: string): void };
    random(): number;
    now(): number;
  };
  readonly opts: { county?: { lat?: number | null } | null };
  readonly parts: ReadonlyMap<string, unknown>;
  readonly configs?: ReadonlyMap<string, unknown>;
  readonly ground: {
    terrain: { natural(x: number, z: number): number } | null;
    footOf(p: PlacedItem): Footprint | null;
    groundY(x: number, z: number): number;
  };
  view: string;
  review: boolean;
  bulk: boolean;
  select(uid: string | null): void;
  toast(text: string): void;
  open(url: string): void;
  later(ms: number, fn: () => void): unknown;
  requestRender(): void;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
}

/** What other parts may set: the garden's sun, the neighbourhood and parcel, the predators. */
export interface WarningsProviders {
  garden: GardenSunProvider;
  land: () => LandData;
  predators: () => readonly string[];
}

export interface WarningsPart {
  warnings: Warnings;
  ranch: Ranch;
  providers: WarningsProviders;
  changed(): void;
  restored(): void;
  tick(dt: number): boolean;
  escape(): boolean;
  dispose(): void;
}

const DEFAULT_LAT = 38;

/** The head count of a configured animal build (its count), else nothing. */
function headOf(app: WarningsApp, p: PlacedItem): number | undefined {
  const cfg = app.configs?.get(p.id) as { b?: string; dims?: Record<string, number> } | undefined;
  const build = cfg?.b ? buildById(cfg.b) : undefined;
  if (!build || build.size.shape !== 'count') return undefined;
  const n = fitValue(build, cfg?.dims ?? {});
  return n > 0 ? n : undefined;
}

const placeKey = (p: PlacedItem): string => `${p.id}|${p.x.toFixed(3)}|${p.z.toFixed(3)}|${p.rot}`;
const fitKey = (p: PlacedItem): string => (p.interior ? JSON.stringify(p.interior) : '');

/** The homes on the lot other than one thing, each with the floor plan it is drawn with. */
function homeFloors(app: WarningsApp, except: string): HomeFloor[] {
  return app.doc.state.items.flatMap((p) => {
    const item = app.catalog.byId.get(p.id);
    const obj = app.objects.get(p.uid);
    if (p.uid === except || !item || !obj || !isClass(item, 'home')) return [];
    const spec = drawnPlan(item.builder, obj);
    if (!spec) return [];
    const home: HomeFloor = { uid: p.uid, name: item.name, x: p.x, z: p.z, spec };
    if (p.interior) home.interior = p.interior;
    return [home];
  });
}

/** Eases moved things from where they stood to where the change put them. */
function animateMoves(
  app: WarningsApp,
  moves: readonly { uid: string; fromX: number; fromZ: number }[],
): void {
  const motion = motionOf(app);
  for (const m of moves) {
    const obj = app.objects.get(m.uid);
    if (!obj || !motion) continue;
    const to = obj.position.clone();
    const size = new Box3().setFromObject(obj).getSize(new Vector3());
    obj.position.set(m.fromX, to.y, m.fromZ);
    motion.shove(obj, to.x, to.y, to.z, Math.max(size.x, size.z) / 2, 0);
  }
  app.requestRender();
}

/** Whether a placed thing stands inside a drawn fence. */
function fencedIn(app: WarningsApp, uid: string): boolean {
  const p = app.doc.state.items.find((t) => t.uid === uid);
  return !!p && fenceRings(app.doc.state).some((f) => f.length >= 3 && insidePolygon(f, p.x, p.z));
}

/** The herds report loose animals and animals in a garden through the models' lot context. */
function createRanch(app: WarningsApp, warnings: Warnings): { ranch: Ranch; dispose: () => void } {
  const ranch = new Ranch({
    thing: (uid) => {
      const p = app.doc.state.items.find((t) => t.uid === uid);
      const item = p && app.catalog.byId.get(p.id);
      return item ? { name: item.name, builder: item.builder } : null;
    },
    fenced: (uid) => fencedIn(app, uid),
    quiet: () => app.review || app.view !== '3d' || app.bulk,
    held: () => app.review || app.bulk,
    off: () => warnings.warnOff,
    cardOpen: () => warnings.warnOpen !== null,
    show: (uid, issue) => warnings.showWarn(uid, [issue]),
    toast: (t) => app.toast(t),
    now: () => app.deps.now(),
  });
  setLotContext({
    onLoose: (uid) => ranch.livestockLoose(uid),
    onGarden: (uid, bed) => ranch.livestockGarden(uid, bed),
  });
  return { ranch, dispose: () => setLotContext({ onLoose: undefined, onGarden: undefined }) };
}

/** Septic systems drawn from their layout, their own model hidden; the x-ray shows while selected. */
function createSepticView(app: WarningsApp, warnings: Warnings) {
  const septics = new SepticDrawings((app.world.items.parent ?? app.world.items) as Group);
  const draw = (): void => {
    const list = app.doc.state.items.filter((p) => p.id === SEPTIC_ID);
    const ctx = list.length ? warnings.pctx(true, true) : null;
    const systems = list.flatMap((p) => {
      const t = ctx?.list.find((x) => x.uid === p.uid);
      app.objects.get(p.uid)?.children.forEach((c) => (c.visible = false));
      return t && ctx ? [{ uid: p.uid, place: p, home: nearestHome(ctx, t) }] : [];
    });
    septics.update(systems, (x, z) => app.ground.groundY(x, z));
    app.requestRender();
  };
  const onSelect = (uid: string | null): void => {
    septics.select(uid);
    app.requestRender();
  };
  app.selectListeners.add(onSelect);
  septics.select(app.selected);
  draw();
  return {
    draw,
    dispose: () => {
      app.selectListeners.delete(onSelect);
      septics.dispose();
    },
  };
}

export function createWarnings(app: WarningsApp): WarningsPart {
  const providers: WarningsProviders = {
    garden: NO_GARDEN_SUN,
    land: () => NO_LAND_DATA,
    predators: () => [],
  };
  const card = app.q('.sim-warn');
  card.classList.add('sim-warn-holder');
  const mac = isMacPlatform();
  const warnings = new Warnings({
    catalog: app.catalog,
    state: () => app.doc.state,
    mutate: (change) => app.doc.mutate(change),
    undo: () => app.doc.undo(),
    newUid: () => app.doc.newUid(),
    lat: () => app.opts.county?.lat ?? DEFAULT_LAT,
    half: () => app.world.half,
    shapeOf: (item) => {
      const shapes = joinsOf(app)?.shapes;
      return shapes
        ? shapes.shapeOf(item)
        : { minX: -0.5, maxX: 0.5, minZ: -0.5, maxZ: 0.5, maxY: 1, eaves: [] };
    },
    joins: () => joinsOf(app)?.joins ?? [],
    objects: () => app.objects,
    scenery: () => [],
    natural: () => {
      const t = app.ground.terrain;
      return t ? (x, z) => t.natural(x, z) : null;
    },
    groundAt: (x, z) => app.ground.groundY(x, z),
    footOf: (p) => app.ground.footOf(p),
    land: () => providers.land(),
    garden: () => providers.garden,
    predators: () => providers.predators(),
    quiet: () => app.review || app.view !== '3d' || app.bulk,
    headOf: (p) => headOf(app, p),
    homeFloors: (except) => homeFloors(app, except),
    herdFacts: (p) => {
      const item = app.catalog.byId.get(p.id);
      return item ? herdChips(item.builder, () => fencedIn(app, p.uid)) : {};
    },
    select: (uid) => app.select(uid),
    toast: (t) => app.toast(t),
    open: (url) => app.open(url),
    later: (ms, fn) => void app.later(ms, fn),
    now: () => app.deps.now(),
    random: () => app.deps.random(),
    camera: () => app.world.camera,
    stageSize: () => ({ width: app.stage.clientWidth, height: app.stage.clientHeight }),
    render: () => app.requestRender(),
    undoKey: () => shortcutText('Z', mac).shown,
    fenceIn: () =>
      (
        app.parts.get('buildTools') as { tools?: { fenceIn(): void } } | undefined
      )?.tools?.fenceIn(),
    connectFrom: (uid) => joinsOf(app)?.startConnect(uid),
    animateMove: (moves) => animateMoves(app, moves),
    sound: () => (app.parts.get('pulses') as { sounds?: Sounds } | undefined)?.sounds?.warning(),
    store: app.deps.store,
    offKey: SETTINGS.warnOff,
    card,
    scene: (app.world.items.parent ?? app.world.items) as Group,
  });

  const herds = createRanch(app, warnings);
  const ranch = herds.ranch;

  const septics = createSepticView(app, warnings);

  // What stood where after the last change: a change that moves or adds one thing checks it,
  // and a floor plan that changed to hold a flush toilet gets a septic system.
  let seen = new Map(app.doc.state.items.map((p) => [p.uid, placeKey(p)]));
  let fits = new Map(app.doc.state.items.map((p) => [p.uid, fitKey(p)]));
  const changed = (): void => {
    const items = app.doc.state.items;
    const now = new Map(items.map((p) => [p.uid, placeKey(p)]));
    const moved = items.filter((p) => seen.get(p.uid) !== now.get(p.uid));
    const added = items.filter((p) => !seen.has(p.uid));
    const refitted = items.filter((p) => fits.has(p.uid) && fits.get(p.uid) !== fitKey(p));
    seen = now;
    fits = new Map(items.map((p) => [p.uid, fitKey(p)]));
    const open = warnings.warnOpen;
    if (open && !now.has(open.uid)) warnings.hideWarn();
    septics.draw();
    if (warnings.fireZones) warnings.setFireZones(true);
    ranch.update();
    if (app.bulk) return;
    const plumbed = refitted.find((p) => needsSeptic(p.interior));
    if (plumbed) warnings.ensureSeptic(plumbed.uid);
    if (moved.length !== 1) return;
    const p = moved[0];
    warnings.checkSoon(p.uid);
    if (added.length === 1 && p.id === FLUSH_ID) warnings.ensureSeptic(p.uid);
  };

  return {
    warnings,
    providers,
    changed,
    restored: () => {
      warnings.hideWarn();
      seen = new Map(app.doc.state.items.map((p) => [p.uid, placeKey(p)]));
      fits = new Map(app.doc.state.items.map((p) => [p.uid, fitKey(p)]));
    },
    tick: (dt) => warnings.tick(dt),
    escape: () => {
      if (!warnings.warnOpen) return false;
      warnings.hideWarn();
      return true;
    },
    ranch,
    dispose: () => {
      herds.dispose();
      septics.dispose();
      warnings.dispose();
    },
  };
}

/** The warnings part of a designer, when present. */
export function warningsOf(app: { parts: ReadonlyMap<string, unknown> }): Warnings | undefined {
  return (app.parts.get('warnings') as WarningsPart | undefined)?.warnings;
}
