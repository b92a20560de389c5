// Shared pieces of the browser tests: the page bundle of a harness entry, its page and Debian's
// Chromium driven by playwright-core.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type LaunchOptions } from 'playwright-core';
import { build } from 'vite';

export const here = dirname(fileURLToPath(import.meta.url));
export const uiRoot = resolve(here, '../..');
export const repoRoot = resolve(uiRoot, '../..');
export const CHROMIUM = process.env.CHROMIUM_BIN ?? '/usr/bin/chromium';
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

/**
 * Debian's Chromium with `options`, in a home of its own (Chromium keeps its crash-report
 * settings and a dconf cache under HOME): nothing lands in the real one, and the folder goes
 * when the browser does.
 */
export async function launchChromium(options: LaunchOptions): Promise<Browser> {
  const home = mkdtempSync(join(tmpdir(), 'tw-chromium-'));
  const remove = () => rmSync(home, { recursive: true, force: true });
  try {
    const browser = await chromium.launch({
      ...options,
      executablePath: CHROMIUM,
      env: {
        ...process.env,
        HOME: home,
        XDG_CONFIG_HOME: join(home, '.config'),
        XDG_CACHE_HOME: join(home, '.cache'),
      },
    });
    browser.on('disconnected', remove);
    return browser;
  } catch (e) {
    remove();
    throw e;
  }
}

export function launch(): Promise<Browser> {
  return launchChromium({
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // WebGL 2 without a GPU: ANGLE on the SwiftShader software Vulkan driver.
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
    ],
  });
}
