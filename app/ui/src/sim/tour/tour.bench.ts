// The tour fixes its shots and clears the sight along every view before it starts: for the
// thirteen beats of a fully planned lot of 60 things on rolling ground, the median time of
// `tourBeats`, `fixShots` and the sight shapes together, against 100 ms.
import { afterAll, bench, describe } from 'vitest';
import { medianMs, printAimUnder } from '../../lib/bench';
import { testInputs } from '../move/testing';
import { tourBeats } from './beats';
import { fixShots, sightCapsules } from './shots';
import { beatInput, boxAt, thing } from './testing';
import { tourViews } from './tour';

const ROUNDS = 21;
const HOOK_MS = 60_000;
const AIM_MS = 100;
const up = { x: 0, y: 1, z: 0 };
const ground = (x: number, z: number) => 1.5 * Math.sin(x / 17) + Math.cos(z / 23);

const home = thing('tinyshell', boxAt(0, 0, 7.3, 4, 2.6), {
  interior: {
    items: ['dwarf-4kw', 'danby-dff101', 'zinus-rv-sq'].map((pid) => ({ pid, x: 0, y: 0, rot: 0 })),
    fixtures: ['etokfoks-puck-6', 'litime-12v200'],
    solar: { pid: 'hiwatt-400w', count: 6 },
  },
  pv: {
    roof: { n: 4, at: { x: 0, y: 4, z: 0 }, normal: up },
    rack: { n: 2, at: { x: 9, y: 1, z: 3 }, normal: up },
  },
});
const ids = [
  'cabin',
  'ibc',
  'cistern',
  'bed',
  'marketrow',
  'compostbays',
  'coop',
  'goats',
  'shed',
  'pinetall',
];
const items = [
  home,
  thing('ls:windbreak', boxAt(0, -40, 40, 8, 3)),
  thing('firewood', boxAt(6, -30)),
  ...Array.from({ length: 57 }, (_, i) =>
    thing(
      ids[i % ids.length],
      boxAt(((i % 8) - 4) * 9, Math.floor(i / 8) * 8 - 30, 2.5, i % 10 === 9 ? 12 : 2.5, 2.5),
    ),
  ),
];
const input = beatInput({
  inputs: testInputs({ home: 'shell', animals: ['coop', 'goats'], grid: 'hybrid' }),
  items,
  ground,
});
const obstacles = items.map((t) => t.box);

const prepare = () => {
  const beats = tourBeats(input);
  fixShots(beats, { ground, obstacles });
  return sightCapsules(tourViews(beats), ground);
};

afterAll(() => {
  const beats = tourBeats(input).length;
  printAimUnder(
    `tour shots fixed and sight cleared, ${beats} beats over ${items.length} things`,
    medianMs(prepare, ROUNDS),
    AIM_MS,
  );
}, HOOK_MS);

describe('tour shots', () => {
  bench('tourBeats + fixShots + sight shapes, 60 things', () => void prepare(), { time: 500 });
});
