// The designer in the real app (headless mode, free pack) and alone on sim.html in the browser
// preview: the loading line, the lot under its county, the tools, keys, saved designs, the Build tab, and one
// canvas however often the route is visited.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { RESOURCES, openPage, startAll, stopAll, walkSeen } from './harness.mjs';

let app, preview, chrome;

before(async () => {
  ({ app, preview, chrome } = await startAll({
    apps: { app: { resources: RESOURCES } },
    preview: true,
  }));
});
after(() => stopAll(app, preview, chrome));

const LOT_READY = 45_000;

/** Records every text the route's loading line shows, however briefly. */
function recordLoadingLines() {
  window.__seen = [];
  new MutationObserver(() => {
    for (const n of document.querySelectorAll('.sim-loading')) window.__seen.push(n.textContent);
  }).observe(document, { childList: true, subtree: true });
}

const open = (base, path, viewport) =>
  openPage(chrome, base + path, { viewport, init: [recordLoadingLines, walkSeen] });

const acres = (page) =>
  page.evaluate(() => JSON.parse(localStorage.getItem('tarnwick.sim.autosave')).acres);

describe('the designer in the app', () => {
  it('loads the stage 5 lot under the county, and its tools work', async () => {
    const { page, context, errors } = await open(app.url, '#/sim?county=47155');
    await page.waitForSelector('.sim-root canvas.sim-canvas', { timeout: LOT_READY });
    assert.ok((await page.evaluate(() => window.__seen)).includes('Loading the designer…'));
    assert.equal(await page.textContent('.sim-county'), 'Sevier County, TN');
    assert.equal(await page.textContent('.sim-time-btn'), '12:30 PM');
    const saved = await page.evaluate(() =>
      JSON.parse(localStorage.getItem('tarnwick.sim.autosave')),
    );
    assert.equal(saved.preset, 'kvth-stage5');
    assert.equal(saved.items.length, 13);
    assert.equal(await page.evaluate(() => localStorage.getItem('tarnwick.sim.showCustom')), '0');
    assert.equal(await page.isDisabled('.sim-undo'), true);

    await page.click('.sim-settings-pop > summary');
    await page.selectOption('.sim-acres', '5');
    assert.equal(await acres(page), 5);
    assert.equal(await page.isDisabled('.sim-undo'), false);
    await page.click('.sim-undo');
    assert.equal(await acres(page), 1);
    await page.keyboard.press('Control+Shift+Z');
    assert.equal(await acres(page), 5);

    await page.click('.sim-settings-pop > summary');
    await page.click('.sim-layouts');
    await page.waitForSelector('.sim-modal:not([hidden]) .sim-lay-name');
    await page.fill('.sim-lay-name', 'Cabin lot');
    await page.click('.sim-lay-form button[type="submit"]');
    assert.equal(await page.textContent('.sim-toast'), 'Saved “Cabin lot” on this device');
    await page.keyboard.press('Escape');
    assert.equal(await page.isHidden('.sim-modal'), true);
    const designs = await page.evaluate(() =>
      Object.keys(JSON.parse(localStorage.getItem('tarnwick.sim.layouts'))),
    );
    assert.deepEqual(designs, ['Cabin lot']);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('centres the view between the drawer and the math panel at 1100 wide, and again when the panel closes', async () => {
    const { page, context, errors } = await open(app.url, '#/sim?county=47155', {
      width: 1100,
      height: 700,
    });
    await page.waitForSelector('.sim-root canvas.sim-canvas[data-focus]', { timeout: LOT_READY });
    await page.waitForSelector('.sim-root:not(.hide-left):not(.hide-right)');
    // The page point showing what the camera looks at, once the panels' slides have ended.
    const focus = async () => {
      await page.waitForTimeout(600);
      const canvas = await page.locator('.sim-canvas').boundingBox();
      const [x, y] = (await page.getAttribute('.sim-canvas', 'data-focus')).split(' ').map(Number);
      return { x: canvas.x + x, y: canvas.y + y };
    };
    const drawer = await page.locator('.sim-drawer').boundingBox();
    const math = await page.locator('.sim-right').boundingBox();
    const between = await focus();
    const gapMiddle = (drawer.x + drawer.width + math.x) / 2;
    assert.ok(Math.abs(between.x - gapMiddle) < 20, `${between.x} is mid-gap (${gapMiddle})`);

    // Closed, it leaves the whole right side clear (less the tool bar and the help dock): the
    // centre moves right by up to half the panel, less what the tool bar along the top and the
    // dock in the corner keep.
    await page.click('.sim-hide-math');
    await page.waitForSelector('.sim-root.hide-right');
    const wider = await focus();
    assert.ok(wider.x > between.x + math.width / 4, `${wider.x} moved right of ${between.x}`);
    assert.ok(wider.x < math.x + math.width, `${wider.x} stays in the view`);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('leaves one canvas after five visits of the route', async () => {
    const { page, context, errors } = await open(app.url, '#/sim');
    await page.waitForSelector('.sim-root canvas', { timeout: LOT_READY });
    for (let i = 0; i < 5; i++) {
      await page.evaluate(() => (location.hash = '#/plan'));
      await page.waitForSelector('[data-view="Plan"]');
      assert.equal(await page.locator('canvas.sim-canvas').count(), 0);
      await page.evaluate(() => (location.hash = '#/sim'));
      await page.waitForSelector('.sim-root canvas', { timeout: LOT_READY });
    }
    assert.equal(await page.locator('canvas.sim-canvas').count(), 1);
    assert.equal(await page.locator('.sim-root').count(), 1);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the designer alone', () => {
  it('shows the lot without the rail on sim.html', async () => {
    const { page, context, errors } = await open(preview.url, 'sim.html');
    await page.waitForSelector('.sim-root canvas', { timeout: LOT_READY });
    assert.equal(await page.title(), 'Tarnwick Simulator');
    assert.equal(await page.locator('.rail').count(), 0);
    assert.equal(await page.textContent('.sim-county'), 'Sevier County, TN');
    // The Build tab: a build from the list is placed by a click on the lot and "Edit build"
    // reopens it (its prices, here with Tennessee's tax, are checked in the unit tests).
    await page.click('.sim-tab[data-tab="build"]');
    assert.equal(await page.locator('.bld-card[data-build]').count(), 38);
    await page.click('[data-build="tinyhome"]');
    assert.match(await page.textContent('.bld-total b'), /^\$\d{2},\d{3}$/);
    await page.click('[data-act="place"]');
    assert.equal(await page.textContent('.sim-toast'), 'Click the lot to place the tiny home');
    const box = await page.locator('.sim-stage').boundingBox();
    const [x, y] = [box.x + box.width * 0.45, box.y + box.height * 0.8];
    await page.mouse.move(x - 20, y - 10);
    await page.mouse.move(x, y, { steps: 4 });
    await page.mouse.click(x, y);
    await page.click('[data-act="edit-build"]');
    assert.equal(await page.textContent('.bld-place'), 'Update on lot');
    const disposed = await page.evaluate(() => {
      window.sim.dispose();
      window.sim.dispose();
      return document.querySelectorAll('.sim-root, canvas').length;
    });
    assert.equal(disposed, 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
