// Thumbnails in headless Chromium on WebGL 2 (SwiftShader): real pictures, the cache, the crop of
// long rows, the spinning preview, and a page without WebGL that gets no pictures.
import { existsSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { ThumbsApi } from './thumbs-harness';
import { bundleHarness, CHROMIUM, HOOK_MS, launch, openHarness } from './support';

const ORIGIN = 'http://thumbs.test';
let browser: Browser | null = null;
let js = '';

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) return;
  js = (await bundleHarness('thumbs-harness.ts')).js;
  browser = await launch();
}, HOOK_MS);

afterAll(async () => {
  await browser?.close();
});

async function openPage(noWebGL = false): Promise<Page> {
  const context = await browser!.newContext();
  if (noWebGL) {
    await context.addInitScript(() => {
      const plain = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (
        this: HTMLCanvasElement,
        kind: string,
        ...rest: unknown[]
      ) {
        if (kind === 'webgl' || kind === 'webgl2') return null;
        return (
          plain as (this: HTMLCanvasElement, k: string, ...r: unknown[]) => RenderingContext | null
        ).call(this, kind, ...rest);
      } as typeof plain;
    });
  }
  return openHarness(context, ORIGIN, { js, css: '' });
}

function inPage<K extends keyof ThumbsApi>(
  page: Page,
  name: K,
  ...args: Parameters<ThumbsApi[K]>
): Promise<Awaited<ReturnType<ThumbsApi[K]>>> {
  return page.evaluate(
    ([n, a]) =>
      (window as unknown as { twThumbs: Record<string, (...x: unknown[]) => unknown> }).twThumbs[n](
        ...a,
      ),
    [name, args] as [string, unknown[]],
  ) as Promise<Awaited<ReturnType<ThumbsApi[K]>>>;
}

describe.skipIf(!existsSync(CHROMIUM))('thumbnails in Chromium', { timeout: HOOK_MS }, () => {
  it('draws each size once as a PNG twice the size, then answers from the cache at once', async () => {
    const page = await openPage();
    // Drawn pictures arrive as each is ready: a model still loading lets the next one go first.
    const first = await inPage(page, 'render', ['cabin', 'wind'], 84);
    expect(first.map((p) => [p.id, p.sync]).sort()).toEqual([
      ['cabin', false],
      ['wind', false],
    ]);
    const cabin = first.find((p) => p.id === 'cabin')!;
    const big = await inPage(page, 'render', ['cabin'], 112);
    expect(big[0].url).not.toBe(cabin.url);
    const again = await inPage(page, 'render', ['wind', 'cabin'], 84);
    expect(again.map((p) => [p.id, p.sync])).toEqual([
      ['wind', true],
      ['cabin', true],
    ]);
    expect(again[1].url).toBe(cabin.url);
    // 168 px square; the rounded tile leaves the very corner clear and the middle drawn.
    const look = await inPage(page, 'pixels', cabin.url, [
      [0, 0],
      [84, 100],
    ]);
    expect([look.w, look.h]).toEqual([168, 168]);
    expect(look.px[0][3]).toBe(0);
    expect(look.px[1][3]).toBe(255);
    expect((await inPage(page, 'pixels', big[0].url, [[0, 0]])).w).toBe(224);
    await page.context().close();
  });

  it('draws the low-poly picture of a detailed model whose file never loads', async () => {
    // This page serves no model files: every detailed load fails.
    const page = await openPage();
    const got = await inPage(page, 'render', ['tinyhouse', 'marketrow'], 84);
    expect(got.map((p) => p.id).sort()).toEqual(['marketrow', 'tinyhouse']);
    for (const p of got) expect(p.url).toMatch(/^data:image\/png;base64,/);
    await page.context().close();
  });

  it('crops a 20 m market row to its middle and leaves a cabin whole', async () => {
    const page = await openPage();
    const row = await inPage(page, 'subject', 'marketrow');
    expect(row).not.toBe('wait');
    const r = row as Exclude<typeof row, 'wait' | null>;
    expect(r.crop).not.toBeNull();
    expect(r.S).toBeLessThan(6); // framed on the middle, not the 30 m row
    expect(r.crop!.half).toBeGreaterThanOrEqual(0.47 * r.S - 1e-9);
    const cabin = await inPage(page, 'subject', 'cabin');
    expect((cabin as Exclude<typeof cabin, 'wait' | null>).crop).toBeNull();
    await page.context().close();
  });

  it('spins a cabin over its picture and puts the picture back; a person never spins', async () => {
    const page = await openPage();
    const cabin = await inPage(page, 'spin', 'cabin', true);
    expect(cabin.seen).toEqual({ canvas: [240, 240], hidden: true });
    expect(cabin.after).toEqual({ canvas: false, hidden: false });
    const man = await inPage(page, 'spin', 'man', false);
    expect(man.seen).toEqual({ canvas: null, hidden: false });
    await page.context().close();
  });

  it('answers nothing on a page without WebGL', async () => {
    const page = await openPage(true);
    expect(await inPage(page, 'render', ['cabin'], 84, 1500)).toEqual([]);
    expect(await inPage(page, 'subject', 'cabin')).toBeNull();
    await page.context().close();
  });
});
