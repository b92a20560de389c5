// The finder benchmark: inside the real app's page (headless mode, free pack) in headless
// Chromium. Prints the all-counties load against its bare commands, the counties table's sort and
// scroll renders against the frame budget, the fit layers and the drawer's render.
import { aim, withAppBench } from '../common.mjs';

const ROUNDS = 10;
const BUDGET_MS = 16.7;
const LOAD_AIM = 1.1;

const f = (ms) => ms.toFixed(2) + ' ms';
await withAppBench({ entry: 'finder-entry.ts', name: 'finderBench' }, async (page) => {
  const r = await page.evaluate((n) => window.runFinderBench(n), ROUNDS);
  const ratio = r.load.full.median / r.load.bare.median;
  console.log(
    `finder loadAllCounties (${r.counties} counties): median ${f(r.load.full.median)}, p95 ${f(r.load.full.p95)}; bare commands ${f(r.load.bare.median)}; ratio ${ratio.toFixed(2)} (aim ≤ ${LOAD_AIM})`,
  );
  console.log(
    `finder table sort: median ${f(r.table.sort.median)}, p95 ${f(r.table.sort.p95)} (budget ${BUDGET_MS} ms)`,
  );
  console.log(
    `finder table scroll render: median ${f(r.table.scroll.median)}, p95 ${f(r.table.scroll.p95)} (budget ${BUDGET_MS} ms); rows drawn at most ${r.table.maxRows} for ${r.table.visible} in view (aim ≤ ${r.table.visible + 16})`,
  );
  console.log(
    `finder fit layers: first layer ${f(r.fit.first)} (12 column calls, ${r.fit.counties} counties); switch median ${f(r.fit.switch.median)}, p95 ${f(r.fit.switch.p95)} (aim ≤ ${(BUDGET_MS / 4).toFixed(2)} ms)`,
  );
  console.log(
    `finder drawer: render median ${f(r.drawer.render.median)}, p95 ${f(r.drawer.render.p95)}; get_county round trip ${f(r.drawer.trip.median)}; ratio ${(r.drawer.render.median / r.drawer.trip.median).toFixed(2)}`,
  );
  aim('finder loadAllCounties', r.load.full.median, 'bare commands', r.load.bare.median, LOAD_AIM);
  aim('finder table sort', r.table.sort.median, 'frame budget', BUDGET_MS, 1);
  aim('finder table scroll render', r.table.scroll.median, 'frame budget', BUDGET_MS, 1);
  aim('finder fit layer switch', r.fit.switch.median, 'frame budget', BUDGET_MS, 0.25);
});
