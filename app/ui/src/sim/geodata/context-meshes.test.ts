import { describe, expect, it } from 'vitest';
import { Color, Vector3, type Mesh } from 'three';
import { buildContext, leanHost, polesOf, wirePoints } from './context-meshes';
import type { Building, Neighbourhood, XZ } from './map-features';
import type { RoofShape } from './roof-shape';
import { CONTEXT_COLOURS } from './context-solids';
import { L_FOOTPRINT, T_FOOTPRINT } from './footprint-testing';

const square = (cx: number, cz: number, side: number): XZ[] => [
  [cx - side / 2, cz - side / 2],
  [cx + side / 2, cz - side / 2],
  [cx + side / 2, cz + side / 2],
  [cx - side / 2, cz + side / 2],
];
const house: Building = { ring: square(0, 0, 10), area: 100, wall: 3, roof: 'hip' };
const shed = (cx: number, roof: Building['roof'] = 'gable'): Building => ({
  ring: square(cx, 0, Math.sqrt(30)),
  area: 30,
  wall: 2.7,
  roof,
});
const flat = { natural: () => 0, levelled: () => 0 };

function neighbourhood(over: Partial<Neighbourhood>): Neighbourhood {
  return {
    lat: 36,
    lon: -84,
    r: 305,
    buildings: [],
    roads: [],
    infra: [],
    lines: [],
    edges: [],
    bsrc: 'osm',
    at: 0,
    ...over,
  };
}

describe('the neighbourhood drawn', () => {
  it.each([
    ['a pitched 30 m² building touching a 100 m² house', shed(8.24), house],
    ['the same with a flat roof', shed(7.7, 'flat'), null],
    ['the same 5 m off', shed(12.8), null],
  ])('%s leans on it or not', (_, b, host) => {
    expect(leanHost(b, [house, b])).toBe(host);
  });

  it('draws a lean-to falling 0.7 m away from its house, starting 0.25 m under the eave', () => {
    const group = buildContext(neighbourhood({ buildings: [house, shed(8.24)] }), flat);
    expect(group.children.map((c) => c.name)).toEqual([
      'context-buildings',
      'context-roads',
      'context-infra',
      'context-wires',
      'context-edges',
    ]);
    const pos = (group.getObjectByName('context-buildings') as Mesh).geometry.getAttribute(
      'position',
    );
    const shedYs = new Set<number>();
    for (let k = 0; k < pos.count; k++)
      if (pos.getX(k) > 5.4) shedYs.add(Math.round(pos.getY(k) * 100) / 100);
    expect(Math.max(...shedYs)).toBeCloseTo(3 - 0.25, 2);
    expect([...shedYs].filter((y) => y > 0).sort()[0]).toBeCloseTo(3 - 0.25 - 0.7, 2);
  });

  it('lays a street 7 m wide at its raise, every face up', () => {
    const group = buildContext(
      neighbourhood({
        roads: [
          {
            pts: [
              [0, -20],
              [0, 20],
            ],
            w: 7,
            kind: 'street',
            dirt: false,
          },
        ],
      }),
      flat,
    );
    const geo = (group.getObjectByName('context-roads') as Mesh).geometry;
    const pos = geo.getAttribute('position');
    const xs: number[] = [];
    for (let k = 0; k < pos.count; k++) {
      xs.push(pos.getX(k));
      expect(pos.getY(k)).toBeCloseTo(0.085, 6);
    }
    expect([Math.min(...xs), Math.max(...xs)]).toEqual([-3.5, 3.5]);
    const [a, b, c] = [new Vector3(), new Vector3(), new Vector3()];
    for (let k = 0; k < pos.count; k += 3) {
      a.fromBufferAttribute(pos, k);
      b.fromBufferAttribute(pos, k + 1).sub(a);
      c.fromBufferAttribute(pos, k + 2).sub(a);
      expect(b.cross(c).y).toBeGreaterThan(0);
    }
  });

  it('hangs a small line\u2019s two wires and its neutral with their sags, and poles at its corners', () => {
    const line = {
      pts: [
        [0, 0],
        [100, 0],
        [100.4, 0],
      ] as XZ[],
      big: false,
      wires: 2,
    };
    const pts = wirePoints([line], () => 0);
    // one 100 m span (the 0.4 m one too short): two wires and a neutral, 10 pieces each
    expect(pts.length).toBe(3 * 10 * 2 * 3);
    const ys = pts.filter((_, i) => i % 3 === 1);
    const g = 0.018 * 100;
    expect(Math.min(...ys)).toBeCloseTo(10.2 - 1.2 - (5 * g) / 4, 6);
    expect(ys.filter((y) => Math.abs(y - (10.2 - g)) < 1e-6)).toHaveLength(4);
    const poles = polesOf(
      [line],
      [
        { kind: 'tower', x: 101, z: 1 },
        { kind: 'pole', x: 50, z: 30 },
      ],
    );
    expect(poles.map((p) => [p.x, p.z, p.big])).toEqual([
      [0, 0, false],
      [100, 0, true],
      [50, 30, false],
    ]);
  });

  describe('a plain pitched building over the rectangles covering it', () => {
    const rect: XZ[] = [
      [0, 0],
      [12, 0],
      [12, 6],
      [0, 6],
    ];
    const outOfL = (x: number, z: number) => x > 4 && z > 4;
    const outOfT = (x: number, z: number) => z > 4 && (x < 4 || x > 8);
    const wallColour = new Color(CONTEXT_COLOURS.wall);
    const EAVE = 3;
    /** The ridge over a rectangle whose shorter side is `w`: pitch 0.42 from the eave, overhang included. */
    const ridgeOver = (w: number) => EAVE + 0.42 * (w / 2 + 0.35);

    /** The building's vertices turned back into the footprint's own frame, each with its colour. */
    function drawn(ring: XZ[], roof: Building['roof'], turn: number) {
      const [c, s] = [Math.cos(turn), Math.sin(turn)];
      const b: Building = {
        ring: ring.map(([x, z]) => [x * c - z * s, x * s + z * c]),
        area: 72,
        wall: EAVE,
        roof,
      };
      const geo = (
        buildContext(neighbourhood({ buildings: [b] }), flat).getObjectByName(
          'context-buildings',
        ) as Mesh
      ).geometry;
      const [pos, col] = [geo.getAttribute('position'), geo.getAttribute('color')];
      return Array.from({ length: pos.count }, (_, k) => {
        const [x, z] = [pos.getX(k), pos.getZ(k)];
        const wall =
          Math.abs(col.getX(k) - wallColour.r) < 1e-4 &&
          Math.abs(col.getY(k) - wallColour.g) < 1e-4 &&
          Math.abs(col.getZ(k) - wallColour.b) < 1e-4;
        return { x: x * c + z * s, y: pos.getY(k), z: -x * s + z * c, wall };
      });
    }

    it.each([
      ['a rectangle drawn gabled keeps its gable ends', rect, 'gable', 0, 6, true, null],
      ['a rectangle drawn hipped', rect, 'hip', 0, 6, false, null],
      ['an L drawn gabled is hipped over each arm', L_FOOTPRINT, 'gable', 0, 4, false, outOfL],
      ['the same L turned 30°', L_FOOTPRINT, 'gable', Math.PI / 6, 4, false, outOfL],
      ['a T, hipped over its bar and its stem', T_FOOTPRINT, 'gable', 0, 4, false, outOfT],
    ] as const)('%s', (_, ring, roof, turn, narrow, gableEnds, outside) => {
      const vs = drawn([...ring], roof, turn);
      expect(Math.max(...vs.map((v) => v.y))).toBeCloseTo(ridgeOver(narrow), 4);
      expect(vs.some((v) => v.wall && v.y > EAVE + 0.01)).toBe(gableEnds);
      // Nothing reaches into a notch further than the roof's overhang.
      if (outside)
        expect(
          vs.filter((v) => outside(v.x - 0.36, v.z - 0.36) && outside(v.x + 0.36, v.z + 0.36)),
        ).toEqual([]);
    });
  });

  describe('a building with a measured roof', () => {
    /** A 12 × 10.5 m house gabled across z (eave 4, ridge 6 m) with a flat 2.8 m porch at z 4..6.5. */
    const roof = (porch: boolean): RoofShape => ({
      th: 0,
      eave: 4,
      parts: [
        {
          cu: 0,
          cv: 1.25,
          L: 12,
          W: 10.5,
          along: 'v',
          segs: [
            { t0: 0, t1: 4, h0: 4, h1: 6 },
            { t0: 4, t1: 8, h0: 6, h1: 4 },
            { t0: 8, t1: 10.5, h0: 2.8, h1: 2.8, ...(porch ? { porch: true as const } : {}) },
          ],
        },
      ],
      n: 500,
    });
    const measured = (lid: RoofShape): Building => ({
      ring: [
        [-6, -4],
        [6, -4],
        [6, 6.5],
        [-6, 6.5],
      ],
      area: 126,
      wall: 3,
      roof: 'hip',
      lid,
    });
    const vertices = (lid: RoofShape) => {
      const group = buildContext(neighbourhood({ buildings: [measured(lid)] }), flat);
      const pos = (group.getObjectByName('context-buildings') as Mesh).geometry.getAttribute(
        'position',
      );
      return Array.from({ length: pos.count }, (_, k) => [pos.getX(k), pos.getY(k), pos.getZ(k)]);
    };

    it('follows its sections: gable ends up to the ridge, the roof past the walls, a step down to the porch', () => {
      const vs = vertices(roof(false));
      expect(Math.max(...vs.map((v) => v[1]))).toBeCloseTo(6, 4);
      // The gable end wall peaks at the ridge over z = 0.
      expect(
        vs.some(
          ([x, y, z]) => Math.abs(x + 6) < 1e-4 && Math.abs(y - 6) < 1e-4 && Math.abs(z) < 1e-4,
        ),
      ).toBe(true);
      // The roof runs 0.35 m past the back wall, falling on with its slope.
      const back = vs.filter((v) => v[2] < -4.3);
      expect(Math.min(...back.map((v) => v[2]))).toBeCloseTo(-4.35, 4);
      expect(back.every((v) => Math.abs(v[1] - (4 - 0.35 * 0.5)) < 1e-4)).toBe(true);
      // The step from the 4 m eave down to the 2.8 m porch is closed at z = 4.
      expect(vs.some(([, y, z]) => Math.abs(z - 4) < 1e-4 && Math.abs(y - 4) < 1e-4)).toBe(true);
    });

    it('leaves the walls under a porch open, with posts and a deck', () => {
      const closed = vertices(roof(false));
      const open = vertices(roof(true));
      const wallFoot = (vs: number[][]) =>
        vs.filter(([, y, z]) => Math.abs(y + 0.3) < 1e-4 && z > 4.01);
      expect(wallFoot(closed).length).toBeGreaterThan(0);
      expect(wallFoot(open)).toEqual([]);
      expect(open.some(([, y]) => Math.abs(y - 0.12) < 1e-4)).toBe(true);
      // Posts stand 0.2 m in from the porch's edge.
      expect(open.some(([, , z]) => Math.abs(z - (6.5 - 0.2 + 0.075)) < 1e-4)).toBe(true);
    });
  });
});
