import { describe, expect, it } from 'vitest';
import { bestTilt, clearSkySamples, orientationFactor, panelAzimuth } from './clearsky';

describe('clear-sky sun model', () => {
  it('finds the best tilt toward the equator, near the latitude', () => {
    const north = bestTilt(40);
    expect(north.az).toBe(180);
    expect(north.tilt).toBeGreaterThanOrEqual(30);
    expect(north.tilt).toBeLessThanOrEqual(40);
    expect(orientationFactor(40, north.tilt, 180)).toBeCloseTo(1, 9);
    expect(orientationFactor(40, north.tilt, 90)).toBeLessThan(1);
    expect(bestTilt(-35).az).toBe(0);
    expect(orientationFactor(-35, bestTilt(-35).tilt, 180)).toBeLessThan(0.8);
  });

  it('puts the noon sun on the meridian, south of the northern tropics and north of the southern', () => {
    const noon = (lat: number) => clearSkySamples(lat).reduce((a, s) => (s.alt > a.alt ? s : a));
    expect(noon(40).az).toBeCloseTo(180, 4);
    expect(noon(-35).az).toBeCloseTo(0, 4);
    // Morning samples rise in the east, afternoon ones set in the west.
    const june = clearSkySamples(40).filter((s) => s.alt < 10);
    expect(june.some((s) => s.az < 180) && june.some((s) => s.az > 180)).toBe(true);
  });

  it('answers a finite sky at the pole', () => {
    for (const s of clearSkySamples(90)) expect(Number.isFinite(s.az)).toBe(true);
  });

  it.each([
    ['solar400', 0, 270],
    ['solar400', 90, 180],
    ['flexpanel', 0, 180],
    ['flexpanel', 90, 90],
    ['no-such-panel', 45, 180],
  ])('%s turned %d faces %d', (model, rot, az) => {
    expect(panelAzimuth(model, rot)).toBeCloseTo(az, 9);
  });
});
