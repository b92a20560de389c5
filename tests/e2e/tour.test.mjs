// The guided tour on the designer's development page (sim.html?tour) in the real app and Debian's
// Chromium: the letterbox and its note, the guide's first caption, and Escape ending it; and the
// onboarding walk of a first visit: the title screen, the survey over the reel, the way back to
// the lot, and no walk once a plan is deployed. Screenshots for a person to look at are written
// under build/tour, or TW_TOUR_DIR.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { BUILD, openPage, startAll, stopAll, walkSeen } from './harness.mjs';

const SHOTS = process.env.TW_TOUR_DIR ?? join(BUILD, 'tour');
let app, chrome;

before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: {} } }));
});
after(() => stopAll(app, chrome));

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

  it('a first visit opens on the title screen, then the survey over the reel; skipping gives the lot back', async () => {
    mkdirSync(SHOTS, { recursive: true });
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
      await page.click('.sv-leave');
      await page.waitForSelector('.sim-root:not(.sim-surveying)');
      await page.waitForTimeout(900);
      await page.screenshot({ path: join(SHOTS, `walk-lot-${width}.png`) });
      assert.deepEqual(errors, []);
      await context.close();
    }
    // Once a plan is deployed the designer opens on its lot.
    const { page, context } = await openPage(chrome, app.url + 'sim.html', {
      init: [walkSeen],
      ready: '.sim-root canvas',
    });
    await page.waitForTimeout(500);
    assert.equal(await page.$('.tw-title'), null);
    await context.close();
  });
});
