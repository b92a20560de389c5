// The scored county map in the real app (headless mode, free pack), without a pack, and in the
// browser preview: colouring, legend, tooltip, keys, focus, metric races, failures, layers, pictures.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  RESOURCES,
  ROOT,
  VIEW,
  hoverMap,
  mapProjection,
  mapScreenPoint,
  openMapPage,
  openPage,
  startAll,
  stopAll,
  usFrameCentre,
} from './harness.mjs';

let app, bare, preview, chrome;

before(async () => {
  ({ app, bare, preview, chrome } = await startAll({
    apps: { app: { resources: RESOURCES }, bare: {} },
    preview: true,
  }));
});
after(() => stopAll(app, bare, preview, chrome));

const openMap = (base, { routes } = {}) => openMapPage(chrome, base, { routes });
const hover = hoverMap;

const overlaps = (a, b) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

const legendTitle = (page) => page.locator('.map-legend .legend-title').textContent();
const focusValue = (page) => page.locator('.focus-select').inputValue();

describe('scored map in the app', () => {
  it('colours the US by the Solvane Score with its legend and a tooltip', async () => {
    const { page, context, errors } = await openMap(app.url);
    assert.equal(await legendTitle(page), 'Solvane Score');
    assert.equal(await page.locator('.map-legend .legend-sub').textContent(), 'Higher is better →');
    assert.equal(await page.locator('.map-title').textContent(), 'Where could you live freely?');
    assert.equal(await page.locator('.map-note-text').count(), 0);
    const tip = await hover(page, await mapScreenPoint(page, usFrameCentre('47155')));
    assert.match(tip, /^Sevier\s+TN/);
    assert.match(tip, /Better than \d+% of counties/);
    assert.match(tip, /Click for profile · double-click to focus state/);
    // The score is built partly from modelled columns; land cost is one of them.
    assert.equal(
      await page.locator('.map-legend .legend-est').textContent(),
      'est. Built partly from modelled estimates.',
    );
    assert.doesNotMatch(tip, /est\./);
    await page.locator('.metric-btn').click();
    await page.locator('.metric-opt[data-metric="land_cost_per_acre"]').click();
    await page.waitForFunction(
      () => document.querySelector('.legend-title')?.textContent === 'Land cost / acre',
    );
    assert.equal(
      await page.locator('.map-legend .legend-est').textContent(),
      'est. Modelled estimate, not a measurement.',
    );
    await page.mouse.move(10, 10);
    const landTip = await hover(page, await mapScreenPoint(page, usFrameCentre('47155')));
    assert.match(landTip, /\$[\d,.]+k?\s*est\./);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('rests the whole US clear of the heading, legend, zoom panel and help dock, also after a resize', async () => {
    const { page, context } = await openMap(app.url);
    for (const size of [VIEW, { width: 1100, height: 700 }, { width: 1440, height: 900 }]) {
      await page.setViewportSize(size);
      const { scale, x, y } = await mapProjection(page);
      const frame = { x, y, width: 975 * scale, height: 610 * scale };
      const canvas = await page.locator('.map-canvas').boundingBox();
      assert.ok(frame.x >= canvas.x && frame.y >= canvas.y, `${size.width}: inside the canvas`);
      assert.ok(frame.x + frame.width <= canvas.x + canvas.width, `${size.width}: not cut right`);
      assert.ok(frame.y + frame.height <= canvas.y + canvas.height, `${size.width}: not cut below`);
      assert.ok(frame.width > canvas.width / 2, `${size.width}: shown ${frame.width} px wide`);
      for (const panel of ['.map-head', '.map-legend', '.map-zoom', '.help-dock']) {
        const box = await page.locator(panel).boundingBox();
        assert.ok(box, `${panel} shows`);
        assert.equal(overlaps(frame, box), false, `${size.width}: ${panel} is clear of the map`);
      }
    }
    await context.close();
  });

  it('shows an old Connecticut county with the planning region that covers it', async () => {
    const { page, context } = await openMap(app.url);
    const region = await page.evaluate(async () => {
      const token = document.querySelector('meta[name="tarnwick-token"]').content;
      const ipc = document.querySelector('meta[name="tarnwick-ipc"]').content;
      const res = await fetch(ipc.replace(/\/?$/, '/') + 'county_metrics', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'x-tarnwick-token': token },
        body: JSON.stringify({ metric: 'score_overall' }),
      });
      return (await res.json()).values['09110'];
    });
    const tip = await hover(page, await mapScreenPoint(page, usFrameCentre('09003')));
    assert.match(tip, /Shown with the planning region that covers most of this old county\./);
    assert.ok(tip.includes(region.toFixed(1)), `${tip} shows ${region}`);
    await context.close();
  });

  it('focuses a state on double-click and clears it on the next; keys zoom and clear outside inputs', async () => {
    const { page, context } = await openMap(app.url);
    const sevier = await mapScreenPoint(page, usFrameCentre('47155'));
    await page.mouse.dblclick(sevier[0], sevier[1]);
    await page.waitForFunction(() => document.querySelector('.focus-select').value === 'TN');
    assert.equal(
      JSON.parse(await page.evaluate(() => localStorage.getItem('tarnwick.map'))).state,
      'TN',
    );
    await page.waitForTimeout(800);
    // Tennessee now fills the part of the map clear of the panels: a double-click on it clears
    // the focus.
    const tennessee = await mapScreenPoint(page, usFrameCentre('47', 'states'));
    const { scale } = await mapProjection(page);
    assert.ok(scale > 3, `Tennessee is shown large (${scale} px per frame unit)`);
    await page.mouse.dblclick(tennessee[0], tennessee[1]);
    await page.waitForFunction(() => document.querySelector('.focus-select').value === '');

    // "0" typed into a search box leaves the focus alone; outside inputs it clears it.
    await page.locator('.focus-select').selectOption('TN');
    await page.evaluate(() => {
      const input = document.createElement('input');
      input.className = 'search-probe';
      document.querySelector('.topbar').append(input);
    });
    await page.locator('.search-probe').fill('');
    await page.locator('.search-probe').press('0');
    await page.waitForTimeout(200);
    assert.equal(await focusValue(page), 'TN');
    await page.locator('.search-probe').evaluate((n) => n.blur());
    await page.keyboard.press('0');
    await page.waitForFunction(() => document.querySelector('.focus-select').value === '');
    await page.waitForTimeout(800);

    // "+" zooms about the centre: a point away from it then shows another county.
    const probe = await mapScreenPoint(page, usFrameCentre('06037'));
    const before = (await hover(page, probe)).split('\n')[0];
    await page.keyboard.press('+');
    await page.waitForTimeout(900);
    const afterZoom = (await hover(page, [probe[0] + 1, probe[1]])).split('\n')[0];
    assert.notEqual(afterZoom, before);
    await context.close();
  });

  it('paints the same map in its worker as the page draws itself, at rest and with a state focused', async () => {
    // The main canvas's pixels once its drawings stop: at rest, then with Tennessee focused.
    const pictures = async (init) => {
      const { page, context, errors } = await openPage(chrome, app.url + '#/map', {
        init,
        ready: '.map-canvas[data-draws]',
        readyTimeout: 30000,
      });
      const settled = async () => {
        await mapProjection(page);
        let draws = '';
        for (;;) {
          await page.waitForTimeout(400);
          const now = await page.evaluate(
            () => document.querySelector('.map-canvas').dataset.draws,
          );
          if (now === draws) break;
          draws = now;
        }
        return page.evaluate(() => {
          const canvas = document.querySelector('.map-canvas');
          return {
            by: canvas.dataset.painter,
            pixels: canvas.querySelector('.map-main').toDataURL(),
          };
        });
      };
      const rest = await settled();
      await page.locator('.focus-select').selectOption('TN');
      const focused = await settled();
      assert.deepEqual(errors, []);
      await context.close();
      return [rest, focused];
    };
    const inWorker = await pictures([]);
    // Without workers the page decodes the file and draws the map itself.
    const onPage = await pictures([() => delete window.Worker]);
    assert.deepEqual(
      [...inWorker, ...onPage].map((p) => p.by),
      ['worker', 'worker', 'page', 'page'],
    );
    assert.ok(inWorker[0].pixels !== inWorker[1].pixels, 'the focus changed the picture');
    assert.ok(inWorker[0].pixels === onPage[0].pixels, 'the resting pictures differ');
    assert.ok(inWorker[1].pixels === onPage[1].pixels, 'the focused pictures differ');
  });

  it('shows only the metric picked last when the answers arrive in reverse order', async () => {
    const { page, context } = await openMap(app.url, {
      routes: (p) =>
        p.route('**/county_metrics', async (route) => {
          const body = JSON.parse(route.request().postData() ?? '{}');
          if (body.metric === 'rent_median') await new Promise((r) => setTimeout(r, 1500));
          await route.continue();
        }),
    });
    const pick = async (id) => {
      await page.locator('.metric-btn').click();
      await page.locator(`.metric-opt[data-metric="${id}"]`).click();
    };
    // Escape closes the list without picking.
    await page.locator('.metric-btn').click();
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.metric-list').isHidden(), true);
    await pick('rent_median');
    await pick('home_value');
    await page.waitForFunction(
      () => document.querySelector('.legend-title')?.textContent === 'Median home value',
    );
    await page.waitForTimeout(1800);
    assert.equal(await legendTitle(page), 'Median home value');
    assert.equal(
      await page.locator('.metric-btn .metric-label').textContent(),
      'Median home value',
    );
    assert.equal(await page.locator('.map-legend.busy').count(), 0);
    await context.close();
  });

  it('says when the pack lacks a field, with the error text', async () => {
    const { page, context } = await openMap(app.url, {
      routes: (p) =>
        p.route('**/county_metrics', async (route) => {
          const body = JSON.parse(route.request().postData() ?? '{}');
          if (body.metric !== 'poverty') return route.continue();
          return route.fulfill({
            status: 400,
            contentType: 'application/json',
            body: JSON.stringify('no such column: poverty'),
          });
        }),
    });
    await page.locator('.metric-btn').click();
    await page.locator('.metric-opt[data-metric="poverty"]').click();
    await page.waitForSelector('.legend-unavailable');
    const text = await page.locator('.map-legend').innerText();
    assert.match(text, /Poverty rate/);
    assert.match(text, /Not available in this pack/);
    assert.match(text, /no such column: poverty/);
    await context.close();
  });

  it('serves every scene picture as WebP that decodes', async () => {
    const { page, context } = await openMap(app.url);
    const names = [
      'yurt',
      'cabin',
      'tiny_home',
      'rv',
      'tent',
      'van',
      'hobbit',
      'land',
      'community',
      'water',
      'garden',
      'tools',
      'treehouse',
      'default',
    ]
      .map((n) => `/img/scenes/fig/${n}.webp`)
      .concat(['explore', 'journey', 'plan-hero'].map((n) => `/img/scenes/${n}.webp`));
    const results = await page.evaluate(async (urls) => {
      const out = [];
      for (const url of urls.concat(['/img/scenes/fig/missing.webp'])) {
        const res = await fetch(url);
        const type = res.headers.get('content-type');
        let size = null;
        try {
          const bitmap = await createImageBitmap(await res.blob());
          size = [bitmap.width, bitmap.height];
        } catch {
          size = null;
        }
        out.push({ url, status: res.status, type, size });
      }
      return out;
    }, names);
    const missing = results.pop();
    // A missing file answers the page itself: only the type and a decoded picture prove a hit.
    assert.equal(missing.size, null);
    assert.notEqual(missing.type, 'image/webp');
    for (const r of results) {
      assert.equal(r.type, 'image/webp', r.url);
      assert.ok(
        (r.size && r.size[0] >= 400 && r.size[1] >= 400) || (r.size && r.size[0] >= 1200),
        `${r.url} decodes: ${JSON.stringify(r.size)}`,
      );
    }
    await context.close();
  });

  it('offers the layers a build ships: a missing roads file is "Unavailable", a loaded one is credited', async () => {
    const parks = readFileSync(join(ROOT, 'app/ui/src/map/fixtures/parks.topo.json'));
    const { page, context } = await openMap(app.url, {
      routes: async (p) => {
        await p.route('**/layers/index.json', (route) =>
          route.fulfill({
            contentType: 'application/json',
            body: JSON.stringify({
              files: ['roads.topo.json', 'parks.topo.json', 'satellite@2x.jpg'],
            }),
          }),
        );
        await p.route('**/layers/roads.topo.json', (route) =>
          route.fulfill({ status: 404, body: 'not found' }),
        );
        await p.route('**/layers/parks.topo.json', (route) =>
          route.fulfill({ contentType: 'application/json', body: parks }),
        );
        await p.route('**/layers/satellite@2x.jpg', async (route) => {
          // A small JPEG made on the spot by the browser's own encoder.
          const bytes = await route
            .request()
            .frame()
            .page()
            .evaluate(async () => {
              const canvas = new OffscreenCanvas(64, 40);
              const ctx = canvas.getContext('2d');
              ctx.fillStyle = '#2f5d3a';
              ctx.fillRect(0, 0, 64, 40);
              const blob = await canvas.convertToBlob({ type: 'image/jpeg' });
              return Array.from(new Uint8Array(await blob.arrayBuffer()));
            });
          await route.fulfill({ contentType: 'image/jpeg', body: Buffer.from(bytes) });
        });
      },
    });
    await page.waitForSelector('.layer-btn');
    await page.locator('.layer-btn').click();
    const row = (key) => page.locator(`.layer-row[data-layer="${key}"]`);
    assert.deepEqual(
      await page.locator('.layer-row').evaluateAll((rows) => rows.map((r) => r.dataset.layer)),
      ['satellite', 'roads', 'np', 'nf', 'sp'],
    );
    await row('roads').click();
    await page.waitForFunction(
      () =>
        document.querySelector('[data-layer="roads"] .layer-status').textContent === 'Unavailable',
    );
    await row('np').click();
    await page.waitForFunction(
      () => document.querySelector('.map-credits').textContent === 'Parks: USGS PAD-US 4.1',
    );
    await row('satellite').click();
    await page.waitForFunction(
      () =>
        document.querySelector('.map-credits').textContent ===
        'Imagery: NASA Blue Marble · Parks: USGS PAD-US 4.1',
    );
    assert.equal(await row('satellite').locator('.layer-status').textContent(), '');
    const stored = JSON.parse(
      await page.evaluate(() => localStorage.getItem('tarnwick.map.layers')),
    );
    assert.deepEqual(stored, { satellite: true, roads: true, np: true, nf: false, sp: false });
    await context.close();
  });

  it('shows no layer button while the build ships no layer file', async () => {
    const { page, context } = await openMap(app.url);
    await page.waitForTimeout(300);
    assert.equal(await page.locator('.layer-btn').count(), 0);
    await context.close();
  });
});

describe('scored map without a pack', () => {
  it('shows the no-pack panel with its picture and an empty legend', async () => {
    const { page, context } = await openMap(bare.url);
    await page.waitForSelector('.map-nopack');
    assert.equal(
      await page.locator('.map-nopack h2').textContent(),
      "The county data isn't on this device yet.",
    );
    assert.match(
      await page.locator('.map-nopack p').textContent(),
      /^This page needs the 2026 data pack/,
    );
    assert.equal(await page.locator('.map-legend').innerHTML(), '');
    await page.waitForFunction(() => {
      const img = document.querySelector('.map-nopack img.scene-art');
      return img && img.complete && img.naturalWidth > 0;
    });
    await page.locator('.map-nopack button').click();
    await page.waitForFunction(() => location.hash === '#/library');
    await context.close();
  });
});

describe('scored map in the browser preview', () => {
  it('colours the sample counties and says it shows sample data', async () => {
    const { page, context, errors } = await openMap(preview.url);
    assert.equal(
      await page.locator('.map-note-text').textContent(),
      'Sample data · preview of the 2026 pack',
    );
    assert.equal(await legendTitle(page), 'Solvane Score');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
