// The Guides view in headless Chromium against `tarnwick --headless` with the free pack:
//  1. the page-count line of a picked state, idle against while a Texas export runs (target ≤ 2×);
//  2. a Delaware export through the view against `twpipe guide` of the same code (target ≤ 1.05);
//  3. the longest main-thread task while the systems-guides grid draws its pictures (target ≤ 50 ms).
// Rounds alternate in one run; prints medians and ratios.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { BUILD, launchBrowser, startApp } from '../e2e/harness.mjs';
import { installTestShell } from '../e2e/shell-init.mjs';
import { aim, median } from './common.mjs';

const ROUNDS = 5;
const RESOURCES = join(BUILD, 'bin/resources');
// The app's Documents folder: the view's exports go to its Guides folder, where the app may write
// without having seen a save dialog (the test shell's dialog answers in the page only).
const documents = mkdtempSync(join(tmpdir(), 'tw-guides-bench-'));
const folder = join(documents, 'Guides');
mkdirSync(folder);
const app = await startApp({ resources: RESOURCES, env: { XDG_DOCUMENTS_DIR: documents } });
const chrome = await launchBrowser();
const fmt = (ms) => `${ms.toFixed(1)} ms`;

async function openGuides(query = '', init) {
  const context = await chrome.browser.newContext({ viewport: { width: 1380, height: 900 } });
  await context.addInitScript(installTestShell, {});
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  await page.goto(app.url + '#/guides' + query);
  await page.waitForSelector('.guides-page .gd-item');
  return { page, context };
}

/** Picks a state and times until its page-count line names its counties. */
async function pageLineMs(page, code) {
  return page.evaluate(async (id) => {
    const start = performance.now();
    document.querySelector(`.gd-item[data-id="${id}"]`).click();
    await new Promise((resolve) => {
      const check = () =>
        document.querySelector('.gd-pages')?.textContent.includes('counties)')
          ? resolve()
          : requestAnimationFrame(check);
      check();
    });
    return performance.now() - start;
  }, code);
}

async function exportThroughView(page, sku, path) {
  await page.evaluate((p) => window.__e2e.saves.push(p), path);
  return page.evaluate(async (code) => {
    const start = performance.now();
    document.querySelector(`.gd-item[data-id="${code}"]`)?.click();
    document.querySelector('.gd-export-btn').click();
    await new Promise((resolve) => {
      const check = () =>
        document.querySelector('.toast-ok, .toast-error') ? resolve() : setTimeout(check, 5);
      check();
    });
    const ms = performance.now() - start;
    for (const t of document.querySelectorAll('.toast')) t.remove();
    return ms;
  }, sku);
}

function exportThroughPipe(out) {
  const start = process.hrtime.bigint();
  execFileSync(
    join(BUILD, 'bin/twpipe'),
    ['guide', 'guide:state:DE', out, '--pack', join(RESOURCES, 'free-2026.sqlite')],
    {
      env: { ...process.env, TARNWICK_RESOURCES: RESOURCES, XDG_DATA_HOME: folder },
      stdio: 'ignore',
    },
  );
  return Number(process.hrtime.bigint() - start) / 1e6;
}

try {
  // 1. Page-count line idle and during a Texas export.
  {
    const { page, context } = await openGuides();
    const idle = [];
    const busy = [];
    for (let i = 0; i < ROUNDS; i += 1) {
      await pageLineMs(page, 'TN');
      idle.push(await pageLineMs(page, 'DE'));
    }
    await page.evaluate((p) => window.__e2e.saves.push(p), join(folder, 'tx.pdf'));
    await page.click('.gd-item[data-id="TX"]');
    await page.click('.gd-export-btn');
    // The pack lock is free once the maps are drawn: the picks are timed while the guide typesets.
    await page.waitForFunction(
      () => document.querySelector('.gd-progress-text')?.textContent === 'Typesetting…',
      null,
      { timeout: 300000, polling: 50 },
    );
    const typesetting = async () =>
      (await page
        .locator('.gd-progress-text')
        .textContent()
        .catch(() => null)) === 'Typesetting…';
    for (let i = 0; i < ROUNDS && (await typesetting()); i += 1) {
      await pageLineMs(page, 'TN');
      busy.push(await pageLineMs(page, 'DE'));
    }
    await page.waitForSelector('.toast-ok, .toast-error', { timeout: 600000 });
    const ratio = median(busy) / median(idle);
    console.log(
      `page-count line: idle ${fmt(median(idle))}, during a TX export ${fmt(median(busy))} (${busy.length} picks), ratio ${ratio.toFixed(2)} (target ≤ 2)`,
    );
    aim(
      'guides page-count line during a TX export',
      median(busy),
      'the same line idle',
      median(idle),
      2,
    );
    await context.close();
  }

  // 2. The view's export against twpipe, alternating.
  {
    const { page, context } = await openGuides('?sku=guide:state:DE');
    await exportThroughView(page, 'DE', join(folder, 'warm.pdf'));
    const view = [];
    const pipe = [];
    for (let i = 0; i < ROUNDS; i += 1) {
      if (i % 2 === 0) {
        view.push(await exportThroughView(page, 'DE', join(folder, `v${i}.pdf`)));
        pipe.push(exportThroughPipe(join(folder, `p${i}.pdf`)));
      } else {
        pipe.push(exportThroughPipe(join(folder, `p${i}.pdf`)));
        view.push(await exportThroughView(page, 'DE', join(folder, `v${i}.pdf`)));
      }
    }
    const ratio = median(view) / median(pipe);
    console.log(
      `DE export: view ${fmt(median(view))}, twpipe guide ${fmt(median(pipe))}, ratio ${ratio.toFixed(3)} (target ≤ 1.05)`,
    );
    aim(
      'DE guide exported through the view',
      median(view),
      'twpipe guide guide:state:DE',
      median(pipe),
      1.05,
    );
    await context.close();
  }

  // 3. Long tasks while the Guides view draws its systems grid: the page starts on another view,
  // the observer starts, then the route changes, so the frame's own start is not counted.
  {
    const longest = [];
    for (let i = 0; i < ROUNDS; i += 1) {
      const context = await chrome.browser.newContext({ viewport: { width: 1380, height: 900 } });
      await context.addInitScript(installTestShell, {});
      const page = await context.newPage();
      await page.goto(app.url + '#/library');
      await page.waitForSelector('.library-page .pack-card');
      await page.waitForTimeout(500);
      await page.evaluate(() => {
        window.__longest = 0;
        new PerformanceObserver((list) => {
          for (const e of list.getEntries())
            window.__longest = Math.max(window.__longest, e.duration);
        }).observe({ type: 'longtask' });
        location.hash = '#/guides';
      });
      await page.waitForSelector('.sg-card:nth-child(50)');
      await page.evaluate(() => document.querySelector('.sg-section').scrollIntoView());
      await page.waitForTimeout(1500);
      longest.push(await page.evaluate(() => window.__longest));
      await context.close();
    }
    console.log(
      `systems-guides grid: longest main-thread task ${fmt(median(longest))} (median of ${ROUNDS} views; 0 = none over 50 ms; target ≤ 50 ms)`,
    );
    aim('systems-guides grid, longest main-thread task', median(longest), 'a 50 ms task', 50, 1);
  }
} finally {
  await chrome.close();
  await app.stop();
  rmSync(documents, { recursive: true, force: true });
}
