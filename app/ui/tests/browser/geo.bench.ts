// Geometry benchmarks in headless Chromium (printed by `make bench`): indexing the US file
// against the boundary library's feature and mesh calls alone (aim: within 2×), and the grid hit
// test against a brute-force isPointInPath over every county (aim: at least 20× faster). Each
// pair runs in one page, so their ratio is what to read.
import { existsSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import type { GeoBench } from './geo-bench';
import { bundleHarness, CHROMIUM, HOOK_MS, launch, openHarness, servePublic } from './support';

const ORIGIN = 'http://bench.test';
const QUERIES = 200;
let browser: Browser | null = null;
let page: Page;

function inPage(name: Exclude<keyof GeoBench, 'setup'>): Promise<number> {
  return page.evaluate((n) => (window as unknown as { geoBench: GeoBench }).geoBench[n](), name);
}

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) return;
  const bundle = await bundleHarness('geo-bench.ts');
  browser = await launch();
  page = await openHarness(await browser.newContext(), ORIGIN, bundle, {
    extra: (route, path) =>
      path === '/geo/counties-albers-10m.json'
        ? servePublic(route, path, 'application/json')
        : undefined,
  });
  await page.evaluate(
    (q) => (window as unknown as { geoBench: GeoBench }).geoBench.setup(q),
    QUERIES,
  );
}, HOOK_MS);

afterAll(async () => {
  await browser?.close();
});

describe.skipIf(!existsSync(CHROMIUM))('US file indexing (3,142 counties)', () => {
  bench(
    'buildGeo',
    async () => {
      await inPage('buildGeo');
    },
    { time: 3000 },
  );
  bench(
    'topojson-client feature + mesh alone',
    async () => {
      await inPage('featureAndMesh');
    },
    { time: 3000 },
  );
});

describe.skipIf(!existsSync(CHROMIUM))(`US hit test (${QUERIES} queries)`, () => {
  bench(
    'grid hit test',
    async () => {
      await inPage('gridQueries');
    },
    { time: 2000 },
  );
  bench(
    'brute-force isPointInPath over every county',
    async () => {
      await inPage('bruteQueries');
    },
    { time: 2000 },
  );
});
