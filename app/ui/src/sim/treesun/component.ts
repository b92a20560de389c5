// The trees-and-sun tools as a part of the designer: the sun map with its key, the Trees and sun
// dialog, the best solar spots with "Put an array here", and the Clear switch for the brush. They
// work from the vegetation's crowns, the neighbourhood's houses (none in this build) and the
// things placed.
import './treesun.css';
import { Box3, Raycaster, Vector3, type InstancedMesh, type Object3D } from 'three';
import type { DesignLayout } from '../design/types';
import type { CatalogItem } from '../types';
import { isMacPlatform } from '../../lib/shortcuts';
import { undoKeys } from '../ui/template';
import { insidePolygon, polygonDistance } from '../../lib/polygon';
import { crownsOf } from '../veg/vegetation';
import type { PlantInstance } from '../veg/select';
import { compassWord } from '../geo/compass';
import { panelAzimuth } from '../sun/clearsky';
import { isPerson } from '../solvane';
import { isClass } from '../rules/classes';
import { cropSuns } from '../garden/crops';
import { panelMount } from '../interior/mounts';
import { gardenSunOf, type GardenSunResult } from './garden-sun';
import { spotLabel, sunLabel } from './labels';
import { lakeTools } from './lakes';
import type { Vec3 } from './casters';
import type { SourceFetch } from '../geo/sources';
import type { TextStore } from '../../lib/storage';
import { guessKind, type KindGuess } from './kinds';
import { lazLoader } from './laz';
import { LIDAR_CREDIT, loadLidar, type LidarResult } from './lidar';
import { photoConifer, type PhotoPlants } from '../geodata/photo-plants';
import { leafSeasonLoader, seasonAt, type LeafSeason } from './leaf-season';
import { decodeInPage } from '../terrain/decode-canvas';
import type { DecodeImage } from '../terrain/tiles';
import type { MeasuredSteps, ScanBox, ScanInfo } from '../geodata/place-data';
import { lidarCrowns, lidarPlantList, mixKinds, type GuessOf } from './measured';
import type { MeasuredTree } from './detect';
import type { SimComponent } from '../app/part';
import { prismOf, type PrismCaster, type ShadeCasters } from './casters';
import { buildSunMap } from './sunmap';
import { ARRAY_D_M, ARRAY_W_M, solarSpotsFor, type SolarSpot, type SpotRoof } from './spots';
import { roofBase } from '../geodata/context-roofs';
import { ringCentre } from '../geodata/footprint';
import { SUN_CLASSES, sunMonths } from './sun';
import { TreesSunDialog } from './dialog';
import { neighbourBuildings } from '../geo/neighbourhood';
import { isRoofShape, shadeHeight } from '../geodata/roof-shape';
import { centreKey } from './las';
import { wallHeight } from '../geodata/map-features';
import { numberTrees, type DialogTree } from './dialog-trees';
import { Marks } from './marks';
import {
  arrayText,
  BRUSH_BACK,
  CLEAR_TIP_OFF,
  CLEAR_TIP_ON,
  clearedText,
  SUN_MAP_DISCLAIMER,
  SUN_MAP_TITLE,
  SUN_MAP_TREES,
} from './texts';

const ARRAY_ID = 'array';
/** The sun map is rebuilt this long after the last change (ms). */
const REBUILD_MS = 600;
/** The spots are worked out after this pause, so the working text shows first (ms). */
const SPOTS_PAUSE_MS = 30;
const DEFAULT_LAT = 38;
const TALL_BOX_M = 0.5;
const FLAT_ROOF_M = 0.3;
const PITCH_PER_ROOT_M2 = 0.13;
const HOUSE_MIN_M2 = 40;

export interface TreesApp {
  readonly root: HTMLElement;
  readonly stage: HTMLElement;
  readonly world: {
    readonly items: Object3D;
    readonly half: number;
    vegAll?: readonly PlantInstance[];
    brushCleared?: number;
    parcelRing?: readonly (readonly [number, number])[] | null;
    context?: unknown;
    rebuildContext?(): void;
    setClearBrush?(on: boolean): void;
    setPlants?(plants: unknown): void;
    heightAt?(x: number, z: number): number;
  };
  readonly doc: { state: DesignLayout; mutate(change: (s: DesignLayout) => void): boolean };
  readonly catalog: { byId: ReadonlyMap<string, CatalogItem> };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly parts: ReadonlyMap<string, unknown>;
  readonly opts: { county?: { lat?: number | null } | null };
  readonly deps: {
    log(message: string, detail?: unknown): void;
    now(): number;
    store: TextStore;
    fetch?: typeof fetch;
    decodeImage?: DecodeImage;
  };
  readonly sources: SourceFetch;
  readonly ground?: { place: unknown };
  lot():
    | {
        addItem(id: string, x: number, z: number, rot?: number, exact?: boolean): string | null;
        moveTo?(view: { target: Vec3Like; camera: Vec3Like }): void;
      }
    | undefined;
  open(url: string): void;
  toast(text: string): void;
  select(uid: string | null): void;
  frameSelection(): void;
  later(ms: number, fn: () => void): unknown;
  requestRender(): void;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
}

type Vec3Like = { x: number; y: number; z: number };
/** Flying to a tree: the camera looks at 0.6 of its height from this far off (m). */
const FLY_AT_H = 0.6;
const FLY_OFF = { x: 14, y: 10, z: 18 } as const;

const lat = (app: TreesApp): number => app.opts.county?.lat ?? DEFAULT_LAT;
const groundOf = (app: TreesApp) => (x: number, z: number) => app.world.heightAt?.(x, z) ?? 0;

/** The shade casters: every plant's crown and the neighbours' houses as prisms. */
export function castersOf(app: TreesApp): ShadeCasters {
  const ground = groundOf(app);
  const crowns = crownsOf(app.world.vegAll ?? []).map((c) => ({ ...c, ever: false }));
  const prisms: PrismCaster[] = neighbourBuildings(app.world.context).map((b) => {
    const g = roofBase(b.ring, ground);
    // Buildings that come without a wall height take the map's rule for their floor area.
    if (isRoofShape(b.lid)) return prismOf(b.ring, g + shadeHeight(b.lid));
    const wall = b.wall ?? wallHeight({}, b.area);
    const rise = b.roof === 'flat' ? FLAT_ROOF_M : PITCH_PER_ROOT_M2 * Math.sqrt(b.area);
    return prismOf(b.ring, g + wall + rise);
  });
  return { crowns, prisms };
}

/** The measured roofs of the neighbour buildings whose centre is on the property. */
function propertyRoofs(app: TreesApp): SpotRoof[] {
  const ground = groundOf(app);
  return neighbourBuildings(app.world.context).flatMap((b) => {
    const c = ringCentre(b.ring);
    if (!isRoofShape(b.lid) || !onProperty(app, c[0], c[1])) return [];
    return [{ ring: b.ring, shape: b.lid, base: roofBase(b.ring, ground) }];
  });
}

/** The toast once a scan is in: its trees (not shrubs) on the property, and the roofs matched. */
export function scanToast(
  lidar: LidarResult,
  onProperty: (x: number, z: number) => boolean,
  where: string,
  roofs = 0,
): string {
  const n = lidar.list.filter((t) => !t.shrub && onProperty(t.x, t.z)).length;
  const from = lidar.year ? `From the ${lidar.year} USGS lidar scan` : 'From the USGS lidar scan';
  const built = roofs > 0 ? `, and ${roofs} ${roofs === 1 ? 'roof' : 'roofs'} as built` : '';
  return `${from}: ${n} ${n === 1 ? 'tree' : 'trees'} on ${where} as tall as measured${built}`;
}

/** The neighbour buildings whose centre key has a measured roof take it; answers how many did. */
export function matchRoofs(context: unknown, lidar: LidarResult): number {
  let n = 0;
  for (const b of neighbourBuildings(context)) {
    const roof = lidar.roofs[centreKey(b.ring)];
    if (!isRoofShape(roof)) continue;
    b.lid = roof;
    n++;
  }
  return n;
}

/** The measured trees as the world's plants and as shade, with their kinds guessed once each. */
function measuredTools(app: TreesApp, stale: () => void) {
  let lidar: LidarResult | null = null;
  let scanState: ScanInfo['state'] | null = null;
  let photo: PhotoPlants | null = null;
  let season: LeafSeason | null = null;
  const guesses = new Map<string, KindGuess>();
  const loadSeason = leafSeasonLoader({
    sources: app.sources,
    decode: (b) => (app.deps.decodeImage ? app.deps.decodeImage(b) : decodeInPage(b)),
    now: () => app.deps.now(),
    log: (m, d) => app.deps.log(m, d),
  });
  const laz = lazLoader({ fetch: app.deps.fetch ?? ((i, o) => fetch(i, o)) });
  const treeMix = () =>
    (app.ground?.place as { treeMix?: Parameters<typeof mixKinds>[0] } | undefined)?.treeMix ??
    null;
  const guessOf: GuessOf = (t: MeasuredTree) => {
    const mix = treeMix();
    const needles = photoConifer(photo, t);
    const key = `${t.id}|${needles ?? ''}|${season ? 's' : ''}|${mix ? JSON.stringify(mixKinds(mix)) : ''}`;
    const known = guesses.get(key);
    if (known) return known;
    const g = guessKind(t, season && seasonAt(season, t.x, t.z), needles, mixKinds(mix));
    guesses.set(key, g);
    return g;
  };
  const answers = () => app.doc.state.trees ?? {};

  /** The scan's plants in place of the photo's inside its box (needs both). */
  const applyLidarPlants = (): void => {
    if (!lidar || !photo) return;
    const list = lidarPlantList(lidar, photo.list, answers(), guessOf);
    const half = Math.max(photo.half, ...lidar.box.map(Math.abs));
    app.world.setPlants?.({ half, list, paved: photo.paved });
    stale();
  };

  /** The photo's plants become the world's measured plants; any scan is dropped. */
  const setPhotoPlants = (plants: PhotoPlants | null): void => {
    photo = plants;
    lidar = null;
    scanState = null;
    app.world.setPlants?.(plants);
    stale();
  };

  /** Reads the scan of the box round (lat, lon); answers it (null without one). */
  const loadScan = async (
    lat: number,
    lon: number,
    box: ScanBox,
    blocked: (x: number, z: number) => boolean,
    buildings: readonly { ring: readonly (readonly [number, number])[] }[],
  ): Promise<LidarResult | null> => {
    lidar = await loadLidar(lat, lon, box, blocked, buildings, {
      sources: app.sources,
      fetch: app.deps.fetch ?? ((i, o) => fetch(i, o)),
      laz,
      store: app.deps.store,
      log: (m, d) => app.deps.log(m, d),
    });
    applyLidarPlants();
    return lidar;
  };

  const steps: MeasuredSteps = {
    photoPlants: setPhotoPlants,
    scan: (lat, lon, box, blocked, buildings, current) => {
      scanState = 'loading';
      lidar = null;
      void loadSeason(lat, lon, Math.max(...box.map(Math.abs))).then((s) => {
        if (!current() || !s) return;
        season = s;
        applyLidarPlants();
      });
      return loadScan(lat, lon, box, blocked, buildings).then((got) => {
        if (!current()) return;
        scanState = got ? 'ready' : 'none';
        if (!got) return;
        const roofs = matchRoofs(app.world.context, got);
        if (roofs > 0) app.world.rebuildContext?.();
        app.toast(scanToast(got, (x, z) => onProperty(app, x, z), whereOf(app), roofs));
      });
    },
    clear: () => {
      photo = null;
      season = null;
      lidar = null;
      scanState = null;
    },
    info: () =>
      scanState && {
        state: scanState,
        project: lidar?.project ?? null,
        year: lidar?.year ?? null,
        n: lidar?.list.filter((t) => !t.shrub).length ?? 0,
        src: lidar ? LIDAR_CREDIT : null,
      },
  };

  return {
    guessOf,
    applyLidarPlants,
    setPhotoPlants,
    loadScan,
    steps,
    /** The scan and the answers, for the dialog. */
    scan: () => lidar,
    /** The spots' crowns: the scan's trees, and the landscape's outside its box. */
    crowns: (c: ShadeCasters): ShadeCasters['crowns'] => {
      if (!lidar) return c.crowns;
      const [x0, x1, z0, z1] = lidar.box;
      const outside = c.crowns.filter((k) => k.x < x0 || k.x > x1 || k.z < z0 || k.z > z1);
      return [...lidarCrowns(lidar, answers(), guessOf, groundOf(app)), ...outside];
    },
  };
}

/** The scan's trees on the property for the dialog: tallest first, the tallest numbered. */
function dialogTrees(app: TreesApp, measured: ReturnType<typeof measuredTools>): DialogTree[] {
  const lidar = measured.scan();
  if (!lidar) return [];
  const answers = app.doc.state.trees ?? {};
  const ground = groundOf(app);
  const onLand = lidar.list.filter((t) => !t.shrub && onProperty(app, t.x, t.z)) as MeasuredTree[];
  return numberTrees(onLand).map((t) => {
    const guess = measured.guessOf(t);
    return {
      id: t.id,
      n: t.n,
      x: t.x,
      z: t.z,
      h: t.h,
      r: t.r,
      ground: ground(t.x, t.z),
      kind: answers[t.id] ?? guess.kind,
      answered: answers[t.id] !== undefined,
      guess,
    };
  });
}

/** The boxes of the placed things (people left out). */
function placedBoxes(app: TreesApp, minHeight = 0): Box3[] {
  const out: Box3[] = [];
  for (const p of app.doc.state.items) {
    const item = app.catalog.byId.get(p.id);
    if (isPerson(item?.builder ?? p.id)) continue;
    const obj = app.objects.get(p.uid);
    if (!obj) continue;
    const b = new Box3().setFromObject(obj);
    if (!b.isEmpty() && b.max.y - b.min.y > minHeight) out.push(b);
  }
  return out;
}

/** The property's name in texts: the parcel when a ring is known, else the lot. */
const whereOf = (app: TreesApp): string => (app.world.parcelRing ? 'the parcel' : 'the lot');

/** Whether (x, z) is on the property: inside the parcel ring, else the lot. */
function onProperty(app: TreesApp, x: number, z: number): boolean {
  const ring = app.world.parcelRing;
  if (ring && ring.length >= 3) return insidePolygon(ring, x, z);
  return Math.max(Math.abs(x), Math.abs(z)) <= app.world.half;
}

/** The turn (degrees) that makes the array face an azimuth. */
function rotFacing(builder: string, az: number): number {
  let best = 0;
  let err = Infinity;
  for (let rot = 0; rot < 360; rot += 1) {
    const d = Math.abs(((panelAzimuth(builder, rot) - az + 540) % 360) - 180);
    if (d < err) [best, err] = [rot, d];
  }
  return best;
}

/** The sun map on the lot and its key; `toggle` shows or hides it. */
function createSunMap(app: TreesApp, sunBtn: HTMLElement) {
  const scene = app.world.items.parent ?? app.world.items;
  let map: InstancedMesh | null = null;
  const key = document.createElement('div');
  key.className = 'sim-sunkey';
  key.hidden = true;
  app.stage.appendChild(key);

  const dropMap = (): void => {
    if (!map) return;
    map.removeFromParent();
    map.geometry.dispose();
    (map.material as { dispose(): void }).dispose();
    map = null;
  };

  const showKey = (best: number, worst: number): void => {
    key.replaceChildren();
    const h = document.createElement('b');
    h.textContent = SUN_MAP_TITLE;
    const span = document.createElement('div');
    span.textContent = `hours of direct sun a day, ${sunMonths(lat(app)).replace(' to ', '–')}: ${worst.toFixed(1)} to ${best.toFixed(1)} here`;
    key.append(h, span);
    for (const c of SUN_CLASSES) {
      const row = document.createElement('div');
      row.className = 'sim-sunkey-row';
      const sw = document.createElement('i');
      sw.style.background = c.color;
      row.append(sw, c.label);
      key.append(row);
    }
    const note = document.createElement('p');
    note.className = 'sim-note';
    note.textContent = `${SUN_MAP_TREES} ${SUN_MAP_DISCLAIMER}.`;
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'sim-sunkey-close';
    close.textContent = 'Hide the sun map';
    close.addEventListener('click', () => toggleSunMap(false));
    key.append(note, close);
    key.hidden = false;
  };

  const toggleSunMap = (on: boolean): void => {
    dropMap();
    sunBtn.setAttribute('aria-pressed', String(on));
    sunBtn.classList.toggle('is-on', on);
    if (!on) {
      key.hidden = true;
      app.requestRender();
      return;
    }
    const t0 = app.deps.now();
    const ring = app.world.parcelRing;
    const houses = neighbourBuildings(app.world.context);
    const built = buildSunMap({
      half: app.world.half,
      lat: lat(app),
      heightAt: groundOf(app),
      casters: castersOf(app),
      keep: (x, z) =>
        (!ring || ring.length < 3 || insidePolygon(ring, x, z)) &&
        !houses.some((b) => insidePolygon(b.ring, x, z)),
      boxes: placedBoxes(app),
    });
    map = built.mesh;
    scene.add(map);
    showKey(built.best, built.worst);
    app.deps.log(`[sim] sun map in ${Math.round(app.deps.now() - t0)} ms`);
    app.requestRender();
  };

  return {
    toggle: toggleSunMap,
    shown: () => map !== null,
    dispose: () => {
      dropMap();
      key.remove();
    },
  };
}

/** The best solar spots, putting an array on one, and the distance from the neighbour's house. */
function spotTools(
  app: TreesApp,
  undo: () => string,
  crowns: (c: ShadeCasters) => ShadeCasters['crowns'],
) {
  const fits = (x: number, z: number): boolean => {
    const hw = ARRAY_W_M / 2;
    const hd = ARRAY_D_M / 2;
    const pts: [number, number][] = [
      [x, z],
      [x - hw, z - hd],
      [x + hw, z - hd],
      [x + hw, z + hd],
      [x - hw, z + hd],
    ];
    if (!pts.every(([a, b]) => onProperty(app, a, b))) return false;
    const houses = neighbourBuildings(app.world.context);
    if (pts.some(([a, b]) => houses.some((h) => insidePolygon(h.ring, a, b)))) return false;
    const boxes = placedBoxes(app);
    if (
      boxes.some(
        (b) => b.max.x > x - hw && b.min.x < x + hw && b.max.z > z - hd && b.min.z < z + hd,
      )
    )
      return false;
    return !crownsOf(app.world.vegAll ?? []).some(
      (c) => c.y1 - c.y0 > 2 && Math.hypot(c.x - x, c.z - z) < Math.hypot(hw, hd) + 1,
    );
  };

  const solarSpots = (): Promise<SolarSpot[]> =>
    new Promise((resolve) =>
      app.later(SPOTS_PAUSE_MS, () => {
        const t0 = app.deps.now();
        const half = app.world.half;
        const ring = app.world.parcelRing;
        const box = ring?.length
          ? {
              x0: Math.min(...ring.map((p) => p[0])),
              x1: Math.max(...ring.map((p) => p[0])),
              z0: Math.min(...ring.map((p) => p[1])),
              z1: Math.max(...ring.map((p) => p[1])),
            }
          : { x0: -half, x1: half, z0: -half, z1: half };
        const casters = castersOf(app);
        const prisms = [
          ...casters.prisms,
          ...placedBoxes(app, TALL_BOX_M).map((b) =>
            prismOf(
              [
                [b.min.x, b.min.z],
                [b.max.x, b.min.z],
                [b.max.x, b.max.z],
                [b.min.x, b.max.z],
              ],
              b.max.y,
            ),
          ),
        ];
        const spots = solarSpotsFor({
          lat: lat(app),
          box,
          heightAt: groundOf(app),
          casters: { crowns: crowns(casters), prisms },
          fits,
          roofs: propertyRoofs(app),
        });
        app.deps.log(`[sim] solar spots in ${Math.round(app.deps.now() - t0)} ms`);
        resolve(spots);
      }),
    );

  const placeArrayAt = (spot: SolarSpot): void => {
    const item = app.catalog.byId.get(ARRAY_ID);
    const uid = app
      .lot()
      ?.addItem(ARRAY_ID, spot.x, spot.z, rotFacing(item?.builder ?? ARRAY_ID, spot.az), true);
    if (!uid) return;
    // The spot may lie off screen: the new array is selected and framed.
    app.select(uid);
    app.frameSelection();
    app.toast(arrayText(Math.round(spot.share * 100), compassWord(spot.az), undo()));
  };

  const fromHouse = (x: number, z: number): number | null => {
    let best: number | null = null;
    for (const b of neighbourBuildings(app.world.context)) {
      if (b.area < HOUSE_MIN_M2) continue;
      const [cx, cz] = ringCentre(b.ring);
      if (!onProperty(app, cx, cz)) continue;
      const d = polygonDistance(b.ring, x, z);
      if (best === null || d < best) best = d;
    }
    return best;
  };

  return { solarSpots, placeArrayAt, fromHouse };
}

/** Whether an object and all its parents show. */
function shown(o: Object3D | null): boolean {
  for (let p = o; p; p = p.parent) if (!p.visible) return false;
  return true;
}

/** Garden and panel sun for the inspector: hours on a bed, a panel's share after shade. */
function sunTools(app: TreesApp, scene: () => number) {
  const cache = new Map<string, GardenSunResult>();
  const ray = new Raycaster();

  /** The placed thing (not a person, not `self`) a ray meets first, by uid. */
  const modelHit = (self: string) => {
    const roots: Object3D[] = [];
    const owner = new Map<Object3D, string>();
    for (const p of app.doc.state.items) {
      const obj = app.objects.get(p.uid);
      const item = app.catalog.byId.get(p.id);
      if (p.uid === self || !obj || isPerson(item?.builder ?? p.id)) continue;
      roots.push(obj);
      owner.set(obj, p.uid);
    }
    return (o: Vec3, d: Vec3, reach: number): string | null => {
      if (roots.length === 0) return null;
      ray.set(new Vector3(...o), new Vector3(...d));
      ray.far = reach;
      const hit = ray
        .intersectObjects(roots, true)
        .find((h) => h.object.name !== 'shadow' && shown(h.object));
      for (let p: Object3D | null = hit?.object ?? null; p; p = p.parent) {
        const uid = owner.get(p);
        if (uid) return uid;
      }
      return null;
    };
  };

  /** A bed's hours of direct sun in the growing season (cached per place and scene). */
  const gardenSun = (uid: string): GardenSunResult | null => {
    const p = app.doc.state.items.find((t) => t.uid === uid);
    const obj = app.objects.get(uid);
    if (!p || !obj) return null;
    const key = [
      uid,
      p.x.toFixed(2),
      p.z.toFixed(2),
      p.rot,
      app.doc.state.items.length,
      scene(),
    ].join('|');
    const known = cache.get(key);
    if (known) return known;
    const box = new Box3().setFromObject(obj);
    const bed = {
      x: p.x,
      z: p.z,
      hw: (box.max.x - box.min.x) / 2,
      hd: (box.max.z - box.min.z) / 2,
      rot: 0,
    };
    const result = gardenSunOf(bed, {
      lat: lat(app),
      groundAt: groundOf(app),
      casters: castersOf(app),
      modelHit: modelHit(uid),
    });
    cache.set(key, result);
    return result;
  };

  /** The share of a panel's sun lost to shade, from the placement checks' sampler (0 without). */
  const shadeOf = (uid: string): number => {
    const part = app.parts.get('warnings') as
      { warnings?: { pctx(): { shade(uid: string): { loss: number } | null } } } | undefined;
    return part?.warnings?.pctx().shade(uid)?.loss ?? 0;
  };

  /** The inspector's sun line: a garden's hours, a panel's facing and share. */
  const sunNote = (uid: string): string | undefined => {
    const p = app.doc.state.items.find((t) => t.uid === uid);
    const item = p && app.catalog.byId.get(p.id);
    if (!p || !item) return undefined;
    if (isClass(item, 'garden') && !p.mount) {
      const sun = gardenSun(uid);
      return sun ? sunLabel(sun, lat(app), cropSuns()) : undefined;
    }
    if (panelMount(item.builder)) return spotLabel(item.builder, p, lat(app), shadeOf(uid));
    return undefined;
  };

  return { gardenSun, shadeOf, sunNote, clear: () => cache.clear() };
}

/** The trees part as the designer's other parts and the capture see it. */
export interface TreesPart extends SimComponent {
  dialog: TreesSunDialog;
  gardenSun(uid: string): GardenSunResult | null;
  shadeOf(uid: string): number;
  sunNote(uid: string): string | undefined;
  addLake(x: number, z: number, radius?: number, cell?: number): number;
  loadScan: ReturnType<typeof measuredTools>['loadScan'];
  setPhotoPlants(plants: PhotoPlants | null): void;
  applyLidarPlants(): void;
  clearLakes(): void;
}

export function createTrees(app: TreesApp): TreesPart {
  const mac = isMacPlatform();
  const undo = () => undoKeys(mac).undo;
  const where = () => whereOf(app);
  const sunBtn = app.q<HTMLButtonElement>('.sim-sunmap');
  const clearBtn = app.q<HTMLButtonElement>('.sim-clear');
  const sun = createSunMap(app, sunBtn);
  const measured = measuredTools(app, () => shadeStale());
  // The ground load hands an exact pin's photo plants and scan to this part.
  const place = app.ground?.place as { measured?: MeasuredSteps | null } | undefined;
  if (place && 'measured' in place) place.measured = measured.steps;
  const { solarSpots, placeArrayAt, fromHouse } = spotTools(app, undo, measured.crowns);
  const toggleSunMap = sun.toggle;
  let mapTimer = 0;
  let sceneCount = 0;
  const sunAt = sunTools(app, () => sceneCount);
  const lakes = lakeTools(app.world.items.parent ?? app.world.items, groundOf(app));

  const marks = new Marks(app.world.items.parent ?? app.world.items);
  const dialog = new TreesSunDialog({
    root: app.root,
    showSunMap: (on) => toggleSunMap(on),
    spots: solarSpots,
    placeArrayAt,
    fromHouse,
    scan: () => {
      const info = measured.steps.info();
      return info && { state: info.state, project: info.project ?? '', year: info.year };
    },
    trees: () => dialogTrees(app, measured),
    marks: (list) => {
      marks.draw(list);
      app.requestRender();
    },
    groundAt: groundOf(app),
    answer: (id, kind) => {
      app.doc.mutate((s) => {
        const trees = { ...(s.trees ?? {}) };
        if (kind) trees[id] = kind;
        else delete trees[id];
        if (Object.keys(trees).length > 0) s.trees = trees;
        else delete s.trees;
      });
      measured.applyLidarPlants();
      dialog.render();
    },
    flyTo: (t) => {
      const y = t.ground + FLY_AT_H * t.h;
      app.lot()?.moveTo?.({
        target: { x: t.x, y, z: t.z },
        camera: { x: t.x + FLY_OFF.x, y: y + FLY_OFF.y, z: t.z + FLY_OFF.z },
      });
    },
    open: (url) => app.open(url),
  });

  const markClear = (): void => {
    const on = app.doc.state.clear === true;
    clearBtn.setAttribute('aria-pressed', String(on));
    clearBtn.classList.toggle('is-on', on);
    clearBtn.title = on ? CLEAR_TIP_ON : CLEAR_TIP_OFF;
  };

  const syncClear = (): void => {
    app.world.setClearBrush?.(app.doc.state.clear === true);
    markClear();
  };

  const toggleClear = (): void => {
    const on = app.doc.state.clear !== true;
    app.doc.mutate((s) => {
      if (on) s.clear = true;
      else delete s.clear;
    });
    syncClear();
    app.toast(on ? clearedText(app.world.brushCleared ?? 0, where(), undo()) : BRUSH_BACK);
  };

  /** Shade and sun go stale: the spots are worked out again, the map rebuilt after a quiet spell. */
  const shadeStale = (): void => {
    sceneCount++;
    sunAt.clear();
    dialog.stale();
    if (!sun.shown()) return;
    const ticket = ++mapTimer;
    app.later(REBUILD_MS, () => {
      if (ticket === mapTimer && sun.shown()) toggleSunMap(true);
    });
  };

  const onSun = () => toggleSunMap(!sun.shown());
  const onTrees = () => {
    app.q('.sim-time-pop').removeAttribute('open');
    dialog.toggle();
  };
  sunBtn.addEventListener('click', onSun);
  app.q('.sim-treesun').addEventListener('click', onTrees);
  clearBtn.addEventListener('click', toggleClear);
  syncClear();

  return {
    dialog,
    gardenSun: sunAt.gardenSun,
    shadeOf: sunAt.shadeOf,
    sunNote: sunAt.sunNote,
    addLake: lakes.addLake,
    loadScan: measured.loadScan,
    setPhotoPlants: measured.setPhotoPlants,
    applyLidarPlants: measured.applyLidarPlants,
    clearLakes: lakes.clearLakes,
    changed: () => {
      syncClear();
      shadeStale();
    },
    restored: () => {
      syncClear();
      measured.applyLidarPlants();
    },
    escape: () => {
      if (!dialog.open) return false;
      dialog.toggle(false);
      return true;
    },
    dispose: () => {
      if (place?.measured === measured.steps) place.measured = null;
      sunBtn.removeEventListener('click', onSun);
      app.q('.sim-treesun').removeEventListener('click', onTrees);
      clearBtn.removeEventListener('click', toggleClear);
      sun.dispose();
      lakes.clearLakes();
      dialog.dispose();
      marks.dispose();
    },
  };
}
