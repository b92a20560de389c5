// Real ground in the real app (headless mode, free pack): with the elevation tiles source set to
// a reserved test name that Chromium's routing answers with generated Terrarium tiles of a plane
// rising 3 % toward the east, the lot stands on the slope and the math panel's Ground card says
// it falls toward the west. No request leaves the machine. TW_SHOTS names a folder for a picture
// of the lot on that slope.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ROOT, RESOURCES, openPage, startAll, stopAll, walkSeen } from './harness.mjs';

const { PNG } = createRequire(join(ROOT, 'app/ui/package.json'))('pngjs');

const TILE_PX = 256;
const TILES = 'https://tiles.test';
/** Metres a degree north, and east at a latitude. */
const M_PER_DEG_NORTH = 110_574;
const mPerDegEast = (lat) => 111_320 * Math.cos((lat * Math.PI) / 180);
/** A plane rising 3 % toward the east (1 m north of nothing), 300 m at 84° W. */
const RISE = 0.03;
const height = (lat, lon) => 300 + RISE * (lon + 84) * mPerDegEast(lat);

/** A Terrarium tile of the plane as PNG bytes. */
function tilePng(z, x, y) {
  const png = new PNG({ width: TILE_PX, height: TILE_PX });
  const world = TILE_PX * 2 ** z;
  for (let r = 0; r < TILE_PX; r++)
    for (let c = 0; c < TILE_PX; c++) {
      const lon = ((x * TILE_PX + c + 0.5) / world) * 360 - 180;
      const n = Math.PI * (1 - (2 * (y * TILE_PX + r + 0.5)) / world);
      const lat = (Math.atan(Math.sinh(n)) * 180) / Math.PI;
      const v = Math.round((height(lat, lon) + 32768) * 256);
      const k = (r * TILE_PX + c) * 4;
      png.data[k] = Math.floor(v / 65536) & 255;
      png.data[k + 1] = Math.floor(v / 256) & 255;
      png.data[k + 2] = v & 255;
      png.data[k + 3] = 255;
    }
  return PNG.sync.write(png);
}

let app, chrome;
before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: { resources: RESOURCES } } }));
});
after(() => stopAll(app, chrome));

describe('real ground', () => {
  it('stands the lot on generated tiles of a slope: the Ground card reads the fall toward the west', async () => {
    const outside = [];
    const { page, context, errors } = await openPage(chrome, app.url + '#/sim?county=47155', {
      init: [
        walkSeen,
        [
          (tiles) =>
            localStorage.setItem('tarnwick.sim.sources', JSON.stringify({ elevationTiles: tiles })),
          TILES,
        ],
      ],
      routes: async (p) => {
        await p.route(/^https:\/\/tiles\.test\//, (route) => {
          const m = /\/(\d+)\/(\d+)\/(\d+)\.png$/.exec(new URL(route.request().url()).pathname);
          if (!m) return route.fulfill({ status: 404 });
          const [z, x, y] = m.slice(1).map(Number);
          return route.fulfill({
            status: 200,
            contentType: 'image/png',
            headers: { 'access-control-allow-origin': '*' },
            body: tilePng(z, x, y),
          });
        });
        p.on('request', (r) => {
          const u = new URL(r.url());
          if (
            u.protocol.startsWith('http') &&
            u.hostname !== '127.0.0.1' &&
            u.hostname !== 'localhost' &&
            u.hostname !== 'tiles.test'
          )
            outside.push(u.href);
        });
      },
      ready: '.sim-root canvas',
      readyTimeout: 45_000,
    });
    // A loaded machine can keep the page busy mounting past the tiles' 10 s time-out: once the
    // designer has settled, a new lot size loads the ground again under a new key.
    await page.waitForSelector('.sim-tile[data-id="ibc"]');
    await page.waitForTimeout(2_000);
    await page.click('summary[title="Lot, landscape, graphics and files"]');
    await page.selectOption('.sim-acres', '5');
    await page.keyboard.press('Escape');
    await page.waitForFunction(
      () =>
        /The lot falls [\d.]+ % toward the west/.test(
          document.querySelector('.sim-root')?.textContent ?? '',
        ),
      null,
      { timeout: 90_000, polling: 250 },
    );
    const text = await page.textContent('.sim-root');
    const pct = Number(/The lot falls ([\d.]+) % toward the west/.exec(text)[1]);
    assert.ok(Math.abs(pct - RISE * 100) <= 0.2, `falls ${pct} %`);
    assert.match(text, /Each system sits on its own leveled pad\./);
    if (process.env.TW_SHOTS) {
      await page.waitForTimeout(4_000);
      await page.screenshot({ path: `${process.env.TW_SHOTS}/ground-slope.png` });
    }
    assert.deepEqual(outside, []);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
