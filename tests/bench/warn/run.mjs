// Placement warnings and smart fill in headless Chromium at 1380 × 880, the real designer mounted:
// the check of a panel on the showcase lot with full and with coarse shade sampling (aims 50 ms
// and 15 ms), smart fill of a cabin for four people on an empty acre (aim under 3 s), and moving a
// thing when no spot passes against its 1.5 s budget.
import { existsSync, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize } from 'node:path';
import { ROOT } from '../../e2e/harness.mjs';
import { aim, withBenchPage } from '../common.mjs';

const ROUNDS = 15;
const FULL_MS = 50;
const COARSE_MS = 15;
const FILL_S = 3;
const MOVE_MS = 1500;
/** One probe of the search may run past the budget before it looks at the clock. */
const PROBE_SLACK = 1.1;

const f = (ms) => ms.toFixed(2) + ' ms';
// The page's model files (the detailed cabin, the Draco decoder) come from the built public folder.
const PUBLIC = join(ROOT, 'app/ui/public');
const TYPES = {
  '.glb': 'model/gltf-binary',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
};
/** The public folder's file at `path` (its query dropped), or nothing outside the folder. */
function publicFile(path) {
  const file = normalize(join(PUBLIC, decodeURIComponent(path.split('?')[0])));
  if (!file.startsWith(PUBLIC + '/') || !existsSync(file) || !statSync(file).isFile())
    return undefined;
  return { type: TYPES[extname(file)] ?? 'application/octet-stream', body: readFileSync(file) };
}

await withBenchPage({ entry: 'warn-entry.ts', name: 'warnBench', route: publicFile }, async (p) => {
  const r = await p.evaluate((n) => window.runWarnBench(n), ROUNDS);
  console.log(
    `panel check on the showcase lot (${r.things} things): full shade median ${f(r.full.ms)} (${r.full.rays} rays), coarse ${f(r.coarse.ms)} (${r.coarse.rays} rays)`,
  );
  console.log(
    `smart fill, cabin and 4 people on an acre: ${r.fillS.toFixed(2)} s (${r.added} things added)`,
  );
  console.log(`warnMove with no passing spot: ${f(r.moveMs)} (budget ${MOVE_MS} ms)`);
  aim('panel check, full shade, median', r.full.ms, 'its 50 ms aim', FULL_MS, 1);
  aim('panel check, coarse shade, median', r.coarse.ms, 'its 15 ms aim', COARSE_MS, 1);
  aim('smart fill, cabin and 4 people (ms)', r.fillS * 1000, 'its 3 s aim', FILL_S * 1000, 1);
  aim('warnMove, no spot passes', r.moveMs, 'its 1.5 s budget', MOVE_MS, PROBE_SLACK);
});
