// Explore's county table in the real app (headless mode, free pack) at device pixel ratio 1: the
// table scrolls down by three rows every frame and back up, and the intervals between frames are
// measured in the page; their 95th percentile against one 60 Hz frame.
import { join } from 'node:path';
import { BUILD, launchBrowser, startApp } from '../e2e/harness.mjs';
import { aim, BENCH_VIEWPORT, median } from './common.mjs';

const FRAMES = 240;
const ROWS_PER_FRAME = 3;
const ROW_PX = 44;
const FRAME_MS = 16.7;

const [app, chrome] = await Promise.all([
  startApp({ resources: join(BUILD, 'bin/resources') }),
  launchBrowser(),
]);
try {
  const context = await chrome.browser.newContext({
    viewport: BENCH_VIEWPORT,
    deviceScaleFactor: 1,
  });
  const page = await context.newPage();
  await page.goto(app.url + '#/explore');
  await page.waitForSelector('.ex-counties .vt-row', { timeout: 60000 });
  const intervals = await page.evaluate(
    async ([frames, step]) => {
      const table = document.querySelector('.ex-counties .vt');
      const next = () => new Promise((r) => requestAnimationFrame(r));
      // A second of frames first, untimed: the page finishes its own start-up work.
      for (let i = 0; i < 60; i++) await next();
      const out = [];
      let last = performance.now();
      for (let i = 0; i < frames; i++) {
        await next();
        const now = performance.now();
        out.push(now - last);
        last = now;
        table.scrollTop += i < frames / 2 ? step : -step;
      }
      return out;
    },
    [FRAMES, ROWS_PER_FRAME * ROW_PX],
  );
  const sorted = [...intervals].sort((a, b) => a - b);
  const p95 = sorted[Math.floor(sorted.length * 0.95)];
  console.log(
    `explore table scroll, ${FRAMES} frames at ${ROWS_PER_FRAME} rows a frame: frame interval median ${median(intervals).toFixed(2)} ms, p95 ${p95.toFixed(2)} ms, worst ${sorted.at(-1).toFixed(2)} ms`,
  );
  aim('explore table scroll: frame interval, p95', p95, 'one 60 Hz frame', FRAME_MS, 1);
  await context.close();
} finally {
  await chrome.close();
  await app.stop();
}
