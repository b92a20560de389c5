// The Library view in the real app (headless mode, the free pack, a copy of it installed as the
// 2026 pack) and in the browser preview: cards, opening, installing from a file, failures.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { BUILD, RESOURCES, openPage, startAll, startApp, stopAll } from './harness.mjs';
import { installTestShell } from './shell-init.mjs';

const APP_ID = 'com.tarnwick.desktop';
const FREE_PACK = join(BUILD, 'bin/resources/free-2026.sqlite');

let app, preview, chrome, folder;

/** The pack's own counts, grouped as en-US writes them. */
function packCounts(file) {
  const [counties, cities] = execFileSync(
    'sqlite3',
    [file, 'SELECT (SELECT count(*) FROM counties), (SELECT count(*) FROM cities)'],
    { encoding: 'utf8' },
  )
    .trim()
    .split('|')
    .map(Number);
  const f = (n) => n.toLocaleString('en-US');
  return `${f(counties)} counties, ${f(cities)} cities`;
}

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'tw-library-e2e-'));
  ({ app, preview, chrome } = await startAll({
    apps: { app: { resources: RESOURCES } },
    preview: true,
  }));
});
after(async () => {
  await stopAll(app, preview, chrome);
  rmSync(folder, { recursive: true, force: true });
});

const openLibrary = (base, { shell = true, opens = [] } = {}) =>
  openPage(chrome, base + '#/library', {
    viewport: { width: 1380, height: 900 },
    init: shell ? [[installTestShell, { opens }]] : [],
    ready: '.library-page .lib-packs > *',
  });

const cards = (page) =>
  page.$$eval('.pack-card', (nodes) =>
    nodes.map((c) => ({
      tile: c.querySelector('.pack-tile').textContent,
      title: c.querySelector('.pack-title').textContent,
      dot: c.querySelector('.dot').className,
      status: c.querySelector('.pack-status-text').textContent,
      id: c.querySelector('.pack-id').textContent,
      button: c.querySelector('button').textContent,
    })),
  );

// One app runs these in order: free pack only, then a file installed, then a file that is no pack.
describe('library in the app', () => {
  it('offers the 2026 pack two ways while only the free pack is open; a refused download says so and stays usable', async () => {
    const { page, context, errors } = await openLibrary(app.url);
    const [card] = await cards(page);
    assert.equal(card.dot, 'dot dot-sun');
    assert.equal(card.button, 'Install');
    assert.equal(card.title, 'United States 2026');
    await page.click('.pack-install');
    // The stand-in service has no pack to give.
    await page.click('.pack-download');
    const err = await page.waitForSelector('.toast-error');
    assert.equal(await err.textContent(), 'download failed (HTTP 404 Not Found)');
    await page.waitForSelector('.pack-download:not([disabled])');
    assert.equal(await page.getAttribute('.lib-install-file', 'disabled'), null);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('explains the twpipe command where the page has no file chooser', async () => {
    const { page, context, errors } = await openLibrary(app.url, { shell: false });
    await page.click('.lib-install-file');
    const note = await page.waitForSelector('.lib-headless-note');
    assert.match(await note.textContent(), /twpipe invoke import_pack_file/);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('does nothing when the open dialog is cancelled', async () => {
    const { page, context } = await openLibrary(app.url);
    await page.click('.lib-install-file');
    await page.waitForFunction(() => window.__e2e.openAsked.length === 1);
    assert.deepEqual(await page.evaluate(() => window.__e2e.openAsked[0].filters), [
      { name: 'Tarnwick data pack', extensions: ['twpack'] },
    ]);
    await page.waitForTimeout(300);
    assert.equal(await page.locator('.toast').count(), 0);
    assert.equal((await cards(page))[0].button, 'Install');
    await context.close();
  });

  it('installs a pack file, then shows it active and opens it with the pack’s own counts', async () => {
    const file = join(folder, 'us-2026.twpack');
    copyFileSync(FREE_PACK, file);
    const counts = packCounts(FREE_PACK);
    const { page, context } = await openLibrary(app.url, { opens: [file] });
    await page.click('.lib-install-file');
    const ok = await page.waitForSelector('.toast-ok');
    assert.equal(await ok.textContent(), `2026 pack installed: ${counts}`);
    await page.waitForSelector('.pack-open');
    assert.deepEqual(await cards(page), [
      {
        tile: '26',
        title: 'United States 2026',
        dot: 'dot dot-leaf',
        status: 'Active',
        id: 'us-2026',
        button: 'Open',
      },
    ]);
    assert.equal(await page.textContent('.pack-indicator'), '2026 pack');
    await ok.waitForElementState('hidden', { timeout: 8000 });
    await page.click('.pack-open');
    await page.waitForFunction(() =>
      Array.from(document.querySelectorAll('.toast-ok')).some((t) =>
        t.textContent.includes('pack open'),
      ),
    );
    const texts = await page.$$eval('.toast-ok', (n) => n.map((t) => t.textContent));
    assert.ok(texts.includes(`2026 pack open: ${counts}`), texts.join(' | '));
    await context.close();
  });

  it('installs a second pack over the first, then goes back to the first', async () => {
    const second = join(folder, 'second', 'us-2026.twpack');
    mkdirSync(join(folder, 'second'));
    copyFileSync(FREE_PACK, second);
    execFileSync('sqlite3', [second, 'DELETE FROM cities WHERE rowid % 2 = 0; VACUUM;']);
    const [first, next] = [packCounts(FREE_PACK), packCounts(second)];
    assert.notEqual(first, next);
    const { page, context, errors } = await openLibrary(app.url, { opens: [second] });
    assert.equal(await page.locator('.pack-previous').count(), 0);
    await page.click('.lib-install-file');
    await page.locator('.toast-ok', { hasText: `2026 pack installed: ${next}` }).waitFor();
    await page.click('.pack-previous');
    await page.locator('.toast-ok', { hasText: `2026 pack restored: ${first}` }).waitFor();
    // The pack installed by the case before is the open one again, and the one it replaced is
    // kept in its turn: going back works both ways.
    await page.locator('.pack-previous').waitFor();
    assert.equal(await page.textContent('.pack-indicator'), '2026 pack');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('shows a file that is no pack as an error for 6 seconds and leaves the cards as they were', async () => {
    const junk = join(folder, 'notes.twpack');
    writeFileSync(junk, 'these are my notes, not a pack\n'.repeat(40));
    const { page, context } = await openLibrary(app.url, { opens: [junk] });
    const before = await cards(page);
    await page.click('.lib-install-file');
    const err = await page.waitForSelector('.toast-error');
    const shown = Date.now();
    assert.ok((await err.textContent()).length > 0);
    assert.deepEqual(await cards(page), before);
    await page.waitForSelector('.toast-error', { state: 'detached', timeout: 10000 });
    const lasted = Date.now() - shown;
    assert.ok(lasted > 5000 && lasted < 8000, `${lasted} ms`);
    await context.close();
  });
});

describe('library with the 2026 pack saved beside the free pack', () => {
  it('shows the installed pack as Active once it is opened', async () => {
    const own = await startApp({ resources: join(BUILD, 'bin/resources') });
    try {
      mkdirSync(join(own.dataDir, APP_ID, 'packs'), { recursive: true });
      copyFileSync(FREE_PACK, join(own.dataDir, APP_ID, 'packs', 'us-2026.twpack'));
      const { page, context } = await openLibrary(own.url);
      assert.equal((await cards(page))[0].button, 'Open');
      await page.click('.pack-open');
      await page.waitForSelector('.pack-card.pack-active');
      const [card] = await cards(page);
      assert.deepEqual(card, {
        tile: '26',
        title: 'United States 2026',
        dot: 'dot dot-leaf',
        status: 'Active',
        id: 'us-2026',
        button: 'Open',
      });
      assert.equal(await page.textContent('.toast-ok'), `2026 pack open: ${packCounts(FREE_PACK)}`);
      await context.close();
    } finally {
      await own.stop();
    }
  });
});

describe('library in the browser preview', () => {
  it('lists 2026 then 2025 to install and disables both ways of installing', async () => {
    const { page, context, errors } = await openLibrary(preview.url, { shell: false });
    assert.deepEqual(
      (await cards(page)).map((c) => [c.title, c.button]),
      [
        ['United States 2026', 'Install'],
        ['United States 2025', 'Install'],
      ],
    );
    assert.equal(await page.isDisabled('.lib-install-file'), true);
    assert.equal(
      await page.getAttribute('.lib-install-file', 'title'),
      'Available in the desktop app',
    );
    await page.click('.pack-install');
    assert.equal(await page.isDisabled('.pack-ways:not([hidden]) .pack-download'), true);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
