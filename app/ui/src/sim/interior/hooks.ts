// What the interior editor asks of the designer: the home and its detail record, saving the
// fit-out as one history step, a toilet elsewhere on the lot, a rack spot beside the home, the
// sun data and place search, the camera and controls, toasts and links.
import { Box3, type Camera, type Object3D, type PerspectiveCamera, type Vector3 } from 'three';
import type { Catalog } from '../catalog';
import type { DesignLayout } from '../design/types';
import { EDGE_M } from '../interact/lot';
import { detailedOf, facetDetail, lotContext } from '../models/detailed';
import { solarClimateLoader } from '../services/solar-climate';
import type { SourceFetch } from '../geo/sources';
import { isPerson } from '../solvane';
import type { TextStore } from '../../lib/storage';
import type { FitOut } from '../types';
import type { InteriorFillHost } from './editor';
import { rackSpot } from './rackspot';

const TOILET_BUILDERS = new Set(['outhouse', 'canvasouthouse']);

/** The county the editor reads: a name and place for the sun data. */
type CountyLike = {
  name?: string | null;
  state?: string | null;
  lat?: number | null;
  lng?: number | null;
};

/** What the hooks use of the designer. */
export interface InteriorApp {
  readonly root: HTMLElement;
  readonly catalog: Catalog;
  readonly state: DesignLayout;
  readonly doc: { mutate(change: (s: DesignLayout) => void): boolean };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly world: {
    readonly renderer: { readonly domElement: HTMLCanvasElement };
    readonly camera: Camera & { position: Vector3 };
    readonly controls: { update(): unknown; readonly target: Vector3 };
    readonly half: number;
  };
  readonly deps: { store: TextStore; fetch?: typeof fetch };
  /** The outside sources this designer may read (all off unless the developer setting turns one on). */
  readonly sources: SourceFetch;
  readonly opts: { county?: CountyLike | null };
  insideHome: boolean;
  open(url: string): void;
  toast(text: string): void;
  requestRender(): void;
  /** Centres the view on what the panels leave clear. */
  placeView(): void;
}

export interface InteriorHooks extends InteriorFillHost {
  house(uid: string): { object: Object3D; interior: FitOut | undefined; name: string } | null;
  save(uid: string, interior: FitOut): void;
  lotToilet(): string | null;
  inside(on: boolean): void;
  county(): CountyLike | undefined;
}

/** The home's extent from its origin in its own (unturned) frame. */
function homeExtent(object: Object3D): {
  right: number;
  left: number;
  front: number;
  back: number;
} {
  const turn = object.rotation.y;
  object.rotation.y = 0;
  object.updateMatrixWorld(true);
  const box = new Box3().setFromObject(object);
  object.rotation.y = turn;
  object.updateMatrixWorld(true);
  const { x, z } = object.position;
  return { right: box.max.x - x, left: x - box.min.x, front: box.max.z - z, back: z - box.min.z };
}

function rackSpotOf(app: InteriorApp): InteriorFillHost['rackSpot'] {
  return (uid, count, product) => {
    const thing = app.state.items.find((p) => p.uid === uid);
    const object = app.objects.get(uid);
    if (!thing || !object) return null;
    const obstacles = app.state.items
      .filter((p) => p.uid !== uid && !isPerson(p.id))
      .flatMap((p) => {
        const o = app.objects.get(p.uid);
        if (!o) return [];
        const b = new Box3().setFromObject(o);
        return b.isEmpty() ? [] : [{ minX: b.min.x, maxX: b.max.x, minZ: b.min.z, maxZ: b.max.z }];
      });
    const edge = app.world.half - EDGE_M;
    return rackSpot(
      {
        home: { x: thing.x, z: thing.z, rot: thing.rot },
        ext: homeExtent(object),
        obstacles,
        onProperty: (x, z) => Math.abs(x) <= edge && Math.abs(z) <= edge,
        ground: (x, z) => lotContext.ground(x, z),
      },
      count,
      product,
    );
  };
}

export function interiorHooks(app: InteriorApp): InteriorHooks {
  // The sun data source is off unless the developer setting gives it an address.
  const loadSun = solarClimateLoader({ sources: app.sources, store: app.deps.store });
  return {
    open: (url) => app.open(url),
    toast: (text) => app.toast(text),
    render: () => app.requestRender(),
    root: app.root,
    world: {
      renderer: app.world.renderer,
      camera: app.world.camera as PerspectiveCamera,
      controls: app.world.controls as InteriorFillHost['world']['controls'],
    },
    detail: (object) => detailedOf(object) ?? facetDetail(object),
    rackSpot: rackSpotOf(app),
    loadSun,
    // Place search comes with the outside place data; until then nothing is found.
    placeSearch: () => Promise.resolve(null),
    house: (uid) => {
      const thing = app.state.items.find((p) => p.uid === uid);
      const object = app.objects.get(uid);
      if (!thing || !object) return null;
      return {
        object,
        interior: thing.interior,
        name: app.catalog.byId.get(thing.id)?.name ?? 'home',
      };
    },
    save: (uid, interior) => {
      app.doc.mutate((s) => {
        const thing = s.items.find((p) => p.uid === uid);
        if (thing) thing.interior = interior;
      });
    },
    lotToilet: () => {
      for (const p of app.state.items) {
        const item = app.catalog.byId.get(p.id);
        if (!item) continue;
        if (TOILET_BUILDERS.has(item.builder)) return item.name;
        const bathToilet =
          p.interior?.fixtures.some((f) => /toilet/i.test(f)) ||
          p.interior?.items.some((i) => /toilet|head/i.test(i.pid));
        if (item.builder === 'bathhouse' && bathToilet) return item.name;
      }
      return null;
    },
    inside: (on) => {
      app.insideHome = on;
      app.placeView();
    },
    county: () => app.opts.county ?? undefined,
  };
}
