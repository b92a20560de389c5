// The people on the lot doing their chores, as a designer part: the placed people whose animated
// figure has loaded are the workers; the places, obstacles, homes, hour and season come from the
// design and the world; the inspector's activity line reads `doing`.
import { Box3, Vector3, type Object3D } from 'three';
import { detailedOf, playClip } from '../models/detailed';
import type { DesignLayout } from '../design/types';
import type { CatalogItem } from '../types';
import type { SeasonLike } from '../app/ports';
import type { XZ } from '../joins/geometry';
import { isClass } from '../rules/classes';
import { jobsAt, nounOf, type PropKind } from './jobs';
import {
  ChoreWalker,
  type ChoreHome,
  type ChoreSeason,
  type ChoreSite,
  type ChoreWorker,
} from './walker';
import { holdProp, placeProp, propShelf } from './props';

export interface ChoresApp {
  readonly root: HTMLElement;
  readonly state: DesignLayout;
  readonly catalog: { byId: ReadonlyMap<string, CatalogItem> };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly world: {
    readonly half: number;
    readonly time: number;
    readonly doy: number;
    readonly biome: { id: string };
  };
  readonly opts: { county?: object };
  readonly time: { lat(): number };
  readonly ground: { groundY(x: number, z: number): number };
  readonly chores: boolean;
  readonly selected: string | null;
  readonly deps: {
    random(): number;
    world: {
      seasonAt(
        doy: number,
        lat: number,
        county: Record<string, unknown>,
        biome: string,
      ): SeasonLike;
    };
  };
}

export interface ChoresPart {
  walker: ChoreWalker;
  /** What a placed person is doing now, or null when the walker does not move it. */
  doing(uid: string): string | null;
  tick(dt: number): boolean;
  dispose(): void;
}

const PEOPLE = new Set(['man', 'woman', 'kid']);
/** Things the people walk around but never work at, nor count as in the way. */
const NOT_IN_THE_WAY = new Set(['fence', ...PEOPLE]);
const DEG = Math.PI / 180;

/** The outline of an object's box on the ground. */
function footprint(obj: Object3D): XZ[] | null {
  const b = new Box3().setFromObject(obj);
  if (b.isEmpty()) return null;
  return [
    { x: b.min.x, z: b.min.z },
    { x: b.max.x, z: b.min.z },
    { x: b.max.x, z: b.max.z },
    { x: b.min.x, z: b.max.z },
  ];
}

/** The places, obstacles and homes of the lot as the walker needs them. */
export function choreSite(app: ChoresApp, season: ChoreSeason): ChoreSite {
  const places: ChoreSite['places'][number][] = [];
  const obstacles: XZ[][] = [];
  const homes: ChoreHome[] = [];
  const size = new Vector3();
  for (const p of app.state.items) {
    const item = app.catalog.byId.get(p.id);
    const obj = app.objects.get(p.uid);
    if (!item || !obj || p.mount || PEOPLE.has(item.builder)) continue;
    const foot = NOT_IN_THE_WAY.has(item.builder) ? null : footprint(obj);
    if (foot) obstacles.push(foot);
    const jobs = jobsAt(item.builder, item.name, item.category);
    if (!foot) continue;
    const box = new Box3().setFromObject(obj);
    const c = box.getCenter(new Vector3());
    box.getSize(size);
    if (jobs.length > 0)
      places.push({
        uid: p.uid,
        x: c.x,
        z: c.z,
        hw: size.x / 2,
        hd: size.z / 2,
        rot: 0,
        noun: nounOf(item.builder, item.name),
        jobs,
      });
    if (isClass(item, 'home')) {
      // The front of the home's box, facing out the way the home faces.
      const ox = Math.sin(p.rot * DEG);
      const oz = Math.cos(p.rot * DEG);
      const reach = Math.abs(ox) * (size.x / 2) + Math.abs(oz) * (size.z / 2);
      homes.push({ x: c.x + ox * reach, z: c.z + oz * reach, ox, oz });
    }
  }
  return {
    places,
    obstacles,
    homes,
    ground: (x, z) => app.ground.groundY(x, z),
    hour: app.world.time,
    half: app.world.half,
    season,
  };
}

/** A placed person whose animated figure has loaded, as the walker moves it. */
function workerOf(
  app: ChoresApp,
  uid: string,
  obj: Object3D,
  builder: string,
  held: Map<string, Object3D>,
  shelf: (kind: PropKind) => Object3D,
): ChoreWorker | null {
  const record = detailedOf(obj);
  const p = app.state.items.find((q) => q.uid === uid);
  if (!record?.mixer || !p) return null;
  const mixer = record.mixer;
  const dragging = app.root.classList.contains('is-dragging') && app.selected === uid;
  const drop = () => {
    held.get(uid)?.removeFromParent();
    held.delete(uid);
  };
  return {
    uid,
    anchor: { x: p.x, z: p.z, rot: p.rot * DEG },
    kid: builder === 'kid',
    manual: p.clip !== undefined || dragging,
    put: (x, y, z, heading) => {
      obj.position.set(x, y, z);
      obj.rotation.y = heading;
    },
    show: (visible) => {
      obj.visible = visible;
    },
    play: (clip, speed) => {
      mixer.timeScale = speed;
      playClip(record, clip);
    },
    hold: (prop, use) => {
      drop();
      if (prop) held.set(uid, holdProp(obj, shelf(prop), prop, use));
    },
    release: () => {
      drop();
      obj.visible = true;
      obj.position.set(p.x, app.ground.groundY(p.x, p.z), p.z);
      obj.rotation.y = p.rot * DEG;
      mixer.timeScale = 1;
      playClip(record, p.clip ?? 'Idle');
    },
  };
}

export function createChores(app: ChoresApp): ChoresPart {
  // The season's shares, worked out again only when the day changes.
  let day = NaN;
  let season: ChoreSeason = { leaf: 1, snow: 0, fall: 0, bloom: 0, dry: 0 };
  const seasonNow = (): ChoreSeason => {
    if (app.world.doy !== day) {
      day = app.world.doy;
      const s = app.deps.world.seasonAt(
        day,
        app.time.lat(),
        { ...(app.opts.county ?? {}) },
        app.world.biome.id,
      ) as SeasonLike & { bloom?: number };
      season = { leaf: s.leaf, snow: s.snow, fall: s.fall, bloom: s.bloom ?? 0, dry: s.dry };
    }
    return season;
  };
  const walker = new ChoreWalker(
    () => choreSite(app, seasonNow()),
    () => app.deps.random(),
  );
  const held = new Map<string, Object3D>();
  const shelf = propShelf();
  const workers = (): ChoreWorker[] =>
    app.state.items.flatMap((p) => {
      const item = app.catalog.byId.get(p.id);
      const obj = app.objects.get(p.uid);
      if (!item || !obj || !PEOPLE.has(item.builder)) return [];
      const w = workerOf(app, p.uid, obj, item.builder, held, shelf);
      return w ? [w] : [];
    });
  // The inspector's activity line follows the selected person without a redraw.
  let shown: string | null = null;
  const showDoing = () => {
    const label = app.selected ? walker.doing(app.selected) : null;
    if (label === shown) return;
    shown = label;
    const line = app.root.querySelector('.sim-doing');
    if (line && label) line.textContent = label;
  };
  return {
    walker,
    doing: (uid) => walker.doing(uid),
    tick: (dt) => {
      walker.on = app.chores;
      const ws = workers();
      const moved = walker.tick(dt, ws);
      showDoing();
      for (const [uid, prop] of held) {
        const obj = app.objects.get(uid);
        if (obj) placeProp(obj, prop);
      }
      // Resting and working take time too: while anyone does chores, frames keep coming.
      return moved || (walker.on && ws.length > 0);
    },
    dispose: () => {
      walker.on = false;
      walker.tick(0, workers());
    },
  };
}
