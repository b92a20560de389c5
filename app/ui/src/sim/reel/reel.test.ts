import { describe, expect, it } from 'vitest';
import { vec } from '../tour/camera';
import { loadShotFile, readTerrain } from './files';
import { popKind, popScale, popStarts } from './popin';
import { inCameraWay, parkMiller, scatterShot } from './scatter';
import { REEL_SHOTS } from './shot-table';
import { shotPoseAt, subjectPose, turnShot } from './views';

/** A terrain file of three 257² levels at 1, 20 and 200 m, every height h. */
function terrainBytes(h: number): ArrayBuffer {
  const f = new Float32Array(6 + 3 * 257 * 257).fill(h);
  f.set([257, 1, 257, 20, 257, 200]);
  return f.buffer;
}

describe('reel shot files', () => {
  it('reads a terrain file of 792,612 bytes as three levels of heights plus elev', () => {
    const bytes = terrainBytes(-2.5);
    expect(bytes.byteLength).toBe(792_612);
    const levels = readTerrain(bytes, 1200);
    expect(levels.map((l) => [l.size, l.spacing])).toEqual([
      [257, 1],
      [257, 20],
      [257, 200],
    ]);
    expect(levels[2].heights[257 * 257 - 1]).toBe(1197.5);
    expect(() => readTerrain(bytes.slice(0, 792_608), 0)).toThrow();
  });

  it('a missing shot or terrain file rejects the load', async () => {
    const shot = {
      fips: '08111',
      biome: 'rocky',
      doy: 1,
      time: 12,
      lat: 1,
      lon: 2,
      fov: 40,
      sun: null,
      cams: [{ p: [0, 1, 0], f: [0, 0, 1], u: [0, 1, 0] }],
      items: [],
      terrain: 'x.bin',
    };
    const files: Record<string, unknown> = { '/survey/media/_mm/x.json': shot };
    const fetchFn = async (url: string) =>
      new Response(url in files ? JSON.stringify(files[url]) : null, {
        status: url in files ? 200 : 404,
      });
    await expect(loadShotFile('nope', fetchFn)).rejects.toThrow();
    await expect(loadShotFile('x', fetchFn)).rejects.toThrow('x.bin');
    await expect(loadShotFile('../x', fetchFn)).rejects.toThrow();
  });
});

describe('reel camera views', () => {
  it('a subject at the screen centre is looked at straight', () => {
    const s = vec(2, 3, -1);
    const { p, t } = subjectPose({ s, at: [0.5, 0.5], dist: 10, h: 5, b: 30 }, 46);
    const toSubject = [s.x - p.x, s.y - p.y, s.z - p.z];
    const toTarget = [t.x - p.x, t.y - p.y, t.z - p.z];
    const n = Math.hypot(...toSubject);
    toSubject.forEach((c, i) => expect(toTarget[i] / 40).toBeCloseTo(c / n, 9));
    expect([p.x, p.y, p.z].map((c) => +c.toFixed(9))).toEqual([7, 5, 7.660254038]);
  });

  it('a subject right of centre turns the camera left of it; the middle view is passed at 0.5', () => {
    const s = vec(0, 0, 0);
    const right = subjectPose({ s, at: [0.8, 0.5], dist: 10, h: 0, b: 0 }, 46);
    expect(right.t.x).toBeLessThan(0);
    const earth = REEL_SHOTS.find((x) => x.id === 'earth-house')!;
    expect(shotPoseAt(earth, 0.5).p).toEqual(vec(11.25, 8.5, 13.41));
    expect(shotPoseAt(earth, 1).p.x).toBeCloseTo(6.11, 9);
  });

  it('turning a shot turns its things, arcs and views together', () => {
    const shot = REEL_SHOTS.find((x) => x.id === 'solar-cabin')!;
    const turned = turnShot(shot, 90);
    expect(turned.items[1]).toMatchObject({ rot: 30 });
    expect(turned.items[1].x).toBeCloseTo(-1.7, 9);
    expect(turned.items[1].z).toBeCloseTo(-9.8, 9);
    expect(turned.scatter[0].arc).toEqual([170, 305]);
    const a = shotPoseAt(shot, 0.3).p;
    const b = shotPoseAt(turned, 0.3).p;
    expect(b.x).toBeCloseTo(a.z, 9);
    expect(b.z).toBeCloseTo(-a.x, 9);
  });
});

describe('reel scatter and pop-in', () => {
  const entry = {
    ids: ['prop:vegShrub', 'pinetall'],
    n: 400,
    r: [10, 50] as [number, number],
    seed: 7,
  };

  it('the same seed places the same scatter, uniform over the ring’s area', () => {
    const a = scatterShot([entry], [], []);
    expect(scatterShot([entry], [], [])).toEqual(a);
    expect(scatterShot([{ ...entry, seed: 8 }], [], [])).not.toEqual(a);
    const split = Math.sqrt((10 * 10 + 50 * 50) / 2);
    const inner = a.filter((p) => Math.hypot(p.x, p.z) < split).length / a.length;
    expect(inner).toBeGreaterThan(0.42);
    expect(inner).toBeLessThan(0.58);
  });

  it('Park–Miller runs on exact integers, whatever the seed', () => {
    // A product past 2⁵³ loses its low bits in floating point; the generator must not.
    const seed = 2 ** 40 + 3;
    const exact = (((BigInt(seed) * 2_654_435_761n) % 2_147_483_647n) * 48_271n) % 2_147_483_647n;
    expect(parkMiller(seed).next()).toBe(Number(exact) / 2_147_483_647);
    // 7 × 2654435761 mod (2³¹ − 1), then one step of × 48271.
    expect(parkMiller(7).next()).toBe(
      (((18_581_050_327 % 2_147_483_647) * 48_271) % 2_147_483_647) / 2_147_483_647,
    );
  });

  it('keeps non-trees 2.5 m off the camera and trees off its line of sight', () => {
    const cams = [
      { p: vec(0, 2, 20), t: vec(0, 1, 0) },
      { p: vec(5, 2, 20), t: vec(0, 1, 0) },
    ];
    const placed = scatterShot([{ ...entry, r: [0, 30] }], [], cams);
    for (const o of placed)
      for (const c of cams)
        if (o.id !== 'pinetall')
          expect(Math.hypot(o.x - c.p.x, o.z - c.p.z)).toBeGreaterThanOrEqual(2.5);
    expect(placed.some((o) => o.id === 'pinetall' && inCameraWay(o.x, o.z, true, cams))).toBe(
      false,
    );
    expect(inCameraWay(0, 10, true, cams)).toBe(true);
  });

  it.each([
    [0, 0],
    [0.5, 1.0877],
    [1, 1],
  ])('growth %d scales by %d', (g, scale) => {
    expect(popScale(0.2 + g * 0.075, 0.2)).toBeCloseTo(scale, 4);
  });

  it('homes pop first, then vegetation outward from the subject, then the rest', () => {
    expect(['pack:aframe', 'den-x', 'prop:vegFir', 'rocks', 'firepit'].map(popKind)).toEqual([
      'home',
      'home',
      'veg',
      'veg',
      'other',
    ]);
    const starts = popStarts(
      [
        { id: 'cabin', x: 0, z: 0 },
        { id: 'pinetall', x: 30, z: 0 },
        { id: 'pinetall', x: 10, z: 0 },
        { id: 'firepit', x: 1, z: 0 },
        { id: 'car', x: 2, z: 0 },
      ],
      { x: 0, z: 0 },
    );
    expect(starts.map((s) => +s.toFixed(4))).toEqual([0.06, 0.52, 0.22, 0.56, 0.6]);
  });
});
