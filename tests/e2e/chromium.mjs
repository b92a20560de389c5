// Debian's Chromium as the browser tests, the end-to-end tests and the benches start it: its
// switches, and one scratch folder per browser for everything it keeps outside its profile.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** The browser to run: CHROMIUM_BIN or CHROMIUM when set, Debian's otherwise. */
export const CHROMIUM = process.env.CHROMIUM_BIN ?? process.env.CHROMIUM ?? '/usr/bin/chromium';

/**
 * A headless run's switches: no sandbox (CI runs as root), no GPU, nothing fetched or synced in
 * the background, and WebGL 2 without a GPU (ANGLE on the SwiftShader software Vulkan driver).
 */
export const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-quic',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
];

/**
 * Launches CHROMIUM through playwright-core's `chromium` with `options`, its home and runtime
 * folder in a scratch folder that goes when the browser does. Chromium keeps its crash-report
 * settings and a dconf cache under HOME; without a runtime folder the audio client library
 * makes a `pulse-*` folder in the temporary folder the first time a page plays sound, and
 * leaves it there.
 */
export async function launchPrivate(chromium, options = {}) {
  const home = mkdtempSync(join(tmpdir(), 'tw-chromium-'));
  const remove = () => rmSync(home, { recursive: true, force: true });
  try {
    const runtime = join(home, 'run');
    mkdirSync(runtime, { mode: 0o700 });
    const browser = await chromium.launch({
      ...options,
      executablePath: CHROMIUM,
      env: {
        ...process.env,
        HOME: home,
        XDG_CONFIG_HOME: join(home, '.config'),
        XDG_CACHE_HOME: join(home, '.cache'),
        XDG_RUNTIME_DIR: runtime,
      },
    });
    browser.on('disconnected', remove);
    return browser;
  } catch (e) {
    remove();
    throw e;
  }
}
