// Spawn to the first useful paint of the map (the canvas's first full drawing, which waits for
// the metric's fills) from `tarnwick --headless`, against the same built interface from a plain
// static server spawned the same way (its page answers from the preview's sample files). Runs
// alternate in one browser, each in a fresh context; then the full drawings one load makes.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { BUILD, DIST, launchBrowser } from '../e2e/harness.mjs';
import { aim, BENCH_VIEWPORT, median } from './common.mjs';

const ROUNDS = 7;
const AIM_RATIO = 1.1;
// After the first drawing, how long the load is watched for more full drawings.
const SETTLE_WATCH_MS = 1500;

// The page's own part of taking in the boundary file: reading the worker's answer and indexing it
// (the performance entry `geo/geo.ts` writes; aim: under 40 ms of the page's thread).
const INDEX_MEASURE = 'map boundaries indexed';
const AIM_INDEX_MS = 40;

// Records, in the page, the wall-clock time of the map canvas's first full drawing, and the
// page thread's long tasks (over 50 ms) until then.
const WATCH_FIRST_DRAW = () => {
  window.__twLongTasks = 0;
  new PerformanceObserver((list) => {
    if (window.__twFirstDraw) return;
    for (const e of list.getEntries()) window.__twLongTasks += e.duration;
  }).observe({ type: 'longtask', buffered: true });
  new MutationObserver(() => {
    if (!window.__twFirstDraw && document.querySelector('.map-canvas[data-draws]'))
      window.__twFirstDraw = Date.now();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-draws'] });
};

/** Spawns `argv` and resolves with the child and the first match of `pattern` in its output. */
function spawnUntil(argv, env, pattern) {
  const child = spawn(argv[0], argv.slice(1), { env, stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = pattern.exec(out);
      if (m) resolve({ child, match: m });
    });
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`${argv[0]} exited ${code}: ${out}`)));
  });
}

const stop = (child) =>
  new Promise((r) => {
    if (child.exitCode !== null || child.signalCode !== null) r();
    else {
      child.once('exit', r);
      child.kill('SIGTERM');
    }
  });

/** The app: spawned, signed in through its one-time address, the map asked for at once. */
async function appStart() {
  const data = mkdtempSync(join(tmpdir(), 'tw-mapload-'));
  const started = Date.now();
  const { child, match } = await spawnUntil(
    [join(BUILD, 'bin/tarnwick'), '--headless', '--port', '0'],
    { ...process.env, XDG_DATA_HOME: data, TARNWICK_TOKEN: 'bench-token' },
    /\n(http:\/\/127\.0\.0\.1:\d+\/\?token=\S+)\n/,
  );
  return {
    started,
    url: match[1] + '#/map',
    stop: async () => {
      await stop(child);
      rmSync(data, { recursive: true, force: true });
    },
  };
}

/** The same built interface from Python's static file server. */
async function staticStart() {
  const started = Date.now();
  const { child, match } = await spawnUntil(
    ['python3', '-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', DIST],
    process.env,
    /port (\d+)/,
  );
  return {
    started,
    url: `http://127.0.0.1:${match[1]}/#/map`,
    stop: () => stop(child),
  };
}

/** One load: milliseconds from spawn to the first full drawing, and the drawings of the load. */
async function load(chrome, start) {
  const context = await chrome.browser.newContext({
    viewport: BENCH_VIEWPORT,
    deviceScaleFactor: 1,
  });
  await context.addInitScript(WATCH_FIRST_DRAW);
  const page = await context.newPage();
  const server = await start();
  try {
    await page.goto(server.url);
    await page.waitForFunction(() => window.__twFirstDraw, null, { timeout: 60000 });
    await page.waitForTimeout(SETTLE_WATCH_MS);
    const r = await page.evaluate(
      (measure) => ({
        at: window.__twFirstDraw,
        draws: Number(document.querySelector('.map-canvas')?.dataset.draws ?? 0),
        longTasks: window.__twLongTasks,
        indexMs: performance.getEntriesByName(measure)[0]?.duration ?? NaN,
      }),
      INDEX_MEASURE,
    );
    return {
      ms: r.at - server.started,
      draws: r.draws,
      longTasks: r.longTasks,
      indexMs: r.indexMs,
    };
  } finally {
    await context.close();
    await server.stop();
  }
}

const chrome = await launchBrowser();
try {
  const app = [];
  const plain = [];
  // One load of each first, not counted: the disk cache and the browser warm up.
  await load(chrome, appStart);
  await load(chrome, staticStart);
  for (let i = 0; i < ROUNDS; i++) {
    app.push(await load(chrome, appStart));
    plain.push(await load(chrome, staticStart));
  }
  const appMs = median(app.map((r) => r.ms));
  const plainMs = median(plain.map((r) => r.ms));
  const draws = Math.max(...app.map((r) => r.draws));
  const indexMs = median(app.map((r) => r.indexMs));
  const longTasks = median(app.map((r) => r.longTasks));
  console.log(
    `map load, spawn to first useful paint: app median ${appMs.toFixed(1)} ms, static server ${plainMs.toFixed(1)} ms over ${ROUNDS} runs each; full drawings per load ${app.map((r) => r.draws).join(' ')} (static: ${plain.map((r) => r.draws).join(' ')})`,
  );
  aim(
    'map load: spawn to first useful /map paint',
    appMs,
    'same dist/ from a plain static server',
    plainMs,
    AIM_RATIO,
  );
  aim('map load: full drawings per load (count), most', draws, 'one drawing', 1, 1);
  console.log(
    `map load, page thread: reading and indexing the boundary file median ${indexMs.toFixed(1)} ms; long tasks until the first paint median ${longTasks.toFixed(1)} ms`,
  );
  aim(
    'map load: reading and indexing the boundary file on the page thread (ms)',
    indexMs,
    'the 40 ms bound',
    AIM_INDEX_MS,
    1,
  );
} finally {
  await chrome.close();
}
