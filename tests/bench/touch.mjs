// The touch layout in headless Chromium against `tarnwick --headless` with the free pack, at a
// phone's size with touch, three figures each against its peer measured in the same run:
// - back to the kept map (the Map tab from Explore) until it shows and its resize is sent, against
//   a fresh render of the map (a new query makes a new map page) until it is drawn;
// - script time per touch move over a 60-step drawer drag, against the 16.7 ms frame, with the
//   layouts the browser ran during the moves beside those of as many frames with no finger down
//   (a move only sets a transform, so it should add none of its own);
// - the first route drawn on mobile.html against index.html, rounds alternating.
import { launchBrowser, RESOURCES, startApp } from '../e2e/harness.mjs';
import { aim, median } from './common.mjs';

const ROUNDS = 9;
const DRAG_STEPS = 60;
const FRAME_MS = 1000 / 60;
const PHONE = { viewport: { width: 375, height: 812 }, hasTouch: true, isMobile: true };

const app = await startApp({ resources: RESOURCES });
const chrome = await launchBrowser();

const p95 = (xs) =>
  [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * 0.95))];

// Notes the page time at which a route's view first holds something.
function watchFirstRoute() {
  new MutationObserver((_, obs) => {
    if (document.querySelector('.view-inner > *')) {
      window.__firstRoute = performance.now();
      obs.disconnect();
    }
  }).observe(document, { childList: true, subtree: true });
}

async function firstRoute(page) {
  const context = await chrome.browser.newContext(PHONE);
  await context.addInitScript(watchFirstRoute);
  const tab = await context.newPage();
  await tab.goto(app.url + page + '#/plan');
  await tab.waitForFunction(() => window.__firstRoute !== undefined);
  const ms = await tab.evaluate(() => window.__firstRoute);
  await context.close();
  return ms;
}

/** The map page shown now has drawn its map. */
const mapDrawn = () =>
  document.querySelector('.m-page:not([hidden]) .map-stage:not(.is-loading) .map-canvas') !== null;

async function keptAgainstFresh(page) {
  const kept = [];
  const fresh = [];
  for (let i = 0; i < ROUNDS; i += 1) {
    await page.evaluate(() => (location.hash = '#/explore'));
    await page.waitForSelector('.m-page:not([hidden]) .vt');
    kept.push(
      await page.evaluate(
        () =>
          new Promise((done) => {
            const t0 = performance.now();
            addEventListener('resize', () => done(performance.now() - t0), { once: true });
            document.querySelector('.m-tab[data-tab="map"]').click();
          }),
      ),
    );
    const t0 = await page.evaluate(() => {
      location.hash = '#/map?round=' + Math.random();
      return performance.now();
    });
    await page.waitForFunction(mapDrawn, null, { timeout: 60000 });
    fresh.push((await page.evaluate(() => performance.now())) - t0);
    await page.evaluate(() => (location.hash = '#/map'));
    await page.waitForFunction(mapDrawn, null, { timeout: 60000 });
  }
  return [median(kept), median(fresh)];
}

async function dragDrawer(context, page) {
  // A county from the finder opens the drawer.
  await page.evaluate(() => (location.hash = '#/explore'));
  await page.waitForSelector('.m-page:not([hidden]) .vt-row');
  await page.click('.m-page:not([hidden]) .vt-row');
  await page.waitForSelector('.drawer.open .drawer-body > :not(.dr-skeleton)');
  const box = await page.locator('.drawer .m-grab').boundingBox();
  await page.evaluate(() => {
    window.__moves = [];
    let t0 = 0;
    addEventListener('touchmove', () => (t0 = performance.now()), { capture: true, passive: true });
    addEventListener('touchmove', () => window.__moves.push(performance.now() - t0), {
      passive: true,
    });
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const layouts = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'LayoutCount').value;
  // The page's own layouts per frame with no finger down, for comparison.
  const idleBefore = await layouts();
  for (let i = 2; i <= DRAG_STEPS; i += 1)
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
  const idle = (await layouts()) - idleBefore;
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: [{ x, y, id: 1 }],
  });
  // The first step decides the drag; the layouts are counted over the moves that follow it.
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchMove',
    touchPoints: [{ x, y: y + 8, id: 1 }],
  });
  const before = await layouts();
  for (let i = 2; i <= DRAG_STEPS; i += 1) {
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove',
      touchPoints: [{ x, y: y + 8 + i * 3, id: 1 }],
    });
  }
  const during = (await layouts()) - before;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const moves = await page.evaluate(() => window.__moves);
  return { moves, layouts: during, idle };
}

try {
  await firstRoute('mobile.html'); // warm the app's asset cache and the browser
  await firstRoute('index.html');
  const touch = [];
  const wide = [];
  for (let i = 0; i < ROUNDS; i += 1) {
    if (i % 2 === 0) {
      touch.push(await firstRoute('mobile.html'));
      wide.push(await firstRoute('index.html'));
    } else {
      wide.push(await firstRoute('index.html'));
      touch.push(await firstRoute('mobile.html'));
    }
  }
  const [t, w] = [median(touch), median(wide)];
  console.log(
    `first route: mobile.html ${t.toFixed(1)} ms vs index.html ${w.toFixed(1)} ms (medians of ${ROUNDS})`,
  );
  aim('first route, mobile.html', t, 'first route, index.html', w, 1.1);

  const context = await chrome.browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(app.url + 'mobile.html#/map');
  await page.waitForFunction(mapDrawn, null, { timeout: 60000 });
  const [kept, fresh] = await keptAgainstFresh(page);
  console.log(
    `map tab from Explore: kept page shown and resized ${kept.toFixed(1)} ms vs fresh map ${fresh.toFixed(1)} ms (medians of ${ROUNDS})`,
  );
  aim('map tab back to the kept map', kept, 'fresh map render', fresh, 0.2);

  const drag = await dragDrawer(context, page);
  const [m, p] = [median(drag.moves), p95(drag.moves)];
  console.log(
    `drawer drag: script per touch move median ${m.toFixed(3)} ms, 95th percentile ${p.toFixed(3)} ms ` +
      `over ${drag.moves.length} moves; layouts while moving ${drag.layouts}, ` +
      `in as many frames with no finger down ${drag.idle}`,
  );
  aim('drawer drag, script per move (95th pct)', p, 'one frame at 60 Hz', FRAME_MS, 1);
  await context.close();
} finally {
  await chrome.close();
  await app.stop();
}
