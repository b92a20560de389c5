// People on the lot going about their chores: each placed person picks a job at a nearby place
// (weighted by distance, the season and where the others are), walks there around what stands in
// the way, works a while, takes a breather and picks again; at night they go indoors.
import { groundRoute } from '../joins/route';
import type { XZ } from '../joins/geometry';
import { jobLabel, type Job, type PropKind } from './jobs';

export interface ChorePlace {
  uid: string;
  x: number;
  z: number;
  /** Half sizes along its own x and z, and its turn (radians, about the vertical). */
  hw: number;
  hd: number;
  rot: number;
  noun: string;
  jobs: readonly Job[];
}

export interface ChoreHome {
  /** The door (or the front of the home's box) and the way out of it. */
  x: number;
  z: number;
  ox: number;
  oz: number;
}

export interface ChoreSeason {
  leaf: number;
  snow: number;
  fall: number;
  bloom: number;
  dry: number;
}

/** What the walker is told of the lot. */
export interface ChoreSite {
  places: readonly ChorePlace[];
  /** Footprints of the things (people, fences and mounted things left out) and neighbour buildings. */
  obstacles: readonly XZ[][];
  homes: readonly ChoreHome[];
  ground(x: number, z: number): number;
  hour: number;
  half: number;
  season: ChoreSeason;
}

/** A placed person the walker may move. */
export interface ChoreWorker {
  uid: string;
  /** Where the person is placed (x, z and turn in radians). */
  anchor: { x: number; z: number; rot: number };
  kid: boolean;
  /** The user set an activity, or the person is being moved. */
  manual: boolean;
  /** Moves and turns the figure on the lot (y from the ground). */
  put(x: number, y: number, z: number, heading: number): void;
  show(visible: boolean): void;
  /** Plays a clip by name at a speed; a clip the figure lacks plays "Idle". */
  play(clip: string, speed: number): void;
  /** Holds a prop (or none) the way the job needs it. */
  hold(prop: PropKind | null, use: 'carry' | 'work'): void;
  /** Back to the placed spot, playing its set activity or "Idle", props dropped. */
  release(): void;
}

type Phase = 'rest' | 'walk' | 'work' | 'breather' | 'inside' | 'inRest';

interface WorkerState {
  anchor: string;
  phase: Phase;
  label: string;
  left: number;
  x: number;
  z: number;
  heading: number;
  path: XZ[];
  /** What happens on arrival. */
  then: 'work' | 'inside' | 'wander';
  job: Job | null;
  place: string | null;
  last: string | null;
  spot: XZ | null;
  face: number;
}

const NEAR_M = 90;
const DIST_SCALE_M = 14;
const OUTSIDE_M = 0.55;
const APART_M = 0.9;
const PIECE_M = 0.6;
const TURN_RATE = 7;
const DOOR_OUT_M = 0.5;
const SPEED = { walk: 1.25, carry: 1.05, barrow: 0.95, kid: 0.82 };
const KID_CLIP_SPEED = 1.1;
export const NIGHT_BEFORE = 6.5;
export const NIGHT_FROM = 19.75;
const LAST_PLACE = 0.15;
const TAKEN_PLACE = 0.2;
const FIRE_BEFORE_NIGHT = 6;
const KID_WANDERS = 0.25;

export const LABELS = {
  start: 'Getting started',
  headingIn: 'Heading in for the night',
  inside: 'Inside for the night',
  resting: 'Resting for the night',
  headingOut: 'Heading out',
  breather: 'Taking a breather',
  playing: 'Playing',
  walking: 'Walking the land',
} as const;

const between = (r: () => number, a: number, b: number) => a + (b - a) * r();
const wrap = (a: number) => Math.atan2(Math.sin(a), Math.cos(a));

export function isNight(hour: number): boolean {
  return hour < NIGHT_BEFORE || hour >= NIGHT_FROM;
}

/** A job's weight at a place for this season, before distance and the others are counted. */
export function seasonWeight(job: Job, s: ChoreSeason, hour: number): number {
  const green = Math.max(0, s.leaf - s.snow);
  switch (job.season) {
    case 'fruit':
      return job.weight * (s.fall > 0.2 || s.leaf > 0.8 ? 1 : 0.02);
    case 'water':
      return job.weight * (s.snow > 0.3 ? 0.03 : 0.15 + 0.85 * green * (1 - 0.3 * s.dry));
    case 'garden':
      return job.weight * (s.snow > 0.3 ? 0.03 : 0.15 + 0.85 * Math.max(green, s.bloom));
    case 'firewood':
      return job.weight * (1 + 2 * (1 - s.leaf) + 2 * s.snow);
    case 'fire':
      return job.weight * (isNight(hour + 1) ? FIRE_BEFORE_NIGHT : 1);
    default:
      return job.weight;
  }
}

/** Spots 0.55 m outside a place's outline, at the quarter, half and three-quarter points of each edge, facing it. */
export function standSpots(p: ChorePlace): { x: number; z: number; face: number }[] {
  const c = Math.cos(p.rot);
  const s = Math.sin(p.rot);
  const out: { x: number; z: number; face: number }[] = [];
  const edges: [number, number, number, number][] = [
    [p.hw + OUTSIDE_M, 0, 0, p.hd],
    [-p.hw - OUTSIDE_M, 0, 0, p.hd],
    [0, p.hd + OUTSIDE_M, p.hw, 0],
    [0, -p.hd - OUTSIDE_M, p.hw, 0],
  ];
  for (const [ex, ez, ax, az] of edges)
    for (const f of [-0.5, 0, 0.5]) {
      const lx = ex + ax * f;
      const lz = ez + az * f;
      // The turn about the vertical: local x goes to (c, −s), local z to (s, c).
      const x = p.x + lx * c + lz * s;
      const z = p.z - lx * s + lz * c;
      out.push({ x, z, face: Math.atan2(p.x - x, p.z - z) });
    }
  return out;
}

/** Whether a point lies inside an outline (even-odd rule). */
function inside(poly: readonly XZ[], q: XZ): boolean {
  let hit = false;
  for (let i = 0, k = poly.length - 1; i < poly.length; k = i++) {
    const a = poly[i];
    const b = poly[k];
    if (a.z > q.z !== b.z > q.z && q.x < ((b.x - a.x) * (q.z - a.z)) / (b.z - a.z) + a.x)
      hit = !hit;
  }
  return hit;
}

/** A route cut into pieces of at most 0.6 m. */
function pieces(points: readonly XZ[]): XZ[] {
  const out: XZ[] = [];
  for (let i = 1; i < points.length; i++) {
    const a = points[i - 1];
    const b = points[i];
    const n = Math.max(1, Math.ceil(Math.hypot(b.x - a.x, b.z - a.z) / PIECE_M));
    for (let k = 1; k <= n; k++)
      out.push({ x: a.x + ((b.x - a.x) * k) / n, z: a.z + ((b.z - a.z) * k) / n });
  }
  return out;
}

/** Walks the placed people to their chores. */
export class ChoreWalker {
  on = true;
  private states = new Map<string, WorkerState>();

  constructor(
    private readonly site: () => ChoreSite,
    private readonly random: () => number = Math.random,
  ) {}

  /** What a person is doing now, or null when the walker does not move it. */
  doing(uid: string): string | null {
    return this.states.get(uid)?.label ?? null;
  }

  /** Steps every worker; answers whether anything moved. */
  tick(seconds: number, workers: readonly ChoreWorker[]): boolean {
    const present = new Set<string>();
    let moved = false;
    let site: ChoreSite | null = null;
    for (const w of workers) {
      present.add(w.uid);
      if (!this.on || w.manual) {
        if (this.states.delete(w.uid)) w.release();
        continue;
      }
      site ??= this.site();
      moved = this.step(w, seconds, site) || moved;
    }
    for (const uid of [...this.states.keys()]) if (!present.has(uid)) this.states.delete(uid);
    return moved;
  }

  private fresh(w: ChoreWorker): WorkerState {
    const st: WorkerState = {
      anchor: `${w.anchor.x},${w.anchor.z},${w.anchor.rot}`,
      phase: 'rest',
      label: LABELS.start,
      left: between(this.random, 0.5, 2.5),
      x: w.anchor.x,
      z: w.anchor.z,
      heading: w.anchor.rot,
      path: [],
      then: 'work',
      job: null,
      place: null,
      last: null,
      spot: null,
      face: 0,
    };
    w.hold(null, 'carry');
    w.show(true);
    w.play('Idle', w.kid ? KID_CLIP_SPEED : 1);
    return st;
  }

  private step(w: ChoreWorker, dt: number, site: ChoreSite): boolean {
    const key = `${w.anchor.x},${w.anchor.z},${w.anchor.rot}`;
    let st = this.states.get(w.uid);
    if (!st || st.anchor !== key) {
      st = this.fresh(w);
      this.states.set(w.uid, st);
    }
    const speedUp = w.kid ? KID_CLIP_SPEED : 1;
    const night = isNight(site.hour);
    if (night && st.phase !== 'inside' && st.phase !== 'inRest' && st.then !== 'inside')
      this.headIn(w, st, site, speedUp);
    else if (!night && (st.phase === 'inside' || st.phase === 'inRest')) {
      w.show(true);
      w.play('Idle', speedUp);
      [st.phase, st.label, st.left] = ['rest', LABELS.headingOut, between(this.random, 0.5, 2)];
    }
    if (st.phase === 'walk') return this.walk(w, st, dt, site, speedUp);
    if (st.phase === 'inside' || st.phase === 'inRest') return false;
    st.left -= dt;
    if (st.left > 0) return false;
    if (st.phase === 'work') {
      w.hold(null, 'carry');
      w.play('Idle', speedUp);
      [st.phase, st.label, st.left] = ['breather', LABELS.breather, between(this.random, 1.2, 3.5)];
      return false;
    }
    this.pick(w, st, site, speedUp);
    return false;
  }

  private headIn(w: ChoreWorker, st: WorkerState, site: ChoreSite, speedUp: number): void {
    w.hold(null, 'carry');
    st.job = null;
    st.place = null;
    st.spot = null;
    const door = [...site.homes].sort(
      (a, b) => Math.hypot(a.x - st.x, a.z - st.z) - Math.hypot(b.x - st.x, b.z - st.z),
    )[0];
    if (!door) {
      w.play('Idle', speedUp);
      [st.phase, st.label, st.then] = ['inRest', LABELS.resting, 'inside'];
      return;
    }
    const n = Math.hypot(door.ox, door.oz) || 1;
    const to = { x: door.x + (door.ox / n) * DOOR_OUT_M, z: door.z + (door.oz / n) * DOOR_OUT_M };
    this.route(w, st, site, to, 'inside', speedUp, 'Walk');
    st.label = LABELS.headingIn;
  }

  private route(
    w: ChoreWorker,
    st: WorkerState,
    site: ChoreSite,
    to: XZ,
    then: WorkerState['then'],
    speedUp: number,
    clip: string,
  ): void {
    const r = groundRoute({ x: st.x, z: st.z }, to, site.obstacles, site.half);
    st.path = pieces(r.points);
    st.then = then;
    st.phase = 'walk';
    w.play(clip, speedUp);
  }

  private pick(w: ChoreWorker, st: WorkerState, site: ChoreSite, speedUp: number): void {
    const taken = new Set(
      [...this.states.entries()].filter(([uid]) => uid !== w.uid).map(([, s]) => s.place),
    );
    const choices: { place: ChorePlace; job: Job; w: number }[] = [];
    for (const p of site.places) {
      const d = Math.hypot(p.x - st.x, p.z - st.z);
      if (d > NEAR_M) continue;
      for (const job of p.jobs) {
        if (w.kid && job.adult) continue;
        let weight = seasonWeight(job, site.season, site.hour) / (1 + d / DIST_SCALE_M);
        if (p.uid === st.last) weight *= LAST_PLACE;
        if (taken.has(p.uid)) weight *= TAKEN_PLACE;
        choices.push({ place: p, job, w: weight });
      }
    }
    const total = choices.reduce((s, c) => s + c.w, 0);
    if (total <= 0 || (w.kid && this.random() < KID_WANDERS)) {
      this.wander(w, st, site, speedUp);
      return;
    }
    let r = this.random() * total;
    const choice = choices.find((c) => (r -= c.w) < 0) ?? choices[choices.length - 1];
    const spot = this.spotAt(choice.place, site, w.uid, st);
    st.job = choice.job;
    st.place = choice.place.uid;
    st.last = choice.place.uid;
    st.spot = spot;
    st.face = spot.face;
    const walk = choice.job.walk ?? 'Walk';
    if (choice.job.walk) w.hold(choice.job.prop ?? null, 'carry');
    this.route(w, st, site, spot, 'work', speedUp, walk);
    st.label = jobLabel(choice.job, choice.place.noun);
  }

  private spotAt(
    p: ChorePlace,
    site: ChoreSite,
    uid: string,
    st: WorkerState,
  ): { x: number; z: number; face: number } {
    const others = [...this.states.entries()]
      .filter(([k, s]) => k !== uid && s.spot)
      .map(([, s]) => s.spot as XZ);
    const ok = standSpots(p)
      .filter((q) => !site.obstacles.some((o) => inside(o, q)))
      .filter((q) => others.every((o) => Math.hypot(o.x - q.x, o.z - q.z) >= APART_M))
      .sort((a, b) => Math.hypot(a.x - st.x, a.z - st.z) - Math.hypot(b.x - st.x, b.z - st.z));
    // Else 1 m south of its middle, facing north.
    return ok[0] ?? { x: p.x, z: p.z + 1, face: Math.PI };
  }

  private wander(w: ChoreWorker, st: WorkerState, site: ChoreSite, speedUp: number): void {
    const a = this.random() * Math.PI * 2;
    const d = between(this.random, 2, 7);
    const to = { x: w.anchor.x + Math.cos(a) * d, z: w.anchor.z + Math.sin(a) * d };
    st.job = null;
    st.place = null;
    st.spot = null;
    this.route(w, st, site, to, 'wander', speedUp, 'Walk');
    st.label = w.kid ? LABELS.playing : LABELS.walking;
  }

  private walk(
    w: ChoreWorker,
    st: WorkerState,
    dt: number,
    site: ChoreSite,
    speedUp: number,
  ): boolean {
    const job = st.job;
    const base =
      job?.walk === 'BarrowWalk'
        ? SPEED.barrow
        : job?.walk === 'CarryWalk'
          ? SPEED.carry
          : SPEED.walk;
    let budget = base * (w.kid ? SPEED.kid : 1) * dt;
    while (budget > 0 && st.path.length > 0) {
      const next = st.path[0];
      const d = Math.hypot(next.x - st.x, next.z - st.z);
      if (d <= budget) {
        [st.x, st.z] = [next.x, next.z];
        budget -= d;
        st.path.shift();
        continue;
      }
      st.x += ((next.x - st.x) / d) * budget;
      st.z += ((next.z - st.z) / d) * budget;
      budget = 0;
    }
    const ahead = st.path[0];
    if (ahead) {
      const want = Math.atan2(ahead.x - st.x, ahead.z - st.z);
      st.heading = wrap(st.heading + wrap(want - st.heading) * Math.min(1, TURN_RATE * dt));
    }
    w.put(st.x, site.ground(st.x, st.z), st.z, st.heading);
    if (st.path.length === 0) this.arrive(w, st, site, speedUp);
    return true;
  }

  private arrive(w: ChoreWorker, st: WorkerState, site: ChoreSite, speedUp: number): void {
    if (st.then === 'inside') {
      w.show(false);
      [st.phase, st.label] = ['inside', LABELS.inside];
      return;
    }
    st.phase = 'work';
    if (st.then === 'wander') {
      const wave = this.random() < (w.kid ? 0.5 : 0);
      w.play(wave ? 'Wave' : 'Idle', speedUp);
      st.left = between(this.random, 4, 9);
      return;
    }
    const job = st.job;
    if (!job) return;
    st.heading = st.face;
    w.put(st.x, site.ground(st.x, st.z), st.z, st.heading);
    w.hold(job.prop ?? null, 'work');
    w.play(job.clip, speedUp);
    st.left = between(this.random, job.secs[0], job.secs[1]);
  }
}
