// The page frame in the real app (headless mode) and in the browser preview.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openPage, startAll, stopAll } from './harness.mjs';

let app, preview, chrome;

before(async () => {
  ({ app, preview, chrome } = await startAll({ apps: { app: {} }, preview: true }));
});
after(() => stopAll(app, preview, chrome));

const open = (base, path, options) => openPage(chrome, base + path, options);

const view = (page) => page.locator('.view-inner [data-view]').getAttribute('data-view');
const current = (page) =>
  page.locator('.rail-item[aria-current="page"]').getAttribute('data-section');
const topTitle = (page) => page.locator('.topbar-title').textContent();

describe('wide layout in the app', () => {
  it('routes hashes to their views, rail items and titles', async () => {
    const { page, context, errors } = await open(app.url, '');
    await page.waitForSelector('.view-inner [data-view]');
    assert.equal(await page.title(), 'Plan · Tarnwick');
    for (const hash of ['', '#', '#/', '#/plan', '#/stories', '#/game', '#/nope', '#/state/tn']) {
      await page.goto(app.url + 'index.html' + hash);
      await page.waitForSelector('.view-inner [data-view]');
      assert.equal(await view(page), 'Plan', hash);
      assert.equal(await current(page), 'plan', hash);
      assert.equal(await topTitle(page), 'Plan', hash);
    }
    await page.evaluate(() => (location.hash = '#/state/TN'));
    await page.waitForSelector('[data-view="StatePage"]');
    assert.equal(await current(page), 'explore');
    await page.evaluate(() => (location.hash = '#/explore'));
    await page.waitForSelector('[data-view="Explore"]');
    assert.equal(await page.title(), 'Explore · Tarnwick');
    await page.evaluate(() => (location.hash = '#/thinkers'));
    await page.waitForSelector('[data-view="Thinkers"]');
    assert.equal(await topTitle(page), 'Brain Trust');
    assert.equal(await page.title(), 'Brain Trust · Tarnwick');
    assert.equal(await current(page), 'brain-trust');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('switches the AI guide off and on through the page query', async () => {
    const { page, context } = await open(app.url, '?velko=0#/quilo');
    await page.waitForSelector('.view-inner [data-view]');
    assert.equal(await view(page), 'Plan');
    assert.equal(
      await page.evaluate(() => localStorage.getItem('tarnwick.feature.velko.off')),
      '1',
    );
    await page.goto(app.url + '#/quilo');
    await page.waitForSelector('.view-inner [data-view]');
    assert.equal(await view(page), 'Plan');
    await page.goto(app.url + '?velko=1#/quilo');
    await page.waitForSelector('[data-view="Guide"]');
    assert.equal(
      await page.evaluate(() => localStorage.getItem('tarnwick.feature.velko.off')),
      null,
    );
    await context.close();
  });

  it('applies the dark theme before the first paint and toggles it', async () => {
    const { page, context } = await open(app.url, '', {
      init: [
        () => {
          localStorage.setItem('tarnwick.theme.v2', '"dark"');
          // Records the theme at the moment the body starts, before any module has run.
          document.addEventListener('readystatechange', () => {}, { once: true });
          new MutationObserver((_, obs) => {
            if (document.body) {
              window.__themeAtBody = document.documentElement.dataset.theme ?? null;
              obs.disconnect();
            }
          }).observe(document, { childList: true, subtree: true });
        },
      ],
      ready: '.theme-switch',
    });
    assert.equal(await page.evaluate(() => window.__themeAtBody), 'dark');
    const bg = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    assert.equal(bg, 'rgb(24, 35, 28)');
    const sw = page.locator('.theme-switch');
    assert.equal(await sw.getAttribute('aria-checked'), 'true');
    assert.equal(await sw.getAttribute('title'), 'Switch to light');
    await sw.click();
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'light');
    assert.equal(await page.evaluate(() => localStorage.getItem('tarnwick.theme.v2')), '"light"');
    assert.equal(await sw.getAttribute('title'), 'Switch to dark');
    await context.close();
  });

  it('follows a dark system with no stored theme, and a stored light choice over it', async () => {
    const themeOf = (page) =>
      page.evaluate(() => [
        document.documentElement.dataset.theme,
        document.querySelector('meta[name="theme-color"]')?.getAttribute('content'),
        getComputedStyle(document.body).backgroundColor,
      ]);
    const dark = await open(app.url, '', { colorScheme: 'dark' });
    await dark.page.waitForSelector('.theme-switch');
    assert.deepEqual(await themeOf(dark.page), ['dark', '#18231c', 'rgb(24, 35, 28)']);
    assert.equal(await dark.page.locator('.theme-switch').getAttribute('aria-checked'), 'true');
    // Nothing was stored by following the system.
    assert.equal(await dark.page.evaluate(() => localStorage.getItem('tarnwick.theme.v2')), null);
    // The system turning light moves the page along while the user has chosen nothing.
    await dark.page.emulateMedia({ colorScheme: 'light' });
    await dark.page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    assert.equal(await dark.page.locator('.theme-switch').getAttribute('aria-checked'), 'false');
    await dark.context.close();

    const chosen = await open(app.url, '', {
      colorScheme: 'dark',
      init: [() => localStorage.setItem('tarnwick.theme.v2', '"light"')],
      ready: '.theme-switch',
    });
    assert.deepEqual(await themeOf(chosen.page), ['light', '#efe9dc', 'rgb(239, 233, 220)']);
    await chosen.context.close();
  });

  it('names Ctrl, not the Mac key, in the search hint on Linux', async () => {
    const { page, context } = await open(app.url, '#/plan');
    const search = page.locator('.topbar-search');
    await search.waitFor();
    const text = await search.textContent();
    assert.match(text, /Ctrl K/);
    assert.doesNotMatch(text, /⌘/);
    assert.equal(await search.getAttribute('aria-label'), 'Search states and counties, Control K');
    await context.close();
  });

  it('goes to the Brain Trust with Ctrl+9 and shows the desktop pack state', async () => {
    const { page, context } = await open(app.url, '#/plan');
    await page.waitForSelector('.view-inner [data-view]');
    await page.keyboard.press('Control+9');
    await page.waitForSelector('[data-view="BrainTrust"]');
    assert.equal(new URL(page.url()).hash, '#/brain-trust');
    await page.waitForFunction(() => document.querySelector('.pack-indicator')?.textContent !== '');
    assert.equal(await page.locator('.pack-indicator').textContent(), 'No pack installed');
    await context.close();
  });

  it('opens the Brain Trust: a thinker, a held quote copied, the profile web growing, the pioneers', async () => {
    const { page, context, errors } = await open(app.url, '#/brain-trust', { ready: '.bt-card' });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], {
      origin: new URL(app.url).origin,
    });
    assert.equal(await page.locator('.bt-card').count(), 13);
    await page.click('.bt-card[data-id="thoreau"]');
    await page.waitForSelector('.bt-root .bt-quote');
    await page.click('.bt-root .bt-copy');
    await page.waitForSelector('.toast:has-text("Quote copied with its source.")');
    assert.match(
      await page.evaluate(() => navigator.clipboard.readText()),
      /^“I would rather sit on a pumpkin.*” \(Henry David Thoreau, Walden, and On the Duty of Civil Disobedience, Project Gutenberg \(1854\)\) https:\/\/www\.gutenberg\.org\/ebooks\/205$/,
    );
    await page.evaluate(() => (location.hash = '#/brain-trust/tarnwick'));
    await page.waitForSelector('.bw-node.k-position');
    const before = await page.locator('.bw-node').count();
    await page.locator('.bw-node.k-position').first().click();
    await page.waitForFunction((n) => document.querySelectorAll('.bw-node').length > n, before);
    await page.evaluate(() => (location.hash = '#/thinkers'));
    await page.waitForSelector('.th-card');
    assert.equal(await page.locator('.th-card').count(), 17);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('stays on the wide layout on a small touch screen inside the app', async () => {
    const { page, context } = await open(app.url, '#/map', {
      viewport: { width: 375, height: 812 },
      hasTouch: true,
      isMobile: true,
    });
    await page.waitForSelector('.view-inner [data-view]');
    assert.match(page.url(), /\/#\/map$/);
    await context.close();
  });
});

describe('wide layout in a browser', () => {
  it('shows sample data and never an update card', async () => {
    const { page, context } = await open(preview.url, '#/plan');
    await page.clock.install();
    await page.reload();
    await page.waitForSelector('.view-inner [data-view]');
    await page.waitForFunction(() => document.querySelector('.pack-indicator')?.textContent !== '');
    assert.equal(await page.locator('.pack-indicator').textContent(), 'Sample data');
    await page.clock.fastForward(9000);
    assert.equal(await page.locator('.update-card').count(), 0);
    await context.close();
  });

  it('sends a small touch screen to the touch layout with the hash kept', async () => {
    const { page, context } = await open(preview.url, 'index.html#/map', {
      viewport: { width: 375, height: 812 },
      hasTouch: true,
      isMobile: true,
    });
    await page.waitForURL(/mobile\.html#\/map$/);
    await page.waitForSelector('.m-tab[aria-current="page"]');
    assert.equal(await page.evaluate(() => document.documentElement.classList.contains('m')), true);
    assert.deepEqual(await page.locator('.m-tab').allTextContents(), [
      'Plan',
      'Map',
      'Explore',
      'Connect',
      'More',
    ]);
    assert.equal(await page.locator('.m-tab[aria-current="page"]').textContent(), 'Map');
    await context.close();
  });
});
