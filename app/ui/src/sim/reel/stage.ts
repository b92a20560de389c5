// The designer as the stage of a reel capture: the shot's county, ground and season, its things
// laid out as a new design, the clearings, lakes and looks, film mode at the frame size, the
// camera and pop-in per frame, the JPEG frames, and everything put back after each shot.
import { Vector3, type Object3D } from 'three';
import type { SimApp } from '../app/app';
import type { CatalogItem } from '../types';
import { heightGrid } from '../terrain/grid';
import { Terrain } from '../terrain/terrain';
import { sightCapsules } from '../tour/shots';
import { whenDetailed } from '../tour/detailed';
import { propItem } from '../vendors/review';
import type { CaptureStage } from './capture';
import { loadShotFile } from './files';
import type { FramePose } from './plan';

export const JPEG_QUALITY = 0.92;
/** Copies of catalog items at another scale: "<catalog id>@<factor>". */
const SCALED_ID = /^(.+)@(\d+(?:\.\d+)?)$/;
const PROP_PREFIX = 'prop:';
export const REEL_PROP_NOTE = 'Style-lab model (reel shot).';
const SHOT_ACRES = 1;
const SHOT_PEOPLE = 2;
const DEG = 180 / Math.PI;

/** The world as the capture drives it, beyond the designer's port. */
interface FilmWorld {
  readonly renderer: {
    readonly domElement: HTMLCanvasElement;
    getPixelRatio(): number;
    setPixelRatio(r: number): void;
    setSize(w: number, h: number, style?: boolean): void;
  };
  readonly camera: Object3D & {
    fov: number;
    aspect: number;
    clearViewOffset(): void;
    updateProjectionMatrix(): void;
  };
  readonly controls: { enabled: boolean; target: Vector3 };
  readonly li: { sunDir: [number, number, number] };
  look: string;
  worldGrid: boolean;
  floraOff: boolean;
  cinema: boolean;
  time: number;
  sunOverride: Vector3 | null;
  heightAt?(x: number, z: number): number;
  setLook(look: string): void;
  setWorldGrid(on: boolean): void;
  setFlora(on: boolean): void;
  setCinema(on: boolean): void;
  setTime(hour: number): void;
  resize(): void;
  render(): void;
}

interface Lakes {
  addLake(x: number, z: number): number;
  clearLakes(): void;
}

/** What a shot changes that is put back afterwards. */
interface Before {
  look: string;
  grid: boolean;
  flora: boolean;
  cinema: boolean;
  sun: Vector3 | null;
  ratio: number;
  fov: number;
  position: Vector3;
  up: Vector3;
  target: Vector3;
  controls: boolean;
}

/** The catalog item an unknown shot id stands for: a scaled copy or a style-lab prop; else none. */
export function shotItem(id: string, byId: ReadonlyMap<string, CatalogItem>): CatalogItem | null {
  const scaled = SCALED_ID.exec(id);
  const base = scaled ? byId.get(scaled[1]) : undefined;
  if (scaled && base) return { ...base, id, scale: (base.scale ?? 1) * Number(scaled[2]) };
  if (id.startsWith(PROP_PREFIX))
    return { ...propItem(id.slice(PROP_PREFIX.length)), note: REEL_PROP_NOTE };
  return null;
}

/** The run's token of a page the headless app serves, which its frame route asks for. */
const pageToken = (): string | null =>
  document.querySelector('meta[name="tarnwick-token"]')?.getAttribute('content') ?? null;

/** What a shot changes, as it stands now. */
function take(world: FilmWorld): Before {
  return {
    look: world.look,
    grid: world.worldGrid,
    flora: !world.floraOff,
    cinema: world.cinema,
    sun: world.sunOverride,
    ratio: world.renderer.getPixelRatio(),
    fov: world.camera.fov,
    position: world.camera.position.clone(),
    up: world.camera.up.clone(),
    target: world.controls.target.clone(),
    controls: world.controls.enabled,
  };
}

/** The renderer's pixel ratio and size, the camera and its controls as they were. */
function putCamera(world: FilmWorld, b: Before): void {
  world.renderer.setPixelRatio(b.ratio);
  world.camera.fov = b.fov;
  world.camera.up.copy(b.up);
  world.camera.position.copy(b.position);
  world.controls.target.copy(b.target);
  world.camera.lookAt(b.target);
  world.resize();
  world.controls.enabled = b.controls;
}

/** Every popped thing back at its rest size and shown. */
function unpop(app: SimApp, rest: Map<string, Vector3>): void {
  for (const [uid, scale] of rest) {
    const obj = app.objects.get(uid);
    obj?.scale.copy(scale);
    if (obj) obj.visible = true;
  }
  rest.clear();
}

/** Film mode at the frame size, the camera per frame, and a frame drawn and encoded. */
function filming(world: FilmWorld): Pick<CaptureStage, 'film' | 'place' | 'frame'> {
  return {
    film: (width, height, fov) => {
      world.setCinema(true);
      world.controls.enabled = false;
      world.renderer.setPixelRatio(1);
      world.renderer.setSize(width, height, false);
      const cam = world.camera;
      cam.clearViewOffset();
      cam.fov = fov;
      cam.aspect = width / height;
      cam.updateProjectionMatrix();
    },
    place: ({ p, t, up }: FramePose) => {
      world.camera.up.set(up?.x ?? 0, up?.y ?? 1, up?.z ?? 0);
      world.camera.position.set(p.x, p.y, p.z);
      world.controls.target.set(t.x, t.y, t.z);
      world.camera.lookAt(t.x, t.y, t.z);
    },
    frame: () => {
      world.render();
      return new Promise<Blob>((done, fail) =>
        world.renderer.domElement.toBlob(
          (b) => (b ? done(b) : fail(new Error('the frame could not be encoded'))),
          'image/jpeg',
          JPEG_QUALITY,
        ),
      );
    },
  };
}

export function designerStage(
  app: SimApp,
  fetchFn: typeof fetch = (u, i) => fetch(u, i),
): CaptureStage {
  const world = app.world as unknown as FilmWorld & typeof app.world;
  const lakes = () => app.parts.get('trees') as Partial<Lakes> | undefined;
  let before: Before | null = null;
  let ownPlace = false;
  let uids: string[] = [];
  const rest = new Map<string, Vector3>();
  const film = filming(world);
  let looping = false;

  const putBack = (b: Before) => {
    if (ownPlace) void app.ground.setCapture(null);
    ownPlace = false;
    app.marks.sightClear = [];
    app.marks.tourClear = null;
    app.time.snowOverride = null;
    lakes()?.clearLakes?.();
    unpop(app, rest);
    world.sunOverride = b.sun;
    world.setFlora(b.flora);
    world.setWorldGrid(b.grid);
    world.setLook(b.look);
    world.setCinema(b.cinema);
    putCamera(world, b);
    app.time.applySeason();
    app.groundCover()?.rebuildCover();
    if (looping && !app.loop.isRunning) app.loop.start();
    app.requestRender();
  };

  return {
    review: () => {
      app.review = true;
    },
    begin: () => {
      before = take(world);
      looping = app.loop.isRunning;
    },
    loadCounty: async (fips) => {
      try {
        const county = await app.opts.getPlace?.(fips);
        if (!county) return false;
        app.setCounty(county);
        return true;
      } catch {
        return false;
      }
    },
    groundAt: async (pin) => {
      ownPlace = true;
      await app.ground.setCapture({ pin });
    },
    ownTerrain: (levels, place) => {
      const [near, mid, far] = levels.map((l) => heightGrid(l.size, l.spacing, l.heights));
      ownPlace = true;
      const terrain = new Terrain(place.lat, place.lon, near, mid, far, place.elev, 'tiles');
      void app.ground.setCapture({ terrain });
      app.time.groundSpot = { lat: place.lat, elev: place.elev };
      app.time.applySeason();
    },
    season: (doy, snow, time) => {
      app.time.fixedDoy = doy;
      app.time.snowOverride = snow;
      app.time.setTime(time);
      app.time.applySeason();
    },
    fixedSun: (dir) => {
      world.sunOverride = dir ? new Vector3(...dir) : null;
      world.setTime(world.time);
    },
    sunBearing: () => Math.atan2(world.li.sunDir[0], world.li.sunDir[2]) * DEG,
    ground: (x, z) => world.heightAt?.(x, z) ?? 0,
    layout: (things, biome) => {
      for (const id of new Set(things.map((t) => t.id))) {
        if (app.catalog.byId.has(id)) continue;
        const item = shotItem(id, app.catalog.byId);
        if (item) app.catalog.register(item);
      }
      uids = things.map(() => app.doc.newUid());
      app.marks.sightClear = [];
      app.marks.tourClear = null;
      app.doc.applyLayout(
        {
          v: 1,
          acres: SHOT_ACRES,
          people: SHOT_PEOPLE,
          biome,
          biomeFor: app.countyKey,
          extras: [],
          // The shot's day and hour, which a new design would otherwise reset.
          time: world.time,
          ...(app.time.fixedDoy !== null ? { doy: app.time.fixedDoy } : {}),
          items: things.map((t, i) => ({ uid: uids[i], id: t.id, x: t.x, z: t.z, rot: t.rot })),
        },
        false,
      );
      things.forEach((t, i) => {
        if (t.y) app.objects.get(uids[i])?.position.add(new Vector3(0, t.y, 0));
      });
    },
    clearings: (views, disc) => {
      app.marks.sightClear = sightCapsules(views, (x, z) => world.heightAt?.(x, z) ?? 0);
      app.marks.tourClear = disc ? { x: 0, z: 0, r: disc } : null;
      app.groundCover()?.rebuildCover();
    },
    addLakes: (list) => {
      for (const [x, z] of list) lakes()?.addLake?.(x, z);
    },
    looks: (flora) => {
      world.setFlora(flora);
      world.setWorldGrid(true);
      world.setLook('plain');
    },
    wait: (ms) => new Promise((done) => app.deps.timers.set(done, ms)),
    whenDetailed: (limit) => whenDetailed(app, limit),
    ...film,
    // The designer's own frame loop rests while filming: every frame is drawn once, here.
    film: (width, height, fov) => {
      app.loop.stop();
      film.film(width, height, fov);
    },
    pop: (scales) => {
      scales.forEach((s, i) => {
        const obj = app.objects.get(uids[i]);
        if (!obj) return;
        if (!rest.has(uids[i])) rest.set(uids[i], obj.scale.clone());
        obj.visible = s > 0;
        obj.scale.copy(rest.get(uids[i])!).multiplyScalar(Math.max(s, 0.001));
      });
    },
    upload: (url, jpeg) => {
      const token = pageToken();
      return fetchFn(url, {
        method: 'POST',
        body: jpeg,
        credentials: 'same-origin',
        headers: { 'Content-Type': 'image/jpeg', ...(token ? { 'x-tarnwick-token': token } : {}) },
      });
    },
    restore: () => {
      if (before) putBack(before);
      before = null;
    },
    loadShot: (name) => loadShotFile(name, (url) => fetchFn(url)),
  };
}
