// The headless server's address from run to run: one port kept, a taken port refused with a way
// out, and Ctrl+C (SIGINT) as a clean end.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { BUILD, launchBrowser, openPage, startApp } from './harness.mjs';

const DEFAULT_PORT = 52731;
const HINT = 'Open the address above in a browser to use Tarnwick; press Ctrl+C here to stop it.';

let chrome;
before(async () => {
  chrome = await launchBrowser();
});
after(async () => {
  await chrome?.close();
});

/** A port that was free a moment ago: what a fixed port is to the server. */
async function freePort() {
  const server = createServer();
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const { port } = server.address();
  await new Promise((r) => server.close(r));
  return port;
}

/** Runs `tarnwick --headless` with `args` until it prints its first line or ends. */
function headless(args) {
  const data = mkdtempSync(join(tmpdir(), 'tw-port-'));
  const child = spawn(join(BUILD, 'bin/tarnwick'), ['--headless', ...args], {
    env: {
      ...process.env,
      XDG_DATA_HOME: data,
      TARNWICK_RESOURCES: join(data, 'none'),
      TARNWICK_API: 'http://127.0.0.1:9/',
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  child.stdout.on('data', (d) => (out += d));
  child.stderr.on('data', (d) => (err += d));
  const exited = new Promise((r) => child.once('exit', (code, signal) => r({ code, signal })));
  const started = new Promise((r) => {
    child.stdout.on('data', () => out.includes('\n') && r('listening'));
    void exited.then(() => r('ended'));
  });
  return {
    started,
    exited,
    out: () => out,
    err: () => err,
    kill: (signal) => child.kill(signal),
    clean: () => rmSync(data, { recursive: true, force: true }),
  };
}

describe('headless address', () => {
  it('keeps one origin from run to run, refuses a taken port, and stops on Ctrl+C', async () => {
    const port = await freePort();
    const first = await startApp({ port });
    assert.equal(first.url, `http://127.0.0.1:${port}/`);
    assert.equal(first.hint, HINT);

    // A second run while the first holds the port says so and names the way out.
    const second = headless(['--port', String(port)]);
    assert.equal(await second.started, 'ended');
    assert.deepEqual(await second.exited, { code: 1, signal: null });
    assert.match(
      second.err(),
      new RegExp(`127\\.0\\.0\\.1:${port}: the port is taken.*--port N.*--port 0`),
    );
    assert.equal(second.out(), '');
    second.clean();

    // A theme chosen in one browser profile is still there after a restart on the same port.
    const { page, context } = await openPage(chrome, first.url);
    await page.locator('.theme-switch').click();
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'dark');
    assert.deepEqual(await first.end('SIGINT'), { code: 0, signal: null });
    await first.stop();

    const again = await startApp({ port });
    assert.equal(again.url, first.url);
    await context.addCookies([again.cookie]);
    await page.goto(again.url);
    await page.waitForSelector('.theme-switch');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'dark');
    await context.close();
    assert.deepEqual(await again.end('SIGTERM'), { code: 0, signal: null });
    await again.stop();
  });

  it('listens on its own port without --port, or says that port is taken', async () => {
    const run = headless([]);
    if ((await run.started) === 'listening') {
      assert.equal(run.out().split('\n')[0], `listening on http://127.0.0.1:${DEFAULT_PORT}/`);
      run.kill('SIGINT');
      assert.deepEqual(await run.exited, { code: 0, signal: null });
    } else {
      // Someone else holds it right now (another run of the app, say): the refusal is the answer.
      assert.deepEqual(await run.exited, { code: 1, signal: null });
      assert.match(run.err(), new RegExp(`127\\.0\\.0\\.1:${DEFAULT_PORT}: the port is taken`));
    }
    run.clean();
  });

  it('still takes any free port with --port 0', async () => {
    const run = headless(['--port', '0']);
    assert.equal(await run.started, 'listening');
    const m = /^listening on http:\/\/127\.0\.0\.1:(\d+)\/\n/.exec(run.out());
    assert.ok(m, run.out());
    assert.notEqual(Number(m[1]), 0);
    run.kill('SIGINT');
    assert.deepEqual(await run.exited, { code: 0, signal: null });
    run.clean();
  });
});
