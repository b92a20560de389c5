// Fitting out a home: auto-fill from an empty floor in the cabin and in the barnhouse (the largest
// floor), with the spots tried; and the roof slots found on the cabin's own mesh, first call and
// cached. Prints the medians (aims: auto-fill within 100 ms in the cabin and 1 s in the barnhouse;
// roof slots within 150 ms first and 0.1 ms cached).
import { afterAll, bench, describe } from 'vitest';
import { Group, LOD } from 'three';
import { BUILTIN_INTERIORS } from './builtins';
import { roofSlotsFromMesh } from './meshslots';
import { autoFill, MONTHS, type SolarClimate } from './power';
import { emptyFitOut, productById } from './products';
import { nearObject } from './testing';
import { median } from '../../lib/bench';

const ROUNDS = 15;
const SLOT_ROUNDS = 15;
const AIM_CABIN_MS = 100;
const AIM_BARNHOUSE_MS = 1000;
const AIM_SLOTS_MS = 150;
const AIM_CACHED_MS = 0.1;

/** Five sun-hours every month (synthetic), so the panels are sized too. */
function sun(): SolarClimate {
  const tilted: SolarClimate['tilted'] = { ANN: 5 };
  for (const m of MONTHS) tilted[m] = 5;
  return { lat: 40, lon: -105, tilted, flat: tilted, source: 'synthetic' };
}

function timed(run: () => void): number {
  const t = performance.now();
  run();
  return performance.now() - t;
}

function fillFigures(id: 'cabin' | 'barnhouse'): { ms: number; tried: number } {
  const spec = BUILTIN_INTERIORS[id];
  const stats = { tried: 0 };
  const times: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    stats.tried = 0;
    times.push(timed(() => autoFill(spec, emptyFitOut(), sun(), Infinity, stats)));
  }
  return { ms: median(times), tried: stats.tried };
}

function cabinHome(): { home: Group; level: Group } {
  const home = new Group();
  home.userData.modelId = 'cabin';
  const level = nearObject('cabin');
  const lod = new LOD();
  lod.addLevel(level, 0);
  home.add(lod);
  return { home, level };
}

function slotFigures(): { first: number; cached: number; slots: number } {
  const { home, level } = cabinHome();
  const panel = productById('renogy-200w')!;
  const first: number[] = [];
  const cached: number[] = [];
  let slots = 0;
  for (let i = 0; i < SLOT_ROUNDS; i++) {
    // A pipe far off the roof makes a new cache key and changes nothing else.
    const flues = [{ x: 100 + i, z: 100 }];
    first.push(
      timed(() => (slots = roofSlotsFromMesh('cabin', level, home, panel, flues).slots.length)),
    );
    cached.push(timed(() => roofSlotsFromMesh('cabin', level, home, panel, flues)));
  }
  return { first: median(first), cached: median(cached), slots };
}

const aim = (name: string, figure: number, target: string, met: boolean, digits = 1): string =>
  `AIM\t${name}\t${figure.toFixed(digits)}\t-\t-\t-\t${target}\t${met ? 'met' : 'MISSED'}\n`;

afterAll(() => {
  const cabin = fillFigures('cabin');
  const barn = fillFigures('barnhouse');
  const slots = slotFigures();
  process.stdout.write(
    aim(
      `autoFill, empty cabin (${cabin.tried} spots tried), median of ${ROUNDS}`,
      cabin.ms,
      `<= ${AIM_CABIN_MS} ms`,
      cabin.ms <= AIM_CABIN_MS,
    ) +
      aim(
        `autoFill, empty barnhouse (${barn.tried} spots tried), median of ${ROUNDS}`,
        barn.ms,
        `<= ${AIM_BARNHOUSE_MS} ms`,
        barn.ms <= AIM_BARNHOUSE_MS,
      ) +
      aim(
        `roofSlotsFromMesh, cabin (${slots.slots} slots), first call`,
        slots.first,
        `<= ${AIM_SLOTS_MS} ms`,
        slots.first <= AIM_SLOTS_MS,
      ) +
      aim(
        'roofSlotsFromMesh, cabin, cached call',
        slots.cached,
        `<= ${AIM_CACHED_MS} ms`,
        slots.cached <= AIM_CACHED_MS,
        4,
      ),
  );
});

describe('fitting out a home', () => {
  const spec = BUILTIN_INTERIORS.cabin;
  bench('autoFill from empty, cabin', () => void autoFill(spec, emptyFitOut(), sun()), {
    iterations: 5,
  });
});
