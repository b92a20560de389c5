// A slow service never holds the frame back: time to the first rendered route in headless
// Chromium against `tarnwick --headless`, with a stored session whose /account and /me/plan the
// loopback service delays 2 s, against a start with no session. Rounds alternate in one run;
// prints the medians and their ratio (target at most 1.05).
import { launchBrowser, startApp } from '../e2e/harness.mjs';
import { aim, median } from './common.mjs';

const ROUNDS = 15;
const DELAY_MS = 2000;
const AIM = 1.05;

const app = await startApp(); // with the loopback service beside it
const mock = app.mock;
const chrome = await launchBrowser();

// Notes the page time at which the view area first holds a rendered view.
function watchFirstRoute(session) {
  if (session) localStorage.setItem('tarnwick.session', session);
  new MutationObserver((_, obs) => {
    if (document.querySelector('.view-inner > *')) {
      window.__firstRoute = performance.now();
      obs.disconnect();
    }
  }).observe(document, { childList: true, subtree: true });
}

async function firstRoute(session) {
  const context = await chrome.browser.newContext({ viewport: { width: 1380, height: 880 } });
  await context.addInitScript(watchFirstRoute, session);
  const page = await context.newPage();
  await page.goto(app.url + '#/plan');
  await page.waitForFunction(() => window.__firstRoute !== undefined);
  const ms = await page.evaluate(() => window.__firstRoute);
  await context.close();
  return ms;
}

try {
  const signIn = await fetch(mock.base + '/api/v1/session', {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'wren@example.test', password: 'hearth-and-field' }),
  });
  const session = await signIn.text();
  await mock.route([
    {
      method: 'GET',
      path: '/api/v1/account',
      delayMs: DELAY_MS,
      json: { id: 'acct-1001', name: 'Wren' },
    },
    {
      method: 'GET',
      path: '/api/v1/me/plan',
      delayMs: DELAY_MS,
      json: { answers: null, updated_at: null },
    },
  ]);
  await firstRoute(null); // warm the app's asset cache and the browser
  const cold = [];
  const slow = [];
  // Each round swaps which start goes first, so neither side always follows a closed context.
  for (let i = 0; i < ROUNDS; i += 1) {
    if (i % 2 === 0) {
      cold.push(await firstRoute(null));
      slow.push(await firstRoute(session));
    } else {
      slow.push(await firstRoute(session));
      cold.push(await firstRoute(null));
    }
  }
  const [s, c] = [median(slow), median(cold)];
  const asked = (await mock.requests()).filter(
    (r) => r.method === 'GET' && r.path === '/api/v1/account',
  ).length;
  const ratio = s / c;
  console.log(
    `first route: signed in with a ${DELAY_MS} ms service ${s.toFixed(1)} ms vs no session ${c.toFixed(1)} ms ` +
      `(medians of ${ROUNDS}), ratio ${ratio.toFixed(3)}; account asked ${asked} times`,
  );
  aim(`first route, session, service slow ${DELAY_MS} ms`, s, 'first route, no session', c, AIM);
} finally {
  await chrome.close();
  await app.stop();
}
