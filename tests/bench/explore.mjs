// Explore's county table in the real app (headless mode, free pack) at device pixel ratio 1: the
// table scrolls down by three rows every frame and back up, and the intervals between frames are
// measured in the page from each frame's start time (a frame the page misses shows as a double
// interval; when in the frame the page's own callback ran does not count); their 95th percentile
// against one 60 Hz frame, and against a plain list
// scrolled the same way in the same page: a copy of the table with every row it passes built
// once, laid over it. The two take turns in short spells, so a loaded machine slows both alike.
import { join } from 'node:path';
import { BUILD, launchBrowser, startApp } from '../e2e/harness.mjs';
import { aim, BENCH_VIEWPORT, median } from './common.mjs';

const FRAMES = 240;
const ROWS_PER_FRAME = 3;
const ROW_PX = 44;
const FRAME_MS = 16.7;
/**
 * The page clock's step (its times are coarsened to 0.1 ms without cross-origin isolation): frames
 * all on time read 16.6 and 16.8 ms in turn.
 */
const CLOCK_STEP_MS = 0.1;
/** The table and the plain list take turns this many times, each a share of the frames. */
const SPELLS = 4;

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
  const { table: intervals, plain } = await page.evaluate(
    async ([frames, step, spells]) => {
      const table = document.querySelector('.ex-counties .vt');
      /** The next frame's start time. */
      const next = () => new Promise((r) => requestAnimationFrame(r));
      // The plain list: the table's box and rows, every row of the scrolled stretch built once.
      const copy = table.cloneNode(true);
      const body = copy.querySelector('.vt-body');
      const drawn = [...table.querySelectorAll('.vt-row')];
      const rowPx = drawn[0].offsetHeight;
      const reach = Math.ceil((table.clientHeight + (frames / 2) * step) / rowPx) + 1;
      body.style.height = reach * rowPx + 'px';
      body.replaceChildren(
        ...Array.from({ length: reach }, (_, i) => {
          const row = drawn[i % drawn.length].cloneNode(true);
          row.style.top = i * rowPx + 'px';
          return row;
        }),
      );
      const box = table.getBoundingClientRect();
      Object.assign(copy.style, {
        position: 'fixed',
        left: box.left + 'px',
        top: box.top + 'px',
        width: box.width + 'px',
        height: box.height + 'px',
        zIndex: 1000,
        display: 'none',
      });
      document.body.append(copy);
      // One spell: a share of the frames down and back up, the intervals timed.
      const spell = async (list, n, out) => {
        list.scrollTop = 0;
        // A few frames first, untimed: the switch's own layout and paint.
        for (let i = 0; i < 10; i++) await next();
        let last = await next();
        for (let i = 0; i < n; i++) {
          const now = await next();
          out.push(now - last);
          last = now;
          list.scrollTop += i < n / 2 ? step : -step;
        }
      };
      // A second of frames first, untimed: the page finishes its own start-up work.
      for (let i = 0; i < 60; i++) await next();
      const tableMs = [];
      const plainMs = [];
      for (let k = 0; k < spells; k++) {
        copy.style.display = 'none';
        await spell(table, frames / spells, tableMs);
        copy.style.display = '';
        await spell(copy, frames / spells, plainMs);
      }
      copy.remove();
      return { table: tableMs, plain: plainMs };
    },
    [FRAMES, ROWS_PER_FRAME * ROW_PX, SPELLS],
  );
  const p95 = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length * 0.95)];
  const sorted = [...intervals].sort((a, b) => a - b);
  console.log(
    `explore table scroll, ${FRAMES} frames at ${ROWS_PER_FRAME} rows a frame: frame interval median ${median(intervals).toFixed(2)} ms, p95 ${p95(intervals).toFixed(2)} ms, worst ${sorted.at(-1).toFixed(2)} ms`,
  );
  console.log(
    `plain list of the same rows, same scroll: frame interval median ${median(plain).toFixed(2)} ms, p95 ${p95(plain).toFixed(2)} ms, worst ${Math.max(...plain).toFixed(2)} ms`,
  );
  aim(
    'explore table scroll: frame interval, p95',
    p95(intervals),
    "one 60 Hz frame and the clock's step",
    FRAME_MS + CLOCK_STEP_MS,
    1,
  );
  aim(
    'explore table scroll: frame interval, p95',
    p95(intervals),
    'a plain list scrolled alike, same run',
    p95(plain),
    1,
  );
  await context.close();
} finally {
  await chrome.close();
  await app.stop();
}
