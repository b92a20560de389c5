// The map canvas benchmark: headless Chromium at 1380 × 880, device pixel ratio 1 and 2, the US
// map coloured by the free pack's Solvane Score. Prints medians and 95th percentiles and the ratios
// against the baselines measured in the same run.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { BUILD, ROOT, launchBrowser, startApp } from '../../e2e/harness.mjs';
import { aim, bundleEntry, serveBench, stagePage } from '../common.mjs';

const ROUNDS = 30;
const BUDGET_MS = 16.7;

async function packValues() {
  const app = await startApp({ resources: join(BUILD, 'bin/resources') });
  try {
    const res = await fetch(app.url + 'ipc/county_metrics', {
      method: 'POST',
      headers: { 'content-type': 'application/json', 'x-tarnwick-token': 'e2e-token' },
      body: JSON.stringify({ metric: 'score_overall' }),
    });
    if (!res.ok) throw new Error('county_metrics: HTTP ' + res.status);
    return (await res.json()).values;
  } finally {
    await app.stop();
  }
}

const [{ js, css }, values] = await Promise.all([
  bundleEntry('map-entry.ts', 'mapBench'),
  packValues(),
]);
const geo = readFileSync(join(ROOT, 'app/ui/public/geo/counties-albers-10m.json'));
const server = await serveBench(js, stagePage(css), (path) =>
  path === '/geo/counties-albers-10m.json' ? { type: 'application/json', body: geo } : undefined,
);
const chrome = await launchBrowser();
const f = (ms) => ms.toFixed(2) + ' ms';

try {
  for (const dpr of [1, 2]) {
    const context = await chrome.browser.newContext({
      viewport: { width: 1380, height: 880 },
      deviceScaleFactor: dpr,
    });
    const p = await context.newPage();
    await p.goto(server.url);
    const r = await p.evaluate(([v, n]) => window.runMapBench(v, n), [values, ROUNDS]);
    console.log(
      `map @${dpr}x full redraw: median ${f(r.full.median)}, p95 ${f(r.full.p95)}; plain d3-geo drawing ${f(r.d3.median)}; ratio ${(r.full.median / r.d3.median).toFixed(2)} (aim ≤ 0.8)`,
    );
    console.log(
      `map @${dpr}x moving frame: median ${f(r.moving.median)}, p95 ${f(r.moving.p95)} (budget ${BUDGET_MS} ms); bare drawImage ${f(r.bare.median)}; ratio ${(r.moving.median / r.bare.median).toFixed(2)} (aim ≤ 1.5)`,
    );
    console.log(
      `map @${dpr}x metric switch, page side: median ${f(r.metricSwitch.median)}; ratio to one full redraw ${(r.metricSwitch.median / r.full.median).toFixed(2)} (aim ≤ 1)`,
    );
    aim(
      `map full redraw @${dpr}x, median`,
      r.full.median,
      'plain d3-geo drawing',
      r.d3.median,
      0.8,
    );
    aim(
      `map moving frame @${dpr}x, median`,
      r.moving.median,
      'bare drawImage of the bitmap',
      r.bare.median,
      1.5,
    );
    aim(
      `map metric switch, page side @${dpr}x`,
      r.metricSwitch.median,
      'one full redraw',
      r.full.median,
      1,
    );
    await context.close();
  }
} finally {
  await chrome.close();
  await server.close();
}
