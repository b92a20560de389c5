// Commands only from the app's own page: a page served from another port of this machine (the
// browser sends the app's cookie there too, since cookies ignore ports) can't run a command,
// whatever fetch mode it uses; the app's own page, through its bridge, can.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, describe, it } from 'node:test';
import { startAll, stopAll } from './harness.mjs';

let app;
let chrome;
let other;

/** A second tiny server on another local port, serving one page that tries the app's commands. */
async function startOtherPage(appUrl) {
  const page = `<!doctype html><meta charset="utf-8"><title>other</title><script>
const app = ${JSON.stringify(appUrl)};
const tries = [
  ['library_status', { method: 'POST', mode: 'no-cors', credentials: 'include', body: '{}' }],
  ['encode_aac', { method: 'POST', mode: 'no-cors', credentials: 'include', body: 'RIFF',
    headers: { 'Content-Type': 'text/plain' } }],
  ['library_status', { method: 'POST', credentials: 'include', body: '{}',
    headers: { 'Content-Type': 'text/plain' } }],
  ['library_status', { method: 'POST', credentials: 'include', body: '{}',
    headers: { 'Content-Type': 'application/json', 'x-tarnwick-token': 'guess' } }],
];
window.done = Promise.all(tries.map(([cmd, init]) =>
  fetch(app + 'ipc/' + cmd, init).then((r) => r.type + ' ' + r.status, (e) => 'failed ' + e.name)));
</script>`;
  const server = createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(page);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise((r) => server.close(r)),
  };
}

/**
 * Every request the page's browser sent to the app's commands, with the status the server
 * answered and whether the cookie went with it, read from the browser's own network events (they
 * report the answer even where the page may not read it, an opaque or a refused cross-origin one).
 */
async function recordAnswers(context, page) {
  const cdp = await context.newCDPSession(page);
  const byId = new Map();
  const entry = (id) => byId.get(id) ?? byId.set(id, {}).get(id);
  cdp.on('Network.requestWillBeSent', (e) => {
    Object.assign(entry(e.requestId), { url: e.request.url, method: e.request.method });
  });
  cdp.on('Network.requestWillBeSentExtraInfo', (e) => {
    const cookie = Object.entries(e.headers).find(([k]) => k.toLowerCase() === 'cookie')?.[1];
    entry(e.requestId).cookie = (cookie ?? '').includes(app.cookie.name + '=');
  });
  cdp.on('Network.responseReceivedExtraInfo', (e) => {
    entry(e.requestId).status = e.statusCode;
  });
  await cdp.send('Network.enable');
  return () =>
    [...byId.values()].filter((r) => r.status !== undefined && r.url?.startsWith(app.url + 'ipc/'));
}

/** Resolves once `done()` holds, checking on each turn of the event loop. */
async function waitFor(done) {
  while (!done()) await new Promise((r) => setTimeout(r, 20));
}

before(async () => {
  ({ app, chrome } = await startAll({ apps: { app: {} } }));
  other = await startOtherPage(app.url);
});
after(() => stopAll(chrome, other, app));

describe('commands from another local page', () => {
  it('are refused although the browser sends the cookie', async () => {
    const context = await chrome.browser.newContext();
    const page = await context.newPage();
    const answers = await recordAnswers(context, page);
    await page.goto(other.url);
    const outcomes = await page.evaluate(() => window.done);
    // The opaque answers can't be read by the page; a readable one would have to pass CORS.
    assert.deepEqual(outcomes.slice(0, 2), ['opaque 0', 'opaque 0']);
    for (const o of outcomes.slice(2)) assert.equal(o, 'failed TypeError');
    // What the server itself answered: every request the browser sent (the last one's preflight
    // included) was refused, though the cookie went with them.
    await waitFor(() => answers().length >= 4);
    const seen = answers();
    assert.ok(seen.filter((r) => r.cookie).length >= 3, JSON.stringify(seen));
    for (const r of seen) assert.equal(r.status, 403, JSON.stringify(seen));
    assert.ok(
      seen.some((r) => r.method === 'OPTIONS'),
      JSON.stringify(seen),
    );
    await context.close();
  });

  it("run from the app's own page through its bridge", async () => {
    const context = await chrome.browser.newContext();
    const page = await context.newPage();
    const answers = await recordAnswers(context, page);
    // The page asks its first commands as it starts, through the bridge.
    const first = page.waitForResponse((r) => r.url().startsWith(app.url + 'ipc/'));
    await page.goto(app.url);
    assert.equal((await first).status(), 200);
    await waitFor(() => answers().length > 0);
    for (const r of answers()) assert.equal(r.status, 200, JSON.stringify(answers()));
    await context.close();
  });
});
