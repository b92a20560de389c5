// The world view and the other countries' maps in the real app (headless mode, free pack): the
// world legend and its US line, a country's map with its words, the area drawer, the way back to
// the world, and the silent fall back to the US when a country's file fails.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  RESOURCES,
  ROOT,
  VIEW,
  frameCentre,
  hoverMap,
  mapProjection,
  mapScreenPoint,
  openMapPage,
  startAll,
  stopAll,
} from './harness.mjs';

let app, chrome;

before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: { resources: RESOURCES } } }));
});
after(() => stopAll(app, chrome));

/** A page on the map with the stored map settings laid in first. */
const openMap = (settings, { routes } = {}) =>
  openMapPage(chrome, app.url, {
    init: [[(s) => localStorage.setItem('tarnwick.map', s), JSON.stringify(settings)]],
    routes,
  });

// The box the world's countries fill in the map frame, from the file the page loads.
const worldExtent = JSON.parse(
  readFileSync(join(ROOT, 'app/ui/public/geo/world.json'), 'utf8'),
).countries.reduce(
  (b, c) => [
    Math.min(b[0], c.bbox[0]),
    Math.min(b[1], c.bbox[1]),
    Math.max(b[2], c.bbox[2]),
    Math.max(b[3], c.bbox[3]),
  ],
  [Infinity, Infinity, -Infinity, -Infinity],
);

const overlaps = (a, b) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

const hover = hoverMap;

describe('the world view', () => {
  it('greens the twelve countries with guides, the US first in the legend with its pack count', async () => {
    const { page, context, errors } = await openMap({ country: 'world' });
    assert.equal(
      await page.locator('.map-title').textContent(),
      'Where in the world could you live freely?',
    );
    assert.equal(await page.locator('.country-select').inputValue(), 'world');
    assert.equal(await page.locator('.map-legend .legend-sub').textContent(), '12');
    const names = await page.locator('.world-entry .legend-cat-label').allTextContents();
    assert.deepEqual(names, [
      'USA',
      'Australia',
      'Canada',
      'France',
      'Ireland',
      'Italy',
      'Japan',
      'Mexico',
      'New Zealand',
      'Portugal',
      'South Africa',
      'UK',
    ]);
    // The US line counts the open pack's counties, not a fixed figure.
    const usLine = await page.locator('.world-entry[data-country="us"]').getAttribute('title');
    assert.match(usLine, /^50 states and DC · 3,2\d\d counties$/);
    assert.notEqual(usLine, '50 states and DC · 3,235 counties');
    for (const score of await page.locator('.world-entry .legend-count').allTextContents())
      assert.match(score, /^\d\.\d$/);
    const groups = await page.locator('.country-select optgroup').getAttribute('label');
    assert.equal(groups, 'More countries');
    assert.equal(await page.locator('.country-select optgroup option').count(), 11);
    assert.equal(
      await page.locator('.map-note').textContent(),
      'Borders: Natural Earth (public domain)',
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('rests every country clear of the legend, heading, zoom panel, note and help dock', async () => {
    const { page, context } = await openMap({ country: 'world' });
    for (const size of [{ width: 1100, height: 700 }, VIEW]) {
      await page.setViewportSize(size);
      const { scale, x, y } = await mapProjection(page);
      const [x0, y0, x1, y1] = worldExtent;
      const world = {
        x: x + x0 * scale,
        y: y + y0 * scale,
        width: (x1 - x0) * scale,
        height: (y1 - y0) * scale,
      };
      const canvas = await page.locator('.map-canvas').boundingBox();
      assert.ok(world.width > canvas.width / 2, `${size.width}: shown ${world.width} px wide`);
      for (const panel of ['.map-head', '.map-legend', '.map-zoom', '.map-note', '.help-dock']) {
        const box = await page.locator(panel).boundingBox();
        assert.ok(box, `${panel} shows`);
        assert.equal(overlaps(world, box), false, `${size.width}: ${panel} is clear of the map`);
      }
    }
    await context.close();
  });

  it('opens Japan from the legend, its 47 prefectures in 8 regions, Tokyo in the area drawer, and zooms back out', async () => {
    const { page, context, errors } = await openMap({ country: 'world' });
    await page.locator('.world-entry[data-country="jp"]').click();
    await page.waitForFunction(
      () =>
        document.querySelector('.map-title')?.textContent ===
        'Where could you live freely in Japan?',
    );
    await page.waitForSelector('.map-stage:not(.is-loading) .legend-title');
    assert.equal(await page.locator('.focus-select').getAttribute('aria-label'), 'Focus region');
    const regions = await page.locator('.focus-select option').allTextContents();
    assert.equal(regions.length, 9);
    assert.equal(regions[0], 'All regions');
    assert.equal(
      await page.locator('.map-note-text').textContent(),
      'Japan · 2026 guide data · region averages',
    );
    // A metric the data do not hold is not offered.
    await page.locator('.metric-btn').click();
    assert.equal(await page.locator('.metric-opt[data-metric="pfas_sites"]').count(), 0);
    assert.equal(await page.locator('.metric-opt[data-metric="pop_density"]').count(), 1);
    await page.keyboard.press('Escape');

    const tokyo = await mapScreenPoint(page, frameCentre('jp-prefs-albers.json', '3013'));
    const tip = await hover(page, tokyo);
    assert.match(tip, /^Tokyo\s+Kantō/);
    assert.match(tip, /double-click to focus region/);
    await page.mouse.click(tokyo[0], tokyo[1]);
    const drawer = page.locator('.intl-drawer.open');
    await drawer.waitFor();
    assert.equal(await drawer.getAttribute('aria-label'), 'Area profile');
    assert.equal(await drawer.locator('.dr-title').textContent(), 'Tokyo');
    assert.equal(await drawer.locator('.dr-place-line').textContent(), 'Kantō, Japan');
    const towns = await drawer.locator('.dr-towns li span:first-child').allTextContents();
    assert.equal(towns[0], 'Tokyo');
    assert.ok(towns.length >= 2 && towns.length <= 10, towns.join());
    assert.ok((await drawer.locator('.est').count()) >= 5);
    assert.match(await drawer.locator('.dr-sources').textContent(), /^Sources: .*GeoNames/);
    assert.match(await drawer.textContent(), /No region-wide rules in the guide data\./);
    await page.keyboard.press('Escape');
    await page.waitForSelector('.intl-drawer[hidden]', { state: 'attached' });

    await page.locator('button[aria-label="Zoom out to the world"]').click();
    await page.waitForFunction(
      () =>
        document.querySelector('.map-title')?.textContent ===
        'Where in the world could you live freely?',
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("says it couldn't load a country's file, and tries again", async () => {
    const { page, context, errors } = await openMap(
      { country: 'uk', state: 'SCT', metric: 'score_overall' },
      {
        routes: (p) =>
          p.route('**/data/intl-2026/uk.json', (r) => r.fulfill({ status: 404, body: 'missing' })),
      },
    );
    const message = page.locator('.map-error[role="alert"] .map-error-text');
    await page.waitForFunction(() =>
      document.querySelector('.map-error-text')?.textContent?.includes('United Kingdom'),
    );
    assert.equal(await message.textContent(), "Couldn't load the United Kingdom's map data.");
    // Nothing was changed behind the user's back: the stored country stays.
    const stored = await page.evaluate(() =>
      JSON.parse(localStorage.getItem('tarnwick.map') ?? '{}'),
    );
    assert.equal(stored.country, 'uk');
    await page.unroute('**/data/intl-2026/uk.json');
    await page.getByRole('button', { name: 'Try again' }).click();
    await page.waitForFunction(
      () =>
        document.querySelector('.map-title')?.textContent ===
        'Where could you live freely in the United Kingdom?',
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('shows the United Kingdom with its own heading and words; a stored politics without lean shows the Solvane Score', async () => {
    const { page, context, errors } = await openMap({ country: 'uk', metric: 'politics' });
    assert.equal(
      await page.locator('.map-title').textContent(),
      'Where could you live freely in the United Kingdom?',
    );
    // The UK data have no lean: the stored politics shows the Solvane Score.
    assert.equal(await page.locator('.map-legend .legend-title').textContent(), 'Solvane Score');
    assert.equal(await page.locator('.focus-select option').first().textContent(), 'All nations');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
