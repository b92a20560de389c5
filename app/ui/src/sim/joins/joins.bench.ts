// Joins over the "showcase" lot, as the designer finds them after every change: findJoins with the
// network balance and the extra solar parts, against working out every pairwise footprint gap
// of the same things (the least any finder must do), interleaved in one run. Prints the medians
// and their ratio (aim: within 3× of the gaps and under 4 ms).
import { afterAll, bench, describe } from 'vitest';
import { createCatalog, PRESETS } from '../catalog';
import { networkBalance } from './balance';
import { findJoins } from './finder';
import { footprint, gap } from './geometry';
import { pvExtraParts } from './parts';
import { ShapeCache } from './shapes';
import { scaleOf, type Placed } from './snap';
import { median } from '../../lib/bench';

const ROUNDS = 200;
const AIM_RATIO = 3;
const AIM_MS = 4;
const catalog = createCatalog();
const showcase = PRESETS.find((p) => p.id === 'showcase')!;
const placed: Placed[] = showcase.items.flatMap((p, i) => {
  const item = catalog.byId.get(p.id);
  return item ? [{ uid: 'u' + i, item, x: p.x, z: p.z, rot: p.rot ?? 0 }] : [];
});
const shapes = new ShapeCache();
const items = new Map(placed.map((p) => [p.uid, p.item]));

function joinsRound(): void {
  const joins = findJoins(placed, shapes.shapeOf);
  networkBalance({ items, joins, psh: 4.5, rainIn: 30 });
  pvExtraParts(joins, {
    mountOf: () => undefined,
    placed,
    shapeOf: shapes.shapeOf,
    door: shapes.doorOf,
  });
}

function gapsRound(): void {
  const fps = placed.map((p) => footprint(p, shapes.shapeOf(p.item), scaleOf(p.item)));
  for (let i = 0; i < fps.length; i++) for (let j = i + 1; j < fps.length; j++) gap(fps[i], fps[j]);
}

function timed(run: () => void): number {
  const t = performance.now();
  run();
  return performance.now() - t;
}

afterAll(() => {
  const viaJoins: number[] = [];
  const viaGaps: number[] = [];
  for (let i = 0; i < ROUNDS; i++) {
    viaJoins.push(timed(joinsRound));
    viaGaps.push(timed(gapsRound));
  }
  const [j, g] = [median(viaJoins), median(viaGaps)];
  const ratio = j / g;
  const met = ratio <= AIM_RATIO && j < AIM_MS;
  process.stdout.write(
    `AIM\tjoins of the showcase lot (${placed.length} things), median of ${ROUNDS}\t${j.toFixed(3)}\t` +
      `every pairwise footprint gap\t${g.toFixed(3)}\t${ratio.toFixed(2)}\t<= ${AIM_RATIO.toFixed(2)}, < ${AIM_MS} ms\t` +
      `${met ? 'met' : 'MISSED'}\n`,
  );
});

describe(`joins of the showcase lot (${placed.length} things)`, () => {
  bench('findJoins + networkBalance + pvExtraParts', joinsRound, { time: 1000 });
  bench('pairwise footprint gaps', gapsRound, { time: 1000 });
});
