// Sign-in, the account page and plan sync in the real app (headless mode) against the loopback
// stand-in of the service, and the service client's failure texts end to end: each view that
// reads the service, visited in turn in one page while every call answers 503, an HTML page or
// JSON of the wrong shape, says why in words of its own (no parser or engine text, no "not
// found" or empty list for data it could not fetch), and signing out works with the service down.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { openPage, ROOT, startAll, startApp, stopAll } from './harness.mjs';

const NETWORK_TEXT = "Can't reach Tarnwick right now. Check your connection and try again.";
const WREN = { email: 'wren@example.test', password: 'hearth-and-field' };

/** The views that read the service, with the data the stand-in holds. */
const VIEWS = [
  '/plan',
  '/account',
  '/places',
  '/places/communities',
  '/places/homes',
  '/places/c/test-orchard-commons',
  '/listings/lst-102',
  '/listings/wanted',
  '/listings/wanted/wnt-201',
  '/listings/mine',
  '/help',
  '/quilo',
  '/connect',
];
const FAULTS = ['unavailable', 'html', 'wrong-shape'];
/** Text a user must never read: a program's own failure, or a fetch failure told as absence. */
const FORBIDDEN =
  /\bundefined\b|\bNaN\b|\[object Object\]|Unexpected token|Cannot read|is not a function|is not valid JSON|SyntaxError|TypeError|not found|couldn't find|\b0 places\b|Nothing matches yet/i;
const SETTLE_MS = 10_000;

let mock, app, chrome;

before(async () => {
  // The app starts with the loopback service beside it.
  ({ app, chrome } = await startAll({ apps: { app: {} } }));
  mock = app.mock;
});
after(() => stopAll(app, chrome));

const open = (base, path, init) =>
  openPage(chrome, base + path, { init: init ? [init] : [], ready: '.view-inner > *' });

async function signInThroughDialog(page, { email, password }) {
  await page.click('.account-button');
  await page.waitForSelector('.modal input[name="email"]');
  await page.fill('.modal input[name="email"]', email);
  await page.fill('.modal input[name="password"]', password);
  await page.click('.modal .signin-submit');
}

describe('sign-in against the service', () => {
  it('names the service in the page, signs in, shows the account and signs out', async () => {
    await mock.reset();
    const { page, context, errors } = await open(app.url, '#/plan');
    assert.equal(await page.getAttribute('meta[name="tarnwick-api"]', 'content'), mock.base);

    await page.click('.account-button');
    await page.waitForSelector('.modal');
    assert.equal(await page.getAttribute('.modal', 'aria-label'), 'Tarnwick account');
    assert.equal(await page.textContent('.modal .signin-title'), 'Welcome back.');
    assert.equal(
      await page.textContent('.modal .signin-lede'),
      'Listings and Connect need a free Tarnwick account. Your data packs and guides work without one.',
    );
    assert.equal(await page.locator('.modal .signin-note').count(), 0);
    await page.keyboard.press('Escape');
    // The closed dialog fades out before it leaves the page; the next one must be the only one.
    await page.waitForSelector('.modal', { state: 'detached' });

    await signInThroughDialog(page, { email: WREN.email, password: 'wrong' });
    await page.waitForSelector('.modal .signin-error:not(:empty)');
    assert.equal(await page.textContent('.modal .signin-error'), 'Email or password is incorrect.');

    await page.fill('.modal input[name="password"]', WREN.password);
    await page.click('.modal .signin-submit');
    await page.waitForSelector('.toast-ok');
    assert.equal(await page.textContent('.toast-ok'), 'Signed in as Wren');
    await page.waitForFunction(
      () => document.querySelector('.account-button')?.textContent === '🐝',
    );
    assert.equal(await page.getAttribute('.account-button', 'title'), 'Wren: your account');

    await page.click('.account-button');
    await page.waitForSelector('.acct-name');
    assert.equal(await page.textContent('.acct-name'), 'Wren');
    assert.equal(await page.textContent('.acct-card-guide .acct-card-title'), 'Homesteader');
    assert.equal(await page.textContent('.acct-card-guide .acct-row-value'), '283 of 320');
    assert.equal(await page.locator('.acct-link[href="#/library"]').count(), 1);

    await page.click('button:text("Sign out")');
    await page.waitForSelector('.acct-signed-out');
    assert.equal(await page.textContent('.account-button'), 'Sign in');
    assert.equal(await page.evaluate(() => localStorage.getItem('tarnwick.session')), null);

    // The token travelled only as a bearer header to the service, never in an address.
    const calls = await mock.requests();
    const signedIn = calls.filter((c) => c.headers.authorization);
    assert.ok(signedIn.some((c) => c.path === '/api/v1/account'));
    for (const c of signedIn) {
      const token = c.headers.authorization.replace('Bearer ', '');
      assert.ok(
        calls.every((x) => !x.path.includes(token)),
        c.path,
      );
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('shows the service client failure texts', async () => {
    await mock.reset();
    await mock.route([
      {
        method: 'POST',
        path: '/api/v1/session',
        status: 500,
        body: '<html><body>Boom</body></html>',
        times: 1,
      },
      {
        method: 'POST',
        path: '/api/v1/registrations',
        status: 422,
        json: { errors: { email: ['is taken', 'is invalid'] } },
        times: 1,
      },
    ]);
    const { page, context } = await open(app.url, '#/plan');
    await signInThroughDialog(page, WREN);
    await page.waitForSelector('.modal .signin-error:not(:empty)');
    assert.equal(await page.textContent('.modal .signin-error'), 'Request failed (500)');

    await page.click('.modal .link-button:text("Create one")');
    await page.waitForSelector('.modal input[name="name"]');
    await page.fill('.modal input[name="name"]', 'Pim');
    await page.fill('.modal input[name="email"]', 'pim@example.test');
    await page.fill('.modal input[name="password"]', 'long-enough');
    await page.click('.modal .signin-submit');
    await page
      .waitForSelector('.modal .signin-error:not(:empty)', { timeout: 8000 })
      .catch(async (e) => {
        const calls = (await mock.requests()).map((c) => `${c.method} ${c.path}`);
        throw new Error(
          `${e.message}\ndialog: ${await page.textContent('.modal')}\ncalls: ${calls.join(', ')}`,
        );
      });
    assert.equal(await page.textContent('.modal .signin-error'), 'email is taken, is invalid');
    await context.close();
  });

  it('a stored session the service no longer knows ends with the account button reading "Sign in"', async () => {
    await mock.reset();
    const { page, context } = await open(app.url, '#/account', () => {
      localStorage.setItem(
        'tarnwick.session',
        JSON.stringify({ token: 'forgotten', user: { id: 'acct-1001', name: 'Wren' } }),
      );
    });
    await page.waitForFunction(
      () => document.querySelector('.account-button')?.textContent === 'Sign in',
    );
    await page.waitForSelector('.acct-signed-out');
    assert.equal(await page.evaluate(() => localStorage.getItem('tarnwick.session')), null);
    await context.close();
  });

  it('without a reachable service, submitting names the connection', async () => {
    const offline = await startApp({ env: { TARNWICK_API: 'http://127.0.0.1:9' } });
    try {
      const { page, context } = await open(offline.url, '#/plan');
      await signInThroughDialog(page, WREN);
      await page.waitForSelector('.modal .signin-error:not(:empty)');
      assert.equal(await page.textContent('.modal .signin-error'), NETWORK_TEXT);
      await context.close();
    } finally {
      await offline.stop();
    }
  });
});

describe('plan sync across two devices', () => {
  it('pushes an unstamped plan after sign-in and brings it to the next device', async () => {
    await mock.reset();
    const first = await open(app.url, '#/plan', () => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem(
          'tarnwick.plan',
          JSON.stringify({ why: { statement: 'Room to grow food' } }),
        );
      }
    });
    await signInThroughDialog(first.page, WREN);
    const deadline = Date.now() + 10_000;
    let plans = {};
    while (Date.now() < deadline && !plans['acct-1001']) {
      plans = await mock.plans();
      await new Promise((r) => setTimeout(r, 100));
    }
    const doc = plans['acct-1001'];
    assert.deepEqual(doc.answers, {
      plan: { why: { statement: 'Room to grow food' } },
      journey: null,
    });
    const stamp = await first.page.evaluate(() =>
      JSON.parse(localStorage.getItem('tarnwick.plan.updated_at')),
    );
    assert.equal(doc.updated_at, stamp);
    assert.equal(
      await first.page.evaluate(() => JSON.parse(localStorage.getItem('tarnwick.plan.owner'))),
      'acct-1001',
    );
    await first.context.close();

    const second = await open(app.url, '#/plan');
    await signInThroughDialog(second.page, WREN);
    await second.page.waitForFunction(() => localStorage.getItem('tarnwick.plan') !== null);
    assert.deepEqual(
      await second.page.evaluate(() => JSON.parse(localStorage.getItem('tarnwick.plan'))),
      {
        why: { statement: 'Room to grow food' },
      },
    );
    assert.equal(
      await second.page.evaluate(() =>
        JSON.parse(localStorage.getItem('tarnwick.plan.updated_at')),
      ),
      stamp,
    );
    await second.context.close();
  });
});

/** A session of the stand-in's, taken before any fault is set. */
async function session(who = WREN) {
  const res = await fetch(mock.base + '/api/v1/session', {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(who),
  });
  return JSON.stringify(await res.json());
}

/** A page of the app signed in with `stored`, the session as the page keeps it. */
function signedInPage(stored, hash = '#/help') {
  return openPage(chrome, app.url + hash, {
    init: [[(s) => localStorage.setItem('tarnwick.session', s), stored]],
    ready: '.view-inner > *',
  });
}

/** Goes to a view by its hash and answers its text once it has stopped loading. */
async function visit(page, path) {
  await page.evaluate((p) => {
    document.querySelector('.view-inner')?.setAttribute('data-left', '');
    location.hash = '#' + p;
  }, path);
  await page
    .waitForFunction(
      () => {
        const view = document.querySelector('.view-inner:not([data-left])');
        return (
          view !== null &&
          view.childElementCount > 0 &&
          !view.querySelector('.tw-loading, .is-loading')
        );
      },
      undefined,
      { timeout: SETTLE_MS },
    )
    .catch(() => undefined); // a view still loading is read as it stands
  return page.evaluate(() => document.querySelector('.view-inner')?.innerText ?? '');
}

const OSKAR = { email: 'oskar@example.test', password: 'rain-barrel-42' };
const HOSTILE = '<img src=x onerror="window.__ran=1">';

/** A call of the stand-in's Connect as the member of `stored`. */
async function connectCall(stored, method, path, body) {
  const res = await fetch(mock.base + '/api/v1/connect' + path, {
    method,
    headers: {
      authorization: 'Bearer ' + JSON.parse(stored).token,
      'content-type': 'application/json',
    },
    body: body && JSON.stringify(body),
  });
  return res.status === 204 ? null : res.json();
}

/** Waits for an ok toast that reads exactly `text`. */
function okToast(page, text) {
  return page.locator('.toast-ok .toast-msg').filter({ hasText: text }).first().waitFor();
}

describe('Connect between two members', () => {
  it('accepts a request, holds a link, reports and blocks, each side seeing only its own', async () => {
    await mock.reset();
    const [wren, oskar] = [await session(WREN), await session(OSKAR)];
    const card = (county, name) => ({
      display_name: name,
      profile: {
        avatar_key: 'bee',
        home_country: 'US',
        home_region: 'appalachia',
        home_county_fips: county,
        interests: ['goats', 'bees', 'solar'],
        heading_to: [],
        show_town: false,
        suggest_me: true,
      },
    });
    await connectCall(wren, 'PUT', '/me', card('47155', HOSTILE));
    await connectCall(oskar, 'PUT', '/me', card('47093', 'Oskar'));
    const oskarId = (await connectCall(oskar, 'GET', '/me')).id;
    const wrenId = (await connectCall(wren, 'GET', '/me')).id;
    // Oskar's banner lives on the stand-in, which shows it only to a signed-in member: the page
    // fetches it with the session and draws it from an object URL.
    const banner = new FormData();
    const picture = readFileSync(join(ROOT, 'app/ui/public/img/quilo-sm.jpg'));
    banner.append('image', new Blob([picture], { type: 'image/jpeg' }), 'banner.jpg');
    const posted = await fetch(mock.base + '/api/v1/connect/me/banner', {
      method: 'POST',
      headers: { authorization: 'Bearer ' + JSON.parse(oskar).token },
      body: banner,
    });
    assert.equal(posted.status, 200);
    await connectCall(wren, 'POST', '/requests', {
      recipient_id: oskarId,
      note: 'We both keep goats near the Smokies and I would love to compare notes.',
    });

    // Both devices start at once: a first page load is most of this test's time.
    const [o, w] = await Promise.all([
      signedInPage(oskar, '#/connect/requests'),
      signedInPage(wren, '#/connect/people'),
    ]);
    await w.page.waitForFunction(
      (id) =>
        document.querySelector(`.cx-card[data-person="${id}"] .cx-banner img`)?.naturalWidth > 0,
      oskarId,
    );
    await o.page.click('.cx-request button:text("Accept")');
    await okToast(o.page, `You and ${HOSTILE} are connected.`);
    await o.page.waitForSelector('.cx-composer');
    const chat = await o.page.evaluate(() => location.hash);
    await o.page.fill('.cx-compose', 'see example.com');
    await o.page.press('.cx-compose', 'Enter');
    await o.page.waitForSelector('.cx-msg-meta:text("Waiting for a quick review")');

    await w.page.evaluate(() => (location.hash = '#/connect/chats'));
    w.page.on('dialog', (d) => void d.accept());
    await w.page.click('.cx-chat-row');
    await w.page.waitForSelector('.cx-composer');
    assert.match(await w.page.textContent('.cx-scroller'), /Say hello/);
    await w.page.click('.cx-chat-menu button:text("Report")');
    await w.page.click('.modal button:text("Send report")');
    await okToast(w.page, "Thanks. We'll take a look.");
    const report = (await (await fetch(mock.base + '/__mock/reports')).json()).at(-1);
    assert.deepEqual(report, { ...report, kind: 'person', id: oskarId, reason: 'scam' });
    assert.equal('details' in report, false);
    await w.page.click('.cx-chat-menu button:text("Block")');
    await okToast(w.page, 'Oskar is blocked.');
    await w.page.waitForFunction(() => location.hash === '#/connect/people');

    await o.page.evaluate((id) => (location.hash = '#/connect/person/' + id), wrenId);
    await o.page.waitForSelector('.cx-body .cx-error:text("Not found")');
    await o.page.evaluate((hash) => (location.hash = hash), chat);
    await o.page.waitForSelector('.cx-closed:text("This chat is closed.")');
    // The member's name was drawn in the toast, the chat and the requests: never as markup.
    assert.equal(await o.page.evaluate(() => window.__ran), undefined);

    await w.page.evaluate(() => (location.hash = '#/connect/safety'));
    await w.page.click('.cx-blocked-row button:text("Unblock")');
    await okToast(w.page, 'Oskar is unblocked.');
    assert.deepEqual([...o.errors, ...w.errors], []);
    await Promise.all([o.context.close(), w.context.close()]);
  });
});

describe('with the service failing', () => {
  it('every view says why in its own words, whatever the failure', async () => {
    await mock.reset();
    const { page, context, errors } = await signedInPage(await session());
    const shown = [];
    for (const fault of FAULTS) {
      await mock.fault({ path: '/api/v1/', fault });
      for (const path of VIEWS) {
        shown.push({ fault, path, text: await visit(page, path) });
      }
    }
    const wrong = shown.filter((s) => FORBIDDEN.test(s.text));
    assert.deepEqual(
      wrong.map((s) => `${s.fault} ${s.path}: ${FORBIDDEN.exec(s.text)[0]}`),
      [],
    );
    // Places with nothing fetched offers Try again, which brings the places once the service is back.
    await visit(page, '/places/communities');
    await mock.fault({ path: '/api/v1/', fault: null });
    await page.click('.state-offline button:text("Try again")');
    await page.waitForSelector('.pc-title:text("Orchard Commons (test)")');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('signs out with the service down', async () => {
    await mock.reset();
    const stored = await session();
    // Down from the start: no account was fetched to show instead.
    await mock.fault({ path: '/api/v1/', fault: 'unavailable' });
    const { page, context } = await signedInPage(stored);
    const text = await visit(page, '/account');
    assert.match(text, /Request failed \(503\)/);
    await page.click('.state-offline button:text("Sign out")');
    await page.waitForSelector('.acct-signed-out');
    assert.equal(await page.evaluate(() => localStorage.getItem('tarnwick.session')), null);
    assert.equal(await page.textContent('.account-button'), 'Sign in');
    await context.close();
  });
});
