import { describe, expect, it } from 'vitest';
import {
  AFTER_DETAIL_MS,
  captureShots,
  DETAIL_LIMIT_MS,
  SETTLE_MS,
  type CaptureStage,
} from './capture';
import { builtinPlan, matchedPlan, subjectOf } from './plan';
import { REEL_SHOTS } from './shot-table';
import type { FramePose } from './plan';
import type { ShotFile } from './types';

const HILL = (x: number, z: number) => 100 + 0.2 * x + 0.1 * z;

/** A stage that records what filming asks of it. */
function fakeStage(over: Partial<CaptureStage> = {}) {
  const calls: string[] = [];
  const uploads: { url: string; type: string }[] = [];
  const poses: FramePose[] = [];
  const pops: number[][] = [];
  const log =
    (name: string) =>
    (...args: unknown[]) => {
      calls.push(`${name}${args.length ? ' ' + JSON.stringify(args[0]) : ''}`);
    };
  const stage: CaptureStage = {
    review: log('review'),
    begin: log('begin'),
    loadCounty: async (fips) => {
      calls.push(`county ${fips}`);
      return true;
    },
    groundAt: async (pin) => void calls.push(`ground ${pin.lat},${pin.lon}`),
    ownTerrain: (levels, place) => void calls.push(`terrain ${levels.length} ${place.elev}`),
    season: (doy, snow, time) => void calls.push(`season ${doy} ${snow} ${time}`),
    fixedSun: log('sun'),
    sunBearing: () => 90,
    ground: HILL,
    layout: (things, biome) => void calls.push(`layout ${things.length} ${biome}`),
    clearings: (views, disc) => void calls.push(`clear ${views.length} ${disc}`),
    addLakes: log('lakes'),
    looks: log('looks'),
    wait: async (ms) => void calls.push(`wait ${ms}`),
    whenDetailed: async (ms) => void calls.push(`detailed ${ms}`),
    film: (w, h, fov) => void calls.push(`film ${w}x${h} ${fov}`),
    place: (p) => void poses.push(p),
    pop: (s) => void pops.push([...s]),
    frame: async () => new Blob([new Uint8Array([0xff, 0xd8, 0xff])], { type: 'image/jpeg' }),
    upload: async (url, jpeg) => void uploads.push({ url, type: jpeg.type }),
    restore: log('restore'),
    loadShot: async () => {
      throw new Error('no shot files here');
    },
    ...over,
  };
  return { stage, calls, uploads, poses, pops };
}

const trackShot = (n: number): ShotFile => ({
  fips: '08111',
  biome: 'rocky',
  doy: 175,
  time: 18.3,
  snow: 1,
  lat: 39.6,
  lon: -106.1,
  elev: 2500,
  terrain: 'aframe-mtn.bin',
  sun: [0.3, 0.8, -0.5],
  fov: 40,
  cams: Array.from({ length: n }, (_, k) => ({
    p: [k, 5, 20] as [number, number, number],
    f: [0, 0, -1] as [number, number, number],
    u: [0, 1, 0] as [number, number, number],
  })),
  items: [{ id: 'cabin', x: 0, z: 0, rot: 90, y: 0.4 }],
  lakes: [[-200, -400]],
});

describe('capturing built-in shots', () => {
  it('stages, films and uploads every frame of a shot under its name, then puts the scene back', async () => {
    const f = fakeStage();
    const lines = await captureShots(f.stage, { shots: ['aframe-mtn'] });
    expect(lines).toEqual(['aframe-mtn: 136 frames']);
    expect(f.uploads).toHaveLength(136);
    f.uploads.forEach((u, k) =>
      expect(u).toEqual({ url: `/api/frame?shot=aframe-mtn&i=${k}`, type: 'image/jpeg' }),
    );
    expect(f.calls.slice(0, 5)).toEqual([
      'review',
      'begin',
      'county 08111',
      'season 175 0 18.3',
      expect.stringMatching(/^layout \d+ rocky$/),
    ]);
    expect(f.calls.slice(5)).toEqual([
      'clear 10 700',
      'lakes []',
      'looks false',
      `wait ${SETTLE_MS}`,
      `detailed ${DETAIL_LIMIT_MS}`,
      `wait ${AFTER_DETAIL_MS}`,
      'film 1920x1080 46',
      'restore',
    ]);
  });

  it("names the prefix in uploads, notes a county that didn't load, and films a real spot's ground", async () => {
    const f = fakeStage({ loadCounty: async () => false });
    const lines = await captureShots(f.stage, {
      shots: ['desert-cabin', 'nothing-like-it'],
      frames: 3,
      width: 640,
      height: 360,
      prefix: 'take2-',
    });
    expect(lines).toEqual(["desert-cabin: 3 frames (county didn't load)"]);
    expect(f.uploads.map((u) => u.url)).toEqual(
      [0, 1, 2].map((k) => `/api/frame?shot=take2-desert-cabin&i=${k}`),
    );
    expect(f.calls).toContain('ground 34.162,-116.33');
    expect(f.calls).toContain('lakes []');
    expect(f.calls).toContain('film 640x360 46');
    // With a prefix every thing shows fully from the first frame.
    expect(f.pops.every((s) => s.every((v) => v === 1))).toBe(true);
  });

  it('pops things in along the shot: homes first, everything grown by the end', async () => {
    const f = fakeStage();
    await captureShots(f.stage, { shots: ['solar-cabin'], frames: 5 });
    const [staged, first, , , , last] = f.pops;
    expect(staged.every((v) => v === 0)).toBe(true);
    expect(first.every((v) => v === 0)).toBe(true);
    expect(last.every((v) => v === 1)).toBe(true);
    // At a quarter the home (first item) has grown in, the car (third) not yet.
    const quarter = f.pops[2];
    expect(quarter[0]).toBe(1);
    expect(quarter[2]).toBe(0);
  });

  it('puts the scene back when a frame fails, and the capture rejects', async () => {
    const f = fakeStage({ frame: async () => Promise.reject(new Error('lost the context')) });
    await expect(captureShots(f.stage, { shots: ['snow-valley'], frames: 2 })).rejects.toThrow(
      'lost the context',
    );
    expect(f.calls.at(-1)).toBe('restore');
  });

  it('floods the fjord below the turf houses', async () => {
    const f = fakeStage();
    await captureShots(f.stage, { shots: ['earth-house'], frames: 1 });
    expect(f.calls).toContain('lakes [[-200,-400]]');
  });

  it('an upload that fails goes unnoticed', async () => {
    const f = fakeStage({ upload: async () => Promise.reject(new Error('offline')) });
    expect(await captureShots(f.stage, { shots: ['garden-top'], frames: 2 })).toEqual([
      'garden-top: 2 frames',
    ]);
  });
});

describe('where the camera stands', () => {
  it.each(REEL_SHOTS.map((s) => [s.id, s] as const))(
    '%s: raised by the ground under the subject and at least 0.8 m above the ground under it',
    (_id, shot) => {
      const plan = builtinPlan(shot, 0, HILL);
      const s = subjectOf(shot);
      const flat = builtinPlan(shot, 0, () => 0);
      for (const f of [0, 0.3, 0.5, 1]) {
        const { p, t } = plan.pose(f);
        const bare = flat.pose(f);
        expect(p.y).toBeGreaterThanOrEqual(HILL(p.x, p.z) + 0.8 - 1e-9);
        expect(p.y - bare.p.y).toBeCloseTo(t.y - bare.t.y, 9);
        expect(p.y - bare.p.y).toBeGreaterThanOrEqual(HILL(s.x, s.z) - 1e-9);
        expect([p.x, p.z]).toEqual([bare.p.x, bare.p.z]);
      }
    },
  );

  it("matched: the track's entry nearest the fraction, looking 60 m along its forward vector", () => {
    const plan = matchedPlan(trackShot(11));
    expect(plan.pose(0.5)).toEqual({
      p: { x: 5, y: 5, z: 20 },
      t: { x: 5, y: 5, z: -40 },
      up: { x: 0, y: 1, z: 0 },
    });
    expect(plan.pose(0.96).p.x).toBe(10);
    expect(plan.fov).toBe(40);
  });
});

describe('capturing matched shots', () => {
  it('reads every file first: a missing one fails the capture before anything is filmed', async () => {
    const f = fakeStage({
      loadShot: async (name) => {
        if (name === 'garden-top') throw new Error('/survey/media/_mm/garden-top.json: 404');
        return { shot: trackShot(4), terrain: [] };
      },
    });
    await expect(
      captureShots(f.stage, { matched: true, shots: ['aframe-mtn', 'garden-top'] }),
    ).rejects.toThrow('404');
    expect(f.uploads).toEqual([]);
    expect(f.calls).toEqual(['review']);
  });

  it('films the track on its own terrain and sun without vegetation, and says so', async () => {
    const levels = [{ size: 2, spacing: 1, heights: new Float32Array(4) }];
    const f = fakeStage({ loadShot: async () => ({ shot: trackShot(4), terrain: levels }) });
    const lines = await captureShots(f.stage, { matched: true, shots: ['aframe-mtn'], frames: 4 });
    expect(lines).toEqual(['aframe-mtn: 4 frames (matched)']);
    expect(f.calls).toEqual(
      expect.arrayContaining([
        'terrain 1 2500',
        'season 175 1 18.3',
        'sun [0.3,0.8,-0.5]',
        'layout 1 rocky',
        'lakes [[-200,-400]]',
        'looks false',
        'film 1920x1080 40',
      ]),
    );
    expect(f.poses.map((p) => p.p.x)).toEqual([0, 1, 2, 3]);
  });
});
