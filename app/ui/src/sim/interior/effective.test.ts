import { describe, expect, it } from 'vitest';
import type { PlacedItem } from '../design/types';
import type { CatalogItem } from '../types';
import { effectiveItem } from './effective';
import { bestTilt, orientationFactor } from '../sun/clearsky';

const item = (over: Partial<CatalogItem>): CatalogItem => ({
  id: 'x',
  name: 'X',
  category: 'Shelter',
  price: 1000,
  builder: 'x',
  specs: {},
  inputs: [],
  outputs: [],
  source: 'test',
  ...over,
});
const placed = (over: Partial<PlacedItem> = {}): PlacedItem => ({
  uid: 'u',
  id: 'x',
  x: 0,
  z: 0,
  rot: 0,
  ...over,
});

describe('a placed thing as the sums count it', () => {
  it('rates a panel for its tilt, facing and shade at the design latitude', () => {
    const panel = item({ id: 'solar400', builder: 'solar400', specs: { watts: 400 } });
    // A stand panel at rotation 90 faces south (az 180) at its stand tilt of 36°.
    const south = effectiveItem(panel, placed({ rot: 90 }), { lat: 40 })!;
    expect(south.specs.watts).toBe(Math.round(400 * orientationFactor(40, 36, 180)));
    const roofed = effectiveItem(panel, placed({ rot: 90, mount: { on: 'h', y: 3, tilt: 10 } }), {
      lat: 40,
      shade: () => 0.5,
    })!;
    expect(roofed.specs.watts).toBe(Math.round(400 * orientationFactor(40, 10, 180) * 0.5));
    expect(bestTilt(37).az).toBe(180);
    expect(effectiveItem(panel, placed({ rot: 90 }))!.specs.watts).toBe(
      Math.round(400 * orientationFactor(37, 36, 180)),
    );
  });

  it('adds a fit-out to a home: its price, loads, panels, battery, heat and amenities', () => {
    const home = item({
      id: 'cabin',
      builder: 'cabin',
      priceHigh: 1500,
      specs: { btu: 25000, watts: 600, wh: 9 },
    });
    const fitted = effectiveItem(
      home,
      placed({
        interior: {
          items: [
            { pid: 'dwarf-4kw', x: 0, y: 0, rot: 0 },
            { pid: 'dometic-dmc4101', x: 1, y: 0, rot: 0 },
            { pid: 'litime-12v200', x: 1, y: 1, rot: 0 },
          ],
          fixtures: ['victron-mppt-100-50'],
          solar: { pid: 'renogy-200w', count: 2 },
        },
      }),
    )!;
    const added = 995 + 999.99 + 679.99 + 148.54 + 2 * 169.99;
    expect(fitted.price).toBeCloseTo(1000 + added, 6);
    expect(fitted.priceHigh).toBeCloseTo(1500 + added, 6);
    expect(fitted.specs).toEqual({ btu: 13600, watts: 400, wh: 2560, loadWhDay: 1009 });
    const bare = effectiveItem(home, placed({ interior: { items: [], fixtures: [] } }))!;
    expect(bare.specs).toEqual({ btu: 25000, watts: 0, loadWhDay: 0 });
    expect(effectiveItem(home, placed())).toBe(home);
    expect(effectiveItem(undefined, placed())).toBeUndefined();
  });

  it('reads the garden harvest for beds and market rows, keeping their inputs', () => {
    const row = item({
      id: 'marketrow',
      builder: 'marketrow',
      io: {
        inputs: [{ flow: 'water' }],
        outputs: [{ flow: 'food', label: 'Vegetables' }, { flow: 'compost' }],
      },
    });
    const out = effectiveItem(row, placed(), { garden: { bedKcal: 300, rowKcal: 900 } })!;
    expect(out.io).toEqual({
      inputs: [{ flow: 'water' }],
      outputs: [
        { flow: 'food', label: 'Harvest', perDay: 900, unit: 'kcal/day' },
        { flow: 'compost' },
      ],
    });
  });
});
