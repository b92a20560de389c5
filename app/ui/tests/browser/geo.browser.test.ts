// The geometry's canvas paths and hit test in headless Chromium, on the real US file and on
// fixtures drawn where the frame's edges and an enclave are.
import { existsSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { TwGeo } from './geo-harness';
import { bundleHarness, CHROMIUM, HOOK_MS, launch, openHarness, servePublic } from './support';

declare global {
  interface Window {
    twGeo: TwGeo;
  }
}

const ORIGIN = 'http://geo.test';
let browser: Browser | null = null;
let page: Page;

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) return;
  const bundle = await bundleHarness('geo-harness.ts');
  browser = await launch();
  page = await openHarness(await browser.newContext(), ORIGIN, bundle, {
    // The boundary files, and the US file's decoded form with the hit grid the walk checks.
    extra: (route, path) => {
      const m = /^\/geo\/[a-z0-9-]+\.(json|index\.bin)$/.exec(path);
      const type = m?.[1] === 'json' ? 'application/json' : 'application/octet-stream';
      return m ? servePublic(route, path, type) : undefined;
    },
  });
}, HOOK_MS);

afterAll(async () => {
  await browser?.close();
});

describe.skipIf(!existsSync(CHROMIUM))('hit test in a browser', () => {
  it('answers what a brute-force search over every county answers', async () => {
    const result = await page.evaluate(async () => {
      const geo = await window.twGeo.loadGeo();
      const ctx = document.createElement('canvas').getContext('2d')!;
      // A fixed pseudo-random walk over the frame, so a failure reproduces.
      let seed = 12345;
      const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
      const mismatches: string[] = [];
      let hits = 0;
      for (let i = 0; i < 3000; i++) {
        const x = next() * 975;
        const y = next() * 610;
        let best: (typeof geo.counties)[number] | null = null;
        for (const r of geo.counties) {
          if (ctx.isPointInPath(r.path, x, y, 'nonzero') && (!best || r.area < best.area)) best = r;
        }
        const got = geo.hitTest(x, y);
        if (got) hits++;
        if (got !== best)
          mismatches.push(`${x},${y}: ${got?.id ?? 'null'} vs ${best?.id ?? 'null'}`);
      }
      const sevier = geo.byFips['47155'][0];
      return {
        mismatches,
        hits,
        sevier: geo.hitTest(sevier.centroid[0], sevier.centroid[1])?.fips,
      };
    });
    expect(result.mismatches).toEqual([]);
    // Most of the frame is land: the walk must have met counties, not only the sea.
    expect(result.hits).toBeGreaterThan(1000);
    expect(result.sevier).toBe('47155');
  });

  it('tests the frame edge itself and nothing beyond it; an enclave wins over the area around it', async () => {
    const answers = await page.evaluate(() => {
      const { gridHitTest } = window.twGeo;
      const area = (id: string, d: string, bbox: [number, number, number, number]) => ({
        id,
        fips: id,
        name: id,
        stateFips: '',
        state: '',
        path: new Path2D(d),
        bbox,
        centroid: [(bbox[0] + bbox[2]) / 2, (bbox[1] + bbox[3]) / 2] as [number, number],
        area: (bbox[2] - bbox[0]) * (bbox[3] - bbox[1]),
      });
      const hit = gridHitTest([
        area('edge', 'M960,0L990,0L990,30L960,30Z', [960, 0, 990, 30]),
        area('corner', 'M-5,-5L20,-5L20,20L-5,20Z', [-5, -5, 20, 20]),
        area('outer', 'M100,100L300,100L300,300L100,300Z', [100, 100, 300, 300]),
        area('enclave', 'M180,180L220,180L220,220L180,220Z', [180, 180, 220, 220]),
        area('bottom', 'M500,590L520,590L520,620L500,620Z', [500, 590, 520, 620]),
      ]);
      const at = (x: number, y: number) => hit(x, y)?.id ?? null;
      return [
        at(975, 10),
        at(975.1, 10),
        at(-0.1, 0),
        at(0, 0),
        at(0, -0.1),
        at(510, 610),
        at(510, 610.1),
        at(200, 200),
        at(120, 120),
        at(400, 400),
      ];
    });
    expect(answers).toEqual([
      'edge',
      null,
      null,
      'corner',
      null,
      'bottom',
      null,
      'enclave',
      'outer',
      null,
    ]);
  });

  it('hit tests the world, entries without a code included', async () => {
    const result = await page.evaluate(async () => {
      const world = await window.twGeo.loadWorldGeo();
      const kosovo = world.counties.find((r) => r.name === 'Kosovo')!;
      const germany = world.byFips['276'][0];
      return {
        kosovo: world.hitTest(kosovo.centroid[0], kosovo.centroid[1])?.name,
        germany: world.hitTest(germany.centroid[0], germany.centroid[1])?.id,
      };
    });
    expect(result).toEqual({ kosovo: 'Kosovo', germany: '276' });
  });
});
