// The frame by keyboard in the real app: on every view the first Tab stop is "Skip to content",
// and Enter on it puts the next Tab inside the view, whatever the rail and top bar hold (three
// stops from the top to the view's first control).
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { RESOURCES, openPage, startAll, stopAll } from './harness.mjs';

let app, chrome;
before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: { resources: RESOURCES } } }));
});
after(() => stopAll(app, chrome));

/** Where the keyboard focus is: the skip link, the view area, inside the view, or elsewhere. */
const focusPlace = (page) =>
  page.evaluate(() => {
    const a = document.activeElement;
    if (a?.classList.contains('skip-link')) return 'skip link';
    if (a?.matches('main.view')) return 'view area';
    if (a?.closest('.view-inner')) return 'in the view';
    return a ? a.tagName.toLowerCase() + '.' + a.className : 'nothing';
  });

describe('keyboard', () => {
  it('reaches every view’s first control in three Tab stops through the skip link', async () => {
    const { page, context } = await openPage(chrome, 'about:blank');
    const seen = [];
    for (const hash of ['#/plan', '#/map', '#/explore', '#/guides', '#/library', '#/help']) {
      await page.goto(app.url + hash);
      await page.waitForSelector('.view-inner > *');
      // The first Tab stop of the page in document order (views may have put the focus on
      // their own first field already: the skip link is checked by its place).
      const first = await page.evaluate(() => {
        const stop = document.querySelector(
          'a[href], button:not([disabled]), input:not([disabled]), select, textarea, [tabindex]:not([tabindex="-1"])',
        );
        return stop?.classList.contains('skip-link') ? 'skip link' : stop?.outerHTML.slice(0, 80);
      });
      await page.focus('.skip-link');
      await page.keyboard.press('Enter');
      const second = await focusPlace(page);
      await page.keyboard.press('Tab');
      seen.push([hash, first, second, await focusPlace(page)]);
      assert.equal(
        await page.evaluate(() => location.hash.split('?')[0]),
        hash,
        'the skip link keeps the route',
      );
    }
    assert.deepEqual(
      seen,
      seen.map(([hash]) => [hash, 'skip link', 'view area', 'in the view']),
    );
    await context.close();
  });
});
