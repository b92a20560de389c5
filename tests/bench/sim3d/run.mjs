// The 3D world benchmark: headless Chromium (WebGL 2 on SwiftShader) at 1380 × 880. Frame time
// of the designer's World with the stage-5 homestead placed, per quality preset, against a plain
// three.js scene of the same meshes in the same page (aim: low ≤ 1.5× the peer); thumbnails of
// every procedural model at 84 px against one bare render of each subject (aim: ≤ 2×).
import { createServer } from 'node:http';
import { join } from 'node:path';
import { ROOT, launchBrowser } from '../../e2e/harness.mjs';

const { build } = await import(join(ROOT, 'app/ui/node_modules/vite/dist/node/index.js'));
const FRAMES = 20;
const W = 1380;
const H = 880;

async function bundle() {
  const out = await build({
    configFile: false,
    root: join(ROOT, 'app/ui'),
    logLevel: 'silent',
    build: {
      write: false,
      minify: true,
      lib: {
        entry: join(ROOT, 'app/ui/tests/bench/sim3d-entry.ts'),
        formats: ['iife'],
        name: 'sim3dBench',
        fileName: () => 'bench.js',
      },
    },
  });
  const outputs = Array.isArray(out) ? out : [out];
  for (const o of outputs)
    for (const item of o.output ?? []) if (item.type === 'chunk' && item.isEntry) return item.code;
  throw new Error('no bench bundle');
}

const sorted = (xs) => [...xs].sort((a, b) => a - b);
const median = (xs) => sorted(xs)[xs.length >> 1];
const p90 = (xs) => sorted(xs)[Math.min(xs.length - 1, Math.floor(xs.length * 0.9))];

function aim(what, ms, peer, peerMs, target) {
  const ratio = peerMs > 0 ? ms / peerMs : 0;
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

const js = await bundle();
const html =
  `<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0}#stage{position:fixed;inset:0}</style></head>` +
  `<body><div id="stage"></div><script src="/bench.js"></script></body></html>`;
const server = createServer((req, res) => {
  if (req.url === '/bench.js') res.writeHead(200, { 'content-type': 'text/javascript' }).end(js);
  else if (req.url === '/') res.writeHead(200, { 'content-type': 'text/html' }).end(html);
  else res.writeHead(404).end();
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const chrome = await launchBrowser();
try {
  const context = await chrome.browser.newContext({ viewport: { width: W, height: H } });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  const rows = [];
  for (const q of ['low', 'medium', 'high']) {
    const world = await page.evaluate(([k, n]) => window.sim3dBench.world(k, n), [q, FRAMES]);
    const peer = await page.evaluate((n) => window.sim3dBench.peer(n), FRAMES);
    rows.push({ q, world, peer });
    console.log(
      `world ${q.padEnd(6)}: median ${median(world.ms).toFixed(1)} ms, p90 ${p90(world.ms).toFixed(1)} ms, ${world.calls} draw calls, ${world.triangles} triangles` +
        ` | plain three.js peer: median ${median(peer.ms).toFixed(1)} ms, p90 ${p90(peer.ms).toFixed(1)} ms, ${peer.calls} draw calls, ${peer.triangles} triangles`,
    );
  }
  const low = rows[0];
  aim(
    'world frame, low preset, stage 5 (median)',
    median(low.world.ms),
    'plain three.js, same meshes',
    median(low.peer.ms),
    1.5,
  );

  const t = await page.evaluate(() => window.sim3dBench.thumbs());
  console.log(
    `thumbnails: ${t.count} models at 84 px, first picture ${(t.full / t.count).toFixed(1)} ms each; one bare render ${(t.bare / t.count).toFixed(1)} ms each`,
  );
  console.log(
    `thumbnails again (on the GPU already): ${(t.fullAgain / t.count).toFixed(1)} ms each; one bare render ${(t.bareAgain / t.count).toFixed(1)} ms each`,
  );
  aim(
    'thumbnail at 84 px, per model',
    t.full / t.count,
    'one bare render of the subject',
    t.bare / t.count,
    2,
  );
} finally {
  await chrome.close();
  server.close();
}
