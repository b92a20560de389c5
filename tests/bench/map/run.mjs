// The map canvas benchmark: headless Chromium at 1380 × 880, device pixel ratio 1 and 2, the US
// map coloured by the free pack's Solvane Score. Prints medians and 95th percentiles and the ratios
// against the baselines measured in the same run.
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { BUILD, ROOT, launchBrowser, startApp } from '../../e2e/harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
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
        entry: join(ROOT, 'app/ui/tests/bench/map-entry.ts'),
        formats: ['iife'],
        name: 'mapBench',
        fileName: () => 'bench.js',
      },
    },
  });
  const outputs = Array.isArray(out) ? out : [out];
  let js = '';
  let css = '';
  for (const o of outputs) {
    for (const item of o.output ?? []) {
      if (item.type === 'chunk' && item.isEntry) js = item.code;
      else if (item.type === 'asset' && item.fileName.endsWith('.css')) css += String(item.source);
    }
  }
  if (!js) throw new Error('no bench bundle');
  // The map's own styles size its canvases to the element.
  return { js, css };
}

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

const [{ js, css }, values] = await Promise.all([bundle(), packValues()]);
const geo = readFileSync(join(ROOT, 'app/ui/public/geo/counties-albers-10m.json'));
const page =
  `<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0}#stage{position:fixed;inset:0}</style>` +
  `<style>${css}</style></head><body><div id="stage"></div><script src="/bench.js"></script></body></html>`;
const server = createServer((req, res) => {
  if (req.url === '/bench.js') res.writeHead(200, { 'content-type': 'text/javascript' }).end(js);
  else if (req.url === '/geo/counties-albers-10m.json')
    res.writeHead(200, { 'content-type': 'application/json' }).end(geo);
  else res.writeHead(200, { 'content-type': 'text/html' }).end(page);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const chrome = await launchBrowser();
const f = (ms) => ms.toFixed(2) + ' ms';

/** One line for the closing table of `make bench`: the figure against its peer and the aim. */
function aim(what, ms, peer, peerMs, target) {
  const ratio = ms / peerMs;
  const verdict = ratio <= target ? 'met' : 'MISSED';
  console.log(
    [
      'AIM',
      what,
      ms.toFixed(3),
      peer,
      peerMs.toFixed(3),
      ratio.toFixed(2),
      '<= ' + target.toFixed(2),
      verdict,
    ].join('\t'),
  );
}
try {
  for (const dpr of [1, 2]) {
    const context = await chrome.browser.newContext({
      viewport: { width: 1380, height: 880 },
      deviceScaleFactor: dpr,
    });
    const p = await context.newPage();
    await p.goto(`http://127.0.0.1:${server.address().port}/`);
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
  await new Promise((r) => server.close(r));
}
