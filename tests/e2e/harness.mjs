// Shared pieces of the browser end-to-end tests: the real app in headless mode, the browser
// preview served from the built interface, and Debian's Chromium driven by playwright-core.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from '../../app/ui/node_modules/playwright-core/index.mjs';
import { CHROMIUM_ARGS, launchPrivate } from './chromium.mjs';
import { createMockService } from '../../tools/mock-service/server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const ROOT = resolve(here, '../..');
export const BUILD = process.env.TW_BUILD_DIR
  ? resolve(process.env.TW_BUILD_DIR)
  : join(ROOT, 'build');
export const DIST = join(ROOT, 'app/ui/dist');
/** The built program's resources, with the free pack (apps started without them have no pack). */
export const RESOURCES = join(BUILD, 'bin/resources');
/** The window size pages open at unless a test asks for another. */
export const VIEW = { width: 1380, height: 880 };

/** Browser sign-ins of the apps started here: every browser context the harness makes carries them. */
const signIns = [];

/**
 * Starts `tarnwick --headless` with its own data folder and signs in once through the one-time
 * address it prints; resolves with its address and the sign-in cookie. Unless `env` names a
 * TARNWICK_API, the loopback stand-in of the service starts beside it (`mock`), so no run ever
 * reaches the real service. `port` is passed as --port (0, any free port, unless a test needs one).
 * `resources` '' lets the program find its own resources; `exe` runs another copy of the program;
 * `args` are added to its command line.
 */
export async function startApp({
  env = {},
  resources,
  port = 0,
  exe = join(BUILD, 'bin/tarnwick'),
  args = [],
} = {}) {
  const mock = env.TARNWICK_API === undefined ? await startMock() : null;
  if (mock) env = { ...env, TARNWICK_API: mock.base };
  const data = mkdtempSync(join(tmpdir(), 'tw-e2e-'));
  const inherited = { ...process.env };
  // Exports go to the Documents folder a test names, or else into the app's data folder.
  delete inherited.XDG_DOCUMENTS_DIR;
  const child = spawn(exe, ['--headless', '--port', String(port), ...args], {
    env: {
      ...inherited,
      // A home of its own: nothing the app or a library writes lands in the real one.
      HOME: data,
      XDG_CONFIG_HOME: join(data, '.config'),
      XDG_CACHE_HOME: join(data, '.cache'),
      XDG_STATE_HOME: join(data, '.state'),
      XDG_DATA_HOME: data,
      TARNWICK_RESOURCES: resources ?? join(data, 'no-resources'),
      TARNWICK_TOKEN: 'e2e-token',
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const [url, login, hint] = await new Promise((res, rej) => {
    let out = '';
    const timer = setTimeout(() => rej(new Error('no listening line; stderr: ' + stderr)), 15000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /^listening on (http:\/\/127\.0\.0\.1:\d+\/)\n(\S+)\n(.*)\n/m.exec(out);
      if (m) {
        clearTimeout(timer);
        res([m[1], m[2], m[3]]);
      }
    });
    child.on('exit', (code) => rej(new Error(`tarnwick exited ${code}: ${stderr}`)));
  }).catch(async (e) => {
    await mock?.stop();
    throw e;
  });
  const cookie = await signIn(login);
  signIns.push(cookie);
  return {
    url,
    hint,
    mock,
    dataDir: data,
    /** Ends the run with `signal` and resolves with its exit status and signal. */
    async end(signal) {
      child.kill(signal);
      return new Promise((r) =>
        child.exitCode !== null || child.signalCode !== null
          ? r({ code: child.exitCode, signal: child.signalCode })
          : child.once('exit', (code, sig) => r({ code, signal: sig })),
      );
    },
    cookie,
    stderr: () => stderr,
    async stop() {
      signIns.splice(signIns.indexOf(cookie), 1);
      child.kill('SIGTERM');
      await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
      rmSync(data, { recursive: true, force: true });
      await mock?.stop();
    },
  };
}

/**
 * Starts the loopback stand-in of the service (tools/mock-service) on a free port; resolves with
 * its base address (for TARNWICK_API) and helpers that shape answers and read the calls.
 */
export async function startMock(args = []) {
  const child = spawn(
    process.execPath,
    [join(ROOT, 'tools/mock-service/server.mjs'), '--port', '0', ...args],
    {
      stdio: ['ignore', 'pipe', 'inherit'],
    },
  );
  const base = await new Promise((res, rej) => {
    let out = '';
    const timer = setTimeout(() => rej(new Error('the mock service did not start')), 15000);
    child.stdout.on('data', (d) => {
      out += d;
      const m = /^listening on (http:\/\/127\.0\.0\.1:\d+)\/$/m.exec(out);
      if (m) {
        clearTimeout(timer);
        res(m[1]);
      }
    });
    child.on('exit', (code) => rej(new Error(`the mock service exited ${code}`)));
  });
  const control = async (method, path, body) => {
    const res = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return res.json();
  };
  return {
    base,
    route: (spec) => control('POST', '/__mock/routes', spec),
    /** Sets (or with fault null clears) the failure of every call under a path: see the mock's README. */
    fault: (spec) => control('POST', '/__mock/faults', spec),
    requests: () => control('GET', '/__mock/requests'),
    plans: () => control('GET', '/__mock/plans'),
    reset: () => control('POST', '/__mock/reset', {}),
    config: (body) => control('POST', '/__mock/config', body),
    async stop() {
      child.kill('SIGTERM');
      await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
    },
  };
}

/**
 * The loopback stand-in of the service inside this process (`createMockService(options)`) on a
 * free port, for tests that speak to it over HTTP without a browser. Resolves with its `base`
 * address, `call` (a request under /api/v1: JSON or FormData body, bearer `token`; answers the
 * status and the body, parsed when it is JSON, else its text, null when empty), `control` (a
 * /__mock/ call: GET, or POST with a body), `reset` and `stop`.
 */
export async function serveMock(options) {
  const server = createMockService(options);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const base = `http://127.0.0.1:${server.address().port}`;
  const control = (path, body) =>
    fetch(`${base}/__mock/${path}`, {
      method: body === undefined ? 'GET' : 'POST',
      body: body === undefined ? undefined : JSON.stringify(body),
    }).then((r) => r.json());
  return {
    base,
    call: (method, path, body, token) => apiCall(base, method, path, body, token),
    control,
    reset: () => fetch(`${base}/__mock/reset`, { method: 'POST' }),
    stop() {
      server.closeAllConnections();
      server.close();
    },
  };
}

async function apiCall(base, method, path, body, token) {
  const headers = {};
  if (token) headers.authorization = 'Bearer ' + token;
  let payload;
  if (body instanceof FormData) payload = body;
  else if (body !== undefined) {
    headers['content-type'] = 'application/json';
    payload = JSON.stringify(body);
  }
  const res = await fetch(base + '/api/v1' + path, { method, headers, body: payload });
  const text = await res.text();
  const json = res.headers.get('content-type')?.startsWith('application/json');
  return { status: res.status, body: json && text ? JSON.parse(text) : text || null };
}

/** Trades the one-time address for the app's cookie, as a browser's first visit would. */
async function signIn(login) {
  const res = await fetch(login, { redirect: 'manual' });
  const set = res.headers.get('set-cookie') ?? '';
  const m = /^([^=]+)=([^;]*)/.exec(set);
  if (res.status !== 303 || !m) throw new Error(`sign-in answered ${res.status} '${set}'`);
  return {
    name: m[1],
    value: m[2],
    url: new URL(login).origin,
    httpOnly: true,
    sameSite: 'Strict',
  };
}

const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.wasm': 'application/wasm',
  '.glb': 'model/gltf-binary',
};

/** Serves the built interface as a plain web host would (the browser preview). */
export async function startPreview() {
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let file = normalize(join(DIST, path));
    if (file !== DIST && !file.startsWith(DIST + sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const body = readFileSync(file);
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise((r) => server.close(r)),
  };
}

/**
 * Debian's Chromium, headless, with a fresh profile (playwright makes one per launch) and a
 * scratch home and runtime folder of its own (launchPrivate), removed when the browser goes.
 * Every context it makes is signed in to the apps started with startApp.
 */
export async function launchBrowser() {
  const browser = await launchPrivate(chromium, { args: [...CHROMIUM_ARGS] });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    if (signIns.length > 0) await context.addCookies(signIns);
    return context;
  };
  return {
    browser,
    close: () => browser.close(),
    stop: () => browser.close(),
  };
}

/**
 * Starts what a test file needs, side by side: each of `apps` (a name and startApp's options),
 * the browser preview when `preview`, Chromium unless `browser` is false. Resolves with each by
 * its name (`preview`, `chrome` for the browser); when one fails to start, the others are stopped
 * and its failure is thrown.
 */
export async function startAll({ apps = {}, preview = false, browser = true } = {}) {
  const starts = Object.entries(apps).map(([name, options]) => [name, () => startApp(options)]);
  if (preview) starts.push(['preview', startPreview]);
  if (browser) starts.push(['chrome', launchBrowser]);
  const started = await Promise.allSettled(starts.map(([, start]) => start()));
  const parts = Object.fromEntries(starts.map(([name], i) => [name, started[i].value]));
  const failed = started.find((s) => s.status === 'rejected');
  if (failed) {
    await stopAll(...Object.values(parts));
    throw failed.reason;
  }
  return parts;
}

/** Stops each part that started (an app, the preview, the browser, a mock service). */
export async function stopAll(...parts) {
  await Promise.all(parts.map((part) => part?.stop()));
}

/**
 * An init script for designer pages that are not about the onboarding walk: a move plan counts
 * as deployed, so the designer opens on its lot instead of a first visit's title screen.
 */
export function walkSeen() {
  const key = 'tarnwick.sim.deploy';
  if (localStorage.getItem(key) === null)
    localStorage.setItem(key, JSON.stringify({ inputs: { v: 1 }, deployedAt: 1 }));
}

/**
 * Opens `address` in a new page of its own browser context (its own storage and cookies):
 * `viewport` (VIEW unless given) and any other context options; `init`, scripts that run before
 * the page's own (each a function, or a function and its argument as a pair); `routes`, given
 * the page before it loads; `ready`, a selector to wait for (within `readyTimeout`). Resolves
 * with the page, its context and the page's uncaught errors (the list fills as they come).
 */
export async function openPage(
  chrome,
  address,
  { viewport = VIEW, init = [], routes, ready, readyTimeout, ...options } = {},
) {
  const context = await chrome.browser.newContext({ viewport, ...options });
  for (const script of init) {
    const [fn, arg] = Array.isArray(script) ? script : [script];
    await context.addInitScript(fn, arg);
  }
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (routes) await routes(page);
  await page.goto(address);
  if (ready) await page.waitForSelector(ready, { timeout: readyTimeout });
  return { page, context, errors };
}

/** Opens the map view of the app or preview at `base` (openPage's options), once it has loaded. */
export const openMapPage = (chrome, base, options = {}) =>
  openPage(chrome, base + '#/map', {
    ready: '.map-stage:not(.is-loading)',
    readyTimeout: 30000,
    ...options,
  });

/** Rests the pointer on a page point of the map; answers the tooltip's text once it shows. */
export async function hoverMap(page, point) {
  await page.mouse.move(point[0] + 3, point[1] + 3);
  await page.mouse.move(point[0], point[1]);
  await page.waitForSelector('.map-tooltip:not([hidden])');
  return page.locator('.map-tooltip').innerText();
}

/**
 * Where the map canvas shows its frame, once two frames pass without it moving: the page point of
 * the frame's origin and the CSS pixels per frame unit, as the canvas publishes them.
 */
export async function mapProjection(page) {
  const read = () =>
    page.evaluate(
      () =>
        new Promise((done) =>
          requestAnimationFrame(() =>
            requestAnimationFrame(() => {
              const canvas = document.querySelector('.map-canvas');
              const box = canvas.getBoundingClientRect();
              const [scale, x, y] = canvas.dataset.projection.split(' ').map(Number);
              done({ scale, x: box.x + x, y: box.y + y });
            }),
          ),
        ),
    );
  let last = await read();
  for (;;) {
    const now = await read();
    if (now.scale === last.scale && now.x === last.x && now.y === last.y) return now;
    last = now;
  }
}

/** The page point showing a frame point of the map canvas now. */
export async function mapScreenPoint(page, [fx, fy]) {
  const { scale, x, y } = await mapProjection(page);
  return [x + fx * scale, y + fy * scale];
}

const topologies = new Map();
/**
 * An area's centre in the map frame: the middle of its largest ring's box in `object` of the
 * boundary file the page loads (`app/ui/public/geo/<file>`, read on first use).
 */
export function frameCentre(file, id, object = 'counties') {
  const topojson = createRequire(import.meta.url)(
    join(ROOT, 'app/ui/node_modules/topojson-client/dist/topojson-client.js'),
  );
  if (!topologies.has(file)) {
    topologies.set(file, JSON.parse(readFileSync(join(ROOT, 'app/ui/public/geo', file), 'utf8')));
  }
  const topology = topologies.get(file);
  const geometry = topology.objects[object].geometries.find(
    (g) => String(g.id).padStart(id.length, '0') === id,
  );
  const f = topojson.feature(topology, geometry);
  const rings =
    f.geometry.type === 'Polygon'
      ? [f.geometry.coordinates[0]]
      : f.geometry.coordinates.map((p) => p[0]);
  const ring = rings.sort((a, b) => b.length - a.length)[0];
  const xs = ring.map((p) => p[0]);
  const ys = ring.map((p) => p[1]);
  return [(Math.min(...xs) + Math.max(...xs)) / 2, (Math.min(...ys) + Math.max(...ys)) / 2];
}

/** A US county's (or with `object` 'states', a state's) centre in the map frame. */
export const usFrameCentre = (id, object = 'counties') =>
  frameCentre('counties-albers-10m.json', id, object);
