import { describe, expect, it } from 'vitest';
import { declination, skyAt } from './sky';

const DEG = 180 / Math.PI;
const elevationDeg = (dir: readonly number[]): number => Math.asin(dir[1]) * DEG;

describe('skyAt', () => {
  it('puts the June noon sun due south at 75.45° over latitude 38', () => {
    const li = skyAt(12, 172, 38);
    expect(elevationDeg(li.sunDir)).toBeCloseTo(75.45, 2);
    expect(li.sunDir[0]).toBeCloseTo(0, 6);
    expect(li.sunDir[1]).toBeCloseTo(0.968, 3);
    expect(li.sunDir[2]).toBeCloseTo(-0.251, 3);
    // Full day: the light is the sun, no lamps, no night sky.
    li.L.forEach((v, i) => expect(v).toBeCloseTo(li.sunDir[i], 12));
    expect([li.day, li.night, li.lampOn]).toEqual([1, 0, 0]);
    expect(li.sunI).toBeCloseTo(1.3, 9);
    expect(li.amb).toBeCloseTo(0.28, 9);
  });

  it('lights the night from the moon, with the lamps on and the sky dark', () => {
    const li = skyAt(22, 172, 38);
    expect(li.night).toBeGreaterThan(0);
    expect(li.lampOn).toBe(1);
    expect(li.day).toBe(0);
    expect(li.lightCol).toEqual([0.62, 0.7, 0.95]);
    const y = Math.max(li.moonDir[1], 0.06);
    const n = Math.hypot(li.moonDir[0], y, li.moonDir[2]);
    expect(li.L[0]).toBeCloseTo(li.moonDir[0] / n, 9);
    expect(li.L[1]).toBeCloseTo(y / n, 9);
    expect(li.L[2]).toBeCloseTo(li.moonDir[2] / n, 9);
    // The sky top is the night colour.
    expect(li.skyTop[2]).toBeCloseTo(0.07, 9);
  });

  it.each([
    ['morning sun rises in the east (−x)', 8, (x: number) => x < 0],
    ['afternoon sun sets in the west (+x)', 16, (x: number) => x > 0],
  ])('%s', (_why, hour, side) => {
    const li = skyAt(hour, 172, 38);
    expect(li.sunDir[1]).toBeGreaterThan(0);
    expect(side(li.sunDir[0])).toBe(true);
  });

  it('wraps hours outside the day and keeps the light above the horizon', () => {
    expect(skyAt(-2, 100, 45)).toEqual(skyAt(22, 100, 45));
    expect(skyAt(26.5, 100, 45)).toEqual(skyAt(2.5, 100, 45));
    for (let h = 0; h < 24; h += 0.5) {
      const li = skyAt(h, 355, 60);
      expect(li.L[1]).toBeGreaterThanOrEqual(0.06 / Math.hypot(1, 0.06) - 1e-12);
      expect(Math.hypot(...li.L)).toBeCloseTo(1, 9);
      expect(li.lampOn).toBeGreaterThanOrEqual(0);
      expect(li.lampOn).toBeLessThanOrEqual(1);
    }
  });

  it('warms the low sun toward orange and dims it near the horizon', () => {
    // Find the first half-minute after sunrise where the sun is just over one degree up.
    let h = 4;
    while (elevationDeg(skyAt(h, 172, 38).sunDir) <= 2) h += 1 / 120;
    const low = skyAt(h, 172, 38);
    expect(low.lightCol[2]).toBeLessThan(skyAt(12, 172, 38).lightCol[2]);
    expect(low.sunI).toBeLessThan(0.6);
    expect(low.sunI).toBeGreaterThan(0.4);
  });

  it('has the winter sun lower than the summer sun at noon', () => {
    expect(declination(355)).toBeCloseTo(-23.44, 1);
    expect(elevationDeg(skyAt(12, 355, 38).sunDir)).toBeCloseTo(90 - 38 - 23.44, 0);
  });
});
