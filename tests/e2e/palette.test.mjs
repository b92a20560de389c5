// The command palette in the real app (headless mode, free pack): Ctrl+K and the search button
// open one palette, a place search lists the county and its towns, and a county is picked.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { RESOURCES, openPage, startAll, stopAll } from './harness.mjs';

let app, chrome;

before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: { resources: RESOURCES } } }));
});
after(() => stopAll(app, chrome));

const open = (path) => openPage(chrome, app.url + path, { ready: '.view-inner [data-view]' });

const OPEN = '.palette:not(.palette-closing)';
const labels = (page) =>
  page
    .locator(`${OPEN} .palette-option .palette-label`)
    .evaluateAll((ns) => ns.map((n) => n.firstChild.textContent));
const selected = (page) =>
  page
    .locator(`${OPEN} .palette-option[aria-selected="true"] .palette-label`)
    .evaluate((n) => n.firstChild.textContent);

describe('command palette in the app', () => {
  it('opens once on Ctrl+K, finds Ozark County and its towns, and shows the picked county on the map', async () => {
    const { page, context, errors } = await open('#/plan');
    await page.keyboard.press('Control+K');
    await page.waitForSelector(`${OPEN} .palette-input:focus`);
    assert.deepEqual((await labels(page)).slice(0, 2), ['Solvane Map', 'Explore counties']);

    await page.keyboard.type('Ozark');
    await page.waitForFunction(
      () =>
        document.querySelector('.palette-option .palette-label')?.firstChild?.textContent ===
        'Ozark County',
    );
    const found = await labels(page);
    assert.equal(found[0], 'Ozark County');
    const towns = await page
      .locator(`${OPEN} .palette-option`)
      .evaluateAll(
        (ns) =>
          ns.filter((n) => n.querySelector('.palette-label').firstChild.textContent === 'Ozark')
            .length,
      );
    assert.ok(towns >= 1, `towns named Ozark in ${found.join(', ')}`);

    // A second Ctrl+K keeps the one palette and its query.
    await page.keyboard.press('Control+K');
    await page.waitForTimeout(150);
    assert.equal(await page.locator('.palette').count(), 1);
    assert.equal(await page.locator('.palette-input').inputValue(), 'Ozark');

    // The county's outline and its preview with the state locator.
    await page.waitForSelector(`${OPEN} .palette-option .mini-outline:not(.mini-empty)`);
    await page.waitForSelector(`${OPEN} .palette-preview .locator-btn svg.locator`);
    assert.equal(
      await page.locator(`${OPEN} .palette-preview .palette-preview-label`).textContent(),
      'Ozark County',
    );

    // Down and back up; the selection stays on the county.
    await page.keyboard.press('ArrowDown');
    assert.notEqual(await selected(page), 'Ozark County');
    await page.keyboard.press('ArrowUp');
    assert.equal(await selected(page), 'Ozark County');

    await page.locator(`${OPEN} .palette-preview .locator-btn`).click();
    await page.waitForFunction(() => location.hash === '#/map');
    await page.waitForSelector('.palette', { state: 'detached' });
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('opens from the top bar, goes to a state with Enter and closes on Escape', async () => {
    const { page, context, errors } = await open('#/plan');
    await page.locator('.topbar-search').click();
    await page.waitForSelector(`${OPEN} .palette-input:focus`);
    await page.keyboard.type('Tennessee');
    await page.waitForFunction(
      () =>
        document.querySelector('.palette-option[aria-selected="true"] .palette-label')?.firstChild
          ?.textContent === 'Tennessee',
    );
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => location.hash === '#/state/TN');
    await page.waitForSelector('.palette', { state: 'detached' });

    await page.keyboard.press('Control+k');
    await page.waitForSelector(`${OPEN} .palette-input:focus`);
    await page.keyboard.press('Escape');
    await page.waitForSelector('.palette', { state: 'detached' });
    assert.equal(await page.evaluate(() => location.hash), '#/state/TN');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
