// Shared pieces of the browser tests: the page bundle of a harness entry, its page and Debian's
// Chromium driven by playwright-core.
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  chromium,
  type Browser,
  type BrowserContext,
  type LaunchOptions,
  type Page,
  type Route,
} from 'playwright-core';
import { build } from 'vite';
import { CHROMIUM, CHROMIUM_ARGS, launchPrivate } from '../../../../tests/e2e/chromium.mjs';

export const here = dirname(fileURLToPath(import.meta.url));
export const uiRoot = resolve(here, '../..');
export const repoRoot = resolve(uiRoot, '../..');
export { CHROMIUM };
export const HOOK_MS = 120_000;

// Large enough to inline every font the pages use, so that the style sheet is the only asset.
const INLINE_ALL_BYTES = 64 * 1024 * 1024;

/** The entry (a file beside this one) bundled as one script and its style sheet, assets inlined. */
export async function bundleHarness(entry = 'harness.ts'): Promise<{ js: string; css: string }> {
  const out = await build({
    configFile: false,
    root: uiRoot,
    logLevel: 'silent',
    build: {
      write: false,
      minify: false,
      assetsInlineLimit: INLINE_ALL_BYTES,
      lib: {
        entry: join(here, entry),
        formats: ['iife'],
        name: 'twHarness',
        fileName: () => 'harness.js',
      },
    },
  });
  const outputs = Array.isArray(out) ? out : [out];
  let js = '';
  let css = '';
  for (const o of outputs) {
    if (!('output' in o)) continue;
    for (const item of o.output) {
      if (item.type === 'chunk' && item.isEntry) js = item.code;
      else if (item.type === 'asset' && item.fileName.endsWith('.css')) css += String(item.source);
    }
  }
  if (!js) throw new Error('harness bundle has no entry chunk');
  return { js, css };
}

/** The harness page: its style sheet and script, with extra head markup. */
export function harnessHtml(head = ''): string {
  return (
    `<!doctype html><html><head>${head}<meta charset="utf-8"><title>harness</title>` +
    `<link rel="stylesheet" href="/harness.css"></head>` +
    `<body><script src="/harness.js"></script></body></html>`
  );
}

/** A harness entry's bundle: its script and style sheet. */
export type HarnessBundle = { js: string; css: string };

/**
 * What a harness page's other requests are answered with: `route` fulfilled for a path the test
 * serves (a promise), or nothing for a path it does not, which then answers 404.
 */
export type ExtraRoutes = (route: Route, path: string) => Promise<void> | undefined;

/**
 * Serves the harness page under `origin` to `target` (a page, or every page of a context):
 * `head` markup, the bundle's script and style sheet, then what `extra` answers; anything else
 * is 404, or with `passOn` goes on to the origin's own server. Then opens the page (a new one of
 * a context) and resolves with it.
 */
export async function openHarness(
  target: Page | BrowserContext,
  origin: string,
  bundle: HarnessBundle,
  { extra, head, passOn = false }: { extra?: ExtraRoutes; head?: string; passOn?: boolean } = {},
): Promise<Page> {
  await target.route(`${origin}/**`, (route) => {
    const path = new URL(route.request().url()).pathname;
    if (path === '/harness.html')
      return route.fulfill({ contentType: 'text/html', body: harnessHtml(head) });
    if (path === '/harness.js')
      return route.fulfill({ contentType: 'text/javascript', body: bundle.js });
    if (path === '/harness.css')
      return route.fulfill({ contentType: 'text/css', body: bundle.css });
    const served = extra?.(route, path);
    if (served) return served;
    return passOn ? route.continue() : route.fulfill({ status: 404, body: 'not found' });
  });
  const page = 'newPage' in target ? await target.newPage() : target;
  await page.goto(`${origin}/harness.html`);
  return page;
}

/** Fulfils `route` with the file at `path` under app/ui/public, or nothing when there is none. */
export function servePublic(route: Route, path: string, contentType: string) {
  const file = join(uiRoot, 'public', path);
  if (!existsSync(file)) return undefined;
  return route.fulfill({ contentType, body: readFileSync(file) });
}

/** Debian's Chromium with `options`, in a scratch home and runtime folder of its own. */
export function launchChromium(options: LaunchOptions): Promise<Browser> {
  return launchPrivate(chromium, options);
}

/** Debian's Chromium, headless, with the switches every browser test and bench runs it with. */
export function launch(): Promise<Browser> {
  return launchChromium({ args: [...CHROMIUM_ARGS] });
}
