// The move-plan card in headless Chromium: with every outside answer and every name the user typed
// being `<img src=x onerror=…>`, each view and plan tab and the start sheet show it as text and no
// image is made or script run.
import { existsSync } from 'node:fs';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { MoveCardApi } from './movecard-harness';
import { bundleHarness, CHROMIUM, HOOK_MS, launch, openHarness } from './support';

const ORIGIN = 'http://movecard.test';
const EVIL = '<img src=x onerror="window.twRan=(window.twRan||0)+1">';
let browser: Browser | null = null;
let bundle = { js: '', css: '' };

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) return;
  bundle = await bundleHarness('movecard-harness.ts');
  browser = await launch();
}, HOOK_MS);

afterAll(async () => {
  await browser?.close();
});

async function openPage(): Promise<Page> {
  const page = await browser!.newPage({ viewport: { width: 1100, height: 760 } });
  return openHarness(page, ORIGIN, bundle);
}

type Win = Window & { twMoveCard: MoveCardApi; twRan?: number };

it.skipIf(!existsSync(CHROMIUM))(
  'shows every outside string as text on the roadmap, location and plan views',
  async () => {
    const page = await openPage();
    await page.evaluate((e) => (window as unknown as Win).twMoveCard.start(e), EVIL);
    const texts: string[] = [];
    for (const [view, tab] of [
      ['roadmap', 'money'],
      ['location', 'money'],
      ['plan', 'money'],
      ['plan', 'home'],
      ['plan', 'food'],
      ['plan', 'life'],
    ] as const)
      texts.push(
        await page.evaluate(([v, t]) => (window as unknown as Win).twMoveCard.show(v, t), [
          view,
          tab,
        ] as const),
      );
    texts.push(await page.evaluate(() => (window as unknown as Win).twMoveCard.startSheet()));
    // An image made from the markup would have failed to load and run its handler by now.
    await page.waitForTimeout(500);
    expect(await page.evaluate(() => document.querySelectorAll('img[src="x"]').length)).toBe(0);
    expect(await page.evaluate(() => (window as unknown as Win).twRan ?? 0)).toBe(0);
    const [, location, , , food, life, start] = texts;
    // The county's name and state, the place search, the parcel, the neighbourhood, the checks.
    expect(location).toContain(`Found: ${EVIL}.`);
    expect(location).toContain(`${EVIL} · 5 acres · Parcel ${EVIL} · ${EVIL} · Tax record`);
    expect(location).toContain(`Buildings and pavement edges from ${EVIL}`);
    expect(location).toContain(`USGS lidar (${EVIL})`);
    expect(location).toContain(`falls ${EVIL}`);
    // The soil survey's names, the vehicle's name, the place's name on the start sheet.
    expect(food).toContain(`${EVIL}. The map shows typical soil`);
    expect(life).toContain(EVIL);
    expect(start).toBe(EVIL);
    // A link whose address is not http(s) is shown as text, never as a link.
    expect(await page.evaluate(() => document.querySelector('a[href^="javascript:"]'))).toBeNull();
    await page.close();
  },
  HOOK_MS,
);
