// The county finder and the county drawer in the real app (headless mode, free pack) and in the
// browser preview: every county listed, sorting, filters, states, a state page, the drawer with
// its estimate tags and the pack's own sources, compare, and a fit layer on the map.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { RESOURCES, openPage, startAll, stopAll } from './harness.mjs';

let app, preview, chrome;

before(async () => {
  ({ app, preview, chrome } = await startAll({
    apps: { app: { resources: RESOURCES } },
    preview: true,
  }));
});
after(() => stopAll(app, preview, chrome));

const open = (base, hash) => openPage(chrome, base + hash);

const overlaps = (a, b) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

async function ipc(command, args = {}) {
  const res = await fetch(app.url + 'ipc/' + command, {
    method: 'POST',
    headers: { 'content-type': 'application/json', 'x-tarnwick-token': 'e2e-token' },
    body: JSON.stringify(args),
  });
  if (!res.ok) throw new Error(command + ': HTTP ' + res.status);
  return res.json();
}

// The pack's own county count, asked of the app directly.
async function packCountyCount() {
  const states = await ipc('list_states');
  let n = 0;
  for (const s of states) n += (await ipc('get_state', { abbr: s.abbr })).counties.length;
  return n;
}

describe('county finder in the app', () => {
  it('lists every county, draws only the rows in view, sorts and filters', async () => {
    const { page, context, errors } = await open(app.url, '#/explore');
    await page.waitForSelector('.ex-count', { timeout: 30000 });
    const total = await packCountyCount();
    assert.ok(total > 3000, 'the free pack holds every county');
    const grouped = total.toLocaleString('en-US');
    assert.equal(
      await page.locator('.ex-count').textContent(),
      `${grouped} of ${grouped} counties`,
    );
    const drawn = await page.locator('.ex-counties .vt-row').count();
    const visible = await page.evaluate(() =>
      Math.ceil(document.querySelector('.ex-counties .vt').clientHeight / 44),
    );
    assert.ok(drawn <= visible + 16, `${drawn} rows drawn for ${visible} in view`);
    // Land ascending, then descending: the counties without a land cost stay last.
    const land = page.locator('.vt-sort', { hasText: 'Land / acre' });
    assert.equal(await land.locator('.est').count(), 1);
    await land.click();
    assert.equal(await page.locator('.vt-sort.vt-active.vt-asc').count(), 1);
    await land.click();
    assert.equal(await page.locator('.vt-sort.vt-active.vt-asc').count(), 0);
    // The state filter and the search box narrow the list.
    await page.selectOption('.fl-state', 'TN');
    await page.waitForFunction(() =>
      /^95 of /.test(document.querySelector('.ex-count')?.textContent ?? ''),
    );
    await page.fill('.fl-search', 'knox');
    await page.waitForFunction(() =>
      /^1 of /.test(document.querySelector('.ex-count')?.textContent ?? ''),
    );
    assert.equal(
      await page.locator('.ex-counties .vt-row strong').first().textContent(),
      'Knox County',
    );
    assert.equal(
      JSON.parse(await page.evaluate(() => localStorage.getItem('tarnwick.explore'))).state,
      'TN',
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('opens the drawer from a row with its sections, tags and the pack’s own sources', async () => {
    const { page, context, errors } = await open(app.url, '#/explore');
    await page.evaluate(() =>
      localStorage.setItem('tarnwick.explore', JSON.stringify({ q: 'Knox County', state: 'TN' })),
    );
    await page.reload();
    await page.waitForSelector('.ex-counties .vt-row');
    await page.locator('.ex-counties .vt-row').first().click();
    await page.waitForSelector('.drawer.open .dr-title');
    assert.equal(await page.locator('.dr-title').textContent(), 'Knox County');
    const tagged = await page.locator('.dr-stats .stat:has(.est) .stat-label').allTextContents();
    assert.deepEqual(
      tagged.map((t) => t.replace(/est\.$/, '')),
      ['Land / acre', 'Home value', 'Median rent'],
    );
    const caption = await page.locator('.dr-climate .dr-caption').textContent();
    assert.match(caption, /NOAA/);
    assert.doesNotMatch(caption, /1995–2024/);
    assert.equal(await page.locator('.dr-safety .muted').first().textContent(), 'Not in this pack');
    assert.ok((await page.locator('.fit-tile').count()) > 20, 'fit tiles are shown');
    assert.equal(await page.locator('.dr-link').count(), 6);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.drawer.open').count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('ranks the states and opens a state page', async () => {
    const { page, context, errors } = await open(app.url, '#/explore?tab=states');
    await page.waitForSelector('.ex-states .vt-row');
    assert.equal(
      await page.locator('.ex-states .vt-row').first().locator('.vt-cell').first().textContent(),
      '1',
    );
    await page.locator('.vt-sort', { hasText: 'State' }).click();
    const first = page.locator('.ex-states .vt-row').first();
    assert.equal(await first.locator('strong').textContent(), 'Alabama');
    await first.click();
    await page.waitForSelector('.state-page');
    assert.equal(await page.evaluate(() => location.hash), '#/state/AL');
    assert.equal(await page.locator('.st-title').textContent(), 'Alabama');
    const counties = (await ipc('get_state', { abbr: 'AL' })).counties.length;
    assert.equal(await page.locator('.st-map .st-county').count(), counties);
    assert.match(
      await page.locator('.st-stats').innerText(),
      new RegExp(`COUNTIES\\s+${counties}\\n`),
    );
    await page.locator('.st-map .st-county').first().click();
    await page.waitForSelector('.drawer.open .dr-title');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('compares four counties and refuses a fifth', async () => {
    const { page, context } = await open(app.url, '#/explore');
    await page.waitForSelector('.ex-counties .vt-row');
    const checks = page.locator('.ex-counties .cmp-check');
    for (let i = 0; i < 5; i++) await checks.nth(i).click();
    await page.waitForSelector('.toast');
    assert.match(await page.locator('.toast').textContent(), /You can compare up to 4 counties\./);
    assert.equal(await page.locator('.cmp-chip').count(), 4);
    await page.locator('.cmp-tray .btn-primary').click();
    await page.waitForSelector('.cmp-grid');
    assert.equal(await page.locator('.cmp-name').count(), 4);
    assert.equal(await page.locator('.ex-tab[data-tab="compare"] .tab-count').textContent(), '4');
    await context.close();
  });

  it('at 1100×700: every column in reach, the tray in view after a tick, the help dock off the drawer', async () => {
    const { page, context } = await openPage(chrome, app.url + '#/explore', {
      viewport: { width: 1100, height: 700 },
      ready: '.ex-counties .vt-row',
    });
    const table = page.locator('.ex-counties .vt');
    const box = (locator) => locator.boundingBox();
    const county = page.locator('.vt-head .vt-h', { hasText: 'County' });
    const nameAt = (await box(county)).x;
    // The cut columns are named, and the cue leads to them until none is cut.
    const cue = page.locator('.vt-more');
    assert.match(await cue.textContent(), /^\d+ more columns?$/);
    assert.match(await cue.getAttribute('title'), /Lean$/);
    while (await cue.isVisible()) {
      const left = await table.evaluate((t) => t.scrollLeft);
      await cue.click();
      await page.waitForFunction(
        (l) => document.querySelector('.ex-counties .vt').scrollLeft > l,
        left,
      );
      // The cue scrolls smoothly and hides at the far end: read it again once the table rests.
      await page.waitForFunction(
        () => {
          const at = document.querySelector('.ex-counties .vt').scrollLeft;
          const resting = at === window.lastScrollLeft;
          window.lastScrollLeft = at;
          return resting;
        },
        null,
        { polling: 100 },
      );
    }
    const frame = await box(table);
    const restingDock = await box(page.locator('.help-dock'));
    assert.ok(!overlaps(frame, restingDock), 'the table ends above the help dock');
    const lean = await box(page.locator('.vt-head .vt-h', { hasText: 'Lean' }));
    assert.ok(lean.x + lean.width <= frame.x + frame.width + 1, 'the last column is in view');
    assert.equal((await box(county)).x, nameAt, 'the county column stays in place');

    await page.locator('.ex-counties .cmp-check').first().click();
    // The tray slides up from below the window: measure it once it has arrived.
    await page.waitForFunction(() => {
      const r = document.querySelector('.cmp-tray')?.getBoundingClientRect();
      return r !== undefined && r.height > 0 && r.bottom <= innerHeight && r.top >= 0;
    });
    const tray = await box(page.locator('.cmp-tray'));
    const dock = await box(page.locator('.help-dock'));
    assert.ok(tray.y + tray.height <= 700 && tray.y >= 0, 'the tray is in view');
    assert.ok(!overlaps(tray, dock), 'the tray ends short of the help dock');

    await page.locator('.ex-counties .vt-row .cell-name').first().click();
    await page.waitForSelector('.drawer.open .dr-stats .stat');
    const covered = await page.evaluate(() => {
      const boxes = (sel) =>
        [...document.querySelectorAll(sel)]
          .map((e) => e.getBoundingClientRect())
          .filter((r) => r.width > 0 && r.height > 0);
      const dock = boxes('.help-dock, .help-dock *');
      return boxes('.drawer .stat, .drawer .fit-tile').filter((t) =>
        dock.some(
          (d) => t.left < d.right && d.left < t.right && t.top < d.bottom && d.top < t.bottom,
        ),
      ).length;
    });
    assert.equal(covered, 0, 'no part of the help dock covers a drawer tile');
    await context.close();
  });

  it('colours the map by a fit layer', async () => {
    const { page, context, errors } = await open(app.url, '#/map');
    await page.evaluate(() =>
      localStorage.setItem(
        'tarnwick.map',
        JSON.stringify({ metric: 'fit:garden', mode: 'linear', state: '', country: 'us' }),
      ),
    );
    await page.reload();
    await page.waitForFunction(
      () => /Great fit/.test(document.querySelector('.map-legend')?.textContent ?? ''),
      null,
      { timeout: 30000 },
    );
    const legend = await page.locator('.map-legend').innerText();
    assert.match(legend, /^Vegetable garden: fit/);
    assert.match(legend, /Good fit\n[\d,]+/);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('county finder in the preview', () => {
  it('lists the sample counties', async () => {
    const { page, context, errors } = await open(preview.url, '#/explore');
    await page.waitForSelector('.ex-count');
    const n = await page.evaluate(
      async () => Object.keys(await (await fetch('/sample/counties.json')).json()).length,
    );
    assert.equal(await page.locator('.ex-count').textContent(), `${n} of ${n} counties`);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
