// The guided tour on the designer's development page (sim.html?tour) in the real app and Debian's
// Chromium: the letterbox and its note, the guide's first caption, and Escape ending it; and the
// onboarding walk of a first visit: the title screen, the survey over the reel, a finished survey
// through the plan reveal into the tour, the way back to the lot, and no walk once the plan is
// deployed. Screenshots for a person to look at are written
// under build/tour, or TW_TOUR_DIR.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { BUILD, openPage, startAll, stopAll } from './harness.mjs';

const SHOTS = process.env.TW_TOUR_DIR ?? join(BUILD, 'tour');
let app, chrome;

before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: {} } }));
});
after(() => stopAll(app, chrome));

const CARD = '.sv-card:not(.is-out)';
const at = (page, step) => page.waitForSelector(`${CARD}[data-step="${step}"]`);
const main = (page) => page.locator(`${CARD} .sv-main`).click();
/** Picks the current card's option `label` and waits for the card `next`. */
async function answer(page, label, next) {
  await page.locator(`${CARD} .sv-opt`, { has: page.locator(`b:text-is("${label}")`) }).click();
  await at(page, next);
}

/** The shortest new-homestead road through the survey: a named county, then "Build my homestead". */
async function finishSurvey(page) {
  await at(page, 'hello');
  await page.locator(`${CARD} input`).fill('Ada');
  await main(page);
  await answer(page, 'A new homestead', 'people');
  for (const next of ['cash', 'monthly', 'power']) {
    await main(page);
    await at(page, next);
  }
  await answer(page, 'Fully off grid', 'where');
  await answer(page, 'I know the area', 'area');
  await page.locator(`${CARD} input`).fill('Sevier');
  await page
    .locator(`${CARD} .sv-sug`, { has: page.locator('b:text-is("Sevier County")') })
    .click();
  await main(page);
  await answer(page, 'About an acre', 'credit');
  await answer(page, 'Good', 'home');
  await answer(page, 'Not sure', 'wantAnimals');
  await answer(page, 'Not yet', 'food');
  await main(page);
  await answer(page, 'A mix', 'ready');
  await main(page);
}

/** The plan reveal with the name, "See your homestead", the tour's first line, and Escape ending the walk on the plan card. */
async function revealIntoTour(page, width) {
  await page.waitForSelector('.tw-reveal-go', { state: 'visible', timeout: 60_000 });
  assert.equal(await page.$('.sv-overlay:not([hidden])'), null);
  await page.screenshot({ path: join(SHOTS, `walk-reveal-${width}.png`) });
  await page.click('.tw-reveal-go');
  const first = await page.waitForFunction(
    () => document.querySelector('.tour-layer .tw-caption-text')?.textContent,
    null,
    { timeout: 90_000, polling: 250 },
  );
  assert.match(
    await first.jsonValue(),
    /^Here's your homestead, Ada\. One acre in Sevier County, Tennessee\./,
  );
  assert.ok(await page.$eval('.sim-root', (el) => el.classList.contains('sim-cine')));
  // The reveal fades out under the tour's first line and then leaves the page.
  await page.waitForSelector('.tw-reveal-go', { state: 'detached', timeout: 10_000 });
  await page.screenshot({ path: join(SHOTS, `walk-tour-${width}.png`) });
  await page.keyboard.press('Escape');
  await page.waitForSelector('.tour-layer', { state: 'detached', timeout: 10_000 });
  await page.waitForSelector('.sim-root:not(.sim-surveying):not(.sim-cine)', { timeout: 10_000 });
}

describe('guided tour', () => {
  it('letterboxes the lot, captions the guide from the first line and ends on Escape', async () => {
    const { page, context, errors } = await openPage(chrome, app.url + 'sim.html?tour', {
      ready: '.tour-layer',
      readyTimeout: 90_000,
      // Every caption the guide shows, gathered as it goes by (a line lasts a few seconds).
      init: [
        () => {
          window.tourLines = [];
          setInterval(() => {
            const text = document.querySelector('.tour-layer .tw-caption-text')?.textContent;
            if (text && !window.tourLines.includes(text)) window.tourLines.push(text);
          }, 100);
        },
      ],
    });
    assert.equal(await page.textContent('.tour-note'), 'Getting your tour ready…');
    assert.equal(await page.textContent('.tour-skip'), 'Skip tour ›');
    // Light text on the dark pill, readable over the lot.
    assert.equal(
      await page.$eval('.tour-skip', (el) => getComputedStyle(el).color),
      'rgb(243, 239, 230)',
    );
    await page.waitForFunction(
      () => window.tourLines.some((l) => l.startsWith("Here's your homestead.")),
      null,
      { timeout: 60_000, polling: 250 },
    );
    const bars = await page.$$eval('.tour-bar', (els) =>
      els.map((e) => e.getBoundingClientRect().height),
    );
    assert.equal(bars.length, 2);
    for (const h of bars) assert.ok(h > 60, `bar ${h}px`);
    assert.equal(await page.textContent('.tour-layer .tw-caption-name'), 'Quilo');
    mkdirSync(SHOTS, { recursive: true });
    await page.screenshot({ path: join(SHOTS, 'tour.png') });
    await page.keyboard.press('Escape');
    await page.waitForSelector('.tour-layer', { state: 'detached', timeout: 5000 });
    assert.ok(
      !(await page.$eval(
        '#app',
        (el) => el.querySelector('.sim-cine') !== null || el.classList.contains('sim-cine'),
      )),
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('a first visit opens on the title screen, then the survey over the reel; its finish runs the reveal into the tour, skipping gives the lot back', async () => {
    mkdirSync(SHOTS, { recursive: true });
    let finished;
    for (const [width, height] of [
      [1380, 880],
      [1100, 760],
    ]) {
      const { page, context, errors } = await openPage(chrome, app.url + 'sim.html', {
        viewport: { width, height },
        ready: '.tw-title .tw-title-begin',
        readyTimeout: 60_000,
      });
      assert.ok(await page.$eval('.sim-root', (el) => el.classList.contains('sim-surveying')));
      await page.waitForTimeout(800);
      await page.screenshot({ path: join(SHOTS, `walk-title-${width}.png`) });
      await page.click('.tw-title-skip:not(.accent)');
      await page.waitForSelector('.sv-overlay:not([hidden]) .sv-card');
      assert.equal(await page.$('.tw-title'), null);
      await page.waitForTimeout(1200);
      await page.screenshot({ path: join(SHOTS, `walk-survey-${width}.png`) });
      if (width === 1380) {
        await finishSurvey(page);
        await revealIntoTour(page, width);
        finished = context;
      } else {
        await page.click('.sv-leave');
        await page.waitForSelector('.sim-root:not(.sim-surveying)');
      }
      await page.waitForTimeout(900);
      await page.screenshot({ path: join(SHOTS, `walk-lot-${width}.png`) });
      assert.deepEqual(errors, []);
      if (context !== finished) await context.close();
    }
    // The finished walk deployed the plan: the designer now opens on its lot.
    const page = await finished.newPage();
    await page.goto(app.url + 'sim.html');
    await page.waitForSelector('.sim-root canvas', { timeout: 60_000 });
    await page.waitForTimeout(500);
    assert.equal(await page.$('.tw-title'), null);
    await finished.close();
  });
});
