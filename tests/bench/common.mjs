// What the browser benchmarks share: a bench entry of app/ui/tests/bench bundled by Vite, a
// loopback page that serves it, the median, and the AIM line of `make bench`'s closing table.
import { createServer } from 'node:http';
import { join } from 'node:path';
import { RESOURCES, ROOT, launchBrowser, startAll, stopAll } from '../e2e/harness.mjs';

/**
 * Bundles app/ui/tests/bench/<entry> into one minified script that sets `window[name]`; answers
 * its code and the styles its modules import.
 */
export async function bundleEntry(entry, name) {
  const { build } = await import(join(ROOT, 'app/ui/node_modules/vite/dist/node/index.js'));
  const out = await build({
    configFile: false,
    root: join(ROOT, 'app/ui'),
    logLevel: 'silent',
    build: {
      write: false,
      minify: true,
      lib: {
        entry: join(ROOT, 'app/ui/tests/bench', entry),
        formats: ['iife'],
        name,
        fileName: () => 'bench.js',
      },
    },
  });
  const outputs = Array.isArray(out) ? out : [out];
  let js = '';
  let css = '';
  for (const o of outputs) {
    for (const item of o.output ?? []) {
      if (item.type === 'chunk' && item.isEntry) js = item.code;
      else if (item.type === 'asset' && item.fileName.endsWith('.css')) css += String(item.source);
    }
  }
  if (!js) throw new Error('no bench bundle');
  return { js, css };
}

/**
 * Serves a bench page on a free loopback port: `page` at /, the script at /bench.js, and what
 * `route(path)` answers ({ type, body }) for the files the page fetches; anything else is 404.
 * Answers the page's address and the function that stops the server.
 */
export async function serveBench(js, page, route = () => undefined) {
  const server = createServer((req, res) => {
    const path = req.url ?? '/';
    const file =
      path === '/'
        ? { type: 'text/html', body: page }
        : path === '/bench.js'
          ? { type: 'text/javascript', body: js }
          : route(path);
    if (file) res.writeHead(200, { 'content-type': file.type }).end(file.body);
    else res.writeHead(404).end();
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((r) => server.close(r)),
  };
}

/** The window size every bench page opens at. */
export const BENCH_VIEWPORT = { width: 1380, height: 880 };

/** A bench page that fills the window: the bundle's CSS, then its script. */
export function fullPage(css) {
  return (
    `<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%}</style><style>${css}</style></head>` +
    `<body><script src="/bench.js"></script></body></html>`
  );
}

/**
 * A bench page whose script draws into `#stage`, fixed over the whole window: the bundle's CSS
 * (none unless given), `body` markup before the stage, then the script.
 */
export function stagePage(css = '', body = '') {
  return (
    `<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0}#stage{position:fixed;inset:0}</style>` +
    (css ? `<style>${css}</style>` : '') +
    `</head><body>${body}<div id="stage"></div><script src="/bench.js"></script></body></html>`
  );
}

/**
 * Runs a bench on a page of its own in headless Chromium at the bench's window size: bundles
 * `entry` as `window[name]`, serves it on `page(css)` (fullPage unless given) with `route` for
 * the files the page fetches, and answers what `use(page, another)` answers (`another()` opens the
 * same bench page once more, in a context of its own). The browser and the server stop
 * afterwards, whatever happens.
 */
export async function withBenchPage({ entry, name, page = fullPage, route }, use) {
  const { js, css } = await bundleEntry(entry, name);
  const server = await serveBench(js, page(css), route);
  try {
    const chrome = await launchBrowser();
    try {
      const p = await openBenchPage(chrome, server.url);
      const out = await use(p, () => openBenchPage(chrome, server.url));
      await p.context().close();
      return out;
    } finally {
      await chrome.close();
    }
  } finally {
    await server.close();
  }
}

/**
 * Runs a bench inside the real app's page (headless mode, free pack): bundles `entry` as
 * `window[name]`, adds it to the app's page (openAppWithBench) and answers what `use(page)`
 * answers. The app and the browser stop afterwards, whatever happens.
 */
export async function withAppBench({ entry, name }, use) {
  const [bundle, started] = await Promise.allSettled([
    bundleEntry(entry, name),
    startAll({ apps: { app: { resources: RESOURCES } } }),
  ]);
  if (started.status === 'rejected') throw started.reason;
  const { app, chrome } = started.value;
  try {
    if (bundle.status === 'rejected') throw bundle.reason;
    const { context, page } = await openAppWithBench(chrome, app, bundle.value.js);
    const out = await use(page);
    await context.close();
    return out;
  } finally {
    await stopAll(chrome, app);
  }
}

/** Opens `url` in a new context at the bench's window size. */
export async function openBenchPage(chrome, url) {
  const context = await chrome.browser.newContext({ viewport: BENCH_VIEWPORT });
  const page = await context.newPage();
  await page.goto(url);
  return page;
}

/**
 * Opens the running app's own page (headless mode) with the bench script added: the page gives
 * the bench the live bridge through its meta tags, and its view stays empty.
 */
export async function openAppWithBench(chrome, app, js) {
  // The app's policy allows no inline script, so the context bypasses it for the bench's.
  const context = await chrome.browser.newContext({
    viewport: BENCH_VIEWPORT,
    bypassCSP: true,
  });
  const page = await context.newPage();
  await page.goto(app.url + '#/stories');
  await page.waitForSelector('.frame');
  await page.addScriptTag({ content: js });
  return { context, page };
}

export const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

/**
 * One line of the closing table of `make bench`: a figure against its peer, their ratio and its
 * aim. A peer of 0 ms gives no ratio to judge, and the aim counts as missed.
 */
export function aim(what, ms, peer, peerMs, target) {
  const ratio = ms / peerMs;
  console.log(
    [
      'AIM',
      what,
      ms.toFixed(3),
      peer,
      peerMs.toFixed(3),
      ratio.toFixed(2),
      '<= ' + target.toFixed(2),
      ratio <= target ? 'met' : 'MISSED',
    ].join('\t'),
  );
}
