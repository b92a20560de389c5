// Joins in headless Chromium: a ground route at the 90,000-cell search limit, and the join layer
// synced after one thing moves on the showcase lot (medians; aim under 8 ms each).
import { aim, withBenchPage } from '../common.mjs';

const ROUNDS = 30;
const AIM_MS = 8;

const f = (ms) => ms.toFixed(3) + ' ms';
await withBenchPage({ entry: 'joins-entry.ts', name: 'joinsBench' }, async (p) => {
  const r = await p.evaluate((n) => window.runJoinsBench(n), ROUNDS);
  if (r.route.via !== 'grid')
    throw new Error(`the route bench searched no grid (it went ${r.route.via})`);
  console.log(
    `ground route on ${r.route.cells} cells (limit ${r.route.limit}), round a wall: median ${f(r.route.route.median)}, p95 ${f(r.route.route.p95)}`,
  );
  console.log(
    `  the same route by plain A* over the same grid: median ${f(r.route.plain.median)}, p95 ${f(r.route.plain.p95)} (jump-point search ${(r.route.route.median / r.route.plain.median).toFixed(2)}× of it)`,
  );
  console.log(
    `JoinLayer.sync after one tank moves 1 m (showcase, ${r.sync.things} things, ${r.sync.joins} joins: ${r.sync.kinds}; ${r.sync.rebuilt} rebuilt): median ${f(r.sync.sync.median)}, p95 ${f(r.sync.sync.p95)}`,
  );
  aim(
    'ground route at the cell limit, median',
    r.route.route.median,
    `the ${AIM_MS} ms it should stay under`,
    AIM_MS,
    1,
  );
  aim(
    'JoinLayer.sync after one move, median',
    r.sync.sync.median,
    `the ${AIM_MS} ms it should stay under`,
    AIM_MS,
    1,
  );
});
