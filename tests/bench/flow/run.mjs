// The flow view in headless Chromium: the showcase preset's diagram updated after its amounts
// changed (beside the same graph drawn whole in a new view) and after a selection, and one
// wheel-zoom step (medians; aims one 60 Hz frame for an update and under 1 ms for the zoom).
import { aim, withBenchPage } from '../common.mjs';

const ROUNDS = 30;
const FRAME_MS = 1000 / 60;
const ZOOM_MS = 1;

const f = (ms) => ms.toFixed(3) + ' ms';
await withBenchPage({ entry: 'flow-entry.ts', name: 'flowBench' }, async (p) => {
  const r = await p.evaluate((n) => window.runFlowBench(n), ROUNDS);
  if (r.edges === 0) throw new Error('the flow bench drew no edges');
  console.log(
    `FlowView.update, showcase (${r.nodes} nodes, ${r.edges} edges), new amounts: median ${f(r.update.median)}, p95 ${f(r.update.p95)}`,
  );
  console.log(
    `  ${r.redrawn} pieces and cards changed; the same graph drawn whole in a new view: median ${f(r.whole.median)}, p95 ${f(r.whole.p95)} (update ${(r.update.median / r.whole.median).toFixed(2)}× of it)`,
  );
  console.log(
    `FlowView.update, showcase, new selection: median ${f(r.select.median)}, p95 ${f(r.select.p95)}`,
  );
  console.log(`FlowView wheel-zoom step: median ${f(r.zoom.median)}, p95 ${f(r.zoom.p95)}`);
  aim('FlowView.update, new amounts, median', r.update.median, 'one 60 Hz frame', FRAME_MS, 1);
  aim('FlowView.update, new selection, median', r.select.median, 'one 60 Hz frame', FRAME_MS, 1);
  aim(
    'FlowView wheel-zoom step, median',
    r.zoom.median,
    `the ${ZOOM_MS} ms it should stay under`,
    ZOOM_MS,
    1,
  );
});
