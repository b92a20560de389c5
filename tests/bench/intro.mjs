// The intro reel in headless Chromium on the built media: the 99th percentile of its work per
// animation frame (film and effects kept on the music clock, music playing) over 20 s, against
// half a millisecond; and the media's bytes against 10 MB. Also leaves pictures of the title
// screen mid-draw and of the reel playing (under build/intro-shots, or TW_INTRO_SHOTS_DIR).
import { mkdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { BUILD, ROOT, launchBrowser } from '../e2e/harness.mjs';
import { bundleEntry, fullPage, openBenchPage, serveBench } from './common.mjs';

const MEDIA = join(ROOT, 'app/ui/public/survey/media');
const FILES = { 'reel.mp4': 'video/mp4', 'music.mp3': 'audio/mpeg', 'reel-sfx.m4a': 'audio/mp4' };
const BUDGET_MB = 10;
const AIM_P99_MS = 0.5;
const RUN_MS = 20_000;
const SHOTS = process.env.TW_INTRO_SHOTS_DIR ?? join(BUILD, 'intro-shots');

const bytes = Object.keys(FILES).reduce((sum, f) => sum + statSync(join(MEDIA, f)).size, 0);
const mb = bytes / 1048576;
console.log(`intro media: ${bytes} bytes (${mb.toFixed(2)} MB)`);
console.log(
  [
    'AIM',
    'intro media, 3 files: MB',
    mb.toFixed(2),
    `the ${BUDGET_MB} MB budget`,
    BUDGET_MB.toFixed(2),
    (mb / BUDGET_MB).toFixed(2),
    '<= 1.00',
    mb <= BUDGET_MB ? 'met' : 'MISSED',
  ].join('\t'),
);

const { js, css } = await bundleEntry('intro-entry.ts', 'introBench');
const server = await serveBench(js, fullPage(css) + '<button id="go">go</button>', (path) => {
  const name = path.replace(/^\/survey\/media\//, '');
  return FILES[name] ? { type: FILES[name], body: readFileSync(join(MEDIA, name)) } : undefined;
});
const chrome = await launchBrowser();
try {
  mkdirSync(SHOTS, { recursive: true });
  const page = await openBenchPage(chrome, server.url);
  await page.evaluate(() => {
    document.getElementById('go').onclick = () => window.introBench.start();
  });
  await page.click('#go');
  await page.waitForFunction(() => window.introBench.state().music > 1, null, { timeout: 30_000 });
  await page.evaluate(() => window.introBench.take());
  await page.waitForTimeout(RUN_MS);
  const frames = await page.evaluate(() => window.introBench.take());
  const music = await page.evaluate(() => window.introBench.state().music);
  const film = await page.evaluate(() => {
    const v = document.querySelector('video');
    return { time: v.currentTime, ready: v.readyState, error: v.error?.code ?? null };
  });
  console.log(`film: ${JSON.stringify(film)}`);
  await page.screenshot({ path: join(SHOTS, 'reel.png') });
  const sorted = frames.sort((a, b) => a - b);
  const p99 = sorted[Math.floor(sorted.length * 0.99)];
  const at = (q) => sorted[Math.floor(sorted.length * q)].toFixed(3);
  console.log(
    `reel: ${frames.length} frames over ${RUN_MS / 1000} s, music clock ${music.toFixed(2)} s; ` +
      `per frame median ${at(0.5)} ms, p90 ${at(0.9)} ms, p99 ${p99.toFixed(3)} ms`,
  );
  console.log(
    [
      'AIM',
      'intro reel work per frame, p99',
      p99.toFixed(3),
      '-',
      '-',
      '-',
      `< ${AIM_P99_MS.toFixed(2)} ms`,
      p99 < AIM_P99_MS ? 'met' : 'MISSED',
    ].join('\t'),
  );

  const title = await openBenchPage(chrome, server.url);
  await title.evaluate(() => window.introBench.title());
  await title.click('.tw-title-begin');
  // Four beats after Begin (0.35 s + one beat to the drawing): the triangle and dot are in.
  await title.waitForTimeout(1056 + 4 * 706);
  await title.screenshot({ path: join(SHOTS, 'title-mid-draw.png') });
  console.log(`pictures in ${SHOTS}`);
} finally {
  await chrome.close();
  await server.close();
}
