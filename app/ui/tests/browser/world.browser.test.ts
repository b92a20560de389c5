// The 3D world in headless Chromium on WebGL 2 (SwiftShader): it mounts, draws day and night
// skies and the lot, and switches presets. Screenshots at noon and at night are written under
// build/world (or TW_WORLD_SHOTS) for a person to look at.
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { Color } from 'three';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { bundleHarness, CHROMIUM, HOOK_MS, launch, openHarness, repoRoot } from './support';

type Api = (typeof import('./world-harness'))['api'];
const ORIGIN = 'http://world.test';
const SHOTS = process.env.TW_WORLD_SHOTS ?? join(repoRoot, 'build/world');
const W = 1380;
const H = 880;
let browser: Browser | null = null;
let page: Page;

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) return;
  const bundle = await bundleHarness('world-harness.ts');
  browser = await launch();
  const context = await browser.newContext({ viewport: { width: W, height: H } });
  page = await openHarness(context, ORIGIN, bundle);
}, HOOK_MS);

afterAll(async () => {
  await browser?.close();
});

function call<K extends keyof Api>(
  name: K,
  ...args: Parameters<Api[K]>
): Promise<ReturnType<Api[K]>> {
  return page.evaluate(
    ([n, a]) => {
      const api = (window as unknown as { twWorld: Record<string, (...x: unknown[]) => unknown> })
        .twWorld;
      return api[n](...a);
    },
    [name, args] as [string, unknown[]],
  ) as Promise<ReturnType<Api[K]>>;
}

const luma = ([r, g, b]: number[]): number => 0.2126 * r + 0.7152 * g + 0.0722 * b;

describe.skipIf(!existsSync(CHROMIUM))('World in headless Chromium', () => {
  it('gets WebGL 2 from SwiftShader and guesses the low preset for it', async () => {
    expect(await call('renderer')).toMatch(/SwiftShader/);
    expect(await call('guess')).toBe('low');
  });

  it('mounts its canvas and draws a blue noon sky over a green lot, and a dark night', async () => {
    expect(await call('mount', W, H, 'low')).toEqual({ canvas: true, webgl2: true });
    // Top edge: sky. Centre: the lawn around the orbit target.
    const points: [number, number][] = [
      [W / 2, 8],
      [W / 2, H / 2 + 60],
    ];
    const noon = await call('frame', 12.5, points);
    const [sky, lawn] = noon.pixels;
    expect(sky[2]).toBeGreaterThan(sky[0]); // blue over red
    expect(luma(sky)).toBeGreaterThan(120);
    expect(lawn[1]).toBeGreaterThan(lawn[0]); // green lawn
    expect(lawn[1]).toBeGreaterThan(lawn[2]);
    expect(noon.lampOn).toBe(0);
    mkdirSync(SHOTS, { recursive: true });
    await page.screenshot({ path: join(SHOTS, 'noon.png') });

    const night = await call('frame', 22, points);
    expect(luma(night.pixels[0])).toBeLessThan(luma(sky) / 2);
    expect(luma(night.pixels[1])).toBeLessThan(luma(lawn) / 2);
    expect(night.lampOn).toBe(1);
    await page.screenshot({ path: join(SHOTS, 'night.png') });

    // Looking up from the lot toward the south-east sky: the sun's glow by day, stars by night.
    await call('view', [0, 1.6, 12], [-6, 12, -20]);
    const up: [number, number][] = [[W / 2, 20]];
    const upNoon = await call('frame', 12.5, up);
    await page.screenshot({ path: join(SHOTS, 'noon-sky.png') });
    const upNight = await call('frame', 22, up);
    await page.screenshot({ path: join(SHOTS, 'night-sky.png') });
    expect(upNoon.pixels[0][2]).toBeGreaterThan(upNoon.pixels[0][0]);
    expect(luma(upNight.pixels[0])).toBeLessThan(luma(upNoon.pixels[0]) / 3);
  });

  it('whitens the flat lawn under the season\u2019s snow, but not in the plain look', async () => {
    await call('mount', W, H, 'low');
    const lawn: [number, number][] = [[W / 2, H / 2 + 60]];
    const summer = (await call('seasonLook', 200, 'real', lawn)).pixels[0];
    const winter = await call('seasonLook', 25, 'real', lawn);
    await page.screenshot({ path: join(SHOTS, 'snowy-lawn.png') });
    const plain = (await call('seasonLook', 25, 'plain', lawn)).pixels[0];
    expect(winter.snow).toBe(1);
    expect(summer[1]).toBeGreaterThan(summer[0]);
    // Under snow the lawn is near white: bright, its green gone.
    const [r, g, b] = winter.pixels[0];
    expect(luma([r, g, b])).toBeGreaterThan(luma(summer));
    expect(Math.max(r, g, b) - Math.min(r, g, b)).toBeLessThan(30);
    // The plain look keeps its grey over the snow.
    expect(luma(plain)).toBeLessThan(luma([r, g, b]) * 0.9);
    await call('seasonLook', 200, 'real', lawn);
  });

  it('draws the lot for its acres, with the grid, outline and four stakes, and hits the ground', async () => {
    const one = await call('lot', 1);
    expect(one.half).toBeCloseTo(31.807, 3);
    expect(one.names.filter((n) => n === 'stake')).toHaveLength(4);
    expect(one.names.slice(0, 4)).toEqual(['lawn', 'grid-minor', 'grid-major', 'outline']);
    expect(one.hit).toEqual([3, 0, -2]);
    expect(one.miss).toBeNull();
    expect(one.far).toBe(Math.max(60, 2.6 * one.half + 40));
    const ten = await call('lot', 10);
    expect(ten.half).toBeCloseTo(100.584, 2);
    expect(ten.names).toHaveLength(one.names.length);
  });

  it('fits the sun shadow box to what is placed', async () => {
    expect(await call('shadow', null, null)).toEqual({
      center: [0, 0, 0],
      radius: 16,
      near: 268,
      far: 332,
      right: 16,
    });
    const box = await call('shadow', [-10, 0, -10], [30, 6, 10]);
    expect(box.center).toEqual([10, 3, 0]);
    expect(box.radius).toBeCloseTo(Math.hypot(20, 3, 10) + 4, 9);
  });

  it('switches presets: shadows and lamps follow', async () => {
    expect(await call('quality', 'high')).toEqual({ shadows: true, lamps: 6, map: 2048 });
    expect(await call('quality', 'medium')).toEqual({ shadows: true, lamps: 2, map: 1024 });
    expect(await call('quality', 'low')).toEqual({ shadows: false, lamps: 0, map: 1024 });
    // Still draws after the switches.
    const f = await call('frame', 12.5, [[W / 2, 8]]);
    expect(f.calls).toBeGreaterThan(0);
  });

  it('falls back to the default biome, hazes and tints by biome, applies seasons and cinema', async () => {
    const r = await call('looks');
    expect(r.fallback).toBe('appalachian');
    expect(r.desertFog).toBeCloseTo(0.0011 * 0.4, 9);
    // Hemisphere ground: 0.6 × the desert's near ground colour #D2B486.
    expect(r.desertHemi).toBe(new Color('#D2B486').multiplyScalar(0.6).getHexString());
    expect(r.snow).toBe(1);
    expect(r.lat).toBe(38);
    expect(r.cinema).toEqual({ polar: Math.PI, far: Infinity, shown: ['lawn'] });
    expect(r.polar).toBeCloseTo((86 * Math.PI) / 180, 9);
  });

  it('rebuilds scenery and vegetation once per change, and once for a held batch', async () => {
    const r = await call('rebuilds');
    expect(r.afterBiome).toEqual({ scenery: 1, veg: 1, context: 0 });
    expect(r.held).toEqual(r.afterBiome);
    // Recorded plants go through setPlants: one vegetation rebuild for the whole batch.
    expect(r.released).toEqual({ scenery: 1, veg: 2, context: 0 });
    expect(r.plainShown).toEqual([false, false]);
  });

  it('lights the nearest declared lamps at night and none by day', async () => {
    const night = await call('lamps', 22);
    expect(night.map((l) => l.x)).toEqual([1, 5]);
    for (const l of night) expect(l.i).toBeCloseTo(2 * Math.PI * 0.9, 9);
    const day = await call('lamps', 12);
    expect(day.map((l) => l.i)).toEqual([0, 0]);
  });

  it('removes its canvas when disposed', async () => {
    expect(await call('dispose')).toBe(0);
  });
});
