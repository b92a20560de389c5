// The app by keyboard, in one app and one browser: on every view the first Tab stop is "Skip to
// content" and Enter on it puts the next Tab inside the view; overlays take the focus, keep Tab
// inside and give it back to their opener on Escape (a county drawer opened from the palette, to
// the palette's opener); Explore's rows and the map's counties move,
// open and tick by key, and a focused row's ring shows whole over the sticky columns.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  ROOT,
  RESOURCES,
  mapScreenPoint,
  openMapPage,
  openPage,
  startAll,
  stopAll,
  usFrameCentre,
} from './harness.mjs';

const { PNG } = createRequire(join(ROOT, 'app/ui/package.json'))('pngjs');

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

/**
 * Points of a focused table row's ring (its outline, 2px deep inside the row's edges) where the
 * screen shows another colour: its top and bottom over the cells in the left half of the table's
 * view, and its left side where the row starts in view (the table's left edge once it has
 * scrolled sideways).
 */
async function ringGaps(page, row) {
  const { ring, points } = await page.$eval(row, (line) => {
    const table = line.closest('.vt');
    const box = line.getBoundingClientRect();
    const left = Math.round(
      Math.max(box.left, table.getBoundingClientRect().left + table.clientLeft),
    );
    const middle = left + table.clientWidth / 2;
    const xs = [...line.children]
      .map((cell) => cell.getBoundingClientRect())
      .map((cell) => Math.round(cell.left + cell.width / 2))
      .filter((x) => x > left && x < middle);
    const top = Math.round(box.top);
    const mid = Math.round(box.top + box.height / 2);
    return {
      ring: getComputedStyle(line).outlineColor.match(/\d+/g).slice(0, 3).map(Number),
      points: [
        ...xs.flatMap((x) => [0, 1, box.height - 2, box.height - 1].map((d) => [x, top + d])),
        [left, mid],
        [left + 1, mid],
      ],
    };
  });
  const shot = PNG.sync.read(await page.screenshot());
  const at = ([x, y]) => [...shot.data.subarray((y * shot.width + x) * 4).subarray(0, 3)];
  return points.filter((p) => at(p).some((v, i) => v !== ring[i]));
}

describe('keyboard', () => {
  it('reaches every view’s first control in three Tab stops through the skip link', async () => {
    const { page, context } = await openPage(chrome, 'about:blank');
    const seen = [];
    for (const hash of ['#/plan', '#/map', '#/explore', '#/guides', '#/library', '#/help']) {
      await page.goto(app.url + hash);
      // The view drawn, not its loading placeholder (with the map's boundaries decoded off the
      // page thread, keys now reach a view that is still loading).
      await page.waitForFunction(
        () =>
          document.querySelector('.view-inner > *') &&
          !document.querySelector('.view-inner .tw-loading'),
      );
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

  it('overlays take the focus, keep Tab inside and give it back to their opener', async () => {
    const { page, context } = await openPage(chrome, app.url + '#/plan', { ready: '.pl-welcome' });
    const inside = (selector) =>
      page.evaluate((s) => document.querySelector(s)?.contains(document.activeElement), selector);
    const onOpener = (opener) =>
      page.evaluate((s) => document.activeElement?.matches(s) ?? false, opener);
    const seen = [];
    // Each overlay: [name, its opener, how it opens, what holds the focus].
    const overlays = [
      ['feedback', '.topbar-feedback', () => page.keyboard.press('Enter'), '.modal'],
      ['palette', '.topbar-feedback', () => page.keyboard.press('Control+k'), '.palette-box'],
      ['sign-in', '.account-button', () => page.keyboard.press('Enter'), '.modal'],
    ];
    for (const [name, opener, open, holder] of overlays) {
      await page.focus(opener);
      await open();
      await page.waitForFunction(
        (s) => document.querySelector(s)?.contains(document.activeElement),
        holder,
      );
      // More Tab stops than any of them holds, both ways.
      for (let i = 0; i < 12; i++) await page.keyboard.press('Tab');
      const forward = await inside(holder);
      for (let i = 0; i < 12; i++) await page.keyboard.press('Shift+Tab');
      const backward = await inside(holder);
      await page.keyboard.press('Escape');
      await page
        .waitForFunction((s) => document.activeElement?.matches(s), opener, { timeout: 5000 })
        .catch(() => null);
      seen.push([name, forward, backward, await onOpener(opener)]);
    }
    assert.deepEqual(
      seen,
      overlays.map(([name]) => [name, true, true, true]),
    );
    await context.close();
  });

  it('a county opened from the palette holds the focus and gives it back to the palette’s opener', async () => {
    const { page, context } = await openPage(chrome, app.url + '#/plan', { ready: '.pl-welcome' });
    await page.focus('.topbar-search');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.palette:not(.palette-closing) .palette-input:focus');
    await page.keyboard.type('Sevier County');
    await page.waitForFunction(() =>
      document
        .querySelector('.palette-option[aria-selected="true"] .palette-label')
        ?.textContent.startsWith('Sevier County'),
    );
    await page.keyboard.press('Enter');
    await page.waitForSelector('.drawer.open .dr-title >> text=/Sevier/');
    await page.waitForFunction(() =>
      document.querySelector('.drawer.open')?.contains(document.activeElement),
    );
    for (let i = 0; i < 12; i++) await page.keyboard.press('Tab');
    assert.ok(
      await page.evaluate(() =>
        document.querySelector('.drawer.open')?.contains(document.activeElement),
      ),
      'Tab stays inside the drawer',
    );
    await page.keyboard.press('Escape');
    // Past the palette, closed when it opened the drawer, to the search button that opened it.
    await page.waitForFunction(() => document.activeElement?.classList.contains('topbar-search'));
    assert.equal(await page.locator('.drawer.open').count(), 0);
    await context.close();
  });

  it('Plan start rows are buttons in the Tab order that open their section', async () => {
    const { page, context } = await openPage(chrome, app.url + '#/plan', { ready: '.pl-welcome' });
    await page.focus('.pl-name');
    await page.keyboard.press('Shift+Tab');
    const row = await page.evaluate(() => document.activeElement?.textContent ?? '');
    assert.match(row, /^05/, 'Shift+Tab leaves the name for the last section row');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.pl-count');
    assert.equal(await page.textContent('.pl-count'), 'Question 11 of 13');
    await context.close();
  });

  it('Explore rows: arrows move, Space ticks compare, Enter opens, Escape comes back', async () => {
    const { page, context } = await openPage(chrome, app.url + '#/explore', { ready: '.vt-row' });
    const focused = () =>
      page.evaluate(() => {
        const a = document.activeElement;
        return a?.classList.contains('vt-row') ? Number(a.dataset.index) : a?.tagName;
      });
    await page.focus('.vt-row[tabindex="0"]');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(), 2);
    // The sticky columns stand above the row: its ring shows whole over them, scrolled or not.
    const table = '.ex-counties .vt';
    for (const left of [0, 160]) {
      await page.$eval(table, (t, l) => (t.scrollLeft = l), left);
      await page.waitForFunction(
        ([sel, l]) => document.querySelector(sel).classList.contains('vt-scrolled') === l > 0,
        [table, left],
      );
      assert.deepEqual(await ringGaps(page, '.vt-row[data-index="2"]'), [], `scrolled ${left}px`);
    }
    await page.$eval(table, (t) => (t.scrollLeft = 0));
    const tick = '.vt-row[data-index="2"] .cmp-check';
    assert.match(await page.getAttribute(tick, 'aria-label'), /^Compare .+ County, [A-Z]{2}$/);
    await page.keyboard.press('Space');
    assert.equal(await page.getAttribute(tick, 'aria-pressed'), 'true');
    assert.equal(await focused(), 2, 'the row keeps the focus when the rows are drawn anew');
    // Paging far down and back never drops the focus off the list.
    const during = [];
    for (let i = 0; i < 6; i++) {
      await page.keyboard.press('PageDown');
      during.push(typeof (await focused()));
    }
    await page.keyboard.press('Home');
    assert.deepEqual(during, Array(6).fill('number'));
    assert.equal(await focused(), 0);
    await page.keyboard.press('Enter');
    await page.waitForSelector('.drawer.open .dr-title');
    await page.waitForFunction(() =>
      document.querySelector('.drawer.open')?.contains(document.activeElement),
    );
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement?.classList.contains('vt-row'));
    assert.equal(await focused(), 0);
    await context.close();
  });

  it('the map moves by arrow keys from Sevier to a bordering county and says it', async () => {
    const { page, context } = await openMapPage(chrome, app.url);
    const [x, y] = await mapScreenPoint(page, usFrameCentre('47155'));
    await page.mouse.click(x, y);
    await page.waitForSelector('.drawer.open .dr-title >> text=/Sevier/');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement?.classList.contains('map-over'));
    await page.keyboard.press('ArrowRight');
    const said = page.locator('.map-stage [aria-live="polite"].sr-only');
    await page.waitForFunction(
      () => document.querySelector('.map-stage .sr-only')?.textContent !== '',
    );
    const line = await said.textContent();
    // Sevier's neighbours: Knox, Jefferson, Cocke and Blount, Haywood and Swain in NC.
    assert.match(line, /^(Knox|Jefferson|Cocke|Blount|Haywood|Swain), (TN|NC): \S/);
    await page.keyboard.press('Enter');
    const county = line.split(',')[0];
    await page.waitForSelector(`.drawer.open .dr-title >> text=/${county}/`);
    await context.close();
  });
});
