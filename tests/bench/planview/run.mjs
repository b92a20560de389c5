// The plan view benchmark: inside the real app's page (headless mode, free pack) in headless
// Chromium. Prints the county suggestions with all ten wishes against a bare loop over the same
// rows, and the dashboard's repaint after one answer, each against one 60 Hz frame.
import { join } from 'node:path';
import { BUILD, ROOT, launchBrowser, startApp } from '../../e2e/harness.mjs';

const { build } = await import(join(ROOT, 'app/ui/node_modules/vite/dist/node/index.js'));
const ROUNDS = 30;
const BUDGET_MS = 16.7;

async function bundle() {
  const out = await build({
    configFile: false,
    root: join(ROOT, 'app/ui'),
    logLevel: 'silent',
    build: {
      write: false,
      minify: true,
      lib: {
        entry: join(ROOT, 'app/ui/tests/bench/plan-entry.ts'),
        formats: ['iife'],
        name: 'planBench',
        fileName: () => 'bench.js',
      },
    },
  });
  const outputs = Array.isArray(out) ? out : [out];
  for (const o of outputs)
    for (const item of o.output ?? []) if (item.type === 'chunk' && item.isEntry) return item.code;
  throw new Error('no bench bundle');
}

const f = (ms) => ms.toFixed(3) + ' ms';
const aim = (name, ms, peer, peerMs, target) => {
  const ratio = ms / peerMs;
  console.log(
    `AIM\t${name}\t${ms.toFixed(3)}\t${peer}\t${peerMs.toFixed(3)}\t${ratio.toFixed(2)}\t<= ${target.toFixed(2)}\t${ratio <= target ? 'met' : 'MISSED'}`,
  );
};
const [js, app, chrome] = await Promise.all([
  bundle(),
  startApp({ resources: join(BUILD, 'bin/resources') }),
  launchBrowser(),
]);
try {
  // The bench script is added to the app's page, whose policy allows no inline script.
  const context = await chrome.browser.newContext({
    viewport: { width: 1380, height: 880 },
    bypassCSP: true,
  });
  const page = await context.newPage();
  // The app's own page gives the bench the live bridge (its meta tags); the view stays empty.
  await page.goto(app.url + '#/stories');
  await page.waitForSelector('.frame');
  await page.addScriptTag({ content: js });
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
  await context.close();
} finally {
  await chrome.close();
  await app.stop();
}
