// The Guides view in the real app (headless mode, free pack, the mock service for systems guides),
// without a pack, and in the browser preview: export with its progress line and a real PDF, the
// failure toast, reading a systems guide, cover images served by request routing.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { RESOURCES, ROOT, openPage, startAll, startMock, stopAll } from './harness.mjs';
import { installTestShell } from './shell-init.mjs';

const APP_ID = 'com.tarnwick.desktop';
const STAGE_ORDER = [
  'Starting…',
  'Waiting for another export…',
  'Drawing maps',
  'Typesetting…',
  'Saving the PDF…',
];

// The apps' Documents folder: exports go to its Guides folder, where the app may write without
// having seen a save dialog (the test shell's dialog answers in the page only).
let mock, app, bare, preview, chrome, documents, folder;

before(async () => {
  documents = mkdtempSync(join(tmpdir(), 'tw-guides-e2e-'));
  folder = join(documents, 'Guides');
  mkdirSync(folder);
  mock = await startMock();
  const env = { TARNWICK_API: mock.base, XDG_DOCUMENTS_DIR: documents };
  try {
    ({ app, bare, preview, chrome } = await startAll({
      apps: { app: { env, resources: RESOURCES }, bare: { env } },
      preview: true,
    }));
  } catch (e) {
    await mock.stop();
    throw e;
  }
});
after(async () => {
  await stopAll(app, bare, preview, chrome, mock);
  rmSync(documents, { recursive: true, force: true });
});

const openGuides = (
  base,
  { shell = true, query = '', saves = [], routes, viewport = { width: 1380, height: 900 } } = {},
) =>
  openPage(chrome, base + '#/guides' + query, {
    viewport,
    init: shell ? [[installTestShell, { saves }]] : [],
    routes,
    ready: '.guides-page .gd-export',
  });

/** Records every distinct text the progress lines show, in order. */
async function recordProgress(page) {
  await page.evaluate(() => {
    window.__lines = [];
    const seen = () => {
      for (const n of document.querySelectorAll('.gd-progress-text')) {
        const t = n.textContent;
        if (window.__lines[window.__lines.length - 1] !== t) window.__lines.push(t);
      }
    };
    new MutationObserver(seen).observe(document.body, {
      subtree: true,
      childList: true,
      characterData: true,
    });
  });
}

const stageIndex = (line) => STAGE_ORDER.findIndex((s) => line.startsWith(s));

describe('guides in the app', () => {
  it('puts Export beside the picked guide: in view at 1100×700 and before the list in Tab order', async () => {
    const { page, context } = await openGuides(app.url, { viewport: { width: 1100, height: 700 } });
    await page.waitForSelector('.gd-item');
    const button = await page.locator('.gd-export-btn').boundingBox();
    assert.ok(button.y + button.height <= 700, `Export at ${button.y}, below the fold`);
    // Tab from the page's top: the export comes before the first guide of the list.
    const order = await page.evaluate(() => {
      const stops = [
        ...document.querySelectorAll('button, a[href], input, select, [tabindex]'),
      ].filter((e) => e.tabIndex >= 0 && !e.disabled && e.getClientRects().length > 0);
      return [
        stops.indexOf(document.querySelector('.gd-export-btn')),
        stops.indexOf(document.querySelector('.gd-item')),
      ];
    });
    assert.ok(order[0] >= 0 && order[0] < order[1], `Export stop ${order[0]}, list ${order[1]}`);
    await context.close();
  });

  it('exports Delaware with a spinner and its progress stages, and the PDF has the pages it says', async () => {
    const target = join(folder, 'Tarnwick-Delaware-2026.pdf');
    const { page, context, errors } = await openGuides(app.url, {
      query: '?sku=guide:state:DE',
      saves: [target],
    });
    assert.equal(await page.textContent('.gd-title'), 'Delaware');
    await page.waitForFunction(() =>
      document.querySelector('.gd-pages')?.textContent?.includes('counties)'),
    );
    assert.equal(
      await page.textContent('.gd-pages'),
      'About 22 pages (3 counties). Prints well on Letter or A4.',
    );
    await recordProgress(page);
    await page.click('.gd-export-btn');
    await page.waitForSelector('.toast-busy');
    assert.equal(await page.textContent('.toast-busy .toast-msg'), 'Rendering Delaware…');
    await page.waitForSelector('.gd-progress-row');
    assert.match(await page.textContent('.gd-progress-time'), /^\d+ s$/);
    const ok = await page.waitForSelector('.toast-ok', { timeout: 120000 });
    const text = await ok.textContent();
    const m = /^Saved (\d+) pages to (.+)$/.exec(text);
    assert.ok(m, text);
    assert.equal(m[2], target);
    const info = execFileSync('pdfinfo', [target], { encoding: 'utf8' });
    assert.equal(Number(/^Pages:\s+(\d+)$/m.exec(info)[1]), Number(m[1]));
    assert.ok(Number(m[1]) > 3);

    const lines = await page.evaluate(() => window.__lines);
    assert.ok(lines.includes('Typesetting…'), lines.join(' | '));
    const order = lines.map(stageIndex);
    assert.ok(
      order.every((i) => i >= 0),
      lines.join(' | '),
    );
    assert.deepEqual(
      order,
      [...order].sort((a, b) => a - b),
      lines.join(' | '),
    );
    assert.deepEqual(await page.evaluate(() => window.__e2e.saveAsked), [
      {
        defaultPath: 'Tarnwick-Delaware-2026.pdf',
        filters: [{ name: 'PDF', extensions: ['pdf'] }],
      },
    ]);
    await page.waitForSelector('.toast-busy', { state: 'detached' });
    assert.equal(await page.locator('.gd-progress-row').count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('in the touch layout: a county guide written to the export folder unasked, five tabs, a dialog as a sheet dragged away, the pack row', async () => {
    const target = join(folder, 'Tarnwick-Kent-County-2026.pdf');
    rmSync(target, { force: true });
    const { page, context, errors } = await openPage(
      chrome,
      app.url + 'mobile.html#/guides?sku=guide:county:10001',
      {
        viewport: { width: 375, height: 812 },
        hasTouch: true,
        isMobile: true,
        init: [[installTestShell, {}]],
        ready: '.guides-page .gd-export-btn',
      },
    );
    assert.equal(await page.evaluate(() => document.documentElement.className), 'm');
    assert.deepEqual(await page.locator('.m-tab').allTextContents(), [
      'Plan',
      'Map',
      'Explore',
      'Connect',
      'More',
    ]);
    // Exports ask no save dialog, even with one at hand: the file goes where export_path says.
    await page.click('.gd-export-btn');
    const ok = await page.waitForSelector('.toast-ok', { timeout: 120000 });
    assert.match(await ok.textContent(), new RegExp(`^Saved \\d+ pages to ${target}$`));
    assert.ok(existsSync(target));
    assert.deepEqual(await page.evaluate(() => window.__e2e.saveAsked), []);

    // The sign-in dialog comes up as a bottom sheet and goes with a quick drag on its handle.
    await page.click('.m-account');
    await page.waitForFunction(() => {
      const m = document.querySelector('.modal-backdrop.in .modal');
      return m && m.getBoundingClientRect().bottom === innerHeight;
    });
    assert.equal((await page.locator('.modal').boundingBox()).width, 375);
    const grab = await page.locator('.modal .m-grab').boundingBox();
    const cdp = await context.newCDPSession(page);
    const x = grab.x + grab.width / 2;
    const y = grab.y + grab.height / 2;
    const point = (dy) => [{ x, y: y + dy, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
    for (const dy of [8, 30, 60, 90, 120]) {
      await new Promise((r) => setTimeout(r, 16));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(dy) });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForSelector('.modal-backdrop', { state: 'detached' });

    // Inside the desktop shell without a year pack (the free pack is not one).
    await page.evaluate(() => (location.hash = '#/more'));
    const packLine = () =>
      page.evaluate(() => {
        const rows = [...document.querySelectorAll('.m-row')];
        const row = rows.find((r) => r.querySelector('.m-row-label').textContent === 'Data pack');
        return row?.querySelector('.m-row-sub').textContent;
      });
    await page.waitForFunction(() =>
      document.querySelector('.m-more')?.textContent.includes('No pack installed'),
    );
    assert.equal(await packLine(), 'No pack installed');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('selects a county of the pack from the route and sends nothing when the dialog is cancelled', async () => {
    const { page, context } = await openGuides(app.url, { query: '?sku=guide:county:10001' });
    assert.equal(await page.textContent('.gd-title'), 'Kent County');
    assert.equal(await page.textContent('.gd-export-sub'), 'Delaware · county guide');
    await page.click('.gd-export-btn');
    await page.waitForFunction(() => window.__e2e.saveAsked.length === 1);
    await page.waitForTimeout(300);
    assert.equal(await page.locator('.toast').count(), 0);
    assert.equal(await page.locator('.gd-progress-row').count(), 0);
    await context.close();
  });

  it('reads a systems guide downloaded from the service and opens the saved file', async () => {
    await mock.reset();
    const { page, context } = await openGuides(app.url);
    const card = page.locator('.sg-card', { hasText: 'Off-grid solar' });
    await card.locator('.sg-read').click();
    await page.waitForFunction(() => window.__e2e.opened.length === 1);
    const expected = join(app.dataDir, APP_ID, 'guides', 'solar-power.pdf');
    assert.deepEqual(await page.evaluate(() => window.__e2e.opened), [expected]);
    assert.equal(readFileSync(expected).subarray(0, 4).toString(), '%PDF');
    const calls = await mock.requests();
    assert.ok(calls.some((c) => c.path === '/api/v1/systems_guides/solar-power/download'));
    await context.close();
  });

  it('toasts a failed download', async () => {
    await mock.route({
      path: '/api/v1/systems_guides/ram-pump/download',
      status: 404,
      json: { error: 'not found' },
    });
    const { page, context } = await openGuides(app.url);
    await page.locator('.sg-card[data-slug="ram-pump"] .sg-read').click();
    const err = await page.waitForSelector('.toast-error');
    assert.equal(await err.textContent(), 'download failed (HTTP 404 Not Found)');
    assert.equal(await page.evaluate(() => window.__e2e.opened.length), 0);
    assert.equal(existsSync(join(app.dataDir, APP_ID, 'guides', 'ram-pump.pdf')), false);
    await context.close();
  });

  it('shows a served cover image and falls back to the drawn cover and the outline', async () => {
    const cover = readFileSync(join(ROOT, 'app/ui/public/img/quilo-sm.jpg'));
    const served = [];
    const routes = (page) =>
      page.route(/^https:\/\/images\.tarnwick\.app\//, (route) => {
        const url = route.request().url();
        served.push(url);
        if (url.includes('TW26-S-DE.jpg'))
          return route.fulfill({ status: 200, contentType: 'image/jpeg', body: cover });
        return route.fulfill({ status: 404, body: 'none' });
      });
    const { page, context } = await openGuides(app.url, { query: '?sku=guide:state:DE', routes });
    await page.waitForFunction(
      () => document.querySelector('.gd-cover-image img')?.naturalWidth > 0,
    );
    assert.equal(
      await page.getAttribute('.gd-cover-image img', 'alt'),
      'Cover of the Delaware guide',
    );
    assert.ok(served.some((u) => u.endsWith('TW26-S-DE.jpg?width=480')));
    // Tennessee's cover is missing: the drawn cover.
    await page.click('.gd-item[data-id="TN"]');
    await page.waitForSelector('.gd-cover-drawn');
    assert.equal(await page.textContent('.gd-cover-drawn .gd-cover-title'), 'Tennessee');
    assert.equal(await page.textContent('.gd-cover-foot'), 'TARNWICK · 2026 EDITION');
    // A county whose cover is missing shows its outline in the list.
    await page.click('.gd-seg-btn[data-kind="county"]');
    await page.fill('.gd-search', 'kent');
    await page.waitForSelector(
      '.gd-item[data-id="10001"] .gd-thumb svg.mini-outline:not(.mini-empty)',
    );
    await context.close();
  });
});

describe('guides without a pack', () => {
  it('shows the export failure as an error toast for 5 seconds', async () => {
    const { page, context } = await openGuides(bare.url, { saves: [join(folder, 'none.pdf')] });
    assert.equal(await page.textContent('.gd-title'), 'Tennessee');
    await page.click('.gd-export-btn');
    const err = await page.waitForSelector('.toast-error');
    assert.equal(await err.textContent(), 'No data pack is open');
    const shown = Date.now();
    await page.waitForSelector('.toast-error', { state: 'detached', timeout: 10000 });
    const lasted = Date.now() - shown;
    assert.ok(lasted > 4000 && lasted < 7000, `${lasted} ms`);
    assert.equal(existsSync(join(folder, 'none.pdf')), false);
    await context.close();
  });
});

describe('guides in the browser preview', () => {
  it('offers the desktop app for the PDF and no Read buttons', async () => {
    const { page, context, errors } = await openGuides(preview.url, { shell: false });
    assert.equal(
      await page.textContent('.gd-export .desktop-note'),
      'PDF export: available in the desktop app. Get Tarnwick',
    );
    assert.equal(await page.locator('.gd-export-btn').count(), 0);
    assert.equal(await page.locator('.sg-card').count(), 50);
    assert.equal(await page.locator('.sg-read').count(), 0);
    assert.equal(await page.locator('button', { hasText: /^Read$/ }).count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
