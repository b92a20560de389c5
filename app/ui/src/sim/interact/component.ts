// Working on the lot as a part of the designer: the lot interaction bound to the designer's
// world, design document and objects, the canvas gestures and the toolbox tiles.
import { Box3, Plane, Vector3, type Camera, type Material, type Object3D, type Ray } from 'three';
import type { DesignLayout, Mount, PlacedItem } from '../design/types';
import type { CatalogItem } from '../types';
import type { Catalog } from '../catalog';
import { itemInMode } from '../pricemode';
import { DEFAULT_FOOTPRINT, EDGE_M } from './lot';
import { LotInteraction } from './controller';
import type { LotHost } from './host';
import { joinsOf } from '../joins/ops';
import { motionOf } from '../joins/motion';

const DEG = Math.PI / 180;
const GROUND = new Plane(new Vector3(0, 1, 0), 0);

/** What the lot interaction uses of the designer. */
export interface InteractApp {
  readonly catalog: Catalog;
  readonly root: HTMLElement;
  readonly world: {
    readonly renderer: { readonly domElement: HTMLCanvasElement };
    readonly camera: Camera & { position: Vector3 };
    readonly controls: { update(): unknown; readonly target: Vector3 };
    readonly items: Object3D;
    readonly material: Material;
    readonly half: number;
    /** How much farther framings stand back to fit between the panels. */
    readonly viewFit?: number;
    rayGround?(ray: Ray): Vector3 | null;
    /** The drawn ground's height at a point (flat without it). */
    heightAt?(x: number, z: number): number;
    readonly ghostMaterial?: Material;
    fitShadow(box?: Box3 | null): void;
  };
  readonly doc: {
    state: DesignLayout;
    snapshot(): string;
    commit(before: string): boolean;
    mutate(change: (s: DesignLayout) => void): boolean;
    newUid(): string;
  };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly deps: {
    models: {
      makeObject(
        modelId: string,
        material: Material,
        options: { scale?: number; stretch?: [number, number] },
      ): Object3D;
    };
    clock: { request(fn: (ms: number) => void): number; cancel(id: number): void };
    now(): number;
  };
  readonly parts: ReadonlyMap<string, unknown>;
  view: string;
  /** True while the interior editor shows a home from inside. */
  readonly insideHome: boolean;
  /** The ground's hooks: where things rest, the mark under what is carried, pushing aside. */
  readonly push?: Partial<LotHost>;
  /** The height a placed thing stands at (the flat lot's 0 without one). */
  /** Where a placed thing stands: a mounted one on its host at its mount's height. */
  baseY?(p: PlacedItem): number;
  /** The height a thing held by `mount` stands at. */
  mountY?(mount: Mount): number;
  selected: string | null;
  readonly selectListeners: Set<(uid: string | null) => void>;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  select(uid: string | null): void;
  sync(): void;
  toast(text: string): void;
  requestRender(): void;
}

function modelOptions(item: CatalogItem): { scale?: number; stretch?: [number, number] } {
  if (item.stretch) return { stretch: item.stretch };
  return item.scale !== undefined ? { scale: item.scale } : {};
}

/** Where a placed thing stands: on its host at its mount's height, else on the ground under it. */
const standY = (app: InteractApp, t: PlacedItem): number =>
  app.baseY ? app.baseY(t) : (t.mount?.y ?? 0);

/** Things put down after a carry drop with a bounce; a thing added lands from above. */
function motionHooks(
  app: InteractApp,
  radiusOf: (id: string) => number,
): { dropped(uids: readonly string[]): void; landed(uid: string): void } {
  const thing = (uid: string) => {
    const t = app.doc.state.items.find((x) => x.uid === uid);
    const o = app.objects.get(uid);
    return t && o ? { t, o } : undefined;
  };
  return {
    dropped: (uids) => {
      const motion = motionOf(app);
      for (const uid of uids) {
        const h = thing(uid);
        if (motion && h) motion.drop(h.o, h.t.x, standY(app, h.t), h.t.z, radiusOf(h.t.id));
      }
      app.requestRender();
    },
    landed: (uid) => {
      const h = thing(uid);
      const motion = motionOf(app);
      if (motion && h) motion.land(h.o, radiusOf(h.t.id), 0);
      app.requestRender();
    },
  };
}

/** The drawing tool's click hooks, when that part is present. */
const toolPart = (
  app: InteractApp,
):
  | {
      capturing?(): boolean;
      click?(x: number, y: number): void;
      groundClick?(x: number, y: number): boolean;
      pointer?(phase: 'hover' | 'press' | 'drag' | 'release', x: number, y: number): boolean;
    }
  | undefined => app.parts.get('buildTools') as ReturnType<typeof toolPart>;

/** The drawing tool's clicks and the flow view's reveal, when those parts are present. */
function drawAndFlowHooks(
  app: InteractApp,
): Pick<
  LotHost,
  'toolCapturing' | 'toolClick' | 'toolPointer' | 'groundClick' | 'reveal' | 'selectionPanel'
> {
  return {
    toolCapturing: () => toolPart(app)?.capturing?.() === true,
    toolClick: (x, y) => toolPart(app)?.click?.(x, y),
    toolPointer: (phase, x, y) => toolPart(app)?.pointer?.(phase, x, y) === true,
    groundClick: (x, y) => toolPart(app)?.groundClick?.(x, y) === true,
    reveal: (uid) =>
      (app.parts.get('flowView') as { reveal?(u: string): void } | undefined)?.reveal?.(uid),
    selectionPanel: () => {
      const insp = app.root.querySelector<HTMLElement>('.sim-insp');
      return insp && !insp.hidden ? insp.getBoundingClientRect() : null;
    },
  };
}

/** A thing's footprint radius from its model's box, kept per model, scale and stretch. */
function footprintOf(app: InteractApp): (item: CatalogItem) => number {
  const footprints = new Map<string, number>();
  return (item) => {
    const key = `${item.builder}|${item.scale ?? 1}|${item.stretch?.join('x') ?? ''}`;
    let r = footprints.get(key);
    if (r === undefined) {
      const box = new Box3().setFromObject(
        app.deps.models.makeObject(item.builder, app.world.material, modelOptions(item)),
      );
      r = box.isEmpty()
        ? DEFAULT_FOOTPRINT
        : Math.max(
            0.25,
            Math.hypot(Math.max(-box.min.x, box.max.x), Math.max(-box.min.z, box.max.z)),
          );
      footprints.set(key, r);
    }
    return r;
  };
}

/** Creates the lot interaction of a designer and binds its canvas and tiles. */
export function createInteract(app: InteractApp): {
  lot: LotInteraction;
  escape(): boolean;
  duplicate(): void;
  startPlacing(id: string): void;
  groundAt(x: number, y: number): { x: number; z: number } | null;
  pick(x: number, y: number): string | null;
  dispose(): void;
} {
  const footprint = footprintOf(app);
  const radiusOf = (id: string): number => {
    const item = itemInMode(app.catalog, id);
    return item ? footprint(item) : DEFAULT_FOOTPRINT;
  };
  const inspector = (): void => {
    (
      app.parts.get('panels') as { panels?: { drawInspector(): void } } | undefined
    )?.panels?.drawInspector();
  };
  const world = app.world;
  const controls = world.controls as { update(): unknown; target: Vector3; enabled?: boolean };
  const lot: LotInteraction = new LotInteraction(
    {
      standAside: () => app.insideHome,
      root: app.root,
      canvas: world.renderer.domElement,
      camera: world.camera,
      controls: {
        get enabled() {
          return controls.enabled ?? true;
        },
        set enabled(on: boolean) {
          controls.enabled = on;
        },
        target: controls.target,
        update: () => controls.update(),
      },
      rayGround: (ray) =>
        world.rayGround ? world.rayGround(ray) : ray.intersectPlane(GROUND, new Vector3()),
      ghostMaterial: world.ghostMaterial ?? world.material,
      layer: world.items.parent ?? world.items,
      state: () => app.doc.state,
      snapshot: () => app.doc.snapshot(),
      commit: (before) => app.doc.commit(before),
      mutate: (change) => app.doc.mutate(change),
      newUid: () => app.doc.newUid(),
      sync: () => app.sync(),
      object: (uid) => app.objects.get(uid),
      itemOf: (id) => itemInMode(app.catalog, id),
      footprint,
      makeModel: (item) =>
        app.deps.models.makeObject(
          item.builder,
          world.ghostMaterial ?? world.material,
          modelOptions(item),
        ),
      limit: () => Math.max(0, world.half - EDGE_M),
      halfLot: () => world.half,
      viewFit: () => world.viewFit ?? 1,
      view: () => (app.view === 'flow' ? 'flow' : '3d'),
      toast: (t) => app.toast(t),
      render: () => app.requestRender(),
      selected: () => {
        app.select(lot.sel.selected);
        inspector();
      },
      seat: (uid) => {
        const t = app.doc.state.items.find((x) => x.uid === uid);
        const o = app.objects.get(uid);
        if (!t || !o) return;
        const motion = motionOf(app);
        if (motion && lot.carrying.has(uid)) {
          if (!motion.busy(o)) motion.pick(o, radiusOf(t.id));
          motion.carry(o, t.x, standY(app, t), t.z);
          o.rotation.set(0, t.rot * DEG, 0);
          app.requestRender();
          return;
        }
        o.position.set(t.x, standY(app, t), t.z);
        o.rotation.set(0, t.rot * DEG, 0);
        o.updateMatrixWorld(true);
        app.requestRender();
      },
      snapSpot: (moving, x, z) => joinsOf(app)?.snap(moving, x, z) ?? null,
      mountY: (m) => app.mountY?.(m) ?? m.y,
      dock: (text, x, y) => joinsOf(app)?.showDock(text, x, y),
      snapped: (uids) => {
        const motion = motionOf(app);
        for (const uid of uids) {
          const o = app.objects.get(uid);
          if (motion && o) motion.snapTo(o);
        }
      },
      previewJoins: (moving) => joinsOf(app)?.previewJoins(moving),
      clearPreview: () => joinsOf(app)?.clearPreview(),
      ...motionHooks(app, radiusOf),
      connectClick: (uid) => joinsOf(app)?.clickWhileConnecting(uid) ?? false,
      ...drawAndFlowHooks(app),
      ...app.push,
      carryRiders: (uid) => joinsOf(app)?.carryRiders(uid) ?? [],
      joinedSystem: (uid) => joinsOf(app)?.system(uid) ?? [],
      fitShadow: () =>
        world.fitShadow(app.objects.size > 0 ? new Box3().setFromObject(world.items) : null),
      now: () => app.deps.now(),
      frame: (fn) => {
        const id = app.deps.clock.request(fn);
        return () => app.deps.clock.cancel(id);
      },
    },
    { bar: app.q('.sim-placing'), box: app.q('.sim-marquee') },
  );
  lot.marks.ground = (x, z) => world.heightAt?.(x, z) ?? 0;
  // a selection the frame changes (Escape, a removed thing) is the lot's selection too
  const follow = (uid: string | null): void => {
    if (uid === lot.sel.selected) return;
    lot.sel = { selected: uid, group: [] };
    lot.updateSelectionVisual();
  };
  app.selectListeners.add(follow);
  const offCanvas = lot.bindCanvas();
  lot.bindTiles(app.q('.sim-tiles'));
  return {
    lot,
    escape: () => {
      if (!lot.placing) return false;
      lot.cancelPlacing();
      return true;
    },
    duplicate: () => lot.duplicateSelected(),
    startPlacing: (id) => lot.startPlacing(id, false),
    // the drawing tool's ground points and picks
    groundAt: (x, y) => lot.groundAt(x, y, true),
    pick: (x, y) => lot.pick(x, y).uid ?? null,
    dispose: () => {
      app.selectListeners.delete(follow);
      offCanvas();
      lot.dispose();
    },
  };
}
