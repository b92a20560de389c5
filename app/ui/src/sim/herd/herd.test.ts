import { describe, expect, it } from 'vitest';
import {
  BufferGeometry,
  Float32BufferAttribute,
  Group,
  Mesh,
  MeshStandardMaterial,
  Vector3,
  type Object3D,
} from 'three';
import { makeHerd, type HerdBed, type HerdLot } from './herd';
import { cutHerd, type CutMesh } from './cut';
import { HERDS, herdKind, type HomeSpot } from './table';
import {
  colorOf,
  convexHull,
  isSolidPart,
  knownBox,
  MODEL_BUILDERS,
  modelSeed,
  propBuilder,
  seededRandom,
} from '../models';

const DEG = Math.PI / 180;

/** The 12 triangles of a box given in an animal's frame (forward, up, right), in model space. */
function boxIn(
  s: HomeSpot | null,
  c: [number, number, number],
  size: [number, number, number],
): number[] {
  const out: number[] = [];
  const corners = (i: number) => [0, 1, 2].map((a) => c[a] + ((i >> a) & 1 ? 0.5 : -0.5) * size[a]);
  const faces = [
    [0, 1, 3, 2],
    [4, 6, 7, 5],
    [0, 4, 5, 1],
    [2, 3, 7, 6],
    [0, 2, 6, 4],
    [1, 5, 7, 3],
  ];
  const model = ([f, u, r]: number[]) => {
    if (!s) return [f, u, r];
    const co = Math.cos(s.yaw * DEG);
    const n = Math.sin(s.yaw * DEG);
    return [s.x + f * co + r * n, u + s.h, -f * n + r * co - s.y];
  };
  for (const [a, b, cc, d] of faces)
    for (const tri of [
      [a, b, cc],
      [a, cc, d],
    ])
      for (const i of tri) out.push(...model(corners(i)));
  return out;
}

function goat(s: HomeSpot): number[] {
  const k = s.scale;
  const legs = [
    [0.25, -0.1],
    [0.25, 0.1],
    [-0.25, -0.1],
    [-0.25, 0.1],
  ].flatMap(([f, r]) => boxIn(s, [f * k, 0.18 * k, r * k], [0.06 * k, 0.36 * k, 0.06 * k]));
  return [
    ...boxIn(s, [0, 0.55 * k, 0], [0.7 * k, 0.3 * k, 0.3 * k]),
    ...boxIn(s, [0.42 * k, 0.72 * k, 0], [0.15 * k, 0.15 * k, 0.15 * k]),
    ...legs,
  ];
}

// Each solid part becomes one hull mesh named by its part, as the model generator writes it.
const asWritten = (id: string): CutMesh[] =>
  (Object.hasOwn(MODEL_BUILDERS, id) ? MODEL_BUILDERS[id] : propBuilder(id)!)
    .build(seededRandom(modelSeed(id)))
    .filter(isSolidPart)
    .map((p) => ({
      material: p.name,
      color: colorOf(p.color),
      positions: convexHull(p.pts).flatMap((t) => t.flat()),
    }));

describe('herds', () => {
  it.each([
    ['goats', 'livestock'],
    ['dairyCow', 'livestock'],
    ['coop', 'birds'],
    ['duckHouse', 'birds'],
    ['chickenTractor', 'penned'],
    ['bed', null],
  ])('herdKind(%s) is %s', (id, kind) => {
    expect(herdKind(id)).toBe(kind);
  });

  it('cuts the goats file into two animals of six parts, the model losing exactly their triangles', () => {
    const spec = HERDS.goats;
    const [g1, g2] = spec.animals;
    const stray = boxIn({ ...g1, x: 3, y: 3 }, [0, 0.3, 0], [0.2, 0.2, 0.2]);
    const meshes: CutMesh[] = [
      {
        material: 'goatBrown',
        color: [0.5, 0.3, 0.2],
        positions: [...goat(g1), ...goat(g2), ...stray],
      },
      { material: 'wood', color: [0.4, 0.3, 0.2], positions: boxIn(null, [0, 0.5, 0], [1, 1, 1]) },
    ];
    const cut = cutHerd(spec, meshes);
    expect(cut.animals.map((a) => a.parts.map((p) => p.name).sort())).toEqual([
      ['body', 'head', 'legBL', 'legBR', 'legFL', 'legFR'],
      ['body', 'head', 'legBL', 'legBR', 'legFL', 'legFR'],
    ]);
    // 2 goats × 6 boxes × 12 triangles leave; the stray island beyond reach stays, as does the wood.
    expect(cut.kept[0]).toHaveLength(12);
    expect(cut.kept[1]).toHaveLength(12);
    const head = cut.animals[1].parts.find((p) => p.name === 'head');
    expect(head?.pivot.map((v) => +v.toFixed(4))).toEqual(
      [0.17 * 0.85, 0.53 * 0.85, 0].map((v) => +v.toFixed(4)),
    );
    const leg = cut.animals[0].parts.find((p) => p.name === 'legFR');
    expect(leg?.pivot.map((v) => +v.toFixed(4))).toEqual([0.25, 0.36, 0.1]);
  });

  const FOUR = ['body', 'head', 'legBL', 'legBR', 'legFL', 'legFR'];
  const TWO = ['body', 'head', 'legL', 'legR'];
  it.each([
    ['goats', [FOUR, FOUR]],
    ['pigs', [FOUR, FOUR]],
    ['sheep', [FOUR, FOUR, FOUR]],
    ['dairyCow', [FOUR]],
    ['coop', [TWO, TWO, TWO]],
    ['chickenTractor', [TWO, TWO, TWO]],
    ['eggMobile', [TWO, TWO, TWO]],
    ['turkeyPen', [TWO, TWO]],
    ['duckHouse', [TWO, TWO, TWO]],
  ])('the %s model carries its animals, each cut into body, head and legs', (id, parts) => {
    const meshes = asWritten(id);
    const cut = cutHerd(HERDS[id], meshes);
    expect(cut.animals.map((a) => a.parts.map((p) => p.name).sort())).toEqual(parts);
    // The model loses exactly the animals' triangles, and keeps every other part.
    const taken = meshes.reduce((n, m, i) => n + m.positions.length / 9 - cut.kept[i].length, 0);
    const animalTris = cut.animals.reduce(
      (n, a) => n + a.parts.reduce((k, p) => k + p.positions.length / 9, 0),
      0,
    );
    expect(taken).toBe(animalTris);
    meshes.forEach((m, i) => {
      if (!HERDS[id].materials.includes(m.material))
        expect(cut.kept[i]).toHaveLength(m.positions.length / 9);
    });
    // The file spans its known box, animals and all.
    const box = knownBox(id)!;
    const pts = meshes.flatMap((m) => [...m.positions]);
    for (let a = 0; a < 3; a++) {
      const axis = pts.filter((_, j) => j % 3 === a);
      expect(Math.min(...axis)).toBeGreaterThan(box[a] - 0.02);
      expect(Math.max(...axis)).toBeLessThan(box[a + 3] + 0.02);
    }
  });

  it('an animal without a body stays in the model', () => {
    const s = HERDS.goats.animals[0];
    const legsOnly = boxIn(s, [0.25, 0.18, 0.1], [0.06, 0.36, 0.06]);
    const cut = cutHerd(HERDS.goats, [{ material: 'hoof', color: [0, 0, 0], positions: legsOnly }]);
    expect(cut.animals).toEqual([]);
    expect(cut.kept[0]).toHaveLength(12);
  });
});

function goatsModel(): Group {
  const [g1, g2] = HERDS.goats.animals;
  const geo = new BufferGeometry();
  geo.setAttribute('position', new Float32BufferAttribute([...goat(g1), ...goat(g2)], 3));
  const root = new Group();
  root.add(new Mesh(geo, new MeshStandardMaterial({ name: 'goatBrown' })));
  root.add(new Mesh(new BufferGeometry(), new MeshStandardMaterial({ name: 'wood' })));
  return root;
}

/** A model as its file holds it: one mesh per solid part, its material named by the part. */
function fileModel(id: string): Group {
  const root = new Group();
  for (const m of asWritten(id)) {
    const g = new BufferGeometry();
    g.setAttribute('position', new Float32BufferAttribute([...m.positions], 3));
    root.add(new Mesh(g, new MeshStandardMaterial({ name: m.material })));
  }
  return root;
}

interface LotState {
  night: boolean;
  reduced: boolean;
  half: number;
  fences: [number, number][][];
  gardens: HerdBed[];
  version: number;
}

/** A lot for a herd: its state to change, and the reports the herd made (with herd time). */
function testLot(o: Partial<LotState> = {}) {
  const st: LotState = {
    night: false,
    reduced: false,
    half: Infinity,
    fences: [],
    gardens: [],
    version: 0,
    ...o,
  };
  const calls = { loose: [] as string[][], garden: [] as string[][] };
  const lot: HerdLot = {
    night: () => st.night,
    reducedMotion: () => st.reduced,
    version: () => st.version,
    half: () => st.half,
    fences: () => st.fences,
    gardens: () => st.gardens,
    ground: () => 0,
    onLoose: (uid, kind) => calls.loose.push([uid, kind]),
    onGarden: (uid, bed, kind) => calls.garden.push([uid, bed, kind]),
  };
  return { st, lot, calls };
}

let seed = 3;
const rnd = () => (seed = (seed * 16807) % 2147483647) / 2147483647;

/** A placed house of a model on an empty lot, its herd made; the animals' roots in order. */
function placeHerd(id: string, lot: HerdLot, loaded = fileModel(id)) {
  const house = new Group();
  house.userData = { uid: 'h1', modelId: id };
  const near = loaded.clone();
  house.add(near);
  new Group().add(house);
  const herd = makeHerd(id, loaded, near, house, lot, rnd);
  if (!herd) throw new Error('no herd');
  const animals = near.children.filter((c) => c.name.startsWith('animal-'));
  return { herd, near, house, animals };
}

/** The distance between two points along the ground. */
const flat = (a: Vector3, b: Vector3) => Math.hypot(a.x - b.x, a.z - b.z);

describe('makeHerd', () => {
  it('rigs the animals, strips the placed copy and keeps goats within their speed, heading and out of the shed', () => {
    seed = 3;
    const { lot } = testLot();
    const loaded = goatsModel();
    const { herd, near, animals: goats } = placeHerd('goats', lot, loaded);
    expect(goats.map((g) => g.children.map((c) => c.name).sort())).toEqual([
      ['body', 'head', 'legBL', 'legBR', 'legFL', 'legFR'],
      ['body', 'head', 'legBL', 'legBR', 'legFL', 'legFR'],
    ]);
    expect((near.children[0] as Mesh).geometry.index?.count).toBe(0);
    expect(near.getObjectByName('herd-ticker')).toBeDefined();
    const shed = HERDS.goats.avoid[0];
    let moved = 0;
    for (let i = 0; i < 1200; i++) {
      const before = goats.map((g) => g.position.clone());
      herd.tick(0.05);
      goats.forEach((g, k) => {
        const d = flat(g.position, before[k]);
        moved += d;
        // A hop (height changing) carries the goat 0.4 m in 0.5 s; walking keeps to its speed.
        if (Math.abs(g.position.y - before[k].y) < 1e-3)
          expect(d).toBeLessThanOrEqual(0.5 * 0.05 + 1e-6);
        // A step goes within 0.7 rad of where the animal faces.
        if (d > 1e-4 && Math.abs(g.position.y - before[k].y) < 1e-3) {
          const way = Math.atan2(-(g.position.z - before[k].z), g.position.x - before[k].x);
          const off = Math.atan2(Math.sin(way - g.rotation.y), Math.cos(way - g.rotation.y));
          expect(Math.abs(off)).toBeLessThan(0.7);
        }
        const [x, y] = [g.position.x, -g.position.z];
        const inside = x > shed[0] && x < shed[1] && y > shed[2] && y < shed[3];
        expect(inside).toBe(false);
      });
    }
    expect(moved).toBeGreaterThan(0.5);
    herd.dispose();
    expect(near.children.some((c) => c.name.startsWith('animal-'))).toBe(false);
  });

  it('answers none for a model without a herd or without animals', () => {
    const { lot } = testLot();
    const g = new Group();
    expect(makeHerd('bed', goatsModel(), goatsModel(), g, lot)).toBeUndefined();
    expect(makeHerd('pigs', goatsModel(), goatsModel(), g, lot)).toBeUndefined();
  });

  it('moves animals at 0.3 of the pace with reduced motion', () => {
    const run = (reduced: boolean) => {
      seed = 11;
      const { lot } = testLot({ reduced });
      const { herd, animals } = placeHerd('goats', lot, goatsModel());
      let moved = 0;
      for (let i = 0; i < 600; i++) {
        const before = animals.map((g) => g.position.clone());
        herd.tick(0.05);
        animals.forEach((g, k) => (moved = Math.max(moved, flat(g.position, before[k]))));
      }
      return moved;
    };
    expect(run(true)).toBeLessThanOrEqual(0.3 * 0.5 * 0.05 + 1e-6);
    expect(run(false)).toBeGreaterThan(0.3 * 0.5 * 0.05);
  });

  /** The farthest any animal got from the lot's centre along x or z over `seconds`. */
  const farthest = (animals: Object3D[], tick: (s: number) => void, seconds: number) => {
    let far = 0;
    const p = new Vector3();
    for (let t = 0; t < seconds; t += 0.5) {
      tick(0.5);
      for (const a of animals) {
        a.getWorldPosition(p);
        far = Math.max(far, Math.abs(p.x), Math.abs(p.z));
      }
    }
    return far;
  };

  it('fenced goats stay inside the fence and are never reported loose', () => {
    seed = 5;
    const ring: [number, number][] = [
      [-4, -4],
      [4, -4],
      [4, 4],
      [-4, 4],
    ];
    const { lot, calls } = testLot({ half: 50, fences: [ring] });
    const { herd, animals } = placeHerd('goats', lot);
    expect(farthest(animals, herd.tick, 900)).toBeLessThan(4);
    expect(calls.loose).toEqual([]);
  });

  it('unfenced goats roam beyond the lot by day, farther the longer they are out, and are reported once', () => {
    seed = 7;
    const { lot, calls } = testLot({ half: 3 });
    const { herd, animals } = placeHerd('goats', lot);
    const early = farthest(animals, herd.tick, 30);
    // After 30 s out the bound is 3 + 0.35 × 30 m at most.
    expect(early).toBeLessThanOrEqual(3 + 0.35 * 32.5);
    const late = farthest(animals, herd.tick, 600);
    expect(late).toBeGreaterThan(early);
    expect(late).toBeGreaterThan(3.5);
    expect(late).toBeLessThanOrEqual(3 + 70);
    expect(calls.loose).toEqual([['h1', 'goat']]);
  });

  it('by day hens may leave their pen; at night they go back into it and stay there', () => {
    seed = 9;
    const { lot, st } = testLot({ half: 40 });
    const { herd, animals } = placeHerd('coop', lot);
    const pen = HERDS.coop.pens[0];
    const penned = [1, 2].map((i) => animals[i]);
    const inPen = (a: Object3D) =>
      a.position.x > pen[0] &&
      a.position.x < pen[1] &&
      -a.position.z > pen[2] &&
      -a.position.z < pen[3];
    let outByDay = false;
    for (let t = 0; t < 300; t += 0.5) {
      herd.tick(0.5);
      outByDay ||= penned.some((a) => !inPen(a));
    }
    expect(outByDay).toBe(true);
    st.night = true;
    herd.tick(180);
    for (let t = 0; t < 300; t += 0.5) {
      herd.tick(0.5);
      for (const a of penned) expect(inPen(a)).toBe(true);
    }
  });

  it('reports animals in a garden bed at most once every 40 s', () => {
    seed = 13;
    const gardens = [{ uid: 'b1', x: 0, z: 0, hw: 6, hd: 6 }];
    const { lot, calls } = testLot({ gardens });
    const { herd } = placeHerd('duckHouse', lot);
    const times: number[] = [];
    for (let t = 0; t < 200; t += 0.5) {
      const before = calls.garden.length;
      herd.tick(0.5);
      if (calls.garden.length > before) times.push(t);
    }
    expect(calls.garden[0]).toEqual(['h1', 'b1', 'duck']);
    expect(times.length).toBeGreaterThanOrEqual(3);
    for (let i = 1; i < times.length; i++)
      expect(times[i] - times[i - 1]).toBeGreaterThanOrEqual(40 - 2.5);
  });

  it('a goat hops onto its platform, no higher than the hop allows; with reduced motion it never hops', () => {
    const run = (reduced: boolean) => {
      seed = 17;
      const { lot } = testLot({ reduced });
      const { herd, animals } = placeHerd('goats', lot);
      let top = 0;
      for (let t = 0; t < 600; t += 0.05) {
        herd.tick(0.05);
        for (const a of animals) top = Math.max(top, a.position.y);
      }
      return top;
    };
    const [, , , h] = HERDS.goats.platforms[0];
    const apex = (0.22 + 0.6 * h) * 1;
    const hopped = run(false);
    expect(hopped).toBeGreaterThan(h + 0.05);
    expect(hopped).toBeLessThanOrEqual(h + apex + 1e-6);
    expect(run(true)).toBeLessThanOrEqual(h + 1e-6);
  });
});
