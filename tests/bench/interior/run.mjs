// The interior editor in headless Chromium at 1380 × 880: drag steps of the bed in the
// auto-filled cabin (the fit checks, the power sizing, the fit-out and panels brought up to date
// and the view rendered) against one 60 Hz frame, a steady drag and one that changes what fits at
// each step, with the checks and sizing alone and a bare render beside each.
import { aim, withBenchPage } from '../common.mjs';

const ROUNDS = 40;
const FRAME_MS = 16.7;

const f = (ms) => ms.toFixed(3) + ' ms';
await withBenchPage({ entry: 'interior-entry.ts', name: 'interiorBench' }, async (p) => {
  const r = await p.evaluate((n) => window.runInteriorBench(n), ROUNDS);
  if (r.items < 4) throw new Error(`auto-fill placed ${r.items} things in the cabin`);
  for (const [name, d] of [
    ['steady', r.steady],
    ['crossing', r.crossing],
  ]) {
    if (d.spots < 2) throw new Error(`the dragged ${r.dragged} stood still (${name})`);
    console.log(
      `editor drag step, ${name} (cabin, ${r.items} things, dragging ${r.dragged}): median ${f(d.step.median)}, p95 ${f(d.step.p95)} (one frame ${FRAME_MS} ms)`,
    );
    console.log(
      `  without the view's render (the step's own work and the panels' layout) ${f(d.unpainted.median)}; fit checks and power sizing alone ${f(d.checks.median)}; bare render of the same view ${f(d.bare.median)}`,
    );
  }
  aim(
    'interior editor drag step, steady, median',
    r.steady.step.median,
    'one 60 Hz frame',
    FRAME_MS,
    1,
  );
  aim(
    'interior editor drag step changing what fits, median',
    r.crossing.step.median,
    'one 60 Hz frame',
    FRAME_MS,
    1,
  );
});
