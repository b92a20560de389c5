// The plan view benchmark: inside the real app's page (headless mode, free pack) in headless
// Chromium. Prints the county suggestions with all ten wishes against a bare loop over the same
// rows, and the dashboard's repaint after one answer, each against one 60 Hz frame.
import { aim, withAppBench } from '../common.mjs';

const ROUNDS = 30;
const BUDGET_MS = 16.7;

const f = (ms) => ms.toFixed(3) + ' ms';
await withAppBench({ entry: 'plan-entry.ts', name: 'planBench' }, async (page) => {
  const r = await page.evaluate((n) => window.runPlanBench(n), ROUNDS);
  const s = r.suggest;
  console.log(
    `plan suggestCounties (${s.counties} counties, 10 wishes): median ${f(s.full.median)}, p95 ${f(s.full.p95)}; bare totals loop median ${f(s.bare.median)}; ratio ${(s.full.median / s.bare.median).toFixed(2)} (frame budget ${BUDGET_MS} ms)`,
  );
  const d = r.dashboard.repaint;
  console.log(
    `plan dashboard repaint after one answer (3 counties, a design of ${r.dashboard.items} items): median ${f(d.median)}, p95 ${f(d.p95)} (frame budget ${BUDGET_MS} ms)`,
  );
  aim('plan suggestCounties, all counties and wishes', s.full.median, 'frame budget', BUDGET_MS, 1);
  aim('plan dashboard repaint, median', d.median, 'frame budget', BUDGET_MS, 1);
  aim('plan dashboard repaint, p95', d.p95, 'frame budget', BUDGET_MS, 1);
});
