// The designer's model gallery in the real app (headless mode) and Debian's Chromium on WebGL 2
// (SwiftShader): every procedural model's picture on dark and light tiles with its caption, the
// `only` and `bg` keys, and a screenshot for a person to look at (under build/sim-gallery, or
// TW_SIM_GALLERY_DIR).
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { BUILD, openPage, startAll, stopAll } from './harness.mjs';

const SHOTS = process.env.TW_SIM_GALLERY_DIR ?? join(BUILD, 'sim-gallery');
let app, chrome;

before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: {} } }));
});
after(() => stopAll(app, chrome));

const open = (query, viewport = { width: 1380, height: 900 }) =>
  openPage(chrome, app.url + 'sim.html?' + query, {
    viewport,
    ready: '.sim-gallery .gallery-card',
  });

/** Waits until every card has its picture; answers what the cards show. */
async function cards(page, timeout = 120_000) {
  await page.waitForFunction(
    () => [...document.querySelectorAll('.gallery-card')].every((c) => c.dataset.ready === '1'),
    null,
    { timeout },
  );
  return page.evaluate(() =>
    [...document.querySelectorAll('.gallery-card')].map((c) => ({
      id: c.dataset.model,
      caption: c.querySelector('figcaption').textContent,
      uses: c.querySelector('.gallery-uses').textContent.split(', '),
      tiles: [...c.querySelectorAll('img')].map((i) => ({
        kind: i.className,
        png: i.src.startsWith('data:image/png'),
        w: i.naturalWidth,
      })),
    })),
  );
}

describe('model gallery', () => {
  it('shows only the asked models, at the asked size, on the asked tile', async () => {
    const { page, context, errors } = await open('gallery&only=cabin,wind');
    const shown = await cards(page);
    assert.deepEqual(
      shown.map((c) => c.id),
      ['cabin', 'wind'],
    );
    assert.match(shown[0].caption, /^cabin · Shed cabin/);
    assert.ok(shown[0].uses.includes('cabin'), shown[0].uses.join());
    assert.match(shown[1].caption, /^wind · Wind turbine/);
    for (const c of shown)
      assert.deepEqual(c.tiles, [
        { kind: 'gallery-dark', png: true, w: 360 },
        { kind: 'gallery-light', png: true, w: 360 },
      ]);
    await context.close();

    const light = await open('gallery&only=tinyhouse,nosuchmodel&size=84&bg=light');
    const one = await cards(light.page);
    assert.deepEqual(
      one.map((c) => [c.id, c.tiles]),
      [['tinyhouse', [{ kind: 'gallery-light', png: true, w: 168 }]]],
    );
    assert.deepEqual([...errors, ...light.errors], []);
    await light.context.close();
  });

  it('draws every procedural model', async () => {
    const { page, context, errors } = await open('gallery&size=120', { width: 1600, height: 1200 });
    const shown = await cards(page, 300_000);
    assert.ok(shown.length >= 121, `${shown.length} models`);
    assert.ok(
      shown.every((c) => c.tiles.length === 2 && c.tiles.every((t) => t.png && t.w === 240)),
    );
    // The gallery's dark ground reaches to the foot of the page, however far it runs.
    const ground = await page.evaluate(() => ({
      page: getComputedStyle(document.documentElement).backgroundColor,
      root: document.querySelector('.sim-gallery').getBoundingClientRect().height,
      tall: document.documentElement.scrollHeight,
      screen: innerHeight,
    }));
    assert.ok(ground.tall > ground.screen, 'the gallery runs past one screen');
    assert.ok(ground.root >= ground.tall - 1, JSON.stringify(ground));
    assert.equal(ground.page, 'rgb(11, 21, 17)');
    mkdirSync(SHOTS, { recursive: true });
    await page.screenshot({ path: join(SHOTS, 'gallery.png'), fullPage: true });
    assert.deepEqual(errors, []);
    await context.close();
  });
});
