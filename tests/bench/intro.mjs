// The intro reel in headless Chromium on the built media: the 99th percentile of its work per
// animation frame (film and effects kept on the music clock, music playing) over 20 s, against
// half a millisecond; and the media's bytes against 10 MB. Also leaves pictures of the title
// screen mid-draw and of the reel playing (under build/intro-shots, or TW_INTRO_SHOTS_DIR).
import { mkdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { BUILD, ROOT } from '../e2e/harness.mjs';
import { fullPage, withBenchPage } from './common.mjs';

const MEDIA = join(ROOT, 'app/ui/public/survey/media');
const FILES = { 'reel.mp4': 'video/mp4', 'music.mp3': 'audio/mpeg', 'reel-sfx.m4a': 'audio/mp4' };
const BUDGET_MB = 10;
const AIM_P99_MS = 0.5;
const RUN_MS = 20_000;
const SHOTS = process.env.TW_INTRO_SHOTS_DIR ?? join(BUILD, 'intro-shots');
/** How often the film's true drift is read during the run. */
const DRIFT_EVERY_MS = 1000;

/** The median, 90th and 99th percentiles and the largest of `xs` (ms), and a line of them. */
function quantiles(xs) {
  const sorted = [...xs].sort((a, b) => a - b);
  const q = (p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
  const [p50, p90, p99, max] = [q(0.5), q(0.9), q(0.99), sorted[sorted.length - 1]];
  const line = `median ${p50.toFixed(3)}, p90 ${p90.toFixed(3)}, p99 ${p99.toFixed(3)}, max ${max.toFixed(3)} ms`;
  return { p50, p90, p99, max, line };
}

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

/** The reel's media files under the public folder's path, read when the page asks. */
function mediaFile(path) {
  const name = path.replace(/^\/survey\/media\//, '');
  return FILES[name] ? { type: FILES[name], body: readFileSync(join(MEDIA, name)) } : undefined;
}

const bench = {
  entry: 'intro-entry.ts',
  name: 'introBench',
  page: (css) => fullPage(css) + '<button id="go">go</button>',
  route: mediaFile,
};
await withBenchPage(bench, async (page, another) => {
  mkdirSync(SHOTS, { recursive: true });
  await page.evaluate(() => {
    document.getElementById('go').onclick = () => window.introBench.start();
  });
  await page.click('#go');
  await page.waitForFunction(() => window.introBench.state().music > 1, null, { timeout: 30_000 });
  await page.evaluate(() => window.introBench.take());
  const drifts = [];
  for (let waited = 0; waited < RUN_MS; waited += DRIFT_EVERY_MS) {
    await page.waitForTimeout(DRIFT_EVERY_MS);
    drifts.push(await page.evaluate(() => window.introBench.drift()));
  }
  const { frames, reads, seeks, rates } = await page.evaluate(() => window.introBench.take());
  const music = await page.evaluate(() => window.introBench.state().music);
  const film = await page.evaluate(() => {
    const v = document.querySelector('video');
    return { time: v.currentTime, ready: v.readyState, error: v.error?.code ?? null };
  });
  console.log(`film: ${JSON.stringify(film)}`);
  await page.screenshot({ path: join(SHOTS, 'reel.png') });
  const work = quantiles(frames.map((f) => f.whole - f.rearm));
  const whole = quantiles(frames.map((f) => f.whole));
  const rearm = quantiles(frames.map((f) => f.rearm));
  console.log(
    `reel: ${frames.length} frames over ${RUN_MS / 1000} s, music clock ${music.toFixed(2)} s; ` +
      `per frame: sync work ${work.line}; asking for the next frame ${rearm.line}; ` +
      `whole callback ${whole.line}`,
  );
  console.log(
    `reel media calls in its frames over ${RUN_MS / 1000} s: ${reads} clock reads, ` +
      `${rates} rate changes, ${seeks} seeks; film drift read every ${DRIFT_EVERY_MS} ms: ` +
      `largest ${Math.max(...drifts.map(Math.abs)).toFixed(3)} s, last ${drifts.at(-1).toFixed(3)} s`,
  );
  console.log(
    [
      'AIM',
      'intro reel sync work per frame, p99',
      work.p99.toFixed(3),
      '-',
      '-',
      '-',
      `< ${AIM_P99_MS.toFixed(2)} ms`,
      work.p99 < AIM_P99_MS ? 'met' : 'MISSED',
    ].join('\t'),
  );

  const title = await another();
  await title.evaluate(() => window.introBench.title());
  await title.click('.tw-title-begin');
  // Four beats after Begin (0.35 s + one beat to the drawing): the triangle and dot are in.
  await title.waitForTimeout(1056 + 4 * 706);
  await title.screenshot({ path: join(SHOTS, 'title-mid-draw.png') });
  console.log(`pictures in ${SHOTS}`);
});
