// Filming a reel shot on sim.html in headless Chromium (WebGL on SwiftShader): the built-in shot
// aframe-mtn staged and filmed at 1920 × 1080 through `window.sim.captureShots`. The page's fetch
// takes each frame's upload at once and notes the time, so the interval between uploads is the
// work of one frame (camera, pop-in, render, JPEG encode). At the last frame, with the scene still
// staged and in film mode, the peer draws and encodes the same view alone the same number of times.
import { launchBrowser, startPreview } from '../e2e/harness.mjs';
import { aim, BENCH_VIEWPORT, median } from './common.mjs';

const SHOT = 'aframe-mtn';
const FRAMES = 24;
const SIZE = { width: 1920, height: 1080 };

const preview = await startPreview();
const chrome = await launchBrowser();
try {
  const context = await chrome.browser.newContext({ viewport: BENCH_VIEWPORT });
  const page = await context.newPage();
  await page.goto(preview.url + 'sim.html');
  await page.waitForFunction(() => typeof window.sim?.captureShots === 'function', null, {
    timeout: 120_000,
  });
  const result = await page.evaluate(
    async ({ shot, frames, size }) => {
      const times = [];
      const peer = [];
      const world = window.sim.app.world;
      const encode = () =>
        new Promise((done) => world.renderer.domElement.toBlob(done, 'image/jpeg', 0.92));
      const real = window.fetch;
      window.fetch = async (url, init) => {
        if (!String(url).startsWith('/api/frame')) return real(url, init);
        times.push(performance.now());
        if (times.length === frames) {
          for (let k = 0; k < frames; k++) {
            const t0 = performance.now();
            world.render();
            await encode();
            peer.push(performance.now() - t0);
          }
          // The next frame's interval starts after the peer's work.
          times.push(performance.now());
        }
        return new Response(null, { status: 204 });
      };
      const lines = await window.sim.captureShots({ shots: [shot], frames, ...size });
      window.fetch = real;
      const gaps = times.slice(1, frames).map((t, i) => t - times[i]);
      return { lines, gaps, peer, quality: world.quality };
    },
    { shot: SHOT, frames: FRAMES, size: SIZE },
  );
  const capture = median(result.gaps);
  const bare = median(result.peer);
  console.log(`${result.lines.join('; ')} (quality ${result.quality})`);
  console.log(
    `capture ${SIZE.width}×${SIZE.height}: median ${capture.toFixed(1)} ms a frame over ${result.gaps.length} frames; bare render + JPEG encode of the same view: median ${bare.toFixed(1)} ms over ${result.peer.length}`,
  );
  aim(
    `reel capture ${SIZE.width}x${SIZE.height}: ms a frame, median`,
    capture,
    'bare render + JPEG encode, same scene',
    bare,
    1.3,
  );
  await context.close();
} finally {
  await Promise.all([chrome.close(), preview.stop()]);
}
