// The Build tab in headless Chromium at 1380 × 880: one slider step on the tiny home (engine,
// landed cost, repaint) against one 60 Hz frame, and the list's first paint with all 38 "from"
// prices worked out afresh against the 50 ms it should stay under.
import { aim, withBenchPage } from '../common.mjs';

const ROUNDS = 40;
const FRAME_MS = 16.7;
const LIST_MS = 50;

const f = (ms) => ms.toFixed(3) + ' ms';
await withBenchPage({ entry: 'builder-entry.ts', name: 'builderBench' }, async (p) => {
  const r = await p.evaluate((n) => window.runBuilderBench(n), ROUNDS);
  console.log(
    `tiny home slider step: median ${f(r.slider.median)}, p95 ${f(r.slider.p95)} (one frame ${FRAME_MS} ms)`,
  );
  console.log(
    `build list first paint, 38 from prices uncached: median ${f(r.list.median)}, p95 ${f(r.list.p95)}`,
  );
  aim('Build tab slider step (tiny home), median', r.slider.median, 'one 60 Hz frame', FRAME_MS, 1);
  aim('Build tab list paint, prices uncached, median', r.list.median, 'the 50 ms it should stay under', LIST_MS, 1);
});
