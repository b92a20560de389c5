// The nine herds ticking on one lot (each housing model as its file holds it, cut once): the time
// one frame's herd step takes, with a bed and a fence on the lot.
import { afterAll, bench, describe } from 'vitest';
import { BufferGeometry, Float32BufferAttribute, Group, Mesh, MeshStandardMaterial } from 'three';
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

const ROUNDS = 200;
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
const frame = () => {
  for (const h of herds) h.tick(1 / 60);
};

afterAll(() => {
  const t = performance.now();
  for (let i = 0; i < ROUNDS; i++) frame();
  const ms = (performance.now() - t) / ROUNDS;
  process.stdout.write(
    `AIM\tnine herds ticking, one frame\t${ms.toFixed(3)}\t-\t-\t-\t< ${AIM_MS} ms\t${ms < AIM_MS ? 'met' : 'MISSED'}\n`,
  );
}, HOOK_MS);

describe('herds on a lot', () => {
  bench('nine herds, one frame', frame, { time: 500 });
});
