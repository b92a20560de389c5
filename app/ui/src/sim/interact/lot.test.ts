import { describe, expect, it } from 'vitest';
import {
  clampXZ,
  copySpot,
  freeSpot,
  lotLimit,
  lotSide,
  normDeg,
  peopleStep,
  snap,
  spotToward,
} from './lot';
import { emptyLayout, type PlacedItem } from '../design/types';
import {
  easeOut,
  frameAllView,
  frameLotView,
  frameSelectedView,
  framingScale,
  viewAt,
} from './frame';

const ACRE = lotLimit(1);

describe('lot geometry', () => {
  it('lot sides and edges by acreage; clamping and the grid', () => {
    expect([0.25, 1, 5, 10].map((a) => Number(lotSide(a).toFixed(2)))).toEqual([
      31.81, 63.61, 142.25, 201.17,
    ]);
    expect(clampXZ(40, ACRE)).toBeCloseTo(31.31, 2);
    expect(clampXZ(-40, ACRE)).toBeCloseTo(-31.31, 2);
    expect(clampXZ(3, ACRE)).toBe(3);
    expect([0.24, 0.26, -0.74, 1.75, -0.2].map(snap)).toEqual([0, 0.5, -0.5, 2, 0]);
    expect([370, -45, 360, 0].map(normDeg)).toEqual([10, 315, 0, 0]);
  });

  it('finds a free spot on the ring walk', () => {
    expect(freeSpot(1, [], ACRE)).toEqual({ x: 1.5, z: 2 });
    expect(freeSpot(1, [{ x: 1.5, z: 2, r: 1 }], ACRE)).toEqual({ x: -1, z: 3 });
    // every spot a quarter acre offers is clear of the placed ones
    const crowd = [
      { x: 1.5, z: 2, r: 1 },
      { x: -1, z: 3, r: 1 },
    ];
    const s = freeSpot(1.2, crowd, lotLimit(0.25));
    expect(crowd.every((p) => Math.hypot(p.x - s.x, p.z - s.z) >= p.r + 1.2 + 0.3)).toBe(true);
  });

  // A cabin of footprint 3 at the centre, clicked near its middle; a tote of footprint 0.8.
  const cabin = { x: 0, z: 0, r: 3 };
  it.each([
    ['camera east', { x: 0.5, z: 0.2 }, { x: 20, z: 0 }, [cabin], { x: 4.5, z: 0 }],
    ['camera west', { x: -0.5, z: 0 }, { x: -20, z: 0 }, [cabin], { x: -4.5, z: 0 }],
    [
      'camera south, from the far half',
      { x: 0, z: -1 },
      { x: 0, z: 15 },
      [cabin],
      { x: 0, z: 4.5 },
    ],
    ['camera north-east', { x: 0, z: 0 }, { x: 10, z: -10 }, [cabin], { x: 3, z: -3 }],
    // something already in front: the walk goes on past it
    [
      'past a tote in front',
      { x: 0, z: 0 },
      { x: 20, z: 0 },
      [cabin, { x: 4, z: 0, r: 0.8 }],
      { x: 6, z: 0 },
    ],
  ] as const)('lands in front of what the pointer is over (%s)', (_, from, eye, placed, want) => {
    const spot = spotToward(from, eye, 0.8, placed, ACRE)!;
    expect(spot).toEqual(want);
    // on the camera's side of the cabin, clear of it
    expect(
      (spot.x - cabin.x) * (eye.x - cabin.x) + (spot.z - cabin.z) * (eye.z - cabin.z),
    ).toBeGreaterThan(0);
  });

  it('finds no room when the walk leaves the lot or reach runs out first', () => {
    const edge = lotLimit(0.25);
    // a shed against the lot's edge, seen from outside the lot
    expect(
      spotToward({ x: edge - 1, z: 0 }, { x: 40, z: 0 }, 0.8, [{ x: edge - 1, z: 0, r: 2 }], edge),
    ).toBeNull();
    // a row of things in front, longer than the reach
    const row = Array.from({ length: 20 }, (_, i) => ({ x: i, z: 0, r: 1 }));
    expect(spotToward({ x: 0, z: 0 }, { x: 40, z: 0 }, 0.8, row, ACRE)).toBeNull();
    // a camera straight above gives no direction to walk
    expect(spotToward({ x: 1, z: 1 }, { x: 1, z: 1 }, 0.8, [cabin], ACRE)).toBeNull();
  });

  it('a crowded lot falls back to its centre', () => {
    expect(freeSpot(1, [{ x: 0, z: 0, r: 200 }], lotLimit(0.25))).toEqual({ x: 0, z: 0 });
  });

  it('a copy goes beside its original, within the lot', () => {
    expect(copySpot(0, 0, 2, ACRE)).toEqual({ x: 3.5, z: 0.5 });
    expect(copySpot(31, 31.2, 2, ACRE)).toEqual({ x: ACRE, z: ACRE });
  });
});

describe('people', () => {
  const person = (uid: string, id: string): PlacedItem => ({ uid, id, x: 0, z: 0, rot: 0 });
  const men2woman1 = [
    person('a', 'man'),
    person('b', 'man'),
    person('c', 'woman'),
    person('d', 'cabin'),
  ];
  const lot = (people: number, items: PlacedItem[]) => ({ ...emptyLayout(), people, items });

  it('adding stops at 12 and picks the model that is fewer', () => {
    expect(peopleStep(1, lot(12, []))).toBeNull();
    expect(peopleStep(1, lot(2, men2woman1))).toEqual({ people: 4, add: 'woman' });
    expect(peopleStep(1, lot(2, [person('w', 'woman')]))).toEqual({ people: 3, add: 'man' });
    expect(peopleStep(1, lot(1, []))).toEqual({ people: 2, add: 'man' });
  });

  it('removing stops at 1 and takes the last person placed when all are on the lot', () => {
    expect(peopleStep(-1, lot(1, []))).toBeNull();
    expect(peopleStep(-1, lot(3, men2woman1))).toEqual({ people: 2, remove: 'c' });
    expect(peopleStep(-1, lot(5, men2woman1))).toEqual({ people: 4 });
  });
});

describe('framing', () => {
  it('frames an empty acre from the lot centre', () => {
    const v = frameAllView([], lotSide(1) / 2);
    expect(v.target).toEqual({ x: 0, y: 0, z: 0 });
    expect([v.camera.x, v.camera.y, v.camera.z].map((n) => Number(n.toFixed(2)))).toEqual([
      25.48, 11.1, 29.59,
    ]);
  });

  it('frames the union of boxes, the target no higher than 1.2 m', () => {
    const v = frameAllView(
      [
        { min: { x: -2, y: 0, z: -2 }, max: { x: 2, y: 6, z: 2 } },
        { min: { x: 10, y: 0, z: 0 }, max: { x: 12, y: 1, z: 2 } },
      ],
      31.8,
    );
    expect(v.target).toEqual({ x: 5, y: 1.2, z: 0 });
    const r = Math.hypot(14, 6, 4) / 2;
    expect(Math.hypot(v.camera.x - 5, v.camera.y - 1.2, v.camera.z)).toBeCloseTo(2.9 * r, 6);
  });

  it('frames a thing along the current direction and the lot from above', () => {
    const cur = { target: { x: 0, y: 0, z: 0 }, camera: { x: 0, y: 0, z: 10 } };
    expect(frameSelectedView({ x: 3, z: 4 }, 0.5, cur)).toEqual({
      target: { x: 3, y: 0.8, z: 4 },
      camera: { x: 3, y: 0.8, z: 10 },
    });
    expect(frameSelectedView({ x: 0, z: 0 }, 3, cur).camera.z).toBe(12);
    const lot = frameLotView(10);
    expect(Math.hypot(lot.camera.x, lot.camera.y, lot.camera.z)).toBeCloseTo(21, 6);
  });

  it.each([
    // [view height, clear part, scale, reason]
    [648, [0, 0, 1024, 648], 1, 'the whole view: framed as before'],
    [648, [412, 12, 776, 636], 648 / 364, 'between two side panels: the width binds'],
    [648, [12, 212, 1012, 636], 648 / 424, 'below a panel across the top: the height binds'],
    [648, [12, 12, 1012, 1000], 1, 'never closer than in the whole view'],
    [648, [400, 12, 400, 636], 1, 'no clear part: framed as in the whole view'],
  ] as const)('stands back: view %i high, clear %j → ×%d (%s)', (h, clear, scale, _reason) => {
    expect(framingScale(h, clear)).toBeCloseTo(scale, 9);
  });

  it('stands every framing back by the fit, keeping its target and direction', () => {
    const boxes = [{ min: { x: -2, y: 0, z: -2 }, max: { x: 2, y: 6, z: 2 } }];
    const cur = { target: { x: 0, y: 0, z: 0 }, camera: { x: 0, y: 0, z: 10 } };
    const pairs = [
      [frameAllView(boxes, 31.8), frameAllView(boxes, 31.8, 2.5)],
      [frameLotView(10), frameLotView(10, 2.5)],
      [frameSelectedView({ x: 3, z: 4 }, 3, cur), frameSelectedView({ x: 3, z: 4 }, 3, cur, 2.5)],
    ];
    for (const [near, far] of pairs) {
      expect(far.target).toEqual(near.target);
      const d = (v: typeof near) =>
        [v.camera.x - v.target.x, v.camera.y - v.target.y, v.camera.z - v.target.z] as const;
      const [a, b] = [d(near), d(far)];
      for (let i = 0; i < 3; i++) expect(b[i]).toBeCloseTo(2.5 * a[i], 9);
    }
  });

  it('eases out over 700 ms', () => {
    expect([0, 0.5, 1, 2].map(easeOut)).toEqual([0, 0.875, 1, 1]);
    const a = { target: { x: 0, y: 0, z: 0 }, camera: { x: 0, y: 0, z: 0 } };
    const b = { target: { x: 8, y: 0, z: 0 }, camera: { x: 0, y: 8, z: 0 } };
    expect(viewAt(a, b, 350)).toEqual({
      target: { x: 7, y: 0, z: 0 },
      camera: { x: 0, y: 7, z: 0 },
    });
    expect(viewAt(a, b, 900)).toEqual(b);
  });
});
