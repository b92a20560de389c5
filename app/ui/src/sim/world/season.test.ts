import { describe, expect, it } from 'vitest';
import { SEASON_UNIFORMS } from '../models';
import { applySeasonUniforms, seasonAt, seasonUniforms } from './season';

describe('seasonAt', () => {
  it('gives the dates of latitude 38 without a county', () => {
    const s = seasonAt(172, 38);
    expect([s.leafOut, s.lastFrost, s.firstFrost, s.snow]).toEqual([107, 98, 294, 0]);
    expect(s.snowy).toBe(false);
    expect(s.name).toBe('Summer');
    expect(s.leaf).toBe(1);
    expect(s.fall).toBe(0);
  });

  it.each([
    // South of the equator the year is shifted by 182 days.
    [172, -35, 'Fall', 'shifted day 354'],
    [180, -35, 'Winter', 'shifted day 362'],
    [79, 38, 'Spring', 'first day of spring'],
    [78, 38, 'Winter', 'last day of winter'],
    [265, 38, 'Fall', 'first day of fall'],
    [355, 38, 'Winter', 'first day of winter'],
  ])('day %i at %i° is %s (%s)', (doy, lat, name) => {
    expect(seasonAt(doy, lat).name).toBe(name);
  });

  it('reads the county: elevation delays leaf-out, frost days and snowfall replace the estimates', () => {
    const high = seasonAt(20, 38, { elevation_m: 1000, frost_free_days: 150, snowfall_in: 60 });
    // 1000 m = 3281 ft: l = (3281 − 500) / 400.
    const l = (1000 * 3.281 - 500) / 400;
    expect(high.leafOut).toBeCloseTo(107 + 4 * l, 9);
    expect(high.fallPeak).toBeCloseTo(305 - 3.5 * 3 - 4 * l, 9);
    expect([high.lastFrost, high.firstFrost]).toEqual([121, 271]);
    expect(high.snowy).toBe(true);
    // Day 20 is five days from the snow peak: full snow for 60 inches.
    expect(high.snow).toBe(1);
    expect(high.leaf).toBe(0);
  });

  it('assumes snowy winters far north and high up, and wraps the snow season over the new year', () => {
    const north = seasonAt(25, 45);
    expect(north.snowy).toBe(true);
    expect(north.snow).toBe(1);
    expect(seasonAt(172, 45).snow).toBe(0);
    // 30 in of snow lasts about 22 days either side of the peak; day 360 is 30 days before it.
    expect(seasonAt(360, 45).snow).toBe(0);
    const deep = { snowfall_in: 60 };
    expect(seasonAt(360, 45, deep).snow).toBeGreaterThan(0.9);
    expect(seasonAt(360, 45, deep).snow).toBeCloseTo(seasonAt(55, 45, deep).snow, 12);
    expect(seasonAt(25, 30, { elevation_m: 1700 }).snowy).toBe(true); // 5578 ft
    expect(seasonAt(25, 30, { elevation_m: 1600 }).snowy).toBe(false);
  });

  it('turns the grass dry in winter, and in summer only in dry biomes', () => {
    expect(seasonAt(20, 38).dry).toBeCloseTo(0.55, 9);
    expect(seasonAt(20, 30).dry).toBe(1);
    expect(seasonAt(200, 34).dry).toBe(0);
    expect(seasonAt(220, 34, {}, 'desert').dry).toBe(1);
    expect(seasonAt(220, 34, {}, 'appalachian').dry).toBe(0);
    // A frost-free place has no winter dormancy.
    expect(seasonAt(20, 20, { frost_free_days: 365 }).dry).toBe(0);
  });

  it('colours the fall, drops the leaves, and blooms only in the growing season', () => {
    const s = seasonAt(300, 38);
    expect(s.fall).toBeGreaterThan(0.9);
    expect(s.leaf).toBeGreaterThan(0.5);
    const late = seasonAt(330, 38);
    expect(late.leaf).toBe(0);
    expect(late.bloom).toBe(0);
    const spring = seasonAt(110, 38);
    expect(spring.fresh).toBeGreaterThan(0.3);
    expect(spring.fall).toBe(0);
  });

  it('keeps every share within 0..1 all year at several latitudes', () => {
    for (const lat of [-50, -10, 0, 25, 38, 64]) {
      for (let doy = 1; doy <= 365; doy += 7) {
        const s = seasonAt(doy, lat, {}, 'basin');
        for (const v of [s.leaf, s.fall, s.fresh, s.dry, s.snow, s.bloom]) {
          expect(v).toBeGreaterThanOrEqual(0);
          expect(v).toBeLessThanOrEqual(1);
        }
      }
    }
  });
});

describe('season uniforms', () => {
  it('start at full leaf and bloom with the default dry colour, and take a season', () => {
    const u = seasonUniforms();
    expect(seasonUniforms()).toBe(u);
    expect(u.uDryCol.value.getHexString()).toBe('b9a273');
    applySeasonUniforms(seasonAt(25, 45), '#C0A070');
    expect(u.uSnow.value).toBe(1);
    expect(u.uLeaf.value).toBe(0);
    expect(u.uDryCol.value.getHexString()).toBe('c0a070');
    // The model kit's trees and snowed materials see the same values.
    expect(SEASON_UNIFORMS.uSnow.value).toBe(1);
    expect(SEASON_UNIFORMS.uLeaf).toBe(u.uLeaf);
  });
});
