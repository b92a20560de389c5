// Accessibility as an engine checks it: axe-core runs the WCAG 2.0, 2.1 and 2.2 A and AA rules
// (colour contrast included) over every route of the rail, the county drawer, the sign-in and
// feedback dialogs and the command palette, in both themes, at the window's configured size and
// at its smallest. No rule is turned off.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { AxeBuilder } from '../../app/ui/node_modules/@axe-core/playwright/dist/index.mjs';
import { RESOURCES, openPage, startAll, stopAll } from './harness.mjs';

const TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'];
const SIZES = [
  { width: 1380, height: 880 },
  { width: 1100, height: 700 },
];
const THEMES = ['light', 'dark'];

let app, chrome;
before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: { resources: RESOURCES } } }));
});
after(() => stopAll(app, chrome));

/** The page's violations as one line each: where, which rule, and the first elements it names. */
async function violations(page, where) {
  // Transitions finish first: a drawer sliding in is measured where it comes to rest (endless
  // animations, such as a loading mark or a presence dot, are left running).
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((a) => a.effect?.getComputedTiming().iterations !== Infinity)
        .map((a) => a.finished.catch(() => {})),
    ),
  );
  const result = await new AxeBuilder({ page }).withTags(TAGS).analyze();
  return result.violations.map(
    (v) =>
      `${where}: ${v.id} (${v.nodes.length}) ${v.nodes
        .slice(0, 4)
        .map((n) => n.target.join(' ') + (n.failureSummary ? ` [${firstLine(n)}]` : ''))
        .join('; ')}`,
  );
}
const firstLine = (node) => node.failureSummary.split('\n').slice(1, 2).join('').trim();

async function open(theme) {
  const opened = await openPage(chrome, app.url + '#/plan', {
    viewport: SIZES[0],
    init: [[(t) => localStorage.setItem('tarnwick.theme.v2', JSON.stringify(t)), theme]],
    ready: '.view-inner > *',
  });
  // A step that cannot happen fails the test instead of waiting for ever.
  opened.page.setDefaultTimeout(30000);
  return opened;
}

/** Goes to a route and waits for its view to draw and settle (no loading indicator left). */
async function visit(page, hash) {
  await page.evaluate((h) => (location.hash = h), hash);
  await page.waitForFunction(
    (h) =>
      location.hash === h &&
      document.querySelector('.view-inner > *') !== null &&
      document.querySelector('.view-inner .tw-loading, .view-inner .is-loading') === null,
    hash,
    { timeout: 30000 },
  );
}

/** The violations of what the page shows now, at each window size in turn. */
async function atEverySize(page, where) {
  const found = [];
  for (const size of SIZES) {
    await page.setViewportSize(size);
    found.push(...(await violations(page, `${where} at ${size.width}×${size.height}`)));
  }
  await page.setViewportSize(SIZES[0]);
  return found;
}

// The themes are checked side by side, each in its own page: axe runs in the page, so two pages
// keep two cores busy.
describe('axe', { concurrency: THEMES.length }, () => {
  for (const theme of THEMES) {
    describe(`axe, ${theme} theme`, () => {
      it('finds nothing on any route of the rail', async () => {
        const { page, context } = await open(theme);
        const routes = await page
          .locator('.rail a.rail-item')
          .evaluateAll((as) => as.map((a) => new URL(a.href).hash));
        assert.ok(routes.length >= 8, routes.join(' '));
        const found = [];
        for (const hash of [...new Set([...routes, '#/account', '#/help', '#/library'])]) {
          await visit(page, hash);
          found.push(...(await atEverySize(page, hash)));
        }
        assert.deepEqual(found, []);
        await context.close();
      });

      it('finds nothing in the palette, the dialogs and the county drawer', async () => {
        const { page, context } = await open(theme);
        const found = [];

        await page.keyboard.press('Control+K');
        await page.waitForSelector('.palette:not(.palette-closing) .palette-input:focus');
        await page.keyboard.type('Sevier');
        await page.waitForSelector('.palette-option');
        found.push(...(await atEverySize(page, 'palette')));
        await page.keyboard.press('Escape');
        await page.waitForSelector('.palette', { state: 'detached' });

        await page.click('.topbar-feedback');
        await page.waitForSelector('.fb-heading');
        found.push(...(await atEverySize(page, 'feedback')));
        await page.keyboard.press('Escape');
        await page.waitForSelector('.fb-heading', { state: 'hidden' });

        await page.click('.account-button');
        await page.waitForSelector('.modal input[name="email"]');
        found.push(...(await atEverySize(page, 'sign-in')));
        await page.keyboard.press('Escape');
        await page.waitForSelector('.modal', { state: 'detached' });

        await visit(page, '#/explore');
        await page.waitForSelector('.ex-counties .vt-row');
        await page.locator('.ex-counties .vt-row').first().click();
        await page.waitForSelector('.drawer.open .dr-title');
        found.push(...(await atEverySize(page, 'county drawer')));
        assert.deepEqual(found, []);
        await context.close();
      });
    });
  }
});
