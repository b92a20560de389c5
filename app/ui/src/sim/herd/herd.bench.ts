// Nine herds ticking on a lot (nine copies of a two-goat house, cut once): the time one frame's
// herd step takes. The people walking to their chores are not built yet and are not counted.
import { afterAll, bench, describe } from 'vitest';
import {
  BoxGeometry,
  BufferGeometry,
  Float32BufferAttribute,
  Group,
  Matrix4,
  Mesh,
  MeshStandardMaterial,
} from 'three';
import { makeHerd, type Herd } from './herd';
import { HERDS, type HomeSpot } from './table';

const ROUNDS = 200;
const HOOK_MS = 60_000;
const AIM_MS = 1;
const DEG = Math.PI / 180;

/** A box in an animal's frame (forward, up, right) as triangles in the model's space. */
function box(s: HomeSpot, c: [number, number, number], size: [number, number, number]): number[] {
  const g = new BoxGeometry(...size).toNonIndexed();
  const m = new Matrix4()
    .makeRotationY(s.yaw * DEG)
    .setPosition(s.x, s.h, -s.y)
    .multiply(new Matrix4().makeTranslation(...c));
  g.applyMatrix4(m);
  return Array.from(g.getAttribute('position').array);
}

function goatHouse(): Group {
  const pts = HERDS.goats.animals.flatMap((s) => {
    const k = s.scale;
    const legs = [-0.25, 0.25].flatMap((f) =>
      [-0.1, 0.1].flatMap((r) => box(s, [f * k, 0.18 * k, r * k], [0.06 * k, 0.36 * k, 0.06 * k])),
    );
    return [
      ...box(s, [0, 0.55 * k, 0], [0.7 * k, 0.3 * k, 0.3 * k]),
      ...box(s, [0.42 * k, 0.72 * k, 0], [0.15 * k, 0.15 * k, 0.15 * k]),
      ...legs,
    ];
  });
  const geo = new BufferGeometry();
  geo.setAttribute('position', new Float32BufferAttribute(pts, 3));
  const root = new Group();
  root.add(new Mesh(geo, new MeshStandardMaterial({ name: 'goatBrown' })));
  return root;
}

const lot = { night: () => false, reducedMotion: () => false };
const loaded = goatHouse();
const scene = new Group();
const herds: Herd[] = Array.from({ length: 9 }, (_, i) => {
  const placed = loaded.clone();
  placed.position.set((i % 3) * 12, 0, Math.floor(i / 3) * 12);
  scene.add(placed);
  const h = makeHerd('goats', loaded, placed, lot);
  if (!h) throw new Error('no herd');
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
