// Feedback and help in the real app (headless mode) against the loopback service: the dialog, a
// question answered by the AI help desk, a staff reply raising the badge, and the Help page.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { BUILD, RESOURCES, openPage, startAll, stopAll } from './harness.mjs';

let app, chrome;
const SHOTS = join(BUILD, 'screenshots');

before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: { resources: RESOURCES } } }));
  await app.mock.config({ feedbackAnswerMs: 300 });
  mkdirSync(SHOTS, { recursive: true });
});
after(() => stopAll(app, chrome));

const open = (path, colorScheme = 'light') =>
  openPage(chrome, app.url + path, { colorScheme, ready: '.view-inner [data-view]' });

describe('feedback and help', () => {
  it('sends a question, shows the AI help desk answer, and a staff reply lights the badge', async () => {
    const { page, context, errors } = await open('#/map');
    await page.click('.topbar-feedback');
    await page.waitForSelector('.fb-heading');
    assert.equal(await page.locator('.fb-heading').textContent(), 'Talk to Brannoc and Orlan.');
    await page.waitForSelector('.fb-presence-line');
    await page.click('.fb-chip:has-text("I have a question")');
    await page.fill('.fb-text', 'How do I move my plan to a new laptop?');
    await page.click('.fb-send');
    await page.waitForSelector('.fb-sent, .fb-error:not([hidden])');
    assert.equal(
      await page.locator('.fb-error:not([hidden])').count(),
      0,
      await page.locator('.fb-error').textContent(),
    );
    assert.match(
      await page.locator('.fb-sent').textContent(),
      /^Sent as Q-\d+\. Brannoc or Orlan will reply right here\.$/,
    );
    await page.waitForSelector('.fb-msg.is-ai:not(.fb-typing)', { timeout: 15000 });
    assert.match(
      await page.locator('.fb-msg.is-ai .fb-who').first().textContent(),
      /^Brannoc · AI help · /,
    );
    await page.screenshot({ path: join(SHOTS, 'feedback-light.png') });

    // The device's thread gets a staff reply; the badge shows it after the next count.
    const calls = await (await fetch(app.mock.base + '/__mock/requests')).json();
    const device = calls.find((c) => c.path === '/api/v1/feedback' && c.method === 'POST').headers[
      'x-feedback-device'
    ];
    assert.match(device, /^[A-Za-z0-9_-]{43}$/);
    const thread = Number(/Q-(\d+)/.exec(await page.locator('.fb-sent').textContent())[1]);
    await fetch(app.mock.base + '/__mock/feedback/reply', {
      method: 'POST',
      body: JSON.stringify({ thread, name: 'Orlan', body: 'Export it and open it there.' }),
    });
    await page.keyboard.press('Escape');
    await page.reload();
    await page.waitForSelector('.topbar-feedback.has-unread', { timeout: 10000 });
    assert.equal(await page.locator('.topbar-feedback .unread-badge').textContent(), '1');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('shows the Help page with its how-tos and a glossary search, in both themes', async () => {
    for (const scheme of ['light', 'dark']) {
      const { page, context, errors } = await open('#/help', scheme);
      await page.waitForSelector('.help-title');
      assert.equal(await page.locator('.help-howto').count(), 8);
      assert.equal(await page.locator('.help-terms dt').count(), 26);
      await page.screenshot({ path: join(SHOTS, `help-${scheme}.png`), fullPage: false });
      await page.fill('.help-search', 'stripes');
      assert.deepEqual(await page.locator('.help-terms dt').allTextContents(), [
        'Fill-in (striped)',
      ]);
      await page.fill('.help-search', 'zzz');
      assert.equal(
        await page.locator('.help-none').textContent(),
        'No term matches. Ask us to add it.',
      );
      await page.click('.help-action.is-bug');
      await page.waitForSelector('.fb-chip.is-on');
      assert.equal(await page.locator('.fb-chip.is-on').textContent(), "Something's broken");
      await page.screenshot({ path: join(SHOTS, `feedback-new-${scheme}.png`) });
      assert.deepEqual(errors, []);
      await context.close();
    }
  });
});
