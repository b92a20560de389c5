// A tour flight on sim.html?tour in headless Chromium (WebGL on SwiftShader), 1380 × 880, quality
// "low". Once the tour's layer is up (letterbox bars, caption box over a blur, note, skip button)
// a copy of it is kept and the tour ended; then the camera flies one path, frame by frame as the
// player flies (cubic in-out, lifted arc), twice: with the copied layer over the view and the
// designer marked as in the tour, and without it. Median frame intervals; their ratio is the aim.
import { launchBrowser, startPreview } from '../e2e/harness.mjs';
import { aim, BENCH_VIEWPORT, median } from './common.mjs';

/** Frames a flight, and flights a side (the first of each untimed). */
const FRAMES = 90;
const FLIGHTS = 3;

const preview = await startPreview();
const chrome = await launchBrowser();
try {
  const context = await chrome.browser.newContext({ viewport: BENCH_VIEWPORT });
  await context.addInitScript(() => localStorage.setItem('tarnwick.sim.quality', 'low'));
  const page = await context.newPage();
  await page.goto(preview.url + 'sim.html?tour');
  await page.waitForSelector('.tour-layer .tour-bar', { timeout: 120_000 });
  await page.waitForTimeout(1500);
  const quality = await page.evaluate(() => {
    window.tourLayerCopy = document.querySelector('.tour-layer').cloneNode(true);
    return window.sim.app.world.quality;
  });
  await page.keyboard.press('Escape');
  await page.waitForSelector('.tour-layer', { state: 'detached', timeout: 10_000 });
  await page.waitForTimeout(1500);

  // Flies the camera from one side of the lot to the other; answers the frame intervals.
  const fly = (withLayer) =>
    page.evaluate(
      ({ withLayer, frames }) =>
        new Promise((done) => {
          const app = window.sim.app;
          const world = app.world;
          const layer = withLayer ? window.tourLayerCopy : null;
          if (layer) {
            app.root.appendChild(layer);
            app.root.classList.add('sim-cine');
          }
          const a = { x: 40, y: 18, z: 40 };
          const b = { x: -35, y: 12, z: -30 };
          const lift = Math.min(10, 0.15 * Math.hypot(a.x - b.x, a.y - b.y, a.z - b.z));
          const ease = (f) => (f < 0.5 ? 4 * f * f * f : 1 - (2 - 2 * f) ** 3 / 2);
          const out = [];
          let k = 0;
          let last = -1;
          const step = (now) => {
            if (last >= 0) out.push(now - last);
            last = now;
            const f = ease(k / (frames - 1));
            world.camera.position.set(
              a.x + (b.x - a.x) * f,
              a.y + (b.y - a.y) * f + lift * Math.sin(Math.PI * f),
              a.z + (b.z - a.z) * f,
            );
            world.camera.lookAt(0, 1, 0);
            world.render();
            if (++k < frames) requestAnimationFrame(step);
            else {
              layer?.remove();
              app.root.classList.remove('sim-cine');
              done(out);
            }
          };
          requestAnimationFrame(step);
        }),
      { withLayer, frames: FRAMES },
    );

  const layered = [];
  const bare = [];
  for (let i = 0; i < FLIGHTS; i++) {
    const withLayer = await fly(true);
    const without = await fly(false);
    if (i === 0) continue;
    layered.push(...withLayer);
    bare.push(...without);
  }
  const m = median(layered);
  const p = median(bare);
  console.log(
    `tour flight 1380×880, quality ${quality}: with the tour layer median ${m.toFixed(1)} ms, without ${p.toFixed(1)} ms (${layered.length} frames each)`,
  );
  aim(
    'tour flight with the tour layer: frame interval, median',
    m,
    'the same camera path without the layer',
    p,
    1.15,
  );
  await context.close();
} finally {
  await Promise.all([chrome.close(), preview.stop()]);
}
