// The nine herds and eight people doing chores on one lot (each housing model as its file holds
// it, cut once; the people walking round the houses, a bed and a woodpile): the time one frame's
// herd and walker steps take, with a fence on the lot.
import { afterAll, bench, describe } from 'vitest';
import {
  BoxGeometry,
  BufferGeometry,
  Float32BufferAttribute,
  Group,
  Mesh,
  MeshStandardMaterial,
  type Object3D,
} from 'three';
import { makeHerd, type Herd, type HerdLot } from './herd';
import { HERDS } from './table';
import {
  colorOf,
  convexHull,
  isSolidPart,
  MODEL_BUILDERS,
  modelSeed,
  propBuilder,
  seededRandom,
} from '../models';
import type { DesignLayout } from '../design/types';
import type { CatalogItem } from '../types';
import { choreSite, type ChoresApp } from '../chores/walk-part';
import { ChoreWalker, type ChoreWorker } from '../chores/walker';

/** A minute on the lot at 60 frames a second: long enough for every person to pick a few jobs. */
const ROUNDS = 3600;
const HOOK_MS = 60_000;
const AIM_MS = 1;

/** One mesh per solid part, its material named by the part, as the model file holds it. */
function fileModel(id: string): Group {
  const root = new Group();
  const builder = Object.hasOwn(MODEL_BUILDERS, id) ? MODEL_BUILDERS[id] : propBuilder(id)!;
  for (const p of builder.build(seededRandom(modelSeed(id))).filter(isSolidPart)) {
    const g = new BufferGeometry();
    g.setAttribute('position', new Float32BufferAttribute(convexHull(p.pts).flat(2), 3));
    const [r, gr, b] = colorOf(p.color);
    const m = new MeshStandardMaterial({ name: p.name });
    m.color.setRGB(r, gr, b);
    root.add(new Mesh(g, m));
  }
  return root;
}

const lot: HerdLot = {
  night: () => false,
  reducedMotion: () => false,
  version: () => 0,
  half: () => 30,
  fences: () => [
    [
      [-20, -20],
      [0, -20],
      [0, 0],
      [-20, 0],
    ],
  ],
  gardens: () => [{ uid: 'bed', x: 5, z: 5, hw: 1.2, hd: 0.6 }],
  ground: () => 0,
  onLoose: () => {},
  onGarden: () => {},
};
const scene = new Group();
const herds: Herd[] = Object.keys(HERDS).map((id, i) => {
  const loaded = fileModel(id);
  const house = new Group();
  house.userData = { uid: `h${i}`, modelId: id };
  house.position.set((i % 3) * 12 - 12, 0, Math.floor(i / 3) * 12 - 12);
  const near = loaded.clone();
  house.add(near);
  scene.add(house);
  scene.updateMatrixWorld(true);
  const h = makeHerd(id, loaded, near, house, lot);
  if (!h) throw new Error(`no herd in ${id}`);
  return h;
});
// The people's lot: the herd houses, a bed and a woodpile as placed things, five adults and three kids.
const LOT_HALF = 30;
const SUMMER = { leaf: 1, snow: 0, fall: 0, bloom: 0.2, dry: 0 };
const PEOPLE = ['man', 'woman', 'man', 'woman', 'man', 'kid', 'kid', 'kid'];
const byId = new Map<string, CatalogItem>();
const objects = new Map<string, Object3D>();
const items: DesignLayout['items'] = [];
const place = (uid: string, builder: string, obj: Object3D, x: number, z: number) => {
  byId.set(builder, { id: builder, builder, name: builder, category: 'Food' } as CatalogItem);
  obj.position.set(x, obj.position.y, z);
  obj.updateMatrixWorld(true);
  objects.set(uid, obj);
  items.push({ uid, id: builder, x, z, rot: 0 });
};
scene.children.forEach((house, i) =>
  place(`h${i}`, house.userData.modelId as string, house, house.position.x, house.position.z),
);
place('bed', 'bed', new Mesh(new BoxGeometry(2.4, 0.4, 1.2)), 5, 5);
place('wood', 'firewood', new Mesh(new BoxGeometry(2.4, 1.2, 0.8)), -5, 18);
const workers: ChoreWorker[] = PEOPLE.map((builder, i) => {
  const body = new Group();
  const x = (i - 3.5) * 3;
  place(`p${i}`, builder, body, x, 24);
  return {
    uid: `p${i}`,
    anchor: { x, z: 24, rot: 0 },
    kid: builder === 'kid',
    manual: false,
    put: (px, py, pz, heading) => {
      body.position.set(px, py, pz);
      body.rotation.y = heading;
    },
    show: (v) => (body.visible = v),
    play: () => {},
    hold: () => {},
    release: () => {},
  };
});
const choresApp = {
  state: { items },
  catalog: { byId },
  objects,
  world: { half: LOT_HALF, time: 10, doy: 180, biome: { id: 'appalachian' } },
  ground: { groundY: () => 0 },
} as unknown as ChoresApp;
let draw = 0;
const walker = new ChoreWalker(
  () => choreSite(choresApp, SUMMER),
  // A fixed sequence of draws, so every run walks the same way.
  () => (draw = (draw * 16807 + 1) % 2147483647) / 2147483647,
);

const herdStep = () => {
  for (const h of herds) h.tick(1 / 60);
};
const walkerStep = () => {
  walker.tick(1 / 60, workers);
};
const frame = () => {
  herdStep();
  walkerStep();
};

/** The mean and 99th-percentile time (ms) of one call over the rounds. */
const timeOf = (step: () => void): { mean: number; p99: number } => {
  const each: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    const t = performance.now();
    step();
    each.push(performance.now() - t);
  }
  each.sort((a, b) => a - b);
  return { mean: each.reduce((s, v) => s + v, 0) / ROUNDS, p99: each[Math.floor(0.99 * ROUNDS)] };
};

afterAll(() => {
  const herds = timeOf(herdStep);
  const walkers = timeOf(walkerStep);
  const both = timeOf(frame);
  const ms = both.mean;
  const f = (t: { mean: number; p99: number }) =>
    `${t.mean.toFixed(3)} ms (p99 ${t.p99.toFixed(3)} ms)`;
  process.stdout.write(
    `a minute on the lot, mean a frame: nine herds ${f(herds)}, eight walkers ${f(walkers)}, both ${f(both)}\n` +
      `AIM\tnine herds and eight walkers ticking, one frame\t${ms.toFixed(3)}\t-\t-\t-\t< ${AIM_MS} ms\t${ms < AIM_MS ? 'met' : 'MISSED'}\n`,
  );
}, HOOK_MS);

describe('herds and people on a lot', () => {
  bench('nine herds, one frame', herdStep, { time: 500 });
  bench('eight walkers, one frame', walkerStep, { time: 500 });
  bench('nine herds and eight walkers, one frame', frame, { time: 500 });
});
