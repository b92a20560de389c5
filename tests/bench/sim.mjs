// The designer on sim.html in headless Chromium (software WebGL): one change end to end on the
// showcase lot (snapshot, change, scene sync, history step, autosave, summary) against the bare
// JSON.stringify + localStorage.setItem of that lot's snapshot in the same page; and what an idle
// designer does in five seconds once settled, on the start lot and on an empty one (frames drawn, ticks a
// second). And the model files the designer's open fetches (the lot's and the tiles' in view) against
// those fetched once every tile has been scrolled into view, with the time until the lot's files and
// the pictures of the tiles in view have arrived.
import { launchBrowser, startPreview, walkSeen } from '../e2e/harness.mjs';
import { aim, median } from './common.mjs';

const ROUNDS = 60;
const IDLE_MS = 5000;
const FRAME_MS = 1000 / 60;

const preview = await startPreview();
const chrome = await launchBrowser();
try {
  const context = await chrome.browser.newContext({ viewport: { width: 1380, height: 880 } });
  // The lot, not a first visit's title screen.
  await context.addInitScript(walkSeen);
  const page = await context.newPage();
  const glb = { asked: 0, pending: 0 };
  const isModel = (r) => new URL(r.url()).pathname.endsWith('.glb');
  page.on('request', (r) => {
    if (!isModel(r)) return;
    glb.asked++;
    glb.pending++;
  });
  const settled = (r) => {
    if (isModel(r)) glb.pending--;
  };
  page.on('requestfinished', settled);
  page.on('requestfailed', settled);
  // Until every tile in the list's view has its picture and no model file is on its way.
  const pictured = async () => {
    for (;;) {
      const done = await page.evaluate(() => {
        const list = document.querySelector('.sim-tiles').getBoundingClientRect();
        return [...document.querySelectorAll('.sim-tiles .sim-tile')].every((tile) => {
          const r = tile.getBoundingClientRect();
          return r.bottom <= list.top || r.top >= list.bottom || tile.querySelector('img');
        });
      });
      if (done && glb.pending === 0) return;
      await page.waitForTimeout(100);
    }
  };
  const t0 = performance.now();
  await page.goto(preview.url + 'sim.html');
  await page.waitForSelector('.sim-root canvas', { timeout: 60_000 });
  await pictured();
  const openMs = performance.now() - t0;
  const openAsked = glb.asked;
  // Every tile into view, a screenful at a time, each screen's pictures drawn before the next.
  const screens = await page.evaluate(() => {
    const tiles = document.querySelector('.sim-tiles');
    return Math.ceil(tiles.scrollHeight / tiles.clientHeight);
  });
  for (let i = 1; i <= screens; i++) {
    await page.evaluate((k) => {
      const tiles = document.querySelector('.sim-tiles');
      tiles.scrollTop = k * tiles.clientHeight;
    }, i);
    await page.waitForTimeout(50);
    await pictured();
  }
  await page.evaluate(() => (document.querySelector('.sim-tiles').scrollTop = 0));
  console.log(
    `designer open: ${openAsked} .glb requests; the lot and the tiles in view pictured ${openMs.toFixed(0)} ms after the page was asked for; ${glb.asked} requests once every tile had been in view`,
  );
  console.log(
    `AIM\tdesigner open: .glb requests (count)\t${openAsked}\tevery tile's model in view\t${glb.asked}\t${(openAsked / glb.asked).toFixed(2)}\t<= 0.50\t${openAsked <= glb.asked / 2 ? 'met' : 'MISSED'}`,
  );
  // Idle: the mouse away from the stage, no request pending; on the start lot (two people play
  // their standing clip, so their ticks draw) and on an empty lot (nothing animates).
  const idleFor = async (what) => {
    await page.mouse.move(0, 879);
    await page.waitForTimeout(3000);
    const idle = await page.evaluate(async (ms) => {
      const loop = window.sim.app.loop;
      const f0 = loop.frames;
      const t0 = loop.ticks;
      await new Promise((r) => setTimeout(r, ms));
      return { frames: loop.frames - f0, ticks: loop.ticks - t0 };
    }, IDLE_MS);
    const perSecond = idle.ticks / (IDLE_MS / 1000);
    console.log(
      `idle ${IDLE_MS / 1000} s, ${what}: ${idle.frames} frames drawn (aim 0), ${perSecond.toFixed(1)} ticks a second (aim <= 30)`,
    );
  };
  await idleFor('stage 5 lot after mount');
  await page.evaluate(() => {
    const select = document.querySelector('.sim-preset');
    select.value = '__clear';
    select.dispatchEvent(new Event('change'));
  });
  await idleFor('empty lot');
  await page.evaluate(() => {
    const select = document.querySelector('.sim-preset');
    select.value = 'showcase';
    select.dispatchEvent(new Event('change'));
  });
  const [change, bare, things] = await page.evaluate((rounds) => {
    const app = window.sim.app;
    const one = [];
    const plain = [];
    for (let i = 0; i < rounds; i++) {
      let t = performance.now();
      app.doc.mutate((s) => {
        s.items[i % s.items.length].x += i % 2 ? -0.5 : 0.5;
      });
      one.push(performance.now() - t);
      const doc = JSON.parse(app.doc.snapshot());
      t = performance.now();
      localStorage.setItem('tarnwick.bench.plain', JSON.stringify(doc));
      plain.push(performance.now() - t);
    }
    localStorage.removeItem('tarnwick.bench.plain');
    return [one, plain, app.state.items.length];
  }, ROUNDS);
  const m = median(change);
  const b = median(bare);
  console.log(
    `one change end to end (showcase, ${things} things): median ${m.toFixed(3)} ms over ${ROUNDS}`,
  );
  console.log(`JSON.stringify + localStorage.setItem of its snapshot: median ${b.toFixed(3)} ms`);
  aim('designer: one change end to end', m, 'one 60 Hz frame', FRAME_MS, 1);

  await context.close();
} finally {
  await Promise.all([chrome.close(), preview.stop()]);
}
