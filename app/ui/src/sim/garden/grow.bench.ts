// The garden display for four people growing 40 percent of their food, drawn on a midsummer day
// in twelve beds with the staples in free strips: how long one `show` takes and how many pieces.
import { afterAll, bench, describe } from 'vitest';
import { Group } from 'three';
import { GardenGrow } from './grow';
import { planGarden } from './plan';
import { median, printAimUnder } from '../../lib/bench';

const ROUNDS = 9;
const HOOK_MS = 60_000;
const AIM_MS = 40;
const plan = planGarden({ adults: 2, kids: 2, foodShare: 0.4 }, { frost_free_days: 180 });
const beds = Array.from({ length: 12 }, (_, i) => {
  const g = new Group();
  g.position.set((i % 4) * 3, 0, Math.floor(i / 4) * 2);
  return g;
});
const grow = new GardenGrow(new Group(), () => 0);
const show = () => grow.show(plan, 200, beds, [], { x: 4, z: 9 }, { x: 0, z: -6 }, 30);

afterAll(() => {
  const times: number[] = [];
  let pieces = 0;
  for (let i = 0; i < ROUNDS; i++) {
    const t = performance.now();
    pieces = show();
    times.push(performance.now() - t);
  }
  const ms = median(times);
  printAimUnder(`GardenGrow.show, 4 people at 40 % (${pieces} pieces)`, ms, AIM_MS, 2);
}, HOOK_MS);

describe('garden display', () => {
  bench('GardenGrow.show, 4 people at 40 %', () => void show(), { time: 1000 });
});
