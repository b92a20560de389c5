// The plan reveal in headless Chromium, on a clock ten times real time: the mark, the card with a
// land loan counting up to its figures, "See your homestead" ending it; then the over-budget card.
// TW_REVEAL_SHOTS=<dir> keeps screenshots of the steps.
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { figures } from './reveal-fixture';
import type { RevealApi } from './reveal-harness';
import { bundleHarness, CHROMIUM, HOOK_MS, launch, openHarness } from './support';

const ORIGIN = 'http://reveal.test';
const SPEED = 10;
const SHOTS = process.env.TW_REVEAL_SHOTS;
let browser: Browser | null = null;
let js = '';

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) return;
  js = (await bundleHarness('reveal-harness.ts')).js;
  browser = await launch();
  if (SHOTS) mkdirSync(SHOTS, { recursive: true });
}, HOOK_MS);

afterAll(async () => {
  await browser?.close();
});

async function openPage(): Promise<Page> {
  const page = await browser!.newPage({ viewport: { width: 1100, height: 760 } });
  return openHarness(page, ORIGIN, { js, css: '' });
}

const start = (page: Page, kind: 'loan' | 'over', speed: number) =>
  page.evaluate(([k, s]) => (window as unknown as { twReveal: RevealApi }).twReveal.start(k, s), [
    kind,
    speed,
  ] as const);
/** Waits for the element's rise or fade-in (page time, not the harness clock) to finish. */
const settled = (page: Page, selector: string) =>
  page.waitForFunction((s) => {
    const el = document.querySelector<HTMLElement>(s);
    return !!el && getComputedStyle(el).opacity === '1';
  }, selector);
const shot = async (page: Page, name: string) => {
  if (SHOTS) await page.screenshot({ path: join(SHOTS, `${name}.png`) });
};

it.skipIf(!existsSync(CHROMIUM))(
  'reveals a loan plan counting up, ends on the button, and shows the over-budget card',
  async () => {
    const page = await openPage();
    await start(page, 'loan', SPEED);
    if (SHOTS) {
      await settled(page, '.tw-mark-tag');
      await shot(page, '1-mark');
    }
    const card = page.locator('.tw-reveal-card');
    await card.waitFor();
    await shot(page, '2-counting');
    // The numbers settle on their figures: years from move-in, then from paid off.
    const want = figures('loan');
    const counts = [want.moveYears!.toFixed(1), String(Math.round(want.paidYears!))];
    await page.waitForFunction(
      (c) =>
        [...document.querySelectorAll('.tw-reveal-count')].map((e) => e.textContent).join() ===
        c.join(),
      counts,
    );
    expect(await card.locator('.tw-reveal-headline').textContent()).toBe(
      `Ana, you are ${counts[0]} years from move-in.`,
    );
    expect(await card.locator('.tw-reveal-second').textContent()).toBe(
      `And ${counts[1]} years from paid off.`,
    );
    expect(await card.locator('dt').first().textContent()).toBe('The land');
    if (SHOTS) {
      await settled(page, '.tw-reveal-fine');
      await shot(page, '3-card');
    }
    expect(await card.locator('button').textContent()).toBe('See your homestead');
    // Pressed at once, while the card's parts still rise on the page's own time.
    await page.evaluate(() => document.querySelector<HTMLButtonElement>('.tw-reveal-go')?.click());
    await page.waitForFunction(() =>
      (window as unknown as { twReveal: RevealApi }).twReveal.done(),
    );

    const over = await openPage();
    await start(over, 'over', SPEED * 10);
    await over.locator('.tw-reveal-card').waitFor();
    expect(await over.locator('.tw-reveal-headline').textContent()).toBe(
      'Ana, the loan payments come to more than you can set aside.',
    );
    if (SHOTS) {
      await settled(over, '.tw-reveal-fine');
      await shot(over, '4-over-budget');
    }
  },
  HOOK_MS,
);
