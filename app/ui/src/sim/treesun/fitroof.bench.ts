// Measured roofs of 12 gabled houses read from a scan of about a million points (ground every
// 0.3 m over 300 m a side and the houses' roofs), beside one bare pass over the same points.
import { bench, describe } from 'vitest';
import type { CloudPoint } from './detect';
import { roofsOf } from './lidar';

const HALF = 150;
const GROUND_STEP_M = 0.3;
const ROOF_STEP_M = 0.4;
const HOUSES = 12;
const BOX = [-HALF, HALF, -HALF, HALF] as const;

/** The scan: ground points, then each house's 12 × 8 m gable (eave 3 m, ridge 5 m). */
function scan(): { cloud: CloudPoint[]; buildings: { ring: [number, number][] }[] } {
  const cloud: CloudPoint[] = [];
  for (let x = -HALF; x < HALF; x += GROUND_STEP_M)
    for (let z = -HALF; z < HALF; z += GROUND_STEP_M) cloud.push({ x, z, hag: 0, cls: 2 });
  const buildings: { ring: [number, number][] }[] = [];
  for (let k = 0; k < HOUSES; k++) {
    const [cx, cz] = [-120 + k * 20, (k % 3) * 30 - 30];
    buildings.push({
      ring: [
        [cx - 6, cz - 4],
        [cx + 6, cz - 4],
        [cx + 6, cz + 4],
        [cx - 6, cz + 4],
      ],
    });
    for (let x = cx - 5.8; x < cx + 6; x += ROOF_STEP_M)
      for (let z = cz - 3.8; z < cz + 4; z += ROOF_STEP_M)
        cloud.push({ x, z, hag: 3 + 0.5 * (4 - Math.abs(z - cz)), cls: 6 });
  }
  return { cloud, buildings };
}

const { cloud, buildings } = scan();

describe(`measured roofs of ${HOUSES} houses in a scan of ${cloud.length} points`, () => {
  bench(
    'roofsOf',
    () => {
      roofsOf(cloud, BOX, buildings);
    },
    { iterations: 3, time: 0 },
  );
  bench(
    'bare pass over the points',
    () => {
      let s = 0;
      for (const p of cloud) s += p.hag;
      if (Number.isNaN(s)) throw new Error('no points');
    },
    { iterations: 3, time: 0 },
  );
});
