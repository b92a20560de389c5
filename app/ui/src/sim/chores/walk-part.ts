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
import { neighbourBuildings, type NeighbourBuilding } from '../geo/neighbourhood';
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
    /** The loaded neighbourhood, if any. */
    readonly context?: unknown;
    readonly parcelRing?: unknown;
    onProperty?(x: number, z: number, margin?: number): boolean;
  };
  readonly opts: { county?: object };
  readonly time: { lat(): number };
  readonly ground: { groundY(x: number, z: number): number };
  readonly chores: boolean;
  readonly selected: string | null;
  /** The lot's selection: its ring follows a selected person on the move. */
  lot?():
    | {
        readonly marks: { follow(x: number, z: number, shown: boolean): void };
        updateSelectionVisual(): void;
      }
    | undefined;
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
/** A neighbour building this large (m²) standing on the property serves as a home without one placed. */
const HOME_MIN_M2 = 40;
/** Neighbour buildings reaching this close to the lot (m) are in the walkers' way. */
const IN_REACH_M = 1;

/** The outline of a box on the ground. */
function footprint(b: Box3): XZ[] {
  return [
    { x: b.min.x, z: b.min.z },
    { x: b.max.x, z: b.min.z },
    { x: b.max.x, z: b.max.z },
    { x: b.min.x, z: b.max.z },
  ];
}

/** What the neighbourhood gives the walkers: buildings in the way, and homes for want of a placed one. */
export interface NeighbourSite {
  obstacles: XZ[][];
  homes: ChoreHome[];
}

/**
 * The middle of a building's south side (−z): where the vertical through its centre meets the
 * outline farthest south, facing south.
 */
function southDoor(b: NeighbourBuilding): ChoreHome {
  const cx = b.ring.reduce((s, p) => s + p[0], 0) / b.ring.length;
  let z = Math.min(...b.ring.map((p) => p[1]));
  let met = Infinity;
  for (let i = 0, k = b.ring.length - 1; i < b.ring.length; k = i++) {
    const [ax, az] = b.ring[i];
    const [bx, bz] = b.ring[k];
    if (ax === bx || cx < Math.min(ax, bx) || cx > Math.max(ax, bx)) continue;
    met = Math.min(met, az + ((bz - az) * (cx - ax)) / (bx - ax));
  }
  if (Number.isFinite(met)) z = met;
  return { x: cx, z, ox: 0, oz: -1 };
}

/** The neighbour buildings the walkers go round (those reaching the lot) and may go into. */
export function neighbourSite(
  buildings: readonly NeighbourBuilding[],
  half: number,
  onProperty: (x: number, z: number) => boolean,
): NeighbourSite {
  const obstacles: XZ[][] = [];
  const homes: ChoreHome[] = [];
  const reach = half + IN_REACH_M;
  for (const b of buildings) {
    if (b.ring.length < 3) continue;
    const xs = b.ring.map((p) => p[0]);
    const zs = b.ring.map((p) => p[1]);
    if (
      Math.min(...xs) <= reach &&
      Math.max(...xs) >= -reach &&
      Math.min(...zs) <= reach &&
      Math.max(...zs) >= -reach
    )
      obstacles.push(b.ring.map(([x, z]) => ({ x, z })));
    const cx = xs.reduce((s, v) => s + v, 0) / xs.length;
    const cz = zs.reduce((s, v) => s + v, 0) / zs.length;
    if (b.area >= HOME_MIN_M2 && onProperty(cx, cz)) homes.push(southDoor(b));
  }
  return { obstacles, homes };
}

/** The neighbourhood's part of the site, worked out again only when the neighbourhood or property changes. */
function neighbourSiteOf(app: ChoresApp): () => NeighbourSite {
  let key: unknown[] = [];
  let site: NeighbourSite = { obstacles: [], homes: [] };
  return () => {
    const { context, half, parcelRing } = app.world;
    const now = [context, half, parcelRing];
    if (now.some((v, i) => v !== key[i])) {
      key = now;
      const onProperty = (x: number, z: number): boolean =>
        app.world.onProperty
          ? app.world.onProperty(x, z, 0)
          : Math.max(Math.abs(x), Math.abs(z)) <= half;
      site = neighbourSite(neighbourBuildings(context), half, onProperty);
    }
    return site;
  };
}

type LotThings = Pick<ChoreSite, 'places' | 'obstacles' | 'homes'>;

/** The placed things as places to work, things in the way and homes (the neighbourhood's added). */
function lotThings(app: ChoresApp, around: NeighbourSite): LotThings {
  const places: ChoreSite['places'][number][] = [];
  const obstacles: XZ[][] = [];
  const homes: ChoreHome[] = [];
  const size = new Vector3();
  const c = new Vector3();
  for (const p of app.state.items) {
    const item = app.catalog.byId.get(p.id);
    const obj = app.objects.get(p.uid);
    if (!item || !obj || p.mount || PEOPLE.has(item.builder)) continue;
    if (NOT_IN_THE_WAY.has(item.builder)) continue;
    const box = new Box3().setFromObject(obj);
    if (box.isEmpty()) continue;
    obstacles.push(footprint(box));
    box.getCenter(c);
    box.getSize(size);
    const jobs = jobsAt(item.builder, item.name, item.category);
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
    obstacles: [...obstacles, ...around.obstacles],
    homes: homes.length > 0 ? homes : around.homes,
  };
}

/**
 * The places, obstacles and homes of the lot as the walker needs them. The things are read from
 * the scene only when asked for (a person picking a job or heading in), not on every step.
 */
export function choreSite(
  app: ChoresApp,
  season: ChoreSeason,
  around: NeighbourSite = { obstacles: [], homes: [] },
): ChoreSite {
  let things: LotThings | null = null;
  const lot = (): LotThings => (things ??= lotThings(app, around));
  return {
    get places() {
      return lot().places;
    },
    get obstacles() {
      return lot().obstacles;
    },
    get homes() {
      return lot().homes;
    },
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
  const around = neighbourSiteOf(app);
  const walker = new ChoreWalker(
    () => choreSite(app, seasonNow(), around()),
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
  // The selection ring goes with the selected person while the walker moves it, and back to the
  // placed spot once it lets go.
  let ringOn: string | null = null;
  const followRing = () => {
    const uid = app.selected;
    const obj = uid !== null && walker.doing(uid) !== null ? app.objects.get(uid) : undefined;
    const lot = app.lot?.();
    if (obj) {
      lot?.marks.follow(obj.position.x, obj.position.z, obj.visible);
      ringOn = uid;
    } else if (ringOn !== null) {
      ringOn = null;
      lot?.updateSelectionVisual();
    }
  };
  return {
    walker,
    doing: (uid) => walker.doing(uid),
    tick: (dt) => {
      walker.on = app.chores;
      const ws = workers();
      const moved = walker.tick(dt, ws);
      showDoing();
      followRing();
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
