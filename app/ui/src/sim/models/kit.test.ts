import { describe, expect, it } from 'vitest';
import { Mesh, type PlaneGeometry } from 'three';
import { addSnow, materialPatches } from './surface';
import {
  blobAlpha,
  facetMaterial,
  blobSize,
  buildLowPoly,
  convexHull,
  cssRgb,
  DETAILED_NAMES,
  dot,
  fnv1a,
  footprintOf,
  hullArrays,
  knownBox,
  linearColor,
  lowPolyModel,
  makeModelObject,
  modelDataOf,
  modelSeed,
  MODEL_BUILDERS,
  normalize,
  seededRandom,
  sub,
  cross,
  WIND_PIVOT,
  type Box6,
  type Vec3,
} from './index';

describe('seeds', () => {
  it('Mulberry32 from seed 1 gives the generator’s known first values', () => {
    const r = seededRandom(1);
    expect([r(), r(), r()]).toEqual([0.6270739405881613, 0.002735721180215478, 0.5274470399599522]);
  });

  it('FNV-1a of the id seeds the builder', () => {
    expect(fnv1a('cabin')).toBe(0x97cbb392);
    expect(modelSeed('cabin')).toBe(4038703);
    expect(fnv1a('')).toBe(0x811c9dc5);
  });

  it('the same id builds identical buffers twice; another id differs', () => {
    const a = buildLowPoly('cabin');
    const b = buildLowPoly('cabin');
    expect(b.arrays.position).toEqual(a.arrays.position);
    expect(b.arrays.color).toEqual(a.arrays.color);
    expect(buildLowPoly('apple').arrays.color).not.toEqual(buildLowPoly('peach').arrays.color);
  });
});

/** Checks that every point lies on or inside every face and that every edge has two faces. */
function expectClosedHull(points: Vec3[], tris: [Vec3, Vec3, Vec3][]): void {
  const edges = new Map<string, number>();
  const key = (p: Vec3) => p.join(',');
  let outside = -Infinity;
  for (const t of tris) {
    const n = normalize(cross(sub(t[1], t[0]), sub(t[2], t[0])));
    for (const p of points) outside = Math.max(outside, dot(n, sub(p, t[0])));
    for (let e = 0; e < 3; e++) {
      const k = `${key(t[e])}|${key(t[(e + 1) % 3])}`;
      edges.set(k, (edges.get(k) ?? 0) + 1);
    }
  }
  expect(outside).toBeLessThan(1e-6);
  const unpaired = [...edges].filter(([k, n]) => {
    const [a, b] = k.split('|');
    return n !== 1 || edges.get(`${b}|${a}`) !== 1;
  });
  expect(unpaired).toEqual([]);
}

describe('convexHull', () => {
  const cube: Vec3[] = [];
  for (const x of [0, 1]) for (const y of [0, 1]) for (const z of [0, 1]) cube.push([x, y, z]);

  it('a cube with points inside and on its faces gives its 12 outward triangles', () => {
    const pts: Vec3[] = [...cube, [0.5, 0.5, 0.5], [0.2, 0.7, 0.4], [0.5, 0.5, 1], [0, 0.5, 0.5]];
    const tris = convexHull(pts);
    expect(tris).toHaveLength(12);
    expectClosedHull(pts, tris);
    const centre: Vec3 = [0.5, 0.5, 0.5];
    for (const t of tris)
      expect(dot(cross(sub(t[1], t[0]), sub(t[2], t[0])), sub(t[0], centre))).toBeGreaterThan(0);
  });

  it('a random cloud gives a closed hull holding every point', () => {
    const r = seededRandom(7);
    const pts: Vec3[] = Array.from({ length: 300 }, () => [r() * 3 - 1, r() * 2, r() - 0.5]);
    const tris = convexHull(pts);
    expect(tris.length).toBeGreaterThan(10);
    expectClosedHull(pts, tris);
  });

  it.each([
    [
      'fewer than four points',
      [
        [0, 0, 0],
        [1, 0, 0],
        [0, 1, 0],
      ],
    ],
    ['points on a line', Array.from({ length: 8 }, (_, i) => [i, 2 * i, 0])],
    ['points in a plane', Array.from({ length: 12 }, (_, i) => [i % 4, Math.floor(i / 4), 0.5])],
    ['one point repeated', Array.from({ length: 6 }, () => [1, 1, 1])],
  ] as [string, Vec3[]][])('%s give no triangles', (_name, pts) => {
    expect(convexHull(pts)).toEqual([]);
  });
});

describe('faceted mesh', () => {
  const box = (y0: number): Vec3[] => cube(y0);
  function cube(y0: number): Vec3[] {
    const out: Vec3[] = [];
    for (const x of [0, 1])
      for (const y of [y0, y0 + 1]) for (const z of [0, 1]) out.push([x, y, z]);
    return out;
  }

  it('each face of a box gets one shade within the variation; emit is carried per vertex', () => {
    const a = hullArrays([{ name: 'b', color: [1, 1, 1], pts: box(3), emit: 0.4 }], 0.12, 5);
    expect(a.position.length / 9).toBe(12);
    const shades = new Map<string, Set<string>>();
    for (let v = 0; v < a.emit.length; v++) {
      const n = [a.normal[v * 3], a.normal[v * 3 + 1], a.normal[v * 3 + 2]]
        .map((c) => c.toFixed(3))
        .join(',');
      const c = a.color[v * 3];
      expect(c).toBeGreaterThanOrEqual(0.88);
      expect(c).toBeLessThanOrEqual(1.12);
      expect(a.color[v * 3 + 1]).toBe(c);
      if (!shades.has(n)) shades.set(n, new Set());
      shades.get(n)!.add(c.toFixed(6));
      expect(a.emit[v]).toBeCloseTo(0.4);
    }
    expect(shades.size).toBe(6);
    for (const s of shades.values()) expect(s.size).toBe(1);
  });

  it('darkens toward the ground by up to a tenth', () => {
    const a = hullArrays([{ name: 'b', color: [1, 1, 1], pts: box(0) }], 0, 1);
    for (let v = 0; v < a.emit.length; v++) {
      expect(a.color[v * 3]).toBeCloseTo(0.9 + 0.1 * Math.min(1, a.position[v * 3 + 1] / 2.5), 6);
      expect(a.emit[v]).toBe(0);
    }
  });

  it('a part with fewer than four points adds nothing', () => {
    const a = hullArrays(
      [
        {
          name: 'flat',
          color: [1, 0, 0],
          pts: [
            [0, 0, 0],
            [1, 0, 0],
            [0, 1, 0],
          ],
        },
      ],
      0.12,
      1,
    );
    expect(a.position.length).toBe(0);
  });
});

describe('colours', () => {
  it.each([
    ['#FFFFFF', [1, 1, 1]],
    ['#000000', [0, 0, 0]],
    ['#808080', [0.21953, 0.21953, 0.21953]],
    ['#6F9E50', [(0x6f / 255) ** 2.2, (0x9e / 255) ** 2.2, (0x50 / 255) ** 2.2]],
  ] as [string, number[]][])('linearColor(%s)', (hex, want) => {
    linearColor(hex).forEach((c, i) => expect(c).toBeCloseTo(want[i], 4));
  });

  it.each([
    [[1, 1, 1], 'rgb(255 255 255)'],
    [[0.21953, 0.21953, 0.21953], 'rgb(128 128 128)'],
    [[2, -1, 0], 'rgb(255 0 0)'],
    ['#abcdef', '#abcdef'],
  ] as [[number, number, number] | string, string][])('cssRgb(%j)', (c, want) => {
    expect(cssRgb(c)).toBe(want);
  });
});

describe('registry', () => {
  it.each([
    ['cabin', 'Shed cabin'],
    ['vtcottage', 'Cabin kit: Vermont Cottage B 16×20'],
    ['wind', 'Wind turbine'],
    ['panel200', 'Folding solar panel'],
    ['batteryBig', 'Power station (large)'],
    ['kid', 'Person (kid)'],
    ['greywater', 'Greywater basins'],
  ])('%s is labelled "%s"', (id, label) => {
    expect(MODEL_BUILDERS[id].label).toBe(label);
  });

  it('every builder makes a finite, non-empty model standing on the ground', () => {
    expect(Object.keys(MODEL_BUILDERS)).toHaveLength(121);
    const faults: string[] = [];
    for (const id of Object.keys(MODEL_BUILDERS)) {
      const m = buildLowPoly(id);
      if (m.arrays.position.length === 0) faults.push(`${id}: empty`);
      if (!m.arrays.position.every(Number.isFinite)) faults.push(`${id}: not finite`);
      if (m.box[1] <= -0.06) faults.push(`${id}: sinks to ${m.box[1]}`);
      if (m.box[4] <= 0.01) faults.push(`${id}: flat`);
      if (!m.arrays.emit.every((e) => e >= 0 && e <= 1)) faults.push(`${id}: emit outside 0..1`);
      if (!m.lights.every((l) => l.intensity > 0)) faults.push(`${id}: dark lamp`);
    }
    expect(faults).toEqual([]);
  }, 30_000);

  it('the cabin keeps its given walls, roof and two warm porch lamps', () => {
    const m = lowPolyModel('cabin');
    expect(m.box[0]).toBeCloseTo(-2.45);
    expect(m.box[3]).toBeCloseTo(2.45);
    expect(m.box[2]).toBeCloseTo(-1.95);
    expect(m.lights.map((l) => [l.pos, l.intensity])).toEqual([
      [[-1.85, 1.62, 3.1], 2.2],
      [[1.85, 1.62, 3.1], 2.2],
    ]);
    expect(m.lights[0].color).toEqual([1, 0.72, 0.38]);
  });

  it('the wind turbine turns its rotor about x at 2.2 around the pivot', () => {
    const m = lowPolyModel('wind');
    expect(m.rotor?.pivot).toEqual([0.42, 7.2, 0]);
    expect(m.rotor?.axis).toBe('x');
    expect(m.rotor?.speed).toBe(2.2);
    // Moved so the pivot is at the origin: the blades reach out about equally in y and z.
    const p = m.rotor!.arrays.position;
    let maxR = 0;
    for (let i = 0; i < p.length; i += 3) maxR = Math.max(maxR, Math.hypot(p[i + 1], p[i + 2]));
    expect(maxR).toBeGreaterThan(1.5);
    expect(maxR).toBeLessThan(2.2);
    // The rotor's box, moved back to the pivot, is part of the model's box.
    expect(m.box[4]).toBeGreaterThan(WIND_PIVOT[1] + 1.5);
    const obj = makeModelObject('wind');
    const rotor = obj.getObjectByName('rotor')!;
    expect(rotor.position.toArray()).toEqual([0.42, 7.2, 0]);
    expect(modelDataOf(obj)?.rotor?.speed).toBe(2.2);
  });
});

describe('fallbacks and boxes', () => {
  it('an id with a known box but no builder gets a tapered concrete block of that box', () => {
    const box = knownBox('dairyCow')!;
    expect(box).toEqual([-1.25, 0, -0.35, 1.25, 1.5, 0.35]);
    const m = lowPolyModel('dairyCow');
    expect(m.parts).toHaveLength(1);
    expect(m.parts[0].name).toBe('block');
    m.box.forEach((v, i) => expect(v).toBeCloseTo(box[i], 6));
    const p = m.arrays.position;
    for (let i = 0; i < p.length; i += 3) {
      if (p[i + 1] > 1.49) {
        expect(Math.abs(p[i])).toBeLessThanOrEqual(1.25 - 0.3 + 1e-6);
        expect(Math.abs(p[i + 2])).toBeLessThanOrEqual(0.35 - 0.084 + 1e-6);
      }
    }
  });

  it('an unknown id gets the crate model', () => {
    const m = lowPolyModel('no-such-model');
    const crate = lowPolyModel('crate');
    expect(m.parts.map((p) => p.name)).toEqual(crate.parts.map((p) => p.name));
    m.box.forEach((v, i) => expect(v).toBeCloseTo(crate.box[i], 6));
    expect(knownBox('no-such-model')).toBeUndefined();
  });

  it('every detailed name has a known box; a builder name takes its model’s box', () => {
    for (const id of DETAILED_NAMES) {
      const b = knownBox(id);
      expect(b, id).toBeDefined();
      expect(b![3] - b![0], id).toBeGreaterThan(0);
      expect(b![4] - b![1], id).toBeGreaterThan(0);
    }
    knownBox('cabin')!.forEach((v, i) => expect(v).toBeCloseTo(lowPolyModel('cabin').box[i], 6));
  });

  it('a model without solids still has a tiny mesh, and its figure sets the box', () => {
    const m = lowPolyModel('man');
    expect(m.arrays.position.length / 9).toBe(4);
    expect(m.billboards).toHaveLength(1);
    expect(m.box).toEqual([-0.45, 0, -0.2, 0.45, 1.8, 0.2]);
    expect(lowPolyModel('kid').box).toEqual([-0.325, 0, -0.2, 0.325, 1.3, 0.2]);
  });

  it.each([
    [[-1, 0, -1, 2, 1, 0.5], Math.hypot(2, 1)],
    [[-3, 0, -0.2, 0.5, 1, 0.1], Math.hypot(3, 0.2)],
    [[-0.05, 0, -0.05, 0.05, 1, 0.05], 0.25],
  ] as [Box6, number][])('footprint of %j', (box, want) => {
    expect(footprintOf(box)).toBeCloseTo(want, 9);
  });
});

describe('model objects', () => {
  it('the ground shadow is 1.35 x the box plus 0.3, centred under it, drawn first', () => {
    const [w, d] = blobSize([-1, 0, -0.5, 1, 2, 0.5]);
    expect(w).toBeCloseTo(3, 9);
    expect(d).toBeCloseTo(1.65, 9);
    const obj = makeModelObject('cabin');
    const shadow = obj.getObjectByName('shadow') as Mesh;
    const g = shadow.geometry as PlaneGeometry;
    const box = lowPolyModel('cabin').box;
    expect(g.parameters.width).toBeCloseTo(1.35 * 4.9 + 0.3);
    expect(g.parameters.height).toBeCloseTo(1.35 * (box[5] - box[2]) + 0.3);
    expect(shadow.position.z).toBeCloseTo((box[2] + box[5]) / 2);
    expect(shadow.position.y).toBeCloseTo(0.015);
    expect(shadow.renderOrder).toBeLessThan(0);
    expect([blobAlpha(0), blobAlpha(0.6), blobAlpha(1)]).toEqual([0.55, 0.25, 0]);
    expect(blobAlpha(0.3)).toBeCloseTo(0.4);
  });

  it('options: no blob, no shadows, stretch in x and z, or a uniform scale', () => {
    const plain = makeModelObject('shed', undefined, { blob: false, shadows: false });
    expect(plain.getObjectByName('shadow')).toBeUndefined();
    expect((plain.children[0] as Mesh).castShadow).toBe(false);
    expect(
      makeModelObject('shed', undefined, { stretch: [2, 3], scale: 5 }).scale.toArray(),
    ).toEqual([2, 1, 3]);
    expect(makeModelObject('shed', undefined, { scale: 1.5 }).scale.toArray()).toEqual([
      1.5, 1.5, 1.5,
    ]);
  });

  it('the facet material takes the snow patch on top of its glow', () => {
    const m = facetMaterial({ transparent: true, opacity: 0.5 });
    expect(m.opacity).toBe(0.5);
    expect(addSnow(m)).toBe(true);
    expect(materialPatches(m)).toEqual(['facet-glow', 'snow']);
    const shader = {
      uniforms: {},
      vertexShader: '#include <common>\n#include <begin_vertex>\n#include <project_vertex>',
      fragmentShader:
        '#include <common>\n#include <emissivemap_fragment>\n#include <color_fragment>',
    };
    m.onBeforeCompile(shader as never, undefined as never);
    expect(shader.fragmentShader).toContain('uLampOn');
    expect(shader.fragmentShader).toContain('uSnow');
    expect(Object.keys(shader.uniforms).sort()).toEqual(['uLampOn', 'uSnow']);
  });

  it('records the model id and lamps, and stands figures on the ground', () => {
    const cabin = makeModelObject('cabin');
    expect(modelDataOf(cabin)?.modelId).toBe('cabin');
    expect(modelDataOf(cabin)?.lamps).toHaveLength(2);
    const man = makeModelObject('man');
    const fig = man.children.find((c) => c.userData.billboard === true) as Mesh;
    expect(fig.position.toArray()).toEqual([0, 0, 0]);
    fig.geometry.computeBoundingBox();
    expect(fig.geometry.boundingBox!.min.y).toBeCloseTo(0);
    expect(fig.geometry.boundingBox!.max.y).toBeCloseTo(1.8);
  });
});
