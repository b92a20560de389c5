// Working on the lot in headless Chromium at 1380 × 880: the panels (math, inspector, every
// toolbox tile) rebuilt whole after one change on the showcase lot against one 60 Hz frame, and
// one carry step with riders against a bare ground raycast of the same pointer (aim ≤ 5× and
// under 4 ms).
import { createServer } from 'node:http';
import { join } from 'node:path';
import { ROOT, launchBrowser } from '../../e2e/harness.mjs';

const { build } = await import(join(ROOT, 'app/ui/node_modules/vite/dist/node/index.js'));
const ROUNDS = 40;
const FRAME_MS = 16.7;
const CARRY_MS = 4;

async function bundle() {
  const out = await build({
    configFile: false,
    root: join(ROOT, 'app/ui'),
    logLevel: 'silent',
    build: {
      write: false,
      minify: true,
      lib: {
        entry: join(ROOT, 'app/ui/tests/bench/lot-entry.ts'),
        formats: ['iife'],
        name: 'lotBench',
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
  return { js, css };
}

const f = (ms) => ms.toFixed(3) + ' ms';
function aim(what, ms, peer, peerMs, target) {
  const ratio = ms / peerMs;
  console.log(
    [
      'AIM',
      what,
      ms.toFixed(3),
      peer,
      peerMs.toFixed(3),
      ratio.toFixed(2),
      '<= ' + target.toFixed(2),
      ratio <= target ? 'met' : 'MISSED',
    ].join('\t'),
  );
}

const { js, css } = await bundle();
const page =
  `<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%}</style><style>${css}</style></head>` +
  `<body><script src="/bench.js"></script></body></html>`;
const server = createServer((req, res) => {
  if (req.url === '/bench.js') res.writeHead(200, { 'content-type': 'text/javascript' }).end(js);
  else res.writeHead(200, { 'content-type': 'text/html' }).end(page);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const chrome = await launchBrowser();
try {
  const context = await chrome.browser.newContext({ viewport: { width: 1380, height: 880 } });
  const p = await context.newPage();
  await p.goto(`http://127.0.0.1:${server.address().port}/`);
  const r = await p.evaluate((n) => window.runLotBench(n), ROUNDS);
  console.log(
    `panels rebuilt after one change (showcase, ${r.panels.things} things, ${r.panels.tiles} tiles): median ${f(r.panels.panels.median)}, p95 ${f(r.panels.panels.p95)} (one frame ${FRAME_MS} ms)`,
  );
  const sp = r.panels.split;
  console.log(
    `  of which (means): math recomputed and drawn ${f(sp.math)}, inspector ${f(sp.inspector)}, toolbox ${f(sp.toolbox)}, layout ${f(sp.layout)}`,
  );
  console.log(
    `carry step with ${2} riders (${r.carry.things} things): median ${f(r.carry.step.median)}, p95 ${f(r.carry.step.p95)}; bare ground raycast ${f(r.carry.bare.median)}`,
  );
  aim(
    'panels rebuilt whole after one change, median',
    r.panels.panels.median,
    'one 60 Hz frame',
    FRAME_MS,
    1,
  );
  aim('carry step, median', r.carry.step.median, 'bare ground raycast', r.carry.bare.median, 5);
  aim('carry step, median', r.carry.step.median, 'the 4 ms it should stay under', CARRY_MS, 1);
  await context.close();
} finally {
  await chrome.close();
  await new Promise((r) => server.close(r));
}
