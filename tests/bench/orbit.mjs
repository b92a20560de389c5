// Orbiting the designer on sim.html in headless Chromium (WebGL on SwiftShader) at 1380 × 880:
// the start homestead placed and its model files loaded, the mouse drags the view round in a
// circle while the page times the intervals between the animation frames the view drew in. The
// peer is a plain three.js view of the same meshes over the same page (the designer hidden
// beneath it), turned by the same drags. Median and 95th percentile of both; the medians' ratio
// is the aim.
import { launchBrowser, startPreview, walkSeen } from '../e2e/harness.mjs';
import { aim, bundleEntry, BENCH_VIEWPORT, median } from './common.mjs';

/** Drags per side, each a full circle of this many pointer moves at this radius (px). */
const DRAGS = 3;
const MOVES = 90;
const RADIUS = 160;
/** A first drag on each side, untimed: programs compiled, geometry on the GPU. */
const WARM_DRAGS = 1;

const p95 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.95)];
const { js } = await bundleEntry('orbit-entry.ts', 'orbitBench');

const preview = await startPreview();
const chrome = await launchBrowser();
try {
  const context = await chrome.browser.newContext({ viewport: BENCH_VIEWPORT });
  // The lot, not a first visit's title screen.
  await context.addInitScript(walkSeen);
  const page = await context.newPage();
  let pending = 0;
  const isModel = (r) => new URL(r.url()).pathname.endsWith('.glb');
  page.on('request', (r) => void (isModel(r) && pending++));
  page.on('requestfinished', (r) => void (isModel(r) && pending--));
  page.on('requestfailed', (r) => void (isModel(r) && pending--));
  await page.goto(preview.url + 'sim.html');
  await page.waitForSelector('.sim-root canvas', { timeout: 60_000 });
  // The lot's model files in and drawn: no file on its way for a second.
  for (let quiet = 0; quiet < 4;) {
    await page.waitForTimeout(250);
    quiet = pending === 0 ? quiet + 1 : 0;
  }
  await page.addScriptTag({ content: js });
  const lot = await page.evaluate(() => ({
    things: window.sim.app.state.items.length,
    quality: window.sim.app.world.quality,
  }));
  const stage = await page.locator('.sim-stage').boundingBox();
  const centre = { x: stage.x + stage.width / 2, y: stage.y + stage.height / 2 };

  // Drags the view round `drags` times; answers the intervals between the frames the view drew
  // meanwhile (`window.orbitDrawn()` counts them).
  const orbit = async (drags) => {
    await page.evaluate(() => {
      const rec = { out: [], last: -1, seen: window.orbitDrawn(), on: true };
      const tick = () => {
        if (!rec.on) return;
        const drawn = window.orbitDrawn();
        if (drawn !== rec.seen) {
          const now = performance.now();
          if (rec.last >= 0) rec.out.push(now - rec.last);
          rec.last = now;
          rec.seen = drawn;
        }
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
      window.orbitRec = rec;
    });
    for (let d = 0; d < drags; d++) {
      await page.mouse.move(centre.x + RADIUS, centre.y);
      await page.mouse.down();
      for (let i = 1; i <= MOVES; i++) {
        const a = (2 * Math.PI * i) / MOVES;
        await page.mouse.move(centre.x + RADIUS * Math.cos(a), centre.y + RADIUS * Math.sin(a));
      }
      await page.mouse.up();
    }
    return page.evaluate(() => {
      window.orbitRec.on = false;
      return window.orbitRec.out;
    });
  };

  await page.evaluate(() => (window.orbitDrawn = () => window.sim.app.loop.frames));
  await orbit(WARM_DRAGS);
  const designer = await orbit(DRAGS);
  const meshes = await page.evaluate(() => {
    document.getElementById('app').style.visibility = 'hidden';
    window.orbitDrawn = () => window.orbitPeer.drawn;
    return window.orbitPeer.open(window.sim.app.world);
  });
  await orbit(WARM_DRAGS);
  const peer = await orbit(DRAGS);
  await page.evaluate(() => window.orbitPeer.close());

  const line = (xs) =>
    `median ${median(xs).toFixed(1)} ms, p95 ${p95(xs).toFixed(1)} ms over ${xs.length} frames`;
  console.log(
    `designer orbit, start homestead (${lot.things} things, quality ${lot.quality}), mouse drags: ${line(designer)}`,
  );
  console.log(`plain three.js, the same ${meshes} meshes, same drags: ${line(peer)}`);
  aim(
    'designer orbit with mouse drags: frame interval, median',
    median(designer),
    'plain three.js, same meshes and drags',
    median(peer),
    1.5,
  );
  await context.close();
} finally {
  await Promise.all([chrome.close(), preview.stop()]);
}
