// The move-plan card in headless Chromium: the plan view of a deployed six-family village painted
// with every section open as each tab is shown, the same on a card emptied before each paint (no
// part kept from an earlier paint; on a page of its own), and a "+$100" press to the repainted
// roadmap (median and 95th percentile, each against one 60 Hz frame; the p95 of a paint against
// two).
import { aim, openBenchPage, withBenchPage } from '../common.mjs';

const ROUNDS = 20;
const FRAME_MS = 1000 / 60;

const f = (ms) => ms.toFixed(3) + ' ms';
await withBenchPage({ entry: 'movecard-entry.ts', name: 'moveCardBench' }, async (p) => {
  const r = await p.evaluate((n) => window.runMoveCardBench(n), ROUNDS);
  // a page of its own in a new context, as cold as the first
  const q = await openBenchPage({ browser: p.context().browser() }, p.url());
  const emptied = await q.evaluate((n) => window.runMoveCardEmptied(n), ROUNDS);
  await q.context().close();
  if (r.logged < ROUNDS) throw new Error(`only ${r.logged} "+$100" presses were logged`);
  const tabs = Object.entries(r.tabs)
    .map(([t, ms]) => `${t} ${f(ms)}`)
    .join(', ');
  console.log(
    `Move-plan card, plan view of a six-family village, every section open (${r.paint.n} paints over the tabs, ${r.blocks} blocks on the last): median ${f(r.paint.median)}, p95 ${f(r.paint.p95)}; medians by tab: ${tabs}`,
  );
  console.log(
    `Move-plan card, plan view painted on an emptied card (${emptied.paint.n} paints over the tabs, a page of its own): median ${f(emptied.paint.median)}, p95 ${f(emptied.paint.p95)}`,
  );
  console.log(
    `Move-plan card, "+$100" to the repainted roadmap: median ${f(r.press.median)}, p95 ${f(r.press.p95)}`,
  );
  aim('Move-plan card, plan view paint, median', r.paint.median, 'one 60 Hz frame', FRAME_MS, 1);
  aim('Move-plan card, plan view paint, p95', r.paint.p95, 'one 60 Hz frame', FRAME_MS, 2);
  aim(
    'Move-plan card, plan view paint on an emptied card, median',
    emptied.paint.median,
    'one 60 Hz frame',
    FRAME_MS,
    1,
  );
  aim(
    'Move-plan card, plan view paint on an emptied card, p95',
    emptied.paint.p95,
    'one 60 Hz frame',
    FRAME_MS,
    2,
  );
  aim(
    'Move-plan card, "+$100" to the roadmap, median',
    r.press.median,
    'one 60 Hz frame',
    FRAME_MS,
    1,
  );
});
