// The designer as the tour's scene: its placed things as tour items, its camera and controls,
// time of day, film mode and the cutaway that shows a home's inside.
import { Box3, DoubleSide, Mesh, Plane, Vector3, type Material, type Object3D } from 'three';
import type { WorldPort } from '../app/ports';
import type { DesignLayout } from '../design/types';
import type { CatalogItem } from '../types';
import { mainHomeIds } from '../land/homes';
import { detailedOf } from '../models/detailed';
import { parseInteriorSpec } from '../interior/spec';
import { modulesOf } from './modules';
import { PEOPLE_IDS } from './phrase-table';
import type { TourScene } from './tour';
import type { Box, ClearMarks, Pose, TourItem } from './types';

/** A home without an interior floor level is cut this far above its box bottom, plus the head room. */
const FLOOR_ABOVE_BOTTOM_M = 0.3;
const CUT_ABOVE_FLOOR_M = 1.9;
/** Scene groups hidden while a home is cut open. */
const HIDDEN_IN_CUT = ['vegetation', 'joins'];

/** The optional film-mode calls of the designer's world. */
interface FilmWorld {
  setCinema?(on: boolean): void;
  holdScenery?(on: boolean): void;
  heightAt?(x: number, z: number): number;
  renderer: { localClippingEnabled?: boolean };
  controls: { enabled?: boolean; target: Vector3 };
}

const boxOf = (obj: Object3D): Box => {
  const b = new Box3().setFromObject(obj);
  return {
    min: { x: b.min.x, y: b.min.y, z: b.min.z },
    max: { x: b.max.x, y: b.max.y, z: b.max.z },
  };
};

interface OpenCut {
  uid: string;
  restore: [Mesh, Material | Material[]][];
  clones: Material[];
  /** The groups hidden and whether each was shown. */
  hidden: [Object3D, boolean][];
}

/** The world height of a home's interior floor (its detailed model's), else its box bottom + 0.3. */
export function floorHeight(obj: Object3D): number {
  const floor = parseInteriorSpec(detailedOf(obj)?.interior)?.floor;
  obj.updateMatrixWorld(true);
  if (floor) return obj.localToWorld(new Vector3(0, floor.z / (obj.scale.y || 1), 0)).y;
  return new Box3().setFromObject(obj).min.y + FLOOR_ABOVE_BOTTOM_M;
}

/** What the tour's scene reads of the designer. */
export interface TourSceneApp {
  readonly root: HTMLElement;
  readonly world: WorldPort;
  readonly state: DesignLayout;
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly catalog: { readonly byId: ReadonlyMap<string, CatalogItem> };
  readonly time: { setTime(hour: number): void; animateTime(hour: number): void };
  readonly marks: ClearMarks;
  requestRender(): void;
  groundCover(): { rebuildCover(): void } | undefined;
  frameAll(): void;
}

export function designerTourScene(app: TourSceneApp): TourScene {
  const world = app.world as unknown as FilmWorld & typeof app.world;
  const ground = (x: number, z: number) => world.heightAt?.(x, z) ?? 0;
  const homes = mainHomeIds();
  let cut: OpenCut | null = null;

  const items = (): TourItem[] =>
    app.state.items.flatMap((p) => {
      const obj = app.objects.get(p.uid);
      const item = app.catalog.byId.get(p.id);
      if (!obj || !item) return [];
      const t: TourItem = {
        uid: p.uid,
        id: p.id,
        builder: item.builder,
        name: item.name,
        box: boxOf(obj),
      };
      if (homes.has(p.id) && p.interior) {
        t.interior = p.interior;
        t.pv = modulesOf(obj);
      }
      return [t];
    });

  const closeCut = () => {
    if (!cut) return;
    for (const [mesh, material] of cut.restore) mesh.material = material;
    for (const m of cut.clones) m.dispose();
    for (const [group, shown] of cut.hidden) group.visible = shown;
    cut = null;
  };

  const openCut = (uid: string) => {
    const obj = app.objects.get(uid);
    if (!obj) return;
    const at = floorHeight(obj) + CUT_ABOVE_FLOOR_M;
    const planes = [new Plane(new Vector3(0, -1, 0), at)];
    world.renderer.localClippingEnabled = true;
    const hidden = HIDDEN_IN_CUT.flatMap((name) => {
      const group = (world.items.parent ?? world.items).getObjectByName(name);
      return group ? [[group, group.visible] as [Object3D, boolean]] : [];
    });
    for (const [group] of hidden) group.visible = false;
    const open: OpenCut = { uid, restore: [], clones: [], hidden };
    obj.traverse((node) => {
      if (!(node instanceof Mesh)) return;
      const mesh = node as Mesh;
      const current = mesh.material;
      const list = Array.isArray(current) ? current : [current];
      const clones = list.map((m: Material) => {
        const c = m.clone();
        c.clippingPlanes = planes;
        c.clipShadows = true;
        c.side = DoubleSide;
        return c;
      });
      open.restore.push([mesh, current]);
      open.clones.push(...clones);
      mesh.material = Array.isArray(current) ? clones : clones[0];
    });
    cut = open;
  };

  return {
    root: app.root,
    ground,
    items,
    obstacles: () =>
      items()
        .filter((t) => !PEOPLE_IDS.has(t.id))
        .map((t) => t.box),
    lotAcres: () => world.acres,
    time: () => world.time,
    pose: (): Pose => {
      const p = world.camera.position;
      const t = world.controls.target;
      return { p: { x: p.x, y: p.y, z: p.z }, t: { x: t.x, y: t.y, z: t.z } };
    },
    place: ({ p, t }) => {
      world.camera.position.set(p.x, p.y, p.z);
      world.controls.target.set(t.x, t.y, t.z);
      world.camera.lookAt(t.x, t.y, t.z);
      app.requestRender();
    },
    setTime: (hour) => app.time.setTime(hour),
    animateTime: (hour) => app.time.animateTime(hour),
    controls: (on) => {
      world.controls.enabled = on;
    },
    cutaway: (uid, on) => {
      closeCut();
      if (on && uid) openCut(uid);
      app.requestRender();
    },
    // The ground cover and the world's camera-clear test keep plants out of the shapes.
    setSight: (shapes) => {
      app.marks.sightClear = shapes ?? [];
      app.groundCover()?.rebuildCover();
    },
    setCinema: (on) => world.setCinema?.(on),
    holdScenery: (on) => world.holdScenery?.(on),
    frameAll: () => app.frameAll(),
  };
}
