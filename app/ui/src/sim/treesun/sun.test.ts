import { describe, expect, it } from 'vitest';
import { hitCaster, prismOf, sunDirection, type CrownCaster } from './casters';
import { hoursText } from '../rules/check';
import { gardenSunTable, openHours, sunClass, sunShare, transmission } from './sun';

/** A crown 10 m south of the origin, 4 to 12 m up, radius 3. */
const crown = (ever: boolean, id: string): CrownCaster => ({
  x: 0,
  z: -10,
  y0: 4,
  y1: 12,
  r: 3,
  ever,
  id,
});
/** From 0.35 m above the origin toward a point 8 m up, 10 m south. */
const toCrown = (): [number, number, number] => {
  const v = [0, 8 - 0.35, -10];
  const l = Math.hypot(...v);
  return [v[0] / l, v[1] / l, v[2] / l];
};

describe('sun past trees and buildings', () => {
  it.each([
    // [crown, month, passes, why]
    [crown(false, 'oak'), 1, 0.55, 'a bare oak in January passes 55 %'],
    [crown(true, 'pine'), 1, 0, 'a pine passes none'],
    [crown(false, 'oak'), 7, 0, 'an oak in leaf passes none'],
  ])('%j in month %i passes %f (%s)', (c, month, pass, _why) => {
    const r = transmission([0, 0.35, 0], toCrown(), month, 40, [c], []);
    expect(r.t).toBeCloseTo(pass);
    expect(r.by).toBe(c.id);
  });

  it('a building blocks all; a ray away from a crown or from inside it meets nothing', () => {
    const house = prismOf(
      [
        [-5, -8],
        [5, -8],
        [5, -14],
        [-5, -14],
      ],
      9,
    );
    expect(transmission([0, 0.35, 0], toCrown(), 7, 40, [], [house])).toEqual({
      t: 0,
      by: 'building',
    });
    expect(
      hitCaster([0, 0.35, 0], [0, 0.6, 0.8], { crowns: [crown(true, 'a')], prisms: [house] }),
    ).toBeNull();
    expect(
      hitCaster([0, 8, -10], [0, 1, 0], { crowns: [crown(true, 'a')], prisms: [] }),
    ).toBeNull();
    expect(hitCaster([0, 0.35, 0], toCrown(), { crowns: [crown(true, 'a')], prisms: [] })).toBe(
      'trees',
    );
  });

  it('points at the sun: due south at noon in the north, +z is north and +x west', () => {
    const [x, y, z] = sunDirection(30, 180);
    expect(z).toBeLessThan(0);
    expect(x).toBeCloseTo(0);
    expect(y).toBeCloseTo(0.5);
    expect(sunDirection(0, 90)[0]).toBeCloseTo(-1);
  });

  it.each([
    [5.8, 'about 6 hours'],
    [1, 'about 1 hour'],
    [5.6, 'about 5½ hours'],
    [0.4, 'about ½ hours'],
    [0, 'about 0 hours'],
  ])('%f hours read %s', (h, text) => {
    expect(hoursText(h)).toBe(text);
  });

  it.each([
    [3.9, '#4f6f9e'],
    [4, '#9aa58c'],
    [7.99, '#e2c25a'],
    [8, '#f4a23c'],
  ])('%f hours take the colour %s', (h, color) => {
    expect(sunClass(h).color).toBe(color);
  });

  it('sums the garden table to the hours of sun a day on open ground', () => {
    // Mid-April, mid-June and mid-August at 40° N: about 12.8, 15 and 13.6 hours of daylight above 3°.
    expect(openHours(40)).toBeGreaterThan(12);
    expect(openHours(40)).toBeLessThan(14.5);
    expect(gardenSunTable(40, true).reduce((s, x) => s + x.w, 0)).toBeCloseTo(openHours(40), 0);
    expect(gardenSunTable(-40).length).toBeGreaterThan(0);
  });

  it('gives an open face its orientation share and a shaded one less, naming the shader', () => {
    const open = sunShare([[0, 1, 0]], 38, 180, 40, [], [], 2);
    expect(open.share).toBeCloseTo(1, 2);
    expect(open.by).toBeNull();
    const wall = { x: 0, z: -6, y0: 0, y1: 30, r: 4, ever: true, id: 'pine' };
    const shaded = sunShare([[0, 1, 0]], 38, 180, 40, [wall], [], 2);
    expect(shaded.share).toBeLessThan(open.share - 0.25);
    expect(shaded.by).toBe('pine');
    expect(shaded.byShare).toBeCloseTo(1 - shaded.share - (1 - open.share), 1);
  });
});
