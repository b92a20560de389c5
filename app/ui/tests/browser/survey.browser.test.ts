// The survey in headless Chromium over twenty-four pack counties: a new user meets Quilo, asks for
// the best spot, sees the scoring line, then three counties with "% match", reasons and land
// links, chooses one, and "Build my homestead" hands the answers over.
// TW_SURVEY_SHOTS=<dir> keeps screenshots at 1380 × 880 and 900 × 700.
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Browser, Page, Route } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { geocodeAnswer } from '../../../../tools/mock-service/geocode.mjs';
import type { SurveyApi } from './survey-harness';
import {
  bundleHarness,
  CHROMIUM,
  HOOK_MS,
  launch,
  openHarness,
  servePublic,
  uiRoot,
} from './support';

const ORIGIN = 'http://survey.test';
const GEOCODER_BASE = 'https://geocoder.test';
const SHOTS = process.env.TW_SURVEY_SHOTS;
const PORTRAIT = join(uiRoot, 'public/img/quilo.jpg');
let browser: Browser | null = null;
let bundle = { js: '', css: '' };

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) return;
  bundle = await bundleHarness('survey-harness.ts');
  browser = await launch();
  if (SHOTS) mkdirSync(SHOTS, { recursive: true });
}, HOOK_MS);

afterAll(async () => {
  await browser?.close();
});

/** Fulfils a geocoder request from the loopback mock's recorded answers (404 when it has none). */
function mockGeocoder(route: Route) {
  const req = route.request();
  const answer = geocodeAnswer(req.method(), req.url());
  if (!answer) return route.fulfill({ status: 404, body: 'not found' });
  return route.fulfill({ status: answer.status, json: answer.json });
}

async function openPage(opts: { geocoderBase?: string } = {}): Promise<Page> {
  const page = await browser!.newPage({ viewport: { width: 1380, height: 880 } });
  await page.route(`${GEOCODER_BASE}/**`, mockGeocoder);
  await openHarness(page, ORIGIN, bundle, {
    extra: (route, path) => {
      if (path === '/api/geocode') return mockGeocoder(route);
      if (path === '/img/quilo.jpg') return servePublic(route, path, 'image/jpeg');
      return undefined;
    },
  });
  await page.evaluate(
    (o) => (window as unknown as { twSurvey: SurveyApi }).twSurvey.start(o),
    opts,
  );
  return page;
}

const CARD = '.sv-card:not(.is-out)';
const at = (page: Page, step: string) => page.waitForSelector(`${CARD}[data-step="${step}"]`);
const opt = (page: Page, label: string) =>
  page.locator(`${CARD} .sv-opt`, { has: page.locator(`b:text-is("${label}")`) }).click();
const main = (page: Page) => page.locator(`${CARD} .sv-main`).click();
const skip = (page: Page) => page.locator(`${CARD} .sv-skip`).click();

/** Both window sizes, once the card's rows have come in. */
async function shots(page: Page, name: string) {
  if (!SHOTS) return;
  await page.waitForTimeout(900);
  await page.screenshot({ path: join(SHOTS, `${name}-1380.png`) });
  await page.setViewportSize({ width: 900, height: 700 });
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(SHOTS, `${name}-900.png`) });
  await page.setViewportSize({ width: 1380, height: 880 });
}

/** Answers one auto choice and waits for the next card. */
async function answer(page: Page, label: string, next: string) {
  await opt(page, label);
  await at(page, next);
}

/** From the first card, a new off-grid homestead with the money defaults, to the place question. */
async function toWhere(page: Page) {
  await main(page);
  await answer(page, 'A new homestead', 'people');
  for (const next of ['cash', 'monthly', 'power']) {
    await main(page);
    await at(page, next);
  }
  await answer(page, 'Fully off grid', 'where');
}

it.skipIf(!existsSync(CHROMIUM))(
  'finds the best spot: scoring line, three counties with reasons and links, and the hand-over',
  async () => {
    const page = await openPage();
    await at(page, 'hello');
    expect(await page.locator(`${CARD} .sv-guide`).textContent()).toContain('Your AI guide');
    if (existsSync(PORTRAIT)) {
      const img = page.locator(`${CARD} .sv-guide img`);
      await img.evaluate((i: HTMLImageElement) => i.decode());
      expect(await img.evaluate((i: HTMLImageElement) => i.naturalWidth)).toBe(384);
    }
    await page.locator(`${CARD} input`).fill('Ana');
    await shots(page, '1-hello');
    await toWhere(page);
    await answer(page, 'Find me the best spot', 'scope');
    await answer(page, 'Anywhere', 'seasons');
    await answer(page, 'Four real seasons', 'snow');
    await answer(page, 'A little is nice', 'rain');
    await answer(page, 'Somewhere in between', 'landscape');
    await skip(page);
    await at(page, 'town');
    await answer(page, 'Near a small town', 'neighbors');
    await answer(page, 'A few around', 'sun');
    await answer(page, 'Yes', 'rules');
    await answer(page, 'As few as possible', 'hazards');
    await main(page); // "None of these"
    await at(page, 'growing');
    await answer(page, 'A lot', 'safety');
    await answer(page, 'The usual amount', 'politics');
    await skip(page);
    await at(page, 'acres');
    await opt(page, 'About 5 acres');
    await page.waitForSelector(
      `${CARD} .sv-scoring:text("Scoring every county in the country against your answers…")`,
    );
    await page.waitForSelector(`${CARD} .sv-hits`);
    const hits = page.locator(`${CARD} .sv-hit`);
    expect(await hits.count()).toBe(3);
    for (const text of await hits.allTextContents()) {
      expect(text).toMatch(/\d+% match/);
      expect(text).toContain('Land for sale: LandWatchZillow');
    }
    expect(await page.locator(`${CARD} .sv-reasons`).count()).toBeGreaterThan(0);
    await shots(page, '2-results');
    await page.locator(`${CARD} .sv-links a`).first().click();
    const opened = await page.evaluate(() =>
      (window as unknown as { twSurvey: SurveyApi }).twSurvey.opened(),
    );
    expect(opened[0]).toMatch(/^https:\/\/www\.landwatch\.com\//);
    await page.locator(`${CARD} .sv-choose`).first().click();
    await main(page);
    await at(page, 'credit');
    await answer(page, 'Good', 'home');
    await answer(page, 'Not sure', 'wantAnimals');
    await answer(page, 'Not yet', 'food');
    await main(page);
    await answer(page, 'A mix', 'ready');
    await shots(page, '3-ready');
    await main(page);
    const handed = await page.waitForFunction(() =>
      (window as unknown as { twSurvey: SurveyApi }).twSurvey.handed(),
    );
    const inputs = (await handed.jsonValue())!;
    expect(inputs.who).toBe('Ana');
    expect(inputs.acres).toBe(5);
    expect(inputs.why?.length).toBeGreaterThan(0);
  },
  HOOK_MS,
);

it.skipIf(!existsSync(CHROMIUM))(
  'looks up land through the geocoders: a street, a town, with the credit line',
  async () => {
    const page = await openPage({ geocoderBase: GEOCODER_BASE });
    await at(page, 'hello');
    await toWhere(page);
    await answer(page, 'I already have land', 'address');
    const field = page.locator(`${CARD} input`);
    const list = page.locator(`${CARD} .sv-suggs`);
    await field.fill('123 Main St Sevierville');
    await page.waitForSelector(`${CARD} .sv-suggs :text("123 Main")`);
    expect(await list.textContent()).toContain('Sevier');
    await field.fill('Gatlinburg');
    await page.waitForSelector(`${CARD} .sv-suggs :text("Gatlinburg")`);
    expect(await page.locator(`${CARD} .sv-credit`).textContent()).toContain('OpenStreetMap');
    await field.fill('Nowhere Town');
    await page.waitForFunction(
      (sel) => !document.querySelector(sel)?.textContent?.includes('Gatlinburg'),
      `${CARD} .sv-suggs`,
    );
    await page.close();
  },
  HOOK_MS,
);
