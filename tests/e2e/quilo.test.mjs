// Ask Quilo in the real app (headless mode) against the loopback service: the greeting, the
// sign-in a signed-out send asks for, an answer with its source and model figure, and the dock.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { BUILD, RESOURCES, openPage, startAll, stopAll } from './harness.mjs';

const WREN = { email: 'wren@example.test', password: 'hearth-and-field' };
const SHOTS = join(BUILD, 'screenshots');
let app, chrome;

before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: { resources: RESOURCES } } }));
  mkdirSync(SHOTS, { recursive: true });
});
after(() => stopAll(app, chrome));

describe('Ask Quilo', () => {
  for (const scheme of ['light', 'dark']) {
    it(`greets, asks for a sign-in, then answers with a source and a model figure (${scheme})`, async () => {
      const { page, context, errors } = await openPage(chrome, app.url + '#/quilo', {
        colorScheme: scheme,
        ready: '.vk-greeting',
      });
      assert.equal(await page.locator('.vk-greeting h2').textContent(), 'Ask Quilo.');
      assert.equal(await page.locator('.vk-starter').count(), 4);
      // The dock: Quilo's face is current on this page.
      await page.waitForSelector('.help-dock .is-quilo.is-current');
      await page.screenshot({ path: join(SHOTS, `quilo-greeting-${scheme}.png`) });

      await page.locator('.vk-starter').nth(2).click();
      await page.waitForSelector('.modal input[name="email"]');
      assert.match(
        await page.locator('.modal').textContent(),
        /Sign in to chat with Quilo\. A free account gets 15 messages a month\./,
      );
      await page.fill('.modal input[name="email"]', WREN.email);
      await page.fill('.modal input[name="password"]', WREN.password);
      await page.click('.modal .signin-submit');
      await page.waitForSelector('.modal', { state: 'detached' });
      await page.fill('.vk-input', 'How do I set up a composting toilet?');
      await page.keyboard.press('Enter');
      await page.waitForSelector('.vk-msg.is-ai:not(.vk-typing) .vk-sources');
      assert.equal(
        await page.locator('.vk-msg.is-ai ol li').first().textContent(),
        'Check the county rules first',
      );
      assert.equal(
        await page.locator('.vk-sources a').first().textContent(),
        'Solar power systems guide',
      );
      assert.equal(
        await page.locator('.mv figcaption strong').first().textContent(),
        'Three-bay compost',
      );
      // The model figure draws the compost bays from the designer's model set once in view.
      await page.locator('.mv').last().scrollIntoViewIfNeeded();
      await page.waitForSelector('.mv-stage canvas', { timeout: 20000 });
      await page.waitForSelector('.vk-chat.is-current:not(.vk-new)');
      assert.match(await page.locator('.vk-meter-left').textContent(), /^\d+ messages? left$/);
      await page.screenshot({ path: join(SHOTS, `quilo-chat-${scheme}.png`) });
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
