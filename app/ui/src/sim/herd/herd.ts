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
  type Material,
} from 'three';
import { cutHerd, type CutMesh, type CutResult } from './cut';
import { ANIMAL_KINDS, HERDS, type AnimalKind, type HerdSpec, type HomeSpot } from './table';

/** What the herd reads of the lot. */
export interface HerdLot {
  /** Night on the lot. */
  night(): boolean;
  reducedMotion(): boolean;
}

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

type State = 'idle' | 'walk' | 'graze' | 'peck';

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
  target: { x: number; z: number } | null;
  phase: number;
  pitch: number;
  pitchTo: number;
  look: number;
  lookTo: number;
  pecks: number;
  peckT: number;
  pen: readonly [number, number, number, number] | null;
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

/** The herd of a placed model, or undefined for a model without one or without usable animals. */
export function makeHerd(
  id: string,
  loadedNear: Object3D,
  placedNear: Object3D,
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
  const animals: Animal[] = cut.animals.map((a) => {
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
      pen: spec.pens.find((p) => inRect(p, planX(a.spec), planZ(a.spec), 0)) ?? null,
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
    placedNear.add(root);
    place(animal);
    return animal;
  });
  const ticker = new Object3D();
  ticker.name = 'herd-ticker';
  placedNear.add(ticker);
  return {
    ticker,
    tick: (seconds) => {
      if (!placedNear.visible || !placedNear.parent) return;
      let left = seconds;
      while (left > 1e-6) {
        const dt = Math.min(STEP_MAX_S, left);
        left -= dt;
        const step = lot.reducedMotion() ? dt * REDUCED_STEP : dt;
        for (const a of animals) stepAnimal(a, step, spec, animals, lot, random);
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

/** Whether an animal may stand at (x, z). */
export function mayStand(
  a: Animal,
  x: number,
  z: number,
  spec: HerdSpec,
  herd: readonly Animal[],
  night: boolean,
): boolean {
  const u = U_SHARE * a.spec.scale;
  const bird = a.kind.pecker === true;
  if (a.pen && !(bird && !night) && inRect(a.pen, a.x, a.z, 0) && !inRect(a.pen, x, z, -u))
    return false;
  if ((!a.pen || (bird && !night)) && !bird && spec.pens.some((p) => inRect(p, x, z, u)))
    return false;
  if (spec.avoid.some((r) => inRect(r, x, z, u))) return false;
  if (spec.round.some(([rx, ry, r]) => Math.hypot(x - rx, z + ry) < r + u)) return false;
  for (const o of herd) {
    if (o === a) continue;
    const apart = APART.share * Math.max(o.spec.scale, a.spec.scale) + APART.plus;
    if (Math.hypot(o.x - x, o.z - z) < apart) return false;
  }
  return true;
}

function clearPath(
  a: Animal,
  x: number,
  z: number,
  spec: HerdSpec,
  herd: readonly Animal[],
  night: boolean,
): boolean {
  const len = Math.hypot(x - a.x, z - a.z);
  const steps = Math.max(4, Math.ceil(len / 0.8));
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    if (!mayStand(a, a.x + (x - a.x) * t, a.z + (z - a.z) * t, spec, herd, night)) return false;
  }
  return true;
}

function chooseTarget(
  a: Animal,
  spec: HerdSpec,
  herd: readonly Animal[],
  night: boolean,
  random: () => number,
): boolean {
  const range = a.kind.pecker ? spec.range * 0.8 : spec.range;
  const hx = planX(a.spec);
  const hz = planZ(a.spec);
  const cap = night ? 8 : a.kind.pecker ? 1.2 : 2.6;
  for (let i = 0; i < TRIES; i++) {
    let x: number;
    let z: number;
    if (night && a.pen) {
      const p = a.pen;
      x = p[0] + 0.2 + random() * (p[1] - p[0] - 0.4);
      z = -(p[2] + 0.2 + random() * (p[3] - p[2] - 0.4));
    } else {
      const r = (night ? Math.max(0.5, range / 2) : range) * Math.sqrt(random());
      const t = random() * Math.PI * 2;
      x = hx + r * Math.cos(t);
      z = hz + r * Math.sin(t);
    }
    let dx = x - a.x;
    let dz = z - a.z;
    const d = Math.hypot(dx, dz);
    if (d < MIN_STEP_M) continue;
    if (d > cap) {
      dx *= cap / d;
      dz *= cap / d;
    }
    if (clearPath(a, a.x + dx, a.z + dz, spec, herd, night)) {
      a.target = { x: a.x + dx, z: a.z + dz };
      return true;
    }
  }
  return false;
}

function chooseNext(
  a: Animal,
  spec: HerdSpec,
  herd: readonly Animal[],
  night: boolean,
  random: () => number,
): void {
  const m = random();
  a.pitchTo = 0;
  a.lookTo = 0;
  const home = Math.hypot(a.x - planX(a.spec), a.z - planZ(a.spec));
  if (night && home <= Math.max(1.2, spec.range)) {
    if (m < 0.7) [a.state, a.left, a.lookTo] = ['idle', 6 + 8 * random(), (random() - 0.5) * 0.4];
    else [a.state, a.left, a.pitchTo] = ['graze', 3 + 3 * random(), a.kind.graze / 2];
    return;
  }
  const walkChance = night ? 0.9 : a.kind.pecker ? 0.4 : 0.35;
  if (random() < walkChance && chooseTarget(a, spec, herd, night, random)) {
    const t = a.target ?? { x: a.x, z: a.z };
    a.state = 'walk';
    a.left = 6 + Math.hypot(t.x - a.x, t.z - a.z) / Math.max(0.1, a.kind.speed / 2);
    return;
  }
  if (a.kind.pecker && m < 0.8)
    [a.state, a.pecks, a.peckT, a.left] = ['peck', 2 + Math.floor(random() * 4), 0, 10];
  else if (m < 0.75) [a.state, a.left, a.pitchTo] = ['graze', 3 + 5 * random(), a.kind.graze];
  else [a.state, a.left, a.lookTo] = ['idle', 1.5 + 2.5 * random(), random() - 0.5];
}

/** One step of an animal: its state, its place and its pose. */
export function stepAnimal(
  a: Animal,
  dt: number,
  spec: HerdSpec,
  herd: readonly Animal[],
  lot: HerdLot,
  random: () => number,
): void {
  const night = lot.night();
  a.left -= dt;
  let moving = false;
  if (a.state === 'walk' && a.target) {
    const dx = a.target.x - a.x;
    const dz = a.target.z - a.z;
    const d = Math.hypot(dx, dz);
    // Heading 0 faces model +x; a turn of h faces (cos h, −sin h).
    const want = Math.atan2(-dz, dx);
    const off = wrap(want - a.heading);
    a.heading = wrap(a.heading + Math.sign(off) * Math.min(Math.abs(off), TURN_RATE * dt));
    const rest = Math.abs(wrap(want - a.heading));
    if (d <= ARRIVE_M || a.left <= 0) chooseNext(a, spec, herd, night, random);
    else if (rest < FACING_RAD && d > 0.05) {
      let s = Math.min(d, a.kind.speed * Math.sqrt(a.spec.scale) * dt);
      if (rest > SLOW_RAD) s /= 2;
      a.x += Math.cos(a.heading) * s;
      a.z -= Math.sin(a.heading) * s;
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
      if (a.pecks <= 0) chooseNext(a, spec, herd, night, random);
    }
  } else if (a.left <= 0) chooseNext(a, spec, herd, night, random);
  if (a.state === 'idle' && random() < 0.5 * dt) a.lookTo = random() - 0.5;
  a.y += (a.spec.h - a.y) * Math.min(1, HEIGHT_RATE * dt);
  a.pitch += (a.pitchTo - a.pitch) * Math.min(1, PITCH_RATE * dt);
  a.look += (a.lookTo - a.look) * Math.min(1, LOOK_RATE * dt);
  if (moving) a.phase += a.kind.gait * 2 * Math.PI * dt;
  else a.phase += (Math.round(a.phase / Math.PI) * Math.PI - a.phase) * Math.min(1, 8 * dt);
  place(a, moving);
}

function place(a: Animal, moving = false): void {
  a.root.position.set(a.x, a.y, a.z);
  a.root.rotation.y = a.heading;
  for (const l of a.legs) l.node.rotation.z = a.kind.legAmp * Math.sin(a.phase + l.offset);
  if (a.body) a.body.position.y = moving ? BOB * a.spec.scale * Math.abs(Math.sin(a.phase)) : 0;
  if (a.head) {
    a.head.rotation.y = a.look;
    a.head.rotation.z = a.pitch + (moving ? 0.05 * Math.sin(2 * a.phase) : 0);
  }
}
