import { describe, expect, it } from 'vitest';
import { Box3, Vector3 } from 'three';
import { gardenSunOf, type GardenSunSite } from './garden-sun';
import { spotLabel, sunLabel } from './labels';
import { rayHitsBox } from './sunmap';
import { openHours } from './sun';

const CROPS = [
  { name: 'Tomatoes (slicing)', sun: 'full sun' },
  { name: 'Lettuce', sun: '4-6 hours, light shade' },
];

describe('the inspector sun lines', () => {
  it.each([
    [5.8, 40, 'about 6 hours a day, April to September', 'Good for tomatoes and lettuce.'],
    [4.5, 40, 'about 4½ hours a day, April to September', 'Good for lettuce; tomatoes want more.'],
    [3, -30, 'about 3 hours a day, October to March', 'Too shady for most vegetables.'],
  ])('a garden with %f hours at latitude %f', (hours, lat, head, tail) => {
    const text = sunLabel({ hours, open: 9.2 }, lat, CROPS);
    expect(text).toBe(`Sun: ${head} (open ground here: about 9 hours). ${tail}`);
  });

  it('a roof panel reads its facing, tilt and share, and shade takes its part of that share', () => {
    const mount = { on: 'h1', y: 4, tilt: 30 };
    const open = spotLabel('panel', { rot: 0, mount }, 40, 0);
    const shaded = spotLabel('panel', { rot: 0, mount }, 40, 0.5);
    const share = (t: string) => Number(/: (\d+)% of the best spot/.exec(t)![1]);
    expect(open).toMatch(/^On the roof, faces \w+ at 30°: \d+% of the best spot$/);
    expect(shaded).toMatch(/ \(50% shaded\)$/);
    expect(share(shaded)).toBeCloseTo(share(open) / 2, -0.5);
    expect(spotLabel('panel', { rot: 0 }, 40, 0)).toMatch(/^On its stand, faces /);
  });
});

describe("a garden bed's sun", () => {
  const LAT = 36;
  const bed = { x: 0, z: 0, hw: 1.2, hd: 0.6, rot: 0 };
  const site = (boxes: Box3[], crowns: GardenSunSite['casters']['crowns']): GardenSunSite => ({
    lat: LAT,
    groundAt: () => 0,
    casters: { crowns, prisms: [] },
    modelHit: (o, d) => {
      const k = boxes.findIndex((b) => rayHitsBox(o, d, b));
      return k < 0 ? null : `shed${k}`;
    },
  });
  const crown = (x: number, z: number) => ({ x, z, y0: 2, y1: 16, r: 5, ever: true });

  it('gets the open hours with nothing round it, even under its own tree', () => {
    expect(gardenSunOf(bed, site([], [])).hours).toBeCloseTo(openHours(LAT));
    expect(gardenSunOf(bed, site([], [crown(0.5, 0)])).hours).toBeCloseTo(openHours(LAT));
  });

  it('loses sun to a shed or a tree to the south and names what took most', () => {
    const shed = new Box3(new Vector3(-10, 0, -4), new Vector3(10, 6, -1.5));
    const byShed = gardenSunOf(bed, site([shed], []));
    expect(byShed.by).toBe('shed0');
    expect(byShed.hours).toBeLessThan(openHours(LAT) - 1);
    const byTree = gardenSunOf(bed, site([], [crown(0, -6)]));
    expect(byTree.by).toBe('trees');
    expect(byTree.hours).toBeLessThan(openHours(LAT) - 1);
  });
});
