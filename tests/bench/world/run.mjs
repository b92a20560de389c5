// The world view and the country data: the loader against a bare JSON.parse of the same text, the
// world map's pan and zoom frames against the 16.7 ms frame budget, the area drawer's opening,
// all in headless Chromium at 1380 × 880; then the sizes of the twelve data files, plain and brotli.
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';
import { ROOT } from '../../e2e/harness.mjs';
import { aim, stagePage, withBenchPage } from '../common.mjs';

const ROUNDS = 40;
const BUDGET_MS = 16.7;
const DATA = join(ROOT, 'app/ui/public/data/intl-2026');
const GEO = join(ROOT, 'app/ui/public/geo');

const f = (ms) => ms.toFixed(2) + ' ms';
// Sizes first: they need no browser.
const files = readdirSync(DATA)
  .filter((n) => n.endsWith('.json'))
  .sort((a, b) => (a === 'index.json' ? -1 : b === 'index.json' ? 1 : a.localeCompare(b)));
let plainTotal = 0;
let brTotal = 0;
console.log('country data files (plain, brotli quality 11):');
for (const name of files) {
  const bytes = readFileSync(join(DATA, name));
  const br = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  plainTotal += bytes.length;
  brTotal += br;
  console.log(
    `  ${name.padEnd(11)} ${String(bytes.length).padStart(8)} B  ${String(br).padStart(7)} B`,
  );
}
console.log(
  `  ${'all ' + files.length}${' '.repeat(Math.max(1, 11 - ('all ' + files.length).length))} ${String(plainTotal).padStart(8)} B  ${String(brTotal).padStart(7)} B`,
);

const DATA_PATH = '/data/intl-2026/';
/** The country data files and the world's boundary file the page fetches. */
function dataFile(path) {
  const name = path.startsWith(DATA_PATH) ? path.slice(DATA_PATH.length) : '';
  if (files.includes(name))
    return { type: 'application/json', body: readFileSync(join(DATA, name)) };
  if (path === '/geo/world.json')
    return { type: 'application/json', body: readFileSync(join(GEO, 'world.json')) };
  return undefined;
}

const bench = {
  entry: 'world-entry.ts',
  name: 'worldBench',
  page: (css) => stagePage(css, '<main><div class="drawer-root"></div></main>'),
  route: dataFile,
};
await withBenchPage(bench, async (p) => {
  const r = await p.evaluate((n) => window.runWorldBench(n), ROUNDS);
  console.log(
    `loadCountry("au") (${r.areas} areas, ${r.bytes} bytes): median ${f(r.load.median)}, p95 ${f(r.load.p95)}; bare JSON.parse ${f(r.parse.median)}; ratio ${(r.load.median / r.parse.median).toFixed(2)} (aim ≤ 2)`,
  );
  console.log(
    `  of which: reading the body and parsing it ${f(r.viaResponse.median)}, building the records from the parsed file ${f(r.build.median)}`,
  );
  console.log(
    `world pan frame: median ${f(r.pan.median)}, p95 ${f(r.pan.p95)} (budget ${BUDGET_MS} ms)`,
  );
  console.log(
    `world zoom frame: median ${f(r.zoom.median)}, p95 ${f(r.zoom.p95)} (budget ${BUDGET_MS} ms)`,
  );
  console.log(
    `world redraw once a gesture settles: median ${f(r.settle.median)}, p95 ${f(r.settle.p95)}`,
  );
  console.log(
    `area drawer opening: median ${f(r.drawer.median)}, p95 ${f(r.drawer.p95)} (budget ${BUDGET_MS} ms, one frame)`,
  );
  aim(
    'loadCountry("au"), median',
    r.load.median,
    'bare JSON.parse of the same text',
    r.parse.median,
    2,
  );
  aim('world pan frame, p95', r.pan.p95, 'frame budget', BUDGET_MS, 1);
  aim('world zoom frame, p95', r.zoom.p95, 'frame budget', BUDGET_MS, 1);
  aim('area drawer opening, p95', r.drawer.p95, 'frame budget', BUDGET_MS, 1);
});
