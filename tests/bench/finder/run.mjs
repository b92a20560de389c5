// The finder benchmark: inside the real app's page (headless mode, free pack) in headless
// Chromium. Prints the all-counties load against its bare commands, the counties table's sort and
// scroll renders against the frame budget, the fit layers and the drawer's render.
import { join } from 'node:path';
import { BUILD, ROOT, launchBrowser, startApp } from '../../e2e/harness.mjs';

const { build } = await import(join(ROOT, 'app/ui/node_modules/vite/dist/node/index.js'));
const ROUNDS = 10;
const BUDGET_MS = 16.7;
const LOAD_AIM = 1.1;

async function bundle() {
  const out = await build({
    configFile: false,
    root: join(ROOT, 'app/ui'),
    logLevel: 'silent',
    build: {
      write: false,
      minify: true,
      lib: {
        entry: join(ROOT, 'app/ui/tests/bench/finder-entry.ts'),
        formats: ['iife'],
        name: 'finderBench',
        fileName: () => 'bench.js',
      },
    },
  });
  const outputs = Array.isArray(out) ? out : [out];
  for (const o of outputs)
    for (const item of o.output ?? []) if (item.type === 'chunk' && item.isEntry) return item.code;
  throw new Error('no bench bundle');
}

const f = (ms) => ms.toFixed(2) + ' ms';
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
  console.log(
    `AIM\tfinder loadAllCounties\t${r.load.full.median.toFixed(3)}\tbare commands\t${r.load.bare.median.toFixed(3)}\t${ratio.toFixed(2)}\t<= ${LOAD_AIM.toFixed(2)}\t${ratio <= LOAD_AIM ? 'met' : 'MISSED'}`,
  );
  const sortRatio = r.table.sort.median / BUDGET_MS;
  console.log(
    `AIM\tfinder table sort\t${r.table.sort.median.toFixed(3)}\tframe budget\t${BUDGET_MS.toFixed(3)}\t${sortRatio.toFixed(2)}\t<= 1.00\t${sortRatio <= 1 ? 'met' : 'MISSED'}`,
  );
  const scrollRatio = r.table.scroll.median / BUDGET_MS;
  console.log(
    `AIM\tfinder table scroll render\t${r.table.scroll.median.toFixed(3)}\tframe budget\t${BUDGET_MS.toFixed(3)}\t${scrollRatio.toFixed(2)}\t<= 1.00\t${scrollRatio <= 1 ? 'met' : 'MISSED'}`,
  );
  const fitRatio = r.fit.switch.median / BUDGET_MS;
  console.log(
    `AIM\tfinder fit layer switch\t${r.fit.switch.median.toFixed(3)}\tframe budget\t${BUDGET_MS.toFixed(3)}\t${fitRatio.toFixed(2)}\t<= 0.25\t${fitRatio <= 0.25 ? 'met' : 'MISSED'}`,
  );
  await context.close();
} finally {
  await chrome.close();
  await app.stop();
}
