import { describe, expect, it } from 'vitest';
import { BufferGeometry, Float32BufferAttribute, Group, Mesh, MeshStandardMaterial } from 'three';
import { makeHerd } from './herd';
import { cutHerd, type CutMesh } from './cut';
import { HERDS, herdKind, type HomeSpot } from './table';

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

describe('makeHerd', () => {
  const lot = (night = false, reduced = false) => ({
    night: () => night,
    reducedMotion: () => reduced,
  });
  let seed = 3;
  const rnd = () => (seed = (seed * 16807) % 2147483647) / 2147483647;

  it('rigs the animals, strips the placed copy and keeps goats within their speed and out of the shed', () => {
    const loaded = goatsModel();
    const placed = loaded.clone();
    new Group().add(placed);
    const herd = makeHerd('goats', loaded, placed, lot(), rnd);
    if (!herd) throw new Error('no herd');
    const goats = placed.children.filter((c) => c.name === 'animal-goat');
    expect(goats.map((g) => g.children.map((c) => c.name).sort())).toEqual([
      ['body', 'head', 'legBL', 'legBR', 'legFL', 'legFR'],
      ['body', 'head', 'legBL', 'legBR', 'legFL', 'legFR'],
    ]);
    expect((placed.children[0] as Mesh).geometry.index?.count).toBe(0);
    expect(placed.getObjectByName('herd-ticker')).toBeDefined();
    const shed = HERDS.goats.avoid[0];
    let moved = 0;
    for (let i = 0; i < 1200; i++) {
      const before = goats.map((g) => g.position.clone());
      herd.tick(0.05);
      goats.forEach((g, k) => {
        const d = g.position.distanceTo(before[k]);
        moved += d;
        expect(d).toBeLessThanOrEqual(0.5 * 0.05 + 1e-6);
        const [x, y] = [g.position.x, -g.position.z];
        const inside = x > shed[0] && x < shed[1] && y > shed[2] && y < shed[3];
        expect(inside).toBe(false);
      });
    }
    expect(moved).toBeGreaterThan(0.5);
    herd.dispose();
    expect(placed.children.some((c) => c.name.startsWith('animal-'))).toBe(false);
  });

  it('answers none for a model without a herd or without animals', () => {
    expect(makeHerd('bed', goatsModel(), goatsModel(), lot())).toBeUndefined();
    expect(makeHerd('pigs', goatsModel(), goatsModel(), lot())).toBeUndefined();
  });

  it('moves animals at 0.3 of the pace with reduced motion', () => {
    const run = (reduced: boolean) => {
      seed = 11;
      const loaded = goatsModel();
      const placed = loaded.clone();
      new Group().add(placed);
      const herd = makeHerd('goats', loaded, placed, lot(false, reduced), rnd);
      let moved = 0;
      const goats = placed.children.filter((c) => c.name === 'animal-goat');
      for (let i = 0; i < 600; i++) {
        const before = goats.map((g) => g.position.clone());
        herd?.tick(0.05);
        goats.forEach((g, k) => (moved = Math.max(moved, g.position.distanceTo(before[k]))));
      }
      return moved;
    };
    expect(run(true)).toBeLessThanOrEqual(0.3 * 0.5 * 0.05 + 1e-6);
    expect(run(false)).toBeGreaterThan(0.3 * 0.5 * 0.05);
  });
});
