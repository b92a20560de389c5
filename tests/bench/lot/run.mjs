// Working on the lot in headless Chromium at 1380 × 880: the panels (math, inspector, every
// toolbox tile) rebuilt whole after one change on the showcase lot against one 60 Hz frame, and
// one carry step with riders against a bare ground raycast of the same pointer (aim ≤ 5× and
// under 4 ms).
import { aim, withBenchPage } from '../common.mjs';

const ROUNDS = 40;
const FRAME_MS = 16.7;
const CARRY_MS = 4;

const f = (ms) => ms.toFixed(3) + ' ms';
await withBenchPage({ entry: 'lot-entry.ts', name: 'lotBench' }, async (p) => {
  const r = await p.evaluate((n) => window.runLotBench(n), ROUNDS);
  console.log(
    `panels rebuilt after one change (showcase, ${r.panels.things} things, ${r.panels.tiles} tiles): median ${f(r.panels.panels.median)}, p95 ${f(r.panels.panels.p95)} (one frame ${FRAME_MS} ms)`,
  );
  const sp = r.panels.split;
  console.log(
    `  of which (means): math recomputed and drawn ${f(sp.math)}, inspector ${f(sp.inspector)}, toolbox ${f(sp.toolbox)}, layout ${f(sp.layout)}`,
  );
  console.log(
    `carry step with ${2} riders (${r.carry.things} things): median ${f(r.carry.step.median)}, p95 ${f(r.carry.step.p95)}; bare ground raycast ${f(r.carry.bare.median)}`,
  );
  aim(
    'panels rebuilt whole after one change, median',
    r.panels.panels.median,
    'one 60 Hz frame',
    FRAME_MS,
    1,
  );
  aim('carry step, median', r.carry.step.median, 'bare ground raycast', r.carry.bare.median, 5);
  aim('carry step, median', r.carry.step.median, 'the 4 ms it should stay under', CARRY_MS, 1);
});
