// The command palette in headless Chromium against `tarnwick --headless` with the free pack: the
// time from a keystroke to the drawn list, less the typing debounce, against a bare `search` round
// trip made in the same page (target ≤ 1.5×). Each round takes both for the same query, in
// turns that swap who goes first; prints medians and the ratio.
import { join } from 'node:path';
import { BUILD, launchBrowser, startApp } from '../e2e/harness.mjs';
import { aim, median } from './common.mjs';

const QUERIES = [
  'Ozark',
  'Lincoln',
  'Madison',
  'Travis',
  'Orange',
  'Jefferson',
  'Boone',
  'Marion',
  'Clay',
  'Greene',
];
const ROUNDS = 3;
const DEBOUNCE_MS = 90;

const app = await startApp({ resources: join(BUILD, 'bin/resources') });
const chrome = await launchBrowser();
try {
  const context = await chrome.browser.newContext({ viewport: { width: 1380, height: 880 } });
  const page = await context.newPage();
  await page.goto(app.url + '#/plan');
  await page.waitForSelector('.view-inner [data-view]');
  await page.keyboard.press('Control+K');
  await page.waitForSelector('.palette-input:focus');

  const bare = (q) =>
    page.evaluate(async (query) => {
      // The request the page's HTTP shell makes, with the address and token of its meta tags.
      const meta = (name) => document.querySelector(`meta[name="${name}"]`).content;
      const base = new URL(meta('tarnwick-ipc'), location.href).pathname.replace(/\/?$/, '/');
      const start = performance.now();
      const res = await fetch(base + 'search', {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'x-tarnwick-token': meta('tarnwick-token') },
        body: JSON.stringify({ q: query }),
        credentials: 'same-origin',
        cache: 'no-store',
      });
      await res.json();
      return performance.now() - start;
    }, q);
  const palette = (q) =>
    page.evaluate(
      async ([query, debounce]) => {
        const input = document.querySelector('.palette-input');
        const list = document.querySelector('.palette-list');
        const drawn = new Promise((resolve) => {
          const seen = new MutationObserver(() => {
            seen.disconnect();
            resolve(performance.now());
          });
          seen.observe(list, { childList: true });
        });
        const start = performance.now();
        input.value = query;
        input.dispatchEvent(new Event('input'));
        return (await drawn) - start - debounce;
      },
      [q, DEBOUNCE_MS],
    );
  const clear = () =>
    page.evaluate(() => {
      const input = document.querySelector('.palette-input');
      input.value = '';
      input.dispatchEvent(new Event('input'));
      return new Promise((r) => setTimeout(r, 150));
    });

  const bareMs = [];
  const paletteMs = [];
  for (let round = 0; round < ROUNDS; round++) {
    for (const [i, q] of QUERIES.entries()) {
      await clear();
      if ((i + round) % 2 === 0) {
        bareMs.push(await bare(q));
        paletteMs.push(await palette(q));
      } else {
        paletteMs.push(await palette(q));
        bareMs.push(await bare(q));
      }
    }
  }
  const p = median(paletteMs);
  const b = median(bareMs);
  console.log(
    `palette keystroke to list, less ${DEBOUNCE_MS} ms: median ${p.toFixed(1)} ms over ${paletteMs.length}`,
  );
  console.log(`bare search round trip: median ${b.toFixed(1)} ms over ${bareMs.length}`);
  aim('palette keystroke to list (less debounce)', p, 'bare search round trip', b, 1.5);
  await context.close();
} finally {
  await chrome.close();
  await app.stop();
}
