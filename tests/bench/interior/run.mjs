// The interior editor in headless Chromium at 1380 × 880: one drag step of the bed in the
// auto-filled cabin (the fit checks, the power sizing, the fit-out and panels redrawn and the view
// rendered) against one 60 Hz frame, with the checks and sizing alone and a bare render beside it.
import { launchBrowser } from '../../e2e/harness.mjs';
import { aim, bundleEntry, fullPage, openBenchPage, serveBench } from '../common.mjs';

const ROUNDS = 40;
const FRAME_MS = 16.7;

const f = (ms) => ms.toFixed(3) + ' ms';
const { js, css } = await bundleEntry('interior-entry.ts', 'interiorBench');
const server = await serveBench(js, fullPage(css));
const chrome = await launchBrowser();
try {
  const p = await openBenchPage(chrome, server.url);
  const r = await p.evaluate((n) => window.runInteriorBench(n), ROUNDS);
  if (r.items < 4) throw new Error(`auto-fill placed ${r.items} things in the cabin`);
  if (r.spots < 2) throw new Error(`the dragged ${r.dragged} stood still (${r.spots} spot)`);
  console.log(
    `editor drag step (cabin, ${r.items} things, dragging ${r.dragged}): median ${f(r.step.median)}, p95 ${f(r.step.p95)} (one frame ${FRAME_MS} ms)`,
  );
  console.log(
    `  without the view's render ${f(r.unpainted.median)} (panels rebuilt and laid out ${f(r.ui.median)}); fit checks and power sizing alone ${f(r.checks.median)}; bare render of the same view ${f(r.bare.median)}`,
  );
  aim('interior editor drag step, median', r.step.median, 'one 60 Hz frame', FRAME_MS, 1);
  await p.context().close();
} finally {
  await chrome.close();
  await server.close();
}
