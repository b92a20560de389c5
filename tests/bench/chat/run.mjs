// The Ask Quilo page at 1380 × 880 in headless Chromium: opening a chat of 40 answers holding 20
// model figures against the same chat without media (aim ≤ 1.1×), the WebGL contexts counted while
// it opens and is scrolled through (none before a figure is in view), and the sizes of the
// interface's entry bundle with three.js kept out of it.
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { ROOT } from '../../e2e/harness.mjs';
import { aim, withBenchPage } from '../common.mjs';

const ROUNDS = 25;
const MEDIA_AIM = 1.1;
const THREE_MODULES = '/node_modules/three/';

const f = (ms) => ms.toFixed(3) + ' ms';
const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KiB';

/**
 * The interface built as `make ui` builds it (not written): the wide layout's entry chunk with
 * every chunk it loads at start, and the chunks that hold three.js.
 */
async function entrySizes() {
  const { build } = await import(join(ROOT, 'app/ui/node_modules/vite/dist/node/index.js'));
  const out = await build({
    root: join(ROOT, 'app/ui'),
    configFile: join(ROOT, 'app/ui/vite.config.ts'),
    logLevel: 'silent',
    build: { write: false, emptyOutDir: false },
  });
  const chunks = new Map();
  for (const o of Array.isArray(out) ? out : [out])
    for (const item of o.output ?? []) if (item.type === 'chunk') chunks.set(item.fileName, item);
  const entry = [...chunks.values()].find(
    (c) => c.isEntry && c.facadeModuleId?.endsWith('/index.html'),
  );
  if (!entry) throw new Error('no entry chunk for index.html');
  const start = new Set();
  const visit = (name) => {
    if (start.has(name)) return;
    start.add(name);
    for (const i of chunks.get(name)?.imports ?? []) visit(i);
  };
  visit(entry.fileName);
  const size = (names) => {
    let raw = 0;
    let gz = 0;
    for (const n of names) {
      const code = chunks.get(n).code;
      raw += Buffer.byteLength(code);
      gz += gzipSync(code).length;
    }
    return { raw, gz };
  };
  const holdsThree = (c) => Object.keys(c.modules).some((id) => id.includes(THREE_MODULES));
  const three = [...chunks.values()].filter(holdsThree).map((c) => c.fileName);
  const threeAtStart = [...start].filter((n) => holdsThree(chunks.get(n)));
  return {
    start: { chunks: start.size, ...size(start) },
    three: { chunks: three.length, ...size(three) },
    threeAtStart,
    threeAtStartBytes: size(threeAtStart).raw,
  };
}

await withBenchPage({ entry: 'chat-entry.ts', name: 'chatBench' }, async (p) => {
  const r = await p.evaluate((n) => window.runChatBench(n), ROUNDS);
  const { plain, media } = r.timing;
  console.log(
    `chat of 40 answers opened and laid out: with ${r.contexts.figures} model figures median ${f(media.median)}, p95 ${f(media.p95)}; without media median ${f(plain.median)}, p95 ${f(plain.p95)}`,
  );
  const c = r.contexts;
  const figs = (n) => `${n} figure${n === 1 ? '' : 's'}`;
  console.log(
    `WebGL contexts: ${c.opened.contexts} once opened at its end (${figs(c.opened.inView)} in view), ${c.scrolled.contexts} after scrolling to its start (${c.scrolled.seen} of ${figs(c.figures)} seen); made before their figure was in view: ${c.early}`,
  );
  aim(
    `chat of 40 answers, ${c.figures} model figures, median`,
    media.median,
    'the same chat without media',
    plain.median,
    MEDIA_AIM,
  );
  aim(
    'WebGL contexts made before their figure was in view',
    c.early,
    'model figures in the chat',
    c.figures,
    0,
  );
});

const s = await entrySizes();
console.log(
  `entry bundle (index.html's entry and the ${s.start.chunks} chunks it loads at start): ${kb(s.start.raw)}, ${kb(s.start.gz)} gzipped; the ${s.three.chunks} chunks holding three.js: ${kb(s.three.raw)}, ${kb(s.three.gz)} gzipped`,
);
if (s.threeAtStart.length > 0) console.log(`three.js at start in: ${s.threeAtStart.join(', ')}`);
aim(
  'three.js chunks in the entry bundle (bytes)',
  s.threeAtStartBytes,
  'the entry bundle (bytes)',
  s.start.raw,
  0,
);
