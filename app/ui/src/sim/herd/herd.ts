// A herd brought to life in a placed housing model: the animals cut out of the model's file (once
// per loaded file), the placed copy stripped of them, and each animal a small rig (body, head and
// legs on pivots) that idles, grazes, pecks and walks about its home, back to its pen at night.
import {
  BufferGeometry,
  Float32BufferAttribute,
  Group,
  Matrix4,
  Mesh,
  MeshStandardMaterial,
  Object3D,
  Vector3,
  type Material,
} from 'three';
import { cutHerd, type CutAnimal, type CutMesh, type CutResult } from './cut';
import {
  ANIMAL_KINDS,
  HERDS,
  herdKind,
  type AnimalKind,
  type HerdKind,
  type HerdSpec,
  type HomeSpot,
} from './table';
import {
  acrossFence,
  crossesFence,
  fenced,
  obstaclesAround,
  POLE_R,
  type HerdLot,
  type Obstacles,
} from './surroundings';

export type { HerdLot, HerdBed } from './surroundings';

export interface Herd {
  ticker: Object3D;
  tick(seconds: number): void;
  dispose(): void;
}

const STEP_MAX_S = 0.05;
const REDUCED_STEP = 0.3;
const TURN_RATE = 2.4;
const FACING_RAD = 0.7;
const SLOW_RAD = 0.25;
const ARRIVE_M = 0.08;
const MIN_STEP_M = 0.25;
const TRIES = 12;
const HEIGHT_RATE = 10;
const PITCH_RATE = 3;
const LOOK_RATE = 2;
const PECK_S = 0.34;
const U_SHARE = 0.22;
const APART = { share: 0.45, plus: 0.1 };
const BOB = 0.012;
const DEG = Math.PI / 180;
/** Herd seconds between looks at the surroundings. */
export const REFRESH_S = 2.5;
/** Least herd seconds between two garden reports. */
export const GARDEN_EVERY_S = 40;
/** Livestock may roam this far beyond the lot, and gain 0.35 m of it per second out. */
const ROAM_MAX_M = 70;
const ROAM_RATE = 0.35;
const LOOSE_M = 0.5;
const INSET_M = 0.4;
/** How far a sidestep around something in the way goes at most (m). */
const SIDESTEP_M = 2;
const BED_GROW_M = 0.2;
const HOP = { s: 0.5, ahead: 0.4, probe: 0.15, base: 0.22, perRise: 0.6, minRise: 0.05 };

type State = 'idle' | 'walk' | 'graze' | 'peck' | 'hop';

export interface Animal {
  spec: HomeSpot;
  kind: AnimalKind;
  root: Group;
  head?: Object3D;
  legs: { node: Object3D; offset: number }[];
  body?: Object3D;
  x: number;
  z: number;
  y: number;
  heading: number;
  state: State;
  left: number;
  target: { x: number; z: number; y?: number } | null;
  phase: number;
  pitch: number;
  pitchTo: number;
  look: number;
  lookTo: number;
  pecks: number;
  peckT: number;
  hop: {
    x0: number;
    z0: number;
    y0: number;
    x1: number;
    z1: number;
    y1: number;
    apex: number;
    t: number;
  } | null;
  pen: readonly [number, number, number, number] | null;
  lost: boolean;
}

/** What the herd knows of its house and the lot, shared by its animals. */
export interface HerdView {
  spec: HerdSpec;
  kind: HerdKind;
  lot: HerdLot;
  /** The placed near copy: the animals' frame. */
  near: Object3D;
  night: boolean;
  fenced: boolean;
  half: number;
  roaming: number;
  obstacles: Obstacles;
  random: () => number;
}

const cuts = new WeakMap<Object3D, CutResult | null>();

/** The herd-material meshes of a loaded model in traversal order, in the model's space. */
function herdMeshes(root: Object3D, spec: HerdSpec): { mesh: Mesh; cut: CutMesh }[] {
  root.updateMatrixWorld(true);
  const inv = new Matrix4().copy(root.matrixWorld).invert();
  const out: { mesh: Mesh; cut: CutMesh }[] = [];
  root.traverse((o) => {
    if (!(o instanceof Mesh)) return;
    const mat = (Array.isArray(o.material) ? o.material[0] : o.material) as Material & {
      color?: { r: number; g: number; b: number };
    };
    if (!spec.materials.includes(mat.name)) return;
    const g = o.geometry as BufferGeometry;
    const pos = g.getAttribute('position');
    const m = new Matrix4().multiplyMatrices(inv, o.matrixWorld);
    const positions = new Float32Array(pos.count * 3);
    const v = { x: 0, y: 0, z: 0 };
    for (let i = 0; i < pos.count; i++) {
      const e = m.elements;
      v.x = pos.getX(i);
      v.y = pos.getY(i);
      v.z = pos.getZ(i);
      positions[i * 3] = e[0] * v.x + e[4] * v.y + e[8] * v.z + e[12];
      positions[i * 3 + 1] = e[1] * v.x + e[5] * v.y + e[9] * v.z + e[13];
      positions[i * 3 + 2] = e[2] * v.x + e[6] * v.y + e[10] * v.z + e[14];
    }
    const c = mat.color ?? { r: 0.6, g: 0.6, b: 0.6 };
    out.push({
      mesh: o as Mesh,
      cut: { material: mat.name, color: [c.r, c.g, c.b], positions, index: g.index?.array ?? null },
    });
  });
  return out;
}

/** The cut of a loaded file, made once and shared by every placed copy. */
function cutOf(id: string, loaded: Object3D): CutResult | null {
  if (cuts.has(loaded)) return cuts.get(loaded) ?? null;
  const spec = HERDS[id];
  const result = cutHerd(
    spec,
    herdMeshes(loaded, spec).map((m) => m.cut),
  );
  const kept = result.animals.length > 0 ? result : null;
  cuts.set(loaded, kept);
  return kept;
}

function stripped(g: BufferGeometry, keep: readonly number[]): BufferGeometry {
  const out = g.clone();
  const index = g.index
    ? Array.from(g.index.array)
    : Array.from({ length: g.getAttribute('position').count }, (_, i) => i);
  out.setIndex(keep.flatMap((t) => [index[t * 3], index[t * 3 + 1], index[t * 3 + 2]]));
  return out;
}

function partMesh(positions: number[], colors: number[], material: Material): Mesh {
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(positions, 3));
  g.setAttribute('color', new Float32BufferAttribute(colors, 3));
  g.computeVertexNormals();
  const m = new Mesh(g, material);
  m.castShadow = true;
  m.receiveShadow = true;
  return m;
}

const planX = (s: { x: number }) => s.x;
const planZ = (s: { y: number }) => -s.y;
const wrap = (a: number) => Math.atan2(Math.sin(a), Math.cos(a));

/** A point of the animals' frame in the lot's x and z. */
function toLot(v: HerdView, x: number, z: number): [number, number] {
  const e = v.near.matrixWorld.elements;
  return [e[0] * x + e[8] * z + e[12], e[2] * x + e[10] * z + e[14]];
}

/** A lot point in the animals' frame (x and z). */
function fromLot(v: HerdView, x: number, z: number): [number, number] {
  const p = new Vector3(x, 0, z).applyMatrix4(new Matrix4().copy(v.near.matrixWorld).invert());
  return [p.x, p.z];
}

/** The house's own place on the lot. */
function houseAt(v: HerdView): [number, number] {
  const e = v.near.matrixWorld.elements;
  return [e[12], e[14]];
}

/** An animal's rig from its cut: body, head and legs on their pivots under a root. */
function rigAnimal(a: CutAnimal, spec: HerdSpec, material: Material, random: () => number): Animal {
  const root = new Group();
  root.name = `animal-${a.spec.kind}`;
  const animal: Animal = {
    spec: a.spec,
    kind: ANIMAL_KINDS[a.spec.kind],
    root,
    legs: [],
    x: planX(a.spec),
    z: planZ(a.spec),
    y: a.spec.h,
    heading: a.spec.yaw * DEG,
    state: 'idle',
    left: 0.5 + random(),
    target: null,
    phase: 0,
    pitch: 0,
    pitchTo: 0,
    look: 0,
    lookTo: 0,
    pecks: 0,
    peckT: 0,
    hop: null,
    pen: spec.pens.find((p) => inRect(p, planX(a.spec), planZ(a.spec), 0)) ?? null,
    lost: false,
  };
  for (const part of a.parts) {
    const pivot = new Group();
    pivot.name = part.name;
    pivot.position.set(...part.pivot);
    pivot.add(partMesh(part.positions, part.colors, material));
    root.add(pivot);
    if (part.name === 'head') animal.head = pivot;
    else if (part.name === 'body') animal.body = pivot;
    else
      animal.legs.push({
        node: pivot,
        offset: ['legFL', 'legBR', 'legL'].includes(part.name) ? 0 : Math.PI,
      });
  }
  place(animal, 0);
  return animal;
}

/** The herd of a placed model, or undefined for a model without one or without usable animals. */
export function makeHerd(
  id: string,
  loadedNear: Object3D,
  placedNear: Object3D,
  placed: Object3D,
  lot: HerdLot,
  random: () => number = Math.random,
): Herd | undefined {
  if (!Object.hasOwn(HERDS, id)) return undefined;
  const spec = HERDS[id];
  const cut = cutOf(id, loadedNear);
  if (!cut) return undefined;
  // The placed copy loses the kept animals' triangles.
  herdMeshes(placedNear, spec).forEach(({ mesh }, i) => {
    mesh.geometry = stripped(mesh.geometry, cut.kept[i] ?? []);
  });
  const material = new MeshStandardMaterial({
    name: 'livestock',
    vertexColors: true,
    roughness: 0.86,
    metalness: 0,
  });
  const animals = cut.animals.map((a) => {
    const animal = rigAnimal(a, spec, material, random);
    placedNear.add(animal.root);
    return animal;
  });
  const ticker = new Object3D();
  ticker.name = 'herd-ticker';
  placedNear.add(ticker);
  const view: HerdView = {
    spec,
    kind: herdKind(id) ?? 'livestock',
    lot,
    near: placedNear,
    night: lot.night(),
    fenced: false,
    half: Infinity,
    roaming: 0,
    obstacles: { poles: [], boxes: [] },
    random,
  };
  let time = 0;
  let nextLook = 0;
  let seen = NaN;
  let looseTold = false;
  let gardenAt = -Infinity;
  const uid = () => (placed.userData as { uid?: string }).uid;
  const look = (counts: boolean) => {
    placedNear.updateMatrixWorld();
    const fences = lot.fences();
    const [hx, hz] = houseAt(view);
    const nowFenced = fenced(fences, hx, hz);
    if (nowFenced && !view.fenced) [view.roaming, looseTold] = [0, false];
    view.fenced = nowFenced;
    const half = lot.half();
    view.half = Number.isFinite(half) ? half : Infinity;
    view.obstacles = obstaclesAround(placed, lot.gardens());
    for (const a of animals) {
      const [x, z] = toLot(view, a.x, a.z);
      a.lost = acrossFence(fences, x, z, hx, hz);
    }
    const who = uid();
    if (!counts || !who) return;
    if (view.kind === 'livestock' && !view.fenced && !view.night) {
      view.roaming += REFRESH_S;
      const out = animals.find((a) => {
        const [x, z] = toLot(view, a.x, a.z);
        return Math.max(Math.abs(x), Math.abs(z)) > view.half + LOOSE_M;
      });
      if (out && !looseTold) {
        looseTold = true;
        lot.onLoose(who, animals[0].spec.kind);
      }
    }
    const beds = lot.gardens();
    if (beds.length > 0 && time - gardenAt >= GARDEN_EVERY_S) {
      for (const a of animals) {
        const [x, z] = toLot(view, a.x, a.z);
        const bed = beds.find(
          (b) => Math.abs(x - b.x) <= b.hw + BED_GROW_M && Math.abs(z - b.z) <= b.hd + BED_GROW_M,
        );
        if (bed) {
          gardenAt = time;
          lot.onGarden(who, bed.uid, a.spec.kind);
          break;
        }
      }
    }
  };
  return {
    ticker,
    tick: (seconds) => {
      if (!placedNear.visible || !placedNear.parent) return;
      let left = seconds;
      while (left > 1e-6) {
        const dt = Math.min(STEP_MAX_S, left);
        left -= dt;
        const step = lot.reducedMotion() ? dt * REDUCED_STEP : dt;
        time += step;
        view.night = lot.night();
        if (lot.version() !== seen) {
          seen = lot.version();
          look(false);
        }
        if (time >= nextLook) {
          nextLook = time + REFRESH_S;
          look(true);
        }
        for (const a of animals) stepAnimal(a, step, view, animals, time);
      }
    },
    dispose: () => {
      for (const a of animals) a.root.removeFromParent();
      ticker.removeFromParent();
      material.dispose();
    },
  };
}

/** Plan rectangle (x0, x1, y0, y1) holds the model point (x, z), grown by `grow`. */
function inRect(
  r: readonly [number, number, number, number],
  x: number,
  z: number,
  grow: number,
): boolean {
  const y = -z;
  return x >= r[0] - grow && x <= r[1] + grow && y >= r[2] - grow && y <= r[3] + grow;
}

const isBird = (a: Animal) => a.kind.pecker === true;

/** The lot bound an animal keeps to (from the lot's centre along x or z). */
function boundOf(a: Animal, v: HerdView): number {
  return v.kind === 'livestock' && !v.fenced && !v.night && !a.lost
    ? v.half + Math.min(ROAM_MAX_M, ROAM_RATE * v.roaming)
    : v.half - INSET_M;
}

/** The platform under a point of the frame, if any. */
function platformAt(v: HerdView, x: number, z: number) {
  return v.spec.platforms.find(([px, py, r]) => Math.hypot(x - px, z + py) <= r);
}

/** Whether an animal may stand at (x, z) of its frame. */
export function mayStand(a: Animal, x: number, z: number, v: HerdView, herd: readonly Animal[]) {
  const u = U_SHARE * a.spec.scale;
  const bird = isBird(a);
  const night = v.night;
  if (a.pen && !(bird && !night) && inRect(a.pen, a.x, a.z, 0) && !inRect(a.pen, x, z, -u))
    return false;
  if ((!a.pen || (bird && !night)) && !bird && v.spec.pens.some((p) => inRect(p, x, z, u)))
    return false;
  if (v.spec.avoid.some((r) => inRect(r, x, z, u))) return false;
  if (v.spec.round.some(([rx, ry, r]) => Math.hypot(x - rx, z + ry) < r + u)) return false;
  for (const o of herd) {
    if (o === a) continue;
    const apart = APART.share * Math.max(o.spec.scale, a.spec.scale) + APART.plus;
    if (Math.hypot(o.x - x, o.z - z) < apart) return false;
  }
  const [lx, lz] = toLot(v, x, z);
  const b = boundOf(a, v);
  if (Number.isFinite(b)) {
    const [cx, cz] = toLot(v, a.x, a.z);
    if (Math.abs(lx) > b && Math.abs(lx) > Math.abs(cx) + 0.02) return false;
    if (Math.abs(lz) > b && Math.abs(lz) > Math.abs(cz) + 0.02) return false;
  }
  if (v.obstacles.poles.some((p) => Math.hypot(p.x - lx, p.z - lz) < POLE_R + u)) return false;
  return !v.obstacles.boxes.some((o) => lx > o.x0 && lx < o.x1 && lz > o.z0 && lz < o.z1);
}

function clearPath(a: Animal, x: number, z: number, v: HerdView, herd: readonly Animal[]) {
  const len = Math.hypot(x - a.x, z - a.z);
  const steps = Math.max(4, Math.ceil(len / 0.8));
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    if (!mayStand(a, a.x + (x - a.x) * t, a.z + (z - a.z) * t, v, herd)) return false;
  }
  if (a.lost) return true;
  const [ax, az] = toLot(v, a.x, a.z);
  const [bx, bz] = toLot(v, x, z);
  return !crossesFence(v.lot.fences(), ax, az, bx, bz);
}

/** A candidate spot for the next walk, in the frame; null to try again. */
function candidate(a: Animal, v: HerdView): [number, number] | null {
  const rnd = v.random;
  const range = isBird(a) ? v.spec.range * 0.8 : v.spec.range;
  const hx = planX(a.spec);
  const hz = planZ(a.spec);
  const roaming = !a.lost && !v.night && (v.kind === 'birds' || v.kind === 'livestock');
  const inPen = (p: readonly [number, number, number, number]): [number, number] => [
    p[0] + 0.2 + rnd() * (p[1] - p[0] - 0.4),
    -(p[2] + 0.2 + rnd() * (p[3] - p[2] - 0.4)),
  ];
  const around = (cx: number, cz: number, r: number): [number, number] => {
    const d = r * Math.sqrt(rnd());
    const t = rnd() * Math.PI * 2;
    return [cx + d * Math.cos(t), cz + d * Math.sin(t)];
  };
  if (a.lost || v.night) return a.pen ? inPen(a.pen) : around(hx, hz, Math.max(0.5, range / 2));
  if (a.pen && !isBird(a)) return inPen(a.pen);
  if (a.spec.kind === 'goat' && v.spec.platforms.length > 0 && rnd() < 0.15) {
    const [px, py] = v.spec.platforms[0];
    return [px + (rnd() - 0.5) * 0.16, -py + (rnd() - 0.5) * 0.16];
  }
  if (roaming) {
    const fences = v.lot.fences();
    const [hx0, hz0] = houseAt(v);
    const beds = v.lot.gardens().filter((b) => !acrossFence(fences, b.x, b.z, hx0, hz0));
    if (beds.length > 0 && rnd() < 0.2) {
      const b = beds[Math.floor(rnd() * beds.length)];
      return fromLot(v, b.x + (rnd() * 2 - 1) * 0.8 * b.hw, b.z + (rnd() * 2 - 1) * 0.8 * b.hd);
    }
    if (v.kind === 'livestock' && !v.fenced) {
      const [ax, az] = toLot(v, a.x, a.z);
      let dir = rnd() * Math.PI * 2;
      if (rnd() < 0.65) {
        const out = Math.hypot(ax, az) > 1 ? Math.atan2(az, ax) : rnd() * Math.PI * 2;
        dir = out + (rnd() * 2 - 1);
      }
      const d = 2 + rnd() * (4 + Math.min(20, 0.1 * v.roaming));
      return fromLot(v, ax + d * Math.cos(dir), az + d * Math.sin(dir));
    }
    const r = v.kind === 'birds' ? (rnd() < 0.6 ? 8 : 26) : 30;
    const [px, pz] = around(hx0, hz0, r);
    return fromLot(v, px, pz);
  }
  return around(hx, hz, range);
}

function chooseTarget(a: Animal, v: HerdView, herd: readonly Animal[]): boolean {
  const roaming = !a.lost && !v.night && (v.kind === 'birds' || v.kind === 'livestock');
  const cap = a.lost || v.night ? 8 : roaming ? (isBird(a) ? 4 : 7) : isBird(a) ? 1.2 : 2.6;
  for (let i = 0; i < TRIES; i++) {
    const spot = candidate(a, v);
    if (!spot) continue;
    let dx = spot[0] - a.x;
    let dz = spot[1] - a.z;
    const d = Math.hypot(dx, dz);
    if (d < MIN_STEP_M) continue;
    if (d > cap) {
      dx *= cap / d;
      dz *= cap / d;
    }
    const x = a.x + dx;
    const z = a.z + dz;
    const platform = platformAt(v, x, z);
    if (platform || clearPath(a, x, z, v, herd)) {
      a.target = { x, z, y: platform ? platform[3] : undefined };
      return true;
    }
  }
  // Heading home with the house in the way, a step aside opens another straight line.
  if (!(a.lost || v.night)) return false;
  for (let i = 0; i < TRIES; i++) {
    const t = v.random() * Math.PI * 2;
    const d = MIN_STEP_M + v.random() * (SIDESTEP_M - MIN_STEP_M);
    const x = a.x + d * Math.cos(t);
    const z = a.z + d * Math.sin(t);
    if (clearPath(a, x, z, v, herd)) {
      a.target = { x, z };
      return true;
    }
  }
  return false;
}

function chooseNext(a: Animal, v: HerdView, herd: readonly Animal[]): void {
  const rnd = v.random;
  const m = rnd();
  a.pitchTo = 0;
  a.lookTo = 0;
  const home = Math.hypot(a.x - planX(a.spec), a.z - planZ(a.spec));
  // At night a penned animal rests once inside its pen, others once near home.
  const settled = a.pen ? inRect(a.pen, a.x, a.z, 0) : home <= Math.max(1.2, v.spec.range);
  if (v.night && !a.lost && settled) {
    if (m < 0.7) [a.state, a.left, a.lookTo] = ['idle', 6 + 8 * rnd(), (rnd() - 0.5) * 0.4];
    else [a.state, a.left, a.pitchTo] = ['graze', 3 + 3 * rnd(), a.kind.graze / 2];
    return;
  }
  const walkChance =
    v.night || a.lost
      ? 0.9
      : v.kind === 'birds' || v.kind === 'livestock'
        ? 0.5
        : isBird(a)
          ? 0.4
          : 0.35;
  if (rnd() < walkChance && chooseTarget(a, v, herd)) {
    const t = a.target ?? { x: a.x, z: a.z };
    a.state = 'walk';
    a.left = 6 + Math.hypot(t.x - a.x, t.z - a.z) / Math.max(0.1, a.kind.speed / 2);
    return;
  }
  if (isBird(a) && m < 0.8)
    [a.state, a.pecks, a.peckT, a.left] = ['peck', 2 + Math.floor(rnd() * 4), 0, 10];
  else if (m < 0.75) [a.state, a.left, a.pitchTo] = ['graze', 3 + 5 * rnd(), a.kind.graze];
  else [a.state, a.left, a.lookTo] = ['idle', 1.5 + 2.5 * rnd(), rnd() - 0.5];
}

/** The height an animal stands at: its platform's top, else the lot's ground under it. */
function standHeight(v: HerdView, x: number, z: number): number {
  const platform = platformAt(v, x, z);
  if (platform) return platform[3];
  const e = v.near.matrixWorld.elements;
  const [lx, lz] = toLot(v, x, z);
  const sy = Math.hypot(e[4], e[5], e[6]) || 1;
  return (v.lot.ground(lx, lz) - e[13]) / sy;
}

/** Starts a hop when the way ahead steps on or off a platform; false when it does not. */
function startHop(a: Animal, v: HerdView): boolean {
  const fx = Math.cos(a.heading);
  const fz = -Math.sin(a.heading);
  const here = platformAt(v, a.x, a.z);
  const ahead = platformAt(v, a.x + fx * HOP.probe, a.z + fz * HOP.probe);
  if (here === ahead) return false;
  const y0 = a.y;
  const y1 = ahead ? ahead[3] : standHeight(v, a.x + fx * HOP.ahead, a.z + fz * HOP.ahead);
  const rise = Math.abs(y1 - (here ? here[3] : y0));
  if (rise <= HOP.minRise) return false;
  a.hop = {
    x0: a.x,
    z0: a.z,
    y0,
    x1: a.x + fx * HOP.ahead,
    z1: a.z + fz * HOP.ahead,
    y1,
    apex: (HOP.base + HOP.perRise * rise) * a.spec.scale,
    t: 0,
  };
  a.state = 'hop';
  return true;
}

/** One step of an animal: its state, its place and its pose. */
export function stepAnimal(
  a: Animal,
  dt: number,
  v: HerdView,
  herd: readonly Animal[],
  time = 0,
): void {
  a.left -= dt;
  let moving = false;
  if (a.state === 'hop' && a.hop) {
    const h = a.hop;
    h.t = Math.min(HOP.s, h.t + dt);
    const f = h.t / HOP.s;
    a.x = h.x0 + (h.x1 - h.x0) * f;
    a.z = h.z0 + (h.z1 - h.z0) * f;
    a.y = h.y0 + (h.y1 - h.y0) * f + h.apex * 4 * f * (1 - f);
    moving = true;
    if (f >= 1) {
      a.hop = null;
      a.state = 'walk';
    }
  } else if (a.state === 'walk' && a.target) {
    const dx = a.target.x - a.x;
    const dz = a.target.z - a.z;
    const d = Math.hypot(dx, dz);
    // Heading 0 faces model +x; a turn of h faces (cos h, −sin h).
    const want = Math.atan2(-dz, dx);
    const off = wrap(want - a.heading);
    a.heading = wrap(a.heading + Math.sign(off) * Math.min(Math.abs(off), TURN_RATE * dt));
    const rest = Math.abs(wrap(want - a.heading));
    if (d <= ARRIVE_M || a.left <= 0) chooseNext(a, v, herd);
    else if (rest < FACING_RAD && d > 0.05) {
      if (v.lot.reducedMotion() || !startHop(a, v)) {
        let s = Math.min(d, a.kind.speed * Math.sqrt(a.spec.scale) * dt);
        if (rest > SLOW_RAD) s /= 2;
        a.x += Math.cos(a.heading) * s;
        a.z -= Math.sin(a.heading) * s;
      }
      moving = true;
    }
  } else if (a.state === 'peck') {
    a.peckT += dt;
    const f = a.peckT / PECK_S;
    a.pitchTo =
      f < 0.3
        ? a.kind.graze * (f / 0.3)
        : f < 0.55
          ? a.kind.graze
          : a.kind.graze * (1 - (f - 0.55) / 0.45);
    if (a.peckT >= PECK_S) {
      a.peckT = 0;
      a.pecks -= 1;
      if (a.pecks <= 0) chooseNext(a, v, herd);
    }
  } else if (a.left <= 0) chooseNext(a, v, herd);
  if (a.state === 'idle' && v.random() < 0.5 * dt) a.lookTo = v.random() - 0.5;
  if (a.state !== 'hop') a.y += (standHeight(v, a.x, a.z) - a.y) * Math.min(1, HEIGHT_RATE * dt);
  const nod = a.state === 'graze' ? 0.06 * Math.sin(7 * time + 3 * a.spec.x) : 0;
  a.pitch += (a.pitchTo + nod - a.pitch) * Math.min(1, PITCH_RATE * dt);
  a.look += (a.lookTo - a.look) * Math.min(1, LOOK_RATE * dt);
  if (moving) a.phase += a.kind.gait * 2 * Math.PI * dt;
  else a.phase += (Math.round(a.phase / Math.PI) * Math.PI - a.phase) * Math.min(1, 8 * dt);
  place(a, moving ? 1 : 0);
}

/** Poses the rig: 0 standing, 1 walking; a hop tucks the legs and tilts the body. */
function place(a: Animal, moving: number): void {
  const hopping = a.state === 'hop';
  a.root.position.set(a.x, a.y, a.z);
  a.root.rotation.y = a.heading;
  for (const l of a.legs)
    l.node.rotation.z = hopping ? -0.5 : a.kind.legAmp * Math.sin(a.phase + l.offset);
  if (a.body) {
    a.body.position.y = moving ? BOB * a.spec.scale * Math.abs(Math.sin(a.phase)) : 0;
    a.body.rotation.z = hopping ? 0.15 : 0;
  }
  if (a.head) {
    a.head.rotation.y = a.look;
    a.head.rotation.z = a.pitch + (moving ? 0.05 * Math.sin(2 * a.phase) : 0);
  }
}
