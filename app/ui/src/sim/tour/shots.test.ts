import { describe, expect, it } from 'vitest';
import { beatPose, cubicInOut, defaultLift, orbitPosition, smoothstep, vec } from './camera';
import { blocked, fixShots, flightInto, sightCapsules, SHOT_TURNS, turnedView } from './shots';
import { boxAt } from './testing';
import type { OrbitView, TourBeat } from './types';

const flat = () => 0;
const centre = vec(0, 1.5, 0);
const orbitAt = (yaw: number, pitch = 10, dist = 20): OrbitView => ({
  target: centre,
  yaw,
  pitch,
  dist,
});

describe('camera paths', () => {
  it.each([
    [0.25, 0.0625, 0.15625],
    [0.75, 0.9375, 0.84375],
    [0.5, 0.5, 0.5],
    [1, 1, 1],
  ])('at %d flights ease to %d and holds to %d', (f, flight, hold) => {
    expect(cubicInOut(f)).toBeCloseTo(flight, 12);
    expect(smoothstep(f)).toBeCloseTo(hold, 12);
  });

  it('an orbit stands on the side its yaw names and a flight arcs by at most 10 m', () => {
    const p = orbitPosition({ target: vec(1, 0, 1), yaw: 90, pitch: 0, dist: 5 });
    expect([p.x, p.y, p.z].map((n) => +n.toFixed(9))).toEqual([6, 0, 1]);
    expect(defaultLift(vec(0, 0, 0), vec(40, 0, 0))).toBeCloseTo(6);
    expect(defaultLift(vec(0, 0, 0), vec(400, 0, 0))).toBe(10);
    const mid = beatPose(orbitAt(0, 10, 20), orbitAt(90, 30, 40), 0.5);
    expect(mid.p.y).toBeCloseTo(1.5 + 30 * Math.sin(Math.PI / 9), 9);
  });

  it('a raise adds 9° of pitch up to 80 and 12 % of distance per step; a fixed view rises 1.6 m', () => {
    expect(turnedView(orbitAt(10, 20, 10), 40, 2)).toMatchObject({
      yaw: 50,
      pitch: 38,
      dist: 12.4,
    });
    expect(turnedView(orbitAt(10, 75, 10), 0, 1)).toMatchObject({ pitch: 80 });
    const fixed = turnedView({ pos: vec(0, 2, 10), target: vec(0, 2, 0) }, 90, 1);
    expect(
      'pos' in fixed && [fixed.pos.x, fixed.pos.y, fixed.pos.z].map((n) => +n.toFixed(9)),
    ).toEqual([10, 3.6, 0]);
  });
});

describe('fixing shots', () => {
  const barn = boxAt(0, 12, 14, 8, 4);
  const scene = { ground: flat, obstacles: [barn] };

  it('a beat hidden behind a barn turns to the first clear variant', () => {
    const beat: TourBeat = { time: 12, from: orbitAt(0), to: orbitAt(5), text: '' };
    expect(blocked(beatPose(beat.from, beat.to, 0), scene)).toBe(true);
    fixShots([beat], scene);
    const yaw = (beat.from as OrbitView).yaw;
    expect(yaw).not.toBe(0);
    expect(SHOT_TURNS).toContain(yaw);
    for (const f of [0, 0.5, 1])
      expect(blocked(beatPose(beat.from, beat.to, f), scene)).toBe(false);
  });

  it('a clear beat and a look inside keep their views; a walled-in beat gives up', () => {
    const clear: TourBeat = { time: 12, from: orbitAt(180), to: orbitAt(185), text: '' };
    const inside: TourBeat = { time: 12, from: orbitAt(0), to: orbitAt(5), text: '', inside: 'h' };
    const ring = SHOT_TURNS.map((g) =>
      boxAt(20 * Math.sin((g * Math.PI) / 180), 20 * Math.cos((g * Math.PI) / 180), 3, 60, 3),
    );
    const walled: TourBeat = { time: 12, from: orbitAt(0), to: orbitAt(0), text: '' };
    fixShots([clear, inside], scene);
    fixShots([walled], { ground: flat, obstacles: ring });
    expect([clear.from, inside.from, walled.from]).toEqual([orbitAt(180), orbitAt(0), orbitAt(0)]);
  });

  it('a flight over a barn is lifted in 2 m steps until clear; cuts are not flown', () => {
    const tower = boxAt(0, 0, 4, 14, 4);
    const beats: TourBeat[] = [
      {
        time: 12,
        from: { pos: vec(-30, 3, 0), target: vec(-40, 3, 0) },
        to: { pos: vec(-30, 3, 0), target: vec(-40, 3, 0) },
        text: '',
      },
      {
        time: 12,
        from: { pos: vec(30, 3, 0), target: vec(40, 3, 0) },
        to: { pos: vec(30, 3, 0), target: vec(40, 3, 0) },
        text: '',
      },
    ];
    fixShots(beats, { ground: flat, obstacles: [tower] });
    // The default arc is 9 m; the flight's middle must clear 14.9 m, so 9 + 2k ≥ 11.9.
    expect(beats[1].lift).toBe(13);
    beats[1].cut = true;
    expect(flightInto(beats, 1)).toBeNull();
  });
});

describe('clearing the sight', () => {
  it('a 60 m view at 5 m height is one 6 m capsule along it and a 14 m disc at the camera', () => {
    const shapes = sightCapsules([{ p: vec(0, 5, 60), t: vec(0, 1, 0) }], flat);
    expect(shapes).toEqual([
      { a: [0, 60], b: [0, 0], r: 6 },
      { a: [0, 60], b: [0, 60], r: 14 },
    ]);
  });

  it('a camera at 40 m clears only the low end of its line and no disc', () => {
    const shapes = sightCapsules([{ p: vec(0, 40, 40), t: vec(0, 0, 0) }], flat);
    expect(shapes).toHaveLength(1);
    expect(shapes[0].r).toBe(6);
    expect(shapes[0].b).toEqual([0, 0]);
    expect(shapes[0].a[1]).toBeLessThan(27);
  });
});
